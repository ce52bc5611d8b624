/*
 * Exercises the adapter through its single shared instance, so whatever one test stores is still
 * there for the next. Signal spies are created inside each test and count only what happens from
 * then on, and the icon test measures growth instead of totals. Some tests expect a state nobody
 * has touched yet, so they depend on running before the tests that change it. The GPS tests set
 * the reference point through their own proxy object and clear it again when they finish.
 */
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TLLAdapter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

constexpr double Unset = TLLPosition::Unset;

TLLAdapter *Adapter()
{
    return TLLAdapter::Instance();
}

} // namespace

// The race is only exercised while no instance exists yet, so this test has to stay ahead of those
// that call Adapter().
TEST(TLLAdapterTest, TwoThreadsAskingFirstGetOneAdapter)
{
    TLLAdapter *seen[2] = {nullptr, nullptr};
    std::thread first([&] { seen[0] = TLLAdapter::Instance(); });
    std::thread second([&] { seen[1] = TLLAdapter::Instance(); });
    // Both joins come before the slots are read; each thread writes only its own slot, so the test
    // itself needs no lock.
    first.join();
    second.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], Adapter());
}

TEST(TLLAdapterTest, ImplementPositionsAreUnsetUntilGivenAndKeptApart)
{
    TLLPosition position;
    // Starts from a value other than Unset, so the expectations hold only if the getter overwrites
    // what it is given.
    position.latitude = 1.0;
    Adapter()->GetImplementPosition(false, position);
    EXPECT_EQ(position.latitude, Unset);
    EXPECT_EQ(position.longitude, Unset);
    EXPECT_EQ(position.elevation, Unset);
    EXPECT_EQ(position.heading, Unset);

    TLLPosition given;
    given.latitude = 0.9;
    given.longitude = 0.1;
    given.elevation = 12.0;
    given.heading = 1.5;
    Adapter()->SetImplementPosition(true, given);
    Adapter()->GetImplementPosition(true, position);
    EXPECT_EQ(position.latitude, 0.9);
    EXPECT_EQ(position.heading, 1.5);
    // position still holds 0.9 from the read before, so getting Unset shows that the two positions
    // are stored separately.
    Adapter()->GetImplementPosition(false, position);
    EXPECT_EQ(position.latitude, Unset);
}

TEST(TLLAdapterTest, TopopointsArePerListAndAnnouncedWithTheirList)
{
    // The spies must exist before the first setter call, since a spy records only signals emitted
    // after it is connected.
    QSignalSpy replaced(Adapter(), &TLLAdapter::TopopointsChangedSignal);
    QSignalSpy added(Adapter(), &TLLAdapter::TopopointAddedSignal);
    Adapter()->SetTopopoints({TWorldPoint(1, 2)}, true);
    Adapter()->SetTopopoints({TWorldPoint(3, 4), TWorldPoint(5, 6)}, false);
    Adapter()->AddTopopoint(TWorldPoint(7, 8), false);

    EXPECT_EQ(Adapter()->GetTopopoints(true), std::vector<TWorldPoint>({TWorldPoint(1, 2)}));
    EXPECT_EQ(Adapter()->GetTopopoints(false),
              std::vector<TWorldPoint>({TWorldPoint(3, 4), TWorldPoint(5, 6), TWorldPoint(7, 8)}));
    // Adding a point raises only the added signal, so the count stays at the two replacements. The
    // assertion stops the test before the indexing below could run past the recorded signals.
    ASSERT_EQ(replaced.count(), 2);
    EXPECT_TRUE(replaced[0][0].toBool());
    EXPECT_FALSE(replaced[1][0].toBool());
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].value<TWorldPoint>(), TWorldPoint(7, 8));
    EXPECT_FALSE(added[0][1].toBool());
}

