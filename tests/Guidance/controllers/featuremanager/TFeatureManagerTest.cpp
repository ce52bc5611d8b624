/*
 * Exercises TFeatureManager through a shared fixture: its signals and slots, the logics it builds
 * for simulation, its communication thread and the serial connections it creates. The simulation
 * tests first set parameters, then build the logics and read them back by channel or boom. The
 * connection tests need the communication thread running before the port is made, and stopped
 * before the port is deleted. Since threads start, open ports and end asynchronously, the tests
 * poll for those states with WaitUntil.
 */
#include "FeatureManagerFixture.h"

#include "PseudoTerminal.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TConnection.h"
#include "TISO_Manager.h"
#include "TProductRateConflict.h"
#include "TProductWizard.h"
#include "TSerialPort.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QThread>

#include <termios.h>

#include <future>
#include <thread>
#include <vector>

namespace feature_manager_test {

namespace {

// Parameter numbers, cast to EParamID where a slot wants one. The two per-channel ones are bases
// to which the channel index is added, so the boom of channel 2 is at 6843 + 2 = 6845.
constexpr int Simulation = 6581;
constexpr int ControllerType = 6565;
constexpr int ImplementType = 6564;
constexpr int Channels = 6571;
constexpr int Booms = 6572;
constexpr int ControlMode = 6580;
constexpr int ChannelBoom = 6843;
constexpr int ChannelDrive = 6852;
constexpr int SeederTanks = 9182;

// The meta-object signatures of the methods the class declares itself, in order.
QStringList OwnMethods(const QMetaObject &meta, QMetaMethod::MethodType type)
{
    QStringList signatures;
    // Starting at methodOffset() leaves out what QObject and other base classes declare.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == type && method.access() == QMetaMethod::Public)
            signatures.append(QString::fromLatin1(method.methodSignature()));
    }
    return signatures;
}

} // namespace

TEST_F(FeatureManagerTest, SignalsAndSlotsKeepTheSignaturesPluginsConnectTo)
{
    const QMetaObject &meta = TFeatureManager::staticMetaObject;
    // Lists are compared in order, so adding, removing, renaming or moving a public signal or slot
    // fails here. String-based connections are resolved by these signatures at run time, where a
    // mismatch wouldn't stop the build.
    EXPECT_EQ(OwnMethods(meta, QMetaMethod::Signal),
              QStringList({"DisconnectingImplement()", "SystemShuttingDown()", "ECUDetectionFailed()",
                           "ECUDetected(QString)", "ECUDetected(TECUPtr)", "MultipleNewECUsDetected()",
                           "ISOTCControlInterfacesValid(bool)", "ISOTCControlInterfacesInvalid()",
                           "ISOTCRateControlInterfacesChanged()", "ResetTCServerRequest()",
                           "ResetJobRelatedData(EAreaCountersSetting)", "LoadJobRelatedData()",
                           "LoadNewJobRelatedData()", "JobLoading()", "JobUnloaded()",
                           "SectionControllableBoomGroupsChanged(QStringList,uint)",
                           "SetBoomGroupsForSectionControl(QList<uint>,uint)", "ChannelBoomMappingChanged()",
                           "TankDriveMappingChanged()", "BrightnessChanged(double)",
                           "RemoteCdsUploadCompleted()"}));
    EXPECT_EQ(OwnMethods(meta, QMetaMethod::Slot),
              QStringList({"DestroyECUInterfaces()", "ConfigureECUInterfaces()", "OnECUDetectionTimeout()",
                           "OnRateControlValid(QVector<TRateControlChannelInfo>)", "OnRateControlInvalid()",
                           "OnSectionControlValid(QVector<TSectionControlChannelInfo>)",
                           "OnSectionControlInvalid()", "OnDeviceControlValid()", "OnDeviceControlInvalid()",
                           "OnChannelBoomMappingChanged(EParamID)", "OnTCRequiresReload()",
                           "OnSectionControllableBoomGroupsChanged(QStringList,uint)", "UpdateAlarmDynamicText()",
                           "OnSimModeChanged(EParamID)", "OnBrightnessChanged(double)",
                           "OnRemoteCdsUploadCompleted()"}));
    // Parameter names aren't part of a signature, so the lists above wouldn't notice a renamed
    // one.
    const QMetaMethod brightness = meta.method(meta.indexOfSignal("BrightnessChanged(double)"));
    EXPECT_EQ(brightness.parameterNames(), QList<QByteArray>({"percentage"}));
    const QMetaMethod groups = meta.method(meta.indexOfSlot("OnSectionControllableBoomGroupsChanged(QStringList,uint)"));
    EXPECT_EQ(groups.parameterNames(), QList<QByteArray>({"boomGroups", "token"}));
}

