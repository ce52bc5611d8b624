#include "TVerdaEventManager.h"

#include "AppNumbers.h"
#include "ControllersNumbers.h"
#include "TVerdaApplicationShared.h"

#include "CorrectionSourceNames.h"
#include "EFeature.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TConsoleCharacteristics.h"
#include "TFeatureManager.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TGPSOutputSend.h"
#include "TPort.h"
#include "TScreenNavigator.h"
#include "TSerialPort.h"
#include "TSteeringAPI.h"
#include "TStevraHPInitSeeding.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWindow.h"
#include "TWorldPoint.h"

#include <cmath>

namespace {

constexpr EParamID ReceiverComPortParam = EParamID(12568);
constexpr EParamID GPSOutputComPortParam = EParamID(12608);
constexpr EParamID GPSOutputBaudParam = EParamID(12609);
constexpr EParamID GPSOutputPeriodParam = EParamID(12610);
constexpr EParamID KinletComPortParam = EParamID(12674);
constexpr EParamID KinletBaudParam = EParamID(12675);
constexpr EParamID DriftNorthParam = EParamID(12731);
constexpr EParamID DriftEastParam = EParamID(12732);
constexpr EFeature KinletFeature = EFeature(31);
constexpr int SeedingPromptScreen = 55;
// The output period the configuration offers as "7 Hz" runs at 10 Hz.
constexpr int SevenHzPeriod = 143;
constexpr int TenHzPeriod = 100;
constexpr double DriftThreshold = 0.001;
constexpr int MetricUnits = 1;

// The high-precision correction settings (those that reach the float fix quality, 5)
// need the seeding prompt.
bool NeedsSeeding(int correction)
{
    return CorrectedFixQuality(correction) == 5;
}

} // namespace

void TVerdaEventManager::CheckSteeringEvents()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    switch (controller->TakeDeviceLinkEvent()) {
    case 1:
        // A receiver this console cannot work with is announced, not reported missing.
        if (!controller->m_gpsAPI || controller->m_gpsAPI->IsReceiverSupported()) {
            m_ReceiverDisconnectedAlarm->SetAlarmLongString(
                tr("The %1 is not responding. Please check the connections.").arg(ReceiverName()));
            Activate(m_ReceiverDisconnectedAlarm);
            Deactivate(m_ParametersMismatchAlarm);
            Deactivate(m_SteeringProfileMismatchAlarm);
        } else {
            Deactivate(m_ReceiverDisconnectedAlarm);
            Deactivate(m_ParametersMismatchAlarm);
            Deactivate(m_SteeringProfileMismatchAlarm);
            Deactivate(controller->m_gpsFirmwareMismatchAlarm);
            m_UnsupportedReceiverDialog.ShowWindow(false);
        }
        break;
    case 2:
        controller->ReinitialiseSteering();
        ShowSeedingPromptIfRequired();
        Deactivate(m_ReceiverDisconnectedAlarm);
        break;
    case 3:
        Deactivate(m_ParametersMismatchAlarm);
        Activate(m_ParametersMismatchAlarm);
        break;
    case 4:
        Activate(m_SteeringProfileMismatchAlarm);
        break;
    case 5:
        if (TSystemSettingsProxy().GetActiveVehicle() == TSystemSettings::DefaultVehicleProfile) {
            Deactivate(m_ParametersMismatchAlarm);
            Deactivate(m_SteeringProfileMismatchAlarm);
        } else {
            Activate(m_ParametersMismatchAlarm);
            Activate(m_SteeringProfileMismatchAlarm);
        }
        break;
    case 6:
    case 7:
    case 8:
        Deactivate(m_InvalidVehicleProfileAlarm);
        Activate(m_InvalidVehicleProfileAlarm);
        break;
    case 9:
        Deactivate(m_ParametersMismatchAlarm);
        Deactivate(m_SteeringProfileMismatchAlarm);
        Deactivate(m_InvalidVehicleProfileAlarm);
        break;
    default:
        break;
    }
    if (controller->TakeSteeringSubsystemEvent() == 1 && controller->m_steeringAPI
        && controller->m_steeringAPI->GetValveType() == QLatin1String("PVED"))
        Activate(m_SteeringRestartAlarm);
}

void TVerdaEventManager::ShowSeedingPromptIfRequired()
{
    const int type = IntParam(ReceiverTypeParam);
    if ((type != 2 && type != 5) || !NeedsSeeding(IntParam(CorrectionSourceParam)))
        return;
    TWindow *screen = TScreenNavigator::GetScreen(SeedingPromptScreen);
    if (!screen)
        return;
    screen->SetupIfRequired();
    if (auto *prompt = qobject_cast<TStevraHPInitSeeding *>(screen))
        prompt->PrepareSeedingPrompt();
    screen->ShowWindow(false);
}

void TVerdaEventManager::SetCOMPortFailAlarm(int port, bool raise)
{
    TVerdaController *controller = VerdaControllerPtr;
    if (port < 1 || port > 4 || !controller)
        return;
    if (raise)
        Activate(controller->m_comPortFailAlarms[port - 1]);
    else
        Deactivate(controller->m_comPortFailAlarms[port - 1]);
}

