#include "TarkelReceiver.h"

#include "Iso_manager.h"
#include "TTarkelPort.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <cstring>

const quint8 TarkelReceiver::alive_request[8] = {0xA1, 0x1E, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
const quint8 TarkelReceiver::alive_response[4] = {0xA1, 0x1E, 0x01, 0x00};

void TarkelReceiver::RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn)
{
    {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.clear();
    }
    m_pgn = qint32(pgn);
    if (stack)
        stack->register_pgn(busno, pgn, false);
}

void TarkelReceiver::SetMode(int mode)
{
    m_mode = mode;
    QWriteLocker locker(&m_discoveredLock);
    m_discovered.clear();
}

void TarkelReceiver::HandleData(quint64 senderName, const Iso::Message &message)
{
    if (m_mode == DiscoveryMode && message.length >= 4
        && std::memcmp(message.data, alive_response, sizeof alive_response) == 0) {
        QWriteLocker locker(&m_discoveredLock);
        m_discovered.insert(message.source, senderName);
    }
    // The table stays read-locked until the bytes are stored and announced, so a port
    // being deleted in another thread is never written to.
    QReadLocker locker(&m_portLock);
    if (TTarkelPort *port = m_ports.value(senderName))
        port->AppendReceived(reinterpret_cast<const char *>(message.data), message.length);
}

void TarkelReceiver::AddPort(quint64 name, TTarkelPort *port)
{
    QWriteLocker locker(&m_portLock);
    m_ports.insert(name, port);
}

TTarkelPort *TarkelReceiver::RemovePort(quint64 name)
{
    QWriteLocker locker(&m_portLock);
    return m_ports.take(name);
}

void TarkelReceiver::RemovePortIf(quint64 name, TTarkelPort *port)
{
    QWriteLocker locker(&m_portLock);
    const auto entry = m_ports.find(name);
    if (entry != m_ports.end() && entry.value() == port)
        m_ports.erase(entry);
}

TTarkelPort *TarkelReceiver::FindPort(quint64 name) const
{
    QReadLocker locker(&m_portLock);
    return m_ports.value(name);
}

QList<quint64> TarkelReceiver::GetDiscovered() const
{
    QReadLocker locker(&m_discoveredLock);
    return m_discovered.values();
}
