/*
 * Keeps the guidance pattern, the guidance mode and the steering controller in step. AB lines,
 * curves and pivots follow one scheme: a store writes the active pattern to its file and to the
 * selected task, the active name in the system settings decides which file that is, and a restore
 * tests the distance and then requests the load by message. Loads and new patterns store before
 * they switch the active name, because a later store would put the old pattern under the new name.
 * SetGuidanceMode applies this across modes, while ResendGuidanceToSteering hands the current
 * state to the steering controller again.
 */
#include "TVerdaController.h"

#include "ControlledTrafficShared.h"
#include "ControllersNumbers.h"

#include "TVerdaControllerShared.h"

#include "CoordinatorMessage.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TControlledTrafficManager.h"
#include "TCurvePatternProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGPSInfoProxy.h"
#include "TPivotPattern.h"
#include "TPivotPatternProxy.h"
#include "TSteeringAPI.h"
#include "TFeatureManager.h"
#include "TGeographicPoint.h"
#include "TGuidelineController.h"
#include "TGuidelock.h"
#include "TISO_Manager.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"

#include <QDir>
#include <QFileInfo>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID OptimalLinesSettingParam = EParamID(12733);
constexpr EParamID SteeringSystemTypeParam = EParamID(12913);

constexpr int AdaptiveCurveGuidanceMode = 1;
constexpr int IdenticalCurveGuidanceMode = 2;
constexpr int OptimalLinesGuidanceMode = 4;
constexpr int ProjectLinesGuidanceMode = 5;
constexpr int GuidelockGuidanceMode = 6;

// Nudge kinds of the steering controller; it negates the offset for the pivot.
constexpr int StraightNudge = 0;
constexpr int AdaptiveCurveNudge = 1;
constexpr int PivotNudge = 3;
constexpr int GuidelockNudge = 6;

// The user-log names of the guidance modes; an empty text for any other value.
QString GuidanceModeName(int mode)
{
    // Indexed by the mode, so the order follows the mode constants: 4 gives OPTIMAL_LINES_PATTERN.
    // The bound below is the highest mode; a new mode needs both a name here and a new bound.
    static const char *const names[] = {"AB_LINE_PATTERN",       "CURVE_PATTERN",         "IDENTICAL_CURVE_PATTERN",
                                        "PIVOT_PATTERN",         "OPTIMAL_LINES_PATTERN", "PROJECT_LINES_PATTERN",
                                        "GUIDELOCK_PATTERN"};
    return mode >= 0 && mode <= GuidelockGuidanceMode ? QLatin1String(names[mode]) : QString();
}

bool IsCurveMode(int mode)
{
    return mode == AdaptiveCurveGuidanceMode || mode == IdenticalCurveGuidanceMode;
}

// The steering controller follows the kind of path of the mode; nothing for a mode
// without one.
void SelectSteeringGuidance(TSteeringAPI *steering, int mode)
{
    // Selects only the kind of path. The line, the points or the pivot are sent separately, so a
    // caller has to follow this with a restore or with one of the Send methods.
    switch (mode) {
    case ABLineGuidanceMode:
        steering->SetPatternStraight();
        break;
    case AdaptiveCurveGuidanceMode:
        steering->SetPatternCurve(false, false, false);
        break;
    case IdenticalCurveGuidanceMode:
        steering->SetPatternCurve(true, false, true);
        break;
    case PivotGuidanceMode:
        steering->SetPatternPivot();
        break;
    case OptimalLinesGuidanceMode:
        if (ConsoleParam(OptimalLinesSettingParam).toInt() == 1)
            steering->SetPatternStraight();
        else
            steering->SetPatternCurve(true, false, false);
        break;
    case ProjectLinesGuidanceMode:
        steering->SetPatternCurve(true, true, false);
        break;
    case GuidelockGuidanceMode:
        steering->SetPatternGuideLock();
        break;
    default:
        break;
    }
}

// A stored point lies near the reference position; (0, 0) names no place and passes.
// Without reference data nothing can be judged.
bool IsNearReference(double latitude, double longitude)
{
    // Both points are given the reference height, so a difference in height cannot add to the
    // distance. A point exactly at the limit still passes. If reading a file leaves both
    // coordinates at 0.0 the point passes too, which is how an absent or empty pattern file gets
    // through.
    const TGPSInfoProxy gps;
    if (!gps.IsReferenceDataReceived() || (latitude == 0.0 && longitude == 0.0))
        return true;
    const TGPSReferenceData reference = gps.GetReferenceData();
    const TGeographicPoint origin(reference.Latitude, reference.Longitude, reference.Height);
    return TGeographicPoint(latitude, longitude, reference.Height).DistanceTo(origin)
           <= double(TVerdaController::PatternDistanceLimit);
}

