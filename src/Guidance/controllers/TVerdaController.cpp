#include "TVerdaController.h"

#include "TASCCoordinator.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TAlarmManager.h"
#include "TBaseECUDeviceLogic.h"
#include "TCurvePatternProxy.h"
#include "TFeatureManager.h"
#include "TGlobalVehImplementState.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TPivotPattern.h"
#include "TPivotPatternProxy.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "THeadlandManager.h"
#include "TMMIFunctionManager.h"
#include "TMMIGuidanceFunctions.h"
#include "TRegionSettingsProxy.h"
#include "TRemoteDataManager.h"
#include "TRemoteViewCameraManager.h"
#include "TRemoteViewECUManager.h"
#include "TRemoteViewManager.h"
#include "TSceneCoordinator.h"
#include "TSteeringAPI.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TWeatherAPI.h"
#include "TWorkerThread.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QWriteLocker>

#include <cmath>

TVerdaController *VerdaControllerPtr = nullptr;

namespace {

// The reverse toggle's entries share one filter and carry no source.
constexpr int ReverseLogCategory = 255;
constexpr int ReverseLogKind = 1;
constexpr int ReverseLogFlag = 0;
constexpr int ReverseLogLevel = 9;

bool IsReverseLogEnabled()
{
    return ConfigManager->IsUserLogEnabled(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel);
}

void LogReverse(const QString &message)
{
    UserLogAccessorPtr->Log(ReverseLogCategory, ReverseLogKind, ReverseLogFlag, ReverseLogLevel, message, QString());
}

constexpr EParamID ReceiverTypeParam = EParamID(12570);
constexpr EParamID ReverseFromReceiverParam = EParamID(12664);
constexpr EParamID IntegratedSteeringParam = EParamID(12910);
constexpr EParamID ImplementTypeParam = EParamID(6564);
constexpr EParamID VirtualMasterSwitchParam = EParamID(6513);
constexpr EParamID RateChannelCountParam = EParamID(9182);
constexpr EParamID FirstRateChannelTypeParam = EParamID(6816);

constexpr int SeederImplementType = 4;
constexpr int TargetRateChannelType = 8;

constexpr EFeature CoreFeature = EFeature(0);
constexpr EFeature VirtualTerminalFeature = EFeature(15);
constexpr EFeature CameraFeature = EFeature(26);
constexpr EFeature HardKeyFeature = EFeature(44);
constexpr EFeature HeadlandFeature = EFeature(69);
constexpr EFeature TaskDataFeature = EFeature(61);
constexpr EFeature OnRoadFeature = EFeature(75);
constexpr EFeature RemoteViewFeature = EFeature(93);
constexpr EFeature WeatherFeature = EFeature(100);

QVariant Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

} // namespace

TVerdaController::TVerdaController() : m_alarmManager(new TAlarmManager)
{
    VerdaControllerPtr = this;
}

namespace {

// Start-up error numbers of the brand statuses that stop the console.
int BrandStartupErrorCode(int brandStatus)
{
    if (brandStatus == 4)
        return 12;
    if (brandStatus == 5)
        return 13;
    if (brandStatus >= 6)
        return 11;
    return 0;
}

} // namespace

TVerdaController::TVerdaController(TAppUserLevels *userLevels, TAppFeatures *features)
    : TVerdaController()
{
    m_userLevels = userLevels;
    m_features = features;
    CreateManagers();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    if (const int code = brand ? BrandStartupErrorCode(brand->GetBrandStatus()) : 0)
        SetStartupError(code);
    Initialize();
    if (!m_StartupFailure)
        Start();
}

// The managers that exist so far, in the order the rest of the system finds them.
void TVerdaController::CreateManagers()
{
    const auto available = [this](EFeature feature) { return m_features && m_features->IsAvailable(feature); };
    const auto enabled = [this](EFeature feature) { return m_features && m_features->IsEnabled(feature); };

    m_workerThread = new TWorkerThread(QStringLiteral("MainWorkerThread"));
    m_workerThread->start(QThread::InheritPriority);
    m_controlledTrafficManager = new TControlledTrafficManager;
    m_brightnessController = new TBrightnessController;
    if (available(WeatherFeature))
        m_weatherAPI = new TWeatherAPI(m_alarmManager, nullptr);
    if (available(HardKeyFeature) || enabled(VirtualTerminalFeature)) {
        m_mmiFunctionManager = new TMMIFunctionManager;
        if (available(CoreFeature)) {
            m_mmiGuidanceFunctions = new TMMIGuidanceFunctions(
                m_mmiFunctionManager, Param(IntegratedSteeringParam).toBool(), m_userLevels, m_features);
        }
    }
    if (available(CameraFeature))
        m_cameraManager = new TCameraManager(m_mmiFunctionManager, m_features);
    if (available(RemoteViewFeature)) {
        m_remoteViewManager = new TRemoteViewManager(m_mmiFunctionManager, m_mmiManager, m_features);
        m_remoteDataManager = new TRemoteDataManager;
        m_remoteViewECUManager = new TRemoteViewECUManager;
        m_remoteViewCameraManager = new TRemoteViewCameraManager;
    }
    if (available(HeadlandFeature))
        m_headlandManager = new THeadlandManager(this);
    if (available(CoreFeature))
        m_ascCoordinator = new TASCCoordinator;
}

