/*
 * Follows a guidance line through its life: recorded from two geographic points, laid into the
 * local plane, shifted, matched against vehicle positions, and written to and read from INI files.
 * The fixture gives the shared GPS information a reference point and the configuration a store of
 * its own, because the pattern takes its plane origin and some settings from these globals. Record
 * takes a pattern from reset through A to B, and the tests then check the state, the plane segment
 * and the modified flag. Files go to a temporary folder that lasts for one test.
 */
#include "LocalPlaneConversion.h"
#include "PatternTestSupport.h"
#include "TABLinePattern.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace ab_line_pattern_test {

namespace {

// The plane's origin: (0, 0) lies at this place, x grows to the east and y to the south. A line
// from (0, 0) to (0, -100) therefore runs 100 m north.
const TGeographicPoint Reference(-36.7, 144.3, 210.0);

void ExpectPoint(const TWorldPoint &expected, const TWorldPoint &actual, float tolerance, const char *what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
}

class TABLinePatternTest : public ::testing::Test
{
protected:
    // The reference has to be in force before a point is recorded, since the plane line is built
    // from it.
    void SetUp() override { m_Env.SetReference(Reference.latitude, Reference.longitude, Reference.height); }

    // Records A and B at the given points of the plane; answers what recording B answered.
    bool Record(TABLinePattern &line, const TWorldPoint &a, const TWorldPoint &b)
    {
        // A new pattern is not in use and refuses points. Reset(false) opens it for point A and
        // also discards a line recorded earlier, so Record can be called again on the same
        // pattern.
        line.Reset(false);
        const TGeographicPoint geoA = LocalToGeo(a, Reference);
        const TGeographicPoint geoB = LocalToGeo(b, Reference);
        EXPECT_TRUE(line.SetNextPoint(geoA.latitude, geoA.longitude));
        return line.SetNextPoint(geoB.latitude, geoB.longitude);
    }

    // A defined line running north along x = 0 for 100 m.
    void DefineNorthward(TABLinePattern &line) { ASSERT_TRUE(Record(line, {0, 0}, {0, -100})); }

    QString FilePath(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }

    // The fixture is built anew for each test, and this member's destructor clears the reference
    // and restores the former ConfigManager. A test may therefore change or clear either one
    // without affecting the next.
    TPatternEnvironment m_Env;
    QTemporaryDir m_Dir;
};

} // namespace

// Points are refused until Reset(false) has been called. The refused call must leave the state and
// the modified flag as they were.
TEST_F(TABLinePatternTest, NewLineIsNotInUseAndRefusesPoints)
{
    TABLinePattern line;
    EXPECT_EQ(line.GetState(), TABLinePattern::StateNotInUse);
    EXPECT_EQ(line.GetSwathWidth(), 10.0f);
    EXPECT_EQ(line.GetShiftDirection(), 1);
    EXPECT_FALSE(line.SetNextPoint(-36.7, 144.3));
    EXPECT_EQ(line.GetState(), TABLinePattern::StateNotInUse);
    EXPECT_FALSE(line.IsModified());
}

TEST_F(TABLinePatternTest, PointBIsAcceptedOnlyForALineLongerThanTenMetres)
{
    struct TCase {
        TWorldPoint b;
        bool accepted;
    };
    // The limit itself is refused: 10.0 m fails and 10.01 m passes. The point (30, 40) is 50 m
    // away, so it passes on its distance, not on one coordinate. After a refusal A stays recorded
    // and B is not available.
    const TCase cases[] = {
        {{0, 0}, false}, {{0, -9.99f}, false}, {{0, -10.0f}, false}, {{0, -10.01f}, true}, {{30, 40}, true},
    };
    for (const TCase &c : cases) {
        TABLinePattern line;
        EXPECT_EQ(Record(line, {0, 0}, c.b), c.accepted) << c.b.y;
        EXPECT_EQ(line.GetState(), c.accepted ? TABLinePattern::StateDefined : TABLinePattern::StateARecorded);
        double lat = 0.0, lon = 0.0;
        EXPECT_EQ(line.GetPointB(lat, lon), c.accepted);
    }
}

