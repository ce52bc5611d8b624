#include "GPSCoordinatorHarness.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TGPSAPI.h"
#include "TGPSOutputSend.h"
#include "TGlobalVehImplementState.h"
#include "TLocalTime.h"

#include <QDateTime>

#include <atomic>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The receiver interface with a correction fallback the test switches.
class TFallbackReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool IsFallbackActive() override { return fallback; }

    std::atomic<bool> fallback {false};
};

// The receiver interface whose reverse test the test switches.
class TReversingReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool CheckReverse(bool) override { return reverse; }

    std::atomic<bool> reverse {false};
};

class TGPSCoordinatorTest : public GPSCoordinatorTest
{
protected:
    // The receiver tells the direction on every fresh course; the console turns the
    // heading round while reversing.
    void UseReceiverReverse(TReversingReceiver &receiver)
    {
        ConfigManager->SetParam(EParamID(12570), 4, false);
        ConfigManager->SetParam(EParamID(12664), true, false);
        m_Controller.m_gpsAPI = &receiver;
    }
};

} // namespace

TEST_F(TGPSCoordinatorTest, TenEpochsWarmUpThenTheReferenceComesBeforeTheFirstEpochMessage)
{
    StartCoordinator();
    EXPECT_EQ(CoordinatorThreadName(), QByteArray("GPSCoordinator"));
    EXPECT_TRUE(TGPSInfoProxy().IsGPSLost());

    for (int i = 0; i < TGPSCoordinator::WarmUpEpochs; ++i)
        SendEpoch();
    DeliverSignals();
    EXPECT_TRUE(m_Listener.Messages().empty());
    EXPECT_EQ(m_EpochSignals, 0);
    EXPECT_EQ(m_ReferenceSignals, 0);
    EXPECT_FALSE(TGPSInfoProxy().IsGPSLost()) << "acquired at the first complete epoch";
    EXPECT_EQ(LogCount("GPS Aquired"), 1);
    EXPECT_EQ(TGPSInfoProxy().GetGPSDataEx().GGATime, 120001.0) << "published after every block all the same";

    SendEpoch();
    SendEpoch();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Listener.Messages().size() == 3; }));
    EXPECT_EQ(m_Listener.Messages(), (std::vector<std::pair<int, int>> {{1, 2}, {1, 1}, {1, 1}}));
    DeliverSignals();
    EXPECT_EQ(m_ReferenceSignals, 1);
    EXPECT_EQ(m_EpochSignals, 2);

    const TGPSReferenceData reference = TGPSInfoProxy().GetReferenceData();
    EXPECT_TRUE(TGPSInfoProxy().IsReferenceDataReceived());
    EXPECT_DOUBLE_EQ(reference.Latitude, 48 + 7.038 / 60);
    EXPECT_DOUBLE_EQ(reference.Longitude, 11 + 31.0 / 60);
    EXPECT_DOUBLE_EQ(reference.Height, 545.4 + 46.9);
    EXPECT_EQ(reference.GGACount, 11);
    EXPECT_EQ(reference.VTGCount, 11);
    EXPECT_EQ(reference.Zone, 32);
    EXPECT_EQ(LogMessagesStartingWith("1st GPS Position"),
              QStringList {QStringLiteral("1st GPS Position: Eastings:%1 Northings:%2 Zone:32 Latitude:48.11730000 "
                                          "Longitude:11.51666667")
                               .arg(reference.Easting, 0, 'f', 3)
                               .arg(reference.Northing, 0, 'f', 3)});

    // The same position as the reference: the local plane's origin.
    const TGPSUTMPosition position = TGPSInfoProxy().GetUTMPosition();
    EXPECT_NEAR(position.LocalX, 0.0f, 1e-3f);
    EXPECT_NEAR(position.LocalY, 0.0f, 1e-3f);
    EXPECT_EQ(position.UpdateCount, 12);

    // A new reference on request, and no second warm-up.
    m_Coordinator->ResetReference();
    SendEpoch();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Listener.Messages().size() == 5; }));
    EXPECT_EQ(m_Listener.Count(1, 2), 2);
}

