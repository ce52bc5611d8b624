#include "Iso_claim_hold.h"

#include "Iso_manager.h"

Iso_claim_hold::Iso_claim_hold(const char *who, Deliver deliver, QObject *parent)
    : QObject(parent)
    , m_who(who)
    , m_deliver(std::move(deliver))
    , m_timer(this)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &Iso_claim_hold::tick);
}

bool Iso_claim_hold::hold(Iso_manager *stack, unsigned int bus, quint8 source, quint8 destination,
                          const QByteArray &data)
{
    auto waiting = m_waiting.find(source);
    if (waiting == m_waiting.end()) {
        if (!stack || stack->has_claim(bus, source))
            return false;
        waiting = m_waiting.insert(source, Waiting {stack, bus, {}, 0, 0});
        stack->request_claim(bus, source);
        // Only while someone waits: at rest the hold sleeps.
        if (!m_timer.isActive())
            m_timer.start();
    }
    if (waiting->bytes + data.size() > MaxHeldBytes) {
        qWarning("%s 0x%02x sent more than %d bytes before its address claim; a message of %d bytes is dropped",
                 m_who, source, MaxHeldBytes, int(data.size()));
        return true;
    }
    waiting->messages.append(Held {destination, data});
    waiting->bytes += data.size();
    return true;
}

void Iso_claim_hold::tick()
{
    QVector<QPair<quint8, QVector<Held>>> claimed;
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        const quint8 source = waiting.key();
        if (waiting->stack->has_claim(waiting->bus, source)) {
            claimed.append({source, waiting->messages});
            waiting = m_waiting.erase(waiting);
            continue;
        }
        if (++waiting->ticks >= HoldTicks) {
            const int count = int(waiting->messages.size());
            qWarning("%s 0x%02x has claimed no address: the %d %s it sent %s not taken", m_who, source, count,
                     count == 1 ? "message" : "messages", count == 1 ? "is" : "are");
            waiting = m_waiting.erase(waiting);
            continue;
        }
        // Asked again halfway: a request or its answer may have been lost.
        if (waiting->ticks == HoldTicks / 2)
            waiting->stack->request_claim(waiting->bus, source);
        ++waiting;
    }
    if (m_waiting.isEmpty())
        m_timer.stop();
    for (const auto &sender : claimed) {
        for (const Held &message : sender.second)
            m_deliver(sender.first, message.destination, message.data);
    }
}
