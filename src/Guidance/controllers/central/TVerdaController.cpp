#include "TVerdaController.h"

#include "ScreenGlobals.h"

#include "CoordinatorMessage.h"
#include "TAlarm.h"
#include "TPivotPattern.h"
#include "TJobInfo.h"
#include "TInformation.h"
#include "TCurvePatternProxy.h"
#include "TABLinePatternProxy.h"
#include "TABLinePattern.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TAppliedRateManager.h"
#include "TASCCoordinator.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBoundaryController.h"
#include "TBrandSpecifics.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TControlledTrafficManager.h"
#include "TCoordinator.h"
#include "TCropvaneThread.h"
#include "TDataLoader.h"
#include "TDiagnosticsManager.h"
#include "TDisengageAlarm.h"
#include "TEndOfRow.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSDataEx.h"
#include "TGPSFirmwareMismatchAlarm.h"
#include "TGPSInfoProxy.h"
#include "TGPSLostAlarm.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutputSend.h"
#include "TGPSOutPutThread.h"
#include "TGPSQualityManager.h"
#include "TGuidanceCoordinator.h"
#include "THeadlandManager.h"
#include "TISO_Manager.h"
#include "TJobCoordinator.h"
#include "TLightBar.h"
#include "TLocalTime.h"
#include "TLoggingCoordinator.h"
#include "TMapCanvas.h"
#include "TMapViewSettings.h"
#include "TMapWidget.h"
#include "TMasterSwitchViaConsole.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TMMIManager.h"
#include "TNitrovaManager.h"
#include "TPerPointDataProxyJob.h"
#include "TPivotPatternProxy.h"
#include "TPolygon.h"
#include "TQueue.h"
#include "TQuillonAPI.h"
#include "TRadarFrequencyOutput.h"
#include "TRateControlChannelInfo.h"
#include "TRegionSettingsProxy.h"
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
#include "TScreenNavigator.h"
#include "TSectionControlChannelInfo.h"
#include "TSensorIF.h"
#include "TSerializer.h"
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
#include "TUserLogAccessor.h"
#include "TVerdaApplication.h"
#include "TViewManager.h"
#include "TVirtualPort.h"
#include "TVncClientThread.h"
#include "TVRCThread.h"
#include "TWatchdogCoordinator.h"
#include "TWeatherAPI.h"
#include "TWindow.h"
#include "TWirelessConnectionLostAlarm.h"
#include "TWirelessNetworkManager.h"
#include "TWorkerThread.h"
#include "TWorkToZeroController.h"
#include "TPath.h"
#include "TWorldModel.h"
#include "TYaraSensor.h"

#include <QDBusConnection>
#include <QMetaObject>
#include <QMetaType>
#include <QCoreApplication>
#include <QHash>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>
#include <typeinfo>

TVerdaController *VerdaControllerPtr = nullptr;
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
constexpr EFeature StartTaskWithMasterFeature = EFeature(104);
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
constexpr EParamID GuidanceModeParam = EParamID(12730);
constexpr EParamID ImplementModeParam = EParamID(6506);
constexpr EParamID CountedChannelsParam = EParamID(6563);
constexpr EParamID ChannelCountParam = EParamID(6571);
constexpr EParamID EcuNameParam = EParamID(6825);
constexpr EParamID ChannelInUseParam = EParamID(6870);
constexpr EParamID LimitModeParam = EParamID(9131);
constexpr EParamID LimitToBoundaryParam = EParamID(9132);
constexpr EParamID LimitToSafetyZoneParam = EParamID(9133);
constexpr EParamID LimitToHeadlandParam = EParamID(9134);

// The implement set-up a job records with, in the job's profile.
constexpr EParamID StoredImplementParam = EParamID(14330);
constexpr EParamID StoredChannelCountParam = EParamID(14331);
constexpr EParamID StoredImplementTypeParam = EParamID(14332);
constexpr EParamID StoredChannelTypeParam = EParamID(14334);
constexpr EParamID StoredChannelListSizeParam = EParamID(14343);
constexpr EParamID StoredChannelListParam = EParamID(14344);
constexpr EParamID StoredSectionCountParam = EParamID(14345);

constexpr int ABLineGuidanceMode = 0;

constexpr int MakersECUController = 0;
constexpr int ISOBUSController = 1;
constexpr int NoController = 2;
constexpr int MakersSeederController = 3;
constexpr int FirstPartnerController = 4;
constexpr int LastPartnerController = 13;
constexpr int ScraperController = 14;
constexpr int HarvesterController = 17;
constexpr int SprayerImplementType = 0;
constexpr int SeederImplementType = 4;
// A channel of this type is not counted among a sprayer's channels.
constexpr int UncountedChannelType = 2;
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

