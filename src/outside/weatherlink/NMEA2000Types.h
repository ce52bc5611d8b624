#ifndef NMEA2000TYPES_H
#define NMEA2000TYPES_H

#include <QMetaType>

// Instance codes of the weather values a weather station sends on the NMEA 2000 bus.
namespace NMEA2000 {

enum wind_reference_t : int
{
    WIND_TRUE_NORTH = 0,
    WIND_MAGNETIC_NORTH = 1,
    WIND_APPARENT = 2,
    WIND_TRUE_BOAT = 3,
    WIND_TRUE_WATER = 4,
};

enum temperature_instance_t : int
{
    TEMPERATURE_SEA = 0,
    TEMPERATURE_OUTSIDE = 1,
    TEMPERATURE_INSIDE = 2,
};

enum humidity_instance_t : int
{
    HUMIDITY_INSIDE = 0,
    HUMIDITY_OUTSIDE = 1,
};

} // namespace NMEA2000

Q_DECLARE_METATYPE(NMEA2000::wind_reference_t)
Q_DECLARE_METATYPE(NMEA2000::temperature_instance_t)
Q_DECLARE_METATYPE(NMEA2000::humidity_instance_t)

#endif
