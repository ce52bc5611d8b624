#ifndef TSYSTEMSETTINGSPROXY_H
#define TSYSTEMSETTINGSPROXY_H

#include <QString>

// Short-lived access to the console's one TSystemSettings from any thread; each call
// holds the settings' lock for itself alone.
//
// The active items (job, field, implement, vehicle, the guidance patterns and the
// client/farm/field root) survive restarts: each change is written at once to the file
// SettingsFileName on the internal drive, and Restore reads them back at start-up.
class TSystemSettingsProxy
{
public:
    static const QString SettingsFileName;

    // Takes the active items from the internal drive's settings file; an item the file
    // does not hold keeps its value.
    static void Restore();

    QString GetActiveJobFolder() const;
    void SetActiveJobFolder(const QString &folder);

    // The active job's per-point data file: the job folder's own name with "_PPD" and
    // the per-point data extension, inside that folder. Empty while no job is active.
    QString GetActivePerPointDataJobPath() const;

    // The active job's name (the name of its folder), its settings file and its
    // coverage file, both named after the job inside its folder. Empty while no job is
    // active.
    QString GetActiveJob() const;
    QString GetActiveJobPath() const;
    QString GetActiveCoveragePath() const;

    // The files of the active AB line, pivot, curve and field, and the names of the
    // active implement and vehicle; empty while none is active.
    QString GetActiveABLinePath() const;
    void SetActiveABLinePath(const QString &path);
    QString GetActivePivotPath() const;
    void SetActivePivotPath(const QString &path);
    QString GetActiveCurvePath() const;
    void SetActiveCurvePath(const QString &path);
    QString GetActiveFieldPath() const;
    void SetActiveFieldPath(const QString &path);
    // Makes the field of those names active: its file, named after it in its folder of
    // the client/farm/field tree below GetCFFRoot. Every path of the field's data (flag
    // points, boundaries, guidelines, jobs) follows it, so each choice of a field goes
    // through here with its names. An empty field name, or a name that is no single
    // folder name, leaves no field active rather than the one before.
    void SetActiveField(const QString &client, const QString &farm, const QString &field);
    QString GetActiveImplement() const;
    void SetActiveImplement(const QString &name);
    // The active implement's profile file; empty while none is active, or when the name
    // would lead out of the implements folder.
    QString GetActiveImplementPath() const;
    QString GetActiveVehicle() const;
    void SetActiveVehicle(const QString &name);

    // Recording is switched off while the internal drive or the memory runs low.
    bool IsLowFlashRecordingOff() const;
    void SetLowFlashRecordingOff(bool off);
    bool IsLowRAMRecordingOff() const;
    void SetLowRAMRecordingOff(bool off);

    // The folder below the internal drive that the client/farm/field tree is rooted in;
    // empty for the internal drive itself.
    QString GetCFFRoot() const;
    void SetCFFRoot(const QString &folder);

    // Store the new recording-off value and answer the one stored before.
    bool UpdateLowRAMRecordingOff(bool off);
    bool UpdateLowFlashRecordingOff(bool off);

    // Whether a USB drive is mounted (TSystemSettings::GetExternalDrivePath is a folder).
    bool IsExternalDrivePresent() const;

    // The main memory in kB: total and what is available ("/proc/meminfo"). The internal
    // drive's file system in blocks: total and what is free to the console. Each answers 0
    // on success, -1 when nothing could be read (both counts then 0).
    int GetMainMemoryInfo(quint32 &total, quint32 &free) const;
    int GetFileSystemInfo(quint32 &total, quint32 &free) const;
    // The USB drive's file system in blocks, through the same reader: 1 when a drive is
    // mounted and read, 0 without a drive, -1 when it could not be read (both counts 0
    // but for a reading).
    int GetUSBMemoryInfo(int &total, int &free) const;
    // The processor load: the run-queue average of the last minute ("/proc/loadavg").
    // 0 on success, -1 when nothing could be read (the load then 0).
    int GetCpuLoadInfo(double &load) const;

    // Where GetFileSystemInfo reads from; null restores the file system's own reading.
    using FileSystemReader = int (*)(const QString &path, quint32 &total, quint32 &free);
    static void SetFileSystemReader(FileSystemReader reader);

