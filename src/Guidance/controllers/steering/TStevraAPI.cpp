#include "TStevraAPI.h"
#include "TStevraAPIShared.h"

#include "FeatureQueries.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TSable4PP.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QLibrary>
#include <QReadLocker>
#include <QVariant>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace StevraAPIShared;

QString TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");

TStevraAPI::TStevraAPI(int receiverType)
    : m_ReceiverType(receiverType)
{
    m_Available = LoadSteeringLibrary();
    CreateEngine();
    m_Available = m_Available && m_Engine && !m_PointsX.empty() && !m_PointsY.empty();
    ConnectReceiverPort();
    if (m_Available) {
        m_Link = m_GetStevraLink(VerdaControllerPtr ? VerdaControllerPtr->m_steeringConnection : nullptr, 0);
        m_Timer.start(100, this);
    }
    if (m_Link)
        m_LinkEventType = m_Link->RegisterEventReceiver(this);
    RegisterTroubleCodes();
    CreateNtripAlarm();
    if (m_Link) {
        const TAppFeatures *features = GetAppFeatures();
        const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
        m_Link->SetBrandMode(brand && brand->GetBrand() == 6);
    }
}

TStevraAPI::~TStevraAPI()
{
    m_Timer.stop();
    if (m_Destroy)
        m_Destroy();
}

// The library stays loaded for the rest of the process, so its entry points stay valid.
bool TStevraAPI::LoadSteeringLibrary()
{
    QLibrary library(LibraryFileName);
    if (!library.load())
        return false;
    const auto resolve = [&library](const char *name, auto &entry) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.resolve(name));
        return entry != nullptr;
    };
    if (!resolve("Initialise", m_Initialise) || !resolve("GetStevraLink", m_GetStevraLink)
        || !resolve("Finalise", m_Finalise) || !resolve("WaitUntilEmpty", m_WaitUntilEmpty)
        || !resolve("Destroy", m_Destroy))
        return false;
    m_Initialise(UserLogAccessorPtr);
    return true;
}

// Only the two receivers inside the steering controller come with a path-planning engine.
void TStevraAPI::CreateEngine()
{
    if (m_ReceiverType != 2 && m_ReceiverType != 5)
        return;
    m_Engine = std::make_unique<TSable4PP>();
    const int mode = ConsoleParam(GuidanceModeParam).toInt();
    m_SmoothingRadius = ConfigManager ? ConfigManager->GetParam(SmoothingRadiusParam).toFloat() : m_SmoothingRadius;
    m_Engine->SetTolerance(0.05);
    m_Engine->SetSmoothingRadius(mode == 4 || mode == 5 ? 0.0 : double(m_SmoothingRadius));
    m_Engine->SetSearchAhead(true);
    m_Engine->SetLinkMode(1);
    const size_t size = size_t(m_Engine->GetMaxReferencePoints()) + 100;
    m_PointsX.assign(size, 0.0);
    m_PointsY.assign(size, 0.0);
}

int TStevraAPI::Shutdown()
{
    if (IsSimulationActive() && IsSimulationMoving())
        ToggleSimulation();
    if (m_Finalise) {
        QWriteLocker locker(&m_LinkLock);
        m_Finalise();
    }
    return m_WaitUntilEmpty ? m_WaitUntilEmpty() : 0;
}

bool TStevraAPI::IsReceiverReady() const
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsReceiverReady();
}

bool TStevraAPI::IsReceiverConnected()
{
    return IsReceiverReady();
}

bool TStevraAPI::IsSteeringLinkAvailable() const
{
    return m_Available;
}

void TStevraAPI::NotifyVehicleLoaded()
{
    if (!m_Link)
        return;
    QWriteLocker locker(&m_LinkLock);
    m_Link->NotifyVehicleLoaded();
}

int TStevraAPI::ToLinkCalibrationKind(int kind) const
{
    return kind >= 0 && kind <= 4 ? kind : -1;
}

// Called on the way down, when the link may already be gone: the link pointer decides.
void TStevraAPI::SetPowerDown(bool powerDown)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetPowerDown(powerDown);
}

void TStevraAPI::OnDifferentialCorrectionDataAvailable(int NumberOfBytesTransferred)
{
    if (!m_Link)
        return;
    QWriteLocker locker(&m_LinkLock);
    m_Link->ProcessCorrectionBytes(NumberOfBytesTransferred);
}

