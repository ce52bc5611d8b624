/*
 * Sorts incoming link frames into alive requests, which are counted and optionally answered, and
 * other frames, which are stored as commands. Both the answer and frames sent by the test go out
 * through SendToConsole.
 */
#include "SectionRateEcuSim.h"

#include "TarkelReceiver.h"

#include <cstring>

namespace {

constexpr quint32 LinkPgn = 0xEF00;

} // namespace

JIN_name::NAME SectionRateEcuSim::FamilyName(quint32 identityNumber, quint8 functionInstance)
{
    return JIN_name::NAME(2, 0, 6, 128, functionInstance, 0, 231, identityNumber, true);
}

SectionRateEcuSim::SectionRateEcuSim(const QString &busName, quint32 identityNumber, quint8 address)
    : TestCanNode(busName, FamilyName(identityNumber), address)
{
}

bool SectionRateEcuSim::SendToConsole(quint8 consoleAddress, const QByteArray &bytes)
{
    return Send(LinkPgn, consoleAddress, 6, bytes);
}

void SectionRateEcuSim::OnFrame(const Corlix::Can::Frame &frame)
{
    if (frame.pgn() != LinkPgn)
        return;
    const QByteArray data(reinterpret_cast<const char *>(frame.data), frame.dlc);
    // All eight bytes must match. This runs before the destination test, so a broadcast request is
    // answered too, and the count rises even while answers are switched off.
    if (frame.dlc == 8 && std::memcmp(frame.data, TarkelReceiver::alive_request, 8) == 0) {
        ++m_aliveRequests;
        if (m_answersAlive)
            SendToConsole(frame.source(),
                          QByteArray(reinterpret_cast<const char *>(TarkelReceiver::alive_response), 4));
        return;
    }
    if (frame.destination() != 0xFF)
        m_commands.append(data);
}
