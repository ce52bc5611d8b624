/*
 * Turns device, controller, job and window signals into alarms, message dialogs, master switch
 * changes and coded program exits. Construction builds the alarms and dialogs. SetUp then ties the
 * manager to the controller objects and starts a repeating check, while ConnectWindows links the
 * screens and so needs them to exist already. An external switch-on is held in m_ExtMasterSwitch
 * until the legal notice, the job and the controller allow it, and several handlers retry it.
 * Confirmed restarts, upgrades and fatal errors all leave through ShutDownAndExit, whose code
 * tells the start-up environment what to do next.
 */
#include "TVerdaEventManager.h"

#include "AppNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureManagerParams.h"
#include "TExportCrashReportsDialog.h"
#include "TVerdaApplicationShared.h"

#include "EFeature.h"
#include "RecordingStorage.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAlarmWidget.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoomGroupSelector.h"
#include "TBrightnessMessageDialog.h"
#include "TConfigManager.h"
#include "TEditItem.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGuidelineController.h"
#include "TImplementSoundEventManager.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TLLAdapter.h"
#include "TMasterSwitchViaConsole.h"
#include "TRegionSettingsProxy.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaApplication.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int CheckInterval = 1000;
constexpr int SoundInterval = 500;
constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature OnlineDataFeature = EFeature(13);
constexpr EParamID UnitSystemParam = EParamID(12756);
// This one number goes to both the user log and the trouble codes for every fatal start-up
// failure. Which failure it was shows only in the text sent along with it.
constexpr int FatalErrorCode = 20000;
constexpr int BrightnessShownFor = 600;

// Windows the manager listens to or opens, by screen id.
constexpr int GPSReceiverScreen = 83;
constexpr int EnvironmentScreen = 76;
constexpr int ConsoleFeatureScreen = 89;

// The master status window was opened for a switch-on that could not be honoured, and
// neither a switch-off nor a switch-on that went through has followed. It outlives the
// windows, so that rebuilt screens do not bring the window back for the same switch-on.
bool MasterStatusShown = false;
// The manager itself put the master status window up for a switch-on it could not put
// through. Once that switch-on has gone through, the window has said all it had to say
// and the manager takes it down again: left up, it covered every window opened after it.
bool MasterStatusRaised = false;

// Whoever opens the window on the manager's behalf must go through here. Shown directly, it would
// leave MasterStatusRaised false, and LowerRaisedMasterStatus would then never take it down.
void RaiseMasterStatus(TWindow *status)
{
    status->ShowWindow(false);
    MasterStatusRaised = true;
}

// Hides the master status window only if RaiseMasterStatus put it up. A window opened in another
// way leaves the flag false and stays where it is.
void LowerRaisedMasterStatus()
{
    if (!MasterStatusRaised)
        return;
    // The flag is cleared before the window is looked up, so the raise counts as answered even if
    // the screen no longer exists or was already put away by hand.
    MasterStatusRaised = false;
    TWindow *status = TScreenNavigator::GetScreen(VerdaApplicationShared::MasterStatusScreen);
    if (status && status->isVisible())
        status->HideWindow();
}

// Receiver types, by their number in parameter 12570.
constexpr int IntegratedSteeringReceiver = 2;
constexpr int IntegratedSteeringReceiverWithBootloader = 5;

// Exit codes the start-up environment acts on.
constexpr int PowerDownCode = 2;
constexpr int RestartCode = 3;
constexpr int IntegratedReceiverUpgradeCode = 4;
constexpr int IntegratedReceiverRecoveryCode = 5;
constexpr int QuillonUpgradeCode = 7;
constexpr int QuillonRecoveryCode = 8;
constexpr int TouchscreenRecalibrationCode = 9;
constexpr int TouchscreenSensitivityCode = 10;
constexpr int BootloaderUpgradeCode = 12;
constexpr int ReceiverNotReadyCode = 13;
constexpr int ReceiverUpgradeCode = 18;
constexpr int ConsoleSoftwareUpgradeCode = 19;
// Stands for receiver types that have no upgrade path. FirmwareUpgradeWarning returns early for
// the same types, so no confirmation dialog is opened for them there.
constexpr int NoUpgradeCode = 0;

// Chooses the exit code from the receiver type and from whether the receiver answers at this
// moment. A missing controller counts as a receiver that does not answer. For example, a Quillon
// receiver that is ready gives 7, and a silent one gives 8.
int FirmwareUpgradeCode(int receiverType)
{
    const TVerdaController *controller = VerdaControllerPtr;
    switch (receiverType) {
    case IntegratedSteeringReceiver:
        return controller && controller->IsIntegratedSteeringReceiver(true) ? IntegratedReceiverUpgradeCode
                                                                            : IntegratedReceiverRecoveryCode;
    case QuillonReceiver:
        return controller && controller->IsQuillonReceiverReady() ? QuillonUpgradeCode : QuillonRecoveryCode;
    case IntegratedSteeringReceiverWithBootloader:
        // Readiness is settled before the bootloader is asked about, because the next line uses
        // the controller without a null check. A silent receiver of this type ends with code 13.
        if (!controller || !controller->IsIntegratedSteeringReceiver(true))
            return ReceiverNotReadyCode;
        return controller->IsReceiverBootloaderOutdated() ? ReceiverUpgradeCode : BootloaderUpgradeCode;
    default:
        return NoUpgradeCode;
    }
}

} // namespace

