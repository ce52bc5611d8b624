#include "Isoman_tc_clients.h"

#include "Iso_claim_hold.h"
#include "Iso_protocol.h"

#include "ECU.h"
#include "Iso_manager.h"
#include "Isoman_own_names.h"
#include "Isoman_tc_server.h"
#include "Device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTimer>

#include <cstring>
#include <memory>

namespace Isoman::TC {

namespace {

// ISO 11783-10 process-data commands and device-descriptor sub-commands.
constexpr quint8 TechnicalCapabilities = 0x0;
constexpr quint8 RequestVersion = 0x0;
constexpr quint8 VersionResponse = 0x1;
constexpr quint8 DeviceDescriptor = 0x1;
constexpr quint8 Value = 0x3;
constexpr quint8 ClientTask = 0xF;
constexpr quint8 RequestStructureLabel = 0x0;
constexpr quint8 StructureLabel = 0x1;
constexpr quint8 RequestLocalizationLabel = 0x2;
constexpr quint8 LocalizationLabel = 0x3;
constexpr quint8 RequestPoolTransfer = 0x4;
constexpr quint8 RequestPoolTransferResponse = 0x5;
constexpr quint8 PoolTransfer = 0x6;
constexpr quint8 PoolTransferResponse = 0x7;
constexpr quint8 PoolActivate = 0x8;
constexpr quint8 PoolActivateResponse = 0x9;
constexpr quint8 PoolDelete = 0xA;
constexpr quint8 PoolDeleteResponse = 0xB;
constexpr quint8 ActivatePool = 0xFF;
constexpr quint8 ProcessDataAcknowledge = 0xD;
constexpr quint8 NoErrors = 0x00;
// Activation error bits: errors in the pool.
constexpr quint8 PoolHasErrors = 0x01;
// How often a logged value is measured: each second, each metre, or on every change.
constexpr qint32 MeasurementIntervalMs = 1000;
constexpr qint32 MeasurementDistanceMm = 1000;
constexpr qint32 MeasurementChange = 1;

// What the implement reports back of the console's section and rate control, measured
// from the activation on (ISO 11783-11): actual work state, actual condensed work states,
// actual volume and mass per area.
bool IsControlFeedback(quint16 ddi)
{
    return ddi == 141 || (ddi >= 161 && ddi <= 176) || ddi == 2 || ddi == 7;
}
constexpr int CheckPeriodMs = 250;
// Options of the version message this server can honour: documentation (bit 0) and
// implement section control (bit 4); no position-based control (TC-GEO).
constexpr int SupportedOptionBits = 0x01 | 0x10;
// The server's boot time is not known.
constexpr quint8 BootTimeUnknown = 0xFF;

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value & 0xFF));
    return bytes;
}

// Reads the pool's fields, refusing to read past its end.
class Pool_reader
{
public:
    explicit Pool_reader(const QByteArray &data) : m_data(data) {}

    bool at_end() const { return m_pos >= m_data.size(); }
    int position() const { return m_pos; }
    bool ok() const { return m_ok; }
    QByteArray take(int count)
    {
        if (count < 0 || m_pos + count > m_data.size()) {
            m_ok = false;
            m_pos = m_data.size();
            return QByteArray();
        }
        const QByteArray bytes = m_data.mid(m_pos, count);
        m_pos += count;
        return bytes;
    }
    quint32 number(int count)
    {
        const QByteArray bytes = take(count);
        quint32 value = 0;
        for (int i = bytes.size() - 1; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(i));
        return value;
    }
    QString text() { return QString::fromLatin1(take(int(number(1)))); }

private:
    const QByteArray &m_data;
    int m_pos = 0;
    bool m_ok = true;
};

struct Parsed_object
{
    QByteArray kind;
    int id = 0;
    int presentation = Iso::NoObject;
    int type = 0;
    QString designator;
    int number = 0;
    int parent = 0;
    QVector<int> children;
    quint16 ddi = 0;
    quint8 triggers = 0;
    qint32 value = 0;
    // A device's software version and serial number, a process data's property bits.
    QString version;
    QString serial;
    quint8 properties = 0;
    // A value presentation: offset, scale and places of the shown value, and its unit.
    float scale = 1.0f;
    quint8 decimals = 0;
};

