#include "TVerdaController.h"

#include "ControllersNumbers.h"

#include "TBoundaryController.h"
#include "TControlledTrafficManager.h"
#include "TDriveReader.h"
#include "TFieldController.h"
#include "TFileSystemHelper.h"
#include "TGlobalVehImplementState.h"
#include "TMediumSync.h"
#include "TRenameJournal.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaControllerShared.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThreadPool>

#include <functional>
#include <vector>

#include <unistd.h>

using namespace VerdaControllerShared;

namespace {

constexpr EParamID ActiveImplementNameParam = EParamID(12709);

constexpr int SelfPropelledSprayerVehicle = 4;

// A folder constant as one path component: the settings library gives some of them the
// separator that joins them, others not.
QString Component(const QString &folder)
{
    QString component = folder;
    while (component.startsWith(QLatin1Char('/')))
        component.remove(0, 1);
    while (component.endsWith(QLatin1Char('/')))
        component.chop(1);
    return component;
}

// A drive root as an absolute path without a trailing separator; empty stays empty.
QString CleanRoot(const QString &root)
{
    return root.isEmpty() ? QString() : QDir::cleanPath(QDir(root).absolutePath());
}

QString InternalRoot()
{
    return CleanRoot(TSystemSettings::GetInternalDrivePath());
}

QString USBRoot()
{
    return CleanRoot(TSystemSettings::GetExternalDrivePath());
}

QString LastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString WithoutLastComponent(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// The item kinds in the order the patterns are tried, each with its folder below the
// root: "*" for a name, "field" for the client/farm/field folder.
struct SItemLayout
{
    int kind;
    QStringList components;
};

std::vector<SItemLayout> ItemLayouts()
{
    const QString name = QStringLiteral("*");
    const QString clients = Component(TSystemSettings::ClientsFolder);
    const QStringList field {clients, name, name, name};
    return {
        {TVerdaController::ABLinePath, field + QStringList {Component(TSystemSettings::ABLinesFolder), name}},
        {TVerdaController::CurvePath, field + QStringList {Component(TSystemSettings::CurvesFolder), name}},
        {TVerdaController::PivotPath, field + QStringList {Component(TSystemSettings::PivotsFolder), name}},
        {TVerdaController::JobPath, field + QStringList {Component(TSystemSettings::JobsFolder), name}},
        {TVerdaController::VehiclePath, {Component(TSystemSettings::VehiclesFolder), name}},
        {TVerdaController::ImplementPath, {Component(TSystemSettings::ImplementsFolder), name}},
        {TVerdaController::ClientPath, {clients, name}},
        {TVerdaController::FarmPath, {clients, name, name}},
        {TVerdaController::FieldPath, field},
        {TVerdaController::BoundaryPath, {Component(TSystemSettings::BoundariesFolder), name}},
        {TVerdaController::OptimalLinesPath, field + QStringList {Component(TSystemSettings::OptimalLinesFolder), name}},
        {TVerdaController::ProjectLinesPath, field + QStringList {Component(TSystemSettings::ProjectLinesFolder), name}},
    };
}

// The compiled patterns of the item kinds below the two drive roots. The roots are
// inserted escaped: a '.', '+' or '(' in a mount path is a plain character of it.
class TItemPatterns
{
public:
    TItemPatterns(const QString &usb, const QString &internal)
        : m_usb(usb)
        , m_internal(internal)
    {
        QStringList roots;
        for (const QString &root : {usb, internal}) {
            if (!root.isEmpty())
                roots.append(QRegularExpression::escape(root));
        }
        const QString rootPattern = "^(" + roots.join(QLatin1Char('|')) + ")";
        for (const SItemLayout &layout : ItemLayouts()) {
            QString pattern = rootPattern;
            for (const QString &component : layout.components)
                pattern += "/" + (component == QLatin1String("*") ? QStringLiteral("[^/]+")
                                                                   : QRegularExpression::escape(component));
            m_patterns.push_back({layout.kind, QRegularExpression(pattern + "$")});
        }
    }

    bool IsFor(const QString &usb, const QString &internal) const { return usb == m_usb && internal == m_internal; }

    int Classify(const QString &absolutePath) const
    {
        if (m_usb.isEmpty() && m_internal.isEmpty())
            return TVerdaController::NoDataPath;
        for (const auto &pattern : m_patterns) {
            if (pattern.second.match(absolutePath).hasMatch())
                return pattern.first;
        }
        return TVerdaController::NoDataPath;
    }

private:
    QString m_usb;
    QString m_internal;
    std::vector<std::pair<int, QRegularExpression>> m_patterns;
};

// The patterns are compiled once per pair of drive roots: a console has one pair for its
// whole run, a test process one per console it sets up.
int ClassifyPath(const QString &absolutePath)
{
    static QMutex mutex;
    static std::unique_ptr<TItemPatterns> patterns;
    const QString usb = USBRoot();
    const QString internal = InternalRoot();
    QMutexLocker locker(&mutex);
    if (!patterns || !patterns->IsFor(usb, internal))
        patterns = std::make_unique<TItemPatterns>(usb, internal);
    return patterns->Classify(absolutePath);
}

QString ParamText(EParamID id)
{
    return ConsoleParam(id).toString();
}

// "/root/" + the active client/farm/field folder + "/": a path inside the active field
// folder contains it. Empty without an active field or a root.
QString ActiveFieldPrefix(const QString &root)
{
    const QString cff = TSystemSettingsProxy().GetCFFPath();
    if (root.isEmpty() || cff.isEmpty())
        return QString();
    return QDir::cleanPath(root + "/" + cff) + "/";
}

bool Contains(const QString &path, const QString &part)
{
    return !part.isEmpty() && path.contains(part, Qt::CaseSensitive);
}

QString ClientFolderPrefix(const QString &root, const QStringList &names)
{
    if (root.isEmpty())
        return QString();
    for (const QString &name : names) {
        if (name.isEmpty())
            return QString();
    }
    return root + "/" + Component(TSystemSettings::ClientsFolder) + "/" + names.join(QLatin1Char('/')) + "/";
}

// The path the folder operations split into parent and name: absolute, without a
// trailing separator, a link not resolved.
QString AbsoluteItemPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

} // namespace

int TVerdaController::GetDataPathType(const QString &path)
{
    return ClassifyPath(QDir(path).absolutePath());
}

bool TVerdaController::IsActiveDataPath(const QString &path, bool internalOnly)
{
    const QString absolute = QDir(path).absolutePath();
    const QString usb = USBRoot();
    const QString internal = InternalRoot();
    // An empty USB path would be part of every path.
    if (internalOnly && Contains(absolute, usb))
        return false;
    const int kind = GetDataPathType(absolute);
    if (kind == NoDataPath)
        return false;
    const QString last = LastComponent(absolute);
    const bool inField = Contains(absolute, ActiveFieldPrefix(internal))
                         || (!internalOnly && Contains(absolute, ActiveFieldPrefix(usb)));
    const QString drive = internalOnly ? internal : usb;
    TSystemSettingsProxy settings;
    switch (kind) {
    case ABLinePath:
        return inField && last == settings.GetActiveABLine();
    case CurvePath:
        return inField && last == settings.GetActiveCurve();
    case PivotPath:
        return inField && last == settings.GetActivePivot();
    case JobPath:
        return inField && last == settings.GetActiveJob();
    case OptimalLinesPath:
        return inField && last == settings.GetActiveOptimalLinesShapeFile();
    case ProjectLinesPath:
        return inField && last == settings.GetActiveProjectLinesShapeFile();
    case VehiclePath:
        return last == settings.GetActiveVehicle();
    case ImplementPath:
        // The settings keep the active implement's name as well; either names it.
        return last == ParamText(ActiveImplementNameParam) || last == settings.GetActiveImplement();
    case ClientPath:
        return last == ParamText(ActiveClientParam);
    case FarmPath:
        return Contains(absolute, ClientFolderPrefix(drive, {ParamText(ActiveClientParam)}))
               && last == ParamText(ActiveFarmParam);
    case FieldPath:
        return Contains(absolute, ClientFolderPrefix(drive, {ParamText(ActiveClientParam), ParamText(ActiveFarmParam)}))
               && last == ParamText(ActiveFieldParam);
    case BoundaryPath:
        return last == ParamText(ActiveFieldParam);
    default:
        return false;
    }
}

namespace {

// The stick's folder when path lies below it: items on it are reached only through its walk.
QString StickOf(const QString &path)
{
    const QString stick = QDir::cleanPath(TSystemSettings::GetExternalDrivePath());
    return !stick.isEmpty() && path.startsWith(stick + "/") ? stick : QString();
}

bool IsFolderBelow(const QString &stick, const QString &path)
{
    const int folder = TFileSystemHelper::OpenFolderBelow(stick, path, false);
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

// The steps of a stick item's rename after its folder's, through the stick's walk: the
// files in it that the item owns, and a field's boundaries in a folder of its name.
// resumed: after a cut, some of them may be done already.
bool RenameInsideOnStick(const QString &stick, const SStoredRename &rename, bool resumed)
{
    bool whole = TRenameJournal::RenameNamedFilesBelow(stick, rename.to, rename.oldName, rename.newName, resumed);
    if (rename.kind != TVerdaController::FieldPath)
        return whole;
    const QString boundaries = rename.to + "/" + Component(TSystemSettings::BoundariesFolder);
    const QString before = boundaries + "/" + rename.oldName;
    const QString after = boundaries + "/" + rename.newName;
    if (TFileSystemHelper::ExistsBelow(stick, before)) {
        if (TFileSystemHelper::ExistsBelow(stick, after))
            return false;
        whole = TFileSystemHelper::RenameBelow(stick, before, rename.newName)
            && TRenameJournal::SyncFolderBelow(stick, boundaries) && whole;
        resumed = false;
    }
    if (IsFolderBelow(stick, after))
        whole = TRenameJournal::RenameNamedFilesBelow(stick, after, rename.oldName, rename.newName, resumed) && whole;
    return whole;
}

// How a rename ended: refused before its first step (nothing moved), done whole, taken
// back whole after a later step failed, or neither (its journal stays for the next start).
enum class ERenamed
{
    Refused,
    Done,
    Undone,
    Unfinished
};

// Takes a stick item's rename back after a step past its folder's failed: the journal
// names the way back first, so that a cut meanwhile has the next plug finish the way back;
// then the folder goes back, then the files in it. A folder that cannot go back leaves the
// rename's own journal, for the next plug to try again.
bool TakeBackOnStick(const QString &stick, const SStoredRename &rename)
{
    const SStoredRename back = TRenameJournal::Reversed(rename);
    if (!TRenameJournal::Begin(back, stick))
        return false;
    if (!TFileSystemHelper::RenameBelow(stick, back.from, back.newName)) {
        TRenameJournal::Begin(rename, stick);
        return false;
    }
    const bool whole = TRenameJournal::SyncFolderBelow(stick, WithoutLastComponent(back.from))
        && RenameInsideOnStick(stick, back, true);
    return whole && TRenameJournal::End(stick);
}

// A stick item's rename, journalled on the stick and reaching it in the order of the
// internal drive's: the journal, the folder's entry in its parent, the files in it.
ERenamed RenameOnStick(const QString &stick, const SStoredRename &rename)
{
    // Only a folder of its own is an item: a link in its place is not renamed either.
    if (!IsFolderBelow(stick, rename.from) || !TRenameJournal::Begin(rename, stick))
        return ERenamed::Refused;
    if (!TFileSystemHelper::RenameBelow(stick, rename.from, rename.newName)) {
        TRenameJournal::End(stick);
        return ERenamed::Refused;
    }
    const bool whole = TRenameJournal::SyncFolderBelow(stick, WithoutLastComponent(rename.from))
        && RenameInsideOnStick(stick, rename, false);
    if (whole && TRenameJournal::End(stick))
        return ERenamed::Done;
    // Short of a later step the rename is taken back; short of that, the journal stays
    // and the stick's next mount finishes one or the other.
    return TakeBackOnStick(stick, rename) ? ERenamed::Undone : ERenamed::Unfinished;
}

// The steps of an internal item's rename after its folder's, resumed where some may be
// done: the files in it that the item owns, and a field's boundary and zone folders of
// its name with theirs.
bool FinishInsideInternally(const SStoredRename &rename)
{
    bool whole = TRenameJournal::RenameNamedFiles(rename.to, rename.oldName, rename.newName, true);
    if (rename.kind != TVerdaController::FieldPath)
        return whole;
    for (const QString &folder : {TSystemSettings::BoundariesFolder, TSystemSettings::ZonesFolder}) {
        const QString inside = rename.to + "/" + Component(folder);
        if (IsFolder(inside + "/" + rename.oldName) && !IsFolder(inside + "/" + rename.newName))
            whole = TVerdaController::RenameDataFolder(inside, rename.newName, rename.oldName) && whole;
        else if (IsFolder(inside + "/" + rename.newName))
            whole = TRenameJournal::RenameNamedFiles(inside + "/" + rename.newName, rename.oldName, rename.newName,
                                                     true)
                && whole;
    }
    return whole;
}

// Takes an internal item's rename back as TakeBackOnStick does; follow moves what named the
// item's paths back with it.
bool TakeBackInternally(const SStoredRename &rename, const std::function<void(const SStoredRename &)> &follow)
{
    const SStoredRename back = TRenameJournal::Reversed(rename);
    if (!TRenameJournal::Begin(back))
        return false;
    const QString parent = WithoutLastComponent(back.from);
    if (!IsFolder(back.from) || IsFolder(back.to) || !QDir(parent).rename(back.oldName, back.newName)) {
        TRenameJournal::Begin(rename);
        return false;
    }
    const bool whole = TMediumSync::SyncFolder(parent) && FinishInsideInternally(back);
    follow(back);
    return whole && TRenameJournal::End();
}

void LogRename(const QString &text)
{
    LogFiltered(16, 0, 1, 8, text, QStringLiteral("FinishInterruptedRename"));
}

} // namespace

QVariant TVerdaController::ParamOnDrive(EParamID id, const QString &root, const QString &path, QString *refusal)
{
    QString reason;
    QByteArray bytes;
    QVariant value;
    // Looked at in a copy of the console's own: the settings reader takes a file by its path.
    if (ConfigManager && TDriveReader::ReadAllBelow(root, path, TFileSystemHelper::SettingsFileBound, bytes, reason)) {
        QTemporaryFile copy;
        if (copy.open() && copy.write(bytes) == bytes.size() && copy.flush())
            value = ConfigManager->GetParamFromFile(id, copy.fileName());
    }
    if (refusal)
        *refusal = reason;
    return value;
}

bool TVerdaController::DeleteDataFolder(const QString &folderPath)
{
    const QString path = AbsoluteItemPath(folderPath);
    const QString stick = StickOf(path);
    if (!stick.isEmpty()) {
        // On the stick, through its walk: a link there goes as a link, and nothing it
        // points to is touched. A self-propelled sprayer takes its implement with it.
        const QString name = LastComponent(path);
        const QString parent = WithoutLastComponent(path);
        const bool sprayer = LastComponent(parent) == Component(TSystemSettings::VehiclesFolder)
            && ParamOnDrive(VehicleTypeParam, stick, path + "/" + name + TSystemSettings::IniExtension).toInt()
                == SelfPropelledSprayerVehicle;
        if (!TFileSystemHelper::RemoveTreeBelow(stick, path))
            return false;
        return !sprayer
            || TFileSystemHelper::RemoveTreeBelow(
                stick, WithoutLastComponent(parent) + "/" + Component(TSystemSettings::ImplementsFolder) + "/" + name);
    }
    const QFileInfo folder(path);
    // A link to a folder is removed as a link: the factory templates are links into the
    // system's own folders, which must survive.
    if (folder.isSymLink())
        return QFile::remove(folder.absoluteFilePath());
    if (!folder.isDir())
        return true;
    const QString name = LastComponent(path);
    const QString parent = WithoutLastComponent(path);
    const QString parentName = LastComponent(parent);

    bool sprayer = false;
    if (parentName == Component(TSystemSettings::VehiclesFolder) && ConfigManager) {
        const QString profile = path + "/" + name + TSystemSettings::IniExtension;
        sprayer = ConfigManager->GetParamFromFile(VehicleTypeParam, profile).toInt() == SelfPropelledSprayerVehicle;
    }

    // System entries include links whose target is gone, which would keep the folder.
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? DeleteDataFolder(entry.absoluteFilePath())
                                                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    if (!QDir(parent).rmdir(name))
        return false;

    if (sprayer) {
        const QString implement =
            WithoutLastComponent(parent) + "/" + Component(TSystemSettings::ImplementsFolder) + "/" + name;
        if (!DeleteDataFolder(implement))
            return false;
    }

    const int kind = GetDataPathType(path);
    const bool self = IsActiveDataPath(path, true);
    const bool up = IsActiveDataPath(parent, true);
    if (BoundaryControllerPtr
        && (((kind == ClientPath || kind == FarmPath) && self) || (kind == FieldPath && !self && up)))
        BoundaryControllerPtr->ClearInactiveBoundaries();
    return true;
}

bool TVerdaController::NameExists(const QString &name, int kind)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QString field = drive + TSystemSettingsProxy().GetCFFPath();
    QString tested;
    switch (kind) {
    case 0:
        tested = field + TSystemSettings::JobsFolder + "/" + name;
        break;
    case 1:
    case 2: {
        QString folder;
        switch (GetCurrentGuidanceMode()) {
        case 0:
            folder = TSystemSettings::ABLinesFolder;
            break;
        case 1:
            // The adaptive curve's second variant has no folder of its own.
            if (kind == 1)
                folder = TSystemSettings::CurvesFolder;
            break;
        case 2:
            folder = TSystemSettings::CurvesFolder;
            break;
        case 3:
            folder = TSystemSettings::PivotsFolder;
            break;
        case 4:
            folder = TSystemSettings::OptimalLinesFolder;
            break;
        case 5:
            folder = TSystemSettings::ProjectLinesFolder;
            break;
        default:
            break;
        }
        tested = folder.isEmpty() ? field : field + folder + "/" + name;
        break;
    }
    case 3:
    case 4:
        tested = drive + TSystemSettings::VehiclesFolder + "/" + name;
        break;
    case 5:
    case 6:
    case 7:
        tested = drive + TSystemSettings::ImplementsFolder + "/" + name;
        break;
    case 10:
        return false;
    default:
        tested = field;
        break;
    }
    return QFileInfo::exists(tested);
}

bool TVerdaController::ValidateNewName(const QString &name, int kind, QString *message)
{
    if (!TFileSystemHelper::IsValidFileName(name)) {
        if (message)
            *message = TFileSystemHelper::GetInvalidFileNameErrorMessage();
        return false;
    }
    if (!NameExists(name, kind))
        return true;
    if (message)
        *message = tr("'%1' already exists. Please enter a unique name.").arg(name);
    return false;
}

QString TVerdaController::MakeUniqueFilePath(const QString &folder, const QString &name, const QString &extension)
{
    QString candidate = folder + "/" + name + extension;
    for (int counter = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++counter)
        candidate = folder + "/" + name + QString::asprintf("_%.2i", counter) + extension;
    return candidate;
}

namespace {

// An internal item's rename: the journal, the folder, the files in it and a field's
// boundary (and, for the field in use, zone) folders. follow moves what names the item's
// paths, once the folder has moved: nothing may write under a name that is gone. A later
// step that fails takes the rename back.
ERenamed RenameInternally(const SStoredRename &rename, bool activeField,
                          const std::function<void(const SStoredRename &)> &follow)
{
    if (rename.oldName == rename.newName)
        return ERenamed::Done;
    // Without its journal on the medium a cut could leave the settings naming a folder
    // that is gone: the rename is refused.
    if (!TRenameJournal::Begin(rename))
        return ERenamed::Refused;
    const QString parent = WithoutLastComponent(rename.from);
    bool whole = TVerdaController::RenameDataFolder(parent, rename.newName, rename.oldName);
    if (!whole && (IsFolder(rename.from) || !IsFolder(rename.to))) {
        TRenameJournal::End();
        return ERenamed::Refused;
    }
    if (rename.kind == TVerdaController::FieldPath) {
        QStringList folders {TSystemSettings::BoundariesFolder};
        if (activeField)
            folders << TSystemSettings::ZonesFolder;
        for (const QString &folder : qAsConst(folders)) {
            const QString inside = rename.to + "/" + Component(folder);
            if (whole && IsFolder(inside))
                whole = TVerdaController::RenameDataFolder(inside, rename.newName, rename.oldName);
        }
    }
    follow(rename);
    if (whole && TRenameJournal::End())
        return ERenamed::Done;
    return TakeBackInternally(rename, follow) ? ERenamed::Undone : ERenamed::Unfinished;
}

// The reason key of a rename that did not end whole under its new name.
QString RenameReason(ERenamed renamed)
{
    switch (renamed) {
    case ERenamed::Undone:
        return TRenameJournal::UndoneReason;
    case ERenamed::Unfinished:
        return TRenameJournal::UnfinishedReason;
    default:
        return QString();
    }
}

} // namespace

bool TVerdaController::RenameDataItem(const QString &itemPath, const QString &newName, QString *reason)
{
    const QString path = AbsoluteItemPath(itemPath);
    QString localReason;
    if (!reason)
        reason = &localReason;
    const int kind = GetDataPathType(path);
    const QString oldName = LastComponent(path);
    const QString parent = WithoutLastComponent(path);
    const SStoredRename rename {kind, path, parent + "/" + newName, oldName, newName};

    if (!IsFolder(path)) {
        reason->clear();
        return false;
    }
    // The new name becomes a path component: nothing else may reach the file system.
    if (!TFileSystemHelper::IsValidFileName(newName)) {
        reason->clear();
        return false;
    }
    if (kind == ProjectLinesPath && m_controlledTrafficManager && m_controlledTrafficManager->m_Busy) {
        *reason = TSystemSettings::ProjectLinesFolder;
        return false;
    }

    // Every name the rename would give is checked before its first step: a file left
    // with the old name would no longer belong to the item.
    const QString stick = StickOf(path);
    if (!TRenameJournal::NewNamesFit(stick.isEmpty() ? InternalRoot() : stick, rename)) {
        *reason = TRenameJournal::NameTooLongReason;
        return false;
    }

    // An item on the stick is never in use; its folder is renamed through the stick's walk.
    if (!stick.isEmpty()) {
        const ERenamed renamed = RenameOnStick(stick, rename);
        *reason = RenameReason(renamed);
        return renamed == ERenamed::Done;
    }

    if (!IsActiveDataPath(path, true)) {
        const ERenamed renamed = RenameInternally(
            rename, false, [this](const SStoredRename &moved) { FollowRenamedFolder(moved, false); });
        if (renamed != ERenamed::Done) {
            if (renamed != ERenamed::Refused)
                *reason = RenameReason(renamed);
            return false;
        }
        if (kind == FieldPath && BoundaryControllerPtr)
            BoundaryControllerPtr->ClearInactiveBoundaries();
        return true;
    }

    const auto refuse = [reason](const QString &key) {
        *reason = key;
        return false;
    };
    QString recording;
    switch (kind) {
    case CurvePath:
        if (IsSteeringRecording())
            return refuse(TSystemSettings::CurvesFolder);
        StoreCurve(true);
        break;
    case JobPath:
        if (CheckMasterSwitchOn())
            return refuse(TSystemSettings::JobsFolder);
        StoreJob(true);
        if (ConfigManager)
            ConfigManager->StoreProfile(TConfigManager::JobProfile);
        break;
    case VehiclePath:
        if (ConfigManager)
            ConfigManager->StoreProfile(TConfigManager::VehicleProfile);
        break;
    case ImplementPath:
        if (ConfigManager)
            ConfigManager->StoreProfile(TConfigManager::ImplementProfile);
        break;
    case ClientPath:
    case FarmPath:
    case FieldPath:
        if (GetActiveRecording(recording))
            return refuse(recording);
        StoreActiveData();
        if (ConfigManager)
            ConfigManager->StoreProfile(TConfigManager::JobProfile);
        break;
    case BoundaryPath:
        return false;
    case OptimalLinesPath:
        if (IsSteeringRecording())
            return refuse(TSystemSettings::OptimalLinesFolder);
        break;
    default:
        break;
    }

    const bool activeField = kind == ClientPath || kind == FarmPath || kind == FieldPath;
    // A boundary save asked for before the rename writes into the field's folder by its old
    // path, off this thread: it is done first, or it would make the old folder anew.
    if (activeField && BoundaryControllerPtr)
        BoundaryControllerPtr->WaitForSaves();
    const ERenamed renamed = RenameInternally(
        rename, activeField, [this, activeField](const SStoredRename &moved) { FollowRenamedFolder(moved, activeField); });
    // Refused before its first step, the item is still in use under its old name.
    if (renamed == ERenamed::Refused) {
        reason->clear();
        return false;
    }

    // The settings and parameters named the item's path in the rename's steps already (the
    // new one, or the old one again when the rename was taken back): what is in use is
    // taken up again from there.
    const QString current = renamed == ERenamed::Undone ? rename.oldName : rename.newName;
    switch (kind) {
    case CurvePath:
        RestoreCurve();
        break;
    case JobPath:
        RestoreJob(false);
        break;
    case VehiclePath:
        AttachVehicleProfile();
        break;
    case ImplementPath:
        // In use by its parameter alone, it is the active one of the settings from now on.
        if (TSystemSettingsProxy().GetActiveImplement() != current)
            TSystemSettingsProxy().SetActiveImplement(current);
        SetUpActiveImplement();
        break;
    case ClientPath:
    case FarmPath:
    case FieldPath:
        ReloadField();
        break;
    case OptimalLinesPath:
    case ProjectLinesPath:
        RestoreGuidanceShapefile(ShapefileAskStatus);
        break;
    default:
        break;
    }
    *reason = RenameReason(renamed);
    return renamed == ERenamed::Done;
}

bool TVerdaController::RenameStoredFolder(const SStoredRename &rename, bool activeField)
{
    if (activeField && BoundaryControllerPtr)
        BoundaryControllerPtr->WaitForSaves();
    return RenameInternally(rename, activeField,
                            [this, activeField](const SStoredRename &moved) { FollowRenamedFolder(moved, activeField); })
        == ERenamed::Done;
}

void TVerdaController::FollowRenamedFolder(const SStoredRename &rename, bool activeField)
{
    // The profiles bound to files that moved are bound again before any parameter is
    // set: a write to a profile at its old path would make the old folders anew.
    if (ConfigManager) {
        for (int profile : {TConfigManager::ImplementProfile, TConfigManager::VehicleProfile,
                            TConfigManager::JobProfile, TConfigManager::FieldProfile}) {
            const QString bound = ConfigManager->GetProfilePath(profile);
            const QString moved = TRenameJournal::Renamed(bound, rename);
            if (moved != bound)
                ConfigManager->SetProfilePath(profile, moved);
        }
    }
    TRenameJournal::FollowInSettings(rename);
    // So does the active field's boundary store: the field's reload after the rename takes
    // its boundaries up again only later, and a save meanwhile (the job's task) would go
    // to the old folder.
    if (BoundaryControllerPtr) {
        const QString folder = BoundaryControllerPtr->GetFieldFolder();
        const QString moved = TRenameJournal::Renamed(folder, rename);
        if (!folder.isEmpty() && moved != folder)
            BoundaryControllerPtr->FollowFieldFolder(moved);
    }
    if (rename.kind == ImplementPath && ParamText(ActiveImplementNameParam) == rename.oldName)
        ConsoleSetParam(ActiveImplementNameParam, rename.newName);
    if (!activeField)
        return;
    const EParamID id = rename.kind == ClientPath ? ActiveClientParam
                      : rename.kind == FarmPath   ? ActiveFarmParam
                      : rename.kind == FieldPath  ? ActiveFieldParam
                                                  : EParamID(0);
    if (id != EParamID(0) && ParamText(id) == rename.oldName)
        ConsoleSetParam(id, rename.newName);
}

void TVerdaController::FinishInterruptedRename()
{
    // The stick's own journal, when the stick is in at the start.
    FinishInterruptedStickRename();
    SStoredRename rename;
    const bool journalled = TRenameJournal::Exists();
    if (!TRenameJournal::Pending(rename)) {
        // A journal that names no rename of a stored item goes, and the log says why.
        if (journalled)
            LogRename(QStringLiteral("Interrupted rename dropped: its journal names no stored item: ") + rename.from);
        TRenameJournal::End();
        return;
    }
    if (IsFolder(rename.from) || !IsFolder(rename.to)) {
        LogRename(QStringLiteral("Interrupted rename dropped: ") + rename.from
                  + (IsFolder(rename.from) ? QStringLiteral(": the folder was never renamed")
                                           : QStringLiteral(": its new folder is missing")));
        TRenameJournal::End();
        return;
    }
    // The active field lay in the renamed folder when the settings name a path in it, as
    // they did before the cut or as far as they had followed it.
    const QString field = QDir::cleanPath(TSystemSettingsProxy().GetActiveFieldPath());
    const auto inside = [&field](const QString &folder) {
        return !field.isEmpty() && field.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
    };
    const bool activeField = inside(rename.from) || inside(rename.to);
    const auto follow = [this, activeField](const SStoredRename &moved) { FollowRenamedFolder(moved, activeField); };
    const bool whole = FinishInsideInternally(rename);
    follow(rename);
    if (whole && TRenameJournal::End()) {
        LogRename(QStringLiteral("Interrupted rename finished: ") + rename.from + " -> " + rename.to);
        return;
    }
    // A rename that cannot be finished (a file that cannot take the new name) is taken
    // back whole; one that can be neither keeps its journal for the next start.
    if (TakeBackInternally(rename, follow))
        LogRename(QStringLiteral("Interrupted rename taken back: ") + rename.from + " -> " + rename.to
                  + QStringLiteral(": the files in it cannot all take the new name"));
    else
        LogRename(QStringLiteral("Interrupted rename not finished: ") + rename.from + " -> " + rename.to
                  + QStringLiteral(": it can be neither finished nor taken back; the next start tries again"));
}

void TVerdaController::ClearLeftExports(const QString &root)
{
    QThreadPool::globalInstance()->start([root] { TFileSystemHelper::TStaging::RemoveLeftBehind(root, root); });
}

void TVerdaController::FinishInterruptedStickRename()
{
    const QString stick = USBRoot();
    if (stick.isEmpty() || !TRenameJournal::Exists(stick))
        return;
    // A folder of the journal's name is the farmer's, no journal: it stays, and the log
    // says so once, not at every plug.
    if (IsFolderBelow(stick, TRenameJournal::FilePath(stick))) {
        static QMutex toldLock;
        static QString told;
        QMutexLocker locker(&toldLock);
        if (told != stick)
            LogRename(QStringLiteral("A folder on the USB drive has the rename journal's name; it is no journal and "
                                     "is left as it is: ")
                      + TRenameJournal::FilePath(stick));
        told = stick;
        return;
    }
    // Whatever the journal names, it is followed only below the stick and never through a
    // link; one that names nothing to finish goes, and the log says why.
    const auto drop = [&stick](const QString &why) {
        LogRename(QStringLiteral("Interrupted rename on the USB drive dropped: ") + why);
        TRenameJournal::End(stick);
    };
    SStoredRename rename;
    QString refusal;
    if (!TRenameJournal::Pending(rename, stick, &refusal)) {
        drop(refusal.isEmpty() ? QStringLiteral("its journal names no stored item on the drive: ") + rename.from
                               : refusal);
        return;
    }
    if (TFileSystemHelper::ExistsBelow(stick, rename.from)) {
        drop(rename.from + QStringLiteral(": the folder was never renamed"));
        return;
    }
    if (!IsFolderBelow(stick, rename.to)) {
        drop(rename.from + QStringLiteral(": its new folder is missing"));
        return;
    }
    const QString names = rename.from + " -> " + rename.to;
    if (RenameInsideOnStick(stick, rename, true) && TRenameJournal::End(stick)) {
        LogRename(QStringLiteral("Interrupted rename on the USB drive finished: ") + names);
        return;
    }
    // Dropped, the journal would leave the item's files under two names for good.
    if (TakeBackOnStick(stick, rename))
        LogRename(QStringLiteral("Interrupted rename on the USB drive taken back: ") + names
                  + QStringLiteral(": the files in it cannot all take the new name ") + rename.newName);
    else
        LogRename(QStringLiteral("Interrupted rename on the USB drive not finished: ") + names
                  + QStringLiteral(": it can be neither finished nor taken back; the next mount tries again"));
}

bool TVerdaController::RenameDataFolder(const QString &parent, const QString &newName, const QString &oldName)
{
    if (!IsFolder(parent))
        return true;
    // Renaming onto itself would first remove the folder if it were empty.
    if (newName == oldName)
        return true;
    const QString newPath = parent + "/" + newName;
    const QString oldPath = parent + "/" + oldName;
    if (IsFolder(newPath))
        QDir(parent).rmdir(newName);
    if (!IsFolder(oldPath))
        return true;
    if (!QDir(parent).rename(oldName, newName))
        return false;
    // The new name is found after a power cut only once the parent's entries are on the
    // medium; so are the files renamed in it.
    return TMediumSync::SyncFolder(parent) && TRenameJournal::RenameNamedFiles(newPath, oldName, newName);
}

// --- Profile binding, migration and housekeeping --------------------------------------

void TVerdaController::AttachVehicleProfile()
{
    TSystemSettingsProxy settings;
    const QString path = settings.GetActiveVehiclePath();
    TGlobalVehImplementState().ResetPositionState();
    if (ConfigManager)
        ConfigManager->SetProfilePath(TConfigManager::VehicleProfile, path);
    // The default vehicle keeps no folder of its own on the internal drive.
    if (settings.GetActiveVehicle() == TSystemSettings::DefaultVehicleProfile)
        DeleteDataFolder(TSystemSettings::GetInternalDrivePath() + TSystemSettings::VehiclesFolder + "/"
                         + TSystemSettings::DefaultVehicleProfile);
}

void TVerdaController::MigrateSPSprayerImplements()
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    const QDir vehicles(drive + TSystemSettings::VehiclesFolder);
    const QDir implements(drive + TSystemSettings::ImplementsFolder);
    if (drive.isEmpty() || !vehicles.isReadable() || !implements.isReadable() || !ConfigManager)
        return;
    for (const QString &name : vehicles.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QString ini = name + TSystemSettings::IniExtension;
        const QDir vehicle(vehicles.filePath(name));
        if (!vehicle.exists(ini) || vehicle.exists(TSystemSettings::SPSprayerImplementFileName))
            continue;
        if (ConfigManager->GetParamFromFile(VehicleTypeParam, vehicle.filePath(ini)).toInt()
            != SelfPropelledSprayerVehicle)
            continue;
        const QString implementFolder = implements.filePath(name);
        const QString implementFile = implementFolder + "/" + ini;
        if (!QFileInfo(implementFile).isFile())
            continue;
        // The implement folder goes only once its profile has moved and the move is on the
        // medium: a failed move, or one a power cut takes back, must not lose the profile.
        if (!QFile::rename(implementFile, vehicle.filePath(TSystemSettings::SPSprayerImplementFileName))
            || !TMediumSync::SyncFolder(vehicle.path()))
            continue;
        TFileSystemHelper::DeleteDirGeneric(implementFolder, true, true);
    }
}

namespace {

bool HoldsSubFolder(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

bool TVerdaController::HasInternalFolderFiles()
{
    return HoldsSubFolder(TSystemSettings::GetInternalDrivePath() + TSystemSettings::FactoryImplementsPartBFolder);
}

bool TVerdaController::HasFactoryImplements()
{
    return HoldsSubFolder(TSystemSettings::GetInternalDrivePath() + TSystemSettings::FactoryImplementsFolder);
}

QDir TVerdaController::GetCrashReportsDir()
{
    return QDir(QDir(TSystemSettings::GetInternalDrivePath()).absoluteFilePath(TSystemSettings::CrashReportsFolder));
}

