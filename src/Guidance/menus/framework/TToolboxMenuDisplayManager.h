#ifndef TTOOLBOXMENUDISPLAYMANAGER_H
#define TTOOLBOXMENUDISPLAYMANAGER_H

#include "TMenuDisplayManager.h"

#include <QRect>
#include <QTimer>
#include <QVector>

class TCanvas;
class THierarchicalMenuManager;
class TObstructionManager;
class TToolbox;
class TVerticalButtonShortcutPool;

// Shows a canvas's menus in the toolbox style: only the menu opened last is on screen,
// as a toolbox window at the right edge, and the shortcut elements of all menus stand
// together in one pool at the bottom left. Menus close after 10 s without use while
// they may close by themselves and no toolbox is being pressed.
class TToolboxMenuDisplayManager : public TMenuDisplayManager
{
    Q_OBJECT

public:
    TToolboxMenuDisplayManager(THierarchicalMenuManager *menuManager, TCanvas *canvas, const QRect &area,
                               TObstructionManager *obstructionManager);
    ~TToolboxMenuDisplayManager() override;

    // area in global coordinates.
    void SetDisplayArea(const QRect &area);
    QRect GetDisplayArea() const { return m_DisplayArea; }
    // Null for a menu without a toolbox.
    TToolbox *ToolboxForMenu(int menuID) const;
    TVerticalButtonShortcutPool *GetShortcutPool() const { return m_ShortcutPool; }
    bool IsInteractionTimerActive() const { return m_InteractionTimer.isActive(); }

public slots:
    void ToggleMenus() override;
    bool AreMenusVisible() override;
    void OnMenuListChanged() override;
    void OnMenuStateChanged() override;
    void OnElementListChanged(int menuID) override;
    void OnElementStateChanged(int menuID) override;
    void OnElementPressed(int menuID, int elementID) override;

    void OnBackRequested(int menuID);
    void OnShortcutElementCountChanged();
    void OnToolboxPressed();
    void OnToolboxReleased();
    void OnMenuInteractionTimedOut();

protected:
    void OnCanAutoHideChanged() override;
    bool GetCanAutoHide() const override;

private:
    void RestartOrStopInteractionTimer();

    THierarchicalMenuManager *m_MenuManager;
    TCanvas *m_Canvas;
    QVector<TToolbox *> m_Toolboxes;
    TVerticalButtonShortcutPool *m_ShortcutPool = nullptr;
    QRect m_DisplayArea;
    QTimer m_InteractionTimer;
    bool m_ToolboxPressed = false;
};

#endif
