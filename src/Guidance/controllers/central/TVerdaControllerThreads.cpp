#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TASCCoordinator.h"
#include "TBrightnessController.h"
#include "TCameraManager.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TControlledTrafficManager.h"
#include "TControllerMenus.h"
#include "TCropvaneThread.h"
#include "TDataLoader.h"
#include "TDiagnosticsManager.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TGPSOutputSend.h"
#include "TGPSOutPutThread.h"
#include "TGuidanceCoordinator.h"
#include "TISO_Manager.h"
#include "TJobCoordinator.h"
#include "TLoggingCoordinator.h"
#include "TPerPointDataProxyJob.h"
#include "TPivotPatternProxy.h"
#include "TQueue.h"
#include "TQuillonAPI.h"
#include "TSceneCoordinator.h"
#include "TSerialPort.h"
#include "TSpeedManager.h"
#include "TSteeringAPI.h"
#include "TSteeringThread.h"
#include "TStevraAPI.h"
#include "TTaskDataHelper.h"
#include "TUserLogAccessor.h"
#include "TVirtualPort.h"
#include "TVncClientThread.h"
#include "TVRCThread.h"
#include "TWatchdogCoordinator.h"
#include "TWorkerThread.h"
#include "TWorldModel.h"

#include <QMutexLocker>
#include <cmath>

using namespace VerdaControllerShared;

namespace {

constexpr EFeature GPSOutputFeature = EFeature(19);
constexpr EFeature BrightnessToHardKeysFeature = EFeature(45);

constexpr EParamID ReceiverComPortParam = EParamID(12568);
constexpr EParamID GPSOutputComPortParam = EParamID(12608);
constexpr EParamID GPSOutputBaudParam = EParamID(12609);


// The receiver and steering entries share one filter each.
void LogConfiguration(const QString &message, const char *source)
{
    LogFiltered(16, 0, 1, 1, message, QLatin1String(source));
}

} // namespace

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

// A steering controller that comes up again holds nothing of the console's: it is given
// the steering settings, the vehicle and the implement afresh, which the link checks once
// the controller is ready for settings, and the wayline of the guidance. A curve being
// recorded stays open: the wayline follows once it is finished.
void TVerdaController::ReinitialiseSteering()
{
    if (!m_steeringAPI || !m_steeringAPI->IsRecording()) {
        ResendGuidanceToSteering();
        return;
    }
    m_steeringAPI->ApplyConfiguration();
    UpdateVehicleImplementState(true, true, true);
    SendSteeringSystemType();
}

// The direction is followed even while no position comes in (the driver's station may turn
// round while the vehicle stands), so that the guidance starts from it once there is one.
void TVerdaController::UpdateDriveDirection()
{
    TSteeringAPI *steering = m_steeringAPI;
    if (!steering || !ConfigManager)
        return;
    const int direction = steering->IsReverseStationReady() ? 1 : 0;
    if (!ConfigManager->HasParam(DrivingDirectionParam) || ConsoleParam(DrivingDirectionParam).toInt() != direction)
        ConsoleSetParam(DrivingDirectionParam, direction);
}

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
    if (m_mmiManager)
        ControllerMenus::StartHardKeys(m_mmiManager,
                                       available(BrightnessToHardKeysFeature) ? m_brightnessController : nullptr);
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
        ControllerMenus::StopHardKeys(m_mmiManager);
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
    // Epochs still waiting for a busy section-control thread are recorded before the job
    // is stored and its per-point data closed.
    if (m_ascCoordinator)
        m_ascCoordinator->FinishTakenEpochs();
    WorldModel.CancelPPDLoad();
    if (m_featureManager) {
        if (TVRCThread *prescriptions = m_featureManager->GetVRCThread())
            disconnect(prescriptions, &TVRCThread::VRCThreadConnected, this, &TVerdaController::onVRCThreadConnected);
        UnloadPrescriptions();
    }
    if (m_speedManager)
        m_speedManager->Stop();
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

bool TVerdaController::ApplyConfiguration(bool atStart)
{
    const int type = ConsoleParam(ReceiverTypeParam).toInt();
    const QString model = ConsoleParam(ReceiverModelParam).toString();
    const bool integrated = ConsoleParam(IntegratedSteeringParam).toBool();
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

bool TVerdaController::FailSetup(int code)
{
    m_startupErrorCode = code;
    return false;
}

bool TVerdaController::OpenPort(TPort *port, EParamID comPortParam, EParamID baudParam)
{
    const TConsoleCharacteristics *console = m_features ? m_features->GetConsoleCharacteristics() : nullptr;
    const QString name = console ? console->GetComPortName(ConsoleParam(comPortParam).toInt()) : QString();
    return port->open(name, ConsoleParam(baudParam).toInt());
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
    const int type = ConsoleParam(ReceiverTypeParam).toInt();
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
    if (!m_stevraAPI->IsSteeringLinkAvailable()) {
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
    if (!m_stevraAPI->IsSteeringLinkAvailable())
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
    if (!m_stevraAPI->IsSteeringLinkAvailable())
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
    ConsoleSetParam(IntegratedSteeringParam, !ConsoleParam(IntegratedSteeringParam).toBool());
    RefreshConfiguration(true);
}

void TVerdaController::OnControlInterfacesValid(bool rebuildStates)
{
    UpdateSectionConfiguration(rebuildStates, false);
    const int booms = ConsoleParam(BoomCountParam).toInt();
    for (int boom = 0; boom < booms; ++boom) {
        const int sections = ConsoleParam(EParamID(FirstSectionCountParam + boom)).toInt();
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