bool TStevraAPI::IsFeatureSupported(int index) const
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsFeatureSupported(index);
}

void TStevraAPI::SetControllerValue(int item, float value, bool send)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetParameter(item, value, send);
}

// The connection state is kept by the tick; these read it without a lock.
bool TStevraAPI::IsControllerConnected() const
{
    return m_ConnectionState != 0;
}

bool TStevraAPI::IsControllerReady() const
{
    return m_ConnectionState == 6;
}

// The profile's answer stands once the controller has judged the profile (states 4-6),
// the geometry's once it has judged the geometry (3, 5 and 6).
bool TStevraAPI::GetConfigurationResultA() const
{
    const int state = m_ConnectionState;
    return (state == 4 || state == 5 || state == 6) && m_ProfileMatches;
}

bool TStevraAPI::GetConfigurationResultB() const
{
    const int state = m_ConnectionState;
    return (state == 3 || state == 5 || state == 6) && m_GeometryMatches;
}

// While the controller weighs a new profile, another one would cross it.
bool TStevraAPI::IsProfileChangeAllowed() const
{
    return m_ConnectionState != 5;
}

void TStevraAPI::ReloadControllerConfiguration(bool restart, bool force)
{
    QWriteLocker locker(&m_LinkLock);
    if (restart)
        m_ConnectionState = 2;
    if (m_Link)
        m_Link->ReadVehicleGeometry(m_VehicleGeometry, force);
}

bool TStevraAPI::IsResetRequired(int controllerType, int vehicleModel) const
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    if (m_Link->IsBusy() || !IsControllerConnected())
        return false;
    if (controllerType != ConsoleParam(EParamID(12913)).toInt())
        return true;
    return vehicleModel != ConsoleParam(EParamID(12914)).toInt();
}

bool TStevraAPI::IsResetRequiredForProfile(const QString &profileKey) const
{
    const QVariant model = ConfigManager ? ConfigManager->GetParamFromFile(EParamID(12914), profileKey) : QVariant();
    const QVariant type = ConfigManager ? ConfigManager->GetParamFromFile(EParamID(12913), profileKey) : QVariant();
    return IsResetRequired(type.toInt(), model.toInt());
}

bool TStevraAPI::IsEngaged() const
{
    if (!IsLinkSteering()) {
        m_EngagedCache = false;
        return false;
    }
    QReadLocker locker(&m_LinkLock);
    m_EngagedCache = m_Link->IsEngaged();
    return m_EngagedCache;
}

void TStevraAPI::Disengage()
{
    if (!IsLinkSteering())
        return;
    QWriteLocker locker(&m_LinkLock);
    m_Link->Disengage();
    m_EngagedCache = m_Link->IsEngaged();
}

// In guide-lock mode the controller steers along the swath the guidance follows now.
// The guidance information is read first: its holder asks this link while it holds it.
// Without a receiver nothing is engaged: a controller told to engage then would hold the
// request and act on it once the receiver is heard again, with no one asking. Nor is it on
// a fix just acquired, which a receiver lost and found again and again gives.
void TStevraAPI::Engage()
{
    if (!IsLinkSteering() || !TGPSInfoProxy().IsFixSettled())
        return;
    const bool guideLock = ConsoleParam(GuidanceModeParam).toInt() == GuidelockMode;
    const int swath = guideLock ? TGuidanceInfoProxy().GetSwathNumber() : 0;
    QWriteLocker path(&m_PathLock);
    QWriteLocker locker(&m_LinkLock);
    m_Link->Engage();
    if (guideLock)
        SetSwathShiftValueLinkHeld(-swath);
    m_EngagedCache = m_Link->IsEngaged();
}

bool TStevraAPI::GetControllerFlag() const
{
    if (!IsLinkSteering())
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetControllerFlag();
}

bool TStevraAPI::ReportsOwnEngageState() const
{
    if (!IsLinkSteering())
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->ReportsOwnEngageState();
}

bool TStevraAPI::CanEngage() const
{
    if (!IsLinkSteering())
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsReady();
}

void TStevraAPI::SetEngagePermitted(bool permitted)
{
    m_EngagePermitted = permitted;
}

// Without a link no reason is known: 0, "No attempt made to engage".
int TStevraAPI::GetReasonCodeA() const
{
    if (!m_Link)
        return 0;
    QReadLocker locker(&m_LinkLock);
    return m_Link->ReasonCodeA;
}

