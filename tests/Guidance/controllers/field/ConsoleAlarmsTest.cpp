/*
 * Checks when the console's alarms are raised and cleared, and with which texts. The fixture puts
 * a recording manager into the controller, the alarms under test register themselves there on
 * construction, and each test then changes an alarm's state and compares the calls noted since the
 * last look. The global ConfigManager points at the fixture's own store for the length of a test,
 * so an alarm must be created in the test body, after SetUp.
 */
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TDisengageAlarm.h"
#include "TGPSFirmwareMismatchAlarm.h"
#include "TGPSInfoProxy.h"
#include "TGPSLostAlarm.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records every raise and clear as "+id" or "-id", in order.
class TRecordingAlarmManager : public TAlarmManager
{
public:
    // The id is noted before the base class acts, so a call counts even if it changes nothing;
    // passing it on keeps the alarm's triggered state real.
    void ActivateAlarm(TAlarm *alarm) override
    {
        calls << QStringLiteral("+%1").arg(int(alarm->GetParamID()));
        TAlarmManager::ActivateAlarm(alarm);
    }
    void DeactivateAlarm(TAlarm *alarm) override
    {
        calls << QStringLiteral("-%1").arg(int(alarm->GetParamID()));
        TAlarmManager::DeactivateAlarm(alarm);
    }

    // Empties the list as it hands it over, so each expectation sees only the calls made since the
    // previous one.
    QStringList TakeCalls()
    {
        const QStringList taken = calls;
        calls.clear();
        return taken;
    }

    QStringList calls;
};

class ConsoleAlarmsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // The manager the controller came with is freed first, because its pointer is overwritten
        // below.
        delete m_Controller.m_alarmManager;
        m_Alarms = new TRecordingAlarmManager;
        m_Controller.m_alarmManager = m_Alarms;
    }
    // The store is a member and dies with the fixture after this, so the global must not go on
    // pointing at it.
    void TearDown() override { ConfigManager = nullptr; }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TRecordingAlarmManager *m_Alarms = nullptr;
};

} // namespace

TEST_F(ConsoleAlarmsTest, DisengageAlarmEnablesAndRegistersBothNotices)
{
    // Both parameters start as false, so finding them true afterwards shows that the constructor
    // switched them on.
    m_Config.SetParam(EParamID(13005), false, false);
    m_Config.SetParam(EParamID(13001), false, false);

    TDisengageAlarm alarm;

    EXPECT_TRUE(m_Config.GetParam(EParamID(13005)).toBool());
    EXPECT_TRUE(m_Config.GetParam(EParamID(13001)).toBool());
    const QVector<TAlarm *> registered = m_Alarms->GetRegisteredAlarms();
    ASSERT_EQ(registered.size(), 2);
    EXPECT_EQ(registered[0], alarm.GetDisengagedAlarm());
    EXPECT_EQ(registered[1], alarm.GetEngagedAlarm());
    EXPECT_EQ(alarm.GetDisengagedAlarm()->GetAlarmDisplayString(), QStringLiteral("Steering Disengaged"));
    EXPECT_EQ(alarm.GetEngagedAlarm()->GetAlarmDisplayString(), QStringLiteral("Steering Engaged"));
    EXPECT_EQ(alarm.GetDisengagedAlarm()->GetAlarmSoundType(), ESoundType(5));
    EXPECT_EQ(alarm.GetEngagedAlarm()->GetAlarmSoundType(), ESoundType(6));
    EXPECT_EQ(alarm.GetEngagedAlarm()->m_TroubleCodeNumber, 40001);
    // Registering the notices must not raise either of them.
    EXPECT_TRUE(m_Alarms->calls.isEmpty());
}

TEST_F(ConsoleAlarmsTest, DisengageAlarmFollowsOnlyChangesOfTheEngagedState)
{
    TDisengageAlarm alarm;
    // Only state 3 counts as engaged. Entering it raises 13005 and clears 13001, and leaving it
    // does the reverse; a repeated 3, or a move such as 2 to 1, makes no call. The steps share one
    // alarm, so their order matters.
    const struct
    {
        int state;
        QStringList expected;
    } steps[] = {
        {0, {}},
        {1, {}},
        {2, {}},
        {4, {}},
        {3, {"+13005", "-13001"}},
        {3, {}},
        {2, {"-13005", "+13001"}},
        {1, {}},
        {3, {"+13005", "-13001"}},
        {0, {"-13005", "+13001"}},
    };
    for (const auto &step : steps) {
        alarm.SetState(step.state);
        EXPECT_EQ(m_Alarms->TakeCalls(), step.expected) << "state " << step.state;
        EXPECT_EQ(alarm.IsEngaged(), step.state == 3);
    }
    EXPECT_FALSE(alarm.GetEngagedAlarm()->IsAlarmTriggered());
}

TEST_F(ConsoleAlarmsTest, GPSLostRaisesOnceFromAClearedAlarmAndClearsOnce)
{
    TGPSLostAlarm alarm;
    ASSERT_EQ(m_Alarms->GetRegisteredAlarms().size(), 1);
    TAlarm *gpsLost = m_Alarms->GetRegisteredAlarms().first();
    EXPECT_EQ(gpsLost->GetAlarmDisplayString(), QStringLiteral("GPS Lost"));

    // Clearing an alarm that was never raised makes no call.
    alarm.SetActive(false);
    EXPECT_TRUE(m_Alarms->TakeCalls().isEmpty());
    // The explanation says why the GPS went.
    TGPSInfoProxy().SetLossCause(QStringLiteral("The receiver reports no fix."));
    alarm.SetActive(true);
    alarm.SetActive(true);
    // Two activations give two entries, not four: the first clears and then raises, and the second
    // finds the alarm active already.
    EXPECT_EQ(m_Alarms->TakeCalls(), QStringList({"-13021", "+13021"}));
    EXPECT_EQ(gpsLost->GetAlarmLongString(), QStringLiteral("The receiver reports no fix."));
    TGPSInfoProxy().Reset();
    alarm.SetActive(false);
    alarm.SetActive(false);
    EXPECT_EQ(m_Alarms->TakeCalls(), QStringList({"-13021"}));
}

TEST_F(ConsoleAlarmsTest, AcknowledgedFirmwareAlarmCanBeRaisedAgainWithItsFilledText)
{
    m_Config.SetParam(EParamID(13069), true, false);
    TGPSFirmwareMismatchAlarm *alarm = new TGPSFirmwareMismatchAlarm;
    ASSERT_EQ(m_Alarms->GetRegisteredAlarms(), QVector<TAlarm *>({alarm}));

    // What the event manager does when the receiver reports an old version.
    const auto raise = [&] {
        // The placeholder is filled on the first raise only. On the second the text has no "%1"
        // left and is kept as it is, which the last comparison with the shown text relies on.
        const QString text = alarm->GetAlarmDisplayString();
        if (text.contains(QLatin1String("%1")))
            alarm->SetAlarmDisplayString(text.arg(QStringLiteral("GPS receiver")));
        m_Alarms->ActivateAlarm(alarm);
    };
    raise();
    const QString shown = alarm->GetAlarmDisplayString();
    EXPECT_FALSE(shown.contains(QLatin1String("%1")));
    ASSERT_TRUE(alarm->IsAlarmTriggered());
    alarm->OnAlarmAck();
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    // Acknowledging ends the triggered state without going through DeactivateAlarm, so no "-13069"
    // follows the raise.
    EXPECT_EQ(m_Alarms->TakeCalls(), QStringList({"+13069"})) << "acknowledging is no clearing";

    raise();
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetAlarmDisplayString(), shown);
}
