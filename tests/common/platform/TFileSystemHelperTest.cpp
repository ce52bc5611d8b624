#include "TFileSystemHelper.h"
#include "TLocalTime.h"
#include "TProcessLauncher.h"

#include "FileTreeTestSupport.h"
#include "FsyncSpy.h"
#include "SmallDisks.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <csignal>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace file_system_helper_test {

using FileTreeTestSupport::RandomBytes;
using FileTreeTestSupport::TreeContents;
using FileTreeTestSupport::Undeletable;

namespace {

// ---------------------------------------------------------------------------------------
// Names and extensions

TEST(TFileSystemHelperNames, InvalidCharactersAndMessageAreTheConsoleTexts)
{
    EXPECT_EQ(TFileSystemHelper::GetInvalidFileNameString(), QString("\\/:*?\"<>|."));
    EXPECT_EQ(TFileSystemHelper::GetInvalidFileNameErrorMessage(),
              QString("The special character '.' cannot appear at the start or end of the name"));
    // Created once and kept: every caller sees the same text object.
    EXPECT_EQ(&TFileSystemHelper::GetInvalidFileNameErrorMessage(),
              &TFileSystemHelper::GetInvalidFileNameErrorMessage());
}

TEST(TFileSystemHelperNames, ValidityAndRepairOfTypedNames)
{
    struct Case
    {
        QString name;
        bool valid;
        QString repaired;
    };
    const Case cases[] = {
        {"Field 12 North", true, "Field 12 North"},
        {QString::fromUtf8("Ölberg Süd"), true, QString::fromUtf8("Ölberg Süd")},
        {"under_score-dash (2)", true, "under_score-dash (2)"},
        {"", false, ""},
        {".hidden", false, "_hidden"},
        {"trailing.", false, "trailing_"},
        {"in.side", false, "in_side"},
        {"a.b:c", false, "a_b_c"},
        {"folder/name", false, "folder_name"},
        {"\\/:*?\"<>|.", false, "__________"},
        {"x*y?z", false, "x_y_z"},
        {"say \"hi\" <now> | later", false, "say _hi_ _now_ _ later"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TFileSystemHelper::IsValidFileName(c.name), c.valid);

        QString name = c.name;
        EXPECT_EQ(TFileSystemHelper::GetValidFileName(name), c.repaired);
        EXPECT_EQ(name, c.repaired); // changed in place
        if (!name.isEmpty()) {
            EXPECT_TRUE(TFileSystemHelper::IsValidFileName(name));
        }
    }
}

TEST(TFileSystemHelperNames, ExtensionPatterns)
{
    struct Case
    {
        QString name;
        bool anyCase;
        bool upper;
        bool lower;
    };
    const Case cases[] = {
        {"field.crv", true, false, true},     {"FIELD.CRV", true, true, false},
        {"Field.Crv", true, false, false},    {"/media/usb/a.b.ini", true, false, true},
        {"archive.tar.gz", false, false, false}, {"map.shp1", false, false, false},
        {"map.sh1", false, false, false},     {"notes.text", false, false, false},
        {"noextension", false, false, false}, {"FOLDER.ABC/file", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QRegExp anyCase = TFileSystemHelper::CaseInsensitiveFilenameExtensionRegExp();
        QRegExp upper = TFileSystemHelper::UpperCaseFilenameExtensionRegExp();
        QRegExp lower = TFileSystemHelper::LowerCaseFilenameExtensionRegExp();
        EXPECT_EQ(anyCase.indexIn(c.name) >= 0, c.anyCase);
        EXPECT_EQ(upper.indexIn(c.name) >= 0, c.upper);
        EXPECT_EQ(lower.indexIn(c.name) >= 0, c.lower);
    }
}

TEST(TFileSystemHelperNames, CopiesGetTheirExtensionInLowerCaseAndNothingElseChanges)
{
    const std::pair<QString, QString> cases[] = {
        {"/MEDIA/USB/FIELD.CRV", "/MEDIA/USB/FIELD.crv"},
        {"/media/Data.Ini", "/media/Data.ini"},
        {"A.B.CSV", "A.B.csv"},
        {"already.txt", "already.txt"},
        {"/DIR/MAP.SH1", "/DIR/MAP.SH1"},
        {"/DIR/MAP.GZ", "/DIR/MAP.GZ"},
        {"/DIR/MAP.TEXT", "/DIR/MAP.TEXT"},
        {"/DIR.ABC/FILE", "/DIR.ABC/FILE"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFileSystemHelper::FileCopyLowerCaseDestFilename(c.first), c.second) << c.first.toStdString();
}

TEST(TFileSystemHelperNames, SharedPatternsServeConcurrentCallers)
{
    // Each thread's answer depends on its own match; a shared match state would mix them up.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            const QString stem = QString("/media/usb/job%1/FIELD%1").arg(t);
            const QString extension = QString("ABC").left(1 + t % 3).leftJustified(3, QChar('X'));
            for (int i = 0; i < 5000; ++i) {
                const QString copy = TFileSystemHelper::FileCopyLowerCaseDestFilename(stem + "." + extension);
                if (copy != stem + "." + extension.toLower())
                    ++wrong;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// ---------------------------------------------------------------------------------------
// Deleting by pattern

class TFileSystemHelperFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }

    QString Path(const QString &relative) const { return m_Folder.path() + "/" + relative; }

    QTemporaryDir m_Folder;
};

TEST_F(TFileSystemHelperFiles, DeleteFilesAnswersMissingFolderAndNoMatchWithEmptyLists)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("job/keep.ini"), "k"));
    struct Case
    {
        const char *folder;
        int code;
    };
    const Case cases[] = {{"missing", TFileSystemHelper::FolderMissing}, {"job", TFileSystemHelper::NoMatchingFiles}};
    for (const Case &c : cases) {
        QStringList deleted{"stale"};
        QStringList failed{"stale"};
        EXPECT_EQ(TFileSystemHelper::DeleteFiles("*.crv", Path(c.folder), deleted, failed), c.code) << c.folder;
        EXPECT_TRUE(deleted.isEmpty());
        EXPECT_TRUE(failed.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(Path("job/keep.ini")));
}

TEST_F(TFileSystemHelperFiles, DeleteFilesRemovesOnlyMatchingFiles)
{
    for (const char *name : {"a.crv", "b.crv", "c.ini", "sub.crv/inner.crv"})
        ASSERT_TRUE(TestSupport::WriteFile(Path(QString("job/") + name), name));

    QStringList deleted;
    QStringList failed;
    EXPECT_EQ(TFileSystemHelper::DeleteFiles("*.crv", Path("job"), deleted, failed), TFileSystemHelper::AllFilesDeleted);
    EXPECT_EQ(QSet<QString>(deleted.begin(), deleted.end()), (QSet<QString>{"a.crv", "b.crv"}));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("job/a.crv")));
    EXPECT_TRUE(QFile::exists(Path("job/c.ini")));
    // A folder whose name matches is not a file: it and its content stay.
    EXPECT_TRUE(QFile::exists(Path("job/sub.crv/inner.crv")));
}

