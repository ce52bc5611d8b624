#ifndef TGSVDATA_H
#define TGSVDATA_H

#include <QtGlobal>

// One satellite of a GSV sentence.
struct TGSVSatellite
{
    qint32 PRN = 0;
    qint32 Elevation = 0; // degrees
    qint32 Azimuth = 0; // degrees
    qint32 SNR = 0; // dB-Hz
};

// The satellites in view of one constellation, filled by the messages of a GSV group:
// message m writes entries 4 (m - 1) to 4 m - 1.
struct TGSVData
{
    static constexpr int MaxMessages = 11;
    static constexpr int SatellitesPerMessage = 4;
    static constexpr int MaxSatellites = MaxMessages * SatellitesPerMessage;

    qint32 MessageCount = 0;
    qint32 SatellitesInView = 0;
    TGSVSatellite Satellites[MaxSatellites];
};

#endif
