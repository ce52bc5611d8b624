#ifndef TFILESYSTEMHELPERAT_H
#define TFILESYSTEMHELPERAT_H

// The descriptor-based steps that the file operations of TFileSystemHelper and its
// export staging share; for their own sources only.
#include <QByteArray>
#include <QList>

#include <atomic>

namespace FileSystemAt {

// Closes fd and gives back errno as it was before.
void CloseKeepingError(int fd);
// The names in the open folder, "." and ".." left out, read on a descriptor of the
// listing's own: the folder's stays open for what is done beside the names.
bool EntriesAt(int folder, QList<QByteArray> &names);
// Takes away name in folder: a folder of its own with all it holds, anything else (a link
// too) as the one entry it is. Once cut is set it takes nothing more away and gives false,
// leaving what it had not reached.
bool RemoveEntryAt(int folder, const char *name, const std::atomic<bool> *cut = nullptr);

} // namespace FileSystemAt

#endif
