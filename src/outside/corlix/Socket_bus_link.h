#ifndef SOCKET_BUS_LINK_H
#define SOCKET_BUS_LINK_H

#include "Bus_link.h"

#include <QString>

#include <ctime>
#include <memory>
#include <vector>

namespace Corlix::Can {

// Carries a virtual bus's frames to other processes: every process on the bus binds a
// datagram socket of its own in the bus's socket folder and sends each frame to every
// other socket there, one frame per datagram. A process that joins later hears from then
// on; one that left is skipped.
//
// A CAN controller queues what it cannot send at once, and a receiver that keeps up on
// average loses nothing; a datagram socket's queue holds only a few frames. So a sender
// whose peer's queue is full waits for room, up to SendWaitMs for one frame. A peer that
// made a frame wait that long is stuck or gone: it gets each later frame only if there
// is room at once, until it reads again.
//
// Which buses go over sockets, and where, is the setting file "/etc/corlix/can-sockets.ini"
// (under the system root): group "Sockets", key the bus name, value the socket folder.
class Socket_bus_link : public Bus_link
{
public:
    static constexpr int SendWaitMs = 2000;

    // The socket folder configured for the bus; empty when the bus stays in-process.
    static QString ConfiguredFolder(const QString &busName);
    // Binds this process's socket in the folder; null when that fails. Frames from other
    // processes reach receiver on the link's own thread.
    static std::unique_ptr<Socket_bus_link> Open(const QString &folder, Receiver receiver);
    ~Socket_bus_link() override;

private:
    struct Peer;

    Socket_bus_link(int socket, int sendSocket, const QString &folder, const QString &ownPath, Receiver receiver);
    void SendFrame(const Frame &frame) override;
    void RefreshPeers();
    void SendToPeers(const unsigned char datagram[16]);

    const int m_socket;
    const int m_sendSocket;
    const QString m_folder;
    const QString m_ownPath;
    // The sending thread's own.
    std::vector<Peer> m_peers;
    timespec m_listed {-1, -1};
};

} // namespace Corlix::Can

#endif
