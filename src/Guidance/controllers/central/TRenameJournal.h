#ifndef TRENAMEJOURNAL_H
#define TRENAMEJOURNAL_H

#include <QString>

// A stored item's rename reaches the medium in several steps: its folder, the files in it
// named after it, the settings and parameters that name it. A power cut between them would
// leave settings naming a folder that is gone (a new, empty job opened in its place) or a
// folder whose files still carry the old name. So the rename is written down on the
// internal drive before its first step and struck out after its last: the next start
// finishes one that reached the medium and drops one that did not.
// The item's kind (TVerdaController's data path kinds), its folder before and after, and
// its name before and after.
struct SStoredRename
{
    int kind = -1;
    QString from;
    QString to;
    QString oldName;
    QString newName;
};

class TRenameJournal
{
public:
    using SRename = SStoredRename;

    TRenameJournal() = delete;

    // The journal file on the internal drive; empty without one.
    static QString FilePath();
    // True once the rename is on the medium as begun.
    static bool Begin(const SRename &rename);
    // Strikes the rename out; true once that is on the medium (or nothing was pending).
    static bool End();
    // The rename begun and not struck out; false when none is pending, or when the journal
    // names no rename of a stored item's folder on the internal drive.
    static bool Pending(SRename &rename);

    // The files directly in a stored item's folder that the console names after the item:
    // the item's name and an extension ("Wheat.ini", "Wheat.cov", a shapefile's ".shp",
    // ".dbf", ...), and for a job also each boom's coverage and the per-point data with
    // theirs ("Wheat_boom2.cov", "Wheat_boom2.gpq", "Wheat_PPD.pbz"). The files of fixed
    // names ("FlagPoints.txt") are the folder's whatever the item is called. fileName's
    // name after a rename of the item from oldName to newName; empty when the item does
    // not own it.
    static QString OwnedFileRenamed(int kind, const QString &fileName, const QString &oldName,
                                    const QString &newName);
    // Renames the files directly in folder that its item (of the folder's kind) owns by
    // oldName, as OwnedFileRenamed says, and puts the folder's entries on the medium.
    // resumed: some may be renamed already; a file the item owns by the new name, where
    // the new name begins with the old one, is taken as done.
    static bool RenameNamedFiles(const QString &folder, const QString &oldName, const QString &newName,
                                 bool resumed = false);
    // A path as the rename leaves it: below the renamed folder it moves to the new one, and
    // a file directly in it that the item owns carries the new name. Any other path stays
    // as it is.
    static QString Renamed(const QString &path, const SRename &rename);
    // Every path of the active items in the settings moved as Renamed says, and the names
    // of the active vehicle, implement and guidance shapefiles that the rename changed.
    static void FollowInSettings(const SRename &rename);
};

#endif
