#include "TFileSystemHelper.h"

#include "TLocalTime.h"
#include "TProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QProcess>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool TFileSystemHelper::FileCopyWithProgress(const QString &source, const QString &destination,
                                             QObject *receiver, const char *slot, bool setTime, bool sourceLinks)
{
    // A link in the copy's place goes, not what it points to: the copy is never written
    // through it.
    const auto isFileOrLink = [](const QString &path) {
        const QFileInfo entry(path);
        return entry.isSymLink() || entry.isFile();
    };
    if (isFileOrLink(destination))
        QFile::remove(destination);

    const QString target = FileCopyLowerCaseDestFilename(destination);
    if (isFileOrLink(target) && !QFile::remove(target))
        return false;

    // Only a plain file is copied: a pipe or device named as one would hold the copy up
    // at its opening, or without end at its reading.
    const int sourceFd = ::open(QFile::encodeName(source).constData(),
                                O_RDONLY | O_CLOEXEC | O_NONBLOCK | (sourceLinks ? 0 : O_NOFOLLOW));
    struct stat status;
    if (sourceFd < 0)
        return false;
    if (::fstat(sourceFd, &status) != 0 || !S_ISREG(status.st_mode)) {
        qWarning("File copy: %s is not copied: not a plain file", qPrintable(source));
        ::close(sourceFd);
        return false;
    }
    ::fcntl(sourceFd, F_SETFL, ::fcntl(sourceFd, F_GETFL) & ~O_NONBLOCK);
    QFile in;
    QFile out;
    if (!in.open(sourceFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(sourceFd);
        return false;
    }
    // Opened as a name of its own: a link or pipe put in its place since is neither
    // written through nor waited on.
    const int targetFd = ::open(QFile::encodeName(target).constData(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (targetFd < 0)
        return false;
    if (::fstat(targetFd, &status) != 0 || !S_ISREG(status.st_mode)) {
        qWarning("File copy: %s is not written: not a plain file", qPrintable(target));
        ::close(targetFd);
        return false;
    }
    ::fcntl(targetFd, F_SETFL, ::fcntl(targetFd, F_GETFL) & ~O_NONBLOCK);
    // Unbuffered, so that a short write (a full medium) shows at the write itself.
    if (!out.open(targetFd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(targetFd);
        return false;
    }

    const bool reports = receiver && slot;
    qint64 lastReport = TLocalTime::getCurrentTime();
    qint64 unflushed = 0;
    qint64 unreported = 0;
    char buffer[CopyChunkSize];

    for (bool atEnd = false; !atEnd;) {
        const qint64 length = in.read(buffer, CopyChunkSize);
        if (length < 0)
            return false;
        atEnd = length == 0 || in.atEnd();

        if (out.write(buffer, length) != length)
            return false;

        unflushed += length;
        if (unflushed >= FlushThreshold || atEnd) {
            // On the medium, not only in the page cache: the user may pull the stick next.
            // Some media tell of a write they could not take only here; a device that
            // cannot be synchronised at all (EINVAL) has taken the bytes as they came.
            if (fsync(out.handle()) != 0 && errno != EINVAL)
                return false;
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
                    return false;
                unreported = 0;
                lastReport = now;
            }
        }
    }

    out.close();
    if (out.error() != QFileDevice::NoError)
        return false;
    // The copy is a new file of the console's, with the mode the console gives its own
    // files (its umask), whatever the source's was: a drive mounted without a umask shows
    // every file as writable by anyone.
    if (setTime)
        TLocalTime::setFileTime(target);
    return true;
}

bool TFileSystemHelper::FileCopy(const QString &source, const QString &destination, bool setTime)
{
    return FileCopyWithProgress(source, destination, nullptr, nullptr, setTime);
}

namespace {

// The folders of path below root, each with the one above it, outermost first; empty when
// path is not below root.
QStringList FoldersBelow(const QString &root, const QString &path)
{
    const QString base = QDir::cleanPath(root);
    const QString cleaned = QDir::cleanPath(path);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!cleaned.startsWith(prefix))
        return {};
    QStringList folders;
    QString folder = base;
    const QStringList names = cleaned.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        folder += (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        folders << folder;
    }
    return folders;
}

bool IsOwnFolder(const QString &folder, bool *missing = nullptr)
{
    struct stat status;
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0) {
        if (missing)
            *missing = errno == ENOENT;
        return false;
    }
    if (S_ISDIR(status.st_mode))
        return true;
    qWarning("File copy: %s is not gone through: %s", qPrintable(folder),
             S_ISLNK(status.st_mode) ? "a link is not followed" : "not a folder");
    return false;
}

} // namespace

bool TFileSystemHelper::NoLinkBelow(const QString &root, const QString &path)
{
    QStringList folders = FoldersBelow(root, path);
    // The last is the file itself, whose own opening checks it.
    if (!folders.isEmpty())
        folders.removeLast();
    for (const QString &folder : qAsConst(folders)) {
        if (!IsOwnFolder(folder))
            return false;
    }
    return true;
}

bool TFileSystemHelper::MakePathBelow(const QString &root, const QString &path)
{
    if (!QDir().mkpath(root))
        return false;
    for (const QString &folder : FoldersBelow(root, path)) {
        bool missing = false;
        if (IsOwnFolder(folder, &missing))
            continue;
        if (!missing || (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
            || !IsOwnFolder(folder))
            return false;
    }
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
