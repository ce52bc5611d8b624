#ifndef TCELLGEOCONVERTER_H
#define TCELLGEOCONVERTER_H

#include "TCellPoint.h"
#include "TGeographicPoint.h"
#include "TLocalTangentFrame.h"

#include <QPointF>
#include <QTransform>

class TWorldPoint;

// Converts many field-plane points to geographic positions quickly, for bulk export.
// Within one 100 m grid cell the result is a projective interpolation of the exact
// positions of the cell's corners; successive points in the same cell cost one matrix
// mapping each, and only entering another cell costs exact conversions.
class TCellGeoConverter
{
public:
    explicit TCellGeoConverter(const TGeographicPoint &reference);

    // The position of a point of the plane, at height 0.
    TGeographicPoint ToGeographic(const TWorldPoint &point);

private:
    // Exact (longitude, latitude) in degrees of a plane point.
    QPointF ExactLongitudeLatitude(float x, float y) const;

    TLocalTangentFrame m_Frame;
    // The cell the transform was built for. It starts at the smallest column and row, far
    // beyond any field, so the first point always builds the transform.
    TCellPoint m_Cell;
    // Plane metres to (longitude, latitude) degrees within m_Cell.
    QTransform m_Transform;
};

#endif
