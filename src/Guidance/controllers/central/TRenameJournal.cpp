#include "TRenameJournal.h"

#include "TCheckedSettings.h"
#include "TCoverageFile.h"
#include "TDriveReader.h"
#include "TFileSystemHelper.h"
#include "TMediumSync.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>

#include <climits>
#include <unistd.h>

namespace {

const QString JournalFileName = QStringLiteral("RenameJournal.ini");

const QLatin1String KindKey("Rename/Kind");
const QLatin1String FromKey("Rename/From");
const QLatin1String ToKey("Rename/To");
const QLatin1String OldNameKey("Rename/OldName");
const QLatin1String NewNameKey("Rename/NewName");

// The part of a file's name after the name of the item that owns it, when the console
// gives a file of the item's kind that part: an extension, and for a job a boom's or the
// per-point data's mark before it.
bool IsOwnedSuffix(int kind, const QString &suffix)
{
    static const QRegularExpression extension(QStringLiteral("^\\.[^/]+$"));
    static const QRegularExpression jobFile(QStringLiteral("^(%1[0-9]+|%2(_[^./]+)?)?\\.[^/]+$")
                                                .arg(QRegularExpression::escape(TCoverageFile::BoomInfix),
                                                     QRegularExpression::escape(TSystemSettings::PerPointDataSuffix)));
    return (kind == TVerdaController::JobPath ? jobFile : extension).match(suffix).hasMatch();
}

bool Owns(int kind, const QString &itemName, const QString &fileName)
{
    if (itemName.isEmpty() || !fileName.startsWith(itemName))
        return false;
    if (fileName == TSystemSettings::FlagPointsFileName || fileName == TSystemSettings::SPSprayerImplementFileName)
        return false;
    return IsOwnedSuffix(kind, fileName.mid(itemName.size()));
}

// A rename the console could have begun: a stored item's folder on the drive whose own
// folder is root given a new name beside it. A journal that names anything else (damaged,
// or written by something else) would have the start rename files in a folder it names:
// it is refused.
bool IsStoredItemRename(const SStoredRename &rename, const QString &drive)
{
    if (drive.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QDir(drive).absolutePath());
    const auto onTheDrive = [&root](const QString &path) {
        return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path && path.startsWith(root + QLatin1Char('/'));
    };
    const QFileInfo from(rename.from);
    const QFileInfo to(rename.to);
    return onTheDrive(rename.from) && onTheDrive(rename.to) && from.path() == to.path()
        && from.fileName() == rename.oldName && to.fileName() == rename.newName && rename.oldName != rename.newName
        && TFileSystemHelper::IsValidFileName(rename.oldName) && TFileSystemHelper::IsValidFileName(rename.newName)
        && rename.kind != TVerdaController::NoDataPath && TVerdaController::GetDataPathType(rename.from) == rename.kind
        && TVerdaController::GetDataPathType(rename.to) == rename.kind;
}

void Store(QSettings &journal, const SStoredRename &rename)
{
    journal.setValue(KindKey, rename.kind);
    journal.setValue(FromKey, rename.from);
    journal.setValue(ToKey, rename.to);
    journal.setValue(OldNameKey, rename.oldName);
    journal.setValue(NewNameKey, rename.newName);
}

void Load(const QSettings &journal, SStoredRename &rename)
{
    rename.kind = journal.value(KindKey, -1).toInt();
    rename.from = journal.value(FromKey).toString();
    rename.to = journal.value(ToKey).toString();
    rename.oldName = journal.value(OldNameKey).toString();
    rename.newName = journal.value(NewNameKey).toString();
}

// The settings reader and writer take a file by its path, and a stick's files are reached
// only through its walk: a stick's journal is made and read in a private copy of the
// console's own.
QByteArray JournalBytes(const SStoredRename &rename)
{
    QTemporaryFile copy;
    if (!copy.open())
        return QByteArray();
    {
        QSettings journal(copy.fileName(), QSettings::IniFormat);
        Store(journal, rename);
        journal.sync();
        if (journal.status() != QSettings::NoError)
            return QByteArray();
    }
    QFile written(copy.fileName());
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

bool LoadBytes(const QByteArray &bytes, SStoredRename &rename)
{
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return false;
    const QSettings journal(copy.fileName(), QSettings::IniFormat);
    Load(journal, rename);
    return journal.status() == QSettings::NoError;
}

// Renames the files directly in a folder of the kind's item that it owns by oldName, as
// OwnedFileRenamed says, given the folder's plain files, whether a name is taken in it
// and the rename of one of them. True when none needed one or all were renamed.
template <typename TExists, typename TRename>
bool RenameOwnedFiles(int kind, const QStringList &files, const QString &oldName, const QString &newName,
                      bool resumed, bool &renamed, TExists exists, TRename rename)
{
    // Each owned file with its new name. Where the new name is the start of the old one,
    // a file's new name can be another's old one ("Oat_boom1_boom1.cov" of a job
    // "Oat_boom1" renamed "Oat"): that one goes first, and the names never go round in a
    // circle, for each such step makes the part after the item's name shorter.
    QMap<QString, QString> pending;
    for (const QString &fileName : files) {
        const QString target = TRenameJournal::OwnedFileRenamed(kind, fileName, oldName, newName);
        if (target.isEmpty())
            continue;
        // Resumed after a cut: where the new name begins with the old one, a file the item
        // owns by its new name was renamed before the cut ("North 2.ini" of a "North"
        // renamed "North 2"), and renaming it again would name it wrongly.
        if (resumed && newName.startsWith(oldName) && Owns(kind, newName, fileName))
            continue;
        pending.insert(fileName, target);
    }
    renamed = false;
    while (!pending.isEmpty()) {
        bool progress = false;
        for (auto file = pending.begin(); file != pending.end();) {
            if (pending.contains(file.value())) {
                ++file;
                continue;
            }
            // Resumed: a file whose new name is taken was renamed before the cut.
            if (!(resumed && exists(file.value()))) {
                if (!rename(file.key(), file.value()))
                    return false;
                renamed = true;
            }
            file = pending.erase(file);
            progress = true;
        }
        if (!progress)
            return false;
    }
    return true;
}

// The bytes of one name that the drive holding the folder path below root allows: its own
// limit, never more than the longest name the system's calls take.
long NameLimit(const QString &root, const QString &path)
{
    long limit = -1;
    const int folder = TFileSystemHelper::OpenFolderBelow(root, path, false);
    if (folder >= 0) {
        limit = ::fpathconf(folder, _PC_NAME_MAX);
        ::close(folder);
    }
    return limit > 0 ? std::min<long>(limit, NAME_MAX) : NAME_MAX;
}

} // namespace

const QString TRenameJournal::NameTooLongReason = QStringLiteral("NameTooLong");
const QString TRenameJournal::UndoneReason = QStringLiteral("RenameUndone");
const QString TRenameJournal::UnfinishedReason = QStringLiteral("RenameUnfinished");

TRenameJournal::SRename TRenameJournal::Reversed(const SRename &rename)
{
    return SRename {rename.kind, rename.to, rename.from, rename.newName, rename.oldName};
}

bool TRenameJournal::NewNamesFit(const QString &root, const SRename &rename)
{
    const QString drive = QDir::cleanPath(root);
    const long limit = NameLimit(drive, QFileInfo(rename.from).path());
    const auto fits = [limit](const QString &name) { return QFile::encodeName(name).size() <= limit; };
    if (!fits(rename.newName))
        return false;
    QStringList folders {rename.from};
    if (rename.kind == TVerdaController::FieldPath) {
        for (const QString &inside : {TSystemSettings::BoundariesFolder, TSystemSettings::ZonesFolder})
            folders << rename.from + QLatin1Char('/') + inside + QLatin1Char('/') + rename.oldName;
    }
    for (const QString &folder : qAsConst(folders)) {
        QStringList subFolders;
        QStringList files;
        QStringList others;
        // A folder not there holds nothing to rename; a link in a file's place is renamed too.
        if (!TFileSystemHelper::ListBelow(drive, folder, subFolders, files, &others))
            continue;
        files += others;
        const int kind = TVerdaController::GetDataPathType(folder);
        for (const QString &file : qAsConst(files)) {
            const QString renamed = OwnedFileRenamed(kind, file, rename.oldName, rename.newName);
            if (!renamed.isEmpty() && !fits(renamed))
                return false;
        }
    }
    return true;
}

QString TRenameJournal::FilePath(const QString &stick)
{
    if (!stick.isEmpty())
        return QDir::cleanPath(stick) + QLatin1Char('/') + JournalFileName;
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !QFileInfo(drive).isDir())
        return QString();
    return QDir(drive).filePath(JournalFileName);
}