TEST_F(FeatureManagerTest, ProductWizardExistsOnlyWithItsFeature)
{
    EXPECT_EQ(m_manager->GetProductWizard(), nullptr);
    EXPECT_EQ(m_manager->GetProductRateConflict(), nullptr);

    UseFeatures({66, 67}, {});
    ASSERT_NE(m_manager->GetProductWizard(), nullptr);
    EXPECT_NE(m_manager->GetProductRateConflict(), nullptr);
    // Feature 67 is available and feature 68 is not.
    EXPECT_TRUE(m_manager->GetProductWizard()->GetOptionA());
    EXPECT_TRUE(m_manager->GetProductWizard()->GetOptionB());
    delete m_manager->GetProductWizard();
    delete m_manager->GetProductRateConflict();
}

// A seeder of three tanks on two booms whose channels all have a drive.
class SimulationLogics : public FeatureManagerTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the parameters and the manager used below belong to it.
        FeatureManagerTest::SetUp();
        Set({{Simulation, true}, {ControllerType, 3}, {ImplementType, 4}, {Channels, 3}, {SeederTanks, 3},
             {Booms, 2}, {ControlMode, 0}});
        for (int channel = 0; channel < 3; ++channel)
            Set(ChannelDrive + channel, channel);
        // Channels 0 and 1 go to the two existing booms, and channel 2 to boom 7, which is out of
        // range for a count of two. Index 8 is the first auxiliary channel, placed on boom 1.
        Set({{ChannelBoom + 0, 0}, {ChannelBoom + 1, 1}, {ChannelBoom + 2, 7}, {ChannelBoom + 8, 1}});
    }

    void TearDown() override
    {
        // The logics are deleted while the manager that made them still exists.
        m_manager->DeleteSimulationLogics();
        FeatureManagerTest::TearDown();
    }
};

TEST_F(SimulationLogics, SimulationModeChoosesTheConsolesOwnLogics)
{
    m_manager->CreateSimulationLogics();
    TBaseECURateLogic plugin(2);
    // The plug-in's logic is registered for a channel that also has a simulated one, so the getter
    // has to choose between them.
    m_manager->SetPluginRateLogic(2, &plugin);

    TBaseECURateLogic *simulated = m_manager->GetRateLogic(2);
    ASSERT_NE(simulated, nullptr);
    EXPECT_NE(simulated, &plugin);
    EXPECT_EQ(simulated->GetChannel(), 2);
    EXPECT_TRUE(simulated->IsActive());

    Set(Simulation, false);
    // The getter has already switched to the plug-in's logic before the slot is called. The slot's
    // part is to make the simulated logics inactive.
    EXPECT_EQ(m_manager->GetRateLogic(2), &plugin);
    m_manager->OnSimModeChanged(EParamID(Simulation));
    // The simulated logics outlive the change of mode. BaseRateLogic() and BaseECULogic() still
    // reach them when the public getters no longer return them.
    for (int channel : {0, 1, 2, 8})
        EXPECT_FALSE(m_manager->BaseRateLogic(channel)->IsActive()) << channel;
    for (int boom : {0, 1})
        EXPECT_FALSE(m_manager->BaseECULogic(boom)->IsActive()) << boom;
    // The plug-in's logic is a local object, so the manager has to let go of its pointer before
    // the test returns.
    m_manager->SetPluginRateLogic(2, nullptr);
}

