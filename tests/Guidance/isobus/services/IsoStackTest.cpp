#include "Iso_manager.h"
#include "TestCanNode.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace {

constexpr quint32 AddressClaimedPgn = 0xEE00;

QString UniqueBus()
{
    return QStringLiteral("stack-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// The claims a node heard from an address, as NAME values.
QVector<quint64> ClaimsFrom(const TestCanNode &node, quint8 source)
{
    QVector<quint64> names;
    for (const TestCanNode::Heard &heard : node.ReceivedOf(AddressClaimedPgn)) {
        if (heard.frame.source() == source)
            names.append(JIN_name::RAWNAME(heard.data()).get_uint64_le());
    }
    return names;
}

// The name events of a stack, as they came.
struct SNameEvents
{
    struct SEvent
    {
        Iso::name_reg_id_t id;
        unsigned int bus;
        quint64 name;
        unsigned char address;
    };
    template <typename Signal>
    SNameEvents(Iso_manager &stack, Signal signal)
    {
        QObject::connect(&stack, signal, [this](Iso::name_reg_id_t id, unsigned int bus, JIN_name::NAME &name,
                                                unsigned char address) {
            events.append(SEvent {id, bus, name.value(), address});
        });
    }
    int count() const { return events.size(); }
    QVector<SEvent> events;
};

} // namespace

TEST(IsoStackTest, ALoserMovesWhenItMayAndOtherwiseCannotClaim)
{
    const QString bus = UniqueBus();
    Iso_manager stack;
    ASSERT_EQ(stack.add_bus(bus.toLatin1().constData(), false, false, false, false, false), 0);
    EXPECT_EQ(stack.add_bus("", false, false, false, false, false), -1);
    SNameEvents claims(stack, &Iso_manager::local_name_event);
    TestCanNode winner(bus, JIN_name::NAME(0, 0, 0, 0, 0, 0, 1, 1, false), 0x9A);
    winner.Claim();
    winner.Run(30);

    const JIN_name::NAME movable(2, 0, 0, 129, 0, 0, 231, 7, true);
    const JIN_name::NAME fixed(2, 0, 0, 129, 1, 0, 231, 7, false);
    const Iso::name_reg_id_t moving = stack.register_local_name(0, movable, 0x9A);
    const Iso::name_reg_id_t stuck = stack.register_local_name(0, fixed, 0x9A);
    ASSERT_TRUE(winner.WaitFor([&] { return claims.count() >= 1; }));
    winner.Run(Iso_manager::ClaimSettleMs + 100);

    ASSERT_EQ(claims.count(), 1) << "only the self-configurable NAME holds an address";
    EXPECT_EQ(claims.events.at(0).id, moving);
    EXPECT_EQ(claims.events.at(0).address, 128);
    EXPECT_EQ(claims.events.at(0).name, movable.value());
    EXPECT_EQ(stack.local_address(moving), 128);
    EXPECT_EQ(stack.local_address(stuck), -1);
    EXPECT_EQ(ClaimsFrom(winner, 0xFE), QVector<quint64>({fixed.value()})) << "Cannot Claim";
    EXPECT_TRUE(winner.HoldsAddress());

    // A request for the claims is answered by the address held.
    winner.ClearReceived();
    winner.Send(0xEA00, 0xFF, 6, QByteArray("\x00\xEE\x00", 3));
    ASSERT_TRUE(winner.WaitFor([&] { return !ClaimsFrom(winner, 128).isEmpty(); }));
    EXPECT_EQ(ClaimsFrom(winner, 128), QVector<quint64>({movable.value()}));
}

TEST(IsoStackTest, OnlyFramesFromAnAddressTheStackHoldsLeave)
{
    const QString bus = UniqueBus();
    Iso_manager stack;
    stack.add_bus(bus.toLatin1().constData(), false, false, false, false, false);
    TestCanNode peer(bus, JIN_name::NAME(2, 0, 0, 1, 0, 0, 1, 9, true), 0x30);
    peer.Claim();
    const Iso::name_reg_id_t id = stack.register_local_name(0, JIN_name::NAME(2, 0, 0, 129, 0, 0, 231, 7, true), 0x9A);
    Iso::Message message;
    message.source = 0x9A;
    message.destination = 0x30;
    message.pgn = 0xEF00;
    message.set_data("abc", 3);
    EXPECT_FALSE(stack.write_message(0, message)) << "not before the claim settled";
    ASSERT_TRUE(peer.WaitFor([&] { return stack.local_address(id) == 0x9A; }));

    EXPECT_TRUE(stack.write_message(0, message));
    Iso::Message foreign = message;
    foreign.source = 0x30;
    EXPECT_FALSE(stack.write_message(0, foreign));
    Iso::Message tooLong = message;
    tooLong.length = 9;
    EXPECT_FALSE(stack.write_message(0, tooLong));
    EXPECT_FALSE(stack.write_message(3, message)) << "no such bus";
    ASSERT_TRUE(peer.WaitFor([&] { return !peer.ReceivedOf(0xEF00).isEmpty(); }));
    peer.Run(50);
    ASSERT_EQ(peer.ReceivedOf(0xEF00).size(), 1);
    EXPECT_EQ(peer.ReceivedOf(0xEF00).first().data(), QByteArray("abc"));
}

TEST(IsoStackTest, ARemotePatternHearsTheMatchingNodesKnownAndToCome)
{
    const QString bus = UniqueBus();
    Iso_manager stack;
    stack.add_bus(bus.toLatin1().constData(), false, false, false, false, false);
    TestCanNode early(bus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, 1, true), 0x81);
    stack.start();
    early.Claim();
    // The stack asks for the claims as it starts, and early answers with its claim again;
    // the stack tells of every claim heard after the pattern came, so the pattern waits
    // until the stack has heard both. A node that claims once early has answered is heard
    // after them.
    ASSERT_TRUE(early.WaitFor([&] { return !early.ReceivedOf(0xEA00).isEmpty(); }));
    TestCanNode other(bus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 99, 2, true), 0x82);
    other.Claim();
    ASSERT_TRUE(other.WaitFor([&] { return stack.control_functions(0).contains(0x82); }));
    JIN_name::NAME pattern;
    pattern.set_manufacturer_code(231, false);
    pattern.set_device_class(6, false);
    SNameEvents remote(stack, &Iso_manager::remote_name_event);
    const Iso::name_reg_id_t id = stack.register_remote_name(0, pattern);
    EXPECT_EQ(remote.count(), 0) << "told after the call returned";
    ASSERT_TRUE(early.WaitFor([&] { return remote.count() == 1; }));
    TestCanNode late(bus, JIN_name::NAME(2, 0, 6, 128, 3, 0, 231, 4, true), 0x83);
    late.Claim();
    ASSERT_TRUE(late.WaitFor([&] { return remote.count() == 2; }));
    late.Run(50);
    ASSERT_EQ(remote.count(), 2);
    EXPECT_EQ(remote.events.at(0).id, id);
    EXPECT_EQ(remote.events.at(0).address, 0x81);
    EXPECT_EQ(remote.events.at(0).name, early.NameValue());
    EXPECT_EQ(remote.events.at(1).address, 0x83);
}

