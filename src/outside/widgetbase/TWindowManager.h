#ifndef TWINDOWMANAGER_H
#define TWINDOWMANAGER_H

#include "EObstructionSide.h"

#include "TGuideManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QDomDocument;
class QDomElement;
class QWidget;
class TFullWindow;
class TObstructionManager;
class TSerializer;

// Keeps which arrangement of windows the main screen returns to, and tells windows how
// far the screen's obstructions reach, so that they open clear of them.
class TWindowManager : public QObject
{
    Q_OBJECT

public:
    explicit TWindowManager(TObstructionManager *obstructions);

    void SetDefaultView(int view) { m_DefaultView = view; }
    int GetDefaultView() const { return m_DefaultView; }

    // The obstruction limits of the main screen (TObstructionManager).
    int GetObstructionLimit(EObstructionSide side, int position) const;
    int GetObstructionLimitBetween(EObstructionSide side, int from, int to) const;

    // The panel of off-screen buttons the windows keep clear of; none on consoles with
    // buttons of their own.
    void SetOffScreenButtons(QWidget *panel) { m_OffScreenButtons = panel; }
    QWidget *GetOffScreenButtons() const { return m_OffScreenButtons; }

    // The mini view shown over the whole screen, -1 for none; a mini view maximised
    // becomes the current full view.
    void OnMaximizeMiniView(int index);
    int GetMaximizedMiniView() const { return m_MaximizedMiniView; }

    // The arrangement of the windows as an XML text, and back; a text that is not such
    // an arrangement restores nothing and answers false.
    QString GetStateSnapshotXML() const;
    bool RestoreStateFromSnapShot(const QString &xml);
    // What the full view shows, written to and read back from a stream of the same run:
    // the maximised mini view, then the full window shown for a navigation button with
    // its own state. That state goes back only into the window of the same button, when
    // it is the one shown again; false when that window refuses it.
    void SaveFullViewStateSnapshot(TSerializer &serializer) const;
    bool RestoreFullViewStateFromSnapShot(TSerializer &serializer);
    // The main screen tells which navigation button's view it shows and the full window
    // of that view (null for a canvas alone or a mini window).
    void SetShownFullWindow(int view, TFullWindow *window);
    TFullWindow *GetShownFullWindow() const;

signals:
    // An obstruction of any side moved, changed size, came or went.
    void ObstructionLimitChanged();
    // Whether flyouts (menu strips that open by themselves) may show now.
    void OnFlyoutsStateChange(bool enabled);

public:
    // The guides of the main screen and the page they are laid over.
    TGuideManager *GetGuideManager() const { return &m_GuideManager; }

private:
    TObstructionManager *m_Obstructions;
    int m_DefaultView = 0;
    int m_MaximizedMiniView = -1;
    QWidget *m_OffScreenButtons = nullptr;
    mutable TGuideManager m_GuideManager;
    int m_ShownFullWindowView = -1;
    QPointer<TFullWindow> m_ShownFullWindow;

public:
    // The view the full-view area shows, by its navigation id (-1 for none).
    void OnSwitchToView(int view);
    int GetCurrentFullView() const { return m_CurrentFullView; }
    // A view's mini view leaves the strip (the full view stays as it is); the flag says
    // whether the strip fills the gap.
    void OnHideMiniView(int view, bool restoreStrip);
    bool IsMiniViewHidden(int view) const { return m_HiddenMiniViews.contains(view); }
    // The operator opens the view's mini view again: it may show in the strip.
    void OnShowMiniView(int view) { m_HiddenMiniViews.remove(view); }

private:
    int m_CurrentFullView = -1;
    QSet<int> m_HiddenMiniViews;

public:
    // A view over the whole panel takes the mini-view strip away and holds it off until
    // it lets go; while held off, RestoreAllMiniViews brings nothing back;
    // mini views hidden one by one stay hidden. The flag is
    // the strip's animation hint, which this manager draws no differently.
    void HideAllMiniViews(bool restoreStrip);
    void InhibitRestoreMiniviews(bool inhibit) { m_RestoreInhibited = inhibit; }
    bool IsRestoreMiniviewsInhibited() const { return m_RestoreInhibited; }
    void RestoreAllMiniViews();
    bool AreAllMiniViewsHidden() const { return m_AllMiniViewsHidden; }

public slots:
    // The operator pulled the view's navigation entry off the bar: its mini view leaves
    // the strip.
    void OnDraggedOffRight(int view);

private:
    bool m_AllMiniViewsHidden = false;
    bool m_RestoreInhibited = false;

public:
    // The arrangement of the windows as the attributes of a layout document's element,
    // and back from one; an element that holds no such arrangement restores nothing and
    // answers false.
    void SaveStateSnapshot(QDomDocument &document, QDomElement &windows) const;
    bool RestoreStateFromSnapShot(const QDomElement &windows);

public:
    // Pop-ups and task windows being shown: each showing is announced, and when the last
    // of its kind is hidden or gone, that too. Windows call these from ShowWindow.
    void WatchPopup(QWidget *popup);
    void WatchTaskWindow(QWidget *window);
    bool HasOpenPopup() const { return !m_OpenPopups.isEmpty(); }
    bool HasOpenTaskWindow() const { return !m_OpenTaskWindows.isEmpty(); }
    // Whether something lies over the mini view of that id, as the screen reports it.
    bool IsMiniViewObscured(int view) const { return m_ObscuredMiniViews.contains(view); }
    void SetMiniViewObscured(int view, bool obscured);
    // The pop-ups and task windows being shown, in no order.
    QList<QWidget *> GetOpenPopupsAndTaskWindows() const;

signals:
    void PopupOpened();
    void AllPopupsClosed();
    void TaskWindowOpened();
    void AllTaskWindowsClosed();
    // A mini view starts to open, is open, starts to hide, is hidden; one was moved.
    void MiniViewOpening(int view);
    void MiniViewOpen(int view);
    void MiniViewHiding(int view);
    void MiniViewHidden(int view);
    void MiniViewHasMoved(int view, int x, int y);
    // For the main screen, which draws the strip: a view is to be maximised (its full
    // view shown), and the strip's views changed (one hidden, all hidden or restored).
    void MiniViewMaximized(int view);
    void MiniViewStripChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Forget(QObject *window);

    QSet<QObject *> m_OpenPopups;
    QSet<QObject *> m_OpenTaskWindows;
    QSet<int> m_ObscuredMiniViews;

public:
    // Back to the arrangement the screen starts with: no mini view over the whole
    // screen, the mini-view strip back (unless held off) and the default view in the full
    // view, which the screen is told to show.
    void RestoreDefaultView();

signals:
    void DefaultViewRestored(int view);
};

#endif
