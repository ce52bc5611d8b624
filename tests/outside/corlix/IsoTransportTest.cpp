#include "Iso_transport.h"

#include "TestSupport.h"

#include <QVector>

#include <gtest/gtest.h>

namespace {

using Corlix::Can::Frame;
using Isoman::Transport;

constexpr quint8 Us = 0x80;
constexpr quint8 Peer = 0x90;
constexpr quint32 ProcessDataPgn = 0xCB00;

QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char((value >> (8 * byte)) & 0xFF));
    return out;
}

QByteArray Message(int size)
{
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char((i * 31 + 7) & 0xFF));
    return data;
}

// One stack's transport at address Us, a peer at Peer, a clock the test moves, and every
// frame the transport sent.
struct Wire
{
    QVector<Frame> sent;
    QVector<QByteArray> delivered;
    QVector<bool> outcomes;
    qint64 now = 1000;
    Transport transport {[this](const Frame &frame) { sent.append(frame); },
                         [this](quint8, quint8, quint32, const QByteArray &data) { delivered.append(data); },
                         [](quint8 address) { return address == Us; }};

    void From(quint32 pgn, const QByteArray &data, quint8 destination = Us)
    {
        QByteArray bytes = data + QByteArray(8 - qMin(8, data.size()), char(0xFF));
        transport.on_frame(Frame::make(7, pgn, destination, Peer, reinterpret_cast<const quint8 *>(bytes.constData()), 8),
                           now);
    }
    void Connection(bool extended, const QByteArray &data, quint8 destination = Us)
    {
        From(extended ? Transport::EtpConnectionPgn : Transport::TpConnectionPgn, data, destination);
    }
    // The packets first..last of a message, as a sender numbers them after an offset.
    void Packets(bool extended, const QByteArray &message, int first, int last, int offset = 0)
    {
        for (int packet = first; packet <= last; ++packet)
            From(extended ? Transport::EtpDataPgn : Transport::TpDataPgn,
                 QByteArray(1, char(packet - offset)) + message.mid((packet - 1) * 7, 7));
    }
    void Advance(int ms)
    {
        now += ms;
        transport.tick(now);
    }
    QByteArray Last() const
    {
        return sent.isEmpty() ? QByteArray() : QByteArray(reinterpret_cast<const char *>(sent.last().data), 8);
    }
    // The connection frames sent, as hex.
    QVector<QByteArray> Controls() const
    {
        QVector<QByteArray> controls;
        for (const Frame &frame : sent) {
            if (frame.pgn() == Transport::TpConnectionPgn || frame.pgn() == Transport::EtpConnectionPgn)
                controls.append(QByteArray(reinterpret_cast<const char *>(frame.data), 8).toHex());
        }
        return controls;
    }
    int DataFrames() const
    {
        int count = 0;
        for (const Frame &frame : sent)
            count += frame.pgn() == Transport::TpDataPgn || frame.pgn() == Transport::EtpDataPgn;
        return count;
    }
};

QByteArray Cts(int count, int next)
{
    return QByteArray::fromHex("11") + Le(quint32(count), 1) + Le(quint32(next), 1) + QByteArray::fromHex("FFFF")
           + Le(ProcessDataPgn, 3);
}

QByteArray ExtCts(int count, int next)
{
    return QByteArray::fromHex("15") + Le(quint32(count), 1) + Le(quint32(next), 3) + Le(ProcessDataPgn, 3);
}

QByteArray Rts(int size, int packets, int limit)
{
    return QByteArray::fromHex("10") + Le(quint32(size), 2) + Le(quint32(packets), 1) + Le(quint32(limit), 1)
           + Le(ProcessDataPgn, 3);
}

QByteArray ExtRts(int size)
{
    return QByteArray::fromHex("14") + Le(quint32(size), 4) + Le(ProcessDataPgn, 3);
}

QByteArray Dpo(int count, int offset)
{
    return QByteArray::fromHex("16") + Le(quint32(count), 1) + Le(quint32(offset), 3) + Le(ProcessDataPgn, 3);
}

QByteArray AbortWith(int reason)
{
    return (QByteArray::fromHex("FF") + Le(quint32(reason), 1) + QByteArray::fromHex("FFFFFF") + Le(ProcessDataPgn, 3))
        .toHex();
}

} // namespace

