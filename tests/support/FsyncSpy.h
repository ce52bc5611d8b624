#ifndef FSYNCSPY_H
#define FSYNCSPY_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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
// false when it was not. A path that names nothing now is taken as it was synchronised.
bool SyncedContent(const QString &path, QByteArray &content);

// From now on (until Reset), a call for a file whose path holds part fails with EIO, as
// a medium that could not take the bytes reports it, and the file is not synchronised.
void FailSyncsOf(const QString &part);
// From now on (until Reset), called with the file's path before each call is passed on: a
// test cuts a writer short at a chosen call.
void BeforeEachSync(const std::function<void(const QString &path)> &hook);

} // namespace FsyncSpy

#endif
