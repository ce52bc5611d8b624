/*
 * Checks how the alarm manager keeps an alarm's triggered state, its entry in the trouble-code
 * registry and the user log in step. The fixture publishes a log and a registry through global
 * pointers, and the manager reaches both that way rather than being handed them. Each test builds
 * its own manager, which is destroyed before the fixture clears those pointers.
 */
#include "TAlarmManager.h"

#include "TAlarm.h"
#include "TConfigManager.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

constexpr EDiagnosticComponent GPSComponent = EDiagnosticComponent(1);

// The GPS chain's fallback alarm, as the coordinator builds it.
TAlarm *NewFallbackAlarm()
{
    return new TAlarm(13371, QStringLiteral("Fallback"), 3, 1, -1, GPSComponent, 30410, EDTCSeverity(2));
}

class TAlarmManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserLogAccessorPtr = &m_log;
        TroubleCodeManager = &m_codes;
    }

    void TearDown() override
    {
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
    }

    TUserLogAccessor m_log;
    TTroubleCodeManager m_codes;
};

TEST_F(TAlarmManagerTest, OwnsTheAlarmsAddedAndRegistersTheirTroubleCodes)
{
    // The pointer turns null by itself when the alarm is deleted, which is how the last line
    // proves that the manager destroyed it along with itself.
    QPointer<TAlarm> alarm;
    {
        TAlarmManager manager;
        alarm = NewFallbackAlarm();
        manager.AddAlarm(alarm);
        manager.AddAlarm(nullptr);

        EXPECT_EQ(alarm->parent(), &manager);
        const SRegisteredTroubleCode code = m_codes.GetTroubleCode(GPSComponent, 30410);
        EXPECT_EQ(code.number, 30410);
        EXPECT_EQ(code.severity, EDTCSeverity(2));
        EXPECT_EQ(code.kind, QStringLiteral("A"));
        EXPECT_EQ(code.description, QStringLiteral("Fallback"));
        EXPECT_FALSE(code.active);
    }
    EXPECT_TRUE(alarm.isNull());
}

TEST_F(TAlarmManagerTest, RaisingAndClearingSwitchTheTroubleCodeAndLogEachChangeOnce)
{
    TAlarmManager manager;
    TAlarm *alarm = NewFallbackAlarm();
    manager.AddAlarm(alarm);

    manager.ActivateAlarm(alarm);
    manager.ActivateAlarm(alarm);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));

    manager.DeactivateAlarm(alarm);
    manager.DeactivateAlarm(alarm);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));

    manager.ActivateAlarm(nullptr);
    manager.DeactivateAlarm(nullptr);

    const QVector<SUserLogEntry> entries = m_log.GetEntries();
    // Four calls with the alarm leave two entries, since the repeated ones change nothing, and the
    // two calls with null add none.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].source, QStringLiteral("Alarm DTC activated"));
    EXPECT_EQ(entries[1].source, QStringLiteral("Alarm DTC deactivated"));
    for (const SUserLogEntry &entry : entries) {
        EXPECT_EQ(entry.message, QStringLiteral("Fallback"));
        EXPECT_FALSE(entry.filtered);
        // The level repeats the alarm's trouble-code number, 30410.
        EXPECT_EQ(std::make_tuple(entry.kind, entry.flag, entry.level), std::make_tuple(1, 2, 30410));
    }
}

TEST_F(TAlarmManagerTest, WithoutATroubleCodeManagerOnlyTheAlarmChanges)
{
    // The log is still published here, so its staying empty shows that entries follow the trouble
    // code's change and not the alarm's.
    TroubleCodeManager = nullptr;
    TAlarmManager manager;
    TAlarm *alarm = NewFallbackAlarm();
    manager.AddAlarm(alarm);

    manager.ActivateAlarm(alarm);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    manager.DeactivateAlarm(alarm);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(m_log.GetEntries().isEmpty());
}

} // namespace
