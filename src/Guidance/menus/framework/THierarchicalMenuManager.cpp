/*
 * Turns menu requests, element changes and feature switches into changes of one menu tree. The
 * tree holds which menus are open and in what form; m_OpenMenus is a set copied from its open
 * order, so handlers that open or close menus finish by calling SyncOpenMenus. SetCurrentMenu, the
 * two getters and OnFeaturesEnabledChanged take the lock themselves, while the other handlers take
 * none of their own.
 */
#include "THierarchicalMenuManager.h"

#include "TAppFeatures.h"
#include "TMenuState.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>

THierarchicalMenuManager::THierarchicalMenuManager(TAppFeatures *features, bool keepRootOpen)
    : m_KeepRootOpen(keepRootOpen)
    , m_Tree(new TMenuTree(keepRootOpen))
{
    if (features)
        connect(features, &TAppFeatures::FeaturesEnabledChanged, this,
                &THierarchicalMenuManager::OnFeaturesEnabledChanged);
}

THierarchicalMenuManager::~THierarchicalMenuManager() = default;

void THierarchicalMenuManager::SetCurrentMenu(int menuID, bool open)
{
    {
        // The inner block frees the write lock before the signal goes out, because a directly
        // connected slot may call GetOpenMenus, which takes the same lock.
        const QWriteLocker locker(GetLock());
        m_CurrentMenuID = menuID;
        m_Tree->SetCurrentMenuID(menuID);
        // A negative or unknown id is still stored as current, but opens nothing.
        if (menuID >= 0 && m_Tree->HasNode(menuID) && open) {
            m_Tree->Open(menuID, -1, 0, false, false);
            SyncOpenMenus();
        }
    }
    if (open && menuID >= 0 && GetMenu(menuID))
        emit MenuStateChanged();
}

QList<int> THierarchicalMenuManager::GetOpenMenus()
{
    const QReadLocker locker(GetLock());
    return m_Tree->GetOpenOrder();
}

TMenuNode THierarchicalMenuManager::GetMenuNode(int menuID)
{
    const QReadLocker locker(GetLock());
    return m_Tree->GetNode(menuID);
}

void THierarchicalMenuManager::OnFeaturesEnabledChanged()
{
    const QReadLocker locker(GetLock());
    // QMap walks its keys in ascending order.
    const QMap<int, TMenuNode> &nodes = m_Tree->GetNodes();
    for (auto node = nodes.cbegin(); node != nodes.cend(); ++node) {
        // Closed menus can wait: OnShowMenu and OnSubMenuRequested refresh a closed menu before
        // opening it.
        if (!node->isOpen)
            continue;
        if (TMenuState *menu = GetMenuInternal(node.key()))
            menu->RefreshMenu();
    }
}

QVector<TElementState> THierarchicalMenuManager::ElementsInternal(int menuID) const
{
    const TMenuState *menu = GetMenuInternal(menuID);
    return menu ? menu->GetElementsState() : QVector<TElementState>();
}

void THierarchicalMenuManager::SyncOpenMenus()
{
    const QList<int> open = m_Tree->GetOpenOrder();
    m_OpenMenus = QSet<int>(open.begin(), open.end());
}

void THierarchicalMenuManager::OnMenuAdded(int menuID)
{
    TMenuNode &node = m_Tree->Node(menuID);
    // A menu added again under the same id starts from a fresh node. It counts as open only if
    // SetCurrentMenu has already named it.
    node = TMenuNode();
    node.isOpen = menuID == m_CurrentMenuID;
}

void THierarchicalMenuManager::OnMenuRemoved(int menuID)
{
    // Hiding comes before erasing, while the tree still has the node.
    if (m_Tree->GetNode(menuID).isOpen)
        OnHideMenu(menuID);
    m_Tree->EraseNode(menuID);
    SyncOpenMenus();
}

