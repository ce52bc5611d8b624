// The central controller's side of the interfaces through which the services, the ISOBUS
// and the devices folders reach it: each forwards to the controller's own operations and
// objects, so the lower folders name none of them.

#include "TVerdaController.h"

#include "MenuFrameworkRoles.h"
#include "TBoundaryController.h"
#include "TControlledTrafficManager.h"
#include "TCropvaneMiniView.h"
#include "TCropvaneThread.h"
#include "TDeviceControllerServices.h"
#include "TFeatureManager.h"
#include "TFlagPointManager.h"
#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "THeadlandManager.h"
#include "TIsobusControllerServices.h"
#include "TJobController.h"
#include "TLoggingCoordinator.h"
#include "TMapViewSettings.h"
#include "TRemoteAssistanceManager.h"
#include "TRemoteDataManager.h"
#include "TServiceControllerServices.h"
#include "TSteeringAPI.h"

namespace {

// Also the map views' listener (TMapViewChanges), whose one call it shares.
class TServiceControllerRoute final : public TServiceControllerServices, public TMapViewChanges
{
public:
    explicit TServiceControllerRoute(TVerdaController &controller) : m_controller(controller) {}

    void RequestMapUpdate() override { m_controller.RequestMapUpdate(); }
    TViewManager *GetViewManager() const override { return m_controller.GetViewManager(); }
    TFeatureManager *GetFeatureManager() const override { return m_controller.GetFeatureManager(); }
    QList<int> GetRateChannels(bool all) const override
    {
        TFeatureManager *features = m_controller.GetFeatureManager();
        return features ? features->GetRateChannels(all) : QList<int>();
    }
    TAlarmManager *GetAlarmManager() const override { return m_controller.m_alarmManager; }
    void SetUserTime(int hour, int minute) override { m_controller.SetUserTime(hour, minute); }
    TGPSAPI *GetReceiver() const override { return m_controller.m_gpsAPI; }

    bool IsCorrectionRepeatable(int source) const override { return m_controller.IsCorrectionRepeatable(source); }
    bool IsFixQualityExpected() const override { return m_controller.IsFixQualityExpected(); }
    bool IsRepeatabilityReady() const override { return m_controller.IsRepeatabilityReady(); }
    void StoreGuidancePattern(bool close) override { m_controller.StoreGuidancePattern(close); }
    bool LoadABLine(const QString &path) override { return m_controller.LoadABLine(path); }
    void SetGuidanceMode(int mode) override
    {
        if (GuidelineControllerPtr)
            GuidelineControllerPtr->SetGuidanceMode(EGuidanceMode(mode));
    }
    TWorldPoint GetVehicleReferencePoint() const override
    {
        return TGlobalVehImplementState().GetVehicleReferencePoint();
    }
    bool IsSteeringLinked() const override { return m_controller.m_steeringLinked && m_controller.m_steeringAPI; }
    bool IsSteeringEngaged() const override { return m_controller.m_steeringAPI->IsEngaged(); }
    void EngageSteering() override { m_controller.m_steeringAPI->Engage(); }
    void DisengageSteering() override { m_controller.m_steeringAPI->Disengage(); }

private:
    TVerdaController &m_controller;
};

class TDeviceControllerRoute final : public TDeviceControllerServices
{
public:
    explicit TDeviceControllerRoute(TVerdaController &controller) : m_controller(controller) {}

    TRemoteViewManager *GetRemoteViewManager() const override { return m_controller.m_remoteViewManager; }
    TVncClientThread *GetRemoteViewClient() const override { return m_controller.m_remoteViewClient; }
    TBrightnessController *GetBrightnessController() const override { return m_controller.m_brightnessController; }
    bool IsMasterSwitchOn() const override { return m_controller.IsMasterSwitchOn(); }
    void SetStartupError(int code) override { m_controller.SetStartupError(code); }
    TFeatureManager *GetFeatureManager() const override { return m_controller.GetFeatureManager(); }
    int GetRateChannelCount() const override
    {
        TFeatureManager *features = m_controller.GetFeatureManager();
        return features ? features->GetRateChannelCount() : 0;
    }
    bool IsVRCMapLoaded() const override
    {
        TFeatureManager *features = m_controller.GetFeatureManager();
        return features && features->IsVRCMapLoaded();
    }

    bool IsReadyToApply(bool *pending) override { return m_controller.IsReadyToApply(pending); }
    bool GetSteeringTilt(double &roll, double &pitch) const override
    {
        if (!m_controller.m_steeringAPI)
            return false;
        roll = m_controller.m_steeringAPI->GetRoll();
        pitch = m_controller.m_steeringAPI->GetPitch();
        return true;
    }
    int GetLockedTrafficLine() const override
    {
        const TControlledTrafficManager *traffic = m_controller.m_controlledTrafficManager;
        return traffic && traffic->AreLinesLoaded() ? traffic->GetLockedLineIndex() : -1;
    }
    TGPSCoordinator *GetGPSCoordinator() const override { return m_controller.m_gpsCoordinator; }
    void FollowActiveBoundary(TRemoteDataManager *data) override
    {
        if (BoundaryControllerPtr)
            QObject::connect(BoundaryControllerPtr, &TBoundaryController::ActiveBoundaryChanged, data,
                             &TRemoteDataManager::OnBoundaryChanged);
    }
    void FollowHeadland(TRemoteDataManager *data) override
    {
        if (THeadlandManager *headland = m_controller.m_headlandManager) {
            QObject::connect(headland, &THeadlandManager::EnterHeadland, data, &TRemoteDataManager::OnEnterHeadland);
            QObject::connect(headland, &THeadlandManager::LeaveHeadland, data, &TRemoteDataManager::OnLeaveHeadland);
        }
    }

