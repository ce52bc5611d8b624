#include "Virtual_bus.h"

#include "Can_socket_link.h"
#include "Socket_bus_link.h"

#include <QDateTime>

#include <QHash>
#include <QMetaObject>
#include <QMutexLocker>

#include <cstdio>

namespace Corlix::Can {

Endpoint::~Endpoint()
{
    QList<VirtualBus *> buses;
    {
        QMutexLocker inbox(&m_inboxMutex);
        buses = m_buses;
    }
    // Frames are put into an endpoint under its bus's lock: once detached, none is.
    for (VirtualBus *bus : buses)
        bus->Detach(this);
}

namespace {

QMutex registryMutex;

// A bus lives as long as the process: endpoints of any thread may reach it until the very
// end, so neither the registry nor a bus is destroyed at exit, when threads may still run.
// Held from a static pointer, they stay the process's own to the end.
QHash<QString, VirtualBus *> &Registry()
{
    static QHash<QString, VirtualBus *> *const buses = new QHash<QString, VirtualBus *>;
    return *buses;
}

} // namespace

VirtualBus &VirtualBus::Get(const QString &name)
{
    QMutexLocker locker(&registryMutex);
    VirtualBus *&bus = Registry()[name];
    if (!bus)
        bus = new VirtualBus(name);
    return *bus;
}

VirtualBus::VirtualBus(const QString &name)
    : m_name(name)
{
    m_clock.start();
    const auto receiver = [this](const Frame &frame, qint64 receivedUs) { FromOutside(frame, receivedUs); };
    const QString interface = Can_socket_link::ConfiguredInterface(name);
    if (!interface.isEmpty()) {
        QString error;
        m_link = Can_socket_link::Open(interface, receiver, &error, [this, interface](const QString &reason) {
            LinkChanged(reason.isEmpty() ? QString() : QStringLiteral("interface %1: %2").arg(interface, reason));
        });
        if (!m_link)
            m_linkError = QStringLiteral("interface %1: %2").arg(interface, error);
        return;
    }
    m_link = Socket_bus_link::Open(Socket_bus_link::ConfiguredFolder(name), receiver, &m_linkError);
}

VirtualBus::~VirtualBus() = default;

QString VirtualBus::LinkError() const
{
    QMutexLocker locker(&m_mutex);
    return m_linkError;
}

void VirtualBus::WatchLink(QObject *context, std::function<void(const QString &)> changed)
{
    QMutexLocker locker(&m_mutex);
    m_linkWatchers.append({QPointer<QObject>(context), std::move(changed)});
}

void VirtualBus::LinkChanged(const QString &error)
{
    QList<QPair<QPointer<QObject>, std::function<void(const QString &)>>> watchers;
    {
        QMutexLocker locker(&m_mutex);
        m_linkError = error;
        watchers = m_linkWatchers;
    }
    for (const auto &watcher : qAsConst(watchers)) {
        if (!watcher.first)
            continue;
        const auto changed = watcher.second;
        QMetaObject::invokeMethod(watcher.first.data(), [changed, error] { changed(error); }, Qt::QueuedConnection);
    }
}

void VirtualBus::FromOutside(const Frame &frame, qint64 receivedUs)
{
    // The stamp is of the system clock: how long ago that was, on the bus's clock.
    const qint64 ago = qMax<qint64>(0, QDateTime::currentMSecsSinceEpoch() - receivedUs / 1000);
    QMutexLocker locker(&m_mutex);
    m_tap.push_back(Tapped {qMax<qint64>(0, m_clock.elapsed() - ago), frame});
    while (m_tap.size() > size_t(TapSize))
        m_tap.pop_front();
    for (const QPointer<Endpoint> &endpoint : qAsConst(m_endpoints)) {
        if (endpoint)
            Deliver(endpoint, frame);
    }
}

void VirtualBus::Attach(Endpoint *endpoint)
{
    if (!endpoint)
        return;
    QMutexLocker locker(&m_mutex);
    if (!m_endpoints.contains(endpoint))
        m_endpoints.append(endpoint);
    QMutexLocker inbox(&endpoint->m_inboxMutex);
    if (!endpoint->m_buses.contains(this))
        endpoint->m_buses.append(this);
}

void VirtualBus::Detach(Endpoint *endpoint)
{
    QMutexLocker locker(&m_mutex);
    // Only an endpoint still attached is touched: one detached before may have gone.
    const bool attached = endpoint && m_endpoints.removeAll(endpoint) > 0;
    m_endpoints.removeAll(nullptr);
    if (attached) {
        QMutexLocker inbox(&endpoint->m_inboxMutex);
        endpoint->m_buses.removeAll(this);
    }
}

bool VirtualBus::Send(Endpoint *sender, const Frame &frame)
{
    // The mutex is held while the frame is posted to everyone, so that all receivers
    // see the frames of all senders in one order.
    QMutexLocker locker(&m_mutex);
    if (!sender || !m_endpoints.contains(sender))
        return false;
    m_tap.push_back(Tapped {m_clock.elapsed(), frame});
    while (m_tap.size() > size_t(TapSize))
        m_tap.pop_front();
    for (const QPointer<Endpoint> &endpoint : qAsConst(m_endpoints)) {
        if (endpoint && endpoint != sender)
            Deliver(endpoint, frame);
    }
    if (m_link)
        m_link->Transmit(frame);
    return true;
}

bool VirtualBus::Flush(int ms)
{
    // The link is made with the bus and never replaced: no lock needed to reach it.
    return !m_link || m_link->Flush(ms);
}

void VirtualBus::PostTake(Endpoint *receiver)
{
    QPointer<Endpoint> guard(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [guard] {
            if (guard)
                TakeInbox(guard);
        },
        Qt::QueuedConnection);
}

void VirtualBus::Deliver(Endpoint *receiver, const Frame &frame)
{
    // Frames from here and from outside share the inbox, so that every endpoint hears
    // them in the bus's one order.
    QMutexLocker inbox(&receiver->m_inboxMutex);
    if (receiver->m_inbox.size() >= Endpoint::InboxFrames) {
        receiver->m_inbox.pop_front();
        if (receiver->m_inboxDropped++ == 0)
            std::fprintf(stderr, "CAN bus %s: %s does not keep up, its oldest frames are dropped\n",
                         qPrintable(m_name), receiver->metaObject()->className());
    }
    receiver->m_inbox.push_back(Endpoint::Arrived {this, frame});
    if (receiver->m_inboxPosted)
        return;
    receiver->m_inboxPosted = true;
    PostTake(receiver);
}

void VirtualBus::TakeInbox(Endpoint *receiver)
{
    Endpoint::Arrived arrived {nullptr, Frame {}};
    {
        QMutexLocker inbox(&receiver->m_inboxMutex);
        if (receiver->m_inbox.empty()) {
            receiver->m_inboxPosted = false;
            return;
        }
        arrived = receiver->m_inbox.front();
        receiver->m_inbox.pop_front();
        receiver->m_inboxPosted = !receiver->m_inbox.empty();
        // One frame a call, the next one called for first: a receiver that runs an event
        // loop of its own still hears the frames after this one meanwhile.
        if (receiver->m_inboxPosted)
            PostTake(receiver);
    }
    {
        // A node unplugged after the frame left hears nothing of it.
        QMutexLocker locker(&arrived.bus->m_mutex);
        if (!arrived.bus->m_endpoints.contains(receiver))
            return;
    }
    receiver->Receive(arrived.frame);
}

QVector<VirtualBus::Tapped> VirtualBus::Tap() const
{
    QMutexLocker locker(&m_mutex);
    return QVector<Tapped>(m_tap.begin(), m_tap.end());
}

void VirtualBus::ClearTap()
{
    QMutexLocker locker(&m_mutex);
    m_tap.clear();
}

} // namespace Corlix::Can
