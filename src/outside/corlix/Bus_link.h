#ifndef BUS_LINK_H
#define BUS_LINK_H

#include "Can_frame.h"

#include <QString>
#include <QtGlobal>

#include <poll.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Corlix::Can {

// What carries a bus's frames beyond the process: a socket folder shared with other
// processes (Socket_bus_link) or a CAN interface of the kernel (Can_socket_link). Frames
// travel in the kernel's classic struct can_frame layout either way (16 bytes, the
// extended-id flag set), one a datagram.
//
// Frames from outside come as they come, at up to the bus's speed, and a sender on a
// real bus never waits for a receiver: so a thread of the link's own does nothing but
// take them off the descriptor (or the connections made to it), at the lowest real-time
// priority where the system lets it, and hands them through a ring that needs no lock to
// another thread, which gives them to the receiver. Frames sent leave from a queue of their own, in order, on a
// third thread.
//
// Every queue is bounded, so that no peer, however it sends or reads, grows the console or
// holds up the others: a round of reading takes at most ReadRoundFrames from each sender,
// the ring holds RingFrames (what does not fit is lost, counted and logged once), the
// queue of frames to send holds OutgoingFrames, and a listening link serves at most
// MaxSenders connections, fewer where the process's descriptor limit is low, so that
// the console's own files always find descriptors.
//
// Nor can whoever takes those places first shut the others out: a round of reading takes
// at most AcceptRoundConnections new connections, so that a flood of connections leaves
// the senders their reads; one process (as the kernel names the one that connected)
// holds at most PlacesPerProcess places; and a newcomer that finds every place taken
// takes the place of the sender silent longest among those that claimed no address (a
// node whose last address claim held one keeps its place against those), and only when
// every sender claimed one, of the one silent longest once it has sent nothing for
// ClaimedIdlePlaceMs. A datagram that is no frame is dropped, and the first of each
// sender is logged with the reason. What a link says of refused and dropped senders is
// bounded: a few lines a minute for each process and in all.
class Bus_link
{
public:
    // A frame from outside and when it came: microseconds of the system clock, as the
    // kernel stamped it on receipt.
    using Receiver = std::function<void(const Frame &, qint64 receivedUs)>;

    virtual ~Bus_link();
    Bus_link(const Bus_link &) = delete;
    Bus_link &operator=(const Bus_link &) = delete;

    static constexpr std::size_t RingFrames = 1 << 16;
    static constexpr std::size_t OutgoingFrames = 1 << 16;
    static constexpr int ReadRoundFrames = 2048;
    static constexpr int MaxSenders = 64;
    static constexpr int AcceptRoundConnections = 16;
    static constexpr int PlacesPerProcess = 16;
    // As long as the console waits for a working set or task-controller client.
    static constexpr int ClaimedIdlePlaceMs = 6000;

    // Queues the frame for the bus; never waits. A frame that finds the queue full is
    // dropped (counted, logged once).
    void Transmit(const Frame &frame);
    // Waits until every frame queued has left, up to ms; false when some are still
    // queued then. A process about to end calls it so that its last frames go out.
    bool Flush(int ms);

    // The 16-byte struct can_frame form of a frame, and back; false for a datagram that
    // is not an extended-id data frame of at most 8 bytes.
    static void Encode(const Frame &frame, unsigned char out[16]);
    static bool Decode(const unsigned char *datagram, long length, Frame &frame);
    // Why a datagram is no such frame ("the extended-id flag (CAN_EFF_FLAG) is not set");
    // null when it is one.
    static const char *Refusal(const unsigned char *datagram, long length);
    // The process at the other end of a local connection, as the kernel names it: the
    // one that connected, or for a connection made, the one listening; 0 when unknown.
    static pid_t PeerProcess(int fd);

    // The bus's entry in a group of the setting file "/etc/corlix/can-sockets.ini"
    // (under the system root); empty when it has none.
    static QString Setting(const QString &group, const QString &busName);
    // Milliseconds of the steady clock.
    static qint64 NowMs();

protected:
    explicit Bus_link(Receiver receiver);
    // Starts reading frames from the descriptor (non-blocking; asked for the kernel's
    // receive stamps), and sending. The derived link calls it once it is whole. A link
    // whose descriptor is a listening socket reads instead from every connection made to
    // it, each a sender of its own; a connection closed is a sender gone.
    enum class Reading { Descriptor, Connections };
    void Start(int readFd, Reading reading = Reading::Descriptor);
    // Sends what is queued, then stops the threads. The derived link calls it in its
    // destructor, before anything SendFrame uses goes.
    void Stop();
    // Puts one frame on the bus, on the sending thread; may wait for room. queuedMs: when
    // it was queued, on NowMs's clock.
    virtual void SendFrame(const Frame &frame, qint64 queuedMs) = 0;
    // On the reading thread of a link that reads its own descriptor: an error frame of
    // the kernel's (CAN_ERR_FLAG set, 16 bytes), the kernel's count of the frames it
    // dropped for want of room as the last datagram read carried it, and frames read.
    virtual void ErrorFrame(const unsigned char *) {}
    virtual void KernelDropped(quint32) {}
    virtual void FramesRead() {}
    // A link that keeps frames of its own for receivers that have no room yet: what the
    // sending thread waits on besides new frames (descriptors that are to get room), and
    // what it does when woken. Backlogged tells whether frames are still held for a
    // receiver that reads; Flush and Stop wait for those.
    virtual void RoomWaits(std::vector<pollfd> &) {}
    virtual void Resume() {}
    virtual bool Backlogged() const { return false; }
    // A link whose descriptor can fail and come back (an interface that goes down or
    // away): on the reading thread, what it does with an error on the descriptor (false:
    // the descriptor is done for, the reader stops), what the reader waits on besides it,
    // and what it does when one of those is ready.
    virtual bool ReadFault() { return false; }
    virtual void ReadWaits(std::vector<pollfd> &) {}
    virtual void ReadWoken(const pollfd *, std::size_t) {}

private:
    void ReadLoop();
    void DispatchLoop();
    void SendLoop();

    const Receiver m_receiver;
    int m_readFd = -1;
    Reading m_reading = Reading::Descriptor;
    // Written when the link stops, so that the reader stops waiting, and by the reader
    // when it has put frames into the ring.
    const int m_wake;
    const int m_readWake;
    // Only the reader moves the head, only the dispatcher the tail.
    std::vector<Frame> m_ring;
    std::vector<qint64> m_ringTimes;
    std::atomic<std::size_t> m_ringHead {0};
    std::atomic<std::size_t> m_ringTail {0};
    std::atomic<bool> m_readerDone {false};
    std::atomic<bool> m_stopping {false};
    std::thread m_reader;
    std::thread m_dispatcher;

    // Written by Transmit and Stop, so that the sending thread stops waiting.
    const int m_sendWake;
    std::mutex m_queueMutex;
    std::condition_variable m_drained;
    struct Queued
    {
        Frame frame;
        qint64 ms;
    };
    std::deque<Queued> m_outgoing;
    quint64 m_outgoingDropped = 0;
    bool m_sending = false;
    bool m_closing = false;
    std::thread m_sender;
};

} // namespace Corlix::Can

#endif
