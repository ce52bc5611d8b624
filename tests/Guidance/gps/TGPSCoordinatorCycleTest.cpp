#include "GPSCoordinatorHarness.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr int Cycles = 16;

// Receiver cycle i: its position at 12:00:i, and its own course, 10 i degrees at i m/s,
// so that a course of another cycle shows.
QByteArray CyclePosition(int i)
{
    return GGA(TimeOfDay(12 * 3600 + i));
}

QByteArray CycleCourse(int i)
{
    return VTG(QByteArray::number(10.0 * i, 'f', 1), QByteArray::number(3.6 * i, 'f', 2));
}

const QByteArray Dops = Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");

// What the receiver sends, burst by burst; a burst may come in more than one read. The
// receiver pauses after every burst.
using TBursts = QList<QByteArrayList>;

struct TScenario
{
    const char *name;
    std::function<TBursts()> bursts;
};

// Named by its name, so that test names stay the same from one build to the next.
void PrintTo(const TScenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

TBursts EachCycle(const std::function<QByteArrayList(int)> &burst, int first = 0)
{
    TBursts bursts;
    for (int i = first; i < Cycles; ++i)
        bursts << burst(i);
    return bursts;
}

QByteArrayList PositionFirst(int i)
{
    return {CyclePosition(i) + CycleCourse(i) + Dops};
}

QByteArrayList CourseFirst(int i)
{
    return {CycleCourse(i) + CyclePosition(i) + Dops};
}

const TScenario Scenarios[] = {
    {"PositionThenCourse", [] { return EachCycle(PositionFirst); }},
    {"CourseThenPosition", [] { return EachCycle(CourseFirst); }},
    {"StrayCourseFirst", [] { return TBursts {{VTG("200.0", "25.20")}} + EachCycle(PositionFirst); }},
    {"StrayInvalidCourseFirst",
     [] { return TBursts {{"$GPVTG,,T,,M,,N,,K,N*2C\r\n"}} + EachCycle(PositionFirst); }},
    {"JoinedAfterAPosition", [] { return TBursts {{CycleCourse(0) + Dops}} + EachCycle(PositionFirst, 1); }},
    {"JoinedAfterACourse", [] { return TBursts {{CyclePosition(0) + Dops}} + EachCycle(CourseFirst, 1); }},
    {"LostCourse",
     [] {
         return EachCycle([](int i) { return i == 13 ? QByteArrayList {CyclePosition(i) + Dops} : PositionFirst(i); });
     }},
    {"StrayCourseThenPositionAndCourseInTwoReads",
     [] {
         return TBursts {{VTG("200.0", "25.20")}}
             + EachCycle([](int i) { return QByteArrayList {CyclePosition(i), CycleCourse(i) + Dops}; });
     }},
    {"CourseAndPositionInTwoReads",
     [] {
         return EachCycle([](int i) {
             return i < 12 ? CourseFirst(i) : QByteArrayList {CycleCourse(i), CyclePosition(i) + Dops};
         });
     }},
};

class TGPSCoordinatorCycleTest : public GPSCoordinatorTest, public ::testing::WithParamInterface<TScenario>
{
};

} // namespace

TEST_P(TGPSCoordinatorCycleTest, EveryEpochCarriesTheCourseOfItsOwnCycle)
{
    std::mutex mutex;
    QList<TGPSDataEx> published;
    QObject::connect(
        m_Coordinator, &TGPSCoordinator::OnGPSData, m_Coordinator,
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            published << TGPSInfoProxy().GetGPSDataEx();
        },
        Qt::DirectConnection);
    StartCoordinator();

    for (const QByteArrayList &burst : GetParam().bursts()) {
        for (const QByteArray &read : burst)
            Send(read);
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * TGPSCoordinator::CyclePause));
    }

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(published.isEmpty());
    int previous = -1;
    for (const TGPSDataEx &epoch : published) {
        const int cycle = int(std::lround(epoch.GGATime - 120000.0));
        SCOPED_TRACE(cycle);
        EXPECT_GT(cycle, previous) << "each cycle once, in order";
        EXPECT_NEAR(epoch.Speed, cycle, 1e-4);
        EXPECT_NEAR(epoch.Heading, 10.0 * cycle * M_PI / 180.0, 1e-5);
        previous = cycle;
    }
    EXPECT_EQ(previous, Cycles - 1) << "the last cycle is not held back";
    // The warm-up, and at most one cycle until the receiver's order shows.
    EXPECT_GE(published.size(), Cycles - TGPSCoordinator::WarmUpEpochs - 2);
}

INSTANTIATE_TEST_SUITE_P(ReceiverOrders, TGPSCoordinatorCycleTest, ::testing::ValuesIn(Scenarios),
                         [](const ::testing::TestParamInfo<TScenario> &info) { return std::string(info.param.name); });

