// The central controller's side of the interfaces through which the services, the ISOBUS
// and the devices folders reach it: each forwards to the controller's own operations and
// objects, so the lower folders name none of them.

#include "TVerdaController.h"

#include "TGlobalVehImplementState.h"
#include "TGuidelineController.h"
#include "TServiceControllerServices.h"
#include "TSteeringAPI.h"

namespace {

class TServiceControllerRoute final : public TServiceControllerServices
{
public:
    explicit TServiceControllerRoute(TVerdaController &controller) : m_controller(controller) {}

    void RequestMapUpdate() override { m_controller.RequestMapUpdate(); }
    TViewManager *GetViewManager() const override { return m_controller.GetViewManager(); }
    TFeatureManager *GetFeatureManager() const override { return m_controller.GetFeatureManager(); }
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

// The routes of the controller installed last; one controller at a time.
struct SLayerRoutes
{
    explicit SLayerRoutes(TVerdaController &controller) : services(controller) {}

    TServiceControllerRoute services;
};

SLayerRoutes *InstalledRoutes = nullptr;

} // namespace

void InstallLayerServices(TVerdaController *controller)
{
    delete InstalledRoutes;
    InstalledRoutes = controller ? new SLayerRoutes(*controller) : nullptr;
    ServiceControllerServices = InstalledRoutes ? &InstalledRoutes->services : nullptr;
}
