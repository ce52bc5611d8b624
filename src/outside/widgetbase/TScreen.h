#ifndef TSCREEN_H
#define TSCREEN_H

#include "TKeyboard.h"
#include "TMMICapableWidgetNavigator.h"
#include "TObstructionManager.h"
#include "TNavigationButton.h"
#include "TWindowManager.h"

#include "ESoundType.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QRect>
#include <QSet>
#include <QString>
#include <QWidget>

class QColor;
class TAlarmWidget;
class TBaseToolBar;
class TCanvas;
class TGuideWidget;
class TSoundOutput;
class TSoundPlayer;
class TDashboard;

// The console's main screen: parent of the canvases, the navigation bar, the dashboard
// and the off-screen buttons.
class TScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TScreen(QWidget *parent = nullptr);
    ~TScreen() override;

    // Sizes the screen to the panel; run once after construction.
    void Setup();

    // Stacks the canvas over the earlier ones; a non-zero layer keeps it above them.
    void AddCanvas(TCanvas *canvas, int layer);
    const QList<TCanvas *> &GetCanvases() const { return m_Canvases; }

    TWindowManager *GetWindowManager() { return &m_WindowManager; }
    TObstructionManager *GetObstructionManager() { return &m_ObstructionManager; }

    // The width kept free at the screen's right edge (for the task toolbar), and the
    // heights kept free at its bottom: above the dashboard for the map canvas's menu
    // column, and with bottom true the reserve of the bottom edge itself.
    void SetReservedRightWidth(int width) { m_ReservedRightWidth = width; }
    int GetReservedRightWidth() const { return m_ReservedRightWidth; }
    void SetReservedBottomHeights(int menuColumn, int bottom);
    int GetReservedBottomHeight(bool bottom = false) const;

    // The dashboard becomes a child of the screen; the screen does not delete an
    // earlier one.
    void SetDashboard(TDashboard *dashboard);
    TDashboard *GetDashboard() const { return m_Dashboard; }

    // The first full view once start-up is complete: the canvases over the whole screen.
    void DisplayStartupFullView();

    // Run once the start-up has registered the hard-key functions.
    void HardKeyFunctionsRegistered();

    // The alarm bar; none until the screen's builder sets one. Placing it puts it at the
    // top edge, in front of the canvases.
    TAlarmWidget *GetAlarmWidget() const { return m_AlarmWidget; }
    void SetAlarmWidget(TAlarmWidget *widget) { m_AlarmWidget = widget; }
    // Places the bar on the dashboard's top edge (the panel's foot under the setup window),
    // or, where it would cover a control there, the nearest place above that covers none
    // (over the dashboard when there is none above).
    // A shown bar is placed again whenever what the screen shows changes.
    void PlaceAlarmWidget(QWidget *widget);
    // The console's loudspeaker; none until the screen's builder sets one.
    TSoundOutput *GetSoundOutput() const { return m_SoundOutput; }
    void SetSoundOutput(TSoundOutput *output) { m_SoundOutput = output; }
    // While set, windows offer no shortcuts into the setup pages.
    bool IsSetupShortcutsSuppressed() const { return m_SetupShortcutsSuppressed; }
    void SetSetupShortcutsSuppressed(bool suppressed) { m_SetupShortcutsSuppressed = suppressed; }
    // While the task controller saves, the screen takes no input.
    void SetTaskSaving(bool saving);
    bool IsTaskSaving() const { return m_TaskSaving; }
    // The on-screen keyboard that every text entry of the screen opens.
    TKeyboard *GetKeyboard() { return &m_Keyboard; }

    void SetScreenShotFolder(const QString &folder) { m_ScreenShotFolder = folder; }

    // The navigation buttons by index: tooltip, icon and whether the operator may use
    // the button. A button that was never set has an empty tooltip and icon and may be
    // used.
    void SetNavigationButtonToolTip(int index, const QString &tooltip);
    void SetNavigationButtonIcon(int index, const QImage &icon);
    void SetNavigationButtonEnabled(int index, bool enabled);
    QString GetNavigationButtonToolTip(int index) const;
    QImage GetNavigationButtonIcon(int index) const;
    bool IsNavigationButtonEnabled(int index) const;

    // The navigation bar's buttons, registered by index: a button opens its mini
    // window in its canvas, and its full window. Form A; form B names an earlier button
    // again; forms C and D carry an icon name; form E opens a canvas with one window,
    // form F the setup. Missing windows and canvases are null.
    void AddNavigationButton(int index, const QString &name, QWidget *miniWindow, TCanvas *canvas,
                             QWidget *fullWindow, const QString &tooltip, bool flag);
    void AddNavigationButton(int index, const QString &name, const QString &tooltip);
    void AddNavigationButtonWithIcon(int index, const QString &iconName, const QString &name, QWidget *miniWindow,
                                     TCanvas *canvas, QWidget *fullWindow, const QString &tooltip);
    void AddNavigationButtonWithIcon(int index, const QString &iconName, const QString &name, QWidget *miniWindow,
                                     TCanvas *canvas, QWidget *fullWindow, const QString &tooltip, bool flag);
    void AddCanvasNavigationButton(int index, const QString &name, TCanvas *canvas, QWidget *window,
                                   const QString &tooltip);
    void AddSetupNavigationButton(int index, const QString &name, TCanvas *canvas, QWidget *setupWindow,
                                  const QString &tooltip);
    // After the last registration: the bar is laid out.
    void NavigationButtonsAdded();
    bool AreNavigationButtonsAdded() const { return m_NavigationButtonsAdded; }

    // One registration, in the order they came.
    struct SNavigationRegistration
    {
        int index;
        char form;
        QString name;
        QString iconName;
        QWidget *miniWindow;
        TCanvas *canvas;
        QWidget *fullWindow;
        QString tooltip;
    };
    const QList<SNavigationRegistration> &GetNavigationRegistrations() const { return m_NavigationRegistrations; }

    void SetPermanentToolBar(QWidget *toolBar) { m_PermanentToolBar = toolBar; }
    QWidget *GetPermanentToolBar() const { return m_PermanentToolBar; }
    void SetOffScreenButtons(QWidget *panel) { m_OffScreenButtons = panel; }
    QWidget *GetOffScreenButtons() const { return m_OffScreenButtons; }
    // The guide panes of a guide group; the screen shows the one whose step a window
    // or menu asks for, and owns them from now on.
    void AddGuideWidget(int group, TGuideWidget *widget);
    QList<TGuideWidget *> GetGuideWidgets(int group) const { return m_GuideWidgets.value(group); }
    // The hard keys' navigator of the window in front; null for none. Not owned.
    void SetMMINavigator(TMMICapableWidgetNavigator *navigator) { m_MMINavigator = navigator; }
    TMMICapableWidgetNavigator *GetMMINavigator() const { return m_MMINavigator; }

