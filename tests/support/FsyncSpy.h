#ifndef FSYNCSPY_H
#define FSYNCSPY_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Linked into a test executable, it takes every fsync call of the executable and of the
// libraries it loads, notes which file it synchronised and passes it on. What a test
// asks is whether a file reached the medium after its last write.
namespace FsyncSpy {

// Forgets every call so far.
void Reset();
// The files synchronised since the last Reset, by their canonical paths, in order of
// the calls.
QStringList SyncedFiles();
// Whether the file at path was synchronised since the last Reset.
bool WasSynced(const QString &path);
// From now on (until Reset), what each file holds when it is synchronised is kept: what
// a power cut would leave of it.
void KeepSyncedContents();
// What the file at path held when it was last synchronised since KeepSyncedContents;
// false when it was not.
bool SyncedContent(const QString &path, QByteArray &content);

} // namespace FsyncSpy

#endif
