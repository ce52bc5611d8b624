#ifndef SOCKET_BUS_LINK_H
#define SOCKET_BUS_LINK_H

#include "Can_frame.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QThread;

namespace Corlix::Can {

// Carries a virtual bus's frames to other processes: every process on the bus binds a
// datagram socket of its own in the bus's socket folder and sends each frame to every
// other socket there, one frame per datagram in the kernel's struct can_frame layout
// (16 bytes, the extended-id flag set). A process that joins later hears from then on;
// one that left is skipped.
//
// A CAN controller queues what it cannot send at once, and a receiver that keeps up on
// average loses nothing; a datagram socket's queue holds only a few frames. So frames
// leave from a queue of their own, in order, and a sender whose peer's queue is full
// waits for room, up to SendWaitMs for one frame. A peer that made a frame wait that
// long is stuck or gone: it gets each later frame only if there is room at once, until
// it reads again.
//
// Which buses go over sockets, and where, is the setting file "/etc/corlix/can-sockets.ini"
// (under the system root): group "Sockets", key the bus name, value the socket folder.
class Socket_bus_link
{
public:
    using Receiver = std::function<void(const Frame &)>;

    static constexpr int SendWaitMs = 2000;

    // The socket folder configured for the bus; empty when the bus stays in-process.
    static QString ConfiguredFolder(const QString &busName);
    // Binds this process's socket in the folder; null when that fails. Frames from other
    // processes reach receiver on the link's own thread.
    static std::unique_ptr<Socket_bus_link> Open(const QString &folder, Receiver receiver);
    ~Socket_bus_link();

    // Queues the frame for every other process on the bus; never waits.
    void Transmit(const Frame &frame);
    // Waits until every frame queued has left, up to ms; false when some are still
    // queued then. A process about to end calls it so that its last frames go out.
    bool Flush(int ms);

    // The 16-byte struct can_frame form of a frame, and back; false for a datagram that
    // is not an extended-id data frame of at most 8 bytes.
    static void Encode(const Frame &frame, unsigned char out[16]);
    static bool Decode(const unsigned char *datagram, long length, Frame &frame);

private:
    struct Peer;

    Socket_bus_link(int socket, int sendSocket, const QString &folder, const QString &ownPath, Receiver receiver);
    void ReadPending();
    void SendLoop();
    void RefreshPeers(std::vector<Peer> &peers);
    void SendToPeers(std::vector<Peer> &peers, const unsigned char datagram[16]);

    const int m_socket;
    const int m_sendSocket;
    const QString m_folder;
    const QString m_ownPath;
    const Receiver m_receiver;
    std::unique_ptr<QThread> m_thread;

    std::mutex m_queueMutex;
    std::condition_variable m_queued;
    std::condition_variable m_drained;
    std::deque<Frame> m_outgoing;
    bool m_sending = false;
    bool m_closing = false;
    std::thread m_sender;
};

} // namespace Corlix::Can

#endif
