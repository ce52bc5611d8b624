#include "ConsoleCore.h"
#include "ConsoleDrive.h"
#include "IsobusPeer.h"
#include "PpdTestFile.h"
#include "RecordedDrive.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TFeatureManager.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace isobus_sprayer_road_test {

namespace {

constexpr quint8 TaskController = 0xF7;
// The peer's sprayer: one boom of sixteen 2.25 m sections in a row 3 m behind the hitch.
constexpr int Sections = 16;
constexpr double SectionWidth = 2.25;
constexpr double BoomDistance = 3.0;
// Configuration parameters of the first boom.
constexpr int BoomCountParam = 6572;
constexpr int SectionCountParam = 48;
constexpr int BoomDepthParam = 24;
constexpr int BoomDistanceParam = 36;
constexpr int BoomLateralParam = 42;
// Epochs of the drive are a tenth of a second apart.
constexpr double EpochSeconds = 0.1;

// Where the first pass ends and the turn begins, metres north of the start.
constexpr double TurnNorth = 400.0;
// The sections' commands on the bus, one run of each: on or off, and the milliseconds
// of the peer's clock at which it began.
struct SCommand
{
    qint64 at = 0;
    bool on = false;
};

std::vector<std::vector<SCommand>> SectionCommands(const std::vector<std::pair<qint64, qint32>> &setpoints)
{
    std::vector<std::vector<SCommand>> commands(Sections);
    for (const auto &[at, value] : setpoints) {
        for (int section = 0; section < Sections; ++section) {
            // Two bits a section, 1 for on.
            const bool on = (quint32(value) >> (2 * section) & 3u) == 1u;
            if (commands[std::size_t(section)].empty() || commands[std::size_t(section)].back().on != on)
                commands[std::size_t(section)].push_back({at, on});
        }
    }
    return commands;
}

// The boom's section states in a record of the per-point data; -1 when it has none.
qint64 BoomMask(const PbfJobPpd &point)
{
    for (const PbfBoomStatus &status : point.boom_status()) {
        if (status.boom_id() != 0)
            continue;
        qint64 mask = 0;
        int shift = 0;
        for (const PbfSectionMask &range : status.section_mask()) {
            mask |= qint64(range.section_range_mask()) << shift;
            shift += 32;
        }
        return mask;
    }
    return -1;
}

} // namespace

// Whether the sprayer's control unit is killed near the end of the first pass and comes
// back at once, its device description kept by the task controller.
class IsobusSprayerRoadTest : public ::testing::TestWithParam<bool>
{
};

