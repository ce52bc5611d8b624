#ifndef SOCKET_BUS_LINK_H
#define SOCKET_BUS_LINK_H

#include "Can_frame.h"

#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace Corlix::Can {

// Carries a virtual bus's frames to other processes: every process on the bus binds a
// datagram socket of its own in the bus's socket folder and sends each frame to every
// other socket there, one frame per datagram in the kernel's struct can_frame layout
// (16 bytes, the extended-id flag set). A process that joins later hears from then on;
// one that left is skipped.
//
// Which buses go over sockets, and where, is the setting file "/etc/corlix/can-sockets.ini"
// (under the system root): group "Sockets", key the bus name, value the socket folder.
class Socket_bus_link
{
public:
    using Receiver = std::function<void(const Frame &)>;

    // The socket folder configured for the bus; empty when the bus stays in-process.
    static QString ConfiguredFolder(const QString &busName);
    // Binds this process's socket in the folder; null when that fails. Frames from other
    // processes reach receiver on the link's own thread.
    static std::unique_ptr<Socket_bus_link> Open(const QString &folder, Receiver receiver);
    ~Socket_bus_link();

    void Transmit(const Frame &frame);

    // The 16-byte struct can_frame form of a frame, and back; false for a datagram that
    // is not an extended-id data frame of at most 8 bytes.
    static void Encode(const Frame &frame, unsigned char out[16]);
    static bool Decode(const unsigned char *datagram, long length, Frame &frame);

private:
    Socket_bus_link(int socket, const QString &folder, const QString &ownPath, Receiver receiver);
    void ReadPending();

    const int m_socket;
    const QString m_folder;
    const QString m_ownPath;
    const Receiver m_receiver;
    std::unique_ptr<QThread> m_thread;
};

} // namespace Corlix::Can

#endif
