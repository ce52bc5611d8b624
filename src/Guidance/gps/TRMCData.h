#ifndef TRMCDATA_H
#define TRMCDATA_H

#include <QtGlobal>

// An RMC sentence (recommended minimum): positions as in TGGAData.
struct TRMCData
{
    double Time = 0.0; // hhmmss.ss UTC
    char Status = 0; // 'A' valid, 'V' warning
    double Latitude = 0.0;
    char LatitudeHemisphere = 0;
    double Longitude = 0.0;
    char LongitudeHemisphere = 0;
    double SpeedKnots = 0.0;
    double TrueTrack = 0.0; // degrees
    qint32 Date = 0; // ddmmyy
    double Declination = 0.0; // degrees, negated for W
    char DeclinationDirection = 0; // 'E' or 'W', 0 when empty
    char Mode = 0; // a mode letter, N: not valid; 0 when empty
};

#endif
