#ifndef TCONTROLLERSCREENS_H
#define TCONTROLLERSCREENS_H

#include <QImage>

#include <optional>

class TColorMapper;
class TDashboardBlock;
class THeadlandManager;
class TPanelDockManager;
class TSetupManagerInterface;

// What the controllers ask of the console's screens. The screens live above the
// controllers, in the folders that define these; the controllers reach them without
// their headers. Each answers nothing (nullptr, false) while the application has not
// made the screen, as in a program that runs the controllers alone.
namespace ControllerScreens {

// The setup window, and whether it is on the screen.
TSetupManagerInterface *SetupManager();
bool IsSetupShown();

// The map widget's panel dock of the main map.
TPanelDockManager *MapPanelDock();

// Makes the legends of a map view (0 the main map, 1 the mini map) show the channels of
// its layers again.
void UpdateMapLegendChannels(int view);

enum class EMapLegend { Rate, NitrogenRate };
// The picture of a legend of the main map drawn with the mapper's colours: drawn on the
// thread the legend belongs to while the caller waits, for a while only (a null picture
// then). Empty when the map shows no such legend.
std::optional<QImage> MapLegendPicture(EMapLegend legend, const TColorMapper &mapper);

// The main screen's dashboard blocks that the section-control managers show.
TDashboardBlock *CreateWorkToZeroBlock();
TDashboardBlock *CreateSmartRefillBlock();

// The actions the headland manager carries out on entering a headland.
void AddHeadlandActions(THeadlandManager *manager);

} // namespace ControllerScreens

#endif