// The receiver grants the sender's limit, never more than its own 16, window by window.
TEST(Iso_transport, ReceivingGrantsAtMostTheSendersLimitAndItsOwn)
{
    struct Case
    {
        int size;
        int limit;
        int grant;
    };
    for (const Case &c : {Case {50, 4, 4}, Case {300, 0xFF, 16}, Case {300, 40, 16}, Case {1785, 10, 10}}) {
        SCOPED_TRACE(c.limit);
        Wire wire;
        const QByteArray message = Message(c.size);
        const int packets = (c.size + 6) / 7;
        wire.Connection(false, Rts(c.size, packets, c.limit));
        for (int next = 1; next <= packets; next += c.grant) {
            const int count = qMin(c.grant, packets - next + 1);
            ASSERT_EQ(wire.Last().toHex(), Cts(count, next).toHex());
            wire.Advance(Transport::T1 - 1);
            wire.Packets(false, message, next, next + count - 1);
        }
        EXPECT_EQ(wire.Last().toHex(), (QByteArray::fromHex("13") + Le(quint32(c.size), 2) + Le(quint32(packets), 1)
                                        + QByteArray::fromHex("FF") + Le(ProcessDataPgn, 3))
                                           .toHex());
        ASSERT_EQ(wire.delivered.size(), 1);
        EXPECT_EQ(wire.delivered.first(), message);
    }
}

// A 16-section sprayer's device description and a large pool by the extended protocol;
// the sender may offer fewer packets than granted.
TEST(Iso_transport, ExtendedMessagesArriveWindowByWindow)
{
    for (int dpoCount : {16, 5}) {
        SCOPED_TRACE(dpoCount);
        Wire wire;
        const QByteArray message = Message(2328);
        const int packets = (message.size() + 6) / 7;
        wire.Connection(true, ExtRts(message.size()));
        int next = 1;
        while (next <= packets) {
            ASSERT_EQ(wire.Last().toHex(), ExtCts(qMin(16, packets - next + 1), next).toHex());
            const int count = qMin(dpoCount, packets - next + 1);
            wire.Connection(true, Dpo(count, next - 1));
            wire.Packets(true, message, next, next + count - 1, next - 1);
            next += count;
        }
        EXPECT_EQ(wire.Last().toHex(), (QByteArray::fromHex("17") + Le(quint32(message.size()), 4) + Le(ProcessDataPgn, 3))
                                           .toHex());
        ASSERT_EQ(wire.delivered.size(), 1);
        EXPECT_EQ(wire.delivered.first(), message);
    }
}

// What a receiver does with a faulty sender: each session ends with the standard's reason.
TEST(Iso_transport, FaultySendersAreAbortedWithTheirReason)
{
    const QByteArray message = Message(2328);
    struct Case
    {
        const char *name;
        bool extended;
        std::function<void(Wire &)> fault;
        int reason;
    };
    const QVector<Case> cases = {
        {"duplicate packet", false,
         [&](Wire &w) {
             w.Packets(false, message, 1, 3);
             w.Packets(false, message, 3, 3);
         },
         Transport::DuplicateSequence},
        {"skipped packet", false, [&](Wire &w) { w.Packets(false, message, 2, 2); }, Transport::BadSequence},
        {"data before the offset", true, [&](Wire &w) { w.Packets(true, message, 1, 1); }, -1},
        {"bad offset", true, [&](Wire &w) { w.Connection(true, Dpo(16, 3)); }, Transport::BadDpoOffset},
        {"offset beyond the grant", true, [&](Wire &w) { w.Connection(true, Dpo(17, 0)); },
         Transport::DpoTooManyPackets},
        {"offset twice", true,
         [&](Wire &w) {
             w.Connection(true, Dpo(16, 0));
             w.Connection(true, Dpo(16, 0));
         },
         Transport::UnexpectedDpo},
        {"no data after the clear to send", false, [&](Wire &w) { w.Advance(Transport::T2); }, Transport::Timeout},
        {"data stop", false,
         [&](Wire &w) {
             w.Packets(false, message, 1, 2);
             w.Advance(Transport::T1);
         },
         Transport::Timeout},
        {"no offset after the clear to send", true, [&](Wire &w) { w.Advance(Transport::T2); }, Transport::Timeout},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wire wire;
        // TP: 300 bytes, 8 packets a window; ETP: 2328 bytes.
        wire.Connection(c.extended, c.extended ? ExtRts(message.size()) : Rts(300, 43, 8));
        c.fault(wire);
        if (c.reason < 0) {
            EXPECT_TRUE(wire.delivered.isEmpty());
            continue;
        }
        EXPECT_EQ(wire.Controls().last(), AbortWith(c.reason));
        EXPECT_FALSE(wire.transport.has_sessions());
        EXPECT_TRUE(wire.delivered.isEmpty());
    }
}

