// Records of another process on a socket-carried CAN bus, one frame per 16 bytes, taken
// as the console's stack takes them: with a claimed local NAME, a remote pattern and the
// section/rate link's PGN registered, so that claims, requests and link frames all run.

#include "FuzzSupport.h"
#include "Iso_manager.h"
#include "Socket_bus_link.h"
#include "Virtual_bus.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdint>
#include <vector>

namespace {

using Corlix::Can::Frame;
using Corlix::Can::Socket_bus_link;

const QString BusName = QStringLiteral("fuzz-can");

class TPeer : public Corlix::Can::Endpoint
{
public:
    void Receive(const Frame &frame) override { FuzzSupport::Touch(double(frame.id + frame.dlc)); }
};

Iso_manager *Stack = nullptr;
TPeer *Peer = nullptr;

QByteArray Datagram(const Frame &frame)
{
    unsigned char bytes[16];
    Socket_bus_link::Encode(frame, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), 16);
}

// What the console itself puts on the bus: its address claim, the request for claims,
// the alive request of a discovery and a short link frame.
std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray name = JIN_name::NAME(2, 0, 0, 129, 0, 0, 231, 5, true).bytes();
    const quint8 request[3] = {0x00, 0xEE, 0x00};
    const quint8 alive[8] = {0xA1, 0x1E, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    QByteArray all = Datagram(Frame::make(6, 0xEE00, 0xFF, 154, reinterpret_cast<const quint8 *>(name.data()), 8));
    all += Datagram(Frame::make(6, 0xEA00, 0xFF, 0xFE, request, 3));
    all += Datagram(Frame::make(6, 0xEF00, 0xFF, 154, alive, 8));
    all += Datagram(Frame::make(6, 0xEF00, 0x81, 154, alive, 3));
    return {all, all.left(16)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::Start();
    FuzzSupport::WriteSeeds(*argc, *argv, Seeds);
    Stack = new Iso_manager;
    Stack->add_bus(BusName.toLatin1().constData(), false, false, true, true, false);
    Stack->start_id_server();
    Stack->register_local_name(0, JIN_name::NAME(2, 0, 0, 129, 0, 0, 231, 5, true), 154);
    JIN_name::NAME pattern;
    pattern.set_manufacturer_code(231, false);
    Stack->register_remote_name(0, pattern);
    Stack->register_pgn(0, 0xEF00, false);
    Peer = new TPeer;
    Corlix::Can::VirtualBus::Get(BusName).Attach(Peer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Corlix::Can::VirtualBus &bus = Corlix::Can::VirtualBus::Get(BusName);
    bool whole = size > 0;
    for (size_t offset = 0; offset + 1 <= size; offset += 16) {
        Frame frame;
        const long length = long(std::min<size_t>(16, size - offset));
        if (Socket_bus_link::Decode(data + offset, length, frame))
            bus.Send(Peer, frame);
        else
            whole = false;
    }
    if (whole)
        FuzzSupport::Taken();
    QCoreApplication::processEvents();
    return 0;
}
