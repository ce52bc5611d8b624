#ifndef TSWATHINFO_H
#define TSWATHINFO_H

#include "TSegment.h"

#include <QMetaType>
#include <QVector>

// One swath line of the AB-line pattern inside the work region: its number (0 on the
// reference line, n working widths to its right, negative to the left) and its pieces
// inside the region, in order along the reference direction.
struct TSwathInfo
{
    qint32 swathId = 0;
    QVector<TSegment> segments;
};

Q_DECLARE_METATYPE(TSwathInfo)
Q_DECLARE_METATYPE(QVector<TSwathInfo>)

#endif
