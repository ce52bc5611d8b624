/*
 * Sets parameters and a GPS speed, calls OnTimeOut by hand as one tick, and reads back what the
 * manager decided. Parameters 6518 and 6519 hold the configured source and its fallback; a tick
 * writes the chosen source to 6517 and the low-speed state to 6520, and the state in turn affects
 * the next tick. The speed is then handed to the logic objects of the feature manager, which the
 * manager finds through the main controller. GPS state and speed bounds are shared by the whole
 * process, so the fixture restores them.
 */
#include "TSpeedManager.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUWheelSensor.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TGPSInfo.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TParamWriteRecorder.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>

// The speed manager over the simulated implement's logic objects: which speed source it
// chooses, the low-speed rule, the fallback alarm and where the speed goes. Speeds km/h;
// the GPS moving bounds are set to 3.6 and 7.2 km/h.
namespace {

constexpr float ManualSpeed = 5.0f;

class TSpeedManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Lower = TGPSInfo::LowerSpeedBound;
        m_Upper = TGPSInfo::UpperSpeedBound;
        // The bounds are in metres per second: 1.0 x 3.6 = 3.6 km/h and 2.0 x 3.6 = 7.2 km/h.
        TGPSInfo::LowerSpeedBound = 1.0f;
        TGPSInfo::UpperSpeedBound = 2.0f;
        Set(6581, true);
        Set(6572, 2);
        Set(6516, ManualSpeed);
        Set(13093, true);
        m_Features = std::make_unique<TFeatureManager>(&m_Config, nullptr, nullptr, nullptr);
        // Creates the wheel sensor, ECU and rate logics that the tests dereference, so it has to
        // run before any of them is asked for.
        m_Features->CreateSimulationLogics();
        m_Controller.m_featureManager = m_Features.get();
        m_Manager = std::make_unique<TSpeedManager>();
        m_Manager->Start();
    }
    void TearDown() override
    {
        // The manager goes first and the controller's pointer is cleared next, so that nothing
        // still points at the feature manager when it is deleted.
        m_Manager.reset();
        m_Controller.m_featureManager = nullptr;
        m_Features.reset();
        TGPSInfoProxy().SetGPSLost(false);
        // Reference data left behind would let the fallback alarm fire in a test that expects none
        // to have arrived yet.
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfo::LowerSpeedBound = m_Lower;
        TGPSInfo::UpperSpeedBound = m_Upper;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    int Get(int id) const { return m_Config.GetParam(EParamID(id)).toInt(); }
    // A missing alarm also reads as not raised, which is why the alarm test first asserts that the
    // alarm exists.
    bool AlarmRaised() { return FallbackAlarm() && FallbackAlarm()->IsAlarmTriggered(); }
    TAlarm *FallbackAlarm()
    {
        for (TAlarm *alarm : m_Controller.m_alarmManager->findChildren<TAlarm *>())
            if (alarm->GetParamID() == EParamID(13093))
                return alarm;
        return nullptr;
    }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    std::unique_ptr<TFeatureManager> m_Features;
    std::unique_ptr<TSpeedManager> m_Manager;
    float m_Lower = 0.0f;
    float m_Upper = 0.0f;
};

TEST_F(TSpeedManagerTest, TheSourceFallsBackWhileGPSIsLostAsConfigured)
{
    // Sources are 0 GPS, 1 wheel sensor, 2 remote and 3 manual; fallback 4 means none. With GPS
    // lost, a wheel factor of 0 rules out the wheel fallback, so the source stays 0 with speed 0,
    // while a factor of 2 gives source 1 at 12 km/h. A wheel sensor configured as the main source
    // is used even with factor 0. Remote is not taken as a fallback.
    const struct
    {
        const char *name;
        int source;
        int fallback;
        bool lost;
        double wheelFactor;
        int chosen;
        float speed;
    } cases[] = {
        {"GPS", 0, 1, false, 2.0, 0, 10.0f},
        {"GPS lost, wheel sensor not calibrated", 0, 1, true, 0.0, 0, 0.0f},
        {"GPS lost, wheel sensor", 0, 1, true, 2.0, 1, 12.0f},
        {"GPS lost, remote", 0, 2, true, 2.0, 0, 0.0f},
        {"GPS lost, manual", 0, 3, true, 2.0, 3, ManualSpeed},
        {"GPS lost, no fallback", 0, 4, true, 2.0, 0, 0.0f},
        {"wheel sensor", 1, 0, true, 0.0, 1, 12.0f},
        {"remote", 2, 0, false, 0.0, 2, 0.0f},
        {"manual", 3, 0, false, 0.0, 3, ManualSpeed},
    };
    m_Features->GetWheelSensor()->SetGroundSpeed(12.0f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A low-speed state left by the previous row could force the manual speed, so each row
        // starts from 0.
        Set(6520, 0);
        Set(6518, c.source);
        Set(6519, c.fallback);
        Set(6497, c.wheelFactor);
        TGPSInfoProxy().SetGPSLost(c.lost);
        // The 10 km/h is passed in even when GPS is lost; it is the false validity flag that makes
        // the GPS speed read 0.
        m_Manager->SetGPSSpeed(10.0f, !c.lost);
        m_Manager->OnTimeOut();
        EXPECT_EQ(Get(6517), c.chosen);
        EXPECT_FLOAT_EQ(m_Manager->GetSpeed(), c.speed);
    }
}

