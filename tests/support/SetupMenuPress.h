#ifndef SETUPMENUPRESS_H
#define SETUPMENUPRESS_H

#include "TConfigMenu.h"
#include "TSetupManager.h"

#include <QLatin1String>
#include <QList>

// Presses the shown item of the caption in the setup window's menu of that object name
// ("" the root menu), as the operator's touch does; false when no such item is shown.
inline bool PressSetupMenuItem(TSetupManager &manager, const char *menu, const char *caption)
{
    QList<TConfigMenu *> menus = manager.findChildren<TConfigMenu *>(QLatin1String(menu));
    if (!*menu)
        menus = {manager.GetMenu(0)};
    for (TConfigMenu *shown : menus) {
        for (TConfigMenuElement *element : shown->GetItems()) {
            if (element->GetText(1) == QLatin1String(caption) && element->IsItemVisible()) {
                element->click();
                return true;
            }
        }
    }
    return false;
}

#endif
