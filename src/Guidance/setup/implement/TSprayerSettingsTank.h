#ifndef TSPRAYERSETTINGSTANK_H
#define TSPRAYERSETTINGSTANK_H

#include "TConfigManager.h"
#include "TImplementSettingsTank.h"

// The sprayer's "Tank" page: it opens on the sprayer's active tank, with a tab for what
// the tanks share when the sprayer has more than one.
class TSprayerSettingsTank : public TImplementSettingsTank
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 120;

    TSprayerSettingsTank(QWidget *parent, TAppUserLevels *userLevels) : TImplementSettingsTank(parent, userLevels)
    {
        m_hasGeneralTab = ConfigManager && ConfigManager->GetParam(EParamID(6571)).toInt() > 1;
    }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12097); }
};

#endif
