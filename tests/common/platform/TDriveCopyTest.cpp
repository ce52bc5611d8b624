#include "TFileSystemHelper.h"

#include "FileTreeTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include <csignal>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drive_copy_test {

using FileTreeTestSupport::RandomBytes;
using FileTreeTestSupport::TreeContents;

// A drive ("usb") and the console's own drive ("internal") side by side, with the
// console's key and a folder outside both that a drive's link may point at.
class TDriveCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(TestSupport::WriteFile(Key(), "the console's key"));
        ASSERT_TRUE(QDir().mkpath(Path("outside")));
        ASSERT_TRUE(QDir().mkpath(Usb()));
        ASSERT_TRUE(QDir().mkpath(Internal()));
    }

    QString Path(const QString &relative) const { return m_Folder.path() + "/" + relative; }
    QString Usb(const QString &relative = QString()) const { return Path("usb/" + relative); }
    QString Internal(const QString &relative = QString()) const { return Path("internal/" + relative); }
    QString Key() const { return Path("console/.UserLevels-key"); }

    bool Restore(const QString &relative, qint64 bound = -1, QString *refusal = nullptr)
    {
        return TFileSystemHelper::FileCopyBelow(Usb(), Usb(relative), Internal(), Internal(relative), bound, refusal);
    }

    // Nothing of the console's came over, and nothing went where the drive's links point.
    void ExpectNothingLeaked() const
    {
        EXPECT_EQ(TestSupport::ReadFile(Key()), QByteArray("the console's key"));
        EXPECT_TRUE(TreeContents(Path("outside")).isEmpty());
        const QMap<QString, QByteArray> copied = TreeContents(Internal());
        for (auto it = copied.begin(); it != copied.end(); ++it)
            EXPECT_NE(it.value(), QByteArray("the console's key")) << it.key().toStdString();
    }

    QTemporaryDir m_Folder;
};

bool MakeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) && file.resize(size);
}

TEST_F(TDriveCopyTest, ACopyGoesThroughFoldersOfTheirOwnOnlyOnEitherSide)
{
    const QByteArray content = RandomBytes(70000);
    const struct
    {
        const char *name;
        std::function<void()> layOut;
        QString source;      // below the drive
        QString destination; // below the console's drive
        bool copied;
    } cases[] = {
        {"a plain file deep down", [] {}, "TASKDATA/Farm/TLG00001.BIN", "TaskData/Farm/TLG00001.BIN", true},
        {"the drive's folder is a link to the console's",
         [&] { QFile::link(Path("console"), Usb("Users")); }, "Users/.UserLevels-key", "Users/.UserLevels-key", false},
        {"a folder deeper down is a link",
         [&] {
             QDir().mkpath(Usb("Users"));
             QFile::link(Path("console"), Usb("Users/op"));
         },
         "Users/op/.UserLevels-key", "Users/op/key", false},
        {"the file is a link to the key",
         [&] {
             QDir().mkpath(Usb("Users"));
             QFile::link(Key(), Usb("Users/prefs.ini"));
         },
         "Users/prefs.ini", "Users/prefs.ini", false},
        {"the console's folder is a link to outside",
         [&] { QFile::link(Path("outside"), Internal("Users")); }, "Users/op/prefs.ini", "Users/op/prefs.ini", false},
        {"a source named past the drive", [] {}, "../console/.UserLevels-key", "key", false},
        {"a destination named past the console's drive", [] {}, "Users/op/prefs.ini", "../outside/prefs.ini", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Usb()).removeRecursively();
        QDir(Internal()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Internal()));
        if (c.copied || c.source == "Users/op/prefs.ini")
            ASSERT_TRUE(TestSupport::WriteFile(Usb(c.source), content));
        c.layOut();

        EXPECT_EQ(TFileSystemHelper::FileCopyBelow(Usb(), Usb(c.source), Internal(), Internal(c.destination), -1),
                  c.copied);
        if (c.copied)
            EXPECT_EQ(TestSupport::ReadFile(TFileSystemHelper::FileCopyLowerCaseDestFilename(Internal(c.destination))),
                      content);
        ExpectNothingLeaked();
    }
}

