/*
 * Keeps one list of visible shortcut elements per menu and calls the change hook after updating
 * it. Menus are found by a linear search, which preserves their order of arrival.
 */
#include "TShortcutPool.h"

#include <algorithm>

void TShortcutPool::UpdateFromMenuState(int menuID, const QVector<TElementState> &elements)
{
    QVector<TElementState> shortcuts;
    std::copy_if(elements.begin(), elements.end(), std::back_inserter(shortcuts),
                 [](const TElementState &element) { return element.IsShortcut() && element.IsVisible(); });
    const auto menu = std::find_if(m_Shortcuts.begin(), m_Shortcuts.end(),
                                   [menuID](const auto &entry) { return entry.first == menuID; });
    // A menu's first report is stored and announced even without shortcuts; a menu whose list
    // becomes empty later keeps its place, whereas a removed one rejoins at the end.
    if (menu == m_Shortcuts.end())
        m_Shortcuts.append({menuID, shortcuts});
    else if (menu->second == shortcuts)
        return;
    else
        menu->second = shortcuts;
    OnShortcutsChanged();
}

void TShortcutPool::RemoveMenu(int menuID)
{
    const auto removed = std::remove_if(m_Shortcuts.begin(), m_Shortcuts.end(),
                                        [menuID](const auto &entry) { return entry.first == menuID; });
    if (removed == m_Shortcuts.end())
        return;
    m_Shortcuts.erase(removed, m_Shortcuts.end());
    OnShortcutsChanged();
}

void TShortcutPool::OnShortcutsChanged()
{
}
