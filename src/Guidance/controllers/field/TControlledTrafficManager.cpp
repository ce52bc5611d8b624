/*
 * Loads sets of guidance lines from shapefiles, records them all into one curve pattern and hands
 * their points to the map. A restore opens the files, checks their shape type and rebuilds the
 * curves under the write lock, and only afterwards deals with the alarm and the line selection.
 * Toggling the offset variant, closing and saving under a new name work on the same two shapefile
 * objects. Lines are numbered through both sets, main lines first and offset lines after them.
 * m_LinesLock covers the files and the curves, while the selected and locked line have a lock of
 * their own.
 */
#include "TControlledTrafficManager.h"

#include "ControlledTrafficShared.h"
#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "EsriPolyLineShape.h"
#include "EsriShapeFile.h"
#include "LocalPlaneConversion.h"
#include "TCurvePatternProxy.h"
#include "TGPSInfoProxy.h"
#include "TGlobalVehImplementState.h"
#include "TGuidanceInfoProxy.h"
#include "TLocalTime.h"
#include "ShapefileFiles.h"
#include "TShapeFile.h"
#include "TSteeringAPI.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace ControlledTraffic;

namespace {

const QColor MainLinesColor(102, 125, 255, 255);
const QColor OffsetLinesColor(152, 0, 152, 255);

// Beyond this a line point is taken for a stray point, not a part of the line.
constexpr float StrayPointDistance = 3000.0f;
// Gaps longer than this get points on the way, one every InsertedPointSpacing.
constexpr float LongestGap = 10.0f;
// Must stay below LongestGap: a point is inserted only while more than 10 m remain, so taking off
// 9 m leaves a positive remainder.
constexpr float InsertedPointSpacing = 9.0f;

} // namespace

// Null while there is no controller, so callers test the result: densifying then works without a
// point limit, and the offset toggle skips clearing the path.
TSteeringAPI *ControlledTraffic::SteeringInterface()
{
    return VerdaControllerPtr ? VerdaControllerPtr->m_steeringAPI : nullptr;
}

bool ControlledTraffic::IsSelectionFrozen()
{
    const int state = TGuidanceInfoProxy().GetSteeringEngageState();
    return state == 1 || state == 3 || state == 4;
}

tagESRIShapeFileHeader ControlledTraffic::NewPolylineHeader()
{
    tagESRIShapeFileHeader header;
    // 9994 and 1000 are the file code and version that the shapefile format prescribes for its
    // header.
    header.fileCode = 9994;
    header.version = 1000;
    header.shapeType = PolylineShapeType;
    return header;
}

// The record has to be in the file before its points, because each point names its record by
// index. The record and its shape are handed over to the file and not deleted here.
void ControlledTraffic::AddPolyline(EsriShapeFile &file, int number, const std::vector<TWorldPoint> &points,
                                    const TGeographicPoint &reference)
{
    auto *record = new EsriRecord;
    record->SetRecordNumber(number);
    auto *shape = new EsriPolyLineShape;
    shape->SetPolygon(tagEsriPolygon {1});
    record->AddShape(shape);
    file.AddRecord(record);
    // The record just added is the last one. Its index in the file is independent of number, which
    // the caller chooses.
    const int recordIndex = file.GetNumberOfRecords() - 1;
    for (size_t i = 0; i < points.size(); ++i) {
        const TGeographicPoint geo = LocalToGeo(points[i], reference);
        // Longitude goes first, as the x coordinate, and latitude second, as y.
        file.AddPoint(tagEsriPoint {geo.longitude, geo.latitude}, tagEsriPointReference {recordIndex, 0, 0, int(i)},
                      false);
    }
}

bool ControlledTraffic::WriteShapefile(EsriShapeFile &file, const QString &path)
{
    // Written the one way the console writes shapefiles, so that GIS tools read the lines
    // in WGS 84 with their table's code page, like every other shapefile of the console.
    file.BuildDefaultDbf();
    return ShapefileFiles::Save(file, path);
}

int GetOptimalLinesSetting()
{
    return ConsoleParam(OptimalLinesModeParam).toInt();
}

// --- Construction -----------------------------------------------------------------------

