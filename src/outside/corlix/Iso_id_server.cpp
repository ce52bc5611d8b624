/*
 * Follows which control functions are present on the watched buses and passes their identities to
 * the ID interface. on_claim records an address and sends the identity requests; on_message ties
 * an answer to a NAME through its source address and queues the signal. A timer drives
 * on_presence_round, which counts a miss for each known control function before asking for claims
 * again, while on_claim, on_heard and on_link_back set the count back to 0. The miss counts are
 * shared by all these paths, hence the stack's mutex.
 */
#include "Iso_id_server.h"

#include "Iso_protocol.h"

#include "Iso_id_interface.h"
#include "Virtual_bus.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace {

constexpr int MissesUntilGone = 2;

// The '*'-terminated fields of an identity, as many as wanted (missing ones empty).
QStringList Fields(const QByteArray &data, int wanted)
{
    QStringList fields;
    for (const QByteArray &field : data.split('*'))
        fields.append(QString::fromLatin1(field));
    // The text after a final '*' is an empty piece, not a field: "A*B*" splits into "A", "B" and
    // "".
    if (data.endsWith('*'))
        fields.removeLast();
    while (fields.size() < wanted)
        fields.append(QString());
    // Exactly wanted entries come back, which is what lets on_message index f[0] to f[5] without
    // checking.
    return fields.mid(0, wanted);
}

// The signals carry the NAME in a different integer form from the stack's maps, so a value from
// those maps goes through here before it is emitted.
Iso::rawname Rawname(quint64 value)
{
    return JIN_name::RAWNAME(JIN_name::NAME::from_value(value).bytes()).get_uint64_be();
}

} // namespace

Iso_manager::Id_server::Id_server(Iso_manager *stack)
    : m_stack(stack)
    , m_presence(new QTimer(stack))
{
    QObject::connect(m_presence, &QTimer::timeout, stack, [this] { on_presence_round(); });
    m_presence->start(DefaultPresencePeriodMs);
}

Iso_manager::Id_server::~Id_server()
{
    // The timer's lambda captures this, so the timer must not outlive the server; its parent, the
    // stack, would otherwise keep it.
    delete m_presence;
}

void Iso_manager::Id_server::set_presence_period(int ms)
{
    // A QTimer may only be started from its own thread: a call from there runs at once, one from
    // another thread is queued. Starting it again begins a full new period.
    QMetaObject::invokeMethod(m_presence, [this, ms] { m_presence->start(ms); }, Qt::AutoConnection);
}

void Iso_manager::Id_server::on_claim(unsigned int bus, quint8 address, quint64 value)
{
    const QPair<unsigned int, quint64> key(bus, value);
    // Set back before the early return below, because a repeated claim at the same address is the
    // usual answer to a presence round.
    m_misses.insert(key, 0);
    // A control function answering the presence request claims again: its identities
    // are asked for only when it is new or has moved.
    const auto known = m_addresses.constFind(key);
    if (known != m_addresses.constEnd() && known.value() == address)
        return;
    m_addresses.insert(key, address);
    const int source = m_stack->own_source_locked(int(bus));
    if (source < 0)
        return; // no address of our own to ask from
    for (quint32 pgn : {SoftwareIdPgn, EcuIdPgn, ProductIdPgn, CompliancePgn}) {
        // The requested PGN goes out low byte first: 0xFEDA becomes DA FE 00.
        const quint8 request[3] = {quint8(pgn), quint8(pgn >> 8), quint8(pgn >> 16)};
        m_stack->send_locked(bus, quint8(source), address, 6, Iso::RequestPgn, request, 3);
    }
}

void Iso_manager::Id_server::on_heard(unsigned int bus, quint8 source)
{
    if (source >= Iso::NullAddress)
        return;
    const QMap<quint8, quint64> *others = m_stack->id_watched_locked(bus);
    const auto cf = others ? others->constFind(source) : QMap<quint8, quint64>::const_iterator();
    if (!others || cf == others->constEnd())
        return;
    // Looked up with find, so that a frame never creates a count where there is none.
    const auto missed = m_misses.find(QPair<unsigned int, quint64>(bus, cf.value()));
    if (missed != m_misses.end())
        missed.value() = 0;
}

void Iso_manager::Id_server::on_frame(unsigned int bus, const Corlix::Can::Frame &frame)
{
    on_message(bus, frame.source(), frame.pgn(), QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc));
}

