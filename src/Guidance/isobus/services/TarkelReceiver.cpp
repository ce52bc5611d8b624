/*
 * Tells a discovery answer from other frames by its first four bytes, checking the length before
 * comparing them.
 */
#include "TarkelReceiver.h"

#include <cstring>

const quint8 TarkelReceiver::alive_request[8] = {0xA1, 0x1E, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
const quint8 TarkelReceiver::alive_response[4] = {0xA1, 0x1E, 0x01, 0x00};

bool TarkelReceiver::IsDiscoveryAnswer(const Iso::Message &message) const
{
    return message.length >= 4 && std::memcmp(message.data, alive_response, sizeof alive_response) == 0;
}
