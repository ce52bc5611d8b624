/*
 * Builds a polygon shapefile in memory and writes it out on request. The constructor sets the
 * header and the single attribute column, AddPolygon then appends a shape and its value, and Write
 * hands the whole to ShapefileFiles.
 */
#include "TPolygonShapefile.h"

#include "EsriDbfFile.h"
#include "EsriDbfNumberField.h"
#include "EsriDbfRecord.h"
#include "EsriPolygonShape.h"
#include "EsriRecord.h"
#include "ShapefileFiles.h"
#include "LocalPlaneConversion.h"
#include "TGeographicPoint.h"
#include "TWorldPoint.h"

#include <cstdint>

namespace {

constexpr int FieldLength = 20;
constexpr int FieldDecimals = 1;

} // namespace

TPolygonShapefile::TPolygonShapefile(const QString &attributeName)
{
    tagESRIShapeFileHeader header;
    header.fileCode = 9994;
    header.fileLength = 0;
    header.version = 1000;
    header.shapeType = ShapefileFiles::PolygonShapeType;
    m_File.SetHeader(header);
    // The column must be described before rows are added, and its length and decimals fix how each
    // value is stored.
    m_File.AddDbfFieldDescriptor(
        tagEsriDbfFieldDescriptor::Make(attributeName.toLatin1().left(10).constData(), 'F', FieldLength, FieldDecimals));
}

void TPolygonShapefile::AddPolygon(const std::vector<TWorldPoint> &corners, const TGeographicPoint &reference,
                                   double value)
{
    std::vector<tagEsriPoint> ring;
    for (const TWorldPoint &corner : corners) {
        const TGeographicPoint geo = LocalToGeo(corner, reference);
        ring.push_back(tagEsriPoint {geo.longitude, geo.latitude});
    }
    // The format pairs shapes and table rows by position, so each polygon adds exactly one of
    // both, in the same order.
    ShapefileFiles::AddRecord(m_File, std::move(ring), true);
    EsriDbfRecord values;
    values.AddField(EsriDbfFloatingPointField(value));
    m_File.AddDbfRecord(values);
}

bool TPolygonShapefile::Write(const QString &shpPath)
{
    return ShapefileFiles::Save(m_File, shpPath);
}
