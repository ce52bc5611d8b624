#include "TSystemSettings.h"

#include "TSystemRoot.h"

const QString TSystemSettings::FactoryVehiclesFolder = QStringLiteral("FactoryVehicles");
const QString TSystemSettings::FactoryImplementsFolder = QStringLiteral("FactoryImplements");
const QString TSystemSettings::FactoryImplementsPartBFolder = QStringLiteral("FactoryImplementsPartB");
const QString TSystemSettings::FactoryProductsFolder = QStringLiteral("FactoryProducts");
const QString TSystemSettings::ImplementsFolder = QStringLiteral("Implements");
const QString TSystemSettings::DefaultImplementProfile = QStringLiteral("Default");
const QString TSystemSettings::DefaultVehicleProfile = QStringLiteral("Default");
const QString TSystemSettings::TaskDataXml = QStringLiteral("TASKDATA.XML");
const QString TSystemSettings::TaskDataDir = QStringLiteral("TaskData");
const QString TSystemSettings::TaskDataCffParentDir = QStringLiteral("TaskDataClients");
const QString TSystemSettings::BoundariesFolder = QStringLiteral("Boundaries");
const QString TSystemSettings::ZonesFolder = QStringLiteral("Zones");
const QString TSystemSettings::CurveExtension = QStringLiteral(".crv");
const QString TSystemSettings::IniExtension = QStringLiteral(".ini");
const QString TSystemSettings::PbzExtension = QStringLiteral(".pbz");
const QString TSystemSettings::CSVExtension = QStringLiteral(".csv");
const QString TSystemSettings::ShpExtension = QStringLiteral(".shp");
const QString TSystemSettings::DbfExtension = QStringLiteral(".dbf");
const QString TSystemSettings::ShxExtension = QStringLiteral(".shx");
const QString TSystemSettings::CoverageExtension = QStringLiteral(".cov");
const QString TSystemSettings::GPSQualityExtension = QStringLiteral(".gpq");
const QString TSystemSettings::DownForceRateExtension = QStringLiteral(".dfr");
const QString TSystemSettings::BoomMaskExtension = QStringLiteral(".msk");
const QString TSystemSettings::PerPointDataSuffix = QStringLiteral("_PPD");
const QString TSystemSettings::XMLExtension = QStringLiteral(".XML");
const QString TSystemSettings::SteeringFolder = QStringLiteral("Steering");
const QString TSystemSettings::DefaultSteeringProfile = QStringLiteral("Default");
const QString TSystemSettings::CamerasFolder = QStringLiteral("Cameras");
const QString TSystemSettings::GlobalHomeScreensFolder = QStringLiteral("GlobalHomeScreens");
const QString TSystemSettings::ProductsFolder = QStringLiteral("Products");
const QString TSystemSettings::WaterConservationProjectsFolder = QStringLiteral("WaterConservationProjects");
const QString TSystemSettings::GeoidFolder = QStringLiteral("Geoid");
const QString TSystemSettings::UsersFolder = QStringLiteral("Users");

namespace {

QString InternalDriveFolder()
{
    static const char variable[] = "AGTERM_INTERNAL_DRIVE";
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return TSystemRoot::Resolve(QStringLiteral("/media/internal"));
}

} // namespace

QFileInfo TSystemSettings::GetInternalDrive()
{
    return QFileInfo(InternalDriveFolder());
}

QString TSystemSettings::GetInternalDrivePath()
{
    QString path = InternalDriveFolder();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

const QString TSystemSettings::VehiclesFolder = QStringLiteral("Vehicles");
const QString TSystemSettings::FlagPointsFileName = QStringLiteral("FlagPoints.txt");
const QString TSystemSettings::SPSprayerImplementFileName = QStringLiteral("SPSprayerImplement.ini");
const QString TSystemSettings::DiagnosticsFolder = QStringLiteral("Diagnostics");
const QString TSystemSettings::CrashReportsFolder = QStringLiteral("CrashReports");
const QString TSystemSettings::OptimalLinesFolder = QStringLiteral("OptimalLines");
const QString TSystemSettings::ProjectLinesFolder = QStringLiteral("ProjectLines");
const QString TSystemSettings::ShapefilesForBoundaryFolder = QStringLiteral("ShapefilesForBoundary");
const QString TSystemSettings::ABLinesFolder = QStringLiteral("/ABLines");
const QString TSystemSettings::CurvesFolder = QStringLiteral("/Curves");
const QString TSystemSettings::PivotsFolder = QStringLiteral("/Pivots");
const QString TSystemSettings::JobsFolder = QStringLiteral("/Jobs");
const QString TSystemSettings::ClientsFolder = QStringLiteral("Clients");

namespace {

QString RemoteViewSetting(const char *variable, const QString &unset)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? unset : value;
}

} // namespace

QString TSystemSettings::GetRemoteViewServer()
{
    return RemoteViewSetting("AGTERM_REMOTE_VIEW_SERVER", QStringLiteral("vnc://127.0.0.1:5901"));
}

QString TSystemSettings::GetRemoteViewDisplay()
{
    return RemoteViewSetting("AGTERM_REMOTE_VIEW_DISPLAY", QStringLiteral(":1"));
}

QString TSystemSettings::GetCropvaneServiceHost()
{
    return qEnvironmentVariable("AGTERM_CROPVANE_HOST").trimmed();
}

QString TSystemSettings::GetExternalDrivePath()
{
    return TSystemRoot::Resolve(QStringLiteral("/media/usb"));
}

QString TSystemSettings::GetCDSDiskCachePath()
{
    return GetInternalDrivePath() + QStringLiteral("CDSCache");
}

QString TSystemSettings::GetCDSDiskCacheFilePattern()
{
    return QStringLiteral("*.cds");
}

const QString TSystemSettings::ReportsFolder = QStringLiteral("Reports");
const QString TSystemSettings::BoundaryShapefilesFolder = QStringLiteral("BoundaryShapefiles");
const QString TSystemSettings::CoverageShapefilesFolder = QStringLiteral("CoverageShapefiles");
const QString TSystemSettings::NSensorShapefilesFolder = QStringLiteral("NSensorShapefiles");
const QString TSystemSettings::CropvaneTempUploadsFolder = QStringLiteral("Cropvane/TempUploads");
const QString TSystemSettings::CropvaneUploadsFolder = QStringLiteral("Cropvane/Uploads");
const QString TSystemSettings::CropvaneTempDownloadsFolder = QStringLiteral("Cropvane/TempDownloads");
const QString TSystemSettings::CropvaneDownloadsFolder = QStringLiteral("Cropvane/Downloads");
const QString TSystemSettings::ThessorDownloadsFolder = QStringLiteral("Thessor/Downloads");
const QString TSystemSettings::VRCShapeFilesFolder = QStringLiteral("PrescriptionMaps");
const QString TSystemSettings::VRCXMLFilesFolder = QStringLiteral("PrescriptionTaskData");
const QString TSystemSettings::PdfExtension = QStringLiteral(".pdf");
const QString TSystemSettings::ZIPExtension = QStringLiteral(".zip");

const QString TSystemSettings::PerformanceTestFolder = QStringLiteral("PerformanceTests");
