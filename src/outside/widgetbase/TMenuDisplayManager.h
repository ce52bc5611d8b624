#ifndef TMENUDISPLAYMANAGER_H
#define TMENUDISPLAYMANAGER_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>

class TMenuManager;

// Base of the widgets that show a menu manager's open menus. It follows the manager's
// changes through its slots; a press on a shown element goes back to the manager as an
// activation. A guide (a pair of ids of the guide manager) belongs to each menu, the
// default guide to the rest.
class TMenuDisplayManager : public QObject
{
    Q_OBJECT

public:
    explicit TMenuDisplayManager(TMenuManager *manager);

    TMenuManager *GetMenuManager() const { return m_Manager; }

    void SetDefaultGuideID(const QPair<int, int> &guide) { m_DefaultGuide = guide; }
    void SetMenuGuideID(int menuID, const QPair<int, int> &guide) { m_MenuGuides.insert(menuID, guide); }
    // The guide of the innermost of the menus that has one, else the default guide.
    QPair<int, int> ShowGuideForMenuHierarchy(const QList<int> &menuIDs) const;

public slots:
    // Closes every menu while any is open.
    virtual void ToggleMenus();
    virtual bool AreMenusVisible();
    virtual void OnMenuListChanged();
    virtual void OnMenuStateChanged();
    virtual void OnElementListChanged(int menuID);
    virtual void OnElementStateChanged(int menuID);
    virtual void OnElementPressed(int menuID, int elementID);

protected:
    // Whether the menus may close by themselves after a while.
    virtual void OnCanAutoHideChanged();
    virtual bool GetCanAutoHide() const;

public:
    // Allows or stops the menus closing by themselves; the display follows at once.
    void SetCanAutoHide(bool canAutoHide);

protected:
    // The menu that the first element of that id opens; -1 for an action or no element.
    int GetSubMenuOfElement(int menuID, int elementID) const;

signals:
    void MenuVisibilityChanged(bool visible);

private:
    TMenuManager *m_Manager;
    QPair<int, int> m_DefaultGuide {-1, -1};
    QMap<int, QPair<int, int>> m_MenuGuides;
    bool m_Visible = false;
    bool m_CanAutoHide = true;
};

#endif
