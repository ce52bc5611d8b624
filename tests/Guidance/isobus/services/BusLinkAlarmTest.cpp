#include "IsoBusFixture.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TTroubleCodeManager.h"
#include "TVerdaController.h"
#include "TVirtualTerminalShared.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bus_link_alarm_test {

namespace {

// A bus's interface going down (with why) or coming back, and the alarm after it: its
// display text, or empty when it is not raised.
struct SStep
{
    const char *bus;
    const char *error;
    const char *shown;
};

class BusLinkAlarmTest : public IsoBusFixture
{
protected:
    TVerdaController m_Controller;
    std::unique_ptr<TISO_Manager_MainThreadAPI> m_Api = std::make_unique<TISO_Manager_MainThreadAPI>(nullptr, nullptr);

    void Apply(const SStep &step)
    {
        if (*step.error)
            m_Api->OnBusLinkFailed(QLatin1String(step.bus), QLatin1String(step.error));
        else
            m_Api->OnBusLinkRestored(QLatin1String(step.bus));
    }
    QString Shown() const
    {
        const TAlarm *alarm = m_Api->GetBusLinkAlarm();
        return alarm && alarm->IsAlarmTriggered() ? alarm->GetAlarmDisplayString() : QString();
    }
};

} // namespace

// One alarm stands for every bus whose interface is down: raised while any is, naming
// each, and cleared only when the last is back, in whatever order they go and come.
TEST_F(BusLinkAlarmTest, TheAlarmNamesEveryBusDownAndStaysUntilTheLastIsBack)
{
    const struct
    {
        const char *what;
        std::vector<SStep> steps;
    } cases[] = {
        {"one bus",
         {{"can0", "no such device", "CAN bus can0 cannot be opened"}, {"can0", "", ""}}},
        {"two, the first back first",
         {{"can0", "no such device", "CAN bus can0 cannot be opened"},
          {"can1", "network is down", "CAN buses can0 and can1 cannot be opened"},
          {"can0", "", "CAN bus can1 cannot be opened"},
          {"can1", "", ""}}},
        {"two, the last back first",
         {{"can0", "no such device", "CAN bus can0 cannot be opened"},
          {"can1", "network is down", "CAN buses can0 and can1 cannot be opened"},
          {"can1", "", "CAN bus can0 cannot be opened"},
          {"can0", "", ""}}},
        {"three, down in one order and back in another",
         {{"can2", "network is down", "CAN bus can2 cannot be opened"},
          {"can0", "no such device", "CAN buses can0 and can2 cannot be opened"},
          {"can1", "no such device", "CAN buses can0, can1 and can2 cannot be opened"},
          {"can1", "", "CAN buses can0 and can2 cannot be opened"},
          {"can2", "", "CAN bus can0 cannot be opened"},
          {"can0", "", ""}}},
        // A bus reported again keeps its one entry; one back that was never down, or back
        // twice, changes nothing.
        {"reported twice, back unreported",
         {{"can0", "no such device", "CAN bus can0 cannot be opened"},
          {"can0", "network is down", "CAN bus can0 cannot be opened"},
          {"can1", "", "CAN bus can0 cannot be opened"},
          {"can1", "network is down", "CAN buses can0 and can1 cannot be opened"},
          {"can1", "", "CAN bus can0 cannot be opened"},
          {"can1", "", "CAN bus can0 cannot be opened"},
          {"can0", "", ""},
          {"can0", "no such device", "CAN bus can0 cannot be opened"},
          {"can0", "", ""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_Api = std::make_unique<TISO_Manager_MainThreadAPI>(nullptr, nullptr);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            Apply(c.steps[i]);
            EXPECT_EQ(Shown(), QLatin1String(c.steps[i].shown));
        }
    }
}

// The long text gives each bus's reason; a bus newly down raises the alarm again, so that
// an operator who muted it for one bus hears of the next.
TEST_F(BusLinkAlarmTest, EachBusGivesItsReasonAndANewOneRaisesTheAlarmAgain)
{
    m_Api->OnBusLinkFailed(QStringLiteral("can1"), QStringLiteral("network is down"));
    TAlarm *alarm = m_Api->GetBusLinkAlarm();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("network is down"));
    alarm->m_Muted = true;
    m_Api->OnBusLinkFailed(QStringLiteral("can1"), QStringLiteral("no such device"));
    EXPECT_TRUE(alarm->m_Muted) << "the same bus again is no news";
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("no such device"));
    m_Api->OnBusLinkFailed(QStringLiteral("can0"), QStringLiteral("network is down"));
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(alarm->m_Muted);
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("can0: network is down\ncan1: no such device"));
    m_Api->OnBusLinkRestored(QStringLiteral("can0"));
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("no such device"));
    m_Api->OnBusLinkRestored(QStringLiteral("can1"));
    EXPECT_FALSE(alarm->IsAlarmTriggered());
}

