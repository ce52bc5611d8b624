#ifndef TSEEDERLIQUIDSETTINGSCONTROLVALVE_H
#define TSEEDERLIQUIDSETTINGSCONTROLVALVE_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the liquid seeder's control valves.
class TSeederLiquidSettingsControlValve : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    TSeederLiquidSettingsControlValve();
};

#endif
