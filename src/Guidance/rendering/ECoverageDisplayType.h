#ifndef ECOVERAGEDISPLAYTYPE_H
#define ECOVERAGEDISPLAYTYPE_H

#include <QMetaType>

// What a coloured map layer or legend shows, and so which colour scale it uses.
enum ECoverageDisplayType : int
{
    // One scale per coverage path.
    CoverageDisplay = 0,
    GPSQualityDisplay = 1,
    // One scale per product channel: applied rate and prescription.
    AppliedRateDisplay = 2,
    UnusedDisplay = 3,
    CropSensorDisplay = 4,
};

Q_DECLARE_METATYPE(ECoverageDisplayType)

#endif
