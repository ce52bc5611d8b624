// The virtual terminal's working sets: connection, object pool transfer, stored
// versions, what is drawn and what the operator does with it.
#include "Iso_vt_working_set.h"

#include "Iso_protocol.h"

#include "Iso_claim_hold.h"
#include "Iso_manager.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <utility>

namespace Iso {

namespace {

// check_maintenance also measures its own lateness against this interval, so a change here moves
// both how soon silence is noticed and which checks count as late.
constexpr int MaintenanceCheckMs = 250;
// A soft key or button held down is reported again this often (ISO 11783-6).
constexpr int HeldRepeatMs = 200;

// Function codes of ISO 11783-6.
enum : quint8
{
    // Codes below 0x10 start messages the terminal sends on its own account. A working set answers
    // with the same code, which is why on_ecu_message ignores such codes instead of refusing them.
    SoftKeyActivation = 0x00,
    ButtonActivation = 0x01,
    VtSelectInputObject = 0x03,
    VtEsc = 0x04,
    VtChangeNumericValue = 0x05,
    VtChangeStringValue = 0x08,
    ObjectPoolTransfer = 0x11,
    EndOfObjectPool = 0x12,
    GetMemory = 0xC0,
    GetSupportedWidechars = 0xC1,
    GetNumberOfSoftKeys = 0xC2,
    GetTextFontData = 0xC3,
    GetWindowMaskData = 0xC4,
    GetSupportedObjects = 0xC5,
    GetHardware = 0xC7,
    StoreVersion = 0xD0,
    LoadVersion = 0xD1,
    DeleteVersion = 0xD2,
    GetVersions = 0xDF,
    // The list of versions goes out under this code of its own, while store, load and delete are
    // answered with the code of their request.
    GetVersionsResponse = 0xE0,
    WorkingSetMaintenance = 0xFF
};

// Fills a short message up to the eight bytes of a CAN frame with 0xFF. The four bytes of an
// escape message gain four such bytes, and a message of eight or more passes unchanged.
QByteArray Padded(QByteArray data)
{
    if (data.size() < 8)
        data.append(QByteArray(8 - data.size(), char(0xFF)));
    return data;
}

using VT::Le;
using VT::Read;

} // namespace

namespace VT {

Display_layout Display_layout::from(const QVariantList &message)
{
    Display_layout layout;
    // Without a complete layout the defaults of the struct stand: a 480 pixel mask and two columns
    // of six keys, each 80 x 80.
    if (message.size() < 5)
        return layout;
    const int flags = message[0].toInt();
    // The console's numbers are clamped because the later arithmetic relies on them: the key
    // height divides the mask below, and the painter is handed these sizes.
    layout.mask = qBound(200, message[2].toInt(), 2048);
    layout.key = QSize(qBound(32, message[3].toInt(), 512), qBound(16, message[4].toInt(), 512));
    // Two columns (32) or a column each side (4 and 8 together); else one.
    layout.split = (flags & 0x0C) == 0x0C;
    // A split layout counts as two columns even without bit 0x20, since each side takes one. With
    // 0x0C both side bits are set, so keys_left stays false and split alone decides where things
    // go.
    layout.columns = (flags & 0x20) || layout.split ? 2 : 1;
    layout.keys_left = (flags & 0x0C) == 0x04;
    // Whole keys that fit the height of the mask: 480 / 80 gives 6. A key taller than the mask
    // would give 0, so one row is the least.
    layout.per_column = qMax(1, layout.mask / layout.key.height());
    return layout;
}

// Must agree with mask_origin, or keys and mask would overlap. With a mask of 480 and keys 80
// wide, a split layout puts its columns at 0 and 560 around a mask at 80. Two columns on the left
// lie at 0 and 80 with the mask at 160, and on the right at 480 and 560 with the mask at 0.
QPoint Display_layout::column_origin(int column) const
{
    if (split)
        return QPoint(column == 0 ? 0 : key.width() + mask, 0);
    if (keys_left)
        return QPoint(column * key.width(), 0);
    return QPoint(mask + column * key.width(), 0);
}

} // namespace VT

// Runs its body once. Without a stack it returns before the flag is set, so a later call can still
// start the server; after that, repeated calls would otherwise connect the signals twice and
// handle each message twice.
void VT_Interface::start_server()
{
    if (m_serverStarted || !m_stack)
        return;
    m_serverStarted = true;
    m_storageFolder = TSystemSettings::GetInternalDrivePath() + QStringLiteral("VTPools");
    m_stack->register_pgn(m_bus, EcuToVtPgn, false);
    connect(m_stack, &Iso_manager::message_event, this, &VT_Interface::on_message);
    connect(m_stack, &Iso_manager::transport_message_event, this, &VT_Interface::on_transported);
    connect(m_stack, &Iso_manager::address_claimed, this, &VT_Interface::on_claimed);
    // Started by the first working set and stopped with the last: a terminal nobody speaks
    // to has nothing to check.
    m_maintenanceTimer = new QTimer(this);
    m_maintenanceTimer->setInterval(MaintenanceCheckMs);
    connect(m_maintenanceTimer, &QTimer::timeout, this, &VT_Interface::check_maintenance);
    m_heldTimer = new QTimer(this);
    m_heldTimer->setInterval(HeldRepeatMs);
    // The tick looks the shown working set and the held object up afresh, so a tick after the
    // release, or with no working set shown, sends nothing.
    connect(m_heldTimer, &QTimer::timeout, this, [this] {
        Working_set *ws = shown_working_set();
        if (ws && m_held != VT::NullId)
            activation(*ws, m_held, 2);
    });
}

QString VT_Interface::storage_folder() const
{
    QMutexLocker locker(&m_mutex);
    return m_storageFolder;
}

void VT_Interface::on_message(unsigned int bus, Iso::Message &message)
{
    // The comparison is made in int so that a negative address(), which send_to treats as having
    // no address, matches no destination.
    if (bus != m_bus || message.pgn != EcuToVtPgn || int(message.destination) != address())
        return;
    const QByteArray data(reinterpret_cast<const char *>(message.data), message.length);
    if (!held_unclaimed(message.source, message.destination, data))
        on_ecu_message(message.source, data);
}

void VT_Interface::on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn,
                                  const QByteArray &data)
{
    if (bus != m_bus || pgn != EcuToVtPgn || int(destination) != address())
        return;
    if (!held_unclaimed(source, destination, data))
        on_ecu_message(source, data);
}

