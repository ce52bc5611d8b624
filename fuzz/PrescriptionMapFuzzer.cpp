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
#include <cstdint>
#include <iterator>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);

// A table of rates and a map of two rate polygons, as a prescription tool writes them.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const QString base = folder + QStringLiteral("/rx");
    const QByteArray layer = QFile::encodeName(base);
    SHPHandle shp = SHPCreate(layer.constData(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(layer.constData());
    if (!shp || !dbf)
        return {};
    DBFAddField(dbf, "RATE", FTDouble, 12, 2);
    DBFAddNativeFieldType(dbf, "FACTOR", 'F', 10, 3);
    DBFAddField(dbf, "NAME", FTString, 16, 0);
    for (int i = 0; i < 2; ++i) {
        const double x0 = Reference.longitude + 0.001 * i;
        const double y0 = Reference.latitude;
        // Clockwise: the outer ring of a polygon (one the other way round is a hole).
        const double x[] = {x0, x0, x0 + 0.001, x0 + 0.001, x0};
        const double y[] = {y0, y0 + 0.001, y0 + 0.001, y0, y0};
        SHPObject *object = SHPCreateSimpleObject(SHPT_POLYGON, 5, x, y, nullptr);
        SHPWriteObject(shp, -1, object);
        SHPDestroyObject(object);
        DBFWriteDoubleAttribute(dbf, i, 0, 120.5 + i);
        DBFWriteDoubleAttribute(dbf, i, 1, 0.25 * i);
        DBFWriteStringAttribute(dbf, i, 2, i ? "12.5 high" : "low");
    }
    SHPClose(shp);
    DBFClose(dbf);
    return {JoinFiles({ReadFile(base + TSystemSettings::ShpExtension), ReadFile(base + TSystemSettings::ShxExtension),
                       ReadFile(base + TSystemSettings::DbfExtension)})};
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
        Touch(double(layer.GetGridQuads()->m_QuadCount));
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