public slots:
    // Tooltips over the buttons: shown or not, switched by the tooltip key.
    void ToggleToolTips();
    // The USB key: the screen offers the USB drive's actions (USBButtonClicked).
    void OnUSBButtonClick();
    // Writes what the screen shows as a PNG file into the screenshot folder (the
    // temporary folder until one is set); the file's path, empty when it could not be
    // written.
    QString TakeScreenShot();
    // The setup window asks to be closed (its CloseWindow()): it goes, and the view it was
    // opened over comes back (the default view when there was none).
    void OnSetupWindowClosed();
    // The alarm bar asks for a setup page: the setup window opens first, so that the page
    // is shown in it; nothing while it is open or none is registered.
    void OpenSetupWindow();

public:
    bool AreToolTipsShown() const { return m_ToolTipsShown; }

    // The part of the screen that toolbox menus may take, in screen coordinates: right
    // of the navigation bar and clear of the reserved right and bottom edges.
    QRect GetToolboxMenuArea() const;
    // A veil in the colour over the whole screen behind the modal window, taken down
    // by RemoveModalFadeout or when the window goes; a second call for the window
    // changes the colour.
    void AddModalFadeout(QWidget *window, const QColor &colour);
    void RemoveModalFadeout(QWidget *window);
    bool HasModalFadeout(QWidget *window) const { return m_Fadeouts.contains(window); }
    // Whether a window now covers the map, so that the map need not be drawn.
    void SetWindowCoversMap(bool covers) { m_WindowCoversMap = covers; }
    bool IsWindowCoversMap() const { return m_WindowCoversMap; }
    // The player of the screens' sounds; null on a console without one.
    TSoundPlayer *GetSoundPlayer() const { return m_SoundPlayer; }
    void SetSoundPlayer(TSoundPlayer *player) { m_SoundPlayer = player; }

