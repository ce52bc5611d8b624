#include "ECUInterfacesFixture.h"

#include "PseudoTerminal.h"
#include "TConnection.h"
#include "TPort.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <termios.h>

namespace feature_manager_ecu_interfaces_test {

namespace {

constexpr int ControllerType = 6565;
constexpr int ImplementType = 6564;
constexpr int Channels = 6571;
constexpr int Booms = 6572;
constexpr int ControlMode = 6580;
constexpr int ChannelBoom = 6843;
constexpr int ChannelDrive = 6852;

// Messages of any kind while the handler is installed.
QStringList CapturedMessages;
void CaptureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    CapturedMessages.append(message);
}

} // namespace

// Another maker's controller on the console's COM port 2, played by a pseudo-terminal.
class PartnerInterfacesTest : public ECUInterfacesTest
{
protected:
    void SetUp() override
    {
        ECUInterfacesTest::SetUp();
        ASSERT_TRUE(m_terminal.IsValid());
        ASSERT_TRUE(QDir().mkpath(m_root.path() + QStringLiteral("/dev")));
        ASSERT_TRUE(QFile::link(m_terminal.SlavePath(), m_root.path() + QStringLiteral("/dev/ttyS1")));
        Set({{12674, 2}, {7099, false}});
        m_rootGuard = std::make_unique<TestSupport::SystemRootGuard>(m_root.path());
    }

    void TearDown() override
    {
        ECUInterfacesTest::TearDown();
        m_rootGuard.reset();
    }

    QTemporaryDir m_root;
    PseudoTerminal m_terminal;
    std::unique_ptr<TestSupport::SystemRootGuard> m_rootGuard;
};

struct SPartnerCase
{
    int type;
    const char *file;
    const char *name;
};

class PartnerBridge : public PartnerInterfacesTest, public ::testing::WithParamInterface<SPartnerCase>
{
};