// True means the message was kept back and the caller must not handle it now. The stack pointer is
// copied under the mutex and the mutex is released before the call, so hold() runs without it.
bool VT_Interface::held_unclaimed(quint8 source, quint8 destination, const QByteArray &data)
{
    Iso_manager *stack = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
    }
    return source < NullAddress && m_unclaimed->hold(stack, m_bus, source, destination, data);
}

// The one way out for messages to a single working set: it pads them to a full frame and takes the
// terminal's current address at each call. False means nothing was sent; the callers here ignore
// that.
bool VT_Interface::send_to(quint8 destination, const QByteArray &data)
{
    // A working set whose address another control function took is at none for now.
    if (destination >= NullAddress)
        return false;
    const int own = address();
    Iso_manager *stack = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        stack = m_stack;
    }
    return own >= 0 && stack && stack->send_message(m_bus, quint8(own), destination, 5, VtToEcuPgn, Padded(data));
}

void VT_Interface::nack(quint8 destination, quint8 function)
{
    const int own = address();
    if (own < 0 || !m_stack)
        return;
    // A J1939 acknowledgement with control byte 1, the negative one. It goes to the global
    // address, so the refused control function is named in the fifth byte and the refused PGN in
    // the last three, which makes exactly eight bytes.
    Iso::Message message;
    message.source = quint8(own);
    message.destination = GlobalAddress;
    message.priority = 6;
    message.pgn = Iso::AcknowledgementPgn;
    const QByteArray data = QByteArray(1, char(1)) + char(function) + QByteArray(2, char(0xFF)) + char(destination)
                            + Le(EcuToVtPgn, 3);
    message.set_data(data.constData(), 8);
    m_stack->write_message(m_bus, message);
}

// Both kinds of reception end here, single frames and transported messages. The order of the tests
// matters: general questions are answered for a control function that has not connected yet, then
// maintenance may create the working set, and from there on an unknown source is refused.
void VT_Interface::on_ecu_message(quint8 source, const QByteArray &data)
{
    if (data.isEmpty() || source >= NullAddress)
        return;
    const quint8 function = quint8(data[0]);
    if (answer_anyone(source, data))
        return;
    if (function == WorkingSetMaintenance) {
        maintain(source, data);
        return;
    }
    const auto found = m_workingSets.find(source);
    if (found == m_workingSets.end()) {
        nack(source, function);
        return;
    }
    Working_set &ws = *found->second;
    switch (function) {
    case ObjectPoolTransfer:
        // The first byte is the function code, so only size - 1 bytes count as pool. A transfer
        // too many sets the flag rather than answering, because the result is reported at End of
        // Object Pool, where whatever was gathered is discarded.
        if (ws.pending.size() + data.size() - 1 > MaxPoolBytes)
            ws.out_of_memory = true;
        else
            ws.pending += data.mid(1);
        return;
    case EndOfObjectPool:
        end_of_pool(ws);
        return;
    case GetVersions:
    case StoreVersion:
    case LoadVersion:
    case DeleteVersion:
        versions(ws, data);
        return;
    default:
        break;
    }
    // The working set's answers to what the terminal sent it.
    if (function < 0x10)
        return;
    // An empty answer from command() stands for a function it does not handle and becomes a
    // refusal. Otherwise the answer goes out before the drawing, so a working set waiting for it
    // is not held up by the painter.
    const QByteArray answer = command(ws, data, 0);
    if (answer.isEmpty()) {
        nack(source, function);
        return;
    }
    send_to(source, answer);
    if (ws.ready)
        redraw(ws);
    send_status();
}

// Answers questions about the terminal itself, which need no working set record. True means the
// message is dealt with, and on_ecu_message then stops.
bool VT_Interface::answer_anyone(quint8 source, const QByteArray &data)
{
    const VT::Display_layout layout = VT::Display_layout::from(screen_layout_message());
    switch (quint8(data[0])) {
    case GetMemory: {
        // The pool size asked for is checked against the same limit that transfers and stored
        // versions are held to, so the three must change together.
        const quint32 needed = Read(data, 2, 4);
        send_to(source, QByteArray::fromHex("C0") + char(Version) + char(needed <= quint32(MaxPoolBytes) ? 0 : 1));
        return true;
    }
    case GetNumberOfSoftKeys:
        // No navigation keys; as many keys at once as the mask may hold.
        send_to(source, QByteArray::fromHex("C200FFFF") + char(qMin(255, layout.key.width()))
                            + char(qMin(255, layout.key.height())) + char(layout.soft_keys())
                            + char(layout.soft_keys()));
        return true;
    case GetTextFontData:
        // Every size of 6 x 8 to 128 x 192; bold, crossed out, underlined, italic,
        // inverted.
        send_to(source, QByteArray::fromHex("C3FFFFFFFFFF7F1F"));
        return true;
    case GetHardware:
        // Boot time not known, 256 colours, touch screen, the data mask's pixels.
        send_to(source, QByteArray::fromHex("C7FF0201") + Le(quint32(layout.mask), 2) + Le(quint32(layout.mask), 2));
        return true;
    case GetSupportedWidechars: {
        // Plane 0 (the basic multilingual plane) is drawn as asked; no other plane.
        const quint8 plane = quint8(Read(data, 1, 1));
        // The first and last character asked about, two bytes each. For plane 0 the same four
        // bytes are repeated at the end as the one supported range, which makes twelve bytes; for
        // another plane the count is 0 and the answer ends at eight.
        const QByteArray range = data.mid(2, 4).leftJustified(4, char(0xFF));
        send_to(source, QByteArray::fromHex("C1") + char(plane) + range + char(plane == 0 ? 0 : 0x10)
                            + char(plane == 0 ? 1 : 0) + (plane == 0 ? range : QByteArray()));
        return true;
    }
    case GetWindowMaskData:
        send_to(source, QByteArray::fromHex("C40000"));
        return true;
    case GetSupportedObjects: {
        QByteArray types;
        // One byte for each type from 0 to 40, so 41 types behind a count byte of 41. A type added
        // to the enum after the label references would not be reported without changing this
        // bound.
        for (int type = 0; type <= VT::Object_label_references; ++type)
            types.append(char(type));
        send_to(source, QByteArray::fromHex("C5") + char(types.size()) + types);
        return true;
    }
    default:
        return false;
    }
}

