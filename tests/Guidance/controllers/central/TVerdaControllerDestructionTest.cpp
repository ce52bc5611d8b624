/*
 * Checks what the controller's destructor deletes, in which order, and that threads end before the
 * objects they use. Qt members are observed through their destroyed signal, while other members
 * are swapped for probes whose destructors note a name in the same list. Each test arranges the
 * controller's public pointers, destroys the controller with m_Controller.reset() and then
 * examines what was recorded. The records are locals of the test, so the reset has to happen
 * inside the test body, while they still exist. The later tests skip the shut-down and look at
 * thread states at the moment an object goes.
 */
#include "ControllerConsole.h"

#include "TAlarmManager.h"
#include "TASCCoordinator.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TColorManager.h"
#include "TConnection.h"
#include "TControlledTrafficManager.h"
#include "TCropvaneThread.h"
#include "TDataLoader.h"
#include "TDiagnosticsManager.h"
#include "TEndOfRow.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutputSend.h"
#include "TGPSOutPutThread.h"
#include "TSteeringThread.h"
#include "TGuidanceCoordinator.h"
#include "THeadlandManager.h"
#include "TISO_Manager.h"
#include "TIdleSteeringLink.h"
#include "TJobCoordinator.h"
#include "TLightBar.h"
#include "TLoggingCoordinator.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TMasterSwitchViaConsole.h"
#include "TNitrovaManager.h"
#include "TQuillonAPI.h"
#include "TRadarFrequencyOutput.h"
#include "TRemoteAssistanceManager.h"
#include "TReverseSwitchViaConsole.h"
#include "TSceneCoordinator.h"
#include "TSmartRefillController.h"
#include "TSmartRefillManager.h"
#include "TSpeedManager.h"
#include "TVRCThread.h"
#include "TViewManager.h"
#include "TWatchdogCoordinator.h"
#include "TWeatherAPI.h"
#include "TWirelessNetworkManager.h"
#include "TWorkerThread.h"

#include <QPointer>
#include <QStringList>

namespace {

// What was deleted, in order, and whether the controller could still be reached then.
struct SDeletions
{
    // An object deleted twice or not at all shows here just as a wrong order does.
    QStringList names;
    // Written when the weather object goes; it stays false if that deletion never happens, so the
    // test fails in that case too.
    bool controllerReachableAtLast = false;
};

// Members that are no Qt objects are replaced by probes that record their deletion.
class TProbeConnection : public TConnection
{
public:
    // The name is kept as a bare pointer, so it must outlive the probe; the string literals passed
    // in do.
    TProbeConnection(SDeletions &deletions, const char *name)
        : TConnection(nullptr, nullptr), m_deletions(deletions), m_name(name) {}
    // The destructor is virtual in the base, so deleting through a TConnection pointer arrives
    // here. The name is noted before the base destructor runs.
    ~TProbeConnection() override { m_deletions.names.append(QLatin1String(m_name)); }

private:
    // A reference into the test's local record, which therefore has to outlive the probe.
    SDeletions &m_deletions;
    const char *m_name;
};

class TProbeEndOfRow : public TEndOfRow
{
public:
    explicit TProbeEndOfRow(SDeletions &deletions) : m_deletions(deletions) {}
    ~TProbeEndOfRow() override { m_deletions.names.append(QStringLiteral("endOfRow")); }

private:
    SDeletions &m_deletions;
};

class TProbeRadar : public TRadarFrequencyOutput
{
public:
    // Built without a connection: the probe is there to be deleted, not to put out a frequency.
    explicit TProbeRadar(SDeletions &deletions) : TRadarFrequencyOutput(nullptr), m_deletions(deletions) {}
    ~TProbeRadar() override { m_deletions.names.append(QStringLiteral("radarOutput")); }

private:
    SDeletions &m_deletions;
};

class TProbeSpeedManager : public TSpeedManager
{
public:
    explicit TProbeSpeedManager(SDeletions &deletions) : m_deletions(deletions) {}
    ~TProbeSpeedManager() override { m_deletions.names.append(QStringLiteral("speedManager")); }

private:
    SDeletions &m_deletions;
};

// The steering-controller link that is also the receiver: one object, two interfaces.
class TProbeSteeringReceiver : public QObject, public TIdleSteeringLink, public TGPSAPI
{
public:
    // Counts instead of naming, since the question is how often the object is deleted. The counter
    // belongs to the test and can still be read after the object has gone.
    explicit TProbeSteeringReceiver(int &deletions) : m_deletions(deletions) {}
    ~TProbeSteeringReceiver() override { ++m_deletions; }
    void SetupSBAS(const TCorrectionSettings &) override {}

private:
    int &m_deletions;
};

// Steering link without a receiver interface, for the case where steering and receiver are
// separate objects.
class TProbeSteering : public TIdleSteeringLink
{
public:
    explicit TProbeSteering(SDeletions &deletions) : m_deletions(deletions) {}
    ~TProbeSteering() override { m_deletions.names.append(QStringLiteral("steeringAPI")); }

private:
    SDeletions &m_deletions;
};

} // namespace

