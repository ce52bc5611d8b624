#include "ConsoleCore.h"
#include "ConsoleDrive.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TFeatureManager.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"
#include "TcClientSim.h"
#include "TestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr quint8 TaskController = 0xF7;
constexpr qint32 AllOn = qint32(0xFFFF5555u);
constexpr qint32 AllOff = qint32(0xFFFF0000u);

} // namespace

// The console configured for an ISOBUS implement (controller type 1) drives the recorded
// passes with a sprayer of two booms of eight sections on its task controller: the
// task-controller logic adopts the booms, the section engine's decisions go to the
// implement as it crosses covered ground, and what the implement reports it does is what
// the booms' coverage holds.
TEST(IsobusImplementRoadTest, TheSectionEngineSwitchesAnIsobusImplementsSections)
{
    ConsoleCore core;
    ASSERT_TRUE(core.Prepare());
    {
        QSettings profile(ConsoleDrive::ImplementProfile(core.DrivePath()), QSettings::IniFormat);
        profile.setValue(QStringLiteral("Parameters/6565"), 1);
        profile.setValue(QStringLiteral("Parameters/6580"), 0);
        profile.setValue(QStringLiteral("Parameters/6581"), false);
    }
    core.Start();
    TVerdaController &controller = core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();

    TcClientSim implement(QStringLiteral("can0"), JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 90, true), 0x95);
    ASSERT_TRUE(implement.Connect(TaskController, TcClientSim::ImplementPool(2, ConsoleDrive::Sections)));
    TFeatureManager *features = controller.GetFeatureManager();
    ASSERT_TRUE(implement.WaitFor(
        [&] { return features->GetECULogic(0) && features->GetECULogic(0)->IsReady() && ConfigManager->GetParam(EParamID(6572)).toInt() == 2; },
        10000));
    controller.ReloadField();
    features->GetDeviceLogic()->SetMasterSwitchOn(true);
    core.StartFeed(core.Track().Epochs().size(), 25);
    ASSERT_TRUE(implement.WaitFor([&] { return core.FedWhole(); }, 200000));
    implement.Run(500);

    // The left boom's setpoints over the drive: all on, some off where it overlaps the
    // first pass, all off where the third pass runs onto worked ground.
    std::vector<qint32> left;
    for (const auto &set : implement.SetValues()) {
        if (set.first == qMakePair(1, TcClientSim::SetpointCondensedWorkState))
            left.push_back(set.second);
    }
    const auto allOn = std::find(left.begin(), left.end(), AllOn);
    ASSERT_NE(allOn, left.end());
    EXPECT_NE(std::find_if(left.begin(), left.end(), [](qint32 v) { return v != AllOn && v != AllOff; }), left.end())
        << "some sections alone";
    EXPECT_NE(std::find(allOn, left.end(), AllOff), left.end()) << "off again on worked ground";
    controller.ShutDown(false);

    // The coverage holds what the implement reported: every section of the left boom on.
    const QString coverage = ConsoleDrive::JobFolder(core.DrivePath()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + TSystemSettings::CoverageExtension;
    TCoverageFile boomCoverage(coverage, 0, 0, 0, {});
    boomCoverage.SetSectionOffsets(std::vector<float>(ConsoleDrive::Sections, float(ConsoleDrive::SectionWidth)), 0.0f,
                                   TWorldPoint());
    std::vector<TCoverageSegment> samples;
    boomCoverage.ReadAll(false, TGeographicPoint(), samples);
    EXPECT_NE(std::find_if(samples.begin(), samples.end(),
                           [](const TCoverageSegment &s) { return s.sectionMask == (1u << ConsoleDrive::Sections) - 1u; }),
              samples.end());
}
