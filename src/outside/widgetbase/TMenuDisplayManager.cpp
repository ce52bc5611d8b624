/*
 * Links a menu manager to whatever draws its menus. The manager's four change signals arrive in
 * virtual slots, of which the base acts on one, turning menu changes into a visibility signal that
 * fires only when the answer flips. Presses travel the other way, as the manager's own activation
 * signal. Visibility and element queries take the manager's lock for reading, so they must not run
 * while the caller holds it for writing.
 */
#include "TMenuDisplayManager.h"

#include "TMenuManager.h"
#include "TScreen.h"

TMenuDisplayManager::TMenuDisplayManager(TMenuManager *manager)
    : m_Manager(manager)
{
    connect(manager, &TMenuManager::MenuStateChanged, this, &TMenuDisplayManager::OnMenuStateChanged);
    connect(manager, &TMenuManager::MenuListChanged, this, &TMenuDisplayManager::OnMenuListChanged);
    connect(manager, &TMenuManager::ElementListChanged, this, &TMenuDisplayManager::OnElementListChanged);
    connect(manager, &TMenuManager::ElementStateChanged, this, &TMenuDisplayManager::OnElementStateChanged);
}

void TMenuDisplayManager::SetCanAutoHide(bool canAutoHide)
{
    if (canAutoHide == m_CanAutoHide)
        return;
    m_CanAutoHide = canAutoHide;
    OnCanAutoHideChanged();
}

QPair<int, int> TMenuDisplayManager::ShowGuideForMenuHierarchy(const QList<int> &menuIDs) const
{
    QPair<int, int> guide = m_DefaultGuide;
    // The list runs from outermost to innermost menu, so the search goes backwards. With menus 1,
    // 4 and 9 open and guides set for 1 and 4, menu 9 has none and the guide of 4 is taken.
    for (auto menu = menuIDs.crbegin(); menu != menuIDs.crend(); ++menu) {
        if (m_MenuGuides.contains(*menu)) {
            guide = m_MenuGuides.value(*menu);
            break;
        }
    }
    // A guide being shown turns to the page of the menus now open; none starts here.
    if (MainScreen && MainScreen->IsGuideActive() && guide.first >= 0)
        MainScreen->ShowGuide(guide.first, guide.second);
    return guide;
}

void TMenuDisplayManager::ToggleMenus()
{
    if (AreMenusVisible())
        m_Manager->HideAllMenus();
}

bool TMenuDisplayManager::AreMenusVisible()
{
    for (const SMenuElements &menu : m_Manager->GetAllMenuElements()) {
        if (m_Manager->IsMenuOpen(menu.menuID))
            return true;
    }
    return false;
}

void TMenuDisplayManager::OnMenuListChanged()
{
}

void TMenuDisplayManager::OnMenuStateChanged()
{
    // Menus may open or close while the overall answer stays the same; m_Visible holds the last
    // answer announced.
    const bool visible = AreMenusVisible();
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    emit MenuVisibilityChanged(visible);
}

void TMenuDisplayManager::OnElementListChanged(int)
{
}

void TMenuDisplayManager::OnElementStateChanged(int)
{
}

void TMenuDisplayManager::OnElementPressed(int menuID, int elementID)
{
    emit m_Manager->ElementActivated(menuID, elementID);
}

void TMenuDisplayManager::OnCanAutoHideChanged()
{
}

bool TMenuDisplayManager::GetCanAutoHide() const
{
    return m_CanAutoHide;
}

int TMenuDisplayManager::GetSubMenuOfElement(int menuID, int elementID) const
{
    for (const TElementState &element : m_Manager->GetElementsState(menuID)) {
        if (element.GetID() == elementID)
            return element.GetActivationConfig().GetSubMenuID();
    }
    return -1;
}
