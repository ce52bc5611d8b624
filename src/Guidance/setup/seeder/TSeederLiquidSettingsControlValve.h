#ifndef TSEEDERLIQUIDSETTINGSCONTROLVALVE_H
#define TSEEDERLIQUIDSETTINGSCONTROLVALVE_H

#include "TSeederSettingsControlValve.h"

// The per-tank settings of the liquid seeder's control valves.
class TSeederLiquidSettingsControlValve : public TSeederSettingsControlValve
{
    Q_OBJECT

public:
    int GetProductKind() override { return 1; }
    EParamID GetLinkParameterBase() override { return EParamID(16385); }
    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12095); }
};

#endif
