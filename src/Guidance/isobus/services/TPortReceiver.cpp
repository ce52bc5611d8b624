/*
 * Keeps two tables, each under its own lock: the ports by sender NAME and the discovered NAMEs by
 * source address. HandleData reads the first and fills the second, while the other methods may
 * change or read them from other threads.
 */
#include "TPortReceiver.h"

#include "Iso_manager.h"
#include "TFramePort.h"

#include <QReadLocker>
#include <QWriteLocker>

void TPortReceiver::RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn)
{
    {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.clear();
    }
    // Remembered even without a stack, when nothing is registered on the bus.
    m_pgn = qint32(pgn);
    if (stack)
        stack->register_pgn(busno, pgn, false);
}

void TPortReceiver::SetMode(int mode)
{
    m_mode = mode;
    QWriteLocker locker(&m_discoveredLock);
    // Leaving discovery empties the table too, so GetDiscovered has to be called before the mode
    // changes back.
    m_discovered.clear();
}

void TPortReceiver::HandleData(quint64 senderName, const Iso::Message &message)
{
    if (m_mode == DiscoveryMode && IsDiscoveryAnswer(message)) {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.insert(message.source, senderName);
    }
    // The table stays read-locked until the bytes are stored and announced, so a port
    // being deleted in another thread is never written to.
    QReadLocker locker(&m_portLock);
    if (TFramePort *port = m_ports.value(senderName))
        port->AppendReceived(reinterpret_cast<const char *>(message.data), message.length);
}

void TPortReceiver::AddPort(quint64 name, TFramePort *port)
{
    QWriteLocker locker(&m_portLock);
    // A port already entered under this NAME is replaced, not deleted.
    m_ports.insert(name, port);
}

TFramePort *TPortReceiver::RemovePort(quint64 name)
{
    QWriteLocker locker(&m_portLock);
    return m_ports.take(name);
}

void TPortReceiver::RemovePortIf(quint64 name, TFramePort *port)
{
    QWriteLocker locker(&m_portLock);
    const auto entry = m_ports.find(name);
    // A newer port entered under the same NAME stays when the older one signs off.
    if (entry != m_ports.end() && entry.value() == port)
        m_ports.erase(entry);
}

TFramePort *TPortReceiver::FindPort(quint64 name) const
{
    QReadLocker locker(&m_portLock);
    return m_ports.value(name);
}

QList<quint64> TPortReceiver::GetDiscovered() const
{
    QReadLocker locker(&m_discoveredLock);
    return m_discovered.values();
}
