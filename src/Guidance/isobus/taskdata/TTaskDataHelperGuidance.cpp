/*
 * Carries guidance patterns between the console's own AB line, pivot and curve objects and the
 * guidance elements of a partfield in ISO 11783-10 task data. Storing goes from the task to its
 * partfield, finds or creates the pattern of that name and type, empties it and writes fresh
 * points. Writing files goes the other way: it walks the partfield's groups and hands the points
 * to the file writer for the pattern's type. Both directions share one layout, line string 0 with
 * its points in a fixed order, so a change to one side needs the matching change in the other.
 */
#include "TTaskDataHelper.h"

#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TCurvePattern.h"
#include "TCurvePatternProxy.h"
#include "TFileSystemHelper.h"
#include "TGPSInfoProxy.h"
#include "TPivotPattern.h"
#include "TPivotPatternProxy.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFile>

#include <cmath>

using namespace TC::Task_data::Elements::Client;

namespace {

// ISO 11783-10 codes of a pattern's geometry.
constexpr quint8 GuidancePatternLinestringType = 5;
// Types of the points inside a line string: A and B mark the two ends of a line or curve, the
// centre belongs to a pivot, and the guidance point is a curve's point between its ends.
constexpr qint8 ReferenceAPointType = 6;
constexpr qint8 ReferenceBPointType = 7;
constexpr qint8 ReferenceCentrePointType = 8;
constexpr qint8 GuidancePointType = 9;

quint8 PatternType(const Guidance_pattern &pattern)
{
    return pattern.type().get();
}

// Takes the pattern's old geometry away; the pattern keeps its id, type and designator.
void RemoveLinestrings(Guidance_pattern &pattern)
{
    // Collected first and removed afterwards, so that the count and the indexes do not change
    // under the loop that reads them.
    QList<Linestring> linestrings;
    for (int index = 0; index < pattern.num_linestring(); ++index)
        linestrings.append(pattern.get_linestring(index));
    for (const Linestring &linestring : qAsConst(linestrings))
        pattern.remove_child(linestring);
}

// The order of calls decides the index under which ReadPatternPoint later finds a point. A null
// designator leaves the attribute out; an empty one that is not null would still be written.
void AddPoint(Linestring &linestring, qint8 type, double latitude, double longitude,
              const QString &designator = QString())
{
    Point point = linestring.create_point(true);
    point.type().set(type, true);
    if (!designator.isNull())
        point.designator().set(designator, true);
    point.north().set(latitude, true);
    point.east().set(longitude, true);
}

// The pattern's geometry, emptied, or an invalid pattern when the task has no partfield.
Guidance_pattern PreparePattern(const Task &task, const QString &name, quint8 type)
{
    if (!task.valid())
        return Guidance_pattern();
    const Partfield partfield = task.get_partfield();
    if (!partfield.valid())
        return Guidance_pattern();
    Guidance_pattern pattern = TTaskDataHelper::CreateGuidancePattern(partfield, name, type);
    // A pattern that was found rather than created still has its old line strings. They must go,
    // because the new one has to be line string 0, the one that the file writers read.
    RemoveLinestrings(pattern);
    return pattern;
}

// Point index of line string 0 as latitude and longitude, 0 for what it lacks.
void ReadPatternPoint(const Guidance_pattern &pattern, int index, double &latitude, double &longitude)
{
    latitude = 0.0;
    longitude = 0.0;
    const Point point = pattern.get_linestring(0).get_point(index);
    point.north().get(latitude);
    point.east().get(longitude);
}

// The pattern's file in a sub-folder of its own of folder, both made when missing. The
// name comes from task data that may have been imported: made safe for a file name, so
// that it cannot lead out of the folder.
QString PatternFilePath(const QString &folder, QString name, const QString &extension)
{
    TFileSystemHelper::GetValidFileName(name);
    QDir().mkpath(folder);
    QDir(folder).mkdir(name);
    // The name was cleaned in place above, so the sub-folder and the file share it: folder F and
    // name North give F/North/North plus the extension. The arguments go in by one call of arg, so
    // a percent sign followed by a digit within the name is not taken for a place marker.
    return QStringLiteral("%1/%2/%3").arg(folder, name, QStringLiteral("%1%2").arg(name, extension));
}

// Writes the reference record first, then one record for each point of line string 0 in its stored
// order. The record and the conversion to world points come from the same gps object, so the
// coordinates belong to the reference at the head of the file. When the file cannot be opened, the
// curve is passed over and the caller goes on with the next pattern.
void WriteCurveFile(const Guidance_pattern &pattern, const QString &path)
{
    const TGPSInfoProxy gps;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(TCurvePattern::EncodeReferenceRecord(gps.GetReferenceData()));
    const Linestring linestring = pattern.get_linestring(0);
    for (int index = 0; index < linestring.num_point(); ++index) {
        double latitude = 0.0;
        double longitude = 0.0;
        ReadPatternPoint(pattern, index, latitude, longitude);
        TWorldPoint point(0.0f, 0.0f);
        gps.LatLonToWorldPoint(point, latitude, longitude);
        TCurvePattern::WritePoint(file, point);
    }
}

} // namespace

