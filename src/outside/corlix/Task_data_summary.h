#ifndef TASK_DATA_SUMMARY_H
#define TASK_DATA_SUMMARY_H

#include "Task.h"

#include <QChar>
#include <QHash>
#include <QString>

namespace TC::Task_data::Elements::Enhanced {

// A view of a whole task data for a report.
class Task_data
{
public:
    explicit Task_data(const Client::Task_data &root) : m_Root(root) {}

    // Writes the file name (a plain name) in folder: a header, then one line per task
    // with its customer, farm, partfield, the partfield's area in hectares, its status,
    // the number of its time logs, allocations and treatment zones, and its worked area in
    // hectares: the area total its implements logged last, or where they logged none
    // above 0 the worked area (square metres) given for the task's id, else empty. False
    // when nothing was written, also when the console's stop cut it short.
    bool write_csv_summary(const QString &folder, QChar separator, QChar decimal, const QString &name,
                           const QHash<QString, double> &workedAreas = {}) const;

private:
    Client::Task_data m_Root;
};

} // namespace TC::Task_data::Elements::Enhanced

#endif
