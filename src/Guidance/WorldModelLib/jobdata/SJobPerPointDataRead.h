#ifndef SJOBPERPOINTDATAREAD_H
#define SJOBPERPOINTDATAREAD_H

#include "SPerPointDataRead.h"

// What the job reader takes from each point of a job's per-point data file: where the
// implement was and the crop sensor's reading there. The reader keeps one record for
// a whole read and overwrites only what a point carries.
struct SJobPerPointDataRead : SPerPointDataRead
{
    double m_ImplementLatitude = 0.0;  // degrees, implement mid-point
    double m_ImplementLongitude = 0.0; // degrees
    float m_ImplementHeading = 0.0f;   // degrees
    bool m_IsSensorOnline = false;
    // The crop sensor's value; negative when it had no valid reading.
    float m_SensorValue = 0.0f;
};

#endif
