#ifndef TMMI_JIN_CLIENT_H
#define TMMI_JIN_CLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <memory>

class JINLocalName;
class JINRemoteNames;
class MMIReceiver;
class TMMIPort;

// The single-frame link to the hard-key box (ECU kind 16) on the box bus: one byte port
// per box, known by the box's NAME text, and the discovery of the boxes whose status
// frames are heard. The box broadcasts on 0xFF03; the console answers it on 0xEF00.
//
// NAME text as for the section/rate link: lower-case hexadecimal, no leading zeros, of
// the NAME's eight bytes read least significant first.
class TMMI_JIN_Client : public TISO_Manager_client
{
    Q_OBJECT

public:
    static constexpr int MMIDeviceKind = 16;
    static constexpr quint8 PreferredAddress = 236;
    static constexpr quint32 ReceivePGN = 0xFF03;
    static constexpr quint32 SendPGN = 0xEF00;
    static constexpr quint8 FramePriority = 6;

    explicit TMMI_JIN_Client(TISO_Manager *manager = nullptr);
    ~TMMI_JIN_Client() override;

    // Registers the local NAME on the bus, then the receive PGN.
    void Start(unsigned int busno) override;
    // A new port for the box of that NAME text (replacing an earlier one in the table,
    // which is not deleted), moved to thread when given; null for text that is no NAME.
    TPort *CreatePort(const QString &boxName, QThread *thread) override;
    // Deletes the box's port; nothing for text that is no NAME or a box without port.
    void DeletePort(const QString &boxName) override;
    // Kind 16: collects the boxes heard from now on; nothing is sent.
    void StartDiscovery(int ecuKind) override;
    // Kind 16: the NAME texts of the boxes heard, once; the link stops collecting.
    QStringList FinishDiscovery(int ecuKind) override;

    // One frame of the first min(len, 8) bytes to the box; false for text that is no
    // NAME, a box not on the bus, a negative length, or a frame the stack refused.
    bool SendToECU(const QString &boxName, const char *data, int len);

    // The port leaves the table when it is the one registered for its box.
    void ForgetPort(TMMIPort *port);

    // The address the link claimed; 0 before its claim.
    quint8 GetAddress() const;

public slots:
    void handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                 unsigned char address);
    void handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                  unsigned char address);
    void handle_message(uint busno, Iso::Message &message);

private:
    std::unique_ptr<JINRemoteNames> m_remoteNames;
    std::unique_ptr<JINLocalName> m_localName;
    std::unique_ptr<MMIReceiver> m_receiver;
    unsigned int m_bus = 0;
};

#endif
