#ifndef TMMI_JIN_CLIENT_H
#define TMMI_JIN_CLIENT_H

#include "Iso_message.h"
#include "JIN_name.h"
#include "TISO_Manager_client.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class JINLocalName;
class JINRemoteNames;

class TMMIPort;

// The link to the hard-key devices on the implement bus (device kind 16): it finds the
// devices, gives the console one byte port per device and carries the device's status
// messages to that port and the console's commands to the device.
//
// The bus side (claiming the console's NAME, the receive filter, the message send)
// reports through the Bus... operations; until the console is on the bus nothing is
// discovered and nothing is sent.
class TMMI_JIN_Client : public TISO_Manager_client
{
    Q_OBJECT

public:
    static constexpr int MMIDeviceKind = 16;
    static constexpr quint8 PreferredAddress = 236;
    static constexpr quint32 ReceivePGN = 0xFF03;

    // Sends one message (the device's NAME, the data bytes); true when it left.
    using SendFunction = std::function<bool(quint64 deviceName, const QByteArray &data)>;

    explicit TMMI_JIN_Client(TISO_Manager *manager = nullptr);
    ~TMMI_JIN_Client() override;

    // Registers the local NAME on the bus and the receive PGN.
    void Start(unsigned int busno) override;
    // Kind 16 starts collecting the NAMEs of the hard-key devices seen from now on;
    // other kinds do nothing.
    void StartDiscovery(int kind) override;
    // Kind 16 stops collecting and answers the NAMEs collected, each in lower-case
    // hexadecimal without leading zeros; other kinds answer nothing.
    QStringList FinishDiscovery(int kind) override;

    // The port of the device of that hexadecimal NAME, moved to thread (when given) and
    // closed when that thread ends; null when the text is no NAME. Asking again for a
    // device answers its port.
    TPort *CreatePort(const QString &name, QThread *thread) override;
    // Unregisters and deletes the device's port; nothing for a text that is no NAME.
    // The caller makes sure that no thread uses the port any more.
    void DeletePort(const QString &name) override;

    bool IsLocalNameClaimed() const;

    // Bus side, any thread.
    void BusLocalNameClaimed(bool claimed);
    // A hard-key device announced itself on the bus.
    void BusDeviceSeen(quint64 deviceName);
    // A status message of a device arrived: its port receives the data bytes.
    void BusDeviceMessage(quint64 deviceName, const QByteArray &data);
    void SetBusSend(SendFunction send);

public slots:
    void handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                 unsigned char address);
    void handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                  unsigned char address);

private:
    bool Send(quint64 deviceName, const char *data, int length);

    mutable QMutex m_Lock;
    QHash<quint64, TMMIPort *> m_MMIPorts;
    bool m_Discovering = false;
    std::set<quint64> m_Discovered;
    bool m_NameClaimed = false;
    SendFunction m_BusSend;
    std::unique_ptr<JINRemoteNames> m_RemoteNames;
    std::unique_ptr<JINLocalName> m_LocalName;
};

#endif
