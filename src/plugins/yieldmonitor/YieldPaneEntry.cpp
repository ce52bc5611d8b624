// The two plain entry points the console resolves by name when it loads the plug-in.
// Everything else of the plug-in stays hidden.

#include "TConfigManager.h"
#include "TDashboard.h"
#include "TFeatureManager.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TYieldMonitorBlock.h"
#include "TYieldMonitorEngine.h"
#include "TYieldMonitorPixmapManager.h"
#include "YieldMonitorGUIMainDLL.h"
#include "YieldPaneGlobals.h"

#include <QCoreApplication>

TAppUserLevels *UserLevels = nullptr;
YieldMonitorGUIMainDLL *dll = nullptr;

namespace {

constexpr int YieldMonitorButton = 8;

// The plug-in's icons join the UI library's named pictures while its code is loaded: a
// window of the console that names one finds it, and nothing is left that the unloaded
// library drew.
struct TIconResource
{
    TIconResource() { TYieldMonitorPixmapManager::RegisterNamedIcons(); }
    ~TIconResource() { TYieldMonitorPixmapManager::UnregisterNamedIcons(); }
    TIconResource(const TIconResource &) = delete;
    TIconResource &operator=(const TIconResource &) = delete;
} IconResource;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Initialise(QWidget *parent, TFeatureManager *featureManager,
                                                       TConfigManager *config, TScreen *mainScreen,
                                                       TAppUserLevels *userLevels)
{
    ConfigManager = config;
    UserLogAccessorPtr = config->GetUserLogAccessor();
    TroubleCodeManager = config->GetTroubleCodeManager();
    MainScreen = mainScreen;
    UserLevels = userLevels;
    if (dll == nullptr) {
        dll = new YieldMonitorGUIMainDLL(parent);
        dll->Initialise();
        if (featureManager != nullptr && YieldMonitorEngine != nullptr) {
            YieldMonitorEngine->SetFeatureManager(featureManager);
            YieldMonitorEngine->Initialise();
            YieldMonitorEngine->UpdateConfig();
        }
    } else if (YieldMonitorEngine != nullptr && YieldMonitorEngine->GetFeatureManager() != nullptr
               && !TDashboard::ReclaimMainScreenBlock(YieldMonitorEngine->GetBlock(0))) {
        // The console calls again when it has made its screens anew, with a new
        // dashboard: the blocks move to it rather than going with the old one.
        YieldMonitorEngine->ReconfigureYieldMonitorDashboard();
    }
    if (MainScreen != nullptr) {
        // The main screen keeps the names after the plug-in is unloaded: they must not
        // point into the plug-in's constant data, as literals would.
        const QString name = QString::fromLatin1("NavYieldMonitor");
        MainScreen->AddNavigationButtonWithIcon(
            YieldMonitorButton, name, name,
            yield_monitor_screen_navigator::TScreenNavigator::GetScreen(0), nullptr, nullptr,
            QCoreApplication::translate("QObject", "Yield Monitor Controller", "ToolTip"), false);
    }
}

__attribute__((visibility("default"))) void Finalise()
{
    if (dll != nullptr)
        dll->Finalise();
}

}
