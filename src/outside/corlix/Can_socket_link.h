#ifndef CAN_SOCKET_LINK_H
#define CAN_SOCKET_LINK_H

#include "Bus_link.h"

#include <QString>

#include <memory>

namespace Corlix::Can {

// Carries a bus's frames over a CAN interface of the kernel (SocketCAN): a raw CAN
// socket bound to the interface, 29-bit identifiers, the kernel's stamp of each frame's
// receipt. The interface's own controller queues what it cannot send at once; when its
// queue is full the link waits for room.
//
// Which buses go over an interface, and which, is the setting file
// "/etc/corlix/can-sockets.ini" (under the system root): group "Interfaces", key the bus
// name, value the interface ("can0", "vcan0").
class Can_socket_link : public Bus_link
{
public:
    // The interface configured for the bus; empty when it has none.
    static QString ConfiguredInterface(const QString &busName);
    // Opens a raw CAN socket on the interface; null when that fails, with the reason in
    // error ("socket: Address family not supported by protocol").
    static std::unique_ptr<Can_socket_link> Open(const QString &interface, Receiver receiver, QString *error);
    // Carries the frames over a descriptor that is open already and reads and writes
    // whole struct can_frame datagrams, as a raw CAN socket does; the link owns it.
    static std::unique_ptr<Can_socket_link> Adopt(int descriptor, const QString &interface, Receiver receiver);
    ~Can_socket_link() override;

    QString Interface() const { return m_interface; }

private:
    Can_socket_link(int descriptor, const QString &interface, Receiver receiver);
    void SendFrame(const Frame &frame) override;

    const int m_socket;
    const QString m_interface;
    bool m_reportedSendError = false;
};

} // namespace Corlix::Can

#endif
