#include "Iso_transport.h"

#include <algorithm>
#include <cstdio>

namespace Isoman {

namespace {

using Corlix::Can::Frame;

constexpr quint8 GlobalAddress = 0xFF;
constexpr quint8 TransportPriority = 7;

// Connection-management controls: the transport protocol's, then the extended one's.
constexpr quint8 RequestToSend = 0x10;
constexpr quint8 ClearToSend = 0x11;
constexpr quint8 EndOfMessage = 0x13;
constexpr quint8 Broadcast = 0x20;
constexpr quint8 ExtRequestToSend = 0x14;
constexpr quint8 ExtClearToSend = 0x15;
constexpr quint8 ExtDataOffset = 0x16;
constexpr quint8 ExtEndOfMessage = 0x17;
constexpr quint8 Abort = 0xFF;
// The RTS's "any number of packets per CTS".
constexpr quint8 NoPacketLimit = 0xFF;
// Aborts told a minute; the others are counted and their number told with the next.
constexpr int AbortLinesPerMinute = 20;

const char *ReasonText(quint8 reason)
{
    switch (reason) {
    case Transport::Busy:
        return "busy";
    case Transport::NoResources:
        return "no resources";
    case Transport::Timeout:
        return "time-out";
    case Transport::CtsWhileSending:
        return "clear to send while sending";
    case Transport::BadSequence:
        return "bad sequence number";
    case Transport::DuplicateSequence:
        return "duplicate sequence number";
    case Transport::UnexpectedDpo:
        return "unexpected data packet offset";
    case Transport::DpoWrongPgn:
        return "data packet offset of another PGN";
    case Transport::DpoTooManyPackets:
        return "data packet offset beyond the grant";
    case Transport::BadDpoOffset:
        return "bad data packet offset";
    case Transport::CtsWrongPgn:
        return "clear to send of another PGN";
    case Transport::CtsBeyondEnd:
        return "clear to send beyond the end";
    default:
        return "other";
    }
}

quint32 Le(const quint8 *bytes, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void PutLe(quint8 *bytes, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[i] = quint8(value >> (8 * i));
}

int Packets(int size)
{
    return (size + 6) / 7;
}

} // namespace

Transport::Transport(Frame_sender send, Message_handler deliver, Address_check ours)
    : m_send(std::move(send))
    , m_deliver(std::move(deliver))
    , m_ours(std::move(ours))
{
}

bool Transport::on_frame(const Frame &frame, qint64 now)
{
    m_now = now;
    const quint32 pgn = frame.pgn();
    const bool extended = pgn == EtpConnectionPgn || pgn == EtpDataPgn;
    if (pgn != TpConnectionPgn && pgn != TpDataPgn && !extended)
        return false;
    // Sessions between other nodes are theirs; broadcasts are everyone's.
    const quint8 destination = frame.destination();
    if (frame.dlc != 8 || (destination != GlobalAddress && !m_ours(destination)))
        return true;
    if (extended && destination == GlobalAddress)
        return true; // the extended protocol has no broadcast
    if (pgn == TpConnectionPgn || pgn == EtpConnectionPgn)
        on_connection(frame, extended, now);
    else
        on_data(frame, extended, now);
    return true;
}

void Transport::connection_frame(quint8 source, quint8 destination, bool extended, const quint8 data[8])
{
    m_send(Frame::make(TransportPriority, extended ? EtpConnectionPgn : TpConnectionPgn, destination, source, data, 8));
}

void Transport::abort(quint8 source, quint8 destination, bool extended, quint32 pgn, quint8 reason)
{
    quint8 data[8] = {Abort, reason, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    PutLe(data + 5, pgn, 3);
    connection_frame(source, destination, extended, data);
    // Each abort of ours is told, so that a session lost is traced to its reason.
    if (m_now - m_abortWindowStart >= 60000) {
        m_abortWindowStart = m_now;
        m_abortLines = 0;
    }
    if (m_abortLines >= AbortLinesPerMinute) {
        ++m_abortsUntold;
        return;
    }
    ++m_abortLines;
    std::fprintf(stderr, "ISO transport: %s session of PGN 0x%05X between 0x%02X and 0x%02X aborted, reason %d (%s)",
                 extended ? "ETP" : "TP", unsigned(pgn), unsigned(source), unsigned(destination), int(reason),
                 ReasonText(reason));
    if (m_abortsUntold)
        std::fprintf(stderr, ", %llu more aborts untold before", static_cast<unsigned long long>(m_abortsUntold));
    std::fprintf(stderr, "\n");
    m_abortsUntold = 0;
}

void Transport::on_connection(const Frame &frame, bool extended, qint64 now)
{
    const quint8 *data = frame.data;
    const quint8 peer = frame.source();
    const quint8 own = frame.destination();
    const quint32 pgn = Le(data + 5, 3);
    switch (data[0]) {
    case RequestToSend:
    case Broadcast:
        if (!extended)
            on_request_to_send(frame, false, now);
        return;
    case ExtRequestToSend:
        if (extended)
            on_request_to_send(frame, true, now);
        return;
    case ClearToSend:
    case ExtClearToSend: {
        const auto tx = m_tx.find(Key({own, peer}, extended));
        if (tx == m_tx.end() || tx->broadcast || data[0] != (extended ? ExtClearToSend : ClearToSend))
            return;
        if (pgn != tx->pgn) {
            abort(own, peer, extended, tx->pgn, extended ? CtsWrongPgn : Other);
            finish_tx(tx.key(), false);
            return;
        }
        on_clear_to_send(tx.key(), *tx, data, now);
        return;
    }
    case EndOfMessage:
    case ExtEndOfMessage: {
        const auto tx = m_tx.find(Key({own, peer}, extended));
        if (tx == m_tx.end() || tx->broadcast || pgn != tx->pgn)
            return;
        finish_tx(tx.key(), tx->allSent);
        return;
    }
    case ExtDataOffset: {
        const Key key({peer, own}, true);
        const auto rx = m_rx.find(key);
        if (!extended || rx == m_rx.end())
            return;
        quint8 reason = 0;
        const int count = data[1];
        const int offset = int(Le(data + 2, 3));
        if (!rx->awaitingOffset)
            reason = UnexpectedDpo;
        else if (pgn != rx->pgn)
            reason = DpoWrongPgn;
        else if (count > rx->granted || count == 0)
            reason = DpoTooManyPackets;
        else if (offset != rx->received)
            reason = BadDpoOffset;
        if (reason) {
            abort(own, peer, true, rx->pgn, reason);
            m_rx.erase(rx);
            return;
        }
        rx->awaitingOffset = false;
        rx->offset = offset;
        rx->windowEnd = offset + count;
        rx->deadline = now + T1;
        return;
    }
    case Abort: {
        // Either side may end a session; the PGN names which.
        const auto rx = m_rx.find(Key({peer, own}, extended));
        if (rx != m_rx.end() && rx->pgn == pgn)
            m_rx.erase(rx);
        const auto tx = m_tx.find(Key({own, peer}, extended));
        if (tx != m_tx.end() && tx->pgn == pgn)
            finish_tx(tx.key(), false);
        return;
    }
    default:
        return;
    }
}

void Transport::on_request_to_send(const Frame &frame, bool extended, qint64 now)
{
    const quint8 *data = frame.data;
    const quint8 peer = frame.source();
    const quint8 own = frame.destination();
    const bool broadcast = !extended && data[0] == Broadcast;
    if (broadcast != (own == GlobalAddress))
        return; // a broadcast announcement to one address, or a request to send to all
    const quint32 pgn = Le(data + 5, 3);
    const int size = extended ? int(qMin<quint32>(Le(data + 1, 4), quint32(MaxEtpBytes) + 1)) : int(Le(data + 1, 2));
    const int packets = extended ? Packets(size) : data[3];
    const bool sound = size > 8 && size <= (extended ? MaxEtpBytes : MaxTpBytes) && packets == Packets(size);
    const Key key({peer, own}, extended);
    // A new broadcast from a sender ends its last one; a repeated request to send for
    // the same PGN starts over (J1939-21: the most recent one is acted on, the one before
    // abandoned without an abort), one for another PGN waits until the running one ended.
    // A sender that repeats its request before it could have heard the clear to send
    // (within Tr, nothing sent yet, the same message) has that one as its answer: a
    // second would come while it sends, which it must abort.
    if (broadcast)
        m_rx.remove(key);
    const auto running = m_rx.constFind(key);
    if (!broadcast && running != m_rx.constEnd() && running->pgn == pgn && running->size == size
        && running->packets == packets && running->received == 0 && now - running->clearedAt < Tr)
        return;
    const bool busy = running != m_rx.constEnd() && running->pgn != pgn;
    if (!sound || busy || (running == m_rx.constEnd() && m_rx.size() >= MaxSessions)) {
        if (!broadcast) // a broadcast is never answered
            abort(own, peer, extended, pgn, sound ? Busy : Other);
        return;
    }
    Rx rx;
    rx.pgn = pgn;
    rx.size = size;
    rx.packets = packets;
    rx.broadcast = broadcast;
    rx.senderLimit = extended || data[4] == NoPacketLimit ? 0 : data[4];
    // Filled as packets come: a sender announcing much and sending little costs little.
    rx.bytes.reserve(qMin(size, MaxTpBytes + 7));
    if (broadcast) {
        rx.windowEnd = packets;
        rx.deadline = now + T1;
        m_rx.insert(key, rx);
        return;
    }
    send_clear_to_send(key, m_rx.insert(key, rx).value(), now);
}

void Transport::send_clear_to_send(const Key &key, Rx &rx, qint64 now)
{
    const bool extended = key.second;
    int count = qMin(rx.packets - rx.received, PacketsPerCts);
    if (rx.senderLimit > 0)
        count = qMin(count, rx.senderLimit);
    quint8 data[8] = {quint8(extended ? ExtClearToSend : ClearToSend), quint8(count), 0, 0, 0, 0, 0, 0};
    if (extended) {
        PutLe(data + 2, quint32(rx.received + 1), 3);
        rx.granted = count;
        rx.awaitingOffset = true;
    } else {
        data[2] = quint8(rx.received + 1);
        data[3] = data[4] = 0xFF;
        rx.windowEnd = rx.received + count;
    }
    PutLe(data + 5, rx.pgn, 3);
    rx.deadline = now + T2;
    rx.clearedAt = now;
    connection_frame(key.first.second, key.first.first, extended, data);
}

void Transport::on_data(const Frame &frame, bool extended, qint64 now)
{
    const quint8 peer = frame.source();
    const quint8 own = frame.destination();
    const Key key({peer, own}, extended);
    const auto rx = m_rx.find(key);
    if (rx == m_rx.end() || rx->awaitingOffset)
        return;
    const int sequence = frame.data[0];
    const int expected = rx->received + 1 - (extended ? rx->offset : 0);
    if (sequence != expected || rx->received >= rx->windowEnd) {
        if (!rx->broadcast)
            abort(own, peer, extended, rx->pgn, sequence != 0 && sequence < expected ? DuplicateSequence : BadSequence);
        m_rx.erase(rx);
        return;
    }
    rx->bytes.append(reinterpret_cast<const char *>(frame.data + 1), 7);
    ++rx->received;
    if (rx->received == rx->packets) {
        const Rx done = rx.value();
        m_rx.erase(rx);
        if (!done.broadcast) {
            quint8 data[8] = {quint8(extended ? ExtEndOfMessage : EndOfMessage), 0, 0, 0, 0, 0, 0, 0};
            if (extended) {
                PutLe(data + 1, quint32(done.size), 4);
            } else {
                PutLe(data + 1, quint32(done.size), 2);
                data[3] = quint8(done.packets);
                data[4] = 0xFF;
            }
            PutLe(data + 5, done.pgn, 3);
            connection_frame(own, peer, extended, data);
        }
        m_deliver(peer, own, done.pgn, done.bytes.left(done.size));
        return;
    }
    if (!rx->broadcast && rx->received == rx->windowEnd)
        send_clear_to_send(key, rx.value(), now);
    else
        rx->deadline = now + T1;
}

bool Transport::send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data, qint64 now,
                     Done_handler done)
{
    m_now = now;
    const int size = data.size();
    const bool broadcast = destination == GlobalAddress;
    const bool extended = size > MaxTpBytes;
    if (size <= 8 || size > (broadcast ? MaxTpBytes : MaxEtpBytes) || m_tx.size() >= MaxSessions)
        return false;
    const Key key({source, destination}, extended);
    if (m_tx.contains(key))
        return false;
    Tx tx;
    tx.pgn = pgn;
    tx.data = data;
    tx.packets = Packets(size);
    tx.broadcast = broadcast;
    tx.done = std::move(done);
    quint8 announce[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (extended) {
        announce[0] = ExtRequestToSend;
        PutLe(announce + 1, quint32(size), 4);
    } else {
        announce[0] = broadcast ? Broadcast : RequestToSend;
        PutLe(announce + 1, quint32(size), 2);
        announce[3] = quint8(tx.packets);
        announce[4] = broadcast ? 0xFF : quint8(PacketsPerCts);
    }
    PutLe(announce + 5, pgn, 3);
    tx.deadline = now + (broadcast ? BamGapMs : T3);
    m_tx.insert(key, tx);
    connection_frame(source, destination, extended, announce);
    return true;
}

void Transport::on_clear_to_send(const Key &key, Tx &tx, const quint8 *data, qint64 now)
{
    const int count = data[1];
    const int next = data[0] == ExtClearToSend ? int(Le(data + 2, 3)) : data[2];
    const bool extended = data[0] == ExtClearToSend;
    if (count == 0) {
        tx.deadline = now + T4; // the receiver holds; it repeats the hold within Th
        return;
    }
    if (next < 1 || next > tx.packets) {
        abort(key.first.first, key.first.second, extended, tx.pgn, extended ? CtsBeyondEnd : Other);
        finish_tx(key, false);
        return;
    }
    // As many as the receiver granted, up to the end: a receiver waits for every packet
    // it granted before it grants more. The transport protocol's announcement caps the
    // grant; the extended protocol's announces none (a receiver may grant 255).
    const int granted = qMin(count, tx.packets - next + 1);
    const int packets = extended ? granted : qMin(granted, PacketsPerCts);
    if (extended) {
        quint8 offset[8] = {ExtDataOffset, quint8(packets), 0, 0, 0, 0, 0, 0};
        PutLe(offset + 2, quint32(next - 1), 3);
        PutLe(offset + 5, tx.pgn, 3);
        connection_frame(key.first.first, key.first.second, true, offset);
    }
    for (int packet = next; packet < next + packets; ++packet) {
        quint8 bytes[8];
        bytes[0] = quint8(extended ? packet - next + 1 : packet);
        std::fill(bytes + 1, bytes + 8, quint8(0xFF));
        const QByteArray chunk = tx.data.mid((packet - 1) * 7, 7);
        std::copy(chunk.constBegin(), chunk.constEnd(), bytes + 1);
        m_send(Frame::make(TransportPriority, extended ? EtpDataPgn : TpDataPgn, key.first.second, key.first.first,
                           bytes, 8));
    }
    tx.allSent = next + packets - 1 == tx.packets;
    tx.deadline = now + T3;
}

void Transport::finish_tx(const Key &key, bool delivered)
{
    const Done_handler done = m_tx.value(key).done;
    m_tx.remove(key);
    if (done)
        done(delivered);
}

void Transport::tick(qint64 now)
{
    m_now = now;
    for (auto rx = m_rx.begin(); rx != m_rx.end();) {
        if (now < rx->deadline) {
            ++rx;
            continue;
        }
        if (!rx->broadcast)
            abort(rx.key().first.second, rx.key().first.first, rx.key().second, rx->pgn, Timeout);
        rx = m_rx.erase(rx);
    }
    const QList<Key> keys = m_tx.keys();
    for (const Key &key : keys) {
        const auto tx = m_tx.find(key);
        if (tx == m_tx.end() || now < tx->deadline)
            continue;
        if (!tx->broadcast) {
            abort(key.first.first, key.first.second, key.second, tx->pgn, Timeout);
            finish_tx(key, false);
            continue;
        }
        // A broadcast's packets go one a gap apart.
        const int packet = ++tx->sent;
        quint8 bytes[8];
        bytes[0] = quint8(packet);
        std::fill(bytes + 1, bytes + 8, quint8(0xFF));
        const QByteArray chunk = tx->data.mid((packet - 1) * 7, 7);
        std::copy(chunk.constBegin(), chunk.constEnd(), bytes + 1);
        m_send(Frame::make(TransportPriority, TpDataPgn, GlobalAddress, key.first.first, bytes, 8));
        tx->deadline = now + BamGapMs;
        if (packet == tx->packets)
            finish_tx(key, true);
    }
}

} // namespace Isoman
