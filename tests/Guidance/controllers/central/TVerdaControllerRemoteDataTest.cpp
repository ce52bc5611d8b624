#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "PrivateBus.h"
#include "PseudoTerminal.h"
#include "TGPSCoordinator.h"
#include "TFeatureManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TRemoteDataManager.h"
#include "TSectionAndRateControlEngine.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QWriteLocker>

#include <map>

// A console with remote view whose receiver sends on a terminal of the test's own; the
// remote-view services go to a system bus of the test program's own, up before any test
// touches the system bus.
::testing::Environment *const RemoteDataBus =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QStringLiteral("TVerdaControllerRemoteData")}));

class TVerdaControllerRemoteData : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ASSERT_FALSE(SystemBusEnvironment::Address().isEmpty());
    }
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

namespace {

// The rate engine of a loaded plug-in, reporting the set and applied rates it is given.
class TRatesEngine : public TSectionAndRateControlEngine
{
public:
    TRatesEngine() { SectionAndRateControlEngine = this; }
    ~TRatesEngine() override { SectionAndRateControlEngine = nullptr; }

    TTankRateState GetTankRateState(int channel, TInternalChannel) override
    {
        TTankRateState state;
        const auto rates = m_Rates.find(channel);
        if (rates != m_Rates.end()) {
            state.SetFloat(2, rates->second.first);
            state.SetFloat(1, rates->second.second);
        }
        return state;
    }

    std::map<int, std::pair<float, float>> m_Rates;
};

} // namespace

// The job's prescription channels go out with the engine's rates: each channel's strings
// when they change, its rates when they change, the Yara channel's pair as the console's
// application rate too, and a channel beyond the console's rate channels not at all.
TEST_F(TVerdaControllerRemoteData, PrescriptionChannelsCarryTheRateEnginesRates)
{
    m_Config.SetParam(EParamID(6564), 0, false);
    m_Config.SetParam(EParamID(6565), 0, false);
    m_Config.SetParam(EParamID(6571), 3, false);
    for (int channel = 0; channel < 3; ++channel) {
        m_Config.SetParam(EParamID(6834 + channel), true, false);
        m_Config.SetParam(EParamID(6870 + channel), true, false);
        m_Config.SetParam(EParamID(6816 + channel), 0, false);
        m_Config.SetParam(EParamID(6825 + channel), QStringLiteral("Tank %1").arg(channel + 1), false);
    }
    TVerdaController &controller = Build({0, 93, 11}, {11});
    ASSERT_NE(controller.m_remoteDataManager, nullptr);
    ASSERT_EQ(controller.GetFeatureManager()->GetRateChannelCount(), 3);
    TRemoteDataManager &data = *controller.m_remoteDataManager;
    {
        QWriteLocker lock(&JobInfoPtr->GetLock());
        JobInfoPtr->SetVRCChannelCount(3);
        JobInfoPtr->SetVRCChannelIndex(0, 1);
        JobInfoPtr->SetVRCMapSourceKind(0, 1);
        JobInfoPtr->SetVRCMapSource(0, QStringLiteral("north"));
        JobInfoPtr->SetVRCMapAttribute(0, QStringLiteral("RATE"));
        JobInfoPtr->SetVRCMapUnits(0, QStringLiteral("l/ha"));
        JobInfoPtr->SetVRCChannelIndex(1, 2);
        JobInfoPtr->SetVRCMapSourceKind(1, 4);
        // Product channel 7 is none of this sprayer's three.
        JobInfoPtr->SetVRCChannelIndex(2, 7);
        JobInfoPtr->SetVRCMapSourceKind(2, 1);
    }
    QSignalSpy maps(&data, &TRemoteDataManager::VRCMapChanged);
    QSignalSpy rates(&data, &TRemoteDataManager::VRCMapRateChanged);
    QSignalSpy applied(&data, &TRemoteDataManager::ApplicationRateChanged);

    data.OnVRCMapChanged();
    EXPECT_EQ(maps.count(), 0) << "nothing goes out while no engine is loaded";

    TRatesEngine engine;
    engine.m_Rates[1] = {120.0f, 118.5f};
    engine.m_Rates[2] = {80.0f, 79.0f};
    data.OnVRCMapChanged();
    ASSERT_EQ(maps.count(), 2);
    EXPECT_EQ(maps[0], (QVariantList {0, "Shapefile", "Tank 2", "north", "RATE", "l/ha"}));
    EXPECT_EQ(maps[1], (QVariantList {1, "Yara N-Sensor", "Tank 3", "Yara N-Sensor", "N/A", "N/A"}));
    ASSERT_EQ(rates.count(), 2);
    EXPECT_EQ(rates[0], (QVariantList {0, 120.0, 118.5}));
    EXPECT_EQ(rates[1], (QVariantList {1, 80.0, 79.0}));
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied[0], (QVariantList {80.0, 79.0}));
    EXPECT_EQ(data.GetVRCMapChannelName(2), QString()) << "the channel beyond the rate channels is not published";

    // Unchanged figures go out once only; a new applied rate goes out alone.
    data.OnVRCMapChanged();
    EXPECT_EQ(maps.count(), 2);
    EXPECT_EQ(rates.count(), 2);
    engine.m_Rates[1].second = 121.0f;
    data.OnVRCMapChanged();
    EXPECT_EQ(maps.count(), 2);
    ASSERT_EQ(rates.count(), 3);
    EXPECT_EQ(rates[2], (QVariantList {0, 120.0, 121.0}));
    EXPECT_EQ(applied.count(), 1);
}
