// Frames from the bus taken by the console's single-frame links as the stack hands them
// over: the seeder link with the replies and application lists of its masters, the
// section/rate link and the hard-key link with the frames of their peers, each with two
// peers known and a byte port for the first one, between the calls their users make
// (discovery, the master's selection and claim, the link's poll). Each input gets links
// of its own, started on bus 0 without a stack: no frame leaves, every frame comes in.
//
// Read-back: whatever a port's peer sent comes out of the port as it was sent, and a
// discovery lists no peer that the link does not know.
//
// Input: records of 11 bytes, the last one filled up with 0xFF: the link and what its
// user does first, the sender, the length and PGN, the 8 data bytes.

#include "FuzzSupport.h"
#include "Iso_message.h"
#include "JIN_name.h"
#include "TJIN_Client.h"
#include "TKovrim_JIN_Client.h"
#include "TMMI_JIN_Client.h"
#include "TPort.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace FuzzSupport;

constexpr size_t RecordSize = 11;
constexpr unsigned int Bus = 0;
constexpr quint8 PeerAddresses[2] = {0x21, 0x22};
constexpr quint8 StrangerAddress = 0x55;
// The registrations of a link without stack.
constexpr Iso::name_reg_id_t NoRegistration = -1;

// Two peers of each kind, as their address claims name them.
JIN_name::NAME PeerName(int link, int peer)
{
    switch (link) {
    case 0:
        return JIN_name::NAME(2, 0, 6, 132, 0, 0, 231, quint32(0x1234 + peer), true);
    case 1:
        return JIN_name::NAME(2, 0, 6, 128, 0, 0, 231, quint32(40 + peer), true);
    default:
        return JIN_name::NAME(0, 0, 0, 135, 0, 0, 294, quint32(7 + peer), false);
    }
}

struct SRecord
{
    int link;
    int action;
    quint8 source;
    int length;
    bool ownPGN;
    char data[8];
};

SRecord Decode(const uint8_t *bytes)
{
    SRecord record {};
    record.link = bytes[0] % 3;
    record.action = (bytes[0] / 3) % 8;
    switch (bytes[1] & 3) {
    case 0:
    case 1:
        record.source = PeerAddresses[bytes[1] & 1];
        break;
    case 2:
        record.source = StrangerAddress;
        break;
    default:
        record.source = bytes[1];
        break;
    }
    record.length = (bytes[2] & 0x0F) % 10;
    record.ownPGN = (bytes[2] & 0x80) == 0;
    std::memcpy(record.data, bytes + 3, 8);
    return record;
}

Iso::Message MessageOf(const SRecord &record, quint32 pgn, quint8 destination)
{
    Iso::Message message;
    message.source = record.source;
    message.destination = destination;
    message.pgn = record.ownPGN ? pgn : pgn ^ 0x100;
    message.set_data(record.data, record.length);
    return message;
}

// The seeder link and what its user does.
class TSeederSide
{
public:
    TSeederSide()
    {
        m_link.Start(Bus);
        for (int peer = 0; peer < 2; ++peer) {
            JIN_name::NAME name = PeerName(0, peer);
            m_link.handle_remote_name_event(NoRegistration, Bus, name, PeerAddresses[peer]);
        }
    }

    void Run(const SRecord &record)
    {
        const QString master = TKovrim_JIN_Client::NameText(PeerName(0, record.source & 1).value());
        switch (record.action) {
        case 1:
            m_link.StartDiscovery(3);
            break;
        case 2:
            m_link.SetMasterName(master);
            break;
        case 3:
            m_link.SetMasterState(record.data[0] & 1);
            break;
        case 4:
            m_link.OnPollTimer();
            break;
        case 5:
            for (const QString &name : m_link.FinishDiscovery(3))
                Touch(name);
            break;
        case 6:
            m_link.OnDiscoveryModeTimeoutTimer();
            break;
        case 7:
            Touch(m_link.GetMasterVersion(master));
            break;
        default:
            break;
        }
        Iso::Message message = MessageOf(record, 0xEF00, m_link.GetAddress());
        m_link.handle_message(Bus, message);
    }

private:
    TKovrim_JIN_Client m_link;
};

// A section/rate or hard-key link with its port for the first peer.
class TPortSide
{
public:
    TPortSide(int link, int kind, quint32 pgn, TFrameLinkClient *client)
        : m_linkIndex(link), m_kind(kind), m_pgn(pgn), m_link(client)
    {
        m_link->Start(Bus);
        for (int peer = 0; peer < 2; ++peer) {
            JIN_name::NAME name = PeerName(link, peer);
            m_link->handle_remote_name_event(NoRegistration, Bus, name, PeerAddresses[peer]);
        }
        OpenPort();
    }
    ~TPortSide() { delete m_port; }
    TPortSide(const TPortSide &) = delete;
    TPortSide &operator=(const TPortSide &) = delete;

