#include "GPSCoordinatorHarness.h"
#include "ParameterRegistry.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TGPSInfoProxy.h"

#include <QString>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int Cycles = 16;

// The receiver's cycle time: 1 s, or 0.1 s for the receivers of 10 Hz.
double Period = 1.0;

QByteArray CycleTime(int i)
{
    return TimeOfDay(12 * 3600 + Period * i);
}

// Receiver cycle i: its position at 12:00:00 and i periods, and its own course, 10 i
// degrees (within a turn) at i m/s, so that a course of another cycle shows.
double CycleTrack(int i)
{
    return std::fmod(10.0 * i, 360.0);
}

QByteArray CyclePosition(int i)
{
    return GGA(CycleTime(i));
}

QByteArray CycleCourse(int i)
{
    return VTG(QByteArray::number(CycleTrack(i), 'f', 1), QByteArray::number(3.6 * i, 'f', 2));
}

// The timed sentences of cycle i, with the same course as its VTG where they carry one.
QByteArray CycleRMC(int i)
{
    return Sentence("GPRMC," + CycleTime(i) + ",A,4807.038,N,01131.000,E," + QByteArray::number(i / 0.514444, 'f', 2)
                    + ',' + QByteArray::number(CycleTrack(i), 'f', 1) + ",190626,,,R,V");
}

QByteArray CycleGLL(int i)
{
    return Sentence("GPGLL,4807.038,N,01131.000,E," + CycleTime(i) + ",A,D");
}

QByteArray CycleGNS(int i)
{
    return Sentence("GNGNS," + CycleTime(i) + ",4807.038,N,01131.000,E,RR,14,0.7,545.4,46.9,1.0,0120,S");
}

const QByteArray Dops = Sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1");
const QByteArray NoCourse = "$GPVTG,,T,,M,,N,,K,N*2C\r\n";

// What the receiver sends, burst by burst; a burst may come in more than one read. The
// receiver pauses after every burst.
using TBursts = QList<QByteArrayList>;

struct TScenario
{
    const char *name;
    std::function<TBursts()> bursts;
    int cycles = Cycles;
    double period = 1.0; // s
    std::chrono::milliseconds pause = 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause);
    // Epochs with a fix published at least: all after the warm-up, or all but one or two
    // until the receiver's order shows; exactly that many where told.
    int epochs = Cycles - TGPSCoordinator::WarmUpEpochs - 2;
    bool exactly = false;
    // The satellites every epoch shows, where told (-1).
    int satellites = -1;
};

// Named by its name, so that test names stay the same from one build to the next.
void PrintTo(const TScenario &scenario, std::ostream *os)
{
    *os << scenario.name;
}

