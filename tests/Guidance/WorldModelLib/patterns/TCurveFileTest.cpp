/*
 * Checks the binary file behind a recorded curve: a header with the origin, then one record per
 * point, with break records between pieces. CurveFile and Records write and read this layout
 * independently of TCurvePattern, so the tests can hand it prepared or damaged files and inspect
 * the bytes it leaves. The usual path is Load, which opens or creates the file, then recording
 * with AddPoint, then StoreCurve(true), which writes what is pending and closes the file. The
 * fixture supplies the reference point, a configuration store and a temporary folder.
 */
#include "LocalPlaneConversion.h"
#include "PatternTestSupport.h"
#include "PointTestSupport.h"
#include "TCurvePattern.h"
#include "TSystemSettings.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <limits>
#include <vector>

namespace curve_file_test {

namespace {

const TGeographicPoint Origin(52.0, 8.0, 60.0);
// A record with this value in its coordinates is no point: it ends a piece, and closing the file
// writes one as the end marker.
const float Break = -std::numeric_limits<float>::max();

// A data file as the console writes it: header at the origin, then the records.
QByteArray CurveFile(const Points &records, const TGeographicPoint &origin = Origin)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // Five doubles and six 32-bit integers make 5 * 8 + 6 * 4 = 64 bytes, the header size that
    // Records skips and the file size checks start from.
    out << origin.latitude << origin.longitude << origin.height << 0.0 << 0.0 << qint32(32);
    for (int i = 0; i < 5; ++i)
        out << qint32(0);
    // Points are stored in single precision, 8 bytes per record. Without this switch QDataStream
    // would write each float as a double and the records would take 16.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const TWorldPoint &p : records)
        out << p.x << p.y;
    return bytes;
}

// Returns break records like points, so the counts in the tests include them. It expects whole
// records after the header.
Points Records(const QByteArray &file)
{
    QDataStream in(file.mid(64));
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    Points points;
    while (!in.atEnd()) {
        TWorldPoint p;
        in >> p.x >> p.y;
        points.push_back(p);
    }
    return points;
}

class TCurveFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_Env.SetReference(Origin.latitude, Origin.longitude, Origin.height);
        m_Env.SetParam(12571, 7);
    }

    // The curves folder does not exist in a fresh temporary directory, so loading a new curve has
    // to create it along with the file.
    QString Path(const QString &name) const { return m_Dir.filePath("curves/" + name + TSystemSettings::CurveExtension); }

    QTemporaryDir m_Dir;
    TPatternEnvironment m_Env;
};

// The replacement covers the whole path, so a folder name containing the extension changes as
// well. It is case-sensitive: an upper-case extension is left as it is.
TEST_F(TCurveFileTest, IniPathReplacesEveryCurveExtension)
{
    const QString c = TSystemSettings::CurveExtension;
    const QString i = TSystemSettings::IniExtension;
    EXPECT_EQ(TCurvePattern::IniPath("/data/field" + c), "/data/field" + i);
    EXPECT_EQ(TCurvePattern::IniPath("/data" + c + "/field" + c), "/data" + i + "/field" + i);
    EXPECT_EQ(TCurvePattern::IniPath("/data/field" + c.toUpper()), "/data/field" + c.toUpper());
}

TEST_F(TCurveFileTest, RecordedCurveIsAppendedClosedAndLoadedAgain)
{
    const QString path = Path("field");
    {
        TCurvePattern pattern;
        ASSERT_TRUE(pattern.Load(path, Origin, true));
        EXPECT_EQ(QFileInfo(path).size(), 64);
        EXPECT_EQ(pattern.GetCorrectionSource(), 7);
        // More points than the buffer holds: the first block is written on the way.
        pattern.SetRecording(true);
        for (int i = 0; i < 70; ++i)
            pattern.AddPoint({0.0f, float(i)}, true, false);
        pattern.SetRecording(false);
        // Of the 70 points, 63 are on disk and 7 still wait in memory, so the file alone is not
        // complete until StoreCurve has run.
        EXPECT_EQ(QFileInfo(path).size(), 64 + 63 * 8);
        // Switching recording off and on again starts a new piece, which shows up in the file as
        // the break record at index 70.
        pattern.SetRecording(true);
        pattern.AddPoint({5, 0}, true, false);
        pattern.AddPoint({5, 10}, true, false);
        ASSERT_TRUE(pattern.StoreCurve(true));
    }
    const Points records = Records(TestSupport::ReadFile(path));
    ASSERT_EQ(records.size(), 70u + 1 + 2 + 1);
    EXPECT_NEAR(records[69].y, 69.0f, 1e-3);
    EXPECT_EQ(records[70].x, Break);
    EXPECT_EQ(records.back().x, Break);
    EXPECT_EQ(QSettings(TCurvePattern::IniPath(path), QSettings::IniFormat).value("CorrectionSource").toInt(), 7);

    TCurvePattern loaded;
    // The configuration now says 3. Reading 7 after the load shows that the source comes from the
    // INI file next to the curve and not from the current setting.
    m_Env.SetParam(12571, 3);
    ASSERT_TRUE(loaded.Load(path, Origin, true));
    EXPECT_EQ(loaded.GetCorrectionSource(), 7);
    // Two recorded pieces and an empty one at the end, which is open for further recording.
    EXPECT_EQ(loaded.GetPieceCount(), 3);
    EXPECT_EQ(loaded.GetPiecePoints(0).size(), 70u);
    ExpectPoints(loaded.GetPiecePoints(1), {{5, 0}, {5, 10}});
    EXPECT_FALSE(loaded.IsUnsaved());

    // Reopened for appending: what is recorded now follows the old records.
    loaded.SetRecording(true);
    loaded.AddPoint({9, 9}, true, false);
    ASSERT_TRUE(loaded.StoreCurve(true));
    const Points again = Records(TestSupport::ReadFile(path));
    // Two records more: the new point and a new end marker. The old end marker stays and now
    // serves as the break before the new piece.
    ASSERT_EQ(again.size(), records.size() + 2);
    EXPECT_NEAR(again[again.size() - 2].x, 9.0f, 1e-3);
}

