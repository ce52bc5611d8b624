/*
 * Routes traffic between the stack and the receiver's table of masters. Stack events enter through
 * the three handlers, which use the name tables to turn addresses into NAMEs and feed the
 * receiver; frames to a single master leave through SendToMaster. Discovery is a chain of two
 * timers: StartDiscovery broadcasts and starts the first, whose timeout calls RequestApplications,
 * which starts the second, and FinishDiscovery collects the result. The link's lock is not
 * recursive, so public operations and handlers take it once and the private helpers rely on it
 * being held.
 */
#include "TKovrim_JIN_Client.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"
#include "Known_names.h"
#include "KovrimMasterPGNAComms.h"
#include "KovrimReceiver.h"
#include "TSystemSettingsProxy.h"

#include <QReadLocker>
#include <QThread>
#include <QWriteLocker>
#include <QtDebug>
#include <QtEndian>

#include <new>

#include <zlib.h>

namespace {

constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr int SlaveType = 2;
constexpr int IoModuleType = 3;
constexpr int OtherType = 0;

// Every master of the maker's seeder, whatever its identity number.
JIN_name::NAME MasterPattern()
{
    JIN_name::NAME pattern = Known_names::get_kovrim_master(0);
    pattern.set_identity_number(0, true);
    return pattern;
}

// A timer is started and stopped in its own thread; callers in other threads queue it.
void RunTimer(QTimer &timer, bool start)
{
    // A queued start or stop takes effect only when the timer thread's event loop reaches it, so a
    // caller holding the link's lock does not wait for that thread.
    if (QThread::currentThread() == timer.thread())
        start ? timer.start() : timer.stop();
    else
        QMetaObject::invokeMethod(&timer, start ? "start" : "stop", Qt::QueuedConnection);
}

} // namespace

TKovrim_JIN_Client::TKovrim_JIN_Client(TISO_Manager *manager)
    : TISO_Manager_client(manager)
{
    // The nothrow form returns null when memory runs out, and qFatal then ends the program. The
    // other methods therefore use these three pointers without checking them.
    m_remoteNames.reset(new (std::nothrow) JINRemoteNames(MasterPattern()));
    if (!m_remoteNames)
        qFatal("TKovrim_JIN_Client::TKovrim_JIN_Client(): Can not allocate remote name");
    m_localName.reset(new (std::nothrow) JINLocalName);
    if (!m_localName)
        qFatal("TKovrim_JIN_Client::TKovrim_JIN_Client(): Can not allocate local name");
    m_receiver.reset(new (std::nothrow) KovrimReceiver(this));
    if (!m_receiver)
        qFatal("TKovrim_JIN_Client::TKovrim_JIN_Client(): Can not allocate Zephon receiver");
    if (m_isoManager) {
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TKovrim_JIN_Client::handle_local_name_event);
        connect(m_isoManager, &Iso_manager::remote_name_event, this,
                &TKovrim_JIN_Client::handle_remote_name_event);
        connect(m_isoManager, &Iso_manager::message_event, this, &TKovrim_JIN_Client::handle_message);
    }
    // The masters' time-outs are counted in polls.
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    m_pollTimer.setInterval(PollMs);
    m_isoNamesWait.setInterval(ISONamesWaitMs);
    m_discoveryWait.setInterval(DiscoveryWaitMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &TKovrim_JIN_Client::OnPollTimer);
    connect(&m_isoNamesWait, &QTimer::timeout, this, &TKovrim_JIN_Client::OnRequestISOnamesTimeoutTimer);
    connect(&m_discoveryWait, &QTimer::timeout, this, &TKovrim_JIN_Client::OnDiscoveryModeTimeoutTimer);
}

// The receiver goes first, with every master's comms; then the remote and local names.
TKovrim_JIN_Client::~TKovrim_JIN_Client()
{
    // Polling stops before the receiver is destroyed, because each poll walks the receiver's
    // masters.
    m_pollTimer.stop();
    m_receiver.reset();
}

