/*
 * Checks where diagnostic entries end up as files are opened and closed, and how a CSV line is
 * written. Entries are added to the log itself, while TUserDiagnosticLogProxy, made without
 * arguments, reaches the same log through the global UserLogAccessorPtr.
 */
#include "TUserLogAccessor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty list when the file cannot be opened, so a missing file shows up as a wrong line
// count.
QStringList Lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The proxy moves the diagnostic entries between files; texts with quotes and
// commas stay inside their fields.
TEST(TDiagnosticLogTest, EntriesGoToTheRestoredFileOneCsvLineEach)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TUserLogAccessor log;
    // Must be set before the first proxy call and cleared before the local log goes.
    UserLogAccessorPtr = &log;
    const QString first = folder.filePath(QStringLiteral("first.csv"));
    const QString second = folder.filePath(QStringLiteral("second.csv"));

    log.AddDiagnosticEntry(0, 1, 15, QString(), QStringLiteral("dropped: no file yet"));
    TUserDiagnosticLogProxy().Restore(first, 1, 0);
    log.AddDiagnosticEntry(3, 0, 7, QStringLiteral("1,5 l/ha"), QStringLiteral("Say \"rate\", now"));
    TUserDiagnosticLogProxy().Close();
    log.AddDiagnosticEntry(3, 0, 7, QStringLiteral("2"), QStringLiteral("dropped: closed"));
    TUserDiagnosticLogProxy().Restore(second, 0, 0);
    log.AddDiagnosticEntry(4, 0, 0, QStringLiteral("12"), QStringLiteral("Total"));
    UserLogAccessorPtr = nullptr;

    const QStringList lines = Lines(first);
    // A single line shows that the entries added before Restore and after Close were not held back
    // and written later.
    ASSERT_EQ(lines.size(), 1);
    // Text fields are quoted and inner quotes doubled, so the comma in "1,5 l/ha" splits nothing.
    // Comparing just the end skips the front of the line.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",3,0,7,\"1,5 l/ha\",\"Say \"\"rate\"\", now\""))) << lines[0].toStdString();
    EXPECT_EQ(Lines(second).size(), 1);
    EXPECT_TRUE(Lines(second)[0].endsWith(QStringLiteral(",4,0,0,\"12\",\"Total\"")));
    EXPECT_EQ(log.GetDiagnosticLogFile(), second);
}

TEST(TDiagnosticLogTest, EventLevelsHaveNamesOnlyForTheirMasks)
{
    EXPECT_FALSE(TUserLogAccessor::GetEventLevelName(2).isEmpty());
    EXPECT_FALSE(TUserLogAccessor::GetEventLevelName(16).isEmpty());
    EXPECT_FALSE(TUserLogAccessor::GetEventLevelName(64).isEmpty());
    // 4 is a single bit like the others, yet it has no name.
    EXPECT_TRUE(TUserLogAccessor::GetEventLevelName(4).isEmpty());
}

} // namespace
