#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "MenuFrameworkRoles.h"
#include "ScreenGlobals.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TASCCoordinator.h"
#include "TBaseECULogic.h"
#include "TBrandSpecifics.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TControllerMenus.h"
#include "TControlledTrafficManager.h"
#include "TCoordinator.h"
#include "TCropvaneThread.h"
#include "TDataLoader.h"
#include "TDiagnosticsManager.h"
#include "TDisengageAlarm.h"
#include "TEndOfRow.h"
#include "TFeatureManager.h"
#include "TFileSystemHelper.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSFirmwareMismatchAlarm.h"
#include "TGPSInfoProxy.h"
#include "TGPSLostAlarm.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutputSend.h"
#include "TGPSOutPutThread.h"
#include "TGuidanceCoordinator.h"
#include "THeadlandManager.h"
#include "TISO_Manager.h"
#include "TTaskDataExporter.h"
#include "TJobCoordinator.h"
#include "TLightBar.h"
#include "TLoggingCoordinator.h"
#include "TLocalTime.h"
#include "TMasterSwitchViaConsole.h"
#include "TNitrovaManager.h"
#include "TPolygon.h"
#include "TQuillonAPI.h"
#include "TRadarFrequencyOutput.h"
#include "TRateControlChannelInfo.h"
#include "TRemoteAssistanceManager.h"
#include "TRemoteDataIfAdaptor.h"
#include "TRemoteDataManager.h"
#include "TRemoteViewCameraIfAdaptor.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUIfAdaptor.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewIfAdaptor.h"
#include "TRemoteViewManager.h"
#include "TReverseSwitchViaConsole.h"
#include "TSceneCoordinator.h"
#include "TSectionControlChannelInfo.h"
#include "TSerialPort.h"
#include "TSmartRefillController.h"
#include "TSmartRefillManager.h"
#include "TSpeedManager.h"
#include "TSteeringAPI.h"
#include "TSteeringThread.h"
#include "TStevraAPI.h"
#include "TSwathInfo.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTarkelFirmwareMismatchAlarm.h"
#include "TTaskDataHelper.h"
#include "TTimeEntryAlarm.h"
#include "TViewManager.h"
#include "TVirtualPort.h"
#include "TVncClientThread.h"
#include "TWatchdogCoordinator.h"
#include "TWeatherAPI.h"
#include "TWirelessConnectionLostAlarm.h"
#include "TWirelessNetworkManager.h"
#include "TWorkerThread.h"
#include "TWorkToZeroController.h"
#include "TYaraSensor.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QDBusConnection>
#include <QMetaType>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <typeinfo>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature ImplementProfilesFeature = EFeature(2);
constexpr EFeature VirtualTerminalFeature = EFeature(15);
constexpr EFeature PartnerControllersFeature = EFeature(31);
constexpr EFeature HardKeyFeature = EFeature(44);
constexpr EFeature WirelessFeature = EFeature(57);
constexpr EFeature RemoteAssistanceFeature = EFeature(60);
constexpr EFeature GuidelineAlarmsFeature = EFeature(79);
constexpr EFeature ZenfaFeature = EFeature(91);
constexpr EFeature RemoteViewFeature = EFeature(93);
constexpr EFeature NitrovaFeature = EFeature(96);
constexpr EFeature YaraFeature = EFeature(97);
constexpr EFeature WeatherFeature = EFeature(100);

constexpr EParamID DefaultClientParam = EParamID(12713);
constexpr EParamID DefaultFarmParam = EParamID(12714);

struct SRemoteViewService
{
    const char *name;
    const char *path;
};


const SRemoteViewService RemoteViewService = {"com.belvor.RemoteView", "/com/belvor/RemoteView"};
const SRemoteViewService RemoteDataService = {"com.belvor.RemoteData", "/com/belvor/RemoteData"};
const SRemoteViewService RemoteViewECUService = {"com.belvor.RemoteViewECU", "/com/belvor/RemoteViewECU"};
const SRemoteViewService RemoteViewCameraService = {"com.belvor.RemoteViewCamera", "/com/belvor/RemoteViewCamera"};

// Start-up error numbers of the brand statuses that stop the console.
int BrandStartupErrorCode(int brandStatus)
{
    if (brandStatus == 4)
        return TVerdaController::BrandMismatch;
    if (brandStatus == 5)
        return TVerdaController::BrandNotSupported;
    if (brandStatus >= 6)
        return TVerdaController::NVRAMFailure;
    return 0;
}

// How long the stop waits for a task data export to end: one still writing ends at its
// next element, one moving its finished forms onto the stick ends once they are there, and
// one cut short takes its private folder away, with the files of every field it reached.
// Those may be tens of thousands, a minute's work on a busy stick (the optimised console
// took 60 s for a twelfth of a set at the import's bound), and the stop must end within
// ten seconds: past this the clearings are cut short, and what is left of the folder,
// hidden and never published, goes at the next export to that drive or its arrival.
constexpr int ExportStopWaitMs = 6000;
// For an export to leave its clearing once cut short, or to end once the ISO manager's
// thread it waited for has.
constexpr int ExportCutWaitMs = 1500;

void StopAndWait(TThreadedObject *thread)
{
    if (thread && thread->isRunning()) {
        thread->Stop();
        thread->wait();
    }
}

