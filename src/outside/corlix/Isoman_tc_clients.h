#ifndef ISOMAN_TC_CLIENTS_H
#define ISOMAN_TC_CLIENTS_H

#include "Iso_message.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class Iso_claim_hold;
class Iso_manager;
class QTimer;

namespace Implement_control {
class ECU;
}

namespace TC::Task_data::Elements::Client {
class Device;
}

namespace Isoman::TC {

class Server;

// The task controller's clients on one bus (ISO 11783-10): their labels are asked for,
// their device descriptions come by the stack's transport protocols (ISO 11783-3), an
// activated pool becomes an ECU of the implement manager, and a client that
// stays silent for the stack's client time-out, counted while the handler listens, is
// deleted again. Lives in the stack's thread.
class Client_handler : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 ProcessDataPgn = 0xCB00;
    // The largest device description taken, in bytes: far above any implement's.
    static constexpr int MaxPoolBytes = 16 * 1024 * 1024;

    // The handler's time in milliseconds, steady; its own where no clock is given.
    using Clock = std::function<qint64()>;

    Client_handler(Iso_manager *stack, Server *server, unsigned int bus, Clock clock = Clock());
    ~Client_handler() override;

    // Deletes the clients silent for the stack's client time-out and keeps the running
    // task's measurements and totals up to date; the handler's timer calls it while there
    // are clients. The handler's thread.
    void check_timeouts();

    // Why a pool was refused, as the activation answer tells the client (ISO 11783-10):
    // the object pool error bits, the faulty object and its parent (0xFFFF: none).
    struct Pool_error
    {
        enum Code : quint8
        {
            Not_supported = 0x01,     // a method or attribute the server does not support
            Unknown_reference = 0x02, // an object names one the pool lacks
            Unknown_error = 0x04
        };
        quint8 pool_errors = 0;
        quint16 object = 0xFFFF;
        quint16 parent = 0xFFFF;
        QString reason;
    };

    // The implement's device description in ISO 11783-10 binary form, read into an ECU
    // with that NAME; null for a malformed or incomplete pool, with the reason in error
    // when given. Any thread; the caller owns the ECU.
    static Implement_control::ECU *parse_pool(const QByteArray &pool, const QByteArray &rawName);
    static Implement_control::ECU *parse_pool(const QByteArray &pool, const QByteArray &rawName, Pool_error *error);
    // Gives the task-data device the pool's description: designator, software version and
    // serial number, its elements with their references to process data and properties,
    // and those with the value presentations, as the implement gave them. False, and the
    // device as it was, when the pool does not read.
    static bool describe_device(const QByteArray &pool, ::TC::Task_data::Elements::Client::Device &device);
    // The structure label and the localisation label of a pool's device object, 14
    // bytes; empty when the pool has no readable device object.
    static QByteArray pool_labels(const QByteArray &pool);

private:
    // Where the working set's messages go: from the task controller's address now to the
    // client's address now, both followed by NAME. While either is not known (the task
    // controller claims another address, another control function took the client's and
    // the client has not claimed its new one yet) the latest message of each command,
    // element and DDI waits, and goes as soon as both are known again: no set value or
    // section command the implement was given is lost by a move. Any thread.
    // What went out shortly before another control function's claim of the client's
    // address was heard may have reached that one, the client having moved already: it
    // goes again once the client's new address is known.
    struct Route
    {
        QMutex mutex;
        quint8 server = Iso::NullAddress;
        quint8 client = Iso::NullAddress;
        QMap<quint32, QByteArray> waiting;
        QElapsedTimer clock;
        QMap<quint32, QPair<qint64, QByteArray>> recent;
    };
    // How long what went out counts as recent.
    static constexpr qint64 RecentMs = 1000;
    struct Client
    {
        // The client's NAME value, as the stack knows it; its sessions are keyed by it.
        quint64 name = 0;
        quint8 address = 0;
        quint8 serverAddress = 0;
        std::shared_ptr<Route> route = std::make_shared<Route>();
        QByteArray pool;
        QPointer<Implement_control::ECU> ecu;
        // When the client was last heard, and how long since then the handler listened.
        qint64 heard = 0;
        qint64 silence = 0;
        // Whether the running task's measurements are set up on the implement.
        bool measuring = false;
        // When the totals the implement only gives when asked were last asked for; -1: never.
        qint64 totalsAsked = -1;
        // The unknown elements the client reported values of, each told once.
        QSet<int> unknownElements;
        // The activated device description, for taking the client back after its silence.
        QByteArray activePool;
    };
    // A client closed for its silence while its device description was active: a client
    // that still believes itself connected (only its way to the console was cut) carries
    // on sending values, and is taken back under the same NAME with the same pool.
    struct Closed
    {
        QByteArray rawName;
        QByteArray pool;
        QString implement;
    };
    // At most so many closed clients are remembered; the oldest goes first.
    static constexpr int MaxClosed = 32;