int TStevraAPI::GetReasonCodeB() const
{
    if (!m_Link)
        return 0;
    QReadLocker locker(&m_LinkLock);
    return m_Link->ReasonCodeB;
}

double TStevraAPI::GetLinkValueZero() const
{
    return 0.0;
}

namespace {

bool IsGoodOrDegraded(char condition)
{
    return condition == 'g' || condition == 'd';
}

} // namespace

// Without a link nothing is known of the conditions: all are reported as not met.
bool TStevraAPI::GetEngageConditions(bool conditions[12]) const
{
    std::fill_n(conditions, 12, false);
    if (!m_Link)
        return true;
    char p[12];
    bool ready = false;
    {
        QReadLocker locker(&m_LinkLock);
        std::copy_n(m_Link->GetSteeringStatus(), sizeof p, p);
        ready = m_Link->IsReady();
    }
    conditions[0] = IsGoodOrDegraded(p[0]);
    conditions[1] = IsGoodOrDegraded(p[1]);
    conditions[2] = p[2] == 'g';
    conditions[3] = p[9] != 'c';
    // Project lines are one swath each: far beyond the spacing is off the line.
    const bool offLine = m_ProjectLines && m_LastCrossTrack > 1.5f * m_ProjectLinesSpacing;
    conditions[4] = !offLine && IsGoodOrDegraded(p[3]);
    conditions[5] = IsGoodOrDegraded(p[4]);
    conditions[6] = IsGoodOrDegraded(p[5]);
    conditions[7] = ready;
    conditions[8] = IsGoodOrDegraded(p[6]);
    conditions[9] = p[9] != 'b';
    conditions[10] = IsGoodOrDegraded(p[10]);
    conditions[11] = p[11] != 'b';
    return true;
}

// Without a link every condition is unknown: 'c'.
bool TStevraAPI::GetEngageConditionCodes(char codes[12]) const
{
    if (!m_Link) {
        std::fill_n(codes, 12, 'c');
        return true;
    }
    char p[12];
    bool ready = false;
    {
        QReadLocker locker(&m_LinkLock);
        std::copy_n(m_Link->GetSteeringStatus(), sizeof p, p);
        ready = m_Link->IsReady();
    }
    const char order[12] = {p[0], p[1], p[2], p[9], p[3], p[4], p[5], ready ? 'g' : 'b', p[6], p[9], p[10], p[11]};
    std::copy_n(order, 12, codes);
    return true;
}

bool TStevraAPI::IsReverseStationReady() const
{
    return m_Link && m_Link->IsReverseStationReady();
}

// Calibrations.

int TStevraAPI::StartCalibration(int kind, int value)
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->StartCalibration(ToLinkCalibrationKind(kind), value) : 0;
}

int TStevraAPI::ControlCalibration(int kind, int command)
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->ControlCalibration(ToLinkCalibrationKind(kind), command) : 0;
}

int TStevraAPI::SetCalibrationValue(int kind, int value)
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->SetCalibrationValue(ToLinkCalibrationKind(kind), value) : 0;
}

double TStevraAPI::GetCalibrationValue(int kind, int index) const
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetCalibrationValue(ToLinkCalibrationKind(kind), index) : -1.0;
}

int TStevraAPI::SetCalibrationOption(int kind, bool succeeded, bool apply)
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->SetCalibrationOption(ToLinkCalibrationKind(kind), succeeded, apply) : 0;
}

namespace {

bool IsSteeringCodeActive(int code)
{
    return TroubleCodeManager && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(2), code);
}

} // namespace

// The console's own verdict goes by the controller's trouble codes; out receives the
// controller's flag.
bool TStevraAPI::GetCalibrationStatus(int kind, bool *out) const
{
    if (out) {
        QWriteLocker locker(&m_LinkLock);
        *out = m_Link && m_Link->IsCalibrated(ToLinkCalibrationKind(kind));
    }
    switch (kind) {
    case 0: {
        bool calibrationMode = false;
        {
            QReadLocker path(&m_PathLock);
            calibrationMode = m_CalibrationModeFlag;
        }
        return calibrationMode || !IsSteeringCodeActive(1062);
    }
    case 1: return !IsSteeringCodeActive(1066) && !IsSteeringCodeActive(1067);
    case 2: return !IsSteeringCodeActive(1065);
    case 3: return ConfigManager && ConfigManager->GetParam(EParamID(12938)).toBool();
    default: return false;
    }
}