TControlledTrafficManager::TControlledTrafficManager()
    : TThreadedObject(QStringLiteral("TControlledTrafficManager"))
    , m_MainLines(new TShapeFile)
    , m_OffsetLines(new TShapeFile)
{
    // Direct connections run these slots in the thread that emits the signal, not in the manager's
    // own.
    if (VerdaControllerPtr) {
        connect(VerdaControllerPtr, &TVerdaController::NewGuidanceSelectionPoint, this,
                &TControlledTrafficManager::OnNewGuidanceSelectionPoint, Qt::DirectConnection);
        connect(VerdaControllerPtr, &TVerdaController::GuidanceSelectionModeChangedSignal, this,
                &TControlledTrafficManager::OnGuidanceSelectionModeChangedSlot, Qt::DirectConnection);
        connect(VerdaControllerPtr, &TVerdaController::NewTouchSelectionPoint, this,
                &TControlledTrafficManager::OnNewTouchSelectionPoint, Qt::DirectConnection);
        // Without an explicit type Qt decides at each emit: a direct call when the emitting thread
        // is the manager's, otherwise a queued one.
        connect(VerdaControllerPtr, &TVerdaController::ProjectLineTooFar, this,
                &TControlledTrafficManager::OnProjectLineTooFar);
    }
    // Queued to itself, so the signal can be emitted from any thread and the slot still runs in
    // the thread this object lives in.
    connect(this, &TControlledTrafficManager::NewSelectionPointReceived, this,
            &TControlledTrafficManager::OnNewSelectionPointReceived, Qt::QueuedConnection);
    qRegisterMetaType<EOptimalLinesMode>("EOptimalLinesMode");
    qRegisterMetaType<TWorldPoint>("TWorldPoint");
    // Queued signals look their argument types up by name, so the string follows Qt's normalised
    // spelling: no space after the comma, one between the closing brackets.
    qRegisterMetaType<QVector<QPair<TWorldPoint, TWorldPoint>>>("QVector<QPair<TWorldPoint,TWorldPoint> >");
}

TControlledTrafficManager::~TControlledTrafficManager()
{
    delete m_MainLines;
    delete m_OffsetLines;
}

void TControlledTrafficManager::Initialise()
{
}

void TControlledTrafficManager::Finalise()
{
}

// --- Accessors --------------------------------------------------------------------------

TShapeFile *TControlledTrafficManager::SetFile(int set) const
{
    // Set 0 exists whenever lines are loaded, set 1 only while two sets are. Anything else gives
    // null, which the counting methods turn into 0, so callers may ask for set 1 without checking
    // first.
    if (!m_LinesLoaded)
        return nullptr;
    if (set == 0)
        return m_MainLines;
    return set == 1 && m_LineSetCount == 2 ? m_OffsetLines : nullptr;
}

bool TControlledTrafficManager::AreLinesLoaded() const
{
    // Taking the lock makes the caller wait for a restore in progress, rather than see the flag
    // while the files are still being opened.
    TLinesReadLocker lock(m_LinesLock);
    return m_LinesLoaded;
}

int TControlledTrafficManager::GetLineCount(int set) const
{
    TLinesReadLocker lock(m_LinesLock);
    return GetLineCountUnlocked(set);
}

int TControlledTrafficManager::GetLineCountUnlocked(int set) const
{
    TShapeFile *file = SetFile(set);
    return file ? file->GetEsriShapeFile()->GetNumberOfRecords() : 0;
}

int TControlledTrafficManager::GetTotalLineCount() const
{
    return GetLineCountUnlocked(0) + GetLineCountUnlocked(1);
}

int TControlledTrafficManager::GetLinePointCount(int line, int set) const
{
    TLinesReadLocker lock(m_LinesLock);
    return GetLinePointCountUnlocked(line, set);
}

// The shapefile converts each line into one ring of local points; a file too far away to
// be converted, or one line without points, leaves fewer rings than lines, and those
// lines have no points here.
int TControlledTrafficManager::GetLinePointCountUnlocked(int line, int set) const
{
    TShapeFile *file = SetFile(set);
    if (!file || line < 0 || line >= GetLineCountUnlocked(set) || line >= file->GetRingCount())
        return 0;
    return int(file->GetRingPointCount(line));
}

const TWorldPoint *TControlledTrafficManager::GetLinePoints(int line, int set) const
{
    TLinesReadLocker lock(m_LinesLock);
    return GetLinePointsUnlocked(line, set);
}