TBursts EachCycle(const std::function<QByteArrayList(int)> &burst, int first = 0, int end = Cycles)
{
    TBursts bursts;
    for (int i = first; i < end; ++i)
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

// The cycles' bytes as one stream without pauses, in reads of a fixed size that begin
// and end anywhere, several cycles each.
TBursts WithoutPauses(const std::function<QByteArray(int)> &cycle)
{
    QByteArray stream;
    for (int i = 0; i < Cycles; ++i)
        stream += cycle(i);
    QByteArrayList reads;
    for (int start = 0; start < stream.size(); start += 700)
        reads << stream.mid(start, 700);
    return {reads};
}

// Without a fix the receiver sends its VTG first, with one its GGA.
constexpr int FirstCycleWithoutFix = 12;
constexpr int FirstCycleWithFixAgain = 24;
constexpr int SwitchingCycles = 40;

QByteArrayList SwitchingOrder(int i)
{
    if (i >= FirstCycleWithoutFix && i < FirstCycleWithFixAgain)
        return {NoCourse + GGA(CycleTime(i), "4807.038", "01131.000", 0) + Dops};
    return PositionFirst(i);
}

// A receiver that sends its course first, timed by an RMC ahead of it, but pauses before
// its position rather than after it; from cycle 12 on without the RMC.
constexpr int LastTimedCycle = 11;

TBursts CourseFirstPausingBeforeThePosition()
{
    TBursts bursts {{CycleRMC(0) + CycleCourse(0)}};
    for (int i = 1; i < Cycles; ++i)
        bursts << QByteArrayList {CyclePosition(i - 1) + Dops + (i <= LastTimedCycle ? CycleRMC(i) : QByteArray())
                                  + CycleCourse(i)};
    bursts << QByteArrayList {CyclePosition(Cycles - 1) + Dops};
    return bursts;
}

// A receiver that sends a GGA per constellation, each naming only its own satellites:
// the GPS one and then the GLONASS one, or the other way round, both of the cycle's fix.
QByteArray GlonassPosition(int i, int satellites)
{
    return Sentence("GLGGA," + CycleTime(i) + ",4807.038,N,01131.000,E,1," + QByteArray::number(satellites)
                    + ",0.9,545.4,M,46.9,M,,");
}

QByteArray GPSPosition(int i, int satellites)
{
    return GGA(CycleTime(i), "4807.038", "01131.000", 1, "0.9", satellites);
}

// What a reference decoder (gpsd's gpsdecode) makes of these streams: a 3D fix for
// every cycle, 23 in all, of which the console takes the first ten to warm up.
constexpr int ConstellationCycles = 23;
constexpr int ConstellationEpochs = ConstellationCycles - TGPSCoordinator::WarmUpEpochs;

// A GGA of all the constellations combined, naming all the cycle's satellites.
QByteArray CombinedPosition(int i, int satellites)
{
    return Sentence("GNGGA," + CycleTime(i) + ",4807.038,N,01131.000,E,1," + QByteArray::number(satellites)
                    + ",0.9,545.4,M,46.9,M,,");
}

// Each cycle's positions as given, then its course.
TBursts WithPositions(const std::function<QByteArray(int)> &positions)
{
    return EachCycle([=](int i) { return QByteArrayList {positions(i) + CycleCourse(i) + Dops}; }, 0,
                     ConstellationCycles);
}

TBursts PerConstellation(int gps, int glonass, bool glonassFirst)
{
    return EachCycle(
        [=](int i) {
            const QByteArray positions =
                glonassFirst ? GlonassPosition(i, glonass) + GPSPosition(i, gps) : GPSPosition(i, gps) + GlonassPosition(i, glonass);
            return QByteArrayList {positions + CycleCourse(i) + Dops};
        },
        0, ConstellationCycles);
}

// A receiver heard sending its VTG first, then its VTG last after its RMC: 20 cycles
// each. The pause after each burst tells its cycle; the first cycle is lost while the
// order is still unknown, the ten after it warm up.
constexpr int OrderCycles = 40;

QByteArrayList CourseFirstThenCourseLast(int i)
{
    if (i < OrderCycles / 2)
        return {CycleCourse(i) + CyclePosition(i) + CycleRMC(i) + Dops};
    return {CyclePosition(i) + CycleRMC(i) + CycleCourse(i) + Dops};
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
    // Timed sentences tell the cycle where pauses do not.
    {"CourseFirstWithRMCSeveralCyclesPerRead",
     [] { return WithoutPauses([](int i) { return CycleRMC(i) + CycleCourse(i) + CyclePosition(i) + Dops; }); },
     Cycles, 1.0, {}, Cycles - TGPSCoordinator::WarmUpEpochs},
    {"CourseFirstWithoutRMCSeveralCyclesPerRead",
     [] { return WithoutPauses([](int i) { return CycleGLL(i) + CycleCourse(i) + CyclePosition(i) + Dops; }); },
     Cycles, 1.0, {}, Cycles - TGPSCoordinator::WarmUpEpochs},
    {"PositionFirstWithRMCSeveralCyclesPerRead",
     [] { return WithoutPauses([](int i) { return CycleRMC(i) + CyclePosition(i) + CycleCourse(i) + Dops; }); },
     Cycles, 1.0, {}, Cycles - TGPSCoordinator::WarmUpEpochs},
    {"TenHertzCourseFirstWithFiveMillisecondPauses",
     [] { return EachCycle([](int i) { return QByteArrayList {CycleGNS(i) + CourseFirst(i).front()}; }); },
     Cycles, 0.1, std::chrono::milliseconds(5), Cycles - TGPSCoordinator::WarmUpEpochs},
    // The RMC of a cycle tells which GGA its course belongs to when the receiver changes
    // its order, also after it showed its VTG first for a while.
    {"OrderChangesWithTheRMCAfterBothSeveralCyclesPerRead",
     [] {
         return WithoutPauses([](int i) {
             return i < Cycles / 2 ? CycleRMC(i) + CycleCourse(i) + CyclePosition(i) + Dops
                                   : CyclePosition(i) + CycleCourse(i) + CycleRMC(i) + Dops;
         });
     },
     Cycles, 1.0, {}, Cycles - TGPSCoordinator::WarmUpEpochs},
    // A course timed for a cycle whose GGA was lost, with the next cycle's RMC and VTG,
    // is no partner for the GGA of the next cycle.
    {"CourseFirstWithRMCLosingAStretch",
     [] {
         return WithoutPauses([](int i) {
             if (i == 13)
                 return CycleRMC(i) + CycleCourse(i);
             if (i == 14)
                 return CyclePosition(i) + Dops;
             return CycleRMC(i) + CycleCourse(i) + CyclePosition(i) + Dops;
         });
     },
     Cycles, 1.0, {}, Cycles - TGPSCoordinator::WarmUpEpochs - 2},
    // Bursts whose course an RMC placed tell nothing by their pauses: the order the RMC
    // showed holds for the untimed cycles after it.
    {"CourseFirstPausingBeforeThePosition", CourseFirstPausingBeforeThePosition, Cycles, 1.0,
     2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), Cycles - TGPSCoordinator::WarmUpEpochs},
    // Each constellation's GGA names its own satellites: the cycle's fix has them all.
    {"GPS08ThenGlonass02", [] { return PerConstellation(8, 2, false); }, ConstellationCycles, 1.0,
     2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true, 10},
    {"Glonass02ThenGPS08", [] { return PerConstellation(8, 2, true); }, ConstellationCycles, 1.0,
     2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true, 10},
    {"GPS02ThenGlonass02", [] { return PerConstellation(2, 2, false); }, ConstellationCycles, 1.0,
     2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true, 4},
    // Each talker's GGA counts once, and a combined one names the cycle's satellites all.
    {"Combined12ThenGPS08", [] { return WithPositions([](int i) { return CombinedPosition(i, 12) + GPSPosition(i, 8); }); },
     ConstellationCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true,
     12},
    {"GPS08ThenCombined12", [] { return WithPositions([](int i) { return GPSPosition(i, 8) + CombinedPosition(i, 12); }); },
     ConstellationCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true,
     12},
    {"GPS08Twice", [] { return WithPositions([](int i) { return GPSPosition(i, 8) + GPSPosition(i, 8); }); },
     ConstellationCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true, 8},
    // A receiver that sends each cycle twice, byte for byte: the repeat is no new epoch
    // and adds no satellites.
    {"EachCycleRepeated",
     [] {
         return EachCycle([](int i) { return QByteArrayList {PositionFirst(i).front() + PositionFirst(i).front()}; }, 0,
                          ConstellationCycles);
     },
     ConstellationCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause), ConstellationEpochs, true, 8},
    {"CourseFirstThenCourseLastAfterTheRMC", [] { return EachCycle(CourseFirstThenCourseLast, 0, OrderCycles); },
     OrderCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause),
     OrderCycles - 1 - TGPSCoordinator::WarmUpEpochs, true},
    // Only cycles with a fix show the order.
    {"OrderSwitchesBetweenNoFixAndFix", [] { return EachCycle(SwitchingOrder, 0, SwitchingCycles); },
     SwitchingCycles, 1.0, 2 * std::chrono::milliseconds(TGPSCoordinator::CyclePause),
     SwitchingCycles - TGPSCoordinator::WarmUpEpochs - (FirstCycleWithFixAgain - FirstCycleWithoutFix)},
};

class TGPSCoordinatorCycleTest : public GPSCoordinatorTest, public ::testing::WithParamInterface<TScenario>
{
};

} // namespace

TEST_P(TGPSCoordinatorCycleTest, EveryEpochCarriesTheCourseOfItsOwnCycle)
{
    std::mutex mutex;
    QList<TGPSDataEx> published;
    QList<int> satellites;
    QObject::connect(
        m_Coordinator, &TGPSCoordinator::OnGPSData, m_Coordinator,
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            published << TGPSInfoProxy().GetGPSDataEx();
            satellites << TSatelliteInfoProxy().GetSatelliteSummary().SatellitesUsed;
        },
        Qt::DirectConnection);
    StartCoordinator();

    const TScenario &scenario = GetParam();
    Period = scenario.period;
    for (const QByteArrayList &burst : scenario.bursts()) {
        for (const QByteArray &read : burst)
            Send(read);
        std::this_thread::sleep_for(scenario.pause);
    }

    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(published.isEmpty());
    int previous = -1;
    int epochs = 0;
    for (int i = 0; i < published.size(); ++i) {
        const TGPSDataEx &epoch = published[i];
        // The loss is published too, with the last position.
        if (epoch.FixQuality == 0)
            continue;
        const int cycle = int(std::lround((epoch.GGATime - 120000.0) / scenario.period));
        SCOPED_TRACE(cycle);
        EXPECT_GT(cycle, previous) << "each cycle once, in order";
        EXPECT_NEAR(epoch.Speed, cycle, 1e-4);
        EXPECT_NEAR(epoch.Heading, CycleTrack(cycle) * M_PI / 180.0, 1e-5);
        if (scenario.satellites >= 0)
            EXPECT_EQ(satellites[i], scenario.satellites);
        previous = cycle;
        ++epochs;
    }
    EXPECT_EQ(previous, scenario.cycles - 1) << "the last cycle is not held back";
    if (scenario.exactly)
        EXPECT_EQ(epochs, scenario.epochs);
    else
        EXPECT_GE(epochs, scenario.epochs);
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

    // An RTK receiver marks its fixed course R.
    Send(GGA(NextTime()) + Sentence("GNVTG,100.0,T,080.0,M,005.4,N,010.0,K,R"));
    epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_FLOAT_EQ(epoch.Heading, float(100.0 * M_PI / 180.0));

    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Listener.Count(1, 1) >= epochsBefore + 3; }));
    TestSupport::WaitUntil([] { return false; }, 50);
    EXPECT_EQ(m_Listener.Count(1, 1), epochsBefore + 3);
    EXPECT_EQ(courses, coursesBefore + 3);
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

