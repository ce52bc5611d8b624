/*
 * Adapts the generic frame link to the section/rate ECUs by supplying a NAME pattern, a receiver,
 * a port type and a discovery broadcast.
 */
#include "TJIN_Client.h"

#include "TTarkelPort.h"
#include "TarkelReceiver.h"

#include <new>

namespace {

// The family of the section/rate ECUs: every field but these five is open.
JIN_name::NAME TarkelPattern()
{
    // False as the second argument fixes a field to the given value; true would let it match
    // anything.
    JIN_name::NAME pattern;
    pattern.set_self_configurable(true, false);
    pattern.set_industry_group(2, false);
    pattern.set_device_class(6, false);
    pattern.set_function(128, false);
    pattern.set_manufacturer_code(231, false);
    return pattern;
}

} // namespace

TJIN_Client::TJIN_Client(TISO_Manager *manager)
    : TFrameLinkClient(manager,
                       {"TJIN_Client", "Tarkel receiver", TarkelPattern(), EcuKind, PreferredAddress, ReceivePGN},
                       new (std::nothrow) TarkelReceiver)
{
}

TJIN_Client::~TJIN_Client() = default;

TFramePort *TJIN_Client::NewPort(const QString &ecuName)
{
    return new TTarkelPort(ecuName, this);
}

void TJIN_Client::AskPeers()
{
    // Eight bytes fill exactly one CAN frame, so no transport session is needed.
    WriteFrame(Iso::GlobalAddress, quint32(Receiver().GetPGN()),
               reinterpret_cast<const char *>(TarkelReceiver::alive_request), 8);
}
