#ifndef TSETUPMANAGER_H
#define TSETUPMANAGER_H

#include "TECUSetupWizard.h"
#include "TFullWindow.h"
#include "TMMICapableWidget.h"
#include "TSetupManagerInterface.h"
#include "ScreenGlobals.h"

#include <QFont>
#include <QList>
#include <QPointer>

class QTimer;
class TAppFeatures;
class TAppUserLevels;
class TAutoImplementDetector;
class TConfigMenu;
class TLabel;
class TMessageDialog;
class TProgressDialog;
class TPushButton;
class TSetupPixmapManager;
class TStackableWidget;
class TSteeringEngageStatusWidget;
class TViewIndicator;
struct SSectionControlState;

// The one setup window: the parent of every setup page, the contents of setup menus
// that lead to them, and the steps between them. The pages are found by screen id;
// before each step the page shown is asked whether it may be left.
class TSetupManager : public TFullWindow, public TSetupManagerInterface, public TMMICapableWidget
{
    Q_OBJECT
    Q_INTERFACES(TSetupManagerInterface)

public:
    // What the setup manager is asking the current setup screen about.
    enum EPendingAction
    {
        NoAction = 0,
        LeaveAction = 1,
        StayAction = 2,
        ExitAction = 3,
        PowerDownAction = 4,
    };

    TSetupManager(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features);
    ~TSetupManager() override;

    void Setup() override;
    // Run once every screen exists: the two profile choosers learn their kind, and the
    // spinner's control valve page is marked as such.
    virtual void FinishScreenSetup();

    int GetTopLevelMenuHandle(int kind) override;
    int AddSubMenu(int parentHandle, const QString &icon, const QString &caption, const QString &key) override;
    int AddSubMenu(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key) override;
    int GetSpecialMenuHandle(int kind) override;
    int AddScreenItem(int parentHandle, const QString &icon, const QString &caption, const QString &key,
                      TWindow *window) override;
    int AddScreenItem(TConfigMenu *parent, const QString &icon, const QString &caption, const QString &key,
                      TWindow *window) override;
    int AttachScreen(int handle, TWindow *window) override;
    void ContinueNavigation(int menuHandle, int itemIndex) override;
    void SetItemState(int handle, bool state) override;
    int GetPendingAction() override { return m_PendingAction; }
    bool RemoveItem(int handle) override;
    void RestoreScreen() override;
    int GetItemScreenId(int handle) override;

    // Whether the operator may open the setup now: not while the master switch is on
    // where parameter 12673 keeps the setup closed during application.
    virtual bool IsSetupAvailable() const;
    // The console is about to power down: true when nothing in the setup holds it back;
    // otherwise the operator is told why.
    bool CanPowerDown();

    // The hard keys: Back leaves the setup, the knob steps to the previous or next setup
    // step, and its press enters the page shown.
    void OnMMIBack() override;
    void OnMMIWheelLeft() override;
    void OnMMIWheelRight() override;
    // The page shown is walked column by column.
    void OnMMIEnter() override;
    int GetMMIBehaviour() const override { return 1; }
    bool UseDefaultMMIHighlight() const override { return false; }
    // The page shown; null while only the contents are.
    QWidget *GetMMIEntryWidget() const override;

