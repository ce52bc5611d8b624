/*
 * Takes a pivot through its working life: a circle is set, fitted or recorded, passes are drawn
 * around it, a position picks the pass, and the pivot goes to a file and back. The fixture sets
 * the local reference and a 24 m working width before each test, because loading depends on both.
 * Drawn circles are judged by walking a curve cell by cell and interval by interval, measuring its
 * points against an expected centre and radius. A pass number raised for a negative radius appears
 * once a curve has been read, so the order of getters matters in those tests.
 */
#include "LocalPlaneConversion.h"
#include "PatternTestSupport.h"
#include "TPivotPattern.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pivot_pattern_test {

namespace {

// Lies in UTM zone 55, since (144.3 + 180) / 6 = 54.05 falls in the 55th strip; the save test
// expects that number in the file.
const TGeographicPoint Reference(-36.7, 144.3, 210.0);

// Counts the segments of a curve and the largest distance of its points from a circle.
class TCircleCheck : public TWorldVisitor<TInterval<TWorldPoint> >
{
public:
    TCircleCheck(const TWorldPoint &centre, float radius) : m_Centre(centre), m_Radius(radius) {}

    // May run several times for one curve, so both results add up over the runs. A run of 141
    // points counts 140 segments, because neighbouring points share a segment end.
    void Visit(const TInterval<TWorldPoint> *run) override
    {
        segments += run->points.count - 1;
        // Measures the points and not the chords between them, so the sag of a chord does not show
        // up in worstError. With no points visited the error stays 0, which is why tests for a
        // missing circle look at the bounds instead.
        for (auto *node = run->points.head; node != nullptr; node = node->next)
            worstError = std::max(worstError, std::fabs(node->value.DistanceTo(m_Centre) - m_Radius));
    }

    int segments = 0;
    float worstError = 0.0f;

private:
    TWorldPoint m_Centre;
    float m_Radius;
};

// Bridges the two levels of a curve: the curve hands out cells, and this visitor passes the
// intervals of a cell on to the circle check. It holds a reference, so the check must outlive it.
class TCellRuns : public TWorldVisitor<TCell<TWorldPoint> >
{
public:
    explicit TCellRuns(TCircleCheck &check) : m_Check(check) {}
    void Visit(const TCell<TWorldPoint> *cell) override { cell->VisitIntervals(m_Check); }

private:
    TCircleCheck &m_Check;
};

// The visitors write into the local check through a reference; it is returned by value after the
// walk, with the finished totals.
TCircleCheck Check(const TCurve &curve, const TWorldPoint &centre, float radius)
{
    TCircleCheck check(centre, radius);
    TCellRuns runs(check);
    curve.VisitAllCells(runs);
    return check;
}

// The angle is in radians and runs from +x towards +y: angle 0 gives (centre.x + radius,
// centre.y).
TWorldPoint OnCircle(const TWorldPoint &centre, float radius, float angle)
{
    return centre + TWorldPoint(radius * std::cos(angle), radius * std::sin(angle));
}

class TPivotPatternTest : public ::testing::Test
{
protected:
    // Runs before each test body, so a test that changes the reference or a parameter starts from
    // these values and overrides them afterwards.
    void SetUp() override
    {
        m_Env.SetReference(Reference.latitude, Reference.longitude, Reference.height);
        // Working width of boom 0: 24 m wide, no overlap.
        m_Env.SetParam(72, 0);
        // 24 m less an overlap of 0 is the 24.0 that the load tests expect from GetSwathWidth.
        m_Env.SetParam(12, 24.0);
        m_Env.SetParam(18, 0.0);
    }

    QString FilePath(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }

    // Declared ahead of m_Controller, so it is constructed before the controller and destroyed
    // after it.
    TPatternEnvironment m_Env;
    // A new directory for each test, removed with the fixture, so several tests can use the name
    // pivot.ini without meeting each other's files.
    QTemporaryDir m_Dir;
    // Answers the implement's working width, as in the console.
    TVerdaController m_Controller;
};

} // namespace

// The index is (radius - 20) / width, rounded to the nearest whole number, with halves going away
// from zero on both sides.
TEST_F(TPivotPatternTest, PassIndexRoundsHalfAwayFromZero)
{
    struct TCase {
        float width;
        float radius;
        int pass;
    };
    // With width 10, radius 34.9 gives 1.49 and pass 1, while 35 gives 1.5 and pass 2; 15 gives
    // -0.5 and pass -1. A width of 0.005 counts as no width and answers 0 even at radius 500, but
    // 0.01 is used: 0.02 / 0.01 = 2.
    const TCase cases[] = {
        {10, 34.9f, 1}, {10, 35, 2}, {10, 20, 0}, {10, 15, -1}, {10, 14.9f, -1}, {10, 5, -2},
        {10, 0, -2},    {0.005f, 500, 0}, {0.01f, 20.02f, 2},
    };
    for (const TCase &c : cases) {
        TPivotPattern pivot;
        pivot.SetPattern(TWorldPoint(0, 0), 20.0f, c.width);
        EXPECT_EQ(pivot.PassIndexForRadius(c.radius), c.pass) << c.width << " " << c.radius;
    }
}