const TWorldPoint *TControlledTrafficManager::GetLinePointsUnlocked(int line, int set) const
{
    // A count above 0 also proves that the set is loaded and the line is in range, so SetFile
    // cannot return null below.
    if (GetLinePointCountUnlocked(line, set) == 0)
        return nullptr;
    return SetFile(set)->GetRingPoints(unsigned(line));
}

int TControlledTrafficManager::GetSelectedLineIndex() const
{
    // The selection has its own lock, so reading it does not wait for a reload of the lines.
    QReadLocker locker(&m_SelectionLock);
    return m_SelectedLine.globalIndex;
}

SLineRef TControlledTrafficManager::GetSelectedLine() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_SelectedLine;
}

SLineRef TControlledTrafficManager::GetLockedLine() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_LockedLine;
}

int TControlledTrafficManager::GetLockedLineIndex() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_LockedLine.globalIndex;
}

int TControlledTrafficManager::IsOptimalLineCurve(int index) const
{
    TLinesReadLocker lock(m_LinesLock);
    return index >= 0 && index < int(m_OptimalLineIsCurve.size()) ? m_OptimalLineIsCurve[size_t(index)] : 0;
}

TControlledTrafficManager::SSelectionRecord TControlledTrafficManager::GetSelectionRecord() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_Selection;
}

bool TControlledTrafficManager::IsSelectionPointPending() const
{
    QReadLocker locker(&m_SelectionLock);
    return m_SelectionPending;
}

void TControlledTrafficManager::GetRenderableLines(std::vector<std::vector<TWorldPoint>> &lines,
                                                   std::vector<QColor> &colors) const
{
    // Asked for by every scene on every redraw: an unloaded manager answers without the
    // lock.
    if (!m_LinesLoaded)
        return;
    // Held over the whole copy, because the points belong to the shapefiles and a restore or close
    // would invalidate them.
    TLinesReadLocker lock(m_LinesLock);
    for (int set = 0; set < m_LineSetCount; ++set) {
        for (int line = 0; line < GetLineCountUnlocked(set); ++line) {
            // A line without points gives null and a count of 0, which appends an empty vector.
            // Lines and colours thus grow in step and can be paired by index.
            const TWorldPoint *points = GetLinePointsUnlocked(line, set);
            lines.emplace_back(points, points + GetLinePointCountUnlocked(line, set));
            colors.push_back(set == 0 ? MainLinesColor : OffsetLinesColor);
        }
    }
}

void TControlledTrafficManager::SetLineCurveSwathWidth(float width)
{
    TLinesWriteLocker lock(m_LinesLock);
    m_LineCurves.SetSwathWidth(width);
}

// --- Loading ------------------------------------------------------------------------------

QString TControlledTrafficManager::OffsetLinesPath(int variant)
{
    const TSystemSettingsProxy settings;
    if (variant == OffsetVariantA)
        return settings.GetOffsetLinesShapeFilePathA();
    if (variant == OffsetVariantB)
        return settings.GetOffsetLinesShapeFilePathB();
    // An unknown variant has no path, and the restore takes an empty path to mean main lines only.
    return QString();
}