using TVerdaControllerDestruction = ControllerConsole;

TEST_F(TVerdaControllerDestruction, DeletesWhatItOwnsInItsOrder)
{
    // Has to be set before Build, because the controller is constructed under it.
    USE_MINI_VIEWS = true;
    TVerdaController &c = Build({0, 2, 22, 26, 44, 57, 60, 69, 92, 100}, {13, 96});
    SDeletions deletions;
    // QObject emits destroyed from its own destructor, after those of the derived classes have
    // run. An object that deletes another in its destructor is therefore listed after it. The
    // connection has no context object, so the lambda runs directly in the deleting thread and the
    // list is in true deletion order.
    const auto watch = [&deletions](QObject *object, const char *name) {
        ASSERT_NE(object, nullptr) << name;
        QObject::connect(object, &QObject::destroyed, [&deletions, name] {
            deletions.names.append(QLatin1String(name));
        });
    };
    // The member is taken by reference, so the controller's own pointer changes and the controller
    // becomes the owner of the probe. The original is deleted here, before the reset, and leaves
    // no entry in the list.
    const auto replace = [](auto *&member, auto *probe) {
        delete member;
        member = probe;
    };
    watch(c.m_diagnosticsManager, "diagnosticsManager");
    watch(c.m_workerThread, "workerThread");
    replace(c.m_receiverConnection, new TProbeConnection(deletions, "receiverConnection"));
    replace(c.m_gpsOutputConnection, new TProbeConnection(deletions, "gpsOutputConnection"));
    watch(c.m_isoManager, "isoManager");
    // value() gives a null pointer for a missing scene, which watch reports as a failure under
    // that name, where indexing would be undefined.
    watch(c.m_sceneCoordinators.value(0), "scene 0");
    watch(c.m_sceneCoordinators.value(1), "scene 1");
    watch(c.m_gpsCoordinator, "gpsCoordinator");
    watch(c.m_jobCoordinator, "jobCoordinator");
    watch(c.m_guidanceCoordinator, "guidanceCoordinator");
    watch(c.m_dataLoader, "dataLoader");
    watch(c.m_loggingCoordinator, "loggingCoordinator");
    watch(c.m_ascCoordinator, "ascCoordinator");
    watch(c.m_cropvaneThread, "cropvaneThread");
    replace(c.m_steeringConnection, new TProbeConnection(deletions, "steeringConnection"));
    watch(c.m_alarmManager, "alarmManager");
    watch(c.m_headlandManager, "headlandManager");
    watch(c.m_colorManager, "colorManager");
    watch(c.m_viewManager, "viewManager");
    replace(c.m_endOfRow, new TProbeEndOfRow(deletions));
    replace(c.m_radarOutput, new TProbeRadar(deletions));
    watch(c.m_featureManager, "featureManager");
    replace(c.m_speedManager, new TProbeSpeedManager(deletions));
    watch(c.m_brightnessController, "brightnessController");
    watch(c.m_masterSwitch, "masterSwitch");
    watch(c.m_reverseSwitch, "reverseSwitch");
    watch(c.m_controlledTrafficManager, "controlledTrafficManager");
    watch(c.m_cameraManager, "cameraManager");
    watch(c.m_mmiManager, "mmiManager");
    watch(c.m_mmiFunctionManager, "mmiFunctionManager");
    watch(c.m_remoteAssistanceManager, "remoteAssistanceManager");
    watch(c.m_wirelessNetworkManager, "wirelessNetworkManager");
    watch(c.m_smartRefillController, "smartRefillController");
    watch(c.m_smartRefillManager, "smartRefillManager");
    watch(c.m_nitrovaManager, "nitrovaManager");
    // Connected by hand, because besides the name it samples the global controller pointer. This
    // is the last expected deletion, so a pointer still set here was set during the earlier ones
    // as well.
    QObject::connect(c.m_weatherAPI, &QObject::destroyed, [&deletions] {
        deletions.names.append(QStringLiteral("weatherAPI"));
        deletions.controllerReachableAtLast = VerdaControllerPtr != nullptr;
    });
    // A steering interface that is not the receiver goes after the receiver objects.
    delete c.m_quillonAPI;
    // Cleared so that a later delete through this member does nothing; deleting the same object
    // twice would be undefined.
    c.m_quillonAPI = nullptr;
    c.m_otherGPSAPI = new TGPSOtherAPI;
    // Two members now point to one receiver, yet otherGPSAPI is expected once in the list.
    c.m_gpsAPI = c.m_otherGPSAPI;
    watch(c.m_otherGPSAPI, "otherGPSAPI");
    replace(c.m_steeringAPI, new TProbeSteering(deletions));
    c.m_stevraAPI = nullptr;

    // Runs the whole destructor before returning, so the list is complete on the next line.
    m_Controller.reset();

    // Some neighbours show the rule: the receiver object goes before the steering link, and the
    // steering link before the connection named after it. The weather object comes last.
    const QStringList expected = {
        "diagnosticsManager", "workerThread", "receiverConnection", "gpsOutputConnection", "isoManager",
        "scene 0", "scene 1", "gpsCoordinator", "jobCoordinator", "guidanceCoordinator", "dataLoader",
        "loggingCoordinator", "ascCoordinator", "cropvaneThread", "otherGPSAPI", "steeringAPI", "steeringConnection",
        "alarmManager", "headlandManager", "colorManager", "viewManager", "endOfRow", "radarOutput",
        "featureManager", "speedManager", "brightnessController", "masterSwitch", "reverseSwitch",
        "controlledTrafficManager", "cameraManager", "mmiManager", "mmiFunctionManager", "remoteAssistanceManager",
        "wirelessNetworkManager", "smartRefillController", "smartRefillManager", "nitrovaManager", "weatherAPI"};
    EXPECT_EQ(deletions.names, expected);
    EXPECT_TRUE(deletions.controllerReachableAtLast);
    // The global pointer was still set at the last deletion and is null once the destructor is
    // through.
    EXPECT_EQ(VerdaControllerPtr, nullptr);
}

