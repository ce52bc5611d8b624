// A prescription map of any content, a shapefile with its index and attribute table,
// read the ways the console reads one: the table through its proxy, scanned for the
// extremes of every field and read cell by cell, and the shapefile through the shared
// wrapper, whose polygons classify points and whose rings are walked; the map is then
// turned into lines and saved, as the controlled-traffic lines are. Last the map is
// handed to the prescription-map layer as a map view hands it, which tells grids from
// other polygon files, rasterises and merges a grid or triangulates the polygons, and
// draws the quads into a small view.
//
// Input: the main file, the index file and the table, split at
// FuzzSupport::FileSeparator; a file the input leaves out is missing.

#include "FuzzSupport.h"
#include "LocalPlaneConversion.h"
#include "TDbfFileProxy.h"
#include "TGeographicPoint.h"
#include "TQuadBuffer.h"
#include "TScene.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TVRCShapeFileLayer.h"

#include <shapefil.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);

// One ring of the field plane (metres east and south of the reference) as a part of a
// shapefile's object: longitudes and latitudes appended in the ring's order.
void AppendRing(const std::vector<TWorldPoint> &ring, std::vector<double> &x, std::vector<double> &y)
{
    for (const TWorldPoint &point : ring) {
        const TGeographicPoint geographic = LocalToGeo(point, Reference);
        x.push_back(geographic.longitude);
        y.push_back(geographic.latitude);
    }
}

struct SRatePolygon
{
    std::vector<std::vector<TWorldPoint>> rings;
    double rate;
};

// A table of rates and a map of the polygons, as a prescription tool writes them.
QByteArray MapFiles(const QString &folder, const QString &name, const std::vector<SRatePolygon> &polygons)
{
    const QString base = folder + QLatin1Char('/') + name;
    const QByteArray layer = QFile::encodeName(base);
    SHPHandle shp = SHPCreate(layer.constData(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(layer.constData());
    if (!shp || !dbf)
        return {};
    DBFAddField(dbf, "RATE", FTDouble, 12, 2);
    DBFAddNativeFieldType(dbf, "FACTOR", 'F', 10, 3);
    DBFAddField(dbf, "NAME", FTString, 16, 0);
    for (size_t i = 0; i < polygons.size(); ++i) {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<int> starts;
        for (const std::vector<TWorldPoint> &ring : polygons[i].rings) {
            starts.push_back(int(x.size()));
            AppendRing(ring, x, y);
        }
        SHPObject *object = SHPCreateObject(SHPT_POLYGON, -1, int(starts.size()), starts.data(), nullptr,
                                            int(x.size()), x.data(), y.data(), nullptr, nullptr);
        SHPWriteObject(shp, -1, object);
        SHPDestroyObject(object);
        const int record = int(i);
        DBFWriteDoubleAttribute(dbf, record, 0, polygons[i].rate);
        DBFWriteDoubleAttribute(dbf, record, 1, 0.25 * double(i % 4));
        DBFWriteStringAttribute(dbf, record, 2, i % 2 ? "12.5 high" : "low");
    }
    SHPClose(shp);
    DBFClose(dbf);
    return JoinFiles({ReadFile(base + TSystemSettings::ShpExtension), ReadFile(base + TSystemSettings::ShxExtension),
                      ReadFile(base + TSystemSettings::DbfExtension)});
}

// A square of the plane, clockwise on the map (an outer ring: one the other way round is a
// hole), closed.
std::vector<TWorldPoint> Square(double east, double south, double side)
{
    const auto at = [](double x, double y) { return TWorldPoint(float(x), float(y)); };
    return {at(east, south), at(east, south - side), at(east + side, south - side), at(east + side, south),
            at(east, south)};
}

// Three kinds of map the layer draws differently: two rate polygons of unequal sides, which
// it triangulates; a grid of equal square cells, three rates in blocks, which it rasterises
// and merges; and polygons of many corners, one with a hole, which it triangulates around
// the hole.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<SRatePolygon> rectangles;
    for (int i = 0; i < 2; ++i) {
        std::vector<TWorldPoint> ring = Square(70.0 * i, 0.0, 70.0);
        for (TWorldPoint &point : ring)
            point.y *= 1.6f;
        rectangles.push_back({{ring}, 120.5 + i});
    }
    std::vector<SRatePolygon> grid;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            grid.push_back({{Square(10.0 * column, -10.0 * row, 10.0)}, 100.0 + 20.0 * ((row / 2 + column / 2) % 3)});
    }
    std::vector<TWorldPoint> outline;
    std::vector<TWorldPoint> hole;
    constexpr int Corners = 12;
    for (int k = 0; k <= Corners; ++k) {
        // Clockwise on the map: the angle runs from north towards east.
        const double angle = 2.0 * M_PI * (k % Corners) / Corners;
        const double reach = k % 2 ? 40.0 : 25.0;
        outline.push_back(TWorldPoint(float(reach * std::sin(angle)), float(-reach * std::cos(angle))));
        hole.insert(hole.begin(), TWorldPoint(float(8.0 * std::sin(angle)), float(-8.0 * std::cos(angle))));
    }
    const std::vector<SRatePolygon> shapes {{{outline, hole}, 80.0}, {{Square(50.0, 0.0, 30.0)}, 140.0}};
    return {MapFiles(folder, QStringLiteral("rx"), rectangles), MapFiles(folder, QStringLiteral("grid"), grid),
            MapFiles(folder, QStringLiteral("shapes"), shapes)};
}