void StopEventLoop(QThread *thread)
{
    if (thread && thread->isRunning()) {
        thread->quit();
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
    , m_ownsSystem(true)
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

void TVerdaController::SetUpActiveImplement()
{
    if (TSystemSettingsProxy().GetActiveImplement() != TSystemSettings::DefaultImplementProfile)
        BindActiveImplementProfile();
    emit ImplementRestored();
}

// The profile's parameters are brought to the form this console works with; only what
// the profile lacks is written, so binding the same profile again changes nothing.
void TVerdaController::BindActiveImplementProfile()
{
    TGlobalVehImplementState().ResetPositionState();
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::ImplementProfile, TSystemSettingsProxy().GetActiveImplementPath());
    if (m_features)
        m_features->RefreshAppConfigFeatures();
    m_alarmManager->DeactivateAlarm(m_obsoleteImplementAlarm);
    m_alarmManager->DeactivateAlarm(m_implementLoadFailAlarm);
    if (Param(ImplementModeParam).toInt() == 3)
        SetParam(ImplementModeParam, 0);
    if (Param(ImplementTypeParam).toInt() == SprayerImplementType && ConfigManager
        && !ConfigManager->HasParam(CountedChannelsParam)) {
        int counted = 0;
        const int channels = Param(ChannelCountParam).toInt();
        for (int channel = 0; channel < channels; ++channel) {
            if (Param(EParamID(ChannelInUseParam + channel)).toBool()
                && Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() != UncountedChannelType)
                ++counted;
        }
        SetParam(CountedChannelsParam, counted);
    }
    SettleLimitMode();
    FillDefaultEcuNames();
    SetHeadlandActive(false);
}

// A profile from before the limit mode takes it from the older limit switches.
void TVerdaController::SettleLimitMode()
{
    if (Param(LimitModeParam).toInt() != -1)
        return;
    int mode = 0;
    if (Param(LimitToSafetyZoneParam).toBool())
        mode = 2;
    else if (Param(LimitToHeadlandParam).toBool())
        mode = 3;
    else if (Param(LimitToBoundaryParam).toBool())
        mode = 1;
    TASCCoordinator::ValidateLimitMode(mode, &mode, nullptr);
    SetParam(LimitModeParam, mode);
}

void TVerdaController::FillDefaultEcuNames()
{
    const int channels = Param(ChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        const EParamID name = EParamID(EcuNameParam + channel);
        if (Param(name).toString().isEmpty())
            SetParam(name, tr("ECU %1").arg(channel + 1));
    }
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
    connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, m_ascCoordinator, &TASCCoordinator::PostEpoch,
            Qt::DirectConnection);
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

// Deletes what the controller owns in a fixed order. The threads are stopped by the
// shut-down before; a thread that still runs (the shut-down never ran after a failed
// start-up) is stopped and waited for before its objects go.
TVerdaController::~TVerdaController()
{
    if (!m_ownsSystem) {
        DeleteAndClear(m_alarmManager);
        if (VerdaControllerPtr == this)
            VerdaControllerPtr = nullptr;
        return;
    }
    // The diagnostics manager and the smart-refill controller work in the worker thread.
    StopAndWait(m_workerThread);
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
    StopAndWait(m_isoManager);
    DeleteAndClear(m_isoManager);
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
    StopAndWait(m_ascCoordinator);
    DeleteAndClear(m_ascCoordinator);
    StopAndWait(m_cropvaneThread);
    DeleteAndClear(m_cropvaneThread);
    DeleteReceiverAndSteering();
    DeleteAndClear(m_receiverPort);
    DeleteAndClear(m_steeringConnection);
    StopEventLoop(m_steeringThread);
    DeleteAndClear(m_steeringThread);
    DeleteAndClear(m_gpsOutputSend);
    StopEventLoop(m_gpsOutputThread);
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
    StopAndWait(m_controlledTrafficManager);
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

void TVerdaController::OnManualSectionStateLimited(bool)
{
}

void TVerdaController::OnDelayTaskStopTimeout()
{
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

bool TVerdaController::IsReadyToApply(bool *requestPending)
{
    if (requestPending)
        *requestPending = false;
    const bool job = IsJobActive();
    const bool startWithMaster = m_features && m_features->IsEnabled(StartTaskWithMasterFeature);
    const bool jobHolds = IsTaskDataEnabled() && !startWithMaster ? job && IsTaskActive() : job;
    // Without a valid GPS clock the job cannot be judged yet, and the rest decides.
    if (!jobHolds && IsGPSTimeValid())
        return false;
    const TSystemSettingsProxy settings;
    const QString implement = settings.GetActiveImplement();
    const QString vehicle = settings.GetActiveVehicle();
    if (implement.isEmpty() || implement == TSystemSettings::DefaultImplementProfile || vehicle.isEmpty()
        || vehicle == TSystemSettings::DefaultVehicleProfile || IsOnRoadMode())
        return false;
    // The readiness of an ISOBUS controller, and the interface and calibration checks of
    // the controllers the console works itself, are not made yet: such an implement is not
    // reported ready.
    const int controller = Param(ControllerTypeParam).toInt();
    if (controller == ISOBUSController || controller == MakersECUController || controller == MakersSeederController
        || (controller >= FirstPartnerController && controller <= LastPartnerController)
        || controller == HarvesterController)
        return false;
    return true;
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

// In task-data mode the active ISO task is found again in the task data, which the
// console does not read yet; in console mode the active field is re-applied.
void TVerdaController::RestoreActiveTaskDataTask()
{
    if (!IsTaskDataEnabled())
        ReloadField();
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

bool TVerdaController::SendPivotToSteering(const TWorldPoint &centre, double radius)
{
    if (!m_steeringAPI)
        return false;
    m_steeringAPI->SetPivot(centre, radius);
    return m_steeringAPI->HasPath();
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

namespace {

constexpr EFeature ControlledTrafficFeature = EFeature(18);
constexpr EFeature GPSOutputFeature = EFeature(19);
constexpr EFeature BrightnessToHardKeysFeature = EFeature(45);
constexpr EFeature PerPointDataFeature = EFeature(28);

constexpr EParamID ReceiverComPortParam = EParamID(12568);
constexpr EParamID ReceiverBaudParam = EParamID(12569);
constexpr EParamID GPSOutputComPortParam = EParamID(12608);
constexpr EParamID GPSOutputBaudParam = EParamID(12609);
constexpr EParamID SectionWidthParam = EParamID(1633);
constexpr EParamID SwathWidthParam = EParamID(12);
constexpr EParamID GuidanceBoomParam = EParamID(72);

constexpr int Sable3Receiver = 2;
constexpr int OtherMakersReceiver = 3;
constexpr int QuillonReceiver = 4;
constexpr int Sable4Receiver = 5;
constexpr int RX9Receiver = 6;

// The receiver and steering entries share one filter each.
void LogConfiguration(const QString &message, const char *source)
{
    LogFiltered(16, 0, 1, 1, message, QLatin1String(source));
}

} // namespace

void TVerdaController::Start()
{
    LogLifeCycle(QStringLiteral("Starting"), "TVerdaController::Start");
    const auto available = [this](EFeature feature) { return m_features && m_features->IsAvailable(feature); };
    const auto enabled = [this](EFeature feature) { return m_features && m_features->IsEnabled(feature); };
    if (available(CoreFeature)) {
        m_watchdogCoordinator->start(QThread::LowPriority);
        for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
            coordinator->start(QThread::LowPriority);
        m_jobCoordinator->start(QThread::LowPriority);
        m_guidanceCoordinator->start(QThread::NormalPriority);
        m_loggingCoordinator->start(QThread::LowPriority);
        m_dataLoader->start(QThread::LowPriority);
        m_gpsCoordinator->start(QThread::HighPriority);
        m_ascCoordinator->start(QThread::NormalPriority);
        if (m_gpsOutputThread)
            m_gpsOutputThread->start(QThread::NormalPriority);
        if (m_featureManager)
            m_featureManager->StartECUCommsThread();
        if (m_steeringThread)
            m_steeringThread->start(QThread::HighPriority);
        if (enabled(ControlledTrafficFeature))
            m_controlledTrafficManager->start(QThread::NormalPriority);
    }
    const auto brightnessChanged = qOverload<double>(&TBrightnessController::brightnessChanged);
    if (m_mmiManager) {
        m_mmiManager->Start();
        if (available(BrightnessToHardKeysFeature)) {
            connect(m_brightnessController, brightnessChanged, m_mmiManager, &TMMIManager::OnBrightnessChanged);
            m_mmiManager->OnBrightnessChanged(m_brightnessController->brightness());
        }
    }
    connect(m_brightnessController, brightnessChanged, m_featureManager, &TFeatureManager::OnBrightnessChanged);
    m_featureManager->OnBrightnessChanged(m_brightnessController->brightness());
    if (enabled(CameraFeature) && m_cameraManager)
        m_cameraManager->Initialise();
    if (m_remoteViewClient)
        m_remoteViewClient->start(QThread::NormalPriority);
}

// Every thread is asked to stop before the first is waited for, so that they wind down
// together; the waits have no time limit.
void TVerdaController::StopThreads()
{
    LogLifeCycle(QStringLiteral("Stopping"), "TVerdaController::StopThreads");
    PostMessage(PostToAll, 0, 0);

    // The diagnostics manager works in the main worker thread.
    if (m_diagnosticsManager)
        m_diagnosticsManager->Stop();
    m_workerThread->Stop();
    m_watchdogCoordinator->Stop();
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        coordinator->Stop();
    m_jobCoordinator->Stop();
    m_guidanceCoordinator->Stop();
    m_loggingCoordinator->Stop();
    m_dataLoader->Stop();
    if (m_gpsCoordinator)
        m_gpsCoordinator->Stop();
    if (m_ascCoordinator)
        m_ascCoordinator->Stop();
    if (m_gpsOutputThread)
        m_gpsOutputThread->quit();
    if (m_featureManager) {
        m_featureManager->QuitECUCommsThread();
        m_featureManager->StopVRCThread();
    }
    if (m_steeringThread)
        m_steeringThread->quit();
    m_controlledTrafficManager->Stop();
    if (m_cameraManager)
        m_cameraManager->ResetCameraTable();
    if (m_mmiManager)
        m_mmiManager->Stop();
    if (m_cropvaneThread)
        m_cropvaneThread->Stop();
    if (m_remoteViewClient)
        m_remoteViewClient->Stop();

    m_workerThread->wait();
    m_watchdogCoordinator->wait();
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        coordinator->wait();
    m_jobCoordinator->wait();
    m_guidanceCoordinator->wait();
    m_loggingCoordinator->wait();
    m_dataLoader->wait();
    if (m_gpsCoordinator)
        m_gpsCoordinator->wait();
    if (m_ascCoordinator)
        m_ascCoordinator->wait();
    if (m_gpsOutputThread)
        m_gpsOutputThread->wait();
    if (m_featureManager) {
        m_featureManager->WaitECUCommsThread();
        m_featureManager->DeleteVRCThread();
    }
    if (m_steeringThread)
        m_steeringThread->wait();
    m_controlledTrafficManager->wait();
    if (m_cropvaneThread)
        m_cropvaneThread->wait();
}

void TVerdaController::ShutDown(bool)
{
    if (m_shutDownInProgress)
        return;
    LogLifeCycle(QStringLiteral("Shutting Down"), "TVerdaController::ShutDown");
    m_shutDownInProgress = true;
    WorldModel.CancelPPDLoad();
    if (m_featureManager) {
        if (TVRCThread *prescriptions = m_featureManager->GetVRCThread())
            disconnect(prescriptions, &TVRCThread::VRCThreadConnected, this, &TVerdaController::onVRCThreadConnected);
        UnloadPrescriptions();
    }
    if (m_speedManager)
        m_speedManager->StopTimer();
    SetGuidelineRecording(false, false);
    StoreActiveData();
    if (m_featureManager)
        m_featureManager->PrepareShutDown();
    if (IsTaskDataEnabled())
        TTaskDataHelper::LoadJobForClientFarmField(QString(), QString(), QString(), QString(), true);
    if (m_isoManager) {
        m_isoManager->StopTask();
        m_isoManager->SaveTaskData(false);
    }
    LogLifeCycle(QStringLiteral("Data Saved"), "TVerdaController::ShutDown");
    if (m_features && m_features->IsAvailable(PerPointDataFeature))
        TPerPointDataProxyJob().Close(true);
    if (m_stevraAPI)
        m_stevraAPI->Shutdown();
    StopThreads();
}

// A path that is being recorded is finished when recording is switched off; no
// recording runs before the guidance patterns record.
void TVerdaController::SetGuidelineRecording(bool, bool)
{
}

// The flag points are kept by the flag-point operations, which store their own file.
void TVerdaController::StoreActiveData()
{
    StoreJob(true);
    if (Param(GuidanceModeParam).toInt() == ABLineGuidanceMode)
        StoreABLine();
}

void TVerdaController::StoreJob(bool flush)
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const TSystemSettingsProxy settings;
    if (settings.GetActiveJob().isEmpty() || !JobInfoPtr)
        return;
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        LogFiltered(16, 0, 1, 8, settings.GetActiveJobPath(), QStringLiteral("StoreJob"));
        StoreJobSnapshot();
        JobInfoPtr->StoreToSettings();
    }
    for (TPath *path : PathPtr) {
        if (!path)
            continue;
        QWriteLocker locker(&path->lock);
        path->FlushSegments(flush);
    }
}

// The implement set-up the job is recorded with, as the job controller reads it back.
void TVerdaController::StoreJobSnapshot()
{
    SetParam(StoredImplementParam, TSystemSettingsProxy().GetActiveImplement());
    const QList<int> channels = m_featureManager ? m_featureManager->GetRateChannels(false) : QList<int>();
    for (int i = 0; i < channels.size(); ++i)
        SetParam(EParamID(StoredChannelTypeParam + i), Param(EParamID(FirstRateChannelTypeParam + i)));
    SetParam(StoredChannelCountParam, channels.size());
    SetParam(StoredImplementTypeParam, Param(ImplementTypeParam));
    const QList<int> all = m_featureManager ? m_featureManager->GetRateChannels(true) : QList<int>();
    SetParam(StoredChannelListSizeParam, all.size());
    for (int i = 0; i < all.size(); ++i)
        SetParam(EParamID(StoredChannelListParam + i), all[i]);
    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom)
        SetParam(EParamID(StoredSectionCountParam + boom), Param(EParamID(FirstSectionCountParam + boom)));
}

void TVerdaController::StoreABLine()
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const QString path = TSystemSettingsProxy().GetActiveABLinePath();
    if (path.isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Store AB line"));
    TABLinePatternProxy().Save(path);
}

bool TVerdaController::ApplyConfiguration(bool atStart)
{
    const int type = Param(ReceiverTypeParam).toInt();
    const QString model = Param(ReceiverModelParam).toString();
    const bool integrated = Param(IntegratedSteeringParam).toBool();
    LogFiltered(16, 1, 1, 0, QString::number(type), QStringLiteral("Receiver changed"));
    LogFiltered(255, 2, 0, 0, model, QStringLiteral("Steering system changed"));

    TGPSInfoProxy gps;
    if (type == Sable3Receiver || type == Sable4Receiver) {
        gps.SetGPSUpdateRate(2.0f);
        gps.SetFilterOptions(false, false, true);
    } else {
        gps.SetGPSUpdateRate(type == QuillonReceiver ? 2.0f : 1.0f);
        gps.SetFilterOptions(true, true, true);
    }
    LogConfiguration(QStringLiteral("Stevra"), "Path Planning set");

    bool result = true;
    if (type == Sable3Receiver || type == Sable4Receiver) {
        LogConfiguration(QStringLiteral("Stevra"), "Configuration set");
        if (atStart)
            result = SetupStevraSteering(type);
        m_steeringLinked = integrated && result;
    } else {
        LogConfiguration(type == RX9Receiver ? QStringLiteral("RX-9") : QStringLiteral("Stevra non-Sable3"),
                         "Configuration set");
        if (atStart)
            result = type == RX9Receiver ? SetupSteeringReceiverPort() : CreateStevraAPI();
        m_steeringLinked = false;
        LogDeviceLinkEvent(9);
    }
    if (m_steeringAPI)
        m_steeringAPI->SetReceiverActive(m_steeringLinked);
    TPivotPatternProxy().SuppressRescale(true);

    if (atStart) {
        if (m_featureManager)
            ConfigureFeatureManager();
        if (result)
            result = SetupGPSOutput();
    }
    return result;
}

void TVerdaController::ConfigureFeatureManager()
{
    connect(m_featureManager, &TFeatureManager::ISOTCControlInterfacesValid, this,
            &TVerdaController::OnControlInterfacesValid);
    connect(m_featureManager, &TFeatureManager::ISOTCControlInterfacesInvalid, this,
            &TVerdaController::OnControlInterfacesInvalid);
    m_featureManager->ConfigureECUInterfaces();
    if (!m_featureManager->GetVRCThread() && m_featureManager->IsVRCAvailable(nullptr)) {
        m_featureManager->StartVRCThread();
        if (TVRCThread *prescriptions = m_featureManager->GetVRCThread())
            connect(prescriptions, &TVRCThread::VRCThreadConnected, this, &TVerdaController::onVRCThreadConnected);
    }
    m_featureManager->EnsureGuidelock();
}

// The link events of the receiver and steering controller are written to the user log
// by the link's own reporting; the controller adds none.
void TVerdaController::LogDeviceLinkEvent(int)
{
}

bool TVerdaController::FailSetup(int code)
{
    m_startupErrorCode = code;
    return false;
}

bool TVerdaController::OpenPort(TPort *port, EParamID comPortParam, EParamID baudParam)
{
    const TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const QString name = console ? console->GetComPortName(Param(comPortParam).toInt()) : QString();
    return port->open(name, Param(baudParam).toInt());
}

bool TVerdaController::OpenReceiverPort()
{
    return OpenPort(m_receiverPort, ReceiverComPortParam, ReceiverBaudParam);
}

bool TVerdaController::OpenGPSOutputPort()
{
    return OpenPort(m_gpsOutputPort, GPSOutputComPortParam, GPSOutputBaudParam);
}

bool TVerdaController::OpenRelayPort()
{
    return m_receiverRelayPort->open(QStringLiteral("virtual0"), 0);
}

// Receiver types 3 and 4 and the others: the GPS coordinator reads the receiver port
// itself.
bool TVerdaController::SetupReceiverPort()
{
    m_receiverPort = nullptr;
    m_receiverConnection = nullptr;
    m_quillonAPI = nullptr;
    m_otherGPSAPI = nullptr;
    m_receiverPort = new TSerialPort(true, false);
    m_receiverConnection = new TConnection(m_receiverPort, m_receiverPort);
    OpenReceiverPort();
    m_steeringAPI = nullptr;
    if (m_gpsCoordinator) {
        m_gpsCoordinator->MoveToThisThread(m_receiverPort);
        connect(m_receiverPort, &TSerialPort::ReadDataReady, m_gpsCoordinator, &TGPSCoordinator::OnGPSDataAvailable,
                Qt::QueuedConnection);
    }
    const int type = Param(ReceiverTypeParam).toInt();
    if (type == QuillonReceiver) {
        m_quillonAPI = new TQuillonAPI;
        m_gpsAPI = m_quillonAPI;
    } else if (type == OtherMakersReceiver) {
        m_otherGPSAPI = new TGPSOtherAPI;
        m_gpsAPI = m_otherGPSAPI;
    }
    return true;
}

bool TVerdaController::CreateStevraAPI()
{
    m_steeringThread = nullptr;
    SetupReceiverPort();
    DeleteAndClear(m_stevraAPI);
    m_stevraAPI = new TStevraAPI(Sable4Receiver);
    if (!m_stevraAPI->IsSteeringAvailable()) {
        // The receiver port and its connection stay: the receiver works without a
        // steering link.
        DeleteAndClear(m_stevraAPI);
        m_steeringAPI = nullptr;
        m_gpsAPI = nullptr;
        return FailSetup(1);
    }
    m_steeringAPI = m_stevraAPI;
    return true;
}

// Receiver types 2 and 5: the steering link reads the receiver port in the steering
// thread and relays the receiver data to the GPS coordinator through the relay port.
bool TVerdaController::SetupStevraSteering(int type)
{
    m_receiverConnection = nullptr;
    m_steeringConnection = nullptr;
    m_receiverPort = nullptr;
    m_receiverRelayPort = nullptr;
    m_steeringThread = new TSteeringThread;
    m_receiverPort = new TSerialPort(true, false);
    m_receiverRelayPort = new TVirtualPort;
    m_receiverConnection = new TConnection(m_receiverRelayPort, m_receiverPort);
    m_steeringConnection = new TConnection(m_receiverPort, m_receiverPort);
    DeleteAndClear(m_stevraAPI);
    m_stevraAPI = new TStevraAPI(type);
    if (!m_stevraAPI->IsSteeringAvailable())
        return FailStevraSteering(1);
    m_stevraAPI->moveToThread(m_steeringThread);
    m_gpsAPI = m_stevraAPI;
    if (!OpenRelayPort())
        return FailStevraSteering(0);
    OpenReceiverPort();
    m_steeringAPI = m_stevraAPI;
    m_receiverPort->moveToThread(m_steeringThread);
    m_receiverRelayPort->moveToThread(m_steeringThread);
    if (m_gpsCoordinator) {
        connect(m_receiverRelayPort, &TVirtualPort::ReadDataReady, m_gpsCoordinator,
                &TGPSCoordinator::OnGPSDataAvailable, Qt::QueuedConnection);
    }
    return true;
}

// Each member is cleared as its object goes, so that the destructor finds nothing to
// delete twice.
bool TVerdaController::FailStevraSteering(int code)
{
    DeleteAndClear(m_receiverConnection);
    DeleteAndClear(m_steeringConnection);
    DeleteAndClear(m_receiverPort);
    DeleteAndClear(m_receiverRelayPort);
    DeleteAndClear(m_stevraAPI);
    m_steeringAPI = nullptr;
    m_gpsAPI = nullptr;
    DeleteAndClear(m_steeringThread);
    return FailSetup(code);
}

// Receiver type 6: a receiver whose data reach the GPS coordinator through the relay
// port, beside a steering link in the GUI thread.
bool TVerdaController::SetupSteeringReceiverPort()
{
    m_steeringThread = nullptr;
    m_receiverConnection = nullptr;
    m_receiverPort = nullptr;
    m_receiverRelayPort = nullptr;
    if (!m_gpsCoordinator)
        return FailSetup(5);
    DeleteAndClear(m_stevraAPI);
    m_stevraAPI = new TStevraAPI(Sable4Receiver);
    if (!m_stevraAPI->IsSteeringAvailable())
        return FailSetup(1);
    m_steeringAPI = m_stevraAPI;
    m_receiverPort = new TSerialPort(true, false);
    m_receiverRelayPort = new TVirtualPort;
    m_receiverConnection = new TConnection(m_receiverRelayPort, m_receiverPort);
    if (!OpenRelayPort()) {
        DeleteAndClear(m_receiverConnection);
        DeleteAndClear(m_receiverPort);
        DeleteAndClear(m_receiverRelayPort);
        return FailSetup(0);
    }
    OpenReceiverPort();
    m_gpsCoordinator->MoveToThisThread(m_receiverPort);
    m_gpsCoordinator->MoveToThisThread(m_receiverRelayPort);
    connect(m_receiverRelayPort, &TVirtualPort::ReadDataReady, m_gpsCoordinator, &TGPSCoordinator::OnGPSDataAvailable,
            Qt::QueuedConnection);
    m_otherGPSAPI = new TGPSOtherAPI;
    m_gpsAPI = m_otherGPSAPI;
    return true;
}

bool TVerdaController::SetupGPSOutput()
{
    m_gpsOutputPort = nullptr;
    m_gpsOutputConnection = nullptr;
    m_gpsOutputThread = nullptr;
    m_gpsOutputSend = nullptr;
    m_gpsOutputPort = new TSerialPort(false, false);
    m_gpsOutputConnection = new TConnection(nullptr, m_gpsOutputPort);
    m_gpsOutputThread = new TGPSOutPutThread;
    m_gpsOutputSend = new TGPSOutputSend(nullptr);
    m_gpsOutputSend->moveToThread(m_gpsOutputThread);
    if (m_features && m_features->IsEnabled(GPSOutputFeature))
        OpenGPSOutputPort();
    return true;
}

void TVerdaController::RefreshConfiguration(bool restartNeeded)
{
    if (restartNeeded)
        m_configurationRefreshPending = true;
    else
        ApplyConfiguration(false);
}

void TVerdaController::ToggleReceiverSetting(bool)
{
    SetParam(IntegratedSteeringParam, !Param(IntegratedSteeringParam).toBool());
    RefreshConfiguration(true);
}

// So far only the implement's part reaches the steering controller; the vehicle's
// dimensions and its profile follow with the steering set-up.
void TVerdaController::UpdateVehicleImplementState(bool, bool implement, bool)
{
    if (!m_steeringAPI || !implement)
        return;
    const int boom = Param(GuidanceBoomParam).toInt();
    const TGlobalVehImplementState state;
    m_steeringAPI->SetVehicleImplementGeometry(
        Param(EParamID(5)).toBool(), !Param(EParamID(4)).toBool(),
        state.GetImplementOffset(1) + state.GetImplementWheelsOffset(1), Param(EParamID(42 + boom)).toFloat(),
        Param(EParamID(SwathWidthParam + boom)).toFloat(), Param(EParamID(18 + boom)).toFloat());
}

void TVerdaController::OnControlInterfacesValid(bool rebuildStates)
{
    UpdateSectionConfiguration(rebuildStates, false);
    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const int sections = Param(EParamID(FirstSectionCountParam + boom)).toInt();
        double width = 0.0;
        for (int section = 0; section < sections; ++section)
            width += ConfigManager->GetParamIndexed2(SectionWidthParam, boom, section).toDouble();
        UpdateSwathWidth(boom, width);
    }
    emit ImplementGeometryRetrievedFromISOBUS();
    UpdateVehicleImplementState(false, true, false);
    UpdateSwaths();
}

void TVerdaController::OnControlInterfacesInvalid()
{
    UpdateSectionConfiguration(false, false);
}

// The boundary controller's inclusion region and the guideline controller's nudge
// follow the guidance boom's width once they take it up.
void TVerdaController::UpdateSwathWidth(int boom, double width)
{
    const EParamID widthParam = EParamID(SwathWidthParam + boom);
    const double old = Param(widthParam).toDouble();
    if (std::fabs((width + 1.0) - (old + 1.0)) <= 1e-12 * std::min(std::fabs(old + 1.0), std::fabs(width + 1.0)))
        return;
    LogFiltered(16, 3, 1, 1, QString::number(width, 'f', 2), QStringLiteral("SwathWidth changed"));
    SetParam(widthParam, width);
    NotifyGuidanceSettingsChanged();
    if (boom == Param(GuidanceBoomParam).toInt())
        SetHeadlandActive(false);
}

void TVerdaController::ConnectGPSDataToFeatureManager()
{
    TVRCThread *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr;
    if (!m_gpsCoordinator || !prescriptions)
        return;
    disconnect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, prescriptions, &TVRCThread::OnGPSDataAvailable);
    connect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, prescriptions, &TVRCThread::OnGPSDataAvailable,
            Qt::QueuedConnection);
}

