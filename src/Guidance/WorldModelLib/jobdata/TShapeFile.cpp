/*
 * Opens a polygon or polyline shapefile and keeps its outlines a second time as rings of points in
 * the local plane of a reference. Open sets the reference, then the centre, then converts the
 * rings, as each step uses the one before. Point queries go to the file in geographic coordinates,
 * not to the rings. The handle at the end forwards to a proxy under its lock, exclusive for Open,
 * Close and Save and shared for the rest.
 */
#include "TShapeFile.h"

#include "LocalPlaneConversion.h"
#include "ShapefileFiles.h"
#include "TGPSInfoProxy.h"
#include "TLocalTime.h"
#include "TSystemSettings.h"


#include <algorithm>
#include <stdexcept>

namespace {

// What a closed file answers for every point.
constexpr int ClosedFileClass = 1;

bool IsPathType(int type)
{
    return type == ShapefileFiles::PolygonShapeType || type == ShapefileFiles::PolylineShapeType;
}

// A file beside the shapefile: only the path's own extension is replaced, so that a
// folder named like a shapefile does not send the file elsewhere.
QString Beside(const QString &path, const QString &extension)
{
    const QString &shp = TSystemSettings::ShpExtension;
    // A path without the extension is kept whole and the new one appended. An empty extension
    // gives the bare path that Save needs for the projection and code page.
    return (path.endsWith(shp) ? path.left(path.size() - shp.size()) : path) + extension;
}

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
    // Other shape types are refused, and the file just opened is closed again, since m_Open is
    // still false and Close would do nothing.
    if (!IsPathType(m_File.GetHeader().shapeType)) {
        m_Path.clear();
        m_File.Close();
        return false;
    }

    const tagEsriBounds &bounds = m_File.GetBounds();
    // In the file x is longitude and y is latitude: bounds of x 8 to 10 and y 50 to 52 give
    // latitude 51, longitude 9.
    const TGeographicPoint centre((bounds.yMinimum + bounds.yMaximum) / 2, (bounds.xMinimum + bounds.xMaximum) / 2,
                                  (bounds.zMinimum + bounds.zMaximum) / 2);
    // Must be set before ConvertRings, which measures the distance to it.
    m_Centre = GeoToLocal(centre, m_Reference);
    ConvertRings();
    m_Open = true;
    return true;
}

void TShapeFile::Close()
{
    // Lets the destructor and repeated calls pass without effect. The path and reference are kept
    // when a file is closed.
    if (!m_Open)
        return;
    m_Open = false;
    ClearRings();
    m_File.Close();
}

// Writes in the order shape, projection and code page, table, index. The first failure returns
// false and leaves the files already written in place.
bool TShapeFile::Save(bool withTableAndIndex)
{
    if (!m_Open)
        return false;
    const bool written = m_File.Emit(m_Path);
    TLocalTime::setFileTime(m_Path);
    if (!withTableAndIndex || !written)
        return written;

    // With its table the file is a whole shapefile: its projection and code page come with
    // it, as with every shapefile the console writes.
    const QString tablePath = Beside(m_Path, TSystemSettings::DbfExtension);
    m_File.BuildDefaultDbf();
    if (!ShapefileFiles::WriteProjectionAndCodePage(m_File, Beside(m_Path, QString())))
        return false;
    const bool table = m_File.GetDbfFile()->Write(tablePath);
    TLocalTime::setFileTime(tablePath);
    if (!table)
        return false;
    const QString indexPath = Beside(m_Path, TSystemSettings::ShxExtension);
    const bool index = m_File.EmitIndexFile(indexPath);
    TLocalTime::setFileTime(indexPath);
    return index;
}

// Changes only where the next Save writes; nothing is loaded, moved or renamed.
void TShapeFile::SetPath(const QString &path)
{
    m_Path = path;
}

bool TShapeFile::SetShapeType(int type)
{
    if (!m_Open)
        return false;
    if (m_File.GetHeader().shapeType == type)
        return true;
    tagESRIShapeFileHeader header = m_File.GetHeader();
    header.shapeType = type;
    m_File.SetHeader(header);
    m_File.UpdateShapeFile();
    if (IsPathType(m_File.GetHeader().shapeType)) {
        // ConvertRings fills the last entry and appends, so without clearing first the old rings
        // would stay in front of the new ones. For a type that is neither polygon nor polyline the
        // rings stay as they were.
        ClearRings();
        ConvertRings();
    }
    return true;
}

int TShapeFile::GetShapeType() const
{
    // Zero is the format's null shape.
    return m_Open ? m_File.GetHeader().shapeType : 0;
}

bool TShapeFile::IsFartherThan(double metres) const
{
    // A distance exactly equal to the limit does not count as farther.
    return TGPSInfoProxy().GetPosition().DistanceTo(m_Centre) > metres;
}

bool TShapeFile::IsWithinRange(double metres) const
{
    // A closed file counts as within range, whatever the distance.
    return !m_Open || !IsFartherThan(metres);
}

// When the file is closed, polygon is left untouched.
int TShapeFile::CharacterizePoint(const TGeographicPoint &point, int &polygon) const
{
    if (!m_Open)
        return ClosedFileClass;
    return m_File.CharacterizePoint(tagEsriPoint {point.longitude, point.latitude}, polygon);
}

int TShapeFile::CharacterizePoint(const TGeographicPoint &point) const
{
    if (!m_Open)
        return ClosedFileClass;
    return m_File.CharacterizePoint(tagEsriPoint {point.longitude, point.latitude});
}

