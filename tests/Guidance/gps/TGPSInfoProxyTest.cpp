#include "GPSTestSupport.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TGeographicPoint.h"
#include "TIdleSteeringLink.h"
#include "TSatelliteInfoProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace gps_info_proxy_test {

namespace {

constexpr float TwoPi = 6.2831855f;

TGPSReferenceData Reference(double latitude, double longitude, double height)
{
    TGPSReferenceData reference;
    reference.Latitude = latitude;
    reference.Longitude = longitude;
    reference.Height = height;
    return reference;
}

// Works on the global information object and leaves it as a fresh console has it.
class TGPSInfoProxyTest : public ::testing::Test
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    static void Restore()
    {
        TGPSInfoProxy proxy;
        proxy.ClearReferenceData();
        proxy.Reset();
        // A reset keeps the last raw position, from which the next fix's step is measured:
        // one fix at the origin, as a fresh console starts from, so that a far position an
        // earlier test left does not drop this test's first fix as a jump.
        TGPSDataEx fix;
        fix.FixQuality = 4;
        proxy.SetUTMPosition(TGPSUTMPosition());
        proxy.SetGPSDataEx(fix, false);
        proxy.Reset();
    }

    GPSStaticsGuard m_Statics;
    ScopedConfigManager m_Config;
    ScopedUserLog m_Log;
    TGPSInfoProxy m_Proxy;
};

} // namespace

TEST_F(TGPSInfoProxyTest, ConversionsRefuseWithoutReferenceAndLeaveOutputsAlone)
{
    const auto expectRefused = [this] {
        TWorldPoint point(12.0f, -34.0f);
        EXPECT_FALSE(m_Proxy.LatLonToWorldPoint(point, -36.7, 144.3));
        EXPECT_EQ(point, TWorldPoint(12.0f, -34.0f));
        double latitude = 1.5;
        double longitude = 2.5;
        EXPECT_FALSE(m_Proxy.WorldPointToLatLon(TWorldPoint(10.0f, 10.0f), latitude, longitude));
        EXPECT_EQ(latitude, 1.5);
        EXPECT_EQ(longitude, 2.5);
    };

    {
        SCOPED_TRACE("before any reference");
        expectRefused();
    }

    m_Proxy.SetReferenceData(Reference(-36.7, 144.3, 210.0));
    ASSERT_TRUE(m_Proxy.IsReferenceDataReceived());
    m_Proxy.ClearReferenceData();
    {
        SCOPED_TRACE("after clearing the reference");
        EXPECT_FALSE(m_Proxy.IsReferenceDataReceived());
        EXPECT_EQ(m_Proxy.GetReferenceData().Latitude, -36.7) << "clearing keeps the record";
        expectRefused();
    }
}

TEST_F(TGPSInfoProxyTest, ConversionsGoThroughTheReferencePoint)
{
    m_Proxy.SetReferenceData(Reference(-36.7, 144.3, 210.0));
    const TGeographicPoint origin = m_Proxy.GetReferencePosition();
    EXPECT_EQ(origin.latitude, -36.7);
    EXPECT_EQ(origin.longitude, 144.3);
    EXPECT_EQ(origin.height, 210.0);

    TWorldPoint point(5.0f, 5.0f);
    ASSERT_TRUE(m_Proxy.LatLonToWorldPoint(point, -36.7, 144.3));
    EXPECT_NEAR(point.x, 0.0f, 1e-3);
    EXPECT_NEAR(point.y, 0.0f, 1e-3);

    // 100 m north of the origin lies at y = -100: y points south.
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(m_Proxy.WorldPointToLatLon(TWorldPoint(0.0f, -100.0f), latitude, longitude));
    EXPECT_GT(latitude, -36.7);
    EXPECT_NEAR(latitude, -36.7 + 100.0 / 111000.0, 1e-5);
    EXPECT_NEAR(longitude, 144.3, 1e-7);

    TWorldPoint back;
    ASSERT_TRUE(m_Proxy.LatLonToWorldPoint(back, latitude, longitude));
    EXPECT_NEAR(back.x, 0.0f, 0.01);
    EXPECT_NEAR(back.y, -100.0f, 0.01);
}

TEST_F(TGPSInfoProxyTest, UpdateRateOfTenHertz)
{
    m_Proxy.SetGPSUpdateRate(10.0f);
    EXPECT_EQ(m_Proxy.GetGPSUpdateRate(), 10.0f);
    EXPECT_FLOAT_EQ(TGPSInfo::MaxDistanceForPoint, 0.6f);
    EXPECT_NEAR(TGPSInfo::StartTurnChangeInTheta, 0.002617994, 1e-9);

    TGPSHeadingTuning tuning;
    m_Proxy.GetHeadingTuning(tuning);
    EXPECT_NEAR(tuning.StartTurnChange, 0.15, 1e-6);
    EXPECT_FLOAT_EQ(tuning.MaxDistanceForPoint, 0.6f);
}