void Iso_manager::Id_server::on_message(unsigned int bus, quint8 source, quint32 pgn, const QByteArray &data)
{
    if (pgn != SoftwareIdPgn && pgn != EcuIdPgn && pgn != ProductIdPgn && pgn != CompliancePgn)
        return;
    const QMap<quint8, quint64> *others = m_stack->id_watched_locked(bus);
    Iso::ID_interface *id = m_stack->m_idInterface;
    if (!others || !id)
        return;
    const auto cf = others->constFind(source);
    if (cf == others->constEnd())
        return; // only control functions that claimed an address
    const Iso::rawname name = Rawname(cf.value());
    std::function<void()> notify;
    if (pgn == SoftwareIdPgn) {
        // The first byte tells how many fields follow; the cast keeps counts above 127 from
        // turning negative. A byte of 2 followed by "A*B*" gives "A" and "B".
        const int count = data.isEmpty() ? 0 : quint8(data.at(0));
        const QStringList fields = Fields(data.mid(1), count);
        notify = [id, name, fields] { emit id->notify_src_software_identity(name, fields); };
    } else if (pgn == ProductIdPgn) {
        const QStringList f = Fields(data, 3);
        notify = [id, name, f] { emit id->notify_src_product_identity(name, f[0], f[1], f[2]); };
    } else {
        const QStringList f = Fields(data, 6);
        if (pgn == EcuIdPgn)
            notify = [id, name, f] { emit id->notify_src_hardware_identity(name, f[0], f[1], f[2], f[3], f[4], f[5]); };
        else
            notify = [id, name, f] { emit id->notify_src_isobus_compliance(name, f[0], f[1], f[2], f[3], f[4], f[5]); };
    }
    // Queued because the caller holds the stack's mutex. The lambda runs later from the
    // interface's event loop, so it holds copies of the name and fields.
    QMetaObject::invokeMethod(id, notify, Qt::QueuedConnection);
}

void Iso_manager::Id_server::on_link_back(unsigned int bus)
{
    for (auto missed = m_misses.begin(); missed != m_misses.end(); ++missed) {
        if (missed.key().first == bus)
            missed.value() = 0;
    }
}

void Iso_manager::Id_server::on_presence_round()
{
    // Filled under the mutex and emitted after the block has released it, so a slot that calls
    // into the stack does not meet a lock this thread still holds.
    QVector<Iso::rawname> gone;
    {
        QMutexLocker locker(&m_stack->m_mutex);
        for (unsigned int bus = 0; bus < m_stack->m_buses.size(); ++bus) {
            QMap<quint8, quint64> *others = m_stack->id_watched_locked(bus);
            if (!others)
                continue;
            // A round while the link is away, or after it went and came back, hears
            // nothing of anyone's presence.
            const bool deaf = m_stack->link_troubled_locked(bus, m_linkSeen[bus]);
            // A deaf round leaves the counts alone, yet the request below still goes out.
            for (auto cf = others->begin(); cf != others->end() && !deaf;) {
                const QPair<unsigned int, quint64> key(bus, cf.value());
                // Creates a count of 0 for a watched NAME that has none. The reference ends with
                // the remove below and must not be used after it.
                int &misses = m_misses[key];
                // Tested before counting: a silent control function goes from 0 to 1, then to 2,
                // and is gone in the third round, 10 to 15 seconds after its last sign at the
                // default period.
                if (misses >= MissesUntilGone) {
                    gone.append(Rawname(cf.value()));
                    m_misses.remove(key);
                    // With its address forgotten, the same NAME counts as new when it claims
                    // again, and its identities are asked for afresh.
                    m_addresses.remove(key);
                    cf = others->erase(cf);
                    continue;
                }
                ++misses;
                ++cf;
            }
            // An address whose holder went may be one of the console's own to go back to.
            m_stack->reclaim_preferred_locked(bus);
            const int source = m_stack->own_source_locked(int(bus));
            // The address-claim PGN 0xEE00, low byte first. This request may be sent from the null
            // address, so the round goes on even when the console has no address of its own.
            const quint8 request[3] = {0x00, 0xEE, 0x00};
            m_stack->send_locked(bus, source < 0 ? Iso::NullAddress : quint8(source), Iso::GlobalAddress, 6,
                                 Iso::RequestPgn, request, 3);
        }
    }
    if (Iso::ID_interface *id = m_stack->m_idInterface) {
        for (Iso::rawname name : gone)
            emit id->notify_src_gone(name);
    }
}
