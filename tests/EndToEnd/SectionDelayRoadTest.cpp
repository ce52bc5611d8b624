#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "RecordedDrive.h"

#include "TBaseECUDeviceLogic.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TFeatureManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <vector>

namespace {

// 100 m north, a right U-turn, 160 m back south one swath over and on past where the
// first pass began, another right U-turn and 120 m north on the first pass's line, so
// that the third pass meets the start of the first pass's coverage head-on. Made with
//   nmea_track_generator --fix 4 --speed 3.3333333 --track S100,R10,S160,R10,S120 --gap none
const char DriveFile[] = "three-passes-10hz.nmea";
constexpr double Speed = 12.0 / 3.6;
constexpr double EpochTravel = Speed * 0.1;
// The console decides this long before a valve's own delay, so that the valve reaches
// its new state just before the boom reaches the edge.
constexpr double DecisionLead = 0.1;
// Rounding of positions and of the section footprint against the coverage.
constexpr double Slack = 0.05;

// Where the later passes cross the start of the first pass the drive comes at receiver
// pace: the console holds a section's off decision for the difference of the valve delays
// in the time between the epochs as they reached it. Everywhere else four times as fast,
// which keeps the test short.
std::vector<int> FeedIntervals(const RecordedDrive &track)
{
    std::vector<int> intervals;
    bool cameBack = false;
    for (const RecordedDrive::SEpoch &epoch : track.Epochs()) {
        const RecordedDrive::SLocal at = track.Local(epoch.latitude, epoch.longitude);
        cameBack = cameBack || at.north > 50.0;
        intervals.push_back(cameBack && at.north > -15.0 && at.north < 25.0 ? 100 : 25);
    }
    return intervals;
}

int SectionsOn(const PbfBoomStatus &status)
{
    int on = 0;
    for (const PbfSectionMask &mask : status.section_mask())
        on += int(std::bitset<32>(mask.section_range_mask()).count());
    return on;
}

// Where a boom's sections changed near the start of the first pass: the record's
// position and how many sections were on before and after.
struct SChange
{
    RecordedDrive::SLocal at;
    int before = -1;
    int after = -1;
};

} // namespace