TEST_F(TGPSInfoProxyTest, NormaliseHeadingPairBringsBothWithinHalfATurn)
{
    struct Case
    {
        float a, b;
        float expectedA, expectedB;
    };
    const std::vector<Case> cases = {
        {0.1f, 6.2f, 0.1f, 6.2f - TwoPi},             // the short way round is 0.183, not 6.1
        {6.2f, 0.1f, 6.2f, 0.1f + TwoPi},
        {1.0f, 2.0f, 1.0f, 2.0f},                     // already close: untouched
        {-0.5f, 0.5f, -0.5f + TwoPi, 0.5f + TwoPi},   // negative first into range
        {7.0f, 0.2f, 7.0f - TwoPi, 0.2f},
        {TwoPi, 0.0f, TwoPi, TwoPi},                  // exactly a whole turn stays
        {13.0f, -13.0f, 13.0f - 2 * TwoPi, -13.0f + 2 * TwoPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        float a = c.a;
        float b = c.b;
        TGPSInfoProxy::NormaliseHeadingPair(a, b);
        EXPECT_FLOAT_EQ(a, c.expectedA);
        EXPECT_FLOAT_EQ(b, c.expectedB);
        EXPECT_LE(std::fabs(b - a), 3.1415927f);
    }
}

TEST_F(TGPSInfoProxyTest, NormaliseHeadingPairEndsOnValuesNoTurnCanReduce)
{
    // Adding 2 pi no longer changes a float this large, and never changes infinity.
    float a = 1e30f;
    float b = 0.5f;
    TGPSInfoProxy::NormaliseHeadingPair(a, b);
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, TwoPi);
    EXPECT_LE(std::fabs(b - a), 3.1415927f);

    float infinite = -std::numeric_limits<float>::infinity();
    float other = 1.0f;
    TGPSInfoProxy::NormaliseHeadingPair(infinite, other);
    EXPECT_TRUE(std::isinf(infinite));

    float missing = std::numeric_limits<float>::quiet_NaN();
    other = 1.0f;
    TGPSInfoProxy::NormaliseHeadingPair(other, missing);
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(std::isnan(missing));
}

TEST_F(TGPSInfoProxyTest, UnlockedReadsWorkWhileTheCallerHoldsTheMutex)
{
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = 3.0f;
    record.Heading = 0.5f;
    m_Proxy.SetGPSDataEx(record, true);
    record.Heading = 0.7f;
    m_Proxy.SetGPSDataEx(record, true);

    m_Proxy.Lock();
    bool otherThreadLocked = true;
    std::thread([&otherThreadLocked] {
        otherThreadLocked = TGPSInfoProxy::Mutex.tryLock();
        if (otherThreadLocked)
            TGPSInfoProxy::Mutex.unlock();
    }).join();
    const float last = m_Proxy.GetLastHeading(false);
    const float previous = m_Proxy.GetPreviousHeading(false);
    const bool above = m_Proxy.IsAboveReverseDetectionSpeed(false);
    bool reliable = false;
    const bool moving = m_Proxy.IsMovingWithValidHeading(false, &reliable);
    m_Proxy.Unlock();

    EXPECT_FALSE(otherThreadLocked);
    EXPECT_EQ(last, 0.7f);
    EXPECT_EQ(previous, 0.5f);
    EXPECT_TRUE(above);
    EXPECT_TRUE(moving);
    EXPECT_TRUE(reliable);
    EXPECT_TRUE(TGPSInfoProxy::Mutex.tryLock());
    TGPSInfoProxy::Mutex.unlock();
}

