#include "TStevraAPI.h"

#include "FeatureQueries.h"
#include "SVehicleGeometry.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TGeographicPoint.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TPort.h"
#include "TSable4PP.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TVirtualPort.h"

#include <QDir>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QTimerEvent>
#include <QVariant>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

QString TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");

namespace {

constexpr EParamID GuidanceModeParam = EParamID(12730);
// A setting of the GPS output; the link is asked for its second sentence with it negated.
constexpr EParamID SecondSentenceParam = EParamID(12617);
constexpr EParamID SmoothingRadiusParam = EParamID(15626);

constexpr int StraightKind = 1;
constexpr int CurveKind = 3;
constexpr int PivotKind = 4;
constexpr int GuidelockMode = 6;

constexpr int NoSwath = -9999;
// A shift beyond this is the guidance information's "no swath" (999) or worse.
constexpr int MaxSwathShift = 998;
// A pivot radius from here on is no circle to steer along.
constexpr double MaxPivotRadius = 10000.0;
// A curve keeps its lead-in and run-out only when less than this lies between them.
constexpr int MinTrimmedPoints = 10;
// The spacing the engine gets in project-lines mode, where every line is its own swath.
constexpr double ProjectLinesSpacing = 99.9;
// Engine recording distances: below the first the recording has closed on itself; the
// second is the engine's answer while it has no figure.
constexpr double ClosedDistance = 0.3;
constexpr double NoDistance = 10.0;

// The engine's path lacks support from the satellites while this trouble code is active.
constexpr int PathTroubleSource = 2;
constexpr int PathTroubleCode = 8506;

int Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id).toInt() : 0;
}

QVariant ParamValue(int parameter)
{
    return ConfigManager ? ConfigManager->GetParam(EParamID(parameter)) : QVariant();
}

// The GPS output options; with it, an output that needs the satellites keeps them on.
constexpr EFeature GpsOutputFeature = EFeature(19);
// Standing simulations move only once asked to, while this feature is enabled.
constexpr EFeature SimulationStartFeature = EFeature(103);
constexpr int TerraStarSource = 22;
constexpr int TerraStarDFix = 1001;

} // namespace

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
    const int mode = Param(GuidanceModeParam);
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
    if (controllerType != Param(EParamID(12913)))
        return true;
    return vehicleModel != Param(EParamID(12914));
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
void TStevraAPI::Engage()
{
    if (!IsLinkSteering())
        return;
    const bool guideLock = Param(GuidanceModeParam) == GuidelockMode;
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
    const int mode = Param(GuidanceModeParam);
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
    if (Param(EParamID(12570)) == 5)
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

// Pattern kinds.

void TStevraAPI::ApplyPatternKind(bool flagA, bool flagB, bool flagC)
{
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetPatternKind(m_PatternKind, flagA, flagB, flagC);
    }
    if (!m_Engine)
        return;
    m_Engine->SetPatternType(m_PatternKind);
    m_Engine->SetGuideLock(flagA);
    m_Engine->SetAdaptiveResampling(flagB);
    m_Engine->SetExtendEnds(flagC);
}

void TStevraAPI::SetPatternStraight()
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = StraightKind;
    ApplyPatternKind(false, false, false);
    m_ProjectLines = false;
}

void TStevraAPI::SetPatternCurve(bool fixed, bool projectLines, bool identical)
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = CurveKind;
    ApplyPatternKind(false, true, identical);
    m_Adaptive = !fixed;
    m_ProjectLines = projectLines;
}

void TStevraAPI::SetPatternPivot()
{
    QWriteLocker path(&m_PathLock);
    m_PatternKind = PivotKind;
    ApplyPatternKind(false, false, false);
}

void TStevraAPI::SetPatternGuideLock()
{
    {
        QWriteLocker path(&m_PathLock);
        m_PatternKind = CurveKind;
        ApplyPatternKind(true, true, false);
        m_Adaptive = false;
        m_ProjectLines = false;
    }
    SetSmoothingRadius(0.0f);
}

// Loading waylines.

void TStevraAPI::LoadEngine(int count)
{
    if (m_Engine)
        m_Engine->SetReference(count, m_PointsX.data(), m_PointsY.data());
}

void TStevraAPI::LoadTwoPointLine(const TSegment &line)
{
    if (m_Recording) {
        QWriteLocker link(&m_LinkLock);
        FinishRecordingLinkHeld();
    }
    m_PointsX[0] = line.Start().x;
    m_PointsY[0] = -line.Start().y;
    m_PointsX[1] = line.End().x;
    m_PointsY[1] = -line.End().y;
    LoadEngine(2);
}

void TStevraAPI::LoadPivotLine(const TWorldPoint &centre, double radius)
{
    m_PointsX[0] = centre.x;
    m_PointsY[0] = -centre.y;
    m_PointsX[1] = centre.x + radius;
    m_PointsY[1] = -centre.y;
    LoadEngine(2);
}

void TStevraAPI::UploadWayline(int count)
{
    if (!m_Engine || count > m_Engine->GetMaxReferencePoints() || !m_Link || m_ConnectionState == 0)
        return;
    const TGeographicPoint origin = TGPSInfoProxy().GetReferencePosition();
    QWriteLocker link(&m_LinkLock);
    m_Link->SetReferenceOrigin(origin.latitude, origin.longitude, origin.height);
    m_Link->SetWayline(count, m_PointsX.data(), m_PointsY.data());
}

void TStevraAPI::InvalidateCaches() const
{
    m_PathCacheValid = false;
    m_SwathCacheNumber = NoSwath;
    m_AvailableSwath = NoSwath;
    m_AvailableSwathAnswer = false;
}

// The reference as loaded, without smoothing.
int TStevraAPI::BuildPathCache() const
{
    if (m_PathCacheValid || !m_Engine)
        return int(m_PathCache.size());
    m_PathCache.clear();
    const double radius = m_Engine->GetSmoothingRadius();
    m_Engine->SetSmoothingRadius(0.0);
    const int count = m_Engine->GetWayline(0, m_PointsX.data(), m_PointsY.data(), 0);
    m_Engine->SetSmoothingRadius(radius);
    if (count > 0) {
        m_PathCache = BufferPoints(count);
        if (m_PatternKind == CurveKind)
            TrimPathEnds(m_PathCache);
        m_PathCacheValid = true;
    }
    return int(m_PathCache.size());
}

void TStevraAPI::TrimPathEnds(std::vector<TWorldPoint> &points) const
{
    const int start = m_Engine ? m_Engine->GetTrimStart() : -1;
    const int end = m_Engine ? m_Engine->GetTrimEnd() : -1;
    if (start < 0 || end >= int(points.size()) || end - start <= MinTrimmedPoints - 1)
        return;
    points.erase(points.begin() + end + 1, points.end());
    points.erase(points.begin(), points.begin() + start);
}

void TStevraAPI::RefreshPathEnds()
{
    const int count = BuildPathCache();
    m_PathExists = count > 1;
    if (!m_PathExists)
        return;
    m_LineStart = m_LineStartCopy = m_PathCache.front();
    m_LineEnd = m_LineEndCopy = m_PathCache.back();
}

int TStevraAPI::BuildSwathCache(int swath) const
{
    if (swath == m_SwathCacheNumber || !m_Engine)
        return int(m_SwathCache.size());
    m_SwathCache.clear();
    const int count = m_Engine->GetWayline(-swath, m_PointsX.data(), m_PointsY.data(), 1);
    if (count <= 0) {
        m_SwathCacheNumber = NoSwath;
        return 0;
    }
    m_SwathCache = BufferPoints(count);
    m_SwathCacheNumber = swath;
    return count;
}

void TStevraAPI::ClearPathStateLinkHeld()
{
    if (m_Link)
        m_Link->ClearWayline();
    m_PathExists = false;
    InvalidateCaches();
}

void TStevraAPI::SetStraightLine(const TSegment &line)
{
    QWriteLocker path(&m_PathLock);
    LoadTwoPointLine(line);
    if (m_SteeringEnabled)
        UploadWayline(2);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetCurvePoints(const std::vector<TWorldPoint> &points)
{
    QWriteLocker path(&m_PathLock);
    if (m_Recording) {
        QWriteLocker link(&m_LinkLock);
        FinishRecordingLinkHeld();
    }
    if (!m_Engine || int(points.size()) > m_Engine->GetMaxReferencePoints())
        return;
    const int count = int(points.size());
    for (int i = 0; i < count; ++i) {
        m_PointsX[size_t(i)] = points[size_t(i)].x;
        m_PointsY[size_t(i)] = -points[size_t(i)].y;
    }
    LoadEngine(count);
    if (m_SteeringEnabled)
        UploadWayline(count);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetPivot(const TWorldPoint &centre, double radius)
{
    QWriteLocker path(&m_PathLock);
    LoadPivotLine(centre, radius);
    if (IsLinkSteering())
        UploadWayline(2);
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::SetPathOffset(double distance, int side)
{
    QWriteLocker path(&m_PathLock);
    const double offset = side == 3 ? -distance : distance;
    if (m_Engine)
        m_Engine->SetShift(offset);
    if (m_Link && m_SteeringEnabled && m_ConnectionState != 0) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetPathOffset(offset);
    }
    if (m_PathExists) {
        InvalidateCaches();
        RefreshPathEnds();
    }
}

void TStevraAPI::SetSmoothingRadius(float radius)
{
    QWriteLocker path(&m_PathLock);
    m_SmoothingRadius = radius;
    if (m_Engine)
        m_Engine->SetSmoothingRadius(double(radius));
    if (m_Link) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetSmoothingRadius(radius);
    }
    m_SwathCacheNumber = NoSwath;
}

void TStevraAPI::SetSwathShiftValueLinkHeld(int shift)
{
    if (std::abs(shift) > MaxSwathShift)
        return;
    if (m_Link)
        m_Link->SetSwathShift(shift);
    if (m_Engine)
        m_Engine->SetCurrentSwath(shift);
    m_SwathShift = shift;
}

void TStevraAPI::SetSwathShift(int shift)
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    SetSwathShiftValueLinkHeld(shift);
}