// Creates, renews or revives the record of a working set. Bit 0 of the second byte marks the
// initiating message, which always leads to a fresh record; any other message only keeps a known
// one alive or takes back one closed for silence. An unknown source without that bit is ignored
// here, and its next command is refused.
void VT_Interface::maintain(quint8 source, const QByteArray &data)
{
    const bool initiating = Read(data, 1, 1) & 0x01;
    auto found = m_workingSets.find(source);
    if (found == m_workingSets.end() && !initiating && take_back(source))
        found = m_workingSets.find(source);
    if (found == m_workingSets.end() || initiating) {
        if (!initiating)
            return;
        Iso_manager *stack = m_stack;
        const quint64 value = stack ? stack->control_functions(m_bus).value(source) : 0;
        // The new start makes any older record under this NAME worthless, whether closed for
        // silence or displaced from its address. Left in place, an old pool could come back later
        // through take_back or on_claimed. The stack's value is byte-swapped since the records are
        // keyed by the swapped form.
        m_closedSets.erase(qbswap(value));
        m_displaced.erase(qbswap(value));
        // A working set that initiates again started afresh.
        if (found != m_workingSets.end())
            drop(source, false);
        auto ws = std::make_unique<Working_set>();
        ws->address = source;
        ws->name = qbswap(value);
        found = m_workingSets.emplace(source, std::move(ws)).first;
        // Has to come after drop(), which stops the timer when the record it closes was the last
        // one.
        if (m_maintenanceTimer && !m_maintenanceTimer->isActive()) {
            // The time the check stood still was nobody's silence.
            m_sinceCheck.invalidate();
            m_maintenanceTimer->start();
        }
    }
    found->second->version = quint8(Read(data, 2, 1));
    found->second->heard.start();
    found->second->deaf_at_heard = m_deafMs;
}

void VT_Interface::check_maintenance()
{
    // A check that comes late found the terminal's thread held up (a large pool, a busy
    // machine): the maintenance sent meanwhile still waits to be read, so that time is not
    // the working sets' silence.
    const qint64 sinceCheck = m_sinceCheck.isValid() ? m_sinceCheck.restart() : 0;
    // The first check after a start has no predecessor to measure from: it counts as 0 ms and only
    // starts the clock.
    if (!m_sinceCheck.isValid())
        m_sinceCheck.start();
    // Only the time beyond one normal interval is credited. A check 3000 ms after the last one
    // adds 3000 - 250 = 2750 ms, while one after 400 ms is below the limit of 500 and adds
    // nothing.
    if (sinceCheck > 2 * MaintenanceCheckMs)
        m_deafMs += sinceCheck - MaintenanceCheckMs;
    for (auto displaced = m_displaced.begin(); displaced != m_displaced.end();) {
        if (silence(*displaced->second) <= MaintenanceTimeoutMs) {
            ++displaced;
            continue;
        }
        qWarning("Virtual terminal: working set 0x%02x, whose address another control function took, fell silent for "
                 "%lld ms; it is closed",
                 displaced->second->address, static_cast<long long>(silence(*displaced->second)));
        // The record is taken out and the iterator moved on before close_set runs, because
        // close_set looks at whether m_displaced is empty before it stops the timer.
        std::unique_ptr<Working_set> ws = std::move(displaced->second);
        displaced = m_displaced.erase(displaced);
        close_set(std::move(ws), true);
    }
    // Addresses are gathered first and dropped after the loop, since drop() erases from the very
    // map being walked.
    QVector<quint8> silent;
    for (const auto &entry : m_workingSets) {
        if (silence(*entry.second) > MaintenanceTimeoutMs)
            silent.append(entry.first);
        Working_set &ws = *entry.second;
        if (ws.locked != VT::NullId && ws.lock_timeout_ms > 0 && ws.lock_time.elapsed() > ws.lock_timeout_ms) {
            // The lock is lifted before the drawing: redraw returns at once while the active mask
            // is still the locked one, and the picture would stay frozen.
            ws.locked = VT::NullId;
            redraw(ws);
        }
    }
    for (quint8 address : silent) {
        // Told, since what the working set sends afterwards is refused as from a stranger.
        qWarning("Virtual terminal: working set 0x%02x fell silent for %lld ms; it is closed", address,
                 static_cast<long long>(silence(*m_workingSets.at(address))));
        drop(address, true);
    }
}

bool VT_Interface::take_back(quint8 source)
{
    // Only the NAME that was closed carries on, from wherever it is now: whatever else holds
    // its old address is another working set.
    Iso_manager *stack = m_stack;
    const quint64 value = stack ? stack->control_functions(m_bus).value(source) : 0;
    // A value of 0 means the stack knows no NAME at this address, and then nothing is looked up.
    const auto closed = value ? m_closedSets.find(qbswap(value)) : m_closedSets.end();
    if (closed == m_closedSets.end())
        return false;
    std::unique_ptr<Working_set> ws = std::move(closed->second);
    m_closedSets.erase(closed);
    qWarning("Virtual terminal: working set 0x%02x is heard again after its silence; it is open again", source);
    ws->address = source;
    // Cleared so that pool_ready announces the connection again; close_set reported the working
    // set as disconnected when it fell silent.
    ws->ready = false;
    ws->heard.start();
    ws->deaf_at_heard = m_deafMs;
    Working_set &taken = *m_workingSets.emplace(source, std::move(ws)).first->second;
    if (m_maintenanceTimer && !m_maintenanceTimer->isActive()) {
        m_sinceCheck.invalidate();
        m_maintenanceTimer->start();
    }
    // The record must be in m_workingSets by now, since pool_ready and the status message find
    // working sets through that map. The kept pool is put to use again without a new transfer.
    pool_ready(taken);
    return true;
}

// Time since the last maintenance message, less the time the terminal itself was held up since
// then. Heard 4000 ms ago with m_deafMs grown by 2750 in between gives 1250 ms of real silence.
qint64 VT_Interface::silence(const Working_set &ws) const
{
    return ws.heard.elapsed() - (m_deafMs - ws.deaf_at_heard);
}

