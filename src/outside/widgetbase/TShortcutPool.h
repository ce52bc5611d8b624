#ifndef TSHORTCUTPOOL_H
#define TSHORTCUTPOOL_H

#include "TElementState.h"

#include <QPair>
#include <QVector>

// The elements offered as shortcut buttons, menu by menu in the order the menus were
// first given.
class TShortcutPool
{
public:
    virtual ~TShortcutPool() = default;

    // Takes the menu's shortcut elements as they are now.
    void UpdateFromMenuState(int menuID, const QVector<TElementState> &elements);
    void RemoveMenu(int menuID);
    QVector<QPair<int, QVector<TElementState>>> GetCurrentShortcuts() const { return m_Shortcuts; }

protected:
    // After every change of the shortcuts.
    virtual void OnShortcutsChanged();

private:
    QVector<QPair<int, QVector<TElementState>>> m_Shortcuts;
};

#endif
