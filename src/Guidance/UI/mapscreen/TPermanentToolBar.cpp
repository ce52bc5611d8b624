#include "TPermanentToolBar.h"

#include "TConfigManager.h"

TPermanentToolBar::TPermanentToolBar(QWidget *parent)
    : QWidget(parent)
{
}

// The toolbar carries no master-switch or engage button yet: there is nothing to switch.
void TPermanentToolBar::OnMasterSwitch()
{
}

void TPermanentToolBar::OnDoubleClickEngage()
{
}

void TPermanentToolBar::OnExternalEngage()
{
}

QString TPermanentToolBar::GetMasterSwitchIconName() const
{
    switch (ConfigManager ? ConfigManager->GetParam(EParamID(6564)).toInt() : 0) {
    case 1:
        return QStringLiteral("MasterSwitchSpreader");
    case 4:
        return QStringLiteral("MasterSwitchSeeder");
    case 5:
        return QStringLiteral("LL_MasterSwitchScraper");
    case 6:
        return QStringLiteral("MasterSwitchHarvester");
    default:
        return QStringLiteral("dash-button-icon-sprayer");
    }
}
