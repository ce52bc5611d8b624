#ifndef ESRISHAPE_H
#define ESRISHAPE_H

#include <vector>

// A point of a shape: x = longitude, y = latitude in degrees.
struct tagEsriPoint
{
    double x = 0.0;
    double y = 0.0;
};

// The geometry of one shapefile record: parts, each a list of points. Polylines and
// polygons are made of parts; a record owns its shapes through this base.
class EsriShape
{
public:
    virtual ~EsriShape() = default;

    int GetNumberOfParts() const { return static_cast<int>(m_Parts.size()); }
    // part must be below GetNumberOfParts.
    const std::vector<tagEsriPoint> &GetPart(int part) const { return m_Parts[part]; }

    // Inserts point before index of the part (index = the part's size appends); false,
    // and nothing changed, when part or index lie outside the shape.
    bool InsertPoint(int part, int index, const tagEsriPoint &point);

protected:
    std::vector<std::vector<tagEsriPoint>> m_Parts;
};

#endif
