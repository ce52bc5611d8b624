#include "KovrimReceiver.h"

#include "Iso_manager.h"
#include "KovrimMasterPGNAComms.h"
#include "TKovrim_JIN_Client.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <cstring>

// The master firmware's values; the seeder master simulator of the tests uses these.
const unsigned char KovrimReceiver::application_request[8] = {0xA0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const unsigned char KovrimReceiver::alive_response_start[7] = {0x7E, 0x53, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const unsigned char KovrimReceiver::alive_response_finish[7] = {0x7E, 0x46, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

namespace {

bool StartsWith(const Iso::Message &message, const unsigned char *marker)
{
    return message.length >= 2 && message.data[0] == marker[0] && message.data[1] == marker[1];
}

} // namespace

KovrimReceiver::KovrimReceiver(TKovrim_JIN_Client *client)
    : m_client(client)
{
}

KovrimReceiver::~KovrimReceiver()
{
    qDeleteAll(m_masters);
}

void KovrimReceiver::RegisterPGN(Iso_manager *stack, unsigned int busno, quint32 pgn)
{
    if (stack)
        stack->register_pgn(busno, pgn, false);
    m_pgn = qint32(pgn);
    QWriteLocker locker(&m_applicationsLock);
    m_applications.clear();
}

void KovrimReceiver::OnMasterName(quint64 masterName)
{
    KovrimMasterPGNAComms *&master = m_masters[masterName];
    if (!master)
        master = new KovrimMasterPGNAComms(m_client, this);
    const int state = master->GetState();
    if (state == KovrimMasterPGNAComms::Idle || state == KovrimMasterPGNAComms::Failed)
        master->Begin(masterName);
}

void KovrimReceiver::HandleData(quint64 sender, const Iso::Message &message)
{
    const bool discovering = m_discoveryState == DiscoveryRequested || m_discoveryState == DiscoveryCollecting
                             || m_discoveryState == DiscoveryFinished;
    if (sender == m_currentMaster && discovering) {
        if (StartsWith(message, alive_response_start)) {
            m_discoveryState = DiscoveryCollecting;
        } else if (StartsWith(message, alive_response_finish)) {
            m_discoveryState = DiscoveryFinished;
        } else if (m_discoveryState == DiscoveryCollecting && message.length == 8) {
            quint64 value = 0;
            for (int i = 7; i >= 0; --i)
                value = (value << 8) | message.data[i];
            QWriteLocker locker(&m_applicationsLock);
            m_applications.append(value);
        }
        return;
    }
    if (KovrimMasterPGNAComms *master = m_masters.value(sender))
        master->HandleReply(message);
}

void KovrimReceiver::SetDiscoveryState(int state)
{
    m_discoveryState = state;
    if (state == DiscoveryIdle) {
        QWriteLocker locker(&m_applicationsLock);
        m_applications.clear();
    }
}

QList<quint64> KovrimReceiver::GetApplications() const
{
    QReadLocker locker(&m_applicationsLock);
    return m_applications;
}

void KovrimReceiver::ForgetCurrentMaster(quint64 masterName)
{
    if (m_currentMaster == masterName)
        m_currentMaster = 0;
}
