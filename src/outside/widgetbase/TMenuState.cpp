/*
 * Holds a menu's elements and reports their changes. Elements live in one list searched by id; a
 * setter for a single element alters the stored one and emits ElementStateChanged only for a real
 * change, which the manager of a registered menu turns into its own signals. Closing and shortcut
 * requests are passed to the manager and do nothing without one.
 */
#include "TMenuState.h"

#include "TMenuManager.h"

TMenuState::TMenuState(const QString &name)
    : m_Name(name)
{
}

TMenuState::~TMenuState()
{
    // RemoveMenu takes the manager's lock for writing, so a registered menu must not be deleted by
    // code that holds that lock.
    if (m_Manager)
        m_Manager->RemoveMenu(m_MenuID);
}

int TMenuState::AddElement(const TElementState &element)
{
    // Appending may move the list's storage, so pointers from GetElementState do not hold past
    // this call.
    m_Elements.append(element);
    HandleElementAdded(element);
    return element.GetID();
}

QVector<TElementState> TMenuState::GetElementsState() const
{
    QVector<TElementState> elements = m_Elements;
    if (!m_Enabled) {
        for (TElementState &element : elements)
            element.SetEnabled(false);
    }
    return elements;
}

void TMenuState::SetEnabledInternal(bool enabled)
{
    m_Enabled = enabled;
}

const TElementState *TMenuState::GetElementState(int elementID) const
{
    for (const TElementState &element : m_Elements) {
        if (element.GetID() == elementID)
            return &element;
    }
    return nullptr;
}

TElementState *TMenuState::FindElement(int elementID)
{
    // The cast to const picks the const overload, which does the search; the non-const
    // GetElementState calls FindElement and would recurse without end.
    return const_cast<TElementState *>(static_cast<const TMenuState *>(this)->GetElementState(elementID));
}

void TMenuState::HideMenu()
{
    if (m_Manager)
        m_Manager->HideMenu(m_MenuID);
}

void TMenuState::SetEnabledInternal(int elementID, bool enabled)
{
    TElementState *element = FindElement(elementID);
    if (!element || element->IsEnabled() == enabled)
        return;
    element->SetEnabled(enabled);
    emit ElementStateChanged(elementID);
}

void TMenuState::ForceToShortcut(int elementID)
{
    TElementState *element = FindElement(elementID);
    if (!element || element->IsShortcut())
        return;
    element->SetShortcut(true);
    emit ElementStateChanged(elementID);
}

void TMenuState::RefreshMenu()
{
}

void TMenuState::HandleElementAdded(const TElementState &)
{
}

void TMenuState::SetVisibleInternal(int elementID, bool visible)
{
    TElementState *element = FindElement(elementID);
    if (!element || element->IsVisible() == visible)
        return;
    element->SetVisible(visible);
    emit ElementStateChanged(elementID);
}

TElementState *TMenuState::GetElementState(int elementID)
{
    return FindElement(elementID);
}

void TMenuState::HideMenu(int menuID)
{
    if (m_Manager)
        m_Manager->HideMenu(menuID);
}

void TMenuState::ForceMenuToShortcut(int menuID)
{
    if (m_Manager)
        m_Manager->ForceToShortcut(menuID);
}
