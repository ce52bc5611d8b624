#include "TCheckedSettings.h"

#include "FsyncSpy.h"
#include "TFileSystemHelper.h"
#include "TUserLogAccessor.h"
#include "DriveWalkCases.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

namespace {

// A stick of the test's own in its system root, and a folder beside it that a link on the
// stick may lead to.
class TCheckedSettingsDriveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_SavedLog = UserLogAccessorPtr;
        UserLogAccessorPtr = &m_Log;
        m_Root = std::make_unique<TestSupport::SystemRootGuard>(m_Dir.path());
        ASSERT_TRUE(QDir().mkpath(Stick("Backup")) && QDir().mkpath(Outside()));
    }

    void TearDown() override
    {
        m_Root.reset();
        UserLogAccessorPtr = m_SavedLog;
    }

    QString Stick(const QString &path) const { return m_Dir.path() + QStringLiteral("/media/usb/") + path; }
    QString Outside() const { return m_Dir.path() + QStringLiteral("/outside"); }

    static double CpuSeconds()
    {
        timespec now {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<TestSupport::SystemRootGuard> m_Root;
    TUserLogAccessor m_Log;
    TUserLogAccessor *m_SavedLog = nullptr;
};

// What is written to a settings file on the stick reaches the stick whole, and nothing of
// Qt's own (its lock, its temporary file) is left there.
TEST_F(TCheckedSettingsDriveTest, WhatIsWrittenReachesTheStickAndNothingBeside)
{
    const QString file = Stick("Backup/Logging.ini");
    ASSERT_TRUE(TestSupport::WriteFile(file, "[Parameters]\n12=7\n"));
    {
        TCheckedSettings settings(file);
        EXPECT_EQ(settings.value(QStringLiteral("Parameters/12")).toInt(), 7);
        settings.setValue(QStringLiteral("Parameters/13"), 5);
        settings.sync();
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("[Parameters]\n12=7\n13=5\n"));
        settings.setValue(QStringLiteral("Parameters/14"), 6);
    }
    // A new file, in folders not there yet, as Qt would make it: on the medium with every
    // folder made for it, since the stick may be pulled next.
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();
    {
        TCheckedSettings settings(Stick("New/Folder/Logging.ini"));
        settings.setValue(QStringLiteral("Parameters/12"), 8);
    }
    // Synced under a name of its own beside its place, before it moved there.
    const QString staged = QFileInfo(Stick("New/Folder")).canonicalFilePath() + "/.Logging.ini.";
    const QStringList synced = FsyncSpy::SyncedFiles();
    EXPECT_TRUE(std::any_of(synced.begin(), synced.end(), [&](const QString &file) { return file.startsWith(staged); }))
        << synced.join(' ').toStdString();
    for (const QString &folder : {Stick("New/Folder"), Stick("New"), QDir::cleanPath(Stick(QString()))})
        EXPECT_TRUE(FsyncSpy::WasSynced(folder)) << qPrintable(folder);
    EXPECT_EQ(TCheckedSettings(file).value(QStringLiteral("Parameters/14")).toInt(), 6) << "written as it went";
    EXPECT_EQ(TCheckedSettings(Stick("New/Folder/Logging.ini")).value(QStringLiteral("Parameters/12")).toInt(), 8);
    EXPECT_EQ(QDir(Stick("Backup")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("Logging.ini")});
    EXPECT_EQ(QDir(Stick("New/Folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {QStringLiteral("Logging.ini")});
}

// A settings file on the stick is read no further than its bound: one past it, however
// large, is refused at once by its size, named in the log, and Qt reads nothing of it;
// one at the bound is read.
TEST_F(TCheckedSettingsDriveTest, AFilePastItsBoundIsRefusedAtOnce)
{
    const qint64 bound = TFileSystemHelper::SettingsFileBound;
    const QByteArray head = "[Parameters]\n12=7\n";
    for (const qint64 size : {bound, bound + 1, qint64(1) << 30}) {
        SCOPED_TRACE(size);
        const QString file = Stick("Backup/Large.ini");
        if (size <= bound) {
            // Its tail a comment, to the last byte.
            ASSERT_TRUE(TestSupport::WriteFile(file, head + ';' + QByteArray(int(size - head.size() - 2), ' ') + '\n'));
        } else {
            // As large as it says, on no disk.
            ASSERT_TRUE(TestSupport::WriteFile(file, head));
            ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), off_t(size)), 0);
        }
        ASSERT_EQ(QFileInfo(file).size(), size);
        const TestSupport::WarningLog warnings;
        const double before = CpuSeconds();
        const TCheckedSettings settings(file);
        const int value = settings.value(QStringLiteral("Parameters/12")).toInt();
        const double spent = CpuSeconds() - before;
        if (size <= bound) {
            EXPECT_EQ(value, 7);
            continue;
        }
        EXPECT_EQ(value, 0);
        EXPECT_LT(spent, 0.1) << "seconds of CPU time";
        EXPECT_TRUE(warnings.Warnings().join('\n').contains(QStringLiteral("Settings: %1 is not read: 'Large.ini' (").arg(file)))
            << warnings.Warnings().join('\n').toStdString();
    }
}