namespace {

// Receiver streams, good and bad: ordinary receivers of every rate, those that print their
// time to the second, receivers whose clock repeats, freezes, steps or passes midnight,
// and receivers whose positions cannot be where the vehicle is (replayed, looped, jumping,
// two receivers on one line). Each cycle is a position (or one per constellation) and its
// course in one read, or nothing (the receiver silent); its position moves on from cycle
// to cycle unless told otherwise.
struct TStream
{
    std::string name;
    int cycles;
    qint64 period; // ms of the console's time between cycles
    std::function<QByteArray(int)> cycle;
    // Cycles taken as epochs, and losses declared (-1: not counted, for a faulty stream).
    int epochs;
    int losses;
    // The console's thread held up before that cycle (-1 for none) for so long: the timer
    // ticks nothing meanwhile.
    int holdUpAt = -1;
    qint64 holdUp = 0; // ms
    // A fault from that cycle on (-1 for none) until that one (-1: to the end): every cycle
    // before it taken, the receiver lost within FaultLossTime of it, and none taken from
    // then on while the fault lasts; the first cycle after it taken again.
    int faultFrom = -1;
    int faultUntil = -1;
    // The jump (m, rounded) the operator is to acknowledge at the end, -1 for none: the
    // fault's cycles taken after the loss are all taken on a jump not yet acknowledged.
    long jumped = -1;
};

// The longest a fault may steer before the receiver is lost.
constexpr qint64 FaultLossTime = 1500; // ms

void PrintTo(const TStream &stream, std::ostream *os)
{
    *os << stream.name;
}

constexpr qint64 Noon = 12 * 3600 * 1000LL; // ms of the UTC day

// The time of day of that moment (ms, also of the next day), with so many decimals of
// its second: 0 for "hhmmss", 2 for "hhmmss.ss"; whole: the second only ("hhmmss.00").
QByteArray TimeText(qint64 ms, int decimals = 2, bool whole = false)
{
    ms = (ms % (24 * 3600 * 1000LL) + 24 * 3600 * 1000LL) % (24 * 3600 * 1000LL);
    if (whole)
        ms -= ms % 1000;
    const QByteArray text = TimeOfDay(double(ms) / 1000.0);
    return decimals == 0 ? text.left(6) : text;
}

// The position of cycle i, and its GGA from that talker.
QByteArray Latitude(int i)
{
    return QByteArray::number(4807.038 + 0.0001 * i, 'f', 5);
}

// east: metres east of the others.
QByteArray Position(const char *talker, const QByteArray &time, int i, int satellites = 8, double east = 0.0)
{
    const QByteArray longitude = QString::number(1131.0 + east / (1852.0 * std::cos(48.1173 * M_PI / 180.0)), 'f', 6)
                                     .rightJustified(12, QLatin1Char('0'))
                                     .toLatin1();
    return Sentence(QByteArray(talker) + "GGA," + time + ',' + Latitude(i) + ",N," + longitude + ",E,1,"
                    + QByteArray::number(satellites) + ",0.9,545.4,M,46.9,M,,");
}

QByteArray Cycle(const QByteArray &time, int i)
{
    return Position("GP", time, i) + VTG();
}

// A receiver of that rate from start on whose vehicle drives at so many km/h, one speed a
// second of the stream, the last one on; its position as it prints it, to 0.00001 of a
// minute (2 cm): standing still, or at 0.1 km/h, a cycle often gives the position of the
// one before it.
std::function<QByteArray(int)> Driving(qint64 period, int decimals, bool whole, qint64 start, std::vector<double> kmh)
{
    return [=](int i) {
        double metres = 0.0;
        for (int k = 0; k < i; ++k)
            metres += kmh[std::min(size_t(k * period / 1000), kmh.size() - 1)] / 3.6 * double(period) / 1000.0;
        const QByteArray latitude = QByteArray::number(4807.038 + metres / 1852.0, 'f', 5);
        const QByteArray kph = QByteArray::number(kmh[std::min(size_t(i * period / 1000), kmh.size() - 1)], 'f', 1);
        return Sentence("GPGGA," + TimeText(start + period * i, decimals, whole) + ',' + latitude
                        + ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")
            + VTG("054.7", kph);
    };
}

// Standing still, stopping and starting off again, creeping.
const std::vector<double> StandingStill {0.0};
const std::vector<double> StopAndGo {5.0, 0.0, 0.0, 5.0, 0.1, 0.0};
const std::vector<double> Creeping {0.1};

// A receiver of that rate from noon on; the time text of cycle i.
std::function<QByteArray(int)> Ordinary(qint64 period, int decimals = 2, bool whole = false, qint64 start = Noon)
{
    return [=](int i) { return Cycle(TimeText(start + period * i, decimals, whole), i); };
}

// The same receiver whose clock is off by offset from cycle from (for one cycle only when
// once) on.
std::function<QByteArray(int)> Stepped(int from, qint64 offset, bool once)
{
    return [=](int i) {
        const bool off = once ? i == from : i >= from;
        return Cycle(TimeText(Noon + 100 * i + (off ? offset : 0)), i);
    };
}

constexpr qint64 Hour = 3600 * 1000LL;

// What a receiver tells in one cycle: its time (ms of the UTC day, -1: it is silent) and
// where it is, in metres north and east of where the drive began.
struct SFix
{
    qint64 time;
    double north;
    double east = 0.0;
};

// A receiver whose cycle i tells that fix, with its time to so many decimals (as
// TimeText), the course north at kmh, of that fix quality at HDOP 0.9.
std::function<QByteArray(int)> Feed(std::function<SFix(int)> fix, double kmh = 10.0, int decimals = 2, bool whole = false,
                                    int quality = 1)
{
    const QByteArray kph = QByteArray::number(kmh, 'f', 1);
    return [=](int i) {
        const SFix at = fix(i);
        if (at.time < 0)
            return QByteArray();
        const double minutesEast = at.east / (1852.0 * std::cos(48.1173 * M_PI / 180.0));
        return Sentence("GPGGA," + TimeText(at.time, decimals, whole) + ','
                        + QByteArray::number(4807.038 + at.north / 1852.0, 'f', 6) + ",N,"
                        + QString::number(1131.0 + minutesEast, 'f', 6).rightJustified(12, QLatin1Char('0')).toLatin1()
                        + ",E," + QByteArray::number(quality) + ",08,0.9,545.4,M,46.9,M,,")
            + VTG("000.0", kph);
    };
}

// How far north a vehicle driving north at kmh is ms after noon.
double Along(double kmh, qint64 ms)
{
    return kmh / 3.6 * double(ms) / 1000.0;
}

// A receiver of that period driving at 10 km/h that, after lead cycles, plays its last
// length cycles again and again, byte for byte; to the second when whole.
TStream Loop(qint64 period, int length, int lead, int wraps, bool whole = false)
{
    const auto played = [=](int i) { return i < lead ? i : lead - length + (i - lead) % length; };
    return {"Loop" + std::to_string(length) + "Cycles" + std::to_string(1000 / period) + "Hz" + (whole ? "Whole" : ""),
            lead + length * wraps,
            period,
            Feed([=](int i) { return SFix {Noon + 300 + period * played(i), Along(10.0, period * played(i))}; }, 10.0,
                 whole ? 0 : 2, whole),
            -1,
            -1,
            -1,
            0,
            lead};
}

// A receiver at 10 Hz that, after lead cycles, plays once the stretch of back ms before
// them again, then tells the present again.
TStream Replay(qint64 period, qint64 back, int lead)
{
    const int backCycles = int(back / period);
    const auto played = [=](int i) { return i >= lead && i < lead + backCycles ? i - backCycles : i; };
    return {"Replay" + std::to_string(back / 1000) + "sBack" + std::to_string(1000 / period) + "Hz",
            lead + backCycles + 30,
            period,
            Feed([=](int i) { return SFix {Noon + period * played(i), Along(10.0, period * played(i))}; }),
            -1,
            -1,
            -1,
            0,
            lead,
            lead + backCycles};
}

// Two receivers on one line from cycle 40 on, each at 10 Hz, the second apart metres east
// of the first: its times 50 ms after the first's, the same as the first's, or both to
// the second.
enum class ETwinTimes { Offset, Equal, Whole };

TStream Twins(double apart, ETwinTimes times)
{
    constexpr int Joined = 40;
    const char *timing = times == ETwinTimes::Offset ? "OffsetTimes" : times == ETwinTimes::Equal ? "EqualTimes" : "WholeSeconds";
    return {"Twins" + std::to_string(int(apart * 10)) + "dm" + timing,
            Joined + 200,
            50,
            Feed(
                [=](int i) {
                    const bool second = i >= Joined && i % 2 == 1;
                    const qint64 ms = 50 * i - (second && times == ETwinTimes::Equal ? 50 : 0);
                    return SFix {Noon + 300 + ms, Along(10.0, 50 * i), second ? apart : 0.0};
                },
                10.0, times == ETwinTimes::Whole ? 0 : 2, times == ETwinTimes::Whole),
            -1,
            -1,
            -1,
            0,
            Joined};
}

// An RTK receiver (fixed, to a few centimetres) at 10 Hz and 10 km/h whose positions from
// cycle 40 on lie so far east of the vehicle's, for so many cycles (-1: from then on), in a
// stream of so many cycles.
TStream Jump(double metres, int cycles, int epochs, int losses, int total = 120)
{
    return {"Jump" + std::to_string(int(metres)) + "m" + (cycles < 0 ? "Staying" : "For" + std::to_string(cycles))
                + (total != 120 ? std::to_string((total - 40) / 10) + "s" : ""),
            total,
            100,
            Feed(
                [=](int i) {
                    const bool away = i >= 40 && (cycles < 0 || i < 40 + cycles);
                    return SFix {Noon + 100 * i, Along(10.0, 100 * i), away ? metres : 0.0};
                },
                10.0, 2, false, 4),
            epochs,
            losses};
}

// A receiver at 10 Hz whose clock steps by step at each of those cycles, the positions
// running on.
std::function<QByteArray(int)> StepsAt(std::vector<int> at, qint64 step, int decimals = 2)
{
    return Feed(
        [=](int i) {
            qint64 offset = 0;
            for (const int from : at)
                offset += i >= from ? step : 0;
            return SFix {Noon + 100 * i + offset, Along(10.0, 100 * i)};
        },
        10.0, decimals);
}

// A receiver at 10 Hz around a leap second: 23:59:58, 23:59:59, 23:59:60, then 00:00:00
// on; its time printed to the second, or with its tenths.
TStream LeapSecond(bool whole)
{
    return {std::string("LeapSecond") + (whole ? "WholeSeconds" : "Fractional") + "10Hz", 60, 100,
            [=](int i) {
                const int second = i / 10;
                const QByteArray time = (second <= 2 ? "2359" + QByteArray::number(58 + second)
                                                     : "0000" + QByteArray::number(second - 3).rightJustified(2, '0'))
                    + (whole ? QByteArray() : "." + QByteArray::number(i % 10) + "0");
                return Cycle(time, i);
            },
            60, 0};
}

// A receiver of that period and fix quality at that HDOP whose positions scatter around
// the vehicle's by a normal noise of sigma metres (north and east), driving north at kmh.
TStream Noisy(qint64 period, double sigma, double kmh, int quality, double hdop)
{
    constexpr int Cycles = 400;
    auto noise = std::make_shared<std::vector<std::pair<double, double>>>();
    std::mt19937 random(unsigned(period * 1000 + sigma * 100 + kmh + quality));
    std::normal_distribution<double> normal(0.0, sigma);
    for (int i = 0; i < Cycles; ++i) {
        const double north = normal(random);
        noise->emplace_back(north, normal(random));
    }
    const QByteArray fix = "," + QByteArray::number(quality) + ",08," + QByteArray::number(hdop, 'f', 1);
    const QByteArray kph = QByteArray::number(kmh, 'f', 1);
    return {"Noise" + std::to_string(int(sigma * 100)) + "cm" + std::to_string(1000 / period) + "Hz"
                + (kmh > 0.0 ? std::to_string(int(kmh)) + "kmh" : "Standing") + "Quality" + std::to_string(quality)
                + "Hdop" + std::to_string(int(hdop)),
            Cycles, period,
            [=](int i) {
                const double north = Along(kmh, period * i) + (*noise)[size_t(i)].first;
                const double minutesEast = (*noise)[size_t(i)].second / (1852.0 * std::cos(48.1173 * M_PI / 180.0));
                return Sentence("GPGGA," + TimeText(Noon + period * i) + ','
                                + QByteArray::number(4807.038 + north / 1852.0, 'f', 6) + ",N,"
                                + QString::number(1131.0 + minutesEast, 'f', 6).rightJustified(12, QLatin1Char('0')).toLatin1()
                                + ",E" + fix + ",545.4,M,46.9,M,,")
                    + VTG("000.0", kph);
            },
            Cycles, 0};
}

// A receiver that solves its position every solved ms and sends it every period ms, each
// time with a time of its own: each position twice or more, driving north at kmh.
TStream Resent(qint64 solved, qint64 period, double kmh)
{
    return {"Solved" + std::to_string(1000 / solved) + "HzSent" + std::to_string(1000 / period) + "Hz"
                + std::to_string(int(kmh)) + "kmh",
            300, period,
            Feed([=](int i) { return SFix {Noon + period * i, Along(kmh, period * i / solved * solved)}; }, kmh), 300, 0};
}

// A receiver of that period at 10 km/h that, after lead cycles, sends the positions of its
// last so many cycles again and again with fresh times, for so many seconds: as a converter
// looping its last cycles does.
TStream OldPositionsFreshTimes(int length, int lead, int seconds, qint64 period = 100)
{
    const auto played = [=](int i) { return i < lead ? i : lead - length + (i - lead) % length; };
    return {"OldPositionsFreshTimes" + std::to_string(int(Along(10.0, period * length))) + "mBack" + std::to_string(seconds)
                + "s" + std::to_string(1000 / period) + "Hz",
            lead + int(1000 / period) * seconds,
            period,
            Feed([=](int i) { return SFix {Noon + period * i, Along(10.0, period * played(i))}; }),
            -1,
            -1,
            -1,
            0,
            lead};
}

// A second receiver at 1 Hz beside a 10 Hz one, apart metres east of it, from cycle 41
// on: the stream's cycles every 50 ms, the first receiver's the even ones.
TStream BesideAtOneHertz(double apart)
{
    return {"SecondReceiverAtOneHertz" + std::to_string(int(apart * 10)) + "dmBeside", 400, 50,
            Feed([=](int i) {
                const bool second = i % 2 == 1;
                if (second && (i < 41 || i % 20 != 1))
                    return SFix {-1, 0.0};
                return SFix {Noon + 50 * i, Along(10.0, 50 * i), second ? apart : 0.0};
            }),
            -1, -1, -1, 0, 41};
}

// A receiver at 10 Hz driving north at 10 km/h for 8 s that reverses at 5 km/h (after a
// stop of 1 s when stopping), its clock set back by step that many ms into reversing.
TStream StepWhileReversing(qint64 into, qint64 step, bool stopping)
{
    const int reverseFrom = stopping ? 90 : 80;
    const int stepAt = reverseFrom + int(into / 100);
    return {"StepBack" + std::to_string(-step / 1000) + "s" + std::to_string(into) + "msIntoReversing"
                + (stopping ? "AfterAStop" : ""),
            200, 100,
            Feed([=](int i) {
                const double north = Along(10.0, 100 * std::min(i, 80)) - (i > reverseFrom ? Along(5.0, 100 * (i - reverseFrom)) : 0.0);
                return SFix {Noon + 100 * i + (i >= stepAt ? step : 0), north};
            }),
            198, 0};
}

const TStream Streams[] = {
    // The console takes a receiver for lost after 450 ms without an epoch: one of 1 Hz is
    // lost between its epochs and found again with each.
    {"Fractional1Hz", 14, 1000, Ordinary(1000), 14, 13},
    {"Fractional5Hz", 30, 200, Ordinary(200), 30, 0},
    {"Fractional10Hz", 30, 100, Ordinary(100), 30, 0},
    {"Fractional20Hz", 40, 50, Ordinary(50), 40, 0},
    // Printed to the second, from the middle of a second on.
    {"WholeSeconds5Hz", 30, 200, Ordinary(200, 0, true, Noon + 400), 30, 0},
    {"WholeSeconds10Hz", 40, 100, Ordinary(100, 0, true, Noon + 300), 40, 0},
    {"WholeSecondsWithHundredths5Hz", 30, 200, Ordinary(200, 2, true, Noon + 400), 30, 0},
    {"WholeSecondsWithHundredths10Hz", 40, 100, Ordinary(100, 2, true, Noon + 300), 40, 0},
    // Set to print its time to the second, or to a faster rate, while it runs: lost once,
    // for less than two seconds, while the console learns how many cycles it gives a
    // second; then every epoch taken.
    {"FractionalThenWholeSeconds10Hz", 60, 100,
     [](int i) { return Cycle(TimeText(Noon + 100 * i, 2, i >= 15), i); }, 47, 1},
    {"WholeSeconds1HzThen10Hz", 60, 100,
     [](int i) { return Cycle(TimeText(i < 6 ? Noon + 1000 * i : Noon + 6000 + 100 * (i - 6), 0, true), i); }, 51, 1},
    // Frozen: the last cycle again byte for byte, or its time with the position moving
    // on; a receiver that prints its second holds it for no more cycles than it did.
    {"LastCycleRepeatedByteForByte", 25, 100, [](int i) { return Cycle(TimeText(Noon + 100 * std::min(i, 14)), std::min(i, 14)); },
     15, 1},
    {"TimeStandingStillPositionsMoving", 25, 100, [](int i) { return Cycle(TimeText(Noon + 100 * std::min(i, 14)), i); }, 15,
     1},
    {"WholeSecondStandingStillPositionsMoving", 40, 100,
     [](int i) { return Cycle(TimeText(Noon + 100 * std::min(i, 24), 0, true), i); }, 30, 1},
    // A clock that steps is taken on the third cycle that keeps to it; a time one cycle
    // off and back costs that cycle only.
    {"OneCycleThreeHoursAhead", 30, 100, Stepped(15, 3 * Hour, true), 29, 0},
    {"ThreeHoursAheadAndBack", 45, 100,
     [](int i) { return Cycle(TimeText(Noon + 100 * i + (i >= 15 && i < 30 ? 3 * Hour : 0)), i); }, 41, 0},
    {"StepBackSixtySeconds", 30, 100, Stepped(15, -60000, false), 28, 0},
    {"StepBackFiftyTwoMinutes", 30, 100, Stepped(15, -52 * 60000, false), 28, 0},
    {"StepForwardTenSeconds", 30, 100, Stepped(15, 10000, false), 28, 0},
    {"Midnight10Hz", 30, 100, Ordinary(100, 2, false, 24 * Hour - 1500), 30, 0},
    {"WholeSecondsAcrossMidnight10Hz", 30, 100, Ordinary(100, 0, true, 24 * Hour - 1500), 30, 0},
    // A stray first GGA of a later time: its clock is taken until the receiver's own
    // shows for three cycles.
    {"FirstGGALaterThanTheSecond", 30, 100,
     [](int i) { return Cycle(TimeText(i == 0 ? Noon + 300 : Noon + 100 * (i - 1)), i); }, 28, 0},
    // A GGA per constellation, or a combined one with those of single constellations.
    {"GPSThenGlonass", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GP", time, i, 6) + Position("GL", time, i, 4) + VTG();
     },
     30, 0},
    {"CombinedThenGPS", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GN", time, i, 10) + Position("GP", time, i, 6) + VTG();
     },
     30, 0},
    {"CombinedThenGlonassThenGPS", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GN", time, i, 10) + Position("GL", time, i, 4) + Position("GP", time, i, 6) + VTG();
     },
     30, 0},
    // The constellations' positions of one cycle a little apart: one position still.
    {"GPSThenGlonassHalfAMetreApart", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GP", time, i, 6) + Position("GL", time, i, 4, 0.5) + VTG();
     },
     30, 0},
    {"GPSThenGlonassOnePointTwoMetresApart", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GP", time, i, 6) + Position("GL", time, i, 4, 1.2) + VTG();
     },
     30, 0},
    {"GPSThenGlonassTwoMetresApart", 30, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 100 * i);
         return Position("GP", time, i, 6) + Position("GL", time, i, 4, -2.0) + VTG();
     },
     30, 0},
    {"WholeSecondsGPSThenGlonass10Hz", 40, 100,
     [](int i) {
         const QByteArray time = TimeText(Noon + 300 + 100 * i, 2, true);
         return Position("GP", time, i, 6) + Position("GL", time, i, 4) + VTG();
     },
     40, 0},
    // Standing still, a receiver that prints its time to the second sends each cycle of a
    // second as the one before it; it is no receiver repeating itself.
    {"StandingStillWholeSeconds5Hz", 30, 200, Driving(200, 0, true, Noon + 400, StandingStill), 30, 0},
    {"StandingStillWholeSeconds10Hz", 40, 100, Driving(100, 0, true, Noon + 300, StandingStill), 40, 0},
    {"StandingStillWholeSeconds20Hz", 60, 50, Driving(50, 0, true, Noon + 350, StandingStill), 60, 0},
    {"StandingStillWholeSecondsWithHundredths5Hz", 30, 200, Driving(200, 2, true, Noon + 400, StandingStill), 30, 0},
    {"StandingStillWholeSecondsWithHundredths10Hz", 40, 100, Driving(100, 2, true, Noon + 300, StandingStill), 40, 0},
    {"StandingStillWholeSecondsWithHundredths20Hz", 60, 50, Driving(50, 2, true, Noon + 350, StandingStill), 60, 0},
    {"StandingStillFractional5Hz", 30, 200, Driving(200, 2, false, Noon, StandingStill), 30, 0},
    {"StandingStillFractional10Hz", 30, 100, Driving(100, 2, false, Noon, StandingStill), 30, 0},
    {"StandingStillFractional20Hz", 40, 50, Driving(50, 2, false, Noon, StandingStill), 40, 0},
    {"CreepingWholeSeconds10Hz", 40, 100, Driving(100, 0, true, Noon + 300, Creeping), 40, 0},
    {"CreepingWholeSecondsWithHundredths5Hz", 30, 200, Driving(200, 2, true, Noon + 400, Creeping), 30, 0},
    {"CreepingFractional10Hz", 30, 100, Driving(100, 2, false, Noon, Creeping), 30, 0},
    {"StopAndGoWholeSeconds10Hz", 60, 100, Driving(100, 0, true, Noon + 300, StopAndGo), 60, 0},
    {"StopAndGoWholeSecondsWithHundredths5Hz", 30, 200, Driving(200, 2, true, Noon + 400, StopAndGo), 30, 0},
    {"StopAndGoWholeSeconds20Hz", 120, 50, Driving(50, 0, true, Noon + 350, StopAndGo), 120, 0},
    {"StopAndGoFractional10Hz", 60, 100, Driving(100, 2, false, Noon, StopAndGo), 60, 0},
    // The console's thread held up for 2 s while the receiver's cycles of that time were
    // lost: its time runs as far ahead as the console's did, which is no step.
    {"TwoSecondsHeldUp10Hz", 25, 100,
     [](int i) { return Cycle(TimeText(Noon + 100 * i + (i >= 12 ? 2000 : 0)), i); }, 25, 0, 12, 2000},
    // Clocks set forward and back, the positions running on: each step costs the two
    // cycles before it is taken, however soon another follows.
    {"StepForwardSixtySeconds", 30, 100, Stepped(15, 60000, false), 28, 0},
    {"StepForwardFiftyTwoMinutes", 30, 100, Stepped(15, 52 * 60000, false), 28, 0},
    {"StepBackThreeHours", 30, 100, Stepped(15, -3 * Hour, false), 28, 0},
    {"TwoStepsBackSixtySecondsTenSecondsApart", 250, 100, StepsAt({50, 150}, -60000), 246, 0},
    {"ThreeStepsBackSixtySecondsWithinTwentySeconds", 250, 100, StepsAt({50, 120, 190}, -60000), 244, 0},
    {"ThreeStepsBackOneSecondWithinTwoSeconds", 80, 100, StepsAt({30, 40, 50}, -1000), 74, 0},
    // Switched from "hhmmss.ss" to "hhmmss" in the middle of a second, which sets its time
    // back half a second, then set back a minute.
    {"FormatSwitchThenStepBack", 150, 100,
     Feed([](int i) { return SFix {Noon + 500 + 100 * i - (i >= 100 ? 60000 : 0), Along(10.0, 100 * i)}; }), -1, 0},
    // Positions that move by a few decimetres as the correction changes (RTK fixed to
    // float and back), standing or driving.
    {"CorrectionChangesDriving", 120, 100,
     Feed([](int i) { return SFix {Noon + 100 * i, Along(10.0, 100 * i), i >= 40 && i < 80 ? 0.3 : 0.0}; }), 120, 0},
    {"CorrectionChangesStanding", 120, 100,
     Feed([](int i) { return SFix {Noon + 100 * i, i >= 40 && i < 80 ? -0.4 : 0.0, i >= 60 ? 0.2 : 0.0}; }, 0.0), 120,
     0},
    // Silent for five seconds and back with its time and the vehicle moved on.
    {"RestartAfterAnOutage", 150, 100,
     Feed([](int i) { return i >= 50 && i < 100 ? SFix {-1, 0.0} : SFix {Noon + 100 * i, Along(10.0, 100 * i)}; }), 100, 1},
    // Back from a silence with its clock set back a minute: a step like any other, taken
    // on the third cycle that keeps to it.
    {"BackFromAnOutageWithTheClockSetBack", 150, 100,
     Feed([](int i) {
         return i >= 50 && i < 70 ? SFix {-1, 0.0} : SFix {Noon + 100 * i - (i >= 70 ? 60000 : 0), Along(10.0, 100 * i)};
     }),
     128, 1},
};