void StopEventLoop(QThread *thread)
{
    if (thread && thread->isRunning()) {
        thread->quit();
        thread->wait();
    }
}

// The controller's own alarms: none has a display text of its own, a go-to screen or a
// setup button.
TAlarm *NewAlarm(int id, const QString &title, int priority, int displayTime, int component, int troubleCode,
                 int severity, const QString &longText = QString(), int descriptionType = 0)
{
    return new TAlarm(id, title, priority, 1, displayTime, EDiagnosticComponent(component), troubleCode,
                      EDTCSeverity(severity), QString(), -999, -1, QString(""), longText, false, descriptionType);
}

} // namespace

TVerdaController *VerdaControllerPtr = nullptr;

std::atomic<bool> TVerdaController::m_shutDownInProgress {false};

TVerdaController::TVerdaController()
    : m_alarmManager(new TAlarmManager)
{
    VerdaControllerPtr = this;
    m_layerServices.Install();
    InstallMidLayerRoutes(this);
    m_startTime = TLocalTime::getCurrentTime();
}

TVerdaController::TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features)
    : m_userLevels(userLevels)
    , m_features(features)
    , m_ownsSystem(true)
{
    const auto available = [features](EFeature feature) { return features && features->IsAvailable(feature); };
    const auto enabled = [features](EFeature feature) { return features && features->IsEnabled(feature); };

    // A console made after an earlier one stopped saves and exports again.
    TC::Task_data::Elements::Client::set_stop_requested(false);
    // Before anything reads the settings' paths: they name the renamed folder once done.
    FinishInterruptedRename();
    CheckCrashReports();
    MigrateSPSprayerImplements();
    VerdaControllerPtr = this;
    m_layerServices.Install();
    InstallMidLayerRoutes(this);

    m_workerThread = new TWorkerThread(QStringLiteral("MainWorkerThread"));
    m_workerThread->start(QThread::InheritPriority);
    m_alarmManager = new TAlarmManager;

    m_colorManager = new TColorManager;
    m_viewManager = new TViewManager(features);
    connect(this, &TVerdaController::JobLoaded, m_viewManager, &TViewManager::OnJobLoaded);
    connect(this, &TVerdaController::ImplementRestored, m_viewManager, &TViewManager::OnImplementRestored);
    connect(m_colorManager, &TColorManager::ColorMapperUpdated, this, &TVerdaController::UpdateMapColors);
    connect(m_colorManager, &TColorManager::AllColorMappersUpdated, this, &TVerdaController::UpdateMapColors);
    if (available(HeadlandFeature))
        m_headlandManager = new THeadlandManager(this);
    RegisterMetaTypes();
    if (available(SmartRefillFeature)) {
        m_smartRefillController = new TSmartRefillController;
        m_workerThread->MoveToThisThread(m_smartRefillController);
        m_smartRefillManager = new TSmartRefillManager;
    }
    m_controlledTrafficManager = new TControlledTrafficManager;
    m_diagnosticsManager = new TDiagnosticsManager;
    m_workerThread->MoveToThisThread(m_diagnosticsManager);
    m_diagnosticsManager->Start();

    if (available(CoreFeature)) {
        CreateSceneCoordinators();
        m_gpsCoordinator = new TGPSCoordinator;
        m_ascCoordinator = new TASCCoordinator;
    }
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators)) {
        connect(m_controlledTrafficManager, &TControlledTrafficManager::RenderableLinesChanged, coordinator,
                &TSceneCoordinator::UpdateControlledTrafficLineLayer);
    }
    if (m_ascCoordinator) {
        if (m_headlandManager) {
            connect(m_ascCoordinator, &TASCCoordinator::EnterHeadland, m_headlandManager,
                    &THeadlandManager::OnEnterHeadland);
            connect(m_ascCoordinator, &TASCCoordinator::LeaveHeadland, m_headlandManager,
                    &THeadlandManager::OnLeaveHeadland);
        }
        connect(m_ascCoordinator, &TASCCoordinator::ManualStateLimited, this,
                &TVerdaController::OnManualSectionStateLimited);
    }
    UpdateCropvaneThread();

    m_jobCoordinator = new TJobCoordinator;
    m_masterSwitch = new TMasterSwitchViaConsole(nullptr);
    m_reverseSwitch = new TReverseSwitchViaConsole(nullptr);
    m_guidanceCoordinator = new TGuidanceCoordinator;
    m_loggingCoordinator = new TLoggingCoordinator;
    m_dataLoader = new TDataLoader;
    m_watchdogCoordinator = new TWatchdogCoordinator;
    m_endOfRow = new TEndOfRow;

    CreateControllerAlarms();

    if (available(RadarOutputFeature))
        m_radarOutput = new TRadarFrequencyOutput(features);
    if (available(WirelessFeature)) {
        m_wirelessNetworkManager = new TWirelessNetworkManager(features, QStringLiteral("wlan0"));
        connect(m_wirelessNetworkManager, &TWirelessNetworkManager::WirelessConnectionLost, this,
                &TVerdaController::WirelessConnectionLost);
    }
    if (available(RemoteAssistanceFeature))
        m_remoteAssistanceManager = new TRemoteAssistanceManager;
    m_brightnessController = new TBrightnessController(nullptr);
    const TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    if (console && console->HasLightbar()) {
        m_lightBar = new TLightBar(nullptr);
        connect(m_brightnessController, qOverload<double>(&TBrightnessController::brightnessChanged), m_lightBar,
                &TLightBar::SetBrightness);
        connect(this, &TVerdaController::LightbarEnabled, m_lightBar, &TLightBar::SetEnabled);
        connect(this, &TVerdaController::RequiredLightbarLEDs, m_lightBar, &TLightBar::TurnOnLEDS);
    }

    const TSystemSettingsProxy settings;
    const int controllerType =
        ConfigManager ? ConfigManager->GetParamFromFile(ControllerTypeParam, settings.GetActiveImplementPath()).toInt()
                      : 0;
    if (available(WeatherFeature)) {
        m_weatherAPI = new TWeatherAPI(m_alarmManager, nullptr);
        if (m_gpsCoordinator) {
            connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSSpeedHeading, m_weatherAPI,
                    &TWeatherAPI::OnGPSSpeedHeading, Qt::QueuedConnection);
        }
    }
    CreateISOManager(controllerType);

    if (available(HardKeyFeature) || enabled(VirtualTerminalFeature)) {
        m_mmiFunctionManager = ControllerMenus::CreateFunctionManager();
        if (available(CoreFeature)) {
            m_mmiGuidanceFunctions = ControllerMenus::CreateGuidanceFunctions(
                m_mmiFunctionManager, ConsoleParam(IntegratedSteeringParam).toBool(), m_userLevels, features);
        }
    }
    if (available(HardKeyFeature))
        m_mmiManager = ControllerMenus::CreateHardKeyManager(m_isoManager, m_alarmManager, features);
    if (available(CameraFeature))
        m_cameraManager = new TCameraManager(FunctionRegistryOf(m_mmiFunctionManager), features);
    CreateTaskData();
    m_featureManager = new TFeatureManager(ConfigManager, m_alarmManager, m_isoManager, features);
    m_speedManager = new TSpeedManager;
    if (available(WorkToZeroFeature))
        m_workerThread->MoveToThisThread(TWorkToZeroController::Instance());
    if (enabled(NitrovaFeature) && !enabled(YaraFeature)) {
        m_nitrovaManager = new TNitrovaManager(nullptr);
        m_isoManager->MoveToThisThread(m_nitrovaManager);
        m_featureManager->AddSensor(m_nitrovaManager);
        m_nitrovaManager->SetEnabled(true);
    }
    if (available(RemoteViewFeature))
        CreateRemoteViewServices();
    ApplyBrandStatus();

    m_delayTaskStopTimer = new QTimer(this);
    connect(m_delayTaskStopTimer, &QTimer::timeout, this, &TVerdaController::OnDelayTaskStopTimeout);

    Initialize();
    m_startTime = TLocalTime::getCurrentTime();
    if (!m_startupFailed)
        Start();
}

