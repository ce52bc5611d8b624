// The line generators of the controlled-traffic manager: as-driven lines from a job's
// coverage, split lines and offset lines from a project lines set.
#include "TControlledTrafficManager.h"

#include "ControllersNumbers.h"

#include "ControlledTrafficShared.h"
#include "EsriShapeFile.h"
#include "ShapefileFiles.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TGPSInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TPath.h"
#include "TPathPlanning.h"
#include "TShapeFile.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadLocker>

#include <cmath>
#include <utility>

using namespace ControlledTraffic;

namespace {

constexpr EParamID JobChannelCountParam = EParamID(14331);
constexpr EParamID JobTotalHoursParam = EParamID(13793);
// In the implement profile: the boom's offset across and along, and whether across is
// mirrored.
constexpr EParamID ImplementOffsetXParam = EParamID(36);
constexpr EParamID ImplementOffsetYParam = EParamID(42);
constexpr EParamID ImplementMirroredParam = EParamID(5);

// A job of exactly 1000 hours still passes, because both tests in CheckAsDrivenJob use a strict
// greater-than.
constexpr float LongestUsableJobHours = 1000.0f;
constexpr int AsDrivenSectionCount = 32;
// The walk over the segments fills 0 to 90 and stops just short of it: with 10 segments the last
// one reports int(9 / 10.0 * 90) = 81.
constexpr int AsDrivenProgressEnd = 90;
constexpr int SideAssignmentProgressEnd = 90;
// Side assignment covers the progress scale up to 90. The two curve runs after it report no
// progress of their own, so each gets one fixed step once it has ended.
constexpr int OffsetVariantAProgress = 95;
constexpr int OffsetVariantBProgress = 99;
constexpr float OffsetAngleTolerance = 5.0f;
// Parallel chords: no crossing point.
constexpr double ParallelDeterminant = 0.0001;

// Without a configuration manager this gives an invalid QVariant, which converts to 0, false or an
// empty string. Callers therefore go on with those defaults and need no null test of their own.
QVariant JobParam(EParamID id, const QString &jobSettingsPath)
{
    return ConfigManager ? ConfigManager->GetParamFromFile(id, jobSettingsPath) : QVariant();
}

constexpr int LogCategory = 16;
constexpr int WarningLevel = 3;

void LogWarning(const QString &message)
{
    if (UserLogAccessorPtr && ConfigManager && ConfigManager->IsUserLogEnabled(LogCategory, 0, 1, WarningLevel))
        UserLogAccessorPtr->Log(LogCategory, 0, 1, WarningLevel, message, QStringLiteral("TControlledTrafficManager"));
}

// A generation run writes into a folder of its own. The folder's name comes from the
// operator: it must stay one folder inside parent, and a folder already there is
// refused rather than later wiped with whatever it held.
bool CreateRunFolder(const QString &parent, const QString &name, QString &folder)
{
    // The name is checked before it becomes part of a path, and a refusal here leaves folder
    // untouched.
    if (parent.isEmpty() || !IsPlainFolderName(name))
        return false;
    // The output is set before the existence test, so after a refusal it can name a folder that
    // belongs to someone else. Callers may pass it to RemoveRunFolder only when this function
    // returned true.
    folder = parent + QLatin1Char('/') + name;
    if (QFileInfo::exists(folder))
        return false;
    // mkpath also creates missing parents and succeeds on a folder that is already there, which is
    // why the test above has to come first.
    return QDir().mkpath(folder);
}

// Removes a folder that this run created, with the files written into it.
void RemoveRunFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
}

