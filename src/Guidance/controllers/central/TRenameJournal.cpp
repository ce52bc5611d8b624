#include "TRenameJournal.h"

#include "TCheckedSettings.h"
#include "TCoverageFile.h"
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

// A rename the console could have begun: a stored item's folder on the internal drive
// given a new name beside it. A journal that names anything else (damaged, or written by
// something else) would have the start rename files in a folder it names: it is refused.
bool IsStoredItemRename(const SStoredRename &rename)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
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

} // namespace

QString TRenameJournal::FilePath()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !QFileInfo(drive).isDir())
        return QString();
    return QDir(drive).filePath(JournalFileName);
}

bool TRenameJournal::Begin(const SRename &rename)
{
    const QString file = FilePath();
    if (file.isEmpty())
        return false;
    TCheckedSettings journal(file);
    journal.setValue(KindKey, rename.kind);
    journal.setValue(FromKey, rename.from);
    journal.setValue(ToKey, rename.to);
    journal.setValue(OldNameKey, rename.oldName);
    journal.setValue(NewNameKey, rename.newName);
    journal.sync();
    return journal.status() == QSettings::NoError;
}

bool TRenameJournal::End()
{
    const QString file = FilePath();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return true;
    return QFile::remove(file) && TMediumSync::SyncFolder(QFileInfo(file).absolutePath());
}

bool TRenameJournal::Pending(SRename &rename)
{
    const QString file = FilePath();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    const TCheckedSettings journal(file);
    rename.kind = journal.value(KindKey, -1).toInt();
    rename.from = journal.value(FromKey).toString();
    rename.to = journal.value(ToKey).toString();
    rename.oldName = journal.value(OldNameKey).toString();
    rename.newName = journal.value(NewNameKey).toString();
    // A journal a cut left torn names no rename: the items stay as the settings name them.
    return IsStoredItemRename(rename);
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
    // Each owned file with its new name. Where the new name is the start of the old one,
    // a file's new name can be another's old one ("Oat_boom1_boom1.cov" of a job
    // "Oat_boom1" renamed "Oat"): that one goes first, and the names never go round in a
    // circle, for each such step makes the part after the item's name shorter.
    QMap<QString, QString> pending;
    const QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &fileName : files) {
        const QString target = OwnedFileRenamed(kind, fileName, oldName, newName);
        if (target.isEmpty())
            continue;
        // Resumed after a cut: where the new name begins with the old one, a file the item
        // owns by its new name was renamed before the cut ("North 2.ini" of a "North"
        // renamed "North 2"), and renaming it again would name it wrongly.
        if (resumed && newName.startsWith(oldName) && Owns(kind, newName, fileName))
            continue;
        pending.insert(fileName, target);
    }
    bool renamed = false;
    while (!pending.isEmpty()) {
        bool progress = false;
        for (auto file = pending.begin(); file != pending.end();) {
            if (pending.contains(file.value())) {
                ++file;
                continue;
            }
            // Resumed: a file whose new name is taken was renamed before the cut.
            if (!(resumed && QFileInfo::exists(dir.filePath(file.value())))) {
                if (!dir.rename(file.key(), file.value()))
                    return false;
                renamed = true;
            }
            file = pending.erase(file);
            progress = true;
        }
        if (!progress)
            return false;
    }
    return !renamed || TMediumSync::SyncFolder(folder);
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
