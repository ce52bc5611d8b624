/*
 * Constructs the controller under different features, settings and brand states and checks what
 * exists afterwards: managers, threads, sensors, D-Bus services, the start-up error code and the
 * task-data file. The table tests follow one path: prepare the configuration, call Build with the
 * available and the enabled features, then look at the controller's members. Settings such as the
 * mini-view switch, Console.ini or the active implement have to be in place before Build.
 * Resetting m_Controller ends the controller, so pointers into it must not be used afterwards. The
 * remote-view tests also need the private system bus, which a global test environment supplies.
 */
#include "ControllerConsole.h"

#include "PrivateBus.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TDiagnosticsManager.h"
#include "TSmartRefillController.h"
#include "TASCCoordinator.h"
#include "TFeatureManager.h"
#include "TGPSCoordinator.h"
#include "TISO_Manager.h"
#include "TMMIGuidanceFunctions.h"
#include "TNitrovaManager.h"
#include "TRemoteDataManager.h"
#include "TSceneCoordinator.h"
#include "TSensorIF.h"
#include "TSystemSettings.h"
#include "TVncClientThread.h"
#include "TWorkerThread.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QMetaType>
#include <QUrl>

namespace {

// Sixteen characters, one more than the kernel keeps, so the running thread shows up as
// "MainWorkerThrea".
const char MainWorkerThread[] = "MainWorkerThread";
// At 14 characters this name is kept whole, so the ISO thread test can also look for it uncut.
const char ISOEventThread[] = "ISOEventThread";

// The kernel keeps the first 15 bytes of a thread's name. A thread names itself first
// thing once it runs, so a thread just started is given a moment.
bool IsThreadRunning(const char *name)
{
    return TestSupport::WaitUntil(
        [name] { return TestSupport::RunningThreadNames().contains(QString::fromLatin1(name).left(15)); }, 2000);
}

} // namespace

using TVerdaControllerConstruction = ControllerConsole;

