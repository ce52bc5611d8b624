#include "TSeederNH3SettingsControlValve.h"

TSeederNH3SettingsControlValve::TSeederNH3SettingsControlValve()
    : TBaseChannelInlineProperty({3, EParamID(16395), EParamID(12096), false})
{
}
