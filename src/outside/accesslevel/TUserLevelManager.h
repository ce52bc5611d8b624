#ifndef TUSERLEVELMANAGER_H
#define TUSERLEVELMANAGER_H

#include <QList>
#include <QMap>
#include <QString>

// One access level as the level screens list it.
struct SUserLevel
{
    int id = -1;
    QString name;
};

// One restrictable control as the user-controls screen lists it.
struct SUserControl
{
    int id = -1;
    QString name;
    bool shown = true;
};

// The access levels by their ids, chained from the lowest to the highest: a level is a
// parent of every level after it. A control set to a level is offered at that level and
// at every level after it; a control never set is offered from the lowest level on.
class TUserLevelManager
{
public:
    TUserLevelManager();

    QList<SUserLevel> GetLevels() const { return m_Levels; }
    // The level after the one with that id in the chain; -1 after the last or for an id
    // that is no level.
    int GetChildLevelOf(int levelId) const;
    // Whether a comes before b in the chain (a level is no parent of itself).
    bool IsParentOf(int a, int b) const;
    bool IsLevel(int levelId) const { return Position(levelId) >= 0; }

    int GetCurrentLevel() const { return m_CurrentLevel; }
    void SetCurrentLevel(int levelId);
    // Equal to the current level unless a preview of another level runs.
    int GetCurrentDisplayLevel() const { return m_DisplayLevel; }
    void SetCurrentDisplayLevel(int levelId);

    // The controls the console knows, with the level each is offered from.
    QList<SUserControl> GetControls() const { return m_Controls; }
    void AddControl(const SUserControl &control, int factoryLevelId);
    QMap<int, int> GetControlUserLevels() const { return m_ControlLevels; }
    void SetControlUserLevels(const QMap<int, int> &levels);
    // The lowest level's id for a control never set.
    int GetControlUserLevel(int controlId) const;
    void SetControlUserLevel(int controlId, int levelId);
    // Every control back to the level it came with.
    void ResetControlUserLevels() { m_ControlLevels = m_FactoryLevels; }
    // Whether the control is offered while the level with that id is displayed.
    bool IsOfferedAt(int controlId, int levelId) const;

private:
    int Position(int levelId) const;

    QList<SUserLevel> m_Levels;
    QList<SUserControl> m_Controls;
    QMap<int, int> m_ControlLevels;
    QMap<int, int> m_FactoryLevels;
    int m_CurrentLevel;
    int m_DisplayLevel;
};

#endif
