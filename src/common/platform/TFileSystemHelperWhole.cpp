#include "TFileSystemHelper.h"

#include "TMediumSync.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden name a file is written under beside its place, before it moves there.
QByteArray StagedPrefix(const QByteArray &name)
{
    return '.' + name + ".agterm-";
}

// Takes away what an earlier write of name, cut short, left in folder under its staged name.
void SweepStaged(int folder, const QByteArray &name)
{
    const int listing = ::dup(folder);
    DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    const QByteArray prefix = StagedPrefix(name);
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray found(entry->d_name);
        struct stat status;
        if (found.startsWith(prefix) && ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Puts the entries of root and of every folder below it on the way to folder on the medium:
// folders made for a new file are found after a power cut only once the ones holding them are.
bool SyncFoldersOnTheWay(const QString &root, const QString &folder)
{
    const QString base = QDir::cleanPath(root);
    const QStringList names = QDir::cleanPath(folder).mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked = base;
    for (int i = -1; i < names.size(); ++i) {
        if (i >= 0)
            walked += QLatin1Char('/') + names[i];
        const int fd = TFileSystemHelper::OpenFolderBelow(root, walked, false);
        const bool synced = TMediumSync::Sync(fd);
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            return false;
    }
    return true;
}

bool WriteWhole(int fd, const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const ssize_t length = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return false;
        done += length;
    }
    return true;
}

} // namespace

bool TFileSystemHelper::ReplaceFileBelow(const QString &root, const QString &path, const QByteArray &bytes,
                                         QString *refusal)
{
    const QString cleaned = QDir::cleanPath(path);
    const auto refuse = [&](const char *why) {
        const QString message = QStringLiteral("'%1' is not written: %2").arg(cleaned, QLatin1String(why));
        qWarning("File copy: %s", qPrintable(message));
        if (refusal)
            *refusal = message;
        return false;
    };
    const QString folderPath = QFileInfo(cleaned).path();
    const int existing = OpenFolderBelow(root, folderPath, false);
    const bool madeFolders = existing < 0 && errno == ENOENT;
    if (existing >= 0)
        ::close(existing);
    const int folder = OpenFolderBelow(root, folderPath, true);
    if (folder < 0)
        return refuse(errno == EXDEV ? "it is not below the drive's folder" : "a folder on its way is a link or no folder");
    const QByteArray name = QFile::encodeName(QFileInfo(cleaned).fileName());
    struct stat there;
    if (::fstatat(folder, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode)
        && !S_ISLNK(there.st_mode)) {
        ::close(folder);
        return refuse("a folder, pipe or device has its name");
    }
    SweepStaged(folder, name);
    QByteArray staged;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        staged = StagedPrefix(name) + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::openat(folder, staged.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        ::close(folder);
        return refuse("no file can be made beside it");
    }
    // Its bytes on the medium before its name changes: a cut leaves the old file or the new
    // one, never a name with bytes that never arrived.
    bool written = WriteWhole(fd, bytes) && TMediumSync::Sync(fd);
    written = ::close(fd) == 0 && written;
    written = written && ::renameat(folder, staged.constData(), folder, name.constData()) == 0;
    if (!written) {
        ::unlinkat(folder, staged.constData(), 0);
        ::close(folder);
        return refuse("the medium did not take it");
    }
    bool synced = TMediumSync::Sync(folder);
    ::close(folder);
    synced = synced && (!madeFolders || SyncFoldersOnTheWay(root, folderPath));
    return synced || refuse("its name did not reach the medium");
}