// The table's faulty streams, and what loops the old cycles of good streams make.
std::vector<TStream> AllStreams()
{
    std::vector<TStream> streams(std::begin(Streams), std::end(Streams));
    // Driving, a receiver that prints its time to the second gives a second one time with
    // the position moving on; a loop of it goes back in place.
    for (const int length : {2, 3, 5, 10, 15, 30, 60})
        streams.push_back(Loop(100, length, 70, std::max(3, 300 / length), true));
    for (const int length : {2, 3, 4, 5, 7, 10, 20, 30, 45, 60, 100, 600, 1201, 2000})
        streams.push_back(Loop(100, length, std::max(70, length + 20), length > 600 ? 2 : std::max(3, 300 / length)));
    for (const int length : {2, 3, 20, 1201, 1300, 2000})
        streams.push_back(Loop(50, length, std::max(70, length + 20), length > 600 ? 2 : std::max(3, 300 / length)));
    // Ten minutes at 20 Hz.
    streams.push_back(Loop(50, 12000, 12020, 1));
    streams.back().cycles += 2000;
    for (const qint64 back : {60000LL, 150000LL, 600000LL})
        streams.push_back(Replay(100, back, 100));
    streams.push_back(Replay(50, 70000, 100));
    for (const double apart : {0.5, 1.5, 3.0})
        for (const ETwinTimes times : {ETwinTimes::Offset, ETwinTimes::Equal, ETwinTimes::Whole})
            streams.push_back(Twins(apart, times));
    // A position too far off for one cycle, or from a cycle on: refused until the vehicle
    // can have driven there (a position of the receiver's own that far away is where it
    // is), lost when that takes longer than the loss time-out.
    streams.push_back(Jump(1.0, 1, 119, 0));
    streams.push_back(Jump(5.0, 1, 119, 0));
    streams.push_back(Jump(150.0, 1, 119, 0));
    streams.push_back(Jump(200.0, 3, 117, 0));
    streams.push_back(Jump(1.0, -1, 119, 0));
    streams.push_back(Jump(2.0, -1, 117, 0));
    // Further than a correction change moves it, a receiver that sends on from its new
    // place is not taken back however long it lasts; once it has held there for 3 s its
    // place is taken, on a jump the operator must acknowledge.
    for (const double metres : {20.0, 150.0}) {
        streams.push_back(Jump(metres, -1, 40 + 570, 1, 40 + 600));
        streams.back().faultFrom = 40;
        streams.back().jumped = long(metres);
    }
    streams.push_back(Jump(150.0, -1, 40 + 5970, -1, 40 + 6000));
    streams.back().faultFrom = 40;
    streams.back().jumped = 150;
    // Old positions with fresh times: those of the epochs the console keeps are played
    // again, never taken; older ones (65 s back at 20 Hz) are a jump to a place that holds.
    for (const auto &[length, seconds] : std::vector<std::pair<int, int>> {{216, 60}, {792, 60}, {540, 600}})
        streams.push_back(OldPositionsFreshTimes(length, length + 20, seconds));
    for (const int seconds : {60, 600}) {
        streams.push_back(OldPositionsFreshTimes(1300, 1320, seconds, 50));
        streams.back().jumped = 181;
    }
    for (const bool whole : {true, false})
        streams.push_back(LeapSecond(whole));
    for (const double apart : {0.3, 0.5, 1.0})
        streams.push_back(BesideAtOneHertz(apart));
    // A clock set back as the vehicle begins to reverse, or well into it: a clock step.
    for (const qint64 step : {-60000LL, -52 * 60000LL})
        for (const qint64 into : {100LL, 400LL, 5000LL})
            streams.push_back(StepWhileReversing(into, step, false));
    streams.push_back(StepWhileReversing(100, -60000, true));
    // Noise the receiver's stated accuracy explains, standing and driving.
    for (const qint64 period : {200LL, 100LL, 50LL})
        for (const double sigma : {0.05, 0.2, 0.5})
            for (const double kmh : {0.0, 10.0}) {
                streams.push_back(Noisy(period, sigma, kmh, 2, 1.0));
                streams.push_back(Noisy(period, sigma, kmh, 1, 8.0));
            }
    for (const double kmh : {10.0, 20.0, 40.0})
        streams.push_back(Resent(100, 50, kmh));
    for (const double kmh : {10.0, 20.0})
        streams.push_back(Resent(200, 100, kmh));
    return streams;
}