// The dialogs are built once as members without a parent and reused for each event. Some start
// with an empty or provisional text, which the handler that shows them fills in first. The alarms
// and the boom group selector are made in the body, and the alarms go to the alarm manager from
// there.
TVerdaEventManager::TVerdaEventManager(TAppFeatures *features)
    : TConsoleEvents(nullptr)
    , m_CheckTimer(this)
    , m_FatalErrorDialog(nullptr, tr("Fatal Error"),
                         tr("An unrecoverable error has occurred. Press the OK button to shut down the console."),
                         TMessageDialog::OkDialog, false, QPixmap())
    , m_FirmwareUpgradeDialog(nullptr, tr("Firmware Upgrade"), QString(), TMessageDialog::OkCancelDialog, false,
                              QPixmap())
    , m_UpgradeWarningDialog(nullptr, tr("WARNING"),
                             tr("Do not turn off power while upgrade is applied. System will restart automatically "
                                "(in approximately 5 minutes). Press OK to begin."),
                             TMessageDialog::OkDialog, false, QPixmap())
    , m_NotRespondingDialog(nullptr, tr("WARNING"),
                            tr("%1 is not responding. Please press OK and then power-cycle the %1 within 15 seconds "
                               "to start the upgrade."),
                            TMessageDialog::OkDialog, false, QPixmap())
    , m_FirmwareUpgradeFailedDialog(nullptr, tr("Firmware Upgrade Failed"), QString(), TMessageDialog::OkDialog,
                                    false, QPixmap())
    , m_OAFLoadFailedDialog(nullptr, tr("OAF Load Failed"), QString(), TMessageDialog::OkDialog, false, QPixmap())
    , m_PointBTooCloseDialog(nullptr, tr("Too Close To Point A"), QString(), TMessageDialog::OkDialog, false,
                             QPixmap())
    , m_CorrectionSourceDialog(nullptr, tr("WARNING"),
                               tr("The selected correction source is not supported by the current receiver "
                                  "configuration."),
                               TMessageDialog::OkDialog, false, QPixmap())
    , m_UnsupportedReceiverDialog(nullptr, tr("Unsupported receiver"), tr("Unsupported receiver detected."),
                                  TMessageDialog::OkDialog, false, QPixmap())
    , m_TaskControllerDialog(nullptr, tr("Task Controller"), tr("Please wait while the current task is saved."),
                             TMessageDialog::NoticeDialog, false, QPixmap())
    , m_SystemRecoveryDialog(nullptr, tr("System Recovery"),
                             tr("The system has recovered from an error and has unloaded all active items (Jobs, "
                                "Implements, Boundaries, etc.). These can be reloaded as usual."),
                             TMessageDialog::OkDialog, false, QPixmap())
    , m_ExportCrashReportsDialog(std::make_unique<TExportCrashReportsDialog>(nullptr))
    , m_Features(features)
{
    // The ISOBUS thread's answers arrive queued.
    qRegisterMetaType<Implement_control::ECU *>("Implement_control::ECU*");
    // A queued connection copies its arguments, and Qt can only do that for types it knows by
    // name. Without these registrations such a connection drops the signal and prints only a
    // run-time warning.
    qRegisterMetaType<SIsoEcuSummary>("SIsoEcuSummary");
    qRegisterMetaType<QList<TImplementInfo>>("QList<TImplementInfo>");
    // Must come before the loop below, since CreationOrder reads the alarm members that this call
    // fills.
    CreateAlarms();
    m_BrightnessDialog = new TBrightnessMessageDialog(nullptr);
    TEditItem item;
    item.ShowUnits = true;
    item.ShowLimits = true;
    m_BoomGroupSelector = new TBoomGroupSelector(MainScreen, item);
    TVerdaController *controller = VerdaControllerPtr;
    // The alarms exist in any case, but they are handed over only with an alarm manager and the
    // core feature present. Otherwise they keep no parent, which is how the destructor recognises
    // the ones it has to delete.
    if (controller && controller->m_alarmManager && m_Features && m_Features->IsAvailable(CoreFeature)) {
        for (TAlarm *alarm : CreationOrder())
            controller->m_alarmManager->AddAlarm(alarm);
    }
    // A recording that can no longer be stored is alarmed with its first failed write.
    RecordingStorage::SetFailureListener(this, [this] {
        // The check is posted to this object's own event loop, so it runs after the failing write
        // has returned and in the manager's thread, whichever thread did the writing. If the
        // manager is destroyed first, Qt drops the posted call.
        QMetaObject::invokeMethod(this, [this] { CheckStorageAndMemory(); }, Qt::QueuedConnection);
    });
}

TVerdaEventManager::~TVerdaEventManager()
{
    // The listener holds a pointer to this object, so it is taken off before anything else is torn
    // down. A write failing later would otherwise call into a destroyed manager.
    RecordingStorage::RemoveFailureListener(this);
    // Alarms the alarm manager took belong to it; the others are still this manager's.
    for (TAlarm *alarm : CreationOrder()) {
        if (!alarm->parent())
            delete alarm;
    }
    // Created without a parent, so no widget deletes it and the manager has to.
    delete m_BrightnessDialog;
    // Screens rebuilt make a new manager; its selector replaces this one.
    delete m_BoomGroupSelector;
}

// One list serves both the handover to the alarm manager and the cleanup in the destructor. An
// alarm added to the table in CreateAlarms must be added here too, or it is neither registered nor
// deleted. The order here is the order in which the alarm manager receives them.
QList<TAlarm *> TVerdaEventManager::CreationOrder() const
{
    return {m_NoGPSAlarm,
            m_DriftCorrectionAlarm,
            m_NoGPSTimeAlarm,
            m_ParametersMismatchAlarm,
            m_SteeringProfileMismatchAlarm,
            m_InvalidVehicleProfileAlarm,
            m_ReceiverDisconnectedAlarm,
            m_SteeringRestartAlarm,
            m_LowResourcesAlarm,
            m_ResourcesExhaustedAlarm,
            m_ExclusionMapDistantAlarm,
            m_PrescriptionMapDistantAlarm,
            m_FieldUnloadedAlarm};
}

