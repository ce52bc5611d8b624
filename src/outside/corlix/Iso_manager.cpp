/*
 * Runs a console's side of one or more ISO 11783 buses: it claims and defends addresses for local
 * NAMEs, tracks foreign ones, answers requests and passes messages. Frames enter through on_frame,
 * which offers them to the bus's transport first and sorts the rest into claims, requests and
 * registered messages. One mutex guards the buses and NAMEs; methods ending in _locked expect it
 * held. Received traffic is gathered as events under the mutex and emitted after its release. A
 * local NAME may send messages only once its claim has settled, and timers drive settling,
 * retries, transport and periodic frames.
 */
#include "Iso_manager.h"

#include "Iso_protocol.h"

#include "Can_socket_link.h"
#include "Iso_id_interface.h"
#include "Iso_vt_interface.h"
#include "Iso_id_server.h"
#include "Isoman_client_api.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_clients.h"
#include "Iso_transport.h"
#include "Treatment_helper.h"
#include "Virtual_bus.h"

#include <QHash>
#include <QMetaObject>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 LanguageCommandPgn = 0xFE0F;
constexpr quint8 NegativeAcknowledgement = 1;
// J1939-21's "cannot respond": the request is understood but cannot be answered now.
constexpr quint8 CannotRespond = 3;
constexpr quint32 SoftwareIdPgn = 0xFEDA;
constexpr quint32 EcuIdPgn = 0xFDC5;
constexpr quint32 ProductIdPgn = 0xFC8D;
// Fields this stack is given nothing for: each only its '*', which marks a field that
// is not available (part, serial, location, type, manufacturer, hardware id; code,
// brand, model).
constexpr int EcuIdFields = 6;
constexpr int ProductIdFields = 3;
constexpr int TransportTickMs = 10;
constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint32 GroundSpeedPgn = 65097;
constexpr quint32 CogSogRapidPgn = 129026;
constexpr quint8 FirstDynamicAddress = 128;
constexpr quint8 LastDynamicAddress = 247;
constexpr int TcStatusPeriodMs = 2000;

// A console without a provisioned identity number takes one from the machine, so two
// consoles on one bus do not share it.
quint32 DefaultIdentityNumber()
{
    // Keeps the low 21 bits, the width of a NAME's identity number, so the result is at most
    // 2097151. Two machines can still meet on one value.
    return quint32(qHash(QSysInfo::machineUniqueId())) & 0x1FFFFF;
}

} // namespace

// Ties a virtual bus to its number in the stack. Receive gets a frame without the bus it came
// from, so each bus has an endpoint of its own that adds the number.
class Iso_manager::Bus_endpoint : public Corlix::Can::Endpoint
{
public:
    Bus_endpoint(Iso_manager *stack, unsigned int bus)
        : Endpoint(stack)
        , m_stack(stack)
        , m_bus(bus)
    {
    }
    void Receive(const Corlix::Can::Frame &frame) override { m_stack->on_frame(m_bus, frame); }

private:
    Iso_manager *const m_stack;
    const unsigned int m_bus;
};

// One connected bus and what is known of it. It is held through a unique_ptr, so its address stays
// the same while m_buses grows; the transport's send callback keeps a plain pointer to it.
struct Iso_manager::Bus
{
    QByteArray name;
    Corlix::Can::VirtualBus *line = nullptr;
    Bus_endpoint *endpoint = nullptr;
    bool flags[Flag_count] = {};
    // Every foreign control function seen: address to NAME value.
    QMap<quint8, quint64> others;
    // While the stack asks for the claims for a NAME without an address: the addresses
    // that answered.
    bool probing = false;
    QSet<quint8> answered;
    // The link's state as it was last told (empty: reached), how often it changed, and
    // how often it had when the probe under way began.
    QString linkError;
    quint64 linkChanges = 0;
    quint64 probeLinkChanges = 0;
    QSet<quint32> pgns;
    std::unique_ptr<Isoman::Transport> transport;
    // When each address was last asked for its claim (the last few), and the requests of
    // the second under way.
    QHash<quint8, QVector<qint64>> claimAsked;
    // Starts at -1, which no elapsed second equals, so the first request on the bus opens a fresh
    // count.
    qint64 claimSecond = -1;
    int claimsThisSecond = 0;
};

// A NAME that the stack claims for itself. It starts in Claiming, becomes Claimed when the settle
// timer runs out undisturbed, and falls back to Claiming whenever it changes address.
// release_local_name leaves the entry in m_locals as Lost, so searches have to go by the state.
struct Iso_manager::Local_name
{
    enum State
    {
        Claiming,
        Claimed,
        // No address to claim: Cannot Claim sent, trying again.
        Cannot_claim,
        // Given up, or on no bus: claims nothing.
        Lost
    };
    Iso::name_reg_id_t id;
    unsigned int bus;
    JIN_name::NAME name;
    // The address being claimed or held. In Cannot_claim and Lost it is left over from before, so
    // it counts only together with the state.
    quint8 address;
    // Where it claims first and goes back to, and where its claim settled last.
    quint8 preferred;
    quint8 settled;
    State state = Claiming;
    QTimer *settle = nullptr;
};

struct Iso_manager::Remote_pattern
{
    Iso::name_reg_id_t id;
    unsigned int bus;
    JIN_name::NAME pattern;
};

// Something to signal after the mutex is released. Which members count depends on the kind:
// Message and Transported use message and leave id and value at 0, while Moved carries two
// addresses in payload, the one settled before and then the preferred one.
struct Iso_manager::Event
{
    enum Kind
    {
        Local,
        Remote,
        Message,
        IdClaim,
        Transported,
        Claimed,
        Moved
    };
    Kind kind;
    Iso::name_reg_id_t id;
    unsigned int bus;
    quint64 value;
    quint8 address;
    Iso::Message message;
    QByteArray payload;
};

Iso_manager::Iso_manager(QObject *parent)
    : QObject(parent)
    , m_identityNumber(DefaultIdentityNumber())
    , m_tcServer()
{
    m_clock.start();
    m_transportTimer = new QTimer(this);
    m_transportTimer->setInterval(TransportTickMs);
    connect(m_transportTimer, &QTimer::timeout, this, &Iso_manager::tick_transport);
    m_claimRetry = new QTimer(this);
    m_claimRetry->setSingleShot(true);
    connect(m_claimRetry, &QTimer::timeout, this, &Iso_manager::probe_claims);
    // Both handlers allow for a call from another thread and move the work to the stack's thread,
    // where the timers and the client handler have to live. A caller already there gets it done
    // before the handler returns.
    m_tcServer.set_start_handler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                claim_own(Isoman::Own_names::task_controller(get_isobus_identity_number()).value());
                if (!m_tcStatusTimer) {
                    m_tcStatusTimer = new QTimer(this);
                    connect(m_tcStatusTimer, &QTimer::timeout, this, &Iso_manager::send_tc_status);
                    m_tcStatusTimer->start(TcStatusPeriodMs);
                }
            },
            thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
    // The clients are served on the bus that the task controller serves.
    m_tcServer.set_manager_handler([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                int bus = -1;
                {
                    QMutexLocker locker(&m_mutex);
                    for (size_t i = 0; i < m_buses.size() && bus < 0; ++i) {
                        if (m_buses[i]->flags[Flag_tc_clients])
                            bus = int(i);
                    }
                }
                if (bus < 0 || m_tcClients)
                    return;
                m_tcClients = new Isoman::TC::Client_handler(this, &m_tcServer, unsigned(bus));
            },
            thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
}

