#include "TTarkelComms.h"

#include "TConnection.h"
#include "TPort.h"

#include <QMetaObject>
#include <QThread>

TTarkelComms::TTarkelComms(TConnection *connection, QThread *thread)
    : m_connection(connection)
{
    if (thread)
        moveToThread(thread);
}

void TTarkelComms::ConnectTarkelComPort()
{
    TPort *port = m_connection ? m_connection->GetReadPort() : nullptr;
    if (!port)
        return;
    // The port belongs to the comms' thread: it is opened there, not by the caller.
    QMetaObject::invokeMethod(
        this,
        [this, port] {
            m_comPortConnected = port->IsOpen() || port->open(port->GetName(), port->GetParameter());
        },
        Qt::QueuedConnection);
}
