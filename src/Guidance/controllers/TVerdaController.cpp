#include "TVerdaController.h"

#include "CoordinatorMessage.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TBaseECULogic.h"
#include "TBrandSpecifics.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TConsoleCharacteristics.h"
#include "TControlledTrafficManager.h"
#include "TCropvaneThread.h"
#include "TDiagnosticsManager.h"
#include "TDisengageAlarm.h"
#include "TEndOfRow.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSFirmwareMismatchAlarm.h"
#include "TGPSInfoProxy.h"
#include "TGPSLostAlarm.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutPutThread.h"
#include "TGPSOutputSend.h"
#include "TISO_Manager.h"
#include "TLightBar.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TMasterSwitchViaConsole.h"
#include "TNitrovaManager.h"
#include "TPolygon.h"
#include "TQuillonAPI.h"
#include "TQueue.h"
#include "TRadarFrequencyOutput.h"
#include "TRateControlChannelInfo.h"
#include "TRegionSettingsProxy.h"
#include "TRemoteDataIfAdaptor.h"
#include "TRemoteDataManager.h"
#include "TRemoteAssistanceManager.h"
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
#include "TSystemSettings.h"
#include "TSwathInfo.h"
#include "TSystemSettingsProxy.h"
#include "TTarkelFirmwareMismatchAlarm.h"
#include "TTaskDataHelper.h"
#include "TTimeEntryAlarm.h"
#include "TUserLogAccessor.h"
#include "TVirtualPort.h"
#include "TViewManager.h"
#include "TVncClientThread.h"
#include "TWatchdogCoordinator.h"
#include "TWeatherAPI.h"
#include "TWirelessConnectionLostAlarm.h"
#include "TWirelessNetworkManager.h"
#include "TWorkToZeroController.h"
#include "TWorkerThread.h"
#include "TYaraSensor.h"

#include <QDBusConnection>
#include <QMetaObject>
#include <QMetaType>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <typeinfo>

TVerdaController *VerdaControllerPtr = nullptr;
bool USE_MINI_VIEWS = false;
std::atomic<bool> TVerdaController::m_shutDownInProgress {false};

namespace {

constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature ImplementProfilesFeature = EFeature(2);
constexpr EFeature CropvaneFeature = EFeature(13);
constexpr EFeature VirtualTerminalFeature = EFeature(15);
constexpr EFeature RadarOutputFeature = EFeature(22);
constexpr EFeature FileServerFeature = EFeature(23);
constexpr EFeature CameraFeature = EFeature(26);
constexpr EFeature PartnerControllersFeature = EFeature(31);
constexpr EFeature FirstPartnerControllerFeature = EFeature(32);
constexpr EFeature WaterConservationFeature = EFeature(42);
constexpr EFeature YieldMonitoringFeature = EFeature(43);
constexpr EFeature HardKeyFeature = EFeature(44);
constexpr EFeature WirelessFeature = EFeature(57);
constexpr EFeature RemoteAssistanceFeature = EFeature(60);
constexpr EFeature TaskDataFeature = EFeature(61);
constexpr EFeature HeadlandFeature = EFeature(69);
constexpr EFeature WorkToZeroFeature = EFeature(74);
constexpr EFeature OnRoadFeature = EFeature(75);
constexpr EFeature GuidelineAlarmsFeature = EFeature(79);
constexpr EFeature FieldHierarchyFeature = EFeature(87);
constexpr EFeature ZenfaFeature = EFeature(91);
constexpr EFeature SmartRefillFeature = EFeature(92);
constexpr EFeature RemoteViewFeature = EFeature(93);
constexpr EFeature NitrovaFeature = EFeature(96);
constexpr EFeature YaraFeature = EFeature(97);
constexpr EFeature WeatherFeature = EFeature(100);

constexpr EParamID FirstSectionCountParam = EParamID(48);
constexpr EParamID ImplementTypeParam = EParamID(6564);
constexpr EParamID ControllerTypeParam = EParamID(6565);
constexpr EParamID VirtualMasterSwitchParam = EParamID(6513);
constexpr EParamID BoomCountParam = EParamID(6572);
constexpr EParamID RateChannelCountParam = EParamID(9182);
constexpr EParamID FirstRateChannelTypeParam = EParamID(6816);
constexpr EParamID ReceiverTypeParam = EParamID(12570);
constexpr EParamID ReverseFromReceiverParam = EParamID(12664);
constexpr EParamID DefaultClientParam = EParamID(12713);
constexpr EParamID DefaultFarmParam = EParamID(12714);
constexpr EParamID IntegratedSteeringParam = EParamID(12910);
constexpr EParamID ReceiverModelParam = EParamID(12912);

constexpr int NoController = 2;
constexpr int FirstPartnerController = 4;
constexpr int LastPartnerController = 13;
constexpr int ScraperController = 14;
constexpr int HarvesterController = 17;
constexpr int SeederImplementType = 4;
constexpr int TargetRateChannelType = 8;

// The controller's life-cycle entries share one filter.
constexpr int LifeCycleLogMask = 64;

// The reverse toggle's entries share one filter and carry no source.
constexpr int ReverseLogCategory = 255;
constexpr int ReverseLogKind = 1;
constexpr int ReverseLogFlag = 0;
constexpr int ReverseLogLevel = 9;

// The remote display that the remote-view client shows: display 1 of the console's own
// display server.
const char RemoteViewDisplay[] = "vnc://127.0.0.1:5901";

struct SRemoteViewService
{
    const char *name;
    const char *path;
};

const SRemoteViewService RemoteViewService = {"com.belvor.RemoteView", "/com/belvor/RemoteView"};
const SRemoteViewService RemoteDataService = {"com.belvor.RemoteData", "/com/belvor/RemoteData"};
const SRemoteViewService RemoteViewECUService = {"com.belvor.RemoteViewECU", "/com/belvor/RemoteViewECU"};
const SRemoteViewService RemoteViewCameraService = {"com.belvor.RemoteViewCamera", "/com/belvor/RemoteViewCamera"};

QVariant Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

void SetParam(EParamID id, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParam(id, value, true);
}

// Writes a user-log entry when the log filter takes it.
void LogFiltered(int mask, int kind, int flag, int level, const QString &message, const QString &source)
{
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(mask, kind, flag, level))
        UserLogAccessorPtr->Log(mask, kind, flag, level, message, source);
}

