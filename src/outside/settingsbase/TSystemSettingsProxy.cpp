#include "TSystemSettingsProxy.h"

#include "PlainName.h"

#include "TCheckedSettings.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <cmath>
#include <utility>
#include <atomic>

#include <sys/statvfs.h>

#include "TSystemRoot.h"
#include <QFile>

#include <climits>
#include "TConfigManager.h"

const QString TSystemSettingsProxy::SettingsFileName = QStringLiteral("SystemSettings.ini");

namespace {

// The active items kept in the settings file, by key.
const std::pair<const char *, QString TSystemSettings::*> PersistentItems[] = {
    {"Active/JobFolder", &TSystemSettings::m_ActiveJobFolder},
    {"Active/FieldPath", &TSystemSettings::m_ActiveFieldPath},
    {"Active/Implement", &TSystemSettings::m_ActiveImplement},
    {"Active/Vehicle", &TSystemSettings::m_ActiveVehicle},
    {"Active/ABLinePath", &TSystemSettings::m_ActiveABLinePath},
    {"Active/PivotPath", &TSystemSettings::m_ActivePivotPath},
    {"Active/CurvePath", &TSystemSettings::m_ActiveCurvePath},
    {"Active/CFFRoot", &TSystemSettings::m_CFFRoot},
    {"Active/OptimalLinesShapeFile", &TSystemSettings::m_ActiveOptimalLinesShapeFile},
    {"Active/ProjectLinesShapeFile", &TSystemSettings::m_ActiveProjectLinesShapeFile},
    {"Active/Boundary", &TSystemSettings::m_ActiveBoundary},
};

// The settings file; empty when there is no internal drive folder to keep it in, so
// that nothing creates one.
QString SettingsFile()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !QFileInfo(drive).isDir())
        return QString();
    return drive + TSystemSettingsProxy::SettingsFileName;
}

void StoreItem(QString TSystemSettings::*member, const QString &value)
{
    for (const auto &item : PersistentItems) {
        if (item.second != member)
            continue;
        const QString file = SettingsFile();
        if (!file.isEmpty())
            TCheckedSettings(file).setValue(QLatin1String(item.first), value);
        return;
    }
}

QReadWriteLock &Lock()
{
    static QReadWriteLock lock;
    return lock;
}

TSystemSettings &StoredSystemSettings()
{
    static TSystemSettings settings;
    return settings;
}

template<typename T>
T Read(T TSystemSettings::*member)
{
    QReadLocker locker(&Lock());
    return StoredSystemSettings().*member;
}

void Write(bool TSystemSettings::*member, bool value)
{
    QWriteLocker locker(&Lock());
    StoredSystemSettings().*member = value;
}

void Write(QString TSystemSettings::*member, const QString &value)
{
    QWriteLocker locker(&Lock());
    StoredSystemSettings().*member = value;
    StoreItem(member, value);
}

// A file inside the active job's folder named after the job; empty while none is active.
QString ActiveJobFile(const QString &folder, const QString &extension)
{
    if (folder.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(folder);
    return path + "/" + QFileInfo(path).fileName() + extension;
}

} // namespace

QString TSystemSettingsProxy::GetActiveJobFolder() const
{
    QReadLocker locker(&Lock());
    return StoredSystemSettings().m_ActiveJobFolder;
}

void TSystemSettingsProxy::SetActiveJobFolder(const QString &folder)
{
    Write(&TSystemSettings::m_ActiveJobFolder, folder);
}

void TSystemSettingsProxy::Restore()
{
    const QString file = SettingsFile();
    if (file.isEmpty())
        return;
    const TCheckedSettings stored(file);
    QWriteLocker locker(&Lock());
    for (const auto &item : PersistentItems) {
        const QVariant value = stored.value(QLatin1String(item.first));
        if (value.isValid())
            StoredSystemSettings().*item.second = value.toString();
    }
}

QString TSystemSettingsProxy::GetActivePerPointDataJobPath() const
{
    return ActiveJobFile(GetActiveJobFolder(), TSystemSettings::PerPointDataSuffix + TSystemSettings::PbzExtension);
}

