#include "Iso_manager.h"
#include "KernelBusTest.h"
#include "RawCanSocket.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace kernel_address_claim_test {

namespace {

constexpr quint8 Preferred = 0x80;
// The machine's second interface: once the kernel's address claiming ran on an interface,
// this kernel waits for ever to remove it, and the other tests remove vcan0.
constexpr const char *ClaimsInterface = "vcan1";

// The last address each NAME claimed, from candump's log lines
// ("(stamp) vcan1 18EEFF80#<NAME, little-endian>"); a Cannot Claim comes from 0xFE.
std::map<quint64, int> LastClaims(const QByteArray &log)
{
    std::map<quint64, int> claims;
    for (const QByteArray &line : log.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QList<QByteArray> frame = fields[2].split('#');
        bool ok = false;
        const quint32 id = frame.value(0).toUInt(&ok, 16);
        if (!ok || frame.value(1).size() != 16 || ((id >> 8) & 0x3FF00) != 0xEE00)
            continue;
        const QByteArray bytes = QByteArray::fromHex(frame[1]);
        quint64 name = 0;
        for (int i = 7; i >= 0; --i)
            name = (name << 8) | quint8(bytes[i]);
        claims[name] = int(id & 0xFF);
    }
    return claims;
}

using KernelAddressClaimTest = KernelBusTest;

} // namespace

// The console's control function and the kernel's address-claim daemon (j1939acd) claim
// the same preferred address, the daemon with a lower NAME and with a higher one, after the
// console holds it and before: the lower NAME ends up with the address, and the higher one,
// both self-configurable here, moves to another, as the wire (candump) shows.
TEST_F(KernelAddressClaimTest, TheLowerNameKeepsTheAddressAndTheHigherMoves)
{
    ASSERT_TRUE(UseBuses({{"claim-lower", ClaimsInterface},
                          {"claim-higher", ClaimsInterface},
                          {"claim-lower-first", ClaimsInterface},
                          {"claim-higher-first", ClaimsInterface}}));

    const JIN_name::NAME console(2, 0, 6, 128, 0, 0, 1201, 4000, true);
    struct SCase
    {
        const char *bus;
        quint64 daemon;
        // The daemon holds the address first, or the console does.
        bool daemonFirst;
    };
    const SCase cases[] = {
        {"claim-lower", console.value() - 1, false},
        {"claim-higher", console.value() + 1, false},
        {"claim-lower-first", console.value() - 1, true},
        {"claim-higher-first", console.value() + 1, true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.bus);
        const bool consoleKeeps = console.value() < c.daemon;
        QProcess candump;
        // Line by line, not in blocks, into the pipe.
        candump.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("candump"), QStringLiteral("-L"),
                                                 QStringLiteral("%1,00EE0000:03FF0000").arg(ClaimsInterface)});
        ASSERT_TRUE(candump.waitForStarted());
        // candump listens once it shows a claim of its own marker.
        RawCanSocket wire(ClaimsInterface);
        QByteArray log;
        ASSERT_TRUE(TestSupport::WaitUntil([&] {
            wire.Send(0x18EEFFFEu | CAN_EFF_FLAG, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
            log += candump.readAllStandardOutput();
            return log.contains("18EEFFFE#");
        }));

        Iso_manager stack;
        ASSERT_EQ(stack.add_bus(c.bus, false, false, false, false, false), 0);
        const ClaimedAddress address(stack);
        stack.start();
        QProcess daemon;
        daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        const auto startDaemon = [&] {
            daemon.start(QStringLiteral("j1939acd"), {QStringLiteral("-r"), QStringLiteral("128-143"), QStringLiteral("-a"),
                                                       QStringLiteral("128"), QString::number(c.daemon, 16),
                                                       QString::fromLatin1(ClaimsInterface)});
            return daemon.waitForStarted();
        };
        if (c.daemonFirst) {
            ASSERT_TRUE(startDaemon());
            ASSERT_TRUE(TestSupport::WaitUntil([&] {
                log += candump.readAllStandardOutput();
                const std::map<quint64, int> claims = LastClaims(log);
                return claims.count(c.daemon) && claims.at(c.daemon) == Preferred;
            })) << log.toStdString();
            stack.register_local_name(0, console, Preferred);
        } else {
            stack.register_local_name(0, console, Preferred);
            ASSERT_TRUE(TestSupport::WaitUntil([&] { return address() == Preferred; }));
            ASSERT_TRUE(startDaemon());
        }
        const quint64 winner = consoleKeeps ? console.value() : c.daemon;
        const quint64 loser = consoleKeeps ? c.daemon : console.value();
        std::map<quint64, int> claims;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                log += candump.readAllStandardOutput();
                claims = LastClaims(log);
                return claims.count(winner) && claims[winner] == Preferred && claims.count(loser)
                    && claims[loser] != Preferred && claims[loser] != 0xFE && address() == claims[console.value()];
            },
            60000))
            << log.toStdString();
        EXPECT_EQ(address(), consoleKeeps ? Preferred : claims[loser]);
        daemon.kill();
        daemon.waitForFinished();
        candump.kill();
        candump.waitForFinished();
    }
}

// A node that claims the console's address without asking first, with a higher NAME, is
// answered at once: the console claims it again, and keeps it.
TEST_F(KernelAddressClaimTest, AClaimOfTheConsolesAddressIsAnswered)
{
    ASSERT_TRUE(UseBuses({{"claim-answer", ClaimsInterface}}));
    const JIN_name::NAME console(2, 0, 6, 128, 0, 0, 1201, 4001, true);
    Iso_manager stack;
    ASSERT_EQ(stack.add_bus("claim-answer", false, false, false, false, false), 0);
    const ClaimedAddress address(stack);
    stack.start();
    stack.register_local_name(0, console, Preferred);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return address() == Preferred; }));

    RawCanSocket wire(ClaimsInterface);
    wire.Only(0x00EE0000u | CAN_EFF_FLAG, 0x03FF0000u);
    quint8 higher[8];
    const quint64 other = console.value() + 1;
    for (int i = 0; i < 8; ++i)
        higher[i] = quint8(other >> (8 * i));
    ASSERT_TRUE(wire.Send(0x18EEFF00u | Preferred | CAN_EFF_FLAG, higher, 8));
    // The stack hears the claim through the event loop, which the wait runs.
    std::optional<can_frame> answer;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        while ((answer = wire.Receive(0))) {
            quint64 name = 0;
            for (int i = 7; i >= 0; --i)
                name = (name << 8) | answer->data[i];
            if ((answer->can_id & 0x3FFFF00u) == 0xEEFF00u && name == console.value())
                return true;
        }
        return false;
    })) << "the console did not answer the claim of its address";
    EXPECT_EQ(answer->can_id & 0xFFu, Preferred);
    EXPECT_EQ(address(), Preferred);
}

} // namespace kernel_address_claim_test
