#include "TSeederGranularSettingsDrive.h"

TSeederGranularSettingsDrive::TSeederGranularSettingsDrive()
    : TBaseChannelInlineProperty({2, EParamID(16405), EParamID(12094), false})
{
}