void TStevraAPI::SetVehicleImplementGeometry(bool frontImplement, bool trailed, float towOffset, float lookAhead,
                                             float swathWidth, float overlap)
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    m_GeometryValue = towOffset;
    m_LookAhead = lookAhead;
    if (m_Engine) {
        if (m_ProjectLines) {
            m_ProjectLinesSpacing = swathWidth;
            m_Engine->SetSwathWidth(ProjectLinesSpacing);
        } else {
            m_Engine->SetSwathWidth(double(swathWidth) - double(overlap));
        }
        m_Engine->SetLookAheadCompensation(false);
    }
    if (IsLinkSteering()) {
        m_Link->SetImplementGeometry(frontImplement, trailed, towOffset, lookAhead,
                                     m_ProjectLines ? float(ProjectLinesSpacing) : swathWidth, overlap);
    }
    m_SwathCacheNumber = NoSwath;
    m_AvailableSwath = NoSwath;
}

void TStevraAPI::ClearPath()
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    if (m_Recording)
        FinishRecordingLinkHeld();
    ClearPathStateLinkHeld();
}

bool TStevraAPI::HasPath() const
{
    QReadLocker path(&m_PathLock);
    return m_PathExists;
}

int TStevraAPI::GetMaxPathPoints() const
{
    return m_Engine ? m_Engine->GetMaxReferencePoints() : TSteeringAPI::GetMaxPathPoints();
}

// Recording.

bool TStevraAPI::IsRecording() const
{
    QReadLocker path(&m_PathLock);
    return m_Recording;
}

bool TStevraAPI::IsRecordingPaused() const
{
    QReadLocker path(&m_PathLock);
    return m_RecordingPaused;
}

void TStevraAPI::StartRecording()
{
    QWriteLocker path(&m_PathLock);
    if (m_SteeringEnabled && m_Link) {
        {
            QWriteLocker link(&m_LinkLock);
            m_Link->SetRecordRelative(m_PatternKind == CurveKind && m_Adaptive && m_PathExists);
        }
        m_Link->StartRecording();
    }
    if (m_Engine)
        m_Engine->StartRecording(double(m_RecordingSpacing), double(m_RecordingAngle) * M_PI / 180.0);
    m_RecordingPaused = false;
    m_RecordedCurve.Reset();
    m_Recording = true;
    m_FirstPoint = true;
    m_RecordingProgressMax = 0.0f;
    m_RecordedPointCount = 0;
}

void TStevraAPI::AddRecordingPoint(double x, double y, double heading)
{
    QWriteLocker path(&m_PathLock);
    if (m_RecordingPaused || !m_Engine)
        return;
    const double angle = ToMathAngle(heading);
    double engineX = 0.0;
    double engineY = 0.0;
    AheadInEnginePlane(x, y, angle, engineX, engineY);
    m_RecordedPointCount = m_Engine->AddRecordedPoint(engineX, engineY, angle) + 1;
    const TWorldPoint point(float(engineX), float(-engineY));
    m_RecordedCurve.AppendPoint(point);
    m_LineEnd = point;
    if (m_FirstPoint)
        m_LineStart = point;
    m_FirstPoint = false;
}

int TStevraAPI::GetRecordingPointCount() const
{
    QReadLocker path(&m_PathLock);
    return m_RecordedPointCount;
}

void TStevraAPI::SetRecordingPaused(bool paused)
{
    QWriteLocker path(&m_PathLock);
    m_RecordingPaused = paused;
    if (m_Engine)
        m_Engine->SetRecordingPaused(paused);
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetRecordingPaused(paused);
    }
}

void TStevraAPI::SetRecordingOption(bool option)
{
    QWriteLocker path(&m_PathLock);
    if (m_Engine)
        m_Engine->SetEndMark(option);
    if (IsLinkSteering()) {
        QWriteLocker link(&m_LinkLock);
        m_Link->SetRecordingOption(option);
    }
}

void TStevraAPI::FinishRecordingLinkHeld()
{
    if (IsLinkSteering())
        m_Link->FinishRecording();
    m_Recording = false;
    if (!m_Engine || !m_Engine->FinishRecording()) {
        ClearPathStateLinkHeld();
        return;
    }
    if (m_PatternKind == PivotKind)
        m_Engine->FitPivot();
    InvalidateCaches();
    RefreshPathEnds();
}

void TStevraAPI::FinishRecording()
{
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    FinishRecordingLinkHeld();
}

void TStevraAPI::GetRecordedCurve(std::vector<TWorldPoint> &points) const
{
    QReadLocker path(&m_PathLock);
    QReadLocker link(&m_LinkLock);
    points = m_RecordedCurve.GetPoints();
}

int TStevraAPI::GetRecordingPercent() const
{
    QWriteLocker path(&m_PathLock);
    if (!m_Recording || !m_Engine)
        return 0;
    const double distance = m_Engine->GetPivotFitError();
    if (distance < ClosedDistance)
        return 100;
    if (distance == NoDistance)
        return 0;
    m_RecordingProgressMax = std::max(m_RecordingProgressMax, float(distance));
    if (double(m_RecordingProgressMax) <= ClosedDistance)
        return 1;
    const double largest = double(m_RecordingProgressMax);
    const double percent = (largest - distance) / (largest - ClosedDistance) * 100.0;
    return std::max(1, int(percent));
}

void TStevraAPI::GetRecordingDistance(double *distance, bool *closed) const
{
    QWriteLocker path(&m_PathLock);
    double value = NoDistance;
    if (m_Recording && m_Engine)
        value = m_Engine->GetPivotFitError();
    if (distance)
        *distance = value;
    if (closed)
        *closed = value < ClosedDistance;
}

// Planned swaths and guidance.

bool TStevraAPI::GetPathPoints(std::vector<TWorldPoint> &points) const
{
    QWriteLocker path(&m_PathLock);
    BuildPathCache();
    points = m_PathCache;
    return points.size() > 1;
}

bool TStevraAPI::GetGuidancePathPoints(int swath, std::vector<TWorldPoint> &points, bool trim) const
{
    QWriteLocker path(&m_PathLock);
    BuildSwathCache(swath);
    points = m_SwathCache;
    if (trim && points.size() > 1)
        TrimPathEnds(points);
    return points.size() > 1;
}

bool TStevraAPI::GetGuidanceLine(int swath, TSegment &line) const
{
    QWriteLocker path(&m_PathLock);
    if (BuildSwathCache(swath) != 2)
        return false;
    line.Set(m_SwathCache[0], m_SwathCache[1]);
    return true;
}

bool TStevraAPI::GetGuidanceCircle(int swath, TWorldPoint &centre, double &radius) const
{
    QWriteLocker path(&m_PathLock);
    if (BuildSwathCache(swath) != 2)
        return false;
    centre = m_SwathCache[0];
    radius = std::hypot(double(m_SwathCache[1].x) - double(centre.x), double(m_SwathCache[1].y) - double(centre.y));
    return radius < MaxPivotRadius;
}

TSegment TStevraAPI::GetPathEnds(bool firstPair) const
{
    QReadLocker path(&m_PathLock);
    TSegment ends;
    if (firstPair)
        ends.Set(m_LineStart, m_LineEnd);
    else
        ends.Set(m_LineStartCopy, m_LineEndCopy);
    return ends;
}

bool TStevraAPI::IsGuidancePathAvailable(int swath) const
{
    QWriteLocker path(&m_PathLock);
    if (!m_PathExists)
        return false;
    if (swath != m_AvailableSwath) {
        m_AvailableSwathAnswer = BuildSwathCache(swath) > 1;
        m_AvailableSwath = swath;
    }
    return m_AvailableSwathAnswer
        && !(TroubleCodeManager
             && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(PathTroubleSource), PathTroubleCode));
}

void TStevraAPI::GetGuidanceError(double x, double y, double heading, int *swath, double *crossTrack,
                                  int *direction) const
{
    QWriteLocker path(&m_PathLock);
    QReadLocker link(&m_LinkLock);
    const double angle = ToMathAngle(heading);
    int engineSwath = 0;
    double engineCrossTrack = 0.0;
    double lineHeading = 0.0;
    if (!(IsLinkSteering() && m_Link->GetGuidance(engineSwath, engineCrossTrack, lineHeading))) {
        if (!m_Engine)
            return;
        double engineX = 0.0;
        double engineY = 0.0;
        AheadInEnginePlane(x, y, angle, engineX, engineY);
        if (Param(GuidanceModeParam) == GuidelockMode)
            m_Engine->SetCurrentSwath(m_SwathShift);
        m_Engine->Track(engineX, engineY, lineHeading, engineCrossTrack, 1, m_EngagedCache);
        engineSwath = m_Engine->GetGeneratedSwath();
    }
    const int sign = DirectionSign(angle, lineHeading);
    const double error = -engineCrossTrack * sign;
    m_LastCrossTrack = float(std::abs(error));
    if (swath)
        *swath = -engineSwath;
    if (crossTrack)
        *crossTrack = error;
    if (direction)
        *direction = sign;
}