// The implement's offset from the recorded line, as the implement profile named in the
// job keeps it; (0, 0) without such a profile.
TWorldPoint ImplementOffsetPoint(const QString &jobSettingsPath)
{
    // The name is read from a file and used twice in the profile path, as folder and as file name,
    // so it has to pass the same plain-name test as the operator's names.
    const QString name = JobParam(JobImplementParam, jobSettingsPath).toString();
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainFolderName(name))
        return TWorldPoint(0.0f, 0.0f);
    const QString profile =
        drive + TSystemSettings::ImplementsFolder + "/" + name + "/" + name + TSystemSettings::IniExtension;
    if (!QFileInfo(profile).isFile())
        return TWorldPoint(0.0f, 0.0f);
    double x = JobParam(ImplementOffsetXParam, profile).toDouble();
    const double y = JobParam(ImplementOffsetYParam, profile).toDouble();
    // Mirroring turns only the across value: an offset of (0.5, 2) becomes (-0.5, 2).
    if (JobParam(ImplementMirroredParam, profile).toBool())
        x = -x;
    return TWorldPoint(float(x), float(y));
}

// A reader's marker for the end of a run: older versions carry no section state on it,
// newer ones no edge offsets.
bool EndsRun(const TCoverageSegment &segment, int version)
{
    // Version 10 is the last one judged by its section mask, and version 11 the first judged by
    // its edge offsets. The marker segment still has a position, and the caller adds it to the run
    // it ends.
    return version <= 10 ? segment.sectionMask == 0 : segment.edgeOffsets.empty();
}

// The lines of a shapefile as the manager reads them: one per record, each the ring the
// shapefile converted for it (none when it converted none).
std::vector<TWorldPoint> ShapeLine(const TShapeFile &file, int line)
{
    // An index out of range and a record without points both give an empty line. Loops over record
    // numbers can thus keep their index, and side lists stay aligned with the records.
    if (line < 0 || line >= file.GetRingCount() || file.GetRingPointCount(line) == 0)
        return {};
    const TWorldPoint *points = file.GetRingPoints(unsigned(line));
    // The points are copied, so the line stays valid independently of the file object.
    return std::vector<TWorldPoint>(points, points + file.GetRingPointCount(line));
}

int ShapeLineCount(TShapeFile &file)
{
    // The records are counted, not the converted rings, so that line i means the same record in
    // each pass over the same source.
    return file.IsOpen() ? file.GetEsriShapeFile()->GetNumberOfRecords() : 0;
}

// --- Side assignment geometry --------------------------------------------------------------

