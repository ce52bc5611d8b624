#ifndef SSATELLITETABLE_H
#define SSATELLITETABLE_H

#include <QtGlobal>

#include <array>

// One satellite in view. The order of the values is not that of the GSV sentence
// (number, elevation, azimuth, SNR): the SNR comes second here.
struct SSatelliteEntry
{
    qint32 PRN = 0;
    qint32 SNR = 0;       // dB-Hz
    qint32 Elevation = 0; // whole degrees
    qint32 Azimuth = 0;   // whole degrees
};

// The satellites in view: GPS first, then GLONASS. The counts are the receiver's and
// may add up to more than the entries hold.
struct SSatelliteTable
{
    static constexpr int MaxEntries = 44;

    qint32 GPSCount = 0;
    qint32 GlonassCount = 0;
    std::array<SSatelliteEntry, MaxEntries> Entries {};
};

// The GPS coordinator's name for the record.
using TSatelliteTable = SSatelliteTable;

#endif
