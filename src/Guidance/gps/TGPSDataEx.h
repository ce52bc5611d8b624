#ifndef TGPSDATAEX_H
#define TGPSDATAEX_H

#include <QtGlobal>

// The current GPS epoch as the GPS coordinator condenses it from the receiver's
// sentences. A value type: copied whole, never shared by pointer across threads.
struct TGPSDataEx
{
    double Latitude = 0.0;       // degrees, negative south
    double Longitude = 0.0;      // degrees, negative west
    double Height = 0.0;         // metres: altitude plus geoid separation
    double Altitude = 0.0;       // metres above mean sea level
    float Speed = 0.0f;          // metres per second
    float DistanceMoved = 0.0f;  // metres since the previous position
    qint32 GGAInterval = 5;      // milliseconds between the last two GGA times; 5 before the first GGA
    quint8 Accuracy = 0;         // percent, from HDOP; 0 without a fix
    float CompassHeading = 0.0f; // radians, after the reverse correction, before the heading offset
    float Heading = 0.0f;        // radians
    qint32 FixQuality = 0;       // GGA fix quality, 0 = no fix
    float HeadingOffset = 0.0f;  // radians, added to the heading
    bool Reversing = false;
    double GGATime = 0.0;        // UTC time of the GGA as sent, hhmmss.ss
    bool MovingOverride = false; // counts the vehicle as moving whatever its speed
};

#endif
