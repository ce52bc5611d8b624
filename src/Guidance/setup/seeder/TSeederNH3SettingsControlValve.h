#ifndef TSEEDERNH3SETTINGSCONTROLVALVE_H
#define TSEEDERNH3SETTINGSCONTROLVALVE_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the NH3 control valves.
class TSeederNH3SettingsControlValve : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    TSeederNH3SettingsControlValve();
};

#endif