TEST_F(SimulationLogics, BaseLogicsShareTheDeviceLogicAndFollowTheirBooms)
{
    m_manager->CreateSimulationLogics();
    TBaseECUDeviceLogic *device = m_manager->GetDeviceLogic();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(m_manager->GetWheelSensor(), nullptr);
    ASSERT_NE(m_manager->GetECULogic(1), nullptr);
    // Two booms give logics 0 and 1 only.
    EXPECT_EQ(m_manager->GetECULogic(2), nullptr);
    EXPECT_EQ(m_manager->GetECULogic(1)->GetDeviceLogic(), device);

    EXPECT_EQ(m_manager->GetRateLogic(0)->GetECULogic(), m_manager->GetECULogic(0));
    EXPECT_EQ(m_manager->GetRateLogic(1)->GetECULogic(), m_manager->GetECULogic(1));
    // Boom 7 does not exist: the channel stays unattached.
    EXPECT_EQ(m_manager->GetRateLogic(2)->GetECULogic(), nullptr);
    EXPECT_EQ(m_manager->GetRateLogic(8)->GetECULogic(), m_manager->GetECULogic(1));
    EXPECT_EQ(m_manager->GetRateLogic(8)->GetDeviceLogic(), device);
    // Three channels give logics 0 to 2. Index 8 exists besides them, so the valid channel indexes
    // have a gap.
    EXPECT_EQ(m_manager->GetRateLogic(3), nullptr);
}

TEST_F(SimulationLogics, ChannelsWithoutDriveOrRateControlGetNoLogicButTheFirstAuxiliaryAlways)
{
    // A drive of -1 takes the logic from this channel alone, and channel 0 keeps its own.
    Set(ChannelDrive + 1, -1);
    m_manager->CreateSimulationLogics();
    EXPECT_NE(m_manager->GetRateLogic(0), nullptr);
    EXPECT_EQ(m_manager->GetRateLogic(1), nullptr);

    Set(ControlMode, 1);
    // Building again without deleting first replaces the earlier set: channel 0 had a logic a
    // moment ago and must have none now.
    m_manager->CreateSimulationLogics();
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(m_manager->GetRateLogic(channel), nullptr) << channel;
    EXPECT_NE(m_manager->GetRateLogic(8), nullptr);
}

TEST_F(SimulationLogics, BuildingTheSetUnderTheWriteLockTakesNoLockAgain)
{
    // Building, deleting and building again are run on another thread, and all three calls are
    // expected to return within ten seconds.
    auto built = std::async(std::launch::async, [this] {
        m_manager->CreateSimulationLogicsLocked();
        m_manager->DeleteSimulationLogicsLocked();
        m_manager->CreateSimulationLogicsLocked();
    });
    ASSERT_EQ(built.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(m_manager->GetRateLogic(0), nullptr);
}

TEST_F(SimulationLogics, AccessorsAnswerNullOutsideTheirTables)
{
    Set(9580, true);
    m_manager->CreateSimulationLogics();
    // The logics exist at this point, so null is the answer to the index and not to an empty set.
    for (int channel : {-1, 9, 17})
        EXPECT_EQ(m_manager->GetRateLogic(channel), nullptr) << channel;
    for (int boom : {-1, 6})
        EXPECT_EQ(m_manager->GetECULogic(boom), nullptr) << boom;
    m_manager->DeleteSimulationLogics();
    // Index 0 was valid before, so this shows that deleting also clears the stored pointers and no
    // getter returns a dead object.
    EXPECT_EQ(m_manager->GetRateLogic(0), nullptr);
    EXPECT_EQ(m_manager->GetDeviceLogic(), nullptr);
}

TEST_F(SimulationLogics, SimulatedSeederDeviceLogicIsCreatedOnce)
{
    // CreateSimulationLogics() hasn't been called. The getter makes this logic itself on first
    // use, and later calls return the same one.
    TBaseECUSeederDeviceLogic *first = m_manager->GetSeederDeviceLogic();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_manager->GetSeederDeviceLogic(), first);
    // Outside simulation the plug-in's, which there is none of.
    Set(Simulation, false);
    EXPECT_EQ(m_manager->GetSeederDeviceLogic(), nullptr);
    // Simulation is on again and the object was made earlier, but with implement type 0 the getter
    // still answers null.
    Set({{Simulation, true}, {ImplementType, 0}});
    EXPECT_EQ(m_manager->GetSeederDeviceLogic(), nullptr);
}

