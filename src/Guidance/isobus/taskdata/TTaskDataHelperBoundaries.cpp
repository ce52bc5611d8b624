/*
 * Converts field boundaries between a TFieldBoundarySet and the boundary polygons of a task-data
 * partfield, and turns the boundaries of nearby partfields into rings around a reference point.
 * Storing first pairs excluded areas with the worked areas that hold them, then writes one polygon
 * per unpaired boundary, with the held areas as further line strings in it. Loading goes the other
 * way and flattens the line strings into separate boundaries, told apart by line string type. The
 * neighbour search picks partfields by distance, drops the selected task's own and converts the
 * rest to rings. Storing, loading and searching share one polygon filter, so they agree on what
 * counts as a boundary.
 */
#include "TTaskDataHelper.h"

#include "FeatureQueries.h"
#include "LocalPlaneConversion.h"
#include "TBrandSpecifics.h"
#include "TFieldBoundarySet.h"
#include "TISO_Manager.h"
#include "WPVectorHelpers.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace TC::Task_data::Elements::Client;

namespace {

// ISO 11783-10 code of a boundary's points.
constexpr qint8 OtherPointType = 2;
constexpr quint8 BoundaryColour = 9;

// A polygon whose type cannot be read is no boundary, so storing leaves it in the partfield.
bool IsBoundary(const Polygon &polygon)
{
    quint8 type = 0;
    return polygon.type().get(type) && type == TTaskDataHelper::PartfieldBoundaryPolygonType;
}

// Gathers the matches into a list of their own, which lets a caller remove polygons from the
// partfield while looping without shifting the indices still to be visited.
QList<Polygon> BoundaryPolygons(const Partfield &partfield)
{
    QList<Polygon> polygons;
    for (int index = 0; index < partfield.num_polygons(); ++index) {
        const Polygon polygon = partfield.get_polygons(index);
        if (IsBoundary(polygon))
            polygons.append(polygon);
    }
    return polygons;
}

// The line string's points as latitude, longitude pairs (y, x), through the element
// library's plane polygon with point 0 as origin; false, and nothing, when point 0 has no
// position.
bool LinestringPositions(const Linestring &linestring, QPolygonF &positions)
{
    positions.clear();
    const Point first = linestring.get_point(0);
    double north = 0.0;
    double east = 0.0;
    if (!first.north().get(north) || !first.east().get(east))
        return false;
    // QPointF takes x first, so east leads here and callers read the latitude from y().
    const QPointF origin(east, north);
    linestring.get_as_qpoly(positions, origin, true);
    // The polygon comes back relative to point 0, so the origin is added again: with point 0 at
    // north 52, east 5, an offset of x 0.001, y 0.002 becomes x 5.001, y 52.002.
    for (QPointF &position : positions)
        position += origin;
    return true;
}

// Square metres as the task data holds them: whole, not negative, within 32 bits.
quint32 AreaValue(double area)
{
    // Truncating before the range check lets 4294967295.6 pass as 4294967295, while 4294967296
    // gives 0 and is not clamped to the maximum. 0.7 also gives 0, and so does NaN, which fails
    // both comparisons.
    const double whole = std::trunc(area);
    return whole > 0.0 && whole <= 4294967295.0 ? quint32(whole) : 0u;
}

// For each boundary, the index of the worked boundary whose ring holds it whole when it
// is an excluded area; -1 for worked areas and for excluded ones that lie in none.
std::vector<int> HoleHolders(const std::vector<TFieldBoundary> &boundaries)
{
    // The result runs parallel to boundaries. A worked area, an excluded one inside it and an
    // excluded one elsewhere give -1, 0, -1.
    std::vector<int> holders(boundaries.size(), -1);
    for (size_t hole = 0; hole < boundaries.size(); ++hole) {
        // An empty ring must be skipped here: all_of is true for an empty range, so the first
        // usable worked area would claim it.
        if (boundaries[hole].m_RegionType == RegionTypeWork || boundaries[hole].m_LocalRing.empty())
            continue;
        for (size_t outer = 0; outer < boundaries.size(); ++outer) {
            if (boundaries[outer].m_RegionType != RegionTypeWork || boundaries[outer].m_LocalRing.size() < 3)
                continue;
            const std::vector<TWorldPoint> &ring = boundaries[outer].m_LocalRing;
            const std::vector<TWorldPoint> &inner = boundaries[hole].m_LocalRing;
            // Decided from the points of the inner ring: one point outside rules this worked area
            // out. The first match in set order wins, so a hole inside two overlapping worked
            // areas is written and subtracted once.
            if (std::all_of(inner.cbegin(), inner.cend(), [&ring](const TWorldPoint &point) {
                    return WPVectorHelpers::IsPointInPolygon(point, ring);
                })) {
                holders[hole] = int(outer);
                break;
            }
        }
    }
    return holders;
}

bool HeadlandsAroundExclusions()
{
    // Without app features or brand specifics the answer is no headland.
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    return brand && brand->UseExclusionHeadlandsByDefault();
}

} // namespace