// Takes the record out of the map before closing it, so that close_set neither picks it as the
// next one to show nor counts it when deciding whether the timer may stop. An address without a
// record is ignored.
void VT_Interface::drop(quint8 address, bool unexpected)
{
    const auto found = m_workingSets.find(address);
    if (found == m_workingSets.end())
        return;
    std::unique_ptr<Working_set> ws = std::move(found->second);
    m_workingSets.erase(found);
    close_set(std::move(ws), unexpected);
}

void VT_Interface::on_claimed(unsigned int bus, quint8 address, quint64 value)
{
    if (bus != m_bus)
        return;
    const Iso::rawname name = qbswap(value);
    std::unique_ptr<Working_set> moving;
    for (auto entry = m_workingSets.begin(); entry != m_workingSets.end() && !moving; ++entry) {
        if (entry->second->name == name && entry->first != address) {
            moving = std::move(entry->second);
            m_workingSets.erase(entry);
        }
    }
    // A working set pushed off its address earlier is found here by NAME once it claims another
    // one, and continues with its pool, focus and lock.
    const auto displaced = m_displaced.find(name);
    if (!moving && displaced != m_displaced.end()) {
        moving = std::move(displaced->second);
        m_displaced.erase(displaced);
    }
    // Nothing of the working set that was here goes to the one that claimed its address.
    const auto there = m_workingSets.find(address);
    if (there != m_workingSets.end() && there->second->name != name) {
        // With no address, send_to refuses anything meant for this record, so the newcomer does
        // not receive its messages. The record waits in m_displaced, where by_name does not find
        // it, until it claims a new address or check_maintenance closes it.
        there->second->address = NullAddress;
        const Iso::rawname other = there->second->name;
        m_displaced[other] = std::move(there->second);
        m_workingSets.erase(there);
    }
    if (!moving)
        return;
    qInfo("Virtual terminal: working set 0x%02x moved to address 0x%02x; it is served there", moving->address,
          address);
    // Stored last, when the slot has been cleared of any other working set; storing earlier would
    // have overwritten that record.
    moving->address = address;
    m_workingSets[address] = std::move(moving);
}

// Takes ownership of a record already removed from its map. One that was ready and ended
// unexpectedly is kept in m_closedSets for take_back; any other is destroyed. Afterwards the
// picture, the selection and a pending edit are cleared under the mutex, and the signals follow
// without it.
void VT_Interface::close_set(std::unique_ptr<Working_set> found, bool unexpected)
{
    // Read before the record may be moved away or destroyed below; the rest of the method uses
    // only these two copies.
    const Iso::rawname name = found->name;
    const bool ready = found->ready;
    if (unexpected && ready) {
        // At the limit the first entry in the container's order makes room, unless this NAME is
        // already there and is simply replaced.
        if (m_closedSets.size() >= size_t(MaxClosed) && !m_closedSets.count(name))
            m_closedSets.erase(m_closedSets.begin());
        found->pending.clear();
        m_closedSets[name] = std::move(found);
    }
    found.reset();
    if (m_workingSets.empty() && m_displaced.empty() && m_maintenanceTimer)
        m_maintenanceTimer->stop();
    Iso::rawname next = 0;
    bool primaryChanged = false;
    {
        QMutexLocker locker(&m_mutex);
        m_screens.remove(name);
        if (m_selected == name) {
            for (const auto &entry : m_workingSets) {
                // Takes the first ready working set as successor. Without one the selection
                // becomes 0, and the next pool that gets ready is then selected by pool_ready.
                if (entry.second->ready && !next)
                    next = entry.second->name;
            }
            m_selected = next;
            primaryChanged = true;
        }
        if (m_editingSet == name)
            m_editing = VT::NullId;
    }
    // A working set whose pool never became ready was not announced as connected, so its end is
    // not announced either. The signals are sent after the mutex is released, as a directly
    // connected slot may call a getter that takes it.
    if (ready) {
        emit notify_wset_disconnected(name);
        if (unexpected)
            emit notify_vt_error(name, vt_error_ecu_shutdown, QString());
    }
    if (primaryChanged && next)
        emit notify_wset_primary(next);
    send_status();
}

// Puts the gathered transfers into force or refuses them as a whole. In both cases pending is
// emptied and the answer sent, so the next transfer starts clean. Object_pool::add leaves the pool
// as it was on an error, hence a refused update does not end a working set already running.
void VT_Interface::end_of_pool(Working_set &ws)
{
    VT::Pool_error error;
    if (ws.out_of_memory)
        error.codes = VT::Pool_error::Out_of_memory;
    else
        error = ws.pool.add(ws.pending);
    // Accepted bytes are appended, not replaced: a later partial update follows the first pool,
    // and StoreVersion writes the whole sequence, which add() can parse again with the newer
    // objects replacing the older.
    if (error.ok())
        ws.transferred += ws.pending;
    ws.pending.clear();
    ws.out_of_memory = false;
    send_to(ws.address, QByteArray::fromHex("12") + char(error.codes) + Le(error.parent, 2) + Le(error.object, 2)
                            + char(error.pool_codes));
    if (!error.ok()) {
        const QString description = QStringLiteral("Object %1 (in %2): error %3, pool error %4")
                                        .arg(error.object)
                                        .arg(error.parent)
                                        .arg(error.codes)
                                        .arg(error.pool_codes);
        emit notify_log(Iso_server_interface::isi_log_error, error.codes, QStringLiteral("VT pool refused"),
                        description);
        emit notify_vt_error(ws.name, vt_error_pool_upload, description);
        return;
    }
    pool_ready(ws);
}

// The common end of an upload, a loaded version and a return after silence. The drawing comes
// first because the icon sent below is read from the picture redraw stores. The connection is
// announced only the first time, while icon, active mask and status follow on every call.
void VT_Interface::pool_ready(Working_set &ws)
{
    redraw(ws);
    if (!ws.ready) {
        ws.ready = true;
        bool primary = false;
        {
            QMutexLocker locker(&m_mutex);
            // by_name takes no lock, so it can be called with the mutex held. A selection whose
            // working set is gone or not ready counts as none, and this one takes its place.
            if (!m_selected || !by_name(m_selected)) {
                m_selected = ws.name;
                primary = true;
            }
        }
        emit notify_wset_connected(ws.name);
        // Every change is drawn at once: the mini views' pictures are live.
        emit notify_wset_mask_view_remote_updates_supported(ws.name, true);
        if (primary)
            emit notify_wset_primary(ws.name);
    }
    emit notify_wset_icon_updated(ws.name, get_wset_icon(ws.name));
    change_active_mask(ws, ws.active_mask(), 0);
    send_status();
}