void LogLifeCycle(const QString &message, const char *source)
{
    LogFiltered(LifeCycleLogMask, 0, 1, 2, message, QLatin1String(source));
}

bool IsReverseLogEnabled()
{
    return ConfigManager->IsUserLogEnabled(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel);
}

void LogReverse(const QString &message)
{
    UserLogAccessorPtr->Log(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel, message, QString());
}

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

template <typename T>
void DeleteAndClear(T *&object)
{
    delete object;
    object = nullptr;
}

void StopAndWait(TThreadedObject *thread)
{
    if (thread && thread->isRunning()) {
        thread->Stop();
        thread->wait();
    }
}

} // namespace

TVerdaController::TVerdaController()
    : m_alarmManager(new TAlarmManager)
{
    VerdaControllerPtr = this;
}

TVerdaController::TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features)
    : m_userLevels(userLevels)
    , m_features(features)
{
    const auto available = [features](EFeature feature) { return features && features->IsAvailable(feature); };
    const auto enabled = [features](EFeature feature) { return features && features->IsEnabled(feature); };

    CheckCrashReports();
    MigrateSPSprayerImplements();
    VerdaControllerPtr = this;

    m_workerThread = new TWorkerThread(QStringLiteral("MainWorkerThread"));
    m_workerThread->start(QThread::InheritPriority);
    m_alarmManager = new TAlarmManager;

    m_colorManager = new TColorManager;
    m_viewManager = new TViewManager(features);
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
    if (enabled(CropvaneFeature)) {
        m_cropvaneThread = new TCropvaneThread;
        m_cropvaneThread->start(QThread::InheritPriority);
    }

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
        m_mmiFunctionManager = new TMMIFunctionManager;
        if (available(CoreFeature)) {
            m_mmiGuidanceFunctions = new TMMIGuidanceFunctions(
                m_mmiFunctionManager, Param(IntegratedSteeringParam).toBool(), m_userLevels, features);
        }
    }
    if (available(HardKeyFeature))
        m_mmiManager = new TMMIManager(m_isoManager, m_alarmManager, features);
    if (available(CameraFeature))
        m_cameraManager = new TCameraManager(m_mmiFunctionManager, features);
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
    if (!m_startupFailed)
        Start();
}

// Nothing is known of earlier runs yet: no crash report folder is looked at, and the
// implements of self-propelled sprayers stay where they are.
void TVerdaController::CheckCrashReports()
{
}