TEST_F(TVerdaControllerDestruction, TheSteeringLinkThatIsAlsoTheReceiverIsDeletedOnce)
{
    TVerdaController &controller = Build({});
    int deletions = 0;
    auto *link = new TProbeSteeringReceiver(deletions);
    // Both members refer to the same object through different base classes, so the two pointers
    // can hold different addresses. A plain comparison of raw addresses would not reveal that they
    // share an owner; deleting through each would destroy the object twice.
    controller.m_steeringAPI = link;
    controller.m_gpsAPI = link;
    m_Controller.reset();
    EXPECT_EQ(deletions, 1);
}

// A controller whose start-up failed never ran its shut-down: its threads still run and
// are stopped before their objects go.
TEST_F(TVerdaControllerDestruction, ThreadsStillRunningAreStoppedFirst)
{
    TVerdaController &controller = Build({0}, {13}, 4);
    // These three asserts establish the precondition: without running threads the reset below
    // would prove nothing.
    ASSERT_TRUE(controller.m_workerThread->isRunning());
    ASSERT_TRUE(controller.m_cropvaneThread->isRunning());
    ASSERT_TRUE(controller.m_isoManager->isRunning());
    // The thread name searched for below is cut to 15 characters, the most Linux keeps of a thread
    // name.
    m_Controller.reset();
    // A thread that wait() saw finish still unwinds in the kernel for a moment and stays
    // listed meanwhile; one left running stays until the time-out.
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] { return !TestSupport::RunningThreadNames().contains(QStringLiteral("MainWorkerThrea")); }));
}

