#ifndef TCONFIGMENU_H
#define TCONFIGMENU_H

#include <QPushButton>
#include <QVector>
#include <QWidget>

class TConfigMenu;
class TPixmapManager;

// One item of a setup menu: a large icon button that opens a setup screen (by its
// screen id) or a sub-menu. Its handle is unique in the process.
class TConfigMenuElement : public QPushButton
{
    Q_OBJECT

public:
    TConfigMenuElement(TConfigMenu *menu, int handle, int pixmapId, const QString &caption, const QString &key,
                       int screenId, TConfigMenu *subMenu);

    int GetHandle() const { return m_Handle; }
    int GetPixmapId() const { return m_PixmapId; }
    // The icon drawn from then on; the key stays.
    void SetPixmapId(int pixmapId);
    void SetCaption(const QString &caption);
    QString GetKey() const { return m_Key; }
    int GetScreenId() const { return m_ScreenId; }
    void SetScreenId(int id) { m_ScreenId = id; }
    TConfigMenu *GetSubMenu() const { return m_SubMenu; }
    TConfigMenu *GetMenu() const { return m_Menu; }
    // Flag 1: the caption as shown; otherwise the untranslated key.
    QString GetText(int flags) const { return (flags & 1) ? m_Caption : m_Key; }
    // Whether the contents offer the item; independent of whether its menu is on screen.
    bool IsItemVisible() const { return m_ItemVisible; }
    void SetItemVisible(bool visible) { m_ItemVisible = visible; }

    // The large setup icons, set by the setup window for as long as it exists.
    static TPixmapManager *m_setupPixmapManager;

protected:
    // A menu narrowed to fit its room narrows its items: the caption then takes lines.
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowPixmap();
    // The caption as drawn: broken at its spaces into the lines the face has room for.
    void FitCaption();

    TConfigMenu *m_Menu;
    int m_Handle;
    int m_PixmapId;
    QString m_Caption;
    QString m_Key;
    int m_ScreenId;
    TConfigMenu *m_SubMenu;
    bool m_ItemVisible = true;
};

// A setup menu: a row of items, each opening a setup screen or a sub-menu. Before a
// click acts the menu announces it (ConfigMenuItemClicked) and waits for
// ConfirmItemClick; a menu nobody listens to acts at once. The table of contents (the
// root) answers for the whole tree: which screen the click being handled opens, the
// setup order of Next and Previous, and the walk to a screen's item.
class TConfigMenu : public QWidget
{
    Q_OBJECT

public:
    TConfigMenu(QWidget *parent, bool subMenu, int style, const QString &name);

    // Returns the new item's handle.
    int AddItem(int pixmapId, const QString &caption, const QString &key, int screenId, TConfigMenu *subMenu);
    // The item of this menu or of a menu below it; null when there is none.
    TConfigMenuElement *FindItem(int handle) const;
    bool SetItemVisible(int handle, bool visible, bool relayout = true);
    bool IsItemVisible(int handle) const;
    // The menu the item opens; null for a screen item or an unknown handle.
    TConfigMenu *GetSubMenu(int handle) const;
    int GetVisibleItemCount() const;
    QVector<TConfigMenuElement *> GetItems() const { return m_Items; }
    bool RemoveItem(int handle);
    // Makes the item open that screen; returns the id, 0 when there is no such item.
    int SetItemScreen(int handle, int screenId);
    // The text the item shows from then on; its key stays. False for an unknown handle.
    bool SetItemCaption(int handle, const QString &caption);
    // An item whose state is false is shown greyed and cannot be clicked.
    void SetItemState(int handle, bool state);
    // Whether an item offered by the contents opens that screen.
    bool HasScreen(int screenId) const;
    // Opens the menus on the way to the item of that screen and clicks it.
    void ShowScreen(int screenId);

    void SetMinimumMenuHeight(int height);
    void SetMaximumMenuHeight(int height);
    // The width the menu lays its items out in.
    void SetLayoutHint(int width);
    void UpdateLayout(bool emitSize, int, int);
    void Refresh();

    // The screen the click being handled opens, -1 for a sub-menu item; asked of the root.
    int GetClickedScreenId() const;
    // The answer to ConfigMenuItemClicked: the held click acts, or is dropped.
    void ConfirmItemClick(bool confirmed);
    // Clicks the last clicked item once more.
    void RestoreLastItemClicked();
    TConfigMenuElement *GetSelectedItem() const;
    void ClearSelection();
    // Back to the menu's start: nothing selected, no sub-menu open below it.
    void ResetToTop();
    TConfigMenu *GetParentMenu() const { return m_ParentMenu; }
    // 0 for the table of contents, one more for each menu above.
    int GetLevel() const;
    // Whether the menu is the level the operator works in; only that one takes clicks.
    void SetCurrent(bool current);
    bool IsCurrent() const { return m_Current; }
    // The height the menu's items are drawn at, between its minimum and maximum.
    void SetMenuSize(int size);
    int GetMenuSize() const { return m_MenuSize; }
    // The menu comes on screen, or goes.
    void OnShowMenu();
    void OnHideMenu();

signals:
    void ShowSetupScreen(int screenId);
    void ShowSetupMenu(TConfigMenu *menu, bool show);
    void ConfigMenuItemClicked(TConfigMenu *menu);
    void LevelTransition(QWidget *menu, bool opening, int level);
    void SelectionChanged(int index);
    void MenuSizeChanged(QWidget *menu, int elements);

public slots:
    void OnItemClicked(int index);
    // The next and previous setup screen in the order of the contents, asked of the root.
    void OnNext();
    void OnPrevious();

private:
    TConfigMenu *Root();
    const TConfigMenu *Root() const;
    void Act(int index);
    void Step(int direction);
    // The screen items the contents offer, in setup order.
    void CollectSteps(QVector<TConfigMenuElement *> &steps) const;

    QVector<TConfigMenuElement *> m_Items;
    TConfigMenu *m_ParentMenu = nullptr;
    int m_Selected = -1;
    int m_PendingIndex = -1;
    int m_LastClickedIndex = -1;
    int m_MinimumHeight = 0;
    int m_MaximumHeight = 0;
    int m_LayoutWidth = 0;
    int m_MenuSize = 0;
    bool m_Current = true;
    // Root only: the click being handled and the setup step last opened.
    int m_ClickedScreenId = -1;
    int m_CurrentStepHandle = -1;
};

#endif
