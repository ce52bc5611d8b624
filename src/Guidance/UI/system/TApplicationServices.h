#ifndef TAPPLICATIONSERVICES_H
#define TAPPLICATIONSERVICES_H

#include "THandedDown.h"

class TAppUserLevels;
class TBrandSpecifics;
class TGlobalHomeScreenManager;
class TMapCanvas;
class TMapWidget;
class TMenuManager;
class TSetupManager;

// What the screens and set-up pages ask of the application. The application is the one
// implementation and hands itself down while it lives (THandedDown<TApplicationServices>):
// Instance is null before and after it, as in a program that builds a page alone.
class TApplicationServices
{
public:
    TApplicationServices(const TApplicationServices &) = delete;
    TApplicationServices &operator=(const TApplicationServices &) = delete;

    static TApplicationServices *Instance() { return THandedDown<TApplicationServices>::Registered(); }

    virtual TSetupManager *GetSetupManager() = 0;
    virtual TGlobalHomeScreenManager *GetGlobalHomeScreenManager() = 0;
    // The map canvas's menus; null without a map canvas.
    virtual TMenuManager *GetMapMenuManager() = 0;
    virtual int GetMapRootMenuID() = 0;
    // Stores the exit code, shuts the controller down and ends the program with the code.
    virtual void ShutDownAndExit(int code) = 0;
    virtual TBrandSpecifics *GetBrandSpecifics() = 0;
    virtual TAppUserLevels *GetUserLevels() = 0;
    // Whether the map's quick start has been begun and not finished.
    virtual bool IsQuickStartActive() = 0;
    // The main map's canvas; null until the screens are built.
    virtual TMapCanvas *GetMapCanvas() const = 0;
    // The map canvas's map widget, the main map; null without a map canvas.
    virtual TMapWidget *GetMapWidget() const = 0;

protected:
    TApplicationServices() = default;
    virtual ~TApplicationServices() = default;
};

#endif