TEST_F(TGPSCoordinatorTest, APositionAndItsCourseInTwoBlocksCompleteOneEpoch)
{
    StartCoordinator();
    Send(GGA(NextTime()));
    EXPECT_EQ(LogCount("GPS Aquired"), 0);
    Send(VTG());
    EXPECT_EQ(LogCount("GPS Aquired"), 1);
    EXPECT_FLOAT_EQ(TGPSInfoProxy().GetGPSDataEx().Speed, float(10.2 / 3.6));
    EXPECT_EQ(LogMessagesStartingWith("UpdateVTG"), QStringList {"UpdateVTG: h=54.7 v=10.2"});
}

TEST_F(TGPSCoordinatorTest, TwoTimeOutsKeepTheGPSAndTheThirdDeclaresItLost)
{
    TGPSOutputSend output;
    output.SetEnabled(true);
    m_Controller.m_gpsOutputSend = &output;
    StartCoordinator();

    // The ticks of the loss timer are driven in the coordinator's thread, right after the
    // acquisition's last epoch restarted the count, and all is looked at there, so that no
    // tick of the real timer comes in between: two ticks pass, then the next epoch
    // restarts the count.
    bool runningWithData = false;
    int lossesAfterTwoTicks = -1;
    int lostSignalsAfterTwoTicks = -1;
    bool lostAfterTwoTicks = true;
    InCoordinatorThread([&] {
        ReadAcquisition();
        runningWithData = output.IsRunning();
        m_Coordinator->OnTimeout();
        m_Coordinator->OnTimeout();
        lossesAfterTwoTicks = LogCount("Lost GPS. Timeout!!!!!!");
        lostSignalsAfterTwoTicks = m_LostEmitted;
        lostAfterTwoTicks = TGPSInfoProxy().IsGPSLost();
        SendAndRead(GGA(NextTime()) + VTG("054.7"));
    });
    EXPECT_TRUE(runningWithData) << "started when data flows";
    EXPECT_EQ(lossesAfterTwoTicks, 0);
    EXPECT_EQ(lostSignalsAfterTwoTicks, 0);
    EXPECT_FALSE(lostAfterTwoTicks);

    // The real timer: three of its periods without an epoch.
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_LostSignals >= 1; }, 20000));
    // The signal leaves while the tick still logs the loss and stops the re-output: what
    // the tick did is looked at once the coordinator's thread has finished it.
    bool runningAfterTheLoss = true;
    InCoordinatorThread([&] { runningAfterTheLoss = output.IsRunning(); });
    EXPECT_EQ(m_LostSignals, 1);
    EXPECT_TRUE(TGPSInfoProxy().IsGPSLost());
    EXPECT_EQ(LogCount("Lost GPS. Timeout!!!!!!"), 1);
    EXPECT_FALSE(runningAfterTheLoss) << "re-output stopped with the loss";
    TestSupport::WaitUntil([] { return false; }, 500);
    EXPECT_EQ(m_LostSignals, 1) << "the loss stops the timer";
    m_Controller.m_gpsOutputSend = nullptr;
}

TEST_F(TGPSCoordinatorTest, AnEpochThatArrivedWithTheThirdTimeOutIsNoLoss)
{
    StartCoordinator();
    // The coordinator's thread is held up, as on a busy machine, while the receiver sends
    // its next epoch and the timer's periods pass: on waking, the third tick comes before
    // the queued notice of the bytes.
    int losses = -1;
    int lostSignals = -1;
    bool lost = true;
    bool readWithTheTick = false;
    InCoordinatorThread([&] {
        ReadAcquisition();
        const QByteArray epoch = GGA(NextTime()) + VTG("054.7");
        ASSERT_TRUE(m_Receiver.WriteToMaster(epoch));
        m_Sent += epoch;
        ASSERT_TRUE(m_Receiver.WaitForSlaveInput(epoch.size()));
        for (int tick = 0; tick < 3; ++tick)
            m_Coordinator->OnTimeout();
        losses = LogCount("Lost GPS. Timeout!!!!!!");
        lostSignals = m_LostEmitted;
        lost = TGPSInfoProxy().IsGPSLost();
        readWithTheTick = RawLog().size() == m_Sent.size();
    });
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(lostSignals, 0);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(readWithTheTick);
}

