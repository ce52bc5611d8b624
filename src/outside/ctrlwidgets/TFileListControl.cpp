#include "TFileListControl.h"

#include "TFileSystemHelper.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QLayout>
#include <QListWidget>

#include <unistd.h>

namespace {

// A name listed in a folder: no separators, no way out through "..".
bool IsPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// The console's own drive, whose links are its own (the factory templates are reached through
// them); the folders of a stick or a file server may be swapped for links to anywhere.
bool IsTheConsolesOwnDrive(const QString &drive)
{
    const QString internal = QDir::cleanPath(TSystemSettings::GetInternalDrivePath());
    const QString listed = QDir::cleanPath(drive);
    return !internal.isEmpty() && !listed.isEmpty()
        && (listed == internal || listed.startsWith(internal + QLatin1Char('/')));
}

} // namespace

TFileListControl::TFileListControl(QWidget *parent, const QString &folderName)
    : TListControl(parent, folderName)
    , m_Folder(folderName)
{
}

void TFileListControl::SetDrive(const QString &drivePath)
{
    m_Drive = drivePath;
    m_Path.clear();
    RefreshList();
    emit PathChanged();
}

void TFileListControl::SetNameFilters(const QStringList &filters)
{
    m_Filters = filters;
    RefreshList();
}

void TFileListControl::SetFileFilter(bool enabled, const QString &extension)
{
    SetNameFilters(enabled && !extension.isEmpty() ? QStringList(QLatin1Char('*') + extension) : QStringList());
}

QString TFileListControl::GetAbsolutePath() const
{
    if (m_Drive.isEmpty())
        return QString();
    QString path = m_Home ? m_Drive : QDir(m_Drive).filePath(m_Folder);
    if (!m_Path.isEmpty())
        path = QDir(path).filePath(m_Path);
    if (IsLevelMode() && GetLevel() >= m_Levels && !m_EntryFolder.isEmpty())
        path += QLatin1Char('/') + m_EntryFolder;
    return QDir::cleanPath(path);
}

int TFileListControl::GetLevel() const
{
    return m_Path.isEmpty() ? 0 : m_Path.count(QLatin1Char('/')) + 1;
}

bool TFileListControl::EnterFolder(const QString &name)
{
    if (!IsPlainName(name) || (IsLevelMode() && GetLevel() >= m_Levels))
        return false;
    const QDir current(GetAbsolutePath());
    // A folder of a stick swapped for a link to anywhere is not gone into.
    const QFileInfo entry(current.filePath(name));
    if (GetAbsolutePath().isEmpty() || (entry.isSymLink() && !IsTheConsolesOwnDrive(m_Drive)) || !entry.isDir())
        return false;
    m_Path = m_Path.isEmpty() ? name : m_Path + QLatin1Char('/') + name;
    RefreshList();
    emit PathChanged();
    return true;
}

bool TFileListControl::GoUp()
{
    if (m_Path.isEmpty())
        return false;
    const int slash = m_Path.lastIndexOf(QLatin1Char('/'));
    m_Path = slash < 0 ? QString() : m_Path.left(slash);
    RefreshList();
    emit PathChanged();
    return true;
}

void TFileListControl::RefreshList()
{
    QStringList entries;
    const QString path = GetAbsolutePath();
    // Listed from the drive's own folder down: a folder on the way that is a link (a stick's
    // folders may be swapped for links to anywhere) lists nothing, and linked entries are
    // left out.
    const bool own = IsTheConsolesOwnDrive(m_Drive);
    // The levels above the entries hold the client, farm and field folders only.
    const bool files = !IsLevelMode() || GetLevel() >= m_Levels;
    if (!path.isEmpty() && own) {
        const QDir folder(path);
        entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (files)
            entries += folder.entryList(m_Filters, QDir::Files, QDir::Name);
    } else if (!path.isEmpty()) {
        // Listed on the folder's descriptor, never by its path.
        QStringList folders;
        QStringList plain;
        TFileSystemHelper::ListBelow(m_Drive, path, folders, plain);
        entries = folders;
        if (files) {
            for (const QString &name : qAsConst(plain)) {
                if (m_Filters.isEmpty() || QDir::match(m_Filters, name))
                    entries.append(name);
            }
        }
    }
    SetItems(entries);
    ListRefreshed();
}

