/*
 * Repeats the box's status from one timer: PowerOn claims the address and starts it, and a tick
 * sends whatever m_status holds then, so a status set between ticks goes out with the next one.
 * Incoming frames take a separate path through OnFrame and leave the status alone.
 */
#include "HardKeyBoxSim.h"

namespace {

constexpr quint32 StatusPgn = 0xFF03;
constexpr quint32 CommandPgn = 0xEF00;

} // namespace

JIN_name::NAME HardKeyBoxSim::BoxName(quint32 identityNumber, quint8 functionInstance, quint8 ecuInstance,
                                      quint16 manufacturer)
{
    return JIN_name::NAME(0, 0, 0, 135, functionInstance, ecuInstance, manufacturer, identityNumber, false);
}

HardKeyBoxSim::HardKeyBoxSim(const QString &busName, quint32 identityNumber, quint8 address)
    : HardKeyBoxSim(busName, BoxName(identityNumber), address)
{
}

HardKeyBoxSim::HardKeyBoxSim(const QString &busName, const JIN_name::NAME &name, quint8 address)
    : TestCanNode(busName, name, address)
    , m_status(8, '\0')
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step comes before the send, so a status set with 5 here first goes out as 6;
        // narrowing back to one byte wraps 0xFF to 0x00.
        if (m_knobSpinning)
            m_status[1] = char(quint8(m_status[1]) + 1);
        Broadcast(m_status);
    });
}

void HardKeyBoxSim::PowerOn()
{
    Claim();
    m_timer.start();
}

void HardKeyBoxSim::SetPeriod(int ms, bool knobSpinning)
{
    m_timer.setInterval(ms);
    m_knobSpinning = knobSpinning;
}

bool HardKeyBoxSim::Broadcast(const QByteArray &bytes)
{
    return Send(StatusPgn, 0xFF, 6, bytes);
}

void HardKeyBoxSim::OnFrame(const Corlix::Can::Frame &frame)
{
    if (frame.pgn() == CommandPgn && frame.destination() == Address())
        m_commands.append(QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc));
}
