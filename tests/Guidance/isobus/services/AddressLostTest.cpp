#include "IsoBusFixture.h"

#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TestCanNode.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace address_lost_test {

namespace {

constexpr int TractorEcuFeature = 24;
constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint8 FirstDynamic = 128;
constexpr quint8 LastDynamic = 247;
// How long a step may take. While the stack's frames wait to be sent (two loaded cores, a
// hundred and twenty holders answering each request), it takes no holder for gone, and on
// two loaded cores that lasted past half a minute: a freed address is claimed at the first
// request after the bus is quick again.
constexpr int StepMs = 120000;

class AddressLostTest : public IsoBusFixture
{
protected:
    TVerdaController m_Controller;

    // What the address alarm shows; empty while it is not raised.
    QString Shown() const
    {
        const TAlarm *alarm = m_Manager->GetMainThreadAPI()->GetAddressAlarm();
        return alarm && alarm->IsAlarmTriggered() ? alarm->GetAlarmDisplayString() : QString();
    }
};

// The NAMEs a node heard claim an address (a Cannot Claim: the null address), by address.
QMultiMap<quint8, quint64> ClaimsHeard(const TestCanNode &node)
{
    QMultiMap<quint8, quint64> claims;
    for (const TestCanNode::Heard &heard : node.ReceivedOf(AddressClaimedPgn))
        claims.insert(heard.frame.source(), JIN_name::RAWNAME(heard.data()).get_uint64_le());
    return claims;
}

} // namespace

// Every address that the console's task controller and tractor ECU may take (their own and
// every self-configurable one) is held by a NAME of higher priority: the console sends
// Cannot Claim for both, and an alarm and a line each in the log say so. An address freed
// (its holder gone silent) is found and claimed by one of them and the alarm names only
// the other; a second freed clears it. The console's tries in between add no lines.
TEST_F(AddressLostTest, EveryAddressTakenIsToldAndAFreedOneIsClaimed)
{
    std::vector<std::unique_ptr<TestCanNode>> holders;
    for (int address = FirstDynamic; address <= LastDynamic; ++address) {
        holders.push_back(std::make_unique<TestCanNode>(
            isoBus, JIN_name::NAME(0, 0, 0, 1, 0, 0, 1, quint32(address), false), quint8(address)));
        holders.back()->Claim();
    }
    TestCanNode &watcher = *holders.front();
    TestSupport::StderrCapture log;
    ASSERT_TRUE(StartManager({TractorEcuFeature}));
    const QString both = QStringLiteral("No ISOBUS address left for the console's %1 and %2");
    ASSERT_TRUE(watcher.WaitFor(
        [&] {
            return Shown() == both.arg(QStringLiteral("task controller"), QStringLiteral("tractor ECU"))
                || Shown() == both.arg(QStringLiteral("tractor ECU"), QStringLiteral("task controller"));
        },
        StepMs))
        << Shown().toStdString();
    // The holders' own frames are many: the Cannot Claims may reach the watcher after the alarm.
    EXPECT_TRUE(watcher.WaitFor([&] { return ClaimsHeard(watcher).values(Iso::NullAddress).size() >= 2; }, StepMs))
        << "a Cannot Claim each";

    // Two holders go silent, one after the other: each time one of the console's functions
    // takes the address after its next look at the bus.
    for (const int freed : {0xF7 - FirstDynamic, 0x90 - FirstDynamic}) {
        SCOPED_TRACE(freed);
        holders[size_t(freed)]->Unplug();
        const quint8 address = quint8(FirstDynamic + freed);
        const auto console = [&] {
            for (const quint64 name : ClaimsHeard(watcher).values(address)) {
                if (JIN_name::NAME::from_value(name).manufacturer_code() == 231)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(watcher.WaitFor(console, StepMs)) << "one of the console's claims it";
        if (freed == 0xF7 - FirstDynamic) {
            const QString one = QStringLiteral("No ISOBUS address left for the console's %1");
            EXPECT_TRUE(watcher.WaitFor(
                [&] {
                    return Shown() == one.arg(QStringLiteral("task controller"))
                        || Shown() == one.arg(QStringLiteral("tractor ECU"));
                },
                StepMs))
                << Shown().toStdString();
        }
    }
    ASSERT_TRUE(watcher.WaitFor([&] { return Shown().isEmpty(); }, StepMs)) << Shown().toStdString();
    const TAlarm *alarm = m_Manager->GetMainThreadAPI()->GetAddressAlarm();
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->GetParamID(), EParamID(18002));
    watcher.Run(Iso_manager::ClaimRetryMs + 1000);
    EXPECT_TRUE(Shown().isEmpty()) << "no attempt once both hold an address";
    // Each function told once that it has no address, and each such line answered by its
    // claim. A holder whose answer to the console's request came late (a loaded machine) is
    // taken as gone: the console claims its address, loses it to the holder and is without
    // one again, told once more and answered by a later claim.
    const int lost = log.Text().count(QStringLiteral("No address left for the console's"));
    EXPECT_GE(lost, 2) << log.Text().toStdString();
    EXPECT_EQ(log.Text().count(QStringLiteral("claimed address")), lost) << log.Text().toStdString();
}

} // namespace address_lost_test
