#ifndef TFILELISTCONTROL_H
#define TFILELISTCONTROL_H

#include "TListControl.h"

#include <QColor>
#include <QRect>

class QFileInfo;

// A list of the entries of one folder of a drive: the folders first, then the files,
// each sorted by name. The operator may open a folder and go back up, but never above
// the list's top level, the named folder of the drive.
//
// In the level mode the list walks a fixed number of folder levels below its top level
// (client, farm and field below the clients folder) and then shows the entries kept in
// one folder of the last level: those are chosen, never opened.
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
    // The filter of one extension (".shp"), or none while disabled.
    void SetFileFilter(bool enabled, const QString &extension);

    // The folder shown, relative to the top level ("" at the top).
    QString GetPath() const { return m_Path; }
    QString GetAbsolutePath() const;
    bool IsTopLevel() const { return m_Path.isEmpty(); }
    // Opens a folder listed at the current level; false for anything else, and in the
    // level mode for an entry of the last level.
    bool EnterFolder(const QString &name);
    // One level up; false at the top level.
    bool GoUp();
    // Reads the folder again.
    void RefreshList();
    // Back to the top level, read again.
    void ReloadFromRoot();

    // The level mode: levels folder levels, then the entries of entryFolder (relative
    // to the last level's folder; empty for that folder itself). 0 levels is the plain
    // list. The list starts again at its top level.
    void SetLevels(const QString &entryFolder, int levels);
    // The number of levels alone, the entry folder kept.
    void SetLevelCount(int levels);
    int GetLevelCount() const { return m_Levels; }
    QString GetEntryFolder() const { return m_EntryFolder; }
    // The levels entered; 0 at the top.
    int GetLevel() const;
    // The home mode lists the drive from its own root, without levels, for as long as
    // it is on; the level mode comes back when it goes off.
    void SetHomeMode(bool home);
    bool IsHomeMode() const { return m_Home; }
    // One of the list's folder views, which starts again at its top level:
    // - clientFarmField: the client/farm/field tree of the drive, levels deep (client,
    //   farm, field), then the entries of folder in the field's folder; unlimited lifts
    //   the level limit, so the tree is walked freely from the clients folder;
    // - otherwise the plain list of folder below the drive (ownFolder: folder is the
    //   list's top level), or of the drive's root for an empty folder.
    // leaf: the folder's own entries are the items (as ownFolder). A folder named for
    // the field level (jobs, guidance patterns) is entered only at that level: with
    // fewer levels the entries of the last level reached are the items.
    void SetFolderView(const QString &folder, bool clientFarmField, int levels, bool unlimited, bool ownFolder,
                       bool leaf);
    // Whether the list shows one of the levels above its entries (a client, farm or
    // field level), whose entries are opened rather than chosen.
    bool IsAtFolderLevel() const { return IsLevelMode() && GetLevel() < m_Levels; }

    // Whether a press on OK opens rather than chooses: in the level mode every level
    // above the entries, in the plain list a highlighted folder.
    bool IsFolderHighlighted() const;
    // Opens the highlighted folder; false when none is highlighted.
    bool EnterHighlightedFolder();
    // The file or folder the row names; false (info untouched) for a row outside the
    // list or an entry that is gone.
    bool GetFileInfo(int row, QFileInfo &info) const;
    // Goes to the folder of the client, farm and field (as far as the levels reach and
    // the names exist) and selects the entry there; an empty entry selects the next name
    // that the levels do not reach, if any. Names that are no single folder name stop
    // the walk.
    void SelectEntry(const QString &client, const QString &farm, const QString &field, const QString &entry);

    // The folder whose entries are listed now (the list's current directory).
    QString GetParentDirectory() const { return GetAbsolutePath(); }
    // The text over the list, and the margin kept around it.
    void SetHeaderText(const QString &text) { m_HeaderText = text; }
    QString GetHeaderText() const { return m_HeaderText; }
    void SetMargin(int margin) { m_Margin = margin; }
    int GetMargin() const { return m_Margin; }
    // Room kept free at the right edge of the rows (for buttons over the list); answers
    // the area the rows take, in the list's coordinates.
    QRect SetRightMarginWidth(int width);
    // The entry marked as the one the system uses; none when empty.
    void SetActiveItem(const QString &text) { m_ActiveItem = text; }
    QString GetActiveItem() const { return m_ActiveItem; }

    // The colour behind the rows.
    void SetButtonsBackground(const QColor &color);
    using TListControl::SetButtonsBackground;
    QColor GetButtonsBackgroundColor() const { return m_RowColor; }

signals:
    void PathChanged();

protected:
    // After each reading of the folder; nothing in the base.
    virtual void ListRefreshed() {}

private:
    bool IsLevelMode() const { return m_Levels > 0 && !m_Home; }

    QString m_Folder;
    QString m_Drive;
    QString m_Path;
    QStringList m_Filters;
    QString m_EntryFolder;
    int m_Levels = 0;
    bool m_Home = false;
    QColor m_RowColor;
    QString m_HeaderText;
    QString m_ActiveItem;
    int m_Margin = 0;
    int m_RightMargin = 0;
};

#endif