// Opens the active set for the current mode, and for project lines the configured offset variant
// too. Success means that every file needed was opened and is usable as polylines; otherwise the
// alarm is raised and the steps after it are skipped.
void TControlledTrafficManager::OnRestoreGuidanceShapefile()
{
    const int mode = GuidanceMode();
    const TSystemSettingsProxy settings;
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    bool loaded = false;
    {
        TLinesWriteLocker lock(m_LinesLock);
        const QString path = mode == OptimalLinesMode ? settings.GetActiveOptimalLinesShapeFilePath()
                                                      : settings.GetActiveProjectLinesShapeFilePath();
        // An empty path is passed on as empty, so that no settings name is derived from a missing
        // shapefile.
        BindLinesSettings(path.isEmpty() ? QString() : Beside(path, TSystemSettings::IniExtension));
        const QString offsetPath =
            mode == ProjectLinesMode ? OffsetLinesPath(ConsoleParam(OffsetVariantParam).toInt()) : QString();

        loaded = m_MainLines->Open(path, reference);
        if (loaded && !offsetPath.isEmpty()) {
            loaded = m_OffsetLines->Open(offsetPath, reference);
            if (loaded)
                m_LineSetCount = 2;
        } else if (loaded) {
            // The offset file may still be open from an earlier restore with two sets.
            m_OffsetLines->Close();
            m_LineSetCount = 1;
        }
        if (loaded) {
            // Has to precede the checks and the rebuild: SetFile returns null while the flag is
            // false, and the rebuild would then find no lines.
            m_LinesLoaded = true;
            // Validation runs without rebuilding, so that the curves are built once, after both
            // files have passed.
            loaded = ValidateShapeType(m_MainLines, false)
                && (m_LineSetCount < 2 || ValidateShapeType(m_OffsetLines, false));
            if (loaded)
                RebuildLineCurves();
        }
    }

    TAlarmManager *alarms = VerdaControllerPtr ? VerdaControllerPtr->m_alarmManager : nullptr;
    TAlarm *alarm = VerdaControllerPtr ? VerdaControllerPtr->m_guidanceShapefileLoadAlarm : nullptr;
    if (!loaded) {
        const QString name = (mode == OptimalLinesMode ? settings.GetActiveOptimalLinesShapeFile()
                                                        : settings.GetActiveProjectLinesShapeFile())
            + TSystemSettings::ShpExtension;
        if (alarm && alarms) {
            alarm->SetAlarmLongString(tr("The guidance shapefile (%1) is invalid and could not be loaded.").arg(name));
            alarms->ActivateAlarm(alarm);
        }
        return;
    }

    if (mode == OptimalLinesMode) {
        // Newly recorded optimal lines are recorded into these scratch patterns.
        const QString temp = QDir::tempPath() + QLatin1Char('/');
        const TABLinePatternProxy line;
        line.Load(temp + QStringLiteral("controlledTrafficABLine") + TSystemSettings::IniExtension);
        line.Reset(false);
        const TCurvePatternProxy curve;
        curve.Load(temp + QStringLiteral("controlledTrafficCurve") + TSystemSettings::CurveExtension, reference,
                   false);
        curve.Clear();
        bool appended = false;
        {
            // The flag is read and cleared under one lock, so an appended line is selected only
            // once. The locker's block ends before the selection calls that follow.
            QWriteLocker locker(&m_SelectionLock);
            appended = m_LinesAppended;
            m_LinesAppended = false;
        }
        if (appended) {
            // The appended line is the last of the main set, whose global numbers equal its line
            // numbers: with 5 lines, number 4 is selected.
            SelectLine(GetLineCount(0) - 1);
            LockToSelectedLine();
        }
    } else if (VerdaControllerPtr) {
        VerdaControllerPtr->SetGuidanceSelectionAuto(true);
    }
    if (alarm && alarms)
        alarms->DeactivateAlarm(alarm);
}

// Accepts null and polyline files as they are and converts any other type to polylines. The result
// is false for a closed file or a failed conversion. With rebuild set, the curves are rebuilt
// after the conversion attempt.
bool TControlledTrafficManager::ValidateShapeType(TShapeFile *file, bool rebuild)
{
    if (!file->IsOpen())
        return false;
    const int type = file->GetShapeType();
    if (type == NullShapeType || type == PolylineShapeType)
        return true;
    // A polygon file is followed along its rings.
    const bool changed = file->SetShapeType(PolylineShapeType);
    if (rebuild)
        RebuildLineCurves();
    return changed;
}

// Records every line of the loaded sets into m_LineCurves from scratch and announces the end
// points. It reads through the Unlocked methods, as the caller already holds the lock.
void TControlledTrafficManager::RebuildLineCurves()
{
    const int mode = GuidanceMode();
    const QString scratch =
        QDir::tempPath() + QStringLiteral("/tempControlledTrafficCurve") + TSystemSettings::CurveExtension;
    // The scratch file is removed before loading and the pattern cleared after it, so no curve of
    // an earlier set survives into this one.
    QFile::remove(scratch);
    m_LineCurves.Load(scratch, TGPSInfoProxy().GetReferencePosition(), true);
    m_LineCurves.Clear();
    if (mode == OptimalLinesMode)
        m_OptimalLineIsCurve.clear();

    // Sized for all lines and indexed by global number: with 3 main lines, the first offset line
    // fills entry 3. A line without points keeps its default entry, and the numbering still moves
    // on.
    QVector<QPair<TWorldPoint, TWorldPoint>> endPoints(GetTotalLineCount());
    int global = 0;
    std::vector<TWorldPoint> densified;
    for (int set = 0; set < m_LineSetCount; ++set) {
        for (int line = 0; line < GetLineCountUnlocked(set); ++line, ++global) {
            const int count = GetLinePointCountUnlocked(line, set);
            if (count == 0)
                continue;
            const TWorldPoint *points = GetLinePointsUnlocked(line, set);
            densified.clear();
            DensifyLine(points, count, densified, true);
            // Each line is a closed piece of its own: recording it ends the piece.
            m_LineCurves.SetRecording(true);
            for (const TWorldPoint &point : densified)
                m_LineCurves.AddPoint(point, true, false);
            m_LineCurves.SetRecording(false);
            // Judged by the file's own point count, not the densified one: a straight two-point
            // line of 25 m is recorded with 4 points but still counts as no curve.
            if (mode == OptimalLinesMode)
                m_OptimalLineIsCurve.push_back(count != 2 ? 1 : 0);
            endPoints[global] = qMakePair(points[0], points[count - 1]);
        }
    }
    emit UpdateLineEndPoints(endPoints);
    m_LineCurves.SetSwathWidth(TGlobalVehImplementState().GetWorkingWidth());
    emit RenderableLinesChanged();
}

