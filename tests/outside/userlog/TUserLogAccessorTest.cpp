/*
 * Checks the user log kept in memory and its readable file. Log and AddEntry append entries,
 * GetEntries hands them out oldest first, and a fixed capacity pushes out the oldest. Writers may
 * call Log from several threads at once. When a log file is set, the entries added afterwards are
 * written there as lines of text.
 */
#include "TUserLogAccessor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(TUserLogAccessorTest, KeepsEveryFieldOfEachEntryInOrder)
{
    TUserLogAccessor log;
    // The arguments are category, kind, flag, level, message and source, so the text comes before
    // the place it was logged from.
    log.Log(16, 1, 1, 3, QStringLiteral("GPS Aquired"), QStringLiteral("TGPSCoordinator::ProcessGPSData"));
    log.Log(255, 1, 0, 9, QStringLiteral("UpdateVTG: h=90 v=5"), QString());

    const QVector<SUserLogEntry> entries = log.GetEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].source, QStringLiteral("TGPSCoordinator::ProcessGPSData"));
    EXPECT_EQ(entries[0].message, QStringLiteral("GPS Aquired"));
    // Comparing the four numbers as a tuple also catches two of them being swapped.
    EXPECT_EQ(std::make_tuple(entries[0].category, entries[0].kind, entries[0].flag, entries[0].level),
              std::make_tuple(16, 1, 1, 3));
    EXPECT_TRUE(entries[1].source.isEmpty());
    EXPECT_EQ(entries[1].message, QStringLiteral("UpdateVTG: h=90 v=5"));
    EXPECT_EQ(std::make_tuple(entries[1].category, entries[1].kind, entries[1].flag, entries[1].level),
              std::make_tuple(255, 1, 0, 9));
}

// The file a person reads: each line the time, the source and, where the event has one,
// its text; an event without a text does not end in a dangling colon.
TEST(TUserLogAccessorTest, TheFileNamesEachEntrysSourceAndItsTextWhereItHasOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The inner scope destroys the log before the file is read, so the test does not depend on
        // when lines are flushed.
        TUserLogAccessor log;
        log.SetLogFile(folder.filePath(QStringLiteral("UserLog.txt")));
        log.AddEntry(1, 0, 0, QString(), QStringLiteral("New flag point"));
        // The text is passed before the source but written after it, giving "SwathWidth changed:
        // 0.00".
        log.AddEntry(1, 0, 0, QStringLiteral("0.00"), QStringLiteral("SwathWidth changed"));
    }
    QFile file(folder.filePath(QStringLiteral("UserLog.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The leading space separates the source from the time, which varies and is left out of the
    // comparison.
    EXPECT_TRUE(lines[0].endsWith(QLatin1String(" New flag point"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QLatin1String(" SwathWidth changed: 0.00"))) << lines[1].toStdString();
}

TEST(TUserLogAccessorTest, MarksTheEntriesWrittenWithoutTheFilter)
{
    TUserLogAccessor log;
    log.Log(16, 1, 1, 1, QStringLiteral("dm,/cur/term"), QStringLiteral("TQuillonAPI::SendCommand successful"));
    // This overload takes no category: its three numbers are kind, flag and level, and its entry
    // is marked as unfiltered. The number of integers passed thus decides which kind of entry is
    // made.
    log.Log(1, 2, 30403, QStringLiteral("dm,/cur/term"), QStringLiteral("TQuillonAPI::SendCommand failed"));
    log.AddEntry(2, 1, 4, QStringLiteral("12.5"), QStringLiteral("Hydraulic Minimums Calibration 1 result"));

    const QVector<SUserLogEntry> entries = log.GetEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].filtered);
    // An entry added after asking the filter keeps the filter's three keys after the group.
    EXPECT_TRUE(entries[2].filtered);
    // AddEntry(2, 1, 4, ...) fills kind, flag and level in that order, not the category.
    EXPECT_EQ(std::make_tuple(entries[2].kind, entries[2].flag, entries[2].level), std::make_tuple(2, 1, 4));
    EXPECT_EQ(entries[2].source, QStringLiteral("Hydraulic Minimums Calibration 1 result"));
    EXPECT_FALSE(entries[1].filtered);
    EXPECT_EQ(entries[1].source, QStringLiteral("TQuillonAPI::SendCommand failed"));
    EXPECT_EQ(entries[1].message, QStringLiteral("dm,/cur/term"));
    EXPECT_EQ(std::make_tuple(entries[1].kind, entries[1].flag, entries[1].level), std::make_tuple(1, 2, 30403));
}

TEST(TUserLogAccessorTest, DropsTheOldestEntriesBeyondItsCapacity)
{
    TUserLogAccessor log;
    // Five entries too many push out messages 0 to 4, so the oldest one left is "5" and the newest
    // is Capacity + 4.
    for (int i = 0; i < TUserLogAccessor::Capacity + 5; ++i)
        log.Log(255, 1, 0, 9, QString::number(i), QString());

    const QVector<SUserLogEntry> entries = log.GetEntries();
    ASSERT_EQ(entries.size(), TUserLogAccessor::Capacity);
    EXPECT_EQ(entries.first().message, QStringLiteral("5"));
    EXPECT_EQ(entries.last().message, QString::number(TUserLogAccessor::Capacity + 4));
}

TEST(TUserLogAccessorTest, WritersInSeveralThreadsLoseNoEntry)
{
    constexpr int Writers = 4;
    constexpr int EntriesPerWriter = 1000;
    TUserLogAccessor log;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        // The writer's number is captured by value because the loop changes it while the threads
        // run; the log is shared by reference.
        writers.emplace_back([&log, w] {
            for (int i = 0; i < EntriesPerWriter; ++i)
                log.Log(w, 0, 0, i, QString(), QString());
        });
    }
    // All writers must be joined before the entries are counted, and a std::thread destroyed while
    // joinable would end the program.
    for (std::thread &writer : writers)
        writer.join();

    // Each writer's entries arrive complete and in the order it wrote them.
    std::vector<int> next(Writers, 0);
    const QVector<SUserLogEntry> entries = log.GetEntries();
    // This needs a Capacity of at least 4 * 1000 entries, as otherwise the oldest would be
    // dropped.
    ASSERT_EQ(entries.size(), Writers * EntriesPerWriter);
    for (const SUserLogEntry &entry : entries) {
        // The category carries the writer and the level its running number. Writers may
        // interleave: categories 0, 2, 0 with levels 0, 0, 1 pass, while a lost or reordered entry
        // breaks the count of its writer.
        ASSERT_EQ(entry.level, next[entry.category]);
        ++next[entry.category];
    }
}

} // namespace
