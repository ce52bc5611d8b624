#ifndef TRENAMEJOURNAL_H
#define TRENAMEJOURNAL_H

#include <QString>

// A stored item's rename reaches the medium in several steps: its folder, the files in it
// named after it, the settings and parameters that name it. A power cut between them would
// leave settings naming a folder that is gone (a new, empty job opened in its place) or a
// folder whose files still carry the old name. So the rename is written down on the drive
// it renames before its first step and struck out after its last: the next start (for the
// stick, also the next time it is plugged in) finishes one that reached the medium and
// drops one that did not. A stick's journal lies on the stick and is reached only through
// the stick's walk, so a stick that never comes back leaves nothing on the console.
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

    // The reason keys of a rename refused or taken back (beside the central controller's
    // keys of an item in use): a new name that some file the item owns cannot take on its
    // drive; a rename whose later step failed and that was taken back whole; and one that
    // could be neither finished nor taken back, whose journal stays for the next start.
    static const QString NameTooLongReason;
    static const QString UndoneReason;
    static const QString UnfinishedReason;

    // The rename that takes rename back: the folder and the names the other way round.
    static SRename Reversed(const SRename &rename);
    // Whether every name rename gives fits the drive whose own folder is root: the
    // folder's new name and each file's new name (OwnedFileRenamed) in the folder and, for
    // a field, in its boundary and zone folders of its name, by the bytes the drive allows
    // a name (at most 255); the files are listed through the drive's walk from root.
    static bool NewNamesFit(const QString &root, const SRename &rename);

    // Each operation works on the internal drive's journal when stick is empty, and on the
    // journal of the stick whose own folder stick is otherwise.
    //
    // The journal file; empty without the drive.
    static QString FilePath(const QString &stick = QString());
    // True once the rename is on the medium as begun.
    static bool Begin(const SRename &rename, const QString &stick = QString());
    // Strikes the rename out; true once that is on the medium (or nothing was pending).
    static bool End(const QString &stick = QString());
    // Whether a journal (sound or not) lies on the drive.
    static bool Exists(const QString &stick = QString());
    // The rename begun and not struck out; false when none is pending, or when the journal
    // names no rename of a stored item's folder on its own drive (or, on a stick, cannot be
    // read without a link: *refusal then says why).
    static bool Pending(SRename &rename, const QString &stick = QString(), QString *refusal = nullptr);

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
    // The same for a folder on the stick, through its walk from stick: no link is renamed
    // or followed.
    static bool RenameNamedFilesBelow(const QString &stick, const QString &folder, const QString &oldName,
                                      const QString &newName, bool resumed = false);
    // Puts the entries of the folder path below stick on the medium, walked from stick.
    static bool SyncFolderBelow(const QString &stick, const QString &path);
    // A path as the rename leaves it: below the renamed folder it moves to the new one, and
    // a file directly in it that the item owns carries the new name. Any other path stays
    // as it is.
    static QString Renamed(const QString &path, const SRename &rename);
    // Every path of the active items in the settings moved as Renamed says, and the names
    // of the active vehicle, implement and guidance shapefiles that the rename changed.
    static void FollowInSettings(const SRename &rename);
};

#endif