TEST_P(PartnerBridge, BuildsNineChannelsOverOneSerialLinkAtTheBridgesSpeed)
{
    Set({{ControllerType, GetParam().type}, {Channels, 12}});
    m_ecu->ConfigureECUInterfaces();

    QThread *thread = m_ecu->GetECUCommsThread();
    ASSERT_NE(thread, nullptr);
    TConnection *connection = m_ecu->GetKinletConnection();
    ASSERT_NE(connection, nullptr);
    QStringList expected {QStringLiteral("InitialiseKinlet(%1, %2)").arg(Config(), Alarms())};
    for (int channel = 0; channel < 9; ++channel) {
        expected.append(QStringLiteral("CreateKinletControllerInterface(%1, %2, %3, %4, out, out, out, %5)")
                            .arg(Manager(), FixturePointer(connection), Thread())
                            .arg(channel)
                            .arg(QString::fromUtf8(GetParam().name)));
    }
    EXPECT_EQ(FixtureCallsOf(GetParam().file), expected);
    for (int channel = 0; channel < 9; ++channel) {
        TBaseECURateLogic *rate = m_ecu->GetRateLogic(channel);
        ASSERT_NE(rate, nullptr) << channel;
        EXPECT_EQ(rate->GetChannel(), channel);
        EXPECT_TRUE(rate->IsActive());
    }
    EXPECT_NE(m_ecu->ECULogic(0), nullptr);
    EXPECT_NE(m_ecu->DeviceLogic(), nullptr);
    EXPECT_EQ(Get(12675).toInt(), 9600);

    // Only the controller's start runs the thread, which opens the port.
    EXPECT_FALSE(m_ecu->IsCommsThreadRunning());
    m_ecu->StartECUCommsThread();
    TPort *port = connection->GetReadPort();
    EXPECT_EQ(port->thread(), thread);
    EXPECT_TRUE(TestSupport::WaitUntil([port] { return port->IsOpen(); }));
    EXPECT_EQ(m_terminal.SlaveSpeed(), speed_t(B9600));

    QPointer<TPort> watched(port);
    m_ecu->DestroyECUInterfaces();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(m_ecu->GetECUCommsThread(), nullptr);
    EXPECT_FALSE(m_ecu->AnySlotFilled());
    EXPECT_EQ(m_ecu->GetKinletConnection(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ControllerTypes, PartnerBridge,
                         ::testing::Values(SPartnerCase {4, "libravenbridge.so.1", "Raven"},
                                           SPartnerCase {10, "liblh5000bridge.so.1", "LH5000"},
                                           SPartnerCase {13, "liblh5000bridge.so.1", "Kuhn"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PartnerInterfacesTest, WithoutChannelsTheBridgeIsOnlyInitialised)
{
    for (int count : {0, -2}) {
        ClearFixtureCalls();
        Set({{ControllerType, 4}, {Channels, count}});
        m_ecu->ConfigureECUInterfaces();
        EXPECT_EQ(FixtureCallsOf("libravenbridge.so.1"),
                  QStringList {QStringLiteral("InitialiseKinlet(%1, %2)").arg(Config(), Alarms())})
            << count;
        EXPECT_EQ(m_ecu->GetKinletConnection(), nullptr);
        EXPECT_FALSE(m_ecu->AnySlotFilled());
    }
}

TEST_F(PartnerInterfacesTest, ReconfiguringTearsDownByTheLoadedType)
{
    Set({{ControllerType, 4}, {Channels, 2}, {Booms, 2}});
    m_ecu->ConfigureECUInterfaces();
    TConnection *connection = m_ecu->GetKinletConnection();
    ASSERT_NE(connection, nullptr);
    QPointer<TPort> port(connection->GetReadPort());

    // The type read at configuration decides, not the one configured meanwhile.
    Set(ControllerType, 1);
    m_ecu->ConfigureECUInterfaces();
    EXPECT_TRUE(port.isNull());
    EXPECT_EQ(m_ecu->GetECUCommsThread(), nullptr);
    EXPECT_EQ(m_ecu->GetLoadedControllerType(), 1);
    EXPECT_EQ(CallsNamed(FixtureCallsOf("libtaskctl.so.1"), QStringLiteral("Initialise")).size(), 1);
    EXPECT_EQ(m_ecu->RateLogic(0)->GetChannel(), 0);
}

// Nothing is built without the plug-in file or one of its entries, and nothing is said.
struct SMissingCase
{
    const char *what;
    int type;
    int implement;
};

class MissingPlugin : public ECUInterfacesTest, public ::testing::WithParamInterface<SMissingCase>
{
};

TEST_P(MissingPlugin, LeavesEverySlotEmptyWithoutAWord)
{
    Set({{ControllerType, GetParam().type}, {ImplementType, GetParam().implement}, {Channels, 3}, {6807, "1"},
         {6808, "2"}, {6809, "3"}});
    CapturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    m_ecu->ConfigureECUInterfaces();
    qInstallMessageHandler(previous);

    EXPECT_FALSE(m_ecu->AnySlotFilled());
    EXPECT_EQ(m_ecu->GetKinletConnection(), nullptr);
    EXPECT_TRUE(CapturedMessages.isEmpty()) << CapturedMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FixtureCallsOf("libbravobridge.so.1").isEmpty());
    EXPECT_TRUE(FixtureCallsOf("libkovrimseed.so.1").isEmpty());
    EXPECT_TRUE(FixtureCallsOf("libtarkelspray.so.1").isEmpty());
    EXPECT_TRUE(FixtureCallsOf("libtarkelspread.so.1").isEmpty());

    m_ecu->DestroyECUInterfaces();
    EXPECT_FALSE(m_ecu->AnySlotFilled());
}

INSTANTIATE_TEST_SUITE_P(Plugins, MissingPlugin,
                         ::testing::Values(SMissingCase {"NoVaderstadFile", 5, 0},
                                           SMissingCase {"BravoFileWithoutCreation", 12, 0},
                                           SMissingCase {"SeederControllerForASprayer", 3, 0},
                                           SMissingCase {"TarkelForAnImplementOfType3", 0, 3},
                                           SMissingCase {"NothingForType16", 16, 0}),
                         [](const auto &info) { return std::string(info.param.what); });

// The thread that the plug-ins' objects live in exists for the controllers that talk to
// their ECUs through it, and only the controller's start runs it.
TEST_F(ECUInterfacesTest, CommsThreadExistsForTheTypesThatTalkThroughIt)
{
    Set(Channels, 0);
    for (int type = -1; type <= 18; ++type) {
        Set(ControllerType, type);
        m_ecu->ConfigureECUInterfaces();
        const bool expected = type == 0 || (type >= 4 && type <= 13) || type == 17;
        EXPECT_EQ(m_ecu->GetECUCommsThread() != nullptr, expected) << type;
        EXPECT_FALSE(m_ecu->IsCommsThreadRunning()) << type;
    }
    m_ecu->DestroyECUInterfaces();
    EXPECT_EQ(m_ecu->GetECUCommsThread(), nullptr);
}

TEST_F(ECUInterfacesTest, ControllersWithoutPluginGetTheConsolesSectionControl)
{
    for (int type : {2, 14}) {
        Set({{ControllerType, type}, {Booms, 3}});
        m_ecu->ConfigureECUInterfaces();
        TBaseECUDeviceLogic *device = m_ecu->DeviceLogic();
        ASSERT_NE(device, nullptr) << type;
        for (int boom = 0; boom < 3; ++boom) {
            ASSERT_NE(m_ecu->ECULogic(boom), nullptr) << boom;
            EXPECT_EQ(m_ecu->ECULogic(boom)->GetDeviceLogic(), device);
        }
        EXPECT_EQ(m_ecu->ECULogic(3), nullptr);
        EXPECT_FALSE(m_ecu->IsImplementConnected());
    }
    // Fewer booms by the time of the tear-down leave nothing behind either.
    Set(Booms, 1);
    m_ecu->DestroyECUInterfaces();
    EXPECT_FALSE(m_ecu->AnySlotFilled());
}

// The boom mapping is connected while more than one boom was configured, and
// disconnected by what was connected, whatever the number of booms is by then.
TEST_F(ECUInterfacesTest, BoomMappingChangesAreAnnouncedOnce)
{
    Set({{ControllerType, 2}, {Booms, 2}});
    QSignalSpy mapping(m_ecu.get(), &TFeatureManager::ChannelBoomMappingChanged);
    const auto change = [this, &mapping](int channel) {
        mapping.clear();
        m_config.SetParam(EParamID(ChannelBoom + channel), m_config.GetParam(EParamID(ChannelBoom + channel)).toInt() ^ 1,
                          true);
        return mapping.count();
    };

    m_ecu->ConfigureECUInterfaces();
    EXPECT_EQ(change(0), 1);
    EXPECT_EQ(change(8), 1);
    m_ecu->ConfigureECUInterfaces();
    EXPECT_EQ(change(3), 1);

    Set(Booms, 1);
    m_ecu->DestroyECUInterfaces();
    EXPECT_EQ(change(0), 0);
    m_ecu->ConfigureECUInterfaces();
    EXPECT_EQ(change(0), 0);
    Set(Booms, 3);
    m_ecu->ConfigureECUInterfaces();
    EXPECT_EQ(change(5), 1);
}

TEST_F(ECUInterfacesTest, ConfigurationEndsWithTheSimulationSetAndItsSwitch)
{
    Set({{ControllerType, 2}, {Booms, 2}, {Channels, 1}, {ChannelDrive, 0}});
    m_ecu->ConfigureECUInterfaces();
    ASSERT_NE(m_ecu->BaseECULogic(1), nullptr);
    m_config.SetParam(EParamID(6581), true, true);
    EXPECT_TRUE(m_ecu->BaseECULogic(1)->IsActive());
    EXPECT_EQ(m_ecu->GetECULogic(1), m_ecu->BaseECULogic(1));

    m_ecu->DestroyECUInterfaces();
    EXPECT_EQ(m_ecu->BaseECULogic(1), nullptr);
    m_config.SetParam(EParamID(6581), false, true);
}

// The task controller's "Initialise" flags: scs depends on ASC and on GPS, no ISOBUS
// section control, the console's section control on other brands, ISOBUS section control.
struct STaskControllerCase
{
    const char *what;
    bool feature72;
    int brand;
    const char *extra;
    const char *flags;
};

class TaskController : public ECUInterfacesTest, public ::testing::WithParamInterface<STaskControllerCase>
{
};

TEST_P(TaskController, InitialisesWithTheFlagsInByteOrder)
{
    UseConsole(GetParam().feature72 ? QStringList {QStringLiteral("72")} : QStringList(), {}, GetParam().brand,
               QString::fromLatin1(GetParam().extra));
    Set(ControllerType, 1);
    m_ecu->ConfigureECUInterfaces();
    const QStringList calls = FixtureCallsOf("libtaskctl.so.1");
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(),
              QStringLiteral("Initialise(%1, %2, %3, %4)").arg(Manager(), Config(), ISO(), GetParam().flags));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TaskController,
    ::testing::Values(STaskControllerCase {"Plain", false, 1, "", "0, 0, 1, 1, 0"},
                      STaskControllerCase {"Brand5", false, 5, "", "0, 0, 1, 0, 0"},
                      STaskControllerCase {"ISOBUSSectionControl", true, 1, "", "0, 0, 0, 0, 1"},
                      STaskControllerCase {"DependsOnASC", false, 1, "ISOBUSSCSDependsOnASC=true\n", "1, 0, 1, 1, 0"},
                      STaskControllerCase {"DependsOnGPS", true, 5, "ISOBUSSCSDependsOnGPS=true\n",
                                           "0, 1, 0, 0, 1"}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(ECUInterfacesTest, TaskControllerBuildsBoomsAndChannelsAndForgetsThemAll)
{
    for (int mode : {0, 2}) {
        ClearFixtureCalls();
        Set({{ControllerType, 1}, {ControlMode, mode}});
        m_ecu->ConfigureECUInterfaces();
        const bool sectionControl = mode == 0;

        QStringList expected {QStringLiteral("CreateISOTCInterfaces(0, null, null, null, out)")};
        for (int boom = 0; sectionControl && boom < 6; ++boom)
            expected.append(QStringLiteral("CreateISOTCInterfaces(%1, null, out, null, null)").arg(boom));
        for (int channel = 0; channel < 9; ++channel)
            expected.append(QStringLiteral("CreateISOTCInterfaces(%1, out, null, null, null)").arg(channel));
        EXPECT_EQ(CallsNamed(FixtureCallsOf("libtaskctl.so.1"), QStringLiteral("CreateISOTCInterfaces")), expected)
            << mode;

        TBaseECUDeviceLogic *device = m_ecu->DeviceLogic();
        ASSERT_NE(device, nullptr);
        for (int boom = 0; boom < 6; ++boom) {
            TBaseECULogic *logic = m_ecu->ECULogic(boom);
            ASSERT_NE(logic, nullptr) << mode << " " << boom;
            EXPECT_EQ(logic->GetBoom(), boom);
            EXPECT_EQ(logic->GetDeviceLogic(), device);
        }
        for (int channel = 0; channel < 9; ++channel) {
            ASSERT_NE(m_ecu->RateLogic(channel), nullptr);
            EXPECT_FALSE(m_ecu->RateLogic(channel)->IsActive());
        }

        // After "Finalise" no slot hands out what the plug-in made; a second tear-down
        // finalises nothing again.
        m_ecu->DestroyECUInterfaces();
        EXPECT_FALSE(m_ecu->AnySlotFilled()) << mode;
        m_ecu->DestroyECUInterfaces();
        EXPECT_EQ(CallsNamed(FixtureCallsOf("libtaskctl.so.1"), QStringLiteral("Finalise")).size(), 1);
    }
}

TEST_F(ECUInterfacesTest, YieldMonitorStoresEachChannelsLogicAtItsBoom)
{
    Set({{ControllerType, 17}, {Channels, 3}, {ChannelBoom, 0}, {ChannelBoom + 1, 2}, {ChannelBoom + 2, 7}});
    m_ecu->ConfigureECUInterfaces();
    QStringList expected {
        QStringLiteral("InitialiseYieldMonitor(%1, %2, %3, %4, %5)").arg(Manager(), Thread(), Config(), Alarms(), ISO())};
    for (int channel = 0; channel < 3; ++channel)
        expected.append(QStringLiteral("CreateYieldMonitorInterface(%1, out, out, out)").arg(channel));
    EXPECT_EQ(FixtureCallsOf("libyieldcalc.so.1"), expected);

    for (int channel = 0; channel < 3; ++channel) {
        ASSERT_NE(m_ecu->RateLogic(channel), nullptr);
        EXPECT_TRUE(m_ecu->RateLogic(channel)->IsActive());
    }
    ASSERT_NE(m_ecu->ECULogic(0), nullptr);
    EXPECT_EQ(m_ecu->ECULogic(0)->GetBoom(), 0);
    ASSERT_NE(m_ecu->ECULogic(2), nullptr);
    EXPECT_EQ(m_ecu->ECULogic(2)->GetBoom(), 1);
    EXPECT_EQ(m_ecu->ECULogic(1), nullptr);
    EXPECT_NE(m_ecu->DeviceLogic(), nullptr);

    m_ecu->DestroyECUInterfaces();
    EXPECT_FALSE(m_ecu->AnySlotFilled());
    EXPECT_EQ(m_ecu->GetECUCommsThread(), nullptr);
}

TEST_F(ECUInterfacesTest, RemoteViewECUWithoutItsManagerIsOnlyInitialised)
{
    Set(ControllerType, 15);
    m_ecu->ConfigureECUInterfaces();
    EXPECT_EQ(FixtureCallsOf("libremoteecu.so.1"),
              QStringList {QStringLiteral("InitialiseRemoteViewECU(%1, %2)").arg(Config(), Alarms())});
    EXPECT_FALSE(m_ecu->AnySlotFilled());
}

// A Kovrim seeder (type 3 on a seeder implement) with its drill fold.
class SeederInterfacesTest : public ECUInterfacesTest
{
protected:
    void SetUp() override
    {
        ECUInterfacesTest::SetUp();
        Set({{ControllerType, 3}, {ImplementType, 4}, {6591, "0123456789ABCDEF"}});
        // Channels 0 and 2 are served under drives 0 and 5.
        for (int channel = 0; channel < 9; ++channel)
            Set(ChannelDrive + channel, channel == 0 ? 0 : channel == 2 ? 5 : -1);
    }
};

TEST_F(SeederInterfacesTest, BuildsTheSeederClaimsItsMasterAndHandsOnTheDrillFold)
{
    UseConsole({QStringLiteral("46")}, {QStringLiteral("46")}, 1, QString());
    m_ecu->ConfigureECUInterfaces();

    QStringList expected {QStringLiteral("Initialise(%1, %2, %3, %4)").arg(Manager(), Config(), ISO(), Alarms()),
                          QStringLiteral("CreateKovrimSeederInterfaces(out)")};
    for (int boom = 0; boom < 6; ++boom)
        expected.append(QStringLiteral("CreateISOTCInterfaces(%1, null, out, null, out)").arg(boom));
    expected.append(QStringLiteral("CreateISOTCInterfaces(0, out, null, out, out)"));
    expected.append(QStringLiteral("CreateISOTCInterfaces(5, out, null, out, out)"));
    EXPECT_EQ(FixtureCallsOf("libkovrimseed.so.1"), expected);

    TBaseECUDeviceLogic *device = m_ecu->DeviceLogic();
    ASSERT_NE(device, nullptr);
    for (int boom = 0; boom < 6; ++boom) {
        TBaseECULogic *logic = m_ecu->ECULogic(boom);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetBoom(), boom);
        EXPECT_FALSE(logic->IsActive());
        EXPECT_EQ(logic->GetDeviceLogic(), device);
    }
    ASSERT_NE(m_ecu->RateLogic(0), nullptr);
    ASSERT_NE(m_ecu->RateLogic(2), nullptr);
    EXPECT_EQ(m_ecu->RateLogic(2)->GetChannel(), 5);
    EXPECT_EQ(m_ecu->RateLogic(2)->GetDeviceLogic(), device);
    EXPECT_EQ(m_ecu->RateLogic(1), nullptr);
    EXPECT_NE(m_ecu->WheelSensor(), nullptr);
    EXPECT_EQ(m_iso.seederLink.calls,
              QStringList({QStringLiteral("SetMasterName(0123456789ABCDEF)"), QStringLiteral("SetMasterState(1)")}));

    EXPECT_EQ(FixtureCallsOf("libfoldctl.so.1"),
              QStringList {QStringLiteral("Initialise(%1, %2, %3, %4, %5, %6)")
                               .arg(Manager(), Config(), ISO(), Alarms(), FixturePointer(m_ecu->DrillFoldSlot()),
                                    FixturePointer(m_features.get()))});
    ASSERT_NE(m_ecu->DrillFoldLogic(), nullptr);
    ASSERT_NE(m_ecu->SeederDeviceLogic(), nullptr);
    EXPECT_EQ(m_ecu->SeederDeviceLogic()->GetDrillFoldLogic(), m_ecu->DrillFoldLogic());

    // Disconnecting ends both plug-ins' communication; the tear-down finalises both.
    m_ecu->DisconnectImplement();
    m_ecu->DestroyECUInterfaces();
    EXPECT_EQ(FixtureCallsOf("libkovrimseed.so.1").mid(expected.size()),
              QStringList({QStringLiteral("StopComms()"), QStringLiteral("Finalise()")}));
    EXPECT_EQ(FixtureCallsOf("libfoldctl.so.1").mid(1),
              QStringList({QStringLiteral("StopComms()"), QStringLiteral("Finalise()")}));
    EXPECT_FALSE(m_ecu->AnySlotFilled());
}

TEST_F(SeederInterfacesTest, WithoutTheDrillFoldFeatureOnlyTheSeederIsBuilt)
{
    m_ecu->ConfigureECUInterfaces();
    EXPECT_FALSE(FixtureCallsOf("libkovrimseed.so.1").isEmpty());
    EXPECT_TRUE(FixtureCallsOf("libfoldctl.so.1").isEmpty());
    EXPECT_EQ(m_ecu->DrillFoldLogic(), nullptr);
    EXPECT_EQ(m_ecu->SeederDeviceLogic()->GetDrillFoldLogic(), nullptr);
}

} // namespace feature_manager_ecu_interfaces_test
