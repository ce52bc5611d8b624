/*
 * Feeds a job coordinator with GPS epochs and checks the job totals it accumulates and the
 * position it hands to the ISO stack. Epoch publishes the fix and the vehicle state to shared
 * objects and then calls the coordinator's three handlers; the tests read the outcome back through
 * Totals and through the stack's last manual position. Job info, GPS info and the satellite
 * summary outlive a single test, so totals are measured against a baseline taken in SetUp, and
 * TearDown clears the satellites.
 */
#include "CoordinatorTestSupport.h"
#include "Iso_manager.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TGPSDataEx.h"
#include "TGlobalVehImplementState.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobCoordinator.h"
#include "TJobInfo.h"
#include "TLocalTime.h"
#include "TRecordingSteeringLink.h"
#include "TSatelliteInfoProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QDate>
#include <QReadLocker>
#include <QThread>
#include <QTime>
#include <QWriteLocker>

#include <cmath>

namespace job_coordinator_test {

namespace {

const TGeographicPoint Origin(52.0, 5.0, 40.0);
// World y falls towards the north, so an epoch at y = -12 lies 12 m north of one at y = 0.
const TWorldPoint North(0.0f, -1.0f);

// The job coordinator beside the central controller with its ISO manager, fed epochs in
// the order of the base dispatch. The job runs at 18 l/h; totals count from the test's
// start.
class TJobCoordinatorTest : public TCoordinatorEnvironment
{
protected:
    void SetUp() override
    {
        TCoordinatorEnvironment::SetUp();
        SetReference(Origin);
        // The stack object exists while the ISO manager's thread runs.
        m_Iso.start();
        // The thread creates the stack some time after start returns, and the tests dereference
        // Stack() without checking it.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Controller.m_isoManager = &m_Iso;
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetFuelConsumption(18.0);
        }
        // Taken last in SetUp, so amounts already in the shared job info drop out of Totals.
        m_Start = JobTotals();
    }

    void TearDown() override
    {
        // The thread must have ended before the fixture destroys m_Iso.
        m_Iso.Stop();
        m_Iso.wait();
        TSatelliteInfoProxy().SetSatelliteSummary(SSatelliteSummary());
        TCoordinatorEnvironment::TearDown();
    }

    // One epoch of the GPS coordinator with the vehicle at (0, y), driving north.
    void Epoch(float y, int fix = 4)
    {
        TGPSDataEx record;
        record.FixQuality = fix;
        record.Height = 45.5;
        record.Speed = 1.5f;
        // Radians here; the stack is expected to receive the same heading as 90 degrees.
        record.CompassHeading = float(M_PI / 2);
        record.Reversing = m_Reversing;
        // The GPS information keeps the fix; course and reversing are its own reckoning.
        TGPSInfoProxy().SetGPSDataEx(record, true);
        // Vehicle and implement state must be in place before the handlers run, because the
        // distance is checked against the way the implement point has moved.
        TGlobalVehImplementState state;
        state.UpdatePosition(TWorldPoint(0.0f, y), North);
        state.UpdateImplementPosition(North, true, true);
        m_Coordinator.HandleGPSData(record);
        m_Coordinator.HandlePosition(TGPSInfoProxy().GetUTMPosition());
        m_Coordinator.HandleSatelliteSummary(TSatelliteInfoProxy().GetSatelliteSummary());
    }

    static TWorldPoint ImplementPoint() { return TGlobalVehImplementState().GetImplementPoint(); }

    struct STotals
    {
        float distance;
        double fuel;
        qint64 workingTime;
    };

    static STotals JobTotals()
    {
        // One lock spans all three reads, so they belong to the same moment.
        QReadLocker locker(&JobInfoPtr->GetLock());
        return {JobInfoPtr->GetDistanceTravelled(), JobInfoPtr->GetFuelConsumptionTotal(),
                JobInfoPtr->GetElapsedTime()};
    }

    // What the test added.
    STotals Totals() const
    {
        const STotals now = JobTotals();
        return {now.distance - m_Start.distance, now.fuel - m_Start.fuel, now.workingTime - m_Start.workingTime};
    }

    Iso_manager *Stack() const { return m_Iso.GetIsoManager(); }

    TISO_Manager m_Iso;
    TVerdaController m_Controller;
    TJobCoordinator m_Coordinator;
    bool m_Reversing = false;
    STotals m_Start {};
};

} // namespace

TEST_F(TJobCoordinatorTest, WorkedDistanceFuelAndTimeGrowFromTheSecondEpochWithAFix)
{
    // Read before the first epoch, so that the span bounds the working time from above.
    const qint64 before = TLocalTime::getCurrentTime();
    Epoch(0.0f);
    const TWorldPoint first = ImplementPoint();
    // The first epoch has no predecessor to measure from and can only set the baseline.
    EXPECT_EQ(Totals().distance, 0.0f);
    EXPECT_EQ(Totals().fuel, 0.0);

    QThread::msleep(200);
    Epoch(-12.0f);
    const qint64 spanned = TLocalTime::getCurrentTime() - before;
    const STotals totals = Totals();
    EXPECT_FLOAT_EQ(totals.distance, ImplementPoint().DistanceTo(first));
    EXPECT_NEAR(totals.distance, 12.0f, 1e-3f);
    // 18 l/h for the time between the epochs: 0.001 l for 200 ms. A loaded machine may
    // sleep longer, never past the time the two epochs spanned.
    EXPECT_GE(totals.workingTime, 200);
    EXPECT_LE(totals.workingTime, spanned);
    EXPECT_NEAR(totals.fuel, 18.0 * double(totals.workingTime) / 3600000.0, 1e-12);
}