// The sprayer of another maker places its sections by their own offsets in its device
// description: the console takes its boom as it is, a row of sections 3 m behind the
// hitch and as thin as a line, not a square as deep as the boom is wide. On the recorded
// drive the first pass is worked unbroken from where the sections first open to the
// headland, and in the turns and where the pass back overlaps the first no section
// changes twice within its valve's on and off delays together, also when the sprayer's
// control unit restarts before the first turn and is adopted again. Driven again over its
// own work at receiver pace through the turn, no section's command on the bus lasts
// less than those delays together.
TEST_P(IsobusSprayerRoadTest, ASprayerPlacedByItsOffsetsWorksTheFirstPassUnbrokenAndSwitchesWithinItsDelays)
{
    const bool restart = GetParam();
    ConsoleCore core;
    ASSERT_TRUE(core.Prepare());
    ASSERT_TRUE(IsobusPeer::MakeIsobusImplement(ConsoleDrive::ImplementProfile(core.DrivePath())));
    const QString sysroot = qEnvironmentVariable("AGTERM_SYSROOT");
    ASSERT_TRUE(IsobusPeer::ShareBus(sysroot, core.IsoBus()));
    core.Start();
    TVerdaController &controller = core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();

    const QStringList arguments = {QStringLiteral("sprayer"), core.IsoBus(), QString::number(TaskController),
                                   QStringLiteral("300000")};
    // The sprayer's clock runs from about here.
    const qint64 sprayerStart = core.Elapsed();
    auto sprayer = std::make_unique<IsobusPeer>(arguments, sysroot);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !sprayer->Heard() || sprayer->Lines().contains(QStringLiteral("activated transferred")); }, 30000))
        << sprayer->Lines().join(" | ").toStdString();
    TFeatureManager *features = controller.GetFeatureManager();
    const auto param = [](int id) { return ConfigManager->GetParam(EParamID(id)).toDouble(); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        return features->GetECULogic(0) && features->GetECULogic(0)->IsReady() && param(BoomCountParam) == 1
            && param(SectionCountParam) == Sections;
    }));
    EXPECT_NEAR(param(BoomDepthParam), 0.0, 1e-6) << "a row of sections is as thin as a line";
    EXPECT_NEAR(param(BoomDistanceParam), BoomDistance, 1e-6);
    EXPECT_NEAR(param(BoomLateralParam), 0.0, 1e-6);
    EXPECT_NEAR(features->GetECULogic(0)->GetSectionWidth(Sections - 1), SectionWidth, 1e-6);

    controller.ReloadField();
    features->GetDeviceLogic()->SetMasterSwitchOn(true);
    const RecordedDrive &track = core.Track();

    // The first pass runs 400 m north from the start; its last 20 m are left out, where
    // the boom may already reach beyond the turn.
    int lastOfFirstPass = -1;
    for (int epoch = 0; epoch < track.Epochs().size(); ++epoch) {
        const RecordedDrive::SEpoch &at = track.Epochs()[epoch];
        if (!at.complete)
            continue;
        const RecordedDrive::SLocal local = track.Local(at.latitude, at.longitude);
        if (std::fabs(local.east) > 0.5 || local.north > 380.0)
            break;
        lastOfFirstPass = epoch;
    }
    ASSERT_GT(lastOfFirstPass, 100);

    // Without a restart the drive goes on 100 m into the pass back, and is then driven
    // again from 60 m before the turn to 70 m into the pass back, all over worked
    // ground: from 40 m before the turn at receiver pace, where the console's delays,
    // counted in time, meet the ground they are for; everywhere else four times as fast.
    // From 2 s after the feed has slowed the sections' commands are watched on the bus.
    const auto firstEpoch = [&](int from, const std::function<bool(const RecordedDrive::SLocal &)> &where) {
        for (int epoch = from; epoch < track.Epochs().size(); ++epoch) {
            const RecordedDrive::SEpoch &at = track.Epochs()[epoch];
            if (at.complete && where(track.Local(at.latitude, at.longitude)))
                return epoch;
        }
        return -1;
    };
    const int turn = firstEpoch(0, [](const RecordedDrive::SLocal &at) { return at.north > TurnNorth + 5.0; });
    const int passBack = firstEpoch(turn, [](const RecordedDrive::SLocal &at) { return at.north < TurnNorth - 100.0; });
    const int againFrom = firstEpoch(0, [](const RecordedDrive::SLocal &at) { return at.north > TurnNorth - 60.0; });
    const int slowFrom = firstEpoch(0, [](const RecordedDrive::SLocal &at) { return at.north > TurnNorth - 40.0; });
    const int againTo = firstEpoch(turn, [](const RecordedDrive::SLocal &at) { return at.north < TurnNorth - 70.0; });
    ASSERT_TRUE(turn > 0 && passBack > 0 && againFrom > 0 && slowFrom > againFrom && againTo > turn);
    std::vector<int> epochs;
    for (int epoch = 0; epoch < (restart ? track.Epochs().size() : passBack); ++epoch)
        epochs.push_back(epoch);
    const int loop = int(epochs.size());
    for (int epoch = againFrom; !restart && epoch < againTo; ++epoch)
        epochs.push_back(epoch);
    const int slowAt = loop + slowFrom - againFrom;
    // The control unit restarts 100 epochs before the turn and is back before it. Its
    // process takes longer to start on a busy machine than the drive's few seconds there:
    // the drive waits for it 60 epochs before the turn, as a driver would slow down.
    const auto restarting = std::make_shared<std::atomic<bool>>(restart);
    const int holdAt = lastOfFirstPass - 60;
    core.StartFeedOf(epochs, [slowAt, slowFrom, loop, restart, restarting, holdAt](int index) {
        QElapsedTimer held;
        held.start();
        while (index == holdAt && *restarting && held.elapsed() < 120000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return index > slowAt || (!restart && index > slowFrom && index < loop) ? 100 : 25;
    });
    qint64 watchedFrom = 0;
    if (!restart) {
        ASSERT_TRUE(TestSupport::WaitUntil([&] { sprayer->Heard(); return core.Fed() > slowAt; }, 200000));
        watchedFrom = core.Elapsed() + 2000 - sprayerStart;
    }
    if (restart) {
        ASSERT_TRUE(TestSupport::WaitUntil([&] { sprayer->Heard(); return core.Fed() >= lastOfFirstPass - 100; }, 200000));
        sprayer.reset();
        sprayer = std::make_unique<IsobusPeer>(arguments, sysroot);
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return !sprayer->Heard() || sprayer->Lines().contains(QStringLiteral("activated kept")); }, 30000))
            << sprayer->Lines().join(" | ").toStdString();
        ASSERT_LT(core.Fed(), lastOfFirstPass + 50) << "the sprayer came back only in the turn";
        *restarting = false;
    }
    ASSERT_TRUE(TestSupport::WaitUntil([&] { sprayer->Heard(); return core.Fed() == int(epochs.size()); }, 300000));
    // The commands of the last epochs reach the sprayer.
    TestSupport::WaitUntil([&] { sprayer->Heard(); return false; }, 1000);
    controller.ShutDown(false);

    // The boom's section states record by record, as the implement reported them, each
    // at the epoch of the drive where it was recorded.
    const PpdTestFile::SFile file = PpdTestFile::Decode(TSystemSettingsProxy().GetActivePerPointDataJobPath());
    ASSERT_TRUE(file.valid);
    const QVector<PbfJobPpd> points = PpdTestFile::Points(file);
    const QVector<PpdTestFile::SSteerPoint> steerPoints = PpdTestFile::SteerPoints(points);
    std::vector<std::pair<int, qint64>> states;
    for (int record = 0; record < points.size(); ++record) {
        const qint64 mask = BoomMask(points[record]);
        const int epoch = track.NearestEpoch(steerPoints[record].latitude, steerPoints[record].longitude);
        // The records of the drive's first time through.
        if (!states.empty() && epoch < states.back().first - 100)
            break;
        if (mask >= 0)
            states.emplace_back(epoch, mask);
    }
    ASSERT_FALSE(states.empty());

    const qint64 allOn = (qint64(1) << Sections) - 1;
    int firstOn = -1;
    // While the sprayer is away its sections report nothing: the records of the restart
    // are left out of the unbroken pass.
    for (const auto &[epoch, mask] : states) {
        if (epoch > (restart ? lastOfFirstPass - 110 : lastOfFirstPass))
            break;
        if (firstOn < 0 && mask == allOn)
            firstOn = epoch;
        if (firstOn >= 0)
            ASSERT_EQ(mask, allOn) << "the first pass breaks at epoch " << epoch << ", after all went on at " << firstOn;
    }
    ASSERT_GE(firstOn, 0);
    EXPECT_LT(firstOn, 50) << "the sections opened only after " << firstOn << " epochs";
    // The sprayer adopted again works on: after the turn its sections open again.
    EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const std::pair<int, qint64> &state) {
        return state.first > lastOfFirstPass + 100 && state.second != 0;
    })) << "no section opens after the first turn";

    if (!restart) {
        // Driven again over its own work, through the turn and onto the pass back, a
        // section is told "on" only for a stretch of bare ground long enough that the
        // command lasts its valve's on and off delays together, time for the valve to open
        // and to close again: a gap the first turn left is worked, a speck is not. The
        // console decides once an epoch and the task controller sends what changed; the
        // sprayer hears each command a little late, by up to an epoch.
        const std::vector<std::vector<SCommand>> commands = SectionCommands(sprayer->SetAt(2, 290));
        const qint64 shortest = qint64((ConsoleDrive::OnDelay + ConsoleDrive::OffDelay) * 1000.0) - 100;
        for (int section = 0; section < Sections; ++section) {
            const std::vector<SCommand> &runs = commands[std::size_t(section)];
            for (std::size_t run = 0; run + 1 < runs.size(); ++run) {
                if (runs[run].at < watchedFrom)
                    continue;
                EXPECT_GE(runs[run + 1].at - runs[run].at, shortest)
                    << "section " << section + 1 << " was told " << (runs[run].on ? "on" : "off") << " at "
                    << runs[run].at << " ms and otherwise at " << runs[run + 1].at << " ms";
            }
        }
    }

    // No section goes back within its valve's on and off delays together, anywhere on the
    // drive.
    std::map<int, int> lastChange;
    qint64 previous = states.front().second;
    for (const auto &[epoch, mask] : states) {
        for (int section = 0; section < Sections; ++section) {
            if (((mask ^ previous) >> section & 1) == 0)
                continue;
            if (lastChange.count(section)) {
                EXPECT_GE((epoch - lastChange[section]) * EpochSeconds, ConsoleDrive::OnDelay + ConsoleDrive::OffDelay)
                    << "section " << section + 1 << " changed at epoch " << lastChange[section] << " and again at "
                    << epoch;
            }
            lastChange[section] = epoch;
        }
        previous = mask;
    }
}

INSTANTIATE_TEST_SUITE_P(Restart, IsobusSprayerRoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("ControlUnitRestarted") : std::string("Steady");
                         });

} // namespace isobus_sprayer_road_test
