#ifndef TCONTROLLERSCREENS_H
#define TCONTROLLERSCREENS_H

#include <QImage>

#include <optional>

class TColorMapper;
class TDashboardBlock;
class THeadlandManager;
class TMenuManager;
class TPanelDockManager;
class TSetupManagerInterface;

// What the controllers ask of the console's screens. The screens live above the
// controllers and implement this; the application hands its implementation down at start
// (ControllerScreens::Register). Until then, as in a program that runs the controllers
// alone, this base answers: nothing (nullptr, false), no blocks, no actions. So does the
// screens' own while the application has not made the screen.
class TControllerScreens
{
public:
    enum class EMapLegend { Rate, NitrogenRate };

    virtual ~TControllerScreens() = default;

    // The setup window, and whether it is on the screen.
    virtual TSetupManagerInterface *SetupManager() { return nullptr; }
    virtual bool IsSetupShown() { return false; }

    // The map widget's panel dock of the main map.
    virtual TPanelDockManager *MapPanelDock() { return nullptr; }

    // The main map canvas's menus and the number of its root menu (0 without the canvas).
    virtual TMenuManager *MapMenuManager() { return nullptr; }
    virtual int MapRootMenuID() { return 0; }

    // Makes the legends of a map view (0 the main map, 1 the mini map) show the channels of
    // its layers again.
    virtual void UpdateMapLegendChannels(int) {}

    // The picture of a legend of the main map drawn with the mapper's colours: drawn on the
    // thread the legend belongs to while the caller waits, for a while only (a null picture
    // then). Empty when the map shows no such legend.
    virtual std::optional<QImage> MapLegendPicture(EMapLegend, const TColorMapper &) { return std::nullopt; }

    // The main screen's dashboard blocks that the section-control managers show.
    virtual TDashboardBlock *CreateWorkToZeroBlock() { return nullptr; }
    virtual TDashboardBlock *CreateSmartRefillBlock() { return nullptr; }

    // The actions the headland manager carries out on entering a headland.
    virtual void AddHeadlandActions(THeadlandManager *) {}
};

// The controllers' calls, on the screens handed down.
namespace ControllerScreens {

using EMapLegend = TControllerScreens::EMapLegend;

// The application's screens from now on; null goes back to the base.
void Register(TControllerScreens *screens);

TSetupManagerInterface *SetupManager();
bool IsSetupShown();
TPanelDockManager *MapPanelDock();
TMenuManager *MapMenuManager();
int MapRootMenuID();
void UpdateMapLegendChannels(int view);
std::optional<QImage> MapLegendPicture(EMapLegend legend, const TColorMapper &mapper);
TDashboardBlock *CreateWorkToZeroBlock();
TDashboardBlock *CreateSmartRefillBlock();
void AddHeadlandActions(THeadlandManager *manager);

} // namespace ControllerScreens

#endif