// A session just inside its time-outs goes on.
TEST(Iso_transport, APeerJustInTimeKeepsItsSession)
{
    Wire wire;
    const QByteArray message = Message(100);
    wire.Connection(false, Rts(100, 15, 0xFF));
    wire.Advance(Transport::T2 - 1);
    wire.Packets(false, message, 1, 7);
    wire.Advance(Transport::T1 - 1);
    wire.Packets(false, message, 8, 15);
    ASSERT_EQ(wire.delivered.size(), 1);
    EXPECT_EQ(wire.delivered.first(), message);
}

// One more session than the stack takes is refused busy, as is a second message from a
// sender before its first ended; a request whose size and packets disagree is refused.
TEST(Iso_transport, RequestsBeyondWhatTheStackTakesAreRefused)
{
    Wire wire;
    for (int i = 0; i < Transport::MaxSessions; ++i)
        wire.transport.on_frame(Frame::make(7, Transport::TpConnectionPgn, Us, quint8(i),
                                            reinterpret_cast<const quint8 *>(Rts(100, 15, 0xFF).constData()), 8),
                                wire.now);
    wire.Connection(false, Rts(100, 15, 0xFF));
    EXPECT_EQ(wire.Controls().last(), AbortWith(Transport::Busy));

    Wire other;
    other.Connection(false, Rts(100, 15, 0xFF));
    other.Connection(false, QByteArray::fromHex("1064000fff00EF00"));
    EXPECT_EQ(other.Controls().last().left(4), QByteArray("ff01"));

    Wire odd;
    odd.Connection(false, Rts(100, 14, 0xFF));
    EXPECT_EQ(odd.Controls().last(), AbortWith(Transport::Other));
}

// A broadcast is taken at its pace and never answered; a gap of T1 drops it silently.
TEST(Iso_transport, BroadcastsAreTakenUnansweredAndDroppedSilently)
{
    Wire wire;
    const QByteArray message = Message(40);
    wire.Connection(false, QByteArray::fromHex("20280006FF") + Le(0xFEDA, 3), 0xFF);
    for (int packet = 1; packet <= 6; ++packet) {
        wire.Advance(50);
        wire.From(Transport::TpDataPgn, QByteArray(1, char(packet)) + message.mid((packet - 1) * 7, 7), 0xFF);
    }
    ASSERT_EQ(wire.delivered.size(), 1);
    EXPECT_EQ(wire.delivered.first(), message);

    wire.Connection(false, QByteArray::fromHex("20280006FF") + Le(0xFEDA, 3), 0xFF);
    wire.Advance(Transport::T1);
    wire.From(Transport::TpDataPgn, QByteArray(1, char(1)) + message.left(7), 0xFF);
    EXPECT_EQ(wire.delivered.size(), 1);
    EXPECT_TRUE(wire.sent.isEmpty());
}

// Sending: never more packets than the receiver grants nor than announced, a hold waited
// out for T4, an end-of-message acknowledgement completing the message.
TEST(Iso_transport, SendingFollowsTheReceiversFlowControl)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        Wire wire;
        const QByteArray message = Message(extended ? 3000 : 300);
        const int packets = (message.size() + 6) / 7;
        ASSERT_TRUE(wire.transport.send(Us, Peer, ProcessDataPgn, message, wire.now,
                                        [&wire](bool delivered) { wire.outcomes.append(delivered); }));
        EXPECT_EQ(wire.Last().toHex(), extended ? ExtRts(message.size()).toHex() : Rts(300, 43, 16).toHex());
        EXPECT_FALSE(wire.transport.send(Us, Peer, ProcessDataPgn, message, wire.now)) << "one session at a time";

        // A hold, refreshed within T4, then windows of the receiver's choosing.
        wire.Connection(extended, extended ? ExtCts(0, 1) : Cts(0, 1));
        wire.Advance(Transport::T4 - 1);
        wire.Connection(extended, extended ? ExtCts(0, 1) : Cts(0, 1));
        wire.Advance(Transport::T4 - 1);
        EXPECT_EQ(wire.DataFrames(), 0);
        QByteArray received;
        int next = 1;
        for (int grant : {255, 3, 7, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}) {
            if (next > packets)
                break;
            const int before = wire.sent.size();
            wire.Connection(extended, extended ? ExtCts(grant, next) : Cts(grant, next));
            // As many as granted: the transport protocol's announcement caps it at 16, the
            // extended protocol announces no cap.
            const int expected = qMin(extended ? grant : qMin(grant, 16), packets - next + 1);
            ASSERT_EQ(wire.sent.size() - before, expected + (extended ? 1 : 0));
            if (extended)
                EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(wire.sent[before].data), 8).toHex(),
                          Dpo(expected, next - 1).toHex());
            for (int i = wire.sent.size() - expected; i < wire.sent.size(); ++i) {
                const Frame &frame = wire.sent[i];
                EXPECT_EQ(frame.data[0], extended ? i - (wire.sent.size() - expected) + 1 : next + i - (wire.sent.size() - expected));
                received.append(reinterpret_cast<const char *>(frame.data + 1), 7);
            }
            next += expected;
        }
        EXPECT_EQ(received.left(message.size()), message);
        EXPECT_TRUE(wire.outcomes.isEmpty());
        wire.Connection(extended, extended ? QByteArray::fromHex("17") + Le(quint32(message.size()), 4) + Le(ProcessDataPgn, 3)
                                           : QByteArray::fromHex("13") + Le(300, 2) + Le(43, 1) + QByteArray::fromHex("FF")
                                                 + Le(ProcessDataPgn, 3));
        EXPECT_EQ(wire.outcomes, QVector<bool>({true}));
        EXPECT_FALSE(wire.transport.has_sessions());
    }
}

