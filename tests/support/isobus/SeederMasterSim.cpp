/*
 * Plays the master's side of a request and reply link: OnFrame notes who asked, then builds an
 * answer from the public settings a test has filled in. Reply sends to the most recent asker, so
 * m_console must be set before anything is answered. The static helpers build names, frames and
 * markers, and CommandsOf looks back through the received frames.
 */
#include "SeederMasterSim.h"

#include "Known_names.h"
#include "KovrimReceiver.h"
#include "TKovrim_JIN_Client.h"

#include <cstring>

namespace {

constexpr quint32 LinkPgn = 0xEF00;

} // namespace

JIN_name::NAME SeederMasterSim::MasterName(quint32 identityNumber)
{
    JIN_name::NAME name = Known_names::get_kovrim_master(0);
    name.set_identity_number(identityNumber, false);
    return JIN_name::NAME::from_value(name.value());
}

quint64 SeederMasterSim::SlaveNameValue(quint32 identityNumber)
{
    JIN_name::NAME name = Known_names::get_kovrim_slave();
    name.set_identity_number(identityNumber, false);
    return name.value();
}

QString SeederMasterSim::SlaveNameText(quint32 identityNumber)
{
    return TKovrim_JIN_Client::NameText(SlaveNameValue(identityNumber));
}

SeederMasterSim::SeederMasterSim(const QString &busName, quint32 identityNumber, quint8 address,
                                 quint32 slave)
    : TestCanNode(busName, MasterName(identityNumber), address)
    , slaveIdentity(slave)
{
}

// Writes the value high byte first, unlike the low-byte-first fields in OnFrame:
// 0x0102030405060708 becomes 01 02 up to 08.
QByteArray SeederMasterSim::ApplicationFrame(quint64 nameValue)
{
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(nameValue >> (8 * (7 - i)));
    return bytes;
}

QByteArray SeederMasterSim::StartMarker()
{
    return QByteArray(reinterpret_cast<const char *>(KovrimReceiver::alive_response_start), 7).append('\xFF');
}

QByteArray SeederMasterSim::FinishMarker()
{
    return QByteArray(reinterpret_cast<const char *>(KovrimReceiver::alive_response_finish), 7).append('\xFF');
}

QVector<TestCanNode::Heard> SeederMasterSim::CommandsOf(quint8 code) const
{
    QVector<Heard> commands;
    for (const Heard &heard : Received()) {
        // The length test must precede the read of data[0], since a frame may carry no data.
        if (heard.frame.pgn() == LinkPgn && heard.frame.destination() == Address() && heard.frame.dlc > 0
            && heard.frame.data[0] == code)
            commands.append(heard);
    }
    return commands;
}

int SeederMasterSim::ApplicationRequests() const
{
    // Counts by first byte alone, whereas OnFrame compares all eight bytes before it sends
    // applicationFrames.
    return CommandsOf(KovrimReceiver::application_request[0]).size();
}

void SeederMasterSim::Reply(const QByteArray &bytes)
{
    Send(LinkPgn, m_console, 6, bytes);
}

void SeederMasterSim::OnFrame(const Corlix::Can::Frame &frame)
{
    if (frame.pgn() != LinkPgn || frame.destination() != Address() || frame.dlc != 8)
        return;
    m_console = frame.source();
    const quint8 code = frame.data[0];
    // Silence is tested ahead of the application request, so listing that request's first byte
    // suppresses its answer as well. The sender is remembered even then.
    if (silent.contains(code))
        return;
    if (std::memcmp(frame.data, KovrimReceiver::application_request, 8) == 0) {
        for (const QByteArray &answer : qAsConst(applicationFrames))
            Reply(answer);
        return;
    }
    QByteArray reply(8, '\xFF');
    switch (code) {
    case 0x83:
        reply[0] = 3;
        // Low 24 bits, low byte first: 0x012345 goes out as 45 23 01.
        reply[1] = char(slaveIdentity);
        reply[2] = char(slaveIdentity >> 8);
        reply[3] = char(slaveIdentity >> 16);
        break;
    case 0x84:
        reply[0] = 4;
        // The four state bits are split: the lower three go in byte 1, the fourth in bit 0 of byte
        // 2 beneath stateCode. With stateBits 0xD and stateCode 3, byte 1 is 5 and byte 2 is 7.
        // Byte 3 keeps its 0xFF.
        reply[1] = char(stateBits & 0x7);
        reply[2] = char(((stateBits >> 3) & 1) | (stateCode << 1));
        for (int i = 0; i < 4; ++i)
            reply[4 + i] = char(stateValue >> (8 * i));
        break;
    case 0x85:
        // Starts from a copy of the request, so whatever the echo setting does not touch returns
        // unchanged apart from the reply code in byte 0.
        reply = QByteArray(reinterpret_cast<const char *>(frame.data), 8);
        reply[0] = 5;
        if (echo == EchoAnyValue)
            reply.replace(4, 4, QByteArray(4, '\xFF'));
        else if (echo == EchoOtherCode)
            reply[2] = char(quint8(reply[2]) ^ 0x02);
        break;
    case 0x88:
        for (const QByteArray &answer : qAsConst(versionFrames))
            Reply(answer);
        // Returns here because the version frames are already sent; breaking out would add the
        // 0xFF-filled reply after them.
        return;
    default:
        return;
    }
    Reply(reply);
}