Iso_manager::~Iso_manager()
{
    // The clients' watch reads the stack and its server: it ends first.
    delete m_tcClients;
    m_tcClients = nullptr;
    stop_vt_server();
    for (auto &bus : m_buses) {
        if (bus->line && bus->endpoint)
            bus->line->Detach(bus->endpoint);
    }
    qDeleteAll(m_isoClients);
}

// Records each call in m_busSetups, but only a call with a name makes a bus. Numbers are indexes
// into m_buses: the calls can0, an empty name and can1 return 0, -1 and 1. A null name counts as
// empty.
int Iso_manager::add_bus(const char *name, bool f1, bool f2, bool f3, bool f4, bool f5)
{
    const QByteArray busName(name ? name : "");
    QMutexLocker locker(&m_mutex);
    Bus_setup setup {busName, {f1, f2, f3, f4, f5}, -1};
    if (busName.isEmpty()) {
        m_busSetups.append(setup);
        return -1;
    }
    const unsigned int number = unsigned(m_buses.size());
    auto bus = std::make_unique<Bus>();
    bus->name = busName;
    std::copy(setup.flags, setup.flags + Flag_count, bus->flags);
    bus->line = &Corlix::Can::VirtualBus::Get(QString::fromLatin1(busName));
    bus->endpoint = new Bus_endpoint(this, number);
    // Its callbacks run where it is called: under the mutex.
    Bus *line = bus.get();
    bus->transport = std::make_unique<Isoman::Transport>(
        [line](const Corlix::Can::Frame &frame) { line->line->Send(line->endpoint, frame); },
        [this, number](quint8 source, quint8 destination, quint32 pgn, const QByteArray &data) {
            on_transported(number, source, destination, pgn, data);
        },
        [this, number](quint8 address) { return holds_locked(number, address); });
    // The mutex stays held from here until the bus is in m_buses, because on_frame looks the
    // number up without a range check.
    bus->line->Attach(bus->endpoint);
    bus->linkError = bus->line->LinkError();
    bus->line->WatchLink(this, [this, number](const QString &error) { bus_link_changed(number, error); });
    m_buses.push_back(std::move(bus));
    setup.number = int(number);
    m_busSetups.append(setup);
    return int(number);
}

QVector<Iso_manager::Bus_setup> Iso_manager::bus_setups() const
{
    QMutexLocker locker(&m_mutex);
    return m_busSetups;
}

void Iso_manager::start()
{
    QMutexLocker locker(&m_mutex);
    m_started = true;
    // The control functions on the buses already answer with their claims, so the
    // stack knows them before its own claims settle.
    const quint8 request[3] = {0x00, 0xEE, 0x00};
    for (unsigned int bus = 0; bus < m_buses.size(); ++bus)
        send_locked(bus, Iso::NullAddress, Iso::GlobalAddress, 6, Iso::RequestPgn, request, 3);
}

// Keeps the link's state and, when a link returns after the start, asks the bus for its claims
// again, because NAMEs may have come, moved or gone unheard. An empty error means that the bus is
// reached.
void Iso_manager::bus_link_changed(unsigned int bus, const QString &error)
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size())
        return;
    Bus &line = *m_buses[bus];
    // The bus names its interface before the reason ("interface can0: the bus takes no frames, ...").
    const bool onlySlow = line.linkError.contains(QLatin1String(Corlix::Can::Can_socket_link::SlowBusReason));
    // Overwritten only after onlySlow was read from the previous text.
    line.linkError = error;
    ++line.linkChanges;
    if (!error.isEmpty() || !m_started)
        return;
    if (m_idServer)
        m_idServer->on_link_back(bus);
    // A bus that was only slow was heard throughout: every claim made meanwhile is known,
    // and the answers to a request now would be a burst that a slow bus cannot pass, whose
    // frames, gone stale, would tell it slow again.
    if (onlySlow)
        return;
    // Asked once the link has held: one that comes and goes is asked once it stays, not at
    // each return.
    const quint64 changes = line.linkChanges;
    // The timer has to be started in the stack's thread. If the link returns as change 4, drops as
    // 5 and returns as 6, the timer of change 4 finds 6 and does nothing, and the timer of 6 sends
    // the one request.
    QMetaObject::invokeMethod(
        this,
        [this, bus, changes] {
            QTimer::singleShot(LinkHeldMs, this, [this, bus, changes] {
                QMutexLocker held(&m_mutex);
                if (bus >= m_buses.size() || m_buses[bus]->linkChanges != changes)
                    return;
                // As at the start: every holder answers, ours among them.
                const quint8 request[3] = {quint8(AddressClaimedPgn), quint8(AddressClaimedPgn >> 8),
                                           quint8(AddressClaimedPgn >> 16)};
                send_locked(bus, Iso::NullAddress, Iso::GlobalAddress, 6, Iso::RequestPgn, request, 3);
            });
        },
        Qt::QueuedConnection);
}

bool Iso_manager::has_claim(unsigned int bus, quint8 address) const
{
    QMutexLocker locker(&m_mutex);
    return bus < m_buses.size() && m_buses[bus]->others.contains(address);
}

// Asks an address for its claim, within two limits: so many requests per address in a sliding
// window, and so many per bus in each whole second of the stack's clock. False means refused by a
// limit or an unknown bus; true means that the request was passed on to be sent.
bool Iso_manager::request_claim(unsigned int bus, quint8 address, int from)
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size())
        return false;
    Bus &line = *m_buses[bus];
    const qint64 now = m_clock.elapsed();
    // Seconds are counted in fixed steps: 12345 ms belongs to second 12, and the count starts anew
    // at 13000 ms.
    if (now / 1000 != line.claimSecond) {
        line.claimSecond = now / 1000;
        line.claimsThisSecond = 0;
    }
    QVector<qint64> &asked = line.claimAsked[address];
    while (!asked.isEmpty() && now - asked.first() >= ClaimRequestWindowMs)
        asked.removeFirst();
    if (asked.size() >= ClaimRequestsPerAddress || line.claimsThisSecond >= ClaimRequestsPerSecond)
        return false;
    asked.append(now);
    ++line.claimsThisSecond;
    // Addresses asked long ago are not remembered without end.
    if (line.claimAsked.size() > 256) {
        for (auto it = line.claimAsked.begin(); it != line.claimAsked.end();)
            it = it->isEmpty() || now - it->last() >= ClaimRequestWindowMs ? line.claimAsked.erase(it) : std::next(it);
    }
    // A negative from, or an address that the stack does not hold, falls back to the task
    // controller's or tractor ECU's address, and without one of these to the null address.
    const int source = from >= 0 && from < Iso::NullAddress && holds_locked(bus, quint8(from))
        ? from
        : own_source_locked(int(bus));
    const quint8 request[3] = {quint8(AddressClaimedPgn), quint8(AddressClaimedPgn >> 8),
                               quint8(AddressClaimedPgn >> 16)};
    send_locked(bus, source < 0 ? Iso::NullAddress : quint8(source), address, 6, Iso::RequestPgn, request, 3);
    return true;
}

// Tells whether the link is down now or has changed since the count in seen, then moves seen up to
// the present. A link that dropped and came back has no error, but its count went from, say, 5 to
// 7, so it still reports trouble once.
bool Iso_manager::link_troubled_locked(unsigned int bus, quint64 &seen) const
{
    if (bus >= m_buses.size())
        return false;
    const Bus &line = *m_buses[bus];
    const bool troubled = !line.linkError.isEmpty() || line.linkChanges != seen;
    seen = line.linkChanges;
    return troubled;
}

