#ifndef VIRTUAL_BUS_H
#define VIRTUAL_BUS_H

#include "Can_frame.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace Corlix::Can {

class Bus_link;
class VirtualBus;

// A node's connection to a bus. Frames reach Receive in the thread the endpoint lives
// in, never the frames it sent itself. An endpoint destroyed while attached is detached
// from every bus first, so that no frame is put into it as it goes.
//
// Frames wait for the endpoint's thread in an inbox of InboxFrames, some half a minute of
// a full bus: an endpoint whose thread falls further behind, under a flood from outside,
// loses the oldest (counted, logged once), and memory stays flat whatever arrives.
class Endpoint : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t InboxFrames = 1 << 16;

    using QObject::QObject;
    ~Endpoint() override;

    virtual void Receive(const Frame &frame) = 0;

private:
    friend class VirtualBus;
    struct Arrived
    {
        VirtualBus *bus;
        Frame frame;
    };
    QMutex m_inboxMutex;
    std::deque<Arrived> m_inbox;
    // The buses it is attached to; under the inbox's mutex.
    QList<VirtualBus *> m_buses;
    // A call to take the inbox is on its way to the endpoint's thread.
    bool m_inboxPosted = false;
    quint64 m_inboxDropped = 0;
};

// An in-process CAN bus, one per name, shared by everything in the process that names
// it. Every frame sent goes to every other attached endpoint, in one order for all of
// them, through the endpoints' own event loops. A detached endpoint is an unplugged
// node: it neither hears nor is heard any more. A bus that the settings put on a CAN
// interface (Can_socket_link) or on a socket folder (Socket_bus_link) also carries its
// frames to and from the interface or the other processes there.
class VirtualBus
{
public:
    struct Tapped
    {
        qint64 ms;
        Frame frame;
    };

    // The bus of that name, made at its first mention; lives as long as the process.
    static VirtualBus &Get(const QString &name);

    QString Name() const { return m_name; }
    void Attach(Endpoint *endpoint);
    void Detach(Endpoint *endpoint);
    // False when the sender is not attached.
    bool Send(Endpoint *sender, const Frame &frame);
    // Waits up to ms until the frames sent have left for the other processes on the bus;
    // false when some had not. True at once for a bus that stays in-process.
    bool Flush(int ms);

    // Why the link the settings name could not be opened ("interface can0: socket:
    // Address family not supported by protocol"); empty when it is open or none is set.
    // The bus then stays in-process. A CAN interface that goes down or away later gives
    // the reason until it is back.
    QString LinkError() const;
    // Calls changed with the new LinkError in the context object's thread whenever the
    // link's interface goes down or away, or is back (an empty reason), for as long as
    // the context lives.
    void WatchLink(QObject *context, std::function<void(const QString &error)> changed);

    // The most recent frames on the bus with the milliseconds since the bus was made,
    // oldest first (a frame from outside at the time it was received); at most TapSize
    // are kept.
    static constexpr int TapSize = 4096;
    QVector<Tapped> Tap() const;
    void ClearTap();

    explicit VirtualBus(const QString &name);
    ~VirtualBus();

private:
    void Deliver(Endpoint *receiver, const Frame &frame);
    static void PostTake(Endpoint *receiver);
    static void TakeInbox(Endpoint *receiver);
    // A frame from another process: every endpoint here hears it.
    void FromOutside(const Frame &frame, qint64 receivedUs);

    const QString m_name;
    mutable QMutex m_mutex;
    QList<QPointer<Endpoint>> m_endpoints;
    QElapsedTimer m_clock;
    std::deque<Tapped> m_tap;
    // The link's state changed (on the link's reading thread).
    void LinkChanged(const QString &error);

    std::unique_ptr<Bus_link> m_link;
    QString m_linkError;
    QList<QPair<QPointer<QObject>, std::function<void(const QString &)>>> m_linkWatchers;
};

} // namespace Corlix::Can

#endif