// A refused B leaves the pattern waiting with A recorded, so the next call is taken as B again and
// no reset is needed.
TEST_F(TABLinePatternTest, RefusedBCanBeGivenAgain)
{
    TABLinePattern line;
    ASSERT_FALSE(Record(line, {0, 0}, {0, -5}));
    const TGeographicPoint b = LocalToGeo(TWorldPoint(0, -50), Reference);
    EXPECT_TRUE(line.SetNextPoint(b.latitude, b.longitude));
    EXPECT_EQ(line.GetState(), TABLinePattern::StateDefined);
    EXPECT_TRUE(line.IsModified());
    ExpectPoint({0, -50}, line.GetBaseSegment().End(), 1e-3f, "B");

    // A defined line accepts and ignores further points.
    const TGeographicPoint c = LocalToGeo(TWorldPoint(100, 100), Reference);
    EXPECT_TRUE(line.SetNextPoint(c.latitude, c.longitude));
    ExpectPoint({0, -50}, line.GetBaseSegment().End(), 1e-3f, "B kept");
}

TEST_F(TABLinePatternTest, PointATakesTheCorrectionSourceInForce)
{
    m_Env.SetParam(12571, 7);
    TABLinePattern line;
    // Set before DefineNorthward, whose Record calls Reset(false). The check at the end thus also
    // shows that this reset keeps the base position.
    line.SetBasePosition("BASE1");
    DefineNorthward(line);
    EXPECT_EQ(line.GetCorrectionSource(), 7);
    QByteArray base;
    EXPECT_TRUE(line.GetBasePosition(base));
    EXPECT_EQ(base, QByteArray("BASE1"));
}

TEST_F(TABLinePatternTest, WithoutReferenceRecordingDoesNotBuildThePlaneLine)
{
    TGPSInfoProxy().ClearReferenceData();
    TABLinePattern line;
    line.Reset(false);
    EXPECT_TRUE(line.SetNextPoint(-36.7, 144.3));
    // The length test runs on the old, empty line.
    EXPECT_FALSE(line.SetNextPoint(-36.701, 144.3));
    EXPECT_EQ(line.GetState(), TABLinePattern::StateARecorded);
    EXPECT_EQ(line.GetBaseSegment().Length(), 0.0f);
}

TEST_F(TABLinePatternTest, SwathAndShiftStepAreReportedOnlyForADefinedLine)
{
    TABLinePattern line;
    line.SetCurrentSwathIndex(4);
    line.SetShiftStep(1.5f);
    struct TCase {
        int state;
        int swath;
        float step;
    };
    // The fresh pattern's state, 3, has to come first, because the loop uses one pattern
    // throughout and the later cases reset it. State 1 is reached with a B only 1 m away, which is
    // refused, and state 2 with one 100 m away. Outside state 2 the getters answer 999 and 0
    // whatever was set.
    const TCase cases[] = {{3, 999, 0.0f}, {0, 999, 0.0f}, {1, 999, 0.0f}, {2, 4, 1.5f}};
    for (const TCase &c : cases) {
        if (c.state == 0)
            line.Reset(false);
        else if (c.state == 1)
            Record(line, {0, 0}, {0, -1});
        else if (c.state == 2)
            Record(line, {0, 0}, {0, -100});
        ASSERT_EQ(line.GetState(), c.state);
        // Set again once the state is reached, so that the answer depends on the state alone and
        // not on what a reset or a recording did to the earlier values.
        line.SetCurrentSwathIndex(4);
        line.SetShiftStep(1.5f);
        EXPECT_EQ(line.GetCurrentSwathIndex(), c.swath) << c.state;
        EXPECT_EQ(line.GetShiftStep(), c.step) << c.state;
    }
}

