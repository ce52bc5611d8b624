// The private folders that exports are put together in on the drive they go to, and how
// they move into place, give an earlier export's room up and are cleared after a cut.
#include "TFileSystemHelper.h"
#include "TFileSystemHelperAt.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TSystemRoot.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace FileSystemAt;

namespace {

QString WriteRefusal(const QString &shown, const char *reason)
{
    return QCoreApplication::translate("TFileSystemHelper", reason).arg(shown);
}

// The names of the exports' private folders begin so.
const QByteArray StagingPrefix = QByteArrayLiteral(".agterm-export-");
// Set while the console's stop is out of time for clearings (TStaging::CutClearingsShort).
std::atomic<bool> ClearingsCut {false};
// Within one, where an earlier export's entry is set aside whole, under its path below the
// staging's folder percent-encoded into one name, and where it goes once given up. Both
// begin as a private folder does, so that no publish ever moves them.
const QByteArray SetAsideName = StagingPrefix + "earlier";
const QByteArray GivenUpName = StagingPrefix + "given-up";

// The bytes of the plain files of name in folder (itself, or what a folder of its own holds),
// walked on descriptors: a link counts nothing.
qint64 EntryBytesAt(int folder, const QByteArray &name)
{
    struct stat status;
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (S_ISREG(status.st_mode))
        return qint64(status.st_size);
    if (!S_ISDIR(status.st_mode))
        return 0;
    const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QList<QByteArray> names;
    qint64 bytes = 0;
    if (inner >= 0 && EntriesAt(inner, names)) {
        for (const QByteArray &entry : qAsConst(names))
            bytes += EntryBytesAt(inner, entry);
    }
    if (inner >= 0)
        ::close(inner);
    return bytes;
}

// The folder of the last name of names, walked from folder through folders of their own
// (never a link): a descriptor to close, or -1; the last name in last.
int OpenParentAt(int folder, const QStringList &names, QByteArray &last)
{
    int at = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    for (int index = 0; at >= 0 && index + 1 < names.size(); ++index) {
        const int next = ::openat(at, QFile::encodeName(names.at(index)).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    last = names.isEmpty() ? QByteArray() : QFile::encodeName(names.last());
    return at;
}


bool MoveStagedAt(int from, int to, const QByteArray &name, const QString &shown, bool move, QString &refusal);
bool PublishPathAt(int from, int to, const QStringList &names, int index, bool move, QString &refusal);

// While a new export takes the room of an earlier one on a drive with room for one, the
// earlier one's files are kept on the console's own drive, in a folder of the private
// folder's name, each under its path below the staging's folder percent-encoded into one
// name: an export that fails, or is cut short, puts them back at their names.
//
// Why every cut leaves the earlier export or the new one whole: a file is kept whole (copied
// under a name no kept file has, put on the medium, renamed, the folder put on the medium)
// before its room on the drive is given up, so a cut before the rename gives nothing up and
// one after finds it kept. The private folder stays on the drive until the export ends, and
// whoever clears it (the failed export itself, the next export to that folder, the stick's
// arrival) puts each kept file back where its name is still free (copied into the private
// folder, put on the medium, renamed into place), and only then drops the kept files and the
// private folder: a cut while they go back is cleared the same way once more. Once the
// publish has checked the new export whole on the medium, a mark beside the kept files (on
// the medium before any name moves) says that the new export is the one to finish: a cut
// among its renames is finished by the clearing, which moves what is left of it into place
// before anything goes back, so that no set ends half old and half new. The kept files of
// what moved go after the moves; a kept file whose name the new export took goes unused.
const QByteArray KeptFolderName = QByteArrayLiteral(".agterm-kept");
// A kept file or one going back, until it is whole: no percent-encoded name begins so.
const QByteArray UnfinishedName = QByteArrayLiteral("%unfinished");
// The mark of a publish begun: what it publishes below the staging's folder, empty for all.
const QByteArray PublishingName = QByteArrayLiteral("%publishing");

// The console's own drive, as the settings layer names it.
QString InternalDrive()
{
    static const char variable[] = "AGTERM_INTERNAL_DRIVE";
    return QDir::cleanPath(qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable)
                                                                : TSystemRoot::Resolve(QStringLiteral("/media/internal")));
}

// The folder of the files kept for the private folder staging, opened (made where missing
// when make, below a drive that is there); -1 without one.
int OpenKeptFolder(const QByteArray &staging, bool make)
{
    const QString internal = InternalDrive();
    if (internal.isEmpty() || internal == QLatin1String("/") || !QFileInfo(internal).isDir())
        return -1;
    const QString kept = internal + QLatin1Char('/') + QFile::decodeName(KeptFolderName);
    const int folder = TFileSystemHelper::OpenFolderBelow(internal, kept + QLatin1Char('/') + QFile::decodeName(staging), make);
    if (folder >= 0 && make) {
        // The kept folder's own name on the medium too, before anything counts on it.
        const int parent = TFileSystemHelper::OpenFolderBelow(internal, kept, false);
        const bool synced = parent >= 0 && TMediumSync::Sync(parent);
        if (parent >= 0)
            ::close(parent);
        if (!synced) {
            ::close(folder);
            return -1;
        }
    }
    return folder;
}

bool CopyBytesAt(int in, int out)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t read = ::read(in, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return read == 0;
        for (ssize_t written = 0; written < read;) {
            const ssize_t step = ::write(out, buffer + written, size_t(read - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                return false;
            written += step;
        }
    }
}

// The plain file or folder name of from copied to toName in to, on the medium, its times
// kept; what a link or anything else is, is no part of an export and is left out. False with
// whatever of it was written taken away.
bool CopyEntryAt(int from, const QByteArray &name, int to, const QByteArray &toName)
{
    struct stat status;
    if (::fstatat(from, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    RemoveEntryAt(to, toName.constData());
    bool copied = true;
    if (S_ISDIR(status.st_mode)) {
        const int inner = ::openat(from, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int target = inner < 0 || ::mkdirat(to, toName.constData(), 0777) != 0
            ? -1
            : ::openat(to, toName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        QList<QByteArray> names;
        copied = target >= 0 && EntriesAt(inner, names);
        for (const QByteArray &entry : qAsConst(names))
            copied = copied && CopyEntryAt(inner, entry, target, entry);
        copied = copied && TMediumSync::Sync(target);
        if (inner >= 0)
            ::close(inner);
        if (target >= 0)
            ::close(target);
    } else if (S_ISREG(status.st_mode)) {
        const int in = ::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int out = in < 0 ? -1
                               : ::openat(to, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          0666);
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        copied = out >= 0 && CopyBytesAt(in, out) && ::futimens(out, times) == 0 && TMediumSync::Sync(out);
        if (in >= 0)
            ::close(in);
        if (out >= 0)
            copied = ::close(out) == 0 && copied;
    }
    if (!copied)
        RemoveEntryAt(to, toName.constData());
    return copied;
}

// Keeps name of folder, at relative below the staging's folder, for the private folder
// staging (see above); false, with nothing kept, when the console's drive cannot take it:
// the earlier export then keeps its room.
bool KeepEarlier(const QByteArray &staging, int folder, const QByteArray &name, const QString &relative)
{
    const int kept = OpenKeptFolder(staging, true);
    if (kept < 0) {
        qWarning("Export: %s of an earlier export keeps its room: the console's drive cannot keep it meanwhile",
                 qPrintable(relative));
        return false;
    }
    const QByteArray encoded = QFile::encodeName(relative).toPercentEncoding();
    const bool done = CopyEntryAt(folder, name, kept, UnfinishedName)
        && ::renameat(kept, UnfinishedName.constData(), kept, encoded.constData()) == 0 && TMediumSync::Sync(kept);
    if (!done) {
        qWarning("Export: %s of an earlier export keeps its room: the console's drive cannot keep it meanwhile: %s",
                 qPrintable(relative), qPrintable(qt_error_string(errno)));
        RemoveEntryAt(kept, UnfinishedName.constData());
    }
    ::close(kept);
    return done;
}

// Drops the files kept for the private folder staging at relative or below it (all of them
// when relative is empty): the publish of relative replaces them.
void DropKept(const QByteArray &staging, const QString &relative)
{
    const int kept = OpenKeptFolder(staging, false);
    QList<QByteArray> entries;
    if (kept >= 0 && EntriesAt(kept, entries)) {
        for (const QByteArray &entry : qAsConst(entries)) {
            const QString path = QFile::decodeName(QByteArray::fromPercentEncoding(entry));
            if (relative.isEmpty() || (!entry.startsWith('%') && (path == relative || path.startsWith(relative + QLatin1Char('/')))))
                RemoveEntryAt(kept, entry.constData());
        }
        TMediumSync::Sync(kept);
    }
    if (kept >= 0)
        ::close(kept);
}

// After the publish of relative (empty: all) moved whole: its kept files go, and its mark.
void Unmark(const QByteArray &staging, const QString &relative)
{
    DropKept(staging, relative);
    const int kept = OpenKeptFolder(staging, false);
    if (kept < 0)
        return;
    if (::unlinkat(kept, PublishingName.constData(), 0) == 0)
        TMediumSync::Sync(kept);
    ::close(kept);
}

// The folder of the last name of names below folder, its folders made where missing, never
// through a link: a descriptor to close, or -1; the last name in last.
int MakeParentAt(int folder, const QStringList &names, QByteArray &last)
{
    int at = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    for (int index = 0; at >= 0 && index + 1 < names.size(); ++index) {
        const QByteArray name = QFile::encodeName(names.at(index));
        if (::mkdirat(at, name.constData(), 0777) == 0)
            TMediumSync::Sync(at);
        const int next = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    last = names.isEmpty() ? QByteArray() : QFile::encodeName(names.last());
    return at;
}

// Marks, beside the files kept for the private folder staging (when it has any), that its
// publish of relative (empty: all of it) has begun; false when the mark is not on the medium.
bool MarkPublishing(const QByteArray &staging, const QString &relative)
{
    const int kept = OpenKeptFolder(staging, false);
    if (kept < 0)
        return true;
    const QByteArray bytes = QFile::encodeName(relative);
    const int fd = ::openat(kept, UnfinishedName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            0666);
    bool marked = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())
        && TMediumSync::Sync(fd);
    if (fd >= 0)
        marked = ::close(fd) == 0 && marked;
    marked = marked && ::renameat(kept, UnfinishedName.constData(), kept, PublishingName.constData()) == 0
        && TMediumSync::Sync(kept);
    ::close(kept);
    return marked;
}

// What the private folder staging of target still holds of the publish its mark names, moved
// into place as the publish would have; the mark and the kept files it replaces go after.
void FinishPublishAt(int target, int staging, int kept, const QByteArray &name, const QString &shown)
{
    QByteArray relative;
    const int fd = ::openat(kept, PublishingName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    ssize_t read = 0;
    while ((read = ::read(fd, buffer, sizeof buffer)) > 0 && relative.size() < 65536)
        relative.append(buffer, int(read));
    ::close(fd);
    const QString path = QFile::decodeName(relative);
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString refusal;
    bool finished = !names.contains(QStringLiteral("..")) && !names.contains(QStringLiteral("."));
    if (finished && names.isEmpty()) {
        QList<QByteArray> entries;
        finished = EntriesAt(staging, entries);
        for (const QByteArray &entry : qAsConst(entries))
            finished = finished && MoveStagedAt(staging, target, entry, QFile::decodeName(entry), false, refusal);
        for (const QByteArray &entry : qAsConst(entries))
            finished = finished && MoveStagedAt(staging, target, entry, QFile::decodeName(entry), true, refusal);
    } else if (finished) {
        struct stat there;
        QByteArray last;
        const int parent = OpenParentAt(staging, names, last);
        // Already moved whole when nothing of it is left.
        const bool left = parent >= 0 && ::fstatat(parent, last.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (parent >= 0)
            ::close(parent);
        finished = !left
            || (PublishPathAt(staging, target, names, 0, false, refusal)
                && PublishPathAt(staging, target, names, 0, true, refusal));
    }
    finished = finished && TMediumSync::Sync(target);
    qWarning("Export: the publish in %s of an export cut short %s%s", qPrintable(shown),
             finished ? "is finished" : "could not be finished: ", qPrintable(refusal));
    DropKept(name, path);
    ::unlinkat(kept, PublishingName.constData(), 0);
    TMediumSync::Sync(kept);
}

// Puts the files kept for the private folder name of target back where their names are free,
// each through that private folder (emptied first: its room is theirs), then drops them; a
// file that cannot go back stays kept, logged.
void PutBackKept(int target, const QByteArray &name, const QString &shown)
{
    const int kept = OpenKeptFolder(name, false);
    if (kept < 0)
        return;
    const int staging = ::openat(target, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (staging >= 0)
        FinishPublishAt(target, staging, kept, name, shown);
    QList<QByteArray> entries;
    if (staging >= 0 && EntriesAt(staging, entries)) {
        for (const QByteArray &entry : qAsConst(entries))
            RemoveEntryAt(staging, entry.constData());
    }
    bool all = staging >= 0 && EntriesAt(kept, entries);
    for (const QByteArray &entry : qAsConst(entries)) {
        // A kept file unfinished, or a mark left after its publish was finished.
        if (entry.startsWith('%')) {
            RemoveEntryAt(kept, entry.constData());
            continue;
        }
        const QString relative = QFile::decodeName(QByteArray::fromPercentEncoding(entry));
        const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral("."))) {
            RemoveEntryAt(kept, entry.constData());
            continue;
        }
        QByteArray last;
        const int parent = MakeParentAt(target, names, last);
        struct stat there;
        const bool free = parent >= 0 && ::fstatat(parent, last.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0
            && errno == ENOENT;
        bool back = !free;
        if (free) {
            back = CopyEntryAt(kept, entry, staging, UnfinishedName)
                && ::renameat(staging, UnfinishedName.constData(), parent, last.constData()) == 0
                && TMediumSync::Sync(parent);
            if (back)
                qWarning("Export: %s/%s of an earlier export, kept while a new one took its room, is put back",
                         qPrintable(shown), qPrintable(relative));
            else
                qWarning("Export: %s/%s of an earlier export stays kept on the console's drive: %s", qPrintable(shown),
                         qPrintable(relative), qPrintable(qt_error_string(errno)));
        }
        if (parent >= 0)
            ::close(parent);
        if (back)
            RemoveEntryAt(kept, entry.constData());
        all = all && back;
    }
    ::close(kept);
    if (staging >= 0)
        ::close(staging);
    // Their folder goes once none is left in it.
    const QString internal = InternalDrive();
    if (all)
        TFileSystemHelper::RemoveTreeBelow(internal, internal + QLatin1Char('/') + QFile::decodeName(KeptFolderName)
                                                         + QLatin1Char('/') + QFile::decodeName(name));
}


const char *const LinkRefusal = "'%1' is not written: it is a link, and a link on a drive is not followed.";

// Why the entry at the name of a target folder cannot take a staged folder: a link or no
// folder.
QString FolderRefusal(const struct stat &there, const QString &shown)
{
    return WriteRefusal(shown, S_ISLNK(there.st_mode) ? LinkRefusal : "'%1' is not written: it is not a folder.");
}

// The folder name of to, opened without following a link (made first when make); -1 with
// refusal said when a link or no folder stands there.
int OpenTargetFolderAt(int to, const QByteArray &name, bool make, const QString &shown, QString &refusal)
{
    if (make && ::mkdirat(to, name.constData(), 0777) != 0 && errno != EEXIST)
        return -1;
    const int folder = ::openat(to, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat there;
    if (folder < 0 && (errno == ELOOP || errno == ENOTDIR)
        && ::fstatat(to, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        refusal = FolderRefusal(there, shown);
    return folder;
}

// The staged folder name of from entered beside the same name of to, which is merged into
// (made first when move), and within run on the two: the target's is -1 in a check where it
// is not there yet. After a move the target folder's names go on the medium.
bool WithinFolderAt(int from, int to, const QByteArray &name, const QString &shown, bool move, QString &refusal,
                    const std::function<bool(int inner, int target)> &within)
{
    struct stat there;
    const bool exists = to >= 0 && ::fstatat(to, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISDIR(there.st_mode)) {
        refusal = FolderRefusal(there, shown);
        return false;
    }
    const int inner = ::openat(from, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return false;
    int target = -1;
    if (exists || move) {
        target = OpenTargetFolderAt(to, name, move && !exists, shown, refusal);
        if (target < 0) {
            ::close(inner);
            return false;
        }
    }
    bool done = within(inner, target);
    if (move && done)
        done = TMediumSync::Sync(target);
    ::close(inner);
    if (target >= 0)
        ::close(target);
    return done;
}

// Checks (move false) or moves (move true) the staged entry name of from to the same name
// in to; to is -1 in a check where the folder is not there yet. The check puts each file on
// the medium under its staged name, so that no name of the export's ever stands for bytes
// the drive has not taken; a file the drive did not take whole refuses the whole move. Each
// target folder's names go on the medium after the moves into it.
bool MoveStagedAt(int from, int to, const QByteArray &name, const QString &shown, bool move, QString &refusal)
{
    struct stat staged;
    if (::fstatat(from, name.constData(), &staged, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    struct stat there;
    const bool exists = to >= 0 && ::fstatat(to, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (S_ISREG(staged.st_mode)) {
        // A link in a file's place goes as a link (the rename replaces the name, never what it
        // points to); a folder, pipe or device there stays.
        if (exists && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) {
            refusal = WriteRefusal(shown, "'%1' is not written: it is not a plain file.");
            return false;
        }
        if (move) {
            if (::renameat(from, name.constData(), to, name.constData()) == 0)
                return true;
            qWarning("File copy: %s is not written: %s", qPrintable(shown), qPrintable(qt_error_string(errno)));
            return false;
        }
        const int fd = ::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // The time of the console's clock, as every copy of the console's takes it. A medium
        // that could not take the bytes tells so here at the latest.
        bool kept = fd >= 0;
        if (kept) {
            TLocalTime::setFileTime(fd);
            kept = TMediumSync::Sync(fd);
        }
        if (!kept)
            qWarning("File copy: %s is not written: %s", qPrintable(shown), qPrintable(qt_error_string(errno)));
        if (fd >= 0)
            CloseKeepingError(fd);
        return kept;
    }
    // Only files and folders are exported; anything else a writer left goes with the staging,
    // and so does a private folder of a step still under way in it.
    if (!S_ISDIR(staged.st_mode) || name.startsWith(StagingPrefix))
        return true;
    return WithinFolderAt(from, to, name, shown, move, refusal, [&](int inner, int target) {
        QList<QByteArray> names;
        bool moved = EntriesAt(inner, names);
        for (const QByteArray &entry : qAsConst(names)) {
            moved = moved
                && MoveStagedAt(inner, target, entry, shown + QLatin1Char('/') + QFile::decodeName(entry), move,
                                refusal);
        }
        return moved;
    });
}

// Publishes the staged entry names[index..] of from into to: the folders on the way merged
// into (made when move), only the last name moved with all it holds.
bool PublishPathAt(int from, int to, const QStringList &names, int index, bool move, QString &refusal)
{
    const QByteArray name = QFile::encodeName(names.at(index));
    const QString shown = QStringList(names.mid(0, index + 1)).join(QLatin1Char('/'));
    if (index == names.size() - 1)
        return MoveStagedAt(from, to, name, shown, move, refusal);
    return WithinFolderAt(from, to, name, shown, move, refusal, [&](int inner, int target) {
        return PublishPathAt(inner, target, names, index + 1, move, refusal);
    });
}

// The names of the private folders of the exports under way in this process: what any
// other private folder holds is what an export cut short (a power cut, a crash) left.
QMutex &LiveStagingsLock()
{
    static QMutex lock;
    return lock;
}

QSet<QByteArray> &LiveStagings()
{
    static QSet<QByteArray> names;
    return names;
}

// Where the files of a private folder under way go, found by its descriptor (the number in
// the paths its writers write by): its staging's folder, or, for one made within another's
// private folder, that one and the path within it.
struct SStagingPlace
{
    int target = -1;
    QString folder;
    int outer = -1;
    QString within;
    QByteArray name;
};

// Under LiveStagingsLock.
QHash<int, SStagingPlace> &StagingPlaces()
{
    static QHash<int, SStagingPlace> places;
    return places;
}

// The private folder under way that path lies in, by its descriptor, and path below it;
// false for any other path.
bool InLiveStaging(const QString &path, int &key, QString &relative)
{
    static const QString prefix = QStringLiteral("/proc/self/fd/");
    const QString cleaned = QDir::cleanPath(path);
    if (!cleaned.startsWith(prefix))
        return false;
    const int slash = cleaned.indexOf(QLatin1Char('/'), prefix.size());
    bool number = false;
    key = cleaned.mid(prefix.size(), slash < 0 ? -1 : slash - prefix.size()).toInt(&number);
    relative = slash < 0 ? QString() : cleaned.mid(slash + 1);
    return number && StagingPlaces().contains(key);
}

// Puts the earlier export that a cut found set aside in the private folder name of folder
// back at its name, when nothing has taken the name since; what stays goes with the folder.
void PutBackSetAside(int folder, const QByteArray &name, const QString &shown)
{
    const int staging = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int aside = staging < 0 ? -1 : ::openat(staging, SetAsideName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    QList<QByteArray> entries;
    if (aside >= 0 && EntriesAt(aside, entries)) {
        for (const QByteArray &entry : qAsConst(entries)) {
            const QString relative = QFile::decodeName(QByteArray::fromPercentEncoding(entry));
            const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            if (names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral(".")))
                continue;
            QByteArray last;
            const int parent = OpenParentAt(folder, names, last);
            struct stat there;
            if (parent >= 0 && ::fstatat(parent, last.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT
                && ::renameat(aside, entry.constData(), parent, last.constData()) == 0 && TMediumSync::Sync(parent)) {
                qWarning("Export: %s/%s of an earlier export, set aside when an export was cut short, is put back",
                         qPrintable(shown), qPrintable(relative));
            }
            if (parent >= 0)
                ::close(parent);
        }
    }
    if (aside >= 0)
        ::close(aside);
    if (staging >= 0)
        ::close(staging);
}

// Takes away the private folders in the open folder that no export under way owns; the
// number taken away, -1 when one of them stays.
int RemoveLeftStagingsAt(int folder, const QString &shown)
{
    // One clearing at a time: the drive's arrival clears on a thread of its own, beside an
    // export's start that clears the same folder.
    static QMutex clearing;
    const QMutexLocker clearingLocker(&clearing);
    QList<QByteArray> names;
    if (!EntriesAt(folder, names))
        return -1;
    int removed = 0;
    for (const QByteArray &name : qAsConst(names)) {
        struct stat status;
        if (!name.startsWith(StagingPrefix) || ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(status.st_mode))
            continue;
        {
            const QMutexLocker locker(&LiveStagingsLock());
            if (LiveStagings().contains(name))
                continue;
        }
        PutBackSetAside(folder, name, shown);
        PutBackKept(folder, name, shown);
        if (!RemoveEntryAt(folder, name.constData(), &ClearingsCut)) {
            qWarning("Export: the private folder %s/%s left by an export cut short stays: %s", qPrintable(shown),
                     name.constData(), qPrintable(qt_error_string(errno)));
            return -1;
        }
        qWarning("Export: the private folder %s/%s left by an export cut short is taken away", qPrintable(shown),
                 name.constData());
        ++removed;
    }
    if (removed > 0 && !TMediumSync::Sync(folder))
        return -1;
    return removed;
}

} // namespace

void TFileSystemHelper::TStaging::CutClearingsShort(bool cut)
{
    ClearingsCut.store(cut);
}

bool TFileSystemHelper::TStaging::RemoveLeftBehind(const QString &root, const QString &folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    const int target = OpenFolderBelow(root, cleaned, false);
    if (target < 0)
        return errno == ENOENT;
    const bool removed = RemoveLeftStagingsAt(target, cleaned) >= 0;
    ::close(target);
    return removed;
}

TFileSystemHelper::TStaging::TStaging(const QString &root, const QString &folder)
    : m_Folder(QDir::cleanPath(folder))
{
    m_Target = OpenFolderBelow(root, m_Folder, true);
    if (m_Target < 0)
        return;
    // What an export cut short left takes the room this one needs, unseen in every list.
    RemoveLeftStagingsAt(m_Target, m_Folder);
    // Hidden, so that no list of the drive shows it, and named afresh until the name is
    // free: whatever stands at a name stays as it is.
    for (int attempt = 0; attempt < 100 && m_Staging < 0; ++attempt) {
        const QByteArray name = StagingPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        // Owned before it is made: another export's clearing never takes it for a left one.
        {
            const QMutexLocker locker(&LiveStagingsLock());
            if (LiveStagings().contains(name))
                continue;
            LiveStagings().insert(name);
        }
        const auto disown = [&name] {
            const QMutexLocker locker(&LiveStagingsLock());
            LiveStagings().remove(name);
        };
        if (::mkdirat(m_Target, name.constData(), 0700) != 0) {
            const int error = errno;
            disown();
            if (error == EEXIST)
                continue;
            qWarning("Export: no private folder in %s: %s", qPrintable(m_Folder), qPrintable(qt_error_string(error)));
            return;
        }
        m_Staging = ::openat(m_Target, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_Staging < 0) {
            ::unlinkat(m_Target, name.constData(), AT_REMOVEDIR);
            disown();
            return;
        }
        m_Name = name;
        SStagingPlace place;
        place.target = m_Target;
        place.folder = m_Folder;
        place.name = m_Name;
        const QMutexLocker locker(&LiveStagingsLock());
        int outer = -1;
        if (InLiveStaging(m_Folder, outer, place.within))
            place.outer = outer;
        StagingPlaces().insert(m_Staging, place);
    }
}

TFileSystemHelper::TStaging::~TStaging()
{
    if (m_Staging >= 0) {
        {
            const QMutexLocker locker(&LiveStagingsLock());
            StagingPlaces().remove(m_Staging);
        }
        ::close(m_Staging);
    }
    if (m_Target >= 0) {
        // An earlier export set aside and not given up (a sync that failed) stays the export.
        if (!m_Name.isEmpty()) {
            PutBackSetAside(m_Target, m_Name, m_Folder);
            PutBackKept(m_Target, m_Name, m_Folder);
        }
        if (!m_Name.isEmpty() && !RemoveEntryAt(m_Target, m_Name.constData(), &ClearingsCut)) {
            if (ClearingsCut.load())
                qWarning("Export: the console's stop leaves the private folder %s/%s to the next export or the "
                         "drive's arrival", qPrintable(m_Folder), m_Name.constData());
            else
                qWarning("Export: the private folder %s/%s is left behind", qPrintable(m_Folder), m_Name.constData());
        }
        if (!m_Name.isEmpty()) {
            const QMutexLocker locker(&LiveStagingsLock());
            LiveStagings().remove(m_Name);
        }
        ::close(m_Target);
    }
}

bool TFileSystemHelper::TStaging::IsValid() const
{
    return m_Staging >= 0;
}

QString TFileSystemHelper::TStaging::Path() const
{
    return IsValid() ? QStringLiteral("/proc/self/fd/%1").arg(m_Staging) : QString();
}

QString TFileSystemHelper::TStaging::FilePath(const QString &relative) const
{
    return IsValid() ? Path() + QLatin1Char('/') + relative : QString();
}

bool TFileSystemHelper::TStaging::Publish(const QString &relative, QString *refusal)
{
    QString reason;
    const QStringList names = QDir::cleanPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool published = IsValid() && !names.isEmpty() && !names.contains(QStringLiteral(".."))
        && !names.contains(QStringLiteral("."));
    // Checked whole first: a refusal leaves nothing of it at the export's names.
    const QString joined = names.join(QLatin1Char('/'));
    published = published && PublishPathAt(m_Staging, m_Target, names, 0, false, reason)
        && MarkPublishing(m_Name, joined) && PublishPathAt(m_Staging, m_Target, names, 0, true, reason)
        && TMediumSync::Sync(m_Target);
    // In place: the earlier files it replaced need no keeping any more.
    if (published)
        Unmark(m_Name, joined);
    if (!reason.isEmpty())
        qWarning("Export: %s", qPrintable(reason));
    if (refusal)
        *refusal = reason;
    return published;
}


bool TFileSystemHelper::TStaging::MakeRoomOfEarlier(const QString &relative, bool folder)
{
    const QStringList names = QDir::cleanPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!IsValid() || names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral(".")))
        return false;
    QByteArray name;
    // What the failed attempt staged goes first: its room counts.
    const int staged = OpenParentAt(m_Staging, names, name);
    if (staged >= 0) {
        RemoveEntryAt(staged, name.constData());
        ::close(staged);
    }
    const int earlier = OpenParentAt(m_Target, names, name);
    if (earlier < 0)
        return false;
    // Only an earlier export of the same kind goes: a folder of the farmer's where the file
    // goes (or the other way round) refuses the export and stays.
    struct stat there;
    const bool sameKind = ::fstatat(earlier, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && (folder ? S_ISDIR(there.st_mode) : S_ISREG(there.st_mode));
    const qint64 bytes = sameKind ? EntryBytesAt(earlier, name) : 0;
    struct statvfs drive;
    const bool lacking = bytes > 0 && ::fstatvfs(earlier, &drive) == 0
        && qint64(drive.f_bavail) * qint64(drive.f_frsize) < bytes;
    bool made = false;
    if (lacking) {
        qWarning("Export: %s/%s of an earlier export (%lld bytes) goes: the drive has no room for it beside the "
                 "new one",
                 qPrintable(m_Folder), qPrintable(relative), bytes);
        made = GiveUpWhole(earlier, name, names.join(QLatin1Char('/')));
    }
    ::close(earlier);
    return made;
}

// Taken away file by file where it stands, the earlier one would be found by a cut as half a
// set under its name (a document without its time logs), which no reader can tell from a
// whole one. So it leaves its name in one rename into the set-aside folder of the private
// folder (on the same drive: no room, no copy), which is on the medium before anything of it
// goes; it is marked given up by a second rename of that folder, on the medium too, and only
// then taken away. A cut before the first rename finds it whole at its name; between the two,
// whole in the set-aside folder, from where the clearing of what the cut left puts it back at
// its name; after the second, given up, gone with the private folder. The new one takes the
// name only when it is published, later still.
bool TFileSystemHelper::TStaging::GiveUpWhole(int folder, const QByteArray &name, const QString &relative)
{
    if (!KeepEarlier(m_Name, folder, name, relative))
        return false;
    if (::mkdirat(m_Staging, SetAsideName.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int aside = ::openat(m_Staging, SetAsideName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (aside < 0)
        return false;
    const QByteArray encoded = QFile::encodeName(relative).toPercentEncoding();
    bool given = ::renameat(folder, name.constData(), aside, encoded.constData()) == 0 && TMediumSync::Sync(folder)
        && TMediumSync::Sync(aside);
    ::close(aside);
    given = given && ::renameat(m_Staging, SetAsideName.constData(), m_Staging, GivenUpName.constData()) == 0
        && TMediumSync::Sync(m_Staging);
    if (!given) {
        qWarning("Export: %s/%s of an earlier export could not be set aside: %s", qPrintable(m_Folder),
                 qPrintable(relative), qPrintable(qt_error_string(errno)));
        return false;
    }
    return RemoveEntryAt(m_Staging, GivenUpName.constData());
}

namespace {

// An earlier export's plain file that a file being written in a private folder would replace.
struct SEarlierFile
{
    int folder = -1;
    QByteArray name;
    QString shown;
    qint64 bytes = 0;
    // The private folder on the drive whose publish replaces it, and its path below that
    // one's folder.
    QByteArray staging;
    QString relative;
};

// The earlier file at the name that path, in a private folder under way (or one within it),
// takes once published; none (folder -1) when there is no plain file there. Under
// LiveStagingsLock.
SEarlierFile EarlierFileOf(const QString &path)
{
    SEarlierFile earlier;
    int key = -1;
    QString relative;
    if (!InLiveStaging(path, key, relative))
        return earlier;
    // Up to the private folder on the drive itself, whose files take their names below its folder.
    SStagingPlace place = StagingPlaces().value(key);
    for (int depth = 0; place.outer >= 0 && depth < 64; ++depth) {
        relative = place.within.isEmpty() ? relative : place.within + QLatin1Char('/') + relative;
        if (!StagingPlaces().contains(place.outer))
            return earlier;
        place = StagingPlaces().value(place.outer);
    }
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (place.outer >= 0 || names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral("."))
        || std::any_of(names.cbegin(), names.cend(),
                       [](const QString &name) { return name.startsWith(QFile::decodeName(StagingPrefix)); }))
        return earlier;
    const int folder = OpenParentAt(place.target, names, earlier.name);
    // Only a plain file: the publish refuses a folder, pipe or device in a file's place, and a
    // link takes no room.
    struct stat there;
    if (folder >= 0 && ::fstatat(folder, earlier.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(there.st_mode) && there.st_size > 0) {
        earlier.folder = folder;
        earlier.shown = place.folder + QLatin1Char('/') + relative;
        earlier.bytes = qint64(there.st_size);
        earlier.staging = place.name;
        earlier.relative = relative;
    } else if (folder >= 0) {
        ::close(folder);
    }
    return earlier;
}

} // namespace

bool TFileSystemHelper::TStaging::GiveUpEarlierOf(const QStringList &paths, qint64 needed)
{
    const QMutexLocker locker(&LiveStagingsLock());
    QList<SEarlierFile> earlier;
    qint64 bytes = 0;
    for (const QString &path : paths) {
        const SEarlierFile file = EarlierFileOf(path);
        if (file.folder >= 0) {
            earlier.append(file);
            bytes += file.bytes;
        }
    }
    // Only when the drive has less room left than they take (with room for both, what failed
    // did not fail for their room, and they stay until the publish), and their room would
    // be enough: a new one larger than both leaves the earlier one.
    struct statvfs drive;
    const bool given = !earlier.isEmpty() && ::fstatvfs(earlier.first().folder, &drive) == 0;
    const qint64 room = given ? qint64(drive.f_bavail) * qint64(drive.f_frsize) : 0;
    bool gone = given && room < bytes && (needed < 0 || room + bytes >= needed);
    for (const SEarlierFile &file : qAsConst(earlier)) {
        if (gone) {
            qWarning("Export: %s of an earlier export (%lld bytes) goes: the drive has no room for the new one "
                     "beside it",
                     qPrintable(file.shown), file.bytes);
            gone = KeepEarlier(file.staging, file.folder, file.name, file.relative)
                && ::unlinkat(file.folder, file.name.constData(), 0) == 0 && TMediumSync::Sync(file.folder);
        }
        ::close(file.folder);
    }
    return gone;
}

bool TFileSystemHelper::TStaging::PublishAll(QString *refusal)
{
    QList<QByteArray> names;
    if (!IsValid() || !EntriesAt(m_Staging, names))
        return false;
    QString reason;
    bool published = true;
    // All checked before any moves.
    for (const QByteArray &name : qAsConst(names))
        published = published && MoveStagedAt(m_Staging, m_Target, name, QFile::decodeName(name), false, reason);
    published = published && MarkPublishing(m_Name, QString());
    for (const QByteArray &name : qAsConst(names))
        published = published && MoveStagedAt(m_Staging, m_Target, name, QFile::decodeName(name), true, reason);
    published = published && TMediumSync::Sync(m_Target);
    if (published)
        Unmark(m_Name, QString());
    if (!reason.isEmpty())
        qWarning("Export: %s", qPrintable(reason));
    if (refusal)
        *refusal = reason;
    return published;
}