// The value types that travel between the controller's threads in queued signals.
void TVerdaController::RegisterMetaTypes()
{
    qRegisterMetaType<QVector<TSectionControlChannelInfo>>("QVector<TSectionControlChannelInfo>");
    qRegisterMetaType<QVector<TRateControlChannelInfo>>("QVector<TRateControlChannelInfo>");
    qRegisterMetaType<TPolygon>("TPolygon");
    qRegisterMetaType<QVector<TSwathInfo>>("QVector<TSwathInfo>");
    qRegisterMetaType<EGuidanceMode>("EGuidanceMode");
    qRegisterMetaType<TImplementInfo>("TImplementInfo");
    qRegisterMetaType<QList<TImplementInfo>>("QList<TImplementInfo>");
}

void TVerdaController::CreateSceneCoordinators()
{
    m_sceneCoordinators.insert(
        0, new TSceneCoordinator(QStringLiteral("SceneCoordinator"), 0, false, m_userLevels, m_features));
    if (USE_MINI_VIEWS) {
        m_sceneCoordinators.insert(
            1, new TSceneCoordinator(QStringLiteral("MiniSceneCoordinator"), 1, true, m_userLevels, m_features));
    }
}

void TVerdaController::CreateISOManager(int controllerType)
{
    const TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr;
    m_isoManager = new TISO_Manager(console ? console->GetConsoleString() : QString(),
                                    brand ? brand->GetSoftwareVersionBeautified() : QString(), m_features);
    connect(this, &TVerdaController::ImplementRestored, m_isoManager, &TISO_Manager::OnLoadImplement);
    connect(m_isoManager, &TISO_Manager::JINStack_local_name_claimed, this, &TVerdaController::ISOManagerReady);

    // Without an ISOBUS implement controller the bus is needed only by the services that
    // keep it running on their own.
    const auto enabled = [this](EFeature feature) { return m_features && m_features->IsEnabled(feature); };
    const bool busNeeded = controllerType != NoController || enabled(FileServerFeature) || enabled(HardKeyFeature)
        || enabled(VirtualTerminalFeature) || enabled(NitrovaFeature) || IsTaskDataEnabled();
    if (busNeeded)
        m_isoManager->start(QThread::NormalPriority);

    connect(this, &TVerdaController::AddFileServerVolume, m_isoManager, &TISO_Manager::OnAddFileServerVolume);
    connect(this, &TVerdaController::RemoveFileServerVolume, m_isoManager, &TISO_Manager::OnRemoveFileServerVolume);
    UpdateFileServerPermanentStorage();
}

