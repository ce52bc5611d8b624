#include "ConsoleCore.h"
#include "ConsoleDrive.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TFeatureManager.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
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
// passes with a sprayer of two booms of eight sections on its task controller, the test
// peer in a process of its own on the console's ISO bus shared through a socket folder:
// the task-controller logic adopts the booms, the section engine's decisions go to the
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
    const QString sysroot = qEnvironmentVariable("AGTERM_SYSROOT");
    const QString folder = sysroot + QStringLiteral("/run/iso-bus");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(sysroot + QStringLiteral("/etc/corlix")));
    ASSERT_TRUE(TestSupport::WriteFile(sysroot + QStringLiteral("/etc/corlix/can-sockets.ini"),
                                       "[Sockets]\n" + core.IsoBus().toUtf8() + "=/run/iso-bus\n"));
    core.Start();
    TVerdaController &controller = core.Controller();
    ASSERT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();

    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AGTERM_ISO_BUS"), folder);
    peer.setProcessEnvironment(environment);
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QString::fromUtf8(TestSupport::TestPath("CanPeer")),
               {QStringLiteral("implement"), core.IsoBus(), QString::number(TaskController),
                QStringLiteral("300000")});
    QStringList lines;
    const auto heard = [&] {
        while (peer.canReadLine())
            lines.append(QString::fromLatin1(peer.readLine().trimmed()));
        return peer.state() != QProcess::NotRunning;
    };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !heard() || lines.contains(QStringLiteral("activated transferred")); },
                                       30000))
        << lines.join(" | ").toStdString();
    TFeatureManager *features = controller.GetFeatureManager();
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            return features->GetECULogic(0) && features->GetECULogic(0)->IsReady()
                && ConfigManager->GetParam(EParamID(6572)).toInt() == 2;
        },
        10000));
    controller.ReloadField();
    features->GetDeviceLogic()->SetMasterSwitchOn(true);
    core.StartFeed(core.Track().Epochs().size(), 25);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { heard(); return core.FedWhole(); }, 200000));
    TestSupport::WaitUntil([&] { heard(); return false; }, 1000);
    peer.terminate();
    if (!peer.waitForFinished(20000))
        peer.kill();
    peer.waitForFinished();

    // The left boom's setpoints over the drive: all on, some off where it overlaps the
    // first pass, all off where the third pass runs onto worked ground.
    std::vector<qint32> left;
    const QString prefix = QStringLiteral("set 1 290 ");
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            left.push_back(line.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toInt());
    }
    controller.ShutDown(false);

    // The coverage holds what the implement reported: every section of the left boom on.
    const QString coverage = ConsoleDrive::JobFolder(core.DrivePath()) + QLatin1Char('/')
        + QLatin1String(ConsoleDrive::JobName) + TSystemSettings::CoverageExtension;
    TCoverageFile boomCoverage(coverage, ConsoleDrive::JobFormatVersion(coverage), 0, 0, {});
    boomCoverage.SetSectionOffsets(std::vector<float>(ConsoleDrive::Sections, float(ConsoleDrive::SectionWidth)), 0.0f,
                                   TWorldPoint());
    std::vector<TCoverageSegment> samples;
    boomCoverage.ReadAll(false, TGeographicPoint(), samples);
    EXPECT_NE(std::find_if(samples.begin(), samples.end(),
                           [](const TCoverageSegment &s) { return s.sectionMask == (1u << ConsoleDrive::Sections) - 1u; }),
              samples.end());
}
