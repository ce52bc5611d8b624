#include "TFileCopyTask.h"
#include "TFileSystemHelper.h"

#include "DriveWalkCases.h"
#include "FileTreeTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>

using FileTreeTestSupport::RandomBytes;
using FileTreeTestSupport::TreeContents;
using Action = TFileCopyTask::EFileExistsAction;
using ProgressReport = std::array<int, 3>; // percent, files copied, files skipped

namespace {

// What a screen sees of a task living in the test's own thread.
class TaskSignals
{
public:
    explicit TaskSignals(TFileCopyTask &task)
        : m_States(&task, &TFileCopyTask::State), m_Progress(&task, &TFileCopyTask::Progress),
          m_Copied(&task, &TFileCopyTask::FileCopied)
    {
    }

    // Runs the event loop until the task reports its next state; -1 when none came.
    int NextState()
    {
        const int seen = m_Seen;
        if (!TestSupport::WaitUntil([&] { return m_States.count() > seen; }, 20000))
            return -1;
        return m_States.at(m_Seen++).at(0).toInt();
    }

    // The entry named with the state NextState returned last.
    QFileInfo StateEntry() const { return m_States.at(m_Seen - 1).at(1).value<QFileInfo>(); }

    std::vector<ProgressReport> Progress() const
    {
        std::vector<ProgressReport> reports;
        for (const QList<QVariant> &report : m_Progress)
            reports.push_back({report.at(0).toInt(), report.at(1).toInt(), report.at(2).toInt()});
        return reports;
    }

    int FilesCopied() const { return m_Copied.count(); }

private:
    QSignalSpy m_States;
    QSignalSpy m_Progress;
    QSignalSpy m_Copied;
    int m_Seen = 0;
};

class TFileCopyTaskTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }

    QString Path(const QString &relative) const { return m_Folder.path() + "/" + relative; }
    QString Source() const { return Path("src"); }
    QString Destination() const { return Path("dst"); }

    QList<QFileInfo> Entries(const QStringList &relative) const
    {
        QList<QFileInfo> entries;
        for (const QString &path : relative)
            entries << QFileInfo(Source() + "/" + path);
        return entries;
    }

    QTemporaryDir m_Folder;
};

TEST_F(TFileCopyTaskTest, EmptyListStartsAndEndsAtOnce)
{
    TFileCopyTask task(TFileCopyTask::AskUser);
    TaskSignals seen(task);

    task.CopyFiles({}, Source(), Destination(), 100);
    EXPECT_EQ(seen.Progress(), (std::vector<ProgressReport>{{0, 0, 0}}));

    EXPECT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
    EXPECT_TRUE(seen.StateEntry().filePath().isEmpty());
    EXPECT_EQ(seen.Progress(), (std::vector<ProgressReport>{{0, 0, 0}, {100, 0, 0}, {100, 0, 0}}));
}

TEST_F(TFileCopyTaskTest, CopiesEntriesToTheSamePlacesUnderTheDestination)
{
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/a.txt", RandomBytes(100000)));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/sub/b.bin", RandomBytes(250000)));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/sub/deep/c.ini", "[c]\n"));
    ASSERT_TRUE(QDir().mkpath(Source() + "/empty"));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/not-listed.txt", "stays behind"));
    // Not under the source root: left out.
    ASSERT_TRUE(TestSupport::WriteFile(Path("elsewhere/x.txt"), "x"));

    TFileCopyTask task(TFileCopyTask::AskUser);
    TaskSignals seen(task);
    task.CopyFiles(Entries({"a.txt", "sub", "empty"}) << QFileInfo(Path("elsewhere/x.txt")), Source(), Destination(),
                   2);

    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
    EXPECT_TRUE(seen.StateEntry().filePath().isEmpty());
    auto expected = TreeContents(Source());
    expected.remove("not-listed.txt");
    EXPECT_EQ(TreeContents(Destination()), expected);
    EXPECT_EQ(seen.FilesCopied(), 4); // three files and the empty folder

    const std::vector<ProgressReport> reports = seen.Progress();
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.back(), (ProgressReport{100, 4, 0}));
    // Until the end, the percentage climbs and never claims to be done.
    for (size_t i = 1; i + 1 < reports.size(); ++i) {
        EXPECT_LE(reports[i][0], 99);
        EXPECT_GE(reports[i][0], reports[i - 1][0]);
    }
}

