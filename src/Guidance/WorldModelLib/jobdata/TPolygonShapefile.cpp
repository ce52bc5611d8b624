#include "TPolygonShapefile.h"

#include "EsriDbfFile.h"
#include "EsriDbfNumberField.h"
#include "EsriDbfRecord.h"
#include "EsriPolygonShape.h"
#include "EsriRecord.h"
#include "LocalPlaneConversion.h"
#include "TGeographicPoint.h"
#include "TLocalTime.h"
#include "TWorldPoint.h"

#include <QDate>

#include <cstdint>

namespace {

constexpr std::int32_t PolygonShapeType = 5;
constexpr int FieldLength = 20;
constexpr int FieldDecimals = 1;

} // namespace

TPolygonShapefile::TPolygonShapefile(const QString &attributeName)
{
    tagESRIShapeFileHeader header;
    header.fileCode = 9994;
    header.fileLength = 0;
    header.version = 1000;
    header.shapeType = PolygonShapeType;
    m_File.SetHeader(header);
    m_File.AddDbfFieldDescriptor(
        tagEsriDbfFieldDescriptor::Make(attributeName.toLatin1().left(10).constData(), 'F', FieldLength, FieldDecimals));
}

void TPolygonShapefile::AddPolygon(const std::vector<TWorldPoint> &corners, const TGeographicPoint &reference,
                                   double value)
{
    ++m_Count;
    auto *record = new EsriRecord;
    record->SetRecordNumber(m_Count);
    auto *shape = new EsriPolygonShape;
    shape->SetPolygon(tagEsriPolygon {1});
    record->AddShape(shape);
    m_File.AddRecord(record);

    tagEsriPointReference place;
    place.record = m_Count - 1;
    for (const TWorldPoint &corner : corners) {
        const TGeographicPoint geo = LocalToGeo(corner, reference);
        m_File.AddPoint(tagEsriPoint {geo.longitude, geo.latitude}, place, false);
        ++place.point;
    }
    EsriDbfRecord values;
    values.AddField(EsriDbfFloatingPointField(value));
    m_File.AddDbfRecord(values);
}

bool TPolygonShapefile::Write(const QString &shpPath, const QString &shxPath, const QString &dbfPath)
{
    m_File.UpdateShapeFile();
    m_File.ForceFill();
    if (!m_File.Emit(shpPath) || !m_File.EmitIndexFile(shxPath))
        return false;
    const QDate today = TLocalTime::currentDate();
    m_File.BuildDbfHeader(today.day(), today.month(), today.year());
    return !m_File.GetDbfFile() || m_File.GetDbfFile()->Write(dbfPath);
}