TEST_F(SimulationLogics, SimulatedSeederDeviceLogicIsOneForConcurrentReaders)
{
    // The vector has its full size before any thread starts, so the references stay valid, and
    // each thread writes only its own element.
    std::vector<TBaseECUSeederDeviceLogic *> seen(8, nullptr);
    std::vector<std::thread> readers;
    for (auto &result : seen)
        readers.emplace_back([this, &result] { result = m_manager->GetSeederDeviceLogic(); });
    // Results are read only after every thread has been joined.
    for (auto &reader : readers)
        reader.join();
    for (TBaseECUSeederDeviceLogic *logic : seen)
        EXPECT_EQ(logic, seen.front());
    EXPECT_NE(seen.front(), nullptr);
}

TEST_F(SimulationLogics, ChannelFollowsItsNewBoom)
{
    m_manager->CreateSimulationLogics();
    QSignalSpy mapping(m_manager.get(), &TFeatureManager::ChannelBoomMappingChanged);
    Set(ChannelBoom + 0, 1);
    m_manager->OnChannelBoomMappingChanged(EParamID(ChannelBoom + 0));
    // One signal in total for the parameter change and the slot call together.
    EXPECT_EQ(mapping.count(), 1);
    EXPECT_EQ(m_manager->GetRateLogic(0)->GetECULogic(), m_manager->GetECULogic(1));

    // A boom without logic leaves the channel where it was, and still tells.
    Set(ChannelBoom + 0, 5);
    m_manager->OnChannelBoomMappingChanged(EParamID(ChannelBoom + 0));
    EXPECT_EQ(mapping.count(), 2);
    EXPECT_EQ(m_manager->GetRateLogic(0)->GetECULogic(), m_manager->GetECULogic(1));
}

TEST_F(SimulationLogics, DisconnectingReleasesTheChannelsOnce)
{
    m_manager->CreateSimulationLogics();
    m_manager->CreateECUCommsThread();
    m_manager->StartECUCommsThread();
    // Starting a thread only requests it, so the test waits until it runs. Otherwise the later
    // check that it has stopped could pass without its ever having started.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_manager->IsCommsThreadRunning(); }));
    QSignalSpy disconnecting(m_manager.get(), &TFeatureManager::DisconnectingImplement);

    m_manager->DisconnectImplement();
    EXPECT_EQ(disconnecting.count(), 1);
    EXPECT_FALSE(m_manager->IsImplementConnected());
    // Disconnecting marks the logics as released but doesn't delete them, so they can still be
    // reached here.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_TRUE(m_manager->GetRateLogic(channel)->IsReleased()) << channel;
    // The first auxiliary channel is not one of the implement's channels.
    EXPECT_FALSE(m_manager->GetRateLogic(8)->IsReleased());
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return !m_manager->IsCommsThreadRunning(); }));

    // The implement is already disconnected, so the second call must not announce it again.
    m_manager->DisconnectImplement();
    EXPECT_EQ(disconnecting.count(), 1);
    m_manager->DeleteECUCommsThread();
}

