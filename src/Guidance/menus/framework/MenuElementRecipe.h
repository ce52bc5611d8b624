#ifndef MENUELEMENTRECIPE_H
#define MENUELEMENTRECIPE_H

#include "TAppUserLevels.h"
#include "TElementState.h"
#include "TMenuState.h"

// One element of a function menu as every menu builds it: the control's id, the menu's
// group definition followed by the element's own, visible, enabled and no shortcut.
// toolTip is the translated name shown as tool tip (and as caption without an icon).
inline TElementState MakeMenuElement(EControl control, const TMMIDef &group, const TMMIDef &element,
                                     const TActivationConfig &activation, const QString &toolTip,
                                     const QString &iconName)
{
    return TElementState(group + element, activation, toolTip, iconName, TAppUserLevels::GetID(control), true, true,
                         false);
}

// Builds the element and adds it to the menu; answers its id.
inline int AddMenuElement(TMenuState *menu, EControl control, const TMMIDef &group, const TMMIDef &element,
                          const TActivationConfig &activation, const QString &toolTip, const QString &iconName)
{
    const TElementState state = MakeMenuElement(control, group, element, activation, toolTip, iconName);
    menu->AddElement(state);
    return state.GetID();
}

#endif