QString TKovrim_JIN_Client::NameText(quint64 nameValue)
{
    // Leading zeros are not written: the value 0x0102030405060708 becomes "807060504030201", which
    // ParseName turns back into the same value.
    return QString::number(qbswap(nameValue), 16);
}

quint64 TKovrim_JIN_Client::ParseName(const QString &text)
{
    // Text too large for 64 bits also fails the conversion and gives 0, just like text that is no
    // number.
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 16);
    return ok ? qbswap(value) : 0;
}

void TKovrim_JIN_Client::Start(unsigned int busno)
{
    QWriteLocker locker(&m_lock);
    // The checksum runs over the implement's name and continues over the identity number, so a
    // change in either changes the owner value. It is computed only here: a newly activated
    // implement counts from the next Start.
    const QByteArray implement = TSystemSettingsProxy().GetActiveImplement().toLatin1();
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(implement.constData()), uInt(implement.size()));
    const quint32 identity = m_isoManager ? m_isoManager->get_isobus_identity_number() : 0;
    // The bytes are laid out low byte first by shifting, so the result does not depend on the
    // host's byte order: 0x01020304 gives 04 03 02 01.
    const Bytef identityBytes[4] = {Bytef(identity), Bytef(identity >> 8), Bytef(identity >> 16),
                                    Bytef(identity >> 24)};
    crc = crc32(crc, identityBytes, 4);
    m_ownerValue = quint32(crc);

    m_bus = busno;
    m_localName->Register(m_isoManager, busno, PreferredAddress);
    m_receiver->RegisterPGN(m_isoManager, busno, ReceivePGN);
    RunTimer(m_pollTimer, true);
}

quint8 TKovrim_JIN_Client::GetAddress() const
{
    // Takes no link lock, because handle_message and SendToMaster call it with the lock held and
    // locking again would deadlock.
    return m_localName->GetAddress();
}

quint32 TKovrim_JIN_Client::GetOwnerValue() const
{
    return m_ownerValue;
}

void TKovrim_JIN_Client::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno,
                                                 JIN_name::NAME &name, unsigned char address)
{
    bool claimed = false;
    {
        // The inner block releases the lock before the signal goes out, so a directly connected
        // receiver may call back into the link.
        QWriteLocker locker(&m_lock);
        claimed = JINRemoteNames::AcceptLocalClaim(*m_localName, *m_remoteNames, m_isoManager, regId, busno, name,
                                                   address);
        // The bus of the accepted claim becomes the link's bus: frames are sent there, and
        // messages from other buses are dropped.
        if (claimed)
            m_bus = busno;
    }
    if (claimed)
        emit local_name_claimed();
}

void TKovrim_JIN_Client::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno,
                                                  JIN_name::NAME &name, unsigned char address)
{
    QWriteLocker locker(&m_lock);
    // The name table takes every event, before the bus and registration are checked, since
    // SendToMaster looks up the masters' addresses in it. The receiver hears only of names on the
    // link's own bus.
    m_remoteNames->OnRemoteName(regId, busno, name, address);
    if (busno == m_bus && m_remoteNames->IsRegistration(regId))
        m_receiver->OnMasterName(name.value());
}

void TKovrim_JIN_Client::handle_message(uint busno, Iso::Message &message)
{
    QWriteLocker locker(&m_lock);
    // Only frames addressed to the console's own address pass; broadcasts on the same PGN are
    // ignored.
    if (busno != m_bus || qint32(message.pgn) != m_receiver->GetPGN() || message.destination != GetAddress())
        return;
    // Masters are known by NAME and not by address, as an address can change hands. A frame from
    // an address without a known NAME is dropped.
    JIN_name::RAWNAME sender;
    if (!m_remoteNames->FindName(message.source, sender))
        return;
    m_receiver->HandleData(sender.get_uint64_le(), message);
    // Once the receiver has the whole answer the wait is stopped, or its timeout would later
    // overwrite the finished state with the closed one.
    if (m_receiver->GetDiscoveryState() == KovrimReceiver::DiscoveryFinished)
        m_discoveryWait.stop();
}

