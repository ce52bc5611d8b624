#include "IsoBusFixture.h"

#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVerdaController.h"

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

} // namespace bus_link_alarm_test
