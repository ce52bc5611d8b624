#ifndef TFILECOPYTASK_H
#define TFILECOPYTASK_H

#include "PlatformExport.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRegExp>
#include <QString>

#include <atomic>

// Copies a list of files and folders from one root to another, with a byte-based
// percentage, and stops to ask when a destination exists. The work runs in the thread the
// task lives in, queued by CopyFiles and the Continue slots; screens watch State and
// Progress and answer a conflict with one of the Continue slots.
class PLATSHIM_EXPORT TFileCopyTask : public QObject
{
    Q_OBJECT

public:
    // What to do when a destination exists.
    enum EFileExistsAction
    {
        AskUser = 0,      // stop in CopyWaitingForAction
        Overwrite = 1,    // this entry, then back to AskUser
        OverwriteAll = 2,
        Skip = 3,         // this entry, then back to AskUser
        SkipAll = 4
    };
    Q_ENUM(EFileExistsAction)

    // The state argument of State.
    enum ECopyState
    {
        CopyStarting = 0,         // a job was handed over and not yet scanned
        CopyRunning = 1,
        CopyWaitingForAction = 2, // at an existing destination, waiting for a Continue slot
        // A file could not be copied: the state names the entry a Continue slot resumes
        // with, or the file that failed when it was the last.
        CopyFailed = 3,
        CopyFinished = 4          // everything copied or skipped, or stopped
    };

    explicit TFileCopyTask(EFileExistsAction action);

    // Starts a job: files under sourceRoot, expanded to depth folder levels, are copied to
    // the same places under destinationRoot. A "%1" in destinationRoot stands for the
    // complete base name of each entry.
    // A job from a drive gives the room its destination has for it: the bytes it may
    // write in all. A file that would pass what is left of it, or a settings file larger
    // than its own bound, is refused (Refused tells why) and the job fails there. Without
    // a room (negative) no file is bounded.
    void CopyFiles(const QList<QFileInfo> &files, const QString &sourceRoot, const QString &destinationRoot,
                   int depth, qint64 room = -1);
    // The same with a source pattern (a regular expression anchored at the start of each
    // entry's absolute path) in place of a literal root: entries it does not match are
    // left out, and the matching beginning is replaced by destinationRoot.
    // A drive's own folder given as sourceWalkRoot or destinationWalkRoot is walked from on
    // that side, never through a link below it, as in CopyFilesBelow.
    void CopyFilesMatching(const QList<QFileInfo> &files, const QString &sourcePattern,
                           const QString &destinationRoot, int depth, qint64 room = -1,
                           const QString &sourceWalkRoot = QString(), const QString &destinationWalkRoot = QString());

    // The same as CopyFiles with the folders every path is walked from named apart: each
    // source from sourceWalkRoot (the drive's own folder), each copy from
    // destinationWalkRoot, never through a link below them, while the entries' places
    // below sourceRoot are kept below destinationRoot.
    void CopyFilesBelow(const QList<QFileInfo> &files, const QString &sourceWalkRoot, const QString &sourceRoot,
                        const QString &destinationWalkRoot, const QString &destinationRoot, int depth,
                        qint64 room = -1);

    // The files (empty folders included) a job over files to depth folder levels copies
    // when none is skipped: what filesCopied of Progress reaches at the end of a full copy.
    // Folders are listed walked from root (a drive's own folder) when given.
    static int CountFiles(const QList<QFileInfo> &files, int depth, const QString &root = QString());

signals:
    void State(int state, QFileInfo currentFile);
    void Progress(int percentComplete, int filesCopied, int fileSkipped);
    void FileCopied(QFileInfo file);
    // A file not copied for its size, with the message for the operator; before the State
    // that ends the job or waits on the failure.
    void Refused(QFileInfo file, QString reason);

public slots:
    // Takes effect while a job runs: the file being copied is cut short at its next
    // progress report.
    void Stop();
    void SetFileExistAction(TFileCopyTask::EFileExistsAction action);
    void Continue(TFileCopyTask::EFileExistsAction action);
    void ContinueOverwrite();
    void ContinueOverwriteAll();
    void ContinueSkip();
    void ContinueSkipAll();
    // Continues with the next entry written under altDestPrefix instead of the destination
    // root, once.
    void ContinueRename(TFileCopyTask::EFileExistsAction action, QString altDestPrefix);

private slots:
    virtual void Run();
    bool OnBytesWritten(qint64 bytes);

private:
    void StartJob(const QList<QFileInfo> &files, const QString &sourcePattern, const QString &destinationRoot,
                  int depth, qint64 room, const QString &sourceWalkRoot, const QString &destinationWalkRoot);
    void QueueRun();
    void ScanSourceFiles();
    void CopyNextEntry();
    // The trusted folder above source that its walk starts from.
    QString SourceRoot(const QFileInfo &source) const;
    bool CopyFile(const QFileInfo &source, QRegExp sourceRegExp, const QString &prefix);

    // Held for the whole of Run and by the configuring slots; Stop alone goes without it.
    QMutex m_Mutex;
    int m_FilesCopied = 0;
    int m_FilesSkipped = 0;
    int m_State = CopyFinished;
    qint64 m_TotalBytes = 0; // everything to copy, summed when a job starts
    qint64 m_BytesDone = 0;  // written, plus the sizes of skipped files
    qint64 m_Room = -1;      // what the job may write in all; none when negative
    qint64 m_BytesWritten = 0;
    EFileExistsAction m_Action;
    QList<QFileInfo> m_SourceFiles;
    QList<QFileInfo> m_PendingFiles; // worked from the end
    QFileInfo m_FailedFile;          // the file a failed job could not copy
    int m_Depth = 0;
    QString m_Destination;
    QString m_AltDestPrefix; // replaces m_Destination for the next entry only
    QRegExp m_SourceRegExp;  // the anchored source pattern
    // Where the job's paths are walked from; the roots the request names when empty.
    QString m_SourceWalkRoot;
    QString m_DestinationWalkRoot;
    std::atomic<bool> m_StopRequested{false};
};

#endif
