#include "ConsoleDrive.h"
#include "DrivenProgram.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "TCoverageSegment.h"
#include "TSystemSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <vector>

namespace {

// The receiver's epochs come ten a second.
constexpr int EpochsPerSecond = 10;
// What a power cut may take of the recording, in seconds of the drive: what waits for
// the once-a-second write, the position filter's three epochs and the epoch or two on
// their way through the receiver's thread.
constexpr double LossBoundSeconds = 2.0;
// Killed in the middle of the first pass, long past the master going on.
constexpr int KilledAtEpoch = 400;

} // namespace

// The console works the recorded drive, its master switch on, and loses its power at
// once (SIGKILL: nothing runs after it). What its job files hold reaches to within two
// seconds of the last epoch the receiver sent: the per-point data and every boom's
// coverage. The three booms' coverage ends at the same place along the pass: one flush
// writes them together.
TEST(PowerCut, TheJobFilesKeepTheDriveToWithinTwoSeconds)
{
    DrivenProgram console;
    ASSERT_TRUE(console.Start());
    ASSERT_TRUE(console.FeedUntil(KilledAtEpoch));
    ASSERT_GE(console.MasterOnEpoch(), 0) << "the job never came back";
    ASSERT_LT(console.MasterOnEpoch(), KilledAtEpoch / 2);
    ASSERT_TRUE(console.Program().Signal(SIGKILL));

    const RecordedDrive &track = console.Track();
    const int lastWritten = KilledAtEpoch - 1;
    const int bound = int(LossBoundSeconds * EpochsPerSecond);
    // The direction of travel at the cut, east and north.
    const RecordedDrive::SLocal from = track.Local(track.Epochs()[lastWritten - 20].latitude,
                                                   track.Epochs()[lastWritten - 20].longitude);
    const RecordedDrive::SLocal to =
        track.Local(track.Epochs()[lastWritten].latitude, track.Epochs()[lastWritten].longitude);
    const double length = std::hypot(to.east - from.east, to.north - from.north);
    ASSERT_GT(length, 1.0) << "the vehicle does not move at the cut";
    const auto along = [&](double latitude, double longitude) {
        const RecordedDrive::SLocal at = track.Local(latitude, longitude);
        return ((at.east - to.east) * (to.east - from.east) + (at.north - to.north) * (to.north - from.north)) / length;
    };
    // How far the vehicle went in the bound's time before the cut.
    const RecordedDrive::SEpoch &boundStart = track.Epochs()[lastWritten - bound];
    const double boundMetres = -along(boundStart.latitude, boundStart.longitude);

    {
        SCOPED_TRACE("per-point data");
        const PpdTestFile::SFile file = PpdTestFile::Decode(console.JobFile(QStringLiteral("_PPD.pbz")));
        ASSERT_TRUE(file.valid);
        const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
        ASSERT_FALSE(points.isEmpty());
        const PpdTestFile::SSteerPoint last = PpdTestFile::SteerPoints(points).last();
        const int lastKept = track.NearestEpoch(last.latitude, last.longitude);
        RecordProperty("PerPointDataEpochsLost", lastWritten - lastKept);
        EXPECT_GE(lastKept, lastWritten - bound) << points.size() << " points kept";
    }

    const QString coverage = console.JobFile(TSystemSettings::CoverageExtension);
    std::vector<double> boomEnds;
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        TGeographicPoint reference;
        const std::vector<TCoverageSegment> samples = DrivenProgram::BoomCoverage(coverage, boom, reference);
        ASSERT_FALSE(samples.empty());
        const TGeographicPoint end = LocalToGeo(samples.back().Midpoint(), reference);
        boomEnds.push_back(along(end.latitude, end.longitude));
        RecordProperty(QStringLiteral("Boom%1CoverageCentimetresLost").arg(boom).toStdString(),
                       int(-100.0 * boomEnds.back()));
        EXPECT_GE(boomEnds.back(), -boundMetres) << samples.size() << " samples kept";
    }
    for (double end : boomEnds)
        EXPECT_NEAR(end, boomEnds.front(), 0.5) << "the booms disagree on how far the pass went";
}
