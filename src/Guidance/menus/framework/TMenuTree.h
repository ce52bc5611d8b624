#ifndef TMENUTREE_H
#define TMENUTREE_H

#include "SMenuElements.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVector>

// The open state of one menu of a canvas.
struct TMenuNode
{
    // The menu it was opened from; -1 for a root-level menu.
    int parentMenuID = -1;
    // The parent's element that opened it.
    int openerElementID = 0;
    bool isOpen = false;
    // Closed on request: no shortcut flyout opens it by itself.
    bool closedByUser = false;
    // Open, or to be opened, showing only its shortcut elements.
    bool shortcutForm = false;
    // Its visible shortcut elements; kept only while the root stays open.
    QSet<int> visibleShortcuts;
    // The menus open below it.
    QSet<int> openChildren;
};

// Which menus of a canvas are open, under which parent, opened by which element and in
// which form. The operations that take the menus work on the copy of every menu's
// elements that the caller hands them.
class TMenuTree
{
public:
    using TMenus = QVector<SMenuElements>;

    explicit TMenuTree(bool keepRootOpen);

    bool HasNode(int menuID) const { return m_Nodes.contains(menuID); }
    // The node of the id, created with the defaults when missing.
    TMenuNode &Node(int menuID) { return m_Nodes[menuID]; }
    TMenuNode GetNode(int menuID) const { return m_Nodes.value(menuID); }
    void EraseNode(int menuID) { m_Nodes.remove(menuID); }
    const QMap<int, TMenuNode> &GetNodes() const { return m_Nodes; }
    QList<int> GetOpenOrder() const { return m_OpenOrder; }

    bool GetKeepRootOpen() const { return m_KeepRootOpen; }
    int GetCurrentMenuID() const { return m_CurrentMenuID; }
    void SetCurrentMenuID(int menuID) { m_CurrentMenuID = menuID; }
    bool IsEnabled() const { return m_Enabled; }

    void Close(int menuID);
    // Closes the open children; without closeAll those shown as shortcut flyouts stay.
    void CloseChildren(int menuID, bool closeAll);
    void Open(int menuID, int parentMenuID, int openerElementID, bool shortcutForm, bool moveToEnd);
    void OpenShortcutFlyouts(const TMenus &menus);
    void Hide(int menuID, bool markClosed, const TMenus &menus);
    // Back to the root state.
    void Reset(const TMenus &menus);
    void SetEnabled(bool enabled, bool refresh, const TMenus &menus);

private:
    QMap<int, TMenuNode> m_Nodes;
    QList<int> m_OpenOrder;
    bool m_KeepRootOpen;
    int m_CurrentMenuID = -1;
    bool m_Enabled = true;
};

#endif
