#ifndef SCOLORMAPPERENTRY_H
#define SCOLORMAPPERENTRY_H

#include "ECoverageDisplayType.h"
#include "TColorMapper.h"

// The colour scale of one map layer key, as the colour manager keeps it.
struct SColorMapperEntry
{
    SColorMapperEntry() = default;
    SColorMapperEntry(int configID, int channel, ECoverageDisplayType displayType)
        : configID(configID)
        , channel(channel)
        , displayType(displayType)
    {
    }

    // Display types 1, 3 and 4 have one scale each whatever the channel; the
    // configuration id never tells entries apart.
    bool HasSameKey(const SColorMapperEntry &other) const
    {
        if (displayType != other.displayType)
            return false;
        return displayType == GPSQualityDisplay || displayType == UnusedDisplay || displayType == CropSensorDisplay
            || channel == other.channel;
    }

    // The map view the caller works for.
    int configID = 0;
    // The product channel for display type 2, the coverage path for display type 0.
    int channel = 0;
    ECoverageDisplayType displayType = AppliedRateDisplay;
    TColorMapper mapper {10.0};
    // The scale differs from the display type's default scale.
    bool customised = false;
};

#endif
