#ifndef NITROVA_H
#define NITROVA_H

#include <QtGlobal>

// The maker's crop nitrogen sensor as a task-controller client. Its process data and
// the properties of its device description use the maker's own DDIs (proprietary
// range). The values below stand in for the sensor firmware's until the maker confirms
// them; the test simulators use these same constants.
namespace Nitrova {

// The NAME bits a crop sensor agrees in (first transmitted NAME byte most significant):
// manufacturer code, function, device class, industry group, self-configurable.
constexpr quint64 NameMask = Q_UINT64_C(0x0000E0FF00FFFEF0);

// Properties of the device element: the number of sensor heads, the unit of the
// actual N rate (1, 6 or 11 as the sensor reports it).
constexpr quint16 SensorCountDDI = 0xE101;
constexpr quint16 RateUnitDDI = 0xE102;

// Values of the device element: the N rate and, last of the pair, the actual N rate.
constexpr quint16 NRateDDI = 0xE110;
constexpr quint16 ActualNRateDDI = 0xE111;

// Values of one sensor head's element, T2 last of the reading.
constexpr quint16 S1DDI = 0xE120;
constexpr quint16 GainNoDDI = 0xE121;
constexpr quint16 R1DDI = 0xE122;
constexpr quint16 R2DDI = 0xE123;
constexpr quint16 T0DDI = 0xE124;
constexpr quint16 T1DDI = 0xE125;
constexpr quint16 T2DDI = 0xE126;

} // namespace Nitrova

#endif