// Gives back the first pattern of the partfield whose type and name both match, so an AB line and
// a pivot may share a name. Names are compared exactly, letter case included. Without a match it
// adds a new group that holds just the new pattern; the groups already there are not extended.
Guidance_pattern TTaskDataHelper::CreateGuidancePattern(Partfield partfield, const QString &name, quint8 type)
{
    for (int group = 0; group < partfield.num_guidance_paths(); ++group) {
        const Guidance_group paths = partfield.get_guidance_paths(group);
        for (int index = 0; index < paths.num_guidance_patterns(); ++index) {
            const Guidance_pattern pattern = paths.get_guidance_patterns(index);
            if (PatternType(pattern) == type && pattern.designator().get() == name)
                return pattern;
        }
    }
    const Element_man manager = partfield.get_element_man();
    Guidance_group group = partfield.create_guidance_paths(true);
    group.id().set(manager.get_free_uid(Guidance_group::Kind, false), true);
    Guidance_pattern pattern = group.create_guidance_patterns(true);
    pattern.id().set(manager.get_free_uid(Guidance_pattern::Kind, false), true);
    pattern.type().set(type, true);
    pattern.designator().set(name, true);
    return pattern;
}

// Stores A before B, the order in which WriteGuidancePatternFiles reads them back as points 0 and
// 1. Storing again under the same name replaces the earlier line.
void TTaskDataHelper::StoreABLinePattern(const Task &task, const QString &name, const TABLinePatternProxy &line)
{
    Guidance_pattern pattern = PreparePattern(task, name, ABLinePatternType);
    if (!pattern.valid())
        return;
    // A point the line does not have yet is stored at 0, 0.
    double aLatitude = 0.0;
    double aLongitude = 0.0;
    double bLatitude = 0.0;
    double bLongitude = 0.0;
    line.GetPointA(aLatitude, aLongitude);
    line.GetPointB(bLatitude, bLongitude);
    Linestring linestring = pattern.create_linestring(true);
    linestring.type().set(GuidancePatternLinestringType, true);
    AddPoint(linestring, ReferenceAPointType, aLatitude, aLongitude, QStringLiteral("A"));
    AddPoint(linestring, ReferenceBPointType, bLatitude, bLongitude, QStringLiteral("B"));
}

