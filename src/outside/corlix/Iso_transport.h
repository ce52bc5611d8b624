#ifndef ISO_TRANSPORT_H
#define ISO_TRANSPORT_H

#include "Can_frame.h"

#include <QByteArray>
#include <QMap>
#include <QPair>

#include <functional>

namespace Isoman {

// The transport sessions of one stack on one bus (ISO 11783-3): messages of 9 to 1785
// bytes by the transport protocol (connection mode to one address, or broadcast), longer
// ones, up to 117,440,505 bytes, by the extended transport protocol (to one address
// only). Both directions, with the standard's time-outs: a session whose peer stays
// silent past them is aborted (connection mode) or dropped (broadcast).
//
// Not thread-safe and clock-free: the owner feeds it frames and the time in
// milliseconds, calls tick while sessions run (has_sessions), and hands out the frames
// it sends.
class Transport
{
public:
    static constexpr quint32 TpConnectionPgn = 0xEC00;
    static constexpr quint32 TpDataPgn = 0xEB00;
    static constexpr quint32 EtpConnectionPgn = 0xC800;
    static constexpr quint32 EtpDataPgn = 0xC700;
    static constexpr int MaxTpBytes = 1785;
    static constexpr int MaxEtpBytes = 117440505;
    // Packets this stack takes, and sends, per clear-to-send.
    static constexpr int PacketsPerCts = 16;
    // ISO 11783-3 time-outs, milliseconds.
    static constexpr int T1 = 750;  // between data packets
    static constexpr int T2 = 1250; // clear-to-send (or data packet offset) to data
    static constexpr int T3 = 1250; // last data packet to clear-to-send or end of message
    static constexpr int T4 = 1050; // hold to the next clear-to-send
    static constexpr int Th = 500;  // a holding receiver's repeat
    static constexpr int Tr = 200;  // any reply
    static constexpr int BamGapMs = 50;
    // Sessions taken at once, each direction; one more is refused busy.
    static constexpr int MaxSessions = 16;

    enum Abort_reason : quint8
    {
        Busy = 1,
        NoResources = 2,
        Timeout = 3,
        CtsWhileSending = 4,
        BadSequence = 7,
        DuplicateSequence = 8,
        UnexpectedDpo = 9,
        DpoWrongPgn = 10,
        DpoTooManyPackets = 11,
        BadDpoOffset = 12,
        CtsWrongPgn = 14,
        CtsBeyondEnd = 15,
        Other = 250
    };

    using Frame_sender = std::function<void(const Corlix::Can::Frame &frame)>;
    // A whole message that came: source, destination (255 for broadcast), PGN, bytes.
    using Message_handler = std::function<void(quint8 source, quint8 destination, quint32 pgn, const QByteArray &)>;
    // Whether an address is one of this stack's own on the bus.
    using Address_check = std::function<bool(quint8 address)>;
    // How a message this stack sent ended: true once the receiver acknowledged it (a
    // broadcast: once its last packet left).
    using Done_handler = std::function<void(bool delivered)>;

    Transport(Frame_sender send, Message_handler deliver, Address_check ours);

    // Takes a transport frame (the four PGNs above); false for any other frame.
    bool on_frame(const Corlix::Can::Frame &frame, qint64 nowMs);
    // Starts sending a message of 9 bytes or more; false when it is too long for its
    // kind (over 1785 bytes broadcast), a session between the two addresses for the PGN
    // already runs, or too many do.
    // Its frames go at the transport protocols' priority, 7.
    bool send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data, qint64 nowMs,
              Done_handler done = {});
    // Runs the time-outs and the broadcast pace.
    void tick(qint64 nowMs);
    bool has_sessions() const { return !m_rx.isEmpty() || !m_tx.isEmpty(); }

private:
    struct Rx
    {
        quint32 pgn = 0;
        int size = 0;
        int packets = 0;
        // Packets the sender takes per CTS; 0 for no limit.
        int senderLimit = 0;
        bool broadcast = false;
        QByteArray bytes;
        int received = 0;
        // The last packet of the window the CTS opened.
        int windowEnd = 0;
        // Extended protocol: the count the CTS granted, the offset of the data packet
        // offset, and whether that is awaited.
        int granted = 0;
        int offset = 0;
        bool awaitingOffset = false;
        qint64 deadline = 0;
        // When the last clear to send went.
        qint64 clearedAt = 0;
    };

    struct Tx
    {
        quint32 pgn = 0;
        QByteArray data;
        int packets = 0;
        bool broadcast = false;
        // Broadcast: packets gone so far.
        int sent = 0;
        bool allSent = false;
        qint64 deadline = 0;
        Done_handler done;
    };
    // source, destination, extended
    using Key = QPair<QPair<quint8, quint8>, bool>;

    void on_connection(const Corlix::Can::Frame &frame, bool extended, qint64 now);
    void on_data(const Corlix::Can::Frame &frame, bool extended, qint64 now);
    void on_request_to_send(const Corlix::Can::Frame &frame, bool extended, qint64 now);
    void on_clear_to_send(const Key &key, Tx &tx, const quint8 *data, qint64 now);
    void send_clear_to_send(const Key &key, Rx &rx, qint64 now);
    void send_packets(Tx &tx, int count, qint64 now);
    void abort(quint8 source, quint8 destination, bool extended, quint32 pgn, quint8 reason);
    void connection_frame(quint8 source, quint8 destination, bool extended, const quint8 data[8]);
    void finish_tx(const Key &key, bool delivered);

    Frame_sender m_send;
    Message_handler m_deliver;
    Address_check m_ours;
    QMap<Key, Rx> m_rx;
    QMap<Key, Tx> m_tx;
    // The time of the last frame or tick, and the aborts told in the running minute.
    qint64 m_now = 0;
    qint64 m_abortWindowStart = -60000;
    int m_abortLines = 0;
    quint64 m_abortsUntold = 0;
};

} // namespace Isoman

#endif