QString TSystemSettingsProxy::GetActiveJob() const
{
    const QString folder = GetActiveJobFolder();
    return folder.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(folder)).fileName();
}

QString TSystemSettingsProxy::GetActiveJobPath() const
{
    return ActiveJobFile(GetActiveJobFolder(), TSystemSettings::IniExtension);
}

QString TSystemSettingsProxy::GetActiveCoveragePath() const
{
    return ActiveJobFile(GetActiveJobFolder(), TSystemSettings::CoverageExtension);
}

QString TSystemSettingsProxy::GetActiveABLinePath() const { return Read(&TSystemSettings::m_ActiveABLinePath); }
void TSystemSettingsProxy::SetActiveABLinePath(const QString &path) { Write(&TSystemSettings::m_ActiveABLinePath, path); }
QString TSystemSettingsProxy::GetActivePivotPath() const { return Read(&TSystemSettings::m_ActivePivotPath); }
void TSystemSettingsProxy::SetActivePivotPath(const QString &path) { Write(&TSystemSettings::m_ActivePivotPath, path); }
QString TSystemSettingsProxy::GetActiveCurvePath() const { return Read(&TSystemSettings::m_ActiveCurvePath); }
void TSystemSettingsProxy::SetActiveCurvePath(const QString &path) { Write(&TSystemSettings::m_ActiveCurvePath, path); }
QString TSystemSettingsProxy::GetActiveFieldPath() const { return Read(&TSystemSettings::m_ActiveFieldPath); }
void TSystemSettingsProxy::SetActiveFieldPath(const QString &path) { Write(&TSystemSettings::m_ActiveFieldPath, path); }

void TSystemSettingsProxy::SetActiveField(const QString &client, const QString &farm, const QString &field)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString cff = GetCFFPath(client, farm, field);
    const QString root = GetCFFRoot();
    SetActiveFieldPath(drive.isEmpty() || cff.isEmpty()
                           ? QString()
                           : drive + (root.isEmpty() ? QString() : root + "/") + cff + field
                               + TSystemSettings::IniExtension);
}
QString TSystemSettingsProxy::GetActiveImplement() const { return Read(&TSystemSettings::m_ActiveImplement); }
void TSystemSettingsProxy::SetActiveImplement(const QString &name) { Write(&TSystemSettings::m_ActiveImplement, name); }
QString TSystemSettingsProxy::GetActiveVehicle() const { return Read(&TSystemSettings::m_ActiveVehicle); }
void TSystemSettingsProxy::SetActiveVehicle(const QString &name) { Write(&TSystemSettings::m_ActiveVehicle, name); }
bool TSystemSettingsProxy::IsLowFlashRecordingOff() const { return Read(&TSystemSettings::m_LowFlashRecordingOff); }
void TSystemSettingsProxy::SetLowFlashRecordingOff(bool off) { Write(&TSystemSettings::m_LowFlashRecordingOff, off); }
bool TSystemSettingsProxy::IsLowRAMRecordingOff() const { return Read(&TSystemSettings::m_LowRAMRecordingOff); }
void TSystemSettingsProxy::SetLowRAMRecordingOff(bool off) { Write(&TSystemSettings::m_LowRAMRecordingOff, off); }

QString TSystemSettingsProxy::GetActiveImplementPath() const
{
    const QString name = GetActiveImplement();
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')))
        return QString();
    // A self-propelled sprayer (vehicle type 4, parameter 12917 of its profile) keeps its
    // implement in its vehicle's folder, under the vehicle's name: the implement of a
    // vehicle folder that holds one, or of the active vehicle of that type.
    const QString vehicleFolder = drive + TSystemSettings::VehiclesFolder + "/" + name;
    const QString sprayerImplement = vehicleFolder + "/" + TSystemSettings::SPSprayerImplementFileName;
    if (QFileInfo(sprayerImplement).isFile())
        return sprayerImplement;
    if (name == GetActiveVehicle()) {
        const QString vehicleProfile = vehicleFolder + "/" + name + TSystemSettings::IniExtension;
        if (QFileInfo(vehicleProfile).isFile()
            && TCheckedSettings(vehicleProfile).value(QStringLiteral("Parameters/12917")).toInt() == 4)
            return sprayerImplement;
    }
    return drive + TSystemSettings::ImplementsFolder + "/" + name + "/" + name + TSystemSettings::IniExtension;
}

