#ifndef ISOMAN_OWN_NAMES_H
#define ISOMAN_OWN_NAMES_H

#include "JIN_name.h"

#include <QtGlobal>

// The NAMEs and preferred addresses of the stack's own control functions on the ISO bus.
namespace Isoman::Own_names {

constexpr quint16 ManufacturerCode = 231;
constexpr quint8 TaskControllerFunction = 130;
constexpr quint8 TractorEcuFunction = 134;
constexpr quint8 TaskControllerAddress = 0xF7;
constexpr quint8 TractorEcuAddress = 0xF0;

inline JIN_name::NAME task_controller(quint32 identityNumber)
{
    return JIN_name::NAME(2, 0, 0, TaskControllerFunction, 0, 0, ManufacturerCode, identityNumber, true);
}

inline JIN_name::NAME tractor_ecu(quint32 identityNumber)
{
    return JIN_name::NAME(2, 0, 0, TractorEcuFunction, 0, 0, ManufacturerCode, identityNumber, true);
}

} // namespace Isoman::Own_names

#endif
