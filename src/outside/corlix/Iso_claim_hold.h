#ifndef ISO_CLAIM_HOLD_H
#define ISO_CLAIM_HOLD_H

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <functional>

#include "Log_budget.h"

class Iso_manager;

// What a control function sends to one of the console's servers before the stack knows
// its address claim (heard before its claim, or while the stack learns the bus anew after
// its link came back) waits for the claim: a server keeps what it is given under the
// sender's NAME, and a NAME guessed would mix two implements' pools and logs. The sender
// is asked for its claim, and once the claim is known the messages go on in their order.
// One whose claim does not come within HoldTicks checks (a second; later on a held-up
// thread) is not taken: what it sent is dropped, and that is told once for the sender (a
// line, and the stack's client_refused), however often it is refused again; the lines of
// every sender together are bounded by cause and minute.
class Iso_claim_hold : public QObject
{
public:
    using Deliver = std::function<void(quint8 source, quint8 destination, const QByteArray &data)>;
    static constexpr int TickMs = 125;
    static constexpr int HoldTicks = 8;
    // Per sender: a pool on its way before the claim is not kept without end.
    static constexpr int MaxHeldBytes = 1 << 20;

    // who names the sender in the log: "Task controller: client".
    Iso_claim_hold(const char *who, Deliver deliver, QObject *parent);

    // True when the message is the hold's (it waits, or is dropped): the stack knows no
    // claim of its sender, or earlier messages of the sender still wait.
    bool hold(Iso_manager *stack, unsigned int bus, quint8 source, quint8 destination, const QByteArray &data);

private:
    struct Held
    {
        quint8 destination;
        QByteArray data;
    };
    struct Waiting
    {
        Iso_manager *stack = nullptr;
        unsigned int bus = 0;
        // The server the sender spoke to, which asks for its claim; -1: the stack's own.
        int from = -1;
        QVector<Held> messages;
        int ticks = 0;
        int bytes = 0;
        // Every message it sent while it waited, those over the bound among them.
        int sent = 0;
        bool toldOver = false;
    };
    enum Cause : qint64
    {
        RefusedCause,
        OverCapCause
    };
    void tick();
    void refuse(quint8 source, const Waiting &waiting);

    const char *const m_who;
    const Deliver m_deliver;
    QMap<quint8, Waiting> m_waiting;
    QTimer m_timer;
    // The senders refused and told since they last had a claim.
    QSet<quint8> m_refused;
    Log_budget m_budget;
};

#endif