struct SBox
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    bool Overlaps(const SBox &other) const
    {
        // Boxes that merely touch count as overlapping. That errs towards the exact test that
        // follows.
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

SBox GrownBounds(const std::vector<TWorldPoint> &line, float margin)
{
    SBox box;
    // An empty line keeps a box at the origin and may overlap others. This does no harm, since
    // FindNeighbourPlace turns away lines of fewer than three points.
    if (line.empty())
        return box;
    box = {line[0].x, line[0].y, line[0].x, line[0].y};
    for (const TWorldPoint &p : line) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    // Both boxes of a pair are grown, so this is only a coarse filter. With a margin of 4.5,
    // upright lines at x = 0 and x = 8 reach 4.5 and 3.5 and overlap, and the distance test then
    // rejects them.
    return {box.minX - margin, box.minY - margin, box.maxX + margin, box.maxY + margin};
}

// Distance from p to the infinite line through a and b (to a when they coincide).
double DistanceToLine(const TWorldPoint &p, const TWorldPoint &a, const TWorldPoint &b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return std::hypot(double(p.x) - a.x, double(p.y) - a.y);
    // The cross product is the area of the parallelogram over a-b, and dividing by the base leaves
    // the height. For a = (0, 0), b = (4, 0) and p = (1, 3) it is |4 * 3 - 0 * 1| / 4 = 3.
    return std::fabs(dx * (double(p.y) - a.y) - dy * (double(p.x) - a.x)) / length;
}

double Heading(const TWorldPoint &from, const TWorldPoint &to)
{
    // The x difference goes first into atan2, so 0 points along +y and angles grow clockwise: a
    // step of (1, 0) gives 90 and a step of (0, -1) gives 180.
    return std::atan2(double(to.x) - from.x, double(to.y) - from.y) * 180.0 / M_PI;
}

// An angle brought into -180..180 by one turn at most.
double WrapOnce(double angle)
{
    // One turn is enough for the callers. Two headings differ by at most 360, and the half turn
    // added for the opposite test raises that to 540, which comes out as 180. Headings 179 and
    // -179 differ by 358 and become -2.
    if (angle > 180.0)
        return angle - 360.0;
    if (angle < -180.0)
        return angle + 360.0;
    return angle;
}

// Where the lines through t0-t1 and p0-p1 cross, when that lies within the extent of
// t0-t1.
bool CrossesWithin(const TWorldPoint &t0, const TWorldPoint &t1, const TWorldPoint &p0, const TWorldPoint &p1)
{
    const double tx = double(t1.x) - t0.x;
    const double ty = double(t1.y) - t0.y;
    const double px = double(p1.x) - p0.x;
    const double py = double(p1.y) - p0.y;
    const double determinant = tx * py - ty * px;
    // A chord whose two points coincide also gives a determinant of 0, so this test guards the
    // division below against that case too.
    if (std::fabs(determinant) < ParallelDeterminant)
        return false;
    // u is the position of the crossing along t0-t1, 0 at t0 and 1 at t1. With t0 = (0, -1), t1 =
    // (0, 1), p0 = (3, 0) and p1 = (4, 0) the determinant is -2 and u = -1 / -2 = 0.5, which is
    // the point (0, 0).
    const double u = ((double(p0.x) - t0.x) * py - (double(p0.y) - t0.y) * px) / determinant;
    const double x = t0.x + u * tx;
    const double y = t0.y + u * ty;
    // Only the extent of t0-t1 limits the result, while p0-p1 counts as endless in both
    // directions. The bounds are inclusive because an upright or level chord has an extent of zero
    // width on one axis.
    return x >= std::min(t0.x, t1.x) && x <= std::max(t0.x, t1.x) && y >= std::min(t0.y, t1.y)
        && y <= std::max(t0.y, t1.y);
}

// Whether lines a and b run side by side somewhere, and if so whether the same way.
bool FindNeighbourPlace(const std::vector<TWorldPoint> &a, const std::vector<TWorldPoint> &b, float maxDistance,
                        float angleTolerance, bool &sameDirection)
{
    // Each place compared is an inner vertex with a point before and after it, so a line needs
    // three points to take part. Shorter lines get no neighbours and end up in a group of their
    // own.
    if (a.size() < 3 || b.size() < 3)
        return false;
    // The chord from the point before to the point after stands for the line's direction at vertex
    // k, which evens out a kink at the vertex itself.
    for (size_t k = 1; k + 1 < a.size(); ++k) {
        const TWorldPoint &s0 = a[k - 1];
        const TWorldPoint &s1 = a[k + 1];
        // This is the chord turned by a quarter: (dx, dy) becomes (-dy, dx). Its length does not
        // matter, as CrossesWithin extends it without end.
        const TWorldPoint normal(-(s1.y - s0.y), s1.x - s0.x);
        for (size_t m = 1; m + 1 < b.size(); ++m) {
            // Written as a negated less-than so that a distance that is not a number is skipped as
            // well.
            if (!(DistanceToLine(b[m], s0, s1) < maxDistance))
                continue;
            const TWorldPoint &t0 = b[m - 1];
            const TWorldPoint &t1 = b[m + 1];
            // Being close to the extended chord is not enough. The perpendicular at a[k] has to
            // hit b's own chord, or two lines lying end to end would pass as neighbours.
            if (!CrossesWithin(t0, t1, a[k], a[k] + normal))
                continue;
            // Headings 90 and -88 differ by 178: the first test fails, but 178 + 180 = 358 wraps
            // to -2, so within a tolerance of 5 they run against each other.
            const double difference = Heading(s0, s1) - Heading(t0, t1);
            const bool same = std::fabs(WrapOnce(difference)) < angleTolerance;
            const bool opposite = !same && std::fabs(WrapOnce(difference + 180.0)) < angleTolerance;
            if (same || opposite) {
                sameDirection = same;
                // The first place that fits decides for the whole pair, and later places where the
                // lines turn otherwise are not looked at.
                return true;
            }
        }
    }
    return false;
}

// One end of a neighbour relation. AssignOffsetSides enters it in both lines' lists with the same
// direction flag, so a group can be walked from any of its lines.
struct SNeighbour
{
    int line;
    bool sameDirection;
};

// Gives line and every line reached through its neighbours the component id, keeping
// the side across neighbours running the same way and turning it across those running
// against each other. Depth first in neighbour order, without recursion, so that long
// chains of lines cannot exhaust the stack.
void PropagateOffsetSide(int line, int id, bool side, const std::vector<std::vector<SNeighbour>> &neighbours,
                         std::vector<int> &component, std::vector<bool> &sides)
{
    // A line on the current path and the index of the next neighbour to try. This keeps the place
    // in the list that a recursive call would have kept.
    struct SFrame
    {
        int line;
        size_t next;
    };
    component[size_t(line)] = id;
    sides[size_t(line)] = side;
    std::vector<SFrame> stack {{line, 0}};
    while (!stack.empty()) {
        // This reference is valid only until the push_back at the end of the pass, which may move
        // the stack's storage. All that is needed from the frame is read before that.
        SFrame &frame = stack.back();
        const std::vector<SNeighbour> &list = neighbours[size_t(frame.line)];
        if (frame.next >= list.size()) {
            stack.pop_back();
            continue;
        }
        const SNeighbour neighbour = list[frame.next++];
        // -1 marks a line not reached yet. The first path to a line settles its side, and a loop
        // in the neighbour graph neither changes it nor keeps the walk from ending.
        if (component[size_t(neighbour.line)] != -1)
            continue;
        const bool own = sides[size_t(frame.line)];
        component[size_t(neighbour.line)] = id;
        sides[size_t(neighbour.line)] = neighbour.sameDirection ? own : !own;
        stack.push_back({neighbour.line, 0});
    }
}

} // namespace

