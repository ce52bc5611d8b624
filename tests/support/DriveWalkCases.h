#ifndef DRIVEWALKCASES_H
#define DRIVEWALKCASES_H

// The stick a hostile hand prepared, for every reader and writer of a drive: its file, the
// file's folder or a folder above it swapped for a link to somewhere else, or the file a
// named pipe. Each test program lays these out under its own folders and runs its readers
// and writers over them; what the links point to must stay as it was, no pipe may hold a
// reader or writer up, and the plain drive must still work.

#include "DriveGuard.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DriveWalkCases {

enum class ELayout
{
    Plain,             // nothing laid out: the drive as the console's own writers leave it
    FileIsLink,        // the file a link to the console's secret
    FolderIsLink,      // the file's folder a link to a folder outside the drive
    FolderAboveIsLink, // a folder above the file's a link to a folder outside the drive
    Fifo               // the file a named pipe
};

inline const char *Name(ELayout layout)
{
    switch (layout) {
    case ELayout::Plain: return "a plain drive";
    case ELayout::FileIsLink: return "the file a link";
    case ELayout::FolderIsLink: return "its folder a link";
    case ELayout::FolderAboveIsLink: return "a folder above a link";
    case ELayout::Fifo: return "the file a pipe";
    }
    return "";
}

inline const ELayout AllLayouts[] = {ELayout::Plain, ELayout::FileIsLink, ELayout::FolderIsLink,
                                     ELayout::FolderAboveIsLink, ELayout::Fifo};

// Every entry below root by its relative path, with a file's content; links as their target.
inline QMap<QString, QByteArray> Snapshot(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        tree.insert(QDir(root).relativeFilePath(it.filePath()),
                    entry.isSymLink() ? "-> " + entry.symLinkTarget().toUtf8()
                        : entry.isDir() ? QByteArray("<folder>")
                                        : TestSupport::ReadFile(it.filePath()));
    }
    return tree;
}

// A drive and, beside it, what its links point to: the console's secret and a folder
// outside, holding a file of the name each reader looks for so that reading through a
// link would show.
class THostileDrive
{
public:
    // drive: the drive's folder; elsewhere: a folder of the test's own, outside the drive.
    THostileDrive(QString drive, QString elsewhere) : m_Drive(std::move(drive)), m_Elsewhere(std::move(elsewhere)) {}

    QString Secret() const { return m_Elsewhere + "/console/UserLevels.ini"; }
    QString Outside() const { return m_Elsewhere + "/outside"; }

    // Whether layout can be made for file (relative to the drive): a file in the drive's
    // own folder has no folder of its own to swap, one folder down none above it.
    static bool Applies(ELayout layout, const QString &file)
    {
        const int depth = file.count(QLatin1Char('/'));
        return layout == ELayout::FolderIsLink ? depth >= 1 : layout == ELayout::FolderAboveIsLink ? depth >= 2 : true;
    }