TEST_F(TCurveFileTest, PiecesComeFromTheBreakRecords)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        bool raw;
        std::vector<Points> pieces;
    };
    const Points three = {{0, 0}, {0, 1}, {0, 2}};
    const Points five = {{0, 0}, {0, 1}, {0, 2}, {0, 5}, {0, 9}};
    const Points two = {{10, 0}, {10, 20}};
    const QByteArray whole =
        CurveFile({{0, 0}, {0, 1}, {0, 2}, {0, 5}, {0, 9}, {Break, Break}, {10, 0}, {10, 20}, {Break, Break}});
    const std::vector<Case> cases = {
        {"breaks and end marker", whole, true, {five, two}},
        {"empty pieces between breaks",
         CurveFile({{Break, Break}, {0, 0}, {0, 1}, {0, 2}, {Break, Break}, {Break, Break}, {10, 0}, {10, 20}}),
         true, {three, two}},
        {"no end marker", CurveFile({{0, 0}, {0, 1}, {0, 2}, {Break, Break}, {10, 0}, {10, 20}}), true, {three, two}},
        {"partial trailing record", CurveFile({{0, 0}, {0, 1}, {0, 2}}) + QByteArray(4, '\1'), true, {three}},
        // Filtered, steps under 2 m are dropped and a straight run keeps only its end.
        {"filtered", whole, false, {{{0, 0}, {0, 9}}, two}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(path, c.file));
        TCurvePattern pattern;
        ASSERT_TRUE(pattern.Load(path, Origin, c.raw));
        // One more than the stored pieces, for the empty last piece. Runs of breaks add no pieces,
        // and a missing end marker loses none.
        ASSERT_EQ(pattern.GetPieceCount(), int(c.pieces.size()) + 1);
        for (size_t i = 0; i < c.pieces.size(); ++i)
            ExpectPoints(pattern.GetPiecePoints(int(i)), c.pieces[i]);
        EXPECT_TRUE(pattern.GetLastPiecePoints().empty());
    }
}

TEST_F(TCurveFileTest, AFileWithoutPointsGetsAFreshHeader)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    // The prepared headers lie at (10, 10), away from Origin, so reading Origin back proves that
    // the header was rewritten. Break records alone do not count as points.
    const std::vector<Case> cases = {
        {"short header", QByteArray(40, '\7')},
        {"header only", CurveFile({}, TGeographicPoint(10.0, 10.0, 0.0))},
        {"breaks only", CurveFile({{Break, Break}, {Break, Break}}, TGeographicPoint(10.0, 10.0, 0.0))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(path, c.file));
        TCurvePattern pattern;
        EXPECT_TRUE(pattern.Load(path, Origin, true));
        EXPECT_EQ(pattern.GetPieceCount(), 1);
        EXPECT_EQ(QFileInfo(path).size(), 64);
        double latitude = 0.0;
        double longitude = 0.0;
        ASSERT_TRUE(TCurvePattern::ReadFileReference(path, latitude, longitude));
        EXPECT_DOUBLE_EQ(latitude, Origin.latitude);
        EXPECT_DOUBLE_EQ(longitude, Origin.longitude);
    }
    double latitude = 0.0;
    double longitude = 0.0;
    // One byte short of a full header, which must be refused just like a missing file.
    ASSERT_TRUE(TestSupport::WriteFile(Path("short"), QByteArray(63, '\0')));
    EXPECT_FALSE(TCurvePattern::ReadFileReference(Path("short"), latitude, longitude));
    EXPECT_FALSE(TCurvePattern::ReadFileReference(Path("missing"), latitude, longitude));
}

