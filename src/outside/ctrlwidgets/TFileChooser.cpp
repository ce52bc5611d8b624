#include "TFileChooser.h"

#include "TFileCopyTask.h"
#include "TFileCopyTaskPopup.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

const QColor LocalFileListColor(58, 64, 72);
const QColor USBFileListButtonColor(40, 70, 110);

namespace {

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

TFileChooser::~TFileChooser()
{
    // The task may be at work in its thread: it goes once that thread is done with it.
    if (m_CopyTask) {
        m_CopyTask->Stop();
        m_CopyTask->deleteLater();
    }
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

    // The copies run in the task's thread once the owner moved it there; the reports come
    // back queued either way, so that an import always ends after Import returned.
    m_CopyTask = new TFileCopyTask(TFileCopyTask::OverwriteAll);
    // Over the whole window the chooser is part of, not within the chooser's list.
    m_CopyPopup = new TFileCopyTaskPopup(window(), m_CopyTask);
    m_CopyPopup->Setup();
    m_CopyPopup->SetUsingFileExistsDialog(false, false);
    m_CopyPopup->SetTitle(tr("Copying from USB"));
    m_CopyPopup->hide();
    connect(m_CopyTask, &TFileCopyTask::Progress, this, &TFileChooser::OnCopyProgress, Qt::QueuedConnection);
    connect(m_CopyTask, &TFileCopyTask::Refused, this, [this](QFileInfo, QString reason) { m_Refusal = reason; },
            Qt::QueuedConnection);
    connect(m_CopyTask, &TFileCopyTask::State, this, [this](int state, QFileInfo) { OnCopyState(state); },
            Qt::QueuedConnection);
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

bool TFileChooser::MakeJob(const QFileInfo &source, const QString &targetFolder, const QStringList &companions,
                           SCopyJob &job) const
{
    // Looked at, as walked by the task, from the drive's own folder and into the internal
    // drive's, never through a link on either side.
    const QString drive = m_FileImporter ? m_FileImporter->GetDrive() : QString();
    if (source.isSymLink() || !source.exists() || drive.isEmpty()
        || !TFileSystemHelper::NoLinkBelow(drive, source.absoluteFilePath()))
        return false;
    if (source.isDir()) {
        job.name = source.fileName();
        if (!TFileSystemHelper::IsValidFileName(job.name))
            return false;
        job.files = {source};
        job.sourceFolder = source.absolutePath();
        job.destination = targetFolder;
        job.copy = targetFolder + QLatin1Char('/') + job.name;
    } else {
        job.name = source.completeBaseName();
        if (!TFileSystemHelper::IsValidFileName(job.name))
            return false;
        job.files = {source};
        for (const QString &extension : companions) {
            const QFileInfo companion(source.dir().filePath(job.name + extension));
            if (TFileSystemHelper::PlainFileBelow(drive, companion.absoluteFilePath()))
                job.files.append(companion);
        }
        job.sourceFolder = source.absolutePath();
        job.copy = targetFolder + QLatin1Char('/') + job.name;
        job.destination = job.copy;
    }
    // The task works its entries from the last: the chosen file goes first, its companions
    // after it.
    std::reverse(job.files.begin(), job.files.end());
    job.existed = QFileInfo::exists(job.copy);
    job.expected = TFileCopyTask::CountFiles(job.files, 0, drive);
    return job.expected > 0;
}

bool TFileChooser::Import(const QStringList &companionExtensions, qint64 room)
{
    if (IsImporting())
        return false;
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

    QList<SCopyJob> jobs;
    for (const QString &item : GetFileImporterSelectedList()) {
        QFileInfo source;
        const int row = [&] {
            for (int r = 0; r < m_FileImporter->GetItemCount(); ++r) {
                if (m_FileImporter->GetItemText(r) == item)
                    return r;
            }
            return -1;
        }();
        SCopyJob job;
        // An entry that cannot be copied at all leaves the import incomplete, the rest
        // copied all the same.
        if (!m_FileImporter->GetFileInfo(row, source) || !MakeJob(source, target, companionExtensions, job))
            job = SCopyJob();
        jobs.append(job);
    }
    names.append(QString());
    names.append(QString());
    names.append(QString());
    m_FieldNames = names;
    m_ImportingProfiles = false;
    return StartImport(jobs, room);
}

bool TFileChooser::StartImport(const QList<SCopyJob> &jobs, qint64 room)
{
    bool any = false;
    for (const SCopyJob &job : jobs)
        any = any || !job.files.isEmpty();
    if (!any || !m_CopyTask)
        return false;
    m_Jobs = jobs;
    m_Room = room;
    m_CopiedNames.clear();
    m_Incomplete = false;
    StartJob();
    return true;
}

void TFileChooser::StartJob()
{
    // Entries that cannot be copied at all are passed over.
    while (!m_Jobs.isEmpty() && m_Jobs.first().files.isEmpty()) {
        m_Incomplete = true;
        m_Jobs.removeFirst();
    }
    if (m_Jobs.isEmpty()) {
        FinishImport();
        return;
    }
    const SCopyJob &job = m_Jobs.first();
    m_FilesCopied = 0;
    m_CopyTask->SetFileExistAction(TFileCopyTask::OverwriteAll);
    m_CopyTask->CopyFilesBelow(job.files, m_FileImporter->GetDrive(), job.sourceFolder,
                               TSystemSettings::GetInternalDrivePath(), job.destination, 0, m_Room);
    if (!m_CopyPopup->isVisible())
        m_CopyPopup->ShowWindow(false);
}

void TFileChooser::OnCopyProgress(int, int copied, int)
{
    m_FilesCopied = copied;
}

void TFileChooser::OnCopyState(int state)
{
    if (m_Jobs.isEmpty() || (state != TFileCopyTask::CopyFinished && state != TFileCopyTask::CopyFailed))
        return;
    const SCopyJob job = m_Jobs.takeFirst();
    if (!m_Refusal.isEmpty()) {
        // An entry of which a file was refused is not left in part, unless it was there
        // before: what the operator had stays. Nothing after it is copied.
        if (!job.existed)
            TFileSystemHelper::DeleteDirGeneric(job.copy, true, true);
        m_Jobs.clear();
        m_Incomplete = true;
        FinishImport();
        return;
    }
    if (m_FilesCopied < job.expected)
        m_Incomplete = true;
    else
        m_CopiedNames.append(job.name);
    // What the copy took of the room is the room's no longer.
    if (m_Room >= 0) {
        m_Room = qMax<qint64>(m_Room - TFileSystemHelper::FolderBytes(job.copy), 0);
    }
    StartJob();
}

void TFileChooser::FinishImport()
{
    m_CopyPopup->HideWindow();
    const bool complete = !m_Incomplete && !m_CopiedNames.isEmpty();
    if (complete) {
        if (m_ImportingProfiles) {
            ShowView(false);
            RefreshList();
            SelectItem(m_CopiedNames.first(), true);
        } else {
            SelectEntry(m_FieldNames.value(0), m_FieldNames.value(1), m_FieldNames.value(2), m_CopiedNames.first());
        }
        emit ImportComplete();
    }
    emit ImportFinished(complete);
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
    QList<SCopyJob> jobs;
    for (int row : m_FileImporter->GetSelectedRows()) {
        QFileInfo source;
        SCopyJob job;
        if (!m_FileImporter->GetFileInfo(row, source) || !source.isDir() || !MakeJob(source, target, {}, job))
            return false;
        jobs.append(job);
    }
    m_ImportingProfiles = true;
    return StartImport(jobs, room);
}