void RaisePathTooFar(TAlarmManager *alarms, TAlarm *alarm, const QString &text)
{
    // The text goes in before the alarm is activated, so that it comes up with the name of this
    // pattern and not with that of an earlier one.
    if (!alarm)
        return;
    alarm->SetAlarmLongString(text);
    alarms->ActivateAlarm(alarm);
}

TC::Task_data::Elements::Client::Task SelectedTask(const TISO_Manager *isoManager)
{
    return isoManager ? isoManager->GetSelectedTask() : TC::Task_data::Elements::Client::Task();
}

// The folder of a pattern kind in the active client/farm/field.
QString PatternFolder(const QString &kindFolder)
{
    return QDir::cleanPath(TSystemSettings::GetInternalDrivePath() + TSystemSettingsProxy().GetCFFPath() + kindFolder);
}

void EmitPointBNotTooClose()
{
    if (GuidelineControllerPtr)
        GuidelineControllerPtr->EmitABLinePointBTooClose(false);
}

// Stores the pattern of the current guidance mode; the other modes have none.
void StoreModePattern(TVerdaController &controller, bool close)
{
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode == ABLineGuidanceMode)
        controller.StoreABLine();
    else if (IsCurveMode(mode))
        controller.StoreCurve(close);
    else if (mode == PivotGuidanceMode)
        controller.StorePivot();
}

// What the loads and restores of the three pattern kinds differ in.
struct SPatternKind
{
    // Member pointers let ActivateNearPattern and NamePassingRestore be written once for lines,
    // curves and pivots. They are applied with .* to a settings proxy or a controller, so
    // (settings.*kind.name)() with the curve table calls GetActiveCurve.
    QString (TSystemSettingsProxy::*name)() const;
    void (TSystemSettingsProxy::*setName)(const QString &);
    QString (TSystemSettingsProxy::*path)() const;
    bool (TVerdaController::*isNear)(const QString &) const;
    void (TVerdaController::*create)(const QString &);
    // A reference, so the table does not copy the text while static objects are still being
    // constructed, when the folder constant might not be ready.
    const QString &folder;
    QString (TSystemSettingsProxy::*defaultName)() const;
    // Marked for translation in the tables and translated only when raised. The context there has
    // to stay TVerdaController, because TVerdaController::tr looks the text up under that name; %1
    // takes the pattern name.
    const char *loadTooFar;
    const char *restoreTooFar;
};

// The values follow the order of the SPatternKind fields. name, path and defaultName share one
// type, as do loadTooFar and restoreTooFar, so the compiler would accept two of them swapped.
const SPatternKind ABLinePatternKind = {
    &TSystemSettingsProxy::GetActiveABLine, &TSystemSettingsProxy::SetActiveABLine,
    &TSystemSettingsProxy::GetActiveABLinePath, &TVerdaController::DistanceToABLine, &TVerdaController::NewABLine,
    TSystemSettings::ABLinesFolder, &TSystemSettingsProxy::GetDefaultABLineName,
    QT_TRANSLATE_NOOP("TVerdaController", "The active AB Line (%1) is too far away from your current position and "
                                          "could not be loaded."),
    QT_TRANSLATE_NOOP("TVerdaController", "The active AB Line (%1) is too far away from your current position and "
                                          "could not be loaded.")};
const SPatternKind CurvePatternKind = {
    &TSystemSettingsProxy::GetActiveCurve, &TSystemSettingsProxy::SetActiveCurve,
    &TSystemSettingsProxy::GetActiveCurvePath, &TVerdaController::DistanceToCurve, &TVerdaController::NewCurve,
    TSystemSettings::CurvesFolder, &TSystemSettingsProxy::GetDefaultCurveName,
    QT_TRANSLATE_NOOP("TVerdaController", "The active Curve (%1) is too far away from your current position and "
                                          "could not be loaded."),
    QT_TRANSLATE_NOOP("TVerdaController", "The active Curve (%1) is too far away from your current position and "
                                          "could not be loaded.")};
