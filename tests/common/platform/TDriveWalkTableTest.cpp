/*
 * Builds a drive ("usb"), the console's own storage ("internal") and a link target ("elsewhere")
 * under one temporary folder and drives the TFileSystemHelper calls and the TFileCopyTask jobs
 * against them. The first test describes each use of a drive as a row of closures (lay out, use,
 * check) and hands the rows to DriveWalkCases::RunTable together with the drive's root and the
 * link target. The later tests call the helpers directly, for ordinary names, size bounds, a full
 * medium and links. The last one needs no folder and checks only how two sizes are worded.
 */
#include "TFileCopyTask.h"
#include "TFileSystemHelper.h"

#include "DriveWalkCases.h"
#include "FileTreeTestSupport.h"
#include "FsyncSpy.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

namespace drive_walk_table_test {

using DriveWalkCases::SDriveUse;

// A drive ("usb") beside the console's own drive ("internal"), and a folder of the test's
// own that the drive's links point into.
class TDriveWalkTableTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. That matters because path() is empty
    // for a folder that could not be made, so Usb() would become "/usb/" at the top of the file
    // system, where the tests write and remove whole trees.
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }

    // Without an argument the result keeps its trailing slash, ".../usb/", and in that form it is
    // passed as the root to the calls below.
    QString Usb(const QString &relative = QString()) const { return m_Folder.path() + "/usb/" + relative; }
    QString Internal(const QString &relative = QString()) const { return m_Folder.path() + "/internal/" + relative; }
    QString Elsewhere() const { return m_Folder.path() + "/elsewhere"; }

    // The files a use reads from the drive, or writes onto it from the console's drive.
    void OnUsb(const QString &relative, const QByteArray &content) const
    {
        // A failed ASSERT leaves only this helper: the failure is recorded, but the closure that
        // called it carries on.
        ASSERT_TRUE(TestSupport::WriteFile(Usb(relative), content));
    }
    void OnInternal(const QString &relative, const QByteArray &content) const
    {
        // The folder is emptied first, so a copy of "Users" finds exactly the one file laid out
        // here; the backup job counts on that when it expects one file copied.
        QDir(Internal()).removeRecursively();
        ASSERT_TRUE(TestSupport::WriteFile(Internal(relative), content));
    }

    // A copy job over entries, run to its end: whether it finished with copied files copied.
    static bool RunJob(const std::function<void(TFileCopyTask &)> &start, int copied)
    {
        TFileCopyTask task(TFileCopyTask::OverwriteAll);
        // Both spies are connected before start() runs, since a signal emitted earlier than the
        // connection would be lost and the wait or the count would come out wrong.
        QSignalSpy states(&task, &TFileCopyTask::State);
        QSignalSpy files(&task, &TFileCopyTask::FileCopied);
        start(task);
        if (!TestSupport::WaitUntil([&] { return !states.isEmpty(); }, 60000))
            return false;
        // Only the first state reported is judged, so a job that reports anything else before
        // CopyFinished fails. The count catches a job that finishes but passed a file over.
        return states.at(0).at(0).toInt() == TFileCopyTask::CopyFinished && files.count() == copied;
    }

    QTemporaryDir m_Folder;
};