TEST_F(TPivotPatternTest, CirclesAreDrawnWithChordsWithinTenCentimetres)
{
    struct TCase {
        float radius;
        int segments;
    };
    // The counts fit 2π / acos(1 - 0.1 / radius), cut to a whole number. Radius 100 gives 2π /
    // 0.044725 = 140.48, so 140. Radius 0.05 gives acos(-1) = π, so 2. Radius 0.04 would need a
    // cosine of -1.5, which no angle has, so the answer is 0.
    const TCase cases[] = {{100, 140}, {1000, 444}, {0.05f, 2}, {0.04f, 0}, {0, 0}, {-5, 0}};
    for (const TCase &c : cases)
        EXPECT_EQ(TPivotPattern::SegmentsForRadius(c.radius), c.segments) << c.radius;

    TPivotPattern pivot;
    const TWorldPoint centre(300, -200);
    pivot.SetPattern(centre, 100.0f, 10.0f);
    // Every circle takes the step of the current one, closed at its start.
    for (auto getter : {&TPivotPattern::GetCurrentPassCurve, &TPivotPattern::GetInnerPassCurve,
                        &TPivotPattern::GetOuterPassCurve}) {
        // The neighbours lie one width of 10 m inside and outside the current pass at 100 m.
        const float radius = getter == &TPivotPattern::GetCurrentPassCurve ? 100.0f
                             : getter == &TPivotPattern::GetInnerPassCurve ? 90.0f
                                                                           : 110.0f;
        const TCircleCheck check = Check((pivot.*getter)(), centre, radius);
        // Proves the shared step: by their own radii the circles at 90 m and 110 m would get 133
        // and 147 segments. Counting 140 also shows that the circle is closed, as an open one
        // would lack its last segment.
        EXPECT_EQ(check.segments, 140) << radius;
        EXPECT_LT(check.worstError, 1e-3f) << radius;
    }
}

TEST_F(TPivotPatternTest, CirclesOnlyForPositiveRadius)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 5.0f, 10.0f);
    EXPECT_EQ(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 5.0f).segments,
              TPivotPattern::SegmentsForRadius(5.0f));
    // The inner pass would have radius 5 - 10 = -5, so its curve stays empty and its bounds are
    // invalid; the outer one at 15 m is drawn.
    EXPECT_FALSE(pivot.GetInnerPassCurve().GetBounds().IsValid());
    EXPECT_TRUE(pivot.GetOuterPassCurve().GetBounds().IsValid());

    // Not defined: no circles at all.
    pivot.Reset();
    EXPECT_FALSE(pivot.GetCurrentPassCurve().GetBounds().IsValid());
    EXPECT_FALSE(pivot.GetOuterPassCurve().GetBounds().IsValid());
}

TEST_F(TPivotPatternTest, NegativeFirstRadiusRaisesThePass)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), -25.0f, 10.0f);
    // Still 0 here, because setting the pattern does not raise the pass. Reading the curve on the
    // next line does: -25 + 3 × 10 = 5 is the first radius above the centre, which makes it pass
    // 3.
    EXPECT_EQ(pivot.GetCurrentPass(), 0);
    const TCircleCheck check = Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 5.0f);
    EXPECT_EQ(pivot.GetCurrentPass(), 3);
    EXPECT_LT(check.worstError, 1e-3f);

    // Without a width the pass cannot be raised; nothing is drawn, nothing hangs.
    pivot.SetSwathWidth(0.0f);
    EXPECT_FALSE(pivot.GetCurrentPassCurve().GetBounds().IsValid());
}

TEST_F(TPivotPatternTest, FirstPassNotInsideTheCentreIsComputed)
{
    struct TCase {
        float innerRadius;
        float width;
        int pass;
        bool drawn; // the current pass has a circle
    };
    // The pass is the smallest one whose radius is not below 0: -25 + 3 × 10 = 5, and -20 + 2 × 10
    // = 0. Floats near 1e9 lie 64 apart, so adding 10 would leave the radius unchanged; dividing
    // gives 1e9 / 10 = 100000000 directly. For the last row 3e38 / 0.01 is far beyond an int, and
    // the pass stays 0.
    const TCase cases[] = {
        {-25.0f, 10.0f, 3, true},
        {-20.0f, 10.0f, 2, false}, // radius 0: no circle, the outer one at 10 m
        // The width is below the float spacing of the radius: adding it never got there.
        {-1e9f, 10.0f, 100000000, false},
        // No pass number reaches so far: nothing is drawn.
        {-3e38f, 0.01f, 0, false},
    };
    for (const TCase &c : cases) {
        TPivotPattern pivot;
        pivot.SetPattern(TWorldPoint(0, 0), c.innerRadius, c.width);
        // Must come before the check of the pass, since reading the curve is what moves the pass
        // from 0 to its computed value.
        EXPECT_EQ(pivot.GetCurrentPassCurve().GetBounds().IsValid(), c.drawn) << c.innerRadius;
        EXPECT_EQ(pivot.GetCurrentPass(), c.pass) << c.innerRadius;
    }
}

