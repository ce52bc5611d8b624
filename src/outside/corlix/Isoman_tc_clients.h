#ifndef ISOMAN_TC_CLIENTS_H
#define ISOMAN_TC_CLIENTS_H

#include "Iso_message.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QPointer>

class Iso_manager;
class QTimer;

namespace Implement_control {
class ECU;
}

namespace Isoman::TC {

class Server;

// The task controller's clients on one bus (ISO 11783-10): their labels are asked for,
// their device descriptions come by the stack's transport protocols (ISO 11783-3), an
// activated pool becomes an ECU of the implement manager, and a client that
// stays silent for the stack's client time-out is deleted again. Lives in the stack's
// thread.
class Client_handler : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 ProcessDataPgn = 0xCB00;
    // The largest device description taken, in bytes: far above any implement's.
    static constexpr int MaxPoolBytes = 16 * 1024 * 1024;

    Client_handler(Iso_manager *stack, Server *server, unsigned int bus);
    ~Client_handler() override;

    // The implement's device description in ISO 11783-10 binary form, read into an ECU
    // with that NAME; null for a malformed or incomplete pool. Any thread; the caller
    // owns the ECU.
    static Implement_control::ECU *parse_pool(const QByteArray &pool, const QByteArray &rawName);

private:
    struct Client
    {
        quint8 address = 0;
        quint8 serverAddress = 0;
        QByteArray pool;
        QPointer<Implement_control::ECU> ecu;
        QElapsedTimer heard;
    };

    void on_message(unsigned int bus, Iso::Message &message);
    void on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);
    Client &heard(quint8 source, quint8 destination);
    void on_process_data(Client &client, const QByteArray &data);
    void answer_version(Client &client);
    void activate(Client &client);
    void remove(Client &client);
    void check_timeouts();
    bool send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);

    Iso_manager *m_stack;
    Server *m_server;
    const unsigned int m_bus;
    QMap<quint8, Client> m_clients;
    QTimer *m_timeoutTimer;
};

} // namespace Isoman::TC

#endif
