#ifndef TFRAMELINKCLIENT_H
#define TFRAMELINKCLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <memory>

class JINLocalName;
class JINRemoteNames;
class TFramePort;
class TPortReceiver;

// What the single-frame links share: one local NAME claimed on one bus, the peers
// that match the link's NAME pattern, one byte port per peer known by its NAME text,
// and the discovery of the peers of the link's ECU kind.
//
// NAME text: the lower-case hexadecimal text, without leading zeros, of the NAME's
// eight bytes read least significant first.
class TFrameLinkClient : public TISO_Manager_client
{
    Q_OBJECT

public:
    static constexpr quint8 FramePriority = 6;

    ~TFrameLinkClient() override;

    // Registers the local NAME on the bus, then the receive PGN.
    void Start(unsigned int busno) override;
    // A new port for the peer of that NAME text (replacing an earlier one in the table,
    // which is not deleted), moved to thread when given; null for text that is no NAME.
    TPort *CreatePort(const QString &ecuName, QThread *thread) override;
    // Deletes the peer's port; nothing for text that is no NAME or a peer without port.
    void DeletePort(const QString &ecuName) override;
    // The link's kind only: collects the discovery answers from now on.
    void StartDiscovery(int ecuKind) override;
    // The link's kind only: the NAME texts of the peers that answered, once; the link
    // stops collecting.
    QStringList FinishDiscovery(int ecuKind) override;

    // One frame of the first min(len, 8) bytes to the peer; false for text that is no
    // NAME, a peer not on the bus, a negative length, or a frame the stack refused.
    bool SendToECU(const QString &ecuName, const char *data, int len);

    // The port leaves the table when it is the one registered for its peer.
    void ForgetPort(TFramePort *port);

    // The address the link claimed; 0 before its claim.
    quint8 GetAddress() const;
    JIN_name::NAME GetLocalName() const;

    // NAME text of a value, and back: false for text that is no NAME.
    static QString NameText(quint64 value);
    static bool ParseName(const QString &text, quint64 &value);

public slots:
    void handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                 unsigned char address);
    void handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                  unsigned char address);
    void handle_message(uint busno, Iso::Message &message);

protected:
    // What sets one link apart, fixed for its life.
    struct SShape
    {
        // The link's class and receiver, as the allocation failure texts name them.
        const char *className;
        const char *receiverText;
        JIN_name::NAME peerPattern;
        int ecuKind;
        quint8 preferredAddress;
        quint32 receivePGN;
    };

    // receiver: the link's own, allocated without throwing; null stops the program.
    TFrameLinkClient(TISO_Manager *manager, const SShape &shape, TPortReceiver *receiver);

    // A new port of the link's own type for the peer of that NAME text.
    virtual TFramePort *NewPort(const QString &ecuName) = 0;
    // The receiver is collecting: what the link sends to make its peers answer.
    virtual void AskPeers() {}
    // The PGN of the frames to a peer: the receive PGN as registered.
    virtual quint32 SendingPGN() const;

    TPortReceiver &Receiver() const { return *m_receiver; }
    // One frame from the local address; false without a stack or when it refused.
    bool WriteFrame(quint8 destination, quint32 pgn, const char *data, int len);

private:
    const SShape m_shape;
    std::unique_ptr<JINRemoteNames> m_remoteNames;
    std::unique_ptr<JINLocalName> m_localName;
    std::unique_ptr<TPortReceiver> m_receiver;
    unsigned int m_bus = 0;
};

#endif
