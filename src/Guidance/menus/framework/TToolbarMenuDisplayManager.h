#ifndef TTOOLBARMENUDISPLAYMANAGER_H
#define TTOOLBARMENUDISPLAYMANAGER_H

#include "TMenuDisplayManager.h"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QVector>

class TCanvas;
class THierarchicalMenuManager;
class TMenuToolbar;
class TObstructionManager;

// Shows a canvas's menus as toolbar strips: the root strip in its area at the right
// edge, every open sub-menu sliding out beside the element that opened it. It turns
// the menu tree into the strips' target states and drives their animation every 20 ms;
// menus close after 10 s without use while they may close by themselves. The strips'
// button size follows the toolbar button size setting, and the menus are blocked while
// controlled-traffic offset lines are being set.
class TToolbarMenuDisplayManager : public TMenuDisplayManager
{
    Q_OBJECT

public:
    TToolbarMenuDisplayManager(THierarchicalMenuManager *menuManager, TCanvas *canvas, const QRect &rootArea,
                               TObstructionManager *obstructionManager);
    ~TToolbarMenuDisplayManager() override;

    void SetDisplayArea(const QRect &area);
    QRect GetDisplayArea() const { return m_RootArea; }
    void SetFlyoutArea(const QRect &area);
    QRect GetFlyoutArea() const { return m_FlyoutArea; }
    // Null for a menu without a strip.
    TMenuToolbar *ToolbarForMenu(int menuID) const;
    float GetButtonScale() const { return m_ButtonScale; }
    bool IsInteractionTimerActive() const { return m_InteractionTimer.isActive(); }
    // Whether the strips are being animated; at rest the animation timer sleeps.
    bool IsAnimating() const { return m_AnimationTimer.isActive(); }

public slots:
    void OnMenuListChanged() override;
    void OnMenuStateChanged() override;
    void OnElementListChanged(int menuID) override;
    void OnElementStateChanged(int menuID) override;
    void OnElementPressed(int menuID, int elementID) override;

    void OnMenuTouched();
    void OnBackRequested(int menuID);
    void OnButtonScaleChanged();
    void OnFlyoutsStateChange(bool enabled);
    void OnControlledTrafficOffsetLinesStarted();
    void OnControlledTrafficOffsetLinesFinished();
    void OnTimer();
    void OnMenuInteractionTimedOut();

protected:
    void OnCanAutoHideChanged() override;

private:
    // Starts the animation frames unless they run: something may move.
    void WakeAnimation();
    void RestartOrStopInteractionTimer();

    THierarchicalMenuManager *m_MenuManager;
    TCanvas *m_Canvas;
    QRect m_RootArea;
    QRect m_FlyoutArea;
    QVector<TMenuToolbar *> m_Toolbars;
    TObstructionManager *m_ObstructionManager;
    float m_ButtonScale = 1.0f;
    QTimer m_AnimationTimer;
    QElapsedTimer m_LastTick;
    QTimer m_InteractionTimer;
};

#endif