bool Iso_manager::started() const
{
    QMutexLocker locker(&m_mutex);
    return m_started;
}

// Enters a NAME and starts its claim at the preferred address, or elsewhere if a stronger NAME is
// known to sit there. The id is returned at once, but local_address gives -1 until
// on_claim_settled has run.
Iso::name_reg_id_t Iso_manager::register_local_name(unsigned int bus, const JIN_name::NAME &name, quint8 preferred)
{
    QMutexLocker locker(&m_mutex);
    const Iso::name_reg_id_t id = m_nextId++;
    auto local = std::make_unique<Local_name>();
    local->id = id;
    local->bus = bus;
    local->name = name;
    local->address = preferred;
    local->preferred = preferred;
    local->settled = preferred;
    if (bus >= m_buses.size()) {
        // A NAME on a bus that is not there claims nothing and hears nothing.
        local->state = Local_name::Lost;
        m_locals.push_back(std::move(local));
        return id;
    }
    local->settle = new QTimer(this);
    local->settle->setSingleShot(true);
    local->settle->setInterval(ClaimSettleMs);
    connect(local->settle, &QTimer::timeout, this, [this, id] { on_claim_settled(id); });
    // An address taken by a lower NAME already is not tried at all.
    const auto taken = m_buses[bus]->others.constFind(preferred);
    Local_name &entry = *local;
    // In the list before anything is claimed: lose_address may call schedule_retry_locked, which
    // looks through m_locals for a NAME without an address and starts no retry if it finds none.
    // The entry reference stays good, as moving the unique_ptr does not move the object.
    m_locals.push_back(std::move(local));
    if (taken != m_buses[bus]->others.constEnd() && taken.value() < name.value())
        lose_address(entry);
    else
        send_claim(entry);
    if (entry.state == Local_name::Claiming)
        QMetaObject::invokeMethod(entry.settle, "start", Qt::AutoConnection);
    return id;
}

// Reports through remote_name_event, first for matches already known and then from
// on_address_claimed. A claim that arrives before the queued call runs is reported by both, and
// repeated claims are reported again, so a receiver must bear with repeats.
Iso::name_reg_id_t Iso_manager::register_remote_name(unsigned int bus, const JIN_name::NAME &pattern)
{
    QMutexLocker locker(&m_mutex);
    const Iso::name_reg_id_t id = m_nextId++;
    m_remotes.push_back(std::make_unique<Remote_pattern>(Remote_pattern {id, bus, pattern}));
    // The control functions known already are told once the caller has its id.
    QMetaObject::invokeMethod(
        this,
        [this, id, bus, pattern] {
            QVector<Event> events;
            {
                QMutexLocker locker(&m_mutex);
                if (bus >= m_buses.size())
                    return;
                const QMap<quint8, quint64> &others = m_buses[bus]->others;
                for (auto cf = others.constBegin(); cf != others.constEnd(); ++cf) {
                    if (pattern.match(cf.value()))
                        events.append(Event {Event::Remote, id, bus, cf.value(), cf.key(), {}, {}});
                }
            }
            emit_events(events);
        },
        Qt::QueuedConnection);
    return id;
}

// Without this call a PGN that arrives raises no message event, in single frames and in
// transported messages alike.
bool Iso_manager::register_pgn(unsigned int bus, quint32 pgn, bool)
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size())
        return false;
    m_buses[bus]->pgns.insert(pgn);
    return true;
}

// Sends one frame of 0 to 8 bytes. The source must be an address that a local NAME holds as
// Claimed; while its claim is still settling, the message is refused.
bool Iso_manager::write_message(unsigned int bus, const Iso::Message &message)
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size() || message.length < 0 || message.length > 8)
        return false;
    if (!holds_locked(bus, message.source))
        return false;
    return send_locked(bus, message.source, message.destination, message.priority, message.pgn, message.data,
                       message.length);
}

// Chooses by size: up to 8 bytes go out as one frame at once, while 9 bytes or more open a
// transport session that the timer carries on. True then means that the session was accepted, not
// that the data has arrived. The priority is used for the single frame only.
bool Iso_manager::send_message(unsigned int bus, quint8 source, quint8 destination, quint8 priority, quint32 pgn,
                               const QByteArray &data)
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size() || !holds_locked(bus, source))
        return false;
    if (data.size() <= 8)
        return send_locked(bus, source, destination, priority, pgn, reinterpret_cast<const quint8 *>(data.constData()),
                           data.size());
    if (!m_buses[bus]->transport->send(source, destination, pgn, data, m_clock.elapsed()))
        return false;
    wake_transport();
    return true;
}

// Starts the tick in the timer's own thread. A timer that already runs is left alone: starting it
// again would begin the interval anew, and senders quicker than 10 ms could hold the tick off.
void Iso_manager::wake_transport()
{
    QTimer *timer = m_transportTimer;
    QMetaObject::invokeMethod(
        timer,
        [timer] {
            if (!timer->isActive())
                timer->start();
        },
        Qt::AutoConnection);
}

void Iso_manager::tick_transport()
{
    QVector<Event> events;
    {
        QMutexLocker locker(&m_mutex);
        bool running = false;
        for (auto &bus : m_buses) {
            bus->transport->tick(m_clock.elapsed());
            running = running || bus->transport->has_sessions();
        }
        // Decided under the mutex. A session opened by another thread before this point is counted
        // in running; one opened afterwards is followed by wake_transport, which starts the timer
        // again.
        if (!running)
            m_transportTimer->stop();
        take_transported(events);
    }
    emit_events(events);
}

// Called back by a transport while the mutex is held, so it emits nothing: the message waits in
// m_transported until on_frame or tick_transport takes it along. The ID server gets every message
// on its bus, registered or not.
void Iso_manager::on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn,
                                 const QByteArray &data)
{
    if (m_idServer && m_buses[bus]->flags[Flag_id_server])
        m_idServer->on_message(bus, source, pgn, data);
    if (!m_buses[bus]->pgns.contains(pgn))
        return;
    Event event {Event::Transported, 0, bus, 0, 0, {}, data};
    event.message.source = source;
    event.message.destination = destination;
    event.message.pgn = pgn;
    m_transported.append(event);
}

void Iso_manager::take_transported(QVector<Event> &events)
{
    events += m_transported;
    m_transported.clear();
}

// Keeps the locale and broadcasts it from each own server that holds an address. Until the first
// call m_localeSet is false and on_request does not answer for the language.
void Iso_manager::set_locale(const Iso::Locale &locale)
{
    QMutexLocker locker(&m_mutex);
    m_locale = locale;
    m_localeSet = true;
    // The task data's values are shown in the units the console's servers announce.
    TC::Task_data::Elements::Enhanced::DDI_unit::set_locale(locale);
    for (const auto &local : m_locals) {
        if (local->state == Local_name::Claimed && is_own_server_locked(local->bus, local->address))
            send_language_locked(local->bus, local->address);
    }
}

bool Iso_manager::is_own_server_locked(unsigned int bus, quint8 address) const
{
    for (const auto &local : m_locals) {
        if (local->bus != bus || local->state != Local_name::Claimed || local->address != address)
            continue;
        const quint8 function = local->name.function();
        return function == Isoman::Own_names::TaskControllerFunction
               || function == Isoman::Own_names::TractorEcuFunction
               || function == Isoman::Own_names::VirtualTerminalFunction;
    }
    return false;
}

void Iso_manager::send_language_locked(unsigned int bus, quint8 source)
{
    // ISO 11783-7: the locale's label, then a reserved byte.
    quint8 data[8];
    Iso::Locale_label(m_locale, data);
    data[7] = 0xFF;
    send_locked(bus, source, Iso::GlobalAddress, 6, LanguageCommandPgn, data, 8);
}

