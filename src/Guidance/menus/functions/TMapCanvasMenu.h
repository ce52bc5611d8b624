#ifndef TMAPCANVASMENU_H
#define TMAPCANVASMENU_H

#include "TAppUserLevels.h"
#include "TUserControlMenuState.h"

#include <functional>

class TCanvas;

// A touch menu of the map canvas: its elements follow the user levels, and it knows the
// canvas that hosts it. Subclasses build their elements with AddRecipeElement and change
// them with ChangeElements.
class TMapCanvasMenu : public TUserControlMenuState
{
    Q_OBJECT

public:
    // canvas: may be null.
    TMapCanvasMenu(TCanvas *canvas, const QString &name, TAppUserLevels *userLevels);

    // Whether the menu's canvas is shown; true without a canvas.
    bool IsMenuActive() const override;

protected:
    // Builds one element the way every map menu does and adds it; answers its key. The
    // display text is translated in the context of the menu's class, the name (the
    // button's tool tip) is the display text translated there with "ToolTip". The
    // element starts enabled and visible and is no shortcut.
    int AddRecipeElement(EControl control, const TMMIDef &group, const char *text, const char *key,
                         bool hardKeyFlag, const QString &iconName, const TActivationConfig &activation);
    // The same with a name of the menu's own choosing, translated by the caller.
    int AddRecipeElement(EControl control, const TMMIDef &group, const char *text, const char *key,
                         bool hardKeyFlag, const QString &iconName, const QString &name,
                         const TActivationConfig &activation);

    // Runs change with the menu's lock held for writing; change looks its elements up
    // with GetElementState and answers whether the change is to be announced. Elements
    // the current user may not use stay hidden whatever change set. The announcement
    // (ElementStateChanged with the menu's own id) comes once the lock is free.
    void ChangeElements(const std::function<bool()> &change);

    // Whether the console built the window of that screen id and offers it: an element
    // that would open a window the console lacks is shown greyed, not offered to open
    // nothing.
    static bool HasWindow(int screenId);

    // A text of the menu's class in the menu's translation context.
    QString Translate(const char *text, const char *disambiguation = nullptr) const;

    TCanvas *m_canvas;
};

// The hard-key groups of the map menus: a new definition on every call, with the
// hard-key flag set and the text translated in the context "QObject".
TMMIDef GuidanceMMIGroup();
TMMIDef TaskDataMMIGroup();
TMMIDef GuidelinesMMIGroup();
TMMIDef FieldMMIGroup();
TMMIDef JobMMIGroup();
TMMIDef SteeringMMIGroup();

// The icon of a guidance mode (0 AB line to 6 guide-lock); empty for any other value.
QString GuidanceModeIconName(int mode);
// The icon and the tool tip of an adaptive-curve trigger (0 coverage, 1 manual,
// 2 U-turn); empty for any other value.
QString GuidelineTriggerIconName(int trigger);
QString GuidelineTriggerToolTip(int trigger);

#endif
