/*
 * Checks when TMediumSync may report bytes as being on the medium, with FsyncSpy telling which
 * files were really synchronised. The spy's record is shared, so tests that ask it reset it first.
 */
#include "FsyncSpy.h"
#include "TMediumSync.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(TMediumSyncTest, FlushPutsTheBufferedBytesOnTheMedium)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("records")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 12 bytes may still sit in QFile's own buffer here, so synchronising the descriptor alone
    // would not be enough.
    ASSERT_EQ(file.write("whole record"), 12);
    FsyncSpy::Reset();
    EXPECT_TRUE(TMediumSync::Flush(file));
    EXPECT_TRUE(FsyncSpy::WasSynced(file.fileName()));
    // Already out of the buffer: another reader sees the bytes.
    QFile reader(file.fileName());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.readAll(), QByteArray("whole record"));
}

TEST(TMediumSyncTest, AClosedFileOrAMissingDescriptorIsNotOnTheMedium)
{
    QFile closed(QStringLiteral("never-opened"));
    FsyncSpy::Reset();
    EXPECT_FALSE(TMediumSync::Flush(closed));
    EXPECT_FALSE(TMediumSync::Sync(-1));
    // Both calls must fail before they synchronise anything.
    EXPECT_TRUE(FsyncSpy::SyncedFiles().isEmpty());
}

TEST(TMediumSyncTest, AFolderIsSynchronisedOnlyWhereItExists)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FsyncSpy::Reset();
    EXPECT_TRUE(TMediumSync::SyncFolder(dir.path()));
    EXPECT_TRUE(FsyncSpy::WasSynced(dir.path()));
    EXPECT_FALSE(TMediumSync::SyncFolder(dir.filePath(QStringLiteral("missing"))));
}

TEST(TMediumSyncTest, ADeviceThatCannotBeSynchronisedHasTakenTheBytes)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    // On Linux fsync refuses a pipe with EINVAL. That has to count as success, since there is no
    // medium behind it to wait for.
    EXPECT_TRUE(TMediumSync::Sync(ends[1]));
    close(ends[0]);
    close(ends[1]);
}

} // namespace
