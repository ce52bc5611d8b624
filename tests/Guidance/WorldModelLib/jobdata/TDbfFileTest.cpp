/*
 * Checks the DBF reader and its mutex-guarded proxy against small tables that shapelib itself
 * writes into a temporary folder. WriteTable lays down the same three columns each time, so the
 * column numbers in the assertions are 0 for RATE, 1 for FACTOR and 2 for NOTE. Opening a table
 * scans it and emits percentages, which a spy attached beforehand records and Progress turns into
 * plain integers. The tests then read names, values and extremes, and look at what is left after a
 * clear, after a failed open and under a locale with a decimal comma.
 */
#include "TDbfFile.h"
#include "TDbfFileProxy.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// A table written by shapelib itself: a number field, a floating-point field and a text
// field, one row per entry.
struct SRow
{
    double rate;
    double factor;
    const char *note;
};

QString WriteTable(const QTemporaryDir &folder, const QString &name, const std::vector<SRow> &rows)
{
    const QString path = folder.filePath(name);
    DBFHandle table = DBFCreate(QFile::encodeName(path).constData());
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(DBFAddField(table, "RATE", FTDouble, 12, 2), 0);
    // DBFAddField stores a double under the native type N, so a column of type F needs the call
    // that takes the letter itself.
    EXPECT_EQ(DBFAddNativeFieldType(table, "FACTOR", 'F', 12, 3), 1);
    EXPECT_EQ(DBFAddField(table, "NOTE", FTString, 20, 0), 2);
    for (size_t r = 0; r < rows.size(); ++r) {
        DBFWriteDoubleAttribute(table, int(r), 0, rows[r].rate);
        DBFWriteDoubleAttribute(table, int(r), 1, rows[r].factor);
        DBFWriteStringAttribute(table, int(r), 2, rows[r].note);
    }
    // Closing flushes the last record and the header; before that the file on disk is not complete
    // enough to be opened by the reader.
    DBFClose(table);
    return path;
}

// A spy keeps one argument list for each emission; the percentage is the first argument.
std::vector<int> Progress(const QSignalSpy &spy)
{
    std::vector<int> values;
    for (const QList<QVariant> &signal : spy)
        values.push_back(signal.at(0).toInt());
    return values;
}

class TDbfFileTest : public ::testing::Test
{
protected:
    QTemporaryDir m_Folder;
};

// With 5 records each one is a step of 20 percent and is told; with 100 records only every tenth
// is, and a single record gives just 100.
TEST_F(TDbfFileTest, OpeningTellsItsProgressAboutEveryTenthOfTheRecords)
{
    struct SCase
    {
        int records;
        std::vector<int> progress;
    };
    const SCase cases[] = {
        {1, {100}},
        {5, {20, 40, 60, 80, 100}},
        {100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.records);
        const QString path = WriteTable(m_Folder, QStringLiteral("t%1.dbf").arg(c.records),
                                        std::vector<SRow>(size_t(c.records), SRow {1.0, 1.0, ""}));
        TDbfFile table;
        // The signals come during Open, so a spy attached after it would record nothing.
        QSignalSpy spy(&table, &TDbfFile::DbfFilePercentProgress);
        ASSERT_TRUE(table.Open(path));
        EXPECT_EQ(Progress(spy), c.progress);
    }
}

TEST_F(TDbfFileTest, TheScanFindsEachFieldsExtremes)
{
    // RATE begins and ends with 0, so the smallest positive value has to be found past a zero
    // start. NOTE mixes a number with a unit, a text without a number, an exponent and a leading
    // blank.
    const QString path = WriteTable(m_Folder, "rates.dbf",
                                    {{0, -2, "12.5 kg"}, {3, 5, "no number"}, {1, 0, "-4e1"}, {0, 1, " 7"}});
    TDbfFile table;
    ASSERT_TRUE(table.Open(path));
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetFileName(), path);
    ASSERT_EQ(table.GetNumberOfFields(), 3);
    EXPECT_EQ(table.GetFieldName(0), QStringLiteral("RATE"));
    EXPECT_EQ(table.GetFieldName(1), QStringLiteral("FACTOR"));
    // Three fields have the indexes 0 to 2, so 3 is the first one out of range and gives an empty
    // name.
    EXPECT_TRUE(table.GetFieldName(3).isEmpty());
    // Values 0, 3, 1, 0: the smallest positive one is 1.
    EXPECT_EQ(table.GetFieldMinimum(0), 0.0);
    EXPECT_EQ(table.GetFieldMaximum(0), 3.0);
    EXPECT_EQ(table.GetFieldMinimumNonZero(0), 1.0);
    // A negative first value is never replaced as the smallest positive one.
    EXPECT_EQ(table.GetFieldMinimum(1), -2.0);
    EXPECT_EQ(table.GetFieldMaximum(1), 5.0);
    EXPECT_EQ(table.GetFieldMinimumNonZero(1), -2.0);
    // Texts read as the number they begin with.
    EXPECT_EQ(table.GetValue(0, 2), 12.5);
    EXPECT_EQ(table.GetValue(1, 2), 0.0);
    EXPECT_EQ(table.GetValue(2, 2), -40.0);
    EXPECT_EQ(table.GetValue(3, 2), 7.0);
    // The text field takes part in the scan too: of 12.5, 0, -40 and 7 the largest is 12.5.
    EXPECT_EQ(table.GetFieldMaximum(2), 12.5);
    // Out of range.
    EXPECT_EQ(table.GetValue(4, 0), 0.0);
    EXPECT_EQ(table.GetValue(0, 3), 0.0);
    EXPECT_EQ(table.GetFieldMaximum(-1), 0.0);
    EXPECT_EQ(table.GetFieldMinimum(3), 0.0);
    EXPECT_EQ(table.GetFieldMinimumNonZero(3), 0.0);

    // The library's table goes; what the scan found stays.
    table.Clear();
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetValue(1, 0), 0.0);
    EXPECT_EQ(table.GetFieldMaximum(0), 3.0);
}

