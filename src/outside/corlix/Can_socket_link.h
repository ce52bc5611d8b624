#ifndef CAN_SOCKET_LINK_H
#define CAN_SOCKET_LINK_H

#include "Bus_link.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace Corlix::Can {

// Carries a bus's frames over a CAN interface of the kernel (SocketCAN): a raw CAN
// socket bound to the interface, 29-bit identifiers, the kernel's stamp of each frame's
// receipt. The interface's own controller queues what it cannot send at once; when its
// queue is full the link waits for room while the frame is fresh: a frame queued a second
// ago or longer is dropped, counted and logged (a line at the first, then one each ten
// seconds while it goes on), and the state receiver hears that the bus takes no frames
// until frames have been sent for 15 seconds with none dropped (a slow bus that passes
// some is not told fit at each). Frames the kernel dropped for want of room before the link
// could read them are counted (SO_RXQ_OVFL) and logged the same way. The controller's
// error frames are read: bus-off and error-passive reach the state receiver by those
// names, and its return (a restart, error-active again, frames again after bus-off) an
// empty reason.
//
// An interface that goes down, or away, while the link is open is reported (the state
// receiver hears why, the reason as Open gives it) and watched through the kernel's link
// notices: once an interface of that name is up again the link binds to it again, frames
// flow again, and the state receiver hears an empty reason. Meanwhile frames to send are
// dropped, as its controller would drop them.
//
// Which buses go over an interface, and which, is the setting file
// "/etc/corlix/can-sockets.ini" (under the system root): group "Interfaces", key the bus
// name, value the interface ("can0", "vcan0").
class Can_socket_link : public Bus_link
{
public:
    // The interface configured for the bus; empty when it has none.
    static QString ConfiguredInterface(const QString &busName);
    // Why the interface cannot be reached now ("ioctl SIOCGIFINDEX: No such device"), or
    // empty once it can again; called on the link's reading thread.
    using StateReceiver = std::function<void(const QString &error)>;

    // Opens a raw CAN socket on the interface; null when that fails, with the reason in
    // error ("socket: Address family not supported by protocol").
    static std::unique_ptr<Can_socket_link> Open(const QString &interface, Receiver receiver, QString *error,
                                                 StateReceiver state = {});
    // Carries the frames over a descriptor that is open already and reads and writes
    // whole struct can_frame datagrams, as a raw CAN socket does; the link owns it.
    static std::unique_ptr<Can_socket_link> Adopt(int descriptor, const QString &interface, Receiver receiver,
                                                  StateReceiver state = {});
    ~Can_socket_link() override;

    QString Interface() const { return m_interface; }
    // Frames the kernel dropped unread, and frames dropped unsent for their age, so far.
    quint64 KernelDrops() const { return m_kernelDrops; }
    quint64 StaleDrops() const { return m_staleDrops; }
    // How the state receiver's reason begins while the interface only takes too few of the
    // frames sent (a slow bus): frames are still heard, so no one came or went unheard.
    static constexpr const char *SlowBusReason = "the bus takes no frames";

private:
    // What keeps the link from carrying frames, each told by the state receiver; the
    // first of them in this order is the reason it hears.
    enum class Condition { Interface, Controller, Sending, Count };

    Can_socket_link(int descriptor, const QString &interface, Receiver receiver, StateReceiver state);
    void SendFrame(const Frame &frame, qint64 queuedMs) override;
    void ErrorFrame(const unsigned char *datagram) override;
    void KernelDropped(quint32 counter) override;
    void FramesRead() override;
    void SetCondition(Condition condition, const QString &reason);
    // On the sending thread: a frame too old to send.
    void DropStale();
    bool ReadFault() override;
    void ReadWaits(std::vector<pollfd> &waits) override;
    void ReadWoken(const pollfd *ready, std::size_t count) override;
    // Binds again to the interface of that name once it is there and up.
    void Recover();

    const int m_socket;
    const QString m_interface;
    const StateReceiver m_state;
    bool m_reportedSendError = false;
    // The reading thread's: the interface is not reached, the socket is unbound from it
    // (the interface went away), and the kernel's link notices watched meanwhile.
    bool m_faulted = false;
    int m_faultError = 0;
    bool m_unbound = false;
    int m_notices = -1;

    std::mutex m_conditionMutex;
    QString m_conditions[int(Condition::Count)];
    QString m_told;
    // The reading thread's.
    quint32 m_lastOverflow = 0;
    quint64 m_kernelDropsUntold = 0;
    qint64 m_kernelDropsToldMs = 0;
    // The sending thread's.
    bool m_stalled = false;
    qint64 m_lastStaleDropMs = 0;
    // When a frame last waited SlowSendMs or more for room in the controller's queue.
    qint64 m_lastSlowSendMs = 0;
    quint64 m_staleDropsUntold = 0;
    qint64 m_staleDropsToldMs = 0;
    std::atomic<quint64> m_kernelDrops {0};
    std::atomic<quint64> m_staleDrops {0};
};

} // namespace Corlix::Can

#endif
