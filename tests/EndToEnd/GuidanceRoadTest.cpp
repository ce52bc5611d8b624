#include "ConsoleDrive.h"
#include "PseudoTerminal.h"
#include "RecordedDrive.h"

#include "TABLinePatternProxy.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TStevraAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVehImplementState.h"
#include "TVerdaController.h"
#include "FeatureQueries.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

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
        ASSERT_TRUE(m_Drive.isValid() && m_Temp.isValid() && m_Receiver.IsValid() && m_Track.IsValid());
        ASSERT_TRUE(ConsoleDrive::Write(m_Drive.path()));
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
        ASSERT_TRUE(ConsoleDrive::WriteABLine(m_Drive.path(), a.latitude, a.longitude, b.latitude, b.longitude));

        const QString sysroot = m_Temp.filePath(QStringLiteral("root"));
        ASSERT_TRUE(QDir().mkpath(sysroot + QStringLiteral("/dev")));
        ASSERT_TRUE(QFile::link(m_Receiver.SlavePath(), sysroot + QStringLiteral("/dev/ttyS0")));
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        qputenv("AGTERM_SYSROOT", sysroot.toLocal8Bit());
        qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + m_Temp.filePath("no-bus").toLocal8Bit());

        m_Config.SetStoreFile(TSystemSettings::GetInternalDrivePath() + QStringLiteral("Parameters.ini"));
        m_Config.Restore();
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");
        TVerdaController::m_shutDownInProgress = false;
        TSystemSettingsProxy settings;
        settings.SetActiveImplement(QLatin1String(ConsoleDrive::ImplementName));
        settings.SetActiveFieldPath(ConsoleDrive::FieldFolder(m_Drive.path()) + QStringLiteral("/North.ini"));
        settings.SetActiveJobFolder(ConsoleDrive::JobFolder(m_Drive.path()));
        settings.SetActiveABLinePath(ConsoleDrive::ABLinePath(m_Drive.path()));
        m_Brand = std::make_unique<TBrandSpecifics>(0, TBrandSpecifics::BrandGeneric, 0);
        m_Features = std::make_unique<TAppFeatures>(&m_Console, m_Brand.get(), nullptr);
        SetAppFeatures(m_Features.get());
        CreateNavigationSettings();
        m_Boundary = std::make_unique<TBoundaryController>(m_Features.get());
        m_Controller = std::make_unique<TVerdaController>(nullptr, m_Features.get());
    }

    void TearDown() override
    {
        m_StopFeed = true;
        if (m_Feeder.joinable())
            m_Feeder.join();
        m_Controller.reset();
        m_Boundary.reset();
        DestroyNavigationSettings();
        SetAppFeatures(nullptr);
        TSystemSettingsProxy settings;
        settings.SetActiveABLinePath(QString());
        settings.SetActiveJobFolder(QString());
        settings.SetActiveFieldPath(QString());
        settings.SetActiveImplement(QString());
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        for (const char *name : {"AGTERM_INTERNAL_DRIVE", "AGTERM_SYSROOT", "TMPDIR", "DBUS_SYSTEM_BUS_ADDRESS"})
            qunsetenv(name);
    }

    void StartFeed()
    {
        m_Feeder = std::thread([this] {
            auto next = std::chrono::steady_clock::now();
            for (const RecordedDrive::SEpoch &epoch : m_Track.Epochs()) {
                const QByteArray bytes = QByteArray(epoch.bytes).replace("\n", "\r\n");
                for (int written = 0; written < bytes.size();) {
                    if (m_StopFeed)
                        return;
                    const ssize_t n = ::write(m_Receiver.Master(), bytes.constData() + written,
                                              size_t(bytes.size() - written));
                    if (n > 0)
                        written += int(n);
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                next += std::chrono::milliseconds(EpochIntervalMs);
                std::this_thread::sleep_until(next);
            }
            m_FeedDone = true;
        });
    }

    QTemporaryDir m_Drive;
    QTemporaryDir m_Temp;
    PseudoTerminal m_Receiver;
    RecordedDrive m_Track {QStringLiteral(AGTERM_TEST_DATA "/overlapping-passes-10hz.nmea")};
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TBrandSpecifics> m_Brand;
    std::unique_ptr<TAppFeatures> m_Features;
    std::unique_ptr<TBoundaryController> m_Boundary;
    std::unique_ptr<TVerdaController> m_Controller;
    std::thread m_Feeder;
    std::atomic<bool> m_StopFeed {false};
    std::atomic<bool> m_FeedDone {false};
};

// The guidance information publishes, for every epoch, the swath and cross-track error of
// the position against the field's AB line: swath numbers grow to the line's left, and the
// error is positive with the vehicle left of its swath as it drives.
TEST_F(GuidanceRoadTest, TheSwathAndCrossTrackErrorFollowTheDriveAgainstTheABLine)
{
    TVerdaController &controller = *m_Controller;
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
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_FeedDone.load(); }, 200000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