TEST_F(TFileCopyTaskTest, DepthDecidesWhatCountsAsOneEntry)
{
    // An existing destination folder is one conflict for the whole folder at depth 0, and
    // a conflict per existing file when the folder is expanded.
    struct Case
    {
        int depth;
        bool newFileCopied;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{100, true}}) {
        SCOPED_TRACE(c.depth);
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/sub/new.txt", "new"));
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/sub/old.txt", "new"));
        ASSERT_TRUE(TestSupport::WriteFile(Destination() + "/sub/old.txt", "old"));

        TFileCopyTask task(TFileCopyTask::SkipAll);
        TaskSignals seen(task);
        task.CopyFiles(Entries({"sub"}), Source(), Destination(), c.depth);

        ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
        EXPECT_EQ(QFileInfo::exists(Destination() + "/sub/new.txt"), c.newFileCopied);
        EXPECT_EQ(TestSupport::ReadFile(Destination() + "/sub/old.txt"), QByteArray("old"));
        EXPECT_EQ(seen.Progress().back(), (ProgressReport{100, c.newFileCopied ? 1 : 0, c.newFileCopied ? 1 : 2}));
        ASSERT_TRUE(QDir(Destination()).removeRecursively());
    }
}

void Answer(TFileCopyTask &task, Action action)
{
    switch (action) {
    case TFileCopyTask::Overwrite:
        task.ContinueOverwrite();
        break;
    case TFileCopyTask::OverwriteAll:
        task.ContinueOverwriteAll();
        break;
    case TFileCopyTask::Skip:
        task.ContinueSkip();
        break;
    case TFileCopyTask::SkipAll:
        task.ContinueSkipAll();
        break;
    case TFileCopyTask::AskUser:
        task.Continue(TFileCopyTask::AskUser);
        break;
    }
}