// Builds all the alarms from one table, so that a new one needs a member, a row here and an entry
// in CreationOrder. Only creation happens here; registering them is left to the constructor.
void TVerdaEventManager::CreateAlarms()
{
    struct SAlarmRow
    {
        // A pointer to member lets each row say which field of the manager receives its alarm. The
        // loop can then fill them all without a branch for each one.
        TAlarm *TVerdaEventManager::*member;
        int id;
        // The short name is kept untranslated and only marked for the translation tools. The loop
        // looks it up in the TAlarm context, while the long text is already translated in this
        // class's own context when the row is built.
        const char *name;
        int priority;
        int component;
        int troubleCode;
        int severity;
        QString longText;
        bool setupButton;
    };
    const SAlarmRow rows[] = {
        {&TVerdaEventManager::m_NoGPSAlarm, 13018, QT_TRANSLATE_NOOP("TAlarm", "No GPS"), 2, 1, 30404, 1,
         tr("A GPS signal has not yet been detected. Check your connections, or continue to wait for a signal."),
         false},
        {&TVerdaEventManager::m_DriftCorrectionAlarm, 13027, QT_TRANSLATE_NOOP("TAlarm", "Applying GPS drift correction"),
         4, 1, 30408, 2, QString(), false},
        {&TVerdaEventManager::m_NoGPSTimeAlarm, 13015, QT_TRANSLATE_NOOP("TAlarm", "No GPS Time"), 2, 1, 30405, 1,
         tr("Your GPS receiver does not appear to be sending Time and Date information. Please contact your dealer "
            "to make sure that your device is set to send ZDA NMEA sentences."),
         false},
        {&TVerdaEventManager::m_ParametersMismatchAlarm, 13033, QT_TRANSLATE_NOOP("TAlarm", "Parameters Mismatch"), 2, 2,
         40004, 1,
         tr("The vehicle geometry parameters do not match the geometry configuration in the steering system. Please "
            "ensure the geometry in the vehicle geometry screen is correct or load a different vehicle profile."),
         false},
        {&TVerdaEventManager::m_SteeringProfileMismatchAlarm, 13036,
         QT_TRANSLATE_NOOP("TAlarm", "Steering Profile Mismatch"), 2, 2, 40005, 1,
         tr("The parameters in your vehicle profile do not match the vehicle configuration in the steering subsystem "
            "system. Please select the correct vehicle profile for this vehicle."),
         false},
        {&TVerdaEventManager::m_InvalidVehicleProfileAlarm, 13039, QT_TRANSLATE_NOOP("TAlarm", "Invalid Vehicle Profile"),
         2, 2, 40006, 1,
         tr("The selected vehicle profile contains invalid parameters. Please create a new vehicle profile or contact "
            "your dealer for assistance."),
         false},
        {&TVerdaEventManager::m_ReceiverDisconnectedAlarm, 13045, QT_TRANSLATE_NOOP("TAlarm", "Receiver Disconnected"), 2,
         3, 30406, 1, tr("The Sable receiver is not responding. Please check the connections."), false},
        {&TVerdaEventManager::m_SteeringRestartAlarm, 13048,
         QT_TRANSLATE_NOOP("TAlarm", "Steering Sub-System Restart Required"), 1, 2, 40007, 1,
         tr("Steering controller needs to be reset. Please power cycle steering controller."), true},
        {&TVerdaEventManager::m_LowResourcesAlarm, 13051, QT_TRANSLATE_NOOP("TAlarm", "Low Resources"), 3, 0, 20013, 1,
         tr("The console memory is nearly exhausted.  System may stop functioning properly soon.  Restart the "
            "console as soon as possible."),
         false},
        {&TVerdaEventManager::m_ResourcesExhaustedAlarm, 13042, QT_TRANSLATE_NOOP("TAlarm", "Resources Exhausted"), 1, 0,
         20014, 1, tr("Your memory resources are exhausted."), false},
        {&TVerdaEventManager::m_ExclusionMapDistantAlarm, 13054, QT_TRANSLATE_NOOP("TAlarm", "Exclusion Map Distant"), 3,
         0, 20015, 1, tr("The exclusion map is very far from the current GPS position and has been unloaded."), true},
        {&TVerdaEventManager::m_PrescriptionMapDistantAlarm, 13057,
         QT_TRANSLATE_NOOP("TAlarm", "Prescription Map Distant"), 3, 0, 20016, 1,
         tr("The VRC Prescription map is very far from the current GPS position."), true},
        {&TVerdaEventManager::m_FieldUnloadedAlarm, 13419, QT_TRANSLATE_NOOP("TAlarm", "Field Unloaded"), 4, 0, -1, 2,
         tr("The active field is more than 15 km away and has been deactivated and its data unloaded."), true},
    };
    for (const SAlarmRow &row : rows) {
        // For the first row this sets m_NoGPSAlarm to an alarm with id 13018, priority 2 and
        // trouble code 30404. Whatever the member held before is overwritten without being
        // deleted, so the function may run only once for each manager.
        this->*row.member = new TAlarm(row.id, QCoreApplication::translate("TAlarm", row.name), row.priority, 1, -1,
                                       EDiagnosticComponent(row.component), row.troubleCode,
                                       EDTCSeverity(row.severity), QString(), -999, -1, QString(), row.longText,
                                       row.setupButton, 0);
    }
}

bool TVerdaEventManager::IsCoreAvailable() const
{
    return m_Features && m_Features->IsAvailable(CoreFeature);
}

