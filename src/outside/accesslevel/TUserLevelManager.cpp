/*
 * Keeps the access levels as an ordered chain and the level each control is offered from. Levels
 * are compared by their place in the list, which Position finds, and not by the size of their ids.
 * The setters pass over an id that is no level, so the current, displayed and control levels stay
 * ids of the chain.
 */
#include "TUserLevelManager.h"

#include <QCoreApplication>

namespace {

// The level names, lowest first; a level's id is its place plus one.
const char *const LevelNames[] = {
    QT_TRANSLATE_NOOP("TUserLevelManager", "Easy"),   QT_TRANSLATE_NOOP("TUserLevelManager", "Standard"),
    QT_TRANSLATE_NOOP("TUserLevelManager", "Expert"), QT_TRANSLATE_NOOP("TUserLevelManager", "Dealer"),
    QT_TRANSLATE_NOOP("TUserLevelManager", "Technician"),
};

} // namespace

TUserLevelManager::TUserLevelManager()
{
    // Ids run from 1 (Easy) to 5 (Technician). The names are translated here once, so a translator
    // installed later does not change them.
    int id = 1;
    for (const char *name : LevelNames)
        m_Levels.append({id++, QCoreApplication::translate("TUserLevelManager", name)});
    m_CurrentLevel = m_Levels.first().id;
    m_DisplayLevel = m_CurrentLevel;
}

int TUserLevelManager::Position(int levelId) const
{
    for (int i = 0; i < m_Levels.size(); ++i) {
        if (m_Levels[i].id == levelId)
            return i;
    }
    return -1;
}

int TUserLevelManager::GetChildLevelOf(int levelId) const
{
    const int position = Position(levelId);
    // Id 4 at position 3 gives 5; id 5 at position 4 gives -1, as does an unknown id.
    return position >= 0 && position + 1 < m_Levels.size() ? m_Levels[position + 1].id : -1;
}

bool TUserLevelManager::IsParentOf(int a, int b) const
{
    const int first = Position(a);
    const int second = Position(b);
    // An unknown id has position -1 and would count as before every level without the two checks.
    return first >= 0 && second >= 0 && first < second;
}

void TUserLevelManager::SetCurrentLevel(int levelId)
{
    if (!IsLevel(levelId))
        return;
    // Both levels move together, which ends a running preview.
    m_CurrentLevel = levelId;
    m_DisplayLevel = levelId;
}

void TUserLevelManager::SetCurrentDisplayLevel(int levelId)
{
    if (IsLevel(levelId))
        m_DisplayLevel = levelId;
}

void TUserLevelManager::AddControl(const SUserControl &control, int factoryLevelId)
{
    // The first registration of an id wins; a repeated one changes neither its name nor its
    // factory level.
    for (const SUserControl &known : m_Controls) {
        if (known.id == control.id)
            return;
    }
    m_Controls.append(control);
    if (IsLevel(factoryLevelId)) {
        m_FactoryLevels.insert(control.id, factoryLevelId);
        // A level set before the control was added stays in force; the factory level then serves
        // only a later reset.
        if (!m_ControlLevels.contains(control.id))
            m_ControlLevels.insert(control.id, factoryLevelId);
    }
}

void TUserLevelManager::SetControlUserLevels(const QMap<int, int> &levels)
{
    // Merges into the levels already held: a control absent from the map keeps its level.
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        SetControlUserLevel(it.key(), it.value());
}

int TUserLevelManager::GetControlUserLevel(int controlId) const
{
    return m_ControlLevels.value(controlId, m_Levels.first().id);
}

void TUserLevelManager::SetControlUserLevel(int controlId, int levelId)
{
    if (IsLevel(levelId))
        m_ControlLevels.insert(controlId, levelId);
}

bool TUserLevelManager::IsOfferedAt(int controlId, int levelId) const
{
    const int from = GetControlUserLevel(controlId);
    // A control set to 3 is offered at 3, 4 and 5, but not at 2 or at an unknown id.
    return from == levelId || IsParentOf(from, levelId);
}
