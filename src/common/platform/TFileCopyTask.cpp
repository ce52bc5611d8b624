#include "TFileCopyTask.h"

#include "TFileSystemHelper.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QMetaType>
#include <QMutexLocker>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deep enough for every folder tree a console medium holds.
const int WholeTree = 100;

// Whether the entry is copied at all: only files and folders of their own. A link is
// neither followed nor copied (a drive's link may point at the console's secrets, or
// loop back on its own folder), nor is a pipe or device, whose opening may never end; the
// log says which were left out.
bool IsCopied(const QFileInfo &entry)
{
    struct stat status;
    const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
    if (::lstat(path.constData(), &status) != 0)
        return false;
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return true;
    qWarning("File copy: %s is not copied: %s", path.constData(),
             S_ISLNK(status.st_mode) ? "a link is not followed" : "not a plain file or folder");
    return false;
}

// The entries that entry stands for down to depth folder levels: a file (or any entry at
// depth 0) itself, a folder its entries' expansions, an empty folder itself. A folder is
// listed on its descriptor, walked from root (the trusted folder above it), never by its
// path: a folder of a drive swapped for a link is not listed through.
QList<QFileInfo> Expand(QFileInfo entry, int depth, const QString &root)
{
    entry.refresh();
    if (!entry.exists() && !entry.isSymLink())
        return {};
    if (!IsCopied(entry))
        return {};
    if (!entry.isDir() || depth <= 0)
        return {entry};

    QStringList folders;
    QStringList files;
    QStringList others;
    const QString path = entry.absoluteFilePath();
    if (!TFileSystemHelper::ListBelow(root, path, folders, files, &others))
        return {};
    QStringList names = folders + files + others;
    names.sort();
    if (names.isEmpty())
        return {entry};
    QList<QFileInfo> expansion;
    for (const QString &name : qAsConst(names))
        expansion += Expand(QFileInfo(path + QLatin1Char('/') + name), depth - 1, root);
    return expansion;
}

// entry's path with the source root replaced by root. Put in as plain text: neither the
// root's nor the file's name is read as a pattern.
QString Destination(const QFileInfo &entry, QRegExp sourceRegExp, const QString &root)
{
    QString path = entry.absoluteFilePath();
    const int position = sourceRegExp.indexIn(path);
    if (position >= 0)
        path.replace(position, sourceRegExp.matchedLength(), root);
    return path;
}

// The folder of path that the first length characters name, the request's own root: the
// whole of them when they end at a name's end, else the folder above.
QString TrustedRoot(const QString &path, int length)
{
    if (length >= path.size() || path.at(length) == QLatin1Char('/') || (length > 0 && path.at(length - 1) == QLatin1Char('/')))
        return path.left(length);
    const int slash = path.lastIndexOf(QLatin1Char('/'), length - 1);
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The destination root for entry: a "%1" in it stands for the entry's complete base name.
QString RootFor(const QString &prefix, const QFileInfo &entry)
{
    // QString::arg complains about a text without any place marker; such a root is used as it is.
    return prefix.contains(QLatin1Char('%')) ? prefix.arg(entry.completeBaseName()) : prefix;
}

} // namespace

TFileCopyTask::TFileCopyTask(EFileExistsAction action) : m_Action(action)
{
    qRegisterMetaType<QFileInfo>("QFileInfo");
}

void TFileCopyTask::CopyFiles(const QList<QFileInfo> &files, const QString &sourceRoot,
                              const QString &destinationRoot, int depth, qint64 room)
{
    // A mount path or folder name may hold "+", "(", "[" and the like: the root is matched
    // as literal text.
    CopyFilesMatching(files, QRegExp::escape(sourceRoot), destinationRoot, depth, room);
}

void TFileCopyTask::CopyFilesBelow(const QList<QFileInfo> &files, const QString &sourceWalkRoot,
                                   const QString &sourceRoot, const QString &destinationWalkRoot,
                                   const QString &destinationRoot, int depth, qint64 room)
{
    StartJob(files, QRegExp::escape(sourceRoot), destinationRoot, depth, room, sourceWalkRoot, destinationWalkRoot);
}

void TFileCopyTask::CopyFilesMatching(const QList<QFileInfo> &files, const QString &sourcePattern,
                                      const QString &destinationRoot, int depth, qint64 room,
                                      const QString &sourceWalkRoot, const QString &destinationWalkRoot)
{
    StartJob(files, sourcePattern, destinationRoot, depth, room, sourceWalkRoot, destinationWalkRoot);
}