TEST_F(TPivotPatternTest, UpdateFindsDirectionPassAndOffset)
{
    // Driving against the recorded direction with compensation on moves the drawn pass inward by
    // twice this offset, 3 m.
    m_Env.SetImplementOffset(1.5);
    struct TCase {
        TWorldPoint heading;
        bool compensate;
        int direction;
        int pass;
        // Distance from the centre less the drawn radius, times the direction. Forward: 105 - 110
        // = -5. Backward with compensation: (105 - 107) × -1 = 2. Backward without it: (105 - 110)
        // × -1 = 5.
        float offset;
        float drawnRadius;
    };
    // At (105, 0) around (0, 0), inner radius 100, width 10; recorded counter-clockwise.
    const TCase cases[] = {
        {{0, 1}, true, 1, 1, -5.0f, 110.0f},
        {{0, -1}, true, -1, 1, 2.0f, 107.0f},
        {{0, -1}, false, -1, 1, 5.0f, 110.0f},
    };
    for (const TCase &c : cases) {
        TPivotPattern pivot;
        pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
        pivot.SetCompensationOff(!c.compensate);
        // The position is 105 m from the centre, so (105 - 100) / 10 = 0.5 rounds up to pass 1 at
        // 110 m in all three cases. The compensation switch is set beforehand, so the circles read
        // below already follow it.
        pivot.Update(TWorldPoint(105, 0), c.heading);
        EXPECT_EQ(pivot.GetDirection(), c.direction);
        EXPECT_EQ(pivot.GetCurrentPass(), c.pass);
        EXPECT_NEAR(pivot.GetOffset(), c.offset, 1e-3f);
        EXPECT_LT(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), c.drawnRadius).worstError, 1e-3f)
            << c.drawnRadius;
    }
}

TEST_F(TPivotPatternTest, SkipToLinePutsThePositionOnThePass)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
    pivot.Update(TWorldPoint(105, 0), TWorldPoint(0, 1));
    // The position is 105 m from the centre and its pass has radius 110, so the whole pivot moves
    // 5 m away from the position. The centre lands at x = -5, and 105 - (-5) = 110 puts the
    // position on the circle.
    pivot.ApplyOffset(TWorldPoint(105, 0));
    EXPECT_NEAR(pivot.GetCenter().x, -5.0f, 1e-3f);
    EXPECT_NEAR(pivot.GetCenterDisplacement(), 5.0f, 1e-3f);
    // Measures again from the moved centre: the pass number stays 1 and the offset falls to 0.
    pivot.Update(TWorldPoint(105, 0), TWorldPoint(0, 1));
    EXPECT_NEAR(pivot.GetOffset(), 0.0f, 1e-3f);
    EXPECT_EQ(pivot.GetCurrentPass(), 1);
}

TEST_F(TPivotPatternTest, ShiftMovesEveryPassInward)
{
    TPivotPattern pivot;
    pivot.SetShift(3.0f);
    // A shift set before there is a pivot is dropped, not kept for the pattern defined next.
    EXPECT_EQ(pivot.GetShift(), 0.0f);
    pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
    pivot.SetShift(2.0f);
    // A shift replaces the one before and is counted from the unshifted radius: 100 - 5 = 95, not
    // 100 - 2 - 5 = 93.
    pivot.SetShift(5.0f);
    EXPECT_EQ(pivot.GetInnerPassRadius(), 95.0f);
    EXPECT_EQ(pivot.GetShift(), 5.0f);
    EXPECT_LT(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 95.0f).worstError, 1e-3f);
}

TEST_F(TPivotPatternTest, CircleThroughThreePointsAndCollinearPoints)
{
    TWorldPoint centre;
    float radius = 0.0f;
    // Three points of a circle of radius 10 around the origin. The two calls that must fail use
    // points on one line, first sloping and then parallel to the x axis with uneven spacing, since
    // no circle passes through either set.
    ASSERT_TRUE(CircleThroughPoints(TWorldPoint(10, 0), TWorldPoint(0, 10), TWorldPoint(-10, 0), centre, radius));
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(radius, 10.0f, 1e-4f);
    EXPECT_FALSE(CircleThroughPoints(TWorldPoint(0, 0), TWorldPoint(1, 1), TWorldPoint(2, 2), centre, radius));
    EXPECT_FALSE(CircleThroughPoints(TWorldPoint(0, 5), TWorldPoint(3, 5), TWorldPoint(9, 5), centre, radius));

    // The fit over many points has to refuse a straight track as well; these five lie exactly on y
    // = 2x.
    const std::vector<TWorldPoint> line {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}};
    EXPECT_FALSE(TPivotPattern::FitCircle(line.data(), int(line.size()), centre, radius));
}

