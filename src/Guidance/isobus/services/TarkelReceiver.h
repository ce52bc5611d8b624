#ifndef TARKELRECEIVER_H
#define TARKELRECEIVER_H

#include "Iso_message.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QReadWriteLock>

#include <atomic>

class Iso_manager;
class TTarkelPort;

// Routes the frames of the section/rate ECUs to the byte port of their sender and
// collects the ECUs that answer a discovery.
//
// The alive request and answer are the section/rate ECU firmware's; the values here
// stand in for them until the makers confirm them, and the test simulators use these
// same constants.
class TarkelReceiver
{
public:
    static const quint8 alive_request[8];
    static const quint8 alive_response[4];

    enum EMode
    {
        NormalMode = 0,
        DiscoveryMode = 1,
    };

    // Empties the discovered table and registers the PGN on the bus.
    void RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn);
    // -1 until registered.
    qint32 GetPGN() const { return m_pgn; }
    // Empties the discovered table.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    // A frame of the receive PGN from a known ECU: a discovery answer is recorded, and
    // the whole frame goes to the sender's port when it has one.
    void HandleData(quint64 senderName, const Iso::Message &message);

    void AddPort(quint64 name, TTarkelPort *port);
    // Takes the port out of the table; the caller deletes it.
    TTarkelPort *RemovePort(quint64 name);
    // Takes the entry out only when it holds that very port.
    void RemovePortIf(quint64 name, TTarkelPort *port);
    TTarkelPort *FindPort(quint64 name) const;
    // The NAMEs of the ECUs that answered, in address order.
    QList<quint64> GetDiscovered() const;

private:
    std::atomic<qint32> m_pgn {-1};
    std::atomic<int> m_mode {NormalMode};
    QHash<quint64, TTarkelPort *> m_ports;
    mutable QReadWriteLock m_portLock;
    QMap<quint8, quint64> m_discovered;
    mutable QReadWriteLock m_discoveredLock;
};

#endif