    void on_message(unsigned int bus, Iso::Message &message);
    void on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);
    // The client of the sender's NAME (made when new); null when the stack knows no NAME
    // at the address.
    Client *heard(quint8 source, quint8 destination);
    void deliver(quint8 source, quint8 destination, const QByteArray &data);
    // A control function claimed an address: the client of that NAME is followed there,
    // and the client of another NAME that was there is at no address until it claims one.
    void on_claimed(unsigned int bus, quint8 address, quint64 name);
    // The task controller's claim settled at an address: its clients are served from there.
    void on_own_address(unsigned int bus, quint8 function, quint8 address);
    // The client's route is set to its addresses now; what waited goes. again: what went
    // out recently is sent again too.
    void reroute(Client &client, bool again = false);
    static bool send_routed(Iso_manager *stack, unsigned int bus, Route &route, const QByteArray &data);
    void on_process_data(Client &client, const QByteArray &data);
    void answer_version(Client &client);
    void activate(Client &client);
    // The client's device description becomes the server's: its messages go to the client.
    void adopt(Client &client, Implement_control::ECU *ecu, const QByteArray &rawName);
    void remove(Client &client);
    // Measurements of the section and rate feedback, and of the running task, for a newly
    // activated working set.
    void set_up(Client &client, Implement_control::ECU *ecu);
    // A client closed for silence is heard again carrying on as connected: its kept device
    // description is activated again. False when it is not such a client.
    bool take_back(Client &client, quint8 command);
    // The closed client of that NAME is no longer waited for (served again).
    void forget_closed(quint64 name);
    static QString implement_name(const Implement_control::ECU &ecu, quint8 address);
    static quint64 name_value(const QByteArray &rawName);
    qint64 now() const;
    void take_value(Client &client, const QByteArray &data);
    // Starts or ends the measurements of the values the running task logs.
    void measure(Client &client, bool on);
    // Asks the implement for its totals: all of them, or those no measurement brings.
    void request_totals(Client &client, bool all);
    // The NAME's eight bytes as they travel on the bus.
    static QByteArray raw_name(quint64 name);
    // The pool kept for the client's NAME, where it is kept, and the two labels.
    QString stored_pool_path(const QByteArray &rawName) const;
    QByteArray stored_pool(const QByteArray &rawName) const;
    void answer_label(Client &client, quint8 answer, int offset);
    bool send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data);

    Iso_manager *m_stack;
    Server *m_server;
    const unsigned int m_bus;
    QMap<quint64, Client> m_clients;
    QMap<quint64, Closed> m_closed;
    QVector<quint64> m_closedOrder;
    // The task controller's address as its claim last settled; NullAddress before.
    quint8 m_ownAddress = Iso::NullAddress;
    QTimer *m_timeoutTimer;
    // What an address sends before its claim is known waits for it.
    Iso_claim_hold *m_unclaimed;
    const Clock m_clock;
    QElapsedTimer m_time;
    // When the clients' silence was last counted.
    qint64 m_lastCheck = 0;
};

} // namespace Isoman::TC

#endif
