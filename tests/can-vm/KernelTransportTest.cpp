#include "Iso_manager.h"
#include "J1939Socket.h"
#include "KernelBusTest.h"
#include "RawCanSocket.h"

#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kernel_transport_test {

namespace {

constexpr quint8 Console = 0x80;
constexpr quint8 Peer = 0x90;
// ECU to virtual terminal and back: what pools and their answers travel by.
constexpr quint32 ToConsolePgn = 0xE700;
constexpr quint32 FromConsolePgn = 0xE600;

QByteArray Pattern(int size, int seed)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed + i / 251) & 0xFF);
    return data;
}

// The console's stack on vcan0 with a control function at its own address, taking what
// comes by the transport protocols for one PGN.
class KernelTransportTest : public KernelBusTest
{
protected:
    void SetUp() override
    {
        KernelBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(UseBuses({{"transport", "vcan0"}}));
        m_Stack = std::make_unique<Iso_manager>();
        ASSERT_EQ(m_Stack->add_bus("transport", false, false, false, false, false), 0);
        ASSERT_TRUE(m_Stack->register_pgn(0, ToConsolePgn, true));
        QObject::connect(m_Stack.get(), &Iso_manager::transport_message_event,
                         [this](unsigned int, quint8 source, quint8 destination, quint32 pgn, const QByteArray &data) {
                             if (source == Peer && destination == Console && pgn == ToConsolePgn)
                                 m_Received.append(data);
                         });
        const Iso::name_reg_id_t id = m_Stack->register_local_name(0, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4100, false),
                                                                   Console);
        m_Stack->start();
        ASSERT_TRUE(Claimed(*m_Stack, id, Console));
    }

    std::unique_ptr<Iso_manager> m_Stack;
    QList<QByteArray> m_Received;
};

} // namespace

// Messages the kernel sends by the transport protocol and by the extended one, a pool's
// size among them, reach the console whole; and the console's own reach the kernel whole.
TEST_F(KernelTransportTest, MessagesCrossWholeByBothTransportProtocolsBothWays)
{
    J1939Socket peer(Peer);
    ASSERT_TRUE(peer.IsValid() && peer.TellEnds());
    const int sizes[] = {9, 1785, 1786, 120000};
    for (const int size : sizes) {
        SCOPED_TRACE(size);
        const QByteArray data = Pattern(size, size);
        m_Received.clear();
        ASSERT_TRUE(peer.Send(Console, ToConsolePgn, data));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_Received.isEmpty(); }, 120000)) << "not taken whole";
        // The console acknowledged the whole message: the kernel's session ended well.
        QString why;
        EXPECT_EQ(peer.End(120000, &why), J1939Socket::EEnd::Acknowledged) << why.toStdString();
        EXPECT_EQ(m_Received.first().size(), size);
        EXPECT_TRUE(m_Received.first() == data);

        const QByteArray answer = Pattern(size, size + 1);
        ASSERT_TRUE(m_Stack->send_message(0, Console, Peer, 7, FromConsolePgn, answer));
        // An emulated machine starved of the processor can overrun the protocol's time-outs,
        // and a session that either end gave up on is lost, as on a real bus: the console's
        // stack takes the message again only once its session has ended. A copy sent again
        // just as the first arrived is passed over here or by the next size; a session that
        // never ends lets no second one start.
        QByteArray heard;
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] {
                for (QByteArray message; !(message = peer.Receive(FromConsolePgn, 0)).isEmpty();) {
                    heard = message;
                    if (heard == answer)
                        return true;
                }
                m_Stack->send_message(0, Console, Peer, 7, FromConsolePgn, answer);
                return false;
            },
            120000))
            << "the console's message did not arrive whole; the last heard had " << heard.size() << " of " << size
            << " bytes";
    }
}

// A sender killed in the middle of a long message: the console gives the session up and
// takes the next one from the same sender whole.
TEST_F(KernelTransportTest, ASessionWhoseSenderIsKilledLeavesTheConsoleReadyForTheNext)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString big = files.filePath(QStringLiteral("pool"));
    ASSERT_TRUE(TestSupport::WriteFile(big, Pattern(2000000, 3)));
    RawCanSocket wire;
    // Data of the extended transport protocol from the peer: the session runs.
    wire.Only(0x00C70000u | CAN_EFF_FLAG | Peer, 0x03FF00FFu);
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedChannels);
    sender.start(QStringLiteral("j1939cat"), {QStringLiteral("-i"), big, QStringLiteral("vcan0:0x%1").arg(Peer, 0, 16),
                                              QStringLiteral(":0x%1,0x%2").arg(Console, 0, 16).arg(ToConsolePgn, 0, 16)});
    ASSERT_TRUE(sender.waitForStarted());
    int packets = 0;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        while (wire.Receive(0))
            ++packets;
        return packets >= 100;
    }, 120000));
    sender.kill();
    sender.waitForFinished();
    EXPECT_TRUE(m_Received.isEmpty());

    J1939Socket peer(Peer);
    ASSERT_TRUE(peer.IsValid());
    const QByteArray next = Pattern(5000, 9);
    // The kernel's own session of the killed sender may still be ending: it is sent again
    // until the console took it.
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        if (m_Received.isEmpty())
            peer.Send(Console, ToConsolePgn, next);
        return TestSupport::WaitUntil([&] { return !m_Received.isEmpty(); }, 5000);
    }, 120000));
    EXPECT_TRUE(m_Received.last() == next);
}

} // namespace kernel_transport_test