// Reads the centre without opening the file in this object. On failure centre is unchanged, and
// its height is never set.
bool TShapeFile::PeekCentre(const QString &path, TGeographicPoint &centre)
{
    tagEsriPoint point;
    if (!EsriShapeFile::PeekBoundingRectCentre(path, point))
        return false;
    centre.latitude = point.y;
    centre.longitude = point.x;
    return true;
}

bool TShapeFile::IsPolygonEmpty(int i) const
{
    // An index out of range counts as empty; the bounds are tested first so that the list is not
    // indexed with it.
    return i < 0 || i >= m_File.GetNumberOfPolygonReferences() || m_File.GetPolygons()[size_t(i)].IsEmpty();
}

// Only the last extension is cut: "/jobs/north.field.shp" gives "north.field", and a name without
// a dot is returned whole.
QString TShapeFile::GetBaseName() const
{
    const QString name = m_Path.section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Null for an empty ring, while an index past the end throws. The pointer lasts only until the
// rings are cleared or rebuilt.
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
    // One empty ring is the starting state that ConvertRings relies on, as it fills the last
    // entry.
    m_Rings.assign(1, {});
}

void TShapeFile::AllocateRing(int i, int n)
{
    if (i < 0 || i >= GetRingCount())
        throw std::out_of_range("TShapeFile::AllocateRing");
    // A negative count is treated as zero and gives an empty ring.
    m_Rings[size_t(i)].assign(size_t(std::max(n, 0)), TWorldPoint());
}

void TShapeFile::ConvertRings()
{
    // Far from the vehicle the file is not of this field: converting it would only cost.
    if (IsFartherThan(MAX_REFERENCE_POINT_LENGTH))
        return;

    for (const EsriPolygonReference &polygon : m_File.GetPolygons()) {
        const int n = polygon.GetNumberOfPoints();
        // Polygons without points get no ring, so ring and polygon numbers can differ: polygons of
        // 4, 0 and 5 points give ring 0 with 4 points and ring 1 with 5.
        if (n <= 0)
            continue;
        const int last = GetRingCount() - 1;
        AllocateRing(last, n);
        for (int k = 0; k < n; ++k) {
            const tagEsriPoint &point = polygon.GetPoints()[k];
            // The height comes from the reference, as only x and y are taken from the file.
            m_Rings[size_t(last)][size_t(k)] =
                GeoToLocal(TGeographicPoint(point.y, point.x, m_Reference.height), m_Reference);
        }
        m_Rings.emplace_back();
    }
    // The entry left over for a next ring.
    m_Rings.pop_back();
}

namespace {

// The proxy's lock for the length of one forwarded call.
class TProxyLock
{
public:
    TProxyLock(TShapeFileProxy *proxy, bool write) : m_Proxy(proxy)
    {
        if (write)
            m_Proxy->LockForWrite();
        else
            m_Proxy->LockForRead();
    }
    // Runs after the return value is computed, so the forwarded call is complete before the lock
    // is released.
    ~TProxyLock() { m_Proxy->Unlock(); }
    TProxyLock(const TProxyLock &) = delete;
    TProxyLock &operator=(const TProxyLock &) = delete;

private:
    TShapeFileProxy *m_Proxy;
};

} // namespace

void TShapeFileProxyHandle::Close()
{
    const TProxyLock locker(m_Proxy, true);
    m_Proxy->Close();
}

bool TShapeFileProxyHandle::Save()
{
    const TProxyLock locker(m_Proxy, true);
    // Writes the shape file alone, without table, index, projection or code page.
    return m_Proxy->Save(false);
}

bool TShapeFileProxyHandle::Open(const QString &path, const TGeographicPoint &reference)
{
    const TProxyLock locker(m_Proxy, true);
    return m_Proxy->Open(path, reference);
}

QString TShapeFileProxyHandle::GetFileName() const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetFileName();
}

QString TShapeFileProxyHandle::GetBaseName() const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetBaseName();
}

EsriShapeFile *TShapeFileProxyHandle::GetEsriShapeFile() const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetEsriShapeFile();
}

int TShapeFileProxyHandle::CharacterizePoint(const TGeographicPoint &point, int &polygon) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->CharacterizePoint(point, polygon);
}

int TShapeFileProxyHandle::CharacterizePoint(const TGeographicPoint &point) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->CharacterizePoint(point);
}

const TWorldPoint *TShapeFileProxyHandle::GetRingPoints(unsigned i) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetRingPoints(i);
}

// Each call locks anew, so another thread may close the file between this answer and the next
// call.
bool TShapeFileProxyHandle::IsOpen() const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->IsOpen();
}

bool TShapeFileProxyHandle::IsFartherThan(double metres) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->IsFartherThan(metres);
}

bool TShapeFileProxyHandle::IsWithinRange(double metres) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->IsWithinRange(metres);
}

unsigned TShapeFileProxyHandle::GetPolygonRecord(int i) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetPolygonRecord(i);
}

unsigned TShapeFileProxyHandle::GetRingPointCount(int i) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetRingPointCount(i);
}

int TShapeFileProxyHandle::GetRingCount() const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->GetRingCount();
}

// Here i counts the file's polygons, not the converted rings.
bool TShapeFileProxyHandle::IsPolygonEmpty(int i) const
{
    const TProxyLock locker(m_Proxy, false);
    return m_Proxy->IsPolygonEmpty(i);
}