TEST_F(TJobCoordinatorTest, WithTheMasterSwitchOffOnlyTheBaselineMoves)
{
    SetParam(6581, true);
    TFeatureManager features(&m_Config, nullptr, nullptr, nullptr);
    features.CreateSimulationLogics();
    m_Controller.m_featureManager = &features;
    TBaseECUDeviceLogic *sectionControl = features.GetDeviceLogic();
    ASSERT_NE(sectionControl, nullptr);

    Epoch(0.0f);
    QThread::msleep(50);
    // The vehicle moves 30 m with the switch off; distance, fuel and time must all stay at zero.
    Epoch(-30.0f);
    EXPECT_EQ(Totals().distance, 0.0f);
    EXPECT_EQ(Totals().fuel, 0.0);
    EXPECT_EQ(Totals().workingTime, 0);

    // Switched on where the vehicle stands: the time and the way spent off count nothing.
    sectionControl->SetMasterSwitchOn(true);
    // Same place as the epoch before: had the baseline stayed at y = 0, 30 m would be added here.
    Epoch(-30.0f);
    EXPECT_EQ(Totals().distance, 0.0f);
    // Less than the 50 ms slept while off, so that pause cannot have been counted.
    EXPECT_LT(Totals().workingTime, 20);
    Epoch(-35.0f);
    EXPECT_NEAR(Totals().distance, 5.0f, 1e-3f);

    // The feature manager is local to this test while the controller outlives it, so the pointer
    // is taken back first.
    m_Controller.m_featureManager = nullptr;
    features.DeleteSimulationLogics();
}

TEST_F(TJobCoordinatorTest, TheStackGetsTheEpochsPositionOnceTheSatellitesAreKnown)
{
    SSatelliteSummary satellites;
    satellites.SatellitesUsed = 11;
    satellites.PDOP = 1.8f;
    satellites.HDOP = 0.9f;
    TSatelliteInfoProxy().SetSatelliteSummary(satellites);

    Epoch(-100.0f);
    ASSERT_EQ(Stack()->manual_position_count(), 1);
    const Iso::Position position = Stack()->manual_position();
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(TGPSInfoProxy().WorldPointToLatLon(TWorldPoint(0.0f, -100.0f), latitude, longitude));
    EXPECT_DOUBLE_EQ(position.latitude, latitude);
    EXPECT_DOUBLE_EQ(position.longitude, longitude);
    // A check that does not lean on the conversion above: 100 m north is about 0.0009 degrees of
    // latitude, and a flipped y axis would give a value below the origin.
    EXPECT_GT(position.latitude, Origin.latitude + 0.0008);
    // The height of the GPS record, not the 40.0 of the reference point.
    EXPECT_DOUBLE_EQ(position.altitude, 45.5);
    EXPECT_EQ(position.fix_quality, 4);
    EXPECT_DOUBLE_EQ(position.speed, 1.5);
    EXPECT_NEAR(position.heading, 90.0, 1e-4);
    EXPECT_FLOAT_EQ(position.pdop, 1.8f);
    EXPECT_FLOAT_EQ(position.hdop, 0.9f);
    EXPECT_EQ(position.satellites, 11);
    // The date is counted in days since 1 January 1970 and the time in milliseconds since
    // midnight, with 2 s of slack for the run of the test.
    EXPECT_EQ(position.date, QDate(1970, 1, 1).daysTo(TLocalTime::currentDate()));
    EXPECT_NEAR(double(position.time), TLocalTime::currentTime().msecsSinceStartOfDay(), 2000.0);
    EXPECT_EQ(position.pitch, 0.0);
    EXPECT_EQ(position.roll, 0.0);

    // Reversing shows in the sign of the speed: the record still says 1.5, the stack gets -1.5.
    m_Reversing = true;
    Epoch(-99.0f);
    EXPECT_EQ(Stack()->manual_position_count(), 2);
    EXPECT_DOUBLE_EQ(Stack()->manual_position().speed, -1.5);
}

TEST_F(TJobCoordinatorTest, PitchAndRollComeFromTheSteeringController)
{
    TCallLog log;
    TRecordingSteeringLink steering(log);
    // Different signs and sizes, so swapped or negated angles would show.
    steering.pitch = -1.25;
    steering.roll = 2.5;
    m_Controller.m_steeringAPI = &steering;
    Epoch(0.0f);
    EXPECT_EQ(Stack()->manual_position().pitch, -1.25);
    EXPECT_EQ(Stack()->manual_position().roll, 2.5);
    m_Controller.m_steeringAPI = nullptr;
}

TEST_F(TJobCoordinatorTest, ALostFixIsSentAtOnceAndCountsNothing)
{
    Epoch(0.0f);
    Epoch(-5.0f);
    const STotals before = Totals();
    const int sent = Stack()->manual_position_count();

    // 15 m further on but without a fix: the position still goes out, while the totals keep the 5
    // m from before.
    Epoch(-20.0f, 0);
    EXPECT_EQ(Stack()->manual_position_count(), sent + 1);
    EXPECT_EQ(Stack()->manual_position().fix_quality, 0);
    EXPECT_EQ(Totals().distance, before.distance);
    EXPECT_EQ(Totals().fuel, before.fuel);
    EXPECT_EQ(Totals().workingTime, before.workingTime);
}

TEST_F(TJobCoordinatorTest, WithoutAnISOManagerOnlyTheJobTotalsRun)
{
    // The stack itself keeps running, so a count of zero shows that the coordinator sent nothing.
    m_Controller.m_isoManager = nullptr;
    Epoch(0.0f);
    Epoch(-7.0f);
    EXPECT_NEAR(Totals().distance, 7.0f, 1e-3f);
    EXPECT_EQ(Stack()->manual_position_count(), 0);
}

} // namespace job_coordinator_test
