#ifndef TKOVRIM_JIN_CLIENT_H
#define TKOVRIM_JIN_CLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <QReadWriteLock>

#include <memory>

class JINLocalName;
class JINRemoteNames;

// The single-frame link to the Kovrim seeder master ECUs (ECU kind 3). A master stands
// for the slave and input/output modules behind it; the console selects one master by
// the NAME of its internal slave and claims or frees it. The link has no byte port.
//
// NAME texts of this link are the hexadecimal text of the byte-reversed NAME.
class TKovrim_JIN_Client : public TISO_Manager_client
{
    Q_OBJECT

public:
    static constexpr int EcuKind = 3;
    static constexpr quint8 PreferredAddress = 155;
    static constexpr quint32 ReceivePGN = 0xEF00;

    explicit TKovrim_JIN_Client(TISO_Manager *manager = nullptr);
    ~TKovrim_JIN_Client() override;

    // Registers the local NAME on the bus and the receive PGN.
    void Start(unsigned int busno) override;
    TPort *CreatePort(const QString &name, QThread *thread) override;
    void DeletePort(const QString &name) override;

    // Kind 3 asks every ECU on the bus for its NAME, so that the masters among them
    // report the modules behind them; other kinds do nothing.
    void StartDiscovery(int ecuKind) override;
    // Kind 3: one entry "%1:%2" per module the current master reported: %1 is 2 for a
    // slave module, 3 for an input/output module and 0 for any other, %2 the module's
    // NAME text. Other kinds: empty.
    QStringList FinishDiscovery(int ecuKind) override;

    // Selects the master whose internal slave has this NAME text (text that is no
    // number selects none) and drops the current claim.
    virtual void SetMasterName(const QString &name);
    // Claims (true) or keeps but frees (false) the selected master.
    virtual void SetMasterState(bool on);

    quint8 GetAddress() const;

public slots:
    void handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                 unsigned char address);
    void handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                  unsigned char address);

private:
    std::unique_ptr<JINRemoteNames> m_remoteNames;
    std::unique_ptr<JINLocalName> m_localName;
    QReadWriteLock m_lock;
    quint64 m_selectedName = 0;
    bool m_masterState = false;
};

#endif