    // Lays layout out for file, below a drive that may already hold content. The file
    // itself is left to the caller for the plain layout.
    bool LayOut(ELayout layout, const QString &file)
    {
        const QString path = m_Drive + "/" + file;
        const QString folder = QFileInfo(path).path();
        if (!TestSupport::WriteFile(Secret(), "the console's passwords") || !QDir().mkpath(Outside()))
            return false;
        // What a reader through the link would find there.
        if (!TestSupport::WriteFile(Outside() + "/" + QFileInfo(file).fileName(), "outside the drive"))
            return false;
        m_Before = Snapshot(m_Elsewhere);
        switch (layout) {
        case ELayout::Plain:
            return QDir().mkpath(folder);
        case ELayout::FileIsLink:
            return QDir().mkpath(folder) && Replace(path) && QFile::link(Secret(), path);
        case ELayout::FolderIsLink:
            return QDir().mkpath(QFileInfo(folder).path()) && Replace(folder) && QFile::link(Outside(), folder);
        case ELayout::FolderAboveIsLink: {
            const QString above = QFileInfo(folder).path();
            QDir().mkpath(Outside() + "/" + QFileInfo(folder).fileName());
            TestSupport::WriteFile(Outside() + "/" + QFileInfo(folder).fileName() + "/" + QFileInfo(file).fileName(),
                                   "outside the drive");
            m_Before = Snapshot(m_Elsewhere);
            return QDir().mkpath(QFileInfo(above).path()) && Replace(above) && QFile::link(Outside(), above);
        }
        case ELayout::Fifo:
            return QDir().mkpath(folder) && Replace(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        }
        return false;
    }

    // Nothing a link points to changed, and no link below the drive was replaced by what
    // it points to.
    void ExpectNothingOutsideChanged() const
    {
        EXPECT_EQ(TestSupport::ReadFile(Secret()), QByteArray("the console's passwords"));
        EXPECT_EQ(Snapshot(m_Elsewhere), m_Before);
    }

    // Runs use in this thread; pipes that hold it up longer than a generous while are
    // opened from the other end (so that the use can end) and the case fails. Only the
    // paths that are pipes when it starts are watched: a use with none runs as it is, for
    // as long as it takes. Refusing a pipe takes a moment, so half a minute is generous;
    // once held up, the use is released again each second, so that each opening it waits
    // in after the first fails it within the minute too.
    static bool RunWithoutWaitingOnAPipe(const QStringList &paths, const std::function<bool()> &use)
    {
        QStringList pipes;
        for (const QString &path : paths) {
            struct stat entry {};
            if (::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode))
                pipes << path;
        }
        if (pipes.isEmpty())
            return use();
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool released = false;
        std::thread guard([&] {
            agterm_drive_guard_test_thread();
            std::unique_lock<std::mutex> lock(mutex);
            while (!ended.wait_for(lock, released ? std::chrono::seconds(1) : std::chrono::seconds(30),
                                   [&] { return done; })) {
                released = true;
                // An opening of the other end, however short, wakes an opening that waits
                // on it; what it then reads or writes finds that end gone again.
                for (const QString &pipe : pipes) {
                    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        });
        const bool result = use();
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_all();
        guard.join();
        EXPECT_FALSE(released) << "held up by a pipe";
        return result;
    }

private:
    static bool Replace(const QString &path)
    {
        const QFileInfo entry(path);
        if (entry.isDir() && !entry.isSymLink())
            return QDir(path).removeRecursively();
        return !entry.exists() && !entry.isSymLink() ? true : QFile::remove(path);
    }

    QString m_Drive;
    QString m_Elsewhere;
    QMap<QString, QByteArray> m_Before;
};

// One reader or writer of a drive, run over every layout.
struct SDriveUse
{
    const char *name;
    QString file;   // relative to the drive: what it reads or writes
    bool writes;    // a writer makes file; a reader takes it
    // Before each layout: what the plain drive holds for the use (a reader's file).
    std::function<void()> prepare;
    // Runs the use; true when it reports success.
    std::function<bool()> run;
    // After a success on the plain drive: what it wrote or read is as expected.
    std::function<void()> checkPlain;
};

// Every use over every layout that applies: on the plain drive it works; a writer never
// writes through a link (a link in its file's place it may replace by a file of its own),
// a reader never reads one; a pipe fails either at once.
inline void RunTable(const std::vector<SDriveUse> &uses, const QString &drive, const QString &elsewhere)
{
    for (const SDriveUse &use : uses) {
        for (ELayout layout : AllLayouts) {
            if (!THostileDrive::Applies(layout, use.file))
                continue;
            SCOPED_TRACE(std::string(use.name) + ", " + Name(layout));
            QDir(drive).removeRecursively();
            QDir(elsewhere).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(drive));
            if (use.prepare)
                use.prepare();
            THostileDrive hostile(drive, elsewhere);
            ASSERT_TRUE(hostile.LayOut(layout, use.file));
            const QString path = drive + "/" + use.file;
            // Every call the use makes on the drive goes through the walk.
            const bool succeeded = THostileDrive::RunWithoutWaitingOnAPipe({path}, [&] {
                const TestSupport::DriveWatch watch({drive});
                return use.run();
            });
            switch (layout) {
            case ELayout::Plain:
                EXPECT_TRUE(succeeded);
                if (succeeded && use.checkPlain)
                    use.checkPlain();
                break;
            case ELayout::FileIsLink:
                // A writer may take the link's place; a reader has nothing of its own to read.
                if (!use.writes)
                    EXPECT_FALSE(succeeded);
                else if (succeeded)
                    EXPECT_FALSE(QFileInfo(path).isSymLink());
                break;
            case ELayout::FolderIsLink:
            case ELayout::FolderAboveIsLink:
            case ELayout::Fifo:
                EXPECT_FALSE(succeeded);
                break;
            }
            hostile.ExpectNothingOutsideChanged();
        }
    }
}

} // namespace DriveWalkCases

#endif