TEST_F(TCurveFileTest, PointsBeyondThePlaneBoundAreLeftOut)
{
    TCapturedUserLog log;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char *name;
        TWorldPoint point; // the third of five points in a row
        bool kept;
    };
    // The limit lies between 900 km, which is kept, and 1100 km, which is not.
    const std::vector<Case> cases = {
        // 20 m with the exponent's bit of 32 flipped: 20 × 2^32.
        {"flipped exponent", {85899345920.0f, 20}, false},
        {"1e10 m away", {0, 1e10f}, false},
        {"infinite", {inf, 20}, false},
        {"1100 km away", {-1.1e6f, 20}, false},
        {"900 km away", {9e5f, 20}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(path, CurveFile({{0, 0}, {0, 10}, c.point, {0, 30}, {0, 40}, {Break, Break}})));
        TCurvePattern pattern;
        ASSERT_TRUE(pattern.Load(path, Origin, true));
        // Leaving a point out does not split the curve: its neighbours stay in one piece, and the
        // second piece is the empty last one. The end marker holds huge values too, but is
        // recognised as a break and not logged, as the kept case with no message shows.
        ASSERT_EQ(pattern.GetPieceCount(), 2);
        const Points &points = pattern.GetPiecePoints(0);
        ASSERT_EQ(points.size(), c.kept ? 5u : 4u);
        if (!c.kept)
            ExpectPoints(points, {{0, 0}, {0, 10}, {0, 30}, {0, 40}}, 0.01f);
        EXPECT_EQ(log.Messages(path).size(), c.kept ? 0 : 1);
    }
}

// Unlike a file without points, this one does hold records, even if none can be used. Load
// therefore gives an empty curve but must not replace the file with a fresh header.
TEST_F(TCurveFileTest, AFileWhosePointsAreAllLeftOutIsKept)
{
    TCapturedUserLog log;
    const QString path = Path("far");
    const QByteArray file = CurveFile({{0, 1e10f}, {0, 2e10f}, {Break, Break}});
    ASSERT_TRUE(TestSupport::WriteFile(path, file));
    TCurvePattern pattern;
    EXPECT_TRUE(pattern.Load(path, Origin, true));
    EXPECT_EQ(pattern.GetPieceCount(), 1);
    EXPECT_EQ(log.Messages(path).size(), 1);
    ASSERT_TRUE(pattern.StoreCurve(true));
    // Nothing was replaced; closing adds its end marker.
    EXPECT_EQ(TestSupport::ReadFile(path), file + CurveFile({{Break, Break}}).mid(64));
}

TEST_F(TCurveFileTest, AFileWhoseOriginIsNoPlaceGetsAFreshHeader)
{
    TCapturedUserLog log;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        TGeographicPoint origin;
        bool named; // latitude and longitude name a place
    };
    // ReadFileReference looks at latitude and longitude only, so the absurd height still names a
    // place. Load checks the height too and starts the file afresh in all three cases, dropping
    // the stored points.
    const std::vector<Case> origins = {
        {{nan, 8.0, 60.0}, false}, {{52.0, 400.0, 60.0}, false}, {{52.0, 8.0, 1e300}, true}};
    for (const Case &c : origins) {
        SCOPED_TRACE(c.origin.longitude);
        const QString path = Path("origin");
        ASSERT_TRUE(TestSupport::WriteFile(path, CurveFile({{0, 0}, {0, 10}, {0, 20}}, c.origin)));
        double latitude = 0.0;
        double longitude = 0.0;
        EXPECT_EQ(TCurvePattern::ReadFileReference(path, latitude, longitude), c.named);
        TCurvePattern pattern;
        EXPECT_TRUE(pattern.Load(path, Origin, true));
        EXPECT_EQ(pattern.GetPieceCount(), 1);
        EXPECT_EQ(QFileInfo(path).size(), 64);
        ASSERT_TRUE(TCurvePattern::ReadFileReference(path, latitude, longitude));
        EXPECT_DOUBLE_EQ(latitude, Origin.latitude);
    }
    // The cases share one path, so the messages add up to one for each refused origin.
    EXPECT_EQ(log.Messages(Path("origin")).size(), int(origins.size()));
}