TEST_F(TFileCopyTaskTest, ExistingDestinationsFollowThePolicyAndTheAnswers)
{
    struct Case
    {
        const char *name;
        Action policy;
        std::vector<Action> answers;
        QStringList asked;
        QStringList overwritten;
    };
    // Entries are worked from the end of the list: f4 comes first.
    const Case cases[] = {
        {"skip, then skip all", TFileCopyTask::AskUser, {TFileCopyTask::Skip, TFileCopyTask::SkipAll},
         {"f4.txt", "f3.txt"}, {}},
        {"overwrite, skip, overwrite all", TFileCopyTask::AskUser,
         {TFileCopyTask::Overwrite, TFileCopyTask::Skip, TFileCopyTask::OverwriteAll},
         {"f4.txt", "f3.txt", "f2.txt"}, {"f4.txt", "f2.txt", "f1.txt"}},
        {"skip all without asking", TFileCopyTask::SkipAll, {}, {}, {}},
        {"overwrite all without asking", TFileCopyTask::OverwriteAll, {}, {},
         {"f4.txt", "f3.txt", "f2.txt", "f1.txt"}},
        {"skip once, then ask again", TFileCopyTask::Skip, {TFileCopyTask::OverwriteAll}, {"f3.txt"},
         {"f3.txt", "f2.txt", "f1.txt"}},
        {"overwrite once, then ask again", TFileCopyTask::Overwrite, {TFileCopyTask::Skip, TFileCopyTask::SkipAll},
         {"f3.txt", "f2.txt"}, {"f4.txt"}},
    };
    const QStringList conflicting{"f1.txt", "f2.txt", "f3.txt", "f4.txt"};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(Destination()).removeRecursively());
        for (const QString &name : conflicting) {
            ASSERT_TRUE(TestSupport::WriteFile(Source() + "/" + name, "new " + name.toUtf8()));
            ASSERT_TRUE(TestSupport::WriteFile(Destination() + "/" + name, "old"));
        }
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/fresh.txt", "fresh"));

        TFileCopyTask task(c.policy);
        TaskSignals seen(task);
        task.CopyFiles(Entries({"f1.txt", "fresh.txt", "f2.txt", "f3.txt", "f4.txt"}), Source(), Destination(), 0);

        QStringList asked;
        int state;
        while ((state = seen.NextState()) == TFileCopyTask::CopyWaitingForAction) {
            asked << seen.StateEntry().fileName();
            ASSERT_LT(size_t(asked.size()), c.answers.size() + 1) << "asked more often than expected";
            Answer(task, c.answers[asked.size() - 1]);
        }
        EXPECT_EQ(state, TFileCopyTask::CopyFinished);
        EXPECT_EQ(asked, c.asked);

        for (const QString &name : conflicting) {
            const QByteArray expected = c.overwritten.contains(name) ? "new " + name.toUtf8() : "old";
            EXPECT_EQ(TestSupport::ReadFile(Destination() + "/" + name), expected) << name.toStdString();
        }
        EXPECT_EQ(TestSupport::ReadFile(Destination() + "/fresh.txt"), QByteArray("fresh"));
        const int copied = c.overwritten.size() + 1;
        EXPECT_EQ(seen.Progress().back(), (ProgressReport{100, copied, 5 - copied}));
    }
}

TEST_F(TFileCopyTaskTest, LowerCaseFormOfAnUpperCaseExtensionIsAConflict)
{
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/FIELD.CRV", "new"));
    ASSERT_TRUE(TestSupport::WriteFile(Destination() + "/FIELD.crv", "old"));

    TFileCopyTask task(TFileCopyTask::AskUser);
    TaskSignals seen(task);
    task.CopyFiles(Entries({"FIELD.CRV"}), Source(), Destination(), 0);

    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyWaitingForAction);
    EXPECT_EQ(seen.StateEntry().fileName(), QString("FIELD.CRV"));
    EXPECT_EQ(TestSupport::ReadFile(Destination() + "/FIELD.crv"), QByteArray("old"));

    task.ContinueOverwrite();
    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
    EXPECT_EQ(TestSupport::ReadFile(Destination() + "/FIELD.crv"), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(Destination() + "/FIELD.CRV"));
}

TEST_F(TFileCopyTaskTest, RenameWritesOneEntryUnderTheOtherRoot)
{
    for (const char *name : {"a.txt", "b.txt"}) {
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/" + name, "new"));
        ASSERT_TRUE(TestSupport::WriteFile(Destination() + "/" + name, "old"));
    }

    TFileCopyTask task(TFileCopyTask::AskUser);
    TaskSignals seen(task);
    task.CopyFiles(Entries({"a.txt", "b.txt"}), Source(), Destination(), 0);

    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyWaitingForAction);
    ASSERT_EQ(seen.StateEntry().fileName(), QString("b.txt"));
    // "%1" in the other root stands for the entry's base name.
    task.ContinueRename(TFileCopyTask::Overwrite, Path("renamed/%1"));

    // The next entry is back under the normal destination, where it exists.
    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyWaitingForAction);
    ASSERT_EQ(seen.StateEntry().fileName(), QString("a.txt"));
    task.ContinueSkip();

    ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
    EXPECT_EQ(TreeContents(Path("renamed")),
              (QMap<QString, QByteArray>{{"b", "<folder>"}, {"b/b.txt", "new"}}));
    EXPECT_EQ(TestSupport::ReadFile(Destination() + "/a.txt"), QByteArray("old"));
    EXPECT_EQ(TestSupport::ReadFile(Destination() + "/b.txt"), QByteArray("old"));
    EXPECT_EQ(seen.Progress().back(), (ProgressReport{100, 1, 1}));
}

