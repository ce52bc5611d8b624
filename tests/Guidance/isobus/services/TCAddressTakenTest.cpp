#include "SocketBusTcFixture.h"

#include "ECU.h"
#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "ParameterRegistry.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVirtualTerminalShared.h"
#include "TcClientSim.h"
#include "ImplementPeerProcess.h"
#include "TestCanNode.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace tc_address_taken_test {

namespace {

namespace Names = Isoman::Own_names;
constexpr quint8 Tc = Names::TaskControllerAddress;
constexpr quint8 ImplementAddress = 0x86;
// What the implement may be left uncommanded for at most once another control function took
// an address: the operator's bound is 2 s; this is that with room for a loaded machine.
constexpr qint64 CommandedMs = 10000;

// The addresses another control function of higher priority claims.
struct STaken
{
    const char *name;
    std::vector<quint8> addresses;
};
const STaken Taken[] = {
    {"TheConsolesAddress", {Tc}},
    {"TheImplementsAddress", {ImplementAddress}},
    {"Both", {Tc, ImplementAddress}},
};

// An implement working from another process on the socket bus.
class TCAddressTakenTest : public SocketBusTcFixture, public ::testing::WithParamInterface<STaken>
{
protected:
    void SetUp() override
    {
        SocketBusTcFixture::SetUp();
        if (!HasFatalFailure())
            SetClientTimeout(PatientClientTimeoutMs);
    }

    // The number of the ISO bus in the console's stack.
    unsigned int Bus() const
    {
        for (const Iso_manager::Bus_setup &setup : Stack()->bus_setups()) {
            if (setup.name == isoBus.toLatin1())
                return unsigned(setup.number);
        }
        return 0;
    }
    // The console's alarm of its functions moved away from their own addresses; null before one moved.
    TAlarm *MovedAlarm() const
    {
        TAlarm *alarm = m_Manager->GetMainThreadAPI()->GetMovedAlarm();
        EXPECT_TRUE(alarm == nullptr || alarm->GetParamID() == EParamID(ParameterRegistry::AddressMovedAlarmNumber));
        return alarm;
    }
    // Who holds which address, as the console knows it.
    std::string Holders() const
    {
        QStringList holders;
        const QMap<quint8, quint64> others = Stack()->control_functions(Bus());
        for (auto cf = others.constBegin(); cf != others.constEnd(); ++cf)
            holders.append(QStringLiteral("0x%1 %2").arg(cf.key(), 0, 16).arg(cf.value(), 0, 16));
        return " | holders " + holders.join(QStringLiteral(", ")).toStdString();
    }
};

} // namespace

// Another control function of higher priority claims the console's task-controller address,
// the implement's address, or both, while the implement works: the implement is commanded
// from wherever the task controller is now at wherever the implement is now, the master off
// given at that moment reaches it, and it works on as the same client; a move of the console's
// own is told once in the log and on the bar, a move of the implement's not at all.
TEST_P(TCAddressTakenTest, TheImplementIsCommandedWhereverEitherAddressGoes)
{
    const STaken c = GetParam();
    quint32 identity = 1;
    {
        TestSupport::WarningLog log;
        ImplementPeerProcess peer(isoBus, Tc);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("activated")); }, 60000))
            << peer.Lines();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Pools.ecu != nullptr; }, 30000));
        Implement_control::ECU *pool = m_Pools.ecu;
        const int closed = m_Pools.closed;
        m_Manager->SetValue(pool, 1, TcClientSim::SetpointCondensedWorkState, 0x55555555);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("set 1 290 1431655765 ")); }, 30000))
            << "all sections on: " << peer.Lines();

        // Stronger than any self-configurable NAME: each takes the address it claims.
        std::vector<std::unique_ptr<TestCanNode>> strangers;
        for (quint8 address : c.addresses) {
            strangers.push_back(std::make_unique<TestCanNode>(
                isoBus, JIN_name::NAME::from_value(0x0000010000000000ull | identity++), address));
            strangers.back()->Claim();
        }
        QElapsedTimer taken;
        taken.start();
        m_Manager->SetValue(pool, 1, TcClientSim::SetpointCondensedWorkState, 0); // master off
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("set 1 290 0 ")); }, 60000))
            << "master off never reached it: " << peer.Lines() << Holders();
        EXPECT_LE(taken.elapsed(), CommandedMs) << peer.Lines();
        std::cout << c.name << ": master off reached the implement " << taken.elapsed() << " ms after the claims\n";
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            for (const auto &stranger : strangers) {
                if (Stack()->control_functions(Bus()).value(stranger->Address()) != stranger->NameValue())
                    return false;
            }
            return true;
        }));
        m_Manager->SetValue(pool, 1, TcClientSim::SetpointVolumePerArea, 1234);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("set 1 1 1234 ")); }, 60000))
            << peer.Lines();
        // What was commanded once the console knew of the claims never reached their makers.
        for (const auto &stranger : strangers) {
            for (const TestCanNode::Heard &heard : stranger->ReceivedOf(0xCB00))
                EXPECT_FALSE(heard.frame.destination() == stranger->Address()
                             && heard.data() == Implement_control::ECU::process_data_message(3, 1, 1, 1234))
                    << "the new holder of 0x" << std::hex << int(stranger->Address()) << " was commanded";
        }
        EXPECT_EQ(m_Pools.ecu.load(), pool) << "connected anew";
        EXPECT_EQ(m_Pools.closed, closed);

        const bool ownMoved = c.addresses.front() == Tc;
        const auto told = [&] {
            return log.Warnings().filter(QStringLiteral("Task controller of the console moved from address 0xF7 to ")).size();
        };
        // The task controller serves its clients from the address it claims at once, before that
        // claim has stood unopposed long enough to be told: the commands can be there first.
        if (ownMoved)
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return told() > 0; }, 30000)) << log.Warnings().join('\n').toStdString();
        EXPECT_EQ(told(), ownMoved ? 1 : 0) << log.Warnings().join('\n').toStdString();
        const int address = Stack()->own_address(Bus(), Names::TaskControllerFunction);
        // Raised just after the line is written.
        if (ownMoved)
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return MovedAlarm() && MovedAlarm()->IsAlarmTriggered(); }, 30000));
        TAlarm *alarm = MovedAlarm();
        if (ownMoved) {
            ASSERT_NE(alarm, nullptr);
            EXPECT_EQ(alarm->GetAlarmDisplayString().toStdString(),
                      QStringLiteral("Task controller moved to address 0x%1").arg(QString::number(address, 16).toUpper()).toStdString());
        } else {
            EXPECT_TRUE(alarm == nullptr || !alarm->IsAlarmTriggered());
        }

        // The stronger ones leave their addresses: the console goes back to its own.
        quint8 away = 0x30;
        for (const auto &stranger : strangers)
            stranger->ClaimAt(away++);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return Stack()->own_address(Bus(), Names::TaskControllerFunction) == Tc; },
                                           30000));
        m_Manager->SetValue(pool, 1, TcClientSim::SetpointVolumePerArea, 1235);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("set 1 1 1235 ")); }, 60000))
            << peer.Lines();
        if (ownMoved)
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return !alarm->IsAlarmTriggered(); }, 30000)) << "still told";
    }
}

INSTANTIATE_TEST_SUITE_P(Taken, TCAddressTakenTest, ::testing::ValuesIn(Taken),
                         [](const ::testing::TestParamInfo<STaken> &info) { return std::string(info.param.name); });

} // namespace tc_address_taken_test
