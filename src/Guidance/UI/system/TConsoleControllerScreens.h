#ifndef TCONSOLECONTROLLERSCREENS_H
#define TCONSOLECONTROLLERSCREENS_H

#include "TControllerScreens.h"

// The console's screens as the controllers reach them: the application's windows, map
// and dashboard, found through what the application hands the screens while it runs.
class TConsoleControllerScreens final : public TControllerScreens
{
public:
    TSetupManagerInterface *SetupManager() override;
    bool IsSetupShown() override;
    TPanelDockManager *MapPanelDock() override;
    TMenuManager *MapMenuManager() override;
    int MapRootMenuID() override;
    void UpdateMapLegendChannels(int view) override;
    std::optional<QImage> MapLegendPicture(EMapLegend legend, const TColorMapper &mapper) override;
    TDashboardBlock *CreateWorkToZeroBlock() override;
    TDashboardBlock *CreateSmartRefillBlock() override;
    void AddHeadlandActions(THeadlandManager *manager) override;
};

#endif