QString TSystemSettingsProxy::GetCFFRoot() const { return Read(&TSystemSettings::m_CFFRoot); }
void TSystemSettingsProxy::SetCFFRoot(const QString &folder) { Write(&TSystemSettings::m_CFFRoot, folder); }

bool TSystemSettingsProxy::UpdateLowRAMRecordingOff(bool off)
{
    QWriteLocker locker(&Lock());
    return std::exchange(StoredSystemSettings().m_LowRAMRecordingOff, off);
}

bool TSystemSettingsProxy::UpdateLowFlashRecordingOff(bool off)
{
    QWriteLocker locker(&Lock());
    return std::exchange(StoredSystemSettings().m_LowFlashRecordingOff, off);
}

bool TSystemSettingsProxy::IsExternalDrivePresent() const
{
    return QFileInfo(TSystemSettings::GetExternalDrivePath()).isDir();
}

namespace {

quint32 Clamped(unsigned long long value)
{
    return value > 0xffffffffULL ? 0xffffffffU : quint32(value);
}

int ReadFileSystem(const QString &path, quint32 &total, quint32 &free)
{
    struct statvfs info {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    total = Clamped(info.f_blocks);
    free = Clamped(info.f_bavail);
    return 0;
}

std::atomic<TSystemSettingsProxy::FileSystemReader> FileSystemReaderHook {nullptr};

} // namespace

int TSystemSettingsProxy::GetCpuLoadInfo(double &load) const
{
    load = 0.0;
    QFile file(TSystemRoot::Resolve(QStringLiteral("/proc/loadavg")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> fields = file.readLine(256).simplified().split(' ');
    bool ok = false;
    const double value = fields.value(0).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0.0)
        return -1;
    load = value;
    return 0;
}

int TSystemSettingsProxy::GetMainMemoryInfo(quint32 &total, quint32 &free) const
{
    total = free = 0;
    QFile file(TSystemRoot::Resolve(QStringLiteral("/proc/meminfo")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    bool haveTotal = false, haveFree = false, haveAvailable = false;
    quint32 memFree = 0;
    // A file of /proc tells no size, so it is at its end before it is read: it is read
    // whole (a few kilobytes) rather than line by line to its end.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const quint32 value = Clamped(fields.at(1).toULongLong(&ok));
        if (!ok)
            continue;
        if (fields.at(0) == "MemTotal:") {
            total = value;
            haveTotal = true;
        } else if (fields.at(0) == "MemAvailable:") {
            free = value;
            haveAvailable = true;
        } else if (fields.at(0) == "MemFree:") {
            memFree = value;
            haveFree = true;
        }
    }
    // Older kernels do not tell what is available; what is free is the nearest.
    if (!haveAvailable)
        free = memFree;
    if (!haveTotal || !(haveAvailable || haveFree)) {
        total = free = 0;
        return -1;
    }
    return 0;
}

int TSystemSettingsProxy::GetFileSystemInfo(quint32 &total, quint32 &free) const
{
    total = free = 0;
    const FileSystemReader reader = FileSystemReaderHook.load();
    const int result = (reader ? reader : ReadFileSystem)(TSystemSettings::GetInternalDrivePath(), total, free);
    if (result != 0)
        total = free = 0;
    return result;
}

int TSystemSettingsProxy::GetUSBMemoryInfo(int &total, int &free) const
{
    total = free = 0;
    if (!IsExternalDrivePresent())
        return 0;
    quint32 blocks = 0, available = 0;
    const FileSystemReader reader = FileSystemReaderHook.load();
    if ((reader ? reader : ReadFileSystem)(TSystemSettings::GetExternalDrivePath(), blocks, available) != 0)
        return -1;
    // A drive larger than an int can count keeps its ratio.
    const quint32 scale = blocks > quint32(INT_MAX) ? blocks / quint32(INT_MAX) + 1 : 1;
    total = int(blocks / scale);
    free = int(qMin(available, blocks) / scale);
    return 1;
}

void TSystemSettingsProxy::SetFileSystemReader(FileSystemReader reader)
{
    FileSystemReaderHook.store(reader);
}

QString TSystemSettingsProxy::GetActiveFlagPointsFilePath() const
{
    const QString fieldPath = GetActiveFieldPath();
    if (fieldPath.isEmpty())
        return QString();
    return QFileInfo(fieldPath).absolutePath() + "/" + TSystemSettings::FlagPointsFileName;
}

namespace {

QString ShapeFilePath(const QString &linesFolder, const QString &name)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name))
        return QString();
    return drive + TSystemSettingsProxy().GetCFFPath() + linesFolder + "/" + name + "/" + name
        + TSystemSettings::ShpExtension;
}

// The file of the named pattern of a kind in the active field; empty for no name.
QString PatternFile(const QString &kindFolder, const QString &name, const QString &extension)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name))
        return QString();
    const QString folder =
        QDir::cleanPath(drive + TSystemSettingsProxy().GetCFFPath() + kindFolder + "/" + name);
    return folder + "/" + name + extension;
}