// A NAME without an address takes one whose holder did not answer the request for the
// claims; but while the bus's link is away no one could answer, and no holder is taken
// as gone. Once the link is back a holder that still does not answer gives its address up.
TEST(IsoStackTest, AHolderUnheardWhileTheLinkIsAwayKeepsItsAddress)
{
    const QString bus = UniqueBus();
    Iso_manager stack;
    ASSERT_EQ(stack.add_bus(bus.toLatin1().constData(), false, false, false, false, false), 0);
    stack.start();
    TestCanNode holder(bus, JIN_name::NAME(0, 0, 0, 0, 0, 0, 1, 1, false), 0x9A);
    TestCanNode watcher(bus, JIN_name::NAME(0, 0, 0, 0, 1, 0, 1, 2, false), 0x30);
    holder.Claim();
    watcher.Claim();
    watcher.Run(30);
    const JIN_name::NAME fixed(2, 0, 0, 129, 1, 0, 231, 7, false);
    const Iso::name_reg_id_t stuck = stack.register_local_name(0, fixed, 0x9A);
    ASSERT_TRUE(watcher.WaitFor([&] { return ClaimsFrom(watcher, 0xFE) == QVector<quint64>({fixed.value()}); }));

    // The probes for the claims from the null address, heard so far.
    const auto probes = [&] {
        int count = 0;
        for (const TestCanNode::Heard &heard : watcher.ReceivedOf(0xEA00))
            count += heard.frame.source() == 0xFE && heard.data().startsWith(QByteArray("\x00\xEE\x00", 3));
        return count;
    };
    holder.Unplug();
    stack.bus_link_changed(0, QStringLiteral("interface can0: interface removed: No such device"));
    watcher.ClearReceived();
    // Two probes: the first one's conclusion came before the second was asked.
    ASSERT_TRUE(watcher.WaitFor([&] { return probes() >= 2; }, 4 * Iso_manager::ClaimRetryMs + 60000));
    EXPECT_EQ(stack.local_address(stuck), -1) << "the address of a holder unheard while the link is away is taken";
    EXPECT_TRUE(ClaimsFrom(watcher, 0x9A).isEmpty());

    stack.bus_link_changed(0, QString());
    ASSERT_TRUE(watcher.WaitFor([&] { return ClaimsFrom(watcher, 0x9A) == QVector<quint64>({fixed.value()}); },
                                4 * Iso_manager::ClaimRetryMs + 60000))
        << "a holder silent once the link is back keeps its address";
    EXPECT_TRUE(watcher.WaitFor([&] { return stack.local_address(stuck) == 0x9A; }, 60000));
}
