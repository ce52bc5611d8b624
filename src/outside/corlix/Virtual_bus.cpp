#include "Virtual_bus.h"

#include "Can_socket_link.h"
#include "Socket_bus_link.h"

#include <QDateTime>

#include <QHash>
#include <QMetaObject>
#include <QMutexLocker>

namespace Corlix::Can {

Endpoint::~Endpoint() = default;

namespace {

QMutex registryMutex;

QHash<QString, VirtualBus *> &Registry()
{
    static QHash<QString, VirtualBus *> buses;
    return buses;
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
        m_link = Can_socket_link::Open(interface, receiver, &error);
        if (!m_link)
            m_linkError = QStringLiteral("interface %1: %2").arg(interface, error);
        return;
    }
    m_link = Socket_bus_link::Open(Socket_bus_link::ConfiguredFolder(name), receiver);
}

VirtualBus::~VirtualBus() = default;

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
}

void VirtualBus::Detach(Endpoint *endpoint)
{
    QMutexLocker locker(&m_mutex);
    m_endpoints.removeAll(endpoint);
    m_endpoints.removeAll(nullptr);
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

void VirtualBus::Deliver(Endpoint *receiver, const Frame &frame)
{
    QPointer<Endpoint> guard(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [this, guard, frame] {
            if (!guard)
                return;
            {
                // A node unplugged after the frame left hears nothing of it.
                QMutexLocker locker(&m_mutex);
                if (!m_endpoints.contains(guard))
                    return;
            }
            guard->Receive(frame);
        },
        Qt::QueuedConnection);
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
