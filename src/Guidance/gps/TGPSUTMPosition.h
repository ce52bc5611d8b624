#ifndef TGPSUTMPOSITION_H
#define TGPSUTMPOSITION_H

#include <QtGlobal>

// The position of the current epoch in the local field plane and in UTM (GRS80).
// The local values include the drift offsets and keep their last values while no
// reference point is held.
struct TGPSUTMPosition
{
    float LocalY = 0.0f;   // metres south of the reference point
    float LocalX = 0.0f;   // metres east of the reference point
    double Northing = 0.0; // metres
    double Easting = 0.0;  // metres
    qint32 Zone = 0;
    qint32 UpdateCount = 0; // one more for every accepted GGA
};

#endif