// The stream is read in the coordinator's thread on a clock of the test's, the loss
// timer's ticks given as the console's time passes between its cycles, so that however
// slowly the test runs, the receiver pauses between its cycles and the timer ticks as on
// the field: every 150 ms from the last epoch on, until the loss. A tick due with a cycle
// comes after it, as the timer reads what waits before it declares.
//
// The stream's time ends with its last cycle, but the console's own loss timer, started by
// its last epoch, ticks on the machine's time once the coordinator's thread serves events
// again: on a starved machine it declares the receiver lost for its silence after the
// stream (a loss "No GPS position came for 450 ms.") before the test has read what the
// stream left. What the console showed at the stream's end is therefore kept in the
// coordinator's thread, right after the last cycle.
class TStreamPlayer : public GPSCoordinatorTest
{
protected:
    struct SPlayed
    {
        std::vector<int> taken;
        // Those taken on a jump the operator has not acknowledged.
        std::vector<int> told;
        std::vector<qint64> lostAt; // ms of the stream's time
        // At the stream's end: the losses emitted, the cause of the last one, the jump
        // still to acknowledge (m, negative for none) and the user log's kept entries.
        int losses = 0;
        QString lossCause;
        double jump = -1.0;
        QVector<SUserLogEntry> log;
    };

    SPlayed Play(const TStream &stream)
    {
        m_Coordinator->SetClock([this] { return m_Now.load(); });
        StartCoordinator();
        SPlayed played;
        InCoordinatorThread([&] {
            qint64 restarted = -1; // ms of the stream's time; -1: the timer stands
            int ticks = 0;
            for (int i = 0; i < stream.cycles; ++i) {
                const bool heldUp = stream.holdUpAt >= 0 && i >= stream.holdUpAt;
                if (i == stream.holdUpAt && restarted >= 0)
                    restarted += stream.holdUp;
                const qint64 now = stream.period * i + (heldUp ? stream.holdUp : 0);
                while (restarted >= 0 && restarted + (ticks + 1) * TGPSCoordinator::LostGPSInterval < now) {
                    ++ticks;
                    m_Now = restarted + ticks * TGPSCoordinator::LostGPSInterval;
                    const int lost = m_LostEmitted;
                    m_Coordinator->OnTimeout();
                    if (m_LostEmitted > lost) {
                        played.lostAt.push_back(m_Now);
                        restarted = -1;
                    }
                }
                m_Now = now;
                const qint32 positions = TGPSInfoProxy().GetUTMPosition().UpdateCount;
                const QByteArray bytes = stream.cycle(i);
                if (bytes.isEmpty())
                    continue;
                SendAndRead(bytes);
                if (TGPSInfoProxy().GetUTMPosition().UpdateCount != positions) {
                    played.taken.push_back(i);
                    if (TGPSInfoProxy().GetUnacknowledgedJump() >= 0.0)
                        played.told.push_back(i);
                    restarted = now;
                    ticks = 0;
                }
            }
            played.losses = m_LostEmitted;
            played.lossCause = TGPSInfoProxy().GetLossCause();
            played.jump = TGPSInfoProxy().GetUnacknowledgedJump();
            played.log = m_Log.GetEntries();
        });
        return played;
    }

