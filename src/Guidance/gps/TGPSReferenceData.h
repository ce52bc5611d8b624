#ifndef TGPSREFERENCEDATA_H
#define TGPSREFERENCEDATA_H

#include <QtGlobal>

// The origin of the local field plane, with the sentence counters as they stood when
// the origin was taken.
struct TGPSReferenceData
{
    double Latitude = 0.0;  // degrees
    double Longitude = 0.0; // degrees
    double Height = 0.0;    // metres
    double Northing = 0.0;  // metres
    double Easting = 0.0;   // metres
    qint32 Zone = 0;
    qint32 GGACount = 0;
    qint32 GSACount = 0;
    qint32 VTGCount = 0;
    qint32 ReservedCount = 0; // no producer fills it
};

#endif
