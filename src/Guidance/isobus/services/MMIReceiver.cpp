#include "MMIReceiver.h"

#include "Iso_manager.h"
#include "TMMIPort.h"

#include <QReadLocker>
#include <QWriteLocker>

void MMIReceiver::RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn)
{
    {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.clear();
    }
    m_pgn = qint32(pgn);
    if (stack)
        stack->register_pgn(busno, pgn, false);
}

void MMIReceiver::SetMode(int mode)
{
    m_mode = mode;
    QWriteLocker locker(&m_discoveredLock);
    m_discovered.clear();
}

bool MMIReceiver::IsStatusFrame(const Iso::Message &message)
{
    // Byte 1 is the knob position and bytes 4 to 7 carry nothing that tells a box apart.
    return message.length >= 4 && message.data[0] == 0 && message.data[2] == 0 && message.data[3] == 0;
}

void MMIReceiver::HandleData(quint64 senderName, const Iso::Message &message)
{
    if (m_mode == DiscoveryMode && IsStatusFrame(message)) {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.insert(message.source, senderName);
    }
    // Read-locked until the bytes are stored and announced, so a port being deleted in
    // another thread is never written to.
    QReadLocker locker(&m_portLock);
    if (TMMIPort *port = m_ports.value(senderName))
        port->AppendReceived(reinterpret_cast<const char *>(message.data), message.length);
}

void MMIReceiver::AddPort(quint64 name, TMMIPort *port)
{
    QWriteLocker locker(&m_portLock);
    m_ports.insert(name, port);
}

TMMIPort *MMIReceiver::RemovePort(quint64 name)
{
    QWriteLocker locker(&m_portLock);
    return m_ports.take(name);
}

void MMIReceiver::RemovePortIf(quint64 name, TMMIPort *port)
{
    QWriteLocker locker(&m_portLock);
    const auto entry = m_ports.find(name);
    if (entry != m_ports.end() && entry.value() == port)
        m_ports.erase(entry);
}

TMMIPort *MMIReceiver::FindPort(quint64 name) const
{
    QReadLocker locker(&m_portLock);
    return m_ports.value(name);
}

QList<quint64> MMIReceiver::GetDiscovered() const
{
    QReadLocker locker(&m_discoveredLock);
    return m_discovered.values();
}
