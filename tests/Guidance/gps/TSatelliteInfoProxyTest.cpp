/*
 * Checks that satellite data written through one proxy object can be read through another, because
 * the proxies share one store and one class-wide mutex. The store outlives the single test, so the
 * proxy tests write before they read, and the check for zeros uses a TSatelliteInfo of its own.
 */
#include "TSatelliteInfo.h"
#include "TSatelliteInfoProxy.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Uses values other than zero, so that a field lost on the way cannot pass for a default. The two
// spare counts are not set here.
SSatelliteSummary SampleSummary()
{
    SSatelliteSummary summary;
    summary.SatellitesUsed = 11;
    summary.CorrectionAge = 7;
    summary.HDOP = 0.9f;
    summary.PDOP = 1.6f;
    summary.VDOP = 1.3f;
    summary.ClockSet = true;
    return summary;
}

// Tries the mutex from a second thread, since what matters is whether others are kept out. A lock
// that was gained is released again, and join() ends the thread before the result is read.
bool OtherThreadCanLock()
{
    bool locked = false;
    std::thread([&locked] {
        locked = TSatelliteInfoProxy::Mutex.tryLock();
        if (locked)
            TSatelliteInfoProxy::Mutex.unlock();
    }).join();
    return locked;
}

} // namespace

TEST(TSatelliteInfoTest, FreshPartReadsZeroEverywhere)
{
    const TSatelliteInfo info;
    const SSatelliteSummary summary = info.GetSatelliteSummary();
    EXPECT_EQ(summary.SatellitesUsed, 0);
    EXPECT_EQ(summary.SpareCount1, 0);
    EXPECT_EQ(summary.SpareCount2, 0);
    EXPECT_EQ(summary.CorrectionAge, 0);
    EXPECT_EQ(summary.HDOP, 0.0f);
    EXPECT_EQ(summary.PDOP, 0.0f);
    EXPECT_EQ(summary.VDOP, 0.0f);
    EXPECT_FALSE(summary.ClockSet);

    const SSatelliteTable table = info.GetSatelliteTable();
    EXPECT_EQ(table.GPSCount, 0);
    EXPECT_EQ(table.GlonassCount, 0);
    // Covers all the entries, not just those within the counts, which are 0 here.
    for (const SSatelliteEntry &entry : table.Entries) {
        EXPECT_EQ(entry.PRN, 0);
        EXPECT_EQ(entry.SNR, 0);
        EXPECT_EQ(entry.Elevation, 0);
        EXPECT_EQ(entry.Azimuth, 0);
    }
}

TEST(TSatelliteInfoProxyTest, SummaryTravelsWholeIncludingTheClockFlag)
{
    TSatelliteInfoProxy proxy;
    proxy.SetSatelliteSummary(SampleSummary());

    // A new temporary proxy does the reading, so the values cannot come from the object that wrote
    // them. The floats are copied, not calculated, so comparing them exactly is sound.
    const SSatelliteSummary read = TSatelliteInfoProxy().GetSatelliteSummary();
    EXPECT_EQ(read.SatellitesUsed, 11);
    EXPECT_EQ(read.CorrectionAge, 7);
    EXPECT_EQ(read.HDOP, 0.9f);
    EXPECT_EQ(read.PDOP, 1.6f);
    EXPECT_EQ(read.VDOP, 1.3f);
    EXPECT_TRUE(read.ClockSet);
}

TEST(TSatelliteInfoProxyTest, FieldAccessorsReachTheStoredSummary)
{
    TSatelliteInfoProxy proxy;
    proxy.SetSatelliteSummary(SampleSummary());

    // Each integer setter gets a different number, and so does each float setter, so two accessors
    // that reach the same field would show up.
    proxy.SetSatellitesUsed(4);
    proxy.SetSpareCount1(1);
    proxy.SetSpareCount2(2);
    proxy.SetCorrectionAge(12);
    proxy.SetHDOP(2.5f);
    proxy.SetPDOP(3.5f);
    proxy.SetVDOP(4.5f);

    const SSatelliteSummary summary = proxy.GetSatelliteSummary();
    EXPECT_EQ(summary.SatellitesUsed, 4);
    EXPECT_EQ(summary.SpareCount1, 1);
    EXPECT_EQ(summary.SpareCount2, 2);
    EXPECT_EQ(summary.CorrectionAge, 12);
    EXPECT_EQ(summary.HDOP, 2.5f);
    EXPECT_EQ(summary.PDOP, 3.5f);
    EXPECT_EQ(summary.VDOP, 4.5f);
    EXPECT_TRUE(summary.ClockSet) << "a field write must not disturb the rest of the summary";

    EXPECT_EQ(proxy.GetSatellitesUsed(), 4);
    EXPECT_EQ(proxy.GetSpareCount1(), 1);
    EXPECT_EQ(proxy.GetSpareCount2(), 2);
    EXPECT_EQ(proxy.GetCorrectionAge(), 12);
    EXPECT_EQ(proxy.GetHDOP(), 2.5f);
    EXPECT_EQ(proxy.GetPDOP(), 3.5f);
    EXPECT_EQ(proxy.GetVDOP(), 4.5f);
}

TEST(TSatelliteInfoProxyTest, CountsBeyondTheEntriesAreKeptAsReported)
{
    // Reports 30 + 20 = 50 satellites for 44 entries; the counts must not be cut to fit. The entry
    // at index 43 gets PRN 44, SNR 83, elevation 53 and azimuth 143.
    SSatelliteTable table;
    table.GPSCount = 30;
    table.GlonassCount = 20;
    for (int i = 0; i < SSatelliteTable::MaxEntries; ++i)
        table.Entries[i] = SSatelliteEntry{i + 1, 40 + i, 10 + i, 100 + i};

    TSatelliteInfoProxy().SetSatelliteTable(table);
    const SSatelliteTable read = TSatelliteInfoProxy().GetSatelliteTable();

    EXPECT_EQ(read.GPSCount, 30);
    EXPECT_EQ(read.GlonassCount, 20);
    // Checked with ASSERT because index 43 is read next.
    ASSERT_EQ(read.Entries.size(), 44u);
    const SSatelliteEntry &last = read.Entries[43];
    EXPECT_EQ(last.PRN, 44);
    EXPECT_EQ(last.SNR, 83);
    EXPECT_EQ(last.Elevation, 53);
    EXPECT_EQ(last.Azimuth, 143);
}

TEST(TSatelliteInfoProxyTest, LockHoldsTheClassMutexUntilUnlock)
{
    TSatelliteInfoProxy proxy;
    proxy.Lock();
    EXPECT_FALSE(OtherThreadCanLock());
    proxy.Unlock();
    EXPECT_TRUE(OtherThreadCanLock());
}
