/*
 * Adds points to parts that a shape already has; it creates no part itself.
 */
#include "EsriShape.h"

bool EsriShape::InsertPoint(int part, int index, const tagEsriPoint &point)
{
    if (part < 0 || part >= GetNumberOfParts())
        return false;
    std::vector<tagEsriPoint> &points = m_Parts[part];
    // An index equal to the size passes, the only one an empty part accepts.
    if (index < 0 || index > static_cast<int>(points.size()))
        return false;
    points.insert(points.begin() + index, point);
    return true;
}