const SPatternKind PivotPatternKind = {
    &TSystemSettingsProxy::GetActivePivot, &TSystemSettingsProxy::SetActivePivot,
    &TSystemSettingsProxy::GetActivePivotPath, &TVerdaController::DistanceToPivot, &TVerdaController::NewPivot,
    TSystemSettings::PivotsFolder, &TSystemSettingsProxy::GetDefaultPivotName,
    QT_TRANSLATE_NOOP("TVerdaController", "The active Pivot (%1) is too far away from your current position and "
                                          "could not be loaded."),
    QT_TRANSLATE_NOOP("TVerdaController", "The Pivot (%1) is too far away from your current position and could "
                                          "not be loaded.")};

// Makes the pattern of the folder active unless it lies too far away; then the alarm
// tells so and the previous pattern stays active.
bool ActivateNearPattern(TVerdaController &controller, const SPatternKind &kind, const QString &folder)
{
    // The path getter works from the active name, so the new name has to be made active before its
    // distance can be tested; that is why the old name is kept and put back on refusal. A folder
    // path ending in /Line2 makes Line2 the active name.
    TSystemSettingsProxy settings;
    const QString previous = (settings.*kind.name)();
    (settings.*kind.setName)(QDir(folder).dirName());
    const QString name = (settings.*kind.name)();
    if (name.isEmpty() || (controller.*kind.isNear)((settings.*kind.path)()))
        return true;
    RaisePathTooFar(controller.m_alarmManager, controller.m_pathTooFarAlarm,
                    TVerdaController::tr(kind.loadTooFar).arg(name));
    (settings.*kind.setName)(previous);
    return false;
}

// The active pattern of the kind, when it is to be restored: its name, or an empty text.
// A pattern that lies too far away is replaced by a new default one, whose own restore
// passes the distance test (its file is new and empty, or not there): the two calls end
// there.
QString NamePassingRestore(TVerdaController &controller, const SPatternKind &kind)
{
    const TSystemSettingsProxy settings;
    const QString name = (settings.*kind.name)();
    if (name.isEmpty() || (controller.*kind.isNear)((settings.*kind.path)()))
        return name;
    RaisePathTooFar(controller.m_alarmManager, controller.m_pathTooFarAlarm,
                    TVerdaController::tr(kind.restoreTooFar).arg(name));
    (controller.*kind.create)(
        TVerdaController::MakeUniqueFileName(PatternFolder(kind.folder), (settings.*kind.defaultName)()));
    // Empty tells the caller to stop: create has already run the restore for the new default
    // pattern, and going on would do it a second time.
    return QString();
}

} // namespace

int TVerdaController::SendGuidelineToReceiver(QByteArray &basePosition)
{
    // With an integrated steering receiver the receiver interface is the steering link.
    return m_gpsAPI ? m_gpsAPI->RequestBasePosition(basePosition) : 0;
}

// The result does not tell whether the pivot was sent but whether the steering controller holds a
// path afterwards.
bool TVerdaController::SendPivotToSteering(const TWorldPoint &centre, double radius)
{
    if (!m_steeringAPI)
        return false;
    m_steeringAPI->SetPivot(centre, radius);
    return m_steeringAPI->HasPath();
}

void TVerdaController::SetGuidanceSelectionAuto(bool automatic)
{
    // exchange sets the flag and yields the old value in one step, so the signal goes out only on
    // a real change, even with two callers at the same time.
    if (m_guidanceSelectionAuto.exchange(automatic) != automatic)
        emit GuidanceSelectionModeChangedSignal(automatic);
}

void TVerdaController::SetAdaptiveCurveTurn(bool turning)
{
    // Takes effect only in adaptive curve mode with the turn-following setting and while a
    // recording runs; in any other case the pause state is left as it is.
    if (ConsoleParam(GuidanceModeParam).toInt() != AdaptiveCurveGuidanceMode
        || ConsoleParam(AdaptiveCurveModeParam).toInt() != TurnFollowingAdaptiveMode || !m_steeringAPI
        || !m_steeringAPI->IsRecording())
        return;
    m_steeringAPI->SetRecordingPaused(turning);
}

