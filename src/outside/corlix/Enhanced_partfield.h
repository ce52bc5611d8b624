#ifndef ENHANCED_PARTFIELD_H
#define ENHANCED_PARTFIELD_H

#include "Task.h"

#include <QMultiMap>
#include <QPointF>

namespace TC::Task_data::Enhanced {

// Geographic questions about the partfields of a task data.
class Partfield
{
public:
    // The partfields whose boundary lies within distance metres of the point (x
    // longitude, y latitude, degrees), by their distance: 0 inside a boundary ring, else
    // the great-circle distance to its nearest edge. Partfields without boundary are left out.
    static QMultiMap<double, Elements::Client::Partfield> mapped_by_distance(
        const QPointF &point, const Elements::Client::Task_data &taskData, double distance);
};

} // namespace TC::Task_data::Enhanced

#endif
