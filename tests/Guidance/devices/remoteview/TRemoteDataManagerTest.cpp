/*
 * Drives TRemoteDataManager through its slots and checks which signals it publishes and with what
 * values. The tests write settings into a TConfigManager or figures into the GPS, guidance and job
 * records, call the matching slot directly and count the emissions with a QSignalSpy. The manager
 * compares with what it published last, so order matters within a test: a case starts from the
 * state the one before left. The records are shared by the whole process, which is why the fixture
 * resets them before each test, and the job record is reached only under its own lock.
 */
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TRemoteDataManager.h"
#include "TSatelliteInfoProxy.h"
#include "TestSupport.h"

#include <QReadLocker>
#include <QSignalSpy>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The configuration store and the shared GPS, guidance and job records as the console
// holds them, reset for each test.
class RemoteDataManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global pointer leads into the fixture, so TearDown clears it before m_Config is
        // destroyed. m_Manager is already constructed at this point, so its constructor cannot
        // have read m_Config through the pointer.
        ConfigManager = &m_Config;
        TGPSInfoProxy().Reset();
        TGPSInfoProxy().ClearReferenceData();
        TGuidanceInfoProxy().SetCrossTrackError(0);
        // 999 means that there is no swath; the swath test expects it to be published as not
        // valid.
        TGuidanceInfoProxy().SetSwathNumber(999);
        // The setters do not stand alone: the caller holds the job's write lock around them, here
        // until the method ends.
        QWriteLocker lock(&JobInfoPtr->GetLock());
        JobInfoPtr->ResetAreas();
        JobInfoPtr->SetBoundaryArea(0);
        JobInfoPtr->SetFuelConsumption(0);
    }
    void TearDown() override { ConfigManager = nullptr; }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    // Gives the manager what it waits for before it publishes job figures: a job name in setting
    // 12700 and GPS reference data. Clearing the name again is enough to silence it.
    void StartJob(float covered, float boundary)
    {
        Set(12700, QStringLiteral("Wheat north"));
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.GGACount = 1;
        TGPSInfoProxy().SetReferenceData(reference);
        QWriteLocker lock(&JobInfoPtr->GetLock());
        JobInfoPtr->SetCoveredArea(0, covered);
        JobInfoPtr->SetBoundaryArea(boundary);
    }

    // The UTM position and the latitude and longitude are set independently and need not describe
    // the same place. The heading goes in as radians and is published in degrees.
    void SetEpoch(double northing, float headingRadians)
    {
        TGPSUTMPosition utm;
        utm.Northing = northing;
        utm.Easting = 612345.5;
        utm.Zone = 31;
        TGPSInfoProxy().SetUTMPosition(utm);
        TGPSDataEx record;
        record.Latitude = 51.5;
        record.Longitude = 4.25;
        record.Heading = headingRadians;
        record.FixQuality = 4;
        TGPSInfoProxy().SetGPSDataEx(record, true);
    }

    TConfigManager m_Config;
    TRemoteDataManager m_Manager;
};

