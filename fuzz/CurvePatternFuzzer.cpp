// A curve's point file and its settings file of any content, restored the way the
// console restores its active curve (raw points, into the plane of the GPS reference),
// then read as the steering takes it (the points of its pieces) and guided along: the
// piece and pass from a few places, the guidance line, its look-ahead and the project
// line. The console goes on recording into a restored curve, so a few points are
// appended and stored as well.
//
// Input: the point file, then the settings file, split at FuzzSupport::FileSeparator.

#include "FuzzSupport.h"
#include "TCurvePattern.h"
#include "TGeographicPoint.h"
#include "TGlobalVehImplementState.h"
#include "TSystemSettings.h"
#include "TWorldPoint.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);

QString CurveName()
{
    return QStringLiteral("Guidance/Curves/curve") + TSystemSettings::CurveExtension;
}

struct SPlace
{
    TWorldPoint position;
    TWorldPoint heading;
};

const SPlace Places[] = {
    {{0.0f, 0.0f}, {0.0f, -1.0f}},
    {{4.0f, -35.0f}, {0.0f, 1.0f}},
    {{-30.0f, 10.0f}, {1.0f, 0.0f}},
    {{150.0f, -260.0f}, {-0.6f, 0.8f}},
};

void GuideAt(TCurvePattern &curve, const TWorldPoint &position, const TWorldPoint &heading)
{
    curve.Update(position, position, heading);
    Touch(double(curve.GetCurrentPieceIndex()));
    Touch(double(curve.GetCrossTrack()));
    Touch(double(curve.GetLineOffset()));
    Touch(double(curve.GetSignedDistance()));
    const std::vector<TWorldPoint> &line = curve.BuildGuidanceLine();
    Touch(line);
    Touch(curve.GetLookAheadSegment(line));
    Touch(double(curve.FindNearestPiece(position, -1.0f)));
    Touch(double(curve.FindProjectLine(position, heading)));
}

void Guide(TCurvePattern &curve)
{
    Touch(double(curve.GetCorrectionSource()));
    QByteArray base;
    curve.GetBasePosition(base);
    Touch(base);
    // What the steering is sent.
    Touch(curve.GetFirstPiecePoints());
    for (int i = 0; i < curve.GetPieceCount(); ++i)
        Touch(curve.GetPiecePoints(i));

    std::vector<SPlace> places(std::begin(Places), std::end(Places));
    // And along the first piece, where the operator drives it again.
    const std::vector<TWorldPoint> &first = curve.GetFirstPiecePoints();
    for (size_t i = 0; i < first.size(); i += first.size() / 3 + 1) {
        if (IsDrivable(first[i]))
            places.push_back({first[i] + TWorldPoint(2.0f, 1.0f), {0.0f, -1.0f}});
    }
    for (const SPlace &place : places)
        GuideAt(curve, place.position, place.heading);
}

// Curves as the console records them: one opened new and recorded in two pieces with a
// turn back in the first, and one recorded from positions as the vehicle reports them.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    const auto take = [&](const QString &path) {
        seeds.push_back(JoinFiles({ReadFile(path), ReadFile(TCurvePattern::IniPath(path))}));
    };
    {
        const QString path = folder + QStringLiteral("/pieces") + TSystemSettings::CurveExtension;
        TCurvePattern curve;
        curve.Load(path, Reference, true);
        curve.SetRecording(true);
        for (int i = 0; i < 24; ++i)
            curve.AddPoint({0.2f * float(i * i) / 10.0f, -4.0f * float(i)}, true, false);
        curve.SetRecording(false);
        curve.SetRecording(true);
        curve.AddPoint({12.0f, -90.0f}, true, false);
        curve.AddPoint({12.5f, -40.0f}, true, false);
        curve.AddPoint({12.0f, 5.0f}, true, false);
        curve.StoreCurve(true);
        take(path);
    }
    {
        const QString path = folder + QStringLiteral("/driven") + TSystemSettings::CurveExtension;
        TCurvePattern curve;
        curve.Load(path, Reference, true);
        curve.SetRecording(true);
        for (int i = 0; i < 30; ++i) {
            const float angle = 0.05f * float(i);
            curve.Update({40.0f * std::sin(angle), -40.0f * std::cos(angle) * 2.0f}, {},
                         {std::cos(angle), std::sin(angle)});
        }
        curve.SetRecording(false);
        curve.StoreCurve(true);
        take(path);
    }
    DeletePendingObjects();
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetUpConfiguration();
    SetGPSReference(Reference);
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    const TRunFolder run;
    const QString path = run.Write(CurveName(), files[0]);
    if (files.size() > 1)
        run.Write(TCurvePattern::IniPath(CurveName()), files[1]);

    double latitude = 0.0;
    double longitude = 0.0;
    if (TCurvePattern::ReadFileReference(path, latitude, longitude)) {
        Touch(latitude + longitude);
        Taken();
    }
    {
        TCurvePattern curve;
        curve.SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
        curve.Load(path, Reference, true);
        Guide(curve);

        curve.SetRecording(true);
        curve.Update({1.0f, -2.0f}, {}, {0.0f, -1.0f});
        curve.Update({1.5f, -12.0f}, {}, {0.0f, -1.0f});
        curve.SetRecording(false);
        curve.StoreCurve(true);
        Touch(double(curve.GetPieceCount()));
    }
    DeletePendingObjects();
    return 0;
}
