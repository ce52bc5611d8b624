/*
 * Keeps messages per source address until the address has a claim, then hands them to the deliver
 * callback, or drops them when the ticks run out. hold() opens an entry at the first such message,
 * asks for the claim and starts the timer; tick() settles each entry by delivery or through
 * refuse(). While an entry exists hold() goes on taking the sender's messages, even if the claim
 * has just come, so that none overtakes those still waiting.
 */
#include "Iso_claim_hold.h"

#include "Iso_manager.h"

#include <QString>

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
        if (!stack || stack->has_claim(bus, source)) {
            // A claim ends the sender's refused state, so a later refusal is told anew.
            m_refused.remove(source);
            return false;
        }
        // Asked from the server it spoke to: its answer goes to every node all the same.
        const int from = destination < Iso::NullAddress ? destination : -1;
        waiting = m_waiting.insert(source, Waiting {stack, bus, from, {}, 0, 0, 0, false});
        stack->request_claim(bus, source, from);
        // Only while someone waits: at rest the hold sleeps.
        if (!m_timer.isActive())
            m_timer.start();
    }
    ++waiting->sent;
    if (waiting->bytes + data.size() > MaxHeldBytes) {
        if (!waiting->toldOver && m_budget.Allow(OverCapCause)) {
            const QByteArray line = QString::asprintf("%s 0x%02x sent more than %d bytes before its address claim; "
                                                      "what it sends beyond them is dropped",
                                                      m_who, source, MaxHeldBytes)
                                        .toLocal8Bit();
            m_budget.Write(line.constData());
        }
        // Set even when the budget withholds the line, so the line is tried once per wait.
        waiting->toldOver = true;
        return true;
    }
    waiting->messages.append(Held {destination, data});
    waiting->bytes += data.size();
    return true;
}

void Iso_claim_hold::tick()
{
    // Delivery waits until the loop is done: the callback may lead back into hold(), which could
    // change m_waiting under the iterator.
    QVector<QPair<quint8, QVector<Held>>> claimed;
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        const quint8 source = waiting.key();
        // Looked at before the tick is counted, so a claim that arrives just before the last tick
        // still saves the messages.
        if (waiting->stack->has_claim(waiting->bus, source)) {
            claimed.append({source, waiting->messages});
            m_refused.remove(source);
            waiting = m_waiting.erase(waiting);
            continue;
        }
        // The timer may already run for another sender, so the first tick can come early: eight
        // ticks of 125 ms end the wait after roughly 875 to 1000 ms.
        if (++waiting->ticks >= HoldTicks) {
            refuse(source, *waiting);
            waiting = m_waiting.erase(waiting);
            continue;
        }
        // Asked again halfway: a request or its answer may have been lost.
        if (waiting->ticks == HoldTicks / 2)
            waiting->stack->request_claim(waiting->bus, source, waiting->from);
        ++waiting;
    }
    // Stopped before the deliveries, so that a hold() called from one of them can start the timer
    // again.
    if (m_waiting.isEmpty())
        m_timer.stop();
    for (const auto &sender : claimed) {
        for (const Held &message : sender.second)
            m_deliver(sender.first, message.destination, message.data);
    }
}

void Iso_claim_hold::refuse(quint8 source, const Waiting &waiting)
{
    // A sender that goes on without a claim is refused again each time it is held: told
    // once, and the operator once.
    const bool first = !m_refused.contains(source);
    // A quint8 has 256 values, so the bound never keeps a new address out.
    if (first && m_refused.size() < 256)
        m_refused.insert(source);
    if (!first)
        return;
    // Emitted before the budget is asked, so the operator hears of the sender even when the log
    // line is withheld.
    emit waiting.stack->client_refused(waiting.bus, QString::asprintf("%s 0x%02x", m_who, source));
    if (!m_budget.Allow(RefusedCause))
        return;
    const int count = waiting.sent;
    const QByteArray line = QString::asprintf("%s 0x%02x has claimed no address: the %d %s it sent %s not taken",
                                              m_who, source, count, count == 1 ? "message" : "messages",
                                              count == 1 ? "is" : "are")
                                .toLocal8Bit();
    m_budget.Write(line.constData());
}
