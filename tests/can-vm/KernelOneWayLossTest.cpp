#include "ECU.h"
#include "ImplementPeerProcess.h"
#include "Iso_manager.h"
#include "Isoman_implement_manager.h"
#include "Isoman_own_names.h"
#include "KernelBusTest.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kernel_one_way_loss_test {

namespace {

constexpr quint16 SetpointCondensedWorkState = 290;
constexpr quint16 SetpointVolumePerArea = 1;
constexpr qint32 AllSectionsOn = 0x55555555;
// What an implement working unheard may be left alone for at most: commanded again this soon
// after it is heard, or told unreached this soon after its working set was closed.
constexpr qint64 CommandedAgainMs = 10000;
constexpr qint64 ToldMs = 2000;

void Progress(const std::string &what)
{
    std::printf("[one-way loss] %s\n", what.c_str());
    std::fflush(stdout);
}

class KernelOneWayLossTest : public KernelBusTest, public ::testing::WithParamInterface<SOneWayLoss>
{
};

} // namespace

// The console's task controller on vcan0 and an implement in a process of its own whose
// messages stop reaching it, through the kernel, while the implement hears on and works with
// every section on: however long that lasts, or when it comes and goes every second, the
// implement is commanded again soon after it is heard, and whenever the task controller closes
// its working set meanwhile it tells so at once, naming it, until it is taken back.
TEST_P(KernelOneWayLossTest, TheImplementIsCommandedAgainOrTold)
{
    const SOneWayLoss loss = GetParam();
    ASSERT_TRUE(UseBuses({{"oneway", "vcan0"}}));
    Iso_manager stack;
    ASSERT_EQ(stack.add_bus("oneway", true, false, true, false, false), 0);
    Implement_control::ECU *pool = nullptr;
    int closes = 0;
    int unreached = 0;
    QElapsedTimer sinceClose;
    qint64 toldAfterMs = -1;
    Isoman::TC::Implement_manager *implements = stack.tcsrv().implement_manager();
    QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_activated,
                     [&](Implement_control::ECU *ecu) { pool = ecu; });
    QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_deleted, [&](Implement_control::ECU *) {
        pool = nullptr;
        ++closes;
        sinceClose.start();
    });
    QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_unreached,
                     [&](quint64, const QString &, bool on) {
                         unreached += on ? 1 : -1;
                         if (on && sinceClose.isValid())
                             toldAfterMs = std::max(toldAfterMs, sinceClose.elapsed());
                     });
    stack.start();
    stack.tcsrv().start();
    stack.tcsrv().start_manager();

    ImplementPeerProcess peer(QStringLiteral("oneway"), Isoman::Own_names::TaskControllerAddress);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("activated")) && pool; }, 180000))
        << peer.Lines();
    pool->set_value(1, SetpointCondensedWorkState, AllSectionsOn);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return peer.Said(QStringLiteral("set 1 290 %1 ").arg(AllSectionsOn)); }, 120000))
        << peer.Lines();
    Progress(std::string(loss.name) + ": all sections on");

    peer.Tell(loss.command);
    // Every close is told within the bound, until the implement is taken back.
    const auto toldInTime = [&] {
        return !sinceClose.isValid() || unreached > 0 || pool || sinceClose.elapsed() <= ToldMs;
    };
    bool told = true;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            told = told && toldInTime();
            return peer.Said(QString::fromLatin1(loss.end));
        },
        240000))
        << peer.Lines();
    const qint64 heard = peer.At(QString::fromLatin1(loss.end));
    ASSERT_GE(heard, 0) << peer.Lines();
    Progress(std::string(loss.name) + ": its messages go through again");

    qint32 rate = 1000;
    Implement_control::ECU *commanded = nullptr;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            told = told && toldInTime();
            if (pool && pool != commanded) {
                commanded = pool;
                pool->set_value(1, SetpointVolumePerArea, ++rate);
            }
            return peer.Said(QStringLiteral("set 1 1 %1 ").arg(rate));
        },
        120000))
        << "never commanded again: " << peer.Lines();
    EXPECT_LE(peer.At(QStringLiteral("set 1 1 %1 ").arg(rate)) - heard, CommandedAgainMs) << peer.Lines();
    EXPECT_TRUE(told) << "closed and not told";
    if (closes > 0)
        EXPECT_LE(toldAfterMs, ToldMs);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return unreached == 0; }, 60000)) << "still told once taken back";
    if (loss.outlastsTimeout)
        EXPECT_GE(closes, 1) << "unheard longer than the task controller's time-out";
}

INSTANTIATE_TEST_SUITE_P(Losses, KernelOneWayLossTest, ::testing::ValuesIn(OneWayLosses),
                         [](const ::testing::TestParamInfo<SOneWayLoss> &info) { return std::string(info.param.name); });

} // namespace kernel_one_way_loss_test