// A pattern's file is named after it, whether it lies in a folder of that name or, as
// drives made elsewhere keep it, straight in its kind's folder.
QString PatternName(const QString &file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

} // namespace

QString TSystemSettingsProxy::GetActiveVehiclePath() const
{
    const QString name = GetActiveVehicle();
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name))
        return QString();
    return drive + TSystemSettings::VehiclesFolder + "/" + name + "/" + name + TSystemSettings::IniExtension;
}

QString TSystemSettingsProxy::GetCFFPath() const
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString field = GetActiveFieldPath();
    if (drive.isEmpty() || field.isEmpty())
        return QString();
    const QString folder = QFileInfo(field).absolutePath() + "/";
    return folder.startsWith(drive) ? folder.mid(drive.size()) : QString();
}

QString TSystemSettingsProxy::GetActiveOptimalLinesShapeFile() const
{
    return Read(&TSystemSettings::m_ActiveOptimalLinesShapeFile);
}

void TSystemSettingsProxy::SetActiveOptimalLinesShapeFile(const QString &name)
{
    Write(&TSystemSettings::m_ActiveOptimalLinesShapeFile, name);
}

QString TSystemSettingsProxy::GetActiveOptimalLinesShapeFilePath() const
{
    return ShapeFilePath(TSystemSettings::OptimalLinesFolder, GetActiveOptimalLinesShapeFile());
}

QString TSystemSettingsProxy::GetActiveProjectLinesShapeFile() const
{
    return Read(&TSystemSettings::m_ActiveProjectLinesShapeFile);
}

void TSystemSettingsProxy::SetActiveProjectLinesShapeFile(const QString &name)
{
    Write(&TSystemSettings::m_ActiveProjectLinesShapeFile, name);
}

QString TSystemSettingsProxy::GetActiveProjectLinesShapeFilePath() const
{
    return ShapeFilePath(TSystemSettings::ProjectLinesFolder, GetActiveProjectLinesShapeFile());
}

QString TSystemSettingsProxy::GetActiveABLine() const { return PatternName(GetActiveABLinePath()); }
QString TSystemSettingsProxy::GetActiveCurve() const { return PatternName(GetActiveCurvePath()); }
QString TSystemSettingsProxy::GetActivePivot() const { return PatternName(GetActivePivotPath()); }

void TSystemSettingsProxy::SetActiveABLine(const QString &name)
{
    SetActiveABLinePath(PatternFile(TSystemSettings::ABLinesFolder, name, TSystemSettings::IniExtension));
}

void TSystemSettingsProxy::SetActiveCurve(const QString &name)
{
    SetActiveCurvePath(PatternFile(TSystemSettings::CurvesFolder, name, TSystemSettings::CurveExtension));
}

void TSystemSettingsProxy::SetActivePivot(const QString &name)
{
    SetActivePivotPath(PatternFile(TSystemSettings::PivotsFolder, name, TSystemSettings::IniExtension));
}

