#include "TSeederGranularSettingsControl.h"

TSeederGranularSettingsControl::TSeederGranularSettingsControl()
    : TBaseChannelInlineProperty({2, EParamID(16415), EParamID(12094), true})
{
}