// Meant to run once for each manager, after the controller and its parts exist. Most connections
// here are not marked unique, so a second call would make each signal arrive twice. Every part is
// checked for null, and the signals of a part that is absent at this moment stay unconnected.
void TVerdaEventManager::SetUp()
{
    connect(&m_CheckTimer, &QTimer::timeout, this, &TVerdaEventManager::CheckEvents);
    m_CheckTimer.start(CheckInterval);
    m_SoundEvents = std::make_unique<TImplementSoundEventManager>();
    m_SoundTimer.setInterval(SoundInterval);
    connect(&m_SoundTimer, &QTimer::timeout, this, &TVerdaEventManager::CheckSoundEvents);
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && controller->m_gpsCoordinator)
        connect(controller->m_gpsCoordinator, &TGPSCoordinator::GPSLost, this, &TVerdaEventManager::OnLostGPS);
    ConnectAlarmWidget();
    m_USBPresent = TSystemSettingsProxy().IsExternalDrivePresent();
    if (TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr) {
        if (TBaseECUDeviceLogic *device = features->GetDeviceLogic())
            device->RegisterListener(this);
    }
    if (controller) {
        if (TMasterSwitchViaConsole *input = controller->m_masterSwitch) {
            // The connection has to be made before ReportSwitchStatus below, since that report
            // reaches the manager through this very signal. In the opposite order a switch already
            // on at start-up would go unnoticed until somebody moved it.
            connect(input, &TMasterSwitchViaConsole::SwitchStatusChanged, this,
                    &TVerdaEventManager::OnExtMasterSwitchStateChanged);
            // A switch left on through a power cut is taken up like a change.
            input->ReportSwitchStatus();
        }
    }
    if (GuidelineControllerPtr)
        connect(GuidelineControllerPtr, &TGuidelineController::ABLinePointBTooClose, this,
                &TVerdaEventManager::OnABLinePointBTooClose);
    if (controller) {
        connect(this, &TVerdaEventManager::USBPresent, controller, &TVerdaController::UpdateFileServerUSB);
        // A rename on the stick that its pull or a cut interrupted is finished as it comes, and
        // what an export cut short left hidden on it goes.
        connect(this, &TVerdaEventManager::USBPresent, controller, [controller](bool present) {
            if (!present)
                return;
            QString drive;
            // Presence alone does not give a usable path, so the drive is asked for again and an
            // empty answer skips the clearing. The interrupted rename is taken up either way.
            if (TSystemSettingsProxy().GetExternalDrivePath(drive) && !drive.isEmpty())
                TVerdaController::ClearLeftExports(QDir::cleanPath(drive));
            controller->FinishInterruptedStickRename();
        });
    }
    if (JobControllerPtr)
        connect(JobControllerPtr, &TJobController::TCSaving, this, &TVerdaEventManager::OnTCSaving);
    if (controller) {
        connect(controller, &TVerdaController::GPSReceiverFirmwareVersionChanged, this,
                &TVerdaEventManager::OnGPSReceiverFirmwareVersionChanged);
        // The signal tells of later changes only. A version that is already known at this point is
        // passed to the slot by hand, so that a mismatch present from the start is alarmed as
        // well.
        if (controller->m_gpsAPI)
            OnGPSReceiverFirmwareVersionChanged(controller->m_gpsAPI->GetFirmwareVersion());
        connect(controller, &TVerdaController::WirelessConnectionLost, this,
                &TVerdaEventManager::OnWirelessConnectionLost);
    }
    connect(m_BrightnessDialog, &TBrightnessMessageDialog::NotifyBrightnessMessageDialog, this,
            &TVerdaEventManager::NotifyBrightnessMessageDialog);
    // These three signals are the manager's own, connected to its own slots. Emitting one from
    // another thread therefore moves the work to the manager's thread, and even from the same
    // thread the slot runs only after the current handler has returned.
    connect(this, &TVerdaEventManager::ImplementsDetected, this, &TVerdaEventManager::OnImplementsDetected,
            Qt::QueuedConnection);
    connect(this, &TVerdaEventManager::AddPendingISOECU, this, &TVerdaEventManager::OnAddPendingISOECU,
            Qt::QueuedConnection);
    connect(this, &TVerdaEventManager::PendingISOECUGone, this, &TVerdaEventManager::OnPendingISOECUGone,
            Qt::QueuedConnection);
    // The connection type is left to Qt, which decides at each emit. A signal from another thread
    // is queued, so OnJobLoadIsComplete and the switch state it reads stay in the manager's
    // thread.
    if (controller)
        // The job is marked active from the logging coordinator's thread once it is back.
        connect(controller, &TVerdaController::JobLoadIsComplete, this, &TVerdaEventManager::OnJobLoadIsComplete);
    // A job being brought back switches the master off until it is active: a switch-on
    // that was put through waits for the job again, as one the console refused does.
    if (TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr)
        connect(features, &TFeatureManager::JobLoading, this, [this] {
            // Only Applied is turned back. Off must stay off, or the end of the job load would
            // start a task that nobody asked for, and Waiting is already right.
            if (m_ExtMasterSwitch == EExtMasterSwitch::Applied)
                m_ExtMasterSwitch = EExtMasterSwitch::Waiting;
        });
}

// Links the alarm bar to the alarm manager and, where the application offers one, to the setup
// manager. The connections belong to the widget found at the time of the call, so a rebuilt main
// screen needs a new call, while a second call for the same widget would run each slot twice.
void TVerdaEventManager::ConnectAlarmWidget()
{
    TVerdaController *controller = VerdaControllerPtr;
    TAlarmWidget *widget = MainScreen ? MainScreen->GetAlarmWidget() : nullptr;
    if (!widget || !controller || !controller->m_alarmManager)
        return;
    TAlarmManager *alarms = controller->m_alarmManager;
    connect(widget, &TAlarmWidget::onMute, alarms, &TAlarmManager::OnAlarmMute);
    connect(widget, &TAlarmWidget::onHide, alarms, &TAlarmManager::OnAlarmHide);
    auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr) {
        connect(widget, &TAlarmWidget::AlarmSetupScreen, setup, &TSetupManager::OnAlarmSetupScreen);
        connect(widget, &TAlarmWidget::SetupScreen, setup, &TSetupManager::OnShowScreen);
        connect(widget, &TAlarmWidget::TaskWindow, setup, &TSetupManager::OnSetupTaskWindow);
    }
}

// Connects a window's signal to a slot of this manager by their signatures; a window that
// does not exist, or does not offer the signal, stays unconnected.
bool TVerdaEventManager::ConnectScreen(int id, const char *signal, const char *slot, Qt::ConnectionType type)
{
    TWindow *window = TScreenNavigator::GetScreen(id);
    // SIGNAL() puts a code digit before the signature, so SIGNAL(Yes()) is the text "2Yes()".
    // Adding 1 skips that digit, because the meta object knows the signal as "Yes()". Looking it
    // up first avoids Qt's run-time warning for a window without the signal.
    if (!window || window->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) < 0)
        return false;
    return connect(window, signal, this, slot, type);
}