QString TSystemSettingsProxy::GetDefaultABLineName() const { return QStringLiteral("ABLine"); }
QString TSystemSettingsProxy::GetDefaultCurveName() const { return QStringLiteral("Curve"); }
QString TSystemSettingsProxy::GetDefaultPivotName() const { return QStringLiteral("Pivot"); }
QString TSystemSettingsProxy::GetDefaultJobName() const { return QStringLiteral("Job"); }
QString TSystemSettingsProxy::GetDefaultOptimalLinesShapeFileName() const { return QStringLiteral("OptimalLines"); }
QString TSystemSettingsProxy::GetDefaultProjectLinesShapeFileName() const { return QStringLiteral("ProjectLines"); }

void TSystemSettingsProxy::SetActiveJob(const QString &name)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name)) {
        SetActiveJobFolder(QString());
        return;
    }
    SetActiveJobFolder(QDir::cleanPath(drive + GetCFFPath() + TSystemSettings::JobsFolder + "/" + name));
}

namespace {

// A variant of the active project lines, named by a parameter of the set's settings file.
QString OffsetLinesFile(const QString &projectLines, EParamID nameParam)
{
    const QString name = ConfigManager ? ConfigManager->GetParam(nameParam).toString() : QString();
    if (projectLines.isEmpty() || !IsPlainName(name))
        return QString();
    return QFileInfo(projectLines).path() + "/" + name + TSystemSettings::ShpExtension;
}

} // namespace

QString TSystemSettingsProxy::GetOffsetLinesShapeFilePathA() const
{
    return OffsetLinesFile(GetActiveProjectLinesShapeFilePath(), EParamID(12630));
}

QString TSystemSettingsProxy::GetOffsetLinesShapeFilePathB() const
{
    return OffsetLinesFile(GetActiveProjectLinesShapeFilePath(), EParamID(12631));
}

QString TSystemSettingsProxy::GetActiveBoundary() const
{
    return Read(&TSystemSettings::m_ActiveBoundary);
}

void TSystemSettingsProxy::SetActiveBoundary(const QString &name)
{
    Write(&TSystemSettings::m_ActiveBoundary, name);
}

bool TSystemSettingsProxy::GetLogPath(QString &path, bool internal, const QString &folder, const QString &name,
                                      const QString &extension) const
{
    path.clear();
    const QString drive = internal ? TSystemSettings::GetInternalDrivePath() : TSystemSettings::GetExternalDrivePath();
    if (drive.isEmpty() || !QFileInfo(drive).isDir())
        return false;
    // The names come from receivers and profiles; none may lead the file off the drive.
    const QString cleanFolder = QDir::cleanPath(folder);
    const bool folderStays = folder.isEmpty()
        || (QDir::isRelativePath(cleanFolder) && cleanFolder != QLatin1String("..")
            && !cleanFolder.startsWith(QLatin1String("../")));
    if (!folderStays || name.isEmpty() || !IsPlainName(name + extension))
        return false;
    const QString target = QDir::cleanPath(folder.isEmpty() ? drive : drive + QLatin1Char('/') + cleanFolder);
    // A stick's folder may be a link to anywhere: its folders are made from the drive's own
    // folder down, and one on the way that is a link refuses the path.
    if (!(internal ? QDir().mkpath(target) : TFileSystemHelper::MakePathBelow(drive, target)))
        return false;
    path = target + QLatin1Char('/') + name + extension;
    return true;
}
namespace {

// The folder of a field of the internal drive's client/farm/field tree; empty for a name
// that would lead elsewhere.
QString StoredFieldFolder(const QString &client, const QString &farm, const QString &field)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(client) || !IsPlainName(farm) || !IsPlainName(field))
        return QString();
    return drive + TSystemSettings::ClientsFolder + "/" + client + "/" + farm + "/" + field;
}

// A file of a stored job named after the job with the suffix.
QString StoredJobFile(const QString &client, const QString &farm, const QString &field, const QString &job,
                      const QString &suffix)
{
    const QString folder = StoredFieldFolder(client, farm, field);
    if (folder.isEmpty() || !IsPlainName(job))
        return QString();
    return folder + TSystemSettings::JobsFolder + "/" + job + "/" + job + suffix;
}

} // namespace

