#ifndef TSWATHINFO_H
#define TSWATHINFO_H

#include "TSegment.h"
#include "TWorldPoint.h"

#include <QMetaType>
#include <QVector>

#include <vector>

// One swath line of the AB-line pattern inside the work region: its number (0 on the
// reference line, n working widths along the reference segment's RightNormal, negative
// the other way) and its pieces inside the region, in order along the reference
// direction. Copies share the segment vector.
struct TSwathInfo
{
    TSwathInfo() = default;
    TSwathInfo(qint32 id, const QVector<TSegment> &pieces) : swathId(id), segments(pieces) {}

    qint32 swathId = 0;
    QVector<TSegment> segments;
};

Q_DECLARE_METATYPE(TSwathInfo)
Q_DECLARE_METATYPE(QVector<TSwathInfo>)

// The guidance lines parallel to reference, one working width apart, cut to the region
// (outer rings and holes in the local plane), by ascending swath number, one entry per
// number whose line crosses the region. Empty for a reference or working width under
// 0.01 m. Any thread: it reads the working width under the vehicle state's mutex.
QVector<TSwathInfo> ComputeRegionSwaths(const std::vector<std::vector<TWorldPoint>> &region,
                                        const TSegment &reference);

#endif
