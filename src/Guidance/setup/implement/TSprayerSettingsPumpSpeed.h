#ifndef TSPRAYERSETTINGSPUMPSPEED_H
#define TSPRAYERSETTINGSPUMPSPEED_H

#include "TImplementSettingsPumpSpeed.h"

// The sprayer's "Pump Speed" page: it opens on the sprayer's active tank.
class TSprayerSettingsPumpSpeed : public TImplementSettingsPumpSpeed
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 119;

    explicit TSprayerSettingsPumpSpeed(QWidget *parent) : TImplementSettingsPumpSpeed(parent) {}

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12097); }
};

#endif