// The task controller always works on a task-data file: the internal one with task
// data, else a fresh one of the console's own that nothing else can reach or replace.
void TVerdaController::CreateTaskData()
{
    if (IsTaskDataEnabled()) {
        TSystemSettingsProxy().SetCFFRoot(TSystemSettings::TaskDataCffParentDir);
        if (TTaskDataHelper::GetInternalTaskDataXmlPath().isNull())
            TTaskDataHelper::CreateInternalTaskDataFile();
        m_isoManager->CreateTaskData(TTaskDataHelper::GetInternalTaskDataXmlPath());
        return;
    }
    m_temporaryTaskDataFolder = std::make_unique<QTemporaryDir>();
    const QString path = m_temporaryTaskDataFolder->filePath(TSystemSettings::TaskDataXml);
    TTaskDataHelper::CreateTaskDataFile(path, TTaskDataHelper::GetDefaultRootAttributes());
    m_isoManager->CreateTaskData(path);
}

void TVerdaController::CreateRemoteViewServices()
{
    m_remoteViewClient = new TVncClientThread(nullptr, QUrl(TSystemSettings::GetRemoteViewServer()));
    m_remoteViewManager =
        new TRemoteViewManager(FunctionRegistryOf(m_mmiFunctionManager), KeyBrightnessOf(m_mmiManager), m_features);
    m_remoteDataManager = new TRemoteDataManager;
    m_remoteViewECUManager = new TRemoteViewECUManager;
    m_remoteViewCameraManager = new TRemoteViewCameraManager;
    if (m_features->IsAvailable(OnRoadFeature)) {
        m_alarmManager->OnRoad(m_remoteViewManager->IsOnRoad());
        connect(m_remoteViewManager, &TRemoteViewManager::OnRoadChanged, m_alarmManager, &TAlarmManager::OnRoad);
        if (m_headlandManager)
            connect(m_remoteViewManager, &TRemoteViewManager::OnRoadChanged, m_headlandManager, &THeadlandManager::OnRoad);
    }
    RegisterRemoteViewServices();
    if (m_features->IsEnabled(YaraFeature) && !m_features->IsEnabled(NitrovaFeature)) {
        auto *yara = new TYaraSensor(nullptr);
        m_workerThread->MoveToThisThread(yara);
        connect(m_remoteDataManager, &TRemoteDataManager::RemoteDataSetApplicationRate, yara,
                &TYaraSensor::SetApplicationRate);
        m_featureManager->AddSensor(yara);
    }
}

// Only the camera service matters to the start-up: the other services are missed by
// remote clients alone.
void TVerdaController::RegisterRemoteViewServices()
{
    const auto registerService = [](const SRemoteViewService &service, QObject *manager) {
        QDBusConnection bus = QDBusConnection::systemBus();
        const bool named = bus.registerService(QLatin1String(service.name));
        return bus.registerObject(QLatin1String(service.path), manager, QDBusConnection::ExportAdaptors) && named;
    };
    new TRemoteViewIfAdaptor(m_remoteViewManager);
    registerService(RemoteViewService, m_remoteViewManager);
    new TRemoteDataIfAdaptor(m_remoteDataManager);
    registerService(RemoteDataService, m_remoteDataManager);
    new TRemoteViewECUIfAdaptor(m_remoteViewECUManager);
    registerService(RemoteViewECUService, m_remoteViewECUManager);
    new TRemoteViewCameraIfAdaptor(m_remoteViewCameraManager);
    if (!registerService(RemoteViewCameraService, m_remoteViewCameraManager))
        SetStartupError(DBusFailure);
}

void TVerdaController::ApplyBrandStatus()
{
    const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr;
    if (!brand)
        return;
    const int status = brand->GetBrandStatus();
    if (status == 2)
        m_alarmManager->ActivateAlarm(m_nvramFaultAlarm);
    if (const int code = BrandStartupErrorCode(status))
        SetStartupError(code);
}

void TVerdaController::SetStartupError(int code)
{
    m_startupErrorCode = code;
    m_startupFailed = true;
}

