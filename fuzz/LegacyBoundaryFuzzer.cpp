// Legacy boundary files of any content, read the way the console reads a field folder
// that holds no boundary shapefile: every ring moved from its file's own origin into the
// plane of the reference point, cleaned into simple parts, each part a boundary. The
// boundaries are then taken into the plane of another reference point, as when the
// job's reference changes.
//
// Input: one file or several, split at FuzzSupport::FileSeparator; each is a boundary
// file of the field.

#include "BoundaryHelpers.h"
#include "FuzzSupport.h"
#include "TFieldBoundarySet.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"

#include <QDataStream>
#include <QIODevice>

#include <cstdint>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const TGeographicPoint NextReference(52.203, 8.104, 58.0);
// More boundary files than a field folder holds are read no differently.
constexpr size_t MaximumFiles = 4;

void TouchBoundaries(const TFieldBoundarySet &set)
{
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    Touch(double(boundaries.size()));
    for (const TFieldBoundary &boundary : boundaries) {
        Touch(double(boundary.m_Area) + double(boundary.m_RegionType) + double(boundary.m_Id));
        Touch(double(boundary.m_Bounds.X() + boundary.m_Bounds.Y() + boundary.m_Bounds.Width()
                     + boundary.m_Bounds.Height()));
        Touch(boundary.m_LocalRing);
        for (const TGeographicPoint &point : boundary.m_GeographicPoints)
            Touch(point);
    }
}

// The console writes no legacy boundary files any more; the seeds are laid out as the
// reader takes them: the origin (latitude, longitude, height as little-endian doubles),
// unused bytes up to the first point, then the ring's points as pairs of floats in the
// plane of that origin.
QByteArray LegacyFile(const TGeographicPoint &origin, const std::vector<TWorldPoint> &ring)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << origin.latitude << origin.longitude << origin.height;
    out.writeRawData(QByteArray(40, '\0').constData(), 40);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const TWorldPoint &point : ring)
        out << point.x << point.y;
    return bytes;
}

std::vector<QByteArray> Seeds(const QString &)
{
    const TGeographicPoint elsewhere(52.199, 8.098, 61.0);
    const std::vector<TWorldPoint> field = {{0, 0}, {180, -5}, {200, -150}, {20, -170}, {-8, -80}};
    // A figure eight, which cleaning splits in two.
    const std::vector<TWorldPoint> eight = {{0, 0}, {60, 60}, {120, 0}, {120, 60}, {60, 0}, {0, 60}};
    return {LegacyFile(Reference, field), JoinFiles({LegacyFile(elsewhere, field), LegacyFile(Reference, eight)})};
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
    for (size_t i = 0; i < files.size() && i < MaximumFiles; ++i)
        run.Write(QStringLiteral("Field/%1/boundary-%2.bdy").arg(TSystemSettings::BoundariesFolder).arg(i), files[i]);

    TFieldBoundarySet set;
    BoundaryHelpers::LoadBoundariesFromShapeFiles(set, run.FilePath(QStringLiteral("Field")), Reference);
    if (!set.GetBoundaries().empty())
        Taken();
    TouchBoundaries(set);
    set.SetReferencePoint(NextReference);
    TouchBoundaries(set);
    return 0;
}