void TVerdaController::SetStartupError(int code)
{
    m_StartupErrorCode = code;
    m_StartupFailure = true;
}

void TVerdaController::Initialize()
{
}

void TVerdaController::Start()
{
}

void TVerdaController::ShutDown(bool)
{
    if (m_shutDownInProgress.exchange(true))
        return;
    StopWorkerThread();
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(0, 0, 0, 0, QStringLiteral("Data Saved"), QStringLiteral("TVerdaController"));
}

void TVerdaController::StopWorkerThread()
{
    if (m_workerThread && m_workerThread->isRunning()) {
        m_workerThread->Stop();
        m_workerThread->wait();
    }
}

TVerdaController::~TVerdaController()
{
    if (VerdaControllerPtr == this)
        VerdaControllerPtr = nullptr;
    if (m_ascCoordinator && m_ascCoordinator->isRunning()) {
        m_ascCoordinator->Stop();
        m_ascCoordinator->wait();
    }
    delete m_ascCoordinator;
    delete m_remoteViewCameraManager;
    delete m_remoteViewECUManager;
    delete m_remoteDataManager;
    delete m_remoteViewManager;
    delete m_cameraManager;
    delete m_mmiGuidanceFunctions;
    delete m_mmiFunctionManager;
    delete m_weatherAPI;
    delete m_brightnessController;
    delete m_controlledTrafficManager;
    StopWorkerThread();
    delete m_workerThread;
    delete m_alarmManager;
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
    // Without the implement's section-control interface the switch counts as on, so
    // that nothing that needs it off goes ahead.
    TBaseECUDeviceLogic *sectionControl = m_featureManager ? m_featureManager->GetDeviceLogic() : nullptr;
    return !sectionControl || sectionControl->IsMasterSwitchOn();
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

void TVerdaController::RequestJobInfoStore()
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

void TVerdaController::onVRCThreadConnected()
{
}

void TVerdaController::OnAutoCropvaneLogin()
{
}

void TVerdaController::UpdateSwaths()
{
}

void TVerdaController::UpdateFileServerUSB()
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

void TVerdaController::BroadcastToSceneCoordinators(const char *slot)
{
    for (TSceneCoordinator *coordinator : qAsConst(m_sceneCoordinators))
        QMetaObject::invokeMethod(coordinator, slot, Qt::AutoConnection);
}

// What the coordinator threads ask of the controller.

std::atomic<bool> TVerdaController::m_shutDownInProgress {false};

namespace {

constexpr EParamID GuidanceModeParam = EParamID(12730);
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
    const TWorldPoint position = TGlobalVehImplementState().GetGPSPosition();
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

void TVerdaController::SetHeadlandActive(bool)
{
    // Nothing to do without a headland manager.
}

void TVerdaController::SetJobLoadComplete(bool complete)
{
    m_jobLoadComplete = complete;
    if (complete)
        emit JobLoadIsComplete();
    else if (IsMasterSwitchOn())
        ScheduleTaskDataSave();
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
    if (m_exportJobList.isEmpty())
        return false;
    jobs = m_exportJobList;
    m_exportJobList.clear();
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

void TVerdaController::OnPPDDataAvailable()
{
    emit PPDDataAvailable(true);
}

void TVerdaController::OnPPDDataUnavailable()
{
    emit PPDDataAvailable(false);
}

// What the map screen asks of the controller.

namespace {

constexpr int MapViewWidthParam = 12852;
constexpr int MapViewHeightParam = 12854;
constexpr EParamID MapUpdateFlagParam = EParamID(12833);
constexpr EParamID MapFocusOffsetParam = EParamID(12834);

} // namespace

bool TVerdaController::IsJobActive() const
{
    return m_jobLoadComplete && !TSystemSettingsProxy().GetActiveJob().isEmpty();
}

void TVerdaController::SetMapViewSize(int view, int width, int height)
{
    ConfigManager->SetParam(EParamID(MapViewWidthParam + view), width, true);
    ConfigManager->SetParam(EParamID(MapViewHeightParam + view), height, true);
    RequestMapUpdate();
}

void TVerdaController::RequestMapUpdateWithOptions(int offset, bool flag)
{
    ConfigManager->SetParam(MapUpdateFlagParam, flag, true);
    ConfigManager->SetParam(MapFocusOffsetParam, offset, true);
    RequestMapUpdate();
}
