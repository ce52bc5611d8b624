// What implements send the console's task controller and virtual terminal over the ISO bus,
// as the stack receives them: process data, the device description and the object pool
// sent by the transport protocol, the terminal's commands. One client at address 0x81
// sends the frames of the input to the task controller, the terminal or everyone; after
// them it asks the task controller for its address claim, and its answer shows that every
// frame before it was taken.
//
// Read-back: the stack keeps its two servers' addresses and answers after every input.
//
// Input: frames of 11 bytes: a PGN chosen from the table below, the destination (0 the
// task controller, 1 the terminal, else everyone), a length of up to 8 and 8 data bytes.

#include "FuzzSupport.h"
#include "Iso_manager.h"
#include "Iso_vt_interface.h"
#include "JIN_name.h"
#include "VtPoolSample.h"
#include "Virtual_bus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;
using Corlix::Can::Frame;

const QString BusName = QStringLiteral("fuzz-iso");
constexpr quint8 Client = 0x81;
constexpr quint32 Pgns[] = {0xCB00, 0xE700, 0xEC00, 0xEB00, 0xC800, 0xC700, 0xFE0D, 0xFE0C, 0xEA00, 0xEE00};
constexpr quint32 AddressClaim = 0xEE00;
constexpr quint32 Request = 0xEA00;
constexpr quint32 TpConnection = 0xEC00;
constexpr quint32 EtpConnection = 0xC800;
constexpr int FunctionTaskController = 130;
constexpr int FunctionVirtualTerminal = 29;

// The client's side of the bus: the servers' addresses from their claims, and the claim
// answers it waits for.
class TClient : public Corlix::Can::Endpoint
{
public:
    void Receive(const Frame &frame) override
    {
        if (frame.pgn() != AddressClaim || frame.dlc != 8)
            return;
        quint64 value = 0;
        for (int byte = 7; byte >= 0; --byte)
            value = (value << 8) | frame.data[byte];
        const int function = int((value >> 40) & 0xFF);
        if (function == FunctionTaskController)
            taskController = frame.source();
        else if (function == FunctionVirtualTerminal)
            terminal = frame.source();
        ++claims;
        lastClaim.restart();
    }
    int taskController = -1;
    int terminal = -1;
    int claims = 0;
    QElapsedTimer lastClaim;
};

Iso_manager *Stack = nullptr;
TClient *Peer = nullptr;

void Send(quint32 pgn, quint8 destination, const QByteArray &bytes)
{
    const QByteArray data = bytes.left(8);
    Corlix::Can::VirtualBus::Get(BusName).Send(
        Peer, Frame::make(6, pgn, destination, Client, reinterpret_cast<const quint8 *>(data.constData()),
                          quint8(data.size())));
}

QByteArray Frame12(int pgnIndex, int destination, const QByteArray &data)
{
    return QByteArray(1, char(pgnIndex)) + QByteArray(1, char(destination)) + QByteArray(1, char(data.size())) +
           data.leftJustified(8, char(0xFF));
}

QByteArray Little(quint32 value, int bytes)
{
    QByteArray out;
    for (int byte = 0; byte < bytes; ++byte)
        out.append(char((value >> (8 * byte)) & 0xFF));
    return out;
}

// A message to one server as the transport protocol carries it: the request to send,
// then the data frames (the server's clear-to-send is not waited for: it answers at once).
QByteArray Transported(quint32 pgn, int destination, const QByteArray &message)
{
    const int packets = (message.size() + 6) / 7;
    QByteArray frames =
        Frame12(2, destination, QByteArray(1, '\x10') + Little(quint32(message.size()), 2) +
                                    QByteArray(1, char(packets)) + QByteArray(1, '\xff') + Little(pgn, 3));
    for (int packet = 0; packet < packets; ++packet)
        frames += Frame12(3, destination, QByteArray(1, char(packet + 1)) + message.mid(7 * packet, 7));
    return frames;
}