// Notes every call, but runs a timer only for the two PGNs that send_periodic can fill. Mode 2
// with a positive period starts or changes the timer; any other mode, or a period of 0 or less,
// deletes it.
void Iso_manager::configure_tx_pgn(int bus, quint32 pgn, int mode, int period_ms)
{
    {
        QMutexLocker locker(&m_mutex);
        m_txSetups.append(Tx_setup {bus, pgn, mode, period_ms});
    }
    if (pgn != GroundSpeedPgn && pgn != CogSogRapidPgn)
        return;
    // The timers are the stack thread's.
    QMetaObject::invokeMethod(
        this,
        [this, bus, pgn, mode, period_ms] {
            QTimer *&timer = m_txTimers[qMakePair(bus, pgn)];
            if (mode != 2 || period_ms <= 0) {
                delete timer;
                timer = nullptr;
                return;
            }
            if (!timer) {
                timer = new QTimer(this);
                connect(timer, &QTimer::timeout, this, [this, bus, pgn] { send_periodic(bus, pgn); });
            }
            timer->start(period_ms);
        },
        thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

QVector<Iso_manager::Tx_setup> Iso_manager::tx_setups() const
{
    QMutexLocker locker(&m_mutex);
    return m_txSetups;
}

quint32 Iso_manager::get_isobus_identity_number() const
{
    QMutexLocker locker(&m_mutex);
    return m_identityNumber;
}

void Iso_manager::set_isobus_identity_number(quint32 number)
{
    QMutexLocker locker(&m_mutex);
    // Cut to 21 bits, so 0x200001 becomes 1. NAMEs already registered keep the number they were
    // built with; it is read when a server is started.
    m_identityNumber = number & 0x1FFFFF;
}

void Iso_manager::set_isobus_software_ids(const QList<QByteArray> &ids)
{
    QMutexLocker locker(&m_mutex);
    m_softwareIds = ids;
}

QList<QByteArray> Iso_manager::isobus_software_ids() const
{
    QMutexLocker locker(&m_mutex);
    return m_softwareIds;
}

void Iso_manager::set_debug(const QByteArray &settings)
{
    QMutexLocker locker(&m_mutex);
    m_debug = settings;
}

QByteArray Iso_manager::debug_settings() const
{
    QMutexLocker locker(&m_mutex);
    return m_debug;
}

int Iso_manager::handle_manual_position(const Iso::Position *position)
{
    if (!position)
        return -1;
    QMutexLocker locker(&m_mutex);
    m_position = *position;
    // send_periodic sends real values only once this count is above 0.
    ++m_count;
    return 0;
}

Iso::Position Iso_manager::manual_position() const
{
    QMutexLocker locker(&m_mutex);
    return m_position;
}

int Iso_manager::manual_position_count() const
{
    QMutexLocker locker(&m_mutex);
    return m_count;
}

bool Iso_manager::start_id_server()
{
    if (!m_idInterface)
        m_idInterface = new Iso::ID_interface(this);
    if (!m_idServer)
        m_idServer = std::make_unique<Id_server>(this);
    return true;
}

// Hands out the live table, not a copy, so the caller must hold the mutex for as long as it uses
// the pointer. Null for an unknown bus or one without Flag_id_server.
QMap<quint8, quint64> *Iso_manager::id_watched_locked(unsigned int bus)
{
    return bus < m_buses.size() && m_buses[bus]->flags[Flag_id_server] ? &m_buses[bus]->others : nullptr;
}

void Iso_manager::set_id_presence_period(int ms)
{
    // The period is not remembered here, so a call before start_id_server has no effect.
    if (m_idServer)
        m_idServer->set_presence_period(ms);
}

Iso::ID_interface *Iso_manager::get_id_interface()
{
    return m_idInterface;
}

// Enters the tractor ECU's NAME once. True means that the start was taken up, not that an address
// is held: the claim has still to settle, and claim_own enters nothing if no bus carries
// Flag_own_servers.
bool Iso_manager::start_tecu_server(bool enable)
{
    if (!enable)
        return false;
    {
        QMutexLocker locker(&m_mutex);
        if (m_tecuStarted)
            return true;
        // Set before the lock is released, so a second caller returns above instead of claiming a
        // second tractor ECU.
        m_tecuStarted = true;
    }
    claim_own(Isoman::Own_names::tractor_ecu(get_isobus_identity_number()).value());
    return true;
}

bool Iso_manager::tecu_server_started() const
{
    QMutexLocker locker(&m_mutex);
    return m_tecuStarted;
}

bool Iso_manager::start_file_server()
{
    QMutexLocker locker(&m_mutex);
    m_fileServerStarted = true;
    return true;
}

bool Iso_manager::file_server_started() const
{
    QMutexLocker locker(&m_mutex);
    return m_fileServerStarted;
}

QMap<QString, Iso_manager::Volume> Iso_manager::volumes() const
{
    QMutexLocker locker(&m_mutex);
    return m_volumes;
}

void Iso_manager::add_linux_volume(const char *name, const char *path, bool removable, bool primary)
{
    if (!name || !*name)
        return;
    QMutexLocker locker(&m_mutex);
    // insert replaces a volume of the same name; a null path is kept as an empty one.
    m_volumes.insert(QString::fromUtf8(name), Volume {QString::fromUtf8(path ? path : ""), removable, primary});
}

void Iso_manager::remove_volume(const char *name)
{
    if (!name)
        return;
    QMutexLocker locker(&m_mutex);
    m_volumes.remove(QString::fromUtf8(name));
}

// Gives the bus's one client, made on first use. The stack owns it, and the pointer is good until
// destroy_iso_client or the stack's end.
Isoman::CIC::Isoman_client_api *Iso_manager::create_iso_client(unsigned int bus)
{
    QMutexLocker locker(&m_mutex);
    Isoman::CIC::Isoman_client_api *&client = m_isoClients[bus];
    if (!client)
        client = new Isoman::CIC::Isoman_client_api(bus);
    return client;
}

bool Iso_manager::start_iso_client(unsigned int bus)
{
    QMutexLocker locker(&m_mutex);
    Isoman::CIC::Isoman_client_api *client = m_isoClients.value(bus);
    if (!client)
        return false;
    client->set_started(true);
    return true;
}

Isoman::CIC::Isoman_client_api *Iso_manager::iso_client(unsigned int bus)
{
    QMutexLocker locker(&m_mutex);
    return m_isoClients.value(bus);
}

void Iso_manager::destroy_iso_client(unsigned int bus)
{
    QMutexLocker locker(&m_mutex);
    delete m_isoClients.take(bus);
}

// Gives -1 for an unknown id and also while the NAME is claiming, cannot claim or is lost, so an
// address returned here is one that may be used as a source.
int Iso_manager::local_address(Iso::name_reg_id_t id) const
{
    QMutexLocker locker(&m_mutex);
    for (const auto &local : m_locals) {
        if (local->id == id)
            return local->state == Local_name::Claimed ? local->address : -1;
    }
    return -1;
}

// Gives the NAME up without sending anything: as Lost it no longer answers requests or defends its
// address. A settle timeout that is already on its way changes nothing, because on_claim_settled
// accepts only Claiming.
void Iso_manager::release_local_name(Iso::name_reg_id_t id)
{
    QMutexLocker locker(&m_mutex);
    for (auto &local : m_locals) {
        if (local->id != id)
            continue;
        local->state = Local_name::Lost;
        if (local->settle)
            QMetaObject::invokeMethod(local->settle, "stop", Qt::AutoConnection);
    }
}

QMap<quint8, quint64> Iso_manager::control_functions(unsigned int bus) const
{
    QMutexLocker locker(&m_mutex);
    return bus < m_buses.size() ? m_buses[bus]->others : QMap<quint8, quint64>();
}

// 0 stands for an address with no known foreign NAME, which is why address_of turns a name of 0
// away.
quint64 Iso_manager::name_at(unsigned int bus, quint8 address) const
{
    QMutexLocker locker(&m_mutex);
    return bus < m_buses.size() ? m_buses[bus]->others.value(address) : 0;
}

int Iso_manager::address_of(unsigned int bus, quint64 name) const
{
    QMutexLocker locker(&m_mutex);
    if (bus >= m_buses.size() || !name)
        return -1;
    const QMap<quint8, quint64> &others = m_buses[bus]->others;
    for (auto cf = others.constBegin(); cf != others.constEnd(); ++cf) {
        if (cf.value() == name)
            return cf.key();
    }
    return -1;
}

int Iso_manager::own_address(unsigned int bus, quint8 function) const
{
    QMutexLocker locker(&m_mutex);
    for (const auto &local : m_locals) {
        if (local->bus == bus && local->state == Local_name::Claimed && local->name.function() == function)
            return local->address;
    }
    return -1;
}

bool Iso_manager::start_vt_server(int, const void *)
{
    int bus = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (m_vtInterface)
            return true;
        for (size_t i = 0; i < m_buses.size() && bus < 0; ++i) {
            if (m_buses[i]->flags[Flag_own_servers])
                bus = int(i);
        }
    }
    if (bus < 0)
        return false;
    auto *vt = new Iso::VT_Interface(this, unsigned(bus), get_isobus_identity_number());
    // This may run on a caller's thread, but the interface's timers belong to the stack's thread,
    // so the object is moved there before others can see it.
    vt->moveToThread(thread());
    QMutexLocker locker(&m_mutex);
    m_vtInterface = vt;
    return true;
}

void Iso_manager::stop_vt_server()
{
    Iso::VT_Interface *vt = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        // Swapped out under the mutex, so just one caller gets the pointer to delete and
        // get_vt_interface gives null from here on.
        std::swap(vt, m_vtInterface);
    }
    if (!vt)
        return;
    vt->detach();
    // Its timers are the stack thread's: it goes there.
    if (vt->thread() == QThread::currentThread())
        delete vt;
    else
        vt->deleteLater();
}

