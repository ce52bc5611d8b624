#ifndef TSEEDERGRANULARSETTINGSCONTROL_H
#define TSEEDERGRANULARSETTINGSCONTROL_H

#include "TBaseChannelInlineProperty.h"

// The per-tank settings of the granular metering control.
class TSeederGranularSettingsControl : public TBaseChannelInlineProperty
{
    Q_OBJECT

public:
    TSeederGranularSettingsControl();
};

#endif