// --- As-driven lines ----------------------------------------------------------------------

int TControlledTrafficManager::CheckAsDrivenJob(const QString &jobPath)
{
    // The result is 1 for too many hours, 2 for the active job in progress with the master switch
    // on, 3 for one in progress with it off or a stored job with a coverage file, and 0 otherwise.
    // Doubled slashes are folded in both paths so that the same job compares equal.
    QString active = TSystemSettingsProxy().GetActiveJobPath();
    active.replace(QStringLiteral("//"), QStringLiteral("/"));
    QString path = jobPath;
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (path == active && VerdaControllerPtr && VerdaControllerPtr->IsJobActive() && JobInfoPtr) {
        float hours = 0.0f;
        bool inProgress = false;
        {
            // The lock covers just the two reads, so the master switch is queried after it has
            // been released.
            QReadLocker locker(&JobInfoPtr->GetLock());
            hours = JobInfoPtr->GetTotalHours();
            inProgress = JobInfoPtr->IsJobInProgress();
        }
        if (hours > LongestUsableJobHours)
            return 1;
        if (inProgress)
            return VerdaControllerPtr->IsMasterSwitchOn() ? 2 : 3;
        return 0;
    }
    if (JobParam(JobTotalHoursParam, path).toDouble() > double(LongestUsableJobHours))
        return 1;
    return TPath::HasCoverageFile(path) ? 3 : 0;
}