// Every reader and writer of a drive the platform gives the console, over the hostile
// drive's layouts: each goes through folders of their own only.
TEST_F(TDriveWalkTableTest, EveryReaderAndWriterOfADriveGoesThroughItsFoldersOfTheirOwnOnly)
{
    const QByteArray prefs = "[prefs]\nUnits=metric\n";
    const QString settings = QStringLiteral("Users/op/prefs.ini");
    const QString report = QStringLiteral("Clients/Acme/North Farm/Field 1/Reports/Spring_North.pdf");
    QByteArray read;
    // In these rows the flag after the path is true where the use changes the drive and false
    // where it only reads it, and the path is the place on the drive, not on the internal side.
    // The closures hold prefs, settings, report and read by reference, so they may be called only
    // while this test body runs.
    const std::vector<SDriveUse> uses = {
        {"a restore of one file", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             return TFileSystemHelper::FileCopyBelow(Usb(), Usb(settings), Internal(), Internal(settings),
                                                     TFileSystemHelper::SettingsFileBound);
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Internal(settings)), prefs); }},
        {"a backup of one file", settings, true, [&] { OnInternal(settings, prefs); },
         [&] { return TFileSystemHelper::FileCopyBelow(Internal(), Internal(settings), Usb(), Usb(settings), -1); },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Usb(settings)), prefs); }},
        {"a read of a settings file", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             return TFileSystemHelper::ReadFileBelow(Usb(), Usb(settings), TFileSystemHelper::SettingsFileBound, read);
         },
         [&] { EXPECT_EQ(read, prefs); }},
        {"a file opened to be read", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             const int fd = TFileSystemHelper::OpenFileBelow(Usb(), Usb(settings), QIODevice::ReadOnly);
             // A refused open ends the use here, before the descriptor is read or closed.
             if (fd < 0)
                 return false;
             // The 21 bytes of prefs fit with room to spare. The zeroing matters when read()
             // fails: QByteArray takes a length of -1 as "up to the first null byte", which then
             // gives an empty array instead of stray memory.
             char buffer[64] = {};
             read = QByteArray(buffer, int(::read(fd, buffer, sizeof buffer)));
             ::close(fd);
             return true;
         },
         [&] { EXPECT_EQ(read, prefs); }},
        {"a program's output in the drive's folder", QStringLiteral("dmesg-20270101T120000.log"), true, nullptr,
         [&] {
             const int fd = TFileSystemHelper::OpenFileBelow(Usb(), Usb("dmesg-20270101T120000.log"), QIODevice::WriteOnly);
             // A short write counts as a failure too: all 7 bytes of "kernel\n" have to go out in
             // one call.
             const bool written = fd >= 0 && ::write(fd, "kernel\n", 7) == 7;
             if (fd >= 0)
                 ::close(fd);
             return written;
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Usb("dmesg-20270101T120000.log")), QByteArray("kernel\n")); }},
        {"a report written whole", report, true, nullptr,
         [&] { return TFileSystemHelper::WriteFileBelow(Usb(), Usb(report), "%PDF-1.4"); },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Usb(report)), QByteArray("%PDF-1.4")); }},
        {"a folder copied onto the drive", QStringLiteral("Backup/Users/op/prefs.ini"), true,
         [&] { OnInternal(settings, prefs); },
         [&] {
             // The target names the new folder itself, not its parent: Users/op/prefs.ini arrives
             // as Backup/Users/op/prefs.ini, with no second "Users" in between.
             return TFileSystemHelper::CopyDirBelow(Internal(), Internal("Users"), Usb(), Usb("Backup/Users"), -1);
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Usb("Backup/Users/op/prefs.ini")), prefs); }},
        {"a folder copied from the drive", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             // Takes away what an earlier use may have left, so the exists() check below can be
             // met only by this copy.
             QDir(Internal()).removeRecursively();
             return TFileSystemHelper::CopyDirBelow(Usb(), Usb("Users"), Internal(), Internal("Users"), 1 << 20)
                 && QFileInfo::exists(Internal(settings));
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Internal(settings)), prefs); }},
        {"a backup job", settings, true, [&] { OnInternal(settings, prefs); },
         [&] {
             return RunJob([&](TFileCopyTask &task) { task.CopyFiles({QFileInfo(Internal("Users"))}, Internal(), Usb(), 100); },
                           1)
                 && TFileSystemHelper::IsPlainFile(Usb(settings));
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Usb(settings)), prefs); }},
        {"a restore job", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             // Emptied for the same reason as in the folder copy: a file from an earlier row would
             // pass for a restored one.
             QDir(Internal()).removeRecursively();
             return RunJob(
                 [&](TFileCopyTask &task) {
                     task.CopyFilesBelow({QFileInfo(Usb("Users"))}, Usb(), Usb(), Internal(), Internal(), 100, 1 << 20);
                 },
                 1)
                 && TFileSystemHelper::IsPlainFile(Internal(settings));
         },
         [&] { EXPECT_EQ(TestSupport::ReadFile(Internal(settings)), prefs); }},
        {"a look at a file's size", settings, false, [&] { OnUsb(settings, prefs); },
         [&] {
             // Starts at a value no file can have, so a call that returns true without filling it
             // in fails against the 21 bytes expected.
             qint64 size = -1;
             return TFileSystemHelper::PlainFileBelow(Usb(), Usb(settings), &size) && size == prefs.size();
         },
         nullptr},
        {"an old file taken away", report, true, [&] { OnUsb(report, "old"); },
         [&] { return TFileSystemHelper::RemoveFileBelow(Usb(), Usb(report)); },
         [&] { EXPECT_FALSE(QFileInfo::exists(Usb(report))); }},
    };
    DriveWalkCases::RunTable(uses, m_Folder.path() + "/usb", Elsewhere());
}

