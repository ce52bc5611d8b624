#ifndef TSPRAYERSETTINGSPRESSURE_H
#define TSPRAYERSETTINGSPRESSURE_H

#include "TImplementSettingsPressure.h"

// The sprayer's "Pressure" page: it opens on the sprayer's active tank.
class TSprayerSettingsPressure : public TImplementSettingsPressure
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 116;

    explicit TSprayerSettingsPressure(QWidget *parent) : TImplementSettingsPressure(parent) {}

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12097); }
};

#endif
