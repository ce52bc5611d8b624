#include "TShapeFile.h"

#include "LocalPlaneConversion.h"
#include "TGPSInfoProxy.h"

namespace {

constexpr int PolylineShapeType = 3;
constexpr int PolygonShapeType = 5;

} // namespace

TShapeFile::TShapeFile()
{
    ClearRings();
}

TShapeFile::~TShapeFile()
{
    Close();
}

bool TShapeFile::Open(const QString &path, const TGeographicPoint &reference)
{
    if (m_Open)
        Close();
    if (!m_File.Open(path))
        return false;

    m_Reference = reference;
    m_Path = path;
    const int type = m_File.GetHeader().shapeType;
    if (type != PolygonShapeType && type != PolylineShapeType) {
        m_Path.clear();
        m_File.Close();
        return false;
    }

    const tagEsriBounds &bounds = m_File.GetBounds();
    const TGeographicPoint centre((bounds.yMinimum + bounds.yMaximum) / 2, (bounds.xMinimum + bounds.xMaximum) / 2,
                                  (bounds.zMinimum + bounds.zMaximum) / 2);
    m_Centre = GeoToLocal(centre, m_Reference);
    ConvertRings();
    m_Open = true;
    return true;
}

void TShapeFile::Close()
{
    if (!m_Open)
        return;
    m_Open = false;
    ClearRings();
    m_File.Close();
}

bool TShapeFile::IsFartherThan(double metres) const
{
    return TGPSInfoProxy().GetPosition().DistanceTo(m_Centre) > metres;
}

const TWorldPoint *TShapeFile::GetRingPoints(unsigned i) const
{
    const std::vector<TWorldPoint> &ring = m_Rings.at(i);
    return ring.empty() ? nullptr : ring.data();
}

unsigned TShapeFile::GetPolygonRecord(int i) const
{
    return static_cast<unsigned>(m_File.GetPolygonRecord(i));
}

void TShapeFile::ClearRings()
{
    m_Rings.assign(1, {});
}

void TShapeFile::ConvertRings()
{
    // Far from the vehicle the file is not of this field: converting it would only cost.
    if (IsFartherThan(MAX_REFERENCE_POINT_LENGTH))
        return;

    m_Rings.clear();
    for (const EsriPolygonReference &polygon : m_File.GetPolygons()) {
        if (polygon.IsEmpty())
            continue;
        std::vector<TWorldPoint> ring;
        ring.reserve(polygon.GetNumberOfPoints());
        for (int k = 0; k < polygon.GetNumberOfPoints(); ++k) {
            const tagEsriPoint &point = polygon.GetPoints()[k];
            ring.push_back(GeoToLocal(TGeographicPoint(point.y, point.x, m_Reference.height), m_Reference));
        }
        m_Rings.push_back(std::move(ring));
    }
}