// The pool's objects in its order, each id once; false, with failure set, when the pool
// does not read whole.
bool ReadObjects(const QByteArray &pool, QVector<Parsed_object> &objects, QMap<int, int> &byId,
                 Client_handler::Pool_error &failure)
{
    using Pool_error = Client_handler::Pool_error;
    const auto fail = [&](quint8 code, int object, const QString &reason) {
        failure.pool_errors = code;
        failure.object = quint16(object);
        failure.parent = quint16(Iso::NoObject);
        failure.reason = reason;
        return false;
    };
    Pool_reader reader(pool);
    while (!reader.at_end()) {
        Parsed_object object;
        object.kind = reader.take(3);
        object.id = int(reader.number(2));
        if (!reader.ok())
            return fail(Pool_error::Unknown_error, Iso::NoObject,
                        QStringLiteral("the pool ends inside an object at byte %1").arg(reader.position()));
        if (object.kind == "DVC") {
            object.designator = reader.text();
            object.version = reader.text();
            reader.take(8);  // working-set master NAME
            object.serial = reader.text();
            reader.take(Iso::LabelBytes);  // structure label
            reader.take(Iso::LabelBytes);  // localisation label
        } else if (object.kind == "DET") {
            object.type = int(reader.number(1));
            object.designator = reader.text();
            object.number = int(reader.number(2));
            object.parent = int(reader.number(2));
            const int children = int(reader.number(2));
            for (int i = 0; i < children && reader.ok(); ++i)
                object.children.append(int(reader.number(2)));
        } else if (object.kind == "DPD") {
            object.ddi = quint16(reader.number(2));
            object.properties = quint8(reader.number(1));
            object.triggers = quint8(reader.number(1));
            object.designator = reader.text();
            object.presentation = int(reader.number(2));
        } else if (object.kind == "DPT") {
            object.ddi = quint16(reader.number(2));
            object.value = qint32(reader.number(4));
            object.designator = reader.text();
            object.presentation = int(reader.number(2));
        } else if (object.kind == "DVP") {
            object.value = qint32(reader.number(4));
            const quint32 scale = reader.number(4);
            std::memcpy(&object.scale, &scale, sizeof(scale));
            object.decimals = quint8(reader.number(1));
            object.designator = reader.text();
        } else {
            return fail(Pool_error::Not_supported, object.id,
                        QStringLiteral("object %1 is of the unknown kind \"%2\"")
                            .arg(object.id)
                            .arg(QString::fromLatin1(object.kind.toHex())));
        }
        if (!reader.ok())
            return fail(Pool_error::Unknown_error, object.id,
                        QStringLiteral("the pool ends inside object %1").arg(object.id));
        if (byId.contains(object.id))
            return fail(Pool_error::Unknown_error, object.id, QStringLiteral("object %1 appears twice").arg(object.id));
        byId.insert(object.id, objects.size());
        objects.append(object);
    }
    return true;
}

// The shortest decimal that reads back as the pool's single-precision scale, so that 0.001
// stays 0.001 and does not become the nearest double to the float.
double ScaleOf(float scale)
{
    for (int digits = 6; digits < 9; ++digits) {
        const double shown = QString::number(double(scale), 'g', digits).toDouble();
        if (float(shown) == scale)
            return shown;
    }
    return double(scale);
}

} // namespace

Client_handler::Client_handler(Iso_manager *stack, Server *server, unsigned int bus, Clock clock)
    : m_stack(stack)
    , m_server(server)
    , m_bus(bus)
    , m_timeoutTimer(new QTimer(this))
    , m_unclaimed(new Iso_claim_hold(
          "Task controller: client",
          [this](quint8 source, quint8 destination, const QByteArray &data) { deliver(source, destination, data); },
          this))
    , m_clock(std::move(clock))
{
    m_time.start();
    m_stack->register_pgn(bus, ProcessDataPgn, false);
    connect(m_stack, &Iso_manager::message_event, this, &Client_handler::on_message);
    connect(m_stack, &Iso_manager::transport_message_event, this, &Client_handler::on_transported);
    connect(m_stack, &Iso_manager::address_claimed, this, &Client_handler::on_claimed);
    connect(m_stack, &Iso_manager::local_name_event, this,
            [this](Iso::name_reg_id_t, unsigned int bus, JIN_name::NAME &name, unsigned char address) {
                on_own_address(bus, name.function(), address);
            });
    const int own = m_stack->own_address(bus, Isoman::Own_names::TaskControllerFunction);
    if (own >= 0)
        m_ownAddress = quint8(own);
    // Started by the first client heard: without clients the handler has nothing to watch.
    m_timeoutTimer->setInterval(CheckPeriodMs);
    connect(m_timeoutTimer, &QTimer::timeout, this, &Client_handler::check_timeouts);
}

// The pools still active end with the stack, whose owner deletes them first.
Client_handler::~Client_handler() = default;

bool Client_handler::send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data)
{
    // A client whose address another control function took is at none until it claims one.
    if (destination >= Iso::NullAddress)
        return false;
    Iso::Message message;
    message.source = source;
    message.destination = destination;
    message.priority = pgn == ProcessDataPgn ? 5 : 7;
    message.pgn = pgn;
    message.set_data(data.constData(), 8);
    return m_stack->write_message(m_bus, message);
}