// Whatever stands in a copy's place under either form of its name goes when it is a file
// or a link of any kind, never what a link points to; a folder or a device stays.
TEST_F(TDriveCopyTest, ACopyReplacesAnyLinkInItsPlaceAndLeavesAFolder)
{
    ASSERT_TRUE(TestSupport::WriteFile(Usb("Users/op/notes.TXT"), "copied"));
    const struct
    {
        const char *name;
        const char *inPlace; // below Users/op of the console's drive
        std::function<bool(const QString &)> put;
        bool copied;
    } cases[] = {
        {"a link to the key", "notes.txt", [&](const QString &at) { return QFile::link(Key(), at); }, true},
        {"a dangling link", "notes.txt", [&](const QString &at) { return QFile::link(Path("nowhere"), at); }, true},
        {"a link to a folder", "notes.txt",
         [&](const QString &at) { return QFile::link(Path("outside"), at); }, true},
        {"a link under the name as given", "notes.TXT",
         [&](const QString &at) { return QFile::link(Path("outside"), at); }, true},
        {"an older copy", "notes.txt", [](const QString &at) { return TestSupport::WriteFile(at, "old"); }, true},
        {"a folder", "notes.txt", [](const QString &at) { return QDir().mkpath(at); }, false},
    };
    for (const bool below : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (below ? " below the roots" : " by the paths alone"));
            QDir(Internal()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(Internal("Users/op")));
            const QString inPlace = Internal(QStringLiteral("Users/op/") + c.inPlace);
            ASSERT_TRUE(c.put(inPlace));

            const bool copied = below ? Restore("Users/op/notes.TXT")
                                      : TFileSystemHelper::FileCopy(Usb("Users/op/notes.TXT"),
                                                                    Internal("Users/op/notes.TXT"), false);
            EXPECT_EQ(copied, c.copied);
            if (c.copied) {
                EXPECT_EQ(QDir(Internal("Users/op")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                          QStringList {"notes.txt"});
                EXPECT_EQ(TestSupport::ReadFile(Internal("Users/op/notes.txt")), QByteArray("copied"));
            } else {
                EXPECT_TRUE(QFileInfo(inPlace).isDir());
            }
            EXPECT_TRUE(QFileInfo(Path("outside")).isDir());
            ExpectNothingLeaked();
        }
    }
    // A device in the copy's place is neither written to nor taken away: one of the test's
    // own, never the host's.
    const QString device = Internal("Users/op/null");
    if (TestSupport::MakeNullDevice(device)) {
        EXPECT_FALSE(TFileSystemHelper::FileCopy(Usb("Users/op/notes.TXT"), device, false));
        struct stat kept {};
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &kept), 0);
        EXPECT_TRUE(S_ISCHR(kept.st_mode));
    }
}

