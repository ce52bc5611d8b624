#ifndef TGGADATA_H
#define TGGADATA_H

#include <QtGlobal>

// A GGA sentence (fix data) as sent: positions stay ddmm.mmmm, negated for S and W,
// and are the largest double when their field is empty.
struct TGGAData
{
    double Time = 0.0; // hhmmss.ss UTC
    double Latitude = 0.0;
    char LatitudeHemisphere = 0;
    double Longitude = 0.0;
    char LongitudeHemisphere = 0;
    qint32 FixQuality = 0; // 0 = no fix
    qint32 SatellitesUsed = 0;
    double HDOP = 0.0;
    double Altitude = 0.0; // metres above mean sea level
    char AltitudeUnit = 0;
    double GeoidSeparation = 0.0; // metres
    char SeparationUnit = 0;
    double DifferentialAge = 0.0; // seconds
    qint32 DifferentialStation = 0; // 0 when the station is named by letters
    // The satellites-used field held a number: "00" is a count, an empty field is not.
    bool HasSatellitesUsed = false;
    // The second letter of the talker: P (GPS), L (GLONASS) or N (all constellations combined).
    char Talker = 0;
};

#endif