void TVerdaController::SendABLineToSteering()
{
    const TABLinePatternProxy line;
    // A line that is not fully defined is not sent, and the steering controller keeps the path it
    // had.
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

// --- Guidance patterns --------------------------------------------------------------

void TVerdaController::StoreABLine()
{
    // Without reference data neither the file nor the task is written. An empty active name ends
    // the store as well, so with no active line the call does nothing.
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const TSystemSettingsProxy settings;
    const QString name = settings.GetActiveABLine();
    if (name.isEmpty())
        return;
    const QString path = settings.GetActiveABLinePath();
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Store AB line"));
    const TABLinePatternProxy line;
    line.Save(path);
    TTaskDataHelper::StoreABLinePattern(SelectedTask(m_isoManager), name, line);
}

void TVerdaController::StorePivot()
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const TSystemSettingsProxy settings;
    const QString name = settings.GetActivePivot();
    if (name.isEmpty())
        return;
    const QString path = settings.GetActivePivotPath();
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Store pivot"));
    const TPivotPatternProxy pivot;
    pivot.Save(path);
    TTaskDataHelper::StorePivotPattern(SelectedTask(m_isoManager), name, pivot, TGPSInfoProxy());
}

void TVerdaController::StoreCurve(bool close)
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return;
    const TSystemSettingsProxy settings;
    const QString name = settings.GetActiveCurve();
    if (name.isEmpty())
        return;
    // The path is given to the log only; unlike Save for lines and pivots, the proxy's StoreCurve
    // takes no path but just the close flag.
    LogFiltered(16, 0, 1, 8, settings.GetActiveCurvePath(), QStringLiteral("Store curve"));
    const TCurvePatternProxy curve;
    curve.StoreCurve(close);
    TTaskDataHelper::StoreCurvePattern(SelectedTask(m_isoManager), name, curve, TGPSInfoProxy());
}

void TVerdaController::StoreGuidancePattern(bool close)
{
    LogFiltered(64, 0, 1, 8, QString(), QStringLiteral("StoreGuidancePattern"));
    StoreModePattern(*this, close);
}

void TVerdaController::StoreActiveData()
{
    StoreJob(true);
    StoreFlagPoints();
    StoreModePattern(*this, true);
}

void TVerdaController::ResetABLine()
{
    LogFiltered(16, 0, 1, 6, QString(), QStringLiteral("Reset AB line"));
    const TABLinePatternProxy line;
    line.Reset(false);
    // Set after the reset and before the store, so the store meets a line that is marked as
    // changed. The store writes to the file of the active line, so a caller that wants to keep
    // that line must switch the active name first, as NewABLine does.
    line.SetModified(true);
    StoreABLine();
}

void TVerdaController::ResetPivot()
{
    LogFiltered(16, 0, 1, 6, QString(), QStringLiteral("Reset pivot"));
    if (m_steeringAPI)
        m_steeringAPI->ClearPath();
    const TPivotPatternProxy pivot;
    pivot.Reset();
    pivot.SetModified(true);
    StorePivot();
}

void TVerdaController::ResetCurve()
{
    LogFiltered(16, 0, 1, 6, QString(), QStringLiteral("Reset curve"));
    // No store follows here, unlike the reset of lines and pivots.
    TCurvePatternProxy().Reset();
}

void TVerdaController::NewABLine(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("New AB line"));
    // The order carries the method: the current line is stored under its old name, then the name
    // changes, then ResetABLine stores the emptied line under the new name. Switching the name
    // after the reset would overwrite the old line with an empty one.
    StoreABLine();
    TSystemSettingsProxy().SetActiveABLine(name);
    ResetABLine();
    if (m_steeringAPI)
        m_steeringAPI->ClearPath();
    UpdateSwaths();
    EmitPointBNotTooClose();
    RestoreABLine();
}

void TVerdaController::NewPivot(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("New pivot"));
    StorePivot();
    TSystemSettingsProxy().SetActivePivot(name);
    ResetPivot();
    RestorePivot();
}

// A curve whose file does not exist yet restores as an empty curve.
void TVerdaController::NewCurve(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("New curve"));
    StoreCurve(false);
    TSystemSettingsProxy().SetActiveCurve(name);
    RestoreCurve();
}

void TVerdaController::CopyABLine(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("Copy AB line"));
    // The line is stored first so that the original's file has the latest state; then the name is
    // switched and the same line is written to the copy's path. With A active, copying to B leaves
    // A stored and B active.
    StoreABLine();
    TSystemSettingsProxy settings;
    settings.SetActiveABLine(name);
    TABLinePatternProxy().SaveCopy(settings.GetActiveABLinePath());
    RestoreABLine();
}

void TVerdaController::CopyPivot(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("Copy pivot"));
    StorePivot();
    TSystemSettingsProxy settings;
    settings.SetActivePivot(name);
    TPivotPatternProxy().SaveCopy(settings.GetActivePivotPath());
    RestorePivot();
}