void TControlledTrafficManager::OnGenerateAsDrivenLines(QString targetCoveragePath, QString asDrivenLinesFolderPath,
                                                        QString fileName)
{
    TBusyFlag busy(m_Busy);
    QString folder;
    // After a refusal there is nothing to clean up: the folder was not made by this run and must
    // not be removed.
    if (!CreateRunFolder(asDrivenLinesFolderPath, fileName, folder)) {
        emit GenerateAsDrivenLinesFinished(false);
        return;
    }
    const QString target = folder + QLatin1Char('/') + fileName + TSystemSettings::ShpExtension;
    // This path and the active one are both normalised, since they may spell the same file
    // differently and a missed match would skip the handling of the recording job.
    const QString coverage = QDir::cleanPath(targetCoveragePath);
    bool blocking = false;
    if (VerdaControllerPtr && VerdaControllerPtr->IsJobActive()
        && coverage == QDir::cleanPath(TSystemSettingsProxy().GetActiveCoveragePath())) {
        // While the master switch is on, the active job's coverage is not used. The run folder
        // exists by now, so this exit has to remove it.
        if (VerdaControllerPtr->IsMasterSwitchOn()) {
            RemoveRunFolder(folder);
            emit GenerateAsDrivenLinesFinished(false);
            return;
        }
        // The coverage recorded so far goes to disk first.
        VerdaControllerPtr->StoreJob(false);
        // Stays set for the whole generation and is cleared at the end for both outcomes. A new
        // exit between the two places would have to clear it as well.
        VerdaControllerPtr->m_controlledTrafficLinesChanging = true;
        blocking = true;
    }
    if (GenerateAsDrivenLinesFromCoverage(coverage, target)) {
        emit GenerateAsDrivenLinesFinished(true);
    } else {
        RemoveRunFolder(folder);
        emit GenerateAsDrivenLinesFinished(false);
    }
    if (blocking)
        VerdaControllerPtr->m_controlledTrafficLinesChanging = false;
}

bool TControlledTrafficManager::GenerateAsDrivenLinesFromCoverage(const QString &coveragePath, const QString &target)
{
    // Cleared at the start, so an abort meant for an earlier run does not end this one.
    m_AbortAsDriven = false;
    // The job's settings lie beside its coverage under the same base name, with only the extension
    // exchanged.
    const QString jobSettings =
        TCoverageFile::WithoutExtension(coveragePath, TSystemSettings::CoverageExtension) + TSystemSettings::IniExtension;
    const int version = JobParam(CoverageVersionParam, jobSettings).toInt();
    // Version 1 counts as a single channel without asking the settings for a number.
    const int channels = version == 1 ? 1 : JobParam(JobChannelCountParam, jobSettings).toInt();
    TCoverageFile reader(coveragePath, version, 0, channels, {});
    reader.SetSectionOffsets(std::vector<float>(AsDrivenSectionCount, 0.0f), 0.0f, ImplementOffsetPoint(jobSettings));
    std::vector<TCoverageSegment> segments;
    reader.ReadAll(false, TGeographicPoint(0.0, 0.0, 0.0), segments);
    // Without segments the run fails, and the caller then removes the folder it had created.
    if (segments.empty())
        return false;

    EsriShapeFile file;
    file.SetHeader(NewPolylineHeader());
    // The points are relative to the reader's reference, so the same one has to go with them into
    // AddPolyline. The current GPS reference may be another.
    const TGeographicPoint reference = reader.GetReference();
    int records = 0;
    std::vector<TWorldPoint> run;
    bool newLine = true;
    const double count = double(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        const TCoverageSegment &segment = segments[i];
        // A segment without width adds no point and closes the run. Several in a row leave no
        // empty lines, because a run is written only when the next real segment arrives.
        if (segment.Start() == segment.End()) {
            newLine = true;
        } else {
            if (newLine) {
                if (!run.empty())
                    AddPolyline(file, ++records, run, reference);
                run.clear();
                newLine = false;
            }
            // The middle between the two ends is the driven line: a segment from (2, 0) to (4, 0)
            // adds (3, 0).
            run.push_back((segment.Start() + segment.End()) * 0.5f);
            // Tested after the point was added, so the marker's own middle still belongs to the
            // run it ends.
            if (EndsRun(segment, version))
                newLine = true;
        }
        emit AsDrivenLinesProgress(int(double(i) / count * AsDrivenProgressEnd));
    }
    // The loop writes a run only when another begins, so the last one is still waiting here.
    if (!run.empty())
        AddPolyline(file, ++records, run, reference);
    // Polled once, after the walk.
    if (m_AbortAsDriven)
        return false;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    return WriteShapefile(file, target);
}

