/*
 * Carries single frames between one local NAME and the peers of a link. An incoming frame is
 * filtered by PGN, its source address is turned into the sender's NAME, and the receiver stores it
 * in the port kept under that NAME. An outgoing write goes the other way, from NAME text to the
 * address the peer holds now. Start has to come first, as it sets the bus and registers the NAME
 * and PGN that both directions use.
 */
#include "TFrameLinkClient.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"
#include "TFramePort.h"
#include "TPortReceiver.h"

#include <QThread>
#include <QtGlobal>

#include <new>

TFrameLinkClient::TFrameLinkClient(TISO_Manager *manager, const SShape &shape, TPortReceiver *receiver)
    : TISO_Manager_client(manager)
    , m_shape(shape)
    , m_receiver(receiver)
{
    m_localName.reset(new (std::nothrow) JINLocalName);
    if (!m_localName)
        qFatal("%s::%s(): Can not allocate local name", shape.className, shape.className);
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TFrameLinkClient::handle_local_name_event);
    m_remoteNames.reset(new (std::nothrow) JINRemoteNames(shape.peerPattern));
    if (!m_remoteNames)
        qFatal("%s::%s(): Can not allocate remote name", shape.className, shape.className);
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::remote_name_event, this, &TFrameLinkClient::handle_remote_name_event);
    if (!m_receiver)
        qFatal("%s::%s(): Can not allocate %s", shape.className, shape.className, shape.receiverText);
    if (m_isoManager)
        connect(m_isoManager, &Iso_manager::message_event, this, &TFrameLinkClient::handle_message);
}

// Ports still in the table are their users' to delete.
TFrameLinkClient::~TFrameLinkClient() = default;

QString TFrameLinkClient::NameText(quint64 value)
{
    return QString("%1").arg(value, 0, 16);
}

// Takes more spellings than NameText writes: "00A0" and "a0" both give 160. The port table is
// therefore keyed by the number and not by the text.
bool TFrameLinkClient::ParseName(const QString &text, quint64 &value)
{
    bool ok = false;
    value = text.toULongLong(&ok, 16);
    return ok;
}

void TFrameLinkClient::Start(unsigned int busno)
{
    m_bus = busno;
    m_localName->Register(m_isoManager, busno, m_shape.preferredAddress);
    m_receiver->RegisterPGN(m_isoManager, busno, m_shape.receivePGN);
}

quint8 TFrameLinkClient::GetAddress() const
{
    return m_localName->GetAddress();
}

JIN_name::NAME TFrameLinkClient::GetLocalName() const
{
    return m_localName->GetName();
}

void TFrameLinkClient::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                               unsigned char address)
{
    if (JINRemoteNames::AcceptLocalClaim(*m_localName, *m_remoteNames, m_isoManager, regId, busno, name, address))
        emit local_name_claimed();
}

void TFrameLinkClient::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                                unsigned char address)
{
    m_remoteNames->OnRemoteName(regId, busno, name, address);
}

void TFrameLinkClient::handle_message(uint, Iso::Message &message)
{
    if (qint32(message.pgn) != m_receiver->GetPGN())
        return;
    JIN_name::RAWNAME sender;
    // A source address without a known matching NAME has no port to go to, so its frame is dropped
    // here.
    if (!m_remoteNames->FindName(message.source, sender))
        return;
    m_receiver->HandleData(sender.get_uint64_le(), message);
}

quint32 TFrameLinkClient::SendingPGN() const
{
    return quint32(m_receiver->GetPGN());
}

bool TFrameLinkClient::WriteFrame(quint8 destination, quint32 pgn, const char *data, int len)
{
    if (!m_isoManager)
        return false;
    Iso::Message message;
    message.source = GetAddress();
    message.destination = destination;
    message.priority = FramePriority;
    message.pgn = pgn;
    message.set_data(data, len);
    return m_isoManager->write_message(m_bus, message);
}

bool TFrameLinkClient::SendToECU(const QString &ecuName, const char *data, int len)
{
    quint64 value = 0;
    // An empty frame is allowed, and data may be null then; a null pointer with a length above
    // zero is refused.
    if (!ParseName(ecuName, value) || len < 0 || (len > 0 && !data) || !m_isoManager)
        return false;
    JIN_name::RAWNAME name(JIN_name::NAME::from_value(value).bytes());
    quint8 address = 0;
    // The address is looked up for every frame, because a peer may claim another one while its
    // NAME stays the same.
    if (!m_remoteNames->FindAddress(name, address))
        return false;
    return WriteFrame(address, SendingPGN(), data, len);
}

TPort *TFrameLinkClient::CreatePort(const QString &ecuName, QThread *thread)
{
    quint64 value = 0;
    if (!ParseName(ecuName, value))
        return nullptr;
    TFramePort *port = NewPort(ecuName);
    m_receiver->AddPort(value, port);
    if (thread) {
        port->moveToThread(thread);
        // Direct, so that the slot runs in the ending thread itself: its event loop has stopped by
        // then and a queued call would not be delivered. Qt also lets an object be moved away only
        // from the thread it lives in.
        connect(thread, &QThread::finished, port, &TFramePort::OnThreadFinished, Qt::DirectConnection);
    }
    return port;
}

void TFrameLinkClient::DeletePort(const QString &ecuName)
{
    quint64 value = 0;
    if (!ParseName(ecuName, value))
        return;
    // Out of the table first: a frame being stored holds the table until it is done.
    delete m_receiver->RemovePort(value);
}

void TFrameLinkClient::ForgetPort(TFramePort *port)
{
    quint64 value = 0;
    // CreatePort may have put a newer port under the same NAME. Deleting the older one afterwards
    // must leave that newer entry in the table.
    if (port && ParseName(port->GetName(), value))
        m_receiver->RemovePortIf(value, port);
}

void TFrameLinkClient::StartDiscovery(int ecuKind)
{
    if (ecuKind != m_shape.ecuKind)
        return;
    // The mode is set before the peers are asked, so that a quick answer is already collected.
    m_receiver->SetMode(TPortReceiver::DiscoveryMode);
    AskPeers();
}

QStringList TFrameLinkClient::FinishDiscovery(int ecuKind)
{
    QStringList names;
    if (ecuKind != m_shape.ecuKind)
        return names;
    // Read while the receiver is still in discovery mode, so the result does not depend on what
    // leaving that mode does to the collection.
    const QList<quint64> found = m_receiver->GetDiscovered();
    m_receiver->SetMode(TPortReceiver::NormalMode);
    for (quint64 value : found)
        names.append(NameText(value));
    return names;
}