// Run this after the screens are registered. ConnectScreen silently leaves out a window it cannot
// find, and its result is not looked at here, so a call made too early shows only as buttons that
// do nothing.
void TVerdaEventManager::ConnectWindows()
{
    ConnectScreen(GPSReceiverScreen, SIGNAL(UpgradeFirmware()), SLOT(UpgradeFirmware()));
    ConnectScreen(VerdaApplicationShared::ECUSetupScreen, SIGNAL(ASCFirmwareUpgrade(QString)), SLOT(OnTarkelFirmwareUpgrade(QString)));
    ConnectScreen(EnvironmentScreen, SIGNAL(RecalibrateTouchscreen()), SLOT(OnRecalibrateTouchscreen()));
    ConnectScreen(EnvironmentScreen, SIGNAL(TouchscreenSensitivity()), SLOT(OnTouchscreenSensitivity()));
    ConnectScreen(ConsoleFeatureScreen, SIGNAL(ConsoleSoftwareUpgrade()), SLOT(OnConsoleSoftwareUpgrade()));
    ConnectScreen(VerdaApplicationShared::LoadImplementConfirmationScreen, SIGNAL(LoadImplementConfirmed(TImplementInfo)),
                  SLOT(OnLoadImplementConfirmed(TImplementInfo)));
    ConnectScreen(ImplementChooserScreen, SIGNAL(ImplementSelected(TImplementInfo)),
                  SLOT(OnRequestLoadImplement(TImplementInfo)));
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && m_Features && m_Features->IsAvailable(OnlineDataFeature))
        connect(this, &TVerdaEventManager::AutoLoginToCropvane, controller, &TVerdaController::OnAutoCropvaneLogin);
    if (m_BoomGroupSelector) {
        // Queued, so the selector reacts only after OnLegalAcknowledged has finished, with the
        // acknowledgement already passed to TLLAdapter and a waiting switch-on already retried.
        connect(this, &TVerdaEventManager::LegalAcknowledged, m_BoomGroupSelector,
                &TBoomGroupSelector::OnLegalAcknowledged, Qt::QueuedConnection);
        if (TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr) {
            // The two connections form a round trip: the feature manager tells the selector which
            // boom groups can be controlled, and the selector returns the operator's choice.
            connect(features, &TFeatureManager::SectionControllableBoomGroupsChanged, m_BoomGroupSelector,
                    &TBoomGroupSelector::SetBoomGroups);
            connect(m_BoomGroupSelector, &TBoomGroupSelector::BoomGroupsForSectionControlChanged, features,
                    &TFeatureManager::SetBoomGroupsForSectionControl);
        }
    }
    // Every pool: the manager chooses the implement profile for an ECU itself.
    if (TISO_Manager *isobus = controller ? controller->m_isoManager : nullptr)
        isobus->AddTCPoolReceiver(this, 0, 0);
    ConnectScreen(NewISOECUQuestionScreen, SIGNAL(Yes()), SLOT(CreateNewISOImplement()));
    ConnectScreen(NewISOECUQuestionScreen, SIGNAL(No()), SLOT(BlacklistPendingISOECU()));
    ConnectScreen(NewISOECUQuestionScreen, SIGNAL(Cancel()), SLOT(ReleasePendingISOECU()));
    // Both ways out of the wizard release the pending ECU, so it does not stay held after the
    // operator has finished or given up. In the question window before it, only Cancel does the
    // same.
    ConnectScreen(VerdaApplicationShared::NewISOImplementWizardScreen, SIGNAL(Ok()), SLOT(ReleasePendingISOECU()));
    ConnectScreen(VerdaApplicationShared::NewISOImplementWizardScreen, SIGNAL(Cancel()), SLOT(ReleasePendingISOECU()));
}

void TVerdaEventManager::RequestRestart()
{
    ShutDownAndExit(RestartCode);
}

// The single way out for restarts, upgrades and power-down. It does nothing if the running
// application object is not a TVerdaApplication, so callers must not count on the program ending.
void TVerdaEventManager::ShutDownAndExit(int code)
{
    if (auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance()))
        application->ShutDownAndExit(code);
}

// Opens the gate that holds the external master switch back during the legal notice. The waiting
// flag has to be cleared before the retry at the end, because OnExtMasterSwitchStateChanged
// returns early while it is set.
void TVerdaEventManager::OnLegalAcknowledged()
{
    m_TickCounter = 0;
    m_StateFlags &= ~WaitingForLegalNotice;
    if (m_Features && m_Features->IsAvailable(OnlineDataFeature))
        emit AutoLoginToCropvane();
    emit LegalAcknowledged();
    TLLAdapter::Instance()->SetLegalAcknowledged(true);
    RetryWaitingMasterSwitch();
}

// Takes a new switch position, and is also called again by RetryWaitingMasterSwitch for a
// switch-on still waiting. The wish is stored first, so that each early return below leaves a
// switch-on as Waiting. It becomes Applied only once the controller is ready or defers its
// decision.
void TVerdaEventManager::OnExtMasterSwitchStateChanged(bool MasterOn)
{
    // The input reports changes only: a switch-on not put through now would be lost.
    m_ExtMasterSwitch = MasterOn ? EExtMasterSwitch::Waiting : EExtMasterSwitch::Off;
    TVerdaController *controller = VerdaControllerPtr;
    TFeatureManager *features = controller ? controller->GetFeatureManager() : nullptr;
    if (!features)
        return;
    // A yield monitor records by itself; the switch only tells the console to keep the
    // task data.
    if (features->UsesYieldMonitorPanel()) {
        // Set to Off even for a switch-on, since saving the task data is all the switch does here.
        // Left at Waiting, every later retry would schedule another save.
        m_ExtMasterSwitch = EExtMasterSwitch::Off;
        controller->ScheduleTaskDataSave();
        return;
    }
    TBaseECUDeviceLogic *device = features->GetDeviceLogic();
    if (!device || (m_StateFlags & WaitingForLegalNotice))
        return;
    // ToggleMasterSwitch reverses the present state, so both branches ask the device first: it is
    // toggled here only when on, and further down only when off. Without that test, a repeated
    // switch-off could start the task it was meant to stop.
    if (!MasterOn) {
        // The switch stops the task as the console's own switch does (feature 105). The
        // task also runs on with the implement's master taken back while the console could
        // not apply, or without every boom's interface: the operator's switch-off ends it
        // all the same, unless a stop is already on its way.
        if (device->IsMasterSwitchOn() && controller->HasAllBoomInterfaces())
            controller->ToggleMasterSwitch();
        else if (controller->IsTaskActive() && !controller->IsCountdownTimerActive())
            controller->SwitchMasterOff();
        device->SetMasterSwitchOn(false);
        MasterStatusShown = false;
        // The switch-on the window answered is over; a window still up stays for the
        // operator to read and put away.
        MasterStatusRaised = false;
        return;
    }
    bool deferred = false;
    // The call fills deferred before the right-hand side is read, since || evaluates from left to
    // right. A controller that puts its decision off is thus treated like one that is ready, and
    // the switch-on goes through.
    if (controller->IsReadyToApply(&deferred) || deferred) {
        device->SetNotReady(false);
        // The switch starts the selected task as the console's own switch does
        // (feature 104); a task already running goes on.
        if (!device->IsMasterSwitchOn() && controller->HasAllBoomInterfaces())
            controller->ToggleMasterSwitch();
        device->SetMasterSwitchOn(true);
        MasterStatusShown = false;
        m_ExtMasterSwitch = EExtMasterSwitch::Applied;
        // The device is asked again rather than taken at its word after the call above. If it
        // still reports off, the window stays up, and CheckSectionMaster lowers it once the master
        // is really on.
        if (device->IsMasterSwitchOn())
            LowerRaisedMasterStatus();
        return;
    }
    device->SetNotReady(true);
    TWindow *status = TScreenNavigator::GetScreen(VerdaApplicationShared::MasterStatusScreen);
    // A retry that fails again arrives here with MasterStatusShown already set, so the operator
    // sees the window once for each switch-on. A switch-off or a successful switch-on clears the
    // flag for the next time.
    if (status && !MasterStatusShown) {
        RaiseMasterStatus(status);
        MasterStatusShown = true;
    }
}

