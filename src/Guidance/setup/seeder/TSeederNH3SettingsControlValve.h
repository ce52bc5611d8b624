#ifndef TSEEDERNH3SETTINGSCONTROLVALVE_H
#define TSEEDERNH3SETTINGSCONTROLVALVE_H

#include "TSeederSettingsControlValve.h"

// The per-tank settings of the NH3 control valves.
class TSeederNH3SettingsControlValve : public TSeederSettingsControlValve
{
    Q_OBJECT

public:
    int GetProductKind() override { return 3; }
    EParamID GetLinkParameterBase() override { return EParamID(16395); }
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12096); }
};

#endif
