#include "TASCCoordinator.h"

#include "SectionControlTestSupport.h"
#include "SignalRecord.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBoomSectionEngine.h"
#include "TBoundaryController.h"
#include "TBoundaryInclusionRegionCache.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TGPSInfoProxy.h"
#include "TGPSUTMPosition.h"
#include "TGlobalVehImplementState.h"
#include "THeadlandManager.h"
#include "TSensorIF.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TWorldModel.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace asc_coordinator_test {

using SectionControlTest::Text;

namespace {

constexpr int Booms = 3;
constexpr int Channels = 9;
const TWorldPoint South(0.0f, 1.0f);


// A crop sensor whose next readings the test gives.
class TScriptedSensor : public TSensorIF
{
public:
    int GetSensorKind() const override { return 0; }
    QString GetName() const override { return QStringLiteral("Scripted"); }
    bool IsOnline() const override { return true; }
    int GetValueCount() const override { return 2; }
    QString GetValueNames(int) const override { return QString(); }
    float GetValue(int index) const override { return index == 1 ? reading : 0.0f; }
    quint8 GetValueUnitCode(int) const override { return 0; }

    float reading = 0.0f;
};

// The implement's logic objects as the ECU stand-ins provide them: a section logic per
// boom and a rate logic per channel.
class TSimulatedImplement : public TFeatureManager
{
public:
    TSimulatedImplement() : TFeatureManager(nullptr, nullptr, nullptr, nullptr)
    {
        for (int boom = 0; boom < Booms; ++boom)
            booms[boom] = std::make_unique<TBaseECULogic>(boom);
        for (int channel = 0; channel < Channels; ++channel)
            channels[channel] = std::make_unique<TBaseECURateLogic>(channel);
    }
    TBaseECULogic *GetECULogic(int boom) override
    {
        return boom >= 0 && boom < Booms ? booms[boom].get() : nullptr;
    }
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        return channel >= 0 && channel < Channels ? channels[channel].get() : nullptr;
    }
    QList<int> GetRateChannels(bool) override { return rateChannels; }
    TSensorIF *GetSensor(int index) override { return index == 0 ? sensor : nullptr; }

    std::array<std::unique_ptr<TBaseECULogic>, Booms> booms;
    std::array<std::unique_ptr<TBaseECURateLogic>, Channels> channels;
    QList<int> rateChannels;
    TSensorIF *sensor = nullptr;
};

// A front-steer vehicle at the origin heading south, its implement straight behind
// without offsets; booms of one 2 m section each, automatic section control enabled.
class TASCCoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Controller.m_featureManager = &m_Implement;
        Set(12917, 2);
        Set(3, 1);
        Set(6572, Booms);
        for (int boom = 0; boom < Booms; ++boom) {
            Set(48 + boom, 1);
            m_Config.SetParamIndexed(EParamID(1633), boom, 0, 2.0, false);
            Set(73 + boom, 50);
            Set(79 + boom, 50);
        }
        PlaceVehicle(TWorldPoint(0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_Controller.m_featureManager = nullptr;
        *NavigationSettings = TVehImplementState();
        TGPSInfoProxy gps;
        gps.ClearReferenceData();
        gps.Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    void SetSectionDelays(int boom, float on, float off)
    {
        m_Config.SetParamIndexed(EParamID(4033), boom, 0, on, false);
        m_Config.SetParamIndexed(EParamID(5233), boom, 0, off, false);
    }
    static void PlaceVehicle(const TWorldPoint &position)
    {
        TGlobalVehImplementState global;
        global.UpdatePosition(position, South);
        global.UpdateImplementPosition(South, true, true);
    }
    // Starts the coordinator's thread held up until held is released, as a busy one is
    // while the epochs come in.
    void StartHeld(QSemaphore &held)
    {
        m_Coordinator->start();
        QMetaObject::invokeMethod(m_Coordinator.get(), [&held] { held.acquire(); }, Qt::QueuedConnection);
    }
    // Lets the held thread go on, waits until it has handled what was posted and stops it.
    bool ReleaseAndStop(QSemaphore &held)
    {
        held.release();
        QSemaphore handled;
        QMetaObject::invokeMethod(m_Coordinator.get(), [&handled] { handled.release(); }, Qt::QueuedConnection);
        const bool finished = handled.tryAcquire(1, 60000);
        m_Coordinator->Stop();
        m_Coordinator->wait();
        return finished;
    }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (const TASCCoordinator::TBoomController &record : m_Coordinator->GetBoomControllers())
            order.push_back(record.BoomIndex);
        return order;
    }
    TBaseECULogic &Boom(int boom) { return *m_Implement.booms[boom]; }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    ScopedFixedFeatures m_Features {{0}, {14}};
    TVerdaController m_Controller;
    TSimulatedImplement m_Implement;
    std::unique_ptr<TASCCoordinator> m_Coordinator = std::make_unique<TASCCoordinator>();
};

} // namespace

