#include "TTaskDataHelper.h"

#include "EsriPolyLineShape.h"
#include "EsriPolygonShape.h"
#include "EsriRecord.h"
#include "EsriShapeFile.h"
#include "TABLinePattern.h"
#include "TLocalTime.h"
#include "TSystemSettings.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace TC::Task_data::Elements::Client;

namespace {

constexpr std::int32_t PolygonShapeType = 5;

bool NearlyEqual(double first, double second)
{
    return std::fabs(first - second) <= 1e-12 * std::max(std::fabs(first), std::fabs(second));
}

// A ring of one point is as closed as a ring can be; an empty one is not.
bool IsClosed(const TTaskDataHelper::TGeoRing &ring)
{
    if (ring.empty())
        return false;
    return NearlyEqual(ring.front().first, ring.back().first) && NearlyEqual(ring.front().second, ring.back().second);
}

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
        if (!polygon.type().get(type) || type != PartfieldBoundaryPolygonType)
            continue;
        for (int line = 0; line < polygon.num_linestring(); ++line) {
            const Linestring linestring = polygon.get_linestring(line);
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
    WritePolygonShapefile({{{aLatitude, aLongitude}, {bLatitude, bLongitude}}}, base + suffix);
}

void TTaskDataHelper::WritePolygonShapefile(const std::vector<TGeoRing> &rings, const QString &path)
{
    if (rings.empty())
        return;
    EsriShapeFile file;
    tagESRIShapeFileHeader header;
    header.fileCode = 9994;
    header.fileLength = 0;
    header.version = 1000;
    // Also for files of polylines only: the header always names polygons.
    header.shapeType = PolygonShapeType;
    file.SetHeader(header);
    for (size_t i = 0; i < rings.size(); ++i) {
        auto *record = new EsriRecord;
        record->SetRecordNumber(int(i) + 1);
        EsriPolygonShape *shape = IsClosed(rings[i]) ? new EsriPolygonShape : new EsriPolyLineShape;
        tagEsriPolygon description;
        description.numberOfParts = 1;
        shape->SetPolygon(description);
        record->AddShape(shape);
        file.AddRecord(record);
        for (size_t k = 0; k < rings[i].size(); ++k) {
            tagEsriPoint point;
            point.x = rings[i][k].second;
            point.y = rings[i][k].first;
            file.AddPoint(point, {int(i), 0, 0, int(k)}, false);
        }
    }
    file.UpdateShapeFile();
    const QString shp = path + TSystemSettings::ShpExtension;
    file.Emit(shp);
    TLocalTime::setFileTime(shp);
    const QString shx = path + TSystemSettings::ShxExtension;
    file.EmitIndexFile(shx);
    TLocalTime::setFileTime(shx);
    file.BuildDefaultDbf();
    const QString dbf = path + TSystemSettings::DbfExtension;
    file.GetDbfFile()->Write(dbf);
    TLocalTime::setFileTime(dbf);
}