TEST_F(TFileCopyTaskTest, SourceRootIsMatchedAsPlainText)
{
    struct Case
    {
        QString root;
        QString lookAlike; // would match the root read as a pattern
    };
    const Case cases[] = {
        {"Field+1", "Fieldd1"}, {"Job (2024)", "Job 2024"}, {"[backup]", "b"},      {"v1.2", "v1x2"},
        {"cost$^|{2}", ""},      {"back\\slash", ""},       {"what?*", "wha"},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        const QString root = Path(c.root);
        const QString destination = Path(QString("out%1").arg(++run));
        ASSERT_TRUE(TestSupport::WriteFile(root + "/f.txt", "f"));
        ASSERT_TRUE(TestSupport::WriteFile(root + "/sub/g.txt", "g"));
        QList<QFileInfo> entries{QFileInfo(root + "/f.txt"), QFileInfo(root + "/sub")};
        if (!c.lookAlike.isEmpty()) {
            ASSERT_TRUE(TestSupport::WriteFile(Path(c.lookAlike) + "/decoy.txt", "decoy"));
            entries << QFileInfo(Path(c.lookAlike) + "/decoy.txt");
        }

        TFileCopyTask task(TFileCopyTask::AskUser);
        TaskSignals seen(task);
        task.CopyFiles(entries, root, destination, 100);

        ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
        EXPECT_EQ(TreeContents(destination), TreeContents(root));
        EXPECT_EQ(seen.Progress().back(), (ProgressReport{100, 2, 0}));
    }
}

TEST_F(TFileCopyTaskTest, FailedCopyStopsBeforeTheNextEntryAndFailsAlsoWhenItWasTheLast)
{
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/one/a.txt", "a"));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/two/b.txt", "b"));
    // A file where the folder for b.txt would go: its copy cannot be made.
    ASSERT_TRUE(TestSupport::WriteFile(Destination() + "/two", "in the way"));

    struct Case
    {
        const char *name;
        QStringList entries;
        int firstState;
        QString named;
    };
    const Case cases[] = {
        {"entries left", {"one/a.txt", "two/b.txt"}, TFileCopyTask::CopyFailed, "a.txt"},
        // Never reported as finished: the operator would be told it worked.
        {"last entry", {"two/b.txt"}, TFileCopyTask::CopyFailed, "b.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFileCopyTask task(TFileCopyTask::AskUser);
        TaskSignals seen(task);
        task.CopyFiles(Entries(c.entries), Source(), Destination(), 0);

        ASSERT_EQ(seen.NextState(), c.firstState);
        EXPECT_EQ(seen.StateEntry().fileName(), c.named);
        const int copied = c.entries.size() - 1;
        if (copied == 0)
            EXPECT_LT(seen.Progress().back()[0], 100);
        // Resumes with the entry named, or with nothing left ends there.
        task.Continue(TFileCopyTask::AskUser);
        ASSERT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
        if (copied > 0) {
            EXPECT_EQ(TestSupport::ReadFile(Destination() + "/one/a.txt"), QByteArray("a"));
            EXPECT_EQ(seen.Progress().back(), (ProgressReport{100, copied, 0}));
        }
        EXPECT_EQ(seen.FilesCopied(), copied);
    }
}