std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray master = Frame12(6, 2, QByteArray::fromHex("01FFFFFFFFFFFFFF"));
    // A device of one element, its description asked for, sent and activated.
    QByteArray device("DVC");
    device += Little(0, 2) + "\x07Sprayer" + "\x03" "1.0" + QByteArray(8, '\xff') + "\x03SN1" +
              QByteArray(7, '\x01') + QByteArray(7, '\xff');
    device += "DET" + Little(1, 2) + "\x01" + "\x06" "Device" + Little(0, 2) + Little(0, 2) + Little(0, 2);
    const QByteArray tc = master + Frame12(0, 0, QByteArray::fromHex("00FFFFFFFFFFFFFF")) +
                          Frame12(0, 0, QByteArray::fromHex("01FFFFFFFFFFFFFF")) +
                          Frame12(0, 0, QByteArray::fromHex("41") + Little(quint32(device.size()), 4)) +
                          Transported(0xCB00, 0, QByteArray(1, '\x61') + device) +
                          Frame12(0, 0, QByteArray::fromHex("81FFFFFFFFFFFFFF")) +
                          Frame12(0, 0, QByteArray::fromHex("0310000000040000"));
    // The terminal asked for memory, sent the sample pool and told it has ended.
    const QByteArray pool = VtPoolSample::Pool().left(1700);
    const QByteArray vt = master + Frame12(1, 1, QByteArray::fromHex("C0FF") + Little(quint32(pool.size()), 4)) +
                          Transported(0xE700, 1, QByteArray(1, '\x11') + pool) +
                          Frame12(1, 1, QByteArray::fromHex("12FFFFFFFFFFFFFF"));
    return {tc, vt, master};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);
    Peer = new TClient;
    Corlix::Can::VirtualBus::Get(BusName).Attach(Peer);
    Stack = new Iso_manager;
    Stack->add_bus(BusName.toLatin1().constData(), true, false, true, false, false);
    Stack->start();
    const QString taskData = PrivateFolder() + QStringLiteral("/TASKDATA.XML");
    WriteFile(taskData, "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\"/>\n");
    Stack->tcsrv().create_taskdata(taskData.toUtf8());
    Stack->tcsrv().start();
    Stack->tcsrv().start_manager();
    Stack->start_vt_server(0, nullptr);
    // The terminal claims its address once it is told to talk, as the console tells it.
    Stack->get_vt_interface()->set_comms_options(true, 0, 0);
    // The client claims its address; the servers' claims settle.
    Send(AddressClaim, 0xFF, JIN_name::NAME(0, 0, 2, 0, 0, 0, 111, 42, true).bytes());
    while (Peer->taskController < 0 || Peer->terminal < 0 || !Peer->lastClaim.isValid() ||
           Peer->lastClaim.elapsed() <= 2 * Iso_manager::ClaimSettleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const quint8 taskController = quint8(Peer->taskController);
    const quint8 terminal = quint8(Peer->terminal);
    // Nothing of the last input's transport sessions is left over.
    for (quint8 server : {taskController, terminal}) {
        Send(TpConnection, server, QByteArray::fromHex("FF00FFFFFF") + Little(0xCB00, 3));
        Send(EtpConnection, server, QByteArray::fromHex("FF00FFFFFF") + Little(0xE700, 3));
    }
    for (size_t at = 0; at + 3 <= size; at += 11) {
        const quint32 pgn = Pgns[data[at] % (sizeof Pgns / sizeof Pgns[0])];
        const quint8 destination = data[at + 1] == 0 ? taskController : data[at + 1] == 1 ? terminal : 0xFF;
        const int length = std::min<int>(data[at + 2] % 9, int(size - at - 3));
        Send(pgn, destination, QByteArray(reinterpret_cast<const char *>(data + at + 3), length));
    }
    const int before = Peer->claims;
    Send(Request, taskController, Little(AddressClaim, 3));
    while (Peer->claims == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (Peer->taskController != taskController || Peer->terminal != terminal)
        ReadBackFailed("a server moved to another address");
    // Every message went to the client, which still answers.
    if (size >= 3)
        Taken();
    return 0;
}
