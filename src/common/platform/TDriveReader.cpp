#include "TDriveReader.h"

#include "TFileSystemHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a hash of a package of hundreds of megabytes is not held up by the
// calls, small enough to stay on the worker's stack.
constexpr qint64 BlockSize = 64 * 1024;

QString Text(const char *text)
{
    return QCoreApplication::translate("TDriveReader", text);
}

QString Named(const QString &path, const char *reason)
{
    return Text(reason).arg(QFileInfo(path).fileName());
}

// Closes fd and gives back errno as it was before.
void CloseKeepingError(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

} // namespace

QString TDriveReader::TooLargeText(const QString &path, qint64 size, qint64 maxBytes)
{
    // The sizes as every refusal of the console writes them.
    const QPair<QString, QString> sizes = TFileSystemHelper::DistinctDataSizes(size, maxBytes);
    return Text("'%1' (%2) is not read: it is larger than the %3 the console takes.")
        .arg(QFileInfo(path).fileName(), sizes.first, sizes.second);
}

int TDriveReader::OpenBelow(const QString &root, const QString &path, qint64 maxBytes, qint64 &size, QString &refusal)
{
    refusal.clear();
    size = 0;
    // The one walk to a file below a drive's root: the plain file itself, opened without
    // waiting and checked on its descriptor.
    const int fd = TFileSystemHelper::OpenFileBelow(root, path, QIODevice::ReadOnly);
    if (fd < 0) {
        const int error = errno;
        if (error == EXDEV) {
            refusal = Named(path, "'%1' is not read: it is not on the drive.");
        } else if (error == ELOOP || error == ENOTDIR) {
            // A link as the file's own name, or on its way: told apart by the walk to its folder.
            const int folder = error == ELOOP
                ? TFileSystemHelper::OpenFolderBelow(root, QFileInfo(QDir::cleanPath(path)).path(), false)
                : -1;
            refusal = folder >= 0 ? Named(path, "'%1' is not read: it is a link, and a link on a drive is not followed.")
                                  : Named(path, "'%1' is not read: a folder on its way is a link or no folder.");
            if (folder >= 0)
                ::close(folder);
        } else if (error == ENXIO || error == ENODEV || error == EISDIR || error == EINVAL) {
            // A device or pipe that cannot even be opened is no plain file either.
            refusal = Named(path, "'%1' is not read: it is not a plain file.");
        }
        // The refusal says itself that the file is not read.
        if (refusal.isEmpty())
            qWarning("Drive: %s is not read: %s", qPrintable(path), qPrintable(qt_error_string(error)));
        else
            qWarning("Drive: %s: %s", qPrintable(path), qPrintable(refusal));
        errno = error;
        return -1;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        CloseKeepingError(fd);
        return -1;
    }
    if (maxBytes >= 0 && status.st_size > maxBytes) {
        refusal = TooLargeText(path, status.st_size, maxBytes);
        qWarning("Drive: %s", qPrintable(refusal));
        ::close(fd);
        errno = EFBIG;
        return -1;
    }
    size = status.st_size;
    return fd;
}

bool TDriveReader::ReadBelow(const QString &root, const QString &path, qint64 maxBytes, const TBlockConsumer &consume,
                             QString &refusal)
{
    qint64 size = 0;
    const int in = OpenBelow(root, path, maxBytes, size, refusal);
    if (in < 0)
        return false;
    char buffer[BlockSize];
    qint64 done = 0;
    for (;;) {
        const ssize_t length = ::read(in, buffer, BlockSize);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0) {
            CloseKeepingError(in);
            return false;
        }
        if (length == 0)
            break;
        // Grown past the bound while read: refused as a file that was larger.
        if (maxBytes >= 0 && done + length > maxBytes) {
            refusal = TooLargeText(path, done + length, maxBytes);
            qWarning("Drive: %s", qPrintable(refusal));
            ::close(in);
            return false;
        }
        done += length;
        if (!consume(buffer, qint64(length), done, size)) {
            ::close(in);
            return false;
        }
    }
    ::close(in);
    return true;
}

bool TDriveReader::ReadAllBelow(const QString &root, const QString &path, qint64 maxBytes, QByteArray &bytes,
                                QString &refusal)
{
    bytes.clear();
    // What one array can hold bounds a read without a bound of its own.
    const qint64 largest = std::numeric_limits<int>::max() / 2;
    maxBytes = maxBytes < 0 ? largest : qMin(maxBytes, largest);
    bool reserved = false;
    const bool read = ReadBelow(root, path, maxBytes,
                                [&bytes, &reserved](const char *data, qint64 length, qint64, qint64 total) {
                                    if (!reserved) {
                                        bytes.reserve(int(total));
                                        reserved = true;
                                    }
                                    bytes.append(data, int(length));
                                    return true;
                                },
                                refusal);
    if (!read)
        bytes.clear();
    return read;
}
