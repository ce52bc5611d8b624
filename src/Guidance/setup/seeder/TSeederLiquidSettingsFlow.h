#ifndef TSEEDERLIQUIDSETTINGSFLOW_H
#define TSEEDERLIQUIDSETTINGSFLOW_H

#include "TImplementSettingsFlow.h"

// The flow of the seeder's liquid tanks; it opens on the liquid tank last chosen on any
// liquid page.
class TSeederLiquidSettingsFlow : public TImplementSettingsFlow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 122;

    explicit TSeederLiquidSettingsFlow(QWidget *parent) : TImplementSettingsFlow(parent) { m_productKind = 1; }

    bool HasActivePropertyPageParameter() override { return true; }
    EParamID GetActivePropertyPageParameter() override { return EParamID(12095); }
};

#endif