bool TTaskDataHelper::StoreBoundaryInPartfield(const Partfield &partfield, const TFieldBoundarySet &set)
{
    Partfield field = partfield;
    // Old boundary polygons go before new ones are created, otherwise each store would add to
    // them. An empty set therefore leaves the partfield without boundary polygons and with area 0.
    for (const Polygon &polygon : BoundaryPolygons(field))
        field.remove_child(polygon);
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    const std::vector<int> holders = HoleHolders(boundaries);
    double fieldArea = 0.0;
    for (size_t index = 0; index < boundaries.size(); ++index) {
        // A hole stands in the polygon of the worked area around it.
        if (holders[index] >= 0)
            continue;
        const TFieldBoundary &boundary = boundaries[index];
        const bool worked = boundary.m_RegionType == RegionTypeWork;
        Polygon polygon = field.create_polygons(true);
        polygon.type().set(PartfieldBoundaryPolygonType, true);
        // The boundary's own ring is written before the holes, so it is the first line string of
        // the polygon.
        AddBoundaryLinestring(polygon, boundary.m_GeographicPoints,
                              worked ? ExteriorLinestringType : InteriorLinestringType);
        // The set keeps its rings counter-clockwise, so an area is never negative; an
        // excluded area that no worked one holds covers no worked ground.
        double area = worked ? WPVectorHelpers::PolygonArea(boundary.m_LocalRing) : 0.0;
        for (size_t hole = 0; hole < boundaries.size(); ++hole) {
            if (holders[hole] != int(index))
                continue;
            AddBoundaryLinestring(polygon, boundaries[hole].m_GeographicPoints, InteriorLinestringType);
            // AddBoundaryLinestring has just appended the hole, so it is the last line string. Its
            // name is kept there because the polygon's designator carries the name of the outer
            // boundary; loading reads it back.
            polygon.get_linestring(polygon.num_linestring() - 1).designator().set(boundaries[hole].m_Name, true);
            // A worked area of 10000 with holes of 1500 and 500 ends at 8000. Overlapping holes
            // are each subtracted in full, so the result can drop below zero.
            area -= WPVectorHelpers::PolygonArea(boundaries[hole].m_LocalRing);
        }
        polygon.area().set(AreaValue(area), true);
        polygon.colour().set(BoundaryColour, true);
        polygon.designator().set(boundary.m_Name, true);
        // A negative remainder counts as 0 and does not eat into the other worked areas. The sum
        // uses untruncated values: two areas of 10.6 are stored as 10 each, but the field total as
        // 21.
        fieldArea += std::max(area, 0.0);
    }
    field.area().set(AreaValue(fieldArea), true);
    return true;
}