    // Handle 0 the table of contents, -1 none, else the sub-menu the item opens.
    TConfigMenu *GetMenu(int handle) const;
    TConfigMenu *CreateSetupMenu(const QString &title);
    void ConnectSetupMenu(TConfigMenu *menu);
    int GetCurrentScreenId() const { return m_CurrentScreenId; }
    TConfigMenu *GetRootMenu() const { return m_RootMenu; }
    QString GetStatusLine() const;
    bool IsHintShown() const;
    TMessageDialog *GetShutdownDialog() const { return m_ShutdownDialog; }
    TViewIndicator *GetPageMarks() const { return m_PageMarks; }
    TPushButton *GetNextButton() const { return m_NextButton; }
    TPushButton *GetPreviousButton() const { return m_PreviousButton; }
    TPushButton *GetExitButton() const { return m_ExitButton; }
    // Null until the first implement set-up.
    TECUSetupWizard *GetECUSetupWizard() const { return m_ECUSetupWizard; }

signals:
    // Asks the window framework to close the setup window.
    void CloseWindow();

public slots:
    void OnShowSetupScreen(int id);
    void OnShowSetupMenu(TConfigMenu *menu, bool show);
    void OnLevelTransition(QWidget *menu, bool opening, int level);
    void OnMenuSizeChanged(QWidget *menu, int elements);
    void OnNext();
    void OnBack();
    void OnClose();
    void OnReturnToTOC();
    void OnUp();
    void OnSelectionChanged(int index);
    void OnConfigMenuItemClicked(TConfigMenu *menu);
    void UpdateMenus();
    void OnShowScreen(int id);
    void OnSetupTaskWindow(int id);
    void OnAlarmSetupScreen(int id);
    void OnImplementProfileLoaded();
    void GoToVehicleGeometryScreen();
    void OnNewImplement();
    void GoToImplementGeometryScreen();
    void OnLegalAcknowledged();
    // A new implement was created: its set-up starts.
    void OnNewImplementCreated();
    // Shows the implement setup wizard, made on first use and kept for every later run;
    // with editCurrentImplement it adds to the active implement.
    void RunECUSetupWizard(bool editCurrentImplement);

    // A setup page's title: the title, then with flag bit 0 " - " and the active
    // implement's name, then " - " and the category text when there is one. Plain texts
    // of their arguments and the live names; callers translate the title and the label.
    static QString GetScreenTitle(const QString &title, int categoryIndex = 0, int categoryFlags = 1,
                                  bool useProductAsTankName = false, const QString &categoryLabel = QString());
    // What a page works on: the label with a positive number ("Tank 2"), the label alone
    // for index -1; otherwise, for an index of 0 or more, the channel's name (flag bit 1),
    // replaced by the boom's configured name when it has one (flag bit 2). Empty when
    // nothing applies.
    static QString GetCategoryString(int categoryIndex = 0, int categoryFlags = 0, bool useProductAsTankName = false,
                                     const QString &categoryLabel = QString());

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

protected slots:
    // Called by name by the pages that start the implement set-up.
    void RunECUSetupWizardSlot(bool editCurrentImplement);
    void RunECUSetupWizardSlot();

private slots:
    void OnScrollAreaPanned();
    // One step of the contents' animation between menu levels.
    void OnNextFrame();
    void OnAutoImplementDetectorStateChanged();
    void OnAutoImplementProgressOk();
    void OnAutoImplementProgressCancelled();

public:
    // The contents' open levels (perspective contents): the current one, a level's frame
    // and its menu; the frame tables; the transition under way (0 idle, 1 opening, 2
    // closing).
    static constexpr int LevelCount = 4;
    static constexpr int FrameCount = 20;
    enum ETransition
    {
        IdleTransition = 0,
        OpeningTransition = 1,
        ClosingTransition = 2,
    };
    int GetCurrentLevel() const { return m_CurrentLevel; }
    int GetLevelFrame(int level) const { return m_Levels[level].frame; }
    QWidget *GetLevelMenu(int level) const { return m_Levels[level].menu; }
    int GetTransitionState() const { return m_TransitionState; }
    int GetSizeTableEntry(int frame) const { return m_SizeTable[frame]; }
    int GetYTableEntry(int frame) const { return m_YTable[frame]; }
    // While set, every level change runs to its end at once, without frames.
    void SetFinishTransitionsAtOnce(bool atOnce) { m_FinishTransitionsAtOnce = atOnce; }
    TStackableWidget *GetMenuStack() const { return m_MenuStack; }
    // Null until the first automatic implement detection.
    TAutoImplementDetector *GetAutoImplementDetector() const { return m_Detector; }
    TProgressDialog *GetDetectionProgress() const { return m_DetectionProgress; }

private:
    struct SLevel
    {
        int frame;
        int settle;
        QWidget *menu;
    };

