#ifndef TTARKELPORT_H
#define TTARKELPORT_H

#include "TFramePort.h"

class TJIN_Client;

// The byte port of one section/rate ECU, made by the section/rate link; it lives in
// the thread of the ECU's comms.
class TTarkelPort : public TFramePort
{
    Q_OBJECT

public:
    // name: the ECU's NAME text.
    TTarkelPort(const QString &name, TJIN_Client *client);
};

#endif
