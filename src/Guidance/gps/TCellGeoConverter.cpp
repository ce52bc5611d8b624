/*
 * Turns plane points into longitude and latitude through a transform cached for one grid cell. A
 * point in another cell first has that cell's four corners converted exactly and the transform
 * rebuilt from them; then the point is mapped. Because the lookup rewrites the cache, one
 * converter must not be used by two threads at once, and points grouped by cell convert fastest.
 */
#include "TCellGeoConverter.h"

#include "GeodesyConstants.h"
#include "TWorldPoint.h"

#include <QPolygonF>

#include <climits>

TCellGeoConverter::TCellGeoConverter(const TGeographicPoint &reference)
    : m_Cell(INT_MIN, INT_MIN)
{
    m_Frame.Init(Geodesy::ToRadians(reference.latitude), Geodesy::ToRadians(reference.longitude),
                 reference.height);
}

QPointF TCellGeoConverter::ExactLongitudeLatitude(float x, float y) const
{
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    m_Frame.LocalToGeodetic(-static_cast<double>(y), static_cast<double>(x), latitude, longitude,
                            height);
    // Longitude goes first, as the x of the pair; ToGeographic swaps the two back.
    return {Geodesy::ToDegrees(longitude), Geodesy::ToDegrees(latitude)};
}

TGeographicPoint TCellGeoConverter::ToGeographic(const TWorldPoint &point)
{
    const TCellPoint cell = point.ToCellPoint();
    if (cell != m_Cell) {
        m_Cell = cell;
        const float west = TCellPoint::CellMin(cell.column);
        const float east = TCellPoint::CellMax(cell.column);
        // The plane's y grows southwards, so a row's smaller edge is its northern one: row -1 runs
        // from -100 in the north to 0.
        const float north = TCellPoint::CellMin(cell.row);
        const float south = TCellPoint::CellMax(cell.row);
        // Both polygons must list the corners in the same order, as the transform pairs them by
        // position.
        const QPolygonF metres(QVector<QPointF>{QPointF(west, north), QPointF(east, north),
                                                QPointF(east, south), QPointF(west, south)});
        const QPolygonF degrees(QVector<QPointF>{
            ExactLongitudeLatitude(west, north), ExactLongitudeLatitude(east, north),
            ExactLongitudeLatitude(east, south), ExactLongitudeLatitude(west, south)});
        // A grid cell always maps onto a proper quadrilateral, so this cannot fail.
        QTransform::quadToQuad(metres, degrees, m_Transform);
    }
    const QPointF mapped = m_Transform.map(QPointF(point.x, point.y));
    return {mapped.y(), mapped.x(), 0.0};
}