// Repeated requests step a menu through its forms. With m_KeepRootOpen and a visible shortcut, a
// closed menu whose node is not in shortcut form opens as a flyout, the next request from the same
// parent expands it, and a third closes it. Without a visible shortcut the second request already
// closes it. The current menu is never closed here.
void THierarchicalMenuManager::OnSubMenuRequested(int menuID, int parentMenuID, int elementID)
{
    TMenuState *menu = GetMenuInternal(menuID);
    if (!m_Tree->HasNode(menuID) || !menu)
        return;
    const QVector<TElementState> elements = menu->GetElementsState();
    const bool hasShortcut = std::any_of(elements.begin(), elements.end(), [](const TElementState &element) {
        return element.IsShortcut() && element.IsVisible();
    });
    const TMenuNode node = m_Tree->GetNode(menuID);
    bool shortcutForm = false;
    // Parent -1 means no particular parent and matches whichever one the menu was opened from; a
    // different real parent reopens the menu there instead of closing it.
    if (menuID == m_CurrentMenuID || !node.isOpen || (parentMenuID != node.parentMenuID && parentMenuID != -1)) {
        shortcutForm = m_KeepRootOpen && hasShortcut && !node.shortcutForm;
    } else if (m_KeepRootOpen && hasShortcut && node.shortcutForm) {
        // The flyout is expanded to the full menu.
        shortcutForm = false;
    } else {
        // A second request closes the menu.
        m_Tree->Hide(menuID, true, GetAllMenuElementsInternal());
        SyncOpenMenus();
        return;
    }
    if (!node.isOpen)
        menu->RefreshMenu();
    // Read again because RefreshMenu may have changed the elements; a menu with nothing visible is
    // not opened.
    const QVector<TElementState> refreshed = menu->GetElementsState();
    const bool anyVisible = std::any_of(refreshed.begin(), refreshed.end(),
                                        [](const TElementState &element) { return element.IsVisible(); });
    if (anyVisible)
        m_Tree->Open(menuID, parentMenuID, elementID, shortcutForm, true);
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnMenuElementsChanged(int menuID)
{
    TMenuState *menu = GetMenuInternal(menuID);
    if (!m_Tree->HasNode(menuID) || !menu)
        return;
    const QVector<TElementState> elements = menu->GetElementsState();
    // Hidden shortcuts count here too, unlike in OnSubMenuRequested.
    if (std::none_of(elements.begin(), elements.end(),
                     [](const TElementState &element) { return element.IsShortcut(); }))
        return;
    TMenuNode &node = m_Tree->Node(menuID);
    node.shortcutForm = true;
    node.closedByUser = false;
    if (GetMenusEnabledInternal())
        m_Tree->OpenShortcutFlyouts(GetAllMenuElementsInternal());
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnHideMenu(int menuID)
{
    m_Tree->Hide(menuID, true, GetAllMenuElementsInternal());
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnShowMenu(int menuID)
{
    // A menu that is already open keeps its parent and form, which the Open call below would
    // replace.
    if (!m_Tree->HasNode(menuID) || m_Tree->GetNode(menuID).isOpen)
        return;
    if (TMenuState *menu = GetMenuInternal(menuID))
        menu->RefreshMenu();
    m_Tree->Open(menuID, -1, 0, false, false);
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnHideAllMenus()
{
    m_Tree->Reset(GetAllMenuElementsInternal());
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnMenusChanged()
{
}

// Follows visibility changes: closes submenus whose opening element has vanished, closes this menu
// if nothing is left to show, and falls back to shortcut form when a new shortcut appears. It does
// nothing unless m_KeepRootOpen is set.
void THierarchicalMenuManager::OnElementStatesChanged(int menuID)
{
    if (!m_KeepRootOpen || !m_Tree->HasNode(menuID))
        return;
    const QVector<TElementState> elements = ElementsInternal(menuID);
    QSet<int> shortcuts;
    bool anyVisible = false;
    for (const TElementState &element : elements) {
        if (element.IsShortcut() && element.IsVisible())
            shortcuts.insert(element.GetID());
        const int opened = element.GetActivationConfig().GetSubMenuID();
        if (!element.IsVisible() && opened != -1 && m_Tree->GetNode(opened).isOpen)
            m_Tree->Hide(opened, false, GetAllMenuElementsInternal());
        anyVisible = anyVisible || element.IsVisible();
    }
    const TMenuNode node = m_Tree->GetNode(menuID);
    // The current menu stays open even when it has no visible element.
    if (((node.shortcutForm && shortcuts.isEmpty()) || !anyVisible) && menuID != m_CurrentMenuID)
        m_Tree->Hide(menuID, false, GetAllMenuElementsInternal());
    TMenuNode &updated = m_Tree->Node(menuID);
    // Only newly visible shortcuts count. With {1, 2} stored, {1} or an empty set changes nothing,
    // while {1, 3} puts an open menu into shortcut form and closes its children.
    if (!updated.visibleShortcuts.contains(shortcuts)) {
        updated.shortcutForm = updated.isOpen;
        m_Tree->CloseChildren(menuID, true);
    }
    // Stored after the comparison, so the next call is measured against this set.
    m_Tree->Node(menuID).visibleShortcuts = shortcuts;
    if (GetMenusEnabledInternal())
        m_Tree->OpenShortcutFlyouts(GetAllMenuElementsInternal());
    SyncOpenMenus();
}

void THierarchicalMenuManager::OnSetMenusEnabled(bool enabled, bool refresh)
{
    TMenuManager::OnSetMenusEnabled(enabled, refresh);
    // The base class has run by now, so the elements passed on are read after its change.
    m_Tree->SetEnabled(enabled, refresh, GetAllMenuElementsInternal());
    SyncOpenMenus();
}

// Answers true only when the element's hide mode closed menus; with m_CanAutoHide off, activation
// closes nothing.
bool THierarchicalMenuManager::OnElementActivated(int menuID, int elementID)
{
    const TMenuState *menu = GetMenuInternal(menuID);
    if (!m_CanAutoHide || !menu)
        return false;
    const TElementState *element = menu->GetElementState(elementID);
    if (!element)
        return false;
    switch (element->GetActivationConfig().GetHideMode()) {
    case ElementHideMenu:
        // The second argument is false for closings that follow from activation or element states,
        // and true in OnHideMenu and for a repeated request.
        m_Tree->Hide(menuID, false, GetAllMenuElementsInternal());
        break;
    case ElementHideAllMenus:
        m_Tree->Reset(GetAllMenuElementsInternal());
        break;
    default:
        return false;
    }
    SyncOpenMenus();
    return true;
}

void THierarchicalMenuManager::OnForceToShortcut(int menuID)
{
    // Has no effect on a menu without shortcut elements, since OnMenuElementsChanged returns early
    // for it.
    OnMenuElementsChanged(menuID);
}