// Between the valid GPS clock and the job being back the console cannot apply; with
// the job active it can decide, and the operator need not switch again.
void TVerdaEventManager::OnJobLoadIsComplete()
{
    RetryWaitingMasterSwitch();
}

// Repeats a switch-on that is still Waiting and ignores the other two states. It may therefore be
// called at any moment when the conditions might have changed: after the notice, after a job load,
// or from the section check.
void TVerdaEventManager::RetryWaitingMasterSwitch()
{
    if (m_ExtMasterSwitch == EExtMasterSwitch::Waiting)
        OnExtMasterSwitchStateChanged(true);
}

// Brings the device's master into line with what the controller allows. When ready, it retries a
// waiting switch-on. When the decision is deferred, it clears the not-ready mark and leaves the
// master as it is. Otherwise it takes the master back and may open the status window.
void TVerdaEventManager::CheckSectionMaster()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    TFeatureManager *features = controller->GetFeatureManager();
    TBaseECUDeviceLogic *device = features ? features->GetDeviceLogic() : nullptr;
    bool deferred = false;
    if (controller->IsReadyToApply(&deferred)) {
        // The console's switch stayed on while the console could not apply, for an
        // implement that was not there yet, say: now it goes through.
        RetryWaitingMasterSwitch();
        // Covers a master that came on by another route than the external switch, and a retry
        // after which the device reported on only later.
        if (device && device->IsMasterSwitchOn())
            LowerRaisedMasterStatus();
        return;
    }
    if (deferred) {
        if (device)
            device->SetNotReady(false);
        return;
    }
    if (!device)
        return;
    // A master that is on is taken back because the console can no longer apply. With the seeder
    // controller type the switch-off is sent on every such pass, even when the device already
    // reports off.
    if (device->IsMasterSwitchOn() || (ConfigManager && ConfigManager->GetParam(ControllerTypeParam).toInt() == MakersSeederController)) {
        device->SetMasterSwitchOn(false);
        // The console's switch stays on: it goes through again once the console can decide.
        if (m_ExtMasterSwitch == EExtMasterSwitch::Applied)
            m_ExtMasterSwitch = EExtMasterSwitch::Waiting;
        if (!controller->IsScreenMasterSwitch(true) && !device->IsReady())
            device->SetNotReady(true);
    }
    // Reached only after the ready and deferred cases have returned, so a request brings the
    // window up only while the console cannot apply. It goes through RaiseMasterStatus and is
    // therefore lowered again once the master is on.
    if (device->TakeMasterStatusRequest()) {
        TWindow *status = TScreenNavigator::GetScreen(VerdaApplicationShared::MasterStatusScreen);
        if (status && !status->isVisible())
            RaiseMasterStatus(status);
    }
}

void TVerdaEventManager::OnFatalErrorConfirmed()
{
    ShutDownAndExit(PowerDownCode);
}

void TVerdaEventManager::OnRestartConfirmed()
{
    ShutDownAndExit(RestartCode);
}

// Type and readiness are read when OK is pressed, not when the dialog was opened. A receiver that
// began to answer while the warning was up therefore gets the upgrade code instead of the recovery
// code.
void TVerdaEventManager::OnFirmwareUpgradeConfirmed()
{
    ShutDownAndExit(FirmwareUpgradeCode(ReceiverType()));
}

void TVerdaEventManager::OnRecalibrateTouchscreen()
{
    ShutDownAndExit(TouchscreenRecalibrationCode);
}

void TVerdaEventManager::OnTouchscreenSensitivity()
{
    ShutDownAndExit(TouchscreenSensitivityCode);
}

void TVerdaEventManager::OnConsoleSoftwareUpgrade()
{
    ShutDownAndExit(ConsoleSoftwareUpgradeCode);
}

QString TVerdaEventManager::FatalErrorText(int code)
{
    // The position in the table is the start-up error code, so entries must not be moved or
    // dropped, and the null entry keeps the later ones in place. Code 11 gives the NVRAM text,
    // while 10, 16 and -1 all give an empty string. The texts stay in English and are only marked
    // for translation.
    static const char *const Texts[] = {
        QT_TR_NOOP("Failure opening communication ports."),
        QT_TR_NOOP("Failure loading Stevra DLL."),
        QT_TR_NOOP("Failure creating Stevra API."),
        QT_TR_NOOP("Failure creating port connections."),
        QT_TR_NOOP("Failure creating communication ports."),
        QT_TR_NOOP("Failure creating SteeringThread."),
        QT_TR_NOOP("Failure loading Dravel DLL."),
        QT_TR_NOOP("Failure creating Dravel API."),
        QT_TR_NOOP("Failure creating GPSOutputThread."),
        QT_TR_NOOP("Failure creating GPSOutputSend."),
        nullptr,
        QT_TR_NOOP("Failure initializing NVRAM."),
        QT_TR_NOOP("Software Brand Mismatch."),
        QT_TR_NOOP("Software Brand is not supported."),
        QT_TR_NOOP("Failure creating DBUS connections."),
        QT_TR_NOOP("Invalid External Application running."),
    };
    // Codes the table has no text for get none rather than a neighbour's.
    if (code < 0 || code >= int(sizeof(Texts) / sizeof(Texts[0])) || !Texts[code])
        return QString();
    return QString::fromLatin1(Texts[code]);
}