void TVerdaController::CopyCurve(const QString &name)
{
    LogFiltered(16, 0, 1, 8, name, QStringLiteral("Copy curves"));
    std::vector<TWorldPoint> points;
    // The copy is made from the path the steering controller holds, not from the curve file. These
    // tests come before the name is switched, so a copy that cannot be made leaves the active
    // curve as it was.
    if (!m_steeringAPI || !m_steeringAPI->HasPath() || !m_steeringAPI->GetPathPoints(points))
        return;
    TSystemSettingsProxy settings;
    settings.SetActiveCurve(name);
    const TCurvePatternProxy curve;
    curve.Load(settings.GetActiveCurvePath(), TGPSInfoProxy().GetReferencePosition(), false);
    curve.AddPoints(points);
    // UpdateTotalNudge passes the total nudge to the same method; zero lets the copied points
    // stand without a further shift.
    curve.SetNewCurveOption(0.0f);
    StoreCurve(false);
    RestoreCurve();
}

bool TVerdaController::LoadABLine(const QString &path)
{
    // Stored even if the new line is then refused, since the store has to happen while the old
    // name is still active.
    StoreABLine();
    if (!ActivateNearPattern(*this, ABLinePatternKind, path))
        return false;
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Load AB line"));
    // Steering is released before the line changes under it; otherwise the vehicle could turn
    // towards the new line while engaged. A steering controller that is not linked is left alone.
    if (m_steeringLinked && m_steeringAPI && m_steeringAPI->IsEngaged())
        m_steeringAPI->Disengage();
    RestoreABLine();
    // RestoreABLine clears the alarm too, but not when the active name is empty.
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
    EmitPointBNotTooClose();
    return true;
}

bool TVerdaController::LoadCurve(const QString &path)
{
    StoreCurve(true);
    if (!ActivateNearPattern(*this, CurvePatternKind, path))
        return false;
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Load curve"));
    RestoreCurve();
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
    return true;
}

bool TVerdaController::LoadPivot(const QString &path)
{
    StorePivot();
    if (!ActivateNearPattern(*this, PivotPatternKind, path))
        return false;
    LogFiltered(16, 0, 1, 8, path, QStringLiteral("Load pivot"));
    RestorePivot();
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
    return true;
}

void TVerdaController::RestoreABLine()
{
    // The line is not loaded here: a message further down asks for it. An empty result means that
    // there is no active line, or that it was just replaced by a new default one whose restore has
    // already run.
    if (NamePassingRestore(*this, ABLinePatternKind).isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore AB line"));
    TABLinePatternProxy().SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreABLineType);
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
}

void TVerdaController::RestoreCurve()
{
    if (NamePassingRestore(*this, CurvePatternKind).isEmpty())
        return;
    LogFiltered(16, 0, 1, 8, QString(), QStringLiteral("Restore curve"));
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestoreCurveType);
    TCurvePatternProxy().SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
}

void TVerdaController::RestorePivot()
{
    if (NamePassingRestore(*this, PivotPatternKind).isEmpty())
        return;
    LogFiltered(64, 0, 1, 8, QString(), QStringLiteral("Restore pivot"));
    PostMessage(PostToLogging, CoordinatorMessage::JobDomain, CoordinatorMessage::RestorePivotType);
    TPivotPatternProxy().SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    m_alarmManager->DeactivateAlarm(m_pathTooFarAlarm);
}

bool TVerdaController::DistanceToABLine(const QString &path) const
{
    // True means near enough, in spite of the name, and is also the answer when there is no
    // reference position to measure from.
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return true;
    // Both ends must be near: a line with A within the limit and B beyond it is refused. The zeros
    // remain if the file gives no values, and (0, 0) passes in IsNearReference.
    double aLatitude = 0.0;
    double aLongitude = 0.0;
    double bLatitude = 0.0;
    double bLongitude = 0.0;
    TABLinePatternProxy().ReadFile(path, aLatitude, aLongitude, bLatitude, bLongitude);
    return IsNearReference(aLatitude, aLongitude) && IsNearReference(bLatitude, bLongitude);
}

bool TVerdaController::DistanceToCurve(const QString &path) const
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return true;
    double latitude = 0.0;
    double longitude = 0.0;
    // Judged by one stored reference point and not by the whole curve, so a curve may reach beyond
    // the limit.
    TCurvePatternProxy().ReadFileReference(path, latitude, longitude);
    return IsNearReference(latitude, longitude);
}

