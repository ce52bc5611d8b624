#ifndef TMENUMANAGER_H
#define TMENUMANAGER_H

#include "SMenuElements.h"

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QVector>

class TMenuState;

// The menus of one canvas and which of them are open. Queries take the lock for
// reading, changes for writing; the Internal forms expect the caller to hold it. Every
// request is carried out by a hook of the same name, which a derived manager replaces
// to shape the menu tree; the base opens and closes single menus. Emitting
// ElementActivated activates the element.
class TMenuManager : public QObject
{
    Q_OBJECT

public:
    TMenuManager();
    ~TMenuManager() override;

    QReadWriteLock *GetLock() { return &m_Lock; }

    // Registers the menu, which the caller keeps; answers its id.
    int AddMenu(TMenuState *menu);
    TMenuState *GetMenu(int menuID);
    TMenuState *GetMenuInternal(int menuID) const;
    QVector<SMenuElements> GetAllMenuElements();
    QVector<SMenuElements> GetAllMenuElementsInternal() const;
    SMenuElements GetMenuElements(int menuID);
    QVector<TElementState> GetElementsState(int menuID);
    bool IsMenuOpen(int menuID);

    void ShowMenu(int menuID);
    void HideMenu(int menuID);
    void RemoveMenu(int menuID);
    void HideAllMenus();
    // refresh: the display follows at once.
    void SetMenusEnabled(bool enabled, bool refresh);
    bool GetMenusEnabled();
    bool GetMenusEnabledInternal() const { return m_MenusEnabled; }
    // The menu's owner added or took elements; not with the lock held.
    void MenuElementsChanged(int menuID);
    // Shows the menu in its shortcut form, where the manager has one; not with the lock
    // held.
    void ForceToShortcut(int menuID);

signals:
    void MenuStateChanged();
    void ElementActivated(int menuID, int elementID);
    // A menu was added or removed.
    void MenuListChanged();
    // Elements were added to or taken from the menu.
    void ElementListChanged(int menuID);
    // An element of the menu changed its state.
    void ElementStateChanged(int menuID);
    void EnabledChanged(bool enabled);

protected:
    virtual void OnMenuAdded(int menuID);
    virtual void OnMenuRemoved(int menuID);
    // The element opens the menu: the base opens a closed menu and closes an open one.
    virtual void OnSubMenuRequested(int menuID, int parentMenuID, int elementID);
    virtual void OnMenuElementsChanged(int menuID);
    virtual void OnHideMenu(int menuID);
    virtual void OnShowMenu(int menuID);
    virtual void OnHideAllMenus();
    virtual void OnMenusChanged();
    virtual void OnElementStatesChanged(int menuID);
    virtual void OnSetMenusEnabled(bool enabled, bool refresh);
    // After every activation; answers whether menus closed.
    virtual bool OnElementActivated(int menuID, int elementID);
    // The base shows no menu in a shortcut form.
    virtual void OnForceToShortcut(int menuID);

    // The open menus; the hooks change them with the lock held for writing.
    QSet<int> m_OpenMenus;

private:
    void Activate(int menuID, int elementID);
    SMenuElements ElementsOf(const TMenuState *menu) const;

    mutable QReadWriteLock m_Lock;
    QMap<int, TMenuState *> m_Menus;
    int m_NextMenuID = 1;
    bool m_MenusEnabled = true;
};

#endif