// A receiver that hangs and keeps sending its last cycle, or whose time stands still
// while its positions go on, is lost as a silent one is, at the third tick of the loss
// timer, and stays lost while it goes on so; the first cycle of a later time acquires it
// again. Driven in the coordinator's thread, so that no tick of the real timer comes in
// between.
TEST_F(TGPSCoordinatorTest, AReceiverThatRepeatsItsLastTimeIsLostAsASilentOneIs)
{
    const struct
    {
        const char *name;
        // The frozen receiver's cycle n, after the last real one at time.
        std::function<QByteArray(const QByteArray &time, int n)> cycle;
    } rows[] = {
        {"the last cycle byte for byte", [](const QByteArray &time, int) { return GGA(time) + VTG("054.7"); }},
        {"the time standing still, the position moving",
         [](const QByteArray &time, int n) {
             return GGA(time, QByteArray::number(4807.038 + 0.01 * (n + 1), 'f', 3)) + VTG("054.7");
         }},
    };
    StartCoordinator();
    int losses = 0;
    bool first = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        bool acquired = false;
        int epochsBefore = -1;
        QByteArray last;
        double latitude = 0.0;
        int lostAtTwoTicks = -1;
        int lostAtThree = -1;
        InCoordinatorThread([&] {
            // Acquired, or acquired again by a cycle of a later time after the last row.
            if (std::exchange(first, false))
                ReadAcquisition();
            else
                SendAndRead(GGA(NextTime()) + VTG("054.7"));
            acquired = !TGPSInfoProxy().IsGPSLost();
            m_Listener.Drain();
            epochsBefore = m_Listener.Count(1, 1);
            last = TimeOfDay(m_Time);
            latitude = TGPSInfoProxy().GetGPSDataEx().Latitude;
            for (int tick = 0; tick < 3; ++tick) {
                SendAndRead(row.cycle(last, tick));
                if (tick == 2)
                    lostAtTwoTicks = m_LostEmitted;
                m_Coordinator->OnTimeout();
            }
            lostAtThree = m_LostEmitted;
        });
        EXPECT_TRUE(acquired);
        EXPECT_EQ(LogCount("GPS Aquired"), losses + 1);
        EXPECT_EQ(lostAtTwoTicks, losses);
        EXPECT_EQ(lostAtThree, ++losses) << "the frozen receiver keeps the GPS";
        EXPECT_TRUE(TGPSInfoProxy().IsGPSLost());
        EXPECT_EQ(LogCount("Lost GPS. Timeout!!!!!!"), losses);
        EXPECT_EQ(TGPSInfoProxy().GetGPSDataEx().Latitude, latitude) << "a position of the frozen time is taken";
        // Nothing but the loss itself goes to the queues.
        ASSERT_TRUE(m_Listener.Drain());
        EXPECT_EQ(m_Listener.Count(1, 1), epochsBefore + 1);

        // Still frozen after the loss: nothing is acquired.
        Send(row.cycle(last, 3));
        EXPECT_TRUE(TGPSInfoProxy().IsGPSLost());
        EXPECT_EQ(LogCount("GPS Aquired"), losses);
    }
    InCoordinatorThread([&] { SendAndRead(GGA(NextTime()) + VTG("054.7")); });
    EXPECT_FALSE(TGPSInfoProxy().IsGPSLost()) << "a later time does not acquire the receiver again";
}

