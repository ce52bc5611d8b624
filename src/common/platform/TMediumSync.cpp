#include "TMediumSync.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool TMediumSync::Flush(QFile &file)
{
    return file.isOpen() && file.flush() && Sync(file.handle());
}

bool TMediumSync::Sync(int descriptor)
{
    if (descriptor < 0)
        return false;
    int result;
    do
        result = fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
}

bool TMediumSync::SyncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = Sync(descriptor);
    ::close(descriptor);
    return synced;
}

bool TMediumSync::SyncFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = Sync(descriptor);
    ::close(descriptor);
    return synced && SyncFolder(QFileInfo(path).absolutePath());
}