void TStevraAPI::SetCalibrationModeFlag(bool set)
{
    QWriteLocker path(&m_PathLock);
    m_CalibrationModeFlag = set;
}

// Plain controller operations.

int TStevraAPI::GetControllerStateCodeA() const
{
    QWriteLocker locker(&m_LinkLock);
    const int code = m_Link->GetControllerStateCodeA();
    return code >= 1 && code <= 16 ? code : 0;
}

int TStevraAPI::GetControllerStateCodeB() const
{
    QWriteLocker locker(&m_LinkLock);
    const int code = m_Link->GetControllerStateCodeB();
    return code >= 1 && code <= 9 ? code : 0;
}

QList<int> TStevraAPI::GetSupportedOptions(int group) const
{
    QList<int> options;
    {
        QWriteLocker locker(&m_LinkLock);
        options = m_Link->GetSupportedOptions(group == 1 ? 1 : 0);
    }
    options.erase(std::remove_if(options.begin(), options.end(), [](int option) { return option < 0 || option > 2; }),
                  options.end());
    return options;
}

bool TStevraAPI::SetControllerModes(int modeA, int modeB)
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link->SetControllerModes(modeA == 1 ? 1 : 0, modeB == 1 || modeB == 2 ? modeB : 0);
}

void TStevraAPI::QueryControllerState()
{
    QWriteLocker locker(&m_LinkLock);
    m_Link->QueryControllerState();
}

// The tick fetches what the calibration leaves in the controller once its settings are ready.
void TStevraAPI::RequestControllerActionA()
{
    QWriteLocker locker(&m_LinkLock);
    if (!m_Link)
        return;
    m_Link->RequestControllerActionA();
    m_HydraulicCalibrationPending = true;
}

void TStevraAPI::RequestControllerActionB()
{
    QWriteLocker locker(&m_LinkLock);
    if (!m_Link)
        return;
    m_Link->RequestControllerActionB();
    m_CalibrationResultsPending = true;
}

double TStevraAPI::GetControllerReading(int index) const
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetControllerReading(index >= 0 && index <= 9 ? index : 10) : -1.0;
}

int TStevraAPI::GetControllerStatusValue() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetControllerStatusValue() : 0;
}

void TStevraAPI::SetControllerOffsets(float first, float second)
{
    QWriteLocker locker(&m_LinkLock);
    m_Link->SetControllerOffsets(-first, -second);
}

void TStevraAPI::SetDriftOffsets(float north, float east)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetControllerOffsets(-north, -east);
}

void TStevraAPI::SetSteeringSystemType(int type, bool swather)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetSteeringSystemType(type, swather);
}

QString TStevraAPI::GetVehicleProfileMismatchText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetMismatchText(0) : QString();
}

QString TStevraAPI::GetVehicleGeometryMismatchText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetMismatchText(1) : QString();
}

QString TStevraAPI::GetRecheckGeometryMismatchText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetMismatchText(2) : QString();
}

QString TStevraAPI::GetRecheckProfileMismatchText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetMismatchText(3) : QString();
}

QString TStevraAPI::GetValveType() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetValveType() : QString();
}

double TStevraAPI::GetRoll() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetRollAngle() : 0.0;
}

double TStevraAPI::GetPitch() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetPitchAngle() : 0.0;
}

QString TStevraAPI::GetControllerVersionText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetControllerVersionText();
}

QString TStevraAPI::GetControllerIdentText() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetControllerIdentText();
}

double TStevraAPI::GetGuidanceOutputA() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetGuidanceOutputA();
}

double TStevraAPI::GetGuidanceOutputB() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetGuidanceOutputB();
}

void TStevraAPI::SetControllerSetting(bool set)
{
    QWriteLocker locker(&m_LinkLock);
    m_ControllerSetting = set;
}

QString TStevraAPI::GetControllerInfoTextA() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetControllerInfoText(0); });
}

QString TStevraAPI::GetControllerInfoTextB() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetControllerInfoText(1); });
}

QString TStevraAPI::GetControllerInfoTextC() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetControllerInfoText(2); });
}

QString TStevraAPI::GetControllerInfoTextD() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetControllerInfoText(3); });
}

QString TStevraAPI::GetControllerInfoTextE() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetControllerInfoText(4); });
}

