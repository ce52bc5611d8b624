// A flag-points file of any content, restored the way the console restores the active
// field's flag points (against the job's reference position), then edited and read as
// the flag-point screens and the map do, and stored again.

#include "FuzzSupport.h"
#include "TFlagPointsData.h"
#include "TGeographicPoint.h"

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const QString PointsFile = QStringLiteral("Fields/North/FlagPoints.txt");

void TouchPoints(const TFlagPointsData &data)
{
    for (const TFlagPoint &point : data.GetFlagPoints()) {
        Touch(double(point.m_Id));
        Touch(point.m_Position);
        Touch(point.m_LocalPosition);
        Touch(double(point.m_Type + point.m_Colour));
        Touch(point.m_Name);
    }
}

// Files as the console writes them: a few points with names of every kind, and none.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    const auto save = [&](TFlagPointsData &data, const QString &name) {
        const QString file = folder + QLatin1Char('/') + name;
        data.SaveToFile(file);
        seeds.push_back(ReadFile(file));
    };
    TFlagPointsData points;
    points.LoadFromFile(QString(), Reference);
    save(points, QStringLiteral("empty.txt"));
    points.AddFlagPoint(TGeographicPoint(52.2012345678901, 8.1009876543210, 61.0), 0, QStringLiteral("Gate"));
    points.AddFlagPoint(TGeographicPoint(52.1995, 8.1021, 59.0), 4, QStringLiteral("Rock by the old ditch, north end"));
    points.AddFlagPoint(TGeographicPoint(-36.7, 144.3, 0.0), 8, QStringLiteral("Wet\nspot"));
    save(points, QStringLiteral("three.txt"));
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetUpConfiguration();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRunFolder run;
    const QString file = run.Write(PointsFile, QByteArray(reinterpret_cast<const char *>(data), int(size)));

    TFlagPointsData points;
    points.LoadFromFile(file, Reference);
    TouchPoints(points);
    const QList<TFlagPoint> loaded = points.GetFlagPoints();
    if (!loaded.isEmpty()) {
        Taken();
        const int id = loaded.front().m_Id;
        points.SetFlagPointType(id, loaded.back().m_Type + 1);
        points.SetFlagPointName(id, loaded.back().m_Name);
        points.RemoveFlagPoint(loaded.back().m_Id);
    }
    points.SaveToFile(file);
    points.LoadFromFile(file, Reference);
    TouchPoints(points);
    return 0;
}