TEST_F(TPivotPatternTest, FitAcceptsRadiiFromOneToTenThousandMetres)
{
    struct TCase {
        float radius;
        bool fitted;
    };
    // The radii stand on both sides of the two limits and not on them, so the limits themselves
    // are not pinned down here.
    const TCase cases[] = {{0.5f, false}, {1.5f, true}, {5000.0f, true}, {20000.0f, false}};
    for (const TCase &c : cases) {
        std::vector<TWorldPoint> points;
        // Twelve points 0.25 rad apart cover 2.75 rad, a little less than half the circle, which
        // is enough for the fit.
        for (int i = 0; i < 12; ++i)
            points.push_back(OnCircle(TWorldPoint(0, 0), c.radius, 0.25f * float(i)));
        TWorldPoint centre;
        float radius = 0.0f;
        EXPECT_EQ(TPivotPattern::FitCircle(points.data(), int(points.size()), centre, radius), c.fitted)
            << c.radius;
        // Checked for refused fits too: FitCircle writes the radius it found even when it answers
        // false because of the range. The tolerance grows with the radius, from 0.5 mm at 0.5 m to
        // 20 m at 20000 m.
        EXPECT_NEAR(radius, c.radius, c.radius * 1e-3f);
    }
}

TEST_F(TPivotPatternTest, RecordingNeedsTenPoints)
{
    TPivotPattern pivot;
    pivot.StartRecording();
    // Nine points 0.6 m apart are one short of the minimum. The track is under 5 m long, so
    // recording does not end by itself, and AddRecordedPoint answers 0 throughout.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pivot.AddRecordedPoint(OnCircle(TWorldPoint(0, 0), 30.0f, 0.02f * float(i)), TWorldPoint(0, 1)),
                  0.0f);
    EXPECT_FALSE(pivot.FinishRecording());
    EXPECT_EQ(pivot.GetState(), TPivotPattern::StateNone);
    // After the failed finish no recording is running; a further point is ignored with the same
    // answer, 0.
    EXPECT_EQ(pivot.AddRecordedPoint(TWorldPoint(0, 0), TWorldPoint(0, 1)), 0.0f);
}

TEST_F(TPivotPatternTest, RecordingSamplesFiftyOfSixtyPoints)
{
    // The points 5, 11, 17 … are not sampled: placed off the circle they change nothing.
    const TWorldPoint centre(200, -100);
    TPivotPattern pivot;
    pivot.StartRecording();
    for (int i = 0; i < 60; ++i) {
        // The sampled indexes fit k × 60 / 50 cut to a whole number: k = 4 gives 4 and k = 5 gives
        // 6, so 5 is passed over. A point taken from the 30.5 m circle would pull the fit away
        // from 30 m and fail the checks below.
        const float radius = i % 6 == 5 ? 30.5f : 30.0f;
        // The zigzag track is about 31 m long, short of the 50 m at which recording would finish
        // by itself, so all 60 points are still held when FinishRecording is called.
        ASSERT_EQ(pivot.AddRecordedPoint(OnCircle(centre, radius, 0.015f * float(i)), TWorldPoint(0, 1)), 0.0f);
    }
    ASSERT_TRUE(pivot.FinishRecording());
    // No steering link confirms the pivot, so it is reset but keeps its geometry.
    EXPECT_EQ(pivot.GetState(), TPivotPattern::StateNone);
    // The fitted geometry has not been saved, so the pattern counts as modified although its state
    // is none.
    EXPECT_TRUE(pivot.IsModified());
    EXPECT_NEAR(pivot.GetCenter().x, centre.x, 0.01f);
    EXPECT_NEAR(pivot.GetCenter().y, centre.y, 0.01f);
    EXPECT_NEAR(pivot.GetInnerPassRadius(), 30.0f, 0.01f);
}

TEST_F(TPivotPatternTest, RecordingFinishesOnceTheTrackIsLongEnough)
{
    struct TCase {
        float step; // radians between points on a 30 m circle
        float direction;
        // Calls until the answer is no longer 0, the first point included. Length is summed over
        // chords, which are a little shorter than the arcs: ten of 4.994 m make 49.94 m, so an
        // eleventh segment and a twelfth point are needed. With the small step 100 chords make
        // 49.9994 m, so it takes 101 segments and 102 points.
        int points;
    };
    // 5 m apart: the eleventh segment passes 50 m. 0.5 m apart: 101 points.
    const TCase cases[] = {{1.0f / 6.0f, 1.0f, 12}, {-1.0f / 6.0f, -1.0f, 12}, {1.0f / 60.0f, 1.0f, 102}};
    for (const TCase &c : cases) {
        TPivotPattern pivot;
        pivot.StartRecording();
        float answer = 0.0f;
        int added = 0;
        // The limit of 200 ends the loop if recording never finishes; it is well above the 102
        // points of the longest case.
        while (answer == 0.0f && added < 200) {
            const float angle = c.step * float(added++);
            // The heading is the tangent of the circle, turned round for a negative step so that
            // it points the way the points advance. The answer that ends the recording is this
            // direction, 1 or -1.
            const TWorldPoint heading(-std::sin(angle) * (c.step > 0 ? 1.0f : -1.0f),
                                      std::cos(angle) * (c.step > 0 ? 1.0f : -1.0f));
            answer = pivot.AddRecordedPoint(OnCircle(TWorldPoint(0, 0), 30.0f, angle), heading);
        }
        EXPECT_EQ(answer, c.direction) << c.step;
        EXPECT_EQ(added, c.points) << c.step;
        EXPECT_NEAR(pivot.GetInnerPassRadius(), 30.0f, 0.01f);
    }
}