TEST_F(TABLinePatternTest, ShiftsMoveTheLineToTheRightOfTravelInTotal)
{
    TABLinePattern line;
    DefineNorthward(line);
    line.SetShift(2.0f);
    line.SetShift(5.0f);
    EXPECT_EQ(line.GetShift(), 5.0f);
    // Driving north, the right is east.
    ExpectPoint({5, 0}, line.GetBaseSegment().Start(), 1e-3f, "start");
    ExpectPoint({5, -100}, line.GetBaseSegment().End(), 1e-3f, "end");
    EXPECT_NEAR(line.GetSwathOffset(), 5.0f, 1e-3f);

    // The width returns the line to its reference but keeps the shift value.
    line.SetSwathWidth(4.0f);
    ExpectPoint({0, 0}, line.GetBaseSegment().Start(), 1e-3f, "after width");
    EXPECT_EQ(line.GetShift(), 5.0f);
    EXPECT_EQ(line.GetSwathWidth(), 4.0f);

    TABLinePattern half;
    // B is only 5 m away and is refused, so this pattern has no defined line and must ignore the
    // shift.
    Record(half, {0, 0}, {0, -5});
    half.SetShift(3.0f);
    EXPECT_EQ(half.GetShift(), 0.0f);
}

TEST_F(TABLinePatternTest, SwathOffsetIsTheRemainderOfTheWidth)
{
    TABLinePattern line;
    DefineNorthward(line);
    // With the default width of 10 m, a shift of 23 m is two whole swaths and 3 m more. The offset
    // is reported as positive although the shift is to the left.
    line.SetShift(-23.0f);
    EXPECT_NEAR(line.GetSwathOffset(), 3.0f, 1e-3f);
}

TEST_F(TABLinePatternTest, SkipToLineMovesByTheStepInTheReportedDirection)
{
    struct TCase {
        int direction;
        float x;
    };
    // The step goes along the line's normal, west of a northward line.
    const TCase cases[] = {{1, -3.0f}, {-1, 3.0f}, {0, 0.0f}};
    for (const TCase &c : cases) {
        TABLinePattern line;
        DefineNorthward(line);
        line.SetShiftDirection(c.direction);
        line.SetShiftStep(3.0f);
        // The step moves the line itself and is not added to the shift, which is why GetShift
        // still answers 0 below. Direction 0 leaves the line where it is.
        line.ApplyShiftStep();
        EXPECT_NEAR(line.GetBaseSegment().Start().x, c.x, 1e-3f) << c.direction;
        EXPECT_EQ(line.GetShift(), 0.0f);
    }
}

// Swath lines lie 10 m apart, with positive indexes to the west, so the plain position is x = -10
// * index. For directions other than 1, twice the implement offset is added, after the offset is
// cut to whole metres towards zero. Index -2 with offset 1.5 gives 20 + 2 * 1 = 22, and index 0
// with -1.9 gives 2 * -1 = -2. Direction 1 adds nothing, and neither does an offset of 0.7.
TEST_F(TABLinePatternTest, SwathSegmentCompensatesWholeMetresAgainstTheLine)
{
    struct TCase {
        int direction;
        double offset;
        int index;
        float x; // of the swath line; west of the northward line is negative
    };
    const TCase cases[] = {
        {1, 1.5, 1, -10.0f}, {-1, 0.7, 1, -10.0f}, {-1, 1.5, 1, -8.0f},
        {-1, 1.5, -2, 22.0f}, {0, -1.9, 0, -2.0f}, {-1, 2.99, 0, 4.0f},
    };
    for (const TCase &c : cases) {
        m_Env.SetImplementOffset(c.offset);
        TABLinePattern line;
        DefineNorthward(line);
        line.SetShiftDirection(c.direction);
        const TSegment swath = line.GetSwathSegment(c.index);
        EXPECT_NEAR(swath.Start().x, c.x, 1e-3f) << c.direction << " " << c.offset << " " << c.index;
        EXPECT_NEAR(swath.End().x, c.x, 1e-3f);
        EXPECT_NEAR(swath.End().y, -100.0f, 1e-3f);
    }
}

