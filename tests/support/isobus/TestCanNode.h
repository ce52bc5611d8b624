#ifndef TESTCANNODE_H
#define TESTCANNODE_H

#include "JIN_name.h"
#include "Virtual_bus.h"

#include <QByteArray>
#include <QMap>
#include <QVector>

#include <functional>

// A control function of a test on a virtual CAN bus, living in the test's thread: it
// claims its address as ISO 11783-5 says (answering requests and contention), sends
// frames and keeps every frame it hears, in arrival order.
class TestCanNode : public Corlix::Can::Endpoint
{
    Q_OBJECT

public:
    struct Heard
    {
        qint64 ms;
        Corlix::Can::Frame frame;
        QByteArray data() const { return QByteArray(reinterpret_cast<const char *>(frame.data), frame.dlc); }
    };

    TestCanNode(const QString &busName, const JIN_name::NAME &name, quint8 preferredAddress);
    ~TestCanNode() override;

    // Sends the address claim; the node holds the address from now on unless a lower
    // NAME contends.
    void Claim();
    // Claims another address, as a node does after losing its own.
    void ClaimAt(quint8 address);
    // A self-configurable node whose address a lower NAME claims moves to the first free
    // address of 128-247 (ISO 11783-5), as set; else it sends Cannot Claim.
    void SetMovesWhenDisplaced(bool moves) { m_moves = moves; }
    // Where the node heard each NAME claim last: NAME value to address.
    QMap<quint64, quint8> Claims() const { return m_claims; }
    bool Send(quint32 pgn, quint8 destination, quint8 priority, const QByteArray &bytes);
    // Sends a frame under another source address, as a control function that never claims
    // one and hears nothing would: the bus carries whatever address a frame names. Many
    // such senders as nodes of their own would each hear every frame of the others.
    bool SendAs(quint8 source, quint32 pgn, quint8 destination, quint8 priority, const QByteArray &bytes);
    // While muted the node still hears the bus but nothing it sends reaches it, as behind a
    // link that lost one direction; its sends still count as done.
    void SetMuted(bool muted) { m_muted = muted; }
    // Runs the event loop until the predicate holds or ms have passed. The stack answers
    // from threads of its own, which a busy machine may leave without a processor for
    // seconds: the default is generous, as the wait ends once the predicate holds.
    bool WaitFor(const std::function<bool()> &predicate, int ms = 60000);
    // Runs the event loop for ms.
    void Run(int ms);
    QVector<Heard> Received() const { return m_heard; }
    // The frames of that PGN heard so far.
    QVector<Heard> ReceivedOf(quint32 pgn) const;
    void ClearReceived() { m_heard.clear(); }
    void Unplug();

    quint8 Address() const { return m_address; }
    bool HoldsAddress() const { return m_holds; }
    quint64 NameValue() const { return m_name.value(); }
    // The NAME text the console's section/rate and hard-key links use.
    QString NameText() const;

    void Receive(const Corlix::Can::Frame &frame) override;

protected:
    // A frame not about address claims.
    virtual void OnFrame(const Corlix::Can::Frame &) {}
    // Another control function claimed the address.
    virtual void OnClaim(quint8, quint64) {}

private:
    void SendClaim();

    Corlix::Can::VirtualBus &m_bus;
    const JIN_name::NAME m_name;
    quint8 m_address;
    bool m_holds = false;
    bool m_muted = false;
    bool m_moves = false;
    QMap<quint64, quint8> m_claims;
    QElapsedTimer m_clock;
    QVector<Heard> m_heard;
};

#endif