// The task in a thread of its own, as a screen would drive a long export.
struct WorkerThread
{
    ~WorkerThread()
    {
        gate.release(1000);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    QSemaphore gate;
};

TEST_F(TFileCopyTaskTest, StopDuringALargeFileEndsItAtItsNextReport)
{
    // The copy reports a tenth of a second at a time: a medium that takes the whole file
    // within one (a RAM disk, a fast machine) leaves no report inside it. The file grows
    // until the copy reports from inside it.
    for (qint64 largeSize = 64 * 1024 * 1024;; largeSize *= 2) {
        SCOPED_TRACE(largeSize);
        QDir(Destination()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/small.txt", "small"));
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/large.bin", RandomBytes(int(largeSize))));
        const qint64 total = largeSize + 5;

        // Seen in the test thread, through queued connections.
        std::vector<ProgressReport> reports;
        std::vector<int> states;
        int copiedSignals = 0;
        // The percentage of the report at which the copy was held.
        std::atomic<int> heldAt{-1};

        TFileCopyTask task(TFileCopyTask::AskUser);
        WorkerThread worker;
        task.moveToThread(&worker.thread);
        worker.thread.start();

        QObject receiver;
        QObject::connect(&task, &TFileCopyTask::Progress, &receiver,
                         [&](int percent, int copied, int skipped) { reports.push_back({percent, copied, skipped}); });
        QObject::connect(&task, &TFileCopyTask::State, &receiver, [&](int state, QFileInfo) { states.push_back(state); });
        QObject::connect(&task, &TFileCopyTask::FileCopied, &receiver, [&](QFileInfo) { ++copiedSignals; });

        // In the task's own thread: holds the copy at its first report until the test
        // thread has asked it to stop.
        QObject::connect(
            &task, &TFileCopyTask::Progress, &task,
            [&](int percent, int, int) {
                if (QThread::currentThread() != &worker.thread || percent == 0 || heldAt >= 0)
                    return;
                heldAt = percent;
                worker.gate.acquire();
            },
            Qt::DirectConnection);

        task.CopyFiles(Entries({"small.txt", "large.bin"}), Source(), Destination(), 0);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return heldAt >= 0; }, 60000));
        task.Stop();
        worker.gate.release();

        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !states.empty(); }, 60000));
        const qint64 written = QFileInfo(Destination() + "/large.bin").size();
        if (written == largeSize && largeSize < 1024 * 1024 * 1024)
            continue;
        EXPECT_EQ(states, std::vector<int>{TFileCopyTask::CopyFinished});
        for (const ProgressReport &report : reports)
            EXPECT_LT(report[0], 100);
        EXPECT_EQ(copiedSignals, 0);

        // The large file was left as far as it had come at the report that saw the stop. A
        // report says 100 only at the end, so a stop in the file's last half per cent was
        // held at 99.
        EXPECT_GT(written, 0);
        EXPECT_LT(written, largeSize);
        EXPECT_EQ(qMin(qRound(100.0 * double(written) / double(total)), 99), heldAt.load());
        EXPECT_FALSE(QFileInfo::exists(Destination() + "/small.txt"));
        break;
    }
}

} // namespace