TEST_F(GPSCoordinatorTest, ACourseIsTakenOnlyFromAVTGThatCarriesOne)
{
    std::atomic<int> courses {0};
    QObject::connect(
        m_Coordinator, &TGPSCoordinator::OnGPSSpeedHeading, m_Coordinator, [&] { ++courses; }, Qt::DirectConnection);
    StartCoordinator();
    Acquire();
    const int coursesBefore = courses;
    // The epoch after the warm-up.
    const int epochsBefore = 1;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Listener.Count(1, 1) == epochsBefore; }));
    const float track = float(54.7 * M_PI / 180.0);

    // Not valid: no course, so that cycle makes no epoch either.
    Send(GGA(NextTime()) + "$GPVTG,,T,,M,,N,,K,N*2C\r\n");
    TGPSDataEx epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_FLOAT_EQ(epoch.Speed, float(10.2 / 3.6));
    EXPECT_FLOAT_EQ(epoch.Heading, track) << "not north";

    // Knots only.
    Send(GGA(NextTime()) + "$GPVTG,054.7,T,,M,05.50,N,,K,A*25\r\n");
    epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_NEAR(epoch.Speed, 5.5 * 1852.0 / 3600.0, 1e-5);

    // Standing still without a track: the heading stays.
    Send(GGA(NextTime()) + Sentence("GPVTG,,T,,M,0.00,N,0.00,K,A"));
    epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_EQ(epoch.Speed, 0.0f);
    EXPECT_FLOAT_EQ(epoch.Heading, track);

    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Listener.Count(1, 1) >= epochsBefore + 2; }));
    TestSupport::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(m_Listener.Count(1, 1), epochsBefore + 2);
    EXPECT_EQ(courses, coursesBefore + 2);
}

TEST_F(GPSCoordinatorTest, DamagedPositionsAndCoursesChangeNothing)
{
    StartCoordinator();
    Send(GGA("120011.00") + VTG());
    const TGPSDataEx good = TGPSInfoProxy().GetGPSDataEx();
    ASSERT_EQ(good.GGATime, 120011.0);

    const QByteArray damaged[] = {
        // The "no value" of empty positions, whatever hemisphere is named.
        "$GPGGA,120012.00,,S,,W,1,08,0.9,545.4,M,46.9,M,,*59\r\n",
        // Checksums that fit, values that cannot be.
        GGA("120013.00", "50048.000"),
        GGA("120014.00", "4807.038", "18100.000"),
        VTG("526.6"),
    };
    for (const QByteArray &sentence : damaged) {
        SCOPED_TRACE(sentence.constData());
        Send(sentence);
        const TGPSDataEx epoch = TGPSInfoProxy().GetGPSDataEx();
        EXPECT_EQ(epoch.GGATime, good.GGATime);
        EXPECT_EQ(epoch.Latitude, good.Latitude);
        EXPECT_EQ(epoch.Longitude, good.Longitude);
        EXPECT_EQ(epoch.Heading, good.Heading);
    }
    EXPECT_EQ(TGPSInfoProxy().GetUTMPosition().UpdateCount, 1);
}

TEST_F(GPSCoordinatorTest, AReceiverOfNMEA410UpdatesDopsSatellitesAndPositions)
{
    StartCoordinator();
    Send(Sentence("GNGGA,120000.00,4807.038,N,01131.000,E,4,12,0.7,545.4,M,46.9,M,3.4,0120,X")
         + Sentence("GNGSA,A,3,04,05,,09,12,,,24,,,,,1.8,0.7,1.4,1")
         + Sentence("GPGSV,2,1,05,03,03,111,30,04,15,270,31,06,01,010,32,13,06,292,33,1")
         + Sentence("GPGSV,2,2,05,19,40,246,34,1") + Sentence("GLGSV,1,1,01,65,30,120,40,1")
         + Sentence("GNRMC,120000.00,A,4807.038,N,01131.000,E,005.5,054.7,170626,,,D,S") + VTG());

    TGPSDataEx epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_EQ(epoch.GGATime, 120000.0);
    EXPECT_EQ(epoch.FixQuality, 4);
    TSatelliteSummary summary = TSatelliteInfoProxy().GetSatelliteSummary();
    EXPECT_FLOAT_EQ(summary.PDOP, 1.8f);
    EXPECT_FLOAT_EQ(summary.VDOP, 1.4f);
    EXPECT_EQ(summary.CorrectionAge, 3) << "the GGA's correction age, whole seconds";
    EXPECT_EQ(summary.SatellitesUsed, 12);
    const TSatelliteTable table = TSatelliteInfoProxy().GetSatelliteTable();
    EXPECT_EQ(table.GPSCount, 5);
    EXPECT_EQ(table.Entries[4].PRN, 19);
    EXPECT_EQ(table.Entries[4].SNR, 34);
    EXPECT_EQ(table.GlonassCount, 1);
    EXPECT_EQ(table.Entries[5].PRN, 65);

    // A GGA that leaves its optional fields out still gives its position, and none of
    // the values of the one before.
    Send(Sentence("GPGGA,120000.10,4807.038,N,01131.000,E,2,,,,,,") + VTG());
    epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_EQ(epoch.GGATime, 120000.1);
    EXPECT_EQ(epoch.FixQuality, 2);
    EXPECT_DOUBLE_EQ(epoch.Latitude, 48 + 7.038 / 60);
    summary = TSatelliteInfoProxy().GetSatelliteSummary();
    EXPECT_EQ(summary.CorrectionAge, 0);
    EXPECT_EQ(summary.SatellitesUsed, 0);
}