int TStevraAPI::GetControllerIntA() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetControllerIntA();
}

int TStevraAPI::GetControllerIntC() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetControllerIntC();
}

bool TStevraAPI::IsVirtualEngageAllowed() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsVirtualEngageAllowed();
}

// The output rate is configured in milliseconds and goes out in seconds to one decimal.
void TStevraAPI::ApplyGpsOutputSettings()
{
    const bool options = IsFeatureEnabled(GpsOutputFeature);
    const bool first = options && ConfigManager && ConfigManager->GetParam(EParamID(12612)).toBool();
    const bool second = options && ConfigManager && ConfigManager->GetParam(EParamID(12616)).toBool();
    const double period = ConfigManager ? ConfigManager->GetParam(EParamID(12610)).toDouble() : 0.0;
    const float rate = float(std::floor(period / 100.0 + 0.5) / 10.0);
    QWriteLocker locker(&m_LinkLock);
    m_Link->SetGpsOutput(first, second, rate);
}

// Steps after the first need the link; the path lock keeps the radius and the engine in step.
void TStevraAPI::ApplyConfiguration()
{
    QWriteLocker path(&m_PathLock);
    const int mode = ConsoleParam(GuidanceModeParam).toInt();
    const float radius = mode == 4 || mode == 5 ? 0.0f : m_SmoothingRadius;
    if (!m_Link)
        return;
    {
        QWriteLocker locker(&m_LinkLock);
        m_Link->SetGuidanceSetup(radius, 0.0f, 0.05f);
    }
    TCorrectionSettings settings;
    LoadCorrectionSettings(settings);
    const int source = settings.source;
    // The beam sources take their frequency, data rate and region from their own set-up.
    if ((source >= 7 && source <= 9) || (source >= 17 && source <= 19) || source == 22) {
        settings.frequency = ParamValue(12597).toInt();
        settings.baudRate = ParamValue(12598).toInt();
        settings.region = ParamValue(12572).toInt();
    } else if (source == 10) {
        settings.frequency = ParamValue(12601).toInt();
        settings.baudRate = 4800;
        settings.region = ParamValue(12573).toInt();
    }
    SetupSBAS(settings);
    SetAntennaOffsets(ParamValue(13777).toBool(), ParamValue(13778).toDouble(), ParamValue(13779).toDouble(),
                      ParamValue(13780).toDouble());
    if (ConsoleParam(EParamID(12570)).toInt() == 5)
        SetKeepAliveTime(ParamValue(12576).toBool() ? ParamValue(12577).toInt() * 60 : -1);
    ApplyGpsOutputSettings();
}

QString TStevraAPI::GetEngageStatusText(int code) const
{
    return EngageStatusText(code);
}

// The three constants are those of single precision, as the controller computes with them.
double TStevraAPI::ToMathAngle(double heading) const
{
    constexpr double HalfPi = double(1.5707964f);
    constexpr double Pi = double(3.1415927f);
    constexpr double TwoPi = double(6.2831855f);
    if (heading > Pi)
        heading -= TwoPi;
    const double angle = HalfPi - heading;
    return angle < 0.0 ? angle + TwoPi : angle;
}

int TStevraAPI::DirectionSign(double heading, double lineHeading)
{
    constexpr double Pi = 3.14159265358979323846;
    double d = heading - lineHeading;
    if (d > Pi)
        d -= 2.0 * Pi;
    else if (d < -Pi)
        d += 2.0 * Pi;
    return std::abs(d) <= Pi / 2.0 ? 1 : -1;
}

void TStevraAPI::SetSteeringEnabled(bool enabled)
{
    m_SteeringEnabled = enabled;
}

void TStevraAPI::SetReceiverActive(bool active)
{
    SetSteeringEnabled(active);
}

// The look-ahead point lies along the direction of travel, (cos a, sin a) in the engine
// plane for the mathematical angle a.
void TStevraAPI::AheadInEnginePlane(double x, double y, double mathAngle, double &engineX, double &engineY) const
{
    engineX = x + double(m_LookAhead) * std::cos(mathAngle);
    engineY = -y + double(m_LookAhead) * std::sin(mathAngle);
}

std::vector<TWorldPoint> TStevraAPI::BufferPoints(int count) const
{
    std::vector<TWorldPoint> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        points.emplace_back(float(m_PointsX[size_t(i)]), float(-m_PointsY[size_t(i)]));
    return points;
}