// The bus alarm is an alarm of its own, whatever the bus's fault: with the correction
// "Fallback" alarm (whose number it once shared) and every other alarm switched off it is
// raised and shown, and clearing it leaves the trouble code of the memory alarm (whose code
// it once shared) standing.
TEST_F(BusLinkAlarmTest, OtherAlarmsSwitchedOffOrRaisedLeaveItsOwn)
{
    const EParamID fallback = EParamID(13371);
    const EParamID lowResources = EParamID(13051);
    constexpr int lowResourcesCode = 20013;
    const char *faults[] = {"ioctl SIOCGIFINDEX: No such device", "interface down: Network is down",
                            "the bus takes no frames, frames older than 1000 ms are dropped", "bus-off",
                            "error-passive"};
    TAlarmManager *alarms = VirtualTerminalShared::AlarmManager();
    ASSERT_NE(alarms, nullptr);
    TTroubleCodeManager codes;
    ASSERT_EQ(TroubleCodeManager, nullptr);
    TroubleCodeManager = &codes;
    for (const EParamID other : {fallback, lowResources})
        ConfigManager->SetParam(other, false, true);
    TroubleCodeManager->RegisterTroubleCode(EDiagnosticComponent(0), lowResourcesCode, EDTCSeverity(1),
                                            QStringLiteral("A"), QStringLiteral("Low Resources"), 0, 1);
    TroubleCodeManager->ActivateTroubleCode(EDiagnosticComponent(0), lowResourcesCode);
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        m_Api = std::make_unique<TISO_Manager_MainThreadAPI>(nullptr, nullptr);
        m_Api->OnBusLinkFailed(QStringLiteral("can0"), QLatin1String(fault));
        TAlarm *alarm = m_Api->GetBusLinkAlarm();
        ASSERT_NE(alarm, nullptr);
        EXPECT_NE(alarm->GetParamID(), fallback);
        EXPECT_TRUE(alarm->GetEnabled());
        EXPECT_TRUE(alarm->IsAlarmTriggered());
        EXPECT_TRUE(alarms->GetRegisteredAlarms().contains(alarm));
        EXPECT_TRUE(alarms->HasActiveAlarms()) << "queued for the operator";
        EXPECT_EQ(alarm->GetAlarmLongString(), QLatin1String(fault));
        m_Api->OnBusLinkRestored(QStringLiteral("can0"));
        EXPECT_FALSE(alarm->IsAlarmTriggered());
        EXPECT_TRUE(TroubleCodeManager->IsTroubleCodeActive(EDiagnosticComponent(0), lowResourcesCode));
    }
    for (const EParamID other : {fallback, lowResources})
        ConfigManager->SetParam(other, true, true);
    TroubleCodeManager = nullptr;
}

