#include "TUserControlMenuState.h"

#include "TAppUserLevels.h"
#include "TMenuManager.h"
#include "TUserLevelManager.h"

#include <QWriteLocker>

TUserControlMenuState::TUserControlMenuState(const QString &name, TAppUserLevels *userLevels)
    : TMenuState(name)
    , m_UserLevels(userLevels)
{
    if (m_UserLevels) {
        connect(m_UserLevels, &TAppUserLevels::UserLevelChanged, this, &TUserControlMenuState::ApplyUserLevel);
        connect(m_UserLevels, &TAppUserLevels::ControlLevelChanged, this, &TUserControlMenuState::ApplyUserLevel);
    }
}

void TUserControlMenuState::HandleElementAdded(const TElementState &element)
{
    // Every element is a control the user levels govern, so the user controls screen
    // lists it (once, under its tool tip); until a level is set for it, it is offered
    // from the lowest level on, as before.
    if (TUserLevelManager *manager = m_UserLevels ? m_UserLevels->GetUserLevelManager() : nullptr)
        manager->AddControl({element.GetControlID(), element.GetName(), true}, -1);
    if (m_UserLevels && !m_UserLevels->IsControlAccessible(EControl(element.GetControlID()))) {
        SetVisibleInternal(element.GetID(), false);
        m_HiddenByLevel.insert(element.GetID());
    }
}

void TUserControlMenuState::ApplyUserLevel()
{
    TMenuManager *manager = GetManager();
    if (!manager)
        return;
    const QWriteLocker locker(manager->GetLock());
    for (const TElementState &element : GetElementsState()) {
        const int id = element.GetID();
        const bool accessible = m_UserLevels->IsControlAccessible(EControl(element.GetControlID()));
        if (!accessible && element.IsVisible()) {
            m_HiddenByLevel.insert(id);
            SetVisibleInternal(id, false);
        } else if (accessible && m_HiddenByLevel.remove(id)) {
            SetVisibleInternal(id, true);
        }
    }
}

void TUserControlMenuState::ReapplyUserLevel()
{
    if (!m_UserLevels)
        return;
    for (const TElementState &element : GetElementsState()) {
        if (!element.IsVisible() || m_UserLevels->IsControlAccessible(EControl(element.GetControlID())))
            continue;
        m_HiddenByLevel.insert(element.GetID());
        GetElementState(element.GetID())->SetVisible(false);
    }
}