// A drive as a hostile one is laid out: links to the console's secrets and to a folder
// outside, a folder linking back to its parent (a loop without end when followed), and a
// pipe named as a task-data file. Only the plain files and folders are copied: no link,
// nothing they point to, no pipe, and the scan ends; the links' targets stay as they are.
TEST_F(TFileCopyTaskTest, LinksLoopsAndPipesOnADriveAreLeftOut)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/.UserLevels-key"), "secret key"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/other/x.ini"), "[x]\n"));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/Users/plain.ini", "[plain]\n"));
    ASSERT_TRUE(TestSupport::WriteFile(Source() + "/Users/deep/task.bin", RandomBytes(5000)));
    ASSERT_TRUE(QFile::link(Path("console/.UserLevels-key"), Source() + "/Users/.UserLevels-key"));
    ASSERT_TRUE(QFile::link(Path("console/other"), Source() + "/Users/other"));
    ASSERT_TRUE(QFile::link(Source() + "/Users", Source() + "/Users/deep/loop"));
    const QString pipe = Source() + "/Users/TASKDATA.XML";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // A count or a copy that waits on the pipe fails instead of holding the program up.
    TFileCopyTask task(TFileCopyTask::OverwriteAll);
    TaskSignals seen(task);
    DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe({pipe}, [&] {
        EXPECT_EQ(TFileCopyTask::CountFiles(Entries({"Users"}), 100), 2);
        task.CopyFiles(Entries({"Users"}), Source(), Destination(), 100);
        EXPECT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
        return true;
    });
    ASSERT_FALSE(HasFailure());
    const QMap<QString, QByteArray> copied = TreeContents(Destination());
    EXPECT_EQ(copied.keys(), QStringList({"Users", "Users/deep", "Users/deep/task.bin", "Users/plain.ini"}))
        << QStringList(copied.keys()).join(' ').toStdString();
    EXPECT_EQ(seen.FilesCopied(), 2);
    EXPECT_EQ(TestSupport::ReadFile(Path("console/.UserLevels-key")), QByteArray("secret key"));

    // A copy of its own of the pipe, or through a link in the copy's place, neither waits
    // nor writes through.
    EXPECT_FALSE(DriveWalkCases::THostileDrive::RunWithoutWaitingOnAPipe(
        {pipe}, [&] { return TFileSystemHelper::FileCopy(pipe, Path("pipe-copy"), false); }));
    ASSERT_TRUE(QFile::link(Path("console/.UserLevels-key"), Path("linked-copy")));
    EXPECT_TRUE(TFileSystemHelper::FileCopy(Source() + "/Users/plain.ini", Path("linked-copy"), false));
    EXPECT_EQ(TestSupport::ReadFile(Path("console/.UserLevels-key")), QByteArray("secret key"));
    EXPECT_FALSE(QFileInfo(Path("linked-copy")).isSymLink());
}

// A drive whose folders are links to folders outside it, on either side of a copy (a
// backup onto it, a restore from it): nothing is written or read through them, and what
// they point to stays as it was.
TEST_F(TFileCopyTaskTest, FoldersThatAreLinksAreNeitherWrittenNorReadThrough)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/.UserLevels-key"), "secret key"));
    ASSERT_TRUE(QDir().mkpath(Path("outside")));
    const struct
    {
        const char *name;
        const char *sourceFile; // written below the source unless it is reached through a link
        const char *linkAt; // a link to a folder outside, below the source or the destination
        const char *linkTo;
        QStringList entries;
    } cases[] = {
        {"onto a drive whose Users is a link", "Users/op/prefs.ini", "dst/Users", "outside", {"Users"}},
        {"from a drive whose Users is a link", nullptr, "src/Users", "console", {"Users/.UserLevels-key"}},
        {"from a folder deeper down that is a link", nullptr, "src/Users/op", "console", {"Users/op/.UserLevels-key"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Source()).removeRecursively();
        QDir(Destination()).removeRecursively();
        if (c.sourceFile)
            ASSERT_TRUE(TestSupport::WriteFile(Source() + "/" + c.sourceFile, "[prefs]\n"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(c.linkAt)).absolutePath()));
        ASSERT_TRUE(QFile::link(Path(c.linkTo), Path(c.linkAt)));

        TFileCopyTask task(TFileCopyTask::OverwriteAll);
        TaskSignals seen(task);
        task.CopyFiles(Entries(c.entries), Source(), Destination(), 100);
        EXPECT_EQ(seen.NextState(), TFileCopyTask::CopyFailed);
        EXPECT_EQ(seen.FilesCopied(), 0);
        EXPECT_TRUE(TreeContents(Path("outside")).isEmpty());
        EXPECT_EQ(TreeContents(Path("console")), (QMap<QString, QByteArray>{{".UserLevels-key", "secret key"}}));
        const QMap<QString, QByteArray> copied = TreeContents(Destination());
        for (const QString &file : copied.keys())
            EXPECT_FALSE(file.endsWith(QLatin1String("key"))) << file.toStdString();
    }
}