TEST_F(TABLinePatternTest, SwathFromPositionFindsPassAndDirection)
{
    TABLinePattern line;
    DefineNorthward(line);
    // 12 m west of the line, driving north: one swath to the left, 2 m beyond it.
    line.UpdateSwathFromPosition(TWorldPoint(-12, -50), TWorldPoint(0, -1));
    // 12 m divided by the width of 10 m is nearest to pass 1, which leaves a step of 2 m. Its sign
    // is not checked here.
    EXPECT_EQ(line.GetShiftDirection(), 1);
    EXPECT_EQ(line.GetCurrentSwathIndex(), 1);
    EXPECT_NEAR(std::fabs(line.GetShiftStep()), 2.0f, 1e-3f);

    // The same place with a southward course: the direction turns to -1 because it compares the
    // course with the line from A to B.
    line.UpdateSwathFromPosition(TWorldPoint(-12, -50), TWorldPoint(0, 1));
    EXPECT_EQ(line.GetShiftDirection(), -1);

    TABLinePattern unused;
    // The course is southward, which would give -1 on a defined line. The default of 1 shows that
    // a pattern not in use ignores the position.
    unused.UpdateSwathFromPosition(TWorldPoint(-12, -50), TWorldPoint(0, 1));
    EXPECT_EQ(unused.GetShiftDirection(), 1);
}

TEST_F(TABLinePatternTest, ResetKeepsTheGeometry)
{
    TABLinePattern line;
    DefineNorthward(line);
    line.SetShift(2.0f);
    // Cleared first, so that the flag read after each reset tells what that reset did: Reset(true)
    // leaves it clear, Reset(false) sets it and also drops point A.
    line.SetModified(false);
    line.Reset(true);
    EXPECT_EQ(line.GetState(), TABLinePattern::StateNotInUse);
    EXPECT_FALSE(line.IsModified());
    EXPECT_EQ(line.GetShift(), 0.0f);
    // The shift value is back at 0 but the segment stays where the shift had moved it, so after
    // Reset(true) the two no longer describe each other.
    ExpectPoint({2, 0}, line.GetBaseSegment().Start(), 1e-3f, "kept");
    double lat = 0.0, lon = 0.0;
    EXPECT_TRUE(line.GetPointA(lat, lon));
    line.Reset(false);
    EXPECT_TRUE(line.IsModified());
    EXPECT_FALSE(line.GetPointA(lat, lon));
}

TEST_F(TABLinePatternTest, SavedLineLoadsIntoAFreshPattern)
{
    m_Env.SetParam(12571, 5);
    TABLinePattern line;
    line.SetBasePosition("STATION 12");
    ASSERT_TRUE(Record(line, {10, 20}, {60, -80}));
    // The folders fields/north are not there yet in the fresh temporary directory, so saving has
    // to create them.
    const QString file = FilePath(QStringLiteral("fields/north/line.ini"));
    ASSERT_TRUE(line.Save(file));
    EXPECT_FALSE(line.IsModified());
    // Save answers false when nothing has changed since the last save, so false does not by itself
    // mean that writing failed. A freshly loaded line counts as unchanged too, as the later check
    // shows.
    EXPECT_FALSE(line.Save(file));

    TABLinePattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetState(), TABLinePattern::StateDefined);
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(loaded.GetCorrectionSource(), 5);
    QByteArray base;
    ASSERT_TRUE(loaded.GetBasePosition(base));
    EXPECT_EQ(base, QByteArray("STATION 12"));
    double aLat = 0, aLon = 0, bLat = 0, bLon = 0, lat = 0, lon = 0;
    ASSERT_TRUE(line.GetPointA(aLat, aLon));
    ASSERT_TRUE(line.GetPointB(bLat, bLon));
    ASSERT_TRUE(loaded.GetPointA(lat, lon));
    // Compared exactly: the coordinates must come back from the text file without losing a digit.
    // The plane points are rebuilt from them in single precision and get a tolerance.
    EXPECT_EQ(lat, aLat);
    EXPECT_EQ(lon, aLon);
    ASSERT_TRUE(loaded.GetPointB(lat, lon));
    EXPECT_EQ(lat, bLat);
    EXPECT_EQ(lon, bLon);
    ExpectPoint({10, 20}, loaded.GetBaseSegment().Start(), 1e-3f, "A");
    ExpectPoint({60, -80}, loaded.GetBaseSegment().End(), 1e-3f, "B");
    EXPECT_FALSE(loaded.Save(file));

    // Peeking reads the points and the correction data but leaves the pattern alone.
    TABLinePattern peek;
    double pa = 0, po = 0, pb = 0, pq = 0;
    ASSERT_TRUE(peek.ReadFile(file, pa, po, pb, pq));
    EXPECT_EQ(pa, aLat);
    EXPECT_EQ(pq, bLon);
    EXPECT_EQ(peek.GetCorrectionSource(), 5);
    ASSERT_TRUE(peek.GetBasePosition(base));
    EXPECT_EQ(base, QByteArray("STATION 12"));
    EXPECT_EQ(peek.GetState(), TABLinePattern::StateNotInUse);
    EXPECT_FALSE(peek.IsModified());
}

