#ifndef TKOVRIM_JIN_CLIENT_H
#define TKOVRIM_JIN_CLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <QReadWriteLock>
#include <QTimer>

#include <memory>

class JINLocalName;
class JINRemoteNames;
class KovrimMasterPGNAComms;
class KovrimReceiver;

// The single-frame link to the Kovrim seeder master ECUs (ECU kind 3). A master stands
// for the slave and input/output modules behind it; the console selects one master by
// the NAME of its internal slave, claims or frees it, releases the others before a
// firmware upgrade and asks the current one for the modules behind it. The link has no
// byte port.
//
// NAME texts of this link are the hexadecimal text of the byte-reversed NAME value.
//
// The link lives in the stack's thread, where its timers and the stack's events run;
// the public operations may be called from any thread. Every path takes the link's
// lock first and the table locks after it.
class TKovrim_JIN_Client : public TISO_Manager_client
{
    Q_OBJECT

    friend class KovrimMasterPGNAComms;
    friend class KovrimReceiver;

public:
    static constexpr int EcuKind = 3;
    static constexpr quint8 PreferredAddress = 155;
    static constexpr quint32 ReceivePGN = 0xEF00;
    static constexpr quint8 FramePriority = 6;
    static constexpr int PollMs = 100;
    static constexpr int ISONamesWaitMs = 500;
    static constexpr int DiscoveryWaitMs = 2500;

    explicit TKovrim_JIN_Client(TISO_Manager *manager = nullptr);
    ~TKovrim_JIN_Client() override;

    // Registers the local NAME on the bus and the receive PGN and starts polling the
    // masters; the owner value is made from the active implement's name and the
    // console's ISOBUS identity number.
    void Start(unsigned int busno) override;
    TPort *CreatePort(const QString &name, QThread *thread) override;
    void DeletePort(const QString &name) override;

    // Kind 3 asks every ECU on the bus for its address claim; the masters among them
    // identify themselves, and after 500 ms the current master (or the first ready one)
    // is asked for the modules behind it. Other kinds do nothing.
    void StartDiscovery(int ecuKind) override;
    // Kind 3: one entry "%1:%2" per module the master reported so far: %1 is 2 for a
    // slave module, 3 for an input/output module and 0 for any other, %2 the module's
    // NAME text; the list is emptied. Other kinds: empty.
    QStringList FinishDiscovery(int ecuKind) override;

    // The firmware version of the master behind that slave; "N/A" unless that master is
    // ready.
    virtual QString GetMasterVersion(const QString &slaveName);

    // Selects the master whose internal slave has this NAME text (text that is no
    // number selects identity 0); every master hears that the console has not selected
    // it until the selected one has identified itself again.
    virtual void SetMasterName(const QString &name);
    // Claims (true) or keeps but frees (false) the selected master.
    virtual void SetMasterState(bool on);
    // Tells every master but the current one that the console releases it, before a
    // firmware upgrade; they stay released.
    void ReleaseOtherMasters();

    quint8 GetAddress() const;
    // The value the selected master is claimed with.
    quint32 GetOwnerValue() const;

    // NAME text of a value, and back (text that is no number gives 0).
    static QString NameText(quint64 nameValue);
    static quint64 ParseName(const QString &text);

signals:
    // Each time the master whose slave is selected is told so: ApplicationFound with the
    // master's identity number, then MasterECUNameFound with its NAME value. Emitted
    // with the link's lock held: receivers that call back into the link connect queued.
    void MasterECUNameFound(quint64 ISOName);
    void ApplicationFound(uint identityNumber);

public slots:
    void handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                 unsigned char address);
    void handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                  unsigned char address);
    void handle_message(uint busno, Iso::Message &message);

    virtual void OnPollTimer();
    virtual void OnRequestISOnamesTimeoutTimer();
    virtual void OnDiscoveryModeTimeoutTimer();

private:
    // The rest run with the link's lock held.
    bool SendToMaster(const JIN_name::RAWNAME &master, const unsigned char *data, int length);
    void RequestApplications();
    bool IsReleasing() const { return m_releasing; }
    bool IsISONamesWaitRunning() const { return m_isoNamesWait.isActive(); }
    void StopISONamesWait();
    void EmitMasterFound(quint64 masterName);

    QReadWriteLock m_lock;
    std::unique_ptr<JINRemoteNames> m_remoteNames;
    std::unique_ptr<JINLocalName> m_localName;
    std::unique_ptr<KovrimReceiver> m_receiver;
    unsigned int m_bus = 0;
    QTimer m_pollTimer;
    QTimer m_isoNamesWait;
    QTimer m_discoveryWait;
    bool m_releasing = false;
    quint32 m_ownerValue = 0;
};

#endif