void TVerdaController::DisconnectGPSDataFromFeatureManager()
{
    TVRCThread *prescriptions = m_featureManager ? m_featureManager->GetVRCThread() : nullptr;
    if (m_gpsCoordinator && prescriptions)
        disconnect(m_gpsCoordinator, &TGPSCoordinator::OnGPSData, prescriptions, &TVRCThread::OnGPSDataAvailable);
}

namespace {

constexpr EParamID ImplementIndexParam = EParamID(3);
constexpr EParamID ImplementWidthParam = EParamID(12);
constexpr EParamID FirstRateChannelBoomParam = EParamID(6843);
constexpr EParamID FirstTargetRateParam = EParamID(6960);
constexpr EParamID FirstRateChannelProductParam = EParamID(7014);
constexpr EParamID JobNotesParam = EParamID(13798);

constexpr int NoTankChannelType = 10;
constexpr int PlanterImplement = 3;
constexpr int ProductTypeAttribute = 3;
constexpr int ProductNameAttribute = 1;
constexpr int SectionsPerWord = 32;

const char PerPointDataSource[] = "TVerdaController::UpdateJobPerPointData";

// Unit codes of a product's rate.
int ProductUnits(int productType, int implementFunction)
{
    switch (productType) {
    case 0:
        return implementFunction == PlanterImplement ? 126 : 99;
    case 1:
        return 30;
    case 2:
        return 104;
    default:
        return 0;
    }
}

// The combinations of sensor kind, online state and number of values that a crop
// sensor may report; any other is malformed.
bool IsValidSensorData(int kind, bool online, int count)
{
    if (kind == 0)
        return online ? count == 9 || count == 16 : count == 0;
    if (kind == 1)
        return count == (online ? 1 : 0);
    return false;
}

void LogMalformedSensor(const char *what, int kind, bool online, int count)
{
    if (!UserLogAccessorPtr)
        return;
    UserLogAccessorPtr->Log(0, 2, 20001,
                            QStringLiteral("%1: SensorType==%2, Online==%3, DataItemCount==%4")
                                .arg(QLatin1String(what))
                                .arg(kind)
                                .arg(online ? 1 : 0)
                                .arg(count),
                            QLatin1String(PerPointDataSource));
}


} // namespace