// A folder for each NAME, sixteen upper-case hexadecimal digits, keeps working sets from seeing
// one another's versions. The label 'ABC' padded with 0xFF becomes 414243ffffffff.pool.
QString VT_Interface::version_file(Iso::rawname name, const QByteArray &label) const
{
    // Labels are any seven bytes: their hexadecimal text names the file.
    return QStringLiteral("%1/%2/%3.pool")
        .arg(m_storageFolder, QStringLiteral("%1").arg(name, 16, 16, QLatin1Char('0')).toUpper(),
             QString::fromLatin1(label.toHex()));
}

void VT_Interface::versions(Working_set &ws, const QByteArray &data)
{
    const quint8 function = quint8(data[0]);
    // A label sent short is filled with 0xFF, so storing, loading and deleting arrive at the same
    // file name for it.
    const QByteArray label = data.mid(1, Iso::LabelBytes).leftJustified(Iso::LabelBytes, char(0xFF));
    const QString file = version_file(ws.name, label);
    quint8 errors = 0;
    switch (function) {
    case GetVersions: {
        const QDir folder(QFileInfo(file).absolutePath());
        QByteArray labels;
        int count = 0;
        for (const QString &entry : folder.entryList({QStringLiteral("*.pool")}, QDir::Files, QDir::Name)) {
            // Undoes version_file: the five characters of the suffix are cut and the rest decoded.
            // Files that do not decode to a full label are skipped, and the count stops at 255
            // because it is sent in one byte. A folder that does not exist yet gives a count of 0.
            const QByteArray stored = QByteArray::fromHex(entry.left(entry.size() - 5).toLatin1());
            if (stored.size() == Iso::LabelBytes && count < 255) {
                labels += stored;
                ++count;
            }
        }
        send_to(ws.address, QByteArray(1, char(GetVersionsResponse)) + char(count) + labels);
        return;
    }
    case StoreVersion: {
        // Bit 0 the label is not right, bit 1 not enough memory, bit 2 anything else.
        QSaveFile out(file);
        // Each step runs only if the one before succeeded. QSaveFile writes aside and replaces the
        // file at commit, so a failed write leaves the version stored earlier as it was.
        if (!ws.ready || ws.transferred.isEmpty())
            errors = 0x04;
        else if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !out.open(QIODevice::WriteOnly)
                 || out.write(ws.transferred) != ws.transferred.size() || !out.commit())
            errors = 0x02;
        break;
    }
    case LoadVersion: {
        // Bit 0 the stored pool is damaged, bit 1 no such version, bit 2 not enough memory.
        QFile in(file);
        if (!in.exists() || !in.open(QIODevice::ReadOnly)) {
            errors = 0x02;
            break;
        }
        if (in.size() > MaxPoolBytes) {
            errors = 0x04;
            break;
        }
        // Parsed into a pool of its own, so a damaged file leaves the pool in force untouched.
        // Only on success do pool and transferred change, and they change together to keep a later
        // StoreVersion in step with what is shown.
        VT::Object_pool pool;
        const QByteArray bytes = in.readAll();
        if (!pool.add(bytes).ok()) {
            errors = 0x01;
            emit notify_vt_error(ws.name, vt_error_storage, QStringLiteral("Stored pool %1 is damaged").arg(file));
            break;
        }
        ws.pool = pool;
        ws.transferred = bytes;
        break;
    }
    case DeleteVersion:
        // Bit 1 no such version, bit 3 anything else.
        if (!QFile::exists(file))
            errors = 0x02;
        else if (!QFile::remove(file))
            errors = 0x08;
        break;
    default:
        return;
    }
    send_to(ws.address, QByteArray(1, char(function)) + QByteArray(4, char(0xFF)) + char(errors));
    // After the answer, so that the working set learns of the successful load before the status
    // and activity that pool_ready causes.
    if (function == LoadVersion && !errors)
        pool_ready(ws);
}

void VT_Interface::delete_stored_pools()
{
    QDir folder(storage_folder());
    // The NAME 0 in the error says that it concerns no single working set. A folder that was never
    // made is not an error.
    if (folder.exists() && !folder.removeRecursively())
        emit notify_vt_error(0, vt_error_storage, QStringLiteral("Cannot delete %1").arg(folder.path()));
}

// Finds only working sets at an address and with a pool in force; displaced and closed ones give
// null. It walks the map without a lock, so it belongs to the stack's thread, and a returned
// pointer lasts only while the record exists.
VT_Interface::Working_set *VT_Interface::by_name(Iso::rawname name)
{
    for (const auto &entry : m_workingSets) {
        if (entry.second->name == name && entry.second->ready)
            return entry.second.get();
    }
    return nullptr;
}

VT_Interface::Working_set *VT_Interface::shown_working_set()
{
    return by_name(selected_working_set());
}

void VT_Interface::redraw(Working_set &ws)
{
    // Only the active mask's own lock freezes the picture. A working set that locked one mask and
    // then changed to another is drawn again.
    if (ws.locked != VT::NullId && ws.locked == ws.active_mask())
        return;
    const VT::Display_layout layout = VT::Display_layout::from(screen_layout_message());
    VT::Painter painter(ws.pool);
    painter.set_focus(ws.focus);
    painter.set_pressed(ws.pressed);
    // Each drawing makes a new Screen and swaps it in under the mutex, so the painting itself
    // holds no lock. A reader with the previous picture keeps it through its shared pointer.
    auto screen = std::make_shared<Screen>();
    screen->mask = painter.mask(ws.active_mask(), layout.mask, &screen->mask_areas);
    screen->soft_keys =
        painter.soft_keys(ws.soft_key_mask(), layout.key, layout.columns, layout.per_column, &screen->key_areas);
    screen->icon = painter.designator(layout.key);
    {
        QMutexLocker locker(&m_mutex);
        m_screens.insert(ws.name, screen);
    }
    emit notify_wset_visual_delta(ws.name);
}