    // The active field's flag points: "FlagPoints.txt" in the folder of its field file.
    // Empty while no field is active.
    QString GetActiveFlagPointsFilePath() const;
    // The active vehicle's profile file; empty without an active vehicle.
    QString GetActiveVehiclePath() const;
    // The active field's folder below the internal drive, ending in '/'; empty without
    // an active field on the internal drive.
    QString GetCFFPath() const;
    // The active guidance shapefiles of optimal and project lines: a name, and the
    // shapefile of that name in the active field's lines folder of its kind (empty
    // without a name).
    QString GetActiveOptimalLinesShapeFile() const;
    void SetActiveOptimalLinesShapeFile(const QString &name);
    QString GetActiveOptimalLinesShapeFilePath() const;
    QString GetActiveProjectLinesShapeFile() const;
    void SetActiveProjectLinesShapeFile(const QString &name);
    QString GetActiveProjectLinesShapeFilePath() const;
    // The active guidance patterns by name. A pattern lives in the folder of its name in
    // its kind's folder of the active field, in a file of that name: setting a name
    // makes that file the active one at once, an empty name (or one that is no single
    // folder name) none. The name of an active pattern is its folder's name.
    QString GetActiveABLine() const;
    void SetActiveABLine(const QString &name);
    QString GetActiveCurve() const;
    void SetActiveCurve(const QString &name);
    QString GetActivePivot() const;
    void SetActivePivot(const QString &name);
    // The base names of patterns the console creates by itself.
    QString GetDefaultABLineName() const;
    QString GetDefaultCurveName() const;
    QString GetDefaultPivotName() const;
    QString GetDefaultJobName() const;
    QString GetDefaultOptimalLinesShapeFileName() const;
    QString GetDefaultProjectLinesShapeFileName() const;
    // Makes the job of that name in the active field's jobs folder the active one; an
    // empty name (or one that is no single folder name) leaves no job active.
    void SetActiveJob(const QString &name);
    // The offset-lines variants A and B of the active project lines: the files named by
    // parameters 12630 and 12631 of the set's settings file, beside the set's shapefile.
    // Empty without an active set or without a plain name.
    QString GetOffsetLinesShapeFilePathA() const;
    QString GetOffsetLinesShapeFilePathB() const;
    // The active boundary of the active field by name; empty while none is active.
    QString GetActiveBoundary() const;
    void SetActiveBoundary(const QString &name);

    // The file for a log or report: name and extension in the folder (relative, made
    // when missing) on the internal drive, or with internal false on the USB drive.
    // False, with the path empty, without that drive, for a folder that leaves the
    // drive, a name that is no single file name, or a folder that cannot be made.
    bool GetLogPath(QString &path, bool internal, const QString &folder, const QString &name,
                    const QString &extension) const;
    // --- The files of a stored job, by its client, farm, field and job names ----------
    // Each answers an empty path when a name is empty or no single folder name, or when
    // there is no internal drive. The job's folder lies in the field's jobs folder.
    QString GetJobFilePath(const QString &client, const QString &farm, const QString &field,
                           const QString &job) const;
    // The job's area counters are kept in the job's settings file.
    QString GetJobAreaCountersPath(const QString &client, const QString &farm, const QString &field,
                                   const QString &job) const;
    QString GetCoverageFilePath(const QString &client, const QString &farm, const QString &field,
                                const QString &job) const;
    QString GetPerPointDataJobPath(const QString &client, const QString &farm, const QString &field,
                                   const QString &job) const;
    QString GetFlagPointsFilePath(const QString &client, const QString &farm, const QString &field) const;
    // The profile file of the implement stored under the two names: a self-propelled
    // sprayer's implement in the folder of the vehicle of the second name, else the
    // implement profile of the first. Empty for a name that is no single folder name.
    QString GetImplementPathForName(const QString &name, const QString &secondName) const;
    // --- Where exports go ---------------------------------------------------------------
    // The mounted USB drive's folder with a trailing "/"; false, with path empty, while no
    // drive is mounted.
    bool GetExternalDrivePath(QString &path) const;
    // The client/farm/field folder below a drive root, "Clients/<client>/<farm>/<field>/";
    // empty when a name is empty or no single folder name.
    QString GetCFFPath(const QString &client, const QString &farm, const QString &field) const;
    // The online farm-data service's folders on the internal drive, each with a trailing
    // "/": what an export gathers for one archive, the archives it picks up, and what
    // it hands to the console. Empty without an internal drive.
    QString GetThessorTempUploadFolderPath() const;
    QString GetThessorUploadFolderPath() const;
    QString GetThessorDownloadFolderPath() const;
    // The AB line file of that name in the active field, as SetActiveABLine names it.
    QString GetABLinePath(const QString &name) const;
    // The steering test's log of samples on the internal drive; empty without one.
    QString GetPerformanceTempLogPath() const;
    // --- Remote view ----------------------------------------------------------------------
    // The folder of the remote-view applications' profiles ("RemoteView/" on the internal
    // drive), and the profile file of one application by its number there ("<uid>.ini").
    // Empty without an internal drive.
    static QString GetRemoteViewProfilePath();
    static QString GetRemoteViewProfilePath(int uid);
    // The secret that the remote-view programs' digests are salted with, provisioned with
    // the profiles; empty without an internal drive.
    QString GetRemoteViewSaltPath() const;

};

#endif
