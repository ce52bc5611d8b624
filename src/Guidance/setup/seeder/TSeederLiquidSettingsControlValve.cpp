#include "TSeederLiquidSettingsControlValve.h"

TSeederLiquidSettingsControlValve::TSeederLiquidSettingsControlValve()
    : TBaseChannelInlineProperty({1, EParamID(16385), EParamID(12095), false})
{
}
