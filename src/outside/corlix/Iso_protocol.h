#ifndef ISO_PROTOCOL_H
#define ISO_PROTOCOL_H

#include <QtGlobal>

// Numbers of the network that more than one part of the stack sends or reads.
namespace Iso {

constexpr quint32 RequestPgn = 0xEA00;
constexpr quint32 AcknowledgementPgn = 0xE800;
// A working set's or a pool's structure and localisation labels.
constexpr int LabelBytes = 7;
// The object id that names no object.
constexpr quint16 NoObject = 0xFFFF;

} // namespace Iso

#endif
