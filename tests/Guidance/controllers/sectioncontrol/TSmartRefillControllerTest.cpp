/*
 * Checks how the product left in the tank becomes a count of swaths, and how plan, position and
 * count lead to the next swath, a refill suggestion and a limit report. The tests put swath
 * number, implement position and tank contents into shared objects, then call Tick, which returns
 * once the controller has run an update in its worker thread. Swaths are 100 m long, so a range of
 * 150 m reads as 1.5 swaths. Start has to come before a plan is set, and a signal record holds
 * just what is emitted after its creation.
 */
#include "TSmartRefillController.h"

#include "PrescriptionTestSupport.h"
#include "SignalRecord.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

using PrescriptionTest::TRateImplement;

constexpr float SwathLength = 100.0f;

// Swath n runs from (10 n, 100) northwards to (10 n, 0).
TSmartRefillSwathInfo Swath(int n)
{
    return TSmartRefillSwathInfo(TSwathInfo(
        n, {TSegment(TWorldPoint(10.0f * n, SwathLength), TWorldPoint(10.0f * n, 0.0f))}));
}

QVector<TSmartRefillSwathInfo> Swaths(int first, int last)
{
    QVector<TSmartRefillSwathInfo> swaths;
    for (int n = first; n <= last; ++n)
        swaths.append(Swath(n));
    return swaths;
}

// Counter-clockwise with y read upwards, around every swath of 0 to 9.
const std::vector<TWorldPointVector> Region {{TWorldPoint(-5.0f, -5.0f), TWorldPoint(95.0f, -5.0f),
                                              TWorldPoint(95.0f, 105.0f), TWorldPoint(-5.0f, 105.0f)}};