void TFileCopyTask::StartJob(const QList<QFileInfo> &files, const QString &sourcePattern,
                             const QString &destinationRoot, int depth, qint64 room, const QString &sourceWalkRoot,
                             const QString &destinationWalkRoot)
{
    QMutexLocker locker(&m_Mutex);
    m_SourceWalkRoot = sourceWalkRoot;
    m_DestinationWalkRoot = destinationWalkRoot;
    m_SourceFiles = files;
    m_SourceRegExp = QRegExp(QLatin1Char('^') + sourcePattern, Qt::CaseSensitive, QRegExp::RegExp);
    m_Destination = destinationRoot;
    m_Depth = depth;
    m_FilesCopied = 0;
    m_FilesSkipped = 0;
    m_State = CopyStarting;
    m_TotalBytes = 0;
    m_BytesDone = 0;
    m_Room = room;
    m_BytesWritten = 0;
    QueueRun();
    emit Progress(0, 0, 0);
}

int TFileCopyTask::CountFiles(const QList<QFileInfo> &files, int depth, const QString &root)
{
    int count = 0;
    // Walked from the drive's root, or else from each named entry's own folder.
    for (const QFileInfo &file : files) {
        const QString from = root.isEmpty() ? file.absolutePath() : root;
        for (const QFileInfo &entry : Expand(file, depth, from))
            count += Expand(entry, WholeTree, from).size();
    }
    return count;
}

void TFileCopyTask::Stop()
{
    m_StopRequested = true;
}

void TFileCopyTask::SetFileExistAction(TFileCopyTask::EFileExistsAction action)
{
    QMutexLocker locker(&m_Mutex);
    m_Action = action;
}

void TFileCopyTask::Continue(TFileCopyTask::EFileExistsAction action)
{
    QMutexLocker locker(&m_Mutex);
    m_Action = action;
    m_State = CopyRunning;
    QueueRun();
}

void TFileCopyTask::ContinueOverwrite()
{
    Continue(Overwrite);
}

void TFileCopyTask::ContinueOverwriteAll()
{
    Continue(OverwriteAll);
}

void TFileCopyTask::ContinueSkip()
{
    Continue(Skip);
}

void TFileCopyTask::ContinueSkipAll()
{
    Continue(SkipAll);
}

void TFileCopyTask::ContinueRename(TFileCopyTask::EFileExistsAction action, QString altDestPrefix)
{
    {
        QMutexLocker locker(&m_Mutex);
        m_AltDestPrefix = altDestPrefix;
    }
    Continue(action);
}

void TFileCopyTask::QueueRun()
{
    QMetaObject::invokeMethod(this, "Run", Qt::QueuedConnection);
}

void TFileCopyTask::Run()
{
    m_StopRequested = false;
    int state;
    QFileInfo current;
    {
        QMutexLocker locker(&m_Mutex);
        if (m_State == CopyStarting)
            ScanSourceFiles();
        if (m_PendingFiles.isEmpty()) {
            emit Progress(100, 0, 0);
            m_State = CopyFinished;
        }
        while (m_State == CopyRunning)
            CopyNextEntry();

        if (m_PendingFiles.isEmpty()) {
            // A failure at the last file names it: the operator is never told all arrived.
            if (m_State == CopyFailed)
                current = m_FailedFile;
            else if (!m_StopRequested)
                emit Progress(100, m_FilesCopied, m_FilesSkipped);
        } else {
            current = m_PendingFiles.last();
        }
        state = m_State;
    }
    // After the lock is released, so that a receiver may answer with a Continue slot at once.
    emit State(state, current);
}

void TFileCopyTask::ScanSourceFiles()
{
    m_TotalBytes = 0;
    m_PendingFiles.clear();
    for (const QFileInfo &file : qAsConst(m_SourceFiles)) {
        for (const QFileInfo &entry : Expand(file, m_Depth, SourceRoot(file))) {
            if (m_SourceRegExp.indexIn(entry.absoluteFilePath()) < 0)
                continue;
            m_PendingFiles << entry;
            for (const QFileInfo &element : Expand(entry, WholeTree, SourceRoot(entry)))
                m_TotalBytes += element.size();
        }
    }
    m_BytesDone = 0;
    m_State = CopyRunning;
}

