#ifndef TSEEDERNH3SETTINGSTANK_H
#define TSEEDERNH3SETTINGSTANK_H

#include "TImplementSettingsTank.h"

// The seeder's NH3 tanks: a tab for what they share, then one per tank; it opens on the
// NH3 tank last chosen on any NH3 page.
class TSeederNH3SettingsTank : public TImplementSettingsTank
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 125;

    TSeederNH3SettingsTank(QWidget *parent, TAppUserLevels *userLevels) : TImplementSettingsTank(parent, userLevels)
    {
        m_productKind = 3;
        m_hasGeneralTab = true;
    }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12096); }
};

#endif
