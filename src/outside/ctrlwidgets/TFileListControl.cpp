#include "TFileListControl.h"

#include <QDir>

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

QString TFileListControl::GetAbsolutePath() const
{
    if (m_Drive.isEmpty())
        return QString();
    QString path = QDir(m_Drive).filePath(m_Folder);
    if (!m_Path.isEmpty())
        path = QDir(path).filePath(m_Path);
    return QDir::cleanPath(path);
}

bool TFileListControl::EnterFolder(const QString &name)
{
    // A listed name only: no separators, no way out through "..".
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QDir current(GetAbsolutePath());
    if (GetAbsolutePath().isEmpty() || !QFileInfo(current.filePath(name)).isDir())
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
    if (!path.isEmpty()) {
        const QDir folder(path);
        entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        entries += folder.entryList(m_Filters, QDir::Files, QDir::Name);
    }
    SetItems(entries);
}