bool TRenameJournal::Begin(const SRename &rename, const QString &stick)
{
    const QString file = FilePath(stick);
    if (file.isEmpty())
        return false;
    if (!stick.isEmpty()) {
        // The journal's entry reaches the medium with its content, before the first step.
        const QByteArray bytes = JournalBytes(rename);
        return !bytes.isEmpty() && TFileSystemHelper::WriteFileBelow(stick, file, bytes)
            && SyncFolderBelow(stick, stick);
    }
    TCheckedSettings journal(file);
    Store(journal, rename);
    journal.sync();
    return journal.status() == QSettings::NoError;
}

bool TRenameJournal::End(const QString &stick)
{
    const QString file = FilePath(stick);
    if (!stick.isEmpty()) {
        if (!TFileSystemHelper::ExistsBelow(stick, file))
            return true;
        // A pipe or device put in the journal's place holds nothing and goes as well; a
        // folder of that name is the farmer's and stays.
        QStringList folders;
        QStringList files;
        QStringList others;
        TFileSystemHelper::ListBelow(stick, stick, folders, files, &others);
        const bool removed = others.contains(JournalFileName) ? TFileSystemHelper::RemoveTreeBelow(stick, file)
                                                              : TFileSystemHelper::RemoveFileBelow(stick, file);
        return removed && SyncFolderBelow(stick, stick);
    }
    if (file.isEmpty() || !QFileInfo::exists(file))
        return true;
    return QFile::remove(file) && TMediumSync::SyncFolder(QFileInfo(file).absolutePath());
}

