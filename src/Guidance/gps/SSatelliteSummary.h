#ifndef SSATELLITESUMMARY_H
#define SSATELLITESUMMARY_H

#include <QtGlobal>

// Satellites in use, correction age and dilutions of precision of the latest epoch.
struct SSatelliteSummary
{
    quint8 SatellitesUsed = 0; // from GGA
    quint8 SpareCount1 = 0;    // no producer fills it
    quint8 SpareCount2 = 0;    // no producer fills it
    qint32 CorrectionAge = 0;  // whole seconds of the GGA differential age
    float HDOP = 0.0f;         // from GGA
    float PDOP = 0.0f;         // from GSA
    float VDOP = 0.0f;         // from GSA
    bool ClockSet = false;     // the console clock has been set from the receiver's date and time
};

// The GPS coordinator's name for the record.
using TSatelliteSummary = SSatelliteSummary;

#endif