// The field plane's y points south, so (0, -1) is north.
float TVerdaController::ImplementHeading(const TWorldPoint &direction)
{
    const float x = qBound(-1.0f, direction.x, 1.0f);
    const float y = direction.y;
    const float a = std::fabs(std::asin(x));
    const float pi = float(M_PI);
    float angle;
    if (x >= 0.0f)
        angle = y <= 0.0f ? a : pi - a;
    else
        angle = y >= 0.0f ? pi + a : 2.0f * pi - a;
    while (angle >= 2.0f * pi)
        angle -= 2.0f * pi;
    return angle * 180.0f / pi;
}

void TVerdaController::UpdateJobPerPointData(const TGPSDataEx &gps)
{
    UpdateJobPerPointData(gps, TGlobalVehImplementState().GetVehicleImplementState());
}

void TVerdaController::UpdateJobPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle)
{
    if (!m_features || !m_features->IsEnabled(PerPointDataFeature) || !WorldModel.m_FieldValueMap.IsValid()
        || !GetJobActiveFlag() || !IsMasterSwitchOn())
        return;
    TPerPointDataProxyJob perPointData;
    if (!perPointData.IsOpen())
        perPointData.WriteInitialSetup(BuildPerPointDataSetup());
    if (perPointData.IsOpen())
        perPointData.AddPoint(BuildPerPointData(gps, vehicle));
}

