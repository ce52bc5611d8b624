#include "TSetupManager.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TScreenNavigator.h"
#include "TSelectProfile.h"
#include "TVerdaController.h"

namespace {

constexpr int VehicleProfileScreenId = 104;
constexpr int ImplementProfileScreenId = 105;
constexpr int VehicleProfileType = 3;
constexpr int ImplementProfileType = 5;

constexpr EFeature ImplementControlFeature = EFeature(2);
constexpr EParamID SetupLockedWhileApplyingParam = EParamID(12673);

void SetProfileType(int screenId, int type)
{
    if (auto *page = qobject_cast<TSelectProfile *>(TScreenNavigator::GetScreen(screenId)))
        page->SetProfileType(type);
}

} // namespace

TSetupManager::TSetupManager(QWidget *parent, TAppUserLevels *, TAppFeatures *features)
    : TWindow(parent)
    , m_Features(features)
{
}

void TSetupManager::FinishScreenSetup()
{
    if (!TScreenNavigator::GetScreen(VehicleProfileScreenId))
        return;
    SetProfileType(VehicleProfileScreenId, VehicleProfileType);
    SetProfileType(ImplementProfileScreenId, ImplementProfileType);
}

bool TSetupManager::IsSetupAvailable() const
{
    if (!m_Features || !m_Features->IsAvailable(ImplementControlFeature))
        return true;
    if (!ConfigManager || !ConfigManager->GetParam(SetupLockedWhileApplyingParam).toBool())
        return true;
    return !(VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn());
}

bool TSetupManager::CanPowerDown()
{
    m_PendingAction = PowerDownAction;
    // No setup screen becomes current before the setup menus exist, so nothing in the
    // setup can hold the power-down back.
    return true;
}

// The setup menus and their screens are not built yet.
void TSetupManager::UpdateMenus()
{
}

void TSetupManager::OnShowScreen(int)
{
}

void TSetupManager::OnSetupTaskWindow(int)
{
}

void TSetupManager::OnAlarmSetupScreen(int)
{
}
