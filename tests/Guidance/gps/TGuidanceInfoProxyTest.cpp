/*
 * Checks the guidance values, the engage state and the wayline answers of TGuidanceInfoProxy
 * against a steering link whose replies are plain fields. The fixture owns a controller, and the
 * proxy's questions about steering reach the link through it, so a test sets the link's fields,
 * calls the proxy and compares. Values written through one proxy outlive it. Whatever a test
 * changes must therefore be put back, partly in TearDown and partly at the end of the test itself.
 */
#include "GPSTestSupport.h"
#include "TDisengageAlarm.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr EParamID SteeringSystemParam = EParamID(12910);

class TTestSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    bool ReportsOwnEngageState() const override { return ownEngageState; }
    bool HasPath() const override { return hasPath; }
    bool IsWaylineSynchronized() const override
    {
        // Asked while the proxy holds its mutex.
        heldWhileAsked = !TGuidanceInfoProxy::Mutex.try_lock();
        // A successful try_lock has taken the mutex, so it is given back at once; otherwise the
        // proxy's next lock would wait for ever.
        if (!heldWhileAsked)
            TGuidanceInfoProxy::Mutex.unlock();
        return synchronized;
    }

    bool engaged = false;
    bool ownEngageState = false;
    bool hasPath = false;
    bool synchronized = false;
    // Mutable because the const query above records its finding here.
    mutable std::atomic<bool> heldWhileAsked {false};
};

// The guidance part of the global information object, with a central controller whose
// steering link the test decides; the guidance values are put back afterwards.
class TGuidanceInfoProxyTest : public ::testing::Test
{
protected:
    // The link is detached first, so that the engage inputs are reset without a steering
    // interface, which gives state 0. Swath 999 and error 0 are what the first test expects to
    // find.
    void TearDown() override
    {
        m_Controller.m_steeringAPI = nullptr;
        m_Proxy.SetSteeringEngageInputs(false, false);
        m_Proxy.SetSteeringPatternFlag(false);
        m_Proxy.SetCrossTrackError(0.0f);
        m_Proxy.SetSwathNumber(999);
    }

    void ConnectSteering()
    {
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        m_Controller.m_disengageAlarm = &m_Alarm;
    }

    // Declared first, so that it is built before the controller and destroyed after it.
    ScopedConfigManager m_Config;
    TVerdaController m_Controller;
    TTestSteering m_Steering;
    TDisengageAlarm m_Alarm;
    TGuidanceInfoProxy m_Proxy;
};

} // namespace

// Holds in whatever order the tests run only because the others put these values back.
TEST_F(TGuidanceInfoProxyTest, StartsWithoutSwathAndWithEngagingAllowed)
{
    EXPECT_EQ(m_Proxy.GetSwathNumber(), 999);
    EXPECT_EQ(m_Proxy.GetCrossTrackError(), 0.0f);
    EXPECT_EQ(m_Proxy.GetGuidancePoint(), TWorldPoint(0.0f, 0.0f));
    EXPECT_EQ(m_Proxy.GetSteeringDistanceValue(), 10.0);
    EXPECT_TRUE(m_Proxy.IsEngageAllowed());
    EXPECT_EQ(m_Proxy.GetSteeringEngageState(), 0);
}

TEST_F(TGuidanceInfoProxyTest, StoresWhatTheGuidanceCoordinatorWrites)
{
    m_Proxy.SetCrossTrackError(-0.42f);
    m_Proxy.SetSwathNumber(-3);
    m_Proxy.SetGuidancePoint(TWorldPoint(12.5f, -100.0f));
    m_Proxy.SetSteeringDistanceValue(4.5);
    m_Proxy.SetEngageAllowed(false);
    m_Proxy.SetSpareInteger(7);

    EXPECT_EQ(m_Proxy.GetCrossTrackError(), -0.42f);
    EXPECT_EQ(m_Proxy.GetSwathNumber(), -3);
    EXPECT_EQ(m_Proxy.GetGuidancePoint(), TWorldPoint(12.5f, -100.0f));
    EXPECT_EQ(m_Proxy.GetSteeringDistanceValue(), 4.5);
    EXPECT_FALSE(m_Proxy.IsEngageAllowed());
    EXPECT_EQ(m_Proxy.GetSpareInteger(), 7);
    // TearDown does not cover these four. The checks above do not end the test when they fail, so
    // these lines are reached even then.
    m_Proxy.SetSpareInteger(0);
    m_Proxy.SetEngageAllowed(true);
    m_Proxy.SetSteeringDistanceValue(10.0);
    m_Proxy.SetGuidancePoint(TWorldPoint(0.0f, 0.0f));
}

