#ifndef J1939SOCKET_H
#define J1939SOCKET_H

#include <QByteArray>
#include <QString>

#include <linux/can/j1939.h>

// A J1939 socket of the kernel at a fixed address on vcan0, with no NAME of its own: the
// kernel does the transport sessions (TP and ETP), both ways, for what it sends and for
// what comes to its address; broadcasts are sent and heard too.
class J1939Socket
{
public:
    explicit J1939Socket(quint8 address, const char *interface = "vcan0");
    ~J1939Socket();
    J1939Socket(const J1939Socket &) = delete;
    J1939Socket &operator=(const J1939Socket &) = delete;

    bool IsValid() const { return m_fd >= 0; }
    // Hears only messages of that PGN (J1939_NO_PGN: none at all).
    void Only(quint32 pgn);
    // Sends the message whole, at once; the kernel runs the session after this returns.
    bool Send(quint8 to, quint32 pgn, const QByteArray &data);
    struct SMessage
    {
        quint8 source = 0xFF;
        quint8 destination = 0xFF;
        quint32 pgn = J1939_NO_PGN;
        QByteArray data;
    };
    // The next message whole; none (pgn J1939_NO_PGN) when none came within ms.
    SMessage Receive(int ms);
    // The next message of that PGN; others are dropped.
    QByteArray Receive(quint32 pgn, int ms);

    // From now on the kernel tells how each multi-packet message sent ends.
    bool TellEnds();
    enum class EEnd
    {
        Acknowledged,
        Aborted,
        Unknown
    };
    // How the last multi-packet message sent ended, waiting up to ms; the reason
    // (errno's text) of an abort in why.
    EEnd End(int ms, QString *why = nullptr);

private:
    int m_fd = -1;
    int m_ifindex = 0;
};

#endif
