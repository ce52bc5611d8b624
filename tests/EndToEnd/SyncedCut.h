#ifndef SYNCEDCUT_H
#define SYNCEDCUT_H

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A power cut as the medium sees it, modelled from the journal of syncs and renames that
// the program keeps under the cut preload (tests/tools/CutAfterFlush.cpp): every file it
// wrote is cut back to what it had synced of it, and a folder it renamed keeps its new
// name only where the folder holding it was synced after the rename.
namespace SyncedCut {

struct SModelledCut
{
    // Cut to nothing, else removed: the two ways a file the program never synced comes
    // back after a power cut.
    bool zeroed = false;
    // The bytes each file had reached the medium with, by path.
    QHash<QString, qint64> synced;
    // The folders renamed whose new names never reached the medium, in the order made:
    // from, to.
    QVector<QPair<QString, QString>> lostFolderRenames;
    // Those that reached it: a file they moved and the program never wrote is as it was.
    QVector<QPair<QString, QString>> keptFolderRenames;
};

// A folder of a journal's path as it is found now: the test's folders may be reached
// through a link.
QString Canonical(const QString &path);
// Reads the program's journal: a rename carries what its source had reached the medium
// with to the new name. A rename is journalled before it is made and taken back when it
// failed; the last one, which the kill may have come before, counts only where its source
// is gone.
SModelledCut ReadJournal(const QString &journal, bool zeroed);
// The drive's files with their size and time of change, before the program runs: what it
// leaves as it was is on the medium already.
QHash<QString, QPair<qint64, QDateTime>> DriveFiles(const QString &drive);
// Gives the folders whose renames were lost their old names back, then cuts every file the
// program wrote back to what it had synced of it: a file it changed and never synced is cut
// to nothing or removed. False when a folder could not be given its old name back.
bool ApplyCut(const QString &drive, const QHash<QString, QPair<qint64, QDateTime>> &before, SModelledCut cut);

} // namespace SyncedCut

#endif