    void Run(const SRecord &record)
    {
        switch (record.action) {
        case 1:
            m_link->StartDiscovery(m_kind);
            break;
        case 2:
            for (const QString &name : m_link->FinishDiscovery(m_kind)) {
                if (name != PeerText(0) && name != PeerText(1))
                    ReadBackFailed("a discovered peer the link does not know");
            }
            break;
        case 3:
            delete m_port;
            m_port = nullptr;
            break;
        case 4:
            if (!m_port)
                OpenPort();
            break;
        case 5:
            Touch(double(m_link->SendToECU(PeerText(0), record.data, record.length)));
            break;
        default:
            break;
        }
        Iso::Message message = MessageOf(record, m_pgn, 0xFF);
        m_link->handle_message(Bus, message);
        if (!m_port)
            return;
        char received[16];
        const int read = m_port->Read(received, sizeof received);
        const bool fromPort = record.ownPGN && record.source == PeerAddresses[0];
        const QByteArray expected = fromPort ? QByteArray(record.data, std::min(record.length, 8)) : QByteArray();
        if (QByteArray(received, std::max(read, 0)) != expected)
            ReadBackFailed("the port does not give the peer's frame as it was sent");
    }

private:
    QString PeerText(int peer) const { return TFrameLinkClient::NameText(PeerName(m_linkIndex, peer).value()); }
    void OpenPort() { m_port = m_link->CreatePort(PeerText(0), nullptr); }

    const int m_linkIndex;
    const int m_kind;
    const quint32 m_pgn;
    TFrameLinkClient *const m_link;
    TPort *m_port = nullptr;
};

QByteArray Record(int link, int action, int sender, int length, const std::vector<int> &data)
{
    QByteArray record;
    record.append(char(link + 3 * action));
    record.append(char(sender));
    record.append(char(length));
    for (int i = 0; i < 8; ++i)
        record.append(char(i < int(data.size()) ? data[size_t(i)] : 0xFF));
    return record;
}

// A master identified, selected and listing one application; an ECU answering the
// alive request; a box at rest and with F1 down, while discovering.
std::vector<QByteArray> Seeds(const QString &)
{
    QByteArray seeder = Record(0, 0, 0, 8, {3, 77, 0, 0});
    seeder += Record(0, 2, 0, 8, {4, 1, 0, 0, 1, 2, 3, 4});
    seeder += Record(0, 0, 0, 8, {8, 1, 3, 0xFF, 'V', '1', '.', '2'});
    seeder += Record(0, 0, 0, 8, {8, 2, 0xFF, 0xFF, '.', '3', 0, 0});
    seeder += Record(0, 1, 0, 7, {0x7E, 0x53});
    seeder += Record(0, 0, 0, 8, {0xA0, 0x00, 0x86, 0x00, 0x0C, 0x20, 0xFF, 0xFF});
    seeder += Record(0, 5, 0, 7, {0x7E, 0x46});
    seeder += Record(0, 4, 1, 8, {5, 1, 0, 0});
    QByteArray ecus = Record(1, 1, 0, 8, {0xA1, 0x1E, 0x01, 0x00});
    ecus += Record(1, 0, 1, 8, {0xA1, 0x1E, 0x01, 0x00});
    ecus += Record(1, 2, 0, 3, {1, 2, 3});
    QByteArray boxes = Record(2, 1, 0, 8, {0, 0, 0, 0, 0, 0, 0, 0});
    boxes += Record(2, 0, 0, 8, {0, 12, 0, 1, 0, 0, 0, 0});
    boxes += Record(2, 2, 1, 2, {0xFF, 0x35});
    return {seeder, ecus, boxes, seeder + ecus + boxes};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    // The links warn of every refused send: with no stack, all of them.
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    TSeederSide seeder;
    TJIN_Client ecuLink;
    TMMI_JIN_Client boxLink;
    TPortSide ecus(1, TJIN_Client::EcuKind, TJIN_Client::ReceivePGN, &ecuLink);
    TPortSide boxes(2, TMMI_JIN_Client::MMIDeviceKind, TMMI_JIN_Client::ReceivePGN, &boxLink);
    for (size_t offset = 0; offset < size; offset += RecordSize) {
        uint8_t bytes[RecordSize];
        std::memset(bytes, 0xFF, sizeof bytes);
        std::memcpy(bytes, data + offset, std::min(RecordSize, size - offset));
        const SRecord record = Decode(bytes);
        if (record.link == 0)
            seeder.Run(record);
        else
            (record.link == 1 ? ecus : boxes).Run(record);
    }
    // Whole records alone: the last one came whole too.
    if (size % RecordSize == 0)
        Taken();
    // The ports' announcements go with the ports.
    QCoreApplication::removePostedEvents(nullptr);
    return 0;
}