    static std::string Listed(const std::vector<int> &cycles)
    {
        std::string text;
        for (const int i : cycles)
            text += std::to_string(i) + ' ';
        return text;
    }

    std::atomic<qint64> m_Now {0};
};

class TGPSCoordinatorClockTest : public TStreamPlayer, public ::testing::WithParamInterface<TStream>
{
};

class TGPSCoordinatorJumpTest : public TStreamPlayer
{
protected:
    TAlarm *JumpAlarm() const
    {
        for (TAlarm *alarm : m_Controller.m_alarmManager->findChildren<TAlarm *>())
            if (alarm->GetParamID() == EParamID(ParameterRegistry::PositionJumpAlarmNumber))
                return alarm;
        return nullptr;
    }
};

} // namespace

TEST_P(TGPSCoordinatorClockTest, EveryCycleThatBringsANewPositionIsAnEpoch)
{
    const TStream &stream = GetParam();
    const SPlayed played = Play(stream);
    if (stream.epochs >= 0)
        EXPECT_EQ(int(played.taken.size()), stream.epochs)
            << "taken: " << Listed(played.taken) << "; " << played.lossCause.toStdString();
    if (stream.losses >= 0) {
        EXPECT_EQ(int(played.lostAt.size()), stream.losses);
        EXPECT_EQ(played.losses, stream.losses);
        EXPECT_EQ(LogCount(played.log, "Lost GPS. Timeout!!!!!!"), stream.losses);
    }
    EXPECT_EQ(played.jump < 0.0 ? -1L : long(std::lround(played.jump)), stream.jumped) << "the jump to acknowledge";
    if (stream.faultFrom < 0)
        return;
    const int until = stream.faultUntil >= 0 ? stream.faultUntil : stream.cycles;
    const qint64 faultAt = stream.period * stream.faultFrom;
    const std::vector<int> fromFault(std::lower_bound(played.taken.begin(), played.taken.end(), stream.faultFrom),
                                     played.taken.end());
    // A loop taken on a jump jumps again as it wraps, lost each time.
    if (stream.jumped >= 0)
        ASSERT_GE(played.lostAt.size(), 1u) << "taken: " << played.taken.size();
    else
        ASSERT_EQ(played.lostAt.size(), 1u) << "taken: " << played.taken.size() << ", from the fault on: " << Listed(fromFault);
    EXPECT_LE(played.lostAt.front() - faultAt, FaultLossTime);
    const auto before = std::lower_bound(played.taken.begin(), played.taken.end(), stream.faultFrom);
    int sent = 0;
    for (int i = 0; i < stream.faultFrom; ++i)
        sent += stream.cycle(i).isEmpty() ? 0 : 1;
    EXPECT_EQ(before - played.taken.begin(), sent) << "a cycle before the fault refused";
    const auto during = std::upper_bound(played.taken.begin(), played.taken.end(),
                                         int(played.lostAt.front() / stream.period));
    const auto untold = std::find_if(during, played.taken.end(), [&](int i) {
        return i < until && !std::binary_search(played.told.begin(), played.told.end(), i);
    });
    if (untold != played.taken.end())
        EXPECT_GE(*untold, until) << "a cycle of the fault taken after the loss, no jump told";
    if (stream.jumped >= 0)
        EXPECT_NE(during, played.taken.end()) << "the new place that held not taken";
    if (until < stream.cycles) {
        ASSERT_NE(during, played.taken.end()) << "the receiver's new data refused";
        EXPECT_LE(*during, until + 1) << "the receiver's new data refused";
    }
    EXPECT_TRUE(played.lossCause.startsWith(QLatin1String("The GPS positions were refused: ")))
        << played.lossCause.toStdString();
    // The log keeps its last entries only: the longest streams' cause is gone.
    if (played.log.size() < TUserLogAccessor::Capacity)
        EXPECT_FALSE(LogMessagesStartingWith(played.log, "GPS position refused: ").isEmpty()) << "no cause logged";
}