TEST_F(TDbfFileTest, NumbersReadTheSameInAnyLanguage)
{
    const QString path = WriteTable(m_Folder, "locale.dbf", {{12.5, 0.25, "3.75 l"}});
    // Copied into a string, because the pointer setlocale returns may be overwritten by the next
    // call to it.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A language whose decimal point is a comma, as Qt sets it from the environment.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE")
                       || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    TDbfFile table;
    ASSERT_TRUE(table.Open(path));
    EXPECT_EQ(table.GetValue(0, 0), 12.5);
    EXPECT_EQ(table.GetValue(0, 1), 0.25);
    EXPECT_EQ(table.GetValue(0, 2), 3.75);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The skip leaves the test at once, so it stands behind the expectations, which have then run
    // in whatever locale was found.
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma installed; read in the C locale only";
}

TEST_F(TDbfFileTest, ATableThatDoesNotOpenReadsAsEmpty)
{
    const QString path = m_Folder.filePath("missing.dbf");
    TDbfFile table;
    QSignalSpy spy(&table, &TDbfFile::DbfFilePercentProgress);
    EXPECT_FALSE(table.Open(path));
    EXPECT_FALSE(table.IsLoaded());
    // The name is kept although the open failed, and the progress still ends with one 100.
    EXPECT_EQ(table.GetFileName(), path);
    EXPECT_EQ(Progress(spy), std::vector<int> {100});
    EXPECT_EQ(table.GetNumberOfFields(), 0);
    for (int i = -1; i < 3; ++i)
        EXPECT_TRUE(table.GetFieldName(i).isEmpty());
    EXPECT_EQ(table.GetValue(0, 0), 0.0);

    // A loaded table that then fails to open forgets its extremes.
    ASSERT_TRUE(table.Open(WriteTable(m_Folder, "one.dbf", {{4, 4, ""}})));
    EXPECT_EQ(table.GetFieldMaximum(0), 4.0);
    EXPECT_FALSE(table.Open(path));
    EXPECT_EQ(table.GetFieldMaximum(0), 0.0);
}

TEST_F(TDbfFileTest, TheProxyForwardsUnderItsMutexAndRelaysTheProgress)
{
    const QString path = WriteTable(m_Folder, "proxy.dbf", {{2, 1, "x"}, {6, 1, "y"}});
    TDbfFileProxy proxy;
    EXPECT_FALSE(proxy.IsLoaded());
    QSignalSpy spy(&proxy, &TDbfFileProxy::DbfFileProxyPercentProgress);
    ASSERT_TRUE(proxy.Open(path));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Progress(spy), (std::vector<int> {50, 100}));
    // The mutex is recursive: one reader takes a consistent set of values.
    proxy.LockMutex();
    EXPECT_TRUE(proxy.IsLoaded());
    EXPECT_EQ(proxy.GetNumberOfFields(), 3);
    EXPECT_EQ(proxy.GetFieldName(0), QStringLiteral("RATE"));
    EXPECT_EQ(proxy.GetFileName(), path);
    EXPECT_EQ(proxy.GetFieldMinimum(0), 2.0);
    EXPECT_EQ(proxy.GetFieldMaximum(0), 6.0);
    EXPECT_EQ(proxy.GetFieldMinimumNonZero(0), 2.0);
    EXPECT_EQ(proxy.GetValue(1, 0), 6.0);
    proxy.UnlockMutex();
    proxy.Clear();
    EXPECT_EQ(proxy.GetValue(1, 0), 0.0);
}

} // namespace