TEST_F(TPivotPatternTest, SavedPivotLoadsIntoAFreshPattern)
{
    // Set before the pattern is defined and saved; the 9 is expected in the file as the correction
    // source and again after loading.
    m_Env.SetParam(12571, 9);
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(100, -200), 150.0f, 10.0f);
    // The folders pivots and west do not exist in the fresh directory, so Save has to create them.
    const QString file = FilePath(QStringLiteral("pivots/west/pivot.ini"));
    ASSERT_TRUE(pivot.Save(file));
    // Nothing has changed since the first save, so the second writes nothing and answers false. A
    // false result therefore does not have to mean a write error.
    EXPECT_FALSE(pivot.Save(file));

    QSettings stored(file, QSettings::IniFormat);
    // Compared without a tolerance: the latitude must survive the text form of the file in full
    // double precision.
    EXPECT_EQ(stored.value(TPivotPattern::ReferenceLatKey).toDouble(), Reference.latitude);
    EXPECT_EQ(stored.value(TPivotPattern::ReferenceZoneKey).toInt(), 55);
    EXPECT_EQ(stored.value(TPivotPattern::CorrectionSourceKey).toInt(), 9);
    EXPECT_EQ(stored.value(TPivotPattern::StateKey).toInt(), 2);

    TPivotPattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetState(), TPivotPattern::StateDefined);
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(loaded.GetCorrectionSource(), 9);
    // The centre gets a tolerance while the radius below must match exactly, as the radius does
    // not depend on the local frame.
    EXPECT_NEAR(loaded.GetCenter().x, 100.0f, 1e-3f);
    EXPECT_NEAR(loaded.GetCenter().y, -200.0f, 1e-3f);
    EXPECT_EQ(loaded.GetInnerPassRadius(), 150.0f);
    // The width is the implement's, not the stored pivot's.
    EXPECT_EQ(loaded.GetSwathWidth(), 24.0f);
    EXPECT_EQ(loaded.GetCurrentPass(), 0);
    // Loading clears the modified mark, so there is nothing to save.
    EXPECT_FALSE(loaded.Save(file));
}

TEST_F(TPivotPatternTest, LoadInAnotherFrameKeepsTheGeodeticCentre)
{
    TPivotPattern pivot;
    const TWorldPoint centre(100, -200);
    pivot.SetPattern(centre, 150.0f, 10.0f);
    const QString file = FilePath(QStringLiteral("pivot.ini"));
    ASSERT_TRUE(pivot.Save(file));
    // Taken with the old reference, before the frame moves, as the place on the ground that the
    // loaded centre must still mean.
    const TGeographicPoint geodetic = LocalToGeo(centre, Reference);

    // The next day the frame starts 1.2 km north-east of the old one.
    const TGeographicPoint moved = LocalToGeo(TWorldPoint(800, -900), Reference);
    m_Env.SetReference(moved.latitude, moved.longitude, Reference.height);
    // In the new frame the centre should be near (100 - 800, -200 + 900) = (-700, 700). The plane
    // coordinates are allowed 10 cm, the geodetic position only 1 cm, since the latter is what
    // loading has to preserve.
    TPivotPattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    const TGeographicPoint again =
        LocalToGeo(loaded.GetCenter(), TGeographicPoint(moved.latitude, moved.longitude, Reference.height));
    // The two tangent planes are not parallel: the plane coordinates move by a few cm.
    EXPECT_NEAR(loaded.GetCenter().x, -700.0f, 0.1f);
    EXPECT_NEAR(loaded.GetCenter().y, 700.0f, 0.1f);
    EXPECT_NEAR(again.DistanceTo(geodetic), 0.0, 0.01);
}

