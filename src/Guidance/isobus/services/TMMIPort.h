#ifndef TMMIPORT_H
#define TMMIPORT_H

#include "TFramePort.h"

class TMMI_JIN_Client;

// The byte port of one hard-key box, made by the hard-key link; it lives in the
// hard-key device thread.
class TMMIPort : public TFramePort
{
    Q_OBJECT

public:
    // name: the box's NAME text.
    TMMIPort(const QString &name, TMMI_JIN_Client *client);
};

#endif
