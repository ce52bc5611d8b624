/*
 * Exports partfield boundaries and AB lines as Esri shapefiles. Positions are gathered as pairs of
 * latitude and longitude, and both kinds of export end in WriteRings, which turns them into shape
 * points, adds the table and saves. The shape type passed to it decides whether the points form
 * closed rings or open lines.
 */
#include "TTaskDataHelper.h"

#include "EsriShapeFile.h"
#include "ShapefileFiles.h"
#include "TABLinePattern.h"
#include "TSystemSettings.h"

#include <QFileInfo>

#include <cstdint>

using namespace TC::Task_data::Elements::Client;

namespace {


// One record per ring, numbered from 1, with the default table: rings of a polygon file
// are closed, those of a polyline file are lines.
void WriteRings(const std::vector<TTaskDataHelper::TGeoRing> &rings, const QString &path, std::int32_t shapeType)
{
    // Without rings no file is written, so a partfield without exclusions yields just its
    // boundary.
    if (rings.empty())
        return;
    EsriShapeFile file;
    tagESRIShapeFileHeader header;
    header.shapeType = shapeType;
    file.SetHeader(header);
    for (const TTaskDataHelper::TGeoRing &ring : rings) {
        std::vector<tagEsriPoint> points;
        // Shape points put x before y, so the pair is swapped: latitude 48.1 and longitude 11.5
        // become 11.5, 48.1.
        for (const std::pair<double, double> &position : ring)
            points.push_back({position.second, position.first});
        ShapefileFiles::AddRecord(file, std::move(points), shapeType == ShapefileFiles::PolygonShapeType);
    }
    file.BuildDefaultDbf();
    ShapefileFiles::Save(file, path + TSystemSettings::ShpExtension);
}

// Keeps the points in their stored order and does not close the ring; AddRecord is told to do that
// for polygons.
TTaskDataHelper::TGeoRing RingOf(const Linestring &linestring)
{
    TTaskDataHelper::TGeoRing ring;
    for (int index = 0; index < linestring.num_point(); ++index) {
        const Point point = linestring.get_point(index);
        ring.emplace_back(point.north().get(), point.east().get());
    }
    return ring;
}

} // namespace

void TTaskDataHelper::WritePartfieldShapefiles(const Partfield &partfield, const QString &base,
                                               const QString &boundarySuffix, const QString &exclusionSuffix)
{
    std::vector<TGeoRing> exterior;
    std::vector<TGeoRing> interior;
    for (int index = 0; index < partfield.num_polygons(); ++index) {
        const Polygon polygon = partfield.get_polygons(index);
        quint8 type = 0;
        // A polygon without a type is skipped like one of another type.
        if (!polygon.type().get(type) || type != PartfieldBoundaryPolygonType)
            continue;
        for (int line = 0; line < polygon.num_linestring(); ++line) {
            const Linestring linestring = polygon.get_linestring(line);
            // Line strings that are neither exterior nor interior are dropped. The two kinds go to
            // separate files, not to one polygon with holes.
            const quint8 kind = linestring.type().get();
            if (kind == ExteriorLinestringType)
                exterior.push_back(RingOf(linestring));
            else if (kind == InteriorLinestringType)
                interior.push_back(RingOf(linestring));
        }
    }
    WritePolygonShapefile(exterior, base + boundarySuffix);
    WritePolygonShapefile(interior, base + exclusionSuffix);
}

void TTaskDataHelper::WriteABLineShapefile(const QFileInfo &file, const QString &base, const QString &suffix)
{
    double aLatitude = 0.0;
    double aLongitude = 0.0;
    double bLatitude = 0.0;
    double bLongitude = 0.0;
    TABLinePattern().ReadFile(file.canonicalFilePath(), aLatitude, aLongitude, bLatitude, bLongitude);
    // A line, not a ring: a polyline file.
    WriteRings({{{aLatitude, aLongitude}, {bLatitude, bLongitude}}}, base + suffix, ShapefileFiles::PolylineShapeType);
}

void TTaskDataHelper::WritePolygonShapefile(const std::vector<TGeoRing> &rings, const QString &path)
{
    WriteRings(rings, path, ShapefileFiles::PolygonShapeType);
}