TEST_F(TPivotPatternTest, ReferenceFromLatitudeOrUtm)
{
    double east = 0.0, north = 0.0;
    int zone = 0;
    Reference.ToUTM(east, north, zone);
    struct TCase {
        const char *name;
        bool withLatitude;
        int zone;
        bool found;
    };
    const TCase cases[] = {
        {"latitude", true, 0, true}, {"utm", false, zone, true}, {"zone 0", false, 0, false}};
    for (const TCase &c : cases) {
        const QString file = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        {
            // The inner block matters: QSettings writes its pending values when it is destroyed,
            // so the file is complete before ReadReference and Load open it.
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(TPivotPattern::StateKey, 2);
            settings.setValue(TPivotPattern::CenterXKey, 10.0);
            settings.setValue(TPivotPattern::CenterYKey, 20.0);
            settings.setValue(TPivotPattern::InnerRadiusKey, 40.0);
            if (c.withLatitude) {
                settings.setValue(TPivotPattern::ReferenceLatKey, Reference.latitude);
                settings.setValue(TPivotPattern::ReferenceLonKey, Reference.longitude);
            }
            // East and north are valid in all three cases. In the last one the zone 0 alone makes
            // the reference unusable, and in the first the latitude and longitude suffice despite
            // zone 0.
            settings.setValue(TPivotPattern::ReferenceEastKey, east);
            settings.setValue(TPivotPattern::ReferenceNorthKey, north);
            settings.setValue(TPivotPattern::ReferenceZoneKey, c.zone);
        }
        double lat = 0.0, lon = 0.0;
        EXPECT_EQ(TPivotPattern::ReadReference(file, lat, lon), c.found) << c.name;
        TPivotPattern pivot;
        // Gives the pattern a pivot beforehand, so that a failed load has something to clear away.
        pivot.SetPattern(TWorldPoint(500, 500), 80.0f, 10.0f);
        EXPECT_EQ(pivot.Load(file), c.found) << c.name;
        // A pivot that could not be placed leaves none, not the one before.
        EXPECT_EQ(pivot.GetState(), c.found ? 2 : 0) << c.name;
        EXPECT_EQ(pivot.GetCurrentPassCurve().GetBounds().IsValid(), c.found) << c.name;
        EXPECT_FALSE(pivot.IsModified());
        if (c.found) {
            EXPECT_NEAR(lat, Reference.latitude, 1e-8) << c.name;
            EXPECT_NEAR(lon, Reference.longitude, 1e-8) << c.name;
            EXPECT_NEAR(pivot.GetCenter().x, 10.0f, 0.01f) << c.name;
            EXPECT_NEAR(pivot.GetCenter().y, 20.0f, 0.01f) << c.name;
        }
    }
}

