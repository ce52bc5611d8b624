#include "TControllerScreens.h"

#include "THandedDown.h"

#include <QImage>

namespace {

TControllerScreens &Screens()
{
    return THandedDown<TControllerScreens>::Get();
}

} // namespace

namespace ControllerScreens {

void Register(TControllerScreens *screens)
{
    THandedDown<TControllerScreens>::Register(screens);
}

TSetupManagerInterface *SetupManager()
{
    return Screens().SetupManager();
}

bool IsSetupShown()
{
    return Screens().IsSetupShown();
}

TPanelDockManager *MapPanelDock()
{
    return Screens().MapPanelDock();
}

TMenuManager *MapMenuManager()
{
    return Screens().MapMenuManager();
}

int MapRootMenuID()
{
    return Screens().MapRootMenuID();
}

void UpdateMapLegendChannels(int view)
{
    Screens().UpdateMapLegendChannels(view);
}

std::optional<QImage> MapLegendPicture(EMapLegend legend, const TColorMapper &mapper)
{
    return Screens().MapLegendPicture(legend, mapper);
}

TDashboardBlock *CreateWorkToZeroBlock()
{
    return Screens().CreateWorkToZeroBlock();
}

TDashboardBlock *CreateSmartRefillBlock()
{
    return Screens().CreateSmartRefillBlock();
}

void AddHeadlandActions(THeadlandManager *manager)
{
    Screens().AddHeadlandActions(manager);
}

} // namespace ControllerScreens