void TControlledTrafficManager::DensifyLine(const TWorldPoint *points, int count, std::vector<TWorldPoint> &out,
                                            bool enable)
{
    const TSteeringAPI *steering = SteeringInterface();
    // Room left for inserted points once the line's own are counted. With a limit of 1000 and 990
    // points, 10 may be inserted; a line already at or over the limit gets none and is copied as
    // it stands.
    const long long budget = (steering ? steering->GetMaxPathPoints() : UnlimitedPathPoints) - count;
    long long inserted = 0;
    for (int i = 0; i < count; ++i) {
        const TWorldPoint &p = points[i];
        // The first point has no predecessor to measure from when out is empty. With enable off or
        // the budget used up, points are copied unchanged, without the distance check.
        if (!enable || out.empty() || inserted >= budget) {
            out.push_back(p);
            continue;
        }
        // A copy, not a reference: the insertions below can reallocate out.
        const TWorldPoint from = out.back();
        const float d = from.DistanceTo(p);
        // The next point is measured from the last kept one again, so a single stray point does
        // not take its good successors with it.
        if (d >= StrayPointDistance)
            continue;
        // For a gap of 25 m, m runs 25, 16, 7: points go in at 9 m and 18 m, and p itself follows
        // 7 m later. A gap of exactly 10 m stays as it is.
        if (d > LongestGap) {
            const TWorldPoint direction = (p - from) * (1.0f / d);
            // The last gap, before p, ends up longer than 1 m and at most 10 m.
            for (float m = d; m > LongestGap && inserted < budget; ++inserted) {
                // m is the distance still left to p, so d - m is how far the new point lies from
                // the start of the gap.
                m -= InsertedPointSpacing;
                out.push_back(from + direction * (d - m));
            }
        }
        out.push_back(p);
    }
}

// --- Offset variants, closing and saving ----------------------------------------------

void TControlledTrafficManager::OnToggleOffsetLinesMode()
{
    emit SetOffsetLinesModeStarted();
    TBusyFlag busy(m_Busy);
    // Any value other than variant A, including an unset one, switches to A.
    const int variant = ConsoleParam(OffsetVariantParam).toInt() == OffsetVariantA ? OffsetVariantB : OffsetVariantA;
    ConsoleSetParam(OffsetVariantParam, variant);

    // Global numbers from this count up are offset lines: with 12 main lines, 12 is the first of
    // them. After the switch such a number would mean a line of the other variant, so a lock or
    // selection there is dropped, while one on a main line stays.
    const int mainLines = GetLineCount(0);
    if (GetLockedLineIndex() >= mainLines) {
        UnlockLine();
        // Unlocking is followed by clearing the controller's path, so that it does not keep a line
        // of the variant being closed.
        if (TSteeringAPI *steering = SteeringInterface())
            steering->ClearPath();
    }
    if (GetSelectedLineIndex() >= mainLines)
        ClearSelection();

    {
        TLinesWriteLocker lock(m_LinesLock);
        m_OffsetLines->Close();
        m_OffsetLines->Open(OffsetLinesPath(variant), TGPSInfoProxy().GetReferencePosition());
        // Both sets share one curve pattern, so the main lines are recorded again as well.
        RebuildLineCurves();
    }
    emit SetOffsetLinesModeFinished();
}