void TTaskDataHelper::AddBoundaryLinestring(Polygon polygon, const std::vector<TGeographicPoint> &points, quint8 type)
{
    Linestring linestring = polygon.create_linestring(true);
    linestring.type().set(type, true);
    linestring.width().set(1, true);
    linestring.length().set(0, true);
    for (const TGeographicPoint &position : points) {
        Point point = linestring.create_point(true);
        point.type().set(OtherPointType, true);
        point.north().set(position.latitude, true);
        point.east().set(position.longitude, true);
    }
    // A boundary without points has no first point to close on: it gets no end either.
    if (points.empty())
        return;
    // The ring is closed by repeating the first position as an extra point, so four corners are
    // stored as five points.
    Point first = linestring.get_point(0);
    first.designator().set(QStringLiteral("start"), true);
    Point end = linestring.create_point(true);
    end.type().set(OtherPointType, true);
    end.designator().set(QStringLiteral("end"), true);
    end.north().set(first.north().get(), true);
    end.east().set(first.east().get(), true);
}

bool TTaskDataHelper::LoadBoundaryFromPartfield(const Partfield &partfield, TFieldBoundarySet &set,
                                                const TGeographicPoint &reference)
{
    set.Clear();
    set.SetReferencePoint(reference);
    for (const Polygon &polygon : BoundaryPolygons(partfield)) {
        for (int index = 0; index < polygon.num_linestring(); ++index) {
            const Linestring linestring = polygon.get_linestring(index);
            std::vector<TGeographicPoint> points;
            for (int point = 0; point < linestring.num_point(); ++point) {
                const Point stored = linestring.get_point(point);
                // The height comes from the reference for all points; only north and east are read
                // from the task data.
                points.emplace_back(stored.north().get(), stored.east().get(), reference.height);
            }
            TFieldBoundaryAttributes attributes;
            // The polygon's name is the default for each of its line strings. Polygon "North" with
            // a hole named "Pond" and an unnamed hole loads as "North", "Pond" and "North".
            attributes.m_Name = polygon.GetDesignator();
            if (linestring.type().get() == InteriorLinestringType) {
                // A hole in a worked area carries its own name.
                if (linestring.designator().is_flag_set_included())
                    attributes.m_Name = linestring.designator().get();
                attributes.m_RegionType = RegionTypeExcluded;
                // The headland choice is not read from the partfield but taken from the brand
                // default, so a stored and reloaded exclusion gets that default.
                attributes.m_ExclusionHeadland = HeadlandsAroundExclusions();
            }
            set.AddBoundaryFromGeographic(points, attributes);
        }
    }
    return true;
}

std::vector<std::vector<TWorldPoint>> TTaskDataHelper::GetRelatedFieldBoundaries(TISO_Manager *manager,
                                                                                const TGeographicPoint &reference,
                                                                                double maxDistance)
{
    std::vector<std::vector<TWorldPoint>> rings;
    for (const Partfield &partfield : GetNeighbourPartfields(manager, reference, maxDistance)) {
        // May contain empty rings, since a boundary polygon without a usable ring is still
        // represented by one.
        std::vector<std::vector<TWorldPoint>> own = GetPartfieldBoundaryRings(partfield, reference);
        rings.insert(rings.end(), own.begin(), own.end());
    }
    return rings;
}

QList<Partfield> TTaskDataHelper::GetNeighbourPartfields(TISO_Manager *manager, const TGeographicPoint &reference,
                                                         double maxDistance)
{
    Task_data root;
    if (!manager || !manager->GetTaskData(root) || !root.valid())
        return {};
    const Task selected = manager->GetSelectedTask();
    // Without a valid selected task there is no own field to leave out, and the result is empty.
    if (!selected.valid())
        return {};
    QList<Partfield> partfields = GetPartfieldsNear(root, Customer(), Farm(), reference, maxDistance);
    // The selected task's partfield passes the distance test like the others, so it has to be
    // taken out afterwards.
    partfields.removeAll(selected.get_partfield());
    return partfields;
}

