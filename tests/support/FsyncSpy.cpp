#include "FsyncSpy.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

QMutex &Lock()
{
    static QMutex lock;
    return lock;
}

QStringList &Synced()
{
    static QStringList files;
    return files;
}

QString PathOf(int descriptor)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = readlink(link.constData(), target, sizeof target - 1);
    return length > 0 ? QString::fromLocal8Bit(target, int(length)) : QString();
}

} // namespace

extern "C" int fsync(int descriptor)
{
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    const QString path = PathOf(descriptor);
    const int result = real(descriptor);
    QMutexLocker locker(&Lock());
    Synced().append(path);
    return result;
}

namespace FsyncSpy {

void Reset()
{
    QMutexLocker locker(&Lock());
    Synced().clear();
}

QStringList SyncedFiles()
{
    QMutexLocker locker(&Lock());
    return Synced();
}

bool WasSynced(const QString &path)
{
    return SyncedFiles().contains(QFileInfo(path).canonicalFilePath());
}

} // namespace FsyncSpy
