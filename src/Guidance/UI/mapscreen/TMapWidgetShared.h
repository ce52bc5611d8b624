#pragma once

#include "TConfigManager.h"
#include "TVerdaController.h"
#include "TViewManager.h"

// What the map widget's source files share: the console's settings and views it reads. Internal
// to the map widget; no other class includes it.
namespace MapWidgetShared {

inline QVariant Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

inline TViewManager *ViewManager()
{
    return VerdaControllerPtr ? VerdaControllerPtr->GetViewManager() : nullptr;
}

} // namespace MapWidgetShared
