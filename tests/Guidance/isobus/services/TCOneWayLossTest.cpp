#include "IsoBusFixture.h"

#include "ECU.h"
#include "FeatureNumbers.h"
#include "Isoman_own_names.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TVerdaController.h"
#include "TcClientSim.h"
#include "TcPoolListener.h"
#include "ImplementPeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace tc_one_way_loss_test {

namespace {

constexpr quint8 Tc = Isoman::Own_names::TaskControllerAddress;
// What an implement working unheard may be left alone for at most: commanded again this soon
// after it is heard, or an alarm naming it this soon after the task controller let it go.
constexpr qint64 CommandedAgainMs = 10000;
constexpr qint64 ToldMs = 2000;

// With the console's alarms, as the running console has them, and the implement's
// messages on a socket bus from another process.
class TCOneWayLossTest : public IsoBusFixture, public ::testing::WithParamInterface<SOneWayLoss>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        QDir(m_Root.path()).mkpath(QStringLiteral("etc/corlix"));
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                                           "[Sockets]\n" + isoBus.toUtf8() + "=/run/can/iso\n"));
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        m_Pools.Listen(m_Manager.get());
    }

    bool Told() const
    {
        TISO_Manager_MainThreadAPI *api = m_Manager->GetMainThreadAPI();
        TAlarm *alarm = api ? api->GetUnreachedAlarm() : nullptr;
        return alarm && alarm->IsAlarmTriggered();
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Sysroot {m_Root.path()};
    TVerdaController m_Controller;
    TcPoolListener m_Pools;
};

} // namespace

// An implement whose messages stop reaching the console while it hears the console on and
// works: however long that lasts, or when the link comes and goes every second, it is
// commanded again soon after it is heard, and whenever the task controller lets it go
// meanwhile the operator is told at once, naming it, until it is taken back.
TEST_P(TCOneWayLossTest, TheImplementIsCommandedAgainOrTold)
{
    const SOneWayLoss loss = GetParam();
    ImplementPeerProcess peer(isoBus, Tc);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("activated")); }, 30000))
        << peer.Lines();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Pools.ecu != nullptr; }, 30000));
    m_Manager->SetValue(m_Pools.ecu, 1, TcClientSim::SetpointCondensedWorkState, 0x55555555);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return peer.Said(QStringLiteral("set 1 290 1431655765")); }, 30000))
        << "all sections on: " << peer.Lines();

    peer.Tell(loss.command);
    int closes = 0;
    bool toldOfClose = false;
    QElapsedTimer sinceClose;
    // Every close while the implement is unheard is told within the bound, for as long as
    // the implement is not taken back.
    const auto watchCloses = [&] {
        if (m_Pools.closed > closes) {
            closes = m_Pools.closed;
            sinceClose.start();
        }
        const bool told = Told();
        toldOfClose = toldOfClose || (told && sinceClose.isValid());
        if (sinceClose.isValid() && !told && m_Pools.ecu == nullptr) {
            EXPECT_LE(sinceClose.elapsed(), ToldMs) << "let go and not told";
            return sinceClose.elapsed() > ToldMs;
        }
        return false;
    };
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return watchCloses() || peer.Said(QString::fromLatin1(loss.end)); }, 120000));
    ASSERT_FALSE(HasFailure()) << peer.Lines();
    const qint64 heard = peer.At(QString::fromLatin1(loss.end));
    ASSERT_GE(heard, 0) << peer.Lines();

    // The console commands it as its section control does, whenever it can.
    qint32 rate = 1000;
    Implement_control::ECU *commanded = nullptr;
    const auto command = [&] {
        watchCloses();
        Implement_control::ECU *pool = m_Pools.ecu;
        if (pool && pool != commanded) {
            commanded = pool;
            m_Manager->SetValue(pool, 1, TcClientSim::SetpointVolumePerArea, ++rate);
        }
        return peer.Said(QStringLiteral("set 1 1 %1 ").arg(rate));
    };
    ASSERT_TRUE(TestSupport::WaitUntil(command, 60000)) << "never commanded again: " << peer.Lines();
    EXPECT_LE(peer.At(QStringLiteral("set 1 1 %1 ").arg(rate)) - heard, CommandedAgainMs) << peer.Lines();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !Told(); }, 30000)) << "still told once taken back";
    if (loss.outlastsTimeout)
        EXPECT_GE(closes, 1) << "unheard longer than the task controller's time-out";
    EXPECT_EQ(toldOfClose, closes > 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, TCOneWayLossTest, ::testing::ValuesIn(OneWayLosses),
                         [](const ::testing::TestParamInfo<SOneWayLoss> &info) { return std::string(info.param.name); });

} // namespace tc_one_way_loss_test