bool TRenameJournal::Exists(const QString &stick)
{
    const QString file = FilePath(stick);
    if (!stick.isEmpty())
        return TFileSystemHelper::ExistsBelow(stick, file);
    return !file.isEmpty() && QFileInfo::exists(file);
}

bool TRenameJournal::Pending(SRename &rename, const QString &stick, QString *refusal)
{
    rename = SRename();
    const QString file = FilePath(stick);
    if (!Exists(stick))
        return false;
    if (!stick.isEmpty()) {
        QByteArray bytes;
        QString reason;
        // A link, pipe or device in the journal's place, or a file larger than any journal,
        // is not read: it names no rename.
        if (!TDriveReader::ReadAllBelow(stick, file, TFileSystemHelper::SettingsFileBound, bytes, reason)
            || !LoadBytes(bytes, rename)) {
            if (refusal)
                *refusal = reason.isEmpty() ? QStringLiteral("its journal cannot be read: ") + file : reason;
            return false;
        }
        return IsStoredItemRename(rename, stick);
    }
    const TCheckedSettings journal(file);
    Load(journal, rename);
    // A journal a cut left torn names no rename: the items stay as the settings name them.
    return IsStoredItemRename(rename, TSystemSettings::GetInternalDrivePath());
}

QString TRenameJournal::OwnedFileRenamed(int kind, const QString &fileName, const QString &oldName,
                                         const QString &newName)
{
    if (!Owns(kind, oldName, fileName))
        return QString();
    return newName + fileName.mid(oldName.size());
}

bool TRenameJournal::RenameNamedFiles(const QString &folder, const QString &oldName, const QString &newName,
                                      bool resumed)
{
    if (oldName.isEmpty() || oldName == newName)
        return true;
    QDir dir(folder);
    const int kind = TVerdaController::GetDataPathType(dir.absolutePath());
    bool renamed = false;
    const bool whole = RenameOwnedFiles(
        kind, dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted), oldName, newName, resumed, renamed,
        [&dir](const QString &name) { return QFileInfo::exists(dir.filePath(name)); },
        [&dir](const QString &name, const QString &target) { return dir.rename(name, target); });
    return whole && (!renamed || TMediumSync::SyncFolder(folder));
}