TEST_F(TASCCoordinatorTest, BoomsAreVisitedByLookAheadTimeAndThePredictorAdvancesBetweenThem)
{
    SetSectionDelays(0, 1.5f, 0.0f);
    SetSectionDelays(1, 0.0f, 0.0f);
    SetSectionDelays(2, 0.8f, 0.0f);
    const struct
    {
        int controllerType;
        bool reversing;
        std::array<float, Booms> ahead;
    } cases[] = {
        {0, false, {3.3f, 0.8f, 1.9f}},
        {2, false, {3.2f, 0.7f, 1.8f}},
        {0, true, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto &c : cases) {
        Set(6565, c.controllerType);
        m_Coordinator->UpdateBoomGeometry();
        EXPECT_EQ(Order(), (std::vector<int> {1, 2, 0}));
        m_Coordinator->UpdateSections(true, 2.0f, c.reversing);
        for (int boom = 0; boom < Booms; ++boom) {
            const TWorldPoint position = m_Coordinator->GetLookAheadState(unsigned(boom)).GetGPSPosition();
            EXPECT_NEAR(position.y, c.ahead[boom], 1e-4f) << "boom " << boom << " type " << c.controllerType;
            EXPECT_NEAR(position.x, 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(m_Coordinator->GetLookAheadState(7).GetGPSPosition(), TWorldPoint(0.0f, 0.0f));
}

// A loaded console's coordinator thread handles an epoch after the receiver has moved on:
// the decision still looks ahead from the vehicle of that epoch, the place its coverage
// and records are made at, not from where the vehicle stands by then.
TEST_F(TASCCoordinatorTest, AnEpochHandledLateLooksAheadFromItsOwnVehicle)
{
    TASCCoordinator &coordinator = *m_Coordinator;
    // The thread is held up while the epoch comes in and the vehicle moves on.
    QSemaphore held;
    StartHeld(held);
    // Standing still, so that the look-ahead is the vehicle itself.
    TGPSDataEx gps;
    gps.FixQuality = 4;
    TGPSInfoProxy().SetGPSDataEx(gps, true);
    PlaceVehicle(TWorldPoint(0.0f, 10.0f));
    coordinator.PostEpoch();
    PlaceVehicle(TWorldPoint(0.0f, 50.0f));
    ASSERT_TRUE(ReleaseAndStop(held));
    for (int boom = 0; boom < Booms; ++boom)
        EXPECT_EQ(coordinator.GetLookAheadState(unsigned(boom)).GetGPSPosition(), TWorldPoint(0.0f, 10.0f))
            << "boom " << boom;
}

// The delays count the time between the epochs as they came, not as a busy thread got to
// them: epochs that waited and are then handled one straight after the other still
// pass a delay that ran out between them.
TEST_F(TASCCoordinatorTest, EpochsHandledLateCountTheTimeBetweenThemAsTheyCame)
{
    // Boom 0's command goes off 0.5 s after the decision.
    SetSectionDelays(0, 0.5f, 0.0f);
    TASCCoordinator &coordinator = *m_Coordinator;
    QSemaphore held;
    StartHeld(held);
    TGPSDataEx gps;
    gps.FixQuality = 4;
    TGPSInfoProxy().SetGPSDataEx(gps, true);
    coordinator.PostEpoch();
    // Reversing: every section is decided off from here on.
    gps.Reversing = true;
    TGPSInfoProxy().SetGPSDataEx(gps, true);
    coordinator.PostEpoch();
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&since] { return since.elapsed() > 600; }, 60000));
    coordinator.PostEpoch();
    ASSERT_TRUE(ReleaseAndStop(held));
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "0");
}

