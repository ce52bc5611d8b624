#ifndef ESRIPOLYGONREFERENCE_H
#define ESRIPOLYGONREFERENCE_H

#include "EsriShape.h"

#include <vector>

// One ring or line of a shapefile: one part of one record's shape, with the index of
// that record (0 for the first record, which is also its row in the attribute table).
class EsriPolygonReference
{
public:
    EsriPolygonReference(int record, std::vector<tagEsriPoint> points)
        : m_Record(record), m_Points(std::move(points))
    {
    }

    int GetRecord() const { return m_Record; }
    int GetNumberOfPoints() const { return static_cast<int>(m_Points.size()); }
    // The first of GetNumberOfPoints points; null when there are none.
    const tagEsriPoint *GetPoints() const { return m_Points.empty() ? nullptr : m_Points.data(); }
    bool IsEmpty() const { return m_Points.empty(); }

private:
    int m_Record;
    std::vector<tagEsriPoint> m_Points;
};

#endif