QString TSystemSettingsProxy::GetJobFilePath(const QString &client, const QString &farm, const QString &field,
                                             const QString &job) const
{
    return StoredJobFile(client, farm, field, job, TSystemSettings::IniExtension);
}

QString TSystemSettingsProxy::GetJobAreaCountersPath(const QString &client, const QString &farm,
                                                     const QString &field, const QString &job) const
{
    return GetJobFilePath(client, farm, field, job);
}

QString TSystemSettingsProxy::GetCoverageFilePath(const QString &client, const QString &farm, const QString &field,
                                                  const QString &job) const
{
    return StoredJobFile(client, farm, field, job, TSystemSettings::CoverageExtension);
}

QString TSystemSettingsProxy::GetPerPointDataJobPath(const QString &client, const QString &farm,
                                                     const QString &field, const QString &job) const
{
    return StoredJobFile(client, farm, field, job, TSystemSettings::PerPointDataSuffix + TSystemSettings::PbzExtension);
}

QString TSystemSettingsProxy::GetFlagPointsFilePath(const QString &client, const QString &farm,
                                                    const QString &field) const
{
    const QString folder = StoredFieldFolder(client, farm, field);
    return folder.isEmpty() ? QString() : folder + "/" + TSystemSettings::FlagPointsFileName;
}

QString TSystemSettingsProxy::GetImplementPathForName(const QString &name, const QString &secondName) const
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !IsPlainName(name))
        return QString();
    if (IsPlainName(secondName)) {
        const QString sprayerImplement =
            drive + TSystemSettings::VehiclesFolder + "/" + secondName + "/" + TSystemSettings::SPSprayerImplementFileName;
        if (QFileInfo(sprayerImplement).isFile())
            return sprayerImplement;
    }
    return drive + TSystemSettings::ImplementsFolder + "/" + name + "/" + name + TSystemSettings::IniExtension;
}

bool TSystemSettingsProxy::GetExternalDrivePath(QString &path) const
{
    path.clear();
    const QString drive = TSystemSettings::GetExternalDrivePath();
    if (drive.isEmpty() || !QFileInfo(drive).isDir())
        return false;
    path = drive.endsWith(QLatin1Char('/')) ? drive : drive + QLatin1Char('/');
    return true;
}

QString TSystemSettingsProxy::GetCFFPath(const QString &client, const QString &farm, const QString &field) const
{
    if (!IsPlainName(client) || !IsPlainName(farm) || !IsPlainName(field))
        return QString();
    return TSystemSettings::ClientsFolder + "/" + client + "/" + farm + "/" + field + "/";
}

namespace {

QString ThessorFolder(const QString &name)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    return drive.isEmpty() ? QString() : drive + QStringLiteral("Thessor/") + name + "/";
}

} // namespace

QString TSystemSettingsProxy::GetThessorTempUploadFolderPath() const
{
    return ThessorFolder(QStringLiteral("TempUpload"));
}

QString TSystemSettingsProxy::GetThessorUploadFolderPath() const
{
    return ThessorFolder(QStringLiteral("Upload"));
}

QString TSystemSettingsProxy::GetThessorDownloadFolderPath() const
{
    return ThessorFolder(QStringLiteral("Download"));
}

QString TSystemSettingsProxy::GetABLinePath(const QString &name) const
{
    return PatternFile(TSystemSettings::ABLinesFolder, name, TSystemSettings::IniExtension);
}

QString TSystemSettingsProxy::GetPerformanceTempLogPath() const
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    return drive.isEmpty() ? QString() : drive + QStringLiteral("PerformanceTest.log");
}

QString TSystemSettingsProxy::GetRemoteViewProfilePath()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    return drive.isEmpty() ? QString() : drive + QStringLiteral("RemoteView/");
}

QString TSystemSettingsProxy::GetRemoteViewProfilePath(int uid)
{
    const QString folder = GetRemoteViewProfilePath();
    return folder.isEmpty() ? QString() : folder + QString::number(uid) + TSystemSettings::IniExtension;
}

QString TSystemSettingsProxy::GetRemoteViewSaltPath() const
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    return drive.isEmpty() ? QString() : drive + QStringLiteral("RemoteViewSalt");
}