void TFileListControl::ReloadFromRoot()
{
    m_Path.clear();
    RefreshList();
    emit PathChanged();
}

void TFileListControl::SetLevels(const QString &entryFolder, int levels)
{
    m_EntryFolder = entryFolder;
    SetLevelCount(levels);
}

void TFileListControl::SetLevelCount(int levels)
{
    m_Levels = qMax(levels, 0);
    ReloadFromRoot();
}

void TFileListControl::SetHomeMode(bool home)
{
    if (home == m_Home)
        return;
    m_Home = home;
    ReloadFromRoot();
}

void TFileListControl::SetFolderView(const QString &folder, bool clientFarmField, int levels, bool unlimited,
                                     bool ownFolder, bool leaf)
{
    constexpr int FieldLevel = 3;
    m_Path.clear();
    if (clientFarmField) {
        m_Home = false;
        m_Folder = TSystemSettings::ClientsFolder;
        m_Levels = unlimited ? 0 : qMax(levels, 0);
        m_EntryFolder = unlimited || m_Levels >= FieldLevel ? folder : QString();
    } else {
        m_EntryFolder.clear();
        m_Levels = 0;
        m_Home = folder.isEmpty() || !(ownFolder || leaf);
        // Folder names of the field level carry a leading separator; below the drive they
        // name the same folder.
        if (!m_Home)
            m_Folder = folder.startsWith(QLatin1Char('/')) ? folder.mid(1) : folder;
    }
    ReloadFromRoot();
}

bool TFileListControl::IsFolderHighlighted() const
{
    if (IsLevelMode())
        return GetLevel() < m_Levels;
    QFileInfo info;
    return GetFileInfo(GetSelectedRow(), info) && info.isDir();
}

bool TFileListControl::EnterHighlightedFolder()
{
    return IsFolderHighlighted() && EnterFolder(GetSelectedItem());
}

bool TFileListControl::GetFileInfo(int row, QFileInfo &info) const
{
    const QString name = GetItemText(row);
    const QString path = GetAbsolutePath();
    if (!IsPlainName(name) || path.isEmpty())
        return false;
    const QFileInfo entry(QDir(path).filePath(name));
    if (!entry.exists())
        return false;
    info = entry;
    return true;
}

void TFileListControl::SelectEntry(const QString &client, const QString &farm, const QString &field,
                                   const QString &entry)
{
    const QString names[] = {client, farm, field};
    m_Path.clear();
    int level = 0;
    const int reach = IsLevelMode() ? qMin(m_Levels, 3) : 0;
    for (; level < reach; ++level) {
        const QString &name = names[level];
        if (!IsPlainName(name) || !QFileInfo(QDir(GetAbsolutePath()).filePath(name)).isDir())
            break;
        m_Path = m_Path.isEmpty() ? name : m_Path + QLatin1Char('/') + name;
    }
    RefreshList();
    const QString wanted = !entry.isEmpty() ? entry : (level == reach && reach < 3 ? names[reach] : QString());
    if (!wanted.isEmpty())
        SelectItem(wanted, true);
    emit PathChanged();
}

void TFileListControl::SetButtonsBackground(const QColor &color)
{
    m_RowColor = color;
    QPalette rows = GetList()->palette();
    rows.setColor(QPalette::Base, color);
    GetList()->setPalette(rows);
}

QRect TFileListControl::SetRightMarginWidth(int width)
{
    m_RightMargin = qBound(0, width, this->width());
    // The rows end where the margin begins; what lies over the margin stays clickable.
    GetList()->setFixedWidth(this->width() - m_RightMargin);
    if (layout())
        layout()->setAlignment(GetList(), Qt::AlignLeft);
    return QRect(0, 0, this->width() - m_RightMargin, height());
}