// Across midnight the time of day starts again: the first cycle of the new day is a new
// epoch, not a repeat.
TEST_F(TGPSCoordinatorTest, TheCycleAfterMidnightIsANewEpoch)
{
    StartCoordinator();
    m_Time = 86399.95 - 0.1 * (TGPSCoordinator::WarmUpEpochs + 1);
    bool lost = true;
    InCoordinatorThread([&] {
        ReadAcquisition();
        SendAndRead(GGA(NextTime(0.05)) + VTG("054.7"));
        for (int tick = 0; tick < 2; ++tick)
            m_Coordinator->OnTimeout();
        SendAndRead(GGA(NextTime()) + VTG("054.7"));
        m_Coordinator->OnTimeout();
        lost = TGPSInfoProxy().IsGPSLost();
    });
    EXPECT_FALSE(lost);
    EXPECT_EQ(TGPSInfoProxy().GetGPSDataEx().GGATime, 0.15);
    ASSERT_TRUE(m_Listener.Drain());
    EXPECT_EQ(m_Listener.Count(1, 1), 3);
}

TEST_F(TGPSCoordinatorTest, NoFixAfterAcquisitionDeclaresTheLossOnceAndTellsTheQueues)
{
    StartCoordinator();
    Send(GSV("GP", 9, 1) + GSV("GL", 7, 65));
    Acquire();
    // The acquisition's own messages may still be on their way to the listener.
    ASSERT_TRUE(m_Listener.Drain());
    const size_t before = m_Listener.Messages().size();

    Send(GGA(NextTime(), "4807.038", "01131.000", 0) + VTG());
    DeliverSignals();
    EXPECT_EQ(m_LostSignals, 1);
    EXPECT_EQ(LogCount("Lost GPS. Timeout!!!!!!"), 1);
    TGPSInfoProxy gpsInfo;
    EXPECT_TRUE(gpsInfo.IsGPSLost());
    EXPECT_EQ(gpsInfo.GetSpeed(), 0.0f);
    EXPECT_EQ(gpsInfo.GetFixQuality(), 0);
    EXPECT_EQ(gpsInfo.GetAccuracyPercent(), 0);
    EXPECT_EQ(gpsInfo.GetGGAInterval(), 0);
    const TSatelliteTable table = TSatelliteInfoProxy().GetSatelliteTable();
    EXPECT_EQ(table.GPSCount, 0);
    EXPECT_EQ(table.GlonassCount, 0);
    EXPECT_EQ(table.Entries[0].PRN, 1) << "the entries keep their values";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Listener.Messages().size() > before; }));
    EXPECT_EQ(m_Listener.Messages().back(), std::make_pair(1, 1));

    Send(GGA(NextTime(), "4807.038", "01131.000", 0));
    DeliverSignals();
    EXPECT_EQ(m_LostSignals, 1) << "lost already";
}

TEST_F(TGPSCoordinatorTest, AccuracyFromHDOPAndNoneWhileLost)
{
    StartCoordinator();
    Send(GGA(NextTime(), "4807.038", "01131.000", 1, "0.5"));
    EXPECT_EQ(TGPSInfoProxy().GetAccuracyPercent(), 0) << "the first position after a loss";

    Acquire();
    const struct
    {
        QByteArray hdop;
        int accuracy;
    } cases[] = {{"0.9", 100}, {"1.0", 94}, {"2.0", 75}, {"3.99", 1}, {"4.0", 1}, {"9.5", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hdop.constData());
        Send(GGA(NextTime(), "4807.038", "01131.000", 1, c.hdop) + VTG());
        EXPECT_EQ(TGPSInfoProxy().GetAccuracyPercent(), c.accuracy);
        EXPECT_FLOAT_EQ(TSatelliteInfoProxy().GetHDOP(), c.hdop.toFloat());
    }
}