void TControlledTrafficManager::OnAbortGenerateAsDrivenLines()
{
    // Only sets the flag. The running generation removes its folder and reports the failure
    // itself.
    m_AbortAsDriven = true;
}

// --- Offset curves and split lines ------------------------------------------------------

bool TControlledTrafficManager::GenerateOffsetCurves(const QString &source, const QString &target, float offset,
                                                     bool oneSide, const std::vector<int> &sides)
{
    EsriShapeFile output;
    {
        EsriShapeFile input;
        if (!input.Open(source))
            return false;
        // The new file takes over the source's header, and the source is closed again before
        // TShapeFile opens it below.
        output.SetHeader(input.GetHeader());
        input.Close();
    }
    // Read once and used both to convert the source to world points and to write the curves back.
    // Two different references would shift the result.
    const TGeographicPoint reference = TGPSInfoProxy().GetReferencePosition();
    TShapeFile lines;
    if (!lines.Open(source, reference))
        return false;

    TPathPlanning engine(true);
    // The sign of the offset is dropped because the side is chosen below by the factor 1 or -1.
    engine.SetSwathWidth(std::fabs(offset));
    engine.SetSmoothingRadius(0.0);
    // Tells which request is running, and so which abort flag is polled and whether split progress
    // is emitted.
    const bool offsetRun = m_OffsetRunActive;
    const int count = ShapeLineCount(lines);
    int records = 0;
    int lastProgress = 0;
    bool aborted = false;
    std::vector<TWorldPoint> densified;
    for (int i = 0; i < count; ++i) {
        const std::vector<TWorldPoint> line = ShapeLine(lines, i);
        if (!line.empty()) {
            densified.clear();
            DensifyLine(line.data(), int(line.size()), densified, true);
            engine.SetCurve(densified, false);
            for (int side = 0; side < 2; ++side) {
                if (oneSide && (size_t(i) >= sides.size() || side != sides[size_t(i)]))
                    continue;
                std::vector<TWorldPoint> curve;
                engine.GetOffsetCurve(side == 0 ? 1 : -1, curve);
                // Records are numbered by what is written, so an empty curve leaves no gap in the
                // numbering.
                if (!curve.empty())
                    AddPolyline(output, ++records, curve, reference);
            }
        }
        if (offsetRun) {
            if (m_AbortOffset) {
                aborted = true;
                break;
            }
        } else {
            if (m_AbortSplit) {
                aborted = true;
                break;
            }
            // The product is taken in 64 bits because i * 100 would overflow an int beyond
            // 21474836 lines. With 300 lines, i = 0 to 2 give 0 and i = 3 gives 1, the first value
            // emitted.
            const int progress = int(qint64(i) * 100 / count);
            if (progress != lastProgress) {
                emit SplitLinesProgress(progress);
                lastProgress = progress;
            }
        }
    }
    // No curve at all counts as failure just like an abort. Nothing is written in either case.
    if (aborted || records == 0)
        return false;
    return WriteShapefile(output, target);
}

void TControlledTrafficManager::OnRequestSplitLines(QString sourceShapefilePath, QString targetShapefileCFFPath,
                                                    QString targetShapefileName, float offset)
{
    TBusyFlag busy(m_Busy);
    QString folder;
    if (!CreateRunFolder(targetShapefileCFFPath, targetShapefileName, folder)) {
        emit SplitLinesFinished(false);
        return;
    }
    const QString target = folder + QLatin1Char('/') + targetShapefileName + TSystemSettings::ShpExtension;
    m_AbortSplit = false;
    // Both sides are wanted here, so the empty side list is never looked at.
    if (GenerateOffsetCurves(sourceShapefilePath, target, offset, false, {})) {
        emit SplitLinesFinished(true);
    } else {
        RemoveRunFolder(folder);
        emit SplitLinesFinished(false);
    }
}