signals:
    void USBButtonClicked();
    // The central controller's 200 ms tick, relayed from its main worker thread.
    void WorkerThreadTimer200msTimeout();
    // The launch toolbar or the system toolbar moved or changed size.
    void LaunchToolbarGeometryChanged();
    void SystemToolbarGeometryChanged();
    // Tooltip mode was switched on or off (AreToolTipsShown tells which).
    void NotifyToolTipsToggled();
    // The screen locks or unlocks; a screenshot starts (true) and is taken (false).
    void NotifyScreenLock(bool locked);
    void NotifyScreenShot(bool started);

private:
    // The permanent toolbar at the top of the screen's right edge, in front of the shown
    // canvas, while it offers a button; hidden while it offers none.
    void PlacePermanentToolBar();
    // Where the screen's controls (anything a touch works) lie, in front of what they are
    // on, the bar left out; and the bar placed again once the events of a change are done.
    QList<QRect> ControlAreas(const QWidget *bar) const;
    void ScheduleAlarmPlacement();
    bool m_AlarmPlacementPending = false;
    QObject *m_AlarmPlaceWatch = nullptr;

    TObstructionManager m_ObstructionManager;
    TWindowManager m_WindowManager {&m_ObstructionManager};
    int m_ReservedRightWidth = 0;
    int m_ReservedMenuColumnHeight = 0;
    int m_ReservedBottomHeight = 0;
    QList<TCanvas *> m_Canvases;
    TDashboard *m_Dashboard = nullptr;
    TAlarmWidget *m_AlarmWidget = nullptr;
    TSoundOutput *m_SoundOutput = nullptr;
    bool m_SetupShortcutsSuppressed = false;
    bool m_TaskSaving = false;
    TKeyboard m_Keyboard;
    bool m_ToolTipsShown = false;
    QString m_ScreenShotFolder;
    struct SNavigationButton
    {
        QString toolTip;
        QImage icon;
        bool enabled = true;
    };
    QMap<int, SNavigationButton> m_NavigationButtons;
    QList<SNavigationRegistration> m_NavigationRegistrations;
    bool m_NavigationButtonsAdded = false;
    QWidget *m_PermanentToolBar = nullptr;
    QWidget *m_OffScreenButtons = nullptr;
    QPointer<TMMICapableWidgetNavigator> m_MMINavigator;
    void Register(const SNavigationRegistration &registration);
    QMap<int, QList<TGuideWidget *>> m_GuideWidgets;
    QMap<QWidget *, QWidget *> m_Fadeouts;
    bool m_WindowCoversMap = false;
    TSoundPlayer *m_SoundPlayer = nullptr;

public:
    // While set, menu buttons draw no mark for the sub-menu they open.
    void SetMenuOverlaySuppressed(bool suppressed) { m_MenuOverlaySuppressed = suppressed; }
    bool IsMenuOverlaySuppressed() const { return m_MenuOverlaySuppressed; }
    // A widget that comes forward for the operator: the strip or toolbox of a sub-menu
    // being opened, a new alarm. The screen keeps the latest (null is kept as none).
    virtual void HandOverWidget(QWidget *widget);
    QWidget *GetHandedOverWidget() const { return m_HandedOverWidget; }

