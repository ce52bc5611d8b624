#ifndef TJIN_CLIENT_H
#define TJIN_CLIENT_H

#include <QString>

class QThread;
class TPort;

// The single-frame link to the makers' ECUs on the implement bus.
class TJIN_Client
{
public:
    TJIN_Client() = default;
    virtual ~TJIN_Client() = default;
    TJIN_Client(const TJIN_Client &) = delete;
    TJIN_Client &operator=(const TJIN_Client &) = delete;

    // The port of the ECU whose NAME is given in hexadecimal, living in thread; null
    // when the text is no NAME or the link has no port for that ECU.
    virtual TPort *CreatePort(const QString &name, QThread *thread);
};

#endif