void TControlledTrafficManager::OnAbortSplitLines()
{
    m_AbortSplit = true;
}

// --- Offset lines --------------------------------------------------------------------------

bool TControlledTrafficManager::AssignOffsetSides(const TShapeFile &source, std::vector<int> &sides, int count,
                                                  float maxDistance, float angleTolerance)
{
    std::vector<std::vector<TWorldPoint>> lines;
    std::vector<SBox> boxes;
    for (int i = 0; i < count; ++i) {
        lines.push_back(ShapeLine(source, i));
        boxes.push_back(GrownBounds(lines.back(), maxDistance));
    }
    // Per ordered pair: 0 undecided, 1 not neighbours, 2 neighbours.
    std::vector<unsigned char> pairs(size_t(count) * size_t(count), 0);
    auto pair = [&](int i, int j) -> unsigned char & { return pairs[size_t(i) * size_t(count) + size_t(j)]; };
    std::vector<std::vector<SNeighbour>> neighbours(static_cast<size_t>(count));
    int lastProgress = 0;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // Results are entered for both orders, so each pair is examined once: three lines need
            // only (0, 1), (0, 2) and (1, 2).
            if (j == i || pair(i, j) != 0)
                continue;
            bool sameDirection = false;
            if (boxes[size_t(i)].Overlaps(boxes[size_t(j)])
                && FindNeighbourPlace(lines[size_t(i)], lines[size_t(j)], maxDistance, angleTolerance,
                                      sameDirection)) {
                pair(i, j) = pair(j, i) = 2;
                neighbours[size_t(i)].push_back({j, sameDirection});
                neighbours[size_t(j)].push_back({i, sameDirection});
            } else {
                pair(i, j) = pair(j, i) = 1;
            }
        }
        // Polled after each row, so an abort waits for at most one line's comparison with the
        // others.
        if (m_AbortOffset)
            return false;
        const int progress = int(qint64(i) * SideAssignmentProgressEnd / count);
        if (progress != lastProgress) {
            emit OffsetLinesProgress(progress);
            lastProgress = progress;
        }
    }
    std::vector<int> component(size_t(count), -1);
    std::vector<bool> side(size_t(count), false);
    int id = 0;
    for (int i = 0; i < count; ++i) {
        // Each line not reached so far starts a new group on side true. Groups share no
        // neighbours, so their sides are independent of each other.
        if (component[size_t(i)] == -1)
            PropagateOffsetSide(i, id++, true, neighbours, component, side);
    }
    sides.assign(size_t(count), 0);
    // The first line of a group gets 1, which GenerateOffsetCurves turns into the factor -1.
    for (int i = 0; i < count; ++i)
        sides[size_t(i)] = side[size_t(i)] ? 1 : 0;
    return true;
}