// The drives the console meets without any hostile hand: names of every kind, files at
// their bounds, a medium that is nearly full.
TEST_F(TDriveWalkTableTest, PlainDrivesOfEveryKindAreReadAndWritten)
{
    const QByteArray content = FileTreeTestSupport::RandomBytes(5000);
    const QStringList names = {
        QStringLiteral("TASKDATA.XML"),
        QStringLiteral("Clients/Ferme du Château/Champ à l'Est/Öl & Spaß.ini"),
        QStringLiteral("Clients/Acme Farms/North 40/Boundaries/North 40.shp"),
        QStringLiteral("a/b/c/d/e/f/g/h/deep.txt"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // Also clears the "copy/" tree of the previous name, so each name starts on an empty
        // drive.
        QDir(Usb()).removeRecursively();
        // The spy is reset and told to keep contents before the write, as it can only compare what
        // was synced while it was keeping them.
        FsyncSpy::Reset();
        FsyncSpy::KeepSyncedContents();
        ASSERT_TRUE(TFileSystemHelper::WriteFileBelow(Usb(), Usb(name), content));
        // On the medium when it says so, not only in the page cache: the stick may be pulled next.
        QByteArray synced;
        EXPECT_TRUE(FsyncSpy::SyncedContent(Usb(name), synced) && synced == content) << "the write is not synced";
        FsyncSpy::Reset();
        QByteArray read;
        EXPECT_TRUE(TFileSystemHelper::ReadFileBelow(Usb(), Usb(name), -1, read));
        EXPECT_EQ(read, content);
        EXPECT_TRUE(TFileSystemHelper::ExistsBelow(Usb(), Usb(name)));
        EXPECT_TRUE(TFileSystemHelper::FileCopyBelow(Usb(), Usb(name), Internal(), Internal(name), -1));
        // By default the copy is stored under the name this helper derives, so the test asks the
        // helper for the place and does not assume the source's spelling.
        EXPECT_EQ(TestSupport::ReadFile(TFileSystemHelper::FileCopyLowerCaseDestFilename(Internal(name))), content);
        // Back under its name exactly, as task controllers look for it.
        const QString copy = TFileSystemHelper::FileCopyLowerCaseDestFilename(Internal(name));
        // With these last arguments the name is kept as given: the first round has to end at
        // copy/TASKDATA.XML, and on a file system that tells case apart a lower-cased copy would
        // not be found there.
        EXPECT_TRUE(TFileSystemHelper::FileCopyBelow(Internal(), copy, Usb(), Usb("copy/" + name), -1, nullptr,
                                                     nullptr, nullptr, true, false));
        EXPECT_EQ(TestSupport::ReadFile(Usb("copy/" + name)), content);
    }

    // A settings file exactly at its bound is taken; one byte more is refused, and says so
    // with sizes that differ.
    const qint64 bound = TFileSystemHelper::SettingsFileBound;
    for (const qint64 size : {bound, bound + 1}) {
        SCOPED_TRACE(size);
        QFile file(Usb("prefs.ini"));
        // Opening truncates the file and resize() then sets its length, so the second round goes
        // from 4,194,304 to 4,194,305 bytes without writing the content out.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        QByteArray read;
        QString refusal;
        EXPECT_EQ(TFileSystemHelper::ReadFileBelow(Usb(), Usb("prefs.ini"), bound, read, &refusal), size == bound);
        // A refusal hands over nothing at all, not the part that would have fitted within the
        // bound.
        EXPECT_EQ(read.size(), size == bound ? size : 0);
        if (size > bound)
            EXPECT_EQ(refusal, QStringLiteral("'prefs.ini' (4,194,305 bytes) is not copied: it is larger than the "
                                              "4,194,304 bytes the console can take."));
    }

    // A medium that holds just the file takes it; one byte less fails the write, and
    // nothing of it is left where a whole file was meant.
    for (const qint64 room : {qint64(content.size()), qint64(content.size() - 1)}) {
        SCOPED_TRACE(room);
        QDir(Usb()).removeRecursively();
        bool written = false;
        {
            // The block ends the guard's life before the checks, so they run without it.
            FileTreeTestSupport::FullMedium full{rlim_t(room)};
            ASSERT_TRUE(full.Set());
            written = TFileSystemHelper::WriteFileBelow(Usb(), Usb("Reports/report.pdf"), content);
        }
        // With 5000 bytes of content, a room of 5000 gives true and 4999 gives false; the line
        // below ties the file's existence to the same answer.
        EXPECT_EQ(written, room >= content.size());
        EXPECT_EQ(QFileInfo::exists(Usb("Reports/report.pdf")), written);
    }
}

// A link is no plain file, even one to a plain file on the same drive: the look at a
// file's size (which a reader then takes as the file's) never follows it.
TEST_F(TDriveWalkTableTest, ALinkToAPlainFileOnTheDriveIsNoPlainFile)
{
    OnUsb(QStringLiteral("Users/op/prefs.ini"), "[prefs]\n");
    // The target is a real 8-byte file on the same drive, so a look that followed the link would
    // succeed and report 8.
    ASSERT_TRUE(QFile::link(Usb("Users/op/prefs.ini"), Usb("Users/op/linked.ini")));
    qint64 size = -1;
    EXPECT_TRUE(TFileSystemHelper::PlainFileBelow(Usb(), Usb("Users/op/prefs.ini"), &size));
    EXPECT_EQ(size, 8);
    // Set back because the 8 of the first look would otherwise still be there, and the last check
    // could not tell an untouched size from a followed link.
    size = -1;
    EXPECT_FALSE(TFileSystemHelper::PlainFileBelow(Usb(), Usb("Users/op/linked.ini"), &size));
    EXPECT_EQ(size, -1);
}

// Pins how many decimals are spent on telling two sizes apart. 4 MiB + 60000 already differs at
// one decimal (4.1 and 4.0), + 20000 needs two (4.02), + 5000 needs three (4.005), and + 1 still
// reads 4.000 at three, so both are given in bytes.
TEST(TFileSystemHelperSizes, SizesJustPastABoundNeverReadTheSame)
{
    const qint64 MiB = 1024 * 1024;
    const struct
    {
        qint64 size;
        qint64 bound;
        const char *sizeText;
        const char *boundText;
    } cases[] = {
        {4 * MiB + 1, 4 * MiB, "4,194,305 bytes", "4,194,304 bytes"},
        {4 * MiB + 20000, 4 * MiB, "4.02 MiB", "4.00 MiB"},
        {4 * MiB + 5000, 4 * MiB, "4.005 MiB", "4.000 MiB"},
        {4 * MiB + 60000, 4 * MiB, "4.1 MiB", "4.0 MiB"},
        {6 * MiB, 5 * MiB, "6.0 MiB", "5.0 MiB"},
        {10LL * 1024 * MiB, 64 * MiB, "10.0 GiB", "64.0 MiB"},
        {4 * MiB, 4 * MiB, "4.0 MiB", "4.0 MiB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        // Both texts of a pair in the same unit carry the same number of decimals, while 10 GiB
        // against 64 MiB keeps a unit for each. Equal sizes are the one case where the texts
        // match, and they stay at one decimal.
        const QPair<QString, QString> sizes = TFileSystemHelper::DistinctDataSizes(c.size, c.bound);
        EXPECT_EQ(sizes.first.toStdString(), c.sizeText);
        EXPECT_EQ(sizes.second.toStdString(), c.boundText);
    }
}

} // namespace drive_walk_table_test