bool TKovrim_JIN_Client::SendToMaster(const JIN_name::RAWNAME &master, const unsigned char *data, int length)
{
    quint8 address = 0;
    // Fails without a stack or while the master has no known address; otherwise the result is that
    // of the stack's write.
    if (!m_isoManager || !m_remoteNames->FindAddress(master, address))
        return false;
    Iso::Message message;
    message.source = GetAddress();
    message.destination = address;
    message.priority = FramePriority;
    message.pgn = ReceivePGN;
    message.set_data(reinterpret_cast<const char *>(data), length);
    return m_isoManager->write_message(m_bus, message);
}

TPort *TKovrim_JIN_Client::CreatePort(const QString &, QThread *)
{
    return nullptr;
}

void TKovrim_JIN_Client::DeletePort(const QString &)
{
}

void TKovrim_JIN_Client::StartDiscovery(int ecuKind)
{
    if (ecuKind != EcuKind)
        return;
    QWriteLocker locker(&m_lock);
    Iso::Message request;
    request.source = GetAddress();
    request.destination = Iso::GlobalAddress;
    request.priority = FramePriority;
    request.pgn = RequestPgn;
    // A request carries the wanted PGN in three bytes, low byte first: 0xEE00 goes out as 00 EE
    // 00.
    const char claimed[3] = {char(AddressClaimedPgn & 0xFF), char((AddressClaimedPgn >> 8) & 0xFF),
                             char(AddressClaimedPgn >> 16)};
    request.set_data(claimed, 3);
    if (!m_isoManager || !m_isoManager->write_message(m_bus, request))
        qWarning("Zephon RequestISONames failed");
    // The wait starts even when the request could not be written, so masters already known are
    // still asked. Starting discovery again during the wait restarts the 500 ms.
    RunTimer(m_isoNamesWait, true);
}

QStringList TKovrim_JIN_Client::FinishDiscovery(int ecuKind)
{
    QStringList entries;
    if (ecuKind != EcuKind)
        return entries;
    // Taking the list ends the discovery, which is a write.
    QWriteLocker locker(&m_lock);
    // The list is copied before the state changes, so the entries below do not depend on what the
    // receiver does with its own list.
    const QList<quint64> applications = m_receiver->GetApplications();
    m_receiver->SetDiscoveryState(KovrimReceiver::DiscoveryIdle);
    for (quint64 value : applications) {
        // The receiver holds the values byte-reversed: the patterns need the swapped value, while
        // the unswapped one already prints as NAME text. A slave held as 0xa0000000000001 gives
        // "2:a0000000000001".
        const quint64 name = qbswap(value);
        const int type = Known_names::get_kovrim_slave().match(name) ? SlaveType
                         : Known_names::get_kovrim_io().match(name)  ? IoModuleType
                                                                      : OtherType;
        entries.append(QStringLiteral("%1:%2").arg(type).arg(value, 0, 16));
    }
    return entries;
}

QString TKovrim_JIN_Client::GetMasterVersion(const QString &slaveName)
{
    QReadLocker locker(&m_lock);
    const KovrimMasterPGNAComms *master = m_receiver->FindSlavesMaster(ParseName(slaveName));
    // An unknown slave has no master, and a master that is not ready is treated the same way.
    if (!master || master->GetState() != KovrimMasterPGNAComms::Ready)
        return QStringLiteral("N/A");
    return master->GetVersion();
}

void TKovrim_JIN_Client::SetMasterName(const QString &name)
{
    QWriteLocker locker(&m_lock);
    m_receiver->SetSelectedName(ParseName(name));
    // With no current master, SetMasterState sends no claim and RequestApplications falls back to
    // the first ready master.
    m_receiver->SetCurrentMaster(0);
    for (KovrimMasterPGNAComms *master : m_receiver->Masters())
        master->SendSetState(KovrimMasterPGNAComms::Selection);
}