SJobPerPointDataInitialSetup TVerdaController::BuildPerPointDataSetup() const
{
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime::currentDateTime();
    setup.jobNotes = Param(JobNotesParam).toString();
    setup.implement.function = Param(ImplementTypeParam).toInt();
    setup.implement.width = Param(ImplementWidthParam).toFloat();

    QHash<QString, int> productIndexByName;
    const QStringList products = ConfigManager->GetProductList();
    for (int index = 0; index < products.size(); ++index) {
        const QString &key = products.at(index);
        const int type = ConfigManager->GetProductParam(key, ProductTypeAttribute).toInt();
        productIndexByName.insert(ConfigManager->GetProductParam(key, ProductNameAttribute).toString(), index);
        setup.products.append({type, key, ProductUnits(type, setup.implement.function)});
    }

    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        QVector<float> widths;
        const int sections = Param(EParamID(FirstSectionCountParam + boom)).toInt();
        for (int section = 0; section < sections; ++section)
            widths.append(ConfigManager->GetParamIndexed2(SectionWidthParam, boom, section).toFloat());
        setup.implement.booms.append(widths);
    }

    for (int channel : m_featureManager->GetRateChannels(false)) {
        if (Param(EParamID(FirstRateChannelTypeParam + channel)).toInt() == NoTankChannelType)
            continue;
        const QString product = Param(EParamID(FirstRateChannelProductParam + channel)).toString();
        setup.implement.tanks.append(
            {Param(EParamID(FirstRateChannelBoomParam + channel)).toInt(), productIndexByName.value(product, -1)});
    }

    // The last listed sensor decides the sensor set-up.
    const int sensors = m_featureManager->GetSensorCount();
    for (int index = 0; index < sensors; ++index) {
        const TSensorIF *sensor = m_featureManager->GetSensor(index);
        if (!sensor)
            continue;
        const int kind = sensor->GetSensorKind();
        const bool online = sensor->IsOnline();
        const int count = sensor->GetValueCount();
        SSensorSetup sensorSetup;
        if (IsValidSensorData(kind, online, count)) {
            sensorSetup.type = kind;
            for (int value = 0; online && value < count; ++value)
                sensorSetup.items.append({sensor->GetValueUnitCode(value), sensor->GetValueNames(value)});
        } else {
            LogMalformedSensor("Malformed sensor setup data ignored", kind, online, count);
        }
        setup.sensorSetup = sensorSetup;
    }
    return setup;
}

