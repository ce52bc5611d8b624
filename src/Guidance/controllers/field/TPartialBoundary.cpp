/*
 * Records a line in two stages: raw points gather in m_tail, and simplified ones become committed
 * points in m_points, which are mirrored to a file. Load fills the committed points from the file,
 * AddPoint grows the tail, and Flush moves the tail over when it has become too long. The last
 * point of one block starts the next tail, so the blocks join. Flush opens the file lazily, and
 * Load and Clear drop the handle.
 */
#include "TPartialBoundary.h"

#include "LocalPlaneConversion.h"
#include "WPVectorHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

// Passing through a 64-bit integer keeps the stored byte order the same on every host. The memcpy
// avoids reading a double through a cast pointer, which would break the alignment and aliasing
// rules.
double ReadDouble(const char *bytes)
{
    quint64 bits = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(bytes));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteDouble(char *bytes, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, reinterpret_cast<uchar *>(bytes));
}

} // namespace

TPartialBoundary::TPartialBoundary() = default;

TPartialBoundary::~TPartialBoundary() = default;

void TPartialBoundary::CloseFile()
{
    m_file.reset();
    m_openFailed = false;
}

void TPartialBoundary::Load(const QString &path, const TGeographicPoint &reference)
{
    // The handle belongs to the old path. Dropping it also resets the failed-open mark, so the new
    // path gets its own attempt in Flush.
    CloseFile();
    m_path = path;
    m_reference = reference;
    m_points.clear();
    m_tail.clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    char record[RecordSize];
    while (file.read(record, RecordSize) == RecordSize) {
        // A record holds no height, so the reference's height is used. Flush converts back with
        // the same reference.
        const TGeographicPoint point(ReadDouble(record), ReadDouble(record + 8), reference.height);
        m_points.push_back(GeoToLocal(point, reference));
    }
    if (!m_points.empty())
        m_tail.push_back(m_points.back());
}

bool TPartialBoundary::AddPoint(const TWorldPoint &point)
{
    // The last point floats until it is more than 0.25 from its predecessor. Points at 0, 0.1, 0.2
    // and 0.3 on a line leave 0, 0.2 and 0.3 in the tail.
    if (m_tail.size() < 2)
        m_tail.push_back(point);
    else if (m_tail[m_tail.size() - 2].DistanceTo(point) > MinimumSpacing)
        m_tail.push_back(point);
    else
        m_tail.back() = point;
    if (int(m_tail.size()) <= MaximumTailPoints)
        return false;
    Flush();
    // Flush emptied the tail. This point joins the next block to the last one, and Flush compares
    // it with the committed end to avoid storing it twice.
    m_tail.push_back(point);
    return true;
}

void TPartialBoundary::Flush()
{
    // A line of two points or one has nothing to simplify.
    std::vector<TWorldPoint> points =
        m_tail.size() < 3 ? m_tail : WPVectorHelpers::SimplifyPolygon(m_tail, SimplifyTolerance, false);
    // The tail starts where the committed points end; that point is committed already.
    if (!points.empty() && !m_points.empty() && points.front() == m_points.back())
        points.erase(points.begin());
    // The file is made with the first points: the flush when a field closes without a
    // recorded boundary leaves its folders as they were, and does not bring back a field
    // folder that was deleted meanwhile.
    if (!points.empty() && !m_file && !m_openFailed && !m_path.isEmpty()) {
        m_file = std::make_unique<QFile>(m_path);
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
            m_file.reset();
            m_openFailed = true;
        }
    }
    if (m_file && !points.empty()) {
        QByteArray block(int(points.size()) * RecordSize, '\0');
        char *record = block.data();
        for (const TWorldPoint &point : points) {
            const TGeographicPoint geographic = LocalToGeo(point, m_reference);
            WriteDouble(record, geographic.latitude);
            WriteDouble(record + 8, geographic.longitude);
            record += RecordSize;
        }
        m_file->write(block);
        m_file->flush();
    }
    m_points.insert(m_points.end(), points.begin(), points.end());
    m_tail.clear();
}

void TPartialBoundary::Clear()
{
    m_points.clear();
    m_tail.clear();
    // The handle goes before the file, since some platforms refuse to delete an open file. The
    // path stays, so a later Flush can create the file anew.
    CloseFile();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}