// A silent receiver or a faulty clear to send ends the sending with an abort.
TEST(Iso_transport, SendingIsAbortedWhenTheReceiverFails)
{
    struct Case
    {
        const char *name;
        bool extended;
        std::function<void(Wire &)> fault;
        int reason;
    };
    const QVector<Case> cases = {
        {"no clear to send", false, [](Wire &w) { w.Advance(Transport::T3); }, Transport::Timeout},
        {"hold not refreshed", true,
         [](Wire &w) {
             w.Connection(true, ExtCts(0, 1));
             w.Advance(Transport::T4);
         },
         Transport::Timeout},
        {"no end of message", false,
         [](Wire &w) {
             w.Connection(false, Cts(16, 1));
             w.Connection(false, Cts(16, 17));
             w.Connection(false, Cts(16, 33));
             w.Advance(Transport::T3);
         },
         Transport::Timeout},
        {"clear to send beyond the end", true, [](Wire &w) { w.Connection(true, ExtCts(16, 5000)); },
         Transport::CtsBeyondEnd},
        {"clear to send for another PGN", true,
         [](Wire &w) { w.Connection(true, QByteArray::fromHex("1510010000") + Le(0xE600, 3)); },
         Transport::CtsWrongPgn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Wire wire;
        ASSERT_TRUE(wire.transport.send(Us, Peer, ProcessDataPgn, Message(c.extended ? 3000 : 300), wire.now,
                                        [&wire](bool delivered) { wire.outcomes.append(delivered); }));
        c.fault(wire);
        EXPECT_EQ(wire.Controls().last(), AbortWith(c.reason));
        EXPECT_EQ(wire.outcomes, QVector<bool>({false}));
    }
}

// A broadcast goes one packet every 50 ms; more than 1785 bytes cannot be broadcast.
TEST(Iso_transport, BroadcastsAreSentAtTheirPace)
{
    // The least gap between a broadcast's packets that the slowest ECU on the bus is
    // owed, as the standard writes it: not the transport's own constant.
    constexpr int LeastPacketGapMs = 50;
    Wire wire;
    EXPECT_FALSE(wire.transport.send(Us, 0xFF, 0xFEDA, Message(1786), wire.now));
    ASSERT_TRUE(wire.transport.send(Us, 0xFF, 0xFEDA, Message(20), wire.now,
                                    [&wire](bool delivered) { wire.outcomes.append(delivered); }));
    EXPECT_EQ(wire.Last().toHex(), (QByteArray::fromHex("20140003FF") + Le(0xFEDA, 3)).toHex());
    for (int packet = 1; packet <= 3; ++packet) {
        wire.Advance(LeastPacketGapMs - 1);
        EXPECT_EQ(wire.DataFrames(), packet - 1);
        wire.Advance(1);
        EXPECT_EQ(wire.DataFrames(), packet);
    }
    EXPECT_EQ(wire.outcomes, QVector<bool>({true}));
}

// A sender that repeats its request to send: a repeat before it could have heard the
// clear to send is answered by the one sent already (a second would reach it while it
// sends); one after that, one after packets came, or one for another message starts the
// session over with a clear to send of its own. Every case ends with the message whole.
TEST(Iso_transport, ARepeatedRequestToSendIsAnsweredOnce)
{
    const QByteArray message = Message(100);
    const QByteArray longer = Message(120);
    const QByteArray cts = Cts(15, 1).toHex();
    const struct
    {
        const char *name;
        std::function<void(Wire &)> repeat;
        QVector<QByteArray> controls; // before the end of message
        QByteArray expected;
    } cases[] = {
        {"at once", [](Wire &w) { w.Connection(false, Rts(100, 15, 0xFF)); }, {cts}, message},
        {"just before the reply time",
         [](Wire &w) {
             w.Advance(Transport::Tr - 1);
             w.Connection(false, Rts(100, 15, 0xFF));
         },
         {cts}, message},
        {"after the reply time",
         [](Wire &w) {
             w.Advance(Transport::Tr);
             w.Connection(false, Rts(100, 15, 0xFF));
         },
         {cts, cts}, message},
        {"after packets came",
         [&](Wire &w) {
             w.Packets(false, message, 1, 3);
             w.Connection(false, Rts(100, 15, 0xFF));
         },
         {cts, cts}, message},
        {"for a longer message",
         [](Wire &w) { w.Connection(false, Rts(120, 18, 0xFF)); },
         {cts, Cts(16, 1).toHex()}, longer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Wire wire;
        wire.Connection(false, Rts(100, 15, 0xFF));
        c.repeat(wire);
        EXPECT_EQ(wire.Controls(), c.controls);
        wire.Packets(false, c.expected, 1, qMin(16, (c.expected.size() + 6) / 7));
        if (c.expected.size() > 16 * 7)
            wire.Packets(false, c.expected, 17, (c.expected.size() + 6) / 7);
        ASSERT_EQ(wire.delivered.size(), 1);
        EXPECT_EQ(wire.delivered.first(), c.expected);
        EXPECT_EQ(wire.Controls().last().left(2), QByteArray("13")) << "ended by its end of message";
    }

    // The extended protocol's repeat at once is answered once too.
    Wire extended;
    extended.Connection(true, ExtRts(2328));
    extended.Connection(true, ExtRts(2328));
    EXPECT_EQ(extended.Controls(), QVector<QByteArray>({ExtCts(16, 1).toHex()}));
}

// An abort, whichever session it names or none, is never answered; the session it names
// ends, others go on. The stack's own aborts are told with their reason.
TEST(Iso_transport, AnAbortIsNeverAnsweredAndOursAreTraced)
{
    const QByteArray abort = QByteArray::fromHex("FF07FFFFFF") + Le(ProcessDataPgn, 3);
    const QByteArray otherAbort = QByteArray::fromHex("FF07FFFFFF") + Le(0xEF00, 3);
    const struct
    {
        const char *name;
        std::function<void(Wire &)> session;
        QByteArray abortFrame;
        quint8 to;
        bool sessionsAfter;
    } cases[] = {
        {"of a message coming", [](Wire &w) { w.Connection(false, Rts(100, 15, 0xFF)); }, abort, Us, false},
        {"of a message going",
         [](Wire &w) { ASSERT_TRUE(w.transport.send(Us, Peer, ProcessDataPgn, Message(100), w.now)); }, abort, Us,
         false},
        {"of an extended message coming", [](Wire &w) { w.Connection(true, ExtRts(2328)); }, abort, Us, false},
        {"of another PGN", [](Wire &w) { w.Connection(false, Rts(100, 15, 0xFF)); }, otherAbort, Us, true},
        {"of no session", [](Wire &) {}, abort, Us, false},
        {"to everyone", [](Wire &) {}, abort, 0xFF, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Wire wire;
        c.session(wire);
        const int before = wire.sent.size();
        wire.Connection(QByteArray(c.name).contains("extended"), c.abortFrame, c.to);
        EXPECT_EQ(wire.sent.size(), before) << "answered";
        EXPECT_EQ(wire.transport.has_sessions(), c.sessionsAfter);
    }

    TestSupport::StderrCapture log;
    Wire wire;
    wire.Connection(false, Rts(300, 43, 8));
    wire.Packets(false, Message(300), 2, 2);
    EXPECT_EQ(wire.Controls().last(), AbortWith(Transport::BadSequence));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("PGN 0x0CB00 between 0x80 and 0x90 aborted, reason 7 (bad sequence number)")))
        << log.Text().toStdString();
}