SJobPerPointData TVerdaController::BuildPerPointData(const TGPSDataEx &gps) const
{
    return BuildPerPointData(gps, TGlobalVehImplementState().GetVehicleImplementState());
}

SJobPerPointData TVerdaController::BuildPerPointData(const TGPSDataEx &gps, const TVehImplementState &vehicle) const
{
    SJobPerPointData sample;
    const int booms = Param(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const TBaseECULogic *logic = m_featureManager->GetECULogic(boom);
        if (!logic)
            continue;
        const TBoomSectionState state = logic->GetSectionStates();
        const int lastWord = int(state.Size()) / SectionsPerWord;
        QVector<quint32> words;
        for (int word = 0; word <= lastWord; ++word) {
            const int first = word * SectionsPerWord;
            const unsigned int count = word < lastWord ? SectionsPerWord : state.Size() - unsigned(first);
            words.append(state.Subset(first, count).GetLegacyMask());
        }
        sample.boomMasks.append(words);
    }

    const int channels = AppliedRateManagerPtr ? TAppliedRateManager::CountRateChannels(nullptr) : 0;
    for (int channel = 0; channel < channels; ++channel) {
        sample.tankTargetRates.append(Param(EParamID(FirstTargetRateParam + channel)).toFloat());
        sample.tankActualRates.append(TAppliedRateManager::GetAppliedRate(channel));
    }
    sample.gpsHrms = GetGPSHrms();
    sample.date = TLocalTime::currentDate();
    sample.time = TLocalTime::currentTime();

    if (const int sensors = m_featureManager->GetSensorCount()) {
        if (const TSensorIF *sensor = m_featureManager->GetSensor(sensors - 1)) {
            sample.sensorData.online = sensor->IsOnline();
            sample.sensorData.type = sensor->GetSensorKind();
            const int count = sensor->GetValueCount();
            for (int value = 0; value < count; ++value)
                sample.sensorData.values.append(sensor->GetValue(value));
            if (!IsValidSensorData(sample.sensorData.type, sample.sensorData.online, sample.sensorData.values.size())) {
                LogMalformedSensor("Malformed sensor data ignored", sample.sensorData.type, sample.sensorData.online,
                                   sample.sensorData.values.size());
                sample.sensorData = SSensorData();
            }
        }
    }

    const TGPSInfoProxy position;
    position.WorldPointToLatLon(vehicle.GetVehicleReferencePoint(), sample.vehicleSteerPointLatitude,
                                sample.vehicleSteerPointLongitude);
    position.WorldPointToLatLon(vehicle.GetImplementPoint(), sample.implementMidPointLatitude,
                                sample.implementMidPointLongitude);
    sample.implementHeading = ImplementHeading(vehicle.GetImplementHeadingAt(Param(ImplementIndexParam).toInt() - 1));
    sample.vehicleSteerPointAltitude = gps.Altitude;
    sample.speed = gps.Speed;
    sample.distance = 0.0f;
    sample.vehicleHeading = float(gps.Heading * 180.0f / float(M_PI));
    sample.masterSwitchStatus = true;
    return sample;
}

bool TVerdaController::GetJobActiveFlag() const
{
    return m_jobActive;
}

void TVerdaController::OnPPDDataUnavailable()
{
    emit PPDDataAvailable(false);
}

void TVerdaController::OnPPDDataAvailable()
{
    emit PPDDataAvailable(true);
}

