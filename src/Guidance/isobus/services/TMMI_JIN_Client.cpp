/*
 * Supplies what the shared frame link needs to serve the hard-key boxes: their NAME pattern, the
 * PGNs, the receiver and the type of port made for each box.
 */
#include "TMMI_JIN_Client.h"

#include "MMIReceiver.h"
#include "TMMIPort.h"

#include <new>

namespace {

// The hard-key boxes: function 135 of the box maker, whatever their identity number.
JIN_name::NAME BoxPattern()
{
    JIN_name::NAME pattern(0, 0, 0, 135, 0, 0, 294, 0, false);
    pattern.set_identity_number(0, true);
    return pattern;
}

} // namespace

// If the receiver cannot be allocated, the base gets a null pointer and no exception is thrown.
TMMI_JIN_Client::TMMI_JIN_Client(TISO_Manager *manager)
    : TFrameLinkClient(manager,
                       {"TMMI_JIN_Client", "MMI receiver", BoxPattern(), MMIDeviceKind, PreferredAddress, ReceivePGN},
                       new (std::nothrow) MMIReceiver)
{
}

TMMI_JIN_Client::~TMMI_JIN_Client() = default;

TFramePort *TMMI_JIN_Client::NewPort(const QString &boxName)
{
    return new TMMIPort(boxName, this);
}

quint32 TMMI_JIN_Client::SendingPGN() const
{
    return SendPGN;
}