TEST_F(RemoteDataManagerTest, UnitSettingsArePublishedAsTheirBusCodes)
{
    struct SCase
    {
        bool metric;
        bool imperialUS;
        int dryVolume;
        int dryDensity;
        int liquid;
        int units;
        int dryVolumeCode;
        int dryDensityCode;
        int liquidCode;
    };
    // The published system is 0 for metric, 1 for US and 2 for UK units. Settings and codes differ
    // for the dry volume, where 3, 4 and 5 become 6, 7 and 3, while known density and liquid
    // settings keep their number.
    const SCase cases[] = {
        {true, true, 3, 2, 4, 0, 6, 2, 4},   // metric whatever 12743 says; US bushels are code 6
        {false, true, 5, 7, 5, 1, 3, 7, 5},  // gallons are code 3
        {false, false, 4, 0, 0, 2, 7, 0, 0}, // UK bushels are code 7
        {true, false, 10, 8, 6, 0, 2, 0, 0}, // unknown settings: metric defaults
        {false, false, 10, 8, 6, 2, 5, 4, 3}, // unknown settings: imperial defaults
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "dry volume " << c.dryVolume << ", metric " << c.metric);
        Set(12742, c.metric);
        Set(12743, c.imperialUS);
        Set(12758, c.dryVolume);
        Set(12759, c.dryDensity);
        Set(12761, c.liquid);
        // The spy is new for each row but the manager is not, so neighbouring rows must differ in
        // at least one published code or no signal would come.
        QSignalSpy units(&m_Manager, &TRemoteDataManager::UnitsChanged);
        m_Manager.OnUnitsChanged();
        ASSERT_EQ(units.count(), 1);
        EXPECT_EQ(units.at(0).at(0).toInt(), c.units);
        EXPECT_EQ(units.at(0).at(4).toInt(), c.dryVolumeCode);
        EXPECT_EQ(units.at(0).at(5).toInt(), c.dryDensityCode);
        EXPECT_EQ(units.at(0).at(6).toInt(), c.liquidCode);
        EXPECT_EQ(m_Manager.GetUnits(), c.units);
        EXPECT_EQ(m_Manager.GetDryProductVolumeUnits(), c.dryVolumeCode);
        m_Manager.OnUnitsChanged();
        EXPECT_EQ(units.count(), 1) << "unchanged units are not announced again";
    }
    // The short-distance code is kept but travels in no signal.
    Set(12756, 2);
    QSignalSpy units(&m_Manager, &TRemoteDataManager::UnitsChanged);
    m_Manager.OnUnitsChanged();
    EXPECT_EQ(m_Manager.GetShortDistanceUnits(), 2);
    // Only the short-distance setting has changed since the last row, and that alone still sets
    // off one UnitsChanged, although the code is not among its arguments.
    EXPECT_EQ(units.count(), 1);
}

TEST_F(RemoteDataManagerTest, AnEpochPublishesPositionHeadingAndCrossTrackOnlyWhenTheyChange)
{
    struct SCase
    {
        double northing;
        double publishedNorthing;
        bool northern;
    };
    // Northern positions carry 10000000 on top of their northing: 15400000 is published as 5400000
    // with the northern flag, while a plain 5400000 is southern. Both rows publish the same
    // northing, so the second signal depends on the flag alone.
    for (const SCase &c : {SCase {15400000.0, 5400000.0, true}, SCase {5400000.0, 5400000.0, false}}) {
        SCOPED_TRACE(c.northing);
        SetEpoch(c.northing, float(M_PI / 2));
        QSignalSpy position(&m_Manager, &TRemoteDataManager::GPSPositionChanged);
        m_Manager.OnGPSChanged();
        ASSERT_EQ(position.count(), 1);
        EXPECT_DOUBLE_EQ(position.at(0).at(2).toDouble(), c.publishedNorthing);
        EXPECT_EQ(position.at(0).at(3).toBool(), c.northern);
        EXPECT_EQ(position.at(0).at(5).toInt(), 31);
        EXPECT_DOUBLE_EQ(m_Manager.GetGPSLatitudeDegrees(), 51.5);
        // The heading passes through a float, so it is compared with a tolerance.
        EXPECT_NEAR(m_Manager.GetGPSHeadingDegrees(), 90.0, 1e-4);
        m_Manager.OnGPSChanged();
        EXPECT_EQ(position.count(), 1) << "the same epoch again changes nothing";
    }

    struct SCrossTrack
    {
        float guidance;
        double published;
    };
    // The published sign is the opposite of the guidance sign. Expected values are written out
    // because the size may change as well: 0.3 goes out as 0.295, yet 0.003 and 0.004 stay as they
    // are.
    const SCrossTrack crossTracks[] = {{-0.3f, 0.295}, {0.003f, -0.003}, {1.5f, -1.5}, {-0.004f, 0.004}};
    for (const SCrossTrack &c : crossTracks) {
        SCOPED_TRACE(c.guidance);
        TGuidanceInfoProxy().SetCrossTrackError(c.guidance);
        QSignalSpy crossTrack(&m_Manager, &TRemoteDataManager::CrossTrackErrorChanged);
        m_Manager.OnGPSChanged();
        ASSERT_EQ(crossTrack.count(), 1);
        EXPECT_NEAR(crossTrack.at(0).at(0).toDouble(), c.published, 1e-6);
    }
}