QPixmap VT_Interface::get_wset_icon(Iso::rawname ws) const
{
    QMutexLocker locker(&m_mutex);
    const auto screen = m_screens.value(ws);
    return screen ? QPixmap::fromImage(screen->icon) : QPixmap();
}

QPixmap VT_Interface::GetMaskPixmap(Iso::rawname ws) const
{
    QMutexLocker locker(&m_mutex);
    const auto screen = m_screens.value(ws);
    return screen ? QPixmap::fromImage(screen->mask) : QPixmap();
}

QImage VT_Interface::soft_key_image(Iso::rawname ws) const
{
    QMutexLocker locker(&m_mutex);
    const auto screen = m_screens.value(ws);
    return screen ? screen->soft_keys : QImage();
}

QList<Iso::rawname> VT_Interface::working_sets() const
{
    QMutexLocker locker(&m_mutex);
    return m_screens.keys();
}

void VT_Interface::send_status()
{
    // With no working set shown, the address goes out as 0xFF and both masks as the null ID. The
    // fields add up to the eight bytes of one frame.
    Working_set *ws = shown_working_set();
    // The active working set's master, its visible masks, not busy.
    QByteArray data = QByteArray(1, char(VtStatusFunction)) + char(ws ? ws->address : 0xFF)
                      + Le(ws ? ws->active_mask() : VT::NullId, 2) + Le(ws ? ws->soft_key_mask() : VT::NullId, 2)
                      + char(0) + char(m_busyFunction);
    send(VtToEcuPgn, reinterpret_cast<const quint8 *>(data.constData()));
}

void VT_Interface::SelectWorkingSet(Iso::rawname ws)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_selected == ws)
            return;
        // Set at once, so a caller asking for the selection right afterwards sees the new one.
        // Drawing and signals follow in the stack's thread, and if the working set is not ready by
        // then, only the status is sent.
        m_selected = ws;
    }
    // The console calls this from its own thread; the working sets live in the stack's.
    QMetaObject::invokeMethod(
        this,
        [this, ws] {
            if (Working_set *shown = by_name(ws)) {
                emit notify_wset_primary(ws);
                redraw(*shown);
            }
            send_status();
        },
        Qt::QueuedConnection);
}

// --- What the operator does -------------------------------------------------------------

void VT_Interface::activation(Working_set &ws, quint16 id, quint8 code)
{
    const VT::Object *object = ws.pool.find(id);
    if (!object)
        return;
    const bool key = object->type == VT::Key;
    const quint8 keyCode = quint8(object->at(key ? VT::A::KeyCode : VT::A::ButtonKeyCode));
    send_to(ws.address, QByteArray(1, char(key ? SoftKeyActivation : ButtonActivation)) + char(code) + Le(id, 2)
                            + Le(ws.active_mask(), 2) + char(keyCode));
    if (code != 2)
        run_macros(ws, id, code == 1 ? 24 : 25, 0);
}

void VT_Interface::handle_object_pressed(quint16 id, QRect geometry)
{
    // When called from another thread the call is handed on to the stack's thread and this one
    // ends. The other handlers of operator input begin the same way, which lets them use the
    // working sets without a lock.
    if (queued_off_thread([this, id, geometry] { handle_object_pressed(id, geometry); }))
        return;
    Working_set *ws = shown_working_set();
    const VT::Object *object = ws ? ws->pool.find(id) : nullptr;
    if (!object)
        return;
    if (object->type == VT::Key || object->type == VT::Button) {
        if (object->type == VT::Button && (object->at(VT::A::ButtonOptions) & 0x10))
            return;
        // One key is held at a time. An earlier one is released first, so its working set gets the
        // release message before the new press.
        if (m_held != VT::NullId)
            handle_object_released(m_held);
        m_held = id;
        ws->pressed = id;
        emit notify_user_input_event(vt_input_key_pressed, false);
        activation(*ws, id, 1);
        m_heldTimer->start();
        redraw(*ws);
        return;
    }
    // Anything that is neither key nor button goes on to open_input, which ignores objects that
    // are no inputs.
    open_input(*ws, id, geometry);
}

void VT_Interface::handle_object_released(quint16 id)
{
    if (queued_off_thread([this, id] { handle_object_released(id); }))
        return;
    Working_set *ws = shown_working_set();
    if (m_held != id || !ws) {
        m_held = VT::NullId;
        return;
    }
    m_held = VT::NullId;
    m_heldTimer->stop();
    ws->pressed = VT::NullId;
    emit notify_user_input_event(vt_input_key_released, false);
    activation(*ws, id, 0);
    redraw(*ws);
}

