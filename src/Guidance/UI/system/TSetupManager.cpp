#include "TSetupManager.h"

#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TScreenNavigator.h"
#include "TFeatureManager.h"
#include "TSelectProfile.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

namespace {

constexpr int VehicleProfileScreenId = 104;
constexpr int ImplementProfileScreenId = 105;
constexpr int VehicleProfileType = 3;
constexpr int ImplementProfileType = 5;

constexpr EFeature ImplementControlFeature = EFeature(2);
constexpr EParamID SetupLockedWhileApplyingParam = EParamID(12673);
// The implement's boom names, one per boom.
constexpr int FirstBoomNameParam = 60;

constexpr int ImplementNameFlag = 1;
constexpr int ChannelCategoryFlag = 2;
constexpr int BoomCategoryFlag = 4;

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

QString TSetupManager::GetScreenTitle(const QString &title, int categoryIndex, int categoryFlags,
                                      bool useProductAsTankName, const QString &categoryLabel)
{
    QString text = title;
    // The separator stands even before an empty implement name.
    if (categoryFlags & ImplementNameFlag)
        text += QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement();
    const QString category = GetCategoryString(categoryIndex, categoryFlags, useProductAsTankName, categoryLabel);
    if (!category.isEmpty())
        text += QStringLiteral(" - ") + category;
    return text;
}

QString TSetupManager::GetCategoryString(int categoryIndex, int categoryFlags, bool useProductAsTankName,
                                         const QString &categoryLabel)
{
    if (!categoryLabel.isEmpty()) {
        if (categoryIndex > 0)
            return QStringLiteral("%1 %2").arg(categoryLabel).arg(categoryIndex);
        if (categoryIndex == -1)
            return categoryLabel;
    }
    QString category;
    if (categoryIndex < 0)
        return category;
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if ((categoryFlags & ChannelCategoryFlag) && features) {
        const QString channel = features->ComposeChannelName(categoryIndex, false, useProductAsTankName, QString());
        if (!channel.isEmpty())
            category = channel;
    }
    if ((categoryFlags & BoomCategoryFlag) && ConfigManager) {
        const QString boom = ConfigManager->GetParam(EParamID(FirstBoomNameParam + categoryIndex)).toString();
        if (!boom.isEmpty())
            category = boom;
    }
    return category;
}