TEST_F(TFileSystemHelperFiles, DeleteFilesReportsAFileThatCannotBeRemoved)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("job/a.crv"), "a"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("job/stuck.crv"), "s"));
    Undeletable stuck(Path("job/stuck.crv"));
    if (!stuck.Locked())
        GTEST_SKIP() << "cannot make a file undeletable here";

    QStringList deleted;
    QStringList failed;
    EXPECT_EQ(TFileSystemHelper::DeleteFiles("*.crv", Path("job"), deleted, failed),
              TFileSystemHelper::SomeFilesNotDeleted);
    EXPECT_TRUE(failed.contains("stuck.crv"));
    EXPECT_FALSE(deleted.contains("stuck.crv"));
    EXPECT_EQ(deleted.size() + failed.size(), 2);
    EXPECT_TRUE(QFile::exists(Path("job/stuck.crv")));
}

// ---------------------------------------------------------------------------------------
// Archives

QStringList ArchiveListing(const QString &archive)
{
    const auto listing = TProcessLauncher::Run("tar", {"-tzf", archive}, 30000);
    EXPECT_TRUE(listing.Succeeded()) << listing.errorOutput.constData();
    QStringList names = QString::fromLocal8Bit(listing.output).split('\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

TEST_F(TFileSystemHelperFiles, ArchiveRoundTripRestoresTheTreeByteForByte)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/a.txt"), "first line\nsecond line\n"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/data.bin"), RandomBytes(300000)));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/with space.ini"), "[Section]\nKey=1\n"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/sub/deep/c.crv"), RandomBytes(5000)));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/left-out.txt"), "not archived"));
    const QString archive = Path("job.tar.gz");

    ASSERT_TRUE(TFileSystemHelper::Zip(archive, Path("src"), {"a.txt", "data.bin", "with space.ini", "sub"}));
    EXPECT_EQ(ArchiveListing(archive), (QStringList{"a.txt", "data.bin", "sub/", "sub/deep/", "sub/deep/c.crv",
                                                    "with space.ini"}));

    ASSERT_TRUE(QDir().mkpath(Path("out")));
    ASSERT_TRUE(TFileSystemHelper::Unzip(archive, Path("out")));
    auto expected = TreeContents(Path("src"));
    expected.remove("left-out.txt");
    EXPECT_EQ(TreeContents(Path("out")), expected);
}

TEST_F(TFileSystemHelperFiles, ArchiveOfFilesByTheirOwnPaths)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/a.txt"), RandomBytes(1000)));
    const QString archive = Path("files.tar.gz");

    ASSERT_TRUE(TFileSystemHelper::Zip(archive, {Path("src/a.txt")}));
    // tar keeps the path without its leading slash.
    EXPECT_EQ(ArchiveListing(archive), QStringList{Path("src/a.txt").mid(1)});

    ASSERT_TRUE(QDir().mkpath(Path("out")));
    ASSERT_TRUE(TFileSystemHelper::Unzip(archive, Path("out")));
    EXPECT_EQ(TestSupport::ReadFile(Path("out") + Path("src/a.txt")), TestSupport::ReadFile(Path("src/a.txt")));
}

TEST_F(TFileSystemHelperFiles, FailingTarIsReportedAsFailure)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/a.txt"), "a"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("not-an-archive.tar.gz"), "plain text"));
    ASSERT_TRUE(QDir().mkpath(Path("out")));

    EXPECT_FALSE(TFileSystemHelper::Zip(Path("missing.tar.gz"), Path("src"), {"a.txt", "no-such-file"}));
    EXPECT_FALSE(TFileSystemHelper::Zip(Path("missing.tar.gz"), Path("no-such-folder"), {"a.txt"}));
    EXPECT_FALSE(TFileSystemHelper::Zip(Path("no-such-folder/x.tar.gz"), Path("src"), {"a.txt"}));
    EXPECT_FALSE(TFileSystemHelper::Unzip(Path("not-an-archive.tar.gz"), Path("out")));
    EXPECT_FALSE(TFileSystemHelper::Unzip(Path("no-such.tar.gz"), Path("out")));
}

TEST_F(TFileSystemHelperFiles, NamesBeginningWithADashAreArchivedAsFiles)
{
    // Read as an option, this name would make tar delete the files it archived.
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/--remove-files"), "odd name"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/-v"), "dash v"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/keep.txt"), "keep me"));
    const QString archive = Path("dash.tar.gz");

    ASSERT_TRUE(TFileSystemHelper::Zip(archive, Path("src"), {"--remove-files", "-v", "keep.txt"}));
    EXPECT_EQ(ArchiveListing(archive), (QStringList{"--remove-files", "-v", "keep.txt"}));
    EXPECT_EQ(TestSupport::ReadFile(Path("src/keep.txt")), QByteArray("keep me"));
    EXPECT_EQ(TestSupport::ReadFile(Path("src/--remove-files")), QByteArray("odd name"));
}


