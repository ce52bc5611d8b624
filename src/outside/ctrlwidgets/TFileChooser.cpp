#include "TFileChooser.h"

#include "TFileSystemHelper.h"
#include "TMessageDialog.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

const QColor LocalFileListColor(58, 64, 72);
const QColor USBFileListButtonColor(40, 70, 110);

namespace {

// The bytes of the files below folder, as copied.
qint64 FolderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

// What a copy of bytes leaves of room; never below nothing, as a negative room is none.
void Take(qint64 &room, qint64 bytes)
{
    if (room >= 0)
        room = qMax<qint64>(room - bytes, 0);
}

// An entry of which a file was refused is not left in part, unless it was there before:
// what the operator had stays.
void DropRefused(const QString &copy, bool existed, const QString &refusal)
{
    if (!refusal.isEmpty() && !existed)
        TFileSystemHelper::DeleteDirGeneric(copy, true, true);
}

// The refused file and its size, told the operator.
void ShowRefusal(const QString &refusal)
{
    auto *refused = new TMessageDialog(nullptr, QCoreApplication::translate("TFileChooser", "Copy Failed"), refusal,
                                       TMessageDialog::OkDialog, true, QPixmap());
    refused->setObjectName(QStringLiteral("FileCopyFailed"));
    refused->ShowWindow(false);
}

// The client, farm and field of a client/farm/field path ("Clients/a/b/c/"), as far as
// it names them.
QStringList FieldNames(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first() == TSystemSettings::ClientsFolder)
        parts.removeFirst();
    return parts.mid(0, 3);
}

} // namespace

TFileChooser::TFileChooser(QWidget *parent, const QString &folder)
    : TFileListControl(parent, TSystemSettings::ClientsFolder)
    , m_EntryFolder(folder)
{
}

void TFileChooser::Setup()
{
    if (m_SecondPanel)
        return;
    m_Heading = new QLabel(this);
    m_Heading->setObjectName(QStringLiteral("Heading"));
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, m_Heading);
    // The panel belongs to the chooser, wherever the owner's layout puts it.
    m_SecondPanel = new QWidget(parentWidget());
    m_SecondPanel->setObjectName(QStringLiteral("USBPanel"));
    auto *panel = new QVBoxLayout(m_SecondPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_FileImporter = new TFileListControl(m_SecondPanel, TSystemSettings::ClientsFolder);
    panel->addWidget(m_FileImporter);
    connect(this, &QObject::destroyed, m_SecondPanel, &QObject::deleteLater);
    SetFolder(m_EntryFolder, true, m_Levels);
}

void TFileChooser::SetButtonBlankArea(int pixels)
{
    m_BlankArea = pixels;
    GetList()->setSpacing(qMax(pixels / 2, 0));
}

void TFileChooser::ShowView(bool usb)
{
    m_USB = usb;
    GetList()->setVisible(!usb);
    if (m_SecondPanel)
        m_SecondPanel->setVisible(usb);
    if (usb && m_FileImporter) {
        const QString drive = TSystemSettings::GetExternalDrivePath();
        m_FileImporter->SetDrive(QFileInfo(drive).isDir() ? drive : QString());
    }
}

void TFileChooser::OnUSB()
{
    ShowView(!m_USB);
}

QStringList TFileChooser::GetFileImporterSelectedList() const
{
    return m_FileImporter ? m_FileImporter->GetSelectedItems() : QStringList();
}

TFileListControl *TFileChooser::GetShownList()
{
    return m_USB && m_FileImporter ? m_FileImporter : static_cast<TFileListControl *>(this);
}

void TFileChooser::SetUSBColor(const QColor &color)
{
    m_USBColor = color;
    if (m_FileImporter)
        m_FileImporter->SetButtonsBackground(color);
}

void TFileChooser::SetFolder(const QString &folder, bool fromTop, int levels)
{
    m_EntryFolder = folder;
    m_Levels = levels;
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (fromTop || GetDrive() != drive)
        SetDrive(drive);
    SetLevels(folder, levels);
    if (m_FileImporter) {
        m_FileImporter->SetHomeMode(false);
        m_FileImporter->SetFileFilter(false, QString());
        m_FileImporter->SetLevels(folder, levels);
    }
    ShowView(false);
}

void TFileChooser::SetHeading(const QString &heading)
{
    if (m_Heading)
        m_Heading->setText(heading);
}

QString TFileChooser::GetHeading() const
{
    return m_Heading ? m_Heading->text() : QString();
}

void TFileChooser::SetActiveEntry(const QString &entry)
{
    m_ActiveEntry = entry;
    ListRefreshed();
}

void TFileChooser::ListRefreshed()
{
    const bool entries = GetLevel() >= GetLevelCount();
    for (int row = 0; row < GetList()->count(); ++row) {
        QListWidgetItem *item = GetList()->item(row);
        QFont font = item->font();
        font.setBold(entries && !m_ActiveEntry.isEmpty() && item->text() == m_ActiveEntry);
        item->setFont(font);
    }
}

bool TFileChooser::CheckSelection() const
{
    QFileInfo info;
    return GetFileInfo(GetSelectedRow(), info);
}

void TFileChooser::HandleFailedSelection()
{
    RefreshList();
    ClearSelection();
}

