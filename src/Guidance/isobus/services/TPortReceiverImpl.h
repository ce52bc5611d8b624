/*
 * Defines the receiver's operations as templates over the port type, so a source that includes
 * this can build them for its own port class. Incoming frames pass through HandleData, which notes
 * discovery answers and then hands the bytes to the sender's port. Ports and discovered senders
 * have separate locks, so reading the discovery results does not hold up delivery to a port.
 */
#ifndef TPORTRECEIVERIMPL_H
#define TPORTRECEIVERIMPL_H

// The operations of TPortReceiver, for the one source per port type that builds them.

#include "TPortReceiver.h"

#include "Iso_manager.h"

#include <QReadLocker>
#include <QWriteLocker>

template<typename Port>
void TPortReceiver<Port>::RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn)
{
    {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.clear();
    }
    m_pgn = qint32(pgn);
    if (stack)
        stack->register_pgn(busno, pgn, false);
}

template<typename Port>
void TPortReceiver<Port>::SetMode(int mode)
{
    m_mode = mode;
    QWriteLocker locker(&m_discoveredLock);
    m_discovered.clear();
}

template<typename Port>
void TPortReceiver<Port>::HandleData(quint64 senderName, const Iso::Message &message)
{
    if (m_mode == DiscoveryMode && IsDiscoveryAnswer(message)) {
        QWriteLocker locker(&m_discoveredLock);
        // Keyed by source address: a repeated answer from one address overwrites its entry, so it
        // is listed once.
        m_discovered.insert(message.source, senderName);
    }
    // The table stays read-locked until the bytes are stored and announced, so a port
    // being deleted in another thread is never written to.
    QReadLocker locker(&m_portLock);
    // A sender without a port yields null here and its bytes are dropped. Code run directly from
    // AppendReceived must not add or remove ports, as it would wait for the lock its own thread
    // holds.
    if (Port *port = m_ports.value(senderName))
        port->AppendReceived(reinterpret_cast<const char *>(message.data), message.length);
}

template<typename Port>
void TPortReceiver<Port>::AddPort(quint64 name, Port *port)
{
    QWriteLocker locker(&m_portLock);
    m_ports.insert(name, port);
}

template<typename Port>
Port *TPortReceiver<Port>::RemovePort(quint64 name)
{
    QWriteLocker locker(&m_portLock);
    // The write lock waits for a delivery in progress, so once this returns the port can be
    // deleted. An unknown NAME gives null.
    return m_ports.take(name);
}

template<typename Port>
void TPortReceiver<Port>::RemovePortIf(quint64 name, Port *port)
{
    QWriteLocker locker(&m_portLock);
    const auto entry = m_ports.find(name);
    if (entry != m_ports.end() && entry.value() == port)
        m_ports.erase(entry);
}

template<typename Port>
Port *TPortReceiver<Port>::FindPort(quint64 name) const
{
    QReadLocker locker(&m_portLock);
    return m_ports.value(name);
}

template<typename Port>
QList<quint64> TPortReceiver<Port>::GetDiscovered() const
{
    QReadLocker locker(&m_discoveredLock);
    return m_discovered.values();
}

#endif
