/*
 * Lays out the empty parts that InsertPoint can then fill.
 */
#include "EsriPolygonShape.h"

#include <algorithm>

void EsriPolygonShape::SetPolygon(const tagEsriPolygon &polygon)
{
    m_Parts.assign(std::max(polygon.numberOfParts, 0), {});
}
