#include "Isoman_tc_clients.h"

#include "ECU.h"
#include "Iso_manager.h"
#include "Isoman_tc_server.h"

#include <QTimer>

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
constexpr quint8 ActivatePool = 0xFF;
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
    int type = 0;
    QString designator;
    int number = 0;
    int parent = 0;
    QVector<int> children;
    quint16 ddi = 0;
    quint8 triggers = 0;
    qint32 value = 0;
};

} // namespace

Client_handler::Client_handler(Iso_manager *stack, Server *server, unsigned int bus)
    : m_stack(stack)
    , m_server(server)
    , m_bus(bus)
    , m_timeoutTimer(new QTimer(this))
{
    m_stack->register_pgn(bus, ProcessDataPgn, false);
    connect(m_stack, &Iso_manager::message_event, this, &Client_handler::on_message);
    connect(m_stack, &Iso_manager::transport_message_event, this, &Client_handler::on_transported);
    connect(m_timeoutTimer, &QTimer::timeout, this, &Client_handler::check_timeouts);
    m_timeoutTimer->start(CheckPeriodMs);
}

// The pools still active end with the stack, whose owner deletes them first.
Client_handler::~Client_handler() = default;

bool Client_handler::send(quint8 source, quint8 destination, quint32 pgn, const QByteArray &data)
{
    Iso::Message message;
    message.source = source;
    message.destination = destination;
    message.priority = pgn == ProcessDataPgn ? 5 : 7;
    message.pgn = pgn;
    message.set_data(data.constData(), 8);
    return m_stack->write_message(m_bus, message);
}

Client_handler::Client &Client_handler::heard(quint8 source, quint8 destination)
{
    Client &client = m_clients[source];
    client.address = source;
    if (destination != Iso::GlobalAddress)
        client.serverAddress = destination;
    client.heard.start();
    return client;
}

void Client_handler::on_message(unsigned int bus, Iso::Message &message)
{
    if (bus != m_bus || message.source >= Iso::NullAddress || message.pgn != ProcessDataPgn)
        return;
    on_process_data(heard(message.source, message.destination),
                    QByteArray(reinterpret_cast<const char *>(message.data), message.length));
}

void Client_handler::on_transported(unsigned int bus, quint8 source, quint8 destination, quint32 pgn,
                                    const QByteArray &data)
{
    if (bus != m_bus || source >= Iso::NullAddress || pgn != ProcessDataPgn)
        return;
    on_process_data(heard(source, destination), data);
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

void Client_handler::on_process_data(Client &client, const QByteArray &data)
{
    if (data.isEmpty())
        return;
    const quint8 command = quint8(data.at(0)) & 0x0F;
    const quint8 sub = quint8(data.at(0)) >> 4;
    const quint8 reply = quint8(DeviceDescriptor);
    if (command == Value) {
        if (client.ecu)
            client.ecu->handle_process_data(data);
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
        // No pool of the client is stored: the label is unknown.
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (StructureLabel << 4), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        break;
    case RequestLocalizationLabel:
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (LocalizationLabel << 4), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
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
        client.pool = data.mid(1);
        std::unique_ptr<Implement_control::ECU> check(parse_pool(client.pool, QByteArray(8, '\0')));
        const int size = client.pool.size();
        send(client.serverAddress, client.address, ProcessDataPgn,
             Bytes({reply | (PoolTransferResponse << 4), check ? 0 : 1, size, size >> 8, size >> 16, size >> 24,
                    0xFF, 0xFF}));
        if (!check)
            client.pool.clear();
        break;
    }
    case PoolActivate:
        if (data.size() >= 2 && quint8(data.at(1)) == ActivatePool)
            activate(client);
        else
            remove(client);
        break;
    default:
        break;
    }
}

void Client_handler::activate(Client &client)
{
    QByteArray rawName;
    const quint64 value = m_stack->control_functions(m_bus).value(client.address);
    // The integer form has the first transmitted byte most significant.
    for (int shift = 0; shift < 64; shift += 8)
        rawName.append(char((value >> shift) & 0xFF));
    Implement_control::ECU *ecu = client.ecu ? nullptr : parse_pool(client.pool, rawName);
    const quint8 error = client.ecu || ecu ? 0 : 1;
    send(client.serverAddress, client.address, ProcessDataPgn,
         Bytes({DeviceDescriptor | (PoolActivateResponse << 4), error, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    if (!ecu)
        return;
    ecu->setParent(this);
    Iso_manager *stack = m_stack;
    const unsigned int bus = m_bus;
    const quint8 server = client.serverAddress;
    const quint8 address = client.address;
    ecu->set_transport([stack, bus, server, address](const QByteArray &data) {
        Iso::Message message;
        message.source = server;
        message.destination = address;
        message.priority = 5;
        message.pgn = ProcessDataPgn;
        message.set_data(data.constData(), data.size());
        return stack->write_message(bus, message);
    });
    client.ecu = ecu;
    quint64 name = 0;
    for (char byte : rawName)
        name = (name << 8) | quint8(byte);
    m_server->connect_device(name);
    emit m_server->implement_manager()->working_set_activated(ecu);
}

void Client_handler::remove(Client &client)
{
    Implement_control::ECU *ecu = client.ecu;
    client.ecu = nullptr;
    client.pool.clear();
    if (!ecu)
        return;
    ecu->invalidate();
    quint64 name = 0;
    for (char byte : ecu->get_iso_name())
        name = (name << 8) | quint8(byte);
    m_server->disconnect_device(name);
    emit m_server->implement_manager()->working_set_deleted(ecu);
    ecu->deleteLater();
}

void Client_handler::check_timeouts()
{
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (it->heard.isValid() && it->heard.elapsed() > m_stack->tc_client_timeout_ms()) {
            remove(*it);
            it = m_clients.erase(it);
        } else {
            ++it;
        }
    }
}

Implement_control::ECU *Client_handler::parse_pool(const QByteArray &pool, const QByteArray &rawName)
{
    Pool_reader reader(pool);
    QVector<Parsed_object> objects;
    while (!reader.at_end()) {
        Parsed_object object;
        object.kind = reader.take(3);
        object.id = int(reader.number(2));
        if (object.kind == "DVC") {
            object.designator = reader.text();
            reader.text();   // software version
            reader.take(8);  // working-set master NAME
            reader.text();   // serial number
            reader.take(7);  // structure label
            reader.take(7);  // localisation label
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
            reader.number(1);  // properties
            object.triggers = quint8(reader.number(1));
            object.designator = reader.text();
            reader.number(2);  // presentation
        } else if (object.kind == "DPT") {
            object.ddi = quint16(reader.number(2));
            object.value = qint32(reader.number(4));
            object.designator = reader.text();
            reader.number(2);  // presentation
        } else if (object.kind == "DVP") {
            reader.take(4 + 4 + 1);  // offset, scale, decimals
            reader.text();
        } else {
            return nullptr;
        }
        if (!reader.ok())
            return nullptr;
        objects.append(object);
    }
    // One device object first, as ISO 11783-10 orders a pool.
    if (objects.isEmpty() || objects.first().kind != "DVC")
        return nullptr;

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
            for (const Parsed_object &object : objects) {
                if (object.id != child)
                    continue;
                if (object.kind == "DPD")
                    ecu->add_process_data(object.id, element.id, object.ddi, object.triggers, object.designator);
                else if (object.kind == "DPT")
                    ecu->add_property(object.id, element.id, object.ddi, object.value, object.designator);
            }
        }
    }
    return ecu;
}

} // namespace Isoman::TC