// Works in two passes: the first rejects objects that are no inputs or are disabled, the second
// opens the editor for the type. In between, the working set is told of the selection, so that
// message precedes any value. The operator's answer comes back later through the matching
// handle_user method.
void VT_Interface::open_input(Working_set &ws, quint16 id, QRect geometry)
{
    const VT::Object *object = ws.pool.find(id);
    if (!object)
        return;
    bool enabled = true;
    switch (object->type) {
    case VT::Input_boolean:
        enabled = object->at(VT::A::BoolEnabled);
        break;
    case VT::Input_string:
        enabled = object->at(VT::A::InStrEnabled);
        break;
    case VT::Input_number:
        enabled = object->at(VT::A::InNumOptions2) & 0x01;
        break;
    case VT::Input_list:
        enabled = object->at(VT::A::InListOptions) & 0x01;
        break;
    default:
        return;
    }
    if (!enabled)
        return;
    ws.focus = id;
    send_to(ws.address, QByteArray(1, char(VtSelectInputObject)) + Le(id, 2) + char(1) + char(1));
    switch (object->type) {
    case VT::Input_boolean:
        // A boolean needs no editor: opening it toggles the value and sends it at once.
        number_entered(ws, id, ws.pool.number_value(*object) ? 0 : 1);
        break;
    case VT::Input_list: {
        QStringList items;
        // The rows keep the order of the references, because the index chosen is sent as the
        // list's value. An item that is no text, or not in the pool, still takes a row, with its
        // ID as the text.
        for (quint16 item : object->references) {
            const VT::Object *shown = ws.pool.find(item);
            items.append(shown && (shown->type == VT::Output_string || shown->type == VT::String_variable)
                             ? VT::Decode_string(ws.pool.string_value(*shown)).trimmed()
                             : QString::number(item));
        }
        if (items.isEmpty())
            break;
        {
            // Noted before the request is emitted, since an answer given directly within the
            // signal looks here for what is being edited.
            QMutexLocker locker(&m_mutex);
            m_editingSet = ws.name;
            m_editing = id;
        }
        const quint32 current = ws.pool.number_value(*object);
        // A value beyond the items, such as 255 in a list of four, selects no row and is passed as
        // -1.
        emit request_user_list(geometry, items, current < quint32(items.size()) ? int(current) : -1);
        break;
    }
    case VT::Input_number: {
        const double scale = object->real(VT::A::InNumScale);
        const double offset = double(qint32(object->at(VT::A::InNumOffset)));
        // The operator sees (raw + offset) * scale. With raw 150, offset -50 and scale 0.1 that is
        // 10. The offset is stored as unsigned bits and has to be read as signed, or -50 would
        // become over four billion. Value, minimum and maximum all go through the same conversion.
        const auto shown = [&](quint32 raw) { return (double(raw) + offset) * scale; };
        {
            QMutexLocker locker(&m_mutex);
            m_editingSet = ws.name;
            m_editing = id;
        }
        emit request_user_number(geometry, shown(ws.pool.number_value(*object)), shown(object->at(VT::A::InNumMin)),
                                 shown(object->at(VT::A::InNumMax)), scale, int(object->at(VT::A::InNumDecimals)));
        break;
    }
    case VT::Input_string: {
        const QByteArray stored = ws.pool.string_value(*object);
        // Strings starting with the byte order mark FF FE are UTF-16, others Latin-1. The stored
        // length is the room the editor may fill, and the mark's two bytes are not part of it.
        const bool wide = stored.startsWith("\xFF\xFE");
        std::shared_ptr<const Keyboard_layouts_api::Charset> charset;
        if (const VT::Object *rules = ws.pool.find(quint16(object->at(VT::A::InStrInputAttributes)),
                                                   VT::Input_attributes)) {
            // Validation type 0: the characters given are the valid ones; 1: the invalid.
            const QString listed = VT::Decode_string(rules->text);
            QString valid = listed;
            // A list of invalid characters is turned round into the valid ones from 0x20 to 0xFF:
            // the ten digits listed as invalid leave 214 of 224. Without an input attributes
            // object the charset stays null.
            if (rules->at(VT::A::ValidationType) == 1) {
                valid.clear();
                for (ushort code = 0x20; code <= 0xFF; ++code) {
                    if (!listed.contains(QChar(code)))
                        valid.append(QChar(code));
                }
            }
            charset = std::make_shared<Keyboard_layouts_api::Charset>(valid);
        }
        {
            QMutexLocker locker(&m_mutex);
            m_editingSet = ws.name;
            m_editing = id;
        }
        emit request_user_string(geometry, VT_String(VT::Decode_string(stored).trimmed(),
                                                     wide ? VT_String::encoding_utf16 : VT_String::encoding_latin1,
                                                     wide ? stored.size() - 2 : stored.size(), charset));
        break;
    }
    default:
        break;
    }
    redraw(ws);
}

// Takes the raw value, not the scaled one. It is stored in the variable if the input has one, else
// in the input, but the message and the macros (event 22) name the input in either case. A value
// the pool refuses is not sent.
void VT_Interface::number_entered(Working_set &ws, quint16 id, quint32 value)
{
    const VT::Object *object = ws.pool.find(id);
    if (!object)
        return;
    // An input with a variable keeps its value there.
    int variableAt = -1;
    switch (object->type) {
    case VT::Input_number:
        variableAt = VT::A::InNumVariable;
        break;
    case VT::Input_boolean:
        variableAt = VT::A::BoolVariable;
        break;
    case VT::Input_list:
        variableAt = VT::A::ListVariable;
        break;
    default:
        break;
    }
    const quint16 variable = variableAt >= 0 ? quint16(object->at(variableAt)) : VT::NullId;
    if (ws.pool.set_number(variable != VT::NullId ? variable : id, value) != 0)
        return;
    send_to(ws.address, QByteArray(1, char(VtChangeNumericValue)) + Le(id, 2) + char(0xFF) + Le(value, 4));
    run_macros(ws, id, 22, 0);
    redraw(ws);
}

// Hands over the edit and ends it in one step under the mutex. A second answer to the same request
// gets NAME 0 and the null ID, so it changes nothing.
quint16 VT_Interface::take_editing(Iso::rawname &name)
{
    QMutexLocker locker(&m_mutex);
    name = m_editingSet;
    m_editingSet = 0;
    return std::exchange(m_editing, VT::NullId);
}

void VT_Interface::handle_user_number(double number)
{
    if (queued_off_thread([this, number] { handle_user_number(number); }))
        return;
    Iso::rawname name = 0;
    // The edit is taken before anything is checked, so an answer rejected below has ended it as
    // well.
    const quint16 id = take_editing(name);
    Working_set *ws = by_name(name);
    const VT::Object *object = ws ? ws->pool.find(id, VT::Input_number) : nullptr;
    if (!object)
        return;
    const double scale = object->real(VT::A::InNumScale);
    if (scale == 0 || !std::isfinite(number))
        return;
    // The inverse of the conversion in open_input: 10 / 0.1 + 50 gives 150. Rounding is needed
    // because the scale is a float, and 0.1 is held slightly off, which yields 149.9999985.
    const double raw = std::round(number / scale - double(qint32(object->at(VT::A::InNumOffset))));
    const double low = object->at(VT::A::InNumMin);
    const double high = object->at(VT::A::InNumMax);
    // Clamped while still a double, because converting a negative or too large double to quint32
    // is undefined. Both limits are unsigned, so the result fits; a raw -5 with minimum 0 becomes
    // 0. They are ordered first since qBound needs the lower one in front.
    number_entered(*ws, id, quint32(qBound(qMin(low, high), raw, qMax(low, high))));
}

void VT_Interface::handle_user_list(int index)
{
    if (queued_off_thread([this, index] { handle_user_list(index); }))
        return;
    Iso::rawname name = 0;
    const quint16 id = take_editing(name);
    Working_set *ws = by_name(name);
    const VT::Object *object = ws ? ws->pool.find(id, VT::Input_list) : nullptr;
    if (!object || index < 0 || index >= object->references.size())
        return;
    number_entered(*ws, id, quint32(index));
}