enum class ESwapped
{
    File,
    Folder
};

// The settings file, or its folder, swapped for a link to a folder outside the stick and
// back, again and again, while the console reads and writes it: no read ever sees the
// outside value, and nothing outside changes. The swaps stop by themselves after a bounded
// count, once the reader has had its turns.
class TCheckedSettingsSwapTest : public TCheckedSettingsDriveTest, public ::testing::WithParamInterface<ESwapped>
{
};

TEST_P(TCheckedSettingsSwapTest, NoReadOrWriteEverReachesWhatALinkLeadsTo)
{
    constexpr long MinimumSwaps = 100000;
    constexpr long MaximumSwaps = 5000000;
    constexpr long MinimumTurns = 300;
    const QString file = Stick("Backup/Logging.ini");
    ASSERT_TRUE(TestSupport::WriteFile(file, "[Parameters]\n12=7\n"));
    ASSERT_TRUE(TestSupport::WriteFile(Outside() + "/Logging.ini", "[Parameters]\n12=666\n"));
    const bool folder = GetParam() == ESwapped::Folder;
    // The name swapped, and beside it the link that takes its place in turn.
    const QString swapped = folder ? Stick("Backup") : file;
    const QString link = folder ? Stick("Elsewhere") : Stick("Backup/Elsewhere.ini");
    ASSERT_TRUE(QFile::link(folder ? Outside() : Outside() + "/Logging.ini", link));
    const QMap<QString, QByteArray> outside = DriveWalkCases::Snapshot(Outside());
    const QByteArray swappedName = QFile::encodeName(swapped);
    const QByteArray linkName = QFile::encodeName(link);
    const QByteArray linkTarget = QFile::encodeName(folder ? Outside() : Outside() + "/Logging.ini");

    std::atomic<long> turns {0};
    std::atomic<long> swaps {0};
    std::atomic<bool> done {false};
    std::thread swapper([&] {
        long count = 0;
        while (count < MaximumSwaps && (count < MinimumSwaps || turns.load() < MinimumTurns)) {
            if (::renameat2(AT_FDCWD, swappedName.constData(), AT_FDCWD, linkName.constData(), RENAME_EXCHANGE) == 0)
                ++count;
            // A write puts a plain file in the link's place: the link comes back beside it.
            if ((count & 63) == 0 && !folder && !QFileInfo(QFile::decodeName(swappedName)).isSymLink()
                && !QFileInfo(QFile::decodeName(linkName)).isSymLink()) {
                ::unlink(linkName.constData());
                if (::symlink(linkTarget.constData(), linkName.constData()) != 0)
                    break;
            }
        }
        swaps = count;
        done = true;
    });
    long outsideReads = 0;
    long reads = 0;
    // Each refusal is logged: kept here rather than printed thousands of times.
    TestSupport::WarningLog refusals;
    while (!done.load()) {
        if (turns.load() % 1000 == 0)
            refusals.Clear();
        TCheckedSettings settings(file);
        const int value = settings.value(QStringLiteral("Parameters/12")).toInt();
        outsideReads += value == 666;
        reads += value == 7;
        settings.setValue(QStringLiteral("Parameters/13"), int(turns.load()));
        settings.sync();
        ++turns;
    }
    swapper.join();
    RecordProperty("swaps", int(swaps.load()));
    RecordProperty("turns", int(turns.load()));
    RecordProperty("inside_reads", int(reads));
    EXPECT_GE(swaps.load(), MinimumSwaps);
    EXPECT_EQ(outsideReads, 0) << "of " << turns.load() << " turns";
    EXPECT_GT(reads, 0) << "the file was read at all";
    EXPECT_EQ(DriveWalkCases::Snapshot(Outside()), outside) << "something outside the stick changed";
}

INSTANTIATE_TEST_SUITE_P(Swapped, TCheckedSettingsSwapTest, ::testing::Values(ESwapped::File, ESwapped::Folder),
                         [](const ::testing::TestParamInfo<ESwapped> &info) {
                             return std::string(info.param == ESwapped::File ? "TheFile" : "ItsFolder");
                         });

} // namespace