private:
    bool m_MenuOverlaySuppressed = false;
    QPointer<QWidget> m_HandedOverWidget;

public:
    // Buttons that come and go while the console runs (one per implement on the
    // terminal): whether one is registered, taking one out again, and hiding one that
    // keeps its registration.
    bool HasNavigationButton(int index) const;
    void RemoveNavigationButton(int index);
    // The bar's button of that index, made when the index is first registered; null for
    // an index never registered or removed again.
    TNavigationButton *GetNavigationButton(int index) const { return m_NavigationButtonWidgets.value(index); }
    void SetNavigationButtonVisible(int index, bool visible);
    bool IsNavigationButtonVisible(int index) const;

private:
    QSet<int> m_HiddenNavigationButtons;
    QMap<int, TNavigationButton *> m_NavigationButtonWidgets;

public:
    // The navigation bar at the panel's left edge, which a view shown over the whole
    // panel takes away for as long as it is up.
    void SetNavigationBarShown(bool shown) { m_NavigationBarShown = shown; }
    bool IsNavigationBarShown() const { return m_NavigationBarShown; }

private:
    bool m_NavigationBarShown = true;

public:
    // The two toolbars of the main screen, the launch toolbar and the system toolbar;
    // null until the screen's builder sets them. Not owned.
    void SetLaunchToolBar(TBaseToolBar *toolBar);
    TBaseToolBar *GetLaunchToolBar() const;
    void SetSystemToolBar(TBaseToolBar *toolBar);
    TBaseToolBar *GetSystemToolBar() const;
    // The job-assist guide: ShowGuide shows the guide pane of the group and step (one
    // added with AddGuideWidget; without one nothing shows), HideGuide takes it down, as
    // does hiding the pane. GuideStateChanged tells of each start and end.
    void ShowGuide(int group, int step);
    void HideGuide();
    bool IsGuideActive() const;
    // Whether the operator is offered job assist; the job helper setting decides.
    void SetJobAssistEnabled(bool enabled) { m_JobAssistEnabled = enabled; }
    bool IsJobAssistEnabled() const { return m_JobAssistEnabled; }

signals:
    void GuideStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TBaseToolBar> m_LaunchToolBar;
    QPointer<TBaseToolBar> m_SystemToolBar;
    QPointer<TGuideWidget> m_ActiveGuide;
    bool m_JobAssistEnabled = false;

    // --- The guide page of the window in front ------------------------------------
public:
    // A shown window declares the guide page (group, step) it belongs to; a group below
    // 0 withdraws it, as the window's hiding does. While a guide is shown it turns to the
    // page of the window shown last among those that declare one, stays behind that
    // window, and returns to the page last asked of ShowGuide when none is up any more.
    void SetWindowGuide(QWidget *window, int group, int step);

private:
    struct SWindowGuide
    {
        QPointer<QWidget> window;
        int group;
        int step;
    };
    // Null while no window up declares a page.
    const SWindowGuide *FrontWindowGuide() const;
    QList<SWindowGuide> m_WindowGuides;
    int m_AskedGuideGroup = 0;
    int m_AskedGuideStep = 0;

public:
    // The canvas in front, over the whole screen; the others are hidden. Null before the
    // start-up full view.
    TCanvas *GetShownCanvas() const { return m_ShownCanvas; }
    void ShowCanvas(TCanvas *canvas);

private:
    // The navigation bar: the visible buttons in a column down the screen's left edge,
    // in the order of their indexes, in front of the canvases.
    void LayOutNavigationBar();
    void OnNavigationButtonClicked(int index);
    // A view's window named what it shows anew: the title row over it says so too.
    void RenameViewTitle(QWidget *window, const QString &title);
    Q_SLOT void OnViewWindowRenamed(const QString &title) { RenameViewTitle(qobject_cast<QWidget *>(sender()), title); }
    void PlaceDashboard();
    // The registration that says where the button's view opens, null for none; the
    // window it shows there, null where the canvas is the view or there is no window.
    const SNavigationRegistration *FindView(int index) const;
    // The setup window is the full window that asks to be closed.
    static bool IsSetupWindow(const QWidget *window);
    static QWidget *WindowOf(const SNavigationRegistration &view);
    // Whether the canvas is the shown view's and holds that view's full window.
    bool ShowsFullView(const TCanvas *canvas) const;
    static QString ViewTitle(const SNavigationRegistration &view, const QWidget *window);

