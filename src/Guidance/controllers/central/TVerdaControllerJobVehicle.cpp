/*
 * Records which vehicle a job belongs to and writes the hitch between vehicle and implement into
 * the task data. Both methods work from the console parameters as they stand at the call, so the
 * vehicle settings have to be loaded first. Neither calls the other, and each returns without a
 * message when something it needs is missing.
 */
#include "TVerdaController.h"

#include "ControllersNumbers.h"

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
constexpr int SelfPropelledSprayer = 4;

} // namespace

void TVerdaController::StoreJobVehicleName(bool fromProfile)
{
    if (!IsJobActive())
        return;
    const QString active = TSystemSettingsProxy().GetActiveVehicle();
    if (!fromProfile) {
        ConsoleSetParam(JobVehicleParam, active);
        return;
    }
    // While a self-propelled sprayer takes part in the change the job keeps the vehicle
    // it was started with.
    const QString previous = ConsoleParam(PreviousVehicleParam).toString();
    QDir folder(TSystemSettings::GetInternalDrivePath());
    // The empty name is tested on its own because cd() with an empty string succeeds and would
    // stay in the vehicles folder. Any failure here leaves the stored name as it was.
    if (previous.isEmpty() || !folder.exists() || !folder.cd(TSystemSettings::VehiclesFolder) || !folder.cd(previous))
        return;
    const QString file = folder.filePath(previous + TSystemSettings::IniExtension);
    // Without ConfigManager the earlier type counts as 0, so the present type alone decides.
    const int typeThen = ConfigManager ? ConfigManager->GetParamFromFile(VehicleTypeParam, file).toInt() : 0;
    const int typeNow = ConsoleParam(VehicleTypeParam).toInt();
    // Types 4 then 1, or 1 then 4, store the previous name; types 1 then 2 store the active one.
    ConsoleSetParam(JobVehicleParam, typeNow == SelfPropelledSprayer || typeThen == SelfPropelledSprayer ? previous : active);
}

void TVerdaController::AddTaskVehicleConnection(const Task &task)
{
    Task_data root = task.get_root();
    Device vehicle = TTaskDataHelper::GetActiveVehicleDevice(root);
    if (!vehicle.valid()) {
        // The hitch point changes sign, so 1.5 is passed as -1.5, and wheelbase and front hitch go
        // in as one sum.
        TTaskDataHelper::AddVehicleDevice(root, TTaskDataHelper::ToMillimetres(-ConsoleParam(HitchPointParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(ConsoleParam(WheelbaseParam).toDouble() + ConsoleParam(FrontHitchParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(ConsoleParam(GPSAntennaLocationParam).toDouble()),
                                          TTaskDataHelper::ToMillimetres(ConsoleParam(GPSSteeringLocationParam).toDouble()));
        // The lookup is repeated to get hold of the device just added; the test below covers the
        // case that it still finds none.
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
    switch (ConsoleParam(HitchTypeParam).toInt()) {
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
    // The first connector element in device order wins; later ones are not looked at.
    for (int index = 0; index < implement.num_elements(); ++index) {
        const Device_element element = implement.get_element(index);
        if (element.type() == Device_element::Connector) {
            implementConnector = element;
            break;
        }
    }
    TTaskDataHelper::CreateConnection(task, vehicleConnector, implementConnector);
}
