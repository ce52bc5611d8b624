#ifndef TFILELISTCONTROL_H
#define TFILELISTCONTROL_H

#include "TListControl.h"

// A list of the entries of one folder of a drive: the folders first, then the files,
// each sorted by name. The operator may open a folder and go back up, but never above
// the list's top level, the named folder of the drive.
class TFileListControl : public TListControl
{
    Q_OBJECT

public:
    // folderName: the top-level folder, relative to the drive.
    TFileListControl(QWidget *parent, const QString &folderName);

    // The drive the list is rooted at; the list shows the top level again.
    void SetDrive(const QString &drivePath);
    QString GetDrive() const { return m_Drive; }
    // Only files matching one of the wildcard patterns ("*.ini") are listed; folders
    // always are. No patterns list every file.
    void SetNameFilters(const QStringList &filters);

    // The folder shown, relative to the top level ("" at the top).
    QString GetPath() const { return m_Path; }
    QString GetAbsolutePath() const;
    bool IsTopLevel() const { return m_Path.isEmpty(); }
    // Opens a folder listed at the current level; false for anything else.
    bool EnterFolder(const QString &name);
    // One level up; false at the top level.
    bool GoUp();
    // Reads the folder again.
    void RefreshList();

signals:
    void PathChanged();

private:
    QString m_Folder;
    QString m_Drive;
    QString m_Path;
    QStringList m_Filters;
};

#endif