QList<Partfield> TTaskDataHelper::GetPartfieldsNear(const Task_data &root, const Customer &customer,
                                                    const Farm &farm, const TGeographicPoint &reference,
                                                    double maxDistance)
{
    QList<Partfield> near;
    for (int index = 0; index < root.num_partfields(); ++index) {
        const Partfield partfield = root.get_partfields(index);
        // An invalid customer switches this filter off, and the farm filter below works alike;
        // when both are valid, a partfield must match both.
        if (customer.valid() && !(Customer(partfield.customer_id().target()) == customer))
            continue;
        if (farm.valid() && !(Farm(partfield.farm_id().target()) == farm))
            continue;
        // Nearness is measured from the mean of all boundary points, not from the closest edge.
        // Points at latitudes 52.0 and 52.2 put the field at 52.1, so a large field can begin
        // within maxDistance and still be left out.
        double latitudes = 0.0;
        double longitudes = 0.0;
        int count = 0;
        // A boundary point that is no place on the earth puts the field nowhere, as one
        // that is no number does.
        bool damaged = false;
        for (const Polygon &polygon : BoundaryPolygons(partfield)) {
            for (int line = 0; line < polygon.num_linestring(); ++line) {
                const Linestring linestring = polygon.get_linestring(line);
                // Once set, the flag stays set for the whole partfield: one damaged point in a
                // hole excludes the field even if its exterior is sound.
                for (int point = 0; point < linestring.num_point() && !damaged; ++point)
                    damaged = linestring.get_point(point).position_damaged();
                QPolygonF positions;
                if (!LinestringPositions(polygon.get_linestring(line), positions))
                    continue;
                for (const QPointF &position : qAsConst(positions)) {
                    latitudes += position.y();
                    longitudes += position.x();
                    ++count;
                }
            }
        }
        // A partfield with no usable boundary points keeps distance 0 and so counts as near for
        // any maxDistance from 0 up.
        double distance = 0.0;
        if (count > 0)
            distance = TGeographicPoint(latitudes / count, longitudes / count, reference.height).DistanceTo(reference);
        // A distance that is not a number fails the comparison: such a field is not near.
        if (!damaged && distance <= maxDistance)
            near.append(partfield);
    }
    return near;
}

std::vector<std::vector<TWorldPoint>> TTaskDataHelper::GetPartfieldBoundaryRings(const Partfield &partfield,
                                                                                const TGeographicPoint &reference,
                                                                                std::vector<quint8> *types)
{
    std::vector<std::vector<TWorldPoint>> rings;
    // Cleared first because types runs parallel to the returned rings: entry n is the line string
    // type of ring n.
    if (types)
        types->clear();
    for (const Polygon &polygon : BoundaryPolygons(partfield)) {
        // Remembers the ring count before this polygon, to tell afterwards whether it added any.
        const size_t first = rings.size();
        // Each line string is a ring of its own: an exterior and its holes never join.
        for (int line = 0; line < polygon.num_linestring(); ++line) {
            const Linestring linestring = polygon.get_linestring(line);
            QPolygonF positions;
            if (!LinestringPositions(linestring, positions))
                continue;
            // This reference holds only until rings grows again, so the ring is filled before the
            // next line string is reached.
            std::vector<TWorldPoint> &ring = rings.emplace_back();
            for (const QPointF &position : qAsConst(positions))
                ring.push_back(GeoToLocal(TGeographicPoint(position.y(), position.x(), reference.height), reference));
            if (types)
                types->push_back(linestring.type().get());
        }
        // A polygon without a usable ring still shows as one, empty.
        if (rings.size() == first) {
            // The placeholder gets type 0 to keep both lists the same length. A polygon with an
            // exterior and one hole, followed by one without usable rings, gives three rings and
            // the types exterior, interior, 0.
            rings.emplace_back();
            if (types)
                types->push_back(0);
        }
    }
    return rings;
}

void TTaskDataHelper::RemoveLinestringsOfType(Polygon polygon, int type)
{
    // Matches are collected first and removed afterwards; removing inside the index loop would
    // move the next line string into the current index and skip it.
    QList<Linestring> linestrings;
    for (int index = 0; index < polygon.num_linestring(); ++index) {
        const Linestring linestring = polygon.get_linestring(index);
        if (linestring.type().get() == type)
            linestrings.append(linestring);
    }
    for (const Linestring &linestring : qAsConst(linestrings))
        polygon.remove_child(linestring);
}
