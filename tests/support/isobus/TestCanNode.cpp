/*
 * Plays one node on a virtual bus, turning what it hears into log entries, claim decisions and
 * calls to subclass hooks. Receive logs a frame first, settles address claims and requests for
 * them itself, and leaves other frames to OnFrame. Whether the node holds its address decides
 * which requests and addressed frames it reacts to and what source its claims carry. WaitFor keeps
 * the event loop running while a test waits.
 */
#include "TestCanNode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <iterator>

namespace {

constexpr quint32 AddressClaimedPgn = 0xEE00;
constexpr quint32 RequestPgn = 0xEA00;

} // namespace

TestCanNode::TestCanNode(const QString &busName, const JIN_name::NAME &name, quint8 preferredAddress)
    : m_bus(Corlix::Can::VirtualBus::Get(busName))
    , m_name(name)
    , m_address(preferredAddress)
{
    m_clock.start();
    m_bus.Attach(this);
}

TestCanNode::~TestCanNode()
{
    m_bus.Detach(this);
}

QString TestCanNode::NameText() const
{
    return QString("%1").arg(m_name.value(), 0, 16);
}

void TestCanNode::Claim()
{
    m_holds = true;
    SendClaim();
}

void TestCanNode::ClaimAt(quint8 address)
{
    m_address = address;
    Claim();
}

void TestCanNode::SendClaim()
{
    if (m_muted)
        return;
    const QByteArray bytes = m_name.bytes();
    // A node without its address claims from 0xFE, which other nodes read as Cannot Claim.
    m_bus.Send(this, Corlix::Can::Frame::make(6, AddressClaimedPgn, 0xFF, m_holds ? m_address : 0xFE,
                                              reinterpret_cast<const quint8 *>(bytes.constData()), 8));
}

bool TestCanNode::Send(quint32 pgn, quint8 destination, quint8 priority, const QByteArray &bytes)
{
    // Whether the address is held is not checked here, so a test calls Claim first.
    return SendAs(m_address, pgn, destination, priority, bytes);
}

bool TestCanNode::SendAs(quint8 source, quint32 pgn, quint8 destination, quint8 priority, const QByteArray &bytes)
{
    if (m_muted)
        return true;
    return m_bus.Send(this,
                      Corlix::Can::Frame::make(priority, pgn, destination, source,
                                               reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size()));
}

bool TestCanNode::WaitFor(const std::function<bool()> &predicate, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The predicate is tested before the clock, so one that already holds succeeds even with ms at
    // 0.
    while (!predicate()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void TestCanNode::Run(int ms)
{
    WaitFor([] { return false; }, ms);
}

QVector<TestCanNode::Heard> TestCanNode::ReceivedOf(quint32 pgn) const
{
    QVector<Heard> of;
    for (const Heard &heard : m_heard) {
        if (heard.frame.pgn() == pgn)
            of.append(heard);
    }
    return of;
}

void TestCanNode::Unplug()
{
    m_bus.Detach(this);
}

void TestCanNode::Receive(const Corlix::Can::Frame &frame)
{
    m_heard.append(Heard {m_clock.elapsed(), frame});
    const quint32 pgn = frame.pgn();
    if (pgn == AddressClaimedPgn && frame.dlc == 8) {
        // The NAME travels least significant byte first, so the loop starts at byte 7.
        quint64 other = 0;
        for (int i = 7; i >= 0; --i)
            other = (other << 8) | frame.data[i];
        if (frame.source() < 0xFE && other != m_name.value()) {
            // An address keeps one NAME: without this sweep Claims would still list the previous
            // owner beside the new one.
            for (auto it = m_claims.begin(); it != m_claims.end();)
                it = it.value() == frame.source() ? m_claims.erase(it) : std::next(it);
            m_claims.insert(other, frame.source());
        } else if (frame.source() == 0xFE) {
            m_claims.remove(other);
        }
        if (m_holds && frame.source() == m_address && other != m_name.value()) {
            // The lower NAME wins: it repeats its claim and keeps the address, while the higher
            // one moves or gives up.
            if (m_name.value() < other) {
                SendClaim();
            } else if (m_moves && m_name.self_configurable()) {
                int free = 128;
                // key() yields 0 where no NAME is recorded, so with this node at 128 and another
                // at 129 the search ends at 130.
                while (free <= 247 && (free == m_address || m_claims.key(quint8(free), 0) != 0))
                    ++free;
                if (free <= 247) {
                    m_address = quint8(free);
                    SendClaim();
                } else {
                    m_holds = false;
                    SendClaim();
                }
            } else {
                m_holds = false;
                SendClaim(); // Cannot Claim
            }
        }
        // Called after the contention is settled, so a hook that reads Address() sees the new
        // address if the node has just moved.
        if (frame.source() < 0xFE && other != m_name.value())
            OnClaim(frame.source(), other);
        return;
    }
    if (pgn == RequestPgn && frame.dlc >= 3 && frame.data[0] == 0x00 && frame.data[1] == 0xEE
        && frame.data[2] == 0x00) {
        if (m_holds && (frame.destination() == 0xFF || frame.destination() == m_address))
            SendClaim();
        return;
    }
    if (frame.destination() == 0xFF || (m_holds && frame.destination() == m_address))
        OnFrame(frame);
}
