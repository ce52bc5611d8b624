#ifndef MENUWIDGETLOOKUP_H
#define MENUWIDGETLOOKUP_H

#include <QVector>

#include <algorithm>

// The widget of a menu display that shows the menu; null when none does.
template <typename TWidget>
TWidget *FindWidgetForMenu(const QVector<TWidget *> &widgets, int menuID)
{
    const auto found = std::find_if(widgets.begin(), widgets.end(),
                                    [menuID](const TWidget *widget) { return widget->GetMenuID() == menuID; });
    return found == widgets.end() ? nullptr : *found;
}

#endif
