#include "TFileSystemHelper.h"
#include "TFileSystemHelperAt.h"

#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace FileSystemAt;

namespace {

const QLatin1Char ReplacementCharacter('_');
const char *const ExtensionPattern = "\\.([a-z]{3})$";

const qint64 CopyChunkSize = 4096;
// Bytes written between two flushes of the target to the medium: little enough that the
// page cache never holds much of a long copy, rare enough to keep copies fast.
const qint64 FlushThreshold = 16000000;
const qint64 ProgressIntervalMs = 99;
const int ArchiveTimeLimitMs = 30000;

// Runs the system's tar to its end. A tar that reports failure (missing file, full
// medium, damaged archive) or overruns the limit fails the operation.
bool RunTar(const QStringList &arguments)
{
    QProcess process;
    TProcessLauncher::Start(process, QStringLiteral("tar"), arguments);
    if (!process.waitForFinished(ArchiveTimeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The file names of an archive follow "--", so that a name beginning with "-" is archived
// as a file and never read by tar as one of its options.
bool ZipWithOptions(QStringList arguments, const QStringList &files)
{
    arguments << QStringLiteral("--") << files;
    return RunTar(arguments);
}

} // namespace

const QString &TFileSystemHelper::GetInvalidFileNameString()
{
    static const QString invalid = QStringLiteral("\\/:*?\"<>|.");
    return invalid;
}

const QString &TFileSystemHelper::GetInvalidFileNameErrorMessage()
{
    static const QString message = QCoreApplication::translate(
        "TFileSystemHelper", "The special character '.' cannot appear at the start or end of the name");
    return message;
}

bool TFileSystemHelper::IsValidFileName(QString name)
{
    if (name.isEmpty())
        return false;
    for (const QChar invalid : GetInvalidFileNameString()) {
        if (name.contains(invalid, Qt::CaseSensitive))
            return false;
    }
    return true;
}

QString TFileSystemHelper::GetValidFileName(QString &name)
{
    for (const QChar invalid : GetInvalidFileNameString())
        name.replace(invalid, ReplacementCharacter, Qt::CaseSensitive);
    return name;
}

const QRegExp &TFileSystemHelper::CaseInsensitiveFilenameExtensionRegExp()
{
    static const QRegExp pattern(QLatin1String(ExtensionPattern), Qt::CaseInsensitive);
    return pattern;
}

const QRegExp &TFileSystemHelper::UpperCaseFilenameExtensionRegExp()
{
    static const QRegExp pattern(QString::fromLatin1(ExtensionPattern).toUpper(), Qt::CaseSensitive);
    return pattern;
}

const QRegExp &TFileSystemHelper::LowerCaseFilenameExtensionRegExp()
{
    static const QRegExp pattern(QString::fromLatin1(ExtensionPattern).toLower(), Qt::CaseSensitive);
    return pattern;
}

QString TFileSystemHelper::FileCopyLowerCaseDestFilename(const QString &path)
{
    QRegExp extension = CaseInsensitiveFilenameExtensionRegExp();
    const int position = extension.indexIn(path);
    if (position < 0)
        return path;
    QString lowered = path;
    return lowered.replace(position, extension.matchedLength(), extension.cap(0).toLower());
}

int TFileSystemHelper::DeleteFiles(const QString &pattern, const QString &folder, QStringList &deleted,
                                   QStringList &failed)
{
    deleted.clear();
    failed.clear();

    const QDir dir(folder);
    if (!dir.exists())
        return FolderMissing;

    const QStringList names = dir.entryList(QStringList(pattern), QDir::Files, QDir::Unsorted);
    if (names.isEmpty())
        return NoMatchingFiles;

    for (const QString &name : names) {
        if (QFile::remove(dir.filePath(name)))
            deleted << name;
        else
            failed << name;
    }
    return failed.isEmpty() ? AllFilesDeleted : SomeFilesNotDeleted;
}

bool TFileSystemHelper::Zip(QString archive, QString folder, QStringList files)
{
    return ZipWithOptions({QStringLiteral("-czf"), archive, QStringLiteral("-C"), folder}, files);
}

bool TFileSystemHelper::Zip(QString archive, QStringList files)
{
    return ZipWithOptions({QStringLiteral("-czf"), archive}, files);
}

bool TFileSystemHelper::Unzip(QString archive, QString folder)
{
    // Owners and modes recorded in the archive are not taken over: unpacked files belong
    // to the console and follow its umask, wherever the archive came from.
    return RunTar({QStringLiteral("--no-same-owner"), QStringLiteral("--no-same-permissions"), QStringLiteral("-xzf"),
                   archive, QStringLiteral("-C"), folder});
}

namespace {

// The names of path below root, outermost first; false when path is neither root nor
// below it. Both are taken as they are spelt, "." and ".." resolved within the text.
bool NamesBelow(const QString &root, const QString &path, QStringList &names)
{
    names.clear();
    const QString base = QDir::cleanPath(root);
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned == base)
        return true;
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!cleaned.startsWith(prefix))
        return false;
    names = cleaned.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !names.contains(QStringLiteral(".."));
}

// Why the entry name of folder was not gone through or opened.
void LogRefused(int folder, const QByteArray &name, const QString &path, const char *what)
{
    struct stat status;
    const bool link = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
    qWarning("File copy: %s is %s: %s", qPrintable(path), what, link ? "a link is not followed" : "not a plain file or folder");
}

// The plain file name of folder, opened without waiting (a pipe's opening would wait for
// its writer) and without following a link unless links; checked on the descriptor, so
// the file copied is the file checked.
int OpenPlainAt(int folder, const QByteArray &name, int flags, bool links, const QString &path, const char *what,
                struct stat &status)
{
    const int fd = ::openat(folder, name.constData(), flags | O_CLOEXEC | O_NONBLOCK | (links ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            LogRefused(folder, name, path, what);
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        qWarning("File copy: %s is %s: not a plain file", qPrintable(path), what);
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Takes away a plain file or a link of any kind (to a file, to a folder, to nothing) at
// name in folder, never what a link points to; false for anything else there (a folder,
// a device, a pipe), which stays.
bool ClearPlace(int folder, const QByteArray &name)
{
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
        return false;
    return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
}

enum class ECopyEnd
{
    Copied,
    Failed,
    Stopped,
    TooLarge
};

// The one copy loop of the console: in to out, in chunks, flushed to the medium on the
// way, reported to receiver's slot, cut short at maxBytes (none when negative).
ECopyEnd CopyBytes(int in, int out, qint64 maxBytes, QObject *receiver, const char *slot, qint64 &copied)
{
    const bool reports = receiver && slot;
    qint64 lastReport = TLocalTime::getCurrentTime();
    qint64 unflushed = 0;
    qint64 unreported = 0;
    char buffer[CopyChunkSize];
    copied = 0;

    for (bool atEnd = false; !atEnd;) {
        const ssize_t length = ::read(in, buffer, CopyChunkSize);
        if (length < 0) {
            if (errno == EINTR)
                continue;
            return ECopyEnd::Failed;
        }
        if (maxBytes >= 0 && copied + length > maxBytes) {
            copied += length;
            return ECopyEnd::TooLarge;
        }
        struct stat status;
        atEnd = length == 0 || (::fstat(in, &status) == 0 && copied + length >= status.st_size);

        for (ssize_t done = 0; done < length;) {
            const ssize_t written = ::write(out, buffer + done, size_t(length - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return ECopyEnd::Failed;
            done += written;
        }
        copied += length;

        unflushed += length;
        if (unflushed >= FlushThreshold || atEnd) {
            // On the medium, not only in the page cache: the user may pull the stick next.
            // Some media tell of a write they could not take only here; a device that
            // cannot be synchronised at all (EINVAL) has taken the bytes as they came.
            if (::fsync(out) != 0 && errno != EINVAL)
                return ECopyEnd::Failed;
            unflushed = 0;
        }

        if (reports) {
            unreported += length;
            const qint64 now = TLocalTime::getCurrentTime();
            if (now - lastReport > ProgressIntervalMs || atEnd) {
                bool goOn = true;
                QMetaObject::invokeMethod(receiver, slot, Qt::DirectConnection, Q_RETURN_ARG(bool, goOn),
                                          Q_ARG(qint64, unreported));
                if (!goOn)
                    return ECopyEnd::Stopped;
                unreported = 0;
                lastReport = now;
            }
        }
        // A file still growing is read on, and so meets its bound.
        if (atEnd && length > 0 && ::fstat(in, &status) == 0 && status.st_size > copied)
            atEnd = false;
    }
    return ECopyEnd::Copied;
}

QString TooLargeMessage(const QString &source, qint64 size, qint64 maxBytes)
{
    const QPair<QString, QString> sizes = TFileSystemHelper::DistinctDataSizes(size, maxBytes);
    return QCoreApplication::translate("TFileSystemHelper", "'%1' (%2) is not copied: it is larger than the %3 the console can take.")
        .arg(QFileInfo(source).fileName(), sizes.first, sizes.second);
}

// A new file of the console's at name in folder, never written through a link nor waited
// on: what stands in its place goes when it is a plain file or a link (of any kind).
int OpenNewAt(int folder, const QByteArray &name, const QString &path)
{
    if (!ClearPlace(folder, name)) {
        qWarning("File copy: %s is not written: not a plain file", qPrintable(path));
        errno = EEXIST;
        return -1;
    }
    struct stat status;
    return OpenPlainAt(folder, name, O_WRONLY | O_CREAT | O_EXCL, false, path, "not written", status);
}

// Copies the entry sourceName of the folder sourceFolder to targetFolder, under
// targetName with its extension in lower case; the paths only name them in the log and
// the refusal. Both folders stay open. noRoom tells a copy the medium refused for want of
// room.
bool CopyAt(int sourceFolder, const QString &source, int targetFolder, const QString &destination, bool sourceLinks,
            qint64 maxBytes, QString *refusal, QObject *receiver, const char *slot, bool setTime,
            bool lowerExtension, bool &noRoom)
{
    noRoom = false;
    const QByteArray sourceName = QFile::encodeName(QFileInfo(source).fileName());
    const QString targetPath =
        lowerExtension ? TFileSystemHelper::FileCopyLowerCaseDestFilename(destination) : destination;
    const QByteArray destinationName = QFile::encodeName(QFileInfo(destination).fileName());
    const QByteArray targetName = QFile::encodeName(QFileInfo(targetPath).fileName());

    // Only a plain file is copied: a pipe or device named as one would hold the copy up
    // at its opening, or without end at its reading.
    struct stat status;
    const int in = OpenPlainAt(sourceFolder, sourceName, O_RDONLY, sourceLinks, source, "not copied", status);
    if (in < 0)
        return false;
    // Refused before anything is written: what is in the copy's place stays.
    if (maxBytes >= 0 && status.st_size > maxBytes) {
        const QString message = TooLargeMessage(source, status.st_size, maxBytes);
        qWarning("File copy: %s", qPrintable(message));
        if (refusal)
            *refusal = message;
        ::close(in);
        return false;
    }

    // A link in the copy's place goes, not what it points to: the copy is never written
    // through it. The name the copy takes is opened as a new file of its own, so that a
    // link or pipe put there since is neither written through nor waited on.
    if (destinationName != targetName)
        ClearPlace(targetFolder, destinationName);
    const int out = OpenNewAt(targetFolder, targetName, targetPath);
    if (out < 0) {
        ::close(in);
        return false;
    }

    qint64 copied = 0;
    const ECopyEnd end = CopyBytes(in, out, maxBytes, receiver, slot, copied);
    noRoom = end == ECopyEnd::Failed && (errno == ENOSPC || errno == EDQUOT);
    ::close(in);
    if (end == ECopyEnd::Copied && setTime)
        TLocalTime::setFileTime(out);
    const bool closed = ::close(out) == 0;
    noRoom = noRoom || (end == ECopyEnd::Copied && !closed && (errno == ENOSPC || errno == EDQUOT));
    if (end == ECopyEnd::TooLarge) {
        // Grown past the bound while copied: nothing of it is kept.
        ::unlinkat(targetFolder, targetName.constData(), 0);
        const QString message = TooLargeMessage(source, copied, maxBytes);
        qWarning("File copy: %s", qPrintable(message));
        if (refusal)
            *refusal = message;
        return false;
    }
    // A copy the medium refused (a full stick) is no copy: nothing truncated is left
    // behind. One the operator stopped stays as far as it came.
    if (end == ECopyEnd::Failed || (end == ECopyEnd::Copied && !closed))
        ::unlinkat(targetFolder, targetName.constData(), 0);
    // The copy is a new file of the console's, with the mode the console gives its own
    // files (its umask), whatever the source's was: a drive mounted without a umask shows
    // every file as writable by anyone.
    return end == ECopyEnd::Copied && closed;
}

// CopyAt, and once more when the medium had no room for the copy in an export's private
// folder beside the earlier export's file of the same name, which then gave its room up: an
// export again needs no more room than the export.
bool CopyInRoomOfEarlier(int sourceFolder, const QString &source, int targetFolder, const QString &destination,
                         bool sourceLinks, qint64 maxBytes, QString *refusal, QObject *receiver, const char *slot,
                         bool setTime, bool lowerExtension)
{
    bool noRoom = false;
    if (CopyAt(sourceFolder, source, targetFolder, destination, sourceLinks, maxBytes, refusal, receiver, slot, setTime,
               lowerExtension, noRoom))
        return true;
    const QString taken = lowerExtension ? TFileSystemHelper::FileCopyLowerCaseDestFilename(destination) : destination;
    struct stat status;
    const QByteArray sourceName = QFile::encodeName(QFileInfo(source).fileName());
    return noRoom
        && ::fstatat(sourceFolder, sourceName.constData(), &status, sourceLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0
        && TFileSystemHelper::TStaging::GiveUpEarlierOf({taken}, qint64(status.st_size))
        && CopyAt(sourceFolder, source, targetFolder, destination, sourceLinks, maxBytes, refusal, receiver, slot,
                  setTime, lowerExtension, noRoom);
}

// The folder of path, opened as the one name it is: its own folders are trusted.
int OpenFolderOf(const QString &path)
{
    return ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

bool TFileSystemHelper::FileCopyWithProgress(const QString &source, const QString &destination,
                                             QObject *receiver, const char *slot, bool setTime, bool sourceLinks)
{
    const int sourceFolder = OpenFolderOf(source);
    if (sourceFolder < 0)
        return false;
    const int targetFolder = OpenFolderOf(destination);
    if (targetFolder < 0) {
        ::close(sourceFolder);
        return false;
    }
    const bool copied = CopyInRoomOfEarlier(sourceFolder, source, targetFolder, destination, sourceLinks, -1, nullptr,
                                            receiver, slot, setTime, true);
    ::close(sourceFolder);
    ::close(targetFolder);
    return copied;
}

bool TFileSystemHelper::FileCopy(const QString &source, const QString &destination, bool setTime)
{
    return FileCopyWithProgress(source, destination, nullptr, nullptr, setTime);
}

const qint64 TFileSystemHelper::SettingsFileBound = 4 * 1024 * 1024;

bool TFileSystemHelper::IsSettingsFile(const QString &path)
{
    return path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

qint64 TFileSystemHelper::CopyBound(const QString &path, qint64 room)
{
    return room >= 0 && IsSettingsFile(path) ? qMin(room, SettingsFileBound) : room;
}

int TFileSystemHelper::OpenFolderBelow(const QString &root, const QString &path, bool make)
{
    QStringList names;
    if (!NamesBelow(root, path, names)) {
        qWarning("File copy: %s is not gone through: not below %s", qPrintable(path), qPrintable(root));
        errno = EXDEV;
        return -1;
    }
    // The root is trusted as it is spelt, links and all.
    if (make)
        QDir().mkpath(QDir::cleanPath(root));
    int folder = ::open(QFile::encodeName(QDir::cleanPath(root)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString walked = QDir::cleanPath(root);
    for (const QString &name : qAsConst(names)) {
        if (folder < 0)
            return -1;
        walked += QLatin1Char('/') + name;
        const QByteArray native = QFile::encodeName(name);
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(folder, native.constData(), flags);
        if (next < 0 && errno == ENOENT && make && (::mkdirat(folder, native.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(folder, native.constData(), flags);
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR))
            LogRefused(folder, native, walked, "not gone through");
        CloseKeepingError(folder);
        folder = next;
    }
    return folder;
}

bool TFileSystemHelper::FileCopyBelow(const QString &sourceRoot, const QString &source, const QString &destinationRoot,
                                      const QString &destination, qint64 maxBytes, QString *refusal, QObject *receiver,
                                      const char *slot, bool setTime, bool lowerExtension)
{
    const int sourceFolder = OpenFolderBelow(sourceRoot, QFileInfo(QDir::cleanPath(source)).path(), false);
    if (sourceFolder < 0)
        return false;
    const int targetFolder = OpenFolderBelow(destinationRoot, QFileInfo(QDir::cleanPath(destination)).path(), true);
    if (targetFolder < 0) {
        ::close(sourceFolder);
        return false;
    }
    const bool copied = CopyInRoomOfEarlier(sourceFolder, source, targetFolder, destination, false, maxBytes,
                                            refusal, receiver, slot, setTime, lowerExtension);
    ::close(sourceFolder);
    ::close(targetFolder);
    return copied;
}

int TFileSystemHelper::OpenFileBelow(const QString &root, const QString &path, QIODevice::OpenMode mode)
{
    const bool writes = mode & QIODevice::WriteOnly;
    const QString cleaned = QDir::cleanPath(path);
    const int folder = OpenFolderBelow(root, QFileInfo(cleaned).path(), writes);
    if (folder < 0)
        return -1;
    const QByteArray name = QFile::encodeName(QFileInfo(cleaned).fileName());
    struct stat status;
    int fd = -1;
    if (writes && (mode & QIODevice::Append)) {
        fd = OpenPlainAt(folder, name, O_WRONLY | O_APPEND, false, cleaned, "not written", status);
        if (fd < 0 && errno == ENOENT)
            fd = OpenPlainAt(folder, name, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, false, cleaned, "not written",
                             status);
    } else {
        fd = writes ? OpenNewAt(folder, name, cleaned)
                    : OpenPlainAt(folder, name, O_RDONLY, false, cleaned, "not read", status);
    }
    CloseKeepingError(folder);
    return fd;
}

bool TFileSystemHelper::WriteFileBelow(const QString &root, const QString &path, const QByteArray &bytes)
{
    const int fd = OpenFileBelow(root, path, QIODevice::WriteOnly);
    if (fd < 0)
        return false;
    bool written = true;
    for (qint64 done = 0; written && done < bytes.size();) {
        const ssize_t length = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (length < 0 && errno == EINTR)
            continue;
        written = length > 0;
        done += qMax<ssize_t>(length, 0);
    }
    // On the medium, not only in the page cache: the user may pull the stick next.
    written = written && (::fsync(fd) == 0 || errno == EINVAL);
    written = ::close(fd) == 0 && written;
    if (!written)
        RemoveFileBelow(root, path);
    return written;
}

namespace {

// The folder of path below root, walked without links, and path's own name in it: the
// descriptor for the caller to close, or -1 when a folder on the way is missing or a link.
int OpenParentBelow(const QString &root, const QString &path, QByteArray &name)
{
    const QString cleaned = QDir::cleanPath(path);
    name = QFile::encodeName(QFileInfo(cleaned).fileName());
    QStringList names;
    // The root itself is no entry of a folder below it.
    if (!NamesBelow(root, cleaned, names) || names.isEmpty()) {
        errno = EXDEV;
        return -1;
    }
    return TFileSystemHelper::OpenFolderBelow(root, QFileInfo(cleaned).path(), false);
}

} // namespace

bool TFileSystemHelper::PlainFileBelow(const QString &root, const QString &path, qint64 *size)
{
    QByteArray name;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return false;
    struct stat status;
    const bool plain = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
    ::close(folder);
    if (plain && size)
        *size = status.st_size;
    return plain;
}

bool TFileSystemHelper::ExistsBelow(const QString &root, const QString &path)
{
    QByteArray name;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return false;
    struct stat status;
    const bool exists = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(folder);
    return exists;
}

bool TFileSystemHelper::RemoveFileBelow(const QString &root, const QString &path)
{
    QByteArray name;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return errno == ENOENT;
    const bool removed = ClearPlace(folder, name);
    ::close(folder);
    return removed;
}

namespace FileSystemAt {

void CloseKeepingError(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

bool EntriesAt(int folder, QList<QByteArray> &names)
{
    names.clear();
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            CloseKeepingError(listed);
        return false;
    }
    while (const struct dirent *entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(entries);
    return true;
}

bool RemoveEntryAt(int folder, const char *name, const std::atomic<bool> *cut)
{
    if (cut && cut->load())
        return false;
    struct stat status;
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
    const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return false;
    QList<QByteArray> names;
    if (!EntriesAt(inner, names)) {
        ::close(inner);
        return false;
    }
    bool removed = true;
    for (const QByteArray &entry : qAsConst(names))
        removed = RemoveEntryAt(inner, entry.constData(), cut) && removed;
    ::close(inner);
    return removed && (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace FileSystemAt

bool TFileSystemHelper::RemoveTreeBelow(const QString &root, const QString &path)
{
    QByteArray name;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return errno == ENOENT;
    const bool removed = RemoveEntryAt(folder, name.constData());
    ::close(folder);
    return removed;
}

bool TFileSystemHelper::RemoveEmptyFolderBelow(const QString &root, const QString &path)
{
    QByteArray name;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return false;
    const bool removed = ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
    ::close(folder);
    return removed;
}

bool TFileSystemHelper::RenameBelow(const QString &root, const QString &path, const QString &newName)
{
    QByteArray name;
    const QByteArray target = QFile::encodeName(newName);
    if (target.isEmpty() || target.contains('/') || target == "." || target == "..")
        return false;
    const int folder = OpenParentBelow(root, path, name);
    if (folder < 0)
        return false;
    // Never over what has the new name already.
    struct stat status;
    const bool taken = ::fstatat(folder, target.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    const bool renamed = !taken && ::renameat(folder, name.constData(), folder, target.constData()) == 0;
    ::close(folder);
    return renamed;
}

QPair<QString, QString> TFileSystemHelper::DistinctDataSizes(qint64 size, qint64 bound)
{
    const QLocale locale;
    const auto text = [&locale](qint64 bytes, int precision) {
        // Powers of 1024, named as such: "MiB", never "MB" for them.
        return locale.formattedDataSize(bytes, precision, QLocale::DataSizeIecFormat);
    };
    // More figures where one rounds both to the same; where even three do, the bytes.
    for (int precision = 1; precision <= 3; ++precision) {
        const QPair<QString, QString> sizes(text(size, precision), text(bound, precision));
        if (sizes.first != sizes.second || size == bound)
            return sizes;
    }
    const auto bytes = [&locale](qint64 count) {
        return QCoreApplication::translate("TFileSystemHelper", "%1 bytes").arg(locale.toString(count));
    };
    return {bytes(size), bytes(bound)};
}

namespace {

bool CopyDirBelowWithin(const QString &sourceRoot, const QString &source, const QString &destinationRoot,
                        const QString &destination, qint64 &room, QString *refusal, QStringList &copies)
{
    if (!TFileSystemHelper::MakePathBelow(destinationRoot, destination))
        return false;
    // Listed without links: a link on the drive is neither copied nor a reason to fail;
    // a folder swapped for one after the listing is refused by the walk of each copy.
    QStringList folders;
    QStringList files;
    if (!TFileSystemHelper::ListBelow(sourceRoot, source, folders, files))
        return false;
    bool copied = true;
    for (const QString &folder : qAsConst(folders)) {
        copied = CopyDirBelowWithin(sourceRoot, source + QLatin1Char('/') + folder, destinationRoot,
                                    destination + QLatin1Char('/') + folder, room, refusal, copies)
            && copied;
        if (refusal && !refusal->isEmpty())
            return false;
    }
    for (const QString &file : qAsConst(files)) {
        const QString target = destination + QLatin1Char('/') + file;
        const QString path = source + QLatin1Char('/') + file;
        if (!TFileSystemHelper::FileCopyBelow(sourceRoot, path, destinationRoot, target,
                                              TFileSystemHelper::CopyBound(path, room), refusal)) {
            if (refusal && !refusal->isEmpty())
                return false;
            copied = false;
            continue;
        }
        const QString copy = TFileSystemHelper::FileCopyLowerCaseDestFilename(target);
        copies.append(copy);
        // Never below nothing: a negative bound would be none.
        if (room >= 0)
            room = qMax<qint64>(room - QFileInfo(copy).size(), 0);
    }
    return copied;
}

} // namespace

bool TFileSystemHelper::CopyDirBelow(const QString &sourceRoot, const QString &source, const QString &destinationRoot,
                                     const QString &destination, qint64 maxBytes, QString *refusal)
{
    QString reason;
    qint64 room = maxBytes;
    QStringList copies;
    const bool copied = CopyDirBelowWithin(sourceRoot, QDir::cleanPath(source), destinationRoot,
                                           QDir::cleanPath(destination), room, &reason, copies);
    // A folder with a file refused is not left in part: what this copy wrote goes.
    if (!reason.isEmpty()) {
        for (const QString &copy : qAsConst(copies))
            TFileSystemHelper::RemoveFileBelow(destinationRoot, copy);
    }
    if (refusal)
        *refusal = reason;
    return copied && reason.isEmpty();
}

bool TFileSystemHelper::ListBelow(const QString &root, const QString &path, QStringList &folders, QStringList &files,
                                  QStringList *others)
{
    folders.clear();
    files.clear();
    if (others)
        others->clear();
    const int folder = OpenFolderBelow(root, path, false);
    if (folder < 0)
        return false;
    // What the listing finds is judged beside it, never followed.
    QList<QByteArray> names;
    if (!EntriesAt(folder, names)) {
        CloseKeepingError(folder);
        return false;
    }
    for (const QByteArray &native : qAsConst(names)) {
        if (native.startsWith('.'))
            continue;
        struct stat status;
        const QString name = QFile::decodeName(native);
        if (::fstatat(folder, native.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            folders.append(name);
        else if (S_ISREG(status.st_mode))
            files.append(name);
        else if (others)
            others->append(name);
    }
    ::close(folder);
    folders.sort();
    files.sort();
    if (others)
        others->sort();
    return true;
}

qint64 TFileSystemHelper::FolderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

bool TFileSystemHelper::ReadFileBelow(const QString &root, const QString &path, qint64 maxBytes, QByteArray &bytes,
                                      QString *refusal)
{
    bytes.clear();
    const int in = OpenFileBelow(root, path, QIODevice::ReadOnly);
    struct stat status;
    if (in < 0)
        return false;
    if (::fstat(in, &status) != 0) {
        ::close(in);
        return false;
    }
    const auto refuse = [&](qint64 size) {
        const QString message = TooLargeMessage(path, size, maxBytes);
        qWarning("File copy: %s", qPrintable(message));
        if (refusal)
            *refusal = message;
        bytes.clear();
        ::close(in);
        return false;
    };
    // What one array can hold bounds a read without a bound of its own.
    const qint64 largest = std::numeric_limits<int>::max() / 2;
    maxBytes = maxBytes < 0 ? largest : qMin(maxBytes, largest);
    if (status.st_size > maxBytes)
        return refuse(status.st_size);
    bytes.reserve(int(status.st_size));
    char buffer[CopyChunkSize];
    for (;;) {
        const ssize_t length = ::read(in, buffer, CopyChunkSize);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0) {
            bytes.clear();
            ::close(in);
            return false;
        }
        if (length == 0)
            break;
        // Grown past the bound while read: nothing of it is kept.
        if (maxBytes >= 0 && bytes.size() + length > maxBytes)
            return refuse(bytes.size() + length);
        bytes.append(buffer, int(length));
    }
    ::close(in);
    return true;
}

bool TFileSystemHelper::NoLinkBelow(const QString &root, const QString &path)
{
    QStringList names;
    // The last is the file itself, whose own opening checks it.
    if (!NamesBelow(root, path, names) || names.size() < 2)
        return true;
    const int folder = OpenFolderBelow(root, QFileInfo(QDir::cleanPath(path)).path(), false);
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

bool TFileSystemHelper::MakePathBelow(const QString &root, const QString &path)
{
    QStringList names;
    if (!NamesBelow(root, path, names))
        return QDir().mkpath(root);
    const int folder = OpenFolderBelow(root, path, true);
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

bool TFileSystemHelper::CopyDir(const QString &source, const QString &destination)
{
    const QDir from(source);
    const QFileInfoList files = from.entryInfoList(QDir::Files, QDir::Unsorted);
    const QFileInfoList folders = from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);

    // Each entry lands under destination by its own name, so a folder name that recurs
    // deeper in a path cannot misplace anything.
    const auto target = [&destination](const QFileInfo &entry) {
        return destination + QLatin1Char('/') + entry.fileName();
    };

    bool copied = QDir(destination).exists() || QDir().mkpath(destination);
    if (copied) {
        for (const QFileInfo &folder : folders)
            copied = CopyDir(folder.absoluteFilePath(), target(folder)) && copied;
    }
    if (copied) {
        for (const QFileInfo &file : files)
            copied = FileCopy(file.absoluteFilePath(), target(file), true) && copied;
    }

    TLocalTime::setFileTime(QFileInfo(destination).absoluteFilePath());
    return copied;
}

bool TFileSystemHelper::DeleteDirGeneric(const QString &path, bool continueOnError, bool removeFolder)
{
    const QFileInfo folder(QDir(path).absolutePath());
    if (!folder.exists())
        return true;

    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        bool removed;
        if (entry.isSymLink()) {
            // The internal drive links to folders outside the tree (the brand's templates):
            // only the link goes, and the permissions of whatever it points to stay as they are.
            removed = QFile::remove(entry.filePath());
        } else if (entry.isDir()) {
            removed = DeleteDirGeneric(entry.filePath(), continueOnError, true);
        } else {
            QFile::setPermissions(entry.filePath(), QFile::WriteUser);
            removed = QFile::remove(entry.filePath());
        }
        if (!removed && !continueOnError)
            return false;
    }

    if (!removeFolder)
        return true;
    return folder.dir().rmdir(folder.fileName());
}

bool TFileSystemHelper::IsPlainFile(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool TFileSystemHelper::OpenPlainFile(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0)
        return false;
    const auto refuse = [&native](const struct stat &found) {
        qWarning("File: %s is not opened: %s", native.constData(),
                 S_ISLNK(found.st_mode) ? "a link is not followed" : "not a plain file");
        return false;
    };
    if (!S_ISREG(status.st_mode))
        return refuse(status);
    const bool writes = mode & QIODevice::WriteOnly;
    const int fd = ::open(native.constData(), (writes ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            qWarning("File: %s is not opened: a link is not followed", native.constData());
        return false;
    }
    // What was opened may have been put in the place since the look before.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(status);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.close();
    file.setFileName(path);
    if (!file.open(fd, writes ? QIODevice::ReadWrite : QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