    TCropvaneThread *GetCropvaneThread() const override { return m_controller.m_cropvaneThread; }
    bool IsCropvaneLoggedIn() const override { return m_controller.IsCropvaneLoggedIn(); }
    void SetCropvaneRequestFlag(bool hold) override { m_controller.SetCropvaneRequestFlag(hold); }
    int GetCropvaneLocationCount() const override { return m_controller.GetCropvaneLocationCount(); }
    QString GetCropvaneLocationName(int index) const override { return m_controller.GetCropvaneLocationName(index); }
    QString GetCropvaneLinkID() const override { return m_controller.GetCropvaneLinkID(); }
    void FollowCropvaneNews(TCropvaneMiniView *view) override
    {
        QObject::connect(&m_controller, &TVerdaController::CropvaneMiniViewMakeConnections, view,
                         &TCropvaneMiniView::OnCropvaneMiniViewMakeConnections, Qt::UniqueConnection);
    }
    void ConnectCropvaneAutoLogin(TCropvaneThread *thread) override
    {
        QObject::disconnect(&m_controller, &TVerdaController::CropvaneAutoLogin, thread,
                            &TCropvaneThread::OnLoginAndGetLocationList);
        QObject::connect(&m_controller, &TVerdaController::CropvaneAutoLogin, thread,
                         &TCropvaneThread::OnLoginAndGetLocationList,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }

private:
    TVerdaController &m_controller;
};

class TIsobusControllerRoute final : public TIsobusControllerServices
{
public:
    explicit TIsobusControllerRoute(TVerdaController &controller) : m_controller(controller) {}

    QObject *GetMainThreadObject() override { return &m_controller; }
    TISO_Manager *GetISOManager() const override { return m_controller.m_isoManager; }
    TAlarmManager *GetAlarmManager() const override { return m_controller.m_alarmManager; }
    TAppFeatures *GetFeatures() const override { return m_controller.m_features; }
    TMMIFunctionRegistry *GetFunctionRegistry() const override
    {
        return FunctionRegistryOf(m_controller.m_mmiFunctionManager);
    }
    TRemoteAssistanceState *GetRemoteAssistance() const override { return m_controller.m_remoteAssistanceManager; }
    TWeatherAPI *GetWeatherAPI() const override { return m_controller.GetWeatherAPI(); }
    bool IsTaskDataEnabled() const override { return m_controller.IsTaskDataEnabled(); }

    void StoreJob(bool close) override { m_controller.StoreJob(close); }
    void SetActiveTaskData(const QString &client, const QString &farm, const QString &field) override
    {
        m_controller.SetActiveTaskData(client, farm, field);
    }
    void OpenJob(const QString &job, bool newJob) override
    {
        if (!JobControllerPtr)
            return;
        if (newJob)
            JobControllerPtr->CreateNewJob(job);
        else
            JobControllerPtr->LoadJob(job, false);
    }
    void WriteJobReportPdf(const QString &path, const TJobExportRecord &record) override
    {
        if (m_controller.m_loggingCoordinator)
            m_controller.m_loggingCoordinator->WriteJobReportPdf({path}, record);
    }
    void SaveBoundaries() override
    {
        if (BoundaryControllerPtr)
            BoundaryControllerPtr->SaveBoundaries();
    }

private:
    TVerdaController &m_controller;
};

// The routes of the controller installed last; one controller at a time.
struct SLayerRoutes
{
    explicit SLayerRoutes(TVerdaController &controller)
        : controller(&controller)
        , services(controller)
        , devices(controller)
        , isobus(controller)
    {
    }

    TVerdaController *const controller;

    TServiceControllerRoute services;
    TDeviceControllerRoute devices;
    TIsobusControllerRoute isobus;
};

SLayerRoutes *InstalledRoutes = nullptr;

} // namespace

namespace {

void SetLayerRoutes(SLayerRoutes *routes)
{
    delete InstalledRoutes;
    InstalledRoutes = routes;
    ServiceControllerServices = routes ? &routes->services : nullptr;
    MapViewChangesPtr = routes ? &routes->services : nullptr;
    DeviceControllerServices = routes ? &routes->devices : nullptr;
    IsobusControllerServices = routes ? &routes->isobus : nullptr;
}

} // namespace

void InstallMidLayerRoutes(TVerdaController *controller)
{
    SetLayerRoutes(controller ? new SLayerRoutes(*controller) : nullptr);
    TFlagPointManager::SetChangeReceiver(controller, [controller] { controller->OnActiveFlagPointsChanged(); });
}

void RemoveMidLayerRoutes(TVerdaController *controller)
{
    if (InstalledRoutes && InstalledRoutes->controller == controller)
        SetLayerRoutes(nullptr);
}
