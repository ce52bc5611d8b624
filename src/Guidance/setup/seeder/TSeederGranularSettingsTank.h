#ifndef TSEEDERGRANULARSETTINGSTANK_H
#define TSEEDERGRANULARSETTINGSTANK_H

#include "TImplementSettingsTank.h"

// The seeder's granular bins: a tab for what they share, then one per bin; it opens on the
// granular bin last chosen on any granular page.
class TSeederGranularSettingsTank : public TImplementSettingsTank
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 129;

    TSeederGranularSettingsTank(QWidget *parent, TAppUserLevels *userLevels) : TImplementSettingsTank(parent, userLevels)
    {
        m_productKind = 2;
        m_hasGeneralTab = true;
    }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12094); }
};

#endif