void TVerdaController::CreateControllerAlarms()
{
    const bool core = m_features && m_features->IsAvailable(CoreFeature);
    const bool implementProfiles = m_features && m_features->IsAvailable(ImplementProfilesFeature);
    const bool guidelineAlarms = m_features && m_features->IsAvailable(GuidelineAlarmsFeature);
    if (core) {
        m_disengageAlarm = new TDisengageAlarm;
        m_timeEntryAlarm = new TTimeEntryAlarm(13012, TAlarm::tr("New Local Time"), 4, 0, -1);
        m_timeEntryAlarm->SetAlarmLongString(
            tr("The local time has been set based on GPS input.  Press the alarm setup button to change the time if "
               "incorrect."));
        m_gpsLostAlarm = new TGPSLostAlarm;
        m_driverStationDirectionAlarm = NewAlarm(13380, TAlarm::tr("Driver's Station Direction Changed"), 4, 3, 2,
                                                 40003, 2);
        m_alarmManager->AddAlarm(m_driverStationDirectionAlarm);
        m_gpsFirmwareMismatchAlarm = new TGPSFirmwareMismatchAlarm;
    }
    if (implementProfiles) {
        m_tarkelFirmwareMismatchAlarm = new TTarkelFirmwareMismatchAlarm;
        m_alarmManager->AddAlarm(m_timeEntryAlarm);
    }
    if (guidelineAlarms) {
m_maxGuidelineLengthAlarm = new TAlarm(
            13063, TAlarm::tr("Maximum Guideline Length Exceeded"), 3, 1, 3, EDiagnosticComponent(2), 40009,
            EDTCSeverity(2), QStringLiteral("Guideline recording was stopped as the maximum line length was reached."),
            1, -1, QString(""), QString(), false, 0);
        m_alarmManager->AddAlarm(m_maxGuidelineLengthAlarm);
    }
    if (m_features && m_features->IsAvailable(WirelessFeature))
        m_wirelessConnectionLostAlarm = new TWirelessConnectionLostAlarm;
    if (guidelineAlarms) {
        m_pathTooFarAlarm = NewAlarm(13407, TAlarm::tr("Path Too Far Away"), 3, -1, 2, 40010, 2);
        m_alarmManager->AddAlarm(m_pathTooFarAlarm);
    }
    if (core) {
        m_guidanceShapefileLoadAlarm = NewAlarm(13410, TAlarm::tr("Guidance Shapefile Load Fail"), 2, -1, 2, 40011, 1);
        m_alarmManager->AddAlarm(m_guidanceShapefileLoadAlarm);
        m_prescriptionMapLoadAlarm = NewAlarm(13410, TAlarm::tr("Prescription Map Load Fail"), 2, -1, 3, 50434, 1);
        m_alarmManager->AddAlarm(m_prescriptionMapLoadAlarm);
    }
    if (implementProfiles) {
        m_obsoleteImplementAlarm = NewAlarm(
            13413, TAlarm::tr("Obsolete Implement Profile Loaded"), 3, -1, 3, 50433, 2,
            TAlarm::tr("The active implement is an obsolete legacy profile and may not function correctly. Please "
                       "create a new implement"));
        m_alarmManager->AddAlarm(m_obsoleteImplementAlarm);
        m_implementLoadFailAlarm = NewAlarm(13413, TAlarm::tr("Implement Profile Load Fail"), 2, -1, 3, 50432, 1);
        m_alarmManager->AddAlarm(m_implementLoadFailAlarm);
    }
    if (core || implementProfiles) {
        const QString portText = TAlarm::tr("The system is still trying to open the COM port.  You can either wait or "
                                            "try a system restart.  If this warning still occurs please contact your "
                                            "dealer");
        for (int port = 0; port < 4; ++port) {
            m_comPortFailAlarms[port] = NewAlarm(13389 + 3 * port, TAlarm::tr("COM Port %1 Fail").arg(port + 1), 2,
                                                 -1, 0, 20018 + port, 1, portText);
            m_alarmManager->AddAlarm(m_comPortFailAlarms[port]);
        }
        m_baseStationMismatchAlarm =
            NewAlarm(13377, TAlarm::tr("Base Station Location Mismatch"), 2, -1, 0, -1, 2,
                     TAlarm::tr("Base station location mismatch. Repeatability cannot be guaranteed."));
        m_alarmManager->AddAlarm(m_baseStationMismatchAlarm);
        m_masterOffAlarm = NewAlarm(13374, QString(""), 2, -1, 0, -1, 2, QString(), 1);
        m_alarmManager->AddAlarm(m_masterOffAlarm);
    }
    m_nvramFaultAlarm = NewAlarm(13401, TAlarm::tr("NVRAM Fault Detected"), 3, -1, 0, 20022, 2);
    m_alarmManager->AddAlarm(m_nvramFaultAlarm);
}

void TVerdaController::Initialize()
{
    const bool core = m_features && m_features->IsAvailable(CoreFeature);
    if (core)
        AttachVehicleProfile();
    if (m_features && m_features->IsAvailable(ImplementProfilesFeature))
        CheckActiveImplement();
    if (core) {
        SettleReceiverType();
        WireCoordinators();
    }
    if (m_features && m_features->IsAvailable(CropvaneFeature)) {
        connect(m_loggingCoordinator, &TLoggingCoordinator::CropvaneJobExportComplete, this,
                &TVerdaController::OnCropvaneJobExportComplete);
    }
    if (m_features && m_features->IsAvailable(ZenfaFeature)) {
        connect(m_loggingCoordinator, &TLoggingCoordinator::ZenfaJobExportComplete, this,
                &TVerdaController::OnZenfaJobExportComplete);
    }
    if (m_features && m_features->IsAvailable(GuidelineAlarmsFeature)) {
        connect(m_loggingCoordinator, &TLoggingCoordinator::NewPatternRestored, this,
                &TVerdaController::OnNewPatternRestored);
        NotifyGuidanceSettingsChanged();
        BroadcastToSceneCoordinators("OnGuidanceSettingsChanged");
        connect(m_loggingCoordinator, &TLoggingCoordinator::NewGuideline, this, &TVerdaController::OnNewGuideline);
    }
    if (core) {
        connect(m_loggingCoordinator, &TLoggingCoordinator::RestoreGuidanceShapeFile, m_controlledTrafficManager,
                &TControlledTrafficManager::OnRestoreGuidanceShapefile);
        ApplyCorrectionSettings();
    }
    if (m_wirelessNetworkManager)
        m_wirelessNetworkManager->Start();
    if (!(m_features && m_features->IsAvailable(FieldHierarchyFeature))) {
        if (const TBrandSpecifics *brand = m_features ? m_features->GetBrandSpecifics() : nullptr) {
            ConsoleSetParam(DefaultClientParam, brand->GetNoFieldHierarchyClientName());
            ConsoleSetParam(DefaultFarmParam, brand->GetNoFieldHierarchyFarmName());
        }
    }
}