TEST_F(RemoteDataManagerTest, SwathFollowsTheGuidanceModeAndKeepsItsNumberWhenThereIsNone)
{
    struct SCase
    {
        int mode;
        int swathNumber;
        int swath;
        bool valid;
    };
    // In order: each case starts from the swath the one before left.
    const SCase cases[] = {
        {1, 3, -3, true},
        {1, 999, -3, false},
        {1, -2, 2, true},
        {5, 7, 2, false}, // controlled traffic without a controlled-traffic manager
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", swath " << c.swathNumber);
        Set(12730, c.mode);
        TGuidanceInfoProxy().SetSwathNumber(c.swathNumber);
        // One signal is expected per row even where the number stays, because the change of
        // validity counts as a change.
        QSignalSpy swath(&m_Manager, &TRemoteDataManager::SwathChanged);
        m_Manager.OnGPSChanged();
        ASSERT_EQ(swath.count(), 1);
        EXPECT_EQ(swath.at(0).at(0).toInt(), c.swath);
        EXPECT_EQ(swath.at(0).at(1).toBool(), c.valid);
        EXPECT_EQ(m_Manager.GetSwath(), c.swath);
        EXPECT_EQ(m_Manager.IsSwathValid(), c.valid);
    }
}

TEST_F(RemoteDataManagerTest, JobFiguresWaitForAJobAndGPSReferenceAndKeepTheLastJobsValues)
{
    // Called before the spies exist, so its own first signals are not counted.
    m_Manager.Initialise();
    QSignalSpy status(&m_Manager, &TRemoteDataManager::JobStatusChanged);
    QSignalSpy boundary(&m_Manager, &TRemoteDataManager::BoundaryAreaChanged);
    {
        QWriteLocker lock(&JobInfoPtr->GetLock());
        JobInfoPtr->SetCoveredArea(0, 800);
        JobInfoPtr->SetBoundaryArea(1200);
    }
    m_Manager.OnBoundaryChanged();
    m_Manager.OnJobStatusChanged();
    EXPECT_EQ(status.count(), 0) << "no job loaded";
    EXPECT_EQ(boundary.count(), 0);

    // Coverage beyond the boundary leaves nothing remaining, never a negative area.
    StartJob(1500, 1200);
    m_Manager.OnBoundaryChanged();
    ASSERT_EQ(boundary.count(), 1);
    EXPECT_DOUBLE_EQ(boundary.at(0).at(0).toDouble(), 1200.0);
    // OnJobStatusChanged() has not been called since the job started: a new boundary changes the
    // remaining area, so the status must follow by itself. It may go out more than once, so the
    // last one is read.
    ASSERT_GE(status.count(), 1);
    const QList<QVariant> last = status.last();
    EXPECT_DOUBLE_EQ(last.at(0).toDouble(), 1500.0);
    // 1200 - 1500 would be -300.
    EXPECT_DOUBLE_EQ(last.at(1).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(m_Manager.GetRemainingArea(), 0.0);

    // Without its name the job counts as closed. The 10 written next must neither be announced nor
    // replace the 1500 of the last job.
    Set(12700, QString());
    {
        QWriteLocker lock(&JobInfoPtr->GetLock());
        JobInfoPtr->SetCoveredArea(0, 10);
    }
    const int before = status.count();
    m_Manager.OnJobStatusChanged();
    EXPECT_EQ(status.count(), before);
    EXPECT_DOUBLE_EQ(m_Manager.GetCoverageArea(), 1500.0);
}

TEST_F(RemoteDataManagerTest, NewFuelConsumptionReachesTheJobBeforeTheStatusGoesOut)
{
    m_Manager.Initialise();
    QStringList order;
    // Starts at a value the job never holds, so a status signal that fails to come shows up.
    double jobValueAtStatus = -1;
    QObject::connect(&m_Manager, &TRemoteDataManager::FuelConsumptionChanged, [&] { order << "consumption"; });
    // The function runs inside the emit and takes the job's read lock. The manager must therefore
    // have released its write lock before it emits, or this would block for good.
    QObject::connect(&m_Manager, &TRemoteDataManager::FuelStatusChanged, [&](double fuel) {
        order << "status";
        QReadLocker lock(&JobInfoPtr->GetLock());
        jobValueAtStatus = JobInfoPtr->GetFuelConsumption();
        EXPECT_DOUBLE_EQ(fuel, 17.5);
    });
    m_Manager.SetFuelConsumption(17.5);
    EXPECT_EQ(order, QStringList({"consumption", "status"}));
    EXPECT_DOUBLE_EQ(jobValueAtStatus, 17.5);
    EXPECT_DOUBLE_EQ(m_Manager.GetFuelConsumption(), 17.5);

    m_Manager.SetFuelConsumption(17.5);
    EXPECT_EQ(order.size(), 2) << "the same consumption again changes nothing";
}

TEST_F(RemoteDataManagerTest, FuelPerHectareWithNothingWorkedIsAnnouncedAtEveryRefresh)
{
    // Kept as the console does it: litres per hectare of no area is not a number, and a
    // number that is not one always counts as changed.
    StartJob(0, 1000);
    m_Manager.Initialise();
    // SetUp left the consumption at 0 and the covered area is 0, and 0 / 0 in floating point is
    // NaN, which compares unequal even to itself.
    ASSERT_TRUE(std::isnan(m_Manager.GetFuelConsumptionPerHa()));
    QSignalSpy fuel(&m_Manager, &TRemoteDataManager::FuelStatusChanged);
    m_Manager.OnJobStatusChanged();
    m_Manager.OnJobStatusChanged();
    EXPECT_EQ(fuel.count(), 2);
    // The first two signals came from the direct calls; the third has to come from the manager's
    // own timer, with no value touched in between.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return fuel.count() >= 3; }, 30000)) << "the 500 ms refresh";
}

TEST_F(RemoteDataManagerTest, SettingsNamesAndFlagsAreAnnouncedOnChangeOnly)
{
    Set(12823, 28);
    Set(12740, 0);
    // These spies are set up before Initialise(), unlike in the job tests, because the signals it
    // sends are themselves checked. Language code 28 and clock offset 0 are starting values and
    // must stay silent, while the client name is news.
    QSignalSpy language(&m_Manager, &TRemoteDataManager::LanguageChanged);
    QSignalSpy dateTime(&m_Manager, &TRemoteDataManager::DateTimeChanged);
    QSignalSpy client(&m_Manager, &TRemoteDataManager::ClientChanged);
    QSignalSpy field(&m_Manager, &TRemoteDataManager::FieldChanged);
    QSignalSpy headland(&m_Manager, &TRemoteDataManager::ApproachingHeadland);
    QSignalSpy usb(&m_Manager, &TRemoteDataManager::USBStoragePresent);
    Set(12713, QStringLiteral("Hollis Farms"));
    m_Manager.Initialise();
    EXPECT_EQ(language.count(), 0) << "the initial language code";
    EXPECT_TRUE(m_Manager.GetLanguage().isEmpty());
    EXPECT_EQ(dateTime.count(), 0) << "no clock offset";
    ASSERT_EQ(client.count(), 1);
    EXPECT_EQ(client.at(0).at(0).toString(), QStringLiteral("Hollis Farms"));
    EXPECT_EQ(field.count(), 0);

    Set(12823, 3);
    m_Manager.OnLanguageChanged();
    m_Manager.OnLanguageChanged();
    EXPECT_EQ(language.count(), 1);
    Set(12740, 3600);
    m_Manager.OnSystemOffsetChanged();
    m_Manager.OnSystemOffsetChanged();
    EXPECT_EQ(dateTime.count(), 1);

    m_Manager.OnEnterHeadland();
    m_Manager.OnEnterHeadland();
    m_Manager.OnLeaveHeadland();
    ASSERT_EQ(headland.count(), 2);
    EXPECT_TRUE(headland.at(0).at(0).toBool());
    EXPECT_FALSE(headland.at(1).at(0).toBool());
    // The present state is read rather than assumed, so the test holds with or without a storage
    // device plugged in. Repeating it must be silent and only the opposite announced.
    const bool present = m_Manager.IsUSBStoragePresent();
    m_Manager.OnUSBPresent(present);
    m_Manager.OnUSBPresent(!present);
    ASSERT_EQ(usb.count(), 1);
    EXPECT_EQ(m_Manager.IsUSBStoragePresent(), !present);
}

TEST_F(RemoteDataManagerTest, PrescriptionChannelsOutsideTheNineAnswerEmpty)
{
    // Valid channels are 0 to 8. The cases take the neighbours on both sides and one far beyond,
    // which must give empty answers instead of an index outside the table.
    for (int channel : {-1, 9, 1000}) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(m_Manager.GetVRCMapType(channel), QString());
        EXPECT_EQ(m_Manager.GetVRCMapUnits(channel), QString());
        EXPECT_EQ(m_Manager.GetVRCMapSetRate(channel), 0.0);
        EXPECT_EQ(m_Manager.GetVRCMapApplicationRate(channel), 0.0);
    }
}

} // namespace