// Without an interface or a link the state is 0 whatever the inputs say. With both, engaged counts
// 1 and ready counts 2, so the two together give 3. A link that reports its own state gives 4 and
// the inputs no longer matter.
TEST_F(TGuidanceInfoProxyTest, EngageStateFromInputsAndSteeringLink)
{
    struct TCase
    {
        bool steering;
        bool linked;
        bool ownState;
        bool engaged;
        bool ready;
        int state;
    };
    const TCase cases[] = {
        {false, true, false, true, true, 0},  // no steering interface
        {true, false, false, true, true, 0},  // steering not linked
        {true, true, false, false, false, 0},
        {true, true, false, true, false, 1},
        {true, true, false, false, true, 2},
        {true, true, false, true, true, 3},
        {true, true, true, false, false, 4},  // the link reports its own state
        {true, true, true, true, true, 4},
    };
    for (const TCase &c : cases) {
        m_Controller.m_steeringAPI = c.steering ? &m_Steering : nullptr;
        m_Controller.m_steeringLinked = c.linked;
        m_Controller.m_disengageAlarm = &m_Alarm;
        m_Steering.ownEngageState = c.ownState;

        m_Proxy.SetSteeringEngageInputs(c.engaged, c.ready);

        EXPECT_EQ(m_Proxy.GetSteeringEngageState(), c.state)
            << c.steering << c.linked << c.ownState << c.engaged << c.ready;
        // Only state 3 engages the alarm. The rows after it reuse the same alarm, so they also
        // show that it is switched off again, even with both inputs set.
        EXPECT_EQ(m_Alarm.IsEngaged(), c.state == 3);
    }
}

TEST_F(TGuidanceInfoProxyTest, EngageStateWithoutDisengageAlarmIsStillStored)
{
    ConnectSteering();
    m_Controller.m_disengageAlarm = nullptr;
    m_Proxy.SetSteeringEngageInputs(true, true);
    EXPECT_EQ(m_Proxy.GetSteeringEngageState(), 3);
}

// In spite of its name IsSteeringEngaged follows HasPath and the pattern flag, not the link's
// IsEngaged: with a path and the flag it is true, and with engaged steering but no path it is
// false.
TEST_F(TGuidanceInfoProxyTest, TheWaylineIsAvailableOnlyForTheAcceptedPattern)
{
    m_Steering.hasPath = true;
    EXPECT_FALSE(m_Proxy.IsSteeringEngaged()) << "no steering interface";

    ConnectSteering();
    EXPECT_FALSE(m_Proxy.IsSteeringEngaged()) << "pattern not accepted";
    m_Proxy.SetSteeringPatternFlag(true);
    EXPECT_TRUE(m_Proxy.IsSteeringEngaged());
    m_Steering.hasPath = false;
    m_Steering.engaged = true;
    EXPECT_FALSE(m_Proxy.IsSteeringEngaged()) << "engaged steering is no wayline";
}

// With the parameter off the answer is true although the link says it is not synchronized. With it
// on the link decides, and a missing interface counts as not synchronized.
TEST_F(TGuidanceInfoProxyTest, GuidanceSettingValueAsksSteeringOnlyWithSteeringSystem)
{
    ConnectSteering();
    m_Steering.synchronized = false;
    EXPECT_TRUE(m_Proxy.GetGuidanceSettingValue()) << "parameter 12910 off";

    ConfigManager->SetParam(SteeringSystemParam, true, false);
    EXPECT_FALSE(m_Proxy.GetGuidanceSettingValue());
    m_Steering.synchronized = true;
    EXPECT_TRUE(m_Proxy.GetGuidanceSettingValue());
    EXPECT_TRUE(m_Steering.heldWhileAsked);

    m_Controller.m_steeringAPI = nullptr;
    EXPECT_FALSE(m_Proxy.GetGuidanceSettingValue());
}

TEST_F(TGuidanceInfoProxyTest, LockHoldsTheMutexUntilUnlock)
{
    m_Proxy.Lock();
    EXPECT_FALSE(TGuidanceInfoProxy::Mutex.try_lock());
    m_Proxy.Unlock();
    // Fatal on failure, because the unlock below is allowed only if this call took the mutex.
    ASSERT_TRUE(TGuidanceInfoProxy::Mutex.try_lock());
    TGuidanceInfoProxy::Mutex.unlock();
}