Client_handler::Client *Client_handler::heard(quint8 source, quint8 destination)
{
    // The claim hold lets through only senders whose claim the stack knows; one it forgot
    // since (its link came back) is known by where its client is.
    quint64 name = m_stack->name_at(m_bus, source);
    for (auto it = m_clients.begin(); !name && it != m_clients.end(); ++it)
        name = it->address == source ? it.key() : 0;
    if (!name)
        return nullptr;
    if (!m_timeoutTimer->isActive())
        m_timeoutTimer->start();
    Client &client = m_clients[name];
    client.name = name;
    quint8 server = client.serverAddress;
    if (destination != Iso::GlobalAddress)
        server = destination;
    if (m_ownAddress != Iso::NullAddress)
        server = m_ownAddress;
    // Heard from another address than its claim was seen at: it is there now.
    if (client.address != source || client.serverAddress != server) {
        client.address = source;
        client.serverAddress = server;
        reroute(client);
    }
    client.heard = now();
    client.silence = 0;
    return &client;
}

void Client_handler::deliver(quint8 source, quint8 destination, const QByteArray &data)
{
    if (Client *client = heard(source, destination))
        on_process_data(*client, data);
}

void Client_handler::on_claimed(unsigned int bus, quint8 address, quint64 name)
{
    if (bus != m_bus)
        return;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it.key() == name && it->address != address) {
            qInfo("Task controller: a client claimed address 0x%02x; it is served there", address);
            it->address = address;
            reroute(*it);
        } else if (it.key() != name && it->address == address) {
            // Nothing of this client goes to the control function that took its address.
            qInfo("Task controller: another control function claimed address 0x%02x; nothing goes to the client that "
                  "was there until it claims another",
                  address);
            it->address = Iso::NullAddress;
            reroute(*it, true);
        }
    }
}

void Client_handler::on_own_address(unsigned int bus, quint8 function, quint8 address)
{
    if (bus != m_bus || function != Isoman::Own_names::TaskControllerFunction || address == m_ownAddress)
        return;
    m_ownAddress = address;
    for (Client &client : m_clients) {
        client.serverAddress = address;
        reroute(client);
    }
}

void Client_handler::reroute(Client &client, bool again)
{
    Route &route = *client.route;
    {
        QMutexLocker locker(&route.mutex);
        route.server = client.serverAddress;
        route.client = client.address;
        const qint64 now = route.clock.isValid() ? route.clock.elapsed() : 0;
        for (auto sent = route.recent.constBegin(); again && sent != route.recent.constEnd(); ++sent) {
            if (now - sent->first <= RecentMs && !route.waiting.contains(sent.key()))
                route.waiting.insert(sent.key(), sent->second);
        }
    }
    // Sends what waited, when it can.
    send_routed(m_stack, m_bus, route, QByteArray());
}

bool Client_handler::send_routed(Iso_manager *stack, unsigned int bus, Route &route, const QByteArray &data)
{
    QMutexLocker locker(&route.mutex);
    if (!route.clock.isValid())
        route.clock.start();
    const qint64 now = route.clock.elapsed();
    // The command with its element and DDI: the latest of each is the one that holds.
    const auto keyOf = [](const QByteArray &bytes) {
        return quint32(quint8(bytes.at(0))) | (quint32(quint8(bytes.at(1))) << 8)
               | (quint32(quint8(bytes.at(2))) << 16) | (quint32(quint8(bytes.at(3))) << 24);
    };
    const auto write = [&](const QByteArray &bytes) {
        if (route.server >= Iso::NullAddress || route.client >= Iso::NullAddress)
            return false;
        Iso::Message message;
        message.source = route.server;
        message.destination = route.client;
        message.priority = 5;
        message.pgn = ProcessDataPgn;
        message.set_data(bytes.constData(), bytes.size());
        if (!stack->write_message(bus, message))
            return false;
        if (bytes.size() >= 4)
            route.recent.insert(keyOf(bytes), qMakePair(now, bytes));
        return true;
    };
    for (auto sent = route.recent.begin(); sent != route.recent.end();)
        sent = now - sent->first > RecentMs ? route.recent.erase(sent) : std::next(sent);
    for (auto waiting = route.waiting.begin(); waiting != route.waiting.end();)
        waiting = write(waiting.value()) ? route.waiting.erase(waiting) : std::next(waiting);
    if (data.isEmpty())
        return true;
    // In their order: what waited goes first, the new message only after it.
    if (route.waiting.isEmpty() && write(data))
        return true;
    if (data.size() < 4)
        return false;
    route.waiting.insert(keyOf(data), data);
    return true;
}

qint64 Client_handler::now() const
{
    return m_clock ? m_clock() : m_time.elapsed();
}

void Client_handler::on_message(unsigned int bus, Iso::Message &message)
{
    if (bus != m_bus || message.source >= Iso::NullAddress || message.pgn != ProcessDataPgn)
        return;
    const QByteArray data(reinterpret_cast<const char *>(message.data), message.length);
    if (!m_unclaimed->hold(m_stack, m_bus, message.source, message.destination, data))
        deliver(message.source, message.destination, data);
}

void Client_handler::on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn,
                                    const QByteArray &data)
{
    if (bus != m_bus || source >= Iso::NullAddress || pgn != ProcessDataPgn)
        return;
    if (!m_unclaimed->hold(m_stack, m_bus, source, destination, data))
        deliver(source, destination, data);
}

