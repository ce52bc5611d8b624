#ifndef TSYSTEMSETTINGS_H
#define TSYSTEMSETTINGS_H

#include <QFileInfo>
#include <QString>

// The console's system settings: where the console keeps its data, folder names and
// file extensions that its files share, and where the active job lies. The internal
// drive is the folder named by the environment variable AGTERM_INTERNAL_DRIVE; when it
// is not set, the console's own drive mount point (under the system root).
class TSystemSettings
{
public:
    static const QString FactoryVehiclesFolder;
    static const QString FactoryImplementsFolder;
    static const QString FactoryImplementsPartBFolder;
    static const QString FactoryProductsFolder;
    // Implement profiles: one folder per implement below ImplementsFolder, holding the
    // profile file of the same name. DefaultImplementProfile is the implement that
    // becomes active when the chosen one cannot be used.
    static const QString ImplementsFolder;
    static const QString DefaultImplementProfile;
    // The vehicle that stands in while the operator has chosen none of his own.
    static const QString DefaultVehicleProfile;
    // Task data: the task-data file's name, and the folder below the internal drive that
    // roots the client/farm/field tree while task data is in use.
    static const QString TaskDataXml;
    static const QString TaskDataDir; // holds the internal task-data file
    static const QString TaskDataCffParentDir;
    // Folders of a field's folder.
    static const QString BoundariesFolder;
    static const QString ZonesFolder;
    // The field's flag points, a file of this name in the field's folder.
    static const QString FlagPointsFileName;

    // File-name extensions, dot included.
    static const QString CurveExtension; // a recorded curve's data file
    static const QString IniExtension;   // settings files in Qt's INI format
    static const QString PbzExtension;
    static const QString CSVExtension;
    static const QString ShpExtension; // ESRI shapefile: main file, attribute table, index
    static const QString DbfExtension;
    static const QString ShxExtension;
    // Coverage: the per-boom main file and its side files, and the legacy mask file.
    static const QString CoverageExtension;
    static const QString GPSQualityExtension;
    static const QString DownForceRateExtension;
    static const QString BoomMaskExtension;
    // A job's per-point data: the job's name, this, and PbzExtension.
    static const QString PerPointDataSuffix;
    // ISO 11783-10 task-data files; TaskDataXml is "TASKDATA" with it.
    static const QString XMLExtension;

    // Vehicle profiles: one folder per vehicle below VehiclesFolder; a self-propelled
    // sprayer keeps its implement profile in its vehicle's folder under this file name.
    static const QString VehiclesFolder;
    static const QString SPSprayerImplementFileName;
    // The internal drive's folder of diagnostic files (logs of the outside tools).
    static const QString DiagnosticsFolder;
    // The internal drive's folder the console writes its crash reports to.
    static const QString CrashReportsFolder;
    // The field's folders of the guidance shapefiles of optimal and project lines.
    static const QString OptimalLinesFolder;
    static const QString ProjectLinesFolder;
    // The field's folder of the shapefiles that boundaries are made from, one folder
    // per shapefile, named after it.
    static const QString ShapefilesForBoundaryFolder;
    // The steering controller's profiles on the internal drive, one folder each; the
    // default vehicle's has its own name.
    static const QString SteeringFolder;
    static const QString DefaultSteeringProfile;
    // Folders of a client/farm/field folder, each with the separator it is joined by:
    // one folder per guidance pattern or job below them, named after it.
    static const QString ABLinesFolder;
    static const QString CurvesFolder;
    static const QString PivotsFolder;
    static const QString JobsFolder;
    // The USB drive's folder of the steering test reports.
    static const QString PerformanceTestFolder;
    // The client/farm/field tree below a drive root: one folder per client, in it one per
    // farm, in that one per field.
    static const QString ClientsFolder;

    // Exports of a job to a drive or an online service: folders of a client/farm/field
    // folder on the drive, the online services' working folders below the internal
    // drive, and the extensions of the files they get.
    static const QString ReportsFolder;
    static const QString BoundaryShapefilesFolder;
    static const QString CoverageShapefilesFolder;
    static const QString NSensorShapefilesFolder;
    static const QString CropvaneTempUploadsFolder;
    static const QString CropvaneUploadsFolder;
    static const QString CropvaneTempDownloadsFolder;
    static const QString CropvaneDownloadsFolder;
    static const QString ThessorDownloadsFolder;
    // Folders of a client/farm/field folder holding its prescription maps: one folder per
    // shapefile map, and one per ISO XML task-data set.
    static const QString VRCShapeFilesFolder;
    static const QString VRCXMLFilesFolder;
    static const QString PdfExtension;
    static const QString ZIPExtension;

    static QFileInfo GetInternalDrive();

    // Where a USB drive is mounted, under the system root.
    static QString GetExternalDrivePath();

    // The internal drive folder with a trailing "/", so that names append directly;
    // empty when no drive is named.
    static QString GetInternalDrivePath();

    // The remote view's display server, "vnc://host:port" (AGTERM_REMOTE_VIEW_SERVER), and
    // the X display its programs draw on and are started on (AGTERM_REMOTE_VIEW_DISPLAY):
    // display 1 of the console's own display server, "vnc://127.0.0.1:5901" and ":1",
    // unless set. A test's console is given a server and a display of its own.
    static QString GetRemoteViewServer();
    static QString GetRemoteViewDisplay();

    // The online data-exchange service: scheme, host and any port ("https://host:port");
    // empty while none is configured, for there is no built-in service address.
    static QString GetCropvaneServiceHost();

    // The disk cache of the ECU descriptions (CDS) the implement logic keeps, and the
    // names of its files.
    static QString GetCDSDiskCachePath();
    static QString GetCDSDiskCacheFilePattern();

    // The active job's folder on the internal drive; empty while no job is active.
    QString m_ActiveJobFolder;
    // The active items' files and names; empty while none is active.
    QString m_ActiveABLinePath;
    QString m_ActivePivotPath;
    QString m_ActiveCurvePath;
    QString m_ActiveFieldPath;
    QString m_ActiveImplement;
    QString m_ActiveVehicle;
    // Recording is switched off while the internal drive or the memory runs low.
    bool m_LowFlashRecordingOff = false;
    bool m_LowRAMRecordingOff = false;
    // The folder the client/farm/field tree is rooted in; empty for the internal drive.
    QString m_CFFRoot;
    // The active guidance shapefiles, by name; each lives in a folder of its name below
    // the field's lines folder of its kind.
    QString m_ActiveOptimalLinesShapeFile;
    QString m_ActiveProjectLinesShapeFile;
    // The active boundary of the active field, by name.
    QString m_ActiveBoundary;

    // The internal drive's folder of the camera settings files, one per camera input.
    static const QString CamerasFolder;

    // The folder of the saved global home screens on the internal drive.
    static const QString GlobalHomeScreensFolder;

    // Product profiles, water conservation projects, geoid files and the user accounts,
    // each a folder below the drive root.
    static const QString ProductsFolder;
    static const QString WaterConservationProjectsFolder;
    static const QString GeoidFolder;
    static const QString UsersFolder;
};

#endif
