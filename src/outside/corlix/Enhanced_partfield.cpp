/*
 * Finds the partfields near a position by measuring every boundary ring of every partfield.
 * mapped_by_distance turns each linestring into longitude/latitude points; RingDistance then
 * answers 0 for a position inside, or else the smallest EdgeDistance, whose metres come from
 * Haversine. Nothing is kept between calls, so the cost grows with the number of boundary points
 * in the task data.
 */
#include "Enhanced_partfield.h"

#include "Treatment_zone.h"

#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TC::Task_data::Enhanced {

namespace {

constexpr double EarthRadius = 6371008.8;
constexpr double DegToRad = M_PI / 180.0;

double Haversine(const QPointF &a, const QPointF &b)
{
    const double lat1 = a.y() * DegToRad;
    const double lat2 = b.y() * DegToRad;
    const double dLat = lat2 - lat1;
    const double dLon = (b.x() - a.x()) * DegToRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
                     + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root just above 1 for points on opposite sides of the globe, where
    // asin would give NaN.
    return 2 * EarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

// The ring's corners as longitude, latitude.
QPolygonF Ring(const Elements::Client::Linestring &line)
{
    QPolygonF ring;
    for (int i = 0; i < line.num_point(); ++i) {
        const Elements::Client::Point point = line.get_point(i);
        double north = 0;
        double east = 0;
        // A point lacking either coordinate is skipped, so the ring runs straight between its
        // neighbours.
        if (point.north().get(north) && point.east().get(east))
            ring.append(QPointF(east, north));
    }
    return ring;
}

// The nearest point of the edge a-b to p, found in a plane of metres around p, then
// measured on the sphere.
double EdgeDistance(const QPointF &p, const QPointF &a, const QPointF &b)
{
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees, 0.002 of
    // longitude counts as 0.001. Both axes then measure in degrees of latitude, with p as the
    // origin.
    const double scale = std::cos(p.y() * DegToRad);
    const QPointF ma((a.x() - p.x()) * scale, a.y() - p.y());
    const QPointF mb((b.x() - p.x()) * scale, b.y() - p.y());
    const QPointF d = mb - ma;
    const double length = QPointF::dotProduct(d, d);
    // Projects the origin onto the edge and clamps to its ends. With ma (-1, 1) and mb (3, 1), d
    // is (4, 0) and t is 4 / 16 = 0.25, so the nearest point is (0, 1). An edge of no length uses
    // a.
    const double t = length > 0 ? std::clamp(-QPointF::dotProduct(ma, d) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = ma + t * d;
    return Haversine(p, QPointF(p.x() + (scale > 0 ? nearest.x() / scale : 0.0), p.y() + nearest.y()));
}

double RingDistance(const QPointF &point, const QPolygonF &ring)
{
    if (ring.size() >= 3 && ring.containsPoint(point, Qt::OddEvenFill))
        return 0;
    double best = std::numeric_limits<double>::infinity();
    // The modulo joins the last point to the first, so a ring counts as closed whether or not its
    // first point is repeated.
    for (int i = 0; i < ring.size(); ++i)
        best = std::min(best, EdgeDistance(point, ring[i], ring[(i + 1) % ring.size()]));
    return best;
}

} // namespace

QMultiMap<double, Elements::Client::Partfield> Partfield::mapped_by_distance(
    const QPointF &point, const Elements::Client::Task_data &taskData, double distance)
{
    QMultiMap<double, Elements::Client::Partfield> found;
    for (int i = 0; i < taskData.num_partfields(); ++i) {
        const Elements::Client::Partfield partfield = taskData.get_partfields(i);
        double best = std::numeric_limits<double>::infinity();
        for (int p = 0; p < partfield.num_polygons(); ++p) {
            const Elements::Client::Polygon polygon = partfield.get_polygons(p);
            for (int l = 0; l < polygon.num_linestring(); ++l) {
                const QPolygonF ring = Ring(polygon.get_linestring(l));
                if (!ring.isEmpty())
                    best = std::min(best, RingDistance(point, ring));
            }
        }
        // A partfield without a usable ring is still at infinity here, which no finite limit
        // admits. The multimap keeps several partfields at one distance, such as two that both
        // contain the point.
        if (best <= distance)
            found.insert(best, partfield);
    }
    return found;
}

} // namespace TC::Task_data::Enhanced
