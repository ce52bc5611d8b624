#ifndef TJIN_CLIENT_H
#define TJIN_CLIENT_H

#include <QHash>
#include <QString>
#include <QStringList>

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

    // Detection of the ECUs on the bus, by ECU kind: only kind 0 (the Tarkel ECUs)
    // concerns this link. StartDetection(0) asks every ECU for its NAME;
    // GetDetectedNames(0) answers the NAMEs of those that answered, each in
    // hexadecimal. Any other kind starts nothing and finds nothing.
    virtual void StartDetection(int mode);
    virtual QStringList GetDetectedNames(int mode);

protected:
    // An ISO NAME written as up to 16 hexadecimal digits; false for any other text.
    static bool ParseName(const QString &text, quint64 &name);

private:
    QHash<quint64, TTarkelPort *> m_Ports;
};

#endif
