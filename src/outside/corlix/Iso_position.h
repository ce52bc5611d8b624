#ifndef ISO_POSITION_H
#define ISO_POSITION_H

#include <cstdint>

namespace Iso {

// A position fix that the console hands to the stack's manual-position input, which
// feeds the task controller and the position messages on the bus.
struct Position
{
    Position() = default;
    Position(double latitude, double longitude, double altitude, std::uint8_t fix_quality, float pdop, float hdop,
             std::uint8_t satellites, std::uint32_t time, std::uint16_t date, double speed, double heading,
             double pitch, double roll)
        : latitude(latitude), longitude(longitude), altitude(altitude), fix_quality(fix_quality), pdop(pdop),
          hdop(hdop), satellites(satellites), time(time), date(date), speed(speed), heading(heading), pitch(pitch),
          roll(roll)
    {
    }

    double latitude = 0.0;     // degrees
    double longitude = 0.0;    // degrees
    double altitude = 0.0;     // metres above the ellipsoid
    std::uint8_t fix_quality = 0;
    float pdop = 0.0f;
    float hdop = 0.0f;
    std::uint8_t satellites = 0;
    std::uint32_t time = 0;    // milliseconds since midnight
    std::uint16_t date = 0;    // days since 1 January 1970
    double speed = 0.0;        // metres per second, negative in reverse
    double heading = 0.0;      // degrees
    double pitch = 0.0;
    double roll = 0.0;
};

} // namespace Iso

#endif
