#ifndef VTCLIENTPEER_H
#define VTCLIENTPEER_H

#include "StandardStackPeer.h"

#include <QTimer>

// An implement's working set as another maker's stack runs it against the console's
// virtual terminal (ISO 11783-6), reporting each step as a line "<step> <outcome>":
//
//   status <address|none>       the terminal's status message heard, from that address
//   memory <version><answer>    Get Memory's answer for the pool: "0400" is version 4,
//                               enough memory
//   soft-keys|fonts|hardware <bytes hex>   the answers to those requests, bytes 1-7
//   versions <count>            the stored versions Get Versions lists
//   load <error byte>           when the label is among them: Load Version's answer
//   etp <ok|...>                otherwise the sample pool (VtPoolSample) by ETP
//   pool <bytes 1-6 hex>        End of Object Pool's answer ("00ffffffff00": no error)
//   store <error byte>          Store Version's answer
//   ready
// and then, as the operator works the terminal:
//   key|button <code> <id>      a soft key's or button's activation (1 pressed,
//                               0 released, 2 held), echoed as ISO 11783-6 asks; the
//                               release of the sample's "Plus" key makes the peer change
//                               the rate variable to 1234 with Change Numeric Value
//   changed <error byte>        the terminal's answer to that change
//   value <id> <value>          the terminal's Change Numeric Value (an entry)
//   string <id> <text>          the terminal's Change String Value
// It keeps its working set alive every second until it ends.
class VtClientPeer : public StandardStackPeer
{
    Q_OBJECT

public:
    static constexpr quint32 RateAfterPlus = 1234;

    explicit VtClientPeer(const QString &busName);

    // A NAME value as the terminal's working sets are known by (first byte most
    // significant).
    static quint64 WorkingSetName();

public slots:
    void Play(const QByteArray &label);

protected:
    void OnFrame(const Corlix::Can::Frame &frame) override;

private:
    bool SendToVt(const QByteArray &data);
    // The terminal's next message with that function code, waited for up to ms.
    QByteArray Answer(quint8 function, int ms = 3000);
    void OnVtMessage(const QByteArray &data);
    void OnTransportIn(const Corlix::Can::Frame &frame);

    quint8 m_vt = 0xFF;
    QTimer m_maintenance;
    QVector<QByteArray> m_answers;
    bool m_statusHeard = false;
    // A message of the terminal coming by the transport protocol.
    QByteArray m_incoming;
    int m_incomingSize = 0;
};

#endif