// An implement profile that asks more of the console than it can do, or a controller
// the console's features do not allow, is replaced by the default implement.
void TVerdaController::CheckActiveImplement()
{
    TSystemSettingsProxy settings;
    const QString implementPath = settings.GetActiveImplementPath();
    QString reason;
    if (m_featureManager && !m_featureManager->ValidateImplementCapabilities(implementPath, &reason))
        RejectImplement(QStringLiteral("%1\n%2").arg(tr("Loading implement '%1' failed.").arg(settings.GetActiveImplement()), reason));

    const int type = ConfigManager ? ConfigManager->GetParamFromFile(ControllerTypeParam, implementPath).toInt() : 0;
    const QString failed = tr("Loading implement '%1' failed.").arg(settings.GetActiveImplement());
    const QString notSupported = tr("This implement is not supported.  Please select another implement.");
    QString advice;
    if (type >= FirstPartnerController && type <= LastPartnerController) {
        if (!m_features->IsAvailable(PartnerControllersFeature)) {
            advice = notSupported;
        } else if (!m_features->IsEnabled(EFeature(type + FirstPartnerControllerFeature - FirstPartnerController))) {
            const QString name = m_featureManager ? m_featureManager->GetControllerTypeName(type) : QString();
            advice = tr("To use this implement, please enable the %1 in the Kinlets Feature setup screen.").arg(name);
        }
    } else if (type == ScraperController) {
        if (!m_features->IsEnabled(WaterConservationFeature))
            advice = tr("To use this implement, please enable Water Conservation in the Implement Feature setup screen.");
    } else if (type == HarvesterController) {
        if (!m_features->IsAvailable(YieldMonitoringFeature))
            advice = notSupported;
        else if (!m_features->IsEnabled(YieldMonitoringFeature))
            advice = tr("To use this implement, please enable Yield Monitoring in the Implement Feature setup screen.");
    }
    if (!advice.isEmpty())
        RejectImplement(QStringLiteral("%1\n%2\n").arg(failed, advice));
    SetUpActiveImplement();
}

void TVerdaController::RejectImplement(const QString &longText)
{
    m_implementLoadFailAlarm->SetAlarmLongString(longText);
    LogFiltered(16, 0, 1, 8, QString(longText).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed(),
                QStringLiteral("Implement refused"));
    m_alarmManager->ActivateAlarm(m_implementLoadFailAlarm);
    TSystemSettingsProxy().SetActiveImplement(TSystemSettings::DefaultImplementProfile);
}

void TVerdaController::SettleReceiverType()
{
    if (m_features->GetAvailableReceivers().contains(ConsoleParam(ReceiverTypeParam).toInt()))
        return;
    const int receiver = m_features->GetDefaultReceiver();
    ConsoleSetParam(ReceiverTypeParam, receiver);
    if (receiver == 5)
        ConsoleSetParam(ReceiverModelParam, QStringLiteral("Sable-4"));
    else if (receiver == 2)
        ConsoleSetParam(ReceiverModelParam, QStringLiteral("Sable-3"));
}

// Every queue exists and is registered before Start lets the GPS coordinator post to
// them.
void TVerdaController::WireCoordinators()
{
    if (!ApplyConfiguration(true))
        m_startupFailed = true;
    UpdateSectionConfiguration(false, false);
    // The steering link holds the vehicle and its steering settings from the start, so
    // that a controller found on the link is checked against them.
    UpdateVehicleImplementState(true, true, true);
    m_watchdogCoordinator->OpenDevice();
    m_jobCoordinator->CreateQueue();
    m_guidanceCoordinator->CreateQueue();
    m_dataLoader->CreateQueue();
    const unsigned int epochAndReference = TGPSCoordinator::EpochQueue | TGPSCoordinator::ReferenceQueue;
    m_gpsCoordinator->RegisterQueue(TGuidanceCoordinator::QueueName, epochAndReference);
    m_gpsCoordinator->RegisterQueue(TJobCoordinator::QueueName, epochAndReference);

    connect(m_gpsCoordinator, &TGPSCoordinator::GPSReferencePointAcquiredSignal, m_loggingCoordinator,
            &TLoggingCoordinator::OnReferencePointSet);
    connect(this, &TVerdaController::LoggingCoordinatorSignal, m_loggingCoordinator,
            &TLoggingCoordinator::HandleMessage);
    connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, m_ascCoordinator, &TASCCoordinator::PostEpoch,
            Qt::DirectConnection);
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, coordinator, &TSceneCoordinator::OnGPSData);
    if (m_gpsLostAlarm) {
        // "GPS Lost" stands from the loss until an epoch with a fix arrives; both reach the
        // alarm on this thread. The loss is itself published as an epoch, one without a
        // fix, which must not clear what it raised.
        TGPSLostAlarm *gpsLost = m_gpsLostAlarm;
        connect(m_gpsCoordinator, &TGPSCoordinator::GPSLost, this, [gpsLost] { gpsLost->SetActive(true); });
        connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, this, [gpsLost] {
            if (!TGPSInfoProxy().IsGPSLost())
                gpsLost->SetActive(false);
        });
    }

    if (m_radarOutput)
        m_radarOutput->Connect();
    if (m_featureManager) {
        const int booms = ConsoleParam(BoomCountParam).toInt();
        for (int boom = 0; boom < booms; ++boom) {
            if (TBaseECULogic *logic = m_featureManager->GetECULogic(boom))
                logic->OnStartup();
        }
    }
    if (m_speedManager)
        m_speedManager->Start();
    LogLifeCycle(QStringLiteral("Initialised"), "TVerdaController::Initialize");

    connect(m_loggingCoordinator, &TLoggingCoordinator::BoundaryRestored, this, &TVerdaController::BoundaryRestored);
    connect(m_loggingCoordinator, &TLoggingCoordinator::JobExportComplete, this,
            &TVerdaController::OnJobExportComplete);
    connect(m_loggingCoordinator, &TLoggingCoordinator::ExportMultipleJobReportsInProgress, this,
            &TVerdaController::ExportMultipleJobReportsInProgress);
    connect(m_loggingCoordinator, &TLoggingCoordinator::ExportMultipleJobReportsCompleted, this,
            &TVerdaController::OnExportMultipleJobReportsCompleted);
    connect(m_loggingCoordinator, &TLoggingCoordinator::RestoreCoverageInProgressSignal, this,
            &TVerdaController::RestoreCoverageInProgressSignal);
    connect(m_loggingCoordinator, &TLoggingCoordinator::RestoreCoverageCompletedSignal, this,
            &TVerdaController::RestoreCoverageCompletedSignal);
}

