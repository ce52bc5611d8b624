#include "ECU.h"
#include "GatewayedImplement.h"
#include "Iso_manager.h"
#include "Isoman_implement_manager.h"
#include "Isoman_own_names.h"
#include "KernelBusTest.h"
#include "TcClientSim.h"
#include "TestCanNode.h"

#include "TestPaths.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace kernel_address_taken_test {

namespace {

namespace Names = Isoman::Own_names;
using Gatewayed_implement::AllSectionsOn;
using Gatewayed_implement::BoomElement;
using Gatewayed_implement::ConsoleInterface;
using Gatewayed_implement::ImplementInterface;
constexpr quint8 Tc = Names::TaskControllerAddress;
// Where the implement is when the row begins.
constexpr quint8 ImplementAddress = 0xFF;
// The operator's bound for an implement left uncommanded after a claim, with room for the
// machine's emulated processors.
constexpr qint64 CommandedMs = 10000;

void Progress(const QString &what)
{
    std::printf("[address taken] %s\n", qPrintable(what));
    std::fflush(stdout);
}

using KernelAddressTakenTest = KernelBusTest;

} // namespace

// The console and a working implement on two interfaces joined by the kernel's gateway;
// control functions of higher priority claim the console's task-controller address, the
// implement's, and both, on the implement's side. Each time the master off given at the
// claims reaches the implement, from wherever the task controller is then to wherever the
// implement is, and so do the sections switched on again; the console's move is told once
// and it is back at its own address once the other one moves on.
TEST_F(KernelAddressTakenTest, TheImplementIsCommandedWhereverEitherAddressGoes)
{
    const QString missing = Gatewayed_implement::Missing();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    Gatewayed_implement::SGateway gateway;
    ASSERT_TRUE(gateway.Join()) << "the kernel's CAN gateway (can-gw) would not join the interfaces";
    ASSERT_TRUE(UseBuses({{"console", ConsoleInterface}, {"implement", ImplementInterface}}));

    Iso_manager stack;
    ASSERT_EQ(stack.add_bus("console", true, false, true, false, false), 0);
    std::atomic<Implement_control::ECU *> pool {nullptr};
    std::atomic<int> activated {0};
    // The console's moves as the stack tells them, in its thread, and when the last was told.
    std::atomic<int> moved {0};
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> toldMs {-1};
    QObject context;
    QObject::connect(
        &stack, &Iso_manager::local_name_moved, &context,
        [&] {
            toldMs = clock.elapsed();
            ++moved;
        },
        Qt::DirectConnection);
    QObject::connect(stack.tcsrv().implement_manager(), &Isoman::TC::Implement_manager::working_set_activated, &context,
                     [&](Implement_control::ECU *ecu) { pool = ecu; ++activated; }, Qt::DirectConnection);
    Gatewayed_implement::StartTaskController(stack);
    Gatewayed_implement::SImplement implement;
    implement.Start();
    const QStringList &lines = implement.lines;
    const auto read = [&] { return implement.Read(); };
    const auto said = [&] { return implement.Said(); };
    // Whether the implement was set the value since the line at `from`.
    const auto set = [&](int from, qint32 value) { return implement.Set(from, value); };
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || lines.contains(QStringLiteral("activated transferred")); },
                                       180000))
        << said();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return pool != nullptr; }, 60000));
    Implement_control::ECU *ecu = pool;
    quint64 implementName = 0;
    const QByteArray raw = ecu->get_iso_name();
    for (int i = raw.size() - 1; i >= 0; --i)
        implementName = (implementName << 8) | quint8(raw[i]);
    ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, AllSectionsOn);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || set(0, AllSectionsOn); }, 60000)) << said();
    Progress(QStringLiteral("the implement works with its sections on"));

    const struct
    {
        const char *what;
        std::vector<quint8> taken;
    } rows[] = {
        {"the console's address", {Tc}},
        {"the implement's address", {ImplementAddress}},
        {"both addresses", {Tc, ImplementAddress}},
    };
    quint32 identity = 1;
    int moves = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const int from = lines.size();
        std::vector<std::unique_ptr<TestCanNode>> strangers;
        for (quint8 taken : row.taken) {
            const quint8 address = taken == ImplementAddress ? quint8(stack.address_of(0, implementName)) : taken;
            strangers.push_back(std::make_unique<TestCanNode>(
                QStringLiteral("implement"), JIN_name::NAME::from_value(0x0000010000000000ull | identity++), address));
            strangers.back()->Claim();
        }
        QElapsedTimer taken;
        taken.start();
        const qint64 claimsMs = clock.elapsed();
        ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, 0); // master off
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || set(from, 0); }, 60000))
            << "master off never reached it; " << said();
        const qint64 off = taken.elapsed();
        EXPECT_LE(off, CommandedMs) << said();
        ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, AllSectionsOn);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return read() || set(from, AllSectionsOn); }, 60000)) << said();
        const qint64 on = taken.elapsed();
        const bool own = row.taken.front() == Tc;
        moves += own ? 1 : 0;
        // The task controller serves its clients from the address it claims at once, before
        // that claim has stood unopposed long enough to be told: the commands can be there first.
        // The others leave only once it is told, for a stay shorter than that is told neither way.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return read() || moved == 2 * moves - (own ? 1 : 0); }, 60000))
            << "the console's move never told; " << said();
        Progress(QStringLiteral("%1 taken: master off reached the implement %2 ms after the claims, its sections on "
                                "again %3 ms, the task controller at 0x%4%5")
                     .arg(QLatin1String(row.what))
                     .arg(off)
                     .arg(on)
                     .arg(stack.own_address(0, Names::TaskControllerFunction), 2, 16)
                     .arg(own ? QStringLiteral(", its move told %1 ms after the claims").arg(toldMs - claimsMs)
                              : QString()));

        quint8 away = 0x30;
        for (const auto &stranger : strangers)
            stranger->ClaimAt(away++);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return stack.own_address(0, Names::TaskControllerFunction) == Tc; },
                                           60000))
            << "never back at its address";
        // Its return is told just after it holds the address again.
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return moved == 2 * moves; }, 60000)) << moved;
        const int back = lines.size();
        ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, 0);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return read() || set(back, 0); }, 60000)) << said();
        ecu->set_value(BoomElement, TcClientSim::SetpointCondensedWorkState, AllSectionsOn);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return read() || set(back, AllSectionsOn); }, 60000)) << said();
    }
    EXPECT_EQ(activated, 1) << "connected anew; " << said();
    EXPECT_EQ(moved, 2 * moves) << "each move told once";
}

} // namespace kernel_address_taken_test