bool TFileChooser::CopyEntry(const QFileInfo &source, const QString &targetFolder, const QStringList &companions,
                             QString &copiedName, qint64 &room, QString &refusal) const
{
    if (source.isSymLink() || !source.exists())
        return false;
    // Walked from the drive's own folder and into the internal drive's, never through a
    // link on either side, and no larger than the room the caller gives.
    const QString drive = m_FileImporter->GetDrive();
    const QString internal = TSystemSettings::GetInternalDrivePath();
    if (source.isDir()) {
        copiedName = source.fileName();
        if (!TFileSystemHelper::IsValidFileName(copiedName))
            return false;
        const QString target = targetFolder + QLatin1Char('/') + copiedName;
        const bool existed = QFileInfo::exists(target);
        const bool copied
            = TFileSystemHelper::CopyDirBelow(drive, source.absoluteFilePath(), internal, target, room, &refusal);
        Take(room, FolderBytes(target));
        DropRefused(target, existed, refusal);
        return copied;
    }
    copiedName = source.completeBaseName();
    if (!TFileSystemHelper::IsValidFileName(copiedName))
        return false;
    const QString folder = targetFolder + QLatin1Char('/') + copiedName;
    const bool existed = QFileInfo::exists(folder);
    QStringList files {source.fileName()};
    for (const QString &extension : companions) {
        const QFileInfo companion(source.dir().filePath(copiedName + extension));
        if (companion.isFile() && !companion.isSymLink())
            files.append(companion.fileName());
    }
    bool copied = true;
    for (const QString &file : qAsConst(files)) {
        const QString target = folder + QLatin1Char('/') + file;
        const QString path = source.dir().filePath(file);
        if (!TFileSystemHelper::FileCopyBelow(drive, path, internal, target, TFileSystemHelper::CopyBound(path, room),
                                              &refusal)) {
            copied = false;
            if (!refusal.isEmpty())
                break;
            continue;
        }
        Take(room, QFileInfo(TFileSystemHelper::FileCopyLowerCaseDestFilename(target)).size());
    }
    DropRefused(folder, existed, refusal);
    return copied;
}

bool TFileChooser::Import(const QStringList &companionExtensions, qint64 room)
{
    m_Refusal.clear();
    if (!m_FileImporter)
        return false;
    if (!m_ProfileFolder.isEmpty())
        return ImportProfiles(room);
    // Where the copies go: the same client, farm and field as on the USB drive, or from
    // the drive's root the active field.
    QStringList names;
    if (m_FileImporter->IsHomeMode()) {
        names = FieldNames(TSystemSettingsProxy().GetCFFPath());
        if (names.size() < 3)
            return false;
    } else {
        if (m_FileImporter->GetLevel() < m_FileImporter->GetLevelCount())
            return false;
        names = m_FileImporter->GetPath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty())
        return false;
    QString target = QDir(drive).filePath(TSystemSettings::ClientsFolder);
    for (int level = 0; level < qMin(names.size(), m_Levels); ++level)
        target += QLatin1Char('/') + names[level];
    if (!m_EntryFolder.isEmpty())
        target += QLatin1Char('/') + m_EntryFolder;
    target = QDir::cleanPath(target);

    QStringList copiedNames;
    bool copied = true;
    for (const QString &item : GetFileImporterSelectedList()) {
        QFileInfo source;
        QString name;
        const int row = [&] {
            for (int r = 0; r < m_FileImporter->GetItemCount(); ++r) {
                if (m_FileImporter->GetItemText(r) == item)
                    return r;
            }
            return -1;
        }();
        if (!m_FileImporter->GetFileInfo(row, source) || !CopyEntry(source, target, companionExtensions, name, room, m_Refusal)) {
            copied = false;
            if (!m_Refusal.isEmpty())
                break;
            continue;
        }
        copiedNames.append(name);
    }
    if (!m_Refusal.isEmpty())
        ShowRefusal(m_Refusal);
    if (!copied || copiedNames.isEmpty())
        return false;
    names.append(QString());
    names.append(QString());
    names.append(QString());
    SelectEntry(names[0], names[1], names[2], copiedNames.first());
    emit ImportComplete();
    return true;
}

void TFileChooser::SetProfileFolder(const QString &folder)
{
    m_ProfileFolder = folder;
    if (folder.isEmpty()) {
        SetFolder(m_EntryFolder, true, m_Levels);
        return;
    }
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (GetDrive() != drive)
        SetDrive(drive);
    SetFolderView(folder, false, 0, false, true, true);
    if (m_FileImporter)
        m_FileImporter->SetFolderView(folder, false, 0, false, true, true);
    ShowView(false);
}

// Only whole profile folders of the importer's top level are copied, each under its own
// name, which must be a single folder name.
bool TFileChooser::ImportProfiles(qint64 room)
{
    const QString drive = TSystemSettings::GetInternalDrivePath();
    if (drive.isEmpty() || !m_FileImporter->IsTopLevel())
        return false;
    const QString target = QDir::cleanPath(QDir(drive).filePath(m_ProfileFolder));
    QStringList copiedNames;
    for (int row : m_FileImporter->GetSelectedRows()) {
        QFileInfo source;
        QString name;
        if (!m_FileImporter->GetFileInfo(row, source) || !source.isDir()
            || !CopyEntry(source, target, {}, name, room, m_Refusal)) {
            if (!m_Refusal.isEmpty())
                ShowRefusal(m_Refusal);
            return false;
        }
        copiedNames.append(name);
    }
    if (copiedNames.isEmpty())
        return false;
    ShowView(false);
    RefreshList();
    SelectItem(copiedNames.first(), true);
    emit ImportComplete();
    return true;
}
