#ifndef TSEEDERLIQUIDSETTINGSTANK_H
#define TSEEDERLIQUIDSETTINGSTANK_H

#include "TImplementSettingsTank.h"

// The seeder's liquid tanks: a tab for what they share, then one per tank; it opens on the
// liquid tank last chosen on any liquid page.
class TSeederLiquidSettingsTank : public TImplementSettingsTank
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 121;

    TSeederLiquidSettingsTank(QWidget *parent, TAppUserLevels *userLevels) : TImplementSettingsTank(parent, userLevels)
    {
        m_productKind = 1;
        m_hasGeneralTab = true;
    }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12095); }
};

#endif