TEST_F(TFileSystemHelperFiles, TarGetsExactArgumentListsAndItsExitCodeCounts)
{
    // A tar of our own records its arguments and ends with the code it is told to.
    const QString script = Path("root/usr/bin/tar");
    ASSERT_TRUE(TestSupport::WriteFile(
        script, "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args\"\nexit $(cat \"$d/exitcode\")\n"));
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    TestSupport::SystemRootGuard guard(Path("root"));

    struct Case
    {
        const char *name;
        std::function<bool()> run;
        QStringList arguments;
    };
    const Case cases[] = {
        {"zip into folder", [] { return TFileSystemHelper::Zip("/a.tgz", "/data", {"-x", "b c"}); },
         {"-czf", "/a.tgz", "-C", "/data", "--", "-x", "b c"}},
        {"zip files", [] { return TFileSystemHelper::Zip("/a.tgz", {"/data/f", "-g"}); },
         {"-czf", "/a.tgz", "--", "/data/f", "-g"}},
        {"unzip", [] { return TFileSystemHelper::Unzip("/a.tgz", "/out"); },
         {"--no-same-owner", "--no-same-permissions", "-xzf", "/a.tgz", "-C", "/out"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *exitCode : {"0", "2"}) {
            ASSERT_TRUE(TestSupport::WriteFile(Path("root/usr/bin/exitcode"), exitCode));
            EXPECT_EQ(c.run(), QByteArray(exitCode) == "0") << "exit code " << exitCode;
            const QString recorded = QString::fromLocal8Bit(TestSupport::ReadFile(Path("root/usr/bin/args")));
            EXPECT_EQ(recorded, c.arguments.join('\n') + '\n');
        }
    }
}

// ---------------------------------------------------------------------------------------
// Copying files

class ProgressReceiver : public QObject
{
    Q_OBJECT

public:
    explicit ProgressReceiver(int allowedReports = -1) : m_AllowedReports(allowedReports) {}

    QList<qint64> reports;

public slots:
    // Answers true until the allowed number of reports was given.
    bool OnBytes(qint64 bytes)
    {
        reports << bytes;
        return m_AllowedReports < 0 || reports.size() < m_AllowedReports;
    }

private:
    int m_AllowedReports;
};

mode_t Mode(const QString &path)
{
    struct stat info {};
    stat(path.toUtf8().constData(), &info);
    return info.st_mode & 07777;
}

qint64 ModificationTime(const QString &path)
{
    struct stat info {};
    if (stat(path.toUtf8().constData(), &info) != 0)
        return -1;
    return info.st_mtime;
}

TEST_F(TFileSystemHelperFiles, CopyReplacesBothFormsOfTheNameByTheLowerCaseOne)
{
    const QByteArray content = RandomBytes(10000);
    ASSERT_TRUE(TestSupport::WriteFile(Path("src/FIELD.CRV"), content));
    ASSERT_EQ(chmod(QFile::encodeName(Path("src/FIELD.CRV")).constData(), 0640), 0);
    ASSERT_TRUE(TestSupport::WriteFile(Path("dst/FIELD.CRV"), "old upper"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("dst/FIELD.crv"), "old lower, longer than the new content would be"));

    ASSERT_TRUE(TFileSystemHelper::FileCopy(Path("src/FIELD.CRV"), Path("dst/FIELD.CRV"), false));
    EXPECT_FALSE(QFile::exists(Path("dst/FIELD.CRV")));
    EXPECT_EQ(TestSupport::ReadFile(Path("dst/FIELD.crv")), content);
    // A new file of the console's, not the source's mode nor the replaced files'.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(Mode(Path("dst/FIELD.crv")), mode_t(0666 & ~mask));
}

// A file restored or imported from a drive mounted without a umask shows as writable by
// anyone there: the copy takes the console's own mode, whatever the source's, and a file it
// replaces leaves none of its own either.
TEST_F(TFileSystemHelperFiles, ACopyHasTheConsolesOwnModeWhateverTheSourcesWas)
{
    const mode_t before = umask(0);
    for (const mode_t console : {mode_t(022), mode_t(077)}) {
        umask(console);
        for (const mode_t source : {mode_t(0777), mode_t(0666), mode_t(0444), mode_t(0400), mode_t(04755)}) {
            SCOPED_TRACE(testing::Message() << std::oct << console << " " << source);
            ASSERT_TRUE(TestSupport::WriteFile(Path("usb/UserLevels.ini"), "levels"));
            ASSERT_EQ(chmod(QFile::encodeName(Path("usb/UserLevels.ini")).constData(), source), 0);
            ASSERT_TRUE(TestSupport::WriteFile(Path("internal/UserLevels.ini"), "old"));
            ASSERT_EQ(chmod(QFile::encodeName(Path("internal/UserLevels.ini")).constData(), 0777), 0);
            ASSERT_TRUE(TFileSystemHelper::FileCopy(Path("usb/UserLevels.ini"), Path("internal/UserLevels.ini"), false));
            EXPECT_EQ(Mode(Path("internal/UserLevels.ini")), mode_t(0666 & ~console));
            // A folder copy copies each file the same way.
            QDir(Path("copied")).removeRecursively();
            ASSERT_TRUE(TFileSystemHelper::CopyDir(Path("usb"), Path("copied")));
            EXPECT_EQ(Mode(Path("copied/UserLevels.ini")), mode_t(0666 & ~console));
            QFile::setPermissions(Path("usb/UserLevels.ini"), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    umask(before);
}

TEST_F(TFileSystemHelperFiles, CopyFailsWithoutSourceAndCreatesNothing)
{
    EXPECT_FALSE(TFileSystemHelper::FileCopy(Path("missing.txt"), Path("dst.txt"), false));
    EXPECT_FALSE(QFile::exists(Path("dst.txt")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("src.txt"), "x"));
    EXPECT_FALSE(TFileSystemHelper::FileCopy(Path("src.txt"), Path("no-such-folder/dst.txt"), false));
}

TEST_F(TFileSystemHelperFiles, CopyOntoAFullMediumFails)
{
    // A medium of the test's own that takes the first 6000 bytes: no host device is
    // written to, whoever runs the test.
    ASSERT_TRUE(TestSupport::WriteFile(Path("src.txt"), RandomBytes(10000)));
    ASSERT_TRUE(TestSupport::WriteFile(Path("fits.txt"), RandomBytes(6000)));
    bool copied = true;
    bool fits = false;
    {
        FileTreeTestSupport::FullMedium full(6000);
        ASSERT_TRUE(full.Set());
        copied = TFileSystemHelper::FileCopy(Path("src.txt"), Path("dst.txt"), false);
        fits = TFileSystemHelper::FileCopy(Path("fits.txt"), Path("fitted.txt"), false);
    }
    EXPECT_FALSE(copied);
    EXPECT_TRUE(fits);
    EXPECT_EQ(TestSupport::ReadFile(Path("fitted.txt")), TestSupport::ReadFile(Path("fits.txt")));
}

TEST_F(TFileSystemHelperFiles, CopyStampsTheConsoleTimeOnlyWhenAsked)
{
    TestSupport::SetTimeZone("UTC0");
    // Three days ahead, so the console's stamp cannot be taken for the system's own.
    TLocalTime::SetOffset(3 * 86400);
    ASSERT_TRUE(TestSupport::WriteFile(Path("src.txt"), "x"));

    ASSERT_TRUE(TFileSystemHelper::FileCopy(Path("src.txt"), Path("stamped.txt"), true));
    ASSERT_TRUE(TFileSystemHelper::FileCopy(Path("src.txt"), Path("plain.txt"), false));
    const qint64 console = TLocalTime::currentDateTime().toSecsSinceEpoch();
    const qint64 system = TLocalTime::systemDateTime().toSecsSinceEpoch();
    TLocalTime::SetOffset(0);

    const qint64 stamped = ModificationTime(Path("stamped.txt"));
    EXPECT_EQ(stamped % 60, 0);
    EXPECT_LE(console - stamped, 61);
    EXPECT_GE(console - stamped, 0);
    EXPECT_LE(qAbs(system - ModificationTime(Path("plain.txt"))), 5);
}

TEST_F(TFileSystemHelperFiles, EmptyFileIsCopiedAndReportedOnceWithNothing)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("empty.txt"), QByteArray()));
    ASSERT_TRUE(TestSupport::WriteFile(Path("copy.txt"), "previous content"));
    ProgressReceiver receiver;

    ASSERT_TRUE(TFileSystemHelper::FileCopyWithProgress(Path("empty.txt"), Path("copy.txt"), &receiver, "OnBytes", false));
    EXPECT_EQ(receiver.reports, QList<qint64>{0});
    EXPECT_TRUE(QFileInfo::exists(Path("copy.txt")));
    EXPECT_EQ(QFileInfo(Path("copy.txt")).size(), 0);
}

// A file large enough that copying it takes well over one progress interval.
class TFileSystemHelperLargeCopy : public TFileSystemHelperFiles
{
protected:
    static constexpr int LargeSize = 64 * 1024 * 1024;

    void SetUp() override
    {
        TFileSystemHelperFiles::SetUp();
        m_Source = Path("large.bin");
        ASSERT_TRUE(TestSupport::WriteFile(m_Source, RandomBytes(LargeSize)));
    }

    QString m_Source;
};

TEST_F(TFileSystemHelperLargeCopy, ReportsAddUpToTheFileAndTheCopyIsExact)
{
    // A medium that takes the whole file within one progress interval (a RAM disk, a fast
    // machine) makes the file's end its only report: the file grows until the copy takes
    // longer than an interval.
    for (qint64 size = LargeSize;; size *= 2) {
        SCOPED_TRACE(size);
        if (size > LargeSize)
            ASSERT_TRUE(TestSupport::WriteFile(m_Source, RandomBytes(int(size))));
        ProgressReceiver receiver;
        ASSERT_TRUE(TFileSystemHelper::FileCopyWithProgress(m_Source, Path("copy.bin"), &receiver, "OnBytes", false));

        qint64 reported = 0;
        for (qint64 bytes : receiver.reports)
            reported += bytes;
        EXPECT_EQ(reported, size);
        EXPECT_TRUE(TestSupport::ReadFile(Path("copy.bin")) == TestSupport::ReadFile(m_Source));
        if (receiver.reports.size() > 1 || size >= 1024 * 1024 * 1024) {
            EXPECT_GT(receiver.reports.size(), 1);
            break;
        }
    }
}

TEST_F(TFileSystemHelperLargeCopy, ReceiverRefusingAReportCutsTheCopyShort)
{
    // As above, the file grows until a report comes from inside it.
    for (qint64 size = LargeSize;; size *= 2) {
        SCOPED_TRACE(size);
        if (size > LargeSize)
            ASSERT_TRUE(TestSupport::WriteFile(m_Source, RandomBytes(int(size))));
        QFile::remove(Path("copy.bin"));
        ProgressReceiver receiver(1);
        EXPECT_FALSE(TFileSystemHelper::FileCopyWithProgress(m_Source, Path("copy.bin"), &receiver, "OnBytes", false));

        ASSERT_EQ(receiver.reports.size(), 1);
        // Left as far as it was written: exactly what the one report announced.
        const qint64 written = QFileInfo(Path("copy.bin")).size();
        if (written == size && size < 1024 * 1024 * 1024)
            continue;
        EXPECT_EQ(written, receiver.reports.first());
        EXPECT_LT(written, size);
        EXPECT_TRUE(TestSupport::ReadFile(Path("copy.bin")) == TestSupport::ReadFile(m_Source).left(int(written)));
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Folders

// Puts the process's current folder back as it was.
class CurrentFolderGuard
{
public:
    explicit CurrentFolderGuard(const QString &folder) : m_Saved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolderGuard() { QDir::setCurrent(m_Saved); }

private:
    QString m_Saved;
};

TEST_F(TFileSystemHelperFiles, CopyDirCopiesTheTreeWhateverFormItsPathsTake)
{
    // The folder's name recurs inside it and in the path above it.
    ASSERT_TRUE(TestSupport::WriteFile(Path("data/a.txt"), "a"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("data/data/b.bin"), RandomBytes(9000)));
    ASSERT_TRUE(TestSupport::WriteFile(Path("data/data/data/c.txt"), "c"));
    ASSERT_TRUE(QDir().mkpath(Path("data/empty")));
    const auto original = TreeContents(Path("data"));
    CurrentFolderGuard inside(m_Folder.path());

    const std::pair<QString, QString> cases[] = {
        {Path("data"), Path("copy-absolute")},
        {"data", "copy-relative"},
        {Path("data") + "/", Path("copy-slash") + "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " -> " + c.second.toStdString());
        EXPECT_TRUE(TFileSystemHelper::CopyDir(c.first, c.second));
        EXPECT_EQ(TreeContents(QDir(c.second).absolutePath()), original);
        EXPECT_EQ(TreeContents(Path("data")), original);
    }
}

TEST_F(TFileSystemHelperFiles, DeleteDirEmptiesOrRemovesTheFolder)
{
    for (const bool removeFolder : {false, true}) {
        SCOPED_TRACE(removeFolder ? "remove folder" : "keep folder");
        ASSERT_TRUE(TestSupport::WriteFile(Path("tree/a.txt"), "a"));
        ASSERT_TRUE(TestSupport::WriteFile(Path("tree/sub/deep/b.txt"), "b"));
        ASSERT_EQ(chmod(QFile::encodeName(Path("tree/a.txt")).constData(), 0444), 0);

        EXPECT_TRUE(TFileSystemHelper::DeleteDirGeneric(Path("tree"), false, removeFolder));
        EXPECT_EQ(QFileInfo::exists(Path("tree")), !removeFolder);
        EXPECT_TRUE(TreeContents(Path("tree")).isEmpty());
    }
    EXPECT_TRUE(TFileSystemHelper::DeleteDirGeneric(Path("missing"), false, true));
}

TEST_F(TFileSystemHelperFiles, DeleteDirRemovesLinksAndLeavesWhatTheyPointTo)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("templates/brand/logo.png"), "logo"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("templates/readme.txt"), "readme"));
    ASSERT_EQ(chmod(QFile::encodeName(Path("templates/readme.txt")).constData(), 0644), 0);
    ASSERT_TRUE(TestSupport::WriteFile(Path("drive/own.txt"), "own"));
    ASSERT_TRUE(QFile::link(Path("templates/brand"), Path("drive/brand")));
    ASSERT_TRUE(QDir().mkpath(Path("drive/sub")));
    ASSERT_TRUE(QFile::link(Path("templates/readme.txt"), Path("drive/sub/readme.txt")));
    const auto templates = TreeContents(Path("templates"));

    EXPECT_TRUE(TFileSystemHelper::DeleteDirGeneric(Path("drive"), false, true));
    EXPECT_FALSE(QFileInfo::exists(Path("drive")));
    EXPECT_EQ(TreeContents(Path("templates")), templates);
    EXPECT_EQ(Mode(Path("templates/readme.txt")), mode_t(0644));
}

TEST_F(TFileSystemHelperFiles, DeleteDirGoesOnAfterAFailureOnlyWhenAsked)
{
    for (const bool continueOnError : {false, true}) {
        SCOPED_TRACE(continueOnError ? "continue on error" : "stop at error");
        ASSERT_TRUE(TestSupport::WriteFile(Path("tree/stuck/stuck.txt"), "s"));
        ASSERT_TRUE(TestSupport::WriteFile(Path("tree/a.txt"), "a"));
        ASSERT_TRUE(TestSupport::WriteFile(Path("tree/sub/b.txt"), "b"));
        {
            Undeletable stuck(Path("tree/stuck/stuck.txt"));
            if (!stuck.Locked())
                GTEST_SKIP() << "cannot make a file undeletable here";

            EXPECT_FALSE(TFileSystemHelper::DeleteDirGeneric(Path("tree"), continueOnError, true));
            EXPECT_TRUE(QFile::exists(Path("tree/stuck/stuck.txt")));
            if (continueOnError) {
                EXPECT_FALSE(QFile::exists(Path("tree/a.txt")));
                EXPECT_FALSE(QFileInfo::exists(Path("tree/sub")));
            }
        }
        ASSERT_TRUE(TFileSystemHelper::DeleteDirGeneric(Path("tree"), false, true));
    }
}

// What an export wrote by path into its private folder on the drive moves into place:
// merged into the folders there, a file or a link in a file's place replaced, and refused
// whole, named, when a link stands in a folder's place or a pipe, folder or file where the
// other kind goes. The private folder never stays behind.
TEST(TFileSystemHelperStaging, WhatIsStagedMovesIntoPlaceWholeOrNotAtAll)
{
    struct SCase
    {
        const char *name;
        std::function<bool(const QString &drive, const QString &elsewhere)> layOut;
        QString refusal; // empty: published
    };
    const auto link = [](const QString &target, const QString &at) {
        return QDir().mkpath(QFileInfo(at).path()) && QFile::link(target, at);
    };
    // The drive as it stands, a pipe only named: reading it would wait.
    const auto tree = [](const QString &root) {
        QMap<QString, QByteArray> entries;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            entries.insert(QDir(root).relativeFilePath(entry.filePath()),
                           entry.isSymLink() ? "-> " + entry.symLinkTarget().toUtf8()
                               : entry.isDir() ? QByteArray("<folder>")
                               : entry.isFile() ? TestSupport::ReadFile(entry.filePath())
                                                : QByteArray("<other>"));
        }
        return entries;
    };
    const SCase cases[] = {
        {"nothing there", [](const QString &, const QString &) { return true; }, {}},
        {"the folder there with a file of its own and an old copy",
         [](const QString &drive, const QString &) {
             return TestSupport::WriteFile(drive + "/Set/other.txt", "the farmer's")
                 && TestSupport::WriteFile(drive + "/Set/b.txt", "old");
         },
         {}},
        {"a link in a file's place",
         [&](const QString &drive, const QString &elsewhere) { return link(elsewhere + "/secret", drive + "/Set/b.txt"); },
         {}},
        {"a link in a folder's place",
         [&](const QString &drive, const QString &elsewhere) { return link(elsewhere, drive + "/Set/Inner"); },
         "'Set/Inner' is not written: it is a link, and a link on a drive is not followed."},
        {"a pipe in a file's place",
         [](const QString &drive, const QString &) {
             return QDir().mkpath(drive + "/Set")
                 && ::mkfifo(QFile::encodeName(drive + "/Set/b.txt").constData(), 0600) == 0;
         },
         "'Set/b.txt' is not written: it is not a plain file."},
        {"a folder in a file's place", [](const QString &drive, const QString &) { return QDir().mkpath(drive + "/Set/b.txt"); },
         "'Set/b.txt' is not written: it is not a plain file."},
        {"a file in a folder's place",
         [](const QString &drive, const QString &) { return TestSupport::WriteFile(drive + "/Set", "a file"); },
         "'Set' is not written: it is not a folder."},
    };
    for (const SCase &row : cases) {
        SCOPED_TRACE(row.name);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString drive = base.filePath("drive");
        const QString elsewhere = base.filePath("elsewhere");
        ASSERT_TRUE(TestSupport::WriteFile(elsewhere + "/secret", "the console's"));
        ASSERT_TRUE(row.layOut(drive, elsewhere));
        const auto before = tree(drive);
        bool published = false;
        QString refusal;
        {
            // The writers' by-path calls go through the private folder's descriptor only.
            const TestSupport::DriveWatch watch({drive});
            TFileSystemHelper::TStaging staging(drive, drive);
            ASSERT_TRUE(staging.IsValid());
            ASSERT_TRUE(QDir().mkpath(staging.FilePath("Set/Inner")));
            ASSERT_TRUE(TestSupport::WriteFile(staging.FilePath("Set/Inner/a.bin"), "new a"));
            ASSERT_TRUE(TestSupport::WriteFile(staging.FilePath("Set/b.txt"), "new b"));
            // Three days ahead: the files moved take the console's time, as its copies do.
            TLocalTime::SetOffset(3 * 86400);
            FsyncSpy::Reset();
            published = staging.Publish("Set", &refusal);
            TLocalTime::SetOffset(0);
            // Each file is on the medium under its private name before its name in the export
            // is given to it, and the folder's names after: a cut never finds a name there
            // whose bytes the drive has not taken.
            const QStringList synced = FsyncSpy::SyncedFiles();
            const QString privateName = QFileInfo(staging.Path()).canonicalFilePath();
            const QString driveFolder = QFileInfo(drive).canonicalFilePath();
            for (const char *file : {"Set/Inner/a.bin", "Set/b.txt"}) {
                if (!published)
                    break;
                SCOPED_TRACE(file);
                const int stagedAt = synced.indexOf(privateName + "/" + file);
                EXPECT_GE(stagedAt, 0) << "synced under its private name: " << synced.join(", ").toStdString();
                EXPECT_FALSE(synced.contains(driveFolder + "/" + file)) << "synced only after its move";
                const QString folder = QFileInfo(driveFolder + "/" + file).path();
                EXPECT_GT(synced.lastIndexOf(folder), stagedAt) << "its folder synced after it";
            }
            FsyncSpy::Reset();
        }
        EXPECT_EQ(refusal, row.refusal);
        EXPECT_EQ(published, row.refusal.isEmpty());
        EXPECT_EQ(TestSupport::ReadFile(elsewhere + "/secret"), QByteArray("the console's"));
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {"secret"});
        EXPECT_EQ(QDir(drive).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (!published) {
            EXPECT_EQ(tree(drive), before) << "nothing of it moved";
            continue;
        }
        EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/Inner/a.bin"), QByteArray("new a"));
        EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.txt"), QByteArray("new b"));
        EXPECT_FALSE(QFileInfo(drive + "/Set/b.txt").isSymLink());
        EXPECT_GT(QFileInfo(drive + "/Set/Inner/a.bin").lastModified().toSecsSinceEpoch(),
                  TLocalTime::systemDateTime().toSecsSinceEpoch() + 2 * 86400);
        if (before.contains("Set/other.txt"))
            EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/other.txt"), QByteArray("the farmer's"));
    }
}