bool TRenameJournal::RenameNamedFilesBelow(const QString &stick, const QString &folder, const QString &oldName,
                                           const QString &newName, bool resumed)
{
    if (oldName.isEmpty() || oldName == newName)
        return true;
    QStringList folders;
    QStringList files;
    if (!TFileSystemHelper::ListBelow(stick, folder, folders, files))
        return false;
    const int kind = TVerdaController::GetDataPathType(folder);
    bool renamed = false;
    const QString prefix = folder + QLatin1Char('/');
    const bool whole = RenameOwnedFiles(
        kind, files, oldName, newName, resumed, renamed,
        [&stick, &prefix](const QString &name) { return TFileSystemHelper::ExistsBelow(stick, prefix + name); },
        [&stick, &prefix](const QString &name, const QString &target) {
            return TFileSystemHelper::RenameBelow(stick, prefix + name, target);
        });
    return whole && (!renamed || SyncFolderBelow(stick, folder));
}

bool TRenameJournal::SyncFolderBelow(const QString &stick, const QString &path)
{
    const int folder = TFileSystemHelper::OpenFolderBelow(stick, path, false);
    if (folder < 0)
        return false;
    const bool synced = TMediumSync::Sync(folder);
    ::close(folder);
    return synced;
}

QString TRenameJournal::Renamed(const QString &path, const SRename &rename)
{
    if (path.isEmpty() || rename.from.isEmpty())
        return path;
    const QString clean = QDir::cleanPath(path);
    const QString from = QDir::cleanPath(rename.from);
    if (clean == from)
        return QDir::cleanPath(rename.to);
    if (!clean.startsWith(from + QLatin1Char('/')))
        return path;
    QString below = clean.mid(from.size() + 1);
    // A file directly in the folder was renamed with it when the item owns it.
    if (!below.contains(QLatin1Char('/'))) {
        const QString owned = OwnedFileRenamed(rename.kind, below, rename.oldName, rename.newName);
        if (!owned.isEmpty())
            below = owned;
    }
    return QDir::cleanPath(rename.to) + QLatin1Char('/') + below;
}

void TRenameJournal::FollowInSettings(const SRename &rename)
{
    TSystemSettingsProxy settings;
    // Each is written only where the rename changed it: every write is a synced
    // replacement of the settings file.
    const auto follow = [&rename](const QString &now, auto set) {
        const QString moved = Renamed(now, rename);
        if (moved != now)
            set(moved);
    };
    follow(settings.GetActiveJobFolder(), [&settings](const QString &path) { settings.SetActiveJobFolder(path); });
    follow(settings.GetActiveFieldPath(), [&settings](const QString &path) { settings.SetActiveFieldPath(path); });
    follow(settings.GetActiveABLinePath(), [&settings](const QString &path) { settings.SetActiveABLinePath(path); });
    follow(settings.GetActiveCurvePath(), [&settings](const QString &path) { settings.SetActiveCurvePath(path); });
    follow(settings.GetActivePivotPath(), [&settings](const QString &path) { settings.SetActivePivotPath(path); });

    // The items the settings keep by name: the name changes when the item itself was
    // renamed.
    const auto renameName = [&rename](const QString &now, auto set) {
        if (!now.isEmpty() && now == rename.oldName)
            set(rename.newName);
    };
    switch (rename.kind) {
    case TVerdaController::VehiclePath:
        renameName(settings.GetActiveVehicle(), [&settings](const QString &name) { settings.SetActiveVehicle(name); });
        break;
    case TVerdaController::ImplementPath:
        renameName(settings.GetActiveImplement(), [&settings](const QString &name) { settings.SetActiveImplement(name); });
        break;
    case TVerdaController::OptimalLinesPath:
        renameName(settings.GetActiveOptimalLinesShapeFile(),
                [&settings](const QString &name) { settings.SetActiveOptimalLinesShapeFile(name); });
        break;
    case TVerdaController::ProjectLinesPath:
        renameName(settings.GetActiveProjectLinesShapeFile(),
                [&settings](const QString &name) { settings.SetActiveProjectLinesShapeFile(name); });
        break;
    default:
        break;
    }
}