namespace {

constexpr EParamID MainMapOffsetFlagParam = EParamID(12833);
constexpr EParamID MainMapOffsetParam = EParamID(12834);
constexpr EParamID ViewWidthParam = EParamID(12852);
constexpr EParamID ViewHeightParam = EParamID(12854);
// The pan state of view modes 0 to 2, shared by both views: panned flag, then the two
// coordinates of the panned centre.
constexpr EParamID FirstPannedParam = EParamID(12841);
constexpr EParamID FirstPanCentreParam = EParamID(12866);
constexpr int ViewModes = 3;

constexpr int ViewSettingsVersion = 1;
constexpr int MainMapView = 0;
constexpr int MiniMapView = 1;
constexpr int MapMiniWindowScreen = 0;

int RaiseToMultipleOf4(int value)
{
    return (value + 3) & ~3;
}

// The map widget whose legends show a view's layer: the mini map's in the map
// mini-window, the main map's in the map canvas.
TMapWidget *LegendMapWidget(int view)
{
    if (view == MiniMapView) {
        const TWindow *miniWindow = TScreenNavigator::GetScreen(MapMiniWindowScreen);
        return miniWindow ? miniWindow->findChild<TMapWidget *>() : nullptr;
    }
    const auto *application = qobject_cast<TVerdaApplication *>(QCoreApplication::instance());
    const TMapCanvas *canvas = application ? application->GetMapCanvas() : nullptr;
    return canvas ? canvas->GetMapWidget() : nullptr;
}

} // namespace

void TVerdaController::RequestMapUpdate()
{
    BroadcastToSceneCoordinators("UpdateMap");
}

void TVerdaController::UpdateSwaths()
{
    BroadcastToSceneCoordinators("UpdateSwathInfoLayer");
    if (m_smartRefillManager)
        m_smartRefillManager->UpdateSwaths();
}

void TVerdaController::OnActiveFlagPointsChanged()
{
    BroadcastToSceneCoordinators("UpdateFlagPoints");
}

void TVerdaController::UpdateMapColors()
{
    BroadcastToSceneCoordinators("UpdateMapColors");
}

void TVerdaController::UpdateVehicleLayer()
{
    BroadcastToSceneCoordinators("UpdateVehicleLayer");
}

void TVerdaController::ClearVRCMap()
{
    BroadcastToSceneCoordinators("ClearVRCMap");
}

void TVerdaController::UnloadPrescriptions()
{
    if (!m_featureManager || !m_featureManager->GetVRCThread())
        return;
    DisconnectGPSDataFromFeatureManager();
    emit UnLoadAllVRCChannels();
    ClearVRCMap();
}

void TVerdaController::SetMapViewSize(int view, int width, int height)
{
    SetParam(EParamID(ViewWidthParam + view), width);
    SetParam(EParamID(ViewHeightParam + view), height);
    if (TSceneCoordinator *coordinator = GetSceneCoordinator(view))
        QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
}

void TVerdaController::RequestMapUpdateWithOptions(int offset, bool flag)
{
    SetParam(MainMapOffsetFlagParam, flag ? 1 : 0);
    SetParam(MainMapOffsetParam, offset);
    if (TSceneCoordinator *coordinator = GetSceneCoordinator(MainMapView))
        QMetaObject::invokeMethod(coordinator, "UpdateMap", Qt::AutoConnection);
}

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

TSceneCoordinator *TVerdaController::GetSceneCoordinator(int view) const
{
    return m_sceneCoordinators.value(view, nullptr);
}

std::shared_ptr<TRenderSurface> TVerdaController::GetRenderSurface(int view) const
{
    const TSceneCoordinator *coordinator = GetSceneCoordinator(view);
    return coordinator ? coordinator->GetSurface() : nullptr;
}

bool TVerdaController::StoreViewSettings(TSerializer &serializer, int view)
{
    serializer.WriteVersion(ViewSettingsVersion);
    const TMapViewSettings settings = m_viewManager->GetViewSettings(view);
    serializer.Write(settings.GetViewMode());
    serializer.Write(settings.GetZoomMode0());
    serializer.Write(settings.GetZoomMode1());
    serializer.Write(settings.GetZoomMode2());
    serializer.Write(settings.GetLayerSelection());
    serializer.Write(settings.GetOverlay());
    serializer.Write(settings.GetLayerIndex());
    serializer.Write(settings.GetLayerFlags());
    for (int mode = 0; mode < ViewModes; ++mode) {
        serializer.Write(Param(EParamID(FirstPannedParam + mode)).toBool());
        serializer.Write(Param(EParamID(FirstPanCentreParam + 2 * mode)).toDouble());
        serializer.Write(Param(EParamID(FirstPanCentreParam + 2 * mode + 1)).toDouble());
    }
    return true;
}

// Each value is applied right after it is read; a value that cannot be read leaves the
// one read before it in its place.
bool TVerdaController::ApplyViewSettings(TSerializer &serializer, int view)
{
    int version = 0;
    if (!serializer.ReadVersion(version))
        return false;
    TMapViewSettings settings = m_viewManager->GetViewSettings(view);
    int value = 0;
    serializer.Read(value);
    settings.SetViewMode(value);
    float zoom = 1.0f;
    serializer.Read(zoom);
    settings.SetZoomMode0(zoom);
    serializer.Read(zoom);
    settings.SetZoomMode1(zoom);
    serializer.Read(zoom);
    settings.SetZoomMode2(zoom);
    serializer.Read(value);
    settings.SetLayerSelection(value);
    serializer.Read(value);
    settings.SetOverlay(value);
    serializer.Read(value);
    settings.SetLayerIndex(value);
    serializer.Read(value);
    settings.SetLayerFlags(value);
    if (TMapWidget *mapWidget = LegendMapWidget(view))
        mapWidget->UpdateLegendChannels();

    bool panned = false;
    double coordinate = 0.0;
    for (int mode = 0; mode < ViewModes; ++mode) {
        serializer.Read(panned);
        SetParam(EParamID(FirstPannedParam + mode), panned);
        serializer.Read(coordinate);
        SetParam(EParamID(FirstPanCentreParam + 2 * mode), coordinate);
        serializer.Read(coordinate);
        SetParam(EParamID(FirstPanCentreParam + 2 * mode + 1), coordinate);
    }
    RequestMapUpdate();
    return true;
}

bool TVerdaController::IsMasterSwitchOn() const
{
    const TBaseECUDeviceLogic *device = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return !device || device->IsMasterSwitchOn();
}

// The client/farm/field tree of the task data and the job store are not kept yet, so
// there is no job to close, store or load.
void TVerdaController::SetActiveTaskData(const QString &, const QString &, const QString &)
{
}

void TVerdaController::LoadJob(const QString &, bool)
{
}

void TVerdaController::RestoreJob(bool newJob)
{
    const QString jobPath = TSystemSettingsProxy().GetActiveJobPath();
    if (m_featureManager)
        m_featureManager->EmitJobLoading();
    LogFiltered(16, 0, 1, 8, jobPath, QStringLiteral("RestoreJob"));
    SetJobActiveFlag(false);
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::JobProfile, jobPath);
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->RestoreFromSettings(jobPath);
        RestoreCoverage();
        UnloadPrescriptions();
        JobInfoPtr->SetJobName(TSystemSettingsProxy().GetActiveJob());
    }
    ClearVRCMap();
    emit JobLoaded(newJob);
    if (m_featureManager)
        m_featureManager->EmitLoadJobRelatedData();
    SetHeadlandActive(newJob);
    if (m_features && m_features->IsAvailable(WorkToZeroFeature))
        emit SetWorkToZeroActive(false);
}