TEST_F(TPivotPatternTest, DamagedPivotFilesLeaveNoPivot)
{
    // Created before the first load, so that it catches the messages the loads write.
    TCapturedUserLog log;
    // State and InnerRadius stand ahead of the first section, where QSettings reads them as
    // general keys without a group. Each case replaces one of the three parts and keeps the other
    // two valid.
    const auto pivotFile = [](const char *general, const char *centre, const char *reference) {
        return QStringLiteral("%1\n[Center]\n%2\n[Reference]\n%3\n")
            .arg(QLatin1String(general), QLatin1String(centre), QLatin1String(reference))
            .toLatin1();
    };
    const char *state = "State=2\nInnerRadius=40";
    const char *centre = "X=10\nY=20";
    const char *reference = "Lat=-36.7\nLon=144.3";
    struct TCase {
        const char *name;
        QByteArray text;
        bool loads;
        // Separate from loads, because a reference can be readable while the pivot is refused. The
        // one 1500 km away is such a case: 13.5 degrees of latitude at about 111 km each.
        bool placed; // ReadReference answers true
    };
    const TCase cases[] = {
        {"inner radius nan", pivotFile("State=2\nInnerRadius=nan", centre, reference), false, true},
        {"inner radius huge", pivotFile("State=2\nInnerRadius=3e38", centre, reference), false, true},
        {"inner radius far inside", pivotFile("State=2\nInnerRadius=-1e9", centre, reference), false, true},
        {"inner radius missing", pivotFile("State=2", centre, reference), false, true},
        {"centre 1e12 m away", pivotFile(state, "X=1e12\nY=20", reference), false, true},
        {"centre inf", pivotFile(state, "X=10\nY=inf", reference), false, true},
        {"centre missing", pivotFile(state, "", reference), false, true},
        {"reference nan", pivotFile(state, centre, "Lat=nan\nLon=144.3"), false, false},
        {"reference beyond", pivotFile(state, centre, "Lat=-36.7\nLon=200"), false, false},
        {"utm nan", pivotFile(state, centre, "East=nan\nNorth=5900000\nZone=55"), false, false},
        {"reference 1500 km away", pivotFile(state, centre, "Lat=-23.2\nLon=144.3"), false, true},
        {"unknown state", pivotFile("State=7\nInnerRadius=40", centre, reference), false, true},
        // A pivot shifted inward past its centre is stored so, and loads.
        {"negative inner radius", pivotFile("State=2\nInnerRadius=-15", centre, reference), true, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = FilePath(QString::fromLatin1(c.name) + QStringLiteral(".ini"));
        ASSERT_TRUE(TestSupport::WriteFile(file, c.text));
        double lat = 0.0, lon = 0.0;
        EXPECT_EQ(TPivotPattern::ReadReference(file, lat, lon), c.placed);
        TPivotPattern pivot;
        pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
        EXPECT_EQ(pivot.Load(file), c.loads);
        EXPECT_EQ(pivot.GetState(), c.loads ? TPivotPattern::StateDefined : TPivotPattern::StateNone);
        EXPECT_FALSE(pivot.IsModified());
        // A refused file leads to exactly one message for the user and a loaded one to none. The
        // file name differs from case to case, which keeps the counts apart.
        EXPECT_EQ(log.Messages(file).size(), c.loads ? 0 : 1);
        // Drawing the circles ends, and a pivot that was refused draws none.
        EXPECT_EQ(pivot.GetOuterPassCurve().GetBounds().IsValid(), c.loads);
    }
}

TEST_F(TPivotPatternTest, UndefinedOrIncompleteFilesLoadNothing)
{
    TPivotPattern none;
    none.Reset();
    const QString file = FilePath(QStringLiteral("none.ini"));
    // An undefined pivot can be saved too; the file then holds a state that Load answers with
    // false.
    ASSERT_TRUE(none.Save(file));
    TPivotPattern loaded;
    EXPECT_FALSE(loaded.Load(file));
    EXPECT_EQ(loaded.GetState(), TPivotPattern::StateNone);

    EXPECT_FALSE(loaded.Load(FilePath(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(loaded.IsModified());
}

TEST_F(TPivotPatternTest, WrittenGeodeticCentreLoadsAtItsPlace)
{
    const TGeographicPoint centre = LocalToGeo(TWorldPoint(-300, 400), Reference);
    const QString file = FilePath(QStringLiteral("import.ini"));
    // Writes a pivot from a geodetic centre and a radius without any pattern object. Load then
    // places the centre in the current local frame, which must give back (-300, 400).
    ASSERT_TRUE(TPivotPattern::WriteFile(file, centre.latitude, centre.longitude, 60.0f));
    TPivotPattern pivot;
    ASSERT_TRUE(pivot.Load(file));
    EXPECT_NEAR(pivot.GetCenter().x, -300.0f, 0.01f);
    EXPECT_NEAR(pivot.GetCenter().y, 400.0f, 0.01f);
    EXPECT_EQ(pivot.GetInnerPassRadius(), 60.0f);
    EXPECT_EQ(pivot.GetCorrectionSource(), 0);
    EXPECT_EQ(pivot.GetCurrentPass(), 0);
    EXPECT_EQ(pivot.GetSwathWidth(), 24.0f);
    EXPECT_FALSE(pivot.IsModified());
}

TEST_F(TPivotPatternTest, SaveWithShiftStoresTheShiftedRadius)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
    pivot.SetShift(4.0f);
    const QString file = FilePath(QStringLiteral("pivot.ini"));
    ASSERT_TRUE(pivot.Save(file));
    // Makes the shift permanent: 100 - 4 = 96 goes into the file as the inner radius and the shift
    // returns to 0, so that it is not applied a second time.
    ASSERT_TRUE(pivot.SaveWithShift(file));
    EXPECT_EQ(pivot.GetShift(), 0.0f);
    TPivotPattern loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.GetInnerPassRadius(), 96.0f);
}

TEST_F(TPivotPatternTest, TheSamePassLeavesTheCirclesAsTheyAre)
{
    // Driving against the recorded direction draws the pass 1.5 m × 2 further in.
    m_Env.SetImplementOffset(1.5);
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 100.0f, 10.0f);
    pivot.SetDirection(-1);
    EXPECT_LT(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 97.0f).worstError, 1e-3f);
    // Switching the compensation off marks nothing: the circles stay until the pass changes.
    pivot.SetCompensationOff(true);
    // (103 - 100) / 10 = 0.3 rounds to pass 0, the current one, so the circle drawn with
    // compensation at 97 m stays.
    pivot.SetCurrentPassFromRadius(103.0f);
    EXPECT_LT(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 97.0f).worstError, 1e-3f);
    // (112 - 100) / 10 = 1.2 gives pass 1. The change redraws the circles, now without
    // compensation, at 110 m and not at 107 m.
    pivot.SetCurrentPassFromRadius(112.0f);
    EXPECT_EQ(pivot.GetCurrentPass(), 1);
    EXPECT_LT(Check(pivot.GetCurrentPassCurve(), TWorldPoint(0, 0), 110.0f).worstError, 1e-3f);
}

TEST_F(TPivotPatternTest, AShiftIsUndoneExactly)
{
    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 100.3f, 10.0f);
    // A negative shift moves the passes outward: 100.3 + 0.5 = 100.8.
    pivot.SetShift(-0.5f);
    EXPECT_FLOAT_EQ(pivot.GetInnerPassRadius(), 100.8f);
    pivot.SetShift(0.0f);
    // An exact comparison, unlike the one above, which allows a few float steps. Adding and
    // subtracting shifts on the radius itself could leave a rounding error, so the unshifted value
    // has to come back unchanged.
    EXPECT_EQ(pivot.GetInnerPassRadius(), 100.3f);
}