// A link already in a copy's place, under its name or in the lower-case form the copy
// takes, is replaced by the copy; what it points to stays as it was.
TEST_F(TFileCopyTaskTest, ACopyOntoALinkReplacesTheLink)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/.UserLevels-key"), "secret key"));
    const struct
    {
        const char *source;
        const char *linkInPlace;
    } cases[] = {
        {"Users/op/prefs.ini", "Users/op/prefs.ini"},
        {"Users/op/notes.TXT", "Users/op/notes.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        ASSERT_TRUE(TestSupport::WriteFile(Source() + "/" + c.source, "copied"));
        const QString inPlace = Destination() + "/" + c.linkInPlace;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(inPlace).absolutePath()));
        ASSERT_TRUE(QFile::link(Path("console/.UserLevels-key"), inPlace));

        TFileCopyTask task(TFileCopyTask::OverwriteAll);
        TaskSignals seen(task);
        task.CopyFiles(Entries({c.source}), Source(), Destination(), 0);
        EXPECT_EQ(seen.NextState(), TFileCopyTask::CopyFinished);
        EXPECT_EQ(seen.FilesCopied(), 1);
        EXPECT_FALSE(QFileInfo(inPlace).isSymLink());
        EXPECT_EQ(TestSupport::ReadFile(inPlace), QByteArray("copied"));
        EXPECT_EQ(TestSupport::ReadFile(Path("console/.UserLevels-key")), QByteArray("secret key"));
    }
}

namespace {

bool MakeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) && file.resize(size);
}

// A restore from a drive takes no more than the room it was given, all files together,
// and a settings file no more than its own bound whatever the room; the operator learns
// which file was refused and how large it was. A backup onto a drive has no room to keep.
TEST_F(TFileCopyTaskTest, AJobFromADriveTakesNoMoreThanItsRoomAndASettingsFileNoMoreThanItsBound)
{
    const qint64 MiB = 1024 * 1024;
    const struct
    {
        const char *name;
        std::vector<std::pair<const char *, qint64>> files; // below the source, sparse
        qint64 room;
        int copied;
        const char *refused; // the file named by Refused, with its size
    } cases[] = {
        {"a 2 GiB sparse preferences file", {{"Users/op/prefs.ini", 2048 * MiB}}, 1024 * MiB, 0, "'prefs.ini' (2.0 GiB)"},
        {"settings just over their bound", {{"UserLevels.ini", TFileSystemHelper::SettingsFileBound + 1}}, 1024 * MiB,
         0, "'UserLevels.ini' (4,194,305 bytes) is not copied: it is larger than the 4,194,304 bytes"},
        {"settings at their bound", {{"UserLevels.ini", TFileSystemHelper::SettingsFileBound}}, 1024 * MiB, 1, nullptr},
        {"task data over the settings bound", {{"TASKDATA/TLG00001.BIN", 6 * MiB}}, 1024 * MiB, 1, nullptr},
        {"task data over the room", {{"TASKDATA/TLG00001.BIN", 6 * MiB}}, 5 * MiB, 0, "'TLG00001.BIN' (6.0 MiB)"},
        {"the room taken up by the first of two",
         {{"TASKDATA/TLG00001.BIN", 3 * MiB}, {"TASKDATA/TLG00002.BIN", 3 * MiB}},
         5 * MiB,
         1,
         "(3.0 MiB) is not copied: it is larger than the 2.0 MiB"},
        {"a backup onto a drive", {{"Users/op/prefs.ini", 6 * MiB}}, -1, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Source()).removeRecursively();
        QDir(Destination()).removeRecursively();
        QStringList entries;
        for (const auto &file : c.files) {
            ASSERT_TRUE(MakeSparse(Source() + "/" + file.first, file.second));
            entries << file.first;
        }
        TFileCopyTask task(TFileCopyTask::OverwriteAll);
        TaskSignals seen(task);
        QSignalSpy refused(&task, &TFileCopyTask::Refused);
        task.CopyFiles(Entries(entries), Source(), Destination(), 0, c.room);
        // A job that refused a file failed, also when it was the last one.
        EXPECT_EQ(seen.NextState(), c.refused ? TFileCopyTask::CopyFailed : TFileCopyTask::CopyFinished);
        EXPECT_EQ(seen.FilesCopied(), c.copied);
        if (c.refused) {
            ASSERT_EQ(refused.count(), 1);
            EXPECT_TRUE(refused.at(0).at(1).toString().contains(QLatin1String(c.refused)))
                << refused.at(0).at(1).toString().toStdString();
        } else {
            EXPECT_EQ(refused.count(), 0);
        }
        // A refused file leaves nothing of itself behind.
        for (const auto &file : c.files) {
            const QFileInfo copy(Destination() + "/" + file.first);
            EXPECT_TRUE(!copy.exists() || copy.size() == file.second) << file.first;
        }
    }
}

