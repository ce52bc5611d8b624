#include "TStevraAPI.h"

#include "TConfigManager.h"
#include "TGeographicPoint.h"
#include "TGPSInfoProxy.h"
#include "TSable4PP.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QLibrary>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>

QString TStevraAPI::LibraryFileName = QStringLiteral("libstevracore.so.1");

namespace {

constexpr EParamID GuidanceModeParam = EParamID(12730);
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

} // namespace

TStevraAPI::TStevraAPI(int receiverType)
    : m_ReceiverType(receiverType)
{
    m_Available = LoadSteeringLibrary();
    CreateEngine();
    m_Available = m_Available && m_Engine && !m_PointsX.empty() && !m_PointsY.empty();
    if (m_Available)
        m_Link = m_GetStevraLink(VerdaControllerPtr ? VerdaControllerPtr->m_steeringConnection : nullptr, 0);
}

TStevraAPI::~TStevraAPI()
{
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

// The operations below are those of a steering link whose controller protocol is not
// spoken yet: they answer as a link that has no controller to work with.
bool TStevraAPI::IsSteeringLinkAvailable() const
{
    return false;
}

void TStevraAPI::SetControllerValue(int, float, bool)
{
}

void TStevraAPI::LoadControllerSettings(void *, int)
{
}

void TStevraAPI::ApplyConfiguration()
{
}

double TStevraAPI::GetControllerReading(int) const
{
    return 0.0;
}

void TStevraAPI::Engage()
{
}

void TStevraAPI::Disengage()
{
}

bool TStevraAPI::IsEngaged() const
{
    return false;
}

bool TStevraAPI::ReportsOwnEngageState() const
{
    return false;
}

int TStevraAPI::GetReasonCodeA() const
{
    return 0;
}

int TStevraAPI::GetReasonCodeB() const
{
    return 0;
}

QString TStevraAPI::GetEngageStatusText(int) const
{
    return QString();
}

double TStevraAPI::GetLinkValueZero() const
{
    return 0.0;
}

void TStevraAPI::SetupSBAS(const TCorrectionSettings &)
{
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
