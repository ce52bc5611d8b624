#ifndef TPORTRECEIVER_H
#define TPORTRECEIVER_H

#include "Iso_message.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QReadWriteLock>

#include <atomic>

class Iso_manager;
class TFramePort;

// Routes the frames of one receive PGN to the byte port of their sender and, while
// discovering, collects the senders whose frames a subclass takes for a discovery
// answer.
class TPortReceiver
{
public:
    enum EMode
    {
        NormalMode = 0,
        DiscoveryMode = 1,
    };

    virtual ~TPortReceiver() = default;

    // Empties the discovered table and registers the PGN on the bus.
    void RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn);
    // -1 until registered.
    qint32 GetPGN() const { return m_pgn; }
    // Empties the discovered table.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }

    // A frame of the receive PGN from a known sender: recorded while discovering when it
    // is a discovery answer, and the whole frame goes to the sender's port when it has one.
    void HandleData(quint64 senderName, const Iso::Message &message);

    void AddPort(quint64 name, TFramePort *port);
    // Takes the port out of the table; the caller deletes it.
    TFramePort *RemovePort(quint64 name);
    // Takes the entry out only when it holds that very port.
    void RemovePortIf(quint64 name, TFramePort *port);
    TFramePort *FindPort(quint64 name) const;
    // The NAMEs of the senders heard while discovering, in address order.
    QList<quint64> GetDiscovered() const;

protected:
    virtual bool IsDiscoveryAnswer(const Iso::Message &message) const = 0;

private:
    std::atomic<qint32> m_pgn {-1};
    std::atomic<int> m_mode {NormalMode};
    QHash<quint64, TFramePort *> m_ports;
    mutable QReadWriteLock m_portLock;
    QMap<quint8, quint64> m_discovered;
    mutable QReadWriteLock m_discoveredLock;
};

#endif