// The link to the controller and its receiver.

namespace {

// One trouble code of the controller, the receiver inside it or the steering subsystem.
struct STroubleCodeDefinition
{
    const char *prefix;
    int code;
    int component;
    int severity;
    int flag;
    const char *description;
    int descriptionType;
};

const STroubleCodeDefinition TroubleCodeDefinitions[] = {
    {"U", 1051, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Compact Flash file system has failed to mount."), 0},
    {"U", 1052, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem firmware version is incorrect."), 0},
    {"U", 1053, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem setpoint generator is not set or configured."), 0},
    {"U", 1054, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem is in Fault Mode."), 0},
    {"U", 1055, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering controller needs to be reset. Please power cycle steering controller."), 0},
    {"U", 1056, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering controller configuration error. Please repeat recent calibration procedure."), 0},
    {"U", 1061, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "MINS calibration required."), 0},
    {"U", 1062, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Mounting bias calibration required."), 0},
    {"U", 1065, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor calibration required."), 0},
    {"U", 1066, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Compass calibration required."), 0},
    {"U", 1067, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Compass calibration required. New vehicle or new steering controller has been detected."), 0},
    {"U", 1068, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Vehicle profile does not match steering subsystem settings."), 0},
    {"U", 1069, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem steering wheel sensor is not configured."), 0},
    {"U", 1070, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem wheel angle sensor is not configured."), 0},
    {"U", 1071, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 average power is greater than the power limit."), 0},
    {"U", 1072, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 temperature greater than the temperature limit."), 0},
    {"U", 1073, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 fault condition:"), 0},
    {"U", 1074, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RVC-70 steering controller not initialized. Manually turn steering wheel by one quarter revolution."), 0},
    {"U", 1075, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN1 Transmit Error."), 0},
    {"U", 1076, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN1 Receive Error."), 0},
    {"U", 1077, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN2 Transmit Error."), 0},
    {"U", 1078, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "CAN2 Receive Error."), 0},
    {"U", 1079, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor disconnected.  Check connection or replace faulty sensor."), 0},
    {"U", 1080, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel angle sensor has short-circuited.  Sensor may need to be replaced."), 0},
    {"U", 1081, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Direction check failed."), 0},
    {"U", 1082, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Compact Flash file system has less than 1% space remaining."), 0},
    {"U", 2000, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "An unexpected software error has occurred."), 0},
    {"U", 2001, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "The system is in simulation mode."), 0},
    {"U", 2002, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Sable firmware is an alpha/beta version. For use only by approved parties."), 0},
    {"U", 4001, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wayline Initialisation Error."), 0},
    {"U", 4006, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Valid System Calibrations do not exist."), 0},
    {"U", 5001, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Steering Subsystem not detected."), 0},
    {"U", 5002, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Implement and wayline are not defined."), 0},
    {"U", 5003, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Could not engage due to steering controller lockout."), 0},
    {"U", 5004, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Implement is not defined."), 0},
    {"U", 5006, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Guidance disengaged at steering controller request."), 0},
    {"U", 5007, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Row spacing (implement overlap subtracted from implement width) is too small."), 0},
    {"U", 6004, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Invalid PIN for SIM card."), 0},
    {"U", 6005, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise settings. Base station radio is incompatible."), 0},
    {"U", 6006, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise protocol to base station radio."), 0},
    {"U", 6007, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise channel/frequency to base station radio."), 0},
    {"U", 6008, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise channel spacing to base station radio."), 0},
    {"U", 6009, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise modulation to base station radio."), 0},
    {"U", 6012, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to detect base station radio."), 0},
    {"U", 6013, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to synchronise to base station radio."), 0},
    {"U", 6014, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to connect to NTRIP because you are roaming and 'Allow Roaming' has not been enabled."), 0},
    {"U", 6015, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "GPRS parameters are incomplete. Please check that you have supplied an APN and, if required, user-name/password."), 0},
    {"U", 6016, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Internal radio communications have been stopped. You will need to reboot the Sable receiver to resume normal operation."), 0},
    {"U", 6017, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Too many invalid PIN attempts. You will need to unlock the SIM card using the PUK code."), 0},
    {"U", 6018, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Invalid mount point selected for NTRIP server."), 0},
    {"U", 6019, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Username and/or password is invalid for NTRIP server."), 0},
    {"U", 6020, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unable to connect to NTRIP server."), 0},
    {"U", 6021, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "PIN is required to unlock SIM card. Please enter a valid PIN number."), 0},
    {"U", 6752, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Use of GLONASS satellites is disabled."), 0},
    {"U", 6753, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Operator Presence Module detected bad counter value."), 0},
    {"U", 6900, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "A VIN was found but it failed to parse."), 0},
    {"U", 6901, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "VIN needs to be initialised."), 0},
    {"U", 6902, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "VIN needs to be updated, activating workaround."), 0},
    {"U", 6904, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Only one of the steering controller type and vehicle type is articulated."), 0},
    {"U", 6981, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "An external powered antenna was not detected."), 0},
    {"U", 8506, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Path planning error."), 0},
    {"TC", 1, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor temperature is outside normal operating range."), 0},
    {"TC", 2, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor data is out of sync."), 0},
    {"TC", 3, 2, 2, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor update rate is poor."), 0},
    {"TC", 4, 2, 0, 0, QT_TRANSLATE_NOOP("TStevraAPI", "PVED memory is unreachable."), 0},
    {"TC", 5, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Unit mounting: no calibration data."), 0},
    {"TC", 6, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor is using old style one point calibration."), 0},
    {"TC", 7, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor has no hot point calibration data."), 0},
    {"TC", 8, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "No 12V power supply to inertial sensor and modem."), 0},
    {"TC", 10, 2, 0, 1, QT_TRANSLATE_NOOP("TStevraAPI", "File system error: insufficient space."), 0},
    {"TC", 31, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error detected in OmniSTAR ID"), 0},
    {"TC", 32, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR ID recovered."), 0},
    {"TC", 100, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor X accelerometer is outside  normal operating range."), 0},
    {"TC", 101, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor X accelerometer : no calibration data."), 0},
    {"TC", 200, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y accelerometer is outside  normal operating range."), 0},
    {"TC", 201, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y accelerometer : no calibration data."), 0},
    {"TC", 300, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Z accelerometer is outside  normal operating range."), 0},
    {"TC", 301, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Z accelerometer : no calibration data."), 0},
    {"TC", 400, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial roll gyro sensor is outside  normal operating range."), 0},
    {"TC", 401, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial roll gyro sensor : no calibration data."), 0},
    {"TC", 500, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial pitch gyro sensor is outside  normal operating range."), 0},
    {"TC", 501, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial pitch gyro sensor : no calibration data."), 0},
    {"TC", 600, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial yaw gyro sensor is outside  normal operating range."), 0},
    {"TC", 601, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial yaw gyro sensor : no calibration data."), 0},
    {"TC", 700, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial magnetic sensor is outside  normal operating range."), 0},
    {"TC", 701, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial magnetic sensor : no calibration data."), 0},
    {"TC", 1000, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor external module connection error."), 0},
    {"TC", 1001, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "RTK module inertial sensor not detected."), 0},
    {"TC", 1002, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "RTK module temperature is outside normal operating range."), 0},
    {"TC", 1100, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external roll gyro sensor is outside  normal operating range."), 0},
    {"TC", 1101, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external roll gyro sensor : no calibration data."), 0},
    {"TC", 1200, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external pitch gyro sensor is outside  normal operating range."), 0},
    {"TC", 1201, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external pitch gyro sensor : no calibration data."), 0},
    {"TC", 1300, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external yaw gyro sensor is outside  normal operating range."), 0},
    {"TC", 1301, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial external yaw gyro sensor : no calibration data."), 0},
    {"TC", 1400, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y inclinometer is outside  normal operating range."), 0},
    {"TC", 1401, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Inertial sensor Y inclinometer : no calibration data."), 0},
    {"TC", 7001, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Current path has been smoothed."), 0},
    {"TC", 7002, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Maximum curve distance exceeded."), 0},
    {"TC", 7003, 2, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Current path cannot be smoothed correctly."), 0},
    {"TC", 7004, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error reading wayline from internal memory."), 0},
    {"TC", 7005, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Error writing wayline to internal memory."), 0},
    {"TC", 7006, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Wheel Angle Sensor calibration bias is greater than 3 degrees."), 0},
    {"TC", 7007, 2, 1, 1, QT_TRANSLATE_NOOP("TStevraAPI", "Current swath cannot be generated."), 0},
    {"TC", 8001, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Last position wasn't saved or saved position quality is bad."), 0},
    {"TC", 8002, 1, 2, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Movement detected while saving or restoring position."), 0},
    {"TC", 8003, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Seeding is disabled."), 0},
    {"TC", 8004, 1, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "OmniSTAR Seeding: Seeding is not yet available."), 0},
    {"TC", 8010, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Direction check failed."), 0},
    {"TC", 8011, 2, 1, 0, QT_TRANSLATE_NOOP("TStevraAPI", "Max angle is incorrectly set and can be exceeded."), 0},
    {"D", 40012, 2, 1, 0, "", 1},
};

// The correction source whose settings wait for the receiver to be ready and identified.
constexpr int WaitForReceiverSource = 15;

} // namespace

// Without a steering connection, or before it has a port, there is nothing to listen to.
void TStevraAPI::ConnectReceiverPort()
{
    TConnection *connection = VerdaControllerPtr ? VerdaControllerPtr->m_steeringConnection : nullptr;
    TPort *port = connection ? connection->GetReadPort() : nullptr;
    if (port)
        connect(port, SIGNAL(ReadDataReady(int)), this, SLOT(OnGPSDataAvailable(int)), Qt::DirectConnection);
}

void TStevraAPI::RegisterTroubleCodes()
{
    if (!TroubleCodeManager)
        return;
    for (const STroubleCodeDefinition &definition : TroubleCodeDefinitions) {
        TroubleCodeManager->RegisterTroubleCode(
            EDiagnosticComponent(definition.component), definition.code, EDTCSeverity(definition.severity),
            QString::fromLatin1(definition.prefix), *definition.description ? tr(definition.description) : QString(),
            definition.flag, definition.descriptionType);
    }
}

// The alarm manager owns the alarm from here on; without one there is no alarm.
void TStevraAPI::CreateNtripAlarm()
{
    m_AlarmManager = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    if (!m_AlarmManager)
        return;
    m_NtripAlarm = new TAlarm(13024, tr("NTRIP ERROR"), 2, 1, -1, EDiagnosticComponent(1), 23, EDTCSeverity(1),
                              QString(), -999, -1, QString(), QString(), false, 0);
    m_AlarmManager->AddAlarm(m_NtripAlarm);
}

void TStevraAPI::OnGPSDataAvailable(int NumberOfBytesTransferred)
{
    if (!m_Link)
        return;
    char status[12];
    {
        QWriteLocker locker(&m_LinkLock);
        m_Link->ProcessReceivedBytes(NumberOfBytesTransferred);
        std::copy_n(m_Link->GetSteeringStatus(), sizeof status, status);
        if (m_Link->HasRelaySentences())
            RelayPositionSentences();
        if (m_Link->HasReceiverText())
            RelayReceiverText();
    }
    const QString text = QString::fromLatin1(status, int(std::find(status, status + sizeof status, '\0') - status));
    if (text != m_SteeringStatus) {
        if (VerdaControllerPtr)
            VerdaControllerPtr->LogSteeringStatusChanges(text, m_SteeringStatus);
        m_SteeringStatus = text;
    }
}

void TStevraAPI::RelayPositionSentences()
{
    TVirtualPort *port = VerdaControllerPtr ? VerdaControllerPtr->m_receiverRelayPort : nullptr;
    if (!port)
        return;
    const QByteArray first = (m_Link->GetFirstRelaySentence() + QStringLiteral("\r\n")).toLatin1();
    TVirtualPort::AddDataToPort(port, first.constData(), first.size());
    const bool setting = ConfigManager && ConfigManager->GetParam(SecondSentenceParam).toBool();
    const QByteArray second = (m_Link->GetSecondRelaySentence(!setting) + QStringLiteral("\r\n")).toLatin1();
    TVirtualPort::AddDataToPort(port, second.constData(), second.size());
}

void TStevraAPI::RelayReceiverText()
{
    TVirtualPort *port = VerdaControllerPtr ? VerdaControllerPtr->m_receiverRelayPort : nullptr;
    if (!port)
        return;
    const QByteArray text = m_Link->GetReceiverText().toLatin1();
    TVirtualPort::AddDataToPort(port, text.constData(), text.size());
}

// Refilled on every call so that the texts follow the language. Readers hold the map
// without a lock, so an entry is written only when its text changed.
const QMap<QByteArray, QString> &TStevraAPI::BrenvikAlarmTexts()
{
    static const struct
    {
        const char *key;
        const char *text;
    } entries[] = {
        {"maximum_battery_voltage", QT_TR_NOOP("Battery voltage exceeds threshold of 27V")},
        {"minimum_battery_voltage", QT_TR_NOOP("Battery voltage does not meet threshold of 7V")},
        {"main_breaker_command", QT_TR_NOOP("Main breaker command timeout")},
        {"eeprom", QT_TR_NOOP("Faulty EEPROM")},
        {"capacitors_not_charged", QT_TR_NOOP("Voltage level of pre-charge capacitors is less than 70% of normal level")},
        {"over_current", QT_TR_NOOP("Current exceeds threshold of 50A")},
        {"capacitors_charge_too_short", QT_TR_NOOP("Capacitor voltage has increased too quickly")},
        {"drive_motor_current_sensor", QT_TR_NOOP("Motor current sensor alarm")},
        {"main_breaker_fault", QT_TR_NOOP("Main breaker coil short circuit")},
        {"watchdog_timer", QT_TR_NOOP("Firmware timeout")},
        {"over_temperature", QT_TR_NOOP("Inverter temperature exceeds threshold of 115 degrees C")},
        {"unknown", QT_TR_NOOP("An unrecognized alarm has been triggered")},
        {"startup_timeout", QT_TR_NOOP("Startup timeout")},
        {"can_timeout", QT_TR_NOOP("CAN bus messages timeout")},
        {"5v_voltage", QT_TR_NOOP("5V output voltage is too low")},
        {"14v_internal_voltage", QT_TR_NOOP("Main board voltage is too low")},
        {"encoder", QT_TR_NOOP("Encoder channel is disconnected")},
        {"crc_fault", QT_TR_NOOP("Firmware is corrupted")},
        {"bank_crc_restored", QT_TR_NOOP("EEPROM has been restored due to a CRC alarm")},
        {"none", QT_TR_NOOP("None")},
    };
    static QMutex mutex;
    static QMap<QByteArray, QString> texts;
    QMutexLocker locker(&mutex);
    for (const auto &entry : entries) {
        const QByteArray key(entry.key);
        const QString text = tr(entry.text);
        const auto found = texts.constFind(key);
        if (found == texts.constEnd() || *found != text)
            texts[key] = text;
    }
    return texts;
}

bool TStevraAPI::GetBrenvikAlarm(QByteArray &key)
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    const bool active = m_Link->GetBrenvikAlarm(key);
    if (active && UserLogAccessorPtr) {
        const QByteArray name = key.left(key.indexOf('\0') < 0 ? key.size() : key.indexOf('\0'));
        const QString text = QStringLiteral("Stevra Brenvik Error: ") + BrenvikAlarmTexts().value(name);
        UserLogAccessorPtr->Log(2, 2, 1073, QString::fromLatin1(name), text);
    }
    return active;
}

// The correction link of the receiver.

QString TStevraAPI::GetModemStatusText(int code)
{
    switch (code) {
    case 0: return tr("Not Connected");
    case 1: return tr("Registering on the network");
    case 2: return tr("Dialing");
    case 3: return tr("Awaiting incoming call");
    case 4: return tr("Line busy");
    case 5: return tr("Looking for modem");
    case 6: return tr("Configuring modem");
    case 7: return tr("Switch modem to cell mode");
    case 8: return tr("Switch modem to base mode");
    case 9: return tr("Initialising GSM");
    case 10: return tr("Checking for SIM card");
    case 11: return tr("Entering PIN");
    case 12: return tr("CSD connection established");
    case 13: return tr("CSD connection was dropped");
    case 14: return tr("Invalid PIN");
    case 15: return tr("Monitoring network");
    case 20: return tr("Connecting to network");
    case 21: return tr("Disconnecting from network");
    case 22: return tr("Disconnected");
    case 23: return tr("Connected to network");
    case 24: return tr("Obtaining IP address");
    case 40: return tr("Disconnected from server");
    case 41:
    case 50: return tr("Disconnecting from server");
    case 42: return tr("Connecting to server");
    case 51: return tr("Waiting for valid GPS position");
    case 52: return tr("Logging in");
    case 53: return tr("Authenticating");
    case 54: return tr("NTRIP Connected - waiting for data");
    case 55: return tr("NTRIP Connected - receiving data");
    case 255: return tr("Error");
    default: return QStringLiteral("[%1]").arg(code);
    }
}

QString TStevraAPI::GetCellularTechnologyText(int code) const
{
    switch (code) {
    case 0: return tr("None");
    case 1: return tr("GPRS");
    case 2: return tr("EDGE");
    case 3: return tr("WCDMA");
    case 4: return tr("HSDPA");
    case 5: return tr("HSUPA");
    case 6: return tr("HSPA");
    default: return QStringLiteral("[%1]").arg(code);
    }
}

namespace {
QString UpToNul(const QByteArray &bytes);
} // namespace

QString TStevraAPI::GetModemType()
{
    if (!m_Link)
        return QStringLiteral("undet");
    QWriteLocker locker(&m_LinkLock);
    return UpToNul(m_Link->GetModemType());
}

QString TStevraAPI::GetModemState()
{
    if (!m_Link)
        return QStringLiteral("undet");
    QWriteLocker locker(&m_LinkLock);
    return UpToNul(m_Link->GetModemState());
}

// Settings for the waiting source go to the receiver only once it is ready and has told
// who it is; any other source goes at once.
void TStevraAPI::SetupSBAS(const TCorrectionSettings &settings)
{
    if (!m_Link)
        return;
    QWriteLocker locker(&m_LinkLock);
    if (settings.source == WaitForReceiverSource) {
        ApplyCorrectionSettingsLinkHeld(settings);
        return;
    }
    m_CorrectionPending = false;
    m_Link->ApplyCorrectionSettings(settings);
}

// A ready receiver without identification drops the settings; one not ready yet has
// them retried on every tick from the configuration.
void TStevraAPI::ApplyCorrectionSettingsLinkHeld(const TCorrectionSettings &settings)
{
    m_CorrectionPending = false;
    if (!m_Link->IsReceiverReady()) {
        m_CorrectionPending = true;
        return;
    }
    if (!m_Link->GetReceiverIdentification().isEmpty())
        m_Link->ApplyCorrectionSettings(settings);
}

void TStevraAPI::SetModemSettings(const TCorrectionModemConfig *config)
{
    if (!m_Link || !config)
        return;
    QWriteLocker locker(&m_LinkLock);
    const TCorrectionModemConfig copy = *config;
    m_Link->SetModemConfiguration(copy);
    m_Link->ApplyModemSettings();
}

// The receiver inside the controller.

QString TStevraAPI::GetFirmwareVersion()
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetReceiverFirmwareVersion() : QString();
}

void TStevraAPI::EnableSatelliteData()
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->EnableSatelliteData();
}

void TStevraAPI::DisableSatelliteData()
{
    if (IsFeatureEnabled(GpsOutputFeature) && ParamValue(12612).toBool())
        return;
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->DisableSatelliteData();
}

void TStevraAPI::SendCommand(const QString &command)
{
    if (!m_Link)
        return;
    const QByteArray bytes = command.toLatin1();
    QWriteLocker locker(&m_LinkLock);
    m_Link->SendCommand(bytes, 1, 0, 0);
}

void TStevraAPI::SetAntennaOffsets(bool enabled, double first, double second, double third)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetAntennaSettings(enabled, first, second, third);
}

void TStevraAPI::SetKeepAliveTime(int seconds)
{
    QWriteLocker locker(&m_LinkLock);
    if (m_Link)
        m_Link->SetKeepAliveTime(seconds);
}

void TStevraAPI::SetReceiverSetting(bool set)
{
    QWriteLocker locker(&m_LinkLock);
    m_LinkFlag = set;
}

namespace {

// The option parameters by correction source; 0 where a source has no such option.
int CorrectionOptionParameter(bool optionA, int source)
{
    static const QMap<int, int> optionsA = {{0, 12544}, {3, 12546}, {4, 12545}, {6, 12547},
                                            {7, 12548}, {20, 12549}, {21, 12550}};
    static const QMap<int, int> optionsB = {{0, 12551}, {1, 12552}, {8, 12557}, {9, 12558}, {14, 12559},
                                            {15, 12560}, {16, 12561}, {17, 12562}, {18, 12563}, {19, 12564},
                                            {20, 12565}, {21, 12566}, {22, 12567}};
    return (optionA ? optionsA : optionsB).value(source, 0);
}

} // namespace

bool TStevraAPI::IsCorrectionOptionA() const
{
    const int parameter = CorrectionOptionParameter(true, Param(EParamID(12571)));
    return parameter != 0 && ParamValue(parameter).toBool();
}

bool TStevraAPI::IsCorrectionOptionB() const
{
    const int parameter = CorrectionOptionParameter(false, Param(EParamID(12571)));
    return parameter != 0 && ParamValue(parameter).toBool();
}

// Some correction types share one fallback switch; a type outside 0..22 has none.
bool TStevraAPI::IsCorrectionFallbackEnabled(int type) const
{
    static const int offsets[23] = {0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 8, 15, 15, 16, 17, 18};
    if (type < 0 || type > 22)
        return false;
    return ParamValue(12578 + offsets[type]).toBool();
}

bool TStevraAPI::IsGGAOutputEnabled() const
{
    return ParamValue(12602).toBool();
}

double TStevraAPI::GetSimulationSpeed()
{
    return ParamValue(12603).toDouble();
}

bool TStevraAPI::IsSimulationActive() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link && m_Link->IsSimulationActive();
}

bool TStevraAPI::IsSimulationMoving() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link && m_Link->GetSimulationSpeed() != 0.0;
}

void TStevraAPI::ToggleSimulation()
{
    if (!m_Link)
        return;
    const double configured = GetSimulationSpeed();
    QWriteLocker locker(&m_LinkLock);
    m_Link->SetSimulationSpeed(m_Link->GetSimulationSpeed() != 0.0 ? 0.0 : configured);
}

void TStevraAPI::ControlSimulation(int kind, double first, double second)
{
    if (!m_Link || kind < 0 || kind > 4)
        return;
    const auto store = [](int parameter, double value) {
        if (ConfigManager)
            ConfigManager->SetParam(EParamID(parameter), value, true);
    };
    if (kind == 1)
        store(12603, first);
    if (kind == 2) {
        store(12604, first);
        store(12605, second);
    }
    const double third = ParamValue(12606).toDouble();
    const bool standStillStart = IsFeatureEnabled(SimulationStartFeature);
    QWriteLocker locker(&m_LinkLock);
    switch (kind) {
    case 0:
        m_Link->PrepareSimulation();
        m_Link->SetSimulationPosition(ParamValue(12604).toDouble(), ParamValue(12605).toDouble(), third);
        break;
    case 1:
        if (!(m_Link->GetSimulationSpeed() == 0.0 && standStillStart))
            m_Link->SetSimulationSpeed(first);
        break;
    case 2:
        if (m_Link->IsSimulationActive())
            m_Link->SetSimulationPosition(first, second, third);
        break;
    case 3: m_Link->SimulationCommandA(); break;
    case 4: m_Link->SimulationCommandB(); break;
    }
}

// The link's fix code counts only for a fix; the argument says no more than that.
QString TStevraAPI::GetFixTypeName(int fixType)
{
    const int code = fixType >= 1 && m_Link ? m_Link->GetFixCode() : 0;
    if (Param(EParamID(12571)) == TerraStarSource && code == TerraStarDFix)
        return tr("TerraSTAR D");
    return TGPSAPI::GetFixTypeName(code);
}

bool TStevraAPI::IsCorrectionRepeatable(int setting)
{
    if (m_ReceiverType != 2 && m_ReceiverType != 5)
        return true;
    return m_Link && m_Link->IsCorrectionRepeatable(setting);
}

bool TStevraAPI::IsPositionQualityGood() const
{
    bool conditions[12];
    GetEngageConditions(conditions);
    return conditions[0];
}

int TStevraAPI::GetReceiverIntF() const
{
    int value = 0;
    {
        QReadLocker locker(&m_LinkLock);
        value = m_Link->GetReceiverIntF();
    }
    return value > 0 ? 1 : value == 0 ? 0 : value == -1 ? -1 : -2;
}

QString TStevraAPI::GetReceiverTextA() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(0); });
}

QString TStevraAPI::GetReceiverTextB() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(1); });
}

QString TStevraAPI::GetReceiverTextC() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInfoText(2); });
}

bool TStevraAPI::IsReceiverNotResponding() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link->IsReceiverNotResponding();
}

void TStevraAPI::ReceiverCommandA()
{
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(0); });
}

void TStevraAPI::ReceiverCommandB()
{
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(1); });
}

void TStevraAPI::ReceiverCommandC()
{
    WriteLink([](TStevraLink &link) { link.ReceiverCommand(2); });
}

int TStevraAPI::GetReceiverRecordA(void *record)
{
    return WriteLink([=](TStevraLink &link) { return link.GetReceiverRecord(0, record); });
}

int TStevraAPI::GetReceiverRecordB(void *record)
{
    return WriteLink([=](TStevraLink &link) { return link.GetReceiverRecord(1, record); });
}

int TStevraAPI::SetReceiverOptionA(int value, bool flag)
{
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(0, value, flag); });
}

int TStevraAPI::SetReceiverOptionB(int value, bool flag)
{
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(1, value, flag); });
}

int TStevraAPI::SetReceiverOptionC(int value, bool flag)
{
    return WriteLink([=](TStevraLink &link) { return link.SetReceiverOption(2, value, flag); });
}

int TStevraAPI::GetReceiverIntC() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('C', 0); });
}

int TStevraAPI::GetReceiverIntD(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('D', argument); });
}

int TStevraAPI::GetReceiverIntE() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('E', 0); });
}

int TStevraAPI::GetReceiverIntG() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetReceiverInt('G', 0) : 0;
}

int TStevraAPI::GetReceiverIntI(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('I', argument); });
}

int TStevraAPI::GetReceiverIntJ()
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link->GetReceiverInt('J', 0);
}

int TStevraAPI::GetReceiverIntK(int argument) const
{
    return ReadLink([=](const TStevraLink &link) { return link.GetReceiverInt('K', argument); });
}

int TStevraAPI::GetReceiverIntL() const
{
    QReadLocker locker(&m_LinkLock);
    return m_Link ? m_Link->GetReceiverInt('L', 0) : 0;
}

int TStevraAPI::GetReceiverIntM() const
{
    return ReadLink([](const TStevraLink &link) { return link.GetReceiverInt('M', 0); });
}

int TStevraAPI::GetReceiverIntN() const
{
    return m_Link ? m_Link->GetReceiverInt('N', 0) : 0;
}

int TStevraAPI::ReceiverCallA(int value)
{
    return m_Link->ReceiverCallA(value);
}

// Without a link there is no modem to work.
void TStevraAPI::ModemOperation(char which, int argument, bool changes)
{
    if (!m_Link)
        return;
    if (changes) {
        QWriteLocker locker(&m_LinkLock);
        m_Link->ModemOperation(which, argument);
    } else {
        QReadLocker locker(&m_LinkLock);
        m_Link->ModemOperation(which, argument);
    }
}

void TStevraAPI::ModemOperationA()
{
    ModemOperation('A', 0, true);
}

void TStevraAPI::ModemOperationB()
{
    ModemOperation('B', 0, true);
}

void TStevraAPI::ModemOperationC(int value)
{
    ModemOperation('C', value, true);
}

void TStevraAPI::ModemOperationD()
{
    ModemOperation('D', 0, true);
}

void TStevraAPI::ModemOperationE(bool value)
{
    ModemOperation('E', value, true);
}

void TStevraAPI::ModemOperationF(int value)
{
    ModemOperation('F', value, false);
}

void TStevraAPI::ModemOperationG(int value)
{
    ModemOperation('G', value, false);
}

int TStevraAPI::ModemQueryA()
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->ModemQuery(0) : 1;
}

int TStevraAPI::ModemQueryB()
{
    QWriteLocker locker(&m_LinkLock);
    return m_Link ? m_Link->ModemQuery(1) : 1;
}

// The tick and the controller's settings.

namespace {

constexpr int StartupTicks = 150;
// The controller model whose hydraulics are calibrated by the controller itself.
const char HydraulicModel[] = "HMV-7";

// How a field of the geometry block is read from its configuration parameter.
enum class EField
{
    Int,
    Bool,
    Float,
    Double
};

struct SGeometryField
{
    int offset;
    EField type;
    int parameter;
};

// The block as the controller lays it out; the fields that need more than their
// parameter (0, 52, 160, 208) are filled apart.
const SGeometryField GeometryFields[] = {
    {4, EField::Int, 12927},      {8, EField::Int, 12928},      {12, EField::Int, 12929},
    {16, EField::Int, 12930},     {20, EField::Int, 12931},     {24, EField::Int, 12932},
    {28, EField::Int, 12936},     {32, EField::Int, 12937},     {36, EField::Int, 12933},
    {40, EField::Int, 12934},     {44, EField::Int, 12935},     {48, EField::Int, 12914},
    {56, EField::Bool, 13752},    {64, EField::Double, 12956},  {72, EField::Float, 12957},
    {80, EField::Double, 12939},  {88, EField::Double, 12940},  {96, EField::Double, 12941},
    {104, EField::Double, 12942}, {112, EField::Double, 12943}, {120, EField::Double, 12944},
    {128, EField::Double, 12946}, {136, EField::Double, 12945}, {144, EField::Double, 12947},
    {152, EField::Double, 12948}, {168, EField::Double, 12950}, {176, EField::Double, 12951},
    {184, EField::Double, 12952}, {192, EField::Double, 12953}, {200, EField::Int, 12954},
    {204, EField::Int, 12955},    {216, EField::Double, 12926}, {224, EField::Int, 12959},
    {228, EField::Bool, 12960},   {229, EField::Bool, 12961},   {230, EField::Bool, 12962},
    {232, EField::Int, 12963},    {236, EField::Int, 12964},    {240, EField::Int, 12965},
    {244, EField::Int, 12966},    {248, EField::Double, 12967}, {256, EField::Double, 12969},
    {264, EField::Double, 12968}, {272, EField::Int, 12970},    {276, EField::Int, 12971},
    {280, EField::Int, 12972},    {284, EField::Int, 12973},    {288, EField::Double, 12975},
    {296, EField::Double, 12977}, {304, EField::Int, 12982},    {308, EField::Bool, 12983},
    {312, EField::Double, 12984}, {320, EField::Double, 12974}, {328, EField::Double, 12976},
    {336, EField::Double, 12978}, {344, EField::Double, 12979}, {352, EField::Int, 12980},
    {356, EField::Int, 12981},
};

template <typename T>
void Store(char *block, int offset, T value)
{
    static_assert(std::is_trivially_copyable<T>::value, "block fields are plain values");
    std::memcpy(block + offset, &value, sizeof value);
}

template <typename T>
T Load(const char *block, int offset)
{
    T value {};
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

// Calibration results go into the configuration with their own type, and into the
// geometry block the controller is later checked against.
template <typename T>
void StoreResult(char *geometry, const char *results, int offset, int parameter)
{
    const T value = Load<T>(results, offset);
    Store(geometry, offset, value);
    if (ConfigManager)
        ConfigManager->SetParam(EParamID(parameter), QVariant::fromValue(value), true);
}

} // namespace

int TStevraAPI::s_TickCount = 0;

void TStevraAPI::timerEvent(QTimerEvent *)
{
    if (m_Link) {
        const int swath = TGuidanceInfoProxy().GetSwathNumber();
        const bool guideLock = Param(GuidanceModeParam) == GuidelockMode;
        // The swath goes to the engine too, which is guarded by the path lock.
        std::unique_ptr<QWriteLocker> path = guideLock ? std::make_unique<QWriteLocker>(&m_PathLock) : nullptr;
        QWriteLocker link(&m_LinkLock);
        m_Link->SetTickFlag(m_LinkFlag);
        if (guideLock && m_SwathShift != -swath)
            SetSwathShiftValueLinkHeld(-swath);
        m_Link->Tick();
    }
    if (++s_TickCount % 10 == 1 && m_Link)
        PollTroubleCodes();
    UpdateLinkState();
    if (m_CorrectionPending && m_Link) {
        TCorrectionSettings settings;
        LoadCorrectionSettings(settings);
        QWriteLocker link(&m_LinkLock);
        // Settings of another source may have gone out while these were read.
        if (m_CorrectionPending)
            ApplyCorrectionSettingsLinkHeld(settings);
    }
    QWriteLocker link(&m_LinkLock);
    if (m_Link) {
        FetchCalibrationResultsLinkHeld();
        HandOnLogRecordsLinkHeld();
    }
}

void TStevraAPI::FetchCalibrationResultsLinkHeld()
{
    if (!(m_HydraulicCalibrationPending || m_CalibrationResultsPending) || !m_Link->IsControllerSettingsReady())
        return;
    const bool hydraulicModel = m_Link->GetControllerModel() == QLatin1String(HydraulicModel);
    char results[StevraGeometryBlockSize] = {};
    if (m_HydraulicCalibrationPending) {
        if (hydraulicModel) {
            m_Link->GetCalibrationResults(results);
            StoreResult<qint32>(m_VehicleGeometry, results, 4, 12927);
            StoreResult<qint32>(m_VehicleGeometry, results, 8, 12928);
        }
        m_HydraulicCalibrationPending = false;
    }
    if (m_CalibrationResultsPending) {
        m_Link->GetCalibrationResults(results);
        StoreResult<double>(m_VehicleGeometry, results, 64, 12956);
        if (hydraulicModel) {
            StoreResult<qint32>(m_VehicleGeometry, results, 24, 12932);
            StoreResult<qint32>(m_VehicleGeometry, results, 28, 12936);
            StoreResult<qint32>(m_VehicleGeometry, results, 32, 12937);
        }
        m_CalibrationResultsPending = false;
    }
}

int TStevraAPI::UpdateLinkState()
{
    int event = 0;
    {
        QWriteLocker link(&m_LinkLock);
        event = UpdateLinkStateLinkHeld();
    }
    if (event != 0 && VerdaControllerPtr)
        VerdaControllerPtr->LogDeviceLinkEvent(event);
    return event;
}

int TStevraAPI::UpdateLinkStateLinkHeld()
{
    m_Connected = m_Link && m_Link->IsConnected();
    if (!m_Connected) {
        if (m_ConnectionState == 0)
            return 0;
        m_ConnectionState = 0;
        m_Countdown = StartupTicks;
        m_GeometrySent = false;
        return 1;
    }
    if (m_Link->IsReceiverFirmwareChanged()) {
        m_Link->ClearReceiverFirmwareChanged();
        NotifyFirmwareVersion(m_Link->GetReceiverFirmwareVersion());
    }
    // The outcome of a check, by which of the two blocks match.
    const auto settle = [this](int bothEvent, int profileOnlyEvent, int geometryOnlyEvent, int neitherEvent) {
        if (m_ProfileMatches && m_GeometryMatches) {
            m_ConnectionState = 6;
            return bothEvent;
        }
        m_ConnectionState = m_GeometryMatches ? 3 : 4;
        return m_ProfileMatches ? profileOnlyEvent : m_GeometryMatches ? geometryOnlyEvent : neitherEvent;
    };
    switch (m_ConnectionState) {
    case 0:
        if (--m_Countdown > 0)
            return 0;
        m_ConnectionState = 1;
        m_Countdown = StartupTicks;
        return 2;
    case 2:
        if (!m_SteeringEnabled) {
            m_ProfileMatches = m_GeometryMatches = true;
            m_ConnectionState = 6;
            return 9;
        }
        if (!m_Link->IsControllerPresent() || !m_Link->IsControllerSettingsReady())
            return 0;
        {
            char profile[StevraProfileBlockSize];
            char geometry[StevraGeometryBlockSize];
            std::memcpy(profile, m_VehicleProfile, sizeof profile);
            std::memcpy(geometry, m_VehicleGeometry, sizeof geometry);
            m_ProfileMatches = m_Link->CheckVehicleProfile(profile);
            m_GeometryMatches = m_Link->CheckVehicleGeometry(geometry);
        }
        return settle(9, 4, 3, 5);
    case 5: {
        if (!m_SteeringEnabled)
            return 0;
        const int profileVerdict = m_Link->GetProfileVerdict();
        const int geometryVerdict = m_Link->GetGeometryVerdict();
        if (profileVerdict < 2 || geometryVerdict < 2)
            return 0;
        m_ProfileMatches = profileVerdict == 2;
        m_GeometryMatches = geometryVerdict == 2;
        return settle(9, 7, 6, 8);
    }
    case 6:
        if (m_SteeringEnabled && !m_Link->IsControllerPresent())
            m_ConnectionState = 2;
        return 0;
    default:
        return 0;
    }
}

bool TStevraAPI::IsDefaultVehicleActive() const
{
    return TSystemSettingsProxy().GetActiveVehicle() == TSystemSettings::DefaultVehicleProfile;
}

void TStevraAPI::RequestCheckLinkHeld()
{
    if (!(m_ConnectionState == 0 && m_Link->IsConnected()))
        m_ConnectionState = 2;
}

// The controller's vehicle kinds and how far the record's positions shift for each.
void TStevraAPI::SetVehicleGeometry(const SVehicleGeometry &geometry)
{
    // The recording settings belong to the path state.
    QWriteLocker path(&m_PathLock);
    QWriteLocker link(&m_LinkLock);
    m_RecordingSpacing = float(geometry.Wheelbase);
    m_RecordingAngle = float(geometry.MaximumTurningAngle);
    if (!m_SteeringEnabled || !m_Link)
        return;
    static const qint32 kinds[] = {3, 4, 1, 2, 7, 6, 3};
    const auto kind = quint32(geometry.VehicleType);
    const double w = geometry.Wheelbase;
    const double shift = kind == 0 || kind == 6 ? 0.5 * w : kind == 1 || kind == 3 || kind == 5 ? w : 0.0;
    std::memset(m_VehicleProfile, 0, sizeof m_VehicleProfile);
    Store<qint32>(m_VehicleProfile, 0, kind < 7 ? kinds[kind] : 1);
    const double values[10] = {geometry.Wheelbase,
                               geometry.ArticulationPoint,
                               geometry.AxleHeight,
                               geometry.TrackSpacing,
                               geometry.FrontHitch + w - shift,
                               geometry.HitchPoint + shift,
                               geometry.MaximumTurningAngle,
                               geometry.GPSAntennaLocation - shift,
                               geometry.GPSSteeringLocation,
                               geometry.GPSHeight};
    for (int i = 0; i < 10; ++i)
        Store(m_VehicleProfile, 8 + 8 * i, values[i]);

    if (IsDefaultVehicleActive()) {
        m_ProfileMatches = false;
        m_Link->SetProfileInUse(false);
        m_ConnectionState = 2;
        m_Link->ClearVehicleProfile();
        return;
    }
    m_Link->SetProfileInUse(true);
    if (m_ConnectionState >= 3 && m_ConnectionState <= 6) {
        char profile[StevraProfileBlockSize];
        std::memcpy(profile, m_VehicleProfile, sizeof profile);
        if (m_Link->VerifyVehicleProfile(profile)) {
            m_ConnectionState = 5;
            return;
        }
        m_ConnectionState = 2;
    } else {
        m_Link->SendVehicleProfile(m_VehicleProfile);
    }
    m_ProfileMatches = false;
    m_Link->ClearProfileVerdict();
    RequestCheckLinkHeld();
}

void TStevraAPI::FillVehicleGeometry()
{
    std::memset(m_VehicleGeometry, 0, sizeof m_VehicleGeometry);
    Store<bool>(m_VehicleGeometry, 0, true);
    for (const SGeometryField &field : GeometryFields) {
        const QVariant value = ParamValue(field.parameter);
        switch (field.type) {
        case EField::Int: Store<qint32>(m_VehicleGeometry, field.offset, value.toInt()); break;
        case EField::Bool: Store<bool>(m_VehicleGeometry, field.offset, value.toBool()); break;
        case EField::Float: Store<float>(m_VehicleGeometry, field.offset, value.toFloat()); break;
        case EField::Double: Store<double>(m_VehicleGeometry, field.offset, value.toDouble()); break;
        }
    }
    const int model = ParamValue(12913).toInt();
    Store<qint32>(m_VehicleGeometry, 52, model >= 1 && model <= 4 ? model : 0);
    const QVariant antenna = ParamValue(12949);
    Store<double>(m_VehicleGeometry, 160, antenna.isValid() ? antenna.toDouble() : -1.0);
    Store<bool>(m_VehicleGeometry, 208, IsFeatureAvailable(EFeature(71)) && ParamValue(12958).toBool());
}

// Reads the geometry and tuning from the configuration and offers them to the controller.
void TStevraAPI::LoadControllerSettings(void *, int which)
{
    const bool flag = which != 0;
    QWriteLocker link(&m_LinkLock);
    if (m_Link) {
        m_Link->SetParameter(1000, ParamValue(12987).toFloat(), false);
        m_Link->SetParameter(1001, ParamValue(12988).toFloat(), false);
    }
    FillVehicleGeometry();
    if (!m_Link)
        return;
    m_Link->SetAntennaSettings(ParamValue(13777).toBool(), ParamValue(13778).toDouble(),
                               ParamValue(13779).toDouble(), ParamValue(13780).toDouble());
    m_Link->SetParameter(1005, ParamValue(12985).toFloat(), true);
    m_Link->SetParameter(1006, ParamValue(12986).toFloat(), true);
    if (IsDefaultVehicleActive()) {
        m_GeometryMatches = false;
        m_Link->SetGeometryInUse(false);
        m_ConnectionState = 2;
        RemoveEmptyDefaultSteeringProfile();
        return;
    }
    m_Link->SetGeometryInUse(true);
    if (m_ConnectionState >= 3 && m_ConnectionState <= 6) {
        char geometry[StevraGeometryBlockSize];
        std::memcpy(geometry, m_VehicleGeometry, sizeof geometry);
        m_ConnectionState = m_Link->VerifyVehicleGeometry(geometry, flag) ? 5 : 2;
    } else {
        m_Link->SendVehicleGeometry(m_VehicleGeometry, flag);
    }
    if (m_GeometrySent)
        m_Link->SetGeometryChanged(true);
    m_GeometrySent = true;
    if (m_ConnectionState == 5 || m_ConnectionState == 6)
        return;
    if (m_SteeringEnabled)
        m_GeometryMatches = false;
    RequestCheckLinkHeld();
}

// The default vehicle keeps no steering profile of its own; one holding files stays.
void TStevraAPI::RemoveEmptyDefaultSteeringProfile()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty())
        return;
    QDir(drive + TSystemSettings::SteeringFolder).rmdir(TSystemSettings::DefaultSteeringProfile);
}

int TStevraAPI::GetDisengageCount() const
{
    QReadLocker link(&m_LinkLock);
    return m_Link ? m_Link->GetDisengageCount() : 0;
}

int TStevraAPI::GetLastDisengageReason() const
{
    QReadLocker link(&m_LinkLock);
    return m_Link ? m_Link->GetLastDisengageReason() : 0;
}

QString TStevraAPI::EngageStatusText(int code)
{
    switch (code) {
    case 0: return tr("No attempt made to engage");
    case 1: return tr("System currently engaged");
    case 2: return tr("Unknown reason");
    case 10: return tr("Kalman filter not initialised");
    case 11:
    case 179: return tr("User Intervention");
    case 12: return tr("Roading Lockout activated");
    case 13: return tr("Operator not present");
    case 14: return tr("Communications with terminal lost");
    case 15: return tr("Position type is not good enough");
    case 16: return tr("Accuracy is not good enough");
    case 17: return tr("Crosstrack exceeded in steady state");
    case 18: return tr("Crosstrack exceeded while acquiring");
    case 19: return tr("Heading error too large");
    case 20: return tr("Speed too fast");
    case 21: return tr("Speed too slow");
    case 22: return tr("Direction does not match gear");
    case 23: return tr("No steering subsystem");
    case 24: return tr("Steering subsystem in fault mode");
    case 25: return tr("Error in electronic steering wheel");
    case 26: return tr("Error in wheel angle");
    case 27: return tr("Terminal not ready");
    case 100: return tr("No Wayline or Implement defined");
    case 101: return tr("No Wayline defined");
    case 102: return tr("No Implement defined");
    case 103: return tr("Zero working width");
    case 104: return tr("Error in Inertial Subsystem");
    case 105: return tr("Invalid compass calibration");
    case 106: return tr("Invalid Wheel Angle Sensor calibration");
    case 107: return tr("Differential mode not allowed");
    case 108: return tr("Steering subsystem has incompatible firmware");
    case 109:
    case 110:
    case 111:
    case 113:
    case 114: return tr("Steering subsystem bad config");
    case 112: return tr("Steering subsystem");
    case 115: return tr("MC Disabled");
    case 116: return tr("Invalid HMV-7 hydraulic calibration");
    case 117: return tr("Disengage request received from console");
    case 118: return tr("Disengage request received from VT UI");
    case 119: return tr("Disengage request received from remote engage button");
    case 170: return tr("Accuracy");
    case 171: return tr("Differential");
    case 172: return tr("Inertial");
    case 173: return tr("Steering");
    case 174: return tr("Crosstrack");
    case 175: return tr("Heading");
    case 176: return tr("Velocity");
    case 177: return tr("Calibration");
    case 178: return tr("System");
    case 180: return tr("Operator Presence");
    case 181: return tr("Enable");
    case 182: return tr("Enabling");
    case 200: return tr("No item manager");
    case 201: return tr("Kalman filter data timed out");
    case 202: return tr("GPS data timed out");
    case 204: return tr("Controller did not engage");
    case 500: return tr("Communications with receiver lost");
    default: return tr("No description available");
    }
}

// Faults, disengage reasons and error replies.

namespace {

constexpr int UiErrorComponent = 2;
// The steering subsystem's request to have its valve power cycled, and the steering
// event the controller records for it.
constexpr int PowerCycleRequestCode = 1055;
constexpr int PowerCycleSteeringEvent = 1;
constexpr int ReceiverComponent = 1;
constexpr int DisengageCode = 40012;
constexpr int AlphaFirmwareCode = 2002;
// The error replies of the receiver, as codes from here on.
constexpr int ErrorReplyBase = 30000;
// Error replies from here on are not cleared by a later event without a response.
constexpr int FirstLastingErrorReply = 163;

bool IsNtripError(int code)
{
    return code == 6004 || code == 6014 || code == 6017 || code == 6021;
}

// False for a code the manager does not know.
bool Activate(int component, int number)
{
    if (TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).number == 0)
        return false;
    TroubleCodeManager->ActivateTroubleCode(EDiagnosticComponent(component), number);
    return true;
}

bool Deactivate(int component, int number)
{
    if (TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).number == 0)
        return false;
    TroubleCodeManager->DeactivateTroubleCode(EDiagnosticComponent(component), number);
    return true;
}

QString Description(int component, int number)
{
    return TroubleCodeManager->GetTroubleCode(EDiagnosticComponent(component), number).description;
}

void RaiseUndefined(int component, int number, const QString &prefix, const QString &description)
{
    TroubleCodeManager->RaiseUndefinedTroubleCode(EDiagnosticComponent(component), number, EDTCSeverity(1), prefix,
                                                  description, 0, 0);
}

void WriteLog(int category, int level, int code, const QString &message, const QString &source)
{
    if (UserLogAccessorPtr)
        UserLogAccessorPtr->Log(category, level, code, message, source);
}

QString UpToNul(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

// The trouble-code manager, the alarm manager and the central controller are called
// without the link lock.
void TStevraAPI::PollTroubleCodes()
{
    if (!TroubleCodeManager)
        return;
    TroubleCodeManager->BeginTroubleCodeChanges();
    PollUiErrors();
    PollPowerCycleRequest();
    PollFaultCodes();
    PollDisengageReason();
    TroubleCodeManager->EndTroubleCodeChanges();
}

// A UI error is the steering subsystem's code, else the receiver's; one neither knows
// is shown all the same.
void TStevraAPI::PollUiErrors()
{
    QVector<int> errors;
    bool listed = false;
    {
        QWriteLocker link(&m_LinkLock);
        listed = m_Link->GetUiErrors(errors);
    }
    for (int code : listed ? errors : QVector<int>()) {
        QString text = QStringLiteral("Stevra UI Error: ") + Description(UiErrorComponent, code);
        if (!Activate(UiErrorComponent, code)) {
            text += Description(ReceiverComponent, code);
            if (!Activate(ReceiverComponent, code)) {
                RaiseUndefined(UiErrorComponent, code, QStringLiteral("U"), tr("No Description Available"));
                text += tr("No Description Available");
            }
            if (IsNtripError(code) && m_AlarmManager)
                m_AlarmManager->ActivateAlarm(m_NtripAlarm);
        }
        WriteLog(2, 2, code, QStringLiteral("U%1").arg(code), text);
    }
    for (int code : qAsConst(m_UiErrors)) {
        if (errors.contains(code))
            continue;
        if (!Deactivate(UiErrorComponent, code))
            Deactivate(ReceiverComponent, code);
        if (IsNtripError(code) && m_AlarmManager)
            m_AlarmManager->DeactivateAlarm(m_NtripAlarm);
    }
    m_UiErrors = errors;
}

void TStevraAPI::PollPowerCycleRequest()
{
    if (!TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(UiErrorComponent), PowerCycleRequestCode)) {
        m_PvedEventRaised = false;
        return;
    }
    if (m_PvedEventRaised)
        return;
    if (VerdaControllerPtr)
        VerdaControllerPtr->SetSteeringSubsystemEvent(PowerCycleSteeringEvent);
    m_PvedEventRaised = true;
}

void TStevraAPI::PollFaultCodes()
{
    QVector<int> codes;
    QVector<QChar> tags;
    {
        QWriteLocker link(&m_LinkLock);
        m_Link->GetFaultCodes(codes, tags);
    }
    for (int i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (!Activate(UiErrorComponent, code) && !Activate(ReceiverComponent, code)) {
            const QChar tag = i < tags.size() ? tags[i] : QChar();
            RaiseUndefined(UiErrorComponent, code, QStringLiteral("%1").arg(tag), tr("No Description Available"));
        }
        if (VerdaControllerPtr
            && TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(ReceiverComponent), AlphaFirmwareCode))
            emit VerdaControllerPtr->GPSReceiverAlphaFirmwareVersion();
    }
    for (int code : qAsConst(m_FaultCodes)) {
        if (!codes.contains(code) && !Deactivate(UiErrorComponent, code))
            Deactivate(ReceiverComponent, code);
    }
    m_FaultCodes = codes;
}

// Reason 1 is the engaged system itself, never a reason to report.
void TStevraAPI::PollDisengageReason()
{
    const int count = GetDisengageCount();
    const int reason = GetLastDisengageReason();
    if (count <= 0 || reason == 1 || reason == m_LastDisengageReason)
        return;
    const QString text = tr("Disengage Reason Code: %1 (%2)").arg(reason).arg(EngageStatusText(reason));
    TroubleCodeManager->SetDescription(EDiagnosticComponent(UiErrorComponent), DisengageCode, text);
    Activate(UiErrorComponent, DisengageCode);
    m_LastDisengageReason = reason;
    WriteLog(2, 2, DisengageCode, QString::number(reason), text);
}

// An error reply with its response becomes a receiver trouble code; one without a
// response clears the code of a passing error.
bool TStevraAPI::event(QEvent *event)
{
    if (!m_Link || m_LinkEventType == 0 || event->type() != QEvent::Type(m_LinkEventType))
        return QObject::event(event);
    const auto *linkEvent = static_cast<const TStevraLinkEvent *>(event);
    const int index = linkEvent->ErrorIndex();
    const int code = ErrorReplyBase + index;
    QByteArray response;
    bool fetched = false;
    if (linkEvent->IsResponseWaiting()) {
        QWriteLocker link(&m_LinkLock);
        fetched = m_Link->GetErrorResponse(response);
    }
    if (fetched) {
        const QString text = UpToNul(response);
        WriteLog(1, 2, code, text, QStringLiteral("QORM error response:"));
        if (TroubleCodeManager)
            RaiseUndefined(ReceiverComponent, code, QStringLiteral("E"), tr("QORM error response: ") + text);
    } else if (index < FirstLastingErrorReply && TroubleCodeManager) {
        Deactivate(ReceiverComponent, code);
    }
    QWriteLocker link(&m_LinkLock);
    m_Link->AcknowledgeEvent(index);
    return true;
}

void TStevraAPI::HandOnLogRecordsLinkHeld()
{
    const QList<TStevraLogRecord> records = m_Link->TakeLogRecords();
    if (!UserLogAccessorPtr)
        return;
    for (const TStevraLogRecord &record : records) {
        if (record.group == 0)
            UserLogAccessorPtr->Log(record.category, record.level, record.code, record.message, record.source);
        else if (ConfigManager
                 && ConfigManager->IsUserLogEnabled(record.group, record.category, record.level, record.code))
            UserLogAccessorPtr->Log(record.group, record.category, record.level, record.code, record.message,
                                    record.source);
    }
}

QString TStevraAPI::GetControllerName() const
{
    if (!m_Link)
        return QString();
    return ReadLink([](const TStevraLink &link) { return link.GetControllerModel(); });
}

bool TStevraAPI::IsManualWASCalibration() const
{
    if (!m_Link)
        return false;
    return ReadLink([](const TStevraLink &link) { return link.IsManualWASCalibration(); });
}

bool TStevraAPI::GetFaultCode(QByteArray &code) const
{
    if (!m_Link)
        return false;
    QReadLocker locker(&m_LinkLock);
    return m_Link->GetBrenvikAlarm(code);
}

bool TStevraAPI::IsReadyForSeeding()
{
    if (!m_Link)
        return false;
    return WriteLink([](TStevraLink &link) { return link.IsReadyForSeeding(); });
}

void TStevraAPI::StartSeeding()
{
    if (m_Link)
        WriteLink([](TStevraLink &link) { link.StartSeeding(); });
}

bool TStevraAPI::GetSeedingStatus(QByteArray &status)
{
    if (!m_Link)
        return false;
    return ReadLink([&status](const TStevraLink &link) { return link.GetSeedingStatus(status); });
}

int TStevraAPI::RequestBasePosition(QByteArray &basePosition)
{
    if (!m_Link)
        return 0;
    return ReadLink([&basePosition](const TStevraLink &link) { return link.RequestBasePosition(basePosition); });
}
