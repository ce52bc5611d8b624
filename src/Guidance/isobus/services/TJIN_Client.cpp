#include "TJIN_Client.h"

#include "TTarkelPort.h"

#include <QThread>

// An ISO NAME is 64 bits, written as up to 16 hexadecimal digits.
bool TJIN_Client::ParseName(const QString &text, quint64 &name)
{
    bool ok = false;
    name = text.trimmed().toULongLong(&ok, 16);
    return ok && text.trimmed().size() <= 16;
}

TJIN_Client::~TJIN_Client()
{
    for (TTarkelPort *port : qAsConst(m_Ports))
        port->deleteLater();
}

TPort *TJIN_Client::CreatePort(const QString &name, QThread *thread)
{
    quint64 ecuName = 0;
    if (!ParseName(name, ecuName))
        return nullptr;
    if (TTarkelPort *existing = m_Ports.value(ecuName))
        return existing;
    auto *port = new TTarkelPort(ecuName);
    m_Ports.insert(ecuName, port);
    if (thread) {
        port->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, port, &TTarkelPort::OnThreadFinished);
    }
    return port;
}

void TJIN_Client::ReleasePort(const QString &name)
{
    quint64 ecuName = 0;
    if (!ParseName(name, ecuName))
        return;
    // The port may live in another thread: it goes when that thread next runs its events.
    if (TTarkelPort *port = m_Ports.take(ecuName))
        port->deleteLater();
}

// The link reaches the ECUs only through the implement bus, which this console has not
// joined: the request goes nowhere and no ECU answers it.
void TJIN_Client::StartDetection(int)
{
}

QStringList TJIN_Client::GetDetectedNames(int)
{
    return {};
}
