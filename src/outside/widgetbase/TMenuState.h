#ifndef TMENUSTATE_H
#define TMENUSTATE_H

#include "TElementState.h"

#include <QObject>
#include <QString>
#include <QVector>

class TMenuManager;

// One menu of a canvas: its name and its elements, in order. The menu manager gives it
// its id when it is registered.
class TMenuState : public QObject
{
    Q_OBJECT

public:
    explicit TMenuState(const QString &name);

    int GetMenuID() const { return m_MenuID; }
    QString GetName() const { return m_Name; }

    void AddElement(const TElementState &element);
    QVector<TElementState> GetElementsState() const { return m_Elements; }
    // Null for an id the menu does not hold.
    const TElementState *GetElementState(int elementID) const;

    // Asks the menu's manager to close the menu.
    void HideMenu();
    // Both with the manager's lock held for writing, once the menu is registered.
    void SetEnabledInternal(int elementID, bool enabled);
    // The element is offered as a shortcut whatever its own setting.
    void ForceToShortcut(int elementID);
    // Shows or hides the element; with the manager's lock held for writing, once the
    // menu is registered.
    void SetVisibleInternal(int elementID, bool visible);

    // Brings the elements up to date with the console; the base has nothing to follow.
    virtual void RefreshMenu();

signals:
    void ElementStateChanged(int elementID);

protected:
    // Runs after each element is added.
    virtual void HandleElementAdded(const TElementState &element);

private:
    friend class TMenuManager;
    TElementState *FindElement(int elementID);

protected:
    // The manager the menu is registered with; null before.
    TMenuManager *GetManager() const { return m_Manager; }

private:

    QString m_Name;
    int m_MenuID = -1;
    TMenuManager *m_Manager = nullptr;
    QVector<TElementState> m_Elements;
};

#endif