void TKovrim_JIN_Client::SetMasterState(bool on)
{
    QWriteLocker locker(&m_lock);
    // The wish is stored in the receiver even when there is no current master to send the claim
    // to.
    m_receiver->SetMasterState(on);
    if (KovrimMasterPGNAComms *master = m_receiver->Masters().value(m_receiver->GetCurrentMaster()))
        master->SendClaim(on, m_ownerValue);
}

void TKovrim_JIN_Client::ReleaseOtherMasters()
{
    QWriteLocker locker(&m_lock);
    // Nothing in this class sets the flag back, so the link counts as releasing for the rest of
    // its life.
    m_releasing = true;
    const quint64 current = m_receiver->GetCurrentMaster();
    for (auto master = m_receiver->Masters().begin(); master != m_receiver->Masters().end(); ++master) {
        // With masters A and B and A current, only B is released; with no current master (0), both
        // are.
        if (master.key() != current || current == 0)
            master.value()->SendSetState(KovrimMasterPGNAComms::Release);
    }
}

void TKovrim_JIN_Client::OnPollTimer()
{
    QWriteLocker locker(&m_lock);
    for (KovrimMasterPGNAComms *master : m_receiver->Masters()) {
        // Each tick gives every master one resend pass and then one step. Changing PollMs
        // stretches or shortens whatever is counted in steps: 20 of them last 2 s at 100 ms.
        master->ResendPass();
        master->Step();
    }
}

void TKovrim_JIN_Client::OnRequestISOnamesTimeoutTimer()
{
    QWriteLocker locker(&m_lock);
    // The timer repeats by default; without this stop the modules would be requested again every
    // 500 ms.
    m_isoNamesWait.stop();
    RequestApplications();
}

void TKovrim_JIN_Client::OnDiscoveryModeTimeoutTimer()
{
    QWriteLocker locker(&m_lock);
    // Stopped for the same reason as the names wait: one timeout closes one discovery.
    m_discoveryWait.stop();
    m_receiver->SetDiscoveryState(KovrimReceiver::DiscoveryClosed);
}

void TKovrim_JIN_Client::StopISONamesWait()
{
    // Called from another thread, the stop is only queued, so a timeout already due can still run
    // first.
    RunTimer(m_isoNamesWait, false);
}

void TKovrim_JIN_Client::RequestApplications()
{
    // The current master is asked whatever its state; only the fallback demands a ready one.
    KovrimMasterPGNAComms *target = m_receiver->Masters().value(m_receiver->GetCurrentMaster());
    if (!target) {
        for (KovrimMasterPGNAComms *master : m_receiver->Masters()) {
            if (master->GetState() == KovrimMasterPGNAComms::Ready) {
                target = master;
                break;
            }
        }
    }
    if (!target) {
        // The discovery state stays as it was and no second wait starts.
        qWarning("No Zephon Master ECU found!");
        return;
    }
    // A master found by the fallback becomes the current one, so a later SetMasterState claims it
    // and ReleaseOtherMasters spares it.
    m_receiver->SetCurrentMaster(target->GetNameValue());
    SendToMaster(JIN_name::RAWNAME(JIN_name::NAME::from_value(target->GetNameValue()).bytes()),
                 KovrimReceiver::application_request, 8);
    m_receiver->SetDiscoveryState(KovrimReceiver::DiscoveryRequested);
    // The wait runs whether or not the frame could be sent, so an unanswered request is closed
    // after 2500 ms.
    RunTimer(m_discoveryWait, true);
}

void TKovrim_JIN_Client::EmitMasterFound(quint64 masterName)
{
    // The identity number is the lowest 21 bits of a NAME: 0xA000000000200005 gives 5, as bit 21
    // already belongs to the next field.
    emit ApplicationFound(uint(masterName & 0x1FFFFF));
    emit MasterECUNameFound(masterName);
}