void TVerdaController::RestoreCoverage()
{
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore coverage"));
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreCoverageType);
}

void TVerdaController::ReloadField()
{
    WorldModel.CancelPPDLoad();
    RequestBoundaryRestore();
    if (!TSystemSettingsProxy().GetActiveJob().isEmpty())
        RestoreJob(false);
    SetHeadlandActive(false);
    RestoreActivePattern();
    m_fieldLoaded = true;
    emit FieldLoaded();
    emit FieldChanged();
}

// Only the AB line is restored here so far; the curve and pivot restores come with their
// pattern operations.
void TVerdaController::RestoreActivePattern()
{
    if (Param(GuidanceModeParam).toInt() != ABLineGuidanceMode)
        return;
    if (m_steeringAPI)
        m_steeringAPI->SetPatternStraight();
    RestoreABLine();
}

void TVerdaController::RestoreABLine()
{
    if (TSystemSettingsProxy().GetActiveABLinePath().isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore AB line"));
    TABLinePatternProxy().SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreABLineType);
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
}

void TVerdaController::MarkJobActive()
{
    SetJobActiveFlag(true);
}

// What the coordinator threads ask of the controller.

namespace {

constexpr EParamID AdaptiveCurveModeParam = EParamID(12728);
constexpr EParamID LightbarWidthParam = EParamID(12736);

constexpr int AdaptiveCurveGuidanceMode = 1;
constexpr int TurnFollowingAdaptiveMode = 2;
constexpr int LightbarLEDCount = 18;

} // namespace

float TVerdaController::GetLightbarLEDWidth() const
{
    return float(Param(LightbarWidthParam).toDouble() / LightbarLEDCount);
}

void TVerdaController::SetGuidanceSelectionAuto(bool automatic)
{
    if (m_guidanceSelectionAuto.exchange(automatic) != automatic)
        emit GuidanceSelectionModeChangedSignal(automatic);
}

void TVerdaController::SetAdaptiveCurveTurn(bool turning)
{
    if (Param(GuidanceModeParam).toInt() != AdaptiveCurveGuidanceMode
        || Param(AdaptiveCurveModeParam).toInt() != TurnFollowingAdaptiveMode || !m_steeringAPI
        || !m_steeringAPI->IsRecording())
        return;
    m_steeringAPI->SetRecordingPaused(turning);
}

void TVerdaController::CompleteAdaptiveCurveTurn()
{
    if (Param(GuidanceModeParam).toInt() != AdaptiveCurveGuidanceMode
        || Param(AdaptiveCurveModeParam).toInt() != TurnFollowingAdaptiveMode || !m_steeringAPI
        || !m_steeringAPI->IsRecording())
        return;
    FinishGuidelineRecording();
    StartCurveRecording(false);
}

// Starting from the AB line's recorded point and building the pattern from the finished
// path come with the guideline recording; here the recording itself opens and closes.
void TVerdaController::StartCurveRecording(bool)
{
    if (!m_steeringAPI || m_steeringAPI->IsRecording())
        return;
    m_steeringAPI->StartRecording();
    const TWorldPoint position = TGlobalVehImplementState().GetVehicleReferencePoint();
    m_steeringAPI->AddRecordingPoint(position.x, position.y, TGPSInfoProxy().GetHeading());
}

void TVerdaController::FinishGuidelineRecording()
{
    if (m_steeringAPI)
        m_steeringAPI->FinishRecording();
}

void TVerdaController::SetMaxRecordablePointsExceeded(bool exceeded)
{
    if (m_maxRecordablePointsExceeded.exchange(exceeded) != exceeded && exceeded)
        emit MaxRecordablePointsExceeded();
}

void TVerdaController::SendABLineToSteering()
{
    const TABLinePatternProxy line;
    if (m_steeringAPI && line.GetState() == TABLinePattern::StateDefined)
        m_steeringAPI->SetStraightLine(line.GetBaseSegment());
}

void TVerdaController::SendCurveToSteering()
{
    const std::vector<TWorldPoint> points = TCurvePatternProxy().GetPoints();
    if (m_steeringAPI && !points.empty())
        m_steeringAPI->SetCurvePoints(points);
}

void TVerdaController::SendPivotToSteering()
{
    const TPivotPatternProxy pivot;
    if (pivot.GetState() == TPivotPattern::StateDefined)
        SendPivotToSteering(pivot.GetCenter(), pivot.GetInnerPassRadius());
}

namespace {

// The headland width in swaths; 0 switches headland handling off.
constexpr EParamID HeadlandSwathsParam = EParamID(14113);

} // namespace

void TVerdaController::SetHeadlandActive(bool store)
{
    if (!m_headlandManager)
        return;
    m_headlandManager->UpdateHeadland(store);
    m_headlandManager->SetHeadlandEnabled(Param(HeadlandSwathsParam).toDouble() > 0.0);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->HeadlandChanged();
}

// The logging coordinator tells the end of a coverage reload: the job it belongs to
// becomes active, which announces JobLoadIsComplete().
void TVerdaController::SetJobLoadComplete(bool complete)
{
    m_jobLoadComplete = complete;
    if (complete) {
        m_jobLoadInProgress = false;
        MarkJobActive();
    } else if (IsMasterSwitchOn()) {
        ScheduleTaskDataSave();
    }
}

TJobExportOptions TVerdaController::GetExportFlags() const
{
    QMutexLocker locker(&m_exportMutex);
    return m_exportOptions;
}

int TVerdaController::GetExportSelection() const
{
    QMutexLocker locker(&m_exportMutex);
    return m_exportSelection;
}

bool TVerdaController::TakeExportJobList(QList<QFileInfo> &jobs)
{
    QMutexLocker locker(&m_exportMutex);
    if (m_exportFiles.isEmpty())
        return false;
    jobs = m_exportFiles;
    m_exportFiles.clear();
    return true;
}

void TVerdaController::OnABLineRestored()
{
    emit ABLineRestored();
}

void TVerdaController::OnCoverageAdded()
{
    if (!JobInfoPtr)
        return;
    QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetJobInProgress(true);
}

void TVerdaController::ResetHeadland()
{
    if (!m_headlandManager)
        return;
    m_headlandManager->OnLeaveHeadland();
    m_headlandManager->SetHeadlandEnabled(false);
    if (BoundaryControllerPtr)
        emit BoundaryControllerPtr->HeadlandChanged();
}

void TVerdaController::SetJobActiveFlag(bool active)
{
    m_jobActive = active;
    if (active)
        emit JobLoadIsComplete();
}

void TVerdaController::OnImplementWorkingChanged(bool working)
{
    m_implementWorking = working;
}

// What the map screen asks of the controller.

bool TVerdaController::IsJobActive() const
{
    return GetJobActiveFlag() && !TSystemSettingsProxy().GetActiveJob().isEmpty();
}
