/*
 * Keeps the registered menus and the set of open ones, and carries out requests in one pattern:
 * take the lock for writing, run the virtual hook, free the lock, then signal. The lock is not
 * recursive, so hooks must use the Internal forms and change m_OpenMenus directly; a public method
 * that takes the lock would block for good if called from a hook. Signals wait until the lock is
 * free because their slots, such as those of the display, query the manager again. Activation
 * starts from the manager's own ElementActivated signal.
 */
#include "TMenuManager.h"

#include "TMenuState.h"

#include <QReadLocker>
#include <QWriteLocker>

TMenuManager::TMenuManager()
{
    connect(this, &TMenuManager::ElementActivated, this, &TMenuManager::Activate);
}

TMenuManager::~TMenuManager()
{
    // The menus belong to their callers and may outlive the manager; with the pointer cleared,
    // their destructors no longer call RemoveMenu on it.
    for (TMenuState *menu : qAsConst(m_Menus))
        menu->m_Manager = nullptr;
}

int TMenuManager::AddMenu(TMenuState *menu)
{
    int menuID = -1;
    {
        const QWriteLocker locker(&m_Lock);
        // Ids count up from 1 and are not reused after a removal, so an old id finds no menu
        // rather than a newer one.
        menuID = m_NextMenuID++;
        menu->m_MenuID = menuID;
        menu->m_Manager = this;
        m_Menus.insert(menuID, menu);
        OnMenuAdded(menuID);
    }
    // Element changes run with the lock held for writing; the display hears of them
    // once the lock is free.
    connect(menu, &TMenuState::ElementStateChanged, this, [this, menuID] {
        // A menu that changed its elements under its own lock announces them without
        // the manager's; the hook then runs with the lock taken here.
        const bool locked = m_Lock.tryLockForWrite();
        OnElementStatesChanged(menuID);
        if (locked)
            m_Lock.unlock();
        // A direct emit here could reach slots that query the manager while this thread still
        // holds the write lock, and they would block. The second signal carries the menu's id, not
        // the element's.
        QMetaObject::invokeMethod(this, &TMenuManager::MenuStateChanged, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, [this, menuID] { emit ElementStateChanged(menuID); }, Qt::QueuedConnection);
    });
    emit MenuStateChanged();
    emit MenuListChanged();
    return menuID;
}

TMenuState *TMenuManager::GetMenu(int menuID)
{
    const QReadLocker locker(&m_Lock);
    return GetMenuInternal(menuID);
}

TMenuState *TMenuManager::GetMenuInternal(int menuID) const
{
    return m_Menus.value(menuID, nullptr);
}

SMenuElements TMenuManager::ElementsOf(const TMenuState *menu) const
{
    return menu ? SMenuElements {menu->GetMenuID(), menu->GetName(), menu->GetElementsState()} : SMenuElements();
}

QVector<SMenuElements> TMenuManager::GetAllMenuElements()
{
    const QReadLocker locker(&m_Lock);
    return GetAllMenuElementsInternal();
}

QVector<SMenuElements> TMenuManager::GetAllMenuElementsInternal() const
{
    QVector<SMenuElements> all;
    for (const TMenuState *menu : m_Menus)
        all.append(ElementsOf(menu));
    return all;
}

SMenuElements TMenuManager::GetMenuElements(int menuID)
{
    const QReadLocker locker(&m_Lock);
    return ElementsOf(GetMenuInternal(menuID));
}

QVector<TElementState> TMenuManager::GetElementsState(int menuID)
{
    return GetMenuElements(menuID).elements;
}

bool TMenuManager::IsMenuOpen(int menuID)
{
    const QReadLocker locker(&m_Lock);
    return m_OpenMenus.contains(menuID);
}

void TMenuManager::ShowMenu(int menuID)
{
    {
        const QWriteLocker locker(&m_Lock);
        OnShowMenu(menuID);
    }
    emit MenuStateChanged();
}

void TMenuManager::HideMenu(int menuID)
{
    {
        const QWriteLocker locker(&m_Lock);
        OnHideMenu(menuID);
    }
    emit MenuStateChanged();
}

void TMenuManager::RemoveMenu(int menuID)
{
    {
        const QWriteLocker locker(&m_Lock);
        // An unknown id returns without signals. For a known one, clearing m_Manager keeps the
        // menu's destructor from asking for removal again, and the disconnect ends its element
        // reports. Signals already queued may still arrive; queries for the id then give no
        // elements.
        TMenuState *menu = m_Menus.take(menuID);
        if (!menu)
            return;
        menu->m_Manager = nullptr;
        disconnect(menu, nullptr, this, nullptr);
        m_OpenMenus.remove(menuID);
        OnMenuRemoved(menuID);
    }
    emit MenuStateChanged();
    emit MenuListChanged();
}

