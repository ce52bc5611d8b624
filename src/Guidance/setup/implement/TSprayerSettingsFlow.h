#ifndef TSPRAYERSETTINGSFLOW_H
#define TSPRAYERSETTINGSFLOW_H

#include "TImplementSettingsFlow.h"

// The sprayer's "Flow" page: it opens on the sprayer's active tank.
class TSprayerSettingsFlow : public TImplementSettingsFlow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 115;

    explicit TSprayerSettingsFlow(QWidget *parent) : TImplementSettingsFlow(parent) {}

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12097); }
};

#endif