TEST_F(TGPSInfoProxyTest, EveryRecordReadWhileAThreadWritesIsOneWholeWrite)
{
    // The writer stamps every field of each record with its epoch number; a reader
    // that ever sees two numbers in one record has caught a torn copy.
    constexpr int Epochs = 20000;
    constexpr float HeadingStep = 0.0001f;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    constexpr int Readers = 3;
    std::atomic<int> readersStarted{0};

    const auto write = [](int i) {
        TGPSUTMPosition utm;
        utm.LocalX = float(i);
        utm.LocalY = float(-i);
        utm.Northing = 6000000.0 + i;
        utm.Easting = 300000.0 + i;
        utm.UpdateCount = i;
        TGPSDataEx record;
        record.Latitude = -36.0 - i * 1e-6;
        record.Longitude = 144.0 + i * 1e-6;
        record.Height = i;
        record.Altitude = i;
        record.Speed = 2.0f;
        record.GGAInterval = i;
        record.Heading = i * HeadingStep;
        record.FixQuality = 4;
        record.GGATime = i;
        SSatelliteTable table;
        table.GPSCount = i;
        table.GlonassCount = i;
        for (SSatelliteEntry &entry : table.Entries)
            entry = SSatelliteEntry{i, i, i, i};

        TGPSInfoProxy proxy;
        proxy.SetUTMPosition(utm);
        proxy.SetGPSDataEx(record, true);
        TSatelliteInfoProxy().SetSatelliteTable(table);
    };
    // Readers must find a stamped record from their first read on.
    write(0);

    std::thread writer([&] {
        while (readersStarted < Readers)
            std::this_thread::yield();
        for (int i = 1; i <= Epochs; ++i)
            write(i);
        done = true;
    });

    const auto reader = [&] {
        ++readersStarted;
        while (!done) {
            TGPSInfoProxy proxy;
            const TGPSDataEx record = proxy.GetGPSDataEx();
            const int i = record.GGAInterval;
            if (record.GGATime != i || record.Height != i || record.Altitude != i
                || record.Latitude != -36.0 - i * 1e-6 || record.Longitude != 144.0 + i * 1e-6
                || record.Heading != i * HeadingStep)
                ++torn;

            const TGPSUTMPosition utm = proxy.GetUTMPosition();
            const int n = utm.UpdateCount;
            if (utm.LocalX != float(n) || utm.LocalY != float(-n) || utm.Northing != 6000000.0 + n
                || utm.Easting != 300000.0 + n)
                ++torn;

            // Two values of one instant under the caller's lock.
            proxy.Lock();
            const float last = proxy.GetLastHeading(false);
            const float previous = proxy.GetPreviousHeading(false);
            proxy.Unlock();
            if (last != previous && std::lround((last - previous) / HeadingStep) != 1)
                ++torn;

            const SSatelliteTable table = TSatelliteInfoProxy().GetSatelliteTable();
            for (const SSatelliteEntry &entry : table.Entries) {
                if (entry.PRN != table.GPSCount || entry.SNR != table.GPSCount || entry.Elevation != table.GPSCount
                    || entry.Azimuth != table.GlonassCount) {
                    ++torn;
                    break;
                }
            }
            ++reads;
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < Readers; ++i)
        readers.emplace_back(reader);

    writer.join();
    for (std::thread &thread : readers)
        thread.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(TGPSInfoProxy().GetUTMPosition().UpdateCount, Epochs);
}

namespace {

// A steering link that reports a reversed driver's station; asked from inside the
// epoch update, so it must not come back through the GPS proxy.
class TReversedStationSteering : public TIdleSteeringLink
{
public:
    bool IsReverseStationReady() const override
    {
        ++asked;
        return true;
    }

    mutable std::atomic<int> asked {0};
};

} // namespace

TEST_F(TGPSInfoProxyTest, AnEpochThatAsksTheControllerCompletesWhileAnotherThreadReads)
{
    // An integrated steering receiver with reverse detection: each fresh course asks the
    // controller, which asks the receiver interface, whose reverse test reads the GPS
    // information and toggles the controller's direction while the epoch holds the lock.
    ConfigManager->SetParam(EParamID(12570), 2, false);
    ConfigManager->SetParam(EParamID(12664), true, false);
    TVerdaController controller;
    TGPSOtherAPI receiver;
    TReversedStationSteering steering;
    controller.m_gpsAPI = &receiver;
    controller.m_steeringAPI = &steering;

    std::atomic<bool> finished {false};
    std::atomic<bool> stopReading {false};
    std::atomic<int> reads {0};
    std::thread reader([&] {
        while (!stopReading) {
            TGPSInfoProxy proxy;
            proxy.GetGPSDataEx();
            proxy.IsAboveReverseDetectionSpeed();
            proxy.GetHeadingVector();
            ++reads;
        }
    });
    std::thread writer([&] {
        while (reads == 0)
            std::this_thread::yield();
        TGPSInfoProxy proxy;
        TGPSDataEx record;
        record.FixQuality = 4;
        record.Speed = 5.0f;
        for (int i = 0; i < 200; ++i) {
            // A course that turns round every tenth epoch.
            record.Heading = (i / 10) % 2 == 0 ? 0.2f : 3.34f;
            proxy.SetGPSDataEx(record, true);
            record.Reversing = proxy.GetGPSDataEx().Reversing;
            proxy.CheckHeadingAfterFix();
        }
        finished = true;
    });

    if (!TestSupport::WaitUntil([&] { return finished.load(); }, 10000)) {
        // The writer holds the GPS lock for ever; nothing can clean up after it.
        std::fprintf(stderr, "The epoch update deadlocked on the GPS information's lock\n");
        std::_Exit(EXIT_FAILURE);
    }
    writer.join();
    stopReading = true;
    reader.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_GT(steering.asked.load(), 0);
    EXPECT_TRUE(m_Log.Messages().contains(QStringLiteral("IsSoftwareReverseDetected: true")))
        << "the heading turning round toggled the direction";
    controller.m_gpsAPI = nullptr;
    controller.m_steeringAPI = nullptr;
}

} // namespace gps_info_proxy_test