// An implement the task controller no longer commands is named by an alarm of its own from
// the close until it is served again; another one raises it anew (an operator who muted it
// hears of the next). A control function refused for want of its claim is told once.
TEST_F(BusLinkAlarmTest, AnImplementNotControlledAndAClientRefusedAreNamedUntilServed)
{
    m_Api->OnImplementUnreached(QStringLiteral("Sprayer (client 0x86)"), true);
    TAlarm *alarm = m_Api->GetUnreachedAlarm();
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(alarm->GetEnabled());
    EXPECT_EQ(alarm->GetAlarmDisplayString(), QStringLiteral("Implement not controlled: Sprayer (client 0x86)"));
    EXPECT_TRUE(alarm->GetAlarmLongString().contains(QStringLiteral("may still carry out what it was last told")));
    alarm->m_Muted = true;
    m_Api->OnImplementUnreached(QStringLiteral("Sprayer (client 0x86)"), true);
    EXPECT_TRUE(alarm->m_Muted) << "the same implement again is no news";
    m_Api->OnImplementUnreached(QStringLiteral("client 0x87"), true);
    EXPECT_FALSE(alarm->m_Muted);
    EXPECT_EQ(alarm->GetAlarmDisplayString(),
              QStringLiteral("Implement not controlled: Sprayer (client 0x86) and client 0x87"));
    m_Api->OnImplementUnreached(QStringLiteral("Sprayer (client 0x86)"), false);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetAlarmDisplayString(), QStringLiteral("Implement not controlled: client 0x87"));
    m_Api->OnImplementUnreached(QStringLiteral("client 0x87"), false);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_EQ(m_Api->GetBusLinkAlarm(), nullptr) << "another alarm raised";

    m_Api->OnClientRefused(QStringLiteral("Task controller: client 0x91"));
    TAlarm *refused = m_Api->GetRefusedAlarm();
    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused, alarm);
    EXPECT_TRUE(refused->IsAlarmTriggered());
    EXPECT_EQ(refused->GetAlarmDisplayString(),
              QStringLiteral("ISOBUS control function refused: Task controller: client 0x91"));
    refused->m_Muted = true;
    m_Api->OnClientRefused(QStringLiteral("Task controller: client 0x91"));
    EXPECT_TRUE(refused->m_Muted) << "told twice";

    // Once it claims its address it is served: named no more, and with none left the alarm
    // goes. A claim at another address leaves it.
    m_Api->OnClientRefused(QStringLiteral("Virtual terminal: working set 0x92"));
    EXPECT_EQ(refused->GetAlarmDisplayString(), QStringLiteral("2 ISOBUS control functions refused: Task controller: "
                                                               "client 0x91 and Virtual terminal: working set 0x92"));
    m_Api->OnClientClaimed(0x91);
    EXPECT_TRUE(refused->IsAlarmTriggered());
    EXPECT_EQ(refused->GetAlarmDisplayString(),
              QStringLiteral("ISOBUS control function refused: Virtual terminal: working set 0x92"));
    m_Api->OnClientClaimed(0x29);
    EXPECT_TRUE(refused->IsAlarmTriggered());
    m_Api->OnClientClaimed(0x92);
    EXPECT_FALSE(refused->IsAlarmTriggered());
}

// However many are refused, the alarm names the first few and counts the rest; one more
// only counted raises it no more (each raising writes its trouble code's lines).
TEST_F(BusLinkAlarmTest, ManyClientsRefusedAreCountedAndAFewNamed)
{
    TTroubleCodeManager codes;
    ASSERT_EQ(TroubleCodeManager, nullptr);
    TroubleCodeManager = &codes;
    const struct
    {
        int refused;
        const char *shown;
    } cases[] = {
        {1, "ISOBUS control function refused: client 0x10"},
        {3, "3 ISOBUS control functions refused: client 0x10, client 0x11 and client 0x12"},
        {4, "4 ISOBUS control functions refused: client 0x10, client 0x11, client 0x12 and 1 more"},
        {200, "200 ISOBUS control functions refused: client 0x10, client 0x11, client 0x12 and 197 more"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused);
        m_Api = std::make_unique<TISO_Manager_MainThreadAPI>(nullptr, nullptr);
        for (int i = 0; i < c.refused; ++i) {
            m_Api->OnClientRefused(QString::asprintf("client 0x%02x", 0x10 + i));
            if (i == 2)
                m_Api->GetRefusedAlarm()->m_Muted = true;
        }
        TAlarm *alarm = m_Api->GetRefusedAlarm();
        ASSERT_NE(alarm, nullptr);
        EXPECT_TRUE(alarm->IsAlarmTriggered());
        EXPECT_EQ(alarm->GetAlarmDisplayString(), QLatin1String(c.shown));
        if (c.refused > 3)
            EXPECT_TRUE(alarm->m_Muted) << "raised anew for one only counted";
        // The served leave it, whichever they are.
        m_Api->OnClientClaimed(0x10);
        if (c.refused == 1)
            EXPECT_FALSE(alarm->IsAlarmTriggered());
        else
            EXPECT_FALSE(alarm->GetAlarmDisplayString().contains(QStringLiteral("0x10")));
    }
    TroubleCodeManager = nullptr;
}

} // namespace bus_link_alarm_test