Iso::VT_Interface *Iso_manager::get_vt_interface()
{
    QMutexLocker locker(&m_mutex);
    return m_vtInterface;
}

// --- The stack's thread ---------------------------------------------------------------

void Iso_manager::on_frame(unsigned int bus, const Corlix::Can::Frame &frame)
{
    // Filled under the mutex and emitted after it, so that slots can call back into the stack
    // without meeting a lock held by this call.
    QVector<Event> events;
    {
        QMutexLocker locker(&m_mutex);
        Isoman::Transport &transport = *m_buses[bus]->transport;
        // Whoever sends under its address is there, whether or not it answers the rounds.
        if (m_idServer && m_buses[bus]->flags[Flag_id_server])
            m_idServer->on_heard(bus, frame.source());
        if (transport.on_frame(frame, m_clock.elapsed())) {
            // A transport frame: the session's, never a message of its own.
            if (transport.has_sessions() && !m_transportTimer->isActive())
                m_transportTimer->start();
            take_transported(events);
        } else {
            if (m_idServer && m_buses[bus]->flags[Flag_id_server])
                m_idServer->on_frame(bus, frame);
            on_single_frame_locked(bus, frame, events);
        }
    }
    emit_events(events);
}

// The order decides: a claim of 8 bytes or a request is dealt with here and never raises a message
// event, even if its PGN is registered. Other registered PGNs are passed on only when sent to
// everyone or to an address held here.
void Iso_manager::on_single_frame_locked(unsigned int bus, const Corlix::Can::Frame &frame, QVector<Event> &events)
{
    const quint32 pgn = frame.pgn();
    const QByteArray data(reinterpret_cast<const char *>(frame.data), frame.dlc);
    // The length check also protects Binary_message_value, which reads bytes 0 to 7 without asking
    // how many there are.
    if (pgn == AddressClaimedPgn && frame.dlc == 8) {
        on_address_claimed(bus, frame.source(), Binary_message_value(data), events);
    } else if (pgn == Iso::RequestPgn && frame.dlc >= 3) {
        // Low byte first: the bytes DA FE 00 ask for 0xFEDA.
        const quint32 requested =
            quint32(quint8(data[0])) | (quint32(quint8(data[1])) << 8) | (quint32(quint8(data[2])) << 16);
        on_request(bus, frame.source(), frame.destination(), requested);
    } else if (m_buses[bus]->pgns.contains(pgn)
               && (frame.destination() == Iso::GlobalAddress || holds_locked(bus, frame.destination()))) {
        Event event {Event::Message, 0, bus, 0, 0, {}, {}};
        event.message.source = frame.source();
        event.message.destination = frame.destination();
        event.message.priority = frame.priority();
        event.message.pgn = pgn;
        event.message.set_data(data.constData(), data.size());
        events.append(event);
    }
}

// Builds the NAME from 8 bytes, low byte first, by shifting in from the last one: 01 02 and six
// zeros give 0x0201. Comparing these values decides who keeps an address, and the lower one wins.
quint64 Iso_manager::Binary_message_value(const QByteArray &data)
{
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | quint8(data.at(i));
    return value;
}

// Updates the table of foreign NAMEs and settles conflicts with local ones. others holds a NAME at
// one address at most: a claim from a new address first removes the old entry, and Cannot Claim
// removes it altogether.
void Iso_manager::on_address_claimed(unsigned int bus, quint8 source, quint64 value, QVector<Event> &events)
{
    Bus &line = *m_buses[bus];
    if (source == Iso::NullAddress) {
        // Cannot Claim: the sender holds no address, which the ID server reports as 255.
        bool freed = false;
        for (auto cf = line.others.begin(); cf != line.others.end();) {
            freed = freed || cf.value() == value;
            cf = cf.value() == value ? line.others.erase(cf) : std::next(cf);
        }
        // An address given up is one a NAME of ours without one may take, or one of ours
        // moved away from may go back to.
        if (freed) {
            schedule_retry_locked(cannot_claim_delay());
            reclaim_preferred_locked(bus);
        }
        if (m_idInterface && line.flags[Flag_id_server])
            events.append(Event {Event::IdClaim, 0, bus, value, Iso::GlobalAddress, {}, {}});
        return;
    }
    bool moved = false;
    for (auto cf = line.others.begin(); cf != line.others.end();) {
        if (cf.value() == value && cf.key() != source) {
            cf = line.others.erase(cf);
            moved = true;
        } else {
            ++cf;
        }
    }
    // Looked up before the insert, which would otherwise make every claim look known already. A
    // repeat of the same NAME at the same address is no news; a new address, another NAME there or
    // a move is.
    const auto was = line.others.constFind(source);
    const bool news = was == line.others.constEnd() || was.value() != value || moved;
    // Entered before the conflict is settled: lose_address must find this address taken, or it
    // could choose it again.
    line.others.insert(source, value);
    if (line.probing)
        line.answered.insert(source);
    bool yields = false;
    for (auto &local : m_locals) {
        if (local->bus != bus || local->address != source || local->state == Local_name::Lost
            || local->state == Local_name::Cannot_claim)
            continue;
        // With ours at 0x10 and the other at 0x20, ours is claimed again and the address_claimed
        // signal is held back. With ours at 0x30, lose_address takes ours off the address and news
        // is signalled. An equal NAME makes ours give way too.
        yields = yields || local->name.value() < value;
        if (local->name.value() < value)
            send_claim(*local); // ours is the higher priority: the other one yields
        else
            lose_address(*local);
    }
    // Only news, and not a claim that must yield to ours: every holder answers each request
    // for the claims, and one that contends with ours moves on at once.
    if (news && !yields)
        events.append(Event {Event::Claimed, 0, bus, value, source, {}, {}});
    for (const auto &remote : m_remotes) {
        if (remote->bus == bus && remote->pattern.match(value))
            events.append(Event {Event::Remote, remote->id, bus, value, source, {}, {}});
    }
    if (m_idInterface && line.flags[Flag_id_server])
        events.append(Event {Event::IdClaim, 0, bus, value, source, {}, {}});
    if (m_idServer && line.flags[Flag_id_server])
        m_idServer->on_claim(bus, source, value);
    // A control function that moved away may have left one of ours its preferred address.
    if (moved)
        reclaim_preferred_locked(bus);
}