// One serial link kept on its configured COM port and rate: closed when the
// configuration changed, reopened on a later tick, its COM port alarm raised once per
// configuration when it cannot be opened.
void TVerdaEventManager::SuperviseSerialPort(TPort *port, EParamID comPortParam, EParamID baudParam, bool &armed,
                                             bool mayOpen)
{
    const int number = IntParam(comPortParam);
    const int baud = IntParam(baudParam);
    const TConsoleCharacteristics *console = m_Features ? m_Features->GetConsoleCharacteristics() : nullptr;
    const QString name = console ? console->GetComPortName(number) : QString();
    const bool unchanged = port->GetName() == name && port->GetParameter() == baud && mayOpen;
    const auto tryOpen = [&] {
        port->open(name, baud);
        if (!port->IsOpen() && armed) {
            armed = false;
            SetCOMPortFailAlarm(number, true);
        }
    };
    if (unchanged && port->IsOpen()) {
        SetCOMPortFailAlarm(number, false);
    } else if (unchanged) {
        tryOpen();
    } else if (port->IsOpen() || !armed) {
        port->close();
        armed = true;
        SetCOMPortFailAlarm(number, false);
    } else if (mayOpen) {
        tryOpen();
    }
}

void TVerdaEventManager::CheckSerialPorts()
{
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    const bool outputEnabled = m_Features && m_Features->IsEnabled(Feature(VerdaApplicationShared::GPSOutputFeature));
    if (controller->m_receiverPort)
        SuperviseSerialPort(controller->m_receiverPort, ReceiverComPortParam, ReceiverBaudParam,
                            m_ReceiverPortAlarmArmed, true);
    if (controller->m_gpsOutputPort)
        SuperviseSerialPort(controller->m_gpsOutputPort, GPSOutputComPortParam, GPSOutputBaudParam,
                            m_GPSOutputPortAlarmArmed, outputEnabled);
    if (TGPSOutputSend *sender = controller->m_gpsOutputSend) {
        if (controller->m_receiverPort && outputEnabled) {
            sender->SetEnabled(true);
            int period = IntParam(GPSOutputPeriodParam);
            if (period == SevenHzPeriod)
                period = TenHzPeriod;
            if (period != sender->GetRate())
                sender->SetRate(period);
        } else {
            sender->SetEnabled(false);
            if (sender->IsRunning())
                emit sender->timeStop();
        }
    }
    TFeatureManager *features = controller->GetFeatureManager();
    TConnection *kinlet = features && m_Features && m_Features->IsAvailable(KinletFeature)
                              ? features->GetKinletConnection()
                              : nullptr;
    if (TPort *port = kinlet ? kinlet->GetReadPort() : nullptr)
        SuperviseSerialPort(port, KinletComPortParam, KinletBaudParam, m_KinletPortAlarmArmed, true);
}

void TVerdaEventManager::CheckDriftCorrection()
{
    if (!(m_StateFlags & ReferenceDataSeen)) {
        if (TGPSInfoProxy().IsReferenceDataReceived())
            m_StateFlags |= ReferenceDataSeen;
        return;
    }
    if (CheckReferenceDistance())
        m_DriftCorrectionNotice.Notify();
}

bool TVerdaEventManager::CheckReferenceDistance()
{
    if (TGPSInfoProxy().GetPosition().Length() <= MAX_REFERENCE_POINT_LENGTH)
        return true;
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return false;
    if (!TSystemSettingsProxy().GetActiveFieldPath().isEmpty()) {
        controller->CloseTaskData();
        if (!controller->IsOnRoadMode())
            Activate(m_FieldUnloadedAlarm);
    }
    controller->ResetReferencePoint();
    return false;
}

void TDriftCorrectionNotice::Notify()
{
    if (!m_Pending)
        return;
    TVerdaController *controller = VerdaControllerPtr;
    if (controller && controller->m_alarmManager) {
        const double north = ConfigManager ? ConfigManager->GetParam(DriftNorthParam).toDouble() : 0.0;
        const double east = ConfigManager ? ConfigManager->GetParam(DriftEastParam).toDouble() : 0.0;
        if (std::fabs(north) > DriftThreshold || std::fabs(east) > DriftThreshold) {
            TAlarm *alarm = m_Owner->m_DriftCorrectionAlarm;
            alarm->SetAlarmLongString(
                TVerdaEventManager::tr("North offset = %1, east offset = %2")
                    .arg(TUnits::GetValueString(north, EUnitsType(MetricUnits), 3, 0.0, 1.0f),
                         TUnits::GetValueString(east, EUnitsType(MetricUnits), 3, 0.0, 1.0f)));
            controller->m_alarmManager->DeactivateAlarm(alarm);
            controller->m_alarmManager->ActivateAlarm(alarm);
        }
        if (controller->m_steeringAPI)
            controller->m_steeringAPI->SetDriftOffsets(float(north), float(east));
    }
    m_Pending = false;
}