bool TVerdaController::DistanceToPivot(const QString &path) const
{
    if (!TGPSInfoProxy().IsReferenceDataReceived())
        return true;
    double latitude = 0.0;
    double longitude = 0.0;
    TPivotPatternProxy().ReadReference(path, latitude, longitude);
    return IsNearReference(latitude, longitude);
}

void TVerdaController::CreateDefaultPatterns()
{
    StoreGuidancePattern(false);
    // The steering offset is taken back to zero before the new pattern is created. StraightNudge
    // serves for every mode here, because negating a zero offset for the pivot would make no
    // difference.
    if (m_steeringAPI)
        m_steeringAPI->SetPathOffset(0.0, StraightNudge);
    const int mode = ControlledTraffic::GuidanceMode();
    const SPatternKind *kind = mode == ABLineGuidanceMode ? &ABLinePatternKind
                               : IsCurveMode(mode)        ? &CurvePatternKind
                               : mode == PivotGuidanceMode ? &PivotPatternKind
                                                           : nullptr;
    if (kind)
        (this->*kind->create)(
            MakeUniqueFileName(PatternFolder(kind->folder), (TSystemSettingsProxy().*kind->defaultName)()));
}

// Only folders count as taken, since a pattern is a folder. With AB and AB_01 present, the base
// name AB gives AB_02; after 99 the number simply grows to three digits. The name is not reserved,
// so the caller has to use it before asking for another one.
QString TVerdaController::MakeUniqueFileName(const QString &folder, const QString &baseName)
{
    QString name = baseName;
    for (int counter = 1; QFileInfo(folder + "/" + name).isDir(); ++counter)
        name = baseName + QString::asprintf("_%.2i", counter);
    return name;
}

// --- Guidance mode, nudge and steering hand-over -------------------------------------

void TVerdaController::SetGuidanceMode(int mode)
{
    const int old = ControlledTraffic::GuidanceMode();
    // Switching between the two shapefile modes counts as leaving too; choosing the same mode
    // again does not.
    const bool leavingShapefileMode =
        (old == OptimalLinesGuidanceMode || old == ProjectLinesGuidanceMode) && mode != old;
    if (leavingShapefileMode) {
        if (m_controlledTrafficManager && m_controlledTrafficManager->IsEnabled())
            ResetGuidanceShapefile();
        emit ResetCurveLayerMarkers();
    }

    if (old == ABLineGuidanceMode) {
        // The old pattern is stored before anything else replaces it, and also when the same mode
        // is chosen again; the reset is for a real change only. A curve is stored without being
        // reset here.
        StoreABLine();
        if (mode != old)
            TABLinePatternProxy().Reset(true);
        EmitPointBNotTooClose();
    } else if (IsCurveMode(old)) {
        StoreCurve(true);
    } else if (old == PivotGuidanceMode) {
        StorePivot();
        if (mode != old)
            TPivotPatternProxy().Reset();
    }

    // Choosing the current mode again stops here, so the steering path and an engaged steering
    // stay as they are; only the implement geometry is sent again.
    if (mode == old) {
        UpdateVehicleImplementState(false, true, false);
        NotifyGuidanceSettingsChanged();
        return;
    }

    if (m_steeringAPI) {
        // Disengaged before the path is cleared, so that steering does not run on without one.
        if (m_steeringLinked && m_steeringAPI->IsEngaged())
            m_steeringAPI->Disengage();
        m_steeringAPI->ClearPath();
        switch (mode) {
        case ABLineGuidanceMode:
            SelectSteeringGuidance(m_steeringAPI, mode);
            RestoreABLine();
            break;
        case AdaptiveCurveGuidanceMode:
        case IdenticalCurveGuidanceMode:
            SelectSteeringGuidance(m_steeringAPI, mode);
            RestoreCurve();
            break;
        case PivotGuidanceMode:
            SelectSteeringGuidance(m_steeringAPI, mode);
            RestorePivot();
            break;
        case OptimalLinesGuidanceMode:
        case ProjectLinesGuidanceMode:
            // The shapefile restore reads the mode, so it is written first.
            ConsoleSetParam(GuidanceModeParam, mode);
            SelectSteeringGuidance(m_steeringAPI, mode);
            RestoreGuidanceShapefile(ShapefileAskStatus);
            break;
        case GuidelockGuidanceMode:
            SelectSteeringGuidance(m_steeringAPI, mode);
            m_steeringAPI->ClearPath();
            if (TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr)
                guidelock->ResetStateLocked();
            break;
        default:
            break;
        }
    }

    UpdateVehicleImplementState(false, true, false);
    // For the line, curve, pivot and guide-lock modes the parameter still holds the old mode up to
    // here, and code called above that reads it sees that one. For the shapefile modes this writes
    // the same value again when there is a steering API. Without one, the mode is still stored
    // although no pattern was restored.
    ConsoleSetParam(GuidanceModeParam, mode);
    if (mode >= 0 && mode <= GuidelockGuidanceMode)
        LogFiltered(16, 0, 1, 5, GuidanceModeName(mode), QStringLiteral("GuidancePattern changed"));
    NotifyGuidanceSettingsChanged();
}