void ReadTable(const QString &path)
{
    TDbfFileProxy table;
    table.Open(path);
    table.LockMutex();
    const int fields = table.GetNumberOfFields();
    Touch(double(fields) + (table.IsLoaded() ? 1.0 : 0.0));
    for (int f = -1; f <= fields; ++f) {
        Touch(table.GetFieldName(f));
        Touch(table.GetFieldMinimum(f) + table.GetFieldMaximum(f) + table.GetFieldMinimumNonZero(f));
        for (unsigned r = 0; r < 64; ++r)
            Touch(table.GetValue(r, unsigned(f)));
    }
    table.UnlockMutex();
}

void ReadMap(const QString &path, const QString &savePath)
{
    TGeographicPoint centre;
    if (TShapeFile::PeekCentre(path, centre))
        Touch(centre);
    TShapeFileProxy map;
    TShapeFileProxyHandle handle(&map);
    if (!handle.Open(path, Reference))
        return;
    for (int i = 0; i < handle.GetRingCount(); ++i) {
        const TWorldPoint *points = handle.GetRingPoints(unsigned(i));
        for (unsigned k = 0; points && k < handle.GetRingPointCount(i); ++k)
            Touch(points[k]);
        Touch(double(handle.GetPolygonRecord(i)) + (handle.IsPolygonEmpty(i) ? 1.0 : 0.0));
    }
    for (int step = 0; step < 16; ++step) {
        int polygon = -1;
        const TGeographicPoint point(Reference.latitude + 0.0001 * step, Reference.longitude + 0.0002 * step, 0.0);
        Touch(double(handle.CharacterizePoint(point, polygon)) + polygon);
    }
    Touch(handle.GetBaseName());
    map.LockForWrite();
    map.SetShapeType(SHPT_ARC);
    map.SetPath(savePath);
    Touch(double(map.Save(true)));
    map.Unlock();
    handle.Close();
}

void BuildQuads(const QString &shapePath, const QString &tablePath)
{
    TShapeFileProxy map;
    TDbfFileProxy table;
    map.Open(shapePath, Reference);
    table.Open(tablePath);
    TScene scene(64, 48, false);
    scene.SetViewMode(0);
    scene.SetZoom(1.0f);
    TVRCShapeFileLayer layer(&scene, 0);
    // The rate column, another one and one beyond the table.
    for (unsigned column : {0u, 1u, 7u}) {
        layer.SetShapefileSource(&table, column, &map, 0);
        const int gridQuads = layer.GetGridQuads()->m_QuadCount;
        if (gridQuads > 0)
            Taken();
        Touch(double(gridQuads));
        if (const TQuadBuffer *polygons = layer.GetPolygonQuads()) {
            // The map's rates came out as the layer's quads.
            if (polygons->m_QuadCount > 0)
                Taken();
            Touch(double(polygons->m_QuadCount) + double(polygons->GetArea()));
        }
        scene.BeginFrame();
        layer.Render();
    }
    layer.Clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetGPSReference(Reference);
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder run;
    const QString extensions[] = {TSystemSettings::ShpExtension, TSystemSettings::ShxExtension,
                                  TSystemSettings::DbfExtension};
    for (size_t i = 0; i < std::size(extensions) && i < files.size(); ++i)
        run.Write(QStringLiteral("Prescriptions/rx") + extensions[i], files[i]);
    ReadTable(run.FilePath(QStringLiteral("Prescriptions/rx") + TSystemSettings::DbfExtension));
    ReadMap(run.FilePath(QStringLiteral("Prescriptions/rx") + TSystemSettings::ShpExtension),
            run.FilePath(QStringLiteral("lines") + TSystemSettings::ShpExtension));
    BuildQuads(run.FilePath(QStringLiteral("Prescriptions/rx") + TSystemSettings::ShpExtension),
               run.FilePath(QStringLiteral("Prescriptions/rx") + TSystemSettings::DbfExtension));
    return 0;
}