void TVerdaController::MigrateSPSprayerImplements()
{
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
    m_remoteViewClient = new TVncClientThread(nullptr, QUrl(QLatin1String(RemoteViewDisplay)));
    m_remoteViewManager = new TRemoteViewManager(m_mmiFunctionManager, m_mmiManager, m_features);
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
        return bus.registerObject(QLatin1String(service.path), manager) && named;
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

bool TVerdaController::IsTaskActive()
{
    return m_isoManager && m_isoManager->GetTaskStatus() != 0;
}

namespace {

// The controller's own alarms: none has a display text of its own, a go-to screen or a
// setup button.
TAlarm *NewAlarm(int id, const QString &title, int priority, int displayTime, int component, int troubleCode,
                 int severity, const QString &longText = QString(), int descriptionType = 0)
{
    return new TAlarm(id, title, priority, 1, displayTime, EDiagnosticComponent(component), troubleCode,
                      EDTCSeverity(severity), QString(), -999, -1, QString(""), longText, false, descriptionType);
}

} // namespace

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
            SetParam(DefaultClientParam, brand->GetNoFieldHierarchyClientName());
            SetParam(DefaultFarmParam, brand->GetNoFieldHierarchyFarmName());
        }
    }
}

// The active vehicle's profile is bound to the configuration store when profiles are
// loaded; before that the store keeps what it holds.
void TVerdaController::AttachVehicleProfile()
{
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
    m_alarmManager->ActivateAlarm(m_implementLoadFailAlarm);
    TSystemSettingsProxy().SetActiveImplement(TSystemSettings::DefaultImplementProfile);
}

// The implement's profile is bound to the configuration store when implements are
// loaded; before that the store keeps what it holds.
void TVerdaController::SetUpActiveImplement()
{
}

void TVerdaController::SettleReceiverType()
{
    if (m_features->GetAvailableReceivers().contains(Param(ReceiverTypeParam).toInt()))
        return;
    const int receiver = m_features->GetDefaultReceiver();
    SetParam(ReceiverTypeParam, receiver);
    if (receiver == 5)
        SetParam(ReceiverModelParam, QStringLiteral("Sable-4"));
    else if (receiver == 2)
        SetParam(ReceiverModelParam, QStringLiteral("Sable-3"));
}

// Every queue exists and is registered before Start lets the GPS coordinator post to
// them.
void TVerdaController::WireCoordinators()
{
    if (!ApplyConfiguration(true))
        m_startupFailed = true;
    UpdateSectionConfiguration(false, false);
    UpdateVehicleImplementState(false, true, false);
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
    connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, m_ascCoordinator, &TASCCoordinator::OnGPSData);
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, coordinator, &TSceneCoordinator::OnGPSData);

    if (m_radarOutput)
        m_radarOutput->Connect();
    if (m_featureManager) {
        const int booms = Param(BoomCountParam).toInt();
        for (int boom = 0; boom < booms; ++boom) {
            if (TBaseECULogic *logic = m_featureManager->GetECULogic(boom))
                logic->OnStartup();
        }
    }
    if (m_speedManager)
        m_speedManager->StartTimer();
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

// The receiver's correction source is handed over with the receiver's own set-up; the
// controller adds nothing to it yet.
void TVerdaController::ApplyCorrectionSettings()
{
}

bool TVerdaController::ApplyConfiguration(bool)
{
    // No receiver, steering or GPS-output link is built yet, so nothing can fail.
    return true;
}

void TVerdaController::Start()
{
}

void TVerdaController::ShutDown(bool)
{
    if (m_shutDownInProgress.exchange(true))
        return;
    StopThreads();
}

void TVerdaController::StopThreads()
{
    StopRunningThreads();
}

bool TVerdaController::MoveToMainWorkerThread(QObject *object)
{
    if (!object || !m_workerThread || !m_workerThread->isRunning())
        return false;
    m_workerThread->MoveToThisThread(object);
    return true;
}

bool MoveToMainWorkerThread(QObject *object)
{
    return VerdaControllerPtr && VerdaControllerPtr->MoveToMainWorkerThread(object);
}

TQueue *TVerdaController::FindQueue(std::atomic<TQueue *> &cache, const QString &name)
{
    TQueue *queue = cache;
    if (!queue) {
        queue = TQueue::FindQueue(name);
        cache = queue;
    }
    return queue;
}

TQueue *TVerdaController::GetGuidanceQueue()
{
    return FindQueue(m_guidanceQueue, TGuidanceCoordinator::QueueName);
}

