#ifndef TMENUSTATE_H
#define TMENUSTATE_H

#include "TElementState.h"

#include <QObject>
#include <QReadWriteLock>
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
    // A menu that goes before its manager leaves it first.
    ~TMenuState() override;

    int GetMenuID() const { return m_MenuID; }
    QString GetName() const { return m_Name; }

    // Answers the element's key, by which GetElementState finds it again.
    int AddElement(const TElementState &element);
    // The elements as the menu offers them: all disabled while the whole menu is.
    QVector<TElementState> GetElementsState() const;
    // Null for an id the menu does not hold.
    const TElementState *GetElementState(int elementID) const;

    // Asks the menu's manager to close the menu.
    void HideMenu();
    // Both with the manager's lock held for writing, once the menu is registered.
    void SetEnabledInternal(int elementID, bool enabled);
    // Enables or disables the whole menu, its elements keeping their own states for when
    // it is enabled again; with the menu's lock held for writing.
    void SetEnabledInternal(bool enabled);
    bool IsMenuEnabled() const { return m_Enabled; }
    // The element is offered as a shortcut whatever its own setting.
    void ForceToShortcut(int elementID);
    // Shows or hides the element; with the manager's lock held for writing, once the
    // menu is registered.
    void SetVisibleInternal(int elementID, bool visible);

    // Brings the elements up to date with the console; the base has nothing to follow.
    virtual void RefreshMenu();

    // The menu's own lock, which its owner holds for writing while it changes elements
    // and announces the change (ElementStateChanged with the menu's id) only once the
    // lock is free again. Apart from the manager's lock, so that a menu may take it in
    // RefreshMenu, which the manager calls with its own lock held.
    QReadWriteLock *GetLock() const { return &m_Lock; }
    // The element to change, with the menu's lock held for writing; null for an id the
    // menu does not hold.
    TElementState *GetElementState(int elementID);
    // Asks the menu's manager to close the menu of the id (the menu's own, as a rule).
    void HideMenu(int menuID);
    // Asks the menu's manager to show the menu of the id in its shortcut form, as a
    // flyout of its shortcut elements; not with the menu's lock held.
    void ForceMenuToShortcut(int menuID);
    // Whether the menu may be shown now; the framework asks it.
    virtual bool IsMenuActive() const { return true; }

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
    bool m_Enabled = true;
    mutable QReadWriteLock m_Lock;
};

#endif