TEST_F(TSpeedManagerTest, TheLowSpeedStateHoldsBetweenTheBoundsAndAHeldStateKeepsTheManualSpeed)
{
    // State 0 is normal, 1 slow and 2 held. At 5 km/h, between 3.6 and 7.2, the state stays as it
    // was. Held forces the manual speed until GPS reaches the upper bound, and 7.2 itself is
    // enough. With the remote source even 8 km/h does not release it, while choosing manual as the
    // source does.
    const struct
    {
        const char *name;
        int source;
        int before;
        float gps;
        int after;
        int chosen;
        float speed;
    } cases[] = {
        {"fast", 0, 1, 8.0f, 0, 0, 8.0f},
        {"slow", 0, 0, 3.0f, 1, 0, 3.0f},
        {"between, was slow", 0, 1, 5.0f, 1, 0, 5.0f},
        {"between, was normal", 0, 0, 5.0f, 0, 0, 5.0f},
        {"between, held", 0, 2, 5.0f, 2, 3, ManualSpeed},
        {"slow, held", 0, 2, 1.0f, 2, 3, ManualSpeed},
        {"upper bound, held", 0, 2, 7.2f, 0, 0, 7.2f},
        {"remote, held", 2, 2, 8.0f, 2, 3, ManualSpeed},
        {"remote, normal", 2, 0, 8.0f, 0, 2, 0.0f},
        {"manual clears the held state", 3, 2, 8.0f, 0, 3, ManualSpeed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Set(6518, c.source);
        Set(6520, c.before);
        m_Manager->SetGPSSpeed(c.gps, true);
        m_Manager->OnTimeOut();
        EXPECT_EQ(Get(6520), c.after);
        // In the rows at 5 km/h the GPS speed equals ManualSpeed, so only the chosen source, 0 or
        // 3, tells the two apart.
        EXPECT_EQ(Get(6517), c.chosen);
        EXPECT_FLOAT_EQ(m_Manager->GetSpeed(), c.speed);
    }
}

TEST_F(TSpeedManagerTest, TheActiveSourceAndStateAreWrittenOnlyWhenTheyChange)
{
    TParamWriteRecorder recorder;
    recorder.Listen(m_Config, EParamID(6517));
    recorder.Listen(m_Config, EParamID(6520));
    Set(6518, 3);
    m_Manager->OnTimeOut();
    m_Manager->OnTimeOut();
    Set(6518, 0);
    m_Manager->SetGPSSpeed(1.0f, true);
    m_Manager->OnTimeOut();
    m_Manager->OnTimeOut();
    // Four ticks leave three writes: the first sets source 3, the third sets source 0 and then
    // state 1, and the second and fourth add nothing. Comparing the whole list also fixes the
    // order, source before state.
    EXPECT_EQ(recorder.writes, (QVector<QPair<int, QVariant>>({{6517, 3}, {6517, 0}, {6520, 1}})));
}

TEST_F(TSpeedManagerTest, TheFallbackAlarmIsRaisedOnlyOnceGPSHadReferenceData)
{
    ASSERT_NE(FallbackAlarm(), nullptr);
    Set(6518, 0);
    Set(6519, 3);
    TGPSInfoProxy().SetGPSLost(true);
    m_Manager->OnTimeOut();
    EXPECT_FALSE(AlarmRaised());
    // A default-constructed record is enough: what counts is that reference data has been received
    // at all, so the same lost GPS now raises the alarm on the next tick.
    TGPSInfoProxy().SetReferenceData(TGPSReferenceData());
    m_Manager->OnTimeOut();
    EXPECT_TRUE(AlarmRaised());
    TGPSInfoProxy().SetGPSLost(false);
    m_Manager->OnTimeOut();
    EXPECT_FALSE(AlarmRaised());
}

TEST_F(TSpeedManagerTest, TheSpeedGoesToEveryBoomAndToTheExtraChannelsWhenThereAreAny)
{
    Set(6518, 3);
    Set(9589, 1);
    m_Manager->OnTimeOut();
    EXPECT_FLOAT_EQ(m_Features->GetECULogic(0)->GetGroundSpeed(), ManualSpeed);
    EXPECT_FLOAT_EQ(m_Features->GetECULogic(1)->GetGroundSpeed(), ManualSpeed);
    ASSERT_NE(m_Features->GetRateLogic(8), nullptr);
    // Rate logic 8 stays at 0 although the booms already have the speed; it is served only from
    // the tick after 9580 is set.
    EXPECT_FLOAT_EQ(m_Features->GetRateLogic(8)->GetGroundSpeed(), 0.0f);
    Set(9580, true);
    m_Manager->OnTimeOut();
    EXPECT_FLOAT_EQ(m_Features->GetRateLogic(8)->GetGroundSpeed(), ManualSpeed);
}

TEST_F(TSpeedManagerTest, TheTicksRunBetweenStartAndStop)
{
    EXPECT_TRUE(m_Manager->IsRunning());
    m_Manager->Stop();
    EXPECT_FALSE(m_Manager->IsRunning());
    // Without a feature manager the speed is chosen all the same.
    m_Controller.m_featureManager = nullptr;
    // The speed then has no logic objects to go to, so this also shows that a tick tolerates a
    // null feature manager.
    m_Manager->Start();
    Set(6518, 3);
    m_Manager->OnTimeOut();
    EXPECT_FLOAT_EQ(m_Manager->GetSpeed(), ManualSpeed);
}

} // namespace
