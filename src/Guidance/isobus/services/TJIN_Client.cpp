#include "TJIN_Client.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"
#include "TTarkelPort.h"
#include "TarkelReceiver.h"

#include <QThread>
#include <QtGlobal>

#include <new>

namespace {

// The family of the section/rate ECUs: every field but these five is open.
JIN_name::NAME TarkelPattern()
{
    JIN_name::NAME pattern;
    pattern.set_self_configurable(true, false);
    pattern.set_industry_group(2, false);
    pattern.set_device_class(6, false);
    pattern.set_function(128, false);
    pattern.set_manufacturer_code(231, false);
    return pattern;
}

} // namespace

TJIN_Client::TJIN_Client(TISO_Manager *manager)
    : TISO_Manager_client(manager)
{
    m_localName.reset(new (std::nothrow) JINLocalName);
    if (!m_localName)
        qFatal("TJIN_Client::TJIN_Client(): Can not allocate local name");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TJIN_Client::handle_local_name_event);
    m_remoteNames.reset(new (std::nothrow) JINRemoteNames(TarkelPattern()));
    if (!m_remoteNames)
        qFatal("TJIN_Client::TJIN_Client(): Can not allocate remote name");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::remote_name_event, this, &TJIN_Client::handle_remote_name_event);
    m_receiver.reset(new (std::nothrow) TarkelReceiver);
    if (!m_receiver)
        qFatal("TJIN_Client::TJIN_Client(): Can not allocate Tarkel receiver");
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::message_event, this, &TJIN_Client::handle_message);
}

// Ports still in the table are their users' to delete.
TJIN_Client::~TJIN_Client() = default;

QString TJIN_Client::NameText(quint64 value)
{
    return QString("%1").arg(value, 0, 16);
}

bool TJIN_Client::ParseName(const QString &text, quint64 &value)
{
    bool ok = false;
    value = text.toULongLong(&ok, 16);
    return ok;
}

void TJIN_Client::Start(unsigned int busno)
{
    m_bus = busno;
    m_localName->Register(m_isoManager, busno, PreferredAddress);
    m_receiver->RegisterPGN(m_isoManager, busno, ReceivePGN);
}

quint8 TJIN_Client::GetAddress() const
{
    return m_localName->GetAddress();
}

JIN_name::NAME TJIN_Client::GetLocalName() const
{
    return m_localName->GetName();
}

void TJIN_Client::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                          unsigned char address)
{
    if (JINRemoteNames::AcceptLocalClaim(*m_localName, *m_remoteNames, m_isoManager, regId, busno, name, address))
        emit local_name_claimed();
}

void TJIN_Client::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                           unsigned char address)
{
    m_remoteNames->OnRemoteName(regId, busno, name, address);
}

void TJIN_Client::handle_message(uint, Iso::Message &message)
{
    if (qint32(message.pgn) != m_receiver->GetPGN())
        return;
    JIN_name::RAWNAME sender;
    if (!m_remoteNames->FindName(message.source, sender))
        return;
    m_receiver->HandleData(sender.get_uint64_le(), message);
}

bool TJIN_Client::SendToECU(const QString &ecuName, const char *data, int len)
{
    quint64 value = 0;
    if (!ParseName(ecuName, value) || len < 0 || (len > 0 && !data) || !m_isoManager)
        return false;
    JIN_name::RAWNAME name(JIN_name::NAME::from_value(value).bytes());
    quint8 address = 0;
    if (!m_remoteNames->FindAddress(name, address))
        return false;
    Iso::Message message;
    message.source = GetAddress();
    message.destination = address;
    message.priority = FramePriority;
    message.pgn = quint32(m_receiver->GetPGN());
    message.set_data(data, len);
    return m_isoManager->write_message(m_bus, message);
}

TPort *TJIN_Client::CreatePort(const QString &ecuName, QThread *thread)
{
    quint64 value = 0;
    if (!ParseName(ecuName, value))
        return nullptr;
    auto *port = new TTarkelPort(ecuName, this);
    m_receiver->AddPort(value, port);
    if (thread) {
        port->moveToThread(thread);
        connect(thread, &QThread::finished, port, &TTarkelPort::OnThreadFinished, Qt::DirectConnection);
    }
    return port;
}

void TJIN_Client::DeletePort(const QString &ecuName)
{
    quint64 value = 0;
    if (!ParseName(ecuName, value))
        return;
    // Out of the table first: a frame being stored holds the table until it is done.
    delete m_receiver->RemovePort(value);
}

void TJIN_Client::ForgetPort(TTarkelPort *port)
{
    quint64 value = 0;
    if (port && ParseName(port->GetName(), value))
        m_receiver->RemovePortIf(value, port);
}

void TJIN_Client::StartDiscovery(int ecuKind)
{
    if (ecuKind != EcuKind)
        return;
    Iso::Message request;
    request.source = GetAddress();
    request.destination = Iso::GlobalAddress;
    request.priority = FramePriority;
    request.pgn = quint32(m_receiver->GetPGN());
    request.set_data(reinterpret_cast<const char *>(TarkelReceiver::alive_request), 8);
    m_receiver->SetMode(TarkelReceiver::DiscoveryMode);
    if (m_isoManager)
        m_isoManager->write_message(m_bus, request);
}

QStringList TJIN_Client::FinishDiscovery(int ecuKind)
{
    QStringList names;
    if (ecuKind != EcuKind)
        return names;
    const QList<quint64> found = m_receiver->GetDiscovered();
    m_receiver->SetMode(TarkelReceiver::NormalMode);
    for (quint64 value : found)
        names.append(NameText(value));
    return names;
}