// Deletes what the controller owns in a fixed order. The threads are stopped by the
// shut-down before; a thread that still runs (the shut-down never ran after a failed
// start-up) is stopped and waited for before its objects go.
TVerdaController::~TVerdaController()
{
    if (!m_ownsSystem) {
        DeleteAndClear(m_alarmManager);
        m_layerServices.Clear();
        RemoveMidLayerRoutes(this);
        if (VerdaControllerPtr == this)
            VerdaControllerPtr = nullptr;
        return;
    }
    // The work-to-zero controller is the process's own and outlives this controller: it
    // goes back to the main thread before the worker thread it was lent ends, so that a
    // later controller can lend it again.
    TWorkToZeroController *const workToZero = TWorkToZeroController::Instance();
    if (m_workerThread && m_workerThread->isRunning() && workToZero->thread() == m_workerThread->thread()) {
        QThread *const main = thread();
        QMetaObject::invokeMethod(
            workToZero, [workToZero, main] { workToZero->moveToThread(main); }, Qt::BlockingQueuedConnection);
    }
    // The diagnostics manager and the smart-refill controller work in the worker thread.
    StopAndWait(m_workerThread);
    // The prescription-map thread reads the alarms and the ISO manager while it loads a
    // job's maps.
    if (m_featureManager)
        m_featureManager->DeleteVRCThread();
    // The steering link, the receiver ports and the GPS output live in these two threads
    // and tick on their timers there: the loops end before any of them is deleted, also
    // when the controller goes without a shut-down first.
    StopEventLoop(m_steeringThread);
    StopEventLoop(m_gpsOutputThread);
    DeleteAndClear(m_diagnosticsManager);
    DeleteAndClear(m_workerThread);
    DeleteAndClear(m_receiverConnection);
    DeleteAndClear(m_receiverRelayPort);
    DeleteAndClear(m_gpsOutputConnection);
    DeleteAndClear(m_gpsOutputPort);
    DeleteAndClear(m_remoteViewManager);
    DeleteAndClear(m_remoteDataManager);
    DeleteAndClear(m_remoteViewECUManager);
    DeleteAndClear(m_remoteViewCameraManager);
    // A client that still ends its connection is left to finish rather than deleted
    // under its own feet.
    if (m_remoteViewClient && !m_remoteViewClient->isRunning())
        delete m_remoteViewClient;
    m_remoteViewClient = nullptr;
    // The section control's thread works the boom logics on its own timer, epochs or none:
    // it ends before they go.
    StopAndWait(m_ascCoordinator);
    // The implement's logics and plug-ins go while the ISO bus they were set up on is there.
    if (m_featureManager)
        m_featureManager->DestroyECUInterfaces();
    // The task data is saved by now: an export or summary still at work on the ISO
    // manager's thread (or its own) ends at its next element, leaving nothing half
    // written, so that the wait for that thread ends in time. The exporter reaches the ISO
    // manager until it ends; one that cannot end (a report blocked on this thread) is left
    // once the wait is over, and never moves a form onto the stick afterwards.
    TC::Task_data::Elements::Client::set_stop_requested(true);
    if (!TTaskDataExporter::WaitForExports(ExportStopWaitMs)) {
        TFileSystemHelper::TStaging::CutClearingsShort(true);
        if (!TTaskDataExporter::WaitForExports(ExportCutWaitMs))
            qWarning("A task data export still runs at the stop");
    }
    StopAndWait(m_isoManager);
    // An export that waited for the ISO manager's thread (busy saving) does that work
    // itself once the thread has ended, meets the stop and takes its private folder away:
    // the stop waits for that too, and the manager the export reaches stays until then.
    if (!TTaskDataExporter::WaitForExports(ExportCutWaitMs))
        qWarning("A task data export still runs after the ISO manager's thread ended");
    DeleteAndClear(m_isoManager);
    // So does a clearing of what an earlier export cut short left, which runs on the pool.
    TFileSystemHelper::TStaging::CutClearingsShort(true);
    if (!QThreadPool::globalInstance()->waitForDone(ExportCutWaitMs))
        qWarning("A clearing of an export's private folder still runs at the stop");
    // Saves and clearings of a later controller's (a test's next console) go on again; an
    // export this stop outwaited still counts itself stopped.
    TC::Task_data::Elements::Client::set_stop_requested(false);
    TFileSystemHelper::TStaging::CutClearingsShort(false);
    for (TSceneCoordinator *&coordinator : m_sceneCoordinators) {
        StopAndWait(coordinator);
        DeleteAndClear(coordinator);
    }
    StopAndWait(m_gpsCoordinator);
    DeleteAndClear(m_gpsCoordinator);
    StopCoordinators();
    DeleteAndClear(m_jobCoordinator);
    DeleteAndClear(m_guidanceCoordinator);
    DeleteAndClear(m_dataLoader);
    StopAndWait(m_loggingCoordinator);
    DeleteAndClear(m_loggingCoordinator);
    if (m_watchdogCoordinator) {
        m_watchdogCoordinator->Stop();
        m_watchdogCoordinator->wait();
    }
    DeleteAndClear(m_watchdogCoordinator);
    DeleteAndClear(m_ascCoordinator);
    StopAndWait(m_cropvaneThread);
    DeleteAndClear(m_cropvaneThread);
    DeleteReceiverAndSteering();
    DeleteAndClear(m_receiverPort);
    DeleteAndClear(m_steeringConnection);
    DeleteAndClear(m_steeringThread);
    DeleteAndClear(m_gpsOutputSend);
    DeleteAndClear(m_gpsOutputThread);
    DeleteAndClear(m_alarmManager);
    // The alarm manager held their alarms; the two that raise them are the controller's.
    DeleteAndClear(m_disengageAlarm);
    DeleteAndClear(m_gpsLostAlarm);
    DeleteAndClear(m_headlandManager);
    DeleteAndClear(m_colorManager);
    DeleteAndClear(m_viewManager);
    DeleteAndClear(m_endOfRow);
    DeleteAndClear(m_radarOutput);
    DeleteAndClear(m_featureManager);
    DeleteAndClear(m_speedManager);
    DeleteAndClear(m_brightnessController);
    DeleteAndClear(m_masterSwitch);
    DeleteAndClear(m_reverseSwitch);
    StopAndWait(m_controlledTrafficManager);
    DeleteAndClear(m_controlledTrafficManager);
    DeleteAndClear(m_lightBar);
    DeleteAndClear(m_cameraManager);
    ControllerMenus::Delete(m_mmiManager);
    m_mmiManager = nullptr;
    ControllerMenus::Delete(m_mmiFunctionManager);
    m_mmiFunctionManager = nullptr;
    ControllerMenus::Delete(m_mmiGuidanceFunctions);
    m_mmiGuidanceFunctions = nullptr;
    DeleteAndClear(m_remoteAssistanceManager);
    DeleteAndClear(m_wirelessNetworkManager);
    DeleteAndClear(m_smartRefillController);
    DeleteAndClear(m_smartRefillManager);
    DeleteAndClear(m_nitrovaManager);
    DeleteAndClear(m_weatherAPI);
    m_layerServices.Clear();
    RemoveMidLayerRoutes(this);
    if (VerdaControllerPtr == this)
        VerdaControllerPtr = nullptr;
}