TEST_F(TASCCoordinatorTest, ReversingUnderAutomaticControlSchedulesEverySectionOff)
{
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 2.0f, false);
    // The first decision passes the delays at once: the clock has not run before it.
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "1");
    EXPECT_TRUE(Boom(0).IsAutoControlActive());
    EXPECT_TRUE(Boom(0).IsGPSAvailable());

    QThread::msleep(300);
    m_Coordinator->UpdateSections(true, 2.0f, true);
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "0");
}

TEST_F(TASCCoordinatorTest, OverriddenControlFollowsTheOperatorsSwitches)
{
    Set(9130, true);
    TBoomSectionState switches(1, false);
    Boom(1).SetRequestedSectionStates(switches);
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 2.0f, false);
    EXPECT_FALSE(Boom(0).IsAutoControlActive());
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "1");
    EXPECT_EQ(Text(Boom(1).GetScheduledSectionStates()), "0");
}

TEST_F(TASCCoordinatorTest, WithoutGPSActiveBoomsGoOffAfterTheirDelay)
{
    // The section's command goes off 0.5 s after the decision.
    SetSectionDelays(0, 0.5f, 0.0f);
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 0.0f, false);
    ASSERT_EQ(Text(Boom(0).GetScheduledSectionStates()), "1");

    QElapsedTimer clock;
    clock.start();
    m_Coordinator->UpdateSections(false, 0.0f, false);
    EXPECT_FALSE(Boom(0).IsGPSAvailable());
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "1") << "still within the delay";
    while (Text(Boom(0).GetScheduledSectionStates()) == "1" && clock.elapsed() < 30000) {
        QThread::msleep(20);
        m_Coordinator->UpdateSections(false, 0.0f, false);
    }
    EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), "0");
    EXPECT_GE(clock.elapsed(), 400);
}

TEST_F(TASCCoordinatorTest, ChannelsReachOnlyTheBoomTheyBelongTo)
{
    m_Implement.rateChannels = {0, 3};
    Set(6843 + 0, 2);
    // Boom 5 has no record.
    Set(6843 + 3, 5);
    Set(6942 + 0, 0.2);
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 1.0f, false);
    EXPECT_EQ(m_Coordinator->GetChannelLists()[2], (std::vector<std::uint32_t> {0}));
    EXPECT_EQ(Text(m_Implement.channels[0]->GetChannelSectionStates()), "1");
    EXPECT_EQ(m_Implement.channels[3]->GetChannelSectionStates().Size(), 0u);
    // The channel's delay lengthens its boom's look-ahead.
    EXPECT_FLOAT_EQ(m_Coordinator->GetBoomControllers().back().MainEngine->LookAheadTime(), 0.25f);
    EXPECT_EQ(Order().back(), 2);
}

