#ifndef TTARKELCOMMS_H
#define TTARKELCOMMS_H

#include <QObject>

#include <atomic>

class QThread;
class TConnection;

// The conversation with one Tarkel section/rate ECU of a spreader, shared by every
// channel that ECU serves. It lives in the thread of the ECU's logic and talks over the
// connection's port, which stays owned by the caller.
class TTarkelComms : public QObject
{
    Q_OBJECT

public:
    // Moves to thread when one is given.
    TTarkelComms(TConnection *connection, QThread *thread);

    TConnection *GetConnection() const { return m_connection; }

    // Opens the ECU's port from the comms' own thread, once that thread runs; nothing
    // without a port.
    void ConnectTarkelComPort();
    // Whether the port was asked to open and answered that it is open.
    bool IsComPortConnected() const { return m_comPortConnected; }

private:
    TConnection *m_connection;
    std::atomic<bool> m_comPortConnected {false};
};

#endif
