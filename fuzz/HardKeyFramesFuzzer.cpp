// CAN messages of a hard-key box as the console receives them: through the hard-key
// link's receive path into the box's port, then the frame link and the key decoder of
// the hard-key device thread. Link, port and decoder are built once; each input starts
// with no key down and the knob's position unknown.
//
// Read-back: every message of 8 bytes from the box is one frame, equal to what the box
// sent; no other message makes a frame; a key goes down only when the frame of the
// moment has its bit set.
//
// Input: messages, each a byte whose low 4 bits are its length (above 8 read as 8) and
// whose bit 7 gives it another sender than the box, followed by that many bytes.

#include "FuzzSupport.h"
#include "Iso_message.h"
#include "JIN_name.h"
#include "TConnection.h"
#include "TMMIButtonLogic.h"
#include "TMMIComms.h"
#include "TMMI_JIN_Client.h"
#include "TPort.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

constexpr unsigned int Bus = 0;
constexpr quint8 BoxAddress = 0x30;
constexpr quint8 OtherAddress = 0x31;
constexpr Iso::name_reg_id_t NoRegistration = -1;

JIN_name::NAME Box(quint32 identity)
{
    return JIN_name::NAME(0, 0, 0, 135, 0, 0, 294, identity, false);
}

struct SHardKeys
{
    TMMI_JIN_Client link;
    TPort *port = nullptr;
    std::unique_ptr<TConnection> connection;
    std::unique_ptr<TMMIButtonLogic> keys;
    // The frames announced, and the bytes of the box's message being handled.
    int frames = 0;
    QByteArray current;
};

SHardKeys *HardKeys = nullptr;

bool KeyBitSet(const QByteArray &frame, int key)
{
    const unsigned char masks[TMMIButtonLogic::KeyCount] = {F1_KEY_MASK,  F2_KEY_MASK,   F3_KEY_MASK,
                                                            HOME_KEY_MASK, ESC_KEY_MASK, KNOB_KEY_MASK};
    const int byte = key < 4 ? 3 : 4;
    return frame.size() == TMMIComms::FrameSize && (quint8(frame[byte]) & masks[key]) != 0;
}

QByteArray Message(const std::vector<int> &bytes, bool other = false)
{
    QByteArray message(1, char(int(bytes.size()) | (other ? 0x80 : 0)));
    for (int byte : bytes)
        message.append(char(byte));
    return message;
}

// A box at rest, F1 and then Escape pressed and the knob turned; a short message
// between two of them; a message of another sender.
std::vector<QByteArray> Seeds(const QString &)
{
    const QByteArray rest = Message({0, 10, 0, 0, 0, 0, 0, 0});
    const QByteArray f1 = Message({0, 12, 0, 1, 0, 0, 0, 0});
    const QByteArray escape = Message({0, 9, 0, 0, 1, 0, 0, 0});
    return {rest + f1 + rest + escape, rest + Message({0xFF, 0x35}) + rest,
            rest + Message({0, 0, 0, 0x55, 5, 0, 0, 0}, true) + f1};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    // A warning per dropped message would flood the log.
    QuietWarnings();
    WriteSeeds(*argc, *argv, Seeds);

    HardKeys = new SHardKeys;
    SHardKeys &h = *HardKeys;
    h.link.Start(Bus);
    JIN_name::NAME box = Box(7);
    JIN_name::NAME other = Box(8);
    h.link.handle_remote_name_event(NoRegistration, Bus, box, BoxAddress);
    h.link.handle_remote_name_event(NoRegistration, Bus, other, OtherAddress);
    h.port = h.link.CreatePort(TFrameLinkClient::NameText(box.value()), nullptr);
    h.connection = std::make_unique<TConnection>(h.port, h.port);
    h.keys = std::make_unique<TMMIButtonLogic>(h.connection.get(), QThread::currentThread(), nullptr, nullptr);
    QObject::connect(h.keys->GetComms(), &TMMIComms::MMIDataAvailable, [&h] {
        ++h.frames;
        const TMMIComms::Frame frame = h.keys->GetComms()->GetFrame();
        if (QByteArray(reinterpret_cast<const char *>(frame.data()), TMMIComms::FrameSize) != h.current)
            ReadBackFailed("a frame that the box did not send");
    });
    QObject::connect(h.keys.get(), &TMMIButtonLogic::ButtonPressed, [&h](int key) {
        if (key < 0 || key >= TMMIButtonLogic::KeyCount || !KeyBitSet(h.current, key))
            ReadBackFailed("a key pressed that the frame does not hold down");
    });
    QObject::connect(h.keys.get(), &TMMIButtonLogic::RotaryKnobDelta, [](int delta) {
        if (delta < -128 || delta > 128)
            ReadBackFailed("a knob step longer than half a turn");
        Touch(double(delta));
    });
    h.keys->Connect();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SHardKeys &h = *HardKeys;
    for (int key = 0; key < TMMIButtonLogic::KeyCount; ++key)
        h.keys->SetKeyState(key, false);
    h.keys->HandleComsTimeout();
    // Nothing of an earlier input waits in the port.
    char stale[64];
    while (h.port->Read(stale, sizeof stale) > 0) {
    }

    size_t offset = 0;
    while (offset < size) {
        const uint8_t head = data[offset++];
        const int length = std::min<int>(head & 0x0F, int(size - offset));
        Iso::Message message;
        message.source = (head & 0x80) ? OtherAddress : BoxAddress;
        message.pgn = TMMI_JIN_Client::ReceivePGN;
        message.set_data(reinterpret_cast<const char *>(data + offset), length);
        offset += size_t(length);

        const bool frame = message.source == BoxAddress && message.length == TMMIComms::FrameSize;
        h.current = frame ? QByteArray(reinterpret_cast<const char *>(message.data), message.length) : QByteArray();
        const int before = h.frames;
        h.link.handle_message(Bus, message);
        QCoreApplication::sendPostedEvents();
        if (h.frames != before + (frame ? 1 : 0))
            ReadBackFailed(frame ? "a message of 8 bytes that made no frame" : "a frame out of another message");
        if (frame)
            Taken();
    }
    return 0;
}