TEST_F(TASCCoordinatorTest, BoomsOfEqualTimesKeepTheOrderOfTheLastSort)
{
    m_Coordinator->UpdateBoomGeometry();
    EXPECT_EQ(Order(), (std::vector<int> {0, 1, 2}));

    SetSectionDelays(0, 1.0f, 0.0f);
    m_Coordinator->OnConfigManagerChanged(EParamID(4033));
    m_Coordinator->UpdateBoomGeometry();
    EXPECT_EQ(Order(), (std::vector<int> {1, 2, 0}));

    SetSectionDelays(0, 0.0f, 0.0f);
    m_Coordinator->OnConfigManagerChanged(EParamID(5233));
    m_Coordinator->UpdateBoomGeometry();
    EXPECT_EQ(Order(), (std::vector<int> {1, 2, 0}));

    // A changed boom count builds the records afresh, in boom order.
    m_Coordinator->OnConfigManagerChanged(EParamID(6572));
    m_Coordinator->UpdateBoomGeometry();
    EXPECT_EQ(Order(), (std::vector<int> {0, 1, 2}));
}

TEST_F(TASCCoordinatorTest, WithoutAFeatureManagerNothingIsDecided)
{
    m_Controller.m_featureManager = nullptr;
    TestSupport::SignalRecord limited(m_Coordinator.get(), &TASCCoordinator::ManualStateLimited);
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 1.0f, false);
    m_Coordinator->OnNoGPSTimer();
    EXPECT_EQ(limited.count(), 0);
    EXPECT_EQ(Boom(0).GetScheduledSectionStates().Size(), 0u);
}

TEST_F(TASCCoordinatorTest, ADecisionAgainstSwitchedOffRequestsIsReportedAsLimited)
{
    TestSupport::SignalRecord limited(m_Coordinator.get(), &TASCCoordinator::ManualStateLimited);
    Boom(2).SetRequestedSectionStates(TBoomSectionState(1, false));
    m_Coordinator->UpdateBoomGeometry();
    m_Coordinator->UpdateSections(true, 1.0f, false);
    ASSERT_EQ(limited.count(), 1);
    EXPECT_TRUE(limited.at(0).at(0).toBool());
}

namespace {

// The same coordinator on its own thread, fed GPS epochs through the GPS information.
class TASCCoordinatorThreadTest : public TASCCoordinatorTest
{
protected:
    // An epoch of a vehicle standing at the position, heading south.
    static void SetEpoch(const TWorldPoint &position, int fixQuality)
    {
        TGPSInfoProxy gps;
        TGPSUTMPosition local;
        local.LocalX = position.x;
        local.LocalY = position.y;
        gps.SetUTMPosition(local);
        TGPSDataEx record;
        record.Heading = float(M_PI);
        record.FixQuality = fixQuality;
        gps.SetGPSDataEx(record, true);
    }
};

} // namespace

TEST_F(TASCCoordinatorThreadTest, EpochsKeepTheNoGPSDecisionAwayUntilTheyStop)
{
    // Ten ticks of 100 ms; the tick is a coarse timer, which Qt may fire up to 5 % early
    // (a decision 999 ms after the epoch was seen under load).
    constexpr qint64 GraceMs = 950;
    m_Coordinator->start();
    // Epochs without a fix decide nothing, and keep the no-GPS path waiting.
    SetEpoch(TWorldPoint(0.0f, 0.0f), 0);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceEpoch;
    while (clock.elapsed() < 1500) {
        QMetaObject::invokeMethod(m_Coordinator.get(), "OnGPSData", Qt::QueuedConnection);
        sinceEpoch.start();
        QThread::msleep(300);
        // Only a machine that slept past the grace can see a decision already.
        if (Boom(0).GetScheduledSectionStates().Size() != 0u) {
            EXPECT_GE(sinceEpoch.elapsed(), GraceMs) << clock.elapsed();
            break;
        }
    }
    // From the 11th tick after the last epoch the sections are decided without GPS.
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Boom(0).GetScheduledSectionStates().Size() == 1; }));
    EXPECT_GE(sinceEpoch.elapsed(), GraceMs);
    EXPECT_FALSE(Boom(0).IsGPSAvailable());
    m_Coordinator->Stop();
    m_Coordinator->wait();
}