TEST_F(TABLinePatternTest, UndefinedLineIsSavedAsNone)
{
    m_Env.SetParam(12571, 5);
    TABLinePattern line;
    line.SetBasePosition("BASE");
    // B is 5 m away and refused, so the pattern is modified but has only A. Saving succeeds, yet
    // it writes the state of no line, and neither A nor the base position and correction source
    // set above reach the file.
    Record(line, {0, 0}, {0, -5});
    ASSERT_EQ(line.GetState(), TABLinePattern::StateARecorded);
    const QString file = FilePath(QStringLiteral("line.ini"));
    ASSERT_TRUE(line.Save(file));

    QSettings stored(file, QSettings::IniFormat);
    EXPECT_EQ(stored.value(TABLinePattern::StateKey).toInt(), 0);
    EXPECT_EQ(stored.value(TABLinePattern::APointLatitudeKey).toDouble(), 0.0);
    EXPECT_EQ(stored.value(TABLinePattern::BPointLongitudeKey).toDouble(), 0.0);
    EXPECT_EQ(stored.value(TABLinePattern::CorrectionSourceKey).toInt(), 0);
    EXPECT_TRUE(stored.value(TABLinePattern::BasePositionKey).toByteArray().isEmpty());

    TABLinePattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetState(), TABLinePattern::StateNone);
}

TEST_F(TABLinePatternTest, SaveWithShiftStoresTheShiftedLine)
{
    TABLinePattern line;
    DefineNorthward(line);
    line.SetShift(4.0f);
    const QString file = FilePath(QStringLiteral("line.ini"));
    ASSERT_TRUE(line.Save(file));
    // The plain Save has just cleared the modified flag, and SaveWithShift must write all the
    // same. It moves the shift into the stored points A and B, so the shift itself returns to 0
    // and is not applied twice.
    ASSERT_TRUE(line.SaveWithShift(file));
    EXPECT_EQ(line.GetShift(), 0.0f);

    TABLinePattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    ExpectPoint({4, 0}, loaded.GetBaseSegment().Start(), 1e-3f, "A");
    ExpectPoint({4, -100}, loaded.GetBaseSegment().End(), 1e-3f, "B");
}

TEST_F(TABLinePatternTest, LoadWithoutALineAnswersFalse)
{
    // This file claims a defined line through its state but has no points. The inner block ends
    // before Load is called, because QSettings writes its pending values at the latest when it is
    // destroyed.
    const QString empty = FilePath(QStringLiteral("empty.ini"));
    {
        QSettings other(empty, QSettings::IniFormat);
        other.setValue(TABLinePattern::StateKey, 2);
    }
    for (const QString &file : {empty, FilePath(QStringLiteral("missing.ini"))}) {
        TABLinePattern line;
        // Starts from a defined and shifted line, so that the checks show a failed Load clearing
        // the old line instead of leaving it in use.
        DefineNorthward(line);
        line.SetShift(1.0f);
        EXPECT_FALSE(line.Load(file));
        EXPECT_EQ(line.GetState(), TABLinePattern::StateNone);
        EXPECT_EQ(line.GetShift(), 0.0f);
        EXPECT_FALSE(line.IsModified());
        double a = 0, b = 0, c = 0, d = 0;
        EXPECT_FALSE(line.ReadFile(file, a, b, c, d));
    }
}

