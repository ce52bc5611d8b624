#include "TKovrim_JIN_Client.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"

#include <QWriteLocker>
#include <QtDebug>
#include <QtEndian>

namespace {

quint64 ByteReversed(quint64 value)
{
    return qbswap(value);
}

// The seeder family: the maker's self-configurable ECUs of the agricultural industry
// group; the masters among them tell themselves apart by their answers.
JIN_name::NAME SeederPattern()
{
    JIN_name::NAME pattern;
    pattern.set_self_configurable(true, false);
    pattern.set_industry_group(2, false);
    pattern.set_manufacturer_code(231, false);
    return pattern;
}

} // namespace

TKovrim_JIN_Client::TKovrim_JIN_Client(TISO_Manager *manager)
    : TISO_Manager_client(manager)
    , m_remoteNames(std::make_unique<JINRemoteNames>(SeederPattern()))
    , m_localName(std::make_unique<JINLocalName>())
{
    if (m_isoManager) {
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TKovrim_JIN_Client::handle_local_name_event);
        connect(m_isoManager, &Iso_manager::remote_name_event, this,
                &TKovrim_JIN_Client::handle_remote_name_event);
    }
}

TKovrim_JIN_Client::~TKovrim_JIN_Client() = default;

void TKovrim_JIN_Client::Start(unsigned int busno)
{
    m_localName->Register(m_isoManager, busno, PreferredAddress);
    if (m_isoManager)
        m_isoManager->register_pgn(busno, ReceivePGN, false);
}

quint8 TKovrim_JIN_Client::GetAddress() const
{
    return m_localName->GetAddress();
}

void TKovrim_JIN_Client::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno,
                                                 JIN_name::NAME &name, unsigned char address)
{
    if (JINRemoteNames::AcceptLocalClaim(*m_localName, *m_remoteNames, m_isoManager, regId, busno, name, address))
        emit local_name_claimed();
}

void TKovrim_JIN_Client::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno,
                                                  JIN_name::NAME &name, unsigned char address)
{
    m_remoteNames->OnRemoteName(regId, busno, name, address);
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
    // The request for every ECU's address claim is the master protocol's, which this
    // link does not speak yet: the stack is not asked.
    qWarning("Zephon RequestISONames failed");
}

QStringList TKovrim_JIN_Client::FinishDiscovery(int)
{
    // Modules are reported only by a master on the bus; none is reached from here.
    return {};
}

void TKovrim_JIN_Client::SetMasterName(const QString &name)
{
    bool ok = false;
    quint64 value = name.trimmed().toULongLong(&ok, 16);
    if (!ok)
        value = 0;
    QWriteLocker locker(&m_lock);
    m_selectedName = ByteReversed(value);
}

void TKovrim_JIN_Client::SetMasterState(bool on)
{
    QWriteLocker locker(&m_lock);
    // The claim goes to the selected master once it has answered; none has on this
    // console.
    m_masterState = on;
}