// Answers requests for claims, language and identities, and turns down others that were addressed
// to a local NAME. It is called for frames from the bus and by send_locked for the stack's own
// claim requests, in both cases under the mutex.
void Iso_manager::on_request(unsigned int bus, quint8 requester, quint8 destination, quint32 pgn)
{
    const bool global = destination == Iso::GlobalAddress;
    if (pgn == AddressClaimedPgn) {
        bool unclaimed = false;
        for (const auto &local : m_locals) {
            if (local->bus != bus || local->state == Local_name::Lost)
                continue;
            // A request to one address cannot be meant for a NAME that holds none, so only a
            // global one makes it answer.
            if (local->state == Local_name::Cannot_claim)
                unclaimed = unclaimed || global;
            else if (global || destination == local->address)
                send_claim(*local);
        }
        // A NAME without an address answers with Cannot Claim, after a pseudo-random delay so
        // that the answers of several do not meet (ISO 11783-5).
        if (unclaimed)
            QMetaObject::invokeMethod(
                this,
                [this, bus] {
                    // The queued call brings the timer into the stack's thread. The states are
                    // looked at again after the delay, as a NAME may have got an address
                    // meanwhile.
                    QTimer::singleShot(cannot_claim_delay(), this, [this, bus] {
                        QMutexLocker locker(&m_mutex);
                        for (const auto &local : m_locals) {
                            if (local->bus == bus && local->state == Local_name::Cannot_claim)
                                send_cannot_claim(*local);
                        }
                    });
                },
                Qt::QueuedConnection);
        return;
    }
    if (pgn == LanguageCommandPgn && m_localeSet) {
        bool answered = false;
        for (const auto &local : m_locals) {
            if (local->bus != bus || local->state != Local_name::Claimed || !(global || destination == local->address)
                || !is_own_server_locked(bus, local->address))
                continue;
            send_language_locked(bus, local->address);
            answered = true;
        }
        if (answered || global)
            return;
    }
    if (pgn == SoftwareIdPgn || pgn == EcuIdPgn || pgn == ProductIdPgn) {
        bool answered = false;
        for (const auto &local : m_locals) {
            if (local->bus != bus || local->state != Local_name::Claimed || !(global || destination == local->address))
                continue;
            const quint8 function = local->name.function();
            // Only the terminal and the task controller give identities; a request to a claimed
            // tractor ECU is answered negatively below.
            if (function != Isoman::Own_names::VirtualTerminalFunction
                && function != Isoman::Own_names::TaskControllerFunction)
                continue;
            send_identity_locked(bus, local->address, requester, global, pgn);
            answered = true;
        }
        if (answered || global)
            return;
    }
    // ISO 11783-3: a request to one address for a parameter group it does not supply is
    // answered negatively; a request to everyone never is.
    if (global || !holds_locked(bus, destination))
        return;
    send_acknowledgement_locked(bus, destination, requester, NegativeAcknowledgement, pgn);
}

void Iso_manager::send_acknowledgement_locked(unsigned int bus, quint8 source, quint8 requester, quint8 control,
                                              quint32 pgn)
{
    // The requester is named inside the data, as the frame goes to everyone. Turning down 0xFEDA
    // for requester 0x26 gives 01 FF FF FF 26 DA FE 00.
    const quint8 ack[8] = {control, 0xFF, 0xFF, 0xFF, requester, quint8(pgn), quint8(pgn >> 8), quint8(pgn >> 16)};
    send_locked(bus, source, Iso::GlobalAddress, 6, Iso::AcknowledgementPgn, ack, 8);
}

// Builds the text for one of the three identity PGNs; any PGN but the first two gets the software
// list. The ids A1 and B give a byte of value 2 followed by the text A1*B*.
QByteArray Iso_manager::identity_locked(quint32 pgn) const
{
    if (pgn == EcuIdPgn)
        return QByteArray(EcuIdFields, '*');
    if (pgn == ProductIdPgn)
        return QByteArray(ProductIdFields, '*');
    // The number of identifications, then each ended by '*'.
    QByteArray software(1, char(quint8(qMin(m_softwareIds.size(), 255))));
    for (const QByteArray &id : m_softwareIds.mid(0, 255))
        software += id + '*';
    return software;
}

// Sends up to 8 bytes as one broadcast frame filled up with 0xFF; the 6 bytes of the ECU identity
// get 2 of them. Longer data needs a transport session, to the requester or to everyone.
void Iso_manager::send_identity_locked(unsigned int bus, quint8 source, quint8 requester, bool global, quint32 pgn)
{
    QByteArray data = identity_locked(pgn);
    if (data.size() <= 8) {
        data.append(QByteArray(8 - data.size(), '\xFF'));
        send_locked(bus, source, Iso::GlobalAddress, 6, pgn, reinterpret_cast<const quint8 *>(data.constData()), 8);
        return;
    }
    // J1939-21: an answer to one requester goes to it in connection mode, an answer to
    // everyone (or to a requester without an address) is broadcast.
    const quint8 to = global || requester == Iso::NullAddress ? Iso::GlobalAddress : requester;
    if (data.size() > Isoman::Transport::MaxTpBytes)
        data.truncate(Isoman::Transport::MaxTpBytes);
    if (!m_buses[bus]->transport->send(source, to, pgn, data, m_clock.elapsed())) {
        // An answer of this kind to that requester is still on its way.
        if (to != Iso::GlobalAddress)
            send_acknowledgement_locked(bus, source, requester, CannotRespond, pgn);
        return;
    }
    wake_transport();
}

// Ends the waiting time after a claim: nobody with a stronger NAME objected, so the address is
// held from here and holds_locked lets it send.
void Iso_manager::on_claim_settled(Iso::name_reg_id_t id)
{
    QVector<Event> events;
    {
        QMutexLocker locker(&m_mutex);
        for (auto &local : m_locals) {
            if (local->id != id || local->state != Local_name::Claiming)
                continue;
            local->state = Local_name::Claimed;
            events.append(Event {Event::Local, id, local->bus, local->name.value(), local->address, {}, {}});
            // Tells a move apart from a first or repeated claim. A NAME that preferred 38, settled
            // there and now settles at 128 raises Moved with payload 38, 38; going back later
            // raises it with 128, 38.
            if (local->settled != local->address) {
                Event moved {Event::Moved, id, local->bus, local->name.value(), local->address, {}, {}};
                moved.payload = QByteArray(1, char(local->settled)) + char(local->preferred);
                events.append(moved);
                local->settled = local->address;
            }
        }
    }
    emit_events(events);
}

