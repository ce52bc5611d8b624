#ifndef TGSADATA_H
#define TGSADATA_H

#include <QtGlobal>

// A GSA sentence: dilution of precision and the satellites in use.
struct TGSAData
{
    static constexpr int SatelliteSlots = 12;

    char Mode = 0; // 'A' automatic, 'M' manual
    qint32 FixType = 0; // the character code of '1', '2' or '3', not the digit's value
    qint32 Satellites[SatelliteSlots] = {}; // 0 for an empty slot
    double PDOP = 0.0;
    double HDOP = 0.0;
    double VDOP = 0.0;
};

#endif
