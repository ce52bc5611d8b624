#ifndef KOVRIMMASTERPGNACOMMS_H
#define KOVRIMMASTERPGNACOMMS_H

#include "JIN_name.h"
#include "Kovrim_master_pgn_a.h"

#include <QMap>

#include <memory>

class KovrimReceiver;
class TKovrim_JIN_Client;

// The console's conversation with one seeder master: identify it (its internal slave's
// identity and its state), tell it whether the console selected it, poll it, and notice
// when it fails or goes silent. Runs on the seeder link's 100 ms poll under the link's
// write lock, as does every call into it.
class KovrimMasterPGNAComms
{
public:
    enum EState
    {
        Idle = 0,
        Identifying = 1,
        SettingState = 2,
        Failed = 3,
        Ready = 4,
    };
    // SendSetState kinds.
    enum ESetStateKind
    {
        Selection = 0,
        AfterIdentification = 1,
        Release = 2,
    };
    // Polls between two keep-alive questions, and keep-alive cycles missed before the
    // master counts as lost.
    static constexpr int KeepAliveSteps = 20;

    KovrimMasterPGNAComms(TKovrim_JIN_Client *client, KovrimReceiver *receiver);
    ~KovrimMasterPGNAComms();
    KovrimMasterPGNAComms(const KovrimMasterPGNAComms &) = delete;
    KovrimMasterPGNAComms &operator=(const KovrimMasterPGNAComms &) = delete;

    // Identification starts for the master of that NAME value.
    void Begin(quint64 masterName);
    // Resends what is unanswered after its time-out; before Step on every poll.
    void ResendPass();
    void Step();
    void SendSetState(int kind);
    void Send(Kovrim_master_pgn_a::CommandMsgInterface *command);
    void HandleReply(const Iso::Message &message);
    Kovrim_master_pgn_a::CommandMsgInterface *GetCommand(quint8 code) const;
    void ResetCommands();

    int GetState() const { return m_state; }
    quint64 GetNameValue() const { return m_name.get_uint64_le(); }
    // Empty until the version has arrived.
    QString GetVersion() const;
    // -1 until the master answered.
    qint32 GetSlaveIdentity() const;
    // SetState with state bit 0 set, bit 1 = on, code 0 and the owner value, whatever
    // the state; for the selected master.
    void SendClaim(bool on, quint32 ownerValue);

private:
    void Fail();
    // The receiver's selection, by its slave's identity number.
    bool IsSelected() const;

    TKovrim_JIN_Client *const m_client;
    KovrimReceiver *const m_receiver;
    JIN_name::RAWNAME m_name;
    int m_state = Idle;
    int m_keepAliveStep = 0;
    int m_missedKeepAlives = 0;
    unsigned char m_frame[8];
    std::unique_ptr<Kovrim_master_pgn_a::CommandMsgGetInternalSlaveIdentity> m_slaveIdentity;
    std::unique_ptr<Kovrim_master_pgn_a::CommandMsgGetState> m_getState;
    std::unique_ptr<Kovrim_master_pgn_a::CommandMsgSetState> m_setState;
    std::unique_ptr<Kovrim_master_pgn_a::CommandMsgGetMasterVersion> m_version;
    QMap<quint8, Kovrim_master_pgn_a::CommandMsgInterface *> m_commands;
    QMap<quint8, Kovrim_master_pgn_a::CommandMsgInterface *> m_replies;
    QMap<quint8, Kovrim_master_pgn_a::CommandMsgInterface *> m_identification;
};

#endif