// Turns features on in groups and expects the parts of just those groups. The first case, with
// nothing on, shows which parts depend on no feature. Enabling 15 brings the function manager
// without the guidance functions, while 0 and 44 together bring both and the m_mmiManager as well.
TEST_F(TVerdaControllerConstruction, TheFeaturesDecideWhatIsCreated)
{
    const struct
    {
        const char *what;
        std::set<int> available;
        std::set<int> enabled;
        bool miniViews;
        bool core;
        bool functionManager;
        bool guidanceFunctions;
        bool hardKeys;
        bool cameras;
        bool weather;
        bool headland;
        bool smartRefill;
        bool radar;
        bool wireless;
        bool remoteAssistance;
    } cases[] = {
        {"nothing", {}, {}, false, false, false, false, false, false, false, false, false, false, false, false},
        {"core console", {0}, {}, false, true, false, false, false, false, false, false, false, false, false, false},
        {"mini views", {0}, {}, true, true, false, false, false, false, false, false, false, false, false, false},
        {"hard keys", {0, 44}, {}, false, true, true, true, true, false, false, false, false, false, false, false},
        {"virtual terminal", {}, {15}, false, false, true, false, false, false, false, false, false, false, false,
         false},
        {"the rest", {22, 26, 57, 60, 69, 92, 100}, {}, false, false, false, false, false, true, true, true, true,
         true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // This switch is a global and no argument of Build, so it has to be set first; the third
        // case differs from the second in it alone.
        USE_MINI_VIEWS = c.miniViews;
        TVerdaController &controller = Build(c.available, c.enabled);
        EXPECT_EQ(VerdaControllerPtr, &controller);
        EXPECT_FALSE(controller.HasStartupFailure()) << controller.GetStartupErrorCode();
        ASSERT_NE(controller.m_workerThread, nullptr);
        EXPECT_TRUE(controller.m_workerThread->isRunning());
        EXPECT_TRUE(IsThreadRunning(MainWorkerThread));
        // The parts have unrelated types, so they are cast to void pointers to fit one list. They
        // are expected in all six cases, even with no feature on.
        for (const void *always :
             {(void *)controller.m_alarmManager, (void *)controller.m_jobCoordinator,
              (void *)controller.m_guidanceCoordinator, (void *)controller.m_loggingCoordinator,
              (void *)controller.m_dataLoader, (void *)controller.m_watchdogCoordinator,
              (void *)controller.m_endOfRow, (void *)controller.m_masterSwitch, (void *)controller.m_reverseSwitch,
              (void *)controller.m_controlledTrafficManager, (void *)controller.m_diagnosticsManager,
              (void *)controller.m_brightnessController, (void *)controller.m_colorManager,
              (void *)controller.m_viewManager, (void *)controller.m_isoManager,
              (void *)controller.m_featureManager, (void *)controller.m_speedManager,
              (void *)controller.m_delayTaskStopTimer})
            EXPECT_NE(always, nullptr);
        EXPECT_EQ(controller.m_gpsCoordinator != nullptr, c.core);
        EXPECT_EQ(controller.m_ascCoordinator != nullptr, c.core);
        // Asked for an index that has no coordinator, the controller must answer null: both calls
        // do so without feature 0, and the second does with mini views off.
        EXPECT_EQ(controller.GetSceneCoordinator(0) != nullptr, c.core);
        EXPECT_EQ(controller.GetSceneCoordinator(1) != nullptr, c.core && c.miniViews);
        EXPECT_EQ(controller.m_sceneCoordinators.size(), c.core ? (c.miniViews ? 2 : 1) : 0);
        EXPECT_EQ(controller.m_mmiFunctionManager != nullptr, c.functionManager);
        EXPECT_EQ(controller.m_mmiGuidanceFunctions != nullptr, c.guidanceFunctions);
        if (controller.m_mmiGuidanceFunctions) {
            EXPECT_EQ(controller.m_mmiGuidanceFunctions->GetFunctionManager(), controller.m_mmiFunctionManager);
        }
        EXPECT_EQ(controller.m_mmiManager != nullptr, c.hardKeys);
        EXPECT_EQ(controller.m_cameraManager != nullptr, c.cameras);
        EXPECT_EQ(controller.m_weatherAPI != nullptr, c.weather);
        EXPECT_EQ(controller.m_headlandManager != nullptr, c.headland);
        EXPECT_EQ(controller.m_smartRefillController != nullptr, c.smartRefill);
        EXPECT_EQ(controller.m_smartRefillManager != nullptr, c.smartRefill);
        EXPECT_EQ(controller.m_radarOutput != nullptr, c.radar);
        EXPECT_EQ(controller.m_wirelessNetworkManager != nullptr, c.wireless);
        EXPECT_EQ(controller.m_remoteAssistanceManager != nullptr, c.remoteAssistance);
        // These three stay null in all six cases, as none has feature 93 or 75 or sets the light
        // bar entry of Console.ini; tests further down do.
        EXPECT_EQ(controller.m_remoteViewManager, nullptr);
        EXPECT_EQ(controller.m_remoteViewClient, nullptr);
        EXPECT_EQ(controller.m_lightBar, nullptr);
        if (controller.m_smartRefillController) {
            // An object's thread decides where its queued slots run, so the refill controller and
            // the diagnostics manager handle their events one after the other, not at once.
            EXPECT_EQ(controller.m_smartRefillController->thread(), controller.m_diagnosticsManager->thread());
        }
    }
    m_Controller.reset();
    // The global pointer must be null again once the controller is gone, or code that tests it
    // would go on to a deleted object.
    EXPECT_EQ(VerdaControllerPtr, nullptr);
}

// A queued signal between threads copies its arguments through Qt's meta-type system, which looks
// the types up by the names written in the signal. With a name unknown there, Qt refuses the
// queued connection with just a warning at run time, so the exact spelling counts.
TEST_F(TVerdaControllerConstruction, TheValueTypesThatCrossThreadsAreRegisteredByName)
{
    Build({});
    for (const char *name :
         {"QVector<TSectionControlChannelInfo>", "QVector<TRateControlChannelInfo>", "TPolygon", "QVector<TSwathInfo>",
          "EGuidanceMode", "TImplementInfo", "QList<TImplementInfo>"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

TEST_F(TVerdaControllerConstruction, TheLightBarFollowsTheConsole)
{
    QSettings console(m_Drive.filePath(QStringLiteral("Console.ini")), QSettings::IniFormat);
    console.setValue(QStringLiteral("Console/Lightbar"), true);
    // QSettings may put off writing until later; sync puts the entry into the file now, so that it
    // is there when the controller is built.
    console.sync();
    EXPECT_NE(Build({}).m_lightBar, nullptr);
}

// The ISO manager's thread runs unless the active implement has no controller (6565 is
// 2) and nothing else needs the bus.
TEST_F(TVerdaControllerConstruction, TheISOThreadRunsWhileTheBusIsNeeded)
{
    // Types 0 and 1 run the thread with no feature enabled. With type 2 it stays off, and any one
    // of 23, 44, 15, 96 or 61 is enough to bring it back.
    const struct
    {
        int controllerType;
        std::set<int> enabled;
        bool running;
    } cases[] = {
        {0, {}, true}, {1, {}, true}, {2, {}, false}, {2, {23}, true},
        {2, {44}, true}, {2, {15}, true}, {2, {96}, true}, {2, {61}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "controller type " << c.controllerType << ", " << c.enabled.size()
                                        << " enabled");
        ActivateImplement(QStringLiteral("Sprayer"), {{6565, c.controllerType}});
        TVerdaController &controller = Build({}, c.enabled);
        // The manager object itself exists either way, as the first test shows; what varies is
        // whether its thread was started.
        EXPECT_EQ(controller.m_isoManager->isRunning(), c.running);
        if (c.running) {
            EXPECT_TRUE(IsThreadRunning(ISOEventThread));
        } else {
            // The case before stopped its thread a moment ago: it may still unwind in the kernel.
            EXPECT_TRUE(TestSupport::WaitUntil(
                [] { return !TestSupport::RunningThreadNames().contains(QLatin1String(ISOEventThread)); }));
        }
        m_Controller.reset();
    }
}

// Feature 96 alone brings the sensor held in m_nitrovaManager, and 97 alone brings one of kind 1.
// With both enabled neither is there.
TEST_F(TVerdaControllerConstruction, TheCropSensorFollowsFeatures96And97)
{
    const struct
    {
        std::set<int> enabled;
        bool nitrova;
        int yara;
    } cases[] = {
        {{}, false, 0},
        {{96}, true, 0},
        {{97}, false, 1},
        {{96, 97}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.enabled.size());
        // Feature 93 is available in all four cases, since the rate sent further down comes from
        // m_remoteDataManager.
        TVerdaController &controller = Build({93}, c.enabled);
        EXPECT_EQ(controller.m_nitrovaManager != nullptr, c.nitrova);
        TFeatureManager *features = controller.m_featureManager;
        // At most one sensor is expected, which is why index 0 is enough below. For {97} nitrova
        // is false and the count is yara, 1; for {96, 97} it is 0.
        EXPECT_EQ(features->GetSensorCount(), c.nitrova ? 1 : c.yara);
        if (controller.m_nitrovaManager) {
            EXPECT_EQ(controller.m_nitrovaManager->thread(), controller.m_isoManager->thread());
            EXPECT_TRUE(controller.m_nitrovaManager->IsEnabled());
            EXPECT_EQ(features->GetSensor(0), controller.m_nitrovaManager);
        }
        if (c.yara) {
            TSensorIF *yara = features->GetSensor(0);
            ASSERT_NE(yara, nullptr);
            EXPECT_EQ(yara->GetSensorKind(), 1);
            EXPECT_EQ(yara->thread(), controller.m_diagnosticsManager->thread());
            emit controller.m_remoteDataManager->RemoteDataSetApplicationRate(42.5);
            // The sensor may take the signal later in its own thread, so the value is polled. 42.5
            // has an exact float form, so comparing with == holds after the conversion.
            EXPECT_TRUE(TestSupport::WaitUntil([yara] { return yara->GetValue(0) == 42.5f; }));
        }
        m_Controller.reset();
    }
}

// Statuses 0 to 3 let the start-up go on, and 2 triggers the NVRAM alarm besides. Statuses 4 to 7
// record the codes 12, 13, 11 and 11; the controller object is built all the same, so the code can
// be read from it.
TEST_F(TVerdaControllerConstruction, TheBrandStatusStopsOrWarns)
{
    const struct
    {
        int status;
        int code;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 12}, {5, 13}, {6, 11}, {7, 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        m_Config.SetParam(EParamID(13401), true, false);
        // The log may hold entries of earlier cases, so the test counts what this one adds.
        const int startsBefore = LogMessages(QStringLiteral("TVerdaController::Start")).size();
        TVerdaController &controller = Build({}, {}, c.status);
        EXPECT_EQ(controller.GetStartupErrorCode(), c.code);
        EXPECT_EQ(controller.HasStartupFailure(), c.code != 0);
        ASSERT_NE(controller.m_nvramFaultAlarm, nullptr);
        EXPECT_EQ(controller.m_nvramFaultAlarm->IsAlarmTriggered(), c.status == 2);
        // Start logs its first entry; a recorded failure skips it.
        EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::Start")).size() - startsBefore, c.code ? 0 : 1);
        m_Controller.reset();
    }
}

TEST_F(TVerdaControllerConstruction, TheDelayedTaskStopTimerWaitsForItsInterval)
{
    TVerdaController &controller = Build({});
    // As a child of the controller the timer is deleted with it. It is created idle and runs once
    // something starts it.
    EXPECT_EQ(controller.m_delayTaskStopTimer->parent(), &controller);
    EXPECT_FALSE(controller.m_delayTaskStopTimer->isActive());
}

// The remote-view services on a system bus of the test program's own. The program
// reaches the system bus through one connection, made on first use, so the private bus
// stands for it before any test touches it.
constexpr char RemoteViewSuite[] = "TVerdaControllerRemoteView";
::testing::Environment *const RemoteViewBus =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment({QLatin1String(RemoteViewSuite)}));

class TVerdaControllerRemoteView : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        ASSERT_FALSE(SystemBusEnvironment::Address().isEmpty());
    }

    // A second connection to the same bus, as a remote client sees it.
    QDBusConnection Client()
    {
        // Qt keeps connections by name, so calling this again gives the same connection until
        // disconnectFromBus drops "client". The tests do that at their end, so that the next one
        // does not inherit the connection and the service names it holds.
        return QDBusConnection::connectToBus(SystemBusEnvironment::Address(), QStringLiteral("client"));
    }
};

TEST_F(TVerdaControllerRemoteView, TheFourServicesAreOnTheSystemBus)
{
    TVerdaController &controller = Build({93, 75});
    EXPECT_FALSE(controller.HasStartupFailure());
    ASSERT_NE(controller.m_remoteViewClient, nullptr);
    // The remote view's server of the setting: the test program's own, not the fixed one.
    const QUrl server(TSystemSettings::GetRemoteViewServer());
    EXPECT_EQ(controller.m_remoteViewClient->GetHost(), server.host());
    EXPECT_EQ(controller.m_remoteViewClient->GetPort(), server.port());
    QDBusConnection client = Client();
    ASSERT_TRUE(client.isConnected());
    for (const char *name : {"RemoteView", "RemoteData", "RemoteViewECU", "RemoteViewCamera"}) {
        const QString service = QStringLiteral("com.belvor.%1").arg(QLatin1String(name));
        EXPECT_TRUE(client.interface()->isServiceRegistered(service).value()) << name;
        // The object's path lies under "/com/belvor" of its service. The controller
        // answers from the GUI thread, which must go on serving events meanwhile.
        const QDBusMessage introspect =
            QDBusMessage::createMethodCall(service, QStringLiteral("/com/belvor"),
                                           QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                           QStringLiteral("Introspect"));
        QDBusPendingCall reply = client.asyncCall(introspect);
        ASSERT_TRUE(TestSupport::WaitUntil([&reply] { return reply.isFinished(); })) << name;
        ASSERT_FALSE(reply.isError()) << name;
        // Introspecting the parent path lists its children as nodes. The closing quote is part of
        // the search, so "RemoteView" does not count as found when just "RemoteViewECU" is there.
        EXPECT_TRUE(reply.reply().arguments().value(0).toString().contains(
            QStringLiteral("<node name=\"%1\"/>").arg(QLatin1String(name))))
            << name;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

TEST_F(TVerdaControllerRemoteView, ACameraServiceThatCannotBeRegisteredStopsTheStartUp)
{
    QDBusConnection other = Client();
    // A bus name has one owner at a time. Taken here before Build, it is refused to the
    // controller, which then records code 14.
    ASSERT_TRUE(other.registerService(QStringLiteral("com.belvor.RemoteViewCamera")));
    TVerdaController &controller = Build({0, 93});
    EXPECT_TRUE(controller.HasStartupFailure());
    EXPECT_EQ(controller.GetStartupErrorCode(), 14);
    // Initialize still gets as far as its log entry; the failure shows in Start, which logs
    // nothing.
    EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::Initialize")), QStringList({"Initialised"}));
    EXPECT_TRUE(LogMessages(QStringLiteral("TVerdaController::Start")).isEmpty());
    // The other services are there all the same.
    EXPECT_TRUE(other.interface()->isServiceRegistered(QStringLiteral("com.belvor.RemoteData")).value());
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

// Here the taken name is RemoteData: the start-up goes on, and the manager object exists although
// its service name belongs to another connection.
TEST_F(TVerdaControllerRemoteView, TheOtherServicesFailingDoNotStopTheStartUp)
{
    QDBusConnection other = Client();
    ASSERT_TRUE(other.registerService(QStringLiteral("com.belvor.RemoteData")));
    TVerdaController &controller = Build({93});
    EXPECT_FALSE(controller.HasStartupFailure());
    EXPECT_NE(controller.m_remoteDataManager, nullptr);
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
}

// The task controller always has a task-data file: the internal one with task data,
// else a fresh one in a folder of the console's own inside the temporary folder.
TEST_F(TVerdaControllerConstruction, TheTaskControllerGetsItsTaskDataFile)
{
    // The fixture keeps the controller after this statement, so the file is still there for the
    // checks that follow; it disappears with the controller at the reset below.
    const QString ownFile = Build({}).m_isoManager->GetTaskDataPath();
    EXPECT_TRUE(ownFile.endsWith(QLatin1Char('/') + TSystemSettings::TaskDataXml));
    EXPECT_TRUE(ownFile.startsWith(m_Temp.path() + QLatin1Char('/')));
    // The check before would also accept a file lying right in the temporary folder; this one asks
    // for a folder in between.
    EXPECT_NE(QFileInfo(ownFile).absolutePath(), m_Temp.path());
    EXPECT_TRUE(QFileInfo::exists(ownFile));
    m_Controller.reset();
    EXPECT_FALSE(QFileInfo::exists(ownFile));

    TVerdaController &withTaskData = Build({}, {61});
    EXPECT_EQ(withTaskData.m_isoManager->GetTaskDataPath(),
              m_Drive.filePath(TSystemSettings::TaskDataDir + QLatin1Char('/') + TSystemSettings::TaskDataXml));
    EXPECT_TRUE(QFileInfo::exists(withTaskData.m_isoManager->GetTaskDataPath()));
    EXPECT_EQ(TSystemSettingsProxy().GetCFFRoot(), TSystemSettings::TaskDataCffParentDir);
}