TEST_F(TGPSCoordinatorTest, PositionsWithoutFixOrNearZeroAreRefused)
{
    StartCoordinator();
    // The cycle's status sentences before its GGA, given this GGA's time and the last one's.
    using TStatus = std::function<QByteArray(const QByteArray &time, const QByteArray &previous)>;
    const auto status = [](char rmcStatus, char mode, char fixType, bool previousCycle = false) -> TStatus {
        return [=](const QByteArray &time, const QByteArray &previous) {
            return Sentence("GPRMC," + (previousCycle ? previous : time) + ',' + rmcStatus
                            + ",4807.038,N,01131.000,E,000.0,054.7,190626,,," + mode)
                + Sentence(QByteArray("GPGSA,A,") + fixType + ",04,05,09,12,24,,,,,,,,2.5,1.3,2.1");
        };
    };
    // The GLONASS GGA of this cycle (or of the last one) before the GPS one, naming only
    // its own satellites.
    const auto glonass = [](const char *satellites, bool previousCycle = false) -> TStatus {
        return [=](const QByteArray &time, const QByteArray &previous) {
            return Sentence("GLGGA," + (previousCycle ? previous : time) + ",4807.038,N,01131.000,E,1," + satellites
                            + ",0.9,545.4,M,46.9,M,,");
        };
    };
    const struct
    {
        QByteArray latitude, longitude;
        int fix;
        bool accepted;
        QByteArray satellites = "08";
        int storedFix = fix;
        TStatus before = nullptr;
    } cases[] = {
        {"0000.000001", "00000.000001", 1, false},
        {"", "01131.000", 1, false},
        {"4807.038", "", 1, false},
        {"4807.038", "01131.000", 0, false},
        {"0000.000001", "00012.0", 1, true},
        {"4807.038", "01131.000", 4, true},
        // A fix from no satellites is the receiver holding its last position; dead
        // reckoning needs none, and an empty count is no count.
        {"4807.038", "01131.000", 1, false, "00", 0},
        {"4807.038", "01131.000", 4, false, "00", 0},
        {"4807.038", "01131.000", 6, true, "00"},
        {"4807.038", "01131.000", 1, true, ""},
        // No position is solved from fewer than three satellites.
        {"4807.038", "01131.000", 1, false, "02", 0},
        {"4807.038", "01131.000", 2, false, "1", 0},
        {"4807.038", "01131.000", 1, true, "03"},
        // A receiver that leaves the count at 00 while its RMC and GSA of the cycle report a
        // fix has one; the RMC may come before its GGA or after the one before.
        {"4807.038", "01131.000", 2, true, "00", 2, status('A', 'D', '3')},
        {"4807.038", "01131.000", 1, true, "00", 1, status('A', 'A', '2', true)},
        {"4807.038", "01131.000", 2, false, "00", 0, status('A', 'D', '1')},
        {"4807.038", "01131.000", 2, false, "00", 0, status('V', 'N', '3')},
        {"4807.038", "01131.000", 1, false, "02", 0, status('A', 'D', '3')},
        // The minimum holds for the satellites of the cycle's fix, of all its constellations.
        {"4807.038", "01131.000", 1, true, "01", 1, glonass("02")},
        {"4807.038", "01131.000", 1, false, "01", 0, glonass("01")},
        {"4807.038", "01131.000", 1, false, "02", 0, glonass("05", true)},
    };
    QByteArray previous = TimeOfDay(m_Time);
    for (const auto &c : cases) {
        SCOPED_TRACE((c.latitude + " " + c.longitude + " " + QByteArray::number(c.fix) + " " + c.satellites).constData());
        const QByteArray time = NextTime();
        if (c.before)
            Send(c.before(time, previous));
        previous = time;
        Send(Sentence("GPGGA," + time + ',' + c.latitude + ",N," + c.longitude + ",E," + QByteArray::number(c.fix) + ','
                      + c.satellites + ",0.9,545.4,M,46.9,M,,"));
        EXPECT_EQ(TGPSInfoProxy().GetGPSDataEx().GGATime == time.toDouble(), c.accepted);
        EXPECT_EQ(TGPSInfoProxy().GetFixQuality(), c.storedFix) << "kept whether or not accepted";
    }
    EXPECT_DOUBLE_EQ(TGPSInfoProxy().GetGPSDataEx().Longitude, 11 + 31.0 / 60);
}