void TFileCopyTask::CopyNextEntry()
{
    const QString prefix = m_AltDestPrefix.isEmpty() ? m_Destination : m_AltDestPrefix;
    const QFileInfo entry = m_PendingFiles.last();

    // Copies get their extension in lower case, so that form of the name is taken as well.
    const QString target = Destination(entry, m_SourceRegExp, RootFor(prefix, entry));
    const bool exists =
        QFileInfo::exists(target) ||
        (entry.isFile() && QFileInfo::exists(TFileSystemHelper::FileCopyLowerCaseDestFilename(target)));

    bool skip = false;
    if (exists) {
        switch (m_Action) {
        case AskUser:
            m_State = CopyWaitingForAction;
            break;
        case Skip:
        case SkipAll:
            skip = true;
            break;
        case Overwrite:
        case OverwriteAll:
            break;
        }
        // Any other value copies as if nothing were there.
    }

    if (m_State == CopyRunning) {
        for (const QFileInfo &element : Expand(entry, WholeTree, SourceRoot(entry))) {
            if (skip) {
                ++m_FilesSkipped;
                m_BytesDone += element.size();
            } else if (CopyFile(element, m_SourceRegExp, RootFor(prefix, element))) {
                ++m_FilesCopied;
                emit FileCopied(element);
            } else {
                m_State = CopyFailed;
                m_FailedFile = element;
                break;
            }
            if (m_StopRequested)
                break;
        }
        m_PendingFiles.removeLast();
        m_AltDestPrefix.clear();
        if (m_Action == Overwrite || m_Action == Skip)
            m_Action = AskUser;
    }

    // A failure ends the job as failed, also at its last file; only a stop asked for
    // ends it as finished whatever the file it cut short.
    if (m_StopRequested || (m_PendingFiles.isEmpty() && m_State != CopyFailed)) {
        m_State = CopyFinished;
        sync();
    } else if (m_State == CopyFailed) {
        sync();
    }
}

QString TFileCopyTask::SourceRoot(const QFileInfo &source) const
{
    const QString path = source.absoluteFilePath();
    QRegExp sourceRegExp = m_SourceRegExp;
    const int matched = sourceRegExp.indexIn(path) == 0 ? sourceRegExp.matchedLength() : -1;
    return !m_SourceWalkRoot.isEmpty() ? m_SourceWalkRoot
        : matched >= 0                 ? TrustedRoot(path, matched)
                                       : source.absolutePath();
}

bool TFileCopyTask::CopyFile(const QFileInfo &source, QRegExp sourceRegExp, const QString &prefix)
{
    const QString path = source.absoluteFilePath();
    const QString target = Destination(source, sourceRegExp, prefix);
    // Below the roots the request names, a drive's folders may be links to anywhere: the
    // copy goes through folders of their own only, on either side, and reads no link.
    const int matched = sourceRegExp.indexIn(path) == 0 ? sourceRegExp.matchedLength() : -1;
    const QString sourceRoot = SourceRoot(source);
    const QString targetRoot = !m_DestinationWalkRoot.isEmpty() ? m_DestinationWalkRoot
        : matched >= 0                                         ? TrustedRoot(target, prefix.size())
                                                               : QFileInfo(target).absolutePath();
    if (source.isDir()) {
        if (!TFileSystemHelper::NoLinkBelow(sourceRoot, path))
            return false;
        // A folder that cannot be made shows up as the failed copy of the files meant for it.
        TFileSystemHelper::MakePathBelow(targetRoot, target);
        return true;
    }

    qint64 bound = -1;
    if (m_Room >= 0) {
        bound = qMax<qint64>(m_Room - m_BytesWritten, 0);
        if (TFileSystemHelper::IsSettingsFile(path))
            bound = qMin(bound, TFileSystemHelper::SettingsFileBound);
    }
    QString refusal;
    if (TFileSystemHelper::FileCopyBelow(sourceRoot, path, targetRoot, target, bound, &refusal, this,
                                         "OnBytesWritten", true))
        return true;
    if (!refusal.isEmpty())
        emit Refused(source, refusal);
    return false;
}

bool TFileCopyTask::OnBytesWritten(qint64 bytes)
{
    m_BytesDone += bytes;
    m_BytesWritten += bytes;
    // 100 is left to the end of Run. Files that grew after the scan can carry the count past
    // the total, or past a total of nothing.
    const double percent = m_TotalBytes > 0 ? 100.0 * double(m_BytesDone) / double(m_TotalBytes) : 100.0;
    emit Progress(qRound(qMin(percent, 99.0)), m_FilesCopied, m_FilesSkipped);
    return !m_StopRequested;
}