// Takes a local NAME off its address. A self-configurable one claims the lowest free address from
// 128 to 247 and starts to settle again; any other, or one that finds the range full, sends Cannot
// Claim and waits for the retry. The old address stops being a valid source at once.
void Iso_manager::lose_address(Local_name &local)
{
    if (local.name.self_configurable()) {
        for (int address = FirstDynamicAddress; address <= LastDynamicAddress; ++address) {
            if (!address_free_locked(local, quint8(address)))
                continue;
            local.address = quint8(address);
            local.state = Local_name::Claiming;
            send_claim(local);
            if (local.settle)
                QMetaObject::invokeMethod(local.settle, "start", Qt::AutoConnection);
            return;
        }
    }
    const bool told = local.state == Local_name::Cannot_claim;
    local.state = Local_name::Cannot_claim;
    if (local.settle)
        QMetaObject::invokeMethod(local.settle, "stop", Qt::AutoConnection);
    send_cannot_claim(local);
    // Comes after the state was set, since schedule_retry_locked does nothing unless it finds a
    // NAME in Cannot_claim.
    schedule_retry_locked(ClaimRetryMs);
    if (told)
        return;
    const Iso::name_reg_id_t id = local.id;
    const unsigned int bus = local.bus;
    const quint64 value = local.name.value();
    // Callers hold the mutex, so the signal is queued and goes out later from the stack's thread,
    // with copies of the values.
    QMetaObject::invokeMethod(
        this, [this, id, bus, value] { emit local_name_lost(id, bus, value); }, Qt::QueuedConnection);
}

// Brings self-configurable NAMEs back to their preferred address once it is free. A NAME that
// moved from 38 to 128 claims 38 as soon as its holder is gone, and cannot send messages again
// until that claim has settled.
void Iso_manager::reclaim_preferred_locked(unsigned int bus)
{
    for (auto &local : m_locals) {
        if (local->bus != bus || local->address == local->preferred || !local->name.self_configurable()
            || (local->state != Local_name::Claimed && local->state != Local_name::Claiming)
            || !address_free_locked(*local, local->preferred))
            continue;
        local->address = local->preferred;
        local->state = Local_name::Claiming;
        send_claim(*local);
        if (local->settle)
            QMetaObject::invokeMethod(local->settle, "start", Qt::AutoConnection);
    }
}

// An address is taken if a foreign NAME is known there or another local NAME claims or holds it.
// The bus number is used unchecked: a NAME on an unknown bus is Lost from the start and does not
// get here.
bool Iso_manager::address_free_locked(const Local_name &local, quint8 address) const
{
    if (m_buses[local.bus]->others.contains(address) || holds_locked(local.bus, address))
        return false;
    for (const auto &other : m_locals) {
        if (other.get() != &local && other->bus == local.bus && other->address == address
            && (other->state == Local_name::Claiming || other->state == Local_name::Claimed))
            return false;
    }
    return true;
}

// Claims again for a NAME without an address: the preferred address first, then, if the NAME is
// self-configurable, the lowest free one from 128 to 247. On failure nothing is sent and the state
// stays Cannot_claim for the next retry.
bool Iso_manager::claim_free_address(Local_name &local)
{
    quint8 address = local.preferred;
    if (!address_free_locked(local, address)) {
        if (!local.name.self_configurable())
            return false;
        int found = -1;
        for (int candidate = FirstDynamicAddress; candidate <= LastDynamicAddress && found < 0; ++candidate)
            found = address_free_locked(local, quint8(candidate)) ? candidate : -1;
        if (found < 0)
            return false;
        address = quint8(found);
    }
    local.address = address;
    local.state = Local_name::Claiming;
    send_claim(local);
    if (local.settle)
        QMetaObject::invokeMethod(local.settle, "start", Qt::AutoConnection);
    return true;
}

// Sees to it that probe_claims runs within ms if a NAME waits for an address. With 5000 ms left
// and 100 asked for, the timer starts anew with 100; with 50 left it is not touched.
void Iso_manager::schedule_retry_locked(int ms)
{
    bool waiting = false;
    for (const auto &local : m_locals)
        waiting = waiting || local->state == Local_name::Cannot_claim;
    if (!waiting)
        return;
    // The timer lives in the stack's thread; a sooner attempt replaces a later one.
    QMetaObject::invokeMethod(
        this,
        [this, ms] {
            if (!m_claimRetry->isActive() || m_claimRetry->remainingTime() > ms)
                m_claimRetry->start(ms);
        },
        Qt::QueuedConnection);
}

int Iso_manager::cannot_claim_delay()
{
    // bounded leaves out its upper end, so the 1 added makes the maximum itself possible.
    return QRandomGenerator::global()->bounded(CannotClaimDelayMaxMs + 1);
}

// First half of a retry: asks each bus with a waiting NAME who is still there and lets the answers
// gather in answered, which retry_claims judges later. A bus whose round is still under way is
// left alone.
void Iso_manager::probe_claims()
{
    bool asked = false;
    {
        QMutexLocker locker(&m_mutex);
        for (unsigned int bus = 0; bus < m_buses.size(); ++bus) {
            bool waiting = false;
            for (const auto &local : m_locals)
                waiting = waiting || (local->bus == bus && local->state == Local_name::Cannot_claim);
            Bus &line = *m_buses[bus];
            if (!waiting || line.probing)
                continue;
            line.probing = true;
            line.answered.clear();
            line.probeLinkChanges = line.linkChanges;
            // A request for the claims from the null address: every holder answers.
            const quint8 request[3] = {quint8(AddressClaimedPgn), quint8(AddressClaimedPgn >> 8),
                                       quint8(AddressClaimedPgn >> 16)};
            send_locked(bus, Iso::NullAddress, Iso::GlobalAddress, 6, Iso::RequestPgn, request, 3);
            asked = true;
        }
    }
    if (asked)
        QTimer::singleShot(ClaimSettleMs + cannot_claim_delay(), this, &Iso_manager::retry_claims);
}

// Second half of a retry: drops silent holders, lets moved NAMEs go back, then tries to claim for
// those without an address. With 0x80 and 0x81 known and only 0x81 answered, 0x80 is removed and
// can be claimed.
void Iso_manager::retry_claims()
{
    QMutexLocker locker(&m_mutex);
    for (unsigned int number = 0; number < m_buses.size(); ++number) {
        Bus &bus = *m_buses[number];
        if (!bus.probing)
            continue;
        bus.probing = false;
        // A holder that did not answer is gone: its address is free. Unless the request or
        // the answers could not cross: then no one is taken as gone.
        if (link_troubled_locked(number, bus.probeLinkChanges))
            continue;
        for (auto cf = bus.others.begin(); cf != bus.others.end();)
            cf = bus.answered.contains(cf.key()) ? std::next(cf) : bus.others.erase(cf);
        reclaim_preferred_locked(number);
    }
    for (auto &local : m_locals) {
        if (local->state == Local_name::Cannot_claim)
            claim_free_address(*local);
    }
    // Does nothing when no NAME waits any more, which ends the cycle of retries.
    schedule_retry_locked(ClaimRetryMs);
}

