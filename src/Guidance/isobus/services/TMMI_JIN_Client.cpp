#include "TMMI_JIN_Client.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"
#include "MMIReceiver.h"
#include "TJIN_Client.h"
#include "TMMIPort.h"

#include <QThread>
#include <QtGlobal>

#include <new>

namespace {

// The hard-key boxes: function 135 of the box maker, whatever their identity number.
JIN_name::NAME BoxPattern()
{
    JIN_name::NAME pattern(0, 0, 0, 135, 0, 0, 294, 0, false);
    pattern.set_identity_number(0, true);
    return pattern;
}

} // namespace

TMMI_JIN_Client::TMMI_JIN_Client(TISO_Manager *manager)
    : TISO_Manager_client(manager)
{
    m_localName.reset(new (std::nothrow) JINLocalName);
    if (!m_localName)
        qFatal("TMMI_JIN_Client::TMMI_JIN_Client(): Can not allocate local name");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TMMI_JIN_Client::handle_local_name_event);
    m_remoteNames.reset(new (std::nothrow) JINRemoteNames(BoxPattern()));
    if (!m_remoteNames)
        qFatal("TMMI_JIN_Client::TMMI_JIN_Client(): Can not allocate remote name");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::remote_name_event, this, &TMMI_JIN_Client::handle_remote_name_event);
    m_receiver.reset(new (std::nothrow) MMIReceiver);
    if (!m_receiver)
        qFatal("TMMI_JIN_Client::TMMI_JIN_Client(): Can not allocate MMI receiver");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::message_event, this, &TMMI_JIN_Client::handle_message);
}

// Ports still in the table are their users' to delete.
TMMI_JIN_Client::~TMMI_JIN_Client() = default;

void TMMI_JIN_Client::Start(unsigned int busno)
{
    m_bus = busno;
    m_localName->Register(m_isoManager, busno, PreferredAddress);
    m_receiver->RegisterPGN(m_isoManager, busno, ReceivePGN);
}

quint8 TMMI_JIN_Client::GetAddress() const
{
    return m_localName->GetAddress();
}

void TMMI_JIN_Client::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                              unsigned char address)
{
    if (JINRemoteNames::AcceptLocalClaim(*m_localName, *m_remoteNames, m_isoManager, regId, busno, name, address))
        emit local_name_claimed();
}

void TMMI_JIN_Client::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                               unsigned char address)
{
    m_remoteNames->OnRemoteName(regId, busno, name, address);
}

void TMMI_JIN_Client::handle_message(uint, Iso::Message &message)
{
    if (qint32(message.pgn) != m_receiver->GetPGN())
        return;
    JIN_name::RAWNAME sender;
    if (!m_remoteNames->FindName(message.source, sender))
        return;
    m_receiver->HandleData(sender.get_uint64_le(), message);
}

bool TMMI_JIN_Client::SendToECU(const QString &boxName, const char *data, int len)
{
    quint64 value = 0;
    if (!TJIN_Client::ParseName(boxName, value) || len < 0 || (len > 0 && !data) || !m_isoManager)
        return false;
    JIN_name::RAWNAME name(JIN_name::NAME::from_value(value).bytes());
    quint8 address = 0;
    if (!m_remoteNames->FindAddress(name, address))
        return false;
    Iso::Message message;
    message.source = GetAddress();
    message.destination = address;
    message.priority = FramePriority;
    message.pgn = SendPGN;
    message.set_data(data, len);
    return m_isoManager->write_message(m_bus, message);
}

TPort *TMMI_JIN_Client::CreatePort(const QString &boxName, QThread *thread)
{
    quint64 value = 0;
    if (!TJIN_Client::ParseName(boxName, value))
        return nullptr;
    auto *port = new TMMIPort(boxName, this);
    m_receiver->AddPort(value, port);
    if (thread) {
        port->moveToThread(thread);
        connect(thread, &QThread::finished, port, &TMMIPort::OnThreadFinished, Qt::DirectConnection);
    }
    return port;
}

void TMMI_JIN_Client::DeletePort(const QString &boxName)
{
    quint64 value = 0;
    if (!TJIN_Client::ParseName(boxName, value))
        return;
    // Out of the table first: a frame being stored holds the table until it is done.
    delete m_receiver->RemovePort(value);
}

void TMMI_JIN_Client::ForgetPort(TMMIPort *port)
{
    quint64 value = 0;
    if (port && TJIN_Client::ParseName(port->GetName(), value))
        m_receiver->RemovePortIf(value, port);
}

void TMMI_JIN_Client::StartDiscovery(int ecuKind)
{
    if (ecuKind == MMIDeviceKind)
        m_receiver->SetMode(MMIReceiver::DiscoveryMode);
}

QStringList TMMI_JIN_Client::FinishDiscovery(int ecuKind)
{
    QStringList names;
    if (ecuKind != MMIDeviceKind)
        return names;
    const QList<quint64> found = m_receiver->GetDiscovered();
    m_receiver->SetMode(MMIReceiver::NormalMode);
    for (quint64 value : found)
        names.append(TJIN_Client::NameText(value));
    return names;
}