TEST(TLLAdapterTest, SurveyDataIsCopiedOutAsGiven)
{
    QSignalSpy grid(Adapter(), &TLLAdapter::CutFillPointsChangedSignal);
    QSignalSpy contours(Adapter(), &TLLAdapter::CutFillContourLinesChangedSignal);
    QSignalSpy perimeters(Adapter(), &TLLAdapter::PerimetersChangedSignal);
    QSignalSpy ab(Adapter(), &TLLAdapter::NewSurfaceABPointsSignal);
    // The setter takes elevations before points, while GetCutFillGrid hands out points before
    // elevations.
    Adapter()->SetCutFillPoints({0.25, -0.5}, {TWorldPoint(1, 1), TWorldPoint(2, 2)});
    Adapter()->SetCutFillContourLines({{0, 1, 0.25, 0.25}}, {TWorldPoint(9, 9), TWorldPoint(9, 4)});
    Adapter()->SetPerimeters({{TWorldPoint(0, 0), TWorldPoint(10, 0), TWorldPoint(10, 10)}});
    Adapter()->SetSurfaceABPoints(TWorldPoint(1, 0), true, TWorldPoint(2, 0), false);

    std::vector<TWorldPoint> points;
    std::vector<double> elevations;
    Adapter()->GetCutFillGrid(points, elevations);
    EXPECT_EQ(points, std::vector<TWorldPoint>({TWorldPoint(1, 1), TWorldPoint(2, 2)}));
    EXPECT_EQ(elevations, std::vector<double>({0.25, -0.5}));
    std::vector<TLLContourSegment> lines;
    // points still holds the grid's (1, 1) and (2, 2) here, so the getter has to replace the
    // contents and not append to them.
    Adapter()->GetCutFillContours(points, lines);
    EXPECT_EQ(points, std::vector<TWorldPoint>({TWorldPoint(9, 9), TWorldPoint(9, 4)}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, 1);
    EXPECT_EQ(lines[0].value, 0.25);
    // Three corners come back as three; no closing point is added to the ring.
    EXPECT_EQ(Adapter()->GetPerimeters().at(0).size(), 3u);
    EXPECT_EQ(grid.count(), 1);
    EXPECT_EQ(contours.count(), 1);
    EXPECT_EQ(perimeters.count(), 1);
    ASSERT_EQ(ab.count(), 1);
    // The signal carries its arguments in the order of the call: first point, its flag, second
    // point, its flag.
    EXPECT_EQ(ab[0][2].value<TWorldPoint>(), TWorldPoint(2, 0));
    EXPECT_FALSE(ab[0][3].toBool());
}

// A pick gives a position in the list, and the signal gives the id stored there: item 1 announces
// 12 and item 0 announces 7. Items -1 and 2 lie just outside the two entries and announce nothing,
// yet PickHandled is still emitted once.
TEST(TLLAdapterTest, PicksOnBenchmarksAnnounceTheirIdAndAreAlwaysHandled)
{
    Adapter()->SetBenchmarks({{7, TWorldPoint(0, 0), "Base", ""}, {12, TWorldPoint(5, 5), "BM 2", "secondary"}});
    ASSERT_EQ(Adapter()->GetBenchmarks().size(), 2u);
    QSignalSpy clicked(Adapter(), &TLLAdapter::BenchmarkClickedSignal);
    QSignalSpy handled(Adapter(), &TLLAdapter::PickHandled);
    const struct
    {
        int item;
        int announcedId;
    } cases[] = {{-1, -1}, {2, -1}, {1, 12}, {0, 7}};
    for (const auto &c : cases) {
        // Cleared for each case, so that the counts below belong to a single pick.
        clicked.clear();
        handled.clear();
        Adapter()->OnLayerItemPicked(c.item);
        EXPECT_EQ(handled.count(), 1) << c.item;
        if (c.announcedId < 0) {
            EXPECT_EQ(clicked.count(), 0) << c.item;
        } else {
            ASSERT_EQ(clicked.count(), 1) << c.item;
            EXPECT_EQ(clicked[0][0].toInt(), c.announcedId);
        }
    }
}

TEST(TLLAdapterTest, LayerIconsAreScaledAndAppended)
{
    // Icons are appended to whatever the shared adapter already holds, so the sizes before the
    // calls are the base for the expected growth.
    const size_t benchmarks = Adapter()->GetBenchmarkIcons().size();
    const size_t topopoints = Adapter()->GetTopopointIcons().size();
    QSignalSpy initialised(Adapter(), &TLLAdapter::InitializeLayersSignal);
    Adapter()->InitializeLayers();
    Adapter()->InitializeLayers();

    const std::vector<QImage> benchmarkIcons = Adapter()->GetBenchmarkIcons();
    const std::vector<QImage> topopointIcons = Adapter()->GetTopopointIcons();
    // Each call adds three benchmark icons and two topopoint icons, which makes 6 and 4 after two
    // calls.
    ASSERT_EQ(benchmarkIcons.size(), benchmarks + 6);
    ASSERT_EQ(topopointIcons.size(), topopoints + 4);
    for (const QImage &icon : benchmarkIcons) {
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(32, 32));
    }
    for (const QImage &icon : topopointIcons)
        EXPECT_EQ(icon.size(), QSize(12, 12));
    EXPECT_NE(benchmarkIcons[0], benchmarkIcons[1]) << "base station, then master";
    // With three icons per call, index 3 is the first icon of the following round and repeats
    // index 0.
    EXPECT_EQ(benchmarkIcons[0], benchmarkIcons[3]);
    EXPECT_EQ(initialised.count(), 2);
}