TEST_F(TCurveFileTest, RecordingAfterATornRecordStaysAligned)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    const Points three = {{0, 0}, {0, 10}, {0, 20}};
    // The stray bytes are half a record and more than half a record. If new points were appended
    // behind them, every later coordinate would be read from the wrong bytes.
    const std::vector<Case> cases = {
        {"torn after a point", CurveFile(three) + QByteArray(4, '\1')},
        {"torn after the end marker", CurveFile({{0, 0}, {0, 10}, {0, 20}, {Break, Break}}) + QByteArray(5, '\1')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(path, c.file));
        {
            TCurvePattern pattern;
            ASSERT_TRUE(pattern.Load(path, Origin, true));
            pattern.SetRecording(true);
            pattern.AddPoint({50, 0}, true, false);
            pattern.AddPoint({50, 10}, true, false);
            ASSERT_TRUE(pattern.StoreCurve(true));
        }
        // Three points, a break, the two recorded ones and the end marker.
        EXPECT_EQ(QFileInfo(path).size(), 64 + 7 * 8);
        TCurvePattern loaded;
        ASSERT_TRUE(loaded.Load(path, Origin, true));
        ASSERT_EQ(loaded.GetPieceCount(), 3);
        ExpectPoints(loaded.GetPiecePoints(0), three, 0.01f);
        ExpectPoints(loaded.GetPiecePoints(1), {{50, 0}, {50, 10}}, 0.01f);
    }
}

TEST_F(TCurveFileTest, ACurveLoadedUnderAnotherOriginKeepsItsPlaceOnTheGround)
{
    // About 1.1 km north and 1.4 km east of Origin, so points taken over without conversion would
    // be far outside the tolerance.
    const TGeographicPoint otherOrigin(52.01, 8.02, 55.0);
    const Points recorded = {{0, 0}, {0, -100}, {50, -150}};
    const QString path = Path("moved");
    {
        TCurvePattern pattern;
        ASSERT_TRUE(pattern.Load(path, Origin, true));
        pattern.SetRecording(true);
        for (const TWorldPoint &p : recorded)
            pattern.AddPoint(p, true, false);
        ASSERT_TRUE(pattern.StoreCurve(true));
    }
    TCurvePattern pattern;
    ASSERT_TRUE(pattern.Load(path, otherOrigin, true));
    Points expected;
    for (const TWorldPoint &p : recorded)
        expected.push_back(GeoToLocal(LocalToGeo(p, Origin), otherOrigin));
    ExpectPoints(pattern.GetPiecePoints(0), expected, 0.01f);
    // 100 m north of the old origin is still 100 m north of it.
    EXPECT_NEAR(pattern.GetPiecePoints(0)[1].y - pattern.GetPiecePoints(0)[0].y, -100.0f, 0.05f);
}

TEST_F(TCurveFileTest, StoringWithTheFileClosedIsLoggedAndFails)
{
    // Set up by hand because the test needs the full log entries and the trouble codes, not just
    // the messages for one file.
    TUserLogAccessor log;
    TTroubleCodeManager troubleCodes;
    TUserLogAccessor *previousLog = UserLogAccessorPtr;
    TTroubleCodeManager *previousCodes = TroubleCodeManager;
    UserLogAccessorPtr = &log;
    TroubleCodeManager = &troubleCodes;

    const QString path = Path("closed");
    TCurvePattern pattern;
    ASSERT_TRUE(pattern.Load(path, Origin, true));
    ASSERT_TRUE(pattern.StoreCurve(true));
    EXPECT_TRUE(pattern.StoreCurve(false)) << "nothing pending";
    pattern.AddPoint({1, 1}, true, false);
    // The file was closed by StoreCurve(true), so the pending point has nowhere to go. The call
    // fails once and drops the point, after which nothing is unsaved and the next call succeeds
    // again.
    EXPECT_FALSE(pattern.StoreCurve(false));
    EXPECT_FALSE(pattern.IsUnsaved());
    EXPECT_TRUE(pattern.StoreCurve(false)) << "the pending points were dropped";

    // The globals point to objects local to this test and must be put back before it ends. The
    // results are then read from the local objects.
    UserLogAccessorPtr = previousLog;
    TroubleCodeManager = previousCodes;

    const QVector<SUserLogEntry> entries = log.GetEntries();
    ASSERT_EQ(entries.size(), 1);
    // The log text carries the prefix "ERROR: " while the trouble code report has the bare text.
    // Both use the number 20001, and the calls that succeeded added nothing to either.
    EXPECT_EQ(entries[0].message, "ERROR: StoreCurve() called with closed curve file");
    EXPECT_EQ(entries[0].source, path);
    EXPECT_EQ(entries[0].level, 2);
    EXPECT_EQ(entries[0].kind, 20001);
    const QVector<STroubleCodeReport> reports = troubleCodes.GetReports();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].code, 20001);
    EXPECT_EQ(reports[0].type, "E");
    EXPECT_EQ(reports[0].text, "StoreCurve() called with closed curve file");
    // Header and end marker only: the dropped point did not reach the file.
    EXPECT_EQ(QFileInfo(path).size(), 64 + 8);
}

} // namespace

} // namespace curve_file_test