TEST_F(TGPSCoordinatorTest, GGAIntervalIsTheTimeBetweenPositionsAcrossMinutesAndMidnight)
{
    StartCoordinator();
    Send(GGA(NextTime()));
    EXPECT_EQ(TGPSInfoProxy().GetGGAInterval(), 5) << "no interval from a single position";
    const struct
    {
        double from, to;
        int interval;
    } cases[] = {
        {45319.0, 45319.2, 200},                  // 12:35:19.00 to 12:35:19.20
        {43199.9, 43200.0, 100},                  // 11:59:59.90 to 12:00:00.00
        {86399.95, 0.05, 100},                    // across midnight
        {3599.9, 3600.0, 100},                    // 00:59:59.90 to 01:00:00.00
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        Send(GGA(NextTime(c.from)));
        Send(GGA(NextTime(c.to)));
        EXPECT_EQ(TGPSInfoProxy().GetGGAInterval(), c.interval);
    }
}

TEST_F(TGPSCoordinatorTest, TheClockIsSetOnceFromTheFirstDateAfter2006)
{
    const int offset = TLocalTime::GetOffset();
    StartCoordinator();
    Send(ZDA("120000.00", 4, 3, 2006));
    EXPECT_EQ(TLocalTime::GetOffset(), offset);
    EXPECT_FALSE(TSatelliteInfoProxy().GetSatelliteSummary().ClockSet);
    Send(ZDA("120000.00", 0, 0, 2008));
    EXPECT_FALSE(TSatelliteInfoProxy().GetSatelliteSummary().ClockSet) << "month 0";
    Send(ZDA("120000.00", 31, 2, 2010) + ZDA("999999999999999", 4, 3, 2010));
    EXPECT_FALSE(TSatelliteInfoProxy().GetSatelliteSummary().ClockSet) << "no such date or time";

    // Receivers write the zone of UTC with its sign.
    Send(ZDA("153000.50", 4, 3, 2007, "+00"));
    EXPECT_TRUE(TSatelliteInfoProxy().GetSatelliteSummary().ClockSet);
    const QDateTime set(QDate(2007, 3, 4), QTime(15, 30, 0), Qt::UTC);
    EXPECT_LE(std::abs(TLocalTime::currentDateTime().toUTC().secsTo(set)), 2);

    Send(ZDA("080000.00", 1, 1, 2020));
    EXPECT_LE(std::abs(TLocalTime::currentDateTime().toUTC().secsTo(set)), 2) << "once per run";
    TLocalTime::SetOffset(offset);
}

