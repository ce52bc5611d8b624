#ifndef MENUELEMENTS_H
#define MENUELEMENTS_H

#include "TMenuState.h"
#include "TScreenNavigator.h"
#include "TWindow.h"

#include <QString>

// A menu's element by its hard-key path ("Job/Select"); null when the menu has none.
inline const TElementState *FindElement(const TMenuState &menu, const QString &path)
{
    static TElementState found(TMMIDef(QString(), QString()), TActivationConfig(), QString(), QString(), 0, false,
                               false, false);
    for (const TElementState &element : menu.GetElementsState()) {
        if (element.GetMMIDef().ToPath(false, '/') == path) {
            found = element;
            return &found;
        }
    }
    return nullptr;
}

// The operator presses the element: its activation runs.
inline bool Press(const TMenuState &menu, const QString &path)
{
    const TElementState *element = FindElement(menu, path);
    return element && element->GetActivationConfig().Invoke();
}

// A console that built the windows the map menus open (the file chooser, the new-file,
// new-field, job-details, boundary-offset, job-regions and planning windows): plain
// windows, which a test may replace with the real ones.
inline void RegisterMenuWindows(QWidget *parent)
{
    for (int id : {21, 29, 31, 32, 35, 40, 170})
        TScreenNavigator::AddScreen<TWindow>(id, parent);
}

#endif