TEST(TLLAdapterTest, GPSServicesConvertRadiansAndNeedTheReferencePoint)
{
    TGPSInfoProxy gps;
    // The adapter is never handed this proxy, yet it sees the reference set through it. The
    // reference is therefore shared, and it is cleared at both ends to keep tests from affecting
    // each other.
    gps.ClearReferenceData();
    TWorldPoint point(4, 4);
    EXPECT_FALSE(Adapter()->IsGPSReferenceAcquired());
    EXPECT_FALSE(Adapter()->LatLonToWorldPoint(point, 0.9, 0.09));
    // A failed conversion leaves the caller's point as it was.
    EXPECT_EQ(point, TWorldPoint(4, 4));

    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    gps.SetReferenceData(reference);
    EXPECT_TRUE(Adapter()->IsGPSReferenceAcquired());
    // The adapter takes radians and the proxy degrees, so 52 degrees goes in as about 0.9076. The
    // reference point itself maps to the world's origin.
    ASSERT_TRUE(Adapter()->LatLonToWorldPoint(point, 52.0 * M_PI / 180.0, 5.0 * M_PI / 180.0));
    EXPECT_NEAR(point.x, 0.0f, 0.01f);
    EXPECT_NEAR(point.y, 0.0f, 0.01f);
    // The origin alone would not reveal a wrong scale or swapped axes, so a point 0.001 degrees
    // north and 0.002 degrees east is compared with the proxy's own result.
    TWorldPoint expected;
    ASSERT_TRUE(gps.LatLonToWorldPoint(expected, 52.001, 5.002));
    ASSERT_TRUE(Adapter()->LatLonToWorldPoint(point, 52.001 * M_PI / 180.0, 5.002 * M_PI / 180.0));
    EXPECT_NEAR(point.x, expected.x, 0.01f);
    EXPECT_NEAR(point.y, expected.y, 0.01f);
    gps.ClearReferenceData();
}