// A controller in a worker thread of its own, over an implement with one rate channel
// applying 100 per hectare across a 10 m boom, so that each unit in the tank covers 10 m.
class TSmartRefillControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Controller.m_featureManager = &m_Implement;
        // With this width 10 m of travel cover 100 square metres, or 0.01 ha, which takes 100 x
        // 0.01 = 1 unit. SetRange divides by 10 for that reason, so a change to width or rate
        // breaks it.
        Set(12, 10.0);
        m_Implement.Logic(0).status.AppliedRate = 100.0f;
        m_Worker.start();
        // QObject::moveToThread has to be called from the thread the object currently belongs to,
        // here the test's. From now on queued calls to the controller run in m_Worker.
        m_Refill.moveToThread(&m_Worker);
    }
    void TearDown() override
    {
        // The worker ends first, since an update still running there could otherwise use the
        // configuration or log after their pointers have become null.
        PrescriptionTest::EndWorker(m_Refill, m_Worker);
        *NavigationSettings = TVehImplementState();
        TGPSInfoProxy().Reset();
        // The swath number outlives the fixture. A number that no test here uses keeps the next
        // test from starting on a swath left over from this one.
        TGuidanceInfoProxy().SetSwathNumber(999);
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    // The product left covers range metres.
    void SetRange(float range) { m_Implement.Logic(0).status.TankContents = range / 10.0f; }
    void At(int swath, const TWorldPoint &implement)
    {
        TGuidanceInfoProxy().SetSwathNumber(swath);
        PrescriptionTest::SetVehicle(implement, 0.0f, 4);
    }
    // Blocks until the slot has returned, so results can be read straight afterwards. Called from
    // the worker itself it would deadlock.
    void Tick() { QMetaObject::invokeMethod(&m_Refill, "UpdateSmartRefill", Qt::BlockingQueuedConnection); }
    // The swaths, then a tick to let the one queued by SetSwaths run.
    void Start(const QVector<TSmartRefillSwathInfo> &swaths)
    {
        m_Refill.SetSwaths(swaths, Region);
        Tick();
    }
    static QVector<float> Counts(const TestSupport::SignalRecord &spy)
    {
        QVector<float> counts;
        for (const QList<QVariant> &signal : spy.Emissions())
            counts.append(signal.at(0).toFloat());
        return counts;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
    TRateImplement m_Implement {1};
    QThread m_Worker;
    TSmartRefillController m_Refill;
};

TEST_F(TSmartRefillControllerTest, ASwathWithLessThanATenthLeftCountsAsDone)
{
    const struct
    {
        float driven;
        float count;
    } cases[] = {
        // Plan [1, 2], 50 m of product: with swath 1 done all of it goes to swath 2.
        {90.1f, 0.5f},
        // 10 m of swath 1 left, then 40 m into swath 2.
        {90.0f, 1.4f},
    };
    for (const auto &c : cases) {
        At(1, TWorldPoint(10.0f, SwathLength));
        SetRange(50.0f);
        Start(Swaths(1, 2));
        // Swath 1 is an end of the list, so the plan is fixed at once and no second swath has to
        // be entered.
        m_Refill.SetFirstSwathForAutoTraversalPlan(1);
        ASSERT_EQ(m_Refill.GetTraversalPlan(), QVector<int>({1, 2}));
        TestSupport::SignalRecord counts(&m_Refill, &TSmartRefillController::RemainingSwathsChanged);
        // A tenth of a swath is 10 m. After 90.1 m there are 9.9 m left, swath 1 is dropped and
        // the count is 50 / 100 = 0.5. After exactly 90.0 m swath 1 still counts as one, and 40 /
        // 100 of swath 2 makes it 1.4.
        At(1, TWorldPoint(10.0f, SwathLength - c.driven));
        Tick();
        ASSERT_FALSE(counts.isEmpty()) << c.driven;
        EXPECT_NEAR(Counts(counts).last(), c.count, 1e-3) << c.driven;
    }
}

TEST_F(TSmartRefillControllerTest, TheCountFollowsThePlanAndTheRange)
{
    Start(Swaths(5, 7));
    m_Refill.SetTraversalPlan({5, 6, 7});
    // The listed swaths add up to 300 m. A range of 250 m gives two whole swaths and half of the
    // third; a range equal to the total already counts as unlimited, for which FLT_MAX stands.
    const struct
    {
        int swath;
        float range;
        float count;
    } cases[] = {
        {5, 250.0f, 2.5f},
        {5, 300.0f, FLT_MAX},
        {5, 1000.0f, FLT_MAX},
        // Not in the plan: counting starts with the plan's first swath.
        {9, 150.0f, 1.5f},
        {6, 150.0f, 1.5f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(m_Refill.ComputeRemainingSwaths(c.swath, c.range), c.count) << c.swath << " " << c.range;

    // A range covering every swath is unlimited even when the plan is shorter.
    m_Refill.SetTraversalPlan({5, 6});
    EXPECT_EQ(m_Refill.ComputeRemainingSwaths(5, 300.0f), FLT_MAX);
    m_Refill.SetTraversalPlan({});
    // The value -1 keeps a missing plan apart from 0 swaths left.
    EXPECT_EQ(m_Refill.ComputeRemainingSwaths(5, 10.0f), -1.0f);

    SetRange(123.0f);
    EXPECT_FLOAT_EQ(m_Refill.ComputeProductRange(), 123.0f);
    // 12.3 units at 200 per hectare last 12.3 x 5 m = 61.5 m, half the range at the applied rate
    // of 100.
    m_Implement.Logic(0).status.SecondRate = 200.0f;
    EXPECT_FLOAT_EQ(m_Refill.ComputeProductRange(), 61.5f) << "the larger rate counts";
    m_Implement.Logic(0).status = SChannelStatus();
    EXPECT_EQ(m_Refill.ComputeProductRange(), FLT_MAX);
}

TEST_F(TSmartRefillControllerTest, TheAutomaticPlanRunsFromTheFirstSwathTowardsTheNextWorked)
{
    // The second swath entered fixes the direction. From 3 into 4 the plan climbs to 6 and goes on
    // at the lowest number; from 3 into 2 it descends to 1 and goes on at the highest. The next
    // swath is the one after the entered one in the plan, 5 or 1.
    const struct
    {
        int entered;
        QVector<int> plan;
        int next;
    } cases[] = {
        {4, {3, 4, 5, 6, 1, 2}, 5},
        {2, {3, 2, 1, 6, 5, 4}, 1},
    };
    for (const auto &c : cases) {
        Start(Swaths(1, 6));
        m_Refill.SetFirstSwathForAutoTraversalPlan(3);
        EXPECT_TRUE(m_Refill.GetTraversalPlan().isEmpty());
        TestSupport::SignalRecord next(&m_Refill, &TSmartRefillController::NextSwathChanged);
        At(3, TWorldPoint(30.0f, 50.0f));
        Tick();
        EXPECT_TRUE(m_Refill.GetTraversalPlan().isEmpty()) << "still on the first swath";
        At(c.entered, TWorldPoint(10.0f * c.entered, 50.0f));
        Tick();
        EXPECT_EQ(m_Refill.GetTraversalPlan(), c.plan) << c.entered;
        ASSERT_FALSE(next.isEmpty());
        EXPECT_EQ(next.last().at(0).toInt(), c.next) << c.entered;
    }

    // From an end swath the plan is there at once.
    TestSupport::SignalRecord next(&m_Refill, &TSmartRefillController::NextSwathChanged);
    // Swaths 1 and 6 leave one direction each. No tick follows, so plan and next swath must be
    // there when the setter returns. The next swath is then the plan's first, though the implement
    // is still on swath 2.
    m_Refill.SetFirstSwathForAutoTraversalPlan(1);
    EXPECT_EQ(m_Refill.GetTraversalPlan(), QVector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(next.last().at(0).toInt(), 1);
    m_Refill.SetFirstSwathForAutoTraversalPlan(6);
    EXPECT_EQ(m_Refill.GetTraversalPlan(), QVector<int>({6, 5, 4, 3, 2, 1}));
}

TEST_F(TSmartRefillControllerTest, SwathNumbersMissingFromTheListAreSkipped)
{
    QVector<TSmartRefillSwathInfo> swaths = Swaths(1, 6);
    // Index 3 holds swath 4, so 1, 2, 3, 5 and 6 remain.
    swaths.removeAt(3);
    At(2, TWorldPoint(30.0f, 50.0f));
    Start(swaths);
    m_Refill.SetFirstSwathForAutoTraversalPlan(2);
    At(3, TWorldPoint(30.0f, 50.0f));
    Tick();
    EXPECT_EQ(m_Refill.GetTraversalPlan(), QVector<int>({2, 3, 5, 6, 1}));
    // Swath 5 is found by its number, not by its place.
    EXPECT_FLOAT_EQ(m_Refill.ComputeRemainingSwaths(3, 150.0f), 1.5f);
    // A plan set by hand may name the missing swath 4. It adds nothing to the count: 100 m of
    // swath 3 and 50 m of swath 5 still make 1.5.
    m_Refill.SetTraversalPlan({3, 4, 5});
    EXPECT_FLOAT_EQ(m_Refill.ComputeRemainingSwaths(3, 150.0f), 1.5f);
}

TEST_F(TSmartRefillControllerTest, ARefillIsSuggestedOnceAtTheChosenEndBelowTwoSwaths)
{
    for (const TSmartRefillHelper::RefillLocation location : {TSmartRefillHelper::OnlyASide, TSmartRefillHelper::Other}) {
        // 5 m from the A end of swath 1, 95 m from its B end.
        At(1, TWorldPoint(10.0f, SwathLength - 5.0f));
        Start(Swaths(1, 3));
        m_Refill.SetTraversalPlan({1, 2, 3});
        m_Refill.SetRefillLocation(location);
        TestSupport::SignalRecord suggest(&m_Refill, &TSmartRefillController::SuggestRefill);
        // Out of 300 m in the plan, 240 m read as 2.4 swaths and 150 m as 1.5. The second tick at
        // 150 m must not raise the suggestion again, and the return to 2.4 withdraws it.
        SetRange(240.0f);
        Tick();
        SetRange(150.0f);
        Tick();
        Tick();
        SetRange(240.0f);
        Tick();
        QVector<bool> raised;
        for (const QList<QVariant> &signal : suggest.Emissions())
            raised.append(signal.at(0).toBool());
        // The controller keeps its state between the two passes. As the first ends on false, the
        // second may or may not report false once more, so both outcomes are accepted.
        if (location == TSmartRefillHelper::OnlyASide)
            EXPECT_EQ(raised, QVector<bool>({false, true, false}));
        else
            EXPECT_TRUE(raised.isEmpty() || raised == QVector<bool>({false})) << raised.size();
    }
}

TEST_F(TSmartRefillControllerTest, TheLimitIsReportedOnceEachWay)
{
    Set(14370, 3);
    At(1, TWorldPoint(10.0f, SwathLength));
    // The first tick not below the limit reports it, whatever its count (here -1, no plan).
    TestSupport::SignalRecord limit(&m_Refill, &TSmartRefillController::BelowLimit);
    Start(Swaths(1, 6));
    m_Refill.SetTraversalPlan({1, 2, 3, 4, 5, 6});
    // These ranges read as 3.2, 2.9, 2.9 and 3.5 swaths against a limit of 3. The changes at 2.9
    // and 3.5 are reported, which makes three with the report from Start.
    for (const float range : {320.0f, 290.0f, 290.0f, 350.0f}) {
        SetRange(range);
        Tick();
    }
    ASSERT_EQ(limit.count(), 3);
    EXPECT_EQ(limit.at(0), QList<QVariant>({false, 3}));
    EXPECT_EQ(limit.at(1), QList<QVariant>({true, 3}));
    EXPECT_EQ(limit.at(2), QList<QVariant>({false, 3}));

    // Without a plan (-1) or with unlimited product the limit is never reached.
    m_Refill.SetTraversalPlan({});
    Tick();
    SetRange(1e6f);
    m_Refill.SetTraversalPlan({1, 2});
    Tick();
    EXPECT_EQ(limit.count(), 3);
}

TEST_F(TSmartRefillControllerTest, WithTheMasterSwitchOffOnlyTheCurrentSwathIsReported)
{
    TBaseECUDeviceLogic device;
    m_Implement.deviceLogic = &device;
    SetRange(50.0f);
    At(1, TWorldPoint(10.0f, SwathLength));
    Start(Swaths(1, 2));
    m_Refill.SetTraversalPlan({1, 2});
    TestSupport::SignalRecord current(&m_Refill, &TSmartRefillController::CurrentSwathChanged);
    TestSupport::SignalRecord counts(&m_Refill, &TSmartRefillController::RemainingSwathsChanged);
    TestSupport::SignalRecord limit(&m_Refill, &TSmartRefillController::BelowLimit);
    At(2, TWorldPoint(20.0f, 10.0f));
    Tick();
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(counts.count(), 0);
    EXPECT_EQ(limit.count(), 0);

    // Nothing was counted while the switch was off.
    device.SetMasterSwitchOn(true);
    Tick();
    ASSERT_EQ(counts.count(), 1);
    // Swath 2 counts with its full 100 m, though the implement was first seen on it at y = 10: 50
    // / 100 = 0.5.
    EXPECT_FLOAT_EQ(counts.at(0).at(0).toFloat(), 0.5f);
    // The implement outlives the local device, so the pointer is cleared before the test returns.
    m_Implement.deviceLogic = nullptr;
}

TEST_F(TSmartRefillControllerTest, ActivationStartsOneTimerInTheControllersThread)
{
    Start(Swaths(1, 2));
    // The position changes without a tick, which leaves the move to swath 1 for the timer to
    // discover.
    At(1, TWorldPoint(10.0f, 50.0f));
    TestSupport::SignalRecord current(&m_Refill, &TSmartRefillController::CurrentSwathChanged);
    TestSupport::SignalRecord deactivated(&m_Refill, &TSmartRefillController::SmartRefillDeactivated);
    m_Refill.SetActive(true);
    EXPECT_TRUE(m_Refill.IsActive());
    EXPECT_TRUE(current.wait(5000)) << "the timer ticks";
    m_Refill.SetActive(true);
    QThread::msleep(400);
    EXPECT_EQ(current.count(), 1) << "a second activation starts nothing again";
    m_Refill.SetActive(false);
    EXPECT_EQ(deactivated.count(), 1);
    EXPECT_FALSE(m_Refill.IsActive());
}

TEST(TSmartRefillHelperTest, RemainingSwathsRead)
{
    // Whole counts are cut, not rounded, so 2.75 reads 2; partial counts show two decimals. A
    // missing plan (-1) and a value that is not a number both give dashes.
    const struct
    {
        float count;
        bool partial;
        QString text;
    } cases[] = {
        {FLT_MAX, false, QString(QChar(0x221E))},
        {-1.0f, true, QStringLiteral("---")},
        {std::nanf(""), false, QStringLiteral("---")},
        {0.5f, false, QStringLiteral("0")},
        {0.5f, true, QStringLiteral("0.50")},
        {2.75f, false, QStringLiteral("2")},
        {1.234f, true, QStringLiteral("1.23")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSmartRefillHelper::FormatRemainingSwaths(c.count, c.partial), c.text) << c.count << c.partial;
}

} // namespace