void VT_Interface::handle_user_number_progress(double)
{
    // Values are sent once entered; real-time editing is not offered.
}

void VT_Interface::handle_user_string(Iso::VT_String text)
{
    if (queued_off_thread([this, text] { handle_user_string(text); }))
        return;
    Iso::rawname name = 0;
    const quint16 id = take_editing(name);
    Working_set *ws = by_name(name);
    const VT::Object *object = ws ? ws->pool.find(id, VT::Input_string) : nullptr;
    if (!object || !text.can_encode(text.text()) || !text.can_fit_storage(text.text()))
        return;
    QByteArray bytes;
    if (text.encoding() == VT_String::encoding_utf16) {
        bytes = QByteArray::fromHex("FFFE");
        for (QChar character : text.text())
            bytes += Le(character.unicode(), 2);
    } else {
        bytes = text.text().toLatin1();
    }
    const quint16 variable = quint16(object->at(VT::A::InStrVariable));
    // As with numbers, the text goes to the variable when there is one, and the message still
    // names the input.
    const quint16 target = variable != VT::NullId ? variable : id;
    if (ws->pool.set_string(target, bytes) != 0)
        return;
    // Read back through the input, so the message carries what the pool now holds rather than what
    // was typed. Length byte and text are both cut at 255 to agree.
    const QByteArray stored = ws->pool.string_value(*ws->pool.find(id));
    send_to(ws->address, QByteArray(1, char(VtChangeStringValue)) + Le(id, 2) + char(qMin(255, stored.size()))
                             + stored.left(255));
    run_macros(*ws, id, 22, 0);
    redraw(*ws);
}

void VT_Interface::handle_user_edit_cancelled()
{
    if (queued_off_thread([this] { handle_user_edit_cancelled(); }))
        return;
    Iso::rawname name = 0;
    const quint16 id = take_editing(name);
    Working_set *ws = by_name(name);
    // Only an edit still open is reported as cancelled, which keeps a repeated cancel from sending
    // the message and running event 21 twice.
    if (ws && id != VT::NullId) {
        send_to(ws->address, QByteArray(1, char(VtEsc)) + Le(id, 2) + char(0));
        run_macros(*ws, id, 21, 0);
    }
}

void VT_Interface::move_focus(Working_set &ws, int step)
{
    // The IDs are copied under the mutex and the lock is given up before redraw, which takes it
    // itself. The order of the focus is that of the touch areas from the last drawing.
    QVector<quint16> inputs;
    {
        QMutexLocker locker(&m_mutex);
        const auto screen = m_screens.value(ws.name);
        if (screen) {
            for (const VT::Hit_area &area : screen->mask_areas)
                inputs.append(area.id);
        }
    }
    if (inputs.isEmpty())
        return;
    const int at = inputs.indexOf(ws.focus);
    // Adding the size keeps the sum from going negative. With four inputs, a step back from the
    // first gives (0 - 1 + 4) % 4 = 3, the last. With no focus yet, a step forward starts at the
    // first input and a step back at the last.
    ws.focus = inputs[((at < 0 ? (step > 0 ? -1 : 0) : at) + step + inputs.size()) % inputs.size()];
    redraw(ws);
}

void VT_Interface::handle_control_button_pressed(Iso::VT_Interface::vt_control_button_t button)
{
    if (queued_off_thread([this, button] { handle_control_button_pressed(button); }))
        return;
    Working_set *ws = shown_working_set();
    // These buttons are handled before the test for a shown working set because they also serve
    // when none is shown.
    switch (button) {
    case vt_button_delete_pools:
        delete_stored_pools();
        return;
    case vt_button_next_ws: {
        QList<Iso::rawname> ready;
        for (const auto &entry : m_workingSets) {
            if (entry.second->ready)
                ready.append(entry.second->name);
        }
        // Wraps from the last to the first. A selection that is not among the ready ones gives
        // index -1 and so leads to the first.
        if (!ready.isEmpty())
            SelectWorkingSet(ready[(ready.indexOf(selected_working_set()) + 1) % ready.size()]);
        return;
    }
    case vt_button_esc:
        if (m_editing != VT::NullId) {
            // The edit is closed here without waiting for the console. If the console reports the
            // cancel too, take_editing has only one edit to give, so one escape message goes out.
            emit request_user_edit_cancel();
            handle_user_edit_cancelled();
        }
        return;
    default:
        break;
    }
    if (!ws)
        return;
    const VT::Object *focused = ws->pool.find(ws->focus);
    switch (button) {
    case vt_button_ok: {
        if (!focused)
            return;
        QRect geometry;
        {
            QMutexLocker locker(&m_mutex);
            if (const auto screen = m_screens.value(ws->name)) {
                for (const VT::Hit_area &area : screen->mask_areas) {
                    if (area.id == ws->focus)
                        geometry = area.rect;
                }
            }
        }
        // The button on the terminal gives no holding time, so press and release follow directly,
        // without the repeat timer.
        if (focused->type == VT::Button) {
            activation(*ws, ws->focus, 1);
            activation(*ws, ws->focus, 0);
        } else {
            open_input(*ws, ws->focus, geometry);
        }
        return;
    }
    case vt_button_up:
    case vt_button_down:
        if (focused && focused->type == VT::Input_number) {
            const quint32 value = ws->pool.number_value(*focused);
            const quint32 next = button == vt_button_up ? value + 1 : value - 1;
            // The raw value is compared with the limit before the step is used. At the maximum, or
            // at the minimum going down, nothing is sent, and the unsigned value cannot wrap past
            // 0 or its top. The focus stays on the number either way.
            if ((button == vt_button_up && value < focused->at(VT::A::InNumMax))
                || (button == vt_button_down && value > focused->at(VT::A::InNumMin)))
                number_entered(*ws, ws->focus, next);
            return;
        }
        move_focus(*ws, button == vt_button_up ? -1 : 1);
        return;
    case vt_button_previous:
    case vt_button_next:
        move_focus(*ws, button == vt_button_previous ? -1 : 1);
        return;
    default:
        // Auxiliary control assignment is not offered.
        return;
    }
}

} // namespace Iso
