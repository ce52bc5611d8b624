#include "TVerdaController.h"
#include "TVerdaControllerShared.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QDir>

using namespace VerdaControllerShared;
using namespace TC::Task_data::Elements::Client;

namespace {

constexpr EParamID JobVehicleParam = EParamID(14333);
constexpr EParamID PreviousVehicleParam = EParamID(12717);
constexpr EParamID VehicleTypeParam = EParamID(12917);
constexpr int SelfPropelledSprayer = 4;
constexpr EParamID HitchTypeParam = EParamID(0);
constexpr EParamID GPSSteeringLocationParam = EParamID(12916);
constexpr EParamID WheelbaseParam = EParamID(12918);
constexpr EParamID FrontHitchParam = EParamID(12920);
constexpr EParamID HitchPointParam = EParamID(12923);
constexpr EParamID GPSAntennaLocationParam = EParamID(12924);

} // namespace

void TVerdaController::StoreJobVehicleName(bool fromProfile)
{
    if (!IsJobActive())
        return;
    const QString active = TSystemSettingsProxy().GetActiveVehicle();
    if (!fromProfile) {
        SetParam(JobVehicleParam, active);
        return;
    }
    // While a self-propelled sprayer takes part in the change the job keeps the vehicle
    // it was started with.
    const QString previous = Param(PreviousVehicleParam).toString();
    QDir folder(TSystemSettings::GetInternalDrivePath());
    if (previous.isEmpty() || !folder.exists() || !folder.cd(TSystemSettings::VehiclesFolder) || !folder.cd(previous))
        return;
    const QString file = folder.filePath(previous + TSystemSettings::IniExtension);
    const int typeThen = ConfigManager ? ConfigManager->GetParamFromFile(VehicleTypeParam, file).toInt() : 0;
    const int typeNow = Param(VehicleTypeParam).toInt();
    SetParam(JobVehicleParam, typeNow == SelfPropelledSprayer || typeThen == SelfPropelledSprayer ? previous : active);
}

void TVerdaController::AddTaskVehicleConnection(const Task &task)
{
    Task_data root = task.get_root();
    Device vehicle = TTaskDataHelper::GetActiveVehicleDevice(root);
    if (!vehicle.valid()) {
        TTaskDataHelper::AddVehicleDevice(root, TTaskDataHelper::ToMillimetres(-Param(HitchPointParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(Param(WheelbaseParam).toDouble() + Param(FrontHitchParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(Param(GPSAntennaLocationParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(Param(GPSSteeringLocationParam).toDouble()));
        vehicle = TTaskDataHelper::GetActiveVehicleDevice(root);
    }
    if (!vehicle.valid() || !m_featureManager || !m_featureManager->IsControllerReady())
        return;
    const TBaseECUDeviceLogic *sectionControl = m_featureManager->GetDeviceLogic();
    if (!sectionControl)
        return;
    // The NAME as the bus carries it, little-endian, which is the host's order here.
    const Device implement =
        TTaskDataHelper::FindDevice(root, sectionControl->GetDesignator(0), sectionControl->GetISOName(0));
    if (!implement.valid())
        return;

    quint32 connector = 0;
    switch (Param(HitchTypeParam).toInt()) {
    case 0:
    case 1:
    case 2:
        connector = TTaskDataHelper::PellmarRearConnectorObjectId;
        break;
    case 3:
        connector = TTaskDataHelper::PellmarFrontConnectorObjectId;
        break;
    default:
        // A self-propelled machine is hitched to nothing.
        return;
    }
    const Device_element vehicleConnector = TTaskDataHelper::FindDeviceElement(vehicle, connector);
    Device_element implementConnector;
    for (int index = 0; index < implement.num_elements(); ++index) {
        const Device_element element = implement.get_element(index);
        if (element.type() == Device_element::Connector) {
            implementConnector = element;
            break;
        }
    }
    TTaskDataHelper::CreateConnection(task, vehicleConnector, implementConnector);
}