TEST_F(TABLinePatternTest, DamagedOrIncompleteLineFilesLeaveNoLine)
{
    TCapturedUserLog log;
    // In an INI file a key belongs to the section heading above it. The texts below therefore put
    // State first, ahead of the [APoint] and [BPoint] fragments.
    const QString a = QStringLiteral("[APoint]\nLatitude=-36.7\nLongitude=144.3\n");
    const QString b = QStringLiteral("[BPoint]\nLatitude=-36.699\nLongitude=144.3\n");
    struct TCase {
        const char *name;
        QString text;
        bool loads;
        int state;  // after loading
        bool peeks; // ReadFile answers true
    };
    // Load is stricter than ReadFile. Both refuse coordinates that are no number, not finite or
    // out of range, but ReadFile accepts points that are too close, too far apart or under an
    // unknown state. By latitude, 0.00004 degrees is about 4 m, 7.2 degrees about 800 km, which
    // loads, and 13.5 degrees about 1500 km, which does not. State 0 needs no B and loads as no
    // line.
    const TCase cases[] = {
        {"A longitude inf", "State=2\n[APoint]\nLatitude=-36.7\nLongitude=inf\n" + b, false, 0, false},
        {"B latitude nan", "State=2\n" + a + "[BPoint]\nLatitude=nan\nLongitude=144.3\n", false, 0, false},
        {"B beyond the pole", "State=2\n" + a + "[BPoint]\nLatitude=91\nLongitude=144.3\n", false, 0, false},
        {"A latitude no number", "State=2\n[APoint]\nLatitude=east\nLongitude=144.3\n" + b, false, 0, false},
        {"B missing", "State=2\n" + a, false, 0, true},
        {"B equal to A", "State=2\n" + a + "[BPoint]\nLatitude=-36.7\nLongitude=144.3\n", false, 0, true},
        {"B 4 m from A", "State=2\n" + a + "[BPoint]\nLatitude=-36.70004\nLongitude=144.3\n", false, 0, true},
        {"B 1500 km away", "State=2\n" + a + "[BPoint]\nLatitude=-23.2\nLongitude=144.3\n", false, 0, true},
        {"unknown state", "State=9\n" + a + b, false, 0, true},
        {"B 800 km away", "State=2\n" + a + "[BPoint]\nLatitude=-29.5\nLongitude=144.3\n", true, 2, true},
        {"none without B", "State=0\n" + a, true, 0, true},
        // A stored list whose count is far beyond the file: the value is left out, the
        // line loads.
        {"damaged stored value", "State=2\nList=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n" + a + b, true, 2, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        ASSERT_TRUE(TestSupport::WriteFile(file, c.text.toLatin1()));
        TABLinePattern line;
        DefineNorthward(line);
        EXPECT_EQ(line.Load(file), c.loads);
        EXPECT_EQ(line.GetState(), c.state);
        EXPECT_FALSE(line.IsModified());
        if (c.state != TABLinePattern::StateDefined) {
            EXPECT_EQ(line.GetCurrentSwathIndex(), TABLinePattern::NoSwath);
        }
        // A refused file is logged once, a line that loads not at all.
        EXPECT_EQ(log.Messages(file).size(), c.loads ? 0 : 1);
        double aLat = 0, aLon = 0, bLat = 0, bLon = 0;
        EXPECT_EQ(line.ReadFile(file, aLat, aLon, bLat, bLon), c.peeks);
    }
}

TEST_F(TABLinePatternTest, WriteFileStoresAGivenLineWithoutTouchingThePattern)
{
    TABLinePattern line;
    line.SetCorrectionSource(3);
    line.SetBasePosition("MANUAL");
    const QString file = FilePath(QStringLiteral("manual.ini"));
    // Equal points make no line: the call is refused before a file is created.
    EXPECT_FALSE(line.WriteFile(file, -36.7, 144.3, -36.7, 144.3));
    EXPECT_FALSE(QFile::exists(file));
    // The points are 0.001 degrees of latitude apart, which gives the length of about 111 m
    // checked at the end. The correction source and base position come from the pattern, the
    // points from the arguments.
    ASSERT_TRUE(line.WriteFile(file, -36.7, 144.3, -36.701, 144.3));
    EXPECT_EQ(line.GetState(), TABLinePattern::StateNotInUse);
    EXPECT_FALSE(line.IsModified());

    TABLinePattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetState(), TABLinePattern::StateDefined);
    EXPECT_EQ(loaded.GetCorrectionSource(), 3);
    double lat = 0, lon = 0;
    ASSERT_TRUE(loaded.GetPointB(lat, lon));
    EXPECT_EQ(lat, -36.701);
    EXPECT_NEAR(loaded.GetBaseSegment().Length(), 111.0f, 1.0f);
}

