// The registry as the yield-monitor plug-in carries it: the program's source compiled
// into the plug-in's namespace.
#define SCREEN_NAVIGATOR_NAMESPACE yield_monitor_screen_navigator
#include "TScreenNavigator.cpp"

namespace plugin_registry {

void AddScreen(int id)
{
    yield_monitor_screen_navigator::TScreenNavigator::AddScreen<TWindow>(id, nullptr);
}

TWindow *GetScreen(int id)
{
    return yield_monitor_screen_navigator::TScreenNavigator::GetScreen(id);
}

void RemoveAllScreens()
{
    yield_monitor_screen_navigator::TScreenNavigator::RemoveAllScreens();
}

} // namespace plugin_registry