// A receiver that sends a GGA per constellation: the fix of the cycle is shown with the
// satellites of them all; the next cycle counts afresh.
TEST_F(TGPSCoordinatorTest, TheSatellitesUsedAreThoseOfAllTheCyclesGGAs)
{
    StartCoordinator();
    const QByteArray time = NextTime();
    Send(GGA(time, "4807.038", "01131.000", 1, "0.9", 8)
         + Sentence("GLGGA," + time + ",4807.038,N,01131.000,E,1,02,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(TSatelliteInfoProxy().GetSatelliteSummary().SatellitesUsed, 10);
    Send(GGA(NextTime(), "4807.038", "01131.000", 1, "0.9", 7));
    EXPECT_EQ(TSatelliteInfoProxy().GetSatelliteSummary().SatellitesUsed, 7);
}

TEST_F(TGPSCoordinatorTest, GlonassSatellitesFollowTheGPSOnesInTheTable)
{
    StartCoordinator();
    Send(GSV("GP", 9, 1) + GSV("GL", 7, 65));
    TSatelliteTable table = TSatelliteInfoProxy().GetSatelliteTable();
    EXPECT_EQ(table.GPSCount, 9);
    EXPECT_EQ(table.GlonassCount, 7);
    EXPECT_EQ(table.Entries[8].PRN, 9);
    EXPECT_EQ(table.Entries[8].SNR, 40);
    EXPECT_EQ(table.Entries[8].Azimuth, 64);
    EXPECT_EQ(table.Entries[9].PRN, 65);
    EXPECT_EQ(table.Entries[15].PRN, 71);
    EXPECT_EQ(table.Entries[16].PRN, 0) << "the tail after the GLONASS list is cleared";

    // More in view than a group can list: the GPS list fills the table alone.
    Send(GSV("GP", 50, 1) + GSV("GL", 7, 65));
    table = TSatelliteInfoProxy().GetSatelliteTable();
    EXPECT_EQ(table.GPSCount, 50);
    EXPECT_EQ(table.GlonassCount, 7);
    EXPECT_EQ(table.Entries[43].PRN, 44);
}

TEST_F(TGPSCoordinatorTest, DriftOffsetsMoveThePositionTowardsTheirDirection)
{
    StartCoordinator();
    Acquire();
    ConfigManager->SetParam(EParamID(12731), 1.5, true);
    ConfigManager->SetParam(EParamID(12732), -2.0, true);
    // The changes reach the coordinator through its own event loop.
    QMetaObject::invokeMethod(m_Coordinator, [] {}, Qt::BlockingQueuedConnection);
    SendEpoch();
    const TGPSUTMPosition position = TGPSInfoProxy().GetUTMPosition();
    EXPECT_NEAR(position.LocalY, -1.5f, 1e-3f) << "north is minus y";
    EXPECT_NEAR(position.LocalX, -2.0f, 1e-3f);
}

TEST_F(TGPSCoordinatorTest, TheFallbackAlarmFollowsTheReceiverWhileItIsSwitchedOn)
{
    TFallbackReceiver receiver;
    m_Controller.m_gpsAPI = &receiver;
    StartCoordinator();
    TAlarm *alarm = nullptr;
    for (TAlarm *held : m_Controller.m_alarmManager->findChildren<TAlarm *>())
        alarm = held->GetParamID() == EParamID(13371) ? held : alarm;
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->m_DisplayName, QStringLiteral("Fallback"));
    EXPECT_EQ(alarm->GetPriority(), 3);
    EXPECT_EQ(alarm->GetAudioType(), 1);
    EXPECT_EQ(int(alarm->m_DiagnosticComponent), 1);
    EXPECT_EQ(alarm->m_TroubleCodeNumber, 30410);
    EXPECT_EQ(int(alarm->m_Severity), 2);

    ConfigManager->SetParam(EParamID(13371), false, false);
    receiver.fallback = true;
    SendEpoch();
    EXPECT_FALSE(alarm->IsAlarmTriggered()) << "switched off";

    ConfigManager->SetParam(EParamID(13371), true, false);
    SendEpoch();
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(m_Codes.IsTroubleCodeActive(EDiagnosticComponent(1), 30410));
    receiver.fallback = false;
    SendEpoch();
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(m_Codes.IsTroubleCodeActive(EDiagnosticComponent(1), 30410));
    m_Controller.m_gpsAPI = nullptr;
}

TEST_F(TGPSCoordinatorTest, QueuesAreRegisteredByNameForWhatTheFlagsAsk)
{
    EXPECT_FALSE(m_Coordinator->RegisterQueue(QStringLiteral("NoSuchQueue"), TGPSCoordinator::EpochQueue));
    EXPECT_FALSE(m_Coordinator->RegisterQueue(m_Listener.Name(), 1));
    EXPECT_TRUE(m_Coordinator->RegisterQueue(m_Listener.Name(), TGPSCoordinator::EpochQueue));
    StartCoordinator();
    Acquire();
    SendEpoch();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Listener.Count(1, 1) == 4; }));
    EXPECT_EQ(m_Listener.Count(1, 2), 1) << "registered twice for epochs, once for the reference";
}

