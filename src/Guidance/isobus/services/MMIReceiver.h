#ifndef MMIRECEIVER_H
#define MMIRECEIVER_H

#include "Iso_message.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QReadWriteLock>

#include <atomic>

class Iso_manager;
class TMMIPort;

// Routes the frames of the hard-key boxes to the byte port of their sender and, while
// discovering, collects the boxes whose status frames are heard. A box is not asked
// to answer: it broadcasts its status frame (bytes 0, 2 and 3 zero while no key is
// down) on its own.
class MMIReceiver
{
public:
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

    // A frame of the receive PGN from a known box: recorded while discovering, and the
    // whole frame goes to the sender's port when it has one.
    void HandleData(quint64 senderName, const Iso::Message &message);

    void AddPort(quint64 name, TMMIPort *port);
    // Takes the port out of the table; the caller deletes it.
    TMMIPort *RemovePort(quint64 name);
    // Takes the entry out only when it holds that very port.
    void RemovePortIf(quint64 name, TMMIPort *port);
    TMMIPort *FindPort(quint64 name) const;
    // The NAMEs of the boxes heard while discovering, in address order.
    QList<quint64> GetDiscovered() const;

private:
    static bool IsStatusFrame(const Iso::Message &message);

    std::atomic<qint32> m_pgn {-1};
    std::atomic<int> m_mode {NormalMode};
    QHash<quint64, TMMIPort *> m_ports;
    mutable QReadWriteLock m_portLock;
    QMap<quint8, quint64> m_discovered;
    mutable QReadWriteLock m_discoveredLock;
};

#endif