// The mode stays selected; only its pattern is emptied. No store is made here, unlike in
// ResetABLine and ResetPivot.
void TVerdaController::OnGuidanceClearPattern()
{
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode < 0 || mode > GuidelockGuidanceMode)
        return;
    LogFiltered(16, 0, 1, 5, GuidanceModeName(IsCurveMode(mode) ? AdaptiveCurveGuidanceMode : mode),
                QStringLiteral("OnGuidanceClearPattern"));
    switch (mode) {
    case ABLineGuidanceMode:
        TABLinePatternProxy().Reset(false);
        EmitPointBNotTooClose();
        break;
    case AdaptiveCurveGuidanceMode:
    case IdenticalCurveGuidanceMode:
        TCurvePatternProxy().Clear();
        break;
    case PivotGuidanceMode:
        TPivotPatternProxy().Reset();
        break;
    case OptimalLinesGuidanceMode:
    case ProjectLinesGuidanceMode:
        ResetGuidanceShapefile();
        break;
    case GuidelockGuidanceMode:
        if (TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr)
            guidelock->Reset();
        break;
    default:
        break;
    }
}

// total is the whole offset and not a step: calls with 0.3 and then 0.5 leave 0.5, not 0.8. It
// goes to the pattern, from which GetTotalNudge reads it back, and to the steering controller with
// the nudge kind of the mode. The optimal and project lines modes are left out.
void TVerdaController::UpdateTotalNudge(float total)
{
    const QString source = QStringLiteral("TotalNudge changed");
    switch (ControlledTraffic::GuidanceMode()) {
    case ABLineGuidanceMode:
        LogFiltered(16, 0, 1, 7, GuidanceModeName(ABLineGuidanceMode), source);
        TABLinePatternProxy().SetShift(total);
        if (m_steeringAPI)
            m_steeringAPI->SetPathOffset(total, StraightNudge);
        break;
    case AdaptiveCurveGuidanceMode:
        // Adaptive curves take no nudge. Zero is still sent, so that an offset left over from
        // another mode does not stay in the steering controller; guide-lock does the same.
        LogFiltered(16, 0, 1, 7, GuidanceModeName(AdaptiveCurveGuidanceMode),
                    QStringLiteral("TotalNudge: Nudge Adaptive Curves not Implemented"));
        if (m_steeringAPI)
            m_steeringAPI->SetPathOffset(0.0, AdaptiveCurveNudge);
        break;
    case IdenticalCurveGuidanceMode:
        LogFiltered(16, 0, 1, 7, GuidanceModeName(IdenticalCurveGuidanceMode), source);
        TCurvePatternProxy().SetNewCurveOption(total);
        if (m_steeringAPI)
            m_steeringAPI->SetPathOffset(total, StraightNudge);
        break;
    case PivotGuidanceMode:
        LogFiltered(16, 0, 1, 7, GuidanceModeName(PivotGuidanceMode), source);
        TPivotPatternProxy().SetShift(total);
        if (m_steeringAPI)
            m_steeringAPI->SetPathOffset(total, PivotNudge);
        break;
    case GuidelockGuidanceMode:
        LogFiltered(16, 0, 1, 7, GuidanceModeName(AdaptiveCurveGuidanceMode),
                    QStringLiteral("TotalNudge: Nudge Guidelock not Implemented"));
        if (m_steeringAPI)
            m_steeringAPI->SetPathOffset(0.0, GuidelockNudge);
        break;
    default:
        break;
    }
}

// Both curve modes read the curve's nudge, although UpdateTotalNudge sends zero for the adaptive
// one. Modes without a stored nudge give 0.
float TVerdaController::GetTotalNudge() const
{
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode == ABLineGuidanceMode)
        return TABLinePatternProxy().GetShift();
    if (IsCurveMode(mode))
        return TCurvePatternProxy().GetTotalNudge();
    if (mode == PivotGuidanceMode)
        return TPivotPatternProxy().GetShift();
    return 0.0f;
}

