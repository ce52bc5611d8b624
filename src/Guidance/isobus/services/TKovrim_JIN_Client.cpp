#include "TKovrim_JIN_Client.h"

#include <QWriteLocker>
#include <QtDebug>
#include <QtEndian>

namespace {

constexpr int SeederMasterKind = 3;

quint64 ByteReversed(quint64 value)
{
    return qbswap(value);
}

} // namespace

TPort *TKovrim_JIN_Client::CreatePort(const QString &, QThread *)
{
    return nullptr;
}

void TKovrim_JIN_Client::ReleasePort(const QString &)
{
}

void TKovrim_JIN_Client::StartDetection(int mode)
{
    if (mode != SeederMasterKind)
        return;
    QWriteLocker locker(&m_lock);
    // The request for every ECU's address claim needs the bus, which the console has not
    // joined: the stack refuses it.
    qWarning("Zephon RequestISONames failed");
}

QStringList TKovrim_JIN_Client::GetDetectedNames(int)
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