void TTaskDataHelper::StorePivotPattern(const Task &task, const QString &name, const TPivotPatternProxy &pivot,
                                        const TGPSInfoProxy &gps)
{
    Guidance_pattern pattern = PreparePattern(task, name, PivotPatternType);
    if (!pattern.valid())
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    gps.WorldPointToLatLon(pivot.GetCenter(), latitude, longitude);
    // Whole millimetres, cut toward zero; a radius below zero (none the pivot can have)
    // would not fit the unsigned attribute and is stored as 0.
    const long double millimetres = std::trunc(static_cast<long double>(pivot.GetInnerPassRadius()) * 1000.0L);
    // A value that is not a number fails the first comparison and gives 0 as well, and the upper
    // bound keeps the cast within 32 bits. For example, a radius of 12.3456 m is stored as 12345,
    // and one of 0.0004 m is cut to 0.
    const quint32 radius = millimetres > 0.0L && millimetres <= 4294967295.0L ? quint32(millimetres) : 0u;
    pattern.radius().set(radius, true);
    Linestring linestring = pattern.create_linestring(true);
    linestring.type().set(GuidancePatternLinestringType, true);
    AddPoint(linestring, ReferenceCentrePointType, latitude, longitude);
}

void TTaskDataHelper::StoreCurvePattern(const Task &task, const QString &name, const TCurvePatternProxy &curve,
                                        const TGPSInfoProxy &gps)
{
    Guidance_pattern pattern = PreparePattern(task, name, CurvePatternType);
    if (!pattern.valid())
        return;
    // An empty curve still gets its line string, with no points in it; the geometry stored before
    // is already gone by then.
    const std::vector<TWorldPoint> points = curve.GetPoints();
    Linestring linestring = pattern.create_linestring(true);
    linestring.type().set(GuidancePatternLinestringType, true);
    const size_t count = points.size();
    for (size_t index = 0; index < count; ++index) {
        double latitude = 0.0;
        double longitude = 0.0;
        gps.WorldPointToLatLon(points[index], latitude, longitude);
        // The first index is tested before the last, so a single point becomes A. Two points give
        // A and B; four give A, two guidance points and B.
        const qint8 type = index == 0                          ? ReferenceAPointType
                           : index == count - 1 && count >= 2 ? ReferenceBPointType
                                                               : GuidancePointType;
        AddPoint(linestring, type, latitude, longitude);
    }
}

void TTaskDataHelper::WriteGuidancePatternFiles(const Partfield &partfield, const QString &abLinesFolder,
                                                const QString &pivotsFolder, const QString &curvesFolder)
{
    for (int group = 0; group < partfield.num_guidance_paths(); ++group) {
        const Guidance_group paths = partfield.get_guidance_paths(group);
        for (int index = 0; index < paths.num_guidance_patterns(); ++index) {
            const Guidance_pattern pattern = paths.get_guidance_patterns(index);
            QString name = pattern.designator().get();
            // The id stands in for a missing designator, so that an unnamed pattern still gets a
            // file.
            if (name.isEmpty())
                name = pattern.get_id_as_string();
            // Without designator or id there is no name to file the pattern under.
            if (name.isEmpty())
                continue;
            switch (PatternType(pattern)) {
            case CurvePatternType:
                // PatternFilePath makes the folders while the argument is built, so they exist
                // before the file is opened, and a folder for a kind of pattern is not made here
                // until such a pattern turns up.
                WriteCurveFile(pattern, PatternFilePath(curvesFolder, name, TSystemSettings::CurveExtension));
                break;
            case PivotPatternType: {
                double latitude = 0.0;
                double longitude = 0.0;
                ReadPatternPoint(pattern, 0, latitude, longitude);
                // Turns the stored millimetres back into metres: 12345 becomes 12.345.
                const float radius = float(pattern.radius().get()) / 1000.0f;
                TPivotPattern::WriteFile(PatternFilePath(pivotsFolder, name, TSystemSettings::IniExtension),
                                         latitude, longitude, radius);
                break;
            }
            case ABLinePatternType: {
                double aLatitude = 0.0;
                double aLongitude = 0.0;
                double bLatitude = 0.0;
                double bLongitude = 0.0;
                ReadPatternPoint(pattern, 0, aLatitude, aLongitude);
                ReadPatternPoint(pattern, 1, bLatitude, bLongitude);
                TABLinePattern().WriteFile(PatternFilePath(abLinesFolder, name, TSystemSettings::IniExtension),
                                           aLatitude, aLongitude, bLatitude, bLongitude);
                break;
            }
            default:
                break;
            }
        }
    }
}