void TVerdaController::SkipToLine()
{
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode == ABLineGuidanceMode) {
        LogFiltered(16, 0, 1, 7, GuidanceModeName(mode), QStringLiteral("SkipToLine"));
        // The shift is worked out from the vehicle's reference point and changes the pattern, so
        // the result has to be sent on to the steering controller, which would otherwise follow
        // the earlier one.
        TABLinePatternProxy().ApplyShiftStep(TGlobalVehImplementState().GetVehicleReferencePoint());
        SendABLineToSteering();
    } else if (mode == PivotGuidanceMode) {
        LogFiltered(16, 0, 1, 7, GuidanceModeName(mode), QStringLiteral("SkipToLine"));
        TPivotPatternProxy().ApplyOffset(TGlobalVehImplementState().GetVehicleReferencePoint());
        SendPivotToSteering();
    }
}

// Unlike a mode change, the pattern is restored also without a steering controller.
void TVerdaController::RestoreActivePattern()
{
    const int mode = ControlledTraffic::GuidanceMode();
    switch (mode) {
    case ABLineGuidanceMode:
        if (m_steeringAPI)
            SelectSteeringGuidance(m_steeringAPI, mode);
        RestoreABLine();
        break;
    case AdaptiveCurveGuidanceMode:
    case IdenticalCurveGuidanceMode:
        if (m_steeringAPI)
            SelectSteeringGuidance(m_steeringAPI, mode);
        RestoreCurve();
        break;
    case PivotGuidanceMode:
        if (m_steeringAPI)
            SelectSteeringGuidance(m_steeringAPI, mode);
        RestorePivot();
        break;
    case OptimalLinesGuidanceMode:
    case ProjectLinesGuidanceMode:
        if (m_steeringAPI)
            SelectSteeringGuidance(m_steeringAPI, mode);
        RestoreGuidanceShapefile(ShapefileAskStatus);
        break;
    case GuidelockGuidanceMode:
        // There is no stored pattern to restore for guide-lock, so without a steering API its
        // state is not reset either.
        if (!m_steeringAPI)
            break;
        SelectSteeringGuidance(m_steeringAPI, mode);
        if (TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr)
            guidelock->ResetStateLocked();
        break;
    default:
        break;
    }
}

void TVerdaController::ResendGuidanceToSteering()
{
    if (!m_steeringAPI)
        return;
    m_steeringAPI->ApplyConfiguration();
    // Released before geometry, offset and path are replaced, so that the vehicle is not steered
    // by a half-updated set.
    if (m_steeringLinked && m_steeringAPI->IsEngaged())
        m_steeringAPI->Disengage();
    UpdateVehicleImplementState(true, true, true);
    SendSteeringSystemType();
    const int mode = ControlledTraffic::GuidanceMode();
    if (mode != ABLineGuidanceMode)
        m_steeringAPI->ClearPath();
    // Reads the nudge from the pattern and sets the same total again, just to get it to the
    // steering controller: 0.3 stays 0.3.
    UpdateTotalNudge(GetTotalNudge());
    switch (mode) {
    case ABLineGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        SendABLineToSteering();
        break;
    case AdaptiveCurveGuidanceMode:
    case IdenticalCurveGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        SendCurveToSteering();
        break;
    case PivotGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        SendPivotToSteering();
        break;
    case OptimalLinesGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        // The path was cleared above and none is sent here, so the manager's selection is dropped
        // to match.
        if (m_controlledTrafficManager)
            m_controlledTrafficManager->ClearSelection();
        break;
    case ProjectLinesGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        UpdateVehicleImplementState(false, true, false);
        if (m_controlledTrafficManager)
            m_controlledTrafficManager->ClearSelection();
        break;
    case GuidelockGuidanceMode:
        SelectSteeringGuidance(m_steeringAPI, mode);
        if (TGuidelock *guidelock = m_featureManager ? m_featureManager->GetGuidelock() : nullptr)
            guidelock->ResetStateLocked();
        break;
    default:
        break;
    }
}

void TVerdaController::SendSteeringSystemType()
{
    if (!m_steeringAPI)
        return;
    const int type = ConsoleParam(SteeringSystemTypeParam).toInt();
    m_steeringAPI->SetSteeringSystemType(type, type == 1 && ConsoleParam(VehicleTypeParam).toInt() == SwatherVehicleType);
}