// The sprayer's valves open 0.6 s and close 0.3 s after they are told. The console
// compares the ground a boom will reach after the longer delay and a decision lead with
// the worked ground, switches a section on as soon as that ground is bare and holds an
// off decision for the difference of the delays, so that each valve gets to its new state
// at the edge of the worked ground. The job's records carry the sections as the console
// told them: on where the pass back leaves the first pass's start v x (0.1 s + 0.6 s) =
// 2.3 m early, off where the third pass enters it v x (0.1 s + 0.3 s) = 1.3 m early,
// measured from the edge that the booms' coverage files hold. The booms sit on the
// steer point's axle, so records and coverage share their positions.
TEST(SectionDelayRoadTest, SectionsSwitchAheadOfTheWorkedGroundByTheirValveDelays)
{
    ConsoleCore core(TestSupport::TestDataFile(QString::fromLatin1(DriveFile)));
    ASSERT_TRUE(core.Prepare());
    core.Start();
    TVerdaController &controller = core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
    controller.ReloadField();
    controller.GetFeatureManager()->GetDeviceLogic()->SetMasterSwitchOn(true);
    const RecordedDrive &track = core.Track();
    const std::vector<int> intervals = FeedIntervals(track);
    core.StartFeed(track.Epochs().size(), [&intervals](int epoch) { return intervals[std::size_t(epoch)]; });
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return core.FedWhole(); }, 200000));
    controller.ShutDown(false);

    // The edge: each boom's worked ground begins with the first pass, every section on.
    const QString coverage = ConsoleDrive::JobFolder(core.DrivePath()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + TSystemSettings::CoverageExtension;
    const std::vector<float> sectionWidths(ConsoleDrive::Sections, float(ConsoleDrive::SectionWidth));
    std::map<int, double> edge;
    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        TCoverageFile boomCoverage(coverage, ConsoleDrive::JobFormatVersion(coverage), boom, 0, {});
        boomCoverage.SetSectionOffsets(sectionWidths, 0.0f, TWorldPoint());
        std::vector<TCoverageSegment> samples;
        boomCoverage.ReadAll(false, TGeographicPoint(), samples);
        const auto first = std::find_if(samples.begin(), samples.end(),
                                        [](const TCoverageSegment &sample) { return sample.sectionMask != 0; });
        ASSERT_NE(first, samples.end());
        EXPECT_EQ(first->sectionMask, (1u << ConsoleDrive::Sections) - 1u);
        const TGeographicPoint start = LocalToGeo(first->Midpoint(), boomCoverage.GetReference());
        const RecordedDrive::SLocal at = track.Local(start.latitude, start.longitude);
        ASSERT_NEAR(at.east, 0.0, 0.5);
        ASSERT_LT(at.north, 10.0);
        edge[boom] = at.north;
    }

    // The changes near the edge: on the pass back, 20 m east, and on the third pass.
    const PpdTestFile::SFile file = PpdTestFile::Decode(TSystemSettingsProxy().GetActivePerPointDataJobPath());
    ASSERT_TRUE(file.valid);
    const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
    const QVector<PpdTestFile::SSteerPoint> steerPoints = PpdTestFile::SteerPoints(points);
    std::map<int, int> on;
    std::map<int, SChange> back;
    std::map<int, SChange> third;
    for (int record = 0; record < points.size(); ++record) {
        const RecordedDrive::SLocal at = track.Local(steerPoints[record].latitude, steerPoints[record].longitude);
        for (const PbfBoomStatus &status : points[record].boom_status()) {
            const int boom = int(status.boom_id());
            const int before = on.count(boom) ? on[boom] : -1;
            on[boom] = SectionsOn(status);
            if (on[boom] == before || std::fabs(at.north - edge[boom]) > 15.0)
                continue;
            if (std::fabs(at.east - 20.0) < 1.0 && !back.count(boom))
                back[boom] = {at, before, on[boom]};
            else if (std::fabs(at.east) < 1.0 && back.count(boom) && !third.count(boom))
                third[boom] = {at, before, on[boom]};
        }
    }

    for (int boom = 0; boom < ConsoleDrive::Booms; ++boom) {
        SCOPED_TRACE(boom);
        ASSERT_TRUE(back.count(boom) && third.count(boom));
        {
            SCOPED_TRACE("switching on where the pass back leaves the first pass");
            // Over the first pass one section of the boom lay on worked ground.
            EXPECT_EQ(back[boom].before, ConsoleDrive::Sections - 1);
            EXPECT_EQ(back[boom].after, ConsoleDrive::Sections);
            // Heading south: early is north of the edge. The decision comes with the
            // first epoch whose look-ahead has passed the edge.
            const double early = back[boom].at.north - edge[boom];
            const double expected = Speed * (DecisionLead + ConsoleDrive::OnDelay);
            EXPECT_LE(early, expected + Slack);
            EXPECT_GE(early, expected - EpochTravel - Slack);
        }
        {
            SCOPED_TRACE("switching off where the third pass enters the first pass");
            // The section that overlapped the pass back was off already.
            EXPECT_EQ(third[boom].before, ConsoleDrive::Sections - 1);
            EXPECT_EQ(third[boom].after, 0);
            // Heading north. The hold is counted in the time between the epochs as they
            // reached the console, however late its section thread handles them; an
            // epoch that reached it late (the feed or the receiver's reader got no
            // processor) brings its wait along, so the hold may end an epoch or two
            // early, or a few late after a burst.
            const double early = edge[boom] - third[boom].at.north;
            const double expected = Speed * (DecisionLead + ConsoleDrive::OffDelay);
            EXPECT_LE(early, expected + 2 * EpochTravel + Slack);
            EXPECT_GE(early, expected - 3 * EpochTravel - Slack);
        }
    }
}