public:
    // Whether the view in the full-view area is the setup window.
    bool IsSetupWindowShown() const;
    // Whether the button opens anything: a canvas that is a view of its own, or a
    // window that may be shown.
    bool HasViewToOpen(int index) const;
    // Why the button's window is not offered now, as that window says; empty when it
    // gives no reason or is offered.
    QString UnofferedReason(int index) const;
    // Where a navigation button's window opens: right of the navigation bar, above the
    // dashboard strip.
    QRect GetViewArea() const;

private:

    TCanvas *m_ShownCanvas = nullptr;
    // The navigation index of the view in the full-view area, and of the one the setup
    // window was opened over, which its closing brings back (-1 for none).
    int m_ShownView = -1;
    int m_ViewBeforeSetup = -1;

public:
    // The mini-view strip: a column right of the navigation bar, over the shown canvas, in
    // which mini windows open one below the other from the top. Each stands in a frame
    // MINI_WINDOW_SIZE square, or as large as the window's minimum size asks for below the
    // title row ("MiniViewFrame"): a title row
    // ("MiniViewTitle"), a tap on which maximises the view where its button has a full
    // view, over the window. As many as fit above the dashboard are shown; one more
    // pushes the oldest out. A view is in the strip or in the full-view area, never both.
    // A button with a mini window and no canvas opens its mini window here, and a second
    // press closes it; a full view whose button also has a mini window has a minimise
    // control ("MinimiseView") at the right end of its title row, which brings the
    // default view back and puts the mini window into the strip (its OnMinimize runs).
    // The window manager announces each view's coming and going (MiniViewOpening and
    // MiniViewOpen, MiniViewHiding and MiniViewHidden), each change of its place
    // (MiniViewHasMoved, in the screen's coordinates) and whether a shown task window or
    // pop-up lies over it (SetMiniViewObscured). A window that comes over a view or
    // leaves it counts as a move too, so that views drawn straight onto the display look
    // again at what covers them. Hiding a view (OnHideMiniView, a drag off the bar) takes
    // it out; HideAllMiniViews takes the whole strip away until RestoreAllMiniViews.
    void OpenMiniView(int index);
    void CloseMiniView(int index);
    // The views in the strip, top to bottom, shown or held off with the strip.
    QList<int> GetMiniViewStrip() const;
    bool IsInMiniViewStrip(int index) const { return GetMiniViewStrip().contains(index); }
    QWidget *GetMiniViewFrame(int index) const { return m_StripFrames.value(index); }
    // What the minimise control and a tap on a strip title do.
    void MinimiseFullView(int index);
    void MaximiseMiniView(int index);

private:
    struct SStripView
    {
        int index;
        QPointer<QWidget> window;
        bool shown;
    };
    QList<SStripView> m_Strip;
    QMap<int, QWidget *> m_StripFrames;
    // Hears a registered window go (a plug-in's, at its unloading), so that no
    // registration points at it; goes before the screen's children.
    QObject m_RegisteredWindowsWatch;
    QWidget *StripWindowOf(int index) const;
    QWidget *FullViewOf(int index) const;
    void LeaveStrip(int position);
    void LayOutMiniViewStrip();
    void UpdateObscuredMiniViews();
    void OnMiniViewMaximized(int index);
    void OnMiniViewStripChanged();
};

// The one main screen, created by the application.
extern TScreen *MainScreen;

// Plays a one-off sound of the user interface (2 is the key click) on the main screen's
// loudspeaker at full volume; nothing without a main screen or a loudspeaker.
void tscreenPlaySound(ESoundType type);

#endif