TEST_F(TASCCoordinatorThreadTest, HeadlandCrossingsAreReportedExceptRightAfterAChange)
{
    TBoundaryController boundary(nullptr);
    THeadlandManager *headland = new THeadlandManager(&m_Controller);
    m_Controller.m_headlandManager = headland;
    headland->SetHeadlandEnabled(true);
    Set(14115, 0.0);
    // The work area inside the headland begins 2 m east of the origin; the GPS
    // information takes no step longer than 6 m.
    boundary.GetInclusionRegionCache()->StoreHeadlandPolygons({SectionControlTest::Rectangle(2.0f, -5.0f, 12.0f, 5.0f)});
    TestSupport::SignalRecord entered(m_Coordinator.get(), &TASCCoordinator::EnterHeadland);
    TestSupport::SignalRecord left(m_Coordinator.get(), &TASCCoordinator::LeaveHeadland);

    const struct
    {
        TWorldPoint position;
        bool changeFirst;
        int entered;
        int left;
    } steps[] = {
        {{1.0f, 0.0f}, true, 0, 0},  {{3.0f, 0.0f}, false, 0, 1}, {{1.0f, 0.0f}, false, 1, 1},
        {{3.0f, 0.0f}, true, 1, 1},  {{1.0f, 0.0f}, false, 2, 1},
    };
    for (const auto &s : steps) {
        if (s.changeFirst)
            m_Coordinator->OnHeadlandChanged();
        SetEpoch(s.position, 1);
        m_Coordinator->OnGPSData();
        EXPECT_EQ(entered.count(), s.entered) << s.position.x;
        EXPECT_EQ(left.count(), s.left) << s.position.x;
    }
    m_Controller.m_headlandManager = nullptr;
    delete headland;
}

TEST_F(TASCCoordinatorThreadTest, MissedCropSensorReadingsAreBridgedFiveTimes)
{
    TScriptedSensor sensor;
    m_Implement.sensor = &sensor;
    WorldModel.ClearFieldValueMap();
    SetEpoch(TWorldPoint(10.0f, 10.0f), 1);
    sensor.reading = 4.2f;
    m_Coordinator->OnGPSData();
    sensor.reading = -1.0f;
    // The map takes a value only where the vehicle has moved on by a metre.
    for (int miss = 1; miss <= 5; ++miss) {
        PlaceVehicle(TWorldPoint(0.0f, 2.0f * miss));
        m_Coordinator->OnGPSData();
        EXPECT_FLOAT_EQ(WorldModel.GetFieldValueMinimum(), 4.2f) << miss;
    }
    PlaceVehicle(TWorldPoint(0.0f, 12.0f));
    m_Coordinator->OnGPSData();
    EXPECT_FLOAT_EQ(WorldModel.GetFieldValueMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(WorldModel.GetFieldValueMaximum(), 4.2f);
    m_Implement.sensor = nullptr;
    WorldModel.ClearFieldValueMap();
}

TEST_F(TASCCoordinatorTest, OverlapPercentagesAreHeldBetween3And97)
{
    // Boom 0 gets three 2 m sections; the covered strip reaches over section 0 and the
    // eastern half of section 1.
    Set(48, 3);
    for (int section = 0; section < 3; ++section)
        m_Config.SetParamIndexed(EParamID(1633), 0, section, 2.0, false);
    const auto path = SectionControlTest::CoveredPath({SectionControlTest::Rectangle(0.0f, -10.0f, 10.0f, 10.0f)});
    const SectionControlTest::ScopedBoomPath scope(0, path.get());
    const struct
    {
        int inner;
        const char *sections;
    } cases[] = {{120, "011"}, {0, "001"}};
    for (const auto &c : cases) {
        Set(73, c.inner);
        m_Coordinator = std::make_unique<TASCCoordinator>();
        m_Coordinator->UpdateBoomGeometry();
        m_Coordinator->UpdateSections(true, 0.0f, false);
        EXPECT_EQ(Text(Boom(0).GetScheduledSectionStates()), c.sections) << c.inner;
    }
}

} // namespace asc_coordinator_test
