/*
 * Passes the NAME text and the link on to TFramePort.
 */
#include "TMMIPort.h"

#include "TMMI_JIN_Client.h"

TMMIPort::TMMIPort(const QString &name, TMMI_JIN_Client *client)
    : TFramePort(name, client)
{
}