// A file the drive does not take whole (its sync fails) refuses the whole publish: nothing of
// it stands at the export's names, and the old copy there stays as it was.
TEST(TFileSystemHelperStaging, AFileTheDriveDoesNotTakeMovesNothing)
{
    for (const char *failing : {"/Set/Inner/a.bin", "/Set/b.txt"}) {
        SCOPED_TRACE(failing);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString drive = base.filePath("drive");
        ASSERT_TRUE(TestSupport::WriteFile(drive + "/Set/b.txt", "old"));
        bool published = true;
        {
            TFileSystemHelper::TStaging staging(drive, drive);
            ASSERT_TRUE(staging.IsValid());
            ASSERT_TRUE(TestSupport::WriteFile(staging.FilePath("Set/Inner/a.bin"), "new a"));
            ASSERT_TRUE(TestSupport::WriteFile(staging.FilePath("Set/b.txt"), "new b"));
            FsyncSpy::Reset();
            FsyncSpy::FailSyncsOf(QFileInfo(staging.Path()).canonicalFilePath() + failing);
            published = staging.PublishAll();
            FsyncSpy::Reset();
        }
        EXPECT_FALSE(published);
        EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.txt"), QByteArray("old"));
        EXPECT_FALSE(QFileInfo::exists(drive + "/Set/Inner"));
        EXPECT_EQ(QDir(drive).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// Cuts this process short as a power cut would, at once (0) or at its cutAt-th sync from now.
void KillAtSync(int cutAt)
{
    if (cutAt == 0)
        ::raise(SIGKILL);
    // Counted outside the hook, which the spy may copy before each call.
    static int syncs;
    syncs = 0;
    FsyncSpy::BeforeEachSync([cutAt](const QString &) {
        if (++syncs == cutAt)
            ::raise(SIGKILL);
    });
}

// A power cut in the middle of an export (its process killed at chosen moments: before the
// publish, at each sync of it) leaves the private folder hidden on the drive; the next export
// there, or the stick's arrival, takes it away, and every name of the export holds a whole
// file, the old one or the new one.
TEST(TFileSystemHelperStaging, WhatACutExportLeftGoesAtTheNextExportOrArrival)
{
    const auto hidden = [](const QString &folder) {
        return QDir(folder).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // 0: killed once its files are written; n: at the n-th sync of its publish.
    for (int cutAt = 0; cutAt <= 5; ++cutAt) {
        for (const bool byArrival : {false, true}) {
            SCOPED_TRACE(QStringLiteral("cut at %1, cleared by %2").arg(cutAt).arg(byArrival ? "arrival" : "export")
                             .toStdString());
            QTemporaryDir base;
            ASSERT_TRUE(base.isValid());
            const QString drive = base.filePath("drive");
            ASSERT_TRUE(TestSupport::WriteFile(drive + "/Set/b.txt", "old b"));
            const QByteArray big(256 * 1024, 'a');
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                TFileSystemHelper::TStaging staging(drive, drive);
                const bool written = staging.IsValid()
                    && TestSupport::WriteFile(staging.FilePath("Set/Inner/a.bin"), big)
                    && TestSupport::WriteFile(staging.FilePath("Set/b.txt"), "new b");
                if (!written)
                    ::_exit(3);
                KillAtSync(cutAt);
                staging.PublishAll();
                ::_exit(4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
            ASSERT_EQ(hidden(drive).size(), 1) << "the cut left its private folder";
            const QByteArray b = TestSupport::ReadFile(drive + "/Set/b.txt");
            EXPECT_TRUE(b == "old b" || b == "new b") << b.constData();
            if (QFileInfo::exists(drive + "/Set/Inner/a.bin"))
                EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/Inner/a.bin"), big);

            {
                const TestSupport::DriveWatch watch({drive});
                if (byArrival) {
                    EXPECT_TRUE(TFileSystemHelper::TStaging::RemoveLeftBehind(drive, drive));
                } else {
                    TFileSystemHelper::TStaging next(drive, drive);
                    ASSERT_TRUE(next.IsValid());
                    EXPECT_EQ(hidden(drive), QStringList {QFileInfo(next.Path()).canonicalFilePath().section('/', -1)})
                        << "only the export under way";
                    ASSERT_TRUE(TestSupport::WriteFile(next.FilePath("Set/b.txt"), "newer b"));
                    EXPECT_TRUE(next.PublishAll());
                }
            }
            EXPECT_EQ(hidden(drive), QStringList());
            if (!byArrival)
                EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.txt"), QByteArray("newer b"));
        }
    }
}

// The clearing never takes the private folder of an export still under way, nor anything
// that is no private folder of an export.
TEST(TFileSystemHelperStaging, TheClearingLeavesExportsUnderWayAndOtherHiddenNames)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString drive = base.filePath("drive");
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/.agterm-export-file", "a file of that name"));
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/.hidden/kept.txt", "the farmer's"));
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/.agterm-export-left/a.bin", "left by a cut"));
    TFileSystemHelper::TStaging under(drive, drive);
    ASSERT_TRUE(under.IsValid());
    ASSERT_TRUE(TestSupport::WriteFile(under.FilePath("a.txt"), "under way"));
    EXPECT_FALSE(QFileInfo::exists(drive + "/.agterm-export-left")) << "the staging's start took it";
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/.agterm-export-left/a.bin", "left by a cut"));
    EXPECT_TRUE(TFileSystemHelper::TStaging::RemoveLeftBehind(drive, drive));
    {
        TFileSystemHelper::TStaging beside(drive, drive);
        ASSERT_TRUE(beside.IsValid());
    }
    EXPECT_FALSE(QFileInfo::exists(drive + "/.agterm-export-left"));
    EXPECT_EQ(TestSupport::ReadFile(under.FilePath("a.txt")), QByteArray("under way"));
    EXPECT_EQ(TestSupport::ReadFile(drive + "/.agterm-export-file"), QByteArray("a file of that name"));
    EXPECT_EQ(TestSupport::ReadFile(drive + "/.hidden/kept.txt"), QByteArray("the farmer's"));
    EXPECT_TRUE(under.PublishAll());
    EXPECT_EQ(TestSupport::ReadFile(drive + "/a.txt"), QByteArray("under way"));
}

// The console's stop, out of time, cuts the clearing of a staging short: what it had not
// reached stays hidden in the private folder, nothing of it published, and goes at the next
// clearing once the cut is lifted.
TEST(TFileSystemHelperStaging, AClearingCutShortLeavesThePrivateFolderToTheNextClearing)
{
    struct TCutLifted {
        ~TCutLifted() { TFileSystemHelper::TStaging::CutClearingsShort(false); }
    } lifted;
    const auto hidden = [](const QString &folder) {
        return QDir(folder).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString drive = base.filePath("drive");
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/Set/b.txt", "old b"));
    {
        TFileSystemHelper::TStaging staging(drive, drive);
        ASSERT_TRUE(staging.IsValid());
        for (int field = 0; field < 20; ++field)
            ASSERT_TRUE(TestSupport::WriteFile(staging.FilePath(QStringLiteral("Set/Field %1.shp").arg(field)), "shape"));
        TFileSystemHelper::TStaging::CutClearingsShort(true);
    }
    ASSERT_EQ(hidden(drive).size(), 1) << "the cut clearing left the private folder";
    EXPECT_EQ(QDir(drive + "/Set").entryList(QDir::Files), QStringList {"b.txt"}) << "nothing published";
    EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.txt"), QByteArray("old b"));
    EXPECT_FALSE(TFileSystemHelper::TStaging::RemoveLeftBehind(drive, drive)) << "still cut short";
    EXPECT_EQ(hidden(drive).size(), 1);

    TFileSystemHelper::TStaging::CutClearingsShort(false);
    EXPECT_TRUE(TFileSystemHelper::TStaging::RemoveLeftBehind(drive, drive));
    EXPECT_EQ(hidden(drive), QStringList());
    EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.txt"), QByteArray("old b"));
}

// No private folder where the way to the export's folder is a link: nothing is made there.
TEST(TFileSystemHelperStaging, NoneBelowALinkAndNoneLeftWhenNothingIsPublished)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString drive = base.filePath("drive");
    ASSERT_TRUE(QDir().mkpath(drive) && QDir().mkpath(base.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(base.filePath("elsewhere"), drive + "/Exports"));
    {
        const TestSupport::DriveWatch watch({drive});
        EXPECT_FALSE(TFileSystemHelper::TStaging(drive, drive + "/Exports/2026").IsValid());
        TFileSystemHelper::TStaging unused(drive, drive + "/Plain");
        ASSERT_TRUE(unused.IsValid());
        ASSERT_TRUE(TestSupport::WriteFile(unused.FilePath("left.txt"), "never published"));
    }
    EXPECT_EQ(QDir(base.filePath("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(drive + "/Plain").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// The bytes the drive at folder has left for a writer.
qint64 RoomOf(const QString &folder)
{
    struct statvfs drive;
    return ::statvfs(QFile::encodeName(folder).constData(), &drive) == 0
        ? qint64(drive.f_bavail) * qint64(drive.f_frsize)
        : -1;
}

// A file of size bytes of fill at path.
bool WriteFill(const QString &path, qint64 size, char fill)
{
    return TestSupport::WriteFile(path, QByteArray(int(size), fill));
}

// Run by the test below on a RAM disk of 4 MiB as a stick. An export again copies its file
// into its private folder (or one within it, by either copy) where an earlier export's file
// of that name takes the room: the earlier one gives its room up, and the new one is in
// place whole; a new one larger than the earlier one's room and the drive's together leaves
// the earlier one as it was. The farmer's file beside it stays.
TEST(TFileSystemHelperSmallStick, ACopyAgainTakesTheRoomOfTheEarlierFileOfItsName)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    struct SCase
    {
        const char *name;
        qint64 size;
        bool nested;
        bool fits;
        bool publish;
    };
    const qint64 mebibyte = 1024 * 1024;
    const SCase cases[] = {
        {"copied by path into a private folder within the export's", 2 * mebibyte + 512 * 1024, true, true, true},
        {"copied below the export's private folder", 2 * mebibyte + 256 * 1024, false, true, true},
        {"larger than the earlier one's room and the drive's", 5 * mebibyte, false, false, true},
        {"in the earlier one's room, then the export fails", 2 * mebibyte + 128 * 1024, false, true, false},
        {"within, in the earlier one's room, then the export fails", 2 * mebibyte, true, true, false},
    };
    const QString internal = qEnvironmentVariable("AGTERM_INTERNAL_DRIVE");
    char fill = 'a';
    ASSERT_TRUE(WriteFill(stick + "/Set/big.bin", 2 * mebibyte + 512 * 1024, fill));
    ASSERT_TRUE(TestSupport::WriteFile(stick + "/Set/farmer.txt", "the farmer's"));
    for (const SCase &row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray earlier = TestSupport::ReadFile(stick + "/Set/big.bin");
        ASSERT_GT(earlier.size(), RoomOf(stick)) << "no room for both";
        const QString source = sources.filePath(QStringLiteral("new-%1.bin").arg(fill));
        ASSERT_TRUE(WriteFill(source, row.size, ++fill));
        bool published = false;
        {
            TFileSystemHelper::TStaging staging(stick, stick);
            ASSERT_TRUE(staging.IsValid());
            bool copied = false;
            if (row.nested) {
                TFileSystemHelper::TStaging within(staging.FilePath("Set"), staging.FilePath("Set"));
                ASSERT_TRUE(within.IsValid());
                copied = TFileSystemHelper::FileCopy(source, within.FilePath("big.bin"), true) && within.PublishAll();
            } else {
                copied = TFileSystemHelper::FileCopyBelow(sources.path(), source, staging.FilePath("Set"),
                                                          staging.FilePath("Set/big.bin"), -1);
            }
            EXPECT_EQ(copied, row.fits);
            if (row.fits)
                EXPECT_FALSE(QFileInfo::exists(stick + "/Set/big.bin")) << "the earlier one gave its room up";
            published = copied && row.publish && staging.PublishAll();
        }
        EXPECT_EQ(published, row.fits && row.publish);
        EXPECT_EQ(TestSupport::ReadFile(stick + "/Set/big.bin"),
                  published ? TestSupport::ReadFile(source) : earlier);
        EXPECT_EQ(TestSupport::ReadFile(stick + "/Set/farmer.txt"), QByteArray("the farmer's"));
        EXPECT_EQ(QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(internal + "/.agterm-kept").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << "nothing is left kept on the console's drive";
    }
}

// Run by the test below on the same stick: an export again whose copy takes the earlier
// file's room, cut short (killed) at each of its syncs, from the copy's through its
// publish's. Its name then holds the earlier file whole, the new one whole or, once the
// earlier one gave its room up and before the new one took the name, nothing; the stick's
// arrival clears the rest and puts the earlier one, kept on the console's drive meanwhile,
// back where nothing stands: the earlier file or the new one, whole, and nothing left kept.
TEST(TFileSystemHelperSmallStick, ACutCopyAgainLeavesTheEarlierTheNewOrNothingAtItsName)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    const QByteArray earlier(2 * 1024 * 1024 + 512 * 1024, 'o');
    const QByteArray later(2 * 1024 * 1024 + 256 * 1024, 'n');
    ASSERT_TRUE(TestSupport::WriteFile(sources.filePath("big.bin"), later));
    const auto hidden = [&stick] {
        return QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString kept = qEnvironmentVariable("AGTERM_INTERNAL_DRIVE") + "/.agterm-kept";
    QSet<QByteArray> seen;
    QSet<QByteArray> cleared;
    for (int cutAt = 1; cutAt <= 16; ++cutAt) {
        SCOPED_TRACE(QStringLiteral("cut at sync %1").arg(cutAt).toStdString());
        ASSERT_TRUE(TestSupport::WriteFile(stick + "/Set/big.bin", earlier));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TFileSystemHelper::TStaging staging(stick, stick);
            KillAtSync(cutAt);
            const bool exported = staging.IsValid()
                && TFileSystemHelper::FileCopyBelow(sources.path(), sources.filePath("big.bin"),
                                                    staging.FilePath("Set"), staging.FilePath("Set/big.bin"), -1)
                && staging.PublishAll();
            ::_exit(exported ? 4 : 5);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 4)) << "exit " << WEXITSTATUS(status);
        const bool there = QFileInfo::exists(stick + "/Set/big.bin");
        const QByteArray left = TestSupport::ReadFile(stick + "/Set/big.bin");
        EXPECT_TRUE(!there || left == earlier || left == later) << "never a file in part at its name";
        seen.insert(!there ? "nothing" : left == earlier ? "the earlier" : "the new");
        EXPECT_TRUE(TFileSystemHelper::TStaging::RemoveLeftBehind(stick, stick));
        EXPECT_EQ(hidden(), QStringList());
        const QByteArray after = TestSupport::ReadFile(stick + "/Set/big.bin");
        EXPECT_TRUE(after == earlier || after == later) << "the earlier file or the new one, whole";
        if (there)
            EXPECT_EQ(after, left);
        cleared.insert(after == earlier ? "the earlier" : "the new");
        EXPECT_EQ(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (!killed)
            break;
    }
    EXPECT_TRUE(seen.contains("nothing") && seen.contains("the new")) << "cuts before and after the publish";
    EXPECT_TRUE(cleared.contains("the earlier") && cleared.contains("the new"));
}

TEST(TFileSystemHelperStaging, ACutCopyAgainLeavesAWholeFileOrNone)
{
    TestSupport::ExpectPassesOnSmallDisks(
        "TFileSystemHelperSmallStick.ACutCopyAgainLeavesTheEarlierTheNewOrNothingAtItsName",
        {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

TEST(TFileSystemHelperStaging, ACopyAgainNeedsTheRoomOfOne)
{
    TestSupport::ExpectPassesOnSmallDisks("TFileSystemHelperSmallStick.ACopyAgainTakesTheRoomOfTheEarlierFileOfItsName",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

// With room for both, the earlier file stays until the new one is published, and an export
// that ends without its publish leaves it as it was.
TEST(TFileSystemHelperStaging, WithRoomForBothTheEarlierFileStaysUntilThePublish)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString drive = base.filePath("drive");
    ASSERT_TRUE(TestSupport::WriteFile(drive + "/Set/b.bin", "old b"));
    ASSERT_TRUE(TestSupport::WriteFile(base.filePath("b.bin"), "new b"));
    for (const bool publish : {false, true}) {
        SCOPED_TRACE(publish ? "published" : "not published");
        {
            TFileSystemHelper::TStaging staging(drive, drive);
            ASSERT_TRUE(QDir().mkpath(staging.FilePath("Set")));
            ASSERT_TRUE(TFileSystemHelper::FileCopy(base.filePath("b.bin"), staging.FilePath("Set/b.bin"), true));
            EXPECT_FALSE(TFileSystemHelper::TStaging::GiveUpEarlierOf({staging.FilePath("Set/b.bin")}))
                << "the drive has room for both";
            EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.bin"), QByteArray("old b"));
            if (publish)
                ASSERT_TRUE(staging.PublishAll());
        }
        EXPECT_EQ(TestSupport::ReadFile(drive + "/Set/b.bin"), QByteArray(publish ? "new b" : "old b"));
    }
}

// Run by the test below on a RAM disk of 4 MiB as a stick too full for an earlier form of
// an export (a folder of 1.5 MiB) and its new form. The form's export is cut short (killed)
// before it makes room, at each sync while the earlier form gives its room up, or just after;
// then the next export there, or the stick's arrival, clears what the cut left. At every cut
// the earlier form stands whole at its name or not at all, never half; after the clearing it
// stands whole again unless it was given up, and nothing hidden stays.
TEST(TFileSystemHelperSmallStick, AnEarlierFormIsGivenUpWholeAtEveryCut)
{
    const QString stick = qEnvironmentVariable("AGTERM_TEST_STICK_FOR_ONE");
    if (stick.isEmpty())
        GTEST_SKIP() << "runs inside a mount namespace of its own only";
    const auto hidden = [&stick] {
        return QDir(stick).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString set = stick + "/TASKDATA/Set";
    const QByteArray log(1536 * 1024, 'l');
    // 0: killed before it makes room; then at the n-th sync while it keeps the earlier form on
    // the console's drive and gives its room up; the last: once it has.
    for (int cutAt = 0; cutAt <= 9; ++cutAt) {
        for (const bool byArrival : {false, true}) {
            SCOPED_TRACE(QStringLiteral("cut at %1, cleared by %2").arg(cutAt).arg(byArrival ? "arrival" : "export")
                             .toStdString());
            QDir(stick + "/TASKDATA").removeRecursively();
            QFile::remove(stick + "/filler");
            ASSERT_TRUE(TestSupport::WriteFile(set + "/TLG00001.BIN", log));
            ASSERT_TRUE(TestSupport::WriteFile(set + "/TASKDATA.XML", "<ISO11783_TaskData/>"));
            ASSERT_TRUE(WriteFill(stick + "/filler", RoomOf(stick) - 1024 * 1024, 'f'));
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                TFileSystemHelper::TStaging staging(stick, stick);
                if (!staging.IsValid() || !TestSupport::WriteFile(staging.FilePath("TASKDATA/Set/TASKDATA.XML"), "new"))
                    ::_exit(3);
                KillAtSync(cutAt);
                if (!staging.MakeRoomOfEarlier("TASKDATA/Set", true))
                    ::_exit(5);
                ::raise(SIGKILL);
                ::_exit(4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);
            const auto whole = [&] {
                return TestSupport::ReadFile(set + "/TLG00001.BIN") == log
                    && TestSupport::ReadFile(set + "/TASKDATA.XML") == "<ISO11783_TaskData/>"
                    && QDir(set).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 2;
            };
            EXPECT_TRUE(whole() || !QFileInfo::exists(set)) << "never half the set at its name";
            ASSERT_EQ(hidden().size(), 1) << "the cut left its private folder";
            {
                const TestSupport::DriveWatch watch({stick});
                if (byArrival)
                    EXPECT_TRUE(TFileSystemHelper::TStaging::RemoveLeftBehind(stick, stick));
                else
                    EXPECT_TRUE(TFileSystemHelper::TStaging(stick, stick).IsValid());
            }
            EXPECT_EQ(hidden(), QStringList());
            EXPECT_TRUE(whole()) << "the earlier form is there as it was, or put back from the console's drive";
            EXPECT_EQ(QDir(qEnvironmentVariable("AGTERM_INTERNAL_DRIVE") + "/.agterm-kept")
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
        }
    }
}

TEST(TFileSystemHelperStaging, AnEarlierFormGoesWholeOrNotAtAll)
{
    TestSupport::ExpectPassesOnSmallDisks("TFileSystemHelperSmallStick.AnEarlierFormIsGivenUpWholeAtEveryCut",
                                          {{"AGTERM_TEST_STICK_FOR_ONE", 4}, {"AGTERM_INTERNAL_DRIVE", 16}});
}

} // namespace

} // namespace file_system_helper_test

#include "TFileSystemHelperTest.moc"
