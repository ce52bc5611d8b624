#ifndef CAN_FRAME_H
#define CAN_FRAME_H

#include <QtGlobal>

#include <cstring>

namespace Corlix::Can {

// One CAN frame with a 29-bit identifier laid out as ISO 11783-3 says: priority in
// bits 26-28, then the parameter group (data page, PDU format, PDU specific) and the
// source address in bits 0-7. With a PDU format below 240 the PDU specific byte is the
// destination address; from 240 on the frame is global and that byte belongs to the
// parameter group number.
struct Frame
{
    quint32 id = 0;
    quint8 dlc = 0;
    quint8 data[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    static Frame make(quint8 priority, quint32 pgn, quint8 destination, quint8 source, const quint8 *bytes,
                      int length)
    {
        Frame frame;
        const quint32 pf = (pgn >> 8) & 0xFF;
        quint32 group = pgn & 0x3FF00;
        if (pf < 240)
            group |= destination;
        else
            group |= pgn & 0xFF;
        frame.id = (quint32(priority & 0x7) << 26) | (group << 8) | source;
        frame.dlc = quint8(qBound(0, length, 8));
        if (bytes && frame.dlc > 0)
            std::memcpy(frame.data, bytes, frame.dlc);
        return frame;
    }

    quint8 priority() const { return quint8((id >> 26) & 0x7); }
    quint8 source() const { return quint8(id & 0xFF); }
    quint8 pdu_format() const { return quint8((id >> 16) & 0xFF); }
    // The parameter group number, with the PDU specific byte cleared for PDU1 frames.
    quint32 pgn() const
    {
        const quint32 group = (id >> 8) & 0x3FFFF;
        return pdu_format() < 240 ? (group & 0x3FF00) : group;
    }
    quint8 destination() const { return pdu_format() < 240 ? quint8((id >> 8) & 0xFF) : 0xFF; }
};

} // namespace Corlix::Can

#endif
