/*
 * Passes the NAME text and the link on to TFramePort.
 */
#include "TTarkelPort.h"

#include "TJIN_Client.h"

TTarkelPort::TTarkelPort(const QString &name, TJIN_Client *client)
    : TFramePort(name, client)
{
}