void Client_handler::answer_version(Client &client)
{
    // ISO 11783-10 technical capabilities: version, boot time, options, a reserved
    // byte, then the booms, sections and position-based control channels served.
    const Server::Options options = m_server->options();
    send(client.serverAddress, client.address, ProcessDataPgn,
         Bytes({TechnicalCapabilities | (VersionResponse << 4), options.version, BootTimeUnknown,
                options.option_bits & SupportedOptionBits, 0x00, qBound(0, options.booms, 255),
                qBound(0, options.sections, 255), 0}));
}

QByteArray Client_handler::raw_name(quint64 value)
{
    QByteArray rawName;
    // The integer form has the first transmitted byte least significant.
    for (int shift = 0; shift < 64; shift += 8)
        rawName.append(char((value >> shift) & 0xFF));
    return rawName;
}

QString Client_handler::stored_pool_path(const QByteArray &rawName) const
{
    const QString folder = m_server->pool_folder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(rawName.toHex()) + ".ddop");
}

QByteArray Client_handler::stored_pool(const QByteArray &rawName) const
{
    QFile file(stored_pool_path(rawName));
    if (file.fileName().isEmpty() || file.size() > MaxPoolBytes || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void Client_handler::answer_label(Client &client, quint8 answer, int offset)
{
    // The label of the pool kept for the client, or all 0xFF: none kept.
    const QByteArray labels = pool_labels(stored_pool(raw_name(client.name)));
    const QByteArray label = labels.isEmpty() ? QByteArray(Iso::LabelBytes, char(0xFF)) : labels.mid(offset, Iso::LabelBytes);
    send(client.serverAddress, client.address, ProcessDataPgn, QByteArray(1, char(DeviceDescriptor | (answer << 4))) + label);
}

void Client_handler::on_process_data(Client &client, const QByteArray &data)
{
    if (data.isEmpty())
        return;
    const quint8 command = quint8(data.at(0)) & 0x0F;
    const quint8 sub = quint8(data.at(0)) >> 4;
    const quint8 reply = quint8(DeviceDescriptor);
    if (!client.ecu && take_back(client, command) && command == ClientTask)
        return;
    if (command == Value) {
        take_value(client, data);
        return;
    }
    if (command == ProcessDataAcknowledge) {
        if (data.size() >= 6 && quint8(data.at(4)) != NoErrors)
            qWarning("Task controller: client 0x%02x refused command %d for DDI 0x%04x of element %d: error bits "
                     "0x%02x",
                     client.address, quint8(data.at(5)) & 0x0F, quint8(data.at(2)) | (quint8(data.at(3)) << 8),
                     (quint8(data.at(0)) >> 4) | (quint8(data.at(1)) << 4), quint8(data.at(4)));
        return;
    }
    if (command == TechnicalCapabilities) {
        if (sub == RequestVersion)
            answer_version(client);
        return;
    }
    if (command == ClientTask || command != DeviceDescriptor)
        return;
    switch (sub) {
    case RequestStructureLabel:
        answer_label(client, StructureLabel, 0);
        break;
    case RequestLocalizationLabel:
        answer_label(client, LocalizationLabel, Iso::LabelBytes);
        break;
    case RequestPoolTransfer: {
        const qint64 size = data.size() >= 5 ? qint64(quint8(data.at(1))) | (qint64(quint8(data.at(2))) << 8)
                                                   | (qint64(quint8(data.at(3))) << 16)
                                                   | (qint64(quint8(data.at(4))) << 24)
                                             : -1;
        const bool room = size > 0 && size <= MaxPoolBytes;
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (RequestPoolTransferResponse << 4), room ? 0 : 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        break;
    }
    case PoolTransfer: {
        // The pool is checked as it is activated, where the standard's answer can name
        // the faulty object.
        client.pool = data.mid(1);
        const int size = client.pool.size();
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (PoolTransferResponse << 4), NoErrors, size, size >> 8, size >> 16, size >> 24, 0xFF,
                    0xFF}));
        break;
    }
    case PoolActivate:
        if (data.size() >= 2 && quint8(data.at(1)) == ActivatePool) {
            activate(client);
        } else {
            remove(client);
            send(client.serverAddress, client.address, ProcessDataPgn,
                 Bytes({reply | (PoolActivateResponse << 4), NoErrors, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        }
        break;
    case PoolDelete: {
        // The client's pool goes from the server's memory and its store.
        const QString stored = stored_pool_path(raw_name(client.name));
        const bool had = !client.pool.isEmpty() || (!stored.isEmpty() && QFile::exists(stored));
        remove(client);
        if (!stored.isEmpty())
            QFile::remove(stored);
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (PoolDeleteResponse << 4), had ? 0 : 1, had ? 0xFF : 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        break;
    }
    default:
        break;
    }
}

void Client_handler::take_value(Client &client, const QByteArray &data)
{
    // Values before the activation are not the pool's yet.
    if (!client.ecu || data.size() < 8)
        return;
    const int element = (quint8(data.at(0)) >> 4) | (quint8(data.at(1)) << 4);
    const quint16 ddi = quint16(quint8(data.at(2)) | (quint8(data.at(3)) << 8));
    // A value of an element the pool lacks still reaches whoever asked for it (the
    // maker's crop sensor numbers its heads so), but the task cannot log it: the task
    // data has no element to name.
    if (!client.ecu->get_element_by_number(element) && !client.unknownElements.contains(element)) {
        client.unknownElements.insert(element);
        qWarning("Task controller: client 0x%02x sent DDI 0x%04x of element %d, which its device description "
                 "does not have; its values are not logged",
                 client.address, ddi, element);
    }
    client.ecu->handle_process_data(data);
    const Implement_control::Process_data *logged = client.ecu->find_process_data(element, ddi);
    if (!logged || !m_server->task_status())
        return;
    qint32 value = 0;
    for (int byte = 3; byte >= 0; --byte)
        value = qint32((quint32(value) << 8) | quint8(data.at(4 + byte)));
    const Iso::Position position = m_stack->manual_position();
    m_server->log_value(*client.ecu, element, ddi, value,
                        logged->trigger_methods & Implement_control::ECU::Trigger_total,
                        m_stack->manual_position_count() > 0 ? &position : nullptr);
}

void Client_handler::measure(Client &client, bool on)
{
    client.measuring = on;
    Implement_control::ECU *ecu = client.ecu;
    if (!ecu)
        return;
    using Implement_control::ECU;
    for (int i = 0; i < ecu->get_num_tc_objects(); ++i) {
        const Implement_control::Device_element *element = ecu->get_element(ecu->tc_info_by_index(i)->object_id);
        if (!element)
            continue;
        for (int child : element->child_object_ids) {
            const Implement_control::Process_data *data = ecu->get_process_data(child);
            if (!data)
                continue;
            // One trigger per value, the one that logs it most evenly. What the section
            // and rate control hear stays measured as it was set up at the activation.
            const quint8 triggers = data->trigger_methods;
            if (!on && IsControlFeedback(data->ddi))
                continue;
            if (triggers & ECU::Trigger_time_interval)
                ecu->set_measurement(ECU::Measurement_time_interval, element->element_number, data->ddi,
                                     on ? MeasurementIntervalMs : 0);
            else if (triggers & ECU::Trigger_distance_interval)
                ecu->set_measurement(ECU::Measurement_distance_interval, element->element_number, data->ddi,
                                     on ? MeasurementDistanceMm : 0);
            else if ((triggers & ECU::Trigger_on_change) && on)
                ecu->set_measurement(ECU::Measurement_change_threshold, element->element_number, data->ddi,
                                     MeasurementChange);
            else
                continue;
            if (on)
                m_server->declare_logged(*ecu, element->element_number, data->ddi);
        }
    }
    // The task begins with the implement's totals as they stand; those it gives only
    // when asked are asked for again as the task goes on, so that the task ends with
    // them as they were at its end.
    if (on)
        request_totals(client, true);
}

void Client_handler::request_totals(Client &client, bool all)
{
    Implement_control::ECU *ecu = client.ecu;
    if (!ecu)
        return;
    using Implement_control::ECU;
    client.totalsAsked = now();
    for (int i = 0; i < ecu->get_num_tc_objects(); ++i) {
        const Implement_control::Device_element *element = ecu->get_element(ecu->tc_info_by_index(i)->object_id);
        for (int child : element ? element->child_object_ids : QVector<int>()) {
            const Implement_control::Process_data *data = ecu->get_process_data(child);
            if (!data || !(data->trigger_methods & ECU::Trigger_total))
                continue;
            const bool measured = data->trigger_methods & (ECU::Trigger_time_interval | ECU::Trigger_distance_interval);
            if (all || !measured)
                ecu->request_value(element->element_number, data->ddi);
        }
    }
}

void Client_handler::adopt(Client &client, Implement_control::ECU *ecu, const QByteArray &rawName)
{
    ecu->setParent(this);
    Iso_manager *stack = m_stack;
    const unsigned int bus = m_bus;
    // A new working set starts with nothing waiting from the one before.
    client.route = std::make_shared<Route>();
    reroute(client);
    const std::shared_ptr<Route> route = client.route;
    ecu->set_transport(
        [stack, bus, route](const QByteArray &data) { return send_routed(stack, bus, *route, data); });
    client.ecu = ecu;
    m_server->connect_device(name_value(rawName));
}

void Client_handler::activate(Client &client)
{
    const QByteArray rawName = raw_name(client.name);
    // A client whose labels matched activates the pool kept for it without a transfer.
    const bool transferred = !client.pool.isEmpty();
    const QByteArray pool = transferred ? client.pool : stored_pool(rawName);
    // A client that transferred a pool anew gives up the one it had.
    if (client.ecu && transferred)
        remove(client);
    Pool_error error;
    // A client that activates again before it was found silent has restarted (its control
    // unit came back): it keeps its pool, and is set up again as at its first activation,
    // for it holds nothing it was told.
    const bool again = client.ecu != nullptr;
    Implement_control::ECU *ecu = again ? client.ecu.data() : parse_pool(pool, rawName, &error);
    if (!client.ecu && !ecu) {
        if (pool.isEmpty())
            error = Pool_error {Pool_error::Unknown_error, Iso::NoObject, Iso::NoObject, QStringLiteral("no pool was transferred")};
        qWarning("Task controller: the device description of client 0x%02x is refused: %s", client.address,
                 qPrintable(error.reason));
        client.pool.clear();
    }
    const quint8 errors = client.ecu || ecu ? NoErrors : PoolHasErrors;
    send(client.serverAddress, client.address, ProcessDataPgn,
         Bytes({DeviceDescriptor | (PoolActivateResponse << 4), errors, error.parent & 0xFF, error.parent >> 8,
                error.object & 0xFF, error.object >> 8, error.pool_errors, 0xFF}));
    if (!ecu)
        return;
    if (again)
        qInfo("Task controller: client 0x%02x activated its device description again", client.address);
    if (transferred && !again) {
        const QString stored = stored_pool_path(rawName);
        QSaveFile file(stored);
        if (!stored.isEmpty()
            // The folder is made on a drive that is there, never the drive itself.
            && !((QDir(QFileInfo(stored).path()).exists() || QDir().mkdir(QFileInfo(stored).path()))
                 && file.open(QIODevice::WriteOnly) && file.write(pool) == pool.size() && file.commit()))
            qWarning("Task controller: the device description of client 0x%02x cannot be kept in %s",
                     client.address, qPrintable(stored));
    }
    if (!again) {
        adopt(client, ecu, rawName);
        client.activePool = pool;
    }
    // Kept now: a later activation without a transfer is the same pool's.
    client.pool.clear();
    emit m_server->implement_manager()->working_set_activated(ecu);
    // Connected anew after it was closed for its silence, at its address or another: served
    // again. What another NAME closed at this address stays told until that NAME is heard.
    const auto closed = m_closed.constFind(client.name);
    if (closed != m_closed.constEnd()) {
        const QString implement = closed->implement;
        forget_closed(client.name);
        emit m_server->implement_manager()->working_set_unreached(name_value(rawName), implement, false);
    }
    set_up(client, ecu);
}

void Client_handler::set_up(Client &client, Implement_control::ECU *ecu)
{
    using Implement_control::ECU;
    for (int i = 0; i < ecu->get_num_tc_objects(); ++i) {
        const Implement_control::Device_element *element = ecu->get_element(ecu->tc_info_by_index(i)->object_id);
        for (int child : element ? element->child_object_ids : QVector<int>()) {
            const Implement_control::Process_data *data = ecu->get_process_data(child);
            if (!data || !IsControlFeedback(data->ddi))
                continue;
            if (data->trigger_methods & ECU::Trigger_on_change)
                ecu->set_measurement(ECU::Measurement_change_threshold, element->element_number, data->ddi,
                                     MeasurementChange);
            else if (data->trigger_methods & ECU::Trigger_time_interval)
                ecu->set_measurement(ECU::Measurement_time_interval, element->element_number, data->ddi,
                                     MeasurementIntervalMs);
        }
    }
    if (m_server->task_status())
        measure(client, true);
}

bool Client_handler::take_back(Client &client, quint8 command)
{
    // Only the NAME that was closed carries on, wherever it is now: whatever else holds
    // its old address is another implement.
    const auto closed = m_closed.constFind(client.name);
    if (closed == m_closed.constEnd())
        return false;
    // A client that asks for the version or for labels starts again of its own accord, as
    // one does that took the task controller as gone: it connects anew.
    if (command == TechnicalCapabilities || command == DeviceDescriptor)
        return false;
    const Closed taken = closed.value();
    forget_closed(client.name);
    const QByteArray rawName = taken.rawName;
    Implement_control::ECU *ecu = parse_pool(taken.pool, rawName);
    if (!ecu)
        return false;
    qWarning("Task controller: client 0x%02x is heard again after its silence; the device description it "
             "activated is active again",
             client.address);
    adopt(client, ecu, rawName);
    client.activePool = taken.pool;
    emit m_server->implement_manager()->working_set_activated(ecu);
    emit m_server->implement_manager()->working_set_unreached(name_value(rawName), taken.implement, false);
    set_up(client, ecu);
    return true;
}

void Client_handler::forget_closed(quint64 name)
{
    m_closed.remove(name);
    m_closedOrder.removeAll(name);
}

quint64 Client_handler::name_value(const QByteArray &rawName)
{
    quint64 name = 0;
    for (char byte : rawName)
        name = (name << 8) | quint8(byte);
    return name;
}

QString Client_handler::implement_name(const Implement_control::ECU &ecu, quint8 address)
{
    for (int i = 0; i < ecu.get_num_tc_objects(); ++i) {
        const Implement_control::TC_obj_info *info = ecu.tc_info_by_index(i);
        const Implement_control::Device *device =
            info && info->object_type == Implement_control::Device_object ? ecu.get_device(info->object_id) : nullptr;
        if (device && !device->designator.trimmed().isEmpty())
            return QStringLiteral("%1 (client 0x%2)").arg(device->designator.trimmed()).arg(address, 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("client 0x%1").arg(address, 2, 16, QLatin1Char('0'));
}

void Client_handler::remove(Client &client)
{
    Implement_control::ECU *ecu = client.ecu;
    client.ecu = nullptr;
    client.pool.clear();
    client.measuring = false;
    client.unknownElements.clear();
    {
        // What waited was the closed working set's.
        QMutexLocker locker(&client.route->mutex);
        client.route->waiting.clear();
        client.route->recent.clear();
    }
    if (!ecu)
        return;
    ecu->invalidate();
    m_server->disconnect_device(name_value(ecu->get_iso_name()));
    emit m_server->implement_manager()->working_set_deleted(ecu);
    ecu->deleteLater();
}

void Client_handler::check_timeouts()
{
    // A check that comes late found the handler's thread held up (a busy machine, a slow
    // disk): what the clients sent meanwhile still waits to be read, so only the time of
    // about one check is counted as listened; a client silent while the handler listens
    // is deleted all the same, only later.
    const qint64 at = now();
    const qint64 listened = qBound<qint64>(0, at - m_lastCheck, 2 * CheckPeriodMs);
    m_lastCheck = at;
    const bool running = m_server->task_status();
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        // Heard since the last check: silent only since then.
        it->silence = qMin(it->silence + listened, at - it->heard);
        if (it->silence > m_stack->tc_client_timeout_ms()) {
            QString implement;
            QByteArray rawName;
            if (it->ecu) {
                qWarning("Task controller: client 0x%02x fell silent for %lld ms; its working set is closed, what it "
                         "logged stays in the task",
                         it->address, static_cast<long long>(it->silence));
                implement = implement_name(*it->ecu, it->address);
                rawName = it->ecu->get_iso_name();
                // Kept to take it back should it carry on as connected once heard again.
                forget_closed(it.key());
                if (m_closedOrder.size() >= MaxClosed)
                    m_closed.remove(m_closedOrder.takeFirst());
                m_closed.insert(it.key(), Closed {rawName, it->activePool, implement});
                m_closedOrder.append(it.key());
            }
            remove(*it);
            // Its last commands may still be carried out (every section open): the operator
            // is told at once, for nothing commands it now.
            if (!rawName.isEmpty())
                emit m_server->implement_manager()->working_set_unreached(name_value(rawName), implement, true);
            it = m_clients.erase(it);
        } else {
            if (it->ecu && it->measuring != running)
                measure(*it, running);
            else if (it->ecu && running && it->totalsAsked >= 0 && at - it->totalsAsked >= MeasurementIntervalMs)
                request_totals(*it, false);
            ++it;
        }
    }
    if (m_clients.isEmpty())
        m_timeoutTimer->stop();
}

Implement_control::ECU *Client_handler::parse_pool(const QByteArray &pool, const QByteArray &rawName)
{
    return parse_pool(pool, rawName, nullptr);
}

Implement_control::ECU *Client_handler::parse_pool(const QByteArray &pool, const QByteArray &rawName,
                                                   Pool_error *error)
{
    Pool_error failure;
    const auto fail = [&](quint8 code, int object, int parent, const QString &reason) {
        failure.pool_errors = code;
        failure.object = quint16(object);
        failure.parent = quint16(parent);
        failure.reason = reason;
        if (error)
            *error = failure;
        return nullptr;
    };
    QVector<Parsed_object> objects;
    QMap<int, int> byId;
    if (!ReadObjects(pool, objects, byId, failure)) {
        if (error)
            *error = failure;
        return nullptr;
    }
    // One device object first, as ISO 11783-10 orders a pool.
    if (objects.isEmpty() || objects.first().kind != "DVC")
        return fail(Pool_error::Unknown_error, objects.isEmpty() ? Iso::NoObject : objects.first().id, Iso::NoObject,
                    QStringLiteral("the pool does not begin with its device object"));
    const auto kindOf = [&](int id) { return byId.contains(id) ? objects.at(byId.value(id)).kind : QByteArray(); };
    for (const Parsed_object &object : objects) {
        if (object.kind == "DVC" && object.id != objects.first().id)
            return fail(Pool_error::Unknown_error, object.id, Iso::NoObject,
                        QStringLiteral("object %1 is a second device object").arg(object.id));
        if (object.kind == "DET") {
            const QByteArray parent = kindOf(object.parent);
            if (parent != "DVC" && parent != "DET")
                return fail(Pool_error::Unknown_reference, object.id, object.parent,
                            QStringLiteral("element %1 names the missing parent %2").arg(object.id).arg(object.parent));
            for (int child : object.children) {
                const QByteArray kind = kindOf(child);
                if (kind != "DPD" && kind != "DPT" && kind != "DET")
                    return fail(Pool_error::Unknown_reference, object.id, object.parent,
                                QStringLiteral("element %1 lists the missing object %2").arg(object.id).arg(child));
            }
        }
        if ((object.kind == "DPD" || object.kind == "DPT") && object.presentation != Iso::NoObject
            && kindOf(object.presentation) != "DVP")
            return fail(Pool_error::Unknown_reference, object.id, Iso::NoObject,
                        QStringLiteral("object %1 names the missing value presentation %2")
                            .arg(object.id)
                            .arg(object.presentation));
    }

    auto *ecu = new Implement_control::ECU(rawName);
    for (const Parsed_object &object : objects) {
        if (object.kind == "DVC")
            ecu->add_device(object.id, object.designator);
        else if (object.kind == "DET")
            ecu->add_element(object.id, object.type, object.designator, object.number, object.parent);
    }
    // The process data and properties join the elements that list them, in their order.
    for (const Parsed_object &element : objects) {
        if (element.kind != "DET")
            continue;
        for (int child : element.children) {
            const Parsed_object &object = objects.at(byId.value(child));
            if (object.kind == "DPD")
                ecu->add_process_data(object.id, element.id, object.ddi, object.triggers, object.designator);
            else if (object.kind == "DPT")
                ecu->add_property(object.id, element.id, object.ddi, object.value, object.designator);
        }
    }
    if (error)
        *error = Pool_error();
    return ecu;
}

bool Client_handler::describe_device(const QByteArray &pool, ::TC::Task_data::Elements::Client::Device &device)
{
    using namespace ::TC::Task_data::Elements::Client;
    QVector<Parsed_object> objects;
    QMap<int, int> byId;
    Pool_error failure;
    if (!device.valid() || !ReadObjects(pool, objects, byId, failure) || objects.isEmpty()
        || objects.first().kind != "DVC")
        return false;
    // The names are kept as the implement gives them: the task data's writer cuts what
    // is longer than the file takes, a character never in two, and says so.
    const Parsed_object &own = objects.first();
    device.designator().set(own.designator, true);
    device.software_version().set(own.version, !own.version.isEmpty());
    device.serial_number().set(own.serial, !own.serial.isEmpty());
    const auto kindOf = [&](int id) { return byId.contains(id) ? objects.at(byId.value(id)).kind : QByteArray(); };
    // In the order task data lists a device's parts: elements, process data, properties,
    // value presentations.
    for (const Parsed_object &object : qAsConst(objects)) {
        if (object.kind != "DET")
            continue;
        Device_element element(quint16(object.id), quint8(object.type), object.designator, quint16(object.number),
                               quint16(object.parent));
        device.add_element(element);
        for (int child : object.children) {
            if (kindOf(child) == "DPD" || kindOf(child) == "DPT")
                element.add_object_reference(quint16(child));
        }
    }
    for (const Parsed_object &object : qAsConst(objects)) {
        if (object.kind != "DPD")
            continue;
        Device_process_data data = device.create_process_data(true);
        data.object_id().set(quint16(object.id), true);
        data.ddi().set(object.ddi, true);
        data.property().set(object.properties, true);
        data.trigger_methods().set(object.triggers, true);
        data.designator().set(object.designator, !object.designator.isEmpty());
        data.value_presentation_object_id().set(quint16(object.presentation), kindOf(object.presentation) == "DVP");
    }
    for (const Parsed_object &object : qAsConst(objects)) {
        if (object.kind != "DPT")
            continue;
        Device_property property = device.create_properties(true);
        property.object_id().set(quint16(object.id), true);
        property.ddi().set(object.ddi, true);
        property.value().set(object.value, true);
        property.designator().set(object.designator, !object.designator.isEmpty());
        property.value_presentation_object_id().set(quint16(object.presentation),
                                                    kindOf(object.presentation) == "DVP");
    }
    for (const Parsed_object &object : qAsConst(objects)) {
        if (object.kind != "DVP")
            continue;
        Device_value_presentation presentation = device.create_value_presentations(true);
        presentation.object_id().set(quint16(object.id), true);
        presentation.offset().set(object.value, true);
        presentation.scale().set(ScaleOf(object.scale), true);
        presentation.number_of_decimals().set(object.decimals, true);
        presentation.unit_designator().set(object.designator, !object.designator.isEmpty());
    }
    return true;
}

QByteArray Client_handler::pool_labels(const QByteArray &pool)
{
    // The device object's structure and localisation labels, in that order.
    Pool_reader reader(pool);
    if (reader.take(3) != "DVC")
        return QByteArray();
    reader.number(2);
    reader.text();
    reader.text();
    reader.take(8);
    reader.text();
    const QByteArray labels = reader.take(2 * Iso::LabelBytes);
    return reader.ok() ? labels : QByteArray();
}

} // namespace Isoman::TC