    void LayOutControls();
    void BuildSetupContents();
    void BuildMenuItems();
    bool IsCreated(int condition, bool newImplementMenu) const;
    void ComputePerspectiveTables();
    void SetCurrentLevel(int level);
    void PositionLevel(int level);
    void PushLevelsBack(bool current, bool lower);
    void BringLevelsForward(bool current, bool lower);
    // The level's frame moved by delta, kept within the frame tables.
    void MoveLevel(int level, int delta);
    // The next queued change of level, once the running step has ended.
    bool ReplayQueue();
    // The stacked levels given room after a click in the menu, by the panel's height.
    void AdjustMenuStack(const TConfigMenu *clicked);
    void HideCurrentScreen();
    // No current screen, or it is hidden, or it agrees to be left.
    bool MayLeave() const;
    void UpdateStatusLine();
    void ShowContents(bool shown);
    // The visibility of the contents items, group by group.
    bool IsControlOpen(int control) const;
    bool IsFeatureAvailable(int feature) const;
    bool IsFeatureEnabled(int feature) const;
    void ShowItem(int handle, bool shown);
    void ShowMenuItem(int handle);
    void OfferRegisteredPages(TConfigMenu *menu);
    void HideEmptyMenus(TConfigMenu *menu);
    void UpdateAlarmsMenu();
    void UpdateVehicleMenu();
    void UpdateImplementMenus();
    void UpdateSystemMenu();
    void UpdateGPSMenu();
    void UpdateCamerasMenu();
    void UpdateFeaturesMenu();
    void UpdateISOBUSMenu();
    void UpdateUserMenu();
    SSectionControlState UpdateSectionControlCase(int type, int kind, bool zephon, bool ownSeeder, bool harvester,
                                                  bool &keypad);
    bool UpdateSeederMenus(bool zephon);

    TSetupPixmapManager *m_PixmapManager;
    TPushButton *m_NextButton;
    TPushButton *m_PreviousButton;
    TPushButton *m_ExitButton;
    TPushButton *m_UpButton;
    TPushButton *m_UpOverlayButton;
    TPushButton *m_ReturnButton;
    TPushButton *m_LargeExitButton;
    TConfigMenu *m_RootMenu = nullptr;
    QPointer<TConfigMenu> m_LastClickedMenu;
    int m_ClickedScreenId = -1;
    int m_PendingAction = NoAction;
    int m_CurrentScreenId = -1;
    int m_ScreenToRestore = -1;
    TLabel *m_HintLabel;
    TLabel *m_StatusLabel;
    TLabel *m_SecondScreenLabel = nullptr;
    QWidget *m_ContentsArea = nullptr;
    TStackableWidget *m_MenuStack = nullptr;
    TSteeringEngageStatusWidget *m_SteeringStatus;
    TMessageDialog *m_ShutdownDialog = nullptr;
    TProgressDialog *m_DetectionProgress = nullptr;
    TViewIndicator *m_PageMarks = nullptr;
    // A child of the main screen, which may go first.
    QPointer<TECUSetupWizard> m_ECUSetupWizard;
    // Made without a parent on first use and kept for the run.
    TAutoImplementDetector *m_Detector = nullptr;
    SLevel m_Levels[LevelCount] = {{0, 4, nullptr}, {0, 4, nullptr}, {0, 4, nullptr}, {0, 4, nullptr}};
    int m_CurrentLevel = 0;
    int m_TransitionState = IdleTransition;
    QList<QWidget *> m_QueuedMenus;
    QList<int> m_QueuedDirections;
    int m_NextState = OpeningTransition;
    int m_LastTransitionLevel = -1;
    bool m_LastTransitionShown = false;
    bool m_Skip = false;
    int m_SkipLevel = -1;
    int m_SizeTable[FrameCount] = {};
    int m_YTable[FrameCount] = {};
    bool m_FinishTransitionsAtOnce = !PERSPECTIVE_TABLE_OF_CONTENTS;
    QTimer *m_FrameTimer;
    QFont m_LargeFont;
    TAppUserLevels *m_UserLevels;
    TAppFeatures *m_Features;
    bool m_Active = false;
};

#endif
