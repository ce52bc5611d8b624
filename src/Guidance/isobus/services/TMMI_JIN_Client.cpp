#include "TMMI_JIN_Client.h"

#include "Iso_manager.h"
#include "JINLocalName.h"
#include "JINRemoteNames.h"
#include "TJIN_Client.h"
#include "TMMIPort.h"

#include <QMutexLocker>
#include <QThread>

namespace {

// The hard-key boxes: the maker's self-configurable ECUs of the agricultural industry
// group.
JIN_name::NAME BoxPattern()
{
    JIN_name::NAME pattern;
    pattern.set_self_configurable(true, false);
    pattern.set_industry_group(2, false);
    pattern.set_manufacturer_code(231, false);
    return pattern;
}

bool ParseName(const QString &text, quint64 &value)
{
    return TJIN_Client::ParseName(text, value);
}

} // namespace

TMMI_JIN_Client::TMMI_JIN_Client(TISO_Manager *manager)
    : TISO_Manager_client(manager)
    , m_RemoteNames(std::make_unique<JINRemoteNames>(BoxPattern()))
    , m_LocalName(std::make_unique<JINLocalName>())
{
    if (m_isoManager) {
        connect(m_isoManager, &Iso_manager::local_name_event, this, &TMMI_JIN_Client::handle_local_name_event);
        connect(m_isoManager, &Iso_manager::remote_name_event, this, &TMMI_JIN_Client::handle_remote_name_event);
    }
}

void TMMI_JIN_Client::Start(unsigned int busno)
{
    m_LocalName->Register(m_isoManager, busno, PreferredAddress);
    if (m_isoManager)
        m_isoManager->register_pgn(busno, ReceivePGN, false);
}

void TMMI_JIN_Client::handle_local_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                              unsigned char address)
{
    if (!JINRemoteNames::AcceptLocalClaim(*m_LocalName, *m_RemoteNames, m_isoManager, regId, busno, name, address))
        return;
    BusLocalNameClaimed(true);
    emit local_name_claimed();
}

void TMMI_JIN_Client::handle_remote_name_event(Iso::name_reg_id_t regId, unsigned int busno, JIN_name::NAME &name,
                                               unsigned char address)
{
    m_RemoteNames->OnRemoteName(regId, busno, name, address);
}

TMMI_JIN_Client::~TMMI_JIN_Client()
{
    for (TMMIPort *port : qAsConst(m_MMIPorts))
        port->deleteLater();
}

void TMMI_JIN_Client::StartDiscovery(int kind)
{
    if (kind != MMIDeviceKind)
        return;
    QMutexLocker locker(&m_Lock);
    m_Discovering = true;
    m_Discovered.clear();
}

QStringList TMMI_JIN_Client::FinishDiscovery(int kind)
{
    QStringList names;
    if (kind != MMIDeviceKind)
        return names;
    QMutexLocker locker(&m_Lock);
    m_Discovering = false;
    for (quint64 name : m_Discovered)
        names.append(QString::number(name, 16));
    return names;
}

TPort *TMMI_JIN_Client::CreatePort(const QString &name, QThread *thread)
{
    quint64 deviceName = 0;
    if (!ParseName(name, deviceName))
        return nullptr;
    QMutexLocker locker(&m_Lock);
    if (TMMIPort *existing = m_MMIPorts.value(deviceName))
        return existing;
    auto *port = new TMMIPort(deviceName, [this](quint64 device, const char *data, int length) {
        return Send(device, data, length);
    });
    if (thread) {
        port->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, port, &TMMIPort::OnThreadFinished, Qt::DirectConnection);
    }
    m_MMIPorts.insert(deviceName, port);
    return port;
}

void TMMI_JIN_Client::DeletePort(const QString &name)
{
    quint64 deviceName = 0;
    if (!ParseName(name, deviceName))
        return;
    TMMIPort *port = nullptr;
    {
        QMutexLocker locker(&m_Lock);
        port = m_MMIPorts.take(deviceName);
    }
    delete port;
}

bool TMMI_JIN_Client::IsLocalNameClaimed() const
{
    QMutexLocker locker(&m_Lock);
    return m_NameClaimed;
}

void TMMI_JIN_Client::BusLocalNameClaimed(bool claimed)
{
    QMutexLocker locker(&m_Lock);
    m_NameClaimed = claimed;
}

void TMMI_JIN_Client::BusDeviceSeen(quint64 deviceName)
{
    QMutexLocker locker(&m_Lock);
    if (m_Discovering)
        m_Discovered.insert(deviceName);
}

void TMMI_JIN_Client::BusDeviceMessage(quint64 deviceName, const QByteArray &data)
{
    // Held while delivering, so a port being released is never written to.
    QMutexLocker locker(&m_Lock);
    if (TMMIPort *port = m_MMIPorts.value(deviceName))
        port->ReceiveMessage(data.constData(), data.size());
}

void TMMI_JIN_Client::SetBusSend(SendFunction send)
{
    QMutexLocker locker(&m_Lock);
    m_BusSend = std::move(send);
}

bool TMMI_JIN_Client::Send(quint64 deviceName, const char *data, int length)
{
    SendFunction send;
    {
        QMutexLocker locker(&m_Lock);
        // Nothing leaves before the console's own NAME is claimed on the bus.
        if (!m_NameClaimed || !m_BusSend)
            return false;
        send = m_BusSend;
    }
    return send(deviceName, QByteArray(data, length));
}