TEST_F(TGPSCoordinatorTest, EveryBlockReadGoesToTheRawDataLog)
{
    StartCoordinator();
    const QByteArray text = "%1%RE%3.7.2\r\n" + GGA(NextTime()) + "garbage without a line end";
    Send(text);
    EXPECT_EQ(RawLog(), text);
}

TEST_F(TGPSCoordinatorTest, TheReverseFlagAndTheTurnedHeadingLastUntilTheNextFreshCourse)
{
    TReversingReceiver receiver;
    UseReceiverReverse(receiver);
    StartCoordinator();
    Acquire();
    const double track = 54.7 * M_PI / 180.0;

    receiver.reverse = true;
    SendEpoch();
    TGPSDataEx epoch = TGPSInfoProxy().GetGPSDataEx();
    ASSERT_TRUE(epoch.Reversing);
    EXPECT_NEAR(epoch.Heading, track + M_PI, 1e-5);

    // Positions without a course do not ask the receiver again.
    receiver.reverse = false;
    for (int i = 0; i < 2; ++i) {
        Send(GGA(NextTime()));
        epoch = TGPSInfoProxy().GetGPSDataEx();
        EXPECT_TRUE(epoch.Reversing);
        EXPECT_NEAR(epoch.Heading, track + M_PI, 1e-5);
    }
    Send(VTG());
    epoch = TGPSInfoProxy().GetGPSDataEx();
    EXPECT_FALSE(epoch.Reversing);
    EXPECT_NEAR(epoch.Heading, track, 1e-5);
    m_Controller.m_gpsAPI = nullptr;
}

TEST_F(TGPSCoordinatorTest, TheImplementStaysRigidForTheEpochAfterAReverse)
{
    // One implement on a hitch 1 m behind the receiver, its tow point 2 m behind that.
    for (const auto &param : {std::make_pair(3, 1.0), {12923, 1.0}, {1, 2.0}, {16383, 3.0}, {12917, 2.0}})
        ConfigManager->SetParam(EParamID(param.first), param.second, false);
    *NavigationSettings = TVehImplementState();
    TReversingReceiver receiver;
    UseReceiverReverse(receiver);
    StartCoordinator();
    Acquire();

    const auto towPoint = [] { return TGlobalVehImplementState().GetTowPointAt(0); };
    // Where the tow point of an implement held rigid, straight behind, lies.
    const auto rigidTowPoint = [] {
        const TGlobalVehImplementState state;
        return state.GetGPSPosition() - 3.0f * state.GetHeadingVector();
    };
    const auto distance = [](const TWorldPoint &a, const TWorldPoint &b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const auto heading = [] { return TGlobalVehImplementState().GetHeadingVector(); };

    receiver.reverse = true;
    SendEpoch();
    const TWorldPoint reversed = heading();
    EXPECT_LT(distance(towPoint(), rigidTowPoint()), 1e-3f) << "rigid while reversing";

    // Driving forward again the vehicle turns round on the map; a trailing implement
    // would swing through the hitch.
    receiver.reverse = false;
    SendEpoch();
    ASSERT_LT(reversed.x * heading().x + reversed.y * heading().y, -0.9f);
    EXPECT_LT(distance(towPoint(), rigidTowPoint()), 1e-3f) << "still rigid on the first epoch forward";

    // A slight turn on the next epoch: the implement trails again.
    SendEpoch(-1.0, "064.7");
    EXPECT_GT(distance(towPoint(), rigidTowPoint()), 0.05f);

    m_Controller.m_gpsAPI = nullptr;
    *NavigationSettings = TVehImplementState();
}