void TControlledTrafficManager::CloseLines()
{
    {
        TLinesWriteLocker lock(m_LinesLock);
        // Cleared before the files close, so that rendering threads testing the flag without the
        // lock turn away early.
        m_LinesLoaded = false;
        m_LineSetCount = 0;
        m_MainLines->Close();
        if (m_OffsetLines->IsOpen())
            m_OffsetLines->Close();
        ClearSelection();
        UnlockLine();
    }
    // Emitted after the lock is released, so that receivers can query the lines. ClearSelection
    // sends no signal itself.
    emit LineSelectionChanged();
    // The map drops the lines of the closed sets.
    emit RenderableLinesChanged();
}

namespace {

// Opens the shapefile at from, when it exists, and saves it with its table and index
// at to.
void CopyLinesFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from))
        return;
    TShapeFile copy;
    if (!copy.Open(from, TGPSInfoProxy().GetReferencePosition()))
        return;
    // Only redirects the save that follows; the source file stays where it is.
    copy.SetPath(to);
    copy.Save(true);
}

// The offset variant loaded is saved from memory; the other one is copied file to file.
void SaveOffsetVariant(TShapeFile *loaded, bool isLoaded, const QString &from, const QString &to)
{
    if (isLoaded) {
        loaded->SetPath(to);
        loaded->Save(true);
    } else {
        CopyLinesFile(from, to);
    }
}

} // namespace

void TControlledTrafficManager::SaveLinesAs(const QString &newName)
{
    // This check takes and releases the read lock before the write lock is requested. The name is
    // tested before anything changes, since it becomes a folder.
    if (!AreLinesLoaded() || !IsPlainFolderName(newName))
        return;
    TLinesWriteLocker lock(m_LinesLock);
    TSystemSettingsProxy settings;
    const bool optimal = GuidanceMode() == OptimalLinesMode;
    // The old paths must be read before the new name is set, because the same getters answer for
    // the new set afterwards.
    const QString oldPath =
        optimal ? settings.GetActiveOptimalLinesShapeFilePath() : settings.GetActiveProjectLinesShapeFilePath();
    const QString oldOffsetA = settings.GetOffsetLinesShapeFilePathA();
    const QString oldOffsetB = settings.GetOffsetLinesShapeFilePathB();
    if (optimal)
        settings.SetActiveOptimalLinesShapeFile(newName);
    else
        settings.SetActiveProjectLinesShapeFile(newName);
    const QString folder = TSystemSettings::GetInternalDrivePath() + settings.GetCFFPath()
        + (optimal ? TSystemSettings::OptimalLinesFolder : TSystemSettings::ProjectLinesFolder);
    // The folder has to exist before the settings are copied and the shapefiles saved into it.
    QDir(folder).mkpath(newName);
    const QString newPath =
        optimal ? settings.GetActiveOptimalLinesShapeFilePath() : settings.GetActiveProjectLinesShapeFilePath();
    const QString oldIni = Beside(oldPath, TSystemSettings::IniExtension);
    const QString newIni = Beside(newPath, TSystemSettings::IniExtension);
    // Saving under the current name gives equal paths, and removing the target would then delete
    // the source. Otherwise the target goes first, because QFile::copy does not overwrite.
    if (newIni != oldIni) {
        QFile::remove(newIni);
        QFile::copy(oldIni, newIni);
    }
    BindLinesSettings(newIni);
    m_MainLines->SetPath(newPath);
    m_MainLines->Save(true);
    // Optimal lines have no offset variants to carry over.
    if (optimal)
        return;

    const QString newOffsetA = settings.GetOffsetLinesShapeFilePathA();
    const QString newOffsetB = settings.GetOffsetLinesShapeFilePathB();
    const int variant = ConsoleParam(OffsetVariantParam).toInt();
    // At most one variant is in memory: with A loaded, A is saved from the open file and B copied
    // from its old path. With one set loaded, both are copied, and a variant whose file does not
    // exist is skipped.
    const bool offsetLoaded = m_LineSetCount == 2;
    SaveOffsetVariant(m_OffsetLines, offsetLoaded && variant == OffsetVariantA, oldOffsetA, newOffsetA);
    SaveOffsetVariant(m_OffsetLines, offsetLoaded && variant == OffsetVariantB, oldOffsetB, newOffsetB);
}

bool TControlledTrafficManager::IsEnabled() const
{
    return AreLinesLoaded();
}