TEST_F(TABLinePatternTest, WritesThatCannotReachTheDriveAreReportedAsFailures)
{
    // A folder in the way of the file: the writes fail and the line stays modified.
    const QString blocked = FilePath(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    TABLinePattern line;
    EXPECT_FALSE(line.WriteFile(blocked, -36.7, 144.3, -36.8, 144.3));
    DefineNorthward(line);
    EXPECT_FALSE(line.Save(blocked));
    // The flag has to survive the failure, because Save does nothing for an unmodified line and a
    // later attempt would otherwise be skipped.
    EXPECT_TRUE(line.IsModified());
}

TEST_F(TABLinePatternTest, DrivenTrackAgreesWithAnIndependentPassComputation)
{
    // A line 30 degrees east of north, recorded from geodetic points, and a serpentine
    // track over six passes of 12 m driven both ways with a sideways wobble.
    const double heading = 30.0 * M_PI / 180.0;
    // For 30 degrees the direction is about (0.5, -0.87), east and north as y grows southwards.
    // The left is then about (-0.87, -0.5), to the west and north.
    const double ux = std::sin(heading), uy = -std::cos(heading); // along A→B in the plane
    const double lx = uy, ly = -ux;                                // the left on the ground
    const TWorldPoint a(-20.0f, 35.0f);
    const TWorldPoint b(float(a.x + 200.0 * ux), float(a.y + 200.0 * uy));
    TABLinePattern line;
    ASSERT_TRUE(Record(line, a, b));
    line.SetSwathWidth(12.0f);

    for (int pass = -2; pass <= 3; ++pass) {
        // Even passes run from A to B and odd ones back, so s climbs from 0 to 195 m or falls from
        // 195 to 0, within the 200 m line.
        const bool along = (pass % 2) == 0;
        for (int i = 0; i < 40; ++i) {
            const double s = along ? 5.0 * i : 195.0 - 5.0 * i;
            // The wobble stays within 4.5 m, less than half the 12 m width, so the nearest pass is
            // still the one being driven. At 16.5 m to the left, 16.5 / 12 = 1.375 rounds to pass
            // 1 with 4.5 m left over.
            const double wobble = 4.5 * std::sin(0.7 * i + pass);
            const double lateral = 12.0 * pass + wobble;
            const TGeographicPoint fix = LocalToGeo(
                TWorldPoint(float(a.x + s * ux + lateral * lx), float(a.y + s * uy + lateral * ly)), Reference);
            // The console's road: the fix into the plane, the course into a direction.
            const TWorldPoint position =
                GeoToLocal(TGeographicPoint(fix.latitude, fix.longitude, Reference.height), Reference);
            const TWorldPoint direction(float(along ? ux : -ux), float(along ? uy : -uy));
            line.UpdateSwathFromPosition(position, direction);

            // Independently: the signed distance to the left of the recorded line.
            const TWorldPoint start = line.GetBaseSegment().Start();
            const TWorldPoint end = line.GetBaseSegment().End();
            const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
            const double length = std::hypot(dx, dy);
            // The cross product of the offset from the start with the line's direction, divided by
            // the line's length, is the distance from the line. In this plane it is positive to
            // the left of travel from A to B, which matches the sign of the swath index.
            const double left = ((double(position.x) - start.x) * dy - (double(position.y) - start.y) * dx) / length;
            const int expectedPass = int(std::lround(left / 12.0));
            EXPECT_EQ(line.GetCurrentSwathIndex(), expectedPass) << pass << " " << i;
            // Only the size of the step is compared. The tolerance of 1 cm leaves room for
            // single-precision plane coordinates and the trip through latitude and longitude.
            EXPECT_NEAR(std::fabs(line.GetShiftStep()), std::fabs(left - 12.0 * expectedPass), 0.01) << pass << " " << i;
            EXPECT_EQ(line.GetShiftDirection(), along ? 1 : -1);
        }
    }
}

} // namespace ab_line_pattern_test