// Another process on the console swaps the drive's Users folder for a link, over and
// over, while 100 backups onto it and 100 restores from it run: the backups write nothing
// where the link points, the restores read nothing of the console's through it.
TEST_F(TFileCopyTaskTest, BackupsAndRestoresUnderAUsersFolderSwappedForALink)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/Users/op/prefs.ini"), "the console's own"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("console/Users/op/UserLevels.ini"), "the console's own"));
    // Laid out as the drive's own folder, so that a copy through the link has somewhere to go.
    ASSERT_TRUE(QDir().mkpath(Path("outside/op")));
    const struct
    {
        const char *name;
        QString drive;
        QString internal;
        QString linkTo;
        bool backup;
    } cases[] = {
        {"backups", Destination(), Source(), Path("outside"), true},
        {"restores", Source(), Destination(), Path("console/Users"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Source()).removeRecursively();
        QDir(Destination()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(c.drive + "/Users/op/prefs.ini", "the drive's"));
        ASSERT_TRUE(TestSupport::WriteFile(c.internal + "/Users/op/prefs.ini", "the console's"));
        ASSERT_TRUE(QFile::link(c.linkTo, c.drive + "/UsersLink"));
        std::atomic<bool> stop {false};
        std::atomic<int> swaps {0};
        const QByteArray users = QFile::encodeName(c.drive + "/Users");
        const QByteArray aside = users + ".aside";
        const QByteArray link = QFile::encodeName(c.drive + "/UsersLink");
        std::thread swapper([&] {
            while (!stop) {
                std::rename(users.constData(), aside.constData());
                std::rename(link.constData(), users.constData());
                QThread::yieldCurrentThread();
                std::rename(users.constData(), link.constData());
                std::rename(aside.constData(), users.constData());
                ++swaps;
                QThread::yieldCurrentThread();
            }
        });
        for (int run = 0; run < 100; ++run) {
            TFileCopyTask task(TFileCopyTask::OverwriteAll);
            TaskSignals seen(task);
            if (c.backup)
                task.CopyFiles({QFileInfo(Source() + "/Users")}, Source(), Destination(), 100);
            else
                task.CopyFiles({QFileInfo(Source() + "/Users")}, Source(), Destination(), 100, 1024 * 1024 * 1024);
            const int state = seen.NextState();
            ASSERT_TRUE(state == TFileCopyTask::CopyFinished || state == TFileCopyTask::CopyFailed) << run;
            if (!c.backup) {
                for (const QByteArray &content : TreeContents(Destination()))
                    ASSERT_NE(content, QByteArray("the console's own")) << run;
            }
        }
        stop = true;
        swapper.join();
        EXPECT_GT(swaps.load(), 0);
        EXPECT_EQ(TreeContents(Path("outside")), (QMap<QString, QByteArray>{{"op", "<folder>"}}));
        EXPECT_EQ(TestSupport::ReadFile(Path("console/Users/op/prefs.ini")), QByteArray("the console's own"));
    }
}

} // namespace