void TControlledTrafficManager::OnRequestOffsetLines(QString sourceShapefilePath, QString targetFileName,
                                                     float rowSeparation)
{
    TBusyFlag busy(m_Busy);
    // Makes GenerateOffsetCurves poll the offset abort flag instead of the split one. Each way out
    // of this method has to reset it, or a later split run would listen to the wrong flag.
    m_OffsetRunActive = true;
    m_AbortOffset = false;
    m_AbortSplit = false;
    // Project lines belong to the active field; without one there is no place for them.
    const QString field = TSystemSettingsProxy().GetCFFPath();
    const QString parent = TSystemSettings::GetInternalDrivePath() + field + TSystemSettings::ProjectLinesFolder;
    QString folder;
    // The empty field is tested first, so that no folder is created under a path that lacks the
    // field.
    if (field.isEmpty() || !CreateRunFolder(parent, targetFileName, folder)) {
        m_OffsetRunActive = false;
        emit OffsetLinesFinished(false);
        return;
    }
    const QString base = folder + QLatin1Char('/') + targetFileName;
    // A copy that fails only leaves its file missing from the new set.
    auto copy = [](const QString &from, const QString &to) {
        if (QFile::copy(from, to))
            TLocalTime::setFileTime(to);
        else
            LogWarning(QStringLiteral("Offset lines: could not copy %1 to %2").arg(from, to));
    };
    for (const QString &extension : ShapefileFiles::Extensions()) {
        const QString from = Beside(sourceShapefilePath, extension);
        // Every shapefile has its main file, index and table; its projection and code page
        // come along where the source has them, so that GIS tools place the copy as well.
        const bool required = extension == TSystemSettings::ShpExtension
            || extension == TSystemSettings::ShxExtension || extension == TSystemSettings::DbfExtension;
        // A missing required file still goes to copy, which logs it, while a missing optional one
        // is passed over silently.
        if (required || QFileInfo::exists(from))
            copy(from, base + extension);
    }
    const QString settings = base + TSystemSettings::IniExtension;
    // Copied before the offset parameters are written, so the source's other settings are kept.
    // The other way round, QFile::copy would refuse because the target already existed.
    copy(Beside(sourceShapefilePath, TSystemSettings::IniExtension), settings);
    if (ConfigManager) {
        ConfigManager->SetParamInFile(HasOffsetLinesParam, 1, settings);
        ConfigManager->SetParamInFile(OffsetVariantParam, OffsetVariantA, settings);
        ConfigManager->SetParamInFile(OffsetNameAParam, targetFileName + QLatin1Char('A'), settings);
        ConfigManager->SetParamInFile(OffsetNameBParam, targetFileName + QLatin1Char('B'), settings);
    }
    // Set again because writing the parameters changed the file after copy had stamped it.
    TLocalTime::setFileTime(settings);

    bool succeeded = false;
    TShapeFile source;
    if (source.Open(sourceShapefilePath, TGPSInfoProxy().GetReferencePosition())) {
        const int count = ShapeLineCount(source);
        std::vector<int> sides;
        // With rows 3 m apart the limit is 4.5 m: the next line at 3 m is a neighbour, the one
        // after it at 6 m is not.
        if (AssignOffsetSides(source, sides, count, 1.5f * rowSeparation, OffsetAngleTolerance) && !m_AbortOffset) {
            // Half the separation puts the curves midway between rows: 1.5 m for rows 3 m apart.
            const float offset = 0.5f * rowSeparation;
            const bool variantA = GenerateOffsetCurves(sourceShapefilePath, base + "A" + TSystemSettings::ShpExtension,
                                                       offset, true, sides);
            emit OffsetLinesProgress(OffsetVariantAProgress);
            if (variantA && !m_AbortOffset) {
                // Variant B takes the other side of each line: {1, 0, 1} becomes {0, 1, 0}. The
                // relation between neighbours found above still holds, so it needs no second
                // search.
                for (int &side : sides)
                    side = side == 1 ? 0 : 1;
                succeeded = GenerateOffsetCurves(sourceShapefilePath, base + "B" + TSystemSettings::ShpExtension,
                                                 offset, true, sides);
                emit OffsetLinesProgress(OffsetVariantBProgress);
            }
        }
    }
    // Reset before the finished signals, so that a slot called directly from them finds no offset
    // run active.
    m_OffsetRunActive = false;
    // An abort that arrives after variant B was written still discards the set. Both variants are
    // needed for success.
    if (succeeded && !m_AbortOffset) {
        emit OffsetLinesFinished(true);
        return;
    }
    RemoveRunFolder(folder);
    emit OffsetLinesFinished(false);
}

void TControlledTrafficManager::OnAbortOffsetLines()
{
    // Seen between rows during side assignment, between lines during curve generation, and once
    // more before success is reported.
    m_AbortOffset = true;
}