TQueue *TVerdaController::GetJobQueue()
{
    return FindQueue(m_jobQueue, TJobCoordinator::QueueName);
}

TQueue *TVerdaController::GetDataLoaderQueue()
{
    return FindQueue(m_dataLoaderQueue, TDataLoader::QueueName);
}

int TVerdaController::PostMessage(int mask, unsigned int domain, unsigned int type)
{
    const auto post = [domain, type](TQueue *queue) -> int {
        return queue ? int(PostQueueMessage(quint16(domain), quint16(type), queue, nullptr, 0, TQueue::WaitForever))
                     : 0;
    };
    int status = 0;
    if (mask & PostToGuidance)
        status = post(GetGuidanceQueue());
    if (mask & PostToJob)
        status = post(GetJobQueue());
    if (mask & PostToLogging)
        emit LoggingCoordinatorSignal(quint16(domain), quint16(type));
    if (mask & PostToDataLoader)
        status = post(GetDataLoaderQueue());
    return status;
}

void TVerdaController::RequestJobInfoStore()
{
    if (WorldModel.m_FieldValueMap.IsValid() && m_jobExportDone)
        PostMessage(PostToLogging, 3, 7);
}

void TVerdaController::RequestZenfaJobExport()
{
    PostMessage(PostToLogging, 3, 8);
}

void TVerdaController::RequestBoundaryRestore()
{
    PostMessage(PostToLogging, 5, 2);
}

void TVerdaController::NotifyGuidanceSettingsChanged()
{
    PostMessage(PostToJob, 3, 1);
    PostMessage(PostToGuidance, 3, 1);
    BroadcastToSceneCoordinators("OnGuidanceSettingsChanged");
}

void TVerdaController::BroadcastToSceneCoordinators(const char *slot)
{
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        QMetaObject::invokeMethod(coordinator, slot, Qt::AutoConnection);
}

void TVerdaController::StopRunningThreads()
{
    StopAndWait(m_workerThread);
    StopAndWait(m_cropvaneThread);
    StopAndWait(m_isoManager);
}