// A file larger than the copy may take is refused at its opening, before anything is
// written, and the operator learns which file and how large; what was in its place stays.
TEST_F(TDriveCopyTest, AFileOverItsBoundIsRefusedBeforeAnythingIsWritten)
{
    const qint64 bound = 100000;
    const struct
    {
        const char *name;
        qint64 size;
        bool sparse;
        bool copied;
        const char *sizeText;
        const char *boundText;
    } cases[] = {
        {"empty", 0, false, true, nullptr, nullptr},
        {"just below", bound - 1, false, true, nullptr, nullptr},
        {"at the bound", bound, false, true, nullptr, nullptr},
        // Rounded to one figure both would read 97.7 KiB, as if the file fitted.
        {"one byte over", bound + 1, false, false, "97.657 KiB", "97.656 KiB"},
        {"a 10 GiB sparse time log", 10LL * 1024 * 1024 * 1024, true, false, "10.0 GiB", "97.7 KiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Internal()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Internal("TaskData/TLG00001.bin"), "the console's older records"));
        if (c.sparse)
            ASSERT_TRUE(MakeSparse(Usb("TASKDATA/TLG00001.BIN"), c.size));
        else
            ASSERT_TRUE(TestSupport::WriteFile(Usb("TASKDATA/TLG00001.BIN"), RandomBytes(int(c.size))));

        QString refusal;
        EXPECT_EQ(TFileSystemHelper::FileCopyBelow(Usb(), Usb("TASKDATA/TLG00001.BIN"), Internal(),
                                                   Internal("TaskData/TLG00001.BIN"), bound, &refusal),
                  c.copied);
        if (c.copied) {
            EXPECT_TRUE(refusal.isEmpty());
            EXPECT_EQ(QFileInfo(Internal("TaskData/TLG00001.bin")).size(), c.size);
        } else {
            EXPECT_EQ(refusal.toStdString(), QStringLiteral("'TLG00001.BIN' (%1) is not copied: it is larger than the "
                                                            "%2 the console can take.")
                                                 .arg(QLatin1String(c.sizeText), QLatin1String(c.boundText))
                                                 .toStdString());
            EXPECT_EQ(TestSupport::ReadFile(Internal("TaskData/TLG00001.bin")), QByteArray("the console's older records"));
        }
    }
}

// A prescription folder copied whole and a task-data document read into memory go the
// same walk as a single copy: a link in a file's or a folder's place is not read, a file
// past the bound (all files of a folder together) is refused by name and size with
// nothing of it kept, and plain files within it are taken whole.
TEST_F(TDriveCopyTest, AFolderCopyAndADocumentReadGoThroughNoLinkAndKeepTheirBound)
{
    const QByteArray rates = RandomBytes(3000);
    const struct
    {
        const char *name;
        std::function<void()> layOut;
        qint64 bound;
        bool taken;
        const char *refused; // the file named in the refusal; none when null
        QStringList copied;  // of the folder: a link on the drive is left out, not followed
    } cases[] = {
        {"plain files", [] {}, -1, true, nullptr, {"RATES.bin", "TASKDATA.xml"}},
        {"plain files that just fit", [] {}, 2 * 3000, true, nullptr, {"RATES.bin", "TASKDATA.xml"}},
        {"the document a link to the key",
         [&] {
             QFile::remove(Usb("Rx/TASKDATA.XML"));
             QFile::link(Key(), Usb("Rx/TASKDATA.XML"));
         },
         -1, false, nullptr, {"RATES.bin"}},
        {"the folder a link to the console's",
         [&] {
             QDir(Usb("Rx")).removeRecursively();
             QFile::copy(Key(), Path("console/TASKDATA.XML"));
             QFile::link(Path("console"), Usb("Rx"));
         },
         -1, false, nullptr, {}},
        {"past the bound", [] {}, 2 * 3000 - 1, false, "TASKDATA.XML", {}},
        {"a 10 GiB sparse document",
         [&] { ASSERT_TRUE(MakeSparse(Usb("Rx/TASKDATA.XML"), 10LL * 1024 * 1024 * 1024)); }, 64 << 20, false,
         "TASKDATA.XML", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A link first, on its own: never a removal through it.
        QFile::remove(Usb("Rx"));
        QFile::remove(Path("console/TASKDATA.XML"));
        QDir(Usb()).removeRecursively();
        QDir(Internal()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Usb("Rx/RATES.BIN"), rates));
        ASSERT_TRUE(TestSupport::WriteFile(Usb("Rx/TASKDATA.XML"), rates));
        c.layOut();
        const QString refusedText = c.refused
            ? QStringLiteral("'%1' (").arg(QLatin1String(c.refused))
            : QString();

        QString refusal;
        EXPECT_EQ(TFileSystemHelper::CopyDirBelow(Usb(), Usb("Rx"), Internal(), Internal("Prescriptions/Rx"), c.bound,
                                                  &refusal),
                  c.taken || !c.copied.isEmpty());
        EXPECT_EQ(refusal.startsWith(refusedText) && refusal.isEmpty() == !c.refused, true) << refusal.toStdString();
        EXPECT_EQ(QDir(Internal("Prescriptions/Rx")).entryList(QDir::Files | QDir::System, QDir::Name), c.copied);
        for (const QString &file : c.copied)
            EXPECT_EQ(TestSupport::ReadFile(Internal("Prescriptions/Rx/" + file)), rates) << file.toStdString();
        ExpectNothingLeaked();

        refusal.clear();
        QByteArray bytes("before");
        EXPECT_EQ(TFileSystemHelper::ReadFileBelow(Usb(), Usb("Rx/TASKDATA.XML"), c.bound < 0 ? -1 : c.bound - 3000,
                                                   bytes, &refusal),
                  c.taken);
        EXPECT_EQ(refusal.startsWith(refusedText) && refusal.isEmpty() == !c.refused, true) << refusal.toStdString();
        EXPECT_EQ(bytes, c.taken ? rates : QByteArray());
    }
}

// Answers every progress report, and at its first lets the source grow.
// A stick that takes no more than a part of the file (here the file-size limit of the
// process, which refuses the write past it as a full medium does): the copy fails and
// leaves no truncated file behind, and what was on the stick beside it stays.
TEST_F(TDriveCopyTest, ACopyThatTheMediumRefusesLeavesNoPartOfItBehind)
{
    const qint64 MiB = 1024 * 1024;
    ASSERT_TRUE(TestSupport::WriteFile(Internal("Jobs/Wheat.dat"), RandomBytes(int(2 * MiB))));
    ASSERT_TRUE(TestSupport::WriteFile(Usb("Jobs/Other.dat"), "the farmer's"));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(MiB);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool copied = TFileSystemHelper::FileCopyBelow(Internal(), Internal("Jobs/Wheat.dat"), Usb(), Usb("Jobs/Wheat.dat"), -1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(QFileInfo::exists(Usb("Jobs/Wheat.dat")));
    EXPECT_EQ(TestSupport::ReadFile(Usb("Jobs/Other.dat")), QByteArray("the farmer's"));
}

class GrowingSource : public QObject
{
    Q_OBJECT

public:
    GrowingSource(const QString &path, qint64 growth) : m_Path(path), m_Growth(growth) {}
    int reports = 0;

public slots:
    bool OnBytes(qint64)
    {
        if (reports++ == 0) {
            QFile file(m_Path);
            if (file.open(QIODevice::Append))
                file.write(QByteArray(int(m_Growth), 'g'));
        }
        return true;
    }

private:
    QString m_Path;
    qint64 m_Growth;
};

// A file within its bound when opened that grows past it while copied: read on, refused at
// the bound, and nothing of it is left; a file that grows within its bound is copied whole.
TEST_F(TDriveCopyTest, AFileGrowingPastItsBoundWhileCopiedLeavesNothing)
{
    const qint64 bound = 300000;
    for (const qint64 growth : {qint64(100000), qint64(300000)}) {
        SCOPED_TRACE(growth);
        QDir(Internal()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Usb("TASKDATA/TLG00001.BIN"), RandomBytes(150000)));
        GrowingSource source(Usb("TASKDATA/TLG00001.BIN"), growth);
        QString refusal;
        const bool copied = TFileSystemHelper::FileCopyBelow(Usb(), Usb("TASKDATA/TLG00001.BIN"), Internal(),
                                                             Internal("TaskData/TLG00001.BIN"), bound, &refusal,
                                                             &source, "OnBytes");
        EXPECT_GE(source.reports, 1);
        if (150000 + growth <= bound) {
            EXPECT_TRUE(copied);
            EXPECT_EQ(TestSupport::ReadFile(Internal("TaskData/TLG00001.bin")),
                      TestSupport::ReadFile(Usb("TASKDATA/TLG00001.BIN")));
        } else {
            EXPECT_FALSE(copied);
            EXPECT_TRUE(refusal.startsWith("'TLG00001.BIN' (")) << refusal.toStdString();
            EXPECT_FALSE(QFileInfo::exists(Internal("TaskData/TLG00001.bin")));
        }
    }
}

// Swaps the entry at path with the one at other, over and over, until stopped: at any
// moment path is the one, the other or missing.
class SwapLoop
{
public:
    SwapLoop(const QString &path, const QString &other)
        : m_Path(QFile::encodeName(path)), m_Other(QFile::encodeName(other)), m_Aside(m_Path + ".aside"),
          m_Thread([this] { Run(); })
    {
    }
    ~SwapLoop() { Stop(); }

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    int Swaps() const { return m_Swaps; }

private:
    void Run()
    {
        while (!m_Stop) {
            std::rename(m_Path.constData(), m_Aside.constData());
            std::rename(m_Other.constData(), m_Path.constData());
            ++m_Swaps;
            // Gives the copying thread the processor on a loaded machine.
            sched_yield();
            std::rename(m_Path.constData(), m_Other.constData());
            std::rename(m_Aside.constData(), m_Path.constData());
            ++m_Swaps;
            sched_yield();
        }
    }

    const QByteArray m_Path;
    const QByteArray m_Other;
    const QByteArray m_Aside;
    std::atomic<bool> m_Stop {false};
    std::atomic<int> m_Swaps {0};
    std::thread m_Thread;
};

// A drive on which another process swaps a time log, then the folder holding it, for a
// link to the console's key (or its folder) while 200 copies run: a copy is the drive's
// own file or none, never the key.
TEST_F(TDriveCopyTest, AFileOrFolderSwappedForALinkDuringCopiesIsNeverCopied)
{
    const QByteArray records = RandomBytes(3000);
    const struct
    {
        const char *name;
        QString swapped;
        QString link;
        QString linkTo;
    } cases[] = {
        {"the file", "TASKDATA/TLG00001.BIN", "TASKDATA/link.BIN", Key()},
        {"its folder", "TASKDATA", "TASKLINK", Path("console")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Usb()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Usb("TASKDATA/TLG00001.BIN"), records));
        // Where a followed folder link would lead the copy.
        ASSERT_TRUE(TestSupport::WriteFile(Path("console/TLG00001.BIN"), "the console's key"));
        ASSERT_TRUE(QFile::link(c.linkTo, Usb(c.link)));
        {
            SwapLoop loop(Usb(c.swapped), Usb(c.link));
            for (int run = 0; run < 200; ++run) {
                QFile::remove(Internal("TASKDATA/TLG00001.bin"));
                if (!Restore("TASKDATA/TLG00001.BIN"))
                    continue;
                ASSERT_EQ(TestSupport::ReadFile(Internal("TASKDATA/TLG00001.bin")), records) << run;
            }
            loop.Stop();
            EXPECT_GT(loop.Swaps(), 0);
        }
        QFile::remove(Path("console/TLG00001.BIN"));
        ExpectNothingLeaked();
    }
}

} // namespace drive_copy_test

#include "TDriveCopyTest.moc"
