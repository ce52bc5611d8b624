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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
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
// control unit restarts before the first turn and is adopted again.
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

    core.StartFeed(track.Epochs().size(), 25);
    if (restart) {
        ASSERT_TRUE(TestSupport::WaitUntil([&] { sprayer->Heard(); return core.Fed() >= lastOfFirstPass - 100; }, 200000));
        sprayer.reset();
        sprayer = std::make_unique<IsobusPeer>(arguments, sysroot);
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return !sprayer->Heard() || sprayer->Lines().contains(QStringLiteral("activated kept")); }, 30000))
            << sprayer->Lines().join(" | ").toStdString();
        ASSERT_LT(core.Fed(), lastOfFirstPass + 50) << "the sprayer came back only in the turn";
    }
    ASSERT_TRUE(TestSupport::WaitUntil([&] { sprayer->Heard(); return core.FedWhole(); }, 200000));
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
        if (mask >= 0)
            states.emplace_back(track.NearestEpoch(steerPoints[record].latitude, steerPoints[record].longitude), mask);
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
