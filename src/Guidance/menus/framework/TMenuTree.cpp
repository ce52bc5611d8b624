#include "TMenuTree.h"

TMenuTree::TMenuTree(bool keepRootOpen)
    : m_KeepRootOpen(keepRootOpen)
{
}

void TMenuTree::Close(int menuID)
{
    if (!HasNode(menuID))
        return;
    TMenuNode &node = Node(menuID);
    node.isOpen = false;
    node.shortcutForm = false;
    const QSet<int> children = node.openChildren;
    for (int child : children)
        Close(child);
    TMenuNode &closed = Node(menuID);
    if (closed.parentMenuID != -1 && HasNode(closed.parentMenuID))
        Node(closed.parentMenuID).openChildren.remove(menuID);
    closed.openChildren.clear();
    m_OpenOrder.removeAll(menuID);
}

void TMenuTree::CloseChildren(int menuID, bool closeAll)
{
    if (!HasNode(menuID))
        return;
    const QSet<int> children = Node(menuID).openChildren;
    QSet<int> closed;
    for (int child : children) {
        const TMenuNode childNode = GetNode(child);
        if (!closeAll && !childNode.visibleShortcuts.isEmpty() && childNode.shortcutForm)
            continue;
        Close(child);
        closed.insert(child);
    }
    Node(menuID).openChildren.subtract(closed);
}

void TMenuTree::Open(int menuID, int parentMenuID, int openerElementID, bool shortcutForm, bool moveToEnd)
{
    if (m_Nodes.isEmpty() || !HasNode(menuID))
        return;
    CloseChildren(parentMenuID, !shortcutForm);
    if (parentMenuID >= 0)
        Node(parentMenuID).openChildren.insert(menuID);
    TMenuNode &node = Node(menuID);
    node.isOpen = true;
    node.closedByUser = false;
    node.parentMenuID = parentMenuID;
    node.openerElementID = openerElementID;
    node.shortcutForm = shortcutForm;
    if (moveToEnd) {
        m_OpenOrder.removeAll(menuID);
        m_OpenOrder.append(menuID);
    } else if (!m_OpenOrder.contains(menuID)) {
        m_OpenOrder.append(menuID);
    }
}

void TMenuTree::OpenShortcutFlyouts(const TMenus &menus)
{
    for (const SMenuElements &menu : menus) {
        // Flyouts stand beside an open menu only: beside a closed one they would float
        // on their own.
        if (!GetNode(menu.menuID).isOpen)
            continue;
        // A menu with one of its sub-menus open in full shows no flyouts beside it.
        bool fullChildOpen = false;
        for (const TElementState &element : menu.elements) {
            const int opened = element.GetActivationConfig().GetSubMenuID();
            if (opened != -1 && HasNode(opened) && GetNode(opened).isOpen && !GetNode(opened).shortcutForm) {
                fullChildOpen = true;
                break;
            }
        }
        if (fullChildOpen)
            continue;
        for (const TElementState &element : menu.elements) {
            const int opened = element.GetActivationConfig().GetSubMenuID();
            if (!element.IsVisible() || opened == -1 || !HasNode(opened))
                continue;
            const TMenuNode node = GetNode(opened);
            if (node.visibleShortcuts.isEmpty() || node.closedByUser)
                continue;
            Open(opened, menu.menuID, element.GetID(), true, false);
        }
    }
}

void TMenuTree::Hide(int menuID, bool markClosed, const TMenus &menus)
{
    if (!HasNode(menuID))
        return;
    Close(menuID);
    if (m_Enabled)
        OpenShortcutFlyouts(menus);
    // The flyout pass may have opened the menu again beside its opener, and flyouts of
    // its own beside it; it stays closed, and so do they.
    Close(menuID);
    TMenuNode &node = Node(menuID);
    node.closedByUser = node.closedByUser || markClosed;
}

void TMenuTree::Reset(const TMenus &menus)
{
    CloseChildren(m_CurrentMenuID, true);
    if (!m_KeepRootOpen)
        Hide(m_CurrentMenuID, false, menus);
    if (m_Enabled)
        OpenShortcutFlyouts(menus);
}

void TMenuTree::SetEnabled(bool enabled, bool refresh, const TMenus &menus)
{
    m_Enabled = enabled;
    if (enabled)
        OpenShortcutFlyouts(menus);
    else if (refresh)
        Reset(menus);
}
