#include "MMIReceiver.h"

bool MMIReceiver::IsDiscoveryAnswer(const Iso::Message &message) const
{
    // Byte 1 is the knob position and bytes 4 to 7 carry nothing that tells a box apart.
    return message.length >= 4 && message.data[0] == 0 && message.data[2] == 0 && message.data[3] == 0;
}
