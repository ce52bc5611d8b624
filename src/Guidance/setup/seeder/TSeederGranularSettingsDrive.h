#ifndef TSEEDERGRANULARSETTINGSDRIVE_H
#define TSEEDERGRANULARSETTINGSDRIVE_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the granular metering drives.
class TSeederGranularSettingsDrive : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    TSeederGranularSettingsDrive();
};

#endif