// Sends the NAME from the address it claims, so the caller sets local.address first. It starts no
// settle timer, which makes it fit for defending a held address too.
void Iso_manager::send_claim(const Local_name &local)
{
    const QByteArray bytes = local.name.bytes();
    send_locked(local.bus, local.address, Iso::GlobalAddress, 6, AddressClaimedPgn,
                reinterpret_cast<const quint8 *>(bytes.constData()), 8);
}

void Iso_manager::send_cannot_claim(const Local_name &local)
{
    const QByteArray bytes = local.name.bytes();
    send_locked(local.bus, Iso::NullAddress, Iso::GlobalAddress, 6, AddressClaimedPgn,
                reinterpret_cast<const quint8 *>(bytes.constData()), 8);
}

// Sends one frame and checks the bus number, but not that the source is held, because claims and
// requests from the null address need to pass. The nested on_request below answers with claims,
// which are no requests, so it goes one level deep.
bool Iso_manager::send_locked(unsigned int bus, quint8 source, quint8 destination, quint8 priority, quint32 pgn,
                              const quint8 *data, int length)
{
    if (bus >= m_buses.size())
        return false;
    const Bus &line = *m_buses[bus];
    if (!line.line->Send(line.endpoint, Corlix::Can::Frame::make(priority, pgn, destination, source, data, length)))
        return false;
    // The bus does not bring a node's own frames back to it, but ISO 11783-5 has every
    // control function answer a request for claims, the requester's own ones included.
    if (pgn == Iso::RequestPgn && length >= 3 && data[0] == quint8(AddressClaimedPgn)
        && data[1] == quint8(AddressClaimedPgn >> 8) && data[2] == quint8(AddressClaimedPgn >> 16))
        on_request(bus, source, destination, AddressClaimedPgn);
    return true;
}

bool Iso_manager::holds_locked(unsigned int bus, quint8 address) const
{
    for (const auto &local : m_locals) {
        if (local->bus == bus && local->state == Local_name::Claimed && local->address == address)
            return true;
    }
    return false;
}

// Enters a server's NAME on the first bus with Flag_own_servers, and does nothing without one.
// Every function but the task controller's gets the tractor ECU's address as its preferred one.
void Iso_manager::claim_own(quint64 value)
{
    int bus = -1;
    {
        QMutexLocker locker(&m_mutex);
        for (size_t i = 0; i < m_buses.size() && bus < 0; ++i) {
            if (m_buses[i]->flags[Flag_own_servers])
                bus = int(i);
        }
    }
    if (bus < 0)
        return;
    const JIN_name::NAME name = JIN_name::NAME::from_value(value);
    const quint8 preferred = name.function() == Isoman::Own_names::TaskControllerFunction
                                 ? Isoman::Own_names::TaskControllerAddress
                                 : Isoman::Own_names::TractorEcuAddress;
    register_local_name(unsigned(bus), name, preferred);
}

// Finds a source address for frames that belong to no NAME in particular, or -1. A terminal's
// address is not used.
int Iso_manager::own_source_locked(int bus) const
{
    for (const auto &local : m_locals) {
        if (int(local->bus) != bus || local->state != Local_name::Claimed)
            continue;
        const quint8 function = local->name.function();
        if (function == Isoman::Own_names::TaskControllerFunction
            || function == Isoman::Own_names::TractorEcuFunction)
            return local->address;
    }
    return -1;
}

// Sends ground speed or course and speed to everyone. It sends nothing while no task controller or
// tractor ECU holds an address, and all bytes as 0xFF, not available, until a position has come.
void Iso_manager::send_periodic(int bus, quint32 pgn)
{
    QMutexLocker locker(&m_mutex);
    const int source = own_source_locked(bus);
    if (source < 0)
        return;
    quint8 data[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (m_count > 0) {
        const double speed = std::fabs(m_position.speed);
        if (pgn == GroundSpeedPgn) {
            // Speed in mm/s; distance and tractor-power time not available; direction.
            const quint16 mmPerSecond = quint16(qMin(speed * 1000.0, 64255.0));
            // 2.5 m/s gives 2500, or 0x09C4, sent as C4 09; the limit 64255 keeps a high speed out
            // of the values above 0xFAFF, which do not stand for a speed.
            data[0] = quint8(mmPerSecond);
            data[1] = quint8(mmPerSecond >> 8);
            // 0xFD for forward or standing, 0xFC for reverse; the speed itself is sent without a
            // sign.
            data[7] = quint8(0xFC | (m_position.speed < 0 ? 0x0 : 0x1));
        } else {
            // Course over ground (true) in 1e-4 rad, speed in 0.01 m/s.
            const double radians = std::fmod(m_position.heading, 360.0) * M_PI / 180.0;
            // A heading of 90 degrees is 1.5708 rad and gives 15707, or 0x3D5B, sent as 5B 3D; a
            // speed of 2.5 m/s gives 250.
            const quint16 course = quint16(qBound(0.0, radians * 10000.0, 62831.0));
            const quint16 sog = quint16(qMin(speed * 100.0, 65532.0));
            data[1] = 0xFC;
            data[2] = quint8(course);
            data[3] = quint8(course >> 8);
            data[4] = quint8(sog);
            data[5] = quint8(sog >> 8);
        }
    }
    send_locked(unsigned(bus), quint8(source), Iso::GlobalAddress, pgn == GroundSpeedPgn ? 3 : 2, pgn, data, 8);
}

// Runs on its timer even while the task controller holds no address, and then sends nothing.
void Iso_manager::send_tc_status()
{
    QMutexLocker locker(&m_mutex);
    for (const auto &local : m_locals) {
        if (local->state != Local_name::Claimed
            || local->name.function() != Isoman::Own_names::TaskControllerFunction)
            continue;
        // Process data, command 0xE (task controller status): bit 0, a task is active.
        const quint8 data[8] = {0xFE, 0xFF, 0xFF, 0xFF, quint8(m_tcServer.task_status() ? 0x01 : 0x00), 0x00, 0x00, 0x00};
        send_locked(local->bus, local->address, Iso::GlobalAddress, 3, ProcessDataPgn, data, 8);
    }
}

// Has to run without the mutex, as slots may call methods that take it. Events go out in the order
// in which they were gathered, so Local comes before Moved for the same claim.
void Iso_manager::emit_events(QVector<Event> &events)
{
    for (Event &event : events) {
        JIN_name::NAME name = JIN_name::NAME::from_value(event.value);
        switch (event.kind) {
        case Event::Local:
            emit local_name_event(event.id, event.bus, name, event.address);
            break;
        case Event::Remote:
            emit remote_name_event(event.id, event.bus, name, event.address);
            break;
        case Event::Message:
            emit message_event(event.bus, event.message);
            break;
        case Event::Transported:
            emit transport_message_event(event.bus, event.message.source, event.message.destination,
                                         event.message.pgn, event.payload);
            break;
        case Event::Claimed:
            emit address_claimed(event.bus, event.address, event.value);
            break;
        case Event::Moved:
            emit local_name_moved(event.id, event.bus, event.value, quint8(event.payload.at(0)), event.address,
                                  quint8(event.payload.at(1)));
            break;
        case Event::IdClaim:
            if (m_idInterface)
                emit m_idInterface->notify_src_address_claim(JIN_name::RAWNAME(name.bytes()).get_uint64_be(),
                                                             event.address);
            break;
        }
    }
}

void Iso_manager::create_config_menus(QWidget *, TSetupManagerInterface *, TConfigMenu *menu)
{
    m_configMenuCalls.append(menu);
}

void Iso_manager::create_vt_config_menus(QWidget *, TSetupManagerInterface *, TConfigMenu *menu)
{
    m_vtConfigMenuCalls.append(menu);
}