void TMenuManager::HideAllMenus()
{
    {
        const QWriteLocker locker(&m_Lock);
        OnHideAllMenus();
    }
    emit MenuStateChanged();
}

void TMenuManager::SetMenusEnabled(bool enabled, bool refresh)
{
    bool changed = false;
    {
        const QWriteLocker locker(&m_Lock);
        // The outcome is compared rather than the request, because an overriding hook may leave
        // the state as it was.
        const bool before = m_MenusEnabled;
        OnSetMenusEnabled(enabled, refresh);
        changed = m_MenusEnabled != before;
    }
    if (refresh)
        emit MenuStateChanged();
    if (changed)
        emit EnabledChanged(enabled);
}

void TMenuManager::MenuElementsChanged(int menuID)
{
    {
        const QWriteLocker locker(&m_Lock);
        if (!m_Menus.contains(menuID))
            return;
        OnMenuElementsChanged(menuID);
    }
    emit ElementListChanged(menuID);
    emit MenuStateChanged();
}

bool TMenuManager::GetMenusEnabled()
{
    const QReadLocker locker(&m_Lock);
    return m_MenusEnabled;
}

void TMenuManager::Activate(int menuID, int elementID)
{
    TActivationConfig activation;
    {
        const QReadLocker locker(&m_Lock);
        const TMenuState *menu = GetMenuInternal(menuID);
        const TElementState *element = menu ? menu->GetElementState(elementID) : nullptr;
        if (!m_MenusEnabled || !element || !element->IsEnabled() || !menu->IsMenuEnabled())
            return;
        // Copied because element points into the menu's own list, which may change or vanish once
        // the lock is free.
        activation = element->GetActivationConfig();
    }
    // The slot runs without the lock: it may change the menus.
    if (activation.GetSubMenuID() < 0)
        activation.Invoke();
    {
        const QWriteLocker locker(&m_Lock);
        // The submenu is toggled before the hide mode applies. With the base hooks and menu 1
        // open, an element that opens menu 2 and has ElementHideMenu takes the open set from {1}
        // to {1, 2} and then to {2}; with ElementHideAllMenus it ends empty, the new submenu
        // included.
        if (activation.GetSubMenuID() >= 0)
            OnSubMenuRequested(activation.GetSubMenuID(), menuID, elementID);
        OnElementActivated(menuID, elementID);
    }
    emit MenuStateChanged();
}

void TMenuManager::OnMenuAdded(int)
{
}

void TMenuManager::OnMenuRemoved(int)
{
}

void TMenuManager::OnSubMenuRequested(int menuID, int, int)
{
    // remove answers true if the menu was open, so one call both tests and closes.
    if (!m_OpenMenus.remove(menuID))
        m_OpenMenus.insert(menuID);
}

void TMenuManager::OnMenuElementsChanged(int)
{
}

void TMenuManager::OnHideMenu(int menuID)
{
    m_OpenMenus.remove(menuID);
}

void TMenuManager::OnShowMenu(int menuID)
{
    if (m_Menus.contains(menuID))
        m_OpenMenus.insert(menuID);
}

void TMenuManager::OnHideAllMenus()
{
    m_OpenMenus.clear();
}

void TMenuManager::OnMenusChanged()
{
}

void TMenuManager::OnElementStatesChanged(int)
{
}

void TMenuManager::OnSetMenusEnabled(bool enabled, bool)
{
    m_MenusEnabled = enabled;
}

bool TMenuManager::OnElementActivated(int menuID, int elementID)
{
    // Looked up afresh, since the slot invoked by the activation may have removed the menu; in
    // that case nothing is hidden.
    const TMenuState *menu = GetMenuInternal(menuID);
    const TElementState *element = menu ? menu->GetElementState(elementID) : nullptr;
    switch (element ? element->GetActivationConfig().GetHideMode() : ElementHideNone) {
    case ElementHideMenu:
        m_OpenMenus.remove(menuID);
        return true;
    case ElementHideAllMenus:
        m_OpenMenus.clear();
        return true;
    default:
        return false;
    }
}

void TMenuManager::ForceToShortcut(int menuID)
{
    {
        const QWriteLocker locker(&m_Lock);
        if (!m_Menus.contains(menuID))
            return;
        OnForceToShortcut(menuID);
    }
    emit MenuStateChanged();
}

void TMenuManager::OnForceToShortcut(int)
{
}
