#ifndef THIERARCHICALMENUMANAGER_H
#define THIERARCHICALMENUMANAGER_H

#include "TMenuManager.h"
#include "TMenuTree.h"

#include <memory>

class TAppFeatures;

// The menu manager of a canvas: its menus form a tree of the current (root) menu, the
// menus opened from its elements and those opened from theirs. With keepRootOpen (the
// toolbar style) the root never closes and a menu holding visible shortcut elements
// opens by itself as a flyout beside the element that opens it; a request for it then
// expands it to the full menu and the next closes it. Without keepRootOpen (the toolbox
// style) a request opens a menu and the next closes it. The base's hooks run with its
// lock held and take none.
class THierarchicalMenuManager : public TMenuManager
{
    Q_OBJECT

public:
    THierarchicalMenuManager(TAppFeatures *features, bool keepRootOpen);
    ~THierarchicalMenuManager() override;

    // Makes the menu the root; with open it opens and the display is told. An id
    // without a menu is only stored.
    void SetCurrentMenu(int menuID, bool open);
    int GetCurrentMenuId() const { return m_CurrentMenuID; }
    // The open menus in the order they were opened.
    QList<int> GetOpenMenus();
    // A default node for an id without a menu.
    TMenuNode GetMenuNode(int menuID);
    // Whether the element hide modes are applied.
    void SetCanAutoHide(bool canAutoHide) { m_CanAutoHide = canAutoHide; }
    bool GetCanAutoHide() const { return m_CanAutoHide; }
    bool GetKeepRootOpen() const { return m_KeepRootOpen; }

public slots:
    // Brings every open menu up to date with the features, in ascending id order.
    void OnFeaturesEnabledChanged();

protected:
    void OnMenuAdded(int menuID) override;
    void OnMenuRemoved(int menuID) override;
    void OnSubMenuRequested(int menuID, int parentMenuID, int elementID) override;
    void OnMenuElementsChanged(int menuID) override;
    void OnHideMenu(int menuID) override;
    void OnShowMenu(int menuID) override;
    void OnHideAllMenus() override;
    void OnMenusChanged() override;
    void OnElementStatesChanged(int menuID) override;
    void OnSetMenusEnabled(bool enabled, bool refresh) override;
    bool OnElementActivated(int menuID, int elementID) override;
    // The menu opens as the flyout of its shortcut elements, as when it got them; a menu
    // without any stays as it is.
    void OnForceToShortcut(int menuID) override;

private:
    QVector<TElementState> ElementsInternal(int menuID) const;
    // The base's set of open menus follows the tree.
    void SyncOpenMenus();

    bool m_KeepRootOpen;
    int m_CurrentMenuID = -1;
    bool m_CanAutoHide = true;
    std::unique_ptr<TMenuTree> m_Tree;
};

#endif