// May be called repeatedly for the same failure: the log entry is written once, while the trouble
// code is reported and the dialog filled on every call. Without a controller the code is -1, which
// gives an empty text.
void TVerdaEventManager::ShowFatalError()
{
    TVerdaController *controller = VerdaControllerPtr;
    const QString text = FatalErrorText(controller ? controller->GetStartupErrorCode() : -1);
    if (!m_FatalErrorLogged) {
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(0, 2, FatalErrorCode, text, QStringLiteral("FATAL ERROR"));
        m_FatalErrorLogged = true;
    }
    if (TroubleCodeManager)
        TroubleCodeManager->ReportTroubleCode(FatalErrorCode, 0, QStringLiteral("E"), text);
    // The log and the trouble code received the untranslated text above. Only the operator's
    // dialog uses the translated one, so records stay comparable whatever the language.
    const QString translated = text.isEmpty() ? QString() : tr(text.toLatin1().constData());
    m_FatalErrorDialog.SetMessage(tr("An unrecoverable error has occurred.") + QLatin1Char('\n') + translated
                                  + QLatin1Char('\n') + tr("Press the OK button to shut down the console."));
    // Qt refuses a second identical connection, so after several calls one press of OK still asks
    // for a single shutdown.
    connect(&m_FatalErrorDialog, &TMessageDialog::Ok, this, &TVerdaEventManager::OnFatalErrorConfirmed,
            Qt::UniqueConnection);
    m_FatalErrorDialog.ShowWindow(true);
}

void TVerdaEventManager::Activate(TAlarm *alarm)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (alarm && controller && controller->m_alarmManager)
        controller->m_alarmManager->ActivateAlarm(alarm);
}

void TVerdaEventManager::Deactivate(TAlarm *alarm)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (alarm && controller && controller->m_alarmManager)
        controller->m_alarmManager->DeactivateAlarm(alarm);
}

QString TVerdaEventManager::ReceiverName()
{
    const QString name = tr("GPS receiver");
    TVerdaController *controller = VerdaControllerPtr;
    return controller ? controller->GetReceiverName(name, name) : name;
}

// Without a configuration manager the answer is 0, the same as for a parameter stored as 0.
// Callers cannot tell the two apart and must be content with 0 as the default.
int TVerdaEventManager::IntParam(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id).toInt() : 0;
}

bool TVerdaEventManager::BoolParam(EParamID id)
{
    return ConfigManager && ConfigManager->GetParam(id).toBool();
}

int TVerdaEventManager::ReceiverType()
{
    return IntParam(ReceiverTypeParam);
}

void TVerdaEventManager::OnNH3Acknowledge()
{
    if (TVerdaController *controller = VerdaControllerPtr)
        controller->SetPending();
}

void TVerdaEventManager::CheckSoundEvents()
{
    if (m_SoundEvents)
        m_SoundEvents->Update();
}

void TVerdaEventManager::OnLostGPS()
{
}

void TVerdaEventManager::showBrightnessMessage()
{
    if (!m_BrightnessDialog)
        return;
    if (MainScreen) {
        const QRect area(0, 0, MainScreen->width(), MainScreen->height());
        // Centres the dialog within the main screen's size. With a screen of 800 by 480 and a
        // dialog of 300 by 100, the top left corner becomes 250, 190.
        const QRect placed =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, m_BrightnessDialog->size(), area);
        m_BrightnessDialog->move(placed.topLeft());
    }
    m_BrightnessDialog->ShowFor(BrightnessShownFor);
}

// The named modes show their name and manual mode shows the number, so text and value are never
// switched on together here. Any other mode leaves the visibility as the previous change set it.
void TVerdaEventManager::onBrightnessChanged(TBrightnessController::Mode mode, double value)
{
    if (!m_BrightnessDialog)
        return;
    switch (mode) {
    case TBrightnessController::Auto:
    case TBrightnessController::DayMode:
    case TBrightnessController::NightMode:
        m_BrightnessDialog->setText(TBrightnessController::GetModeName(mode));
        m_BrightnessDialog->setTextVisible(true);
        m_BrightnessDialog->setValueVisible(false);
        break;
    case TBrightnessController::Manual:
        m_BrightnessDialog->setTextVisible(false);
        m_BrightnessDialog->setValueVisible(true);
        break;
    default:
        break;
    }
    // Done for every mode, even when the value is hidden. The conversion cuts off the fraction, so
    // 59.9 is passed on as 59.
    m_BrightnessDialog->setValue(int(value));
}

void TVerdaEventManager::OnTCSaving(bool saving)
{
    if (saving) {
        m_TaskControllerDialog.ShowWindow(true);
        if (MainScreen)
            MainScreen->SetTaskSaving(true);
    } else {
        m_TaskControllerDialog.HideWindow();
    }
}

void TVerdaEventManager::OnWirelessConnectionLost(bool lost)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller || !controller->m_wirelessConnectionLostAlarm || !controller->m_alarmManager)
        return;
    if (lost)
        controller->m_alarmManager->ActivateAlarm(controller->m_wirelessConnectionLostAlarm);
    else
        controller->m_alarmManager->DeactivateAlarm(controller->m_wirelessConnectionLostAlarm);
}

