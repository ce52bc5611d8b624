#ifndef TJIN_CLIENT_H
#define TJIN_CLIENT_H

#include <QHash>
#include <QString>

class QThread;
class TPort;
class TTarkelPort;

// The single-frame link to the makers' ECUs on the implement bus: one byte port per
// ECU, known by the ECU's ISO NAME.
class TJIN_Client
{
public:
    TJIN_Client() = default;
    virtual ~TJIN_Client();
    TJIN_Client(const TJIN_Client &) = delete;
    TJIN_Client &operator=(const TJIN_Client &) = delete;

    // The port of the ECU whose NAME is given in hexadecimal, moved to thread (when
    // given) and closed when that thread ends; null when the text is no NAME. An ECU
    // has one port: asking again answers the same one.
    virtual TPort *CreatePort(const QString &name, QThread *thread);
    // Deletes the ECU's port once its thread is free of it; nothing when the text is no
    // NAME or the ECU has no port.
    virtual void ReleasePort(const QString &name);

private:
    QHash<quint64, TTarkelPort *> m_Ports;
};

#endif