TEST_F(SimulationLogics, ShutDownReleasesChannelsAndForgetsTheISOManager)
{
    // Declared before the manager that keeps a pointer to it, so it is destroyed after it.
    TISO_Manager iso;
    TPluginFeatureManager manager(&m_config, nullptr, &iso, m_features.get());
    manager.CreateSimulationLogics();
    QSignalSpy shuttingDown(&manager, &TFeatureManager::SystemShuttingDown);
    manager.PrepareShutDown();
    EXPECT_EQ(shuttingDown.count(), 1);
    EXPECT_EQ(manager.GetISOManager(), nullptr);
    EXPECT_TRUE(manager.GetRateLogic(0)->IsReleased());
    // The fixture's TearDown clears only its own manager, so the logics of this local one are
    // deleted here.
    manager.DeleteSimulationLogics();
}

TEST_F(FeatureManagerTest, CommsThreadLivesUntilDeleted)
{
    EXPECT_FALSE(m_manager->IsCommsThreadRunning());
    // Without a thread, quitting, waiting and starting must simply return, and starting must not
    // create one.
    m_manager->QuitECUCommsThread();
    m_manager->WaitECUCommsThread();
    m_manager->StartECUCommsThread();

    m_manager->CreateECUCommsThread();
    QThread *thread = m_manager->GetECUCommsThread();
    ASSERT_NE(thread, nullptr);
    m_manager->StartECUCommsThread();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_manager->IsCommsThreadRunning(); }));
    // QThread reports InheritPriority when start() was given no priority of its own.
    EXPECT_EQ(thread->priority(), QThread::InheritPriority);
    EXPECT_TRUE(TestSupport::WaitUntil([] { return HasThreadNamed(QStringLiteral("ECUCommsThread")); }));
    // Deleting a running thread ends it first.
    m_manager->DeleteECUCommsThread();
    EXPECT_EQ(m_manager->GetECUCommsThread(), nullptr);
    EXPECT_FALSE(m_manager->IsCommsThreadRunning());
    // QThread::wait() returns before the kernel has reaped the thread, so its /proc
    // entry may linger a moment.
    EXPECT_TRUE(TestSupport::WaitUntil([] { return !HasThreadNamed(QStringLiteral("ECUCommsThread")); }));
}

TEST_F(FeatureManagerTest, TarkelChannelConnectionNeedsTheISOManagersLink)
{
    EXPECT_EQ(m_manager->CreateTarkelChannelConnection(0), nullptr);
    // This manager does have an ISO manager, but a freshly built one with no link set up. The
    // object alone isn't enough to get a connection.
    TISO_Manager iso;
    TFeatureManager manager(&m_config, nullptr, &iso, m_features.get());
    Set(6807, QStringLiteral("A00086000C20FFFF"));
    EXPECT_EQ(manager.CreateTarkelChannelConnection(0), nullptr);
    EXPECT_EQ(manager.CreateTarkelChannelConnection(9), nullptr);
}

// The makers' controllers on the console's serial port, played by a pseudo-terminal
// that the console's COM port 2 leads to.
class PartnerConnection : public FeatureManagerTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
protected:
    void SetUp() override
    {
        FeatureManagerTest::SetUp();
        ASSERT_TRUE(m_terminal.IsValid());
        ASSERT_TRUE(QDir().mkpath(m_root.path() + QStringLiteral("/dev")));
        // COM ports count from 1 and the device names from 0, so port 2, set in the next line, is
        // ttyS1. The link leads from that name under the temporary root to the pseudo-terminal.
        ASSERT_TRUE(QFile::link(m_terminal.SlavePath(), m_root.path() + QStringLiteral("/dev/ttyS1")));
        Set({{12674, 2}, {7099, false}});
    }

    QTemporaryDir m_root;
    PseudoTerminal m_terminal;
};

