#ifndef STANDARDSTACKPEER_H
#define STANDARDSTACKPEER_H

#include "TestCanNode.h"

#include <QMap>
#include <QSet>
#include <QTimer>

// An implement on the console's ISO bus that behaves as another maker's ISO 11783 stack
// would, and reports what the console did at each step as a line "<step> <outcome>":
//
//   claims <address:NAME ...>   the console's claims in answer to the peer's global
//                               request for address claimed (after its own claim)
//   own-request <answered|unanswered>  whether the claims of every console control
//                               function came within 0.75 s of the console's own global
//                               request (a standard stack takes the console as gone
//                               otherwise); "none" when it sent none
//   nack <yes|no>               a directed request for a PGN the console does not
//                               supply was answered with a negative acknowledgement
//   version <7 bytes hex|none>  the task controller's answer to Request Version
//   language <8 bytes hex|none> the language command answering a request for it
//   tp <ok|...>                 a 300-byte message by the transport protocol, the peer
//                               taking at most 16 packets per clear-to-send
//   pool-transfer <answer byte|none>  the answer to Request Object-pool Transfer
//   etp <ok|...>                the device description by the extended transport
//                               protocol, at most 16 packets per data packet offset
//   pool <error byte|none>      the answer to the pool's transfer
//   activated <error byte|none> the answer to the pool's activation
//   done
class StandardStackPeer : public TestCanNode
{
    Q_OBJECT

public:
    // The peer claims 0x85 (self-configurable); its device description is a sprayer
    // with as many sections as make it poolBytes long or longer.
    StandardStackPeer(const QString &busName, quint8 taskController, int poolBytes);

    static QByteArray SprayerPool(int minimumBytes);

    void Receive(const Corlix::Can::Frame &frame) override;

public slots:
    // Goes through the steps once, then emits Finished.
    void Play();

signals:
    void Step(const QString &line);
    void Finished();

protected:
    // Another implement of this stack with its own NAME and address.
    StandardStackPeer(const QString &busName, const JIN_name::NAME &name, quint8 address, quint8 taskController,
                      int poolBytes);
    void OnFrame(const Corlix::Can::Frame &frame) override;
    // Sends a message by TP (up to 1785 bytes) or ETP to the destination (the task
    // controller unless given), at most 16 packets at a time; the outcome line's text.
    QString Transfer(quint32 pgn, const QByteArray &data, int destination = -1);

private:
    void OnTransport(const Corlix::Can::Frame &frame);
    QByteArray ProcessDataAnswer(quint8 firstByte, int ms = 3000);
    bool SendRequest(quint32 pgn, quint8 destination);

    const quint8 m_tc;
    const int m_poolBytes;
    QTimer m_taskTimer;
    // Claims heard, address to NAME value, since the last clear.
    QMap<quint8, quint64> m_claims;
    // The console's own global requests for claims: when each came and which of its
    // control functions claimed within 0.75 s after it.
    struct Own_request
    {
        qint64 ms;
        QSet<quint8> answered;
    };
    QVector<Own_request> m_ownRequests;
    QSet<quint8> m_consoleAddresses;
    QElapsedTimer m_clock;
    QVector<QByteArray> m_processData;
    QVector<QByteArray> m_languages;
    bool m_nack = false;
    quint32 m_nackPgn = 0;

    // The transfer in progress.
    struct Sending
    {
        bool extended = false;
        quint8 destination = 0xFF;
        quint32 pgn = 0;
        QByteArray data;
        bool done = false;
        QString failure;
        int maxGranted = 0;
    };
    Sending m_sending;
};

#endif
