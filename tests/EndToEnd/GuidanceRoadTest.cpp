#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "RecordedDrive.h"

#include "TABLinePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"


#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <mutex>
#include <vector>

namespace guidance_road_test {

namespace {

// Four times as fast as the receiver sent it: 25 ms an epoch, still well inside the GPS
// coordinator's 150 ms loss timer.
constexpr int EpochIntervalMs = 25;
// The pass back lies this far east of the first pass (the generator's U-turn of 10 m
// radius).
constexpr double PassSpacing = 20.0;
constexpr double Tolerance = 0.02;

struct SSample
{
    TWorldPoint reference;
    TWorldPoint heading;
    int swath;
    float crossTrack;
};

// Metres east of a position from the drive's first position.
double East(const RecordedDrive::SEpoch &origin, const RecordedDrive::SEpoch &epoch)
{
    constexpr double EarthRadius = 6371000.0;
    return (epoch.longitude - origin.longitude) * M_PI / 180.0 * EarthRadius * std::cos(origin.latitude * M_PI / 180.0);
}

} // namespace

// The console's core as the program builds it at start-up, with an AB line on the drive's
// first pass as the field's active line; the receiver is a pseudo-terminal that the test
// writes the recorded drive into.
class GuidanceRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Core.Prepare());
        // From the first position to the last one before the turn, straight north.
        const QList<RecordedDrive::SEpoch> &epochs = m_Track.Epochs();
        const RecordedDrive::SEpoch &a = epochs.first();
        RecordedDrive::SEpoch b = a;
        for (const RecordedDrive::SEpoch &epoch : epochs) {
            if (!epoch.complete)
                continue;
            if (std::abs(East(a, epoch)) >= 0.001)
                break;
            b = epoch;
        }
        ASSERT_GT(b.latitude - a.latitude, 350.0 / 111000.0);
        const QString drive = m_Core.DrivePath();
        ASSERT_TRUE(ConsoleDrive::WriteABLine(drive, a.latitude, a.longitude, b.latitude, b.longitude));
        TSystemSettingsProxy().SetActiveABLinePath(ConsoleDrive::ABLinePath(drive));
        m_Core.Start();
    }

    void StartFeed() { m_Core.StartFeed(m_Track.Epochs().size(), EpochIntervalMs); }

    ConsoleCore m_Core;
    const RecordedDrive &m_Track = m_Core.Track();
};

// The guidance information publishes, for every epoch, the swath and cross-track error of
// the position against the field's AB line: swath numbers grow to the line's left, and the
// error is positive with the vehicle left of its swath as it drives.
TEST_F(GuidanceRoadTest, TheSwathAndCrossTrackErrorFollowTheDriveAgainstTheABLine)
{
    TVerdaController &controller = m_Core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
    ASSERT_NE(controller.m_stevraAPI, nullptr);
    controller.ReloadField();
    // The guidance coordinator reports the point of every computation once it has
    // published the computation's results.
    controller.SetGuidanceSelectionAuto(true);
    std::mutex samplesMutex;
    std::vector<SSample> samples;
    QObject::connect(
        &controller, &TVerdaController::NewGuidanceSelectionPoint, &controller,
        [&](TWorldPoint point, TWorldPoint heading) {
            const TGuidanceInfoProxy guidance;
            const SSample sample {point, heading, guidance.GetSwathNumber(), guidance.GetCrossTrackError()};
            std::lock_guard<std::mutex> lock(samplesMutex);
            samples.push_back(sample);
        },
        Qt::DirectConnection);

    StartFeed();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Core.FedWhole(); }, 200000));
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Core.ReadAllFed(); }));
    controller.ShutDown(false);

    const TABLinePatternProxy line;
    ASSERT_EQ(line.GetState(), 2);
    const float width = line.GetSwathWidth();
    ASSERT_FLOAT_EQ(width, float(ConsoleDrive::BoomWidth));
    // The line in the field plane, and its left as the driver going from A to B sees it
    // (the plane's second axis points south).
    const TSegment ab = line.GetBaseSegment();
    const TWorldPoint along = ab.Direction();
    const TWorldPoint left(along.y, -along.x);

    std::lock_guard<std::mutex> lock(samplesMutex);
    int firstPass = 0;
    int passBack = 0;
    int compared = 0;
    double largestSwathDeviation = 0.0;
    double largestErrorDeviation = 0.0;
    bool guided = false;
    for (const SSample &sample : samples) {
        if (sample.swath == 999) {
            // Only until the AB line is loaded, after the reference point.
            EXPECT_FALSE(guided) << "no guidance at " << sample.reference.x << ", " << sample.reference.y;
            continue;
        }
        guided = true;
        const TWorldPoint offset = sample.reference - ab.Start();
        const double lateral = double(offset.x) * left.x + double(offset.y) * left.y;
        const double distance = double(offset.x) * along.x + double(offset.y) * along.y;
        const double forward = double(sample.heading.x) * along.x + double(sample.heading.y) * along.y;

        // The drive as the generator laid it out: straight north along the line, then one
        // pass spacing east of it, southward.
        const bool onFirstPass = std::abs(lateral) < 1.0 && distance > 20.0 && distance < 370.0 && forward > 0.99;
        const bool onPassBack =
            std::abs(lateral + PassSpacing) < 1.0 && distance > 240.0 && distance < 370.0 && forward < -0.99;
        if (onFirstPass || onPassBack) {
            const int swath = onFirstPass ? 0 : -1;
            const double error = onFirstPass ? 0.0 : -(double(width) - PassSpacing);
            EXPECT_EQ(sample.swath, swath) << distance << " m along";
            EXPECT_NEAR(sample.crossTrack, error, Tolerance) << distance << " m along";
            largestSwathDeviation = std::max(largestSwathDeviation, std::abs(sample.crossTrack - error));
            (onFirstPass ? firstPass : passBack) += 1;
        }

        // Every other computation against the line itself, away from the middles between
        // two swaths and from the turn's crossing of the line's direction.
        const double swaths = lateral / double(width);
        if (std::abs(std::abs(swaths - std::floor(swaths)) - 0.5) < 0.01 || std::abs(forward) < 0.2)
            continue;
        const int swath = int(std::lround(swaths));
        const double error = (lateral - swath * double(width)) * (forward > 0.0 ? 1.0 : -1.0);
        EXPECT_EQ(sample.swath, swath) << distance << " m along, " << lateral << " m left";
        EXPECT_NEAR(sample.crossTrack, error, Tolerance) << distance << " m along, " << lateral << " m left";
        largestErrorDeviation = std::max(largestErrorDeviation, std::abs(sample.crossTrack - error));
        ++compared;
    }
    // At 10 Hz and 3.33 m/s: about 1000 epochs on the first pass, 390 on the pass back.
    EXPECT_GT(firstPass, 900);
    EXPECT_GT(passBack, 330);
    EXPECT_GT(compared, firstPass + passBack);
    std::cout << "cross-track deviation from the drive's track: " << largestSwathDeviation
              << " m, from the AB line over " << compared << " computations: " << largestErrorDeviation << " m\n";
}

} // namespace guidance_road_test