TEST(TLLAdapterTest, ImplementProjectionNeedsItsStateAndTheReferencePoint)
{
    TGPSInfoProxy gps;
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    gps.SetReferenceData(reference);

    double latitude = 52.0005;
    double longitude = 5.0005;
    double heading = 0.5;
    // The reference point is already set, so the missing implement state is the only reason to
    // fail. This holds only while no earlier test has reset that state.
    EXPECT_FALSE(Adapter()->ComputeImplementPosition(latitude, longitude, heading, 0, false))
        << "before the first reset there is no geometry";
    EXPECT_EQ(heading, 0.5);

    Adapter()->ResetImplementState();
    // The unset heading on a fresh state resets nothing, but the projection runs.
    double unsetHeading = Unset;
    // The position and heading are passed in and out through the same variables, so the inputs are
    // assigned again before the next call.
    EXPECT_TRUE(Adapter()->ComputeImplementPosition(latitude, longitude, unsetHeading, 0, false));

    // A vehicle without implement offsets: the implement is at the antenna and faces the
    // way the vehicle does, so the position and heading come back as they went in.
    latitude = 52.0005;
    longitude = 5.0005;
    heading = 0.5;
    ASSERT_TRUE(Adapter()->ComputeImplementPosition(latitude, longitude, heading, 0, true));
    EXPECT_NEAR(latitude, 52.0005, 1e-6);
    EXPECT_NEAR(longitude, 5.0005, 1e-6);
    // The remainder brings the difference into the range from -pi to pi, so a heading returned a
    // full turn away, such as 0.5 + 2 pi, counts as equal.
    EXPECT_NEAR(std::remainder(heading - 0.5, 2 * M_PI), 0.0, 1e-4);

    gps.ClearReferenceData();
    latitude = 52.0005;
    // The implement state is still there, so this failure comes from the cleared reference alone,
    // and the latitude stays as it was passed.
    EXPECT_FALSE(Adapter()->ComputeImplementPosition(latitude, longitude, heading, 0, false));
    EXPECT_EQ(latitude, 52.0005);
}

// A rigid implement 3 m behind the antenna on the rear hitch: the projection mirrors it
// ahead of the antenna along the heading, and the implement, facing the vehicle's way,
// leaves the heading as it is.
TEST(TLLAdapterTest, ProjectionMirrorsTheImplementAheadOfTheAntenna)
{
    TConfigManager config;
    // The global pointer now refers to a local object, so it has to be set back to null before
    // that object goes out of scope.
    ConfigManager = &config;
    config.SetParam(EParamID(12923), 3.0, false);
    TGPSInfoProxy gps;
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    gps.SetReferenceData(reference);

    const double heading = 0.5;
    const double startLatitude = 52.0004;
    const double startLongitude = 5.0003;
    TWorldPoint antenna;
    ASSERT_TRUE(gps.LatLonToWorldPoint(antenna, startLatitude, startLongitude));
    // Unit vector of the heading in world coordinates, where heading 0 points towards negative y.
    // For 0.5 it is about (0.479, -0.878), so 3 m ahead is a step of about (1.44, -2.63).
    const TWorldPoint along(float(std::sin(heading)), float(-std::cos(heading)));
    double expectedLatitude = 0.0;
    double expectedLongitude = 0.0;
    ASSERT_TRUE(gps.WorldPointToLatLon(antenna + 3.0f * along, expectedLatitude, expectedLongitude));

    Adapter()->ResetImplementState();
    // The call overwrites its arguments, so it works on copies and the start values remain for the
    // comparison below.
    double latitude = startLatitude;
    double longitude = startLongitude;
    double projectedHeading = heading;
    ASSERT_TRUE(Adapter()->ComputeImplementPosition(latitude, longitude, projectedHeading, 1, true));
    // A metre is about 9e-6 degrees here.
    EXPECT_NEAR(latitude, expectedLatitude, 1e-6);
    EXPECT_NEAR(longitude, expectedLongitude, 1e-6);
    // The step of 2.63 m along y is about 2.4e-5 degrees of latitude, well above this bound, so a
    // projection that returned its input would fail here.
    EXPECT_GT(std::abs(latitude - startLatitude), 1e-5) << "the point moved";
    EXPECT_NEAR(std::remainder(projectedHeading - heading, 2 * M_PI), 0.0, 1e-4);

    gps.ClearReferenceData();
    ConfigManager = nullptr;
}
