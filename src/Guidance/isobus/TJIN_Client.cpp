#include "TJIN_Client.h"

TPort *TJIN_Client::CreatePort(const QString &, QThread *)
{
    // No ECU has answered on this link, so there is no port to hand out.
    return nullptr;
}