// Compares the version the receiver reports with the one the controller has for that type, and
// raises the mismatch alarm when they differ. Only the three upgradable types are checked. A
// report of "n/a", in upper or lower case, is not taken as a mismatch.
void TVerdaEventManager::OnGPSReceiverFirmwareVersionChanged(QString version)
{
    const int type = ReceiverType();
    if (type != IntegratedSteeringReceiver && type != QuillonReceiver
        && type != IntegratedSteeringReceiverWithBootloader)
        return;
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    const QString installed = controller->GetInstalledFirmwareVersion(type, 0);
    if (version.compare(QLatin1String("n/a"), Qt::CaseInsensitive) == 0
        || version.compare(installed, Qt::CaseInsensitive) == 0)
        return;
    TAlarm *alarm = controller->m_gpsFirmwareMismatchAlarm;
    if (!alarm || !controller->m_alarmManager)
        return;
    const QString text = alarm->GetAlarmDisplayString();
    // The alarm's text holds the marker only until the receiver's name is first put in. Later
    // calls find no %1 and leave the text alone, since arg() on a text without a marker changes
    // nothing and prints a warning.
    if (text.contains(QLatin1String("%1")))
        alarm->SetAlarmDisplayString(text.arg(ReceiverName()));
    controller->m_alarmManager->ActivateAlarm(alarm);
}

// First step of the upgrade: asks for consent, showing the present and the target version. The
// button leads to FirmwareUpgradeWarning, and the OK there leads to the exit with the upgrade
// code.
void TVerdaEventManager::UpgradeFirmware()
{
    TVerdaController *controller = VerdaControllerPtr;
    const int type = ReceiverType();
    const QString target = controller ? controller->GetInstalledFirmwareVersion(type, 0) : QString();
    const QString current =
        controller && controller->m_gpsAPI ? controller->m_gpsAPI->GetReceiverFirmwareVersionText() : QString();
    m_FirmwareUpgradeDialog.SetupIfRequired();
    QPushButton *button = m_FirmwareUpgradeDialog.GetButton(0);
    // Removes every receiver of this button's click, including the link an earlier call made.
    // Without it, the third opening of the dialog would run FirmwareUpgradeWarning three times for
    // one press.
    if (button)
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    // The form of arg() with three strings fills all the markers in one pass, so a percent sign
    // with a digit inside a version text is not mistaken for a marker.
    m_FirmwareUpgradeDialog.SetMessage(tr("Upgrade %1 from firmware version %2 to firmware version %3?")
                                           .arg(ReceiverName(), current, target));
    if (button)
        connect(button, &QPushButton::clicked, this, &TVerdaEventManager::FirmwareUpgradeWarning);
    m_FirmwareUpgradeDialog.ShowWindow(true);
}

// Second step of the upgrade: picks the warning by whether the receiver answers. Both dialogs lead
// to the same confirmation, which tests the receiver again to choose between upgrade and recovery.
void TVerdaEventManager::FirmwareUpgradeWarning()
{
    TVerdaController *controller = VerdaControllerPtr;
    bool ready = false;
    switch (ReceiverType()) {
    case IntegratedSteeringReceiver:
    case IntegratedSteeringReceiverWithBootloader:
        ready = controller && controller->IsIntegratedSteeringReceiver(true);
        break;
    case QuillonReceiver:
        ready = controller && controller->IsQuillonReceiverReady();
        break;
    default:
        return;
    }
    TMessageDialog &dialog = ready ? m_UpgradeWarningDialog : m_NotRespondingDialog;
    // The text is built afresh from the pattern each time, so it carries the name of the present
    // receiver. One arg() call is enough, as it replaces both places where %1 stands.
    if (!ready)
        dialog.SetMessage(tr("%1 is not responding. Please press OK and then power-cycle the %1 within 15 seconds "
                             "to start the upgrade.")
                              .arg(ReceiverName()));
    connect(&dialog, &TMessageDialog::Ok, this, &TVerdaEventManager::OnFirmwareUpgradeConfirmed,
            Qt::UniqueConnection);
    dialog.ShowWindow(true);
}

// Called with true when point B is too near and with false once it is not, which takes the message
// away again. Unit system 0 gives metres, 1 and 2 give feet, and 33 feet is about 10.06 metres.
// Without a configuration manager metres are used.
void TVerdaEventManager::OnABLinePointBTooClose(bool isPointBClose)
{
    if (!isPointBClose) {
        m_PointBTooCloseDialog.HideWindow();
        return;
    }
    QString message;
    switch (ConfigManager ? ConfigManager->GetParam(UnitSystemParam).toInt() : 0) {
    case 0:
        message = tr("Point B must be placed further than 10 metres from Point A.");
        break;
    case 1:
    case 2:
        message = tr("Point B must be placed further than 33 feet from Point A.");
        break;
    default:
        break;
    }
    m_PointBTooCloseDialog.SetMessage(message);
    m_PointBTooCloseDialog.ShowWindow(false);
}

// Offers the crash reports for export after an improper power-down, and says first whether the
// active items were unloaded. Without reports neither dialog appears, even if items were reset.
void TVerdaEventManager::OnIncorrectPowerDownAcknowledged()
{
    TVerdaController *controller = VerdaControllerPtr;
    const QList<QFileInfo> reports = controller ? TVerdaController::GetCrashReportFiles() : QList<QFileInfo>();
    // Also covers a missing controller, since the list is then empty. The lines below rely on this
    // and use the controller without testing it again.
    if (reports.isEmpty())
        return;
    if (controller->WereActiveItemsReset()) {
        m_SystemRecoveryDialog.SetFollowCanvasVisibility(false);
        m_SystemRecoveryDialog.ShowWindow(false);
    }
    m_ExportCrashReportsDialog->SetCrashReports(reports);
    m_ExportCrashReportsDialog->SetFollowCanvasVisibility(false);
    // A stick plugged in or pulled while the dialog is open reaches it through this link. Both
    // connections are unique because the function may run again for the same dialog.
    connect(this, &TVerdaEventManager::USBPresent, m_ExportCrashReportsDialog.get(),
            &TExportCrashReportsDialog::OnUSBPresent, Qt::UniqueConnection);
    connect(m_ExportCrashReportsDialog.get(), &TExportCrashReportsDialog::CrashReportsExported, this,
            &TVerdaEventManager::OnCrashReportsExported, Qt::UniqueConnection);
    m_ExportCrashReportsDialog->ShowWindow(false);
}

// The reports folder is removed only when the dialog signals a finished export, so reports that
// were declined or could not be copied are not deleted by this handler.
void TVerdaEventManager::OnCrashReportsExported()
{
    if (TVerdaController *controller = VerdaControllerPtr)
        TFileSystemHelper::DeleteDirGeneric(QFileInfo(controller->GetCrashReportsFolder()).absoluteFilePath(), true,
                                            true);
}
