#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "PrivateBus.h"
#include "PseudoTerminal.h"
#include "TGPSCoordinator.h"
#include "TRemoteDataManager.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

// A console with remote view whose receiver sends on a terminal of the test's own; the
// remote-view services go to a system bus of the test's own.
class TVerdaControllerRemoteData : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ASSERT_FALSE(m_Bus.GetAddress().isEmpty());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_Bus.GetAddress().toLocal8Bit());
    }

    PrivateBus m_Bus;
};

TEST_F(TVerdaControllerRemoteData, ReceiverEpochsReachTheRemoteDataThroughTheCoordinator)
{
    PseudoTerminal receiver;
    ASSERT_TRUE(receiver.IsValid());
    const QString devices = m_Temp.filePath(QStringLiteral("root/dev"));
    ASSERT_TRUE(QDir().mkpath(devices));
    ASSERT_TRUE(QFile::link(receiver.SlavePath(), devices + QStringLiteral("/ttyS0")));
    m_Config.SetParam(EParamID(12568), 1, false);
    m_Config.SetParam(EParamID(12569), 115200, false);
    QSettings features(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
    features.setValue(QStringLiteral("Receivers/Available"), QStringList({"0", "3"}));
    features.sync();
    m_Config.SetParam(EParamID(12570), 3, false);
    m_Config.SetParam(EParamID(12910), false, false);

    TVerdaController &controller = Build({0, 93, 75}, {19});
    SetAppFeatures(m_Features.get());
    ASSERT_FALSE(controller.HasStartupFailure());
    ASSERT_NE(controller.m_remoteDataManager, nullptr);
    ASSERT_NE(controller.m_gpsCoordinator, nullptr);
    TRemoteDataManager &data = *controller.m_remoteDataManager;
    data.Initialise();
    QSignalSpy positions(&data, &TRemoteDataManager::GPSPositionChanged);

    // Counted in this thread: the coordinator's epochs reach the manager queued. The track
    // starts standing still at 52 12' N, 0 57' W.
    QFile track(TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea")));
    ASSERT_TRUE(track.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!track.atEnd() && lines++ < 40)
        ASSERT_TRUE(receiver.WriteToMaster(track.readLine().trimmed() + "\r\n"));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !positions.isEmpty(); }));
    EXPECT_NEAR(positions.first().at(0).toDouble(), 52.2, 0.01);
    EXPECT_NEAR(positions.first().at(1).toDouble(), -0.95, 0.01);
    EXPECT_NEAR(data.GetGPSLatitudeDegrees(), 52.2, 0.01);
    EXPECT_GT(data.GetGPSSatelites(), 0);
    controller.ShutDown(false);
    SetAppFeatures(nullptr);
}
