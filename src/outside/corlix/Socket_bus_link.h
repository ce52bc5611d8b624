#ifndef SOCKET_BUS_LINK_H
#define SOCKET_BUS_LINK_H

#include "Bus_link.h"

#include <QString>

#include <ctime>
#include <memory>
#include <vector>

namespace Corlix::Can {

// Carries a virtual bus's frames to other processes: every process on the bus listens on
// a sequenced-packet socket of its own in the bus's socket folder, connects to every
// other listener there and sends each frame over each of its connections, one frame a
// record; it reads the frames of others from the connections made to it. A process that
// joins later hears from then on; one that left is skipped.
//
// A sender on a real bus never waits for a receiver, and the frames it sends arrive at
// the bus's speed whatever the receiver does. A datagram socket would queue only 10
// frames for its reader (net.unix.max_dgram_qlen, which only the system's administrator
// can raise), some 5 ms of traffic; a connection holds what its sender's send buffer
// holds, hundreds to thousands of frames, and beyond that each peer has a queue of its
// own here of PeerQueueFrames (half a minute of a full bus), so that a reader held off
// for a while still loses none. Nothing waits for a peer: neither its connection nor the
// frames to it. A peer whose queue is full is slow or stuck: the frames that find no room
// are dropped for it alone (counted, logged once), and the others get theirs at once.
//
// The folder is refused unless it is the process's own and writable by nobody else:
// whoever can write there can read every frame, replace the process's socket or inject
// frames. The process's socket takes connections only from its own user. A socket there
// that refuses connections was left behind by a process that was killed: it is removed;
// the process's own goes when the process ends. Only sockets there are peers, at most
// Bus_link::MaxSenders of them are connected to, and a process that listens on many takes
// at most Bus_link::PlacesPerProcess of those places.
//
// Which buses go over sockets, and where, is the setting file "/etc/corlix/can-sockets.ini"
// (under the system root): group "Sockets", key the bus name, value the socket folder.
class Socket_bus_link : public Bus_link
{
public:
    static constexpr std::size_t PeerQueueFrames = 1 << 16;
    // How soon a peer that let its connection go, or had no room for it, is connected to
    // again (at the first frame sent after that).
    static constexpr int ReconnectMs = 1000;

    // The socket folder configured for the bus; empty when the bus stays in-process.
    static QString ConfiguredFolder(const QString &busName);
    // Binds and listens on this process's socket in the folder; null when that fails, with
    // the reason in error when the folder was refused. Frames from other processes reach
    // receiver on the link's own thread.
    static std::unique_ptr<Socket_bus_link> Open(const QString &folder, Receiver receiver, QString *error = nullptr);
    ~Socket_bus_link() override;

private:
    struct Peer;

    Socket_bus_link(int listener, const QString &folder, const QString &ownPath, Receiver receiver);
    void SendFrame(const Frame &frame, qint64 queuedMs) override;
    void RefreshPeers();
    void SendToPeers(const unsigned char record[16]);
    void RoomWaits(std::vector<pollfd> &waits) override;
    void Resume() override;
    bool Backlogged() const override;

    const int m_listener;
    const QString m_folder;
    const QString m_ownPath;
    // The sending thread's own.
    std::vector<Peer> m_peers;
    timespec m_listed {-1, -1};
    qint64 m_retryMs = 0;
    bool m_toldProcessBound = false;
};

} // namespace Corlix::Can

#endif