// The prescription-map thread reads the controller's alarms and ISO manager while it
// loads a job's maps: a controller that goes without a shut-down ends that thread before
// it deletes them.
TEST_F(TVerdaControllerDestruction, ThePrescriptionMapThreadEndsBeforeTheObjectsItReads)
{
    TVerdaController &controller = Build({11}, {11});
    controller.ConnectVRCThread(false);
    TVRCThread *prescriptions = controller.GetFeatureManager()->GetVRCThread();
    ASSERT_NE(prescriptions, nullptr);
    // Starting is asynchronous, so the test waits; a thread not yet running would make the final
    // check pass for the wrong reason.
    ASSERT_TRUE(TestSupport::WaitUntil([prescriptions] { return prescriptions->isRunning(); }));
    bool runningAtAlarmsDeletion = false;
    // QPointer turns null when its object is destroyed. If the thread object is already gone when
    // the alarm manager goes, the lambda reads false instead of following a dangling pointer.
    const QPointer<TVRCThread> thread(prescriptions);
    // The sample is taken while the alarm manager is being destroyed, the moment from which a
    // running thread could touch a deleted object.
    QObject::connect(controller.m_alarmManager, &QObject::destroyed, [&runningAtAlarmsDeletion, thread] {
        runningAtAlarmsDeletion = thread && thread->isRunning();
    });
    m_Controller.reset();
    EXPECT_FALSE(runningAtAlarmsDeletion);
}

// The steering link and the GPS output tick on timers in threads of their own: a controller
// that goes without a shut-down ends those loops before it deletes what lives in them, or
// a tick could reach a link being deleted.
TEST_F(TVerdaControllerDestruction, ObjectsOfTheSteeringAndOutputThreadsGoOnlyOnceTheirLoopsEnded)
{
    // The receiver choice 5 is needed twice, as a parameter and in the list of available
    // receivers, and both must be in place before Build reads them.
    m_Config.SetParam(EParamID(12570), 5, false);
    QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
    file.setValue(QStringLiteral("Receivers/Available"), QStringList({QStringLiteral("5")}));
    // QSettings may hold writes back; sync() puts them in the file, where another reader can find
    // them.
    file.sync();
    TVerdaController &controller = Build({0});
    QThread *steering = controller.m_steeringThread;
    ASSERT_NE(steering, nullptr);
    ASSERT_NE(controller.m_stevraAPI, nullptr);
    // An object's timer events are delivered in the thread it lives in, so this shows that the
    // link really ticks in the steering thread.
    ASSERT_EQ(controller.m_stevraAPI->thread(), steering);
    ASSERT_TRUE(TestSupport::WaitUntil([steering] { return steering->isRunning(); }));
    QStringList stillRunning;
    // The lambda keeps a plain pointer to the thread, so the QThread object must still exist when
    // the link is destroyed, even though its loop has to have ended.
    QObject::connect(controller.m_stevraAPI, &QObject::destroyed,
                     [&stillRunning, steering] {
                         if (steering->isRunning())
                             stillRunning.append(QStringLiteral("steering link"));
                     });
    // The output thread is checked when the build made one; otherwise the steering link alone is
    // tested.
    if (QThread *output = controller.m_gpsOutputThread) {
        QObject::connect(controller.m_gpsOutputSend, &QObject::destroyed, [&stillRunning, output] {
            if (output->isRunning())
                stillRunning.append(QStringLiteral("GPS output"));
        });
    }
    m_Controller.reset();
    // Joining the names makes a failure tell which object went too early; if both did, it reads
    // "steering link, GPS output".
    EXPECT_EQ(stillRunning.join(QStringLiteral(", ")).toStdString(), "");
}
