#ifndef KOVRIMRECEIVER_H
#define KOVRIMRECEIVER_H

#include "Iso_message.h"

#include <QList>
#include <QMap>
#include <QReadWriteLock>

class Iso_manager;
class KovrimMasterPGNAComms;
class TKovrim_JIN_Client;

// What the seeder link hears from the masters: their command replies, and the list of
// application ECUs the current master reports when asked. Keeps one comms object per
// master ever seen. Used under the seeder link's lock.
class KovrimReceiver
{
public:
    // The master firmware's application discovery. A master answers the request with
    // the start marker, one 8-byte frame per application ECU (its NAME, most significant
    // byte first) and the finish marker; of the markers the first two bytes count.
    static const unsigned char application_request[8];
    static const unsigned char alive_response_start[7];
    static const unsigned char alive_response_finish[7];

    enum EDiscoveryState
    {
        DiscoveryIdle = 0,
        DiscoveryRequested = 1,
        DiscoveryCollecting = 2,
        DiscoveryFinished = 3,
        DiscoveryClosed = 4,
    };

    explicit KovrimReceiver(TKovrim_JIN_Client *client);
    ~KovrimReceiver();
    KovrimReceiver(const KovrimReceiver &) = delete;
    KovrimReceiver &operator=(const KovrimReceiver &) = delete;

    // Registers the PGN on the bus and empties the application list.
    void RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn);
    // -1 until registered.
    qint32 GetPGN() const { return m_pgn; }

    // A master claimed an address: its comms object, new or known, starts identifying
    // unless it is busy with that or ready.
    void OnMasterName(quint64 masterName);
    // A frame of the receive PGN from a known master.
    void HandleData(quint64 sender, const Iso::Message &message);

    int GetDiscoveryState() const { return m_discoveryState; }
    // 0 empties the application list.
    void SetDiscoveryState(int state);
    QList<quint64> GetApplications() const;

    // By master NAME value, in that order.
    const QMap<quint64, KovrimMasterPGNAComms *> &Masters() const { return m_masters; }
    KovrimMasterPGNAComms *FindSlavesMaster(quint64 slaveName) const { return m_slaves.value(slaveName); }
    void AddSlave(quint64 slaveName, KovrimMasterPGNAComms *master) { m_slaves.insert(slaveName, master); }

    quint64 GetCurrentMaster() const { return m_currentMaster; }
    void SetCurrentMaster(quint64 masterName) { m_currentMaster = masterName; }
    // Clears the current master when it is that one.
    void ForgetCurrentMaster(quint64 masterName);
    quint64 GetSelectedName() const { return m_selectedName; }
    void SetSelectedName(quint64 slaveName) { m_selectedName = slaveName; }
    bool GetMasterState() const { return m_masterState; }
    void SetMasterState(bool on) { m_masterState = on; }

private:
    TKovrim_JIN_Client *const m_client;
    qint32 m_pgn = -1;
    int m_discoveryState = DiscoveryIdle;
    QList<quint64> m_applications;
    mutable QReadWriteLock m_applicationsLock;
    QMap<quint64, KovrimMasterPGNAComms *> m_masters;
    QMap<quint64, KovrimMasterPGNAComms *> m_slaves;
    quint64 m_currentMaster = 0;
    quint64 m_selectedName = 0;
    bool m_masterState = false;
};

#endif
