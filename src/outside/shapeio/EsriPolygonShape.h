#ifndef ESRIPOLYGONSHAPE_H
#define ESRIPOLYGONSHAPE_H

#include "EsriShape.h"

// The layout a polygon shape starts from.
struct tagEsriPolygon
{
    int numberOfParts = 1;
};

// A polygon or polyline shape, built part by part.
class EsriPolygonShape : public EsriShape
{
public:
    // Replaces the shape by the given number of empty parts (none when not positive).
    void SetPolygon(const tagEsriPolygon &polygon);

    // The parts as read from a file.
    void SetParts(std::vector<std::vector<tagEsriPoint>> parts) { m_Parts = std::move(parts); }
};

#endif
