#ifndef TJIN_CLIENT_H
#define TJIN_CLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <memory>

class JINLocalName;
class JINRemoteNames;
class TarkelReceiver;
class TTarkelPort;

// The single-frame link to the section/rate ECUs (ECU kind 0): one byte port per ECU,
// known by the ECU's NAME text, and the discovery of the ECUs on the bus.
//
// NAME text: the lower-case hexadecimal text, without leading zeros, of the NAME's
// eight bytes read least significant first.
class TJIN_Client : public TISO_Manager_client
{
    Q_OBJECT

public:
    static constexpr int EcuKind = 0;
    static constexpr quint8 PreferredAddress = 154;
    static constexpr quint32 ReceivePGN = 0xEF00;
    static constexpr quint8 FramePriority = 6;

    explicit TJIN_Client(TISO_Manager *manager = nullptr);
    ~TJIN_Client() override;

    // Registers the local NAME on the bus, then the receive PGN.
    void Start(unsigned int busno) override;
    // A new port for the ECU of that NAME text (replacing an earlier one in the table,
    // which is not deleted), moved to thread when given; null for text that is no NAME.
    TPort *CreatePort(const QString &ecuName, QThread *thread) override;
    // Deletes the ECU's port; nothing for text that is no NAME or an ECU without port.
    void DeletePort(const QString &ecuName) override;
    // Kind 0: broadcasts the alive request and collects the answers from now on.
    void StartDiscovery(int ecuKind) override;
    // Kind 0: the NAME texts of the ECUs that answered, once; the link stops collecting.
    QStringList FinishDiscovery(int ecuKind) override;

    // One frame of the first min(len, 8) bytes to the ECU; false for text that is no
    // NAME, an ECU not on the bus, a negative length, or a frame the stack refused.
    bool SendToECU(const QString &ecuName, const char *data, int len);

    // The port leaves the table when it is the one registered for its ECU.
    void ForgetPort(TTarkelPort *port);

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

private:
    std::unique_ptr<JINRemoteNames> m_remoteNames;
    std::unique_ptr<JINLocalName> m_localName;
    std::unique_ptr<TarkelReceiver> m_receiver;
    unsigned int m_bus = 0;
};

#endif