// Load takes the implement's working width, which is 0 without an implement.
TEST_F(TPivotPatternTest, WithoutAWidthNoCirclesAreDrawn)
{
    // Zero, a width too small to count, a negative one and not-a-number must behave alike: pass 0
    // and no circles, even though the radius of 100 m could be drawn.
    for (const float width : {0.0f, 0.005f, -10.0f, std::nanf("")}) {
        SCOPED_TRACE(width);
        TPivotPattern pivot;
        pivot.SetPattern(TWorldPoint(0, 0), 100.0f, width);
        EXPECT_EQ(pivot.PassIndexForRadius(250.0f), 0);
        EXPECT_FALSE(pivot.GetCurrentPassCurve().GetBounds().IsValid());
        EXPECT_FALSE(pivot.GetOuterPassCurve().GetBounds().IsValid());
        // Puts the radius at 100 - 150 = -50, where the pass would have to be raised; without a
        // width that is impossible, and reading the curve must still return.
        pivot.SetShift(150.0f);
        EXPECT_FALSE(pivot.GetInnerPassCurve().GetBounds().IsValid());
    }
}

TEST_F(TPivotPatternTest, HugeRadiiHaveABoundedNumberOfChords)
{
    // From about 1700 km the float cosine is 1; just below, the count is finite.
    EXPECT_EQ(TPivotPattern::SegmentsForRadius(4e6f), 20000);
    // A cosine of 1 means a step of 0 rad, and 2π / 0 is no usable count, so 20000 is the upper
    // limit.
    EXPECT_EQ(TPivotPattern::SegmentsForRadius(3e38f), 20000);
    const int large = TPivotPattern::SegmentsForRadius(1.6e6f);
    EXPECT_GT(large, 10000);
    EXPECT_LE(large, 20000);

    TPivotPattern pivot;
    pivot.SetPattern(TWorldPoint(0, 0), 4e6f, 10.0f);
    // The capped circle is still drawn in full size: its bounds are two radii wide.
    EXPECT_NEAR(pivot.GetCurrentPassCurve().GetBounds().Width(), 8e6f, 1e3f);
}

TEST_F(TPivotPatternTest, ChordPointsLieAChordApartOnTheCurrentPass)
{
    m_Env.SetParam(12689, 3.0);
    // The chord is the sum of the two parameters, 3 + 2 = 5 m, which is the distance expected
    // between p1 and p2.
    m_Env.SetParam(12918, 2.0);
    TPivotPattern pivot;
    const TWorldPoint centre(20, -30);
    pivot.SetPattern(centre, 100.0f, 10.0f);
    // In the caller's frame, whose y runs the other way: the centre is at (20, 30).
    const TWorldPoint flipped(centre.x, -centre.y);
    struct TCase {
        const char *name;
        TWorldPoint towards;
        TWorldPoint direction;
        TWorldPoint first;
        // Positive when going from p1 to p2 turns from +x towards +y in the caller's frame,
        // negative the other way.
        float turn; // the side p2 lies on, seen from the centre towards p1
    };
    const TCase cases[] = {
        {"east of the centre, going one way", {220, 30}, {0, -1}, {120, 30}, 1.0f},
        {"east of the centre, going the other way", {220, 30}, {1, -1}, {120, 30}, -1.0f},
        {"north-west", {-80, 130}, {1, 0}, {20 - 70.71068f, 30 + 70.71068f}, -1.0f},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The value (7, 7) lies on none of the expected positions, so a point that was not written
        // is noticed.
        TWorldPoint p1(7, 7), p2(7, 7);
        // A copy, because GetChordPoints changes p3 in place: its y comes back with the opposite
        // sign.
        TWorldPoint p3 = c.towards;
        EXPECT_EQ(pivot.GetChordPoints(p1, p2, p3, c.direction), 0);
        EXPECT_EQ(p3.y, -c.towards.y);
        // p1 is where the ray from the centre towards p3 meets the pass. For the north-west case
        // the ray runs along (-100, 100), and 100 m along it is (-70.71068, 70.71068) from the
        // centre.
        EXPECT_NEAR(p1.x, c.first.x, 1e-3f);
        EXPECT_NEAR(p1.y, c.first.y, 1e-3f);
        EXPECT_NEAR(p2.DistanceTo(flipped), 100.0f, 1e-3f);
        EXPECT_NEAR(p1.DistanceTo(p2), 5.0f, 1e-3f);
        const TWorldPoint radial = p1 - flipped;
        const TWorldPoint along = p2 - p1;
        // The cross product of the radius to p1 and the chord gives the side on which p2 lies;
        // multiplied by the expected sign it must be positive.
        EXPECT_GT((radial.x * along.y - radial.y * along.x) * c.turn, 0.0f);
    }

    // A chord as long as the pass radius has no points: nothing is written.
    m_Env.SetParam(12918, 97.0);
    // The chord is now 3 + 97 = 100 m, equal to the pass radius. The answer is 0 as in the good
    // cases, so a caller can tell the difference only by the untouched points; p3 keeps the sign
    // of its y as well.
    TWorldPoint p1(7, 7), p2(7, 7), p3(220, 30);
    EXPECT_EQ(pivot.GetChordPoints(p1, p2, p3, TWorldPoint(0, 1)), 0);
    EXPECT_EQ(p1, TWorldPoint(7, 7));
    EXPECT_EQ(p2, TWorldPoint(7, 7));
    EXPECT_EQ(p3, TWorldPoint(220, 30));
}

} // namespace pivot_pattern_test