TVerdaController::~TVerdaController()
{
    StopRunningThreads();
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
    DeleteAndClear(m_isoManager);
    for (TSceneCoordinator *&coordinator : m_sceneCoordinators)
        DeleteAndClear(coordinator);
    DeleteAndClear(m_gpsCoordinator);
    DeleteAndClear(m_jobCoordinator);
    DeleteAndClear(m_guidanceCoordinator);
    DeleteAndClear(m_dataLoader);
    DeleteAndClear(m_loggingCoordinator);
    DeleteAndClear(m_watchdogCoordinator);
    DeleteAndClear(m_ascCoordinator);
    DeleteAndClear(m_cropvaneThread);
    DeleteReceiverAndSteering();
    DeleteAndClear(m_receiverPort);
    DeleteAndClear(m_steeringConnection);
    DeleteAndClear(m_steeringThread);
    DeleteAndClear(m_gpsOutputSend);
    DeleteAndClear(m_gpsOutputThread);
    DeleteAndClear(m_alarmManager);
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
    DeleteAndClear(m_controlledTrafficManager);
    DeleteAndClear(m_lightBar);
    DeleteAndClear(m_cameraManager);
    DeleteAndClear(m_mmiManager);
    DeleteAndClear(m_mmiFunctionManager);
    DeleteAndClear(m_mmiGuidanceFunctions);
    DeleteAndClear(m_remoteAssistanceManager);
    DeleteAndClear(m_wirelessNetworkManager);
    DeleteAndClear(m_smartRefillController);
    DeleteAndClear(m_smartRefillManager);
    DeleteAndClear(m_nitrovaManager);
    DeleteAndClear(m_weatherAPI);
    if (VerdaControllerPtr == this)
        VerdaControllerPtr = nullptr;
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

TSceneCoordinator *TVerdaController::GetSceneCoordinator(int view) const
{
    return m_sceneCoordinators.value(view, nullptr);
}

void TVerdaController::StoreViewSettings(TSerializer &, int)
{
    // No view manager keeps map-view settings yet.
}

void TVerdaController::ApplyViewSettings(TSerializer &, int)
{
}

void TVerdaController::onVRCThreadConnected()
{
}

// The export results, the restored patterns and guidelines and the limited section
// states are acted upon by the job, guidance and section-control operations of the
// controller, which take them up as they are built; until then they change nothing.
void TVerdaController::OnJobExportComplete(int)
{
}

void TVerdaController::OnExportMultipleJobReportsCompleted(QVector<TJobExportResult *>)
{
}

void TVerdaController::OnCropvaneJobExportComplete(int)
{
}

void TVerdaController::OnZenfaJobExportComplete(int)
{
}

void TVerdaController::OnAutoCropvaneLogin()
{
}

void TVerdaController::OnNewPatternRestored(int)
{
}

void TVerdaController::OnNewGuideline()
{
}

void TVerdaController::UpdateSwaths()
{
}

void TVerdaController::UpdateFileServerUSB()
{
}

// No file-server volume is offered yet, so the permanent-storage volume is neither
// added nor removed.
void TVerdaController::UpdateFileServerPermanentStorage()
{
}

void TVerdaController::OnJobFieldOrTaskDataOperationStarted()
{
    m_jobFieldOrTaskDataOperationActive = true;
}

void TVerdaController::OnJobFieldOrTaskDataOperationFinished()
{
    m_jobFieldOrTaskDataOperationActive = false;
}

void TVerdaController::UpdateMapColors()
{
    BroadcastToSceneCoordinators("UpdateMapColors");
}

void TVerdaController::OnManualSectionStateLimited(bool)
{
}

void TVerdaController::OnDelayTaskStopTimeout()
{
}

void TVerdaController::UpdateVehicleImplementState(bool, bool, bool)
{
    // The vehicle and implement geometry are not handed to the coordinators yet.
}

bool TVerdaController::IsIntegratedSteeringReceiver(bool checkReady) const
{
    const int type = Param(ReceiverTypeParam).toInt();
    if (type != 2 && type != 5)
        return false;
    return !checkReady || (m_steeringAPI && m_steeringAPI->IsReceiverReady());
}

bool TVerdaController::IsQuillonReceiverReady() const
{
    return Param(ReceiverTypeParam).toInt() == 4 && (!m_gpsAPI || m_gpsAPI->IsReady());
}

bool TVerdaController::IsMasterSwitchOn() const
{
    // No master-switch input is created yet; without one the switch counts as off.
    return false;
}

void TVerdaController::RefreshConfiguration(bool restartLater)
{
    if (restartLater)
        m_configurationRefreshPending = true;
    // Otherwise there is no receiver, steering or path-planning link to re-apply yet.
}

int TVerdaController::TakePendingSteeringEvent()
{
    return m_pendingStatusEvent.exchange(0);
}

int TVerdaController::TakePendingSteeringRestartEvent()
{
    return m_pendingSteeringEvent.exchange(0);
}

bool TVerdaController::IsTaskDataEnabled() const
{
    return m_features && m_features->IsEnabled(TaskDataFeature);
}

bool TVerdaController::IsSprayerControlReady(int) const
{
    // The control parameters of a seeder's channels are not read yet; such an implement
    // is not reported ready.
    if (Param(ImplementTypeParam).toInt() == SeederImplementType)
        return false;
    return !Param(VirtualMasterSwitchParam).toBool();
}

bool TVerdaController::HasRateChannelOfType() const
{
    const int channels = Param(RateChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        if (Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() == TargetRateChannelType)
            return true;
    }
    return false;
}

bool TVerdaController::IsOnRoadMode() const
{
    return m_remoteViewManager && m_remoteViewManager->IsOnRoad() && m_features
           && m_features->IsAvailable(OnRoadFeature);
}

QString TVerdaController::GetInstalledFirmwareVersion(int, int) const
{
    // No firmware loader package is installed on this console.
    return QString();
}

QString TVerdaController::GetReceiverName(const QString &, const QString &defaultName) const
{
    return defaultName;
}

bool TVerdaController::CheckReceiverBootloaderVersion() const
{
    // Without a receiver link there is no boot-loader version that could be newer.
    return true;
}

// The operations below need parts of the controller that do not exist yet (the world
// model, task data, the steering and receiver links, the prescription thread); until
// then there is nothing for them to act on.
void TVerdaController::LoadImplement(const TImplementInfo &)
{
}

void TVerdaController::CheckBaseStationLocation()
{
}

void TVerdaController::RestoreActiveTaskDataTask()
{
}

void TVerdaController::ReinitialiseSteering()
{
}

void TVerdaController::CloseTaskData()
{
}

void TVerdaController::ResetReferenceAndUnload()
{
}

void TVerdaController::ConnectVRCThread(bool)
{
}

void TVerdaController::UpdateSectionConfiguration(bool, bool)
{
}

void TVerdaController::ScheduleTaskDataSave()
{
}

void TVerdaController::UpdateDriveDirection()
{
}

bool TVerdaController::IsReverseDetected() const
{
    return m_softwareReverse;
}

void TVerdaController::IsSoftwareReverseTogglePreempted(bool lock, bool manual)
{
    const bool moving = TGPSInfoProxy().IsMovingWithValidHeading(lock);
    if (moving) {
        if (manual && m_reverseTogglePreempted) {
            m_reverseTogglePreempted = false;
            if (IsReverseLogEnabled())
                LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: false"));
            return;
        }
        if (!manual)
            m_reverseTogglePreempted = false;
    } else {
        m_reverseTogglePreempted = true;
        if (IsReverseLogEnabled())
            LogReverse(QStringLiteral("IsSoftwareReverseTogglePreempted: true"));
    }
    // The toolbar and the GPS chain may toggle at the same moment; neither toggle is lost.
    bool previous = m_softwareReverse;
    while (!m_softwareReverse.compare_exchange_weak(previous, !previous)) {
    }
    const bool reverse = !previous;
    if (IsReverseLogEnabled())
        LogReverse(QStringLiteral("IsSoftwareReverseDetected: %1").arg(reverse ? "true" : "false"));
}

bool TVerdaController::IsReverse(bool toggleAllowed)
{
    if (!IsIntegratedSteeringReceiver(false) && !Param(ReverseFromReceiverParam).toBool()) {
        // The console's reverse switch decides; none is connected yet, so the vehicle
        // drives forward.
        return false;
    }
    return m_gpsAPI != nullptr && m_gpsAPI->CheckReverse(toggleAllowed);
}

int TVerdaController::SendGuidelineToReceiver(QByteArray &)
{
    // None of the links the console has yet knows a base position.
    return 0;
}

bool TVerdaController::SendPivotToSteering(const TWorldPoint &, double)
{
    // No steering link takes a pivot yet.
    return false;
}

bool TVerdaController::IsReverseStationReady(float heading)
{
    if (m_steeringAPI == nullptr)
        return false;
    const bool reported = m_steeringAPI->IsReverseStationReady();
    QMutexLocker locker(&m_reverseStationMutex);
    if (!m_reverseStationSeen) {
        m_reverseStationSeen = true;
        m_reverseStation = reported;
        m_reverseStationHeading = heading;
    }
    float turn = m_reverseStationHeading - heading;
    if (turn > float(M_PI))
        turn -= float(2.0 * M_PI);
    else if (turn < -float(M_PI))
        turn += float(2.0 * M_PI);
    turn = std::fabs(turn);

    if (reported == m_reverseStation) {
        m_reverseStationCount = 0;
    } else {
        // Raised afresh on every call that sees the difference, so the operator is told
        // again after an adopted change.
        if (m_reverseStationAlarmRaised) {
            m_alarmManager->DeactivateAlarm(m_driverStationDirectionAlarm);
            m_reverseStationAlarmRaised = false;
        }
        m_alarmManager->ActivateAlarm(m_driverStationDirectionAlarm);
    }
    if (turn <= float(M_PI / 2.0) && m_reverseStationCount++ <= 20) {
        m_reverseStationHeading = heading;
        return m_reverseStation;
    }
    if (reported != m_reverseStation) {
        m_reverseStation = reported;
        m_reverseStationAlarmRaised = true;
    }
    m_reverseStationHeading = heading;
    return m_reverseStation;
}

// Map views: their settings, colour scales, sizes and redraw requests.

namespace {

constexpr int ViewWidthParam = 12852;
constexpr int ViewHeightParam = 12854;

int RaiseToMultipleOf4(int value)
{
    return (value + 3) & ~3;
}

} // namespace

int TVerdaController::GetViewWidth(int view) const
{
    return RaiseToMultipleOf4(Param(EParamID(ViewWidthParam + view)).toInt());
}

int TVerdaController::GetViewHeight(int view) const
{
    return RaiseToMultipleOf4(Param(EParamID(ViewHeightParam + view)).toInt());
}

bool TVerdaController::IsGPSTimeValid() const
{
    const bool referenceReceived = TGPSInfoProxy().IsReferenceDataReceived();
    const bool timeReceived = TRegionSettingsProxy::IsGPSTimeRecieved();
    return referenceReceived && timeReceived;
}

void TVerdaController::RequestMapUpdate()
{
    BroadcastToSceneCoordinators("UpdateMap");
}