INSTANTIATE_TEST_SUITE_P(ReceiverClocks, TGPSCoordinatorClockTest, ::testing::ValuesIn(AllStreams()),
                         [](const ::testing::TestParamInfo<TStream> &info) { return info.param.name; });

// A receiver that jumps 220 m and holds there: its place is taken 3 s on, the operator is
// told the distance, and nothing steers on it until the alarm is acknowledged on the bar.
TEST_F(TGPSCoordinatorJumpTest, ANewPlaceThatHoldsIsTakenOnceTheOperatorAcknowledgesTheJump)
{
    const SPlayed played = Play(Jump(220.0, -1, -1, -1, 40 + 50));
    ASSERT_FALSE(played.taken.empty());
    EXPECT_EQ(played.taken.back(), 40 + 49);
    EXPECT_EQ(played.told.size(), size_t(50 - 30)) << "taken from 3 s after the jump on, each told";
    TAlarm *alarm = JumpAlarm();
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetAlarmDisplayString(), QStringLiteral("GPS position jumped 220 m"));
    EXPECT_GE(LogCount(QStringLiteral("GPS position jumped 220 m")), 1);
    EXPECT_NEAR(TGPSInfoProxy().GetUnacknowledgedJump(), 220.0, 0.5);
    EXPECT_FALSE(TGPSInfoProxy().IsFixSettled()) << "the jumped place steers before it is acknowledged";

    // The bar shows the alarm; its hide button is the operator's acknowledgement.
    ASSERT_EQ(m_Controller.m_alarmManager->GetNextAlarm(), alarm);
    m_Controller.m_alarmManager->OnAlarmHide();
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_LT(TGPSInfoProxy().GetUnacknowledgedJump(), 0.0);
}

// Switched off, the alarm can be acknowledged by no one: the jump is logged, and steering
// is not held off for good.
TEST_F(TGPSCoordinatorJumpTest, AJumpAlarmSwitchedOffHoldsNothingOff)
{
    ConfigManager->SetParam(EParamID(ParameterRegistry::PositionJumpAlarmNumber), false, false);
    const SPlayed played = Play(Jump(220.0, -1, -1, -1, 40 + 50));
    EXPECT_EQ(played.taken.back(), 40 + 49);
    EXPECT_TRUE(played.told.empty());
    EXPECT_EQ(LogCount(QStringLiteral("GPS position jumped 220 m")), 1);
    ASSERT_NE(JumpAlarm(), nullptr);
    EXPECT_FALSE(JumpAlarm()->IsAlarmTriggered());
}