// The coordinators that block on their queues end on the stop message alone.
void TVerdaController::StopCoordinators()
{
    TCoordinator *const coordinators[] = {m_jobCoordinator, m_guidanceCoordinator, m_dataLoader};
    bool running = false;
    for (TCoordinator *coordinator : coordinators)
        running = running || (coordinator && coordinator->isRunning());
    if (!running)
        return;
    PostMessage(PostToJob | PostToGuidance | PostToDataLoader, 0, 0);
    for (TCoordinator *coordinator : coordinators) {
        if (coordinator)
            coordinator->wait();
    }
}

// The steering-controller link that also serves as the receiver is one object seen
// through two interfaces; it is deleted once.
void TVerdaController::DeleteReceiverAndSteering()
{
    const bool combined = m_gpsAPI && m_steeringAPI && typeid(*m_gpsAPI) == typeid(*m_steeringAPI)
        && dynamic_cast<TGPSAPI *>(m_steeringAPI) == m_gpsAPI;
    if (combined) {
        DeleteAndClear(m_steeringAPI);
        m_gpsAPI = nullptr;
        m_stevraAPI = nullptr;
        return;
    }
    DeleteAndClear(m_quillonAPI);
    DeleteAndClear(m_otherGPSAPI);
    m_stevraAPI = nullptr;
    DeleteAndClear(m_steeringAPI);
}

QString TVerdaController::GetCrashReportsFolder() const
{
    return TSystemSettings::GetInternalDrivePath() + TSystemSettings::CrashReportsFolder;
}

QFileInfoList TVerdaController::GetCrashReportFiles()
{
    if (TSystemSettings::GetInternalDrivePath().isEmpty())
        return {};
    return GetCrashReportsDir().entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Time);
}

bool TVerdaController::IsCropvaneLoggedIn() const
{
    return m_cropvaneThread && m_cropvaneThread->IsLoggedIn();
}