// Speeds without a case of their own read as 19200, so a new speed among the test parameters needs
// a case here too.
speed_t Speed(int baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 57600: return B57600;
    default: return B19200;
    }
}

TEST_P(PartnerConnection, OpensThePortAtTheControllersSpeedInTheCommsThread)
{
    const int type = GetParam().first;
    const int baud = GetParam().second;
    // In force before the connection is made, so that the device path resolves under the temporary
    // root while this test runs.
    TestSupport::SystemRootGuard root(m_root.path());
    m_manager->SetLoadedControllerType(type);
    m_manager->CreateECUCommsThread();
    m_manager->StartECUCommsThread();

    TConnection *connection = m_manager->CreateKinletConnection();
    ASSERT_NE(connection, nullptr);
    TPort *port = connection->GetReadPort();
    // One port serves both directions, which is why it is deleted only once below.
    EXPECT_EQ(connection->GetWritePort(), port);
    // The port belongs to the communication thread and is opened there, so that thread has to be
    // running by now.
    EXPECT_EQ(port->thread(), m_manager->GetECUCommsThread());
    // Creating the connection also stores the chosen speed in this parameter.
    EXPECT_EQ(Get(12675).toInt(), baud);
    // Opening happens in the other thread. The terminal's speed means nothing until it is done, so
    // the wait comes before the comparison.
    EXPECT_TRUE(TestSupport::WaitUntil([port] { return port->IsOpen(); }));
    EXPECT_EQ(m_terminal.SlaveSpeed(), Speed(baud));

    // The thread has to be finished before the port is deleted, since a QObject must not be
    // destroyed from outside while its own thread may still be using it.
    m_manager->QuitECUCommsThread();
    m_manager->WaitECUCommsThread();
    delete port;
    delete connection;
    m_manager->DeleteECUCommsThread();
}

INSTANTIATE_TEST_SUITE_P(ControllerTypes, PartnerConnection,
                         ::testing::Values(std::make_pair(4, 9600), std::make_pair(5, 4800), std::make_pair(6, 57600),
                                           std::make_pair(7, 9600), std::make_pair(9, 4800),
                                           std::make_pair(12, 19200), std::make_pair(13, 9600)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // pair (4, 9600) becomes Type4_9600Baud.
                             return "Type" + std::to_string(info.param.first) + "_" + std::to_string(info.param.second)
                                 + "Baud";
                         });

TEST_F(FeatureManagerTest, PartnerConnectionSpeedIsZeroForOtherControllers)
{
    // These values lie outside the controller types tested above. A connection with a port is
    // still created for them, but the stored speed is 0.
    for (int type : {-1, 0, 3, 14}) {
        m_manager->SetLoadedControllerType(type);
        TConnection *connection = m_manager->CreateKinletConnection();
        EXPECT_EQ(Get(12675).toInt(), 0) << type;
        // The port is fetched through the connection, so it has to be deleted before it.
        delete connection->GetReadPort();
        delete connection;
    }
}

TEST_F(FeatureManagerTest, RelaysItsSignals)
{
    QSignalSpy brightness(m_manager.get(), &TFeatureManager::BrightnessChanged);
    m_manager->OnBrightnessChanged(42.5);
    ASSERT_EQ(brightness.count(), 1);
    EXPECT_EQ(brightness.at(0).at(0).toDouble(), 42.5);

    // QSignalSpy can record an argument only if its type is known to the meta-object system, so
    // the registration comes before the spy.
    qRegisterMetaType<EAreaCountersSetting>();
    QSignalSpy reset(m_manager.get(), &TFeatureManager::ResetJobRelatedData);
    m_manager->EmitResetJobRelatedData(EAreaCountersSetting(2));
    ASSERT_EQ(reset.count(), 1);
    EXPECT_EQ(reset.at(0).at(0).value<EAreaCountersSetting>(), EAreaCountersSetting(2));
}

} // namespace feature_manager_test
