/*
 * Answers identification requests sent to its own address, taking the fields from the public lists
 * at the moment of the request, so a test can change them between requests. OnFrame picks the
 * list, Joined builds the payload and Answer chooses between a single frame and a broadcast
 * session. The test side counts requests and waits for a task controller's address claim through
 * the frames the base class has received.
 */
#include "IdentitySim.h"

#include "Isoman_own_names.h"

namespace {

constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 TpConnectionPgn = 0xEC00;
constexpr quint32 TpDataPgn = 0xEB00;

QByteArray Joined(const QList<QByteArray> &fields)
{
    QByteArray joined;
    for (const QByteArray &field : fields)
        joined += field + '*';
    return joined;
}

// The PGN comes low byte first: 00 EE 00 gives 0xEE00. Callers check for at least three data bytes
// before calling.
quint32 Requested(const Corlix::Can::Frame &frame)
{
    return frame.data[0] | (frame.data[1] << 8) | (quint32(frame.data[2]) << 16);
}

} // namespace

int IdentitySim::RequestsFor(quint32 pgn) const
{
    int count = 0;
    for (const Heard &heard : Received()) {
        if (heard.frame.pgn() == RequestPgn && heard.frame.dlc >= 3 && heard.frame.destination() == Address()
            && Requested(heard.frame) == pgn)
            ++count;
    }
    return count;
}

bool IdentitySim::WaitForConsole(int ms)
{
    Send(RequestPgn, 0xFF, 6, QByteArray::fromHex("00ee00"));
    const bool heard = WaitFor(
        [this] {
            for (const Heard &heard : ReceivedOf(AddressClaimedPgn)) {
                const JIN_name::NAME name = JIN_name::NAME::from_value(
                    JIN_name::RAWNAME(heard.data()).get_uint64_le());
                // A claim from source 0xFE, the null address, means the sender could not claim
                // one, so it does not count.
                if (name.function() == Isoman::Own_names::TaskControllerFunction && heard.frame.source() != 0xFE)
                    return true;
            }
            return false;
        },
        ms);
    // The claim holds once nobody contended for a while.
    Run(300);
    return heard;
}

void IdentitySim::OnFrame(const Corlix::Can::Frame &frame)
{
    if (frame.pgn() != RequestPgn || frame.dlc < 3 || frame.destination() != Address())
        return;
    switch (Requested(frame)) {
    case SoftwareIdPgn:
        // The software answer alone starts with a field count; an empty list therefore still sends
        // one zero byte.
        Answer(SoftwareIdPgn, char(software.size()) + Joined(software));
        break;
    case EcuIdPgn:
        Answer(EcuIdPgn, Joined(ecu));
        break;
    case ProductIdPgn:
        Answer(ProductIdPgn, Joined(product));
        break;
    case CompliancePgn:
        Answer(CompliancePgn, Joined(compliance));
        break;
    default:
        break;
    }
}

void IdentitySim::Answer(quint32 pgn, const QByteArray &payload)
{
    if (payload.size() <= 8) {
        Send(pgn, 0xFF, 6, payload);
        return;
    }
    // Rounds up to whole packets of seven bytes: 20 bytes give 26 / 7 = 3. In the announcement,
    // size and PGN go low byte first and byte 4 stays 0xFF.
    const int packets = (payload.size() + 6) / 7;
    QByteArray announce(8, '\xFF');
    announce[0] = 32;
    announce[1] = char(payload.size());
    announce[2] = char(payload.size() >> 8);
    announce[3] = char(packets);
    announce[5] = char(pgn);
    announce[6] = char(pgn >> 8);
    announce[7] = char(pgn >> 16);
    Send(TpConnectionPgn, 0xFF, 7, announce);
    for (int packet = 0; packet < packets; ++packet) {
        // Sequence numbers start at 1. The last packet is filled to eight bytes: of 20, the third
        // carries 6 plus its number, so one 0xFF is added.
        QByteArray data = char(packet + 1) + payload.mid(7 * packet, 7);
        data.append(QByteArray(8 - data.size(), '\xFF'));
        Send(TpDataPgn, 0xFF, 7, data);
    }
}
