/*
 * Runs the setup window: its navigation buttons, its menus, the page shown between them and the
 * ways in and out. A request to go elsewhere first asks the current page whether it may be left,
 * then passes to the root menu, and the page is finally placed and shown by OnShowSetupScreen. The
 * current screen id ties this together: layout, page marks, leaving and power-down look the page
 * up by it, and -1 means that no page is open. Controller signals about new or loaded profiles
 * enter the same path, and a new implement starts the ECU wizard or the automatic detection. Setup
 * must run before pages are shown, because it creates the menus, dialogs and page marks they use.
 */
#include "TSetupManager.h"

#include "ConsoleNumbers.h"
#include "ConsoleApplicationAccess.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TAutoImplementDetector.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TConfigMenu.h"
#include "TConsoleEvents.h"
#include "TControllerUIUtils.h"
#include "TECUSetupWizard.h"
#include "TFeatureManager.h"
#include "TInlineEdit.h"
#include "TLabel.h"
#include "TMessageDialog.h"
#include "TProgressDialog.h"
#include "TPushButton.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSelectProfile.h"
#include "TSetupPixmapManager.h"
#include "TSpreaderSettingsControlValve.h"
#include "TStackableWidget.h"
#include "TSteeringEngageStatusWidget.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TViewIndicator.h"
#include "TWindowManager.h"
#include "UIColors.h"

#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int VehicleProfileScreenId = 104;
constexpr int ImplementProfileScreenId = 105;
constexpr int VehicleProfileType = 3;
constexpr int ImplementProfileType = 5;
constexpr int ImplementGeometryScreenId = 70;
constexpr int VehicleGeometryScreenId = 71;
constexpr int ImplementTypeScreenId = 99;
constexpr int ECUSetupScreenId = 130;
constexpr int CorrectionScreenId = 85;
constexpr int NTRIPScreenId = 86;
constexpr int RTKScreenId = 87;

constexpr EFeature ImplementControlFeature = EFeature(2);
constexpr EFeature ImplementSetupWizardFeature = EFeature(98);
constexpr EFeature AutoImplementDetectionFeature = EFeature(99);
constexpr EParamID SetupLockedWhileApplyingParam = EParamID(12673);
// The value of the controller type parameter that sends a loaded implement to the geometry page
// instead of the ECU page.
constexpr int NoImplementController = 2;
// The category flags are bits and may be combined: 5 asks for the implement name and the boom
// name.
constexpr int ImplementNameFlag = 1;
constexpr int ChannelCategoryFlag = 2;
constexpr int BoomCategoryFlag = 4;

// The backgrounds of the left-hand, right-hand and large exit buttons.
constexpr SharedPixmapId LeftButton = SharedPixmapId(152);
constexpr SharedPixmapId LeftButtonSelected = SharedPixmapId(153);
constexpr SharedPixmapId RightButton = SharedPixmapId(154);
constexpr SharedPixmapId RightButtonSelected = SharedPixmapId(155);
constexpr SharedPixmapId LargeExitButton = SharedPixmapId(156);
constexpr SharedPixmapId LargeExitButtonSelected = SharedPixmapId(157);

constexpr int LargeExitWidth = 300;
constexpr int LargeExitHeight = 70;
constexpr int FrameMilliseconds = 50;
constexpr int BackClickMilliseconds = 100;
constexpr int WheelClickMilliseconds = 25;

// Does nothing when the screen is not registered or is no profile page, so callers need not check
// first.
void SetProfileType(int screenId, int type)
{
    if (auto *page = qobject_cast<TSelectProfile *>(TScreenNavigator::GetScreen(screenId)))
        page->SetProfileType(type);
}

} // namespace

// Builds only the fixed controls; the menu contents, dialogs and controller connections follow in
// Setup. The buttons start without a parent, and those that never get one are deleted by the
// destructor.
TSetupManager::TSetupManager(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
    : TFullWindow(parent)
    , m_PixmapManager(new TSetupPixmapManager)
    , m_NextButton(new TPushButton(nullptr, -1, QString()))
    , m_PreviousButton(new TPushButton(nullptr, -1, QString()))
    , m_ExitButton(new TPushButton(nullptr, -1, QString()))
    , m_UpButton(new TPushButton(nullptr, -1, QString()))
    , m_UpOverlayButton(new TPushButton(nullptr, -1, QString()))
    , m_ReturnButton(new TPushButton(nullptr, -1, QString()))
    , m_LargeExitButton(new TPushButton(nullptr, -1, QString()))
    , m_HintLabel(new TLabel(tr("Please select menu option below"), this))
    , m_StatusLabel(new TLabel(QString(), this))
    , m_SteeringStatus(new TSteeringEngageStatusWidget(this))
    , m_FrameTimer(new QTimer)
    , m_UserLevels(userLevels)
    , m_Features(features)
{
    setObjectName(QStringLiteral("TSetupManager"));
    setWindowTitle(tr("Setup"));
    // The window framework places the window in the view it opens it in; the controls
    // follow its size.
    resize(SCREEN_WIDTH, SCREEN_HEIGHT);
    move(0, 0);
    m_PixmapManager->Initialize();
    // A static pointer shared by all menu elements. It is set before Setup builds the menus and
    // cleared again in the destructor, so it is tied to the life of this window.
    TConfigMenuElement::m_setupPixmapManager = m_PixmapManager;

    m_PreviousButton->setObjectName(QStringLiteral("Previous Setup Step"));
    m_PreviousButton->SetSharedBackgrounds(LeftButton, LeftButtonSelected);
    m_PreviousButton->SetIcon(QStringLiteral("ArrowPrevious"), QSize(-1, -1), true);
    m_PreviousButton->SetToolTip(tr("Previous Setup Step", "ToolTip"));
    m_PreviousButton->SetMMIBehaviour(2);
    connect(m_PreviousButton, &QPushButton::clicked, this, &TSetupManager::OnBack);

    m_NextButton->setObjectName(QStringLiteral("Next Setup Step"));
    m_NextButton->SetSharedBackgrounds(RightButton, RightButtonSelected);
    m_NextButton->SetIcon(QStringLiteral("ArrowNext"), QSize(-1, -1), true);
    m_NextButton->SetToolTip(tr("Next Setup Step", "ToolTip"));
    m_NextButton->SetMMIBehaviour(2);
    connect(m_NextButton, &QPushButton::clicked, this, &TSetupManager::OnNext);

    m_UpButton->setObjectName(QStringLiteral("Up to the previous menu"));
    m_UpButton->SetSharedBackgrounds(LeftButton, LeftButtonSelected);
    m_UpButton->SetIconPosition(QPoint(NAVIGATION_ICON_X_POS, (NAVIGATION_BUTTON_HEIGHT - UP_BUTTON_ICON_SIZE) / 2));
    m_UpButton->SetIcon(QStringLiteral("UpButtonIcon"), QSize(-1, -1), true);
    m_UpButton->SetToolTip(tr("Up to the previous menu", "ToolTip"));
    // Without the perspective contents the button is hidden further down and needs no action.
    if (PERSPECTIVE_TABLE_OF_CONTENTS)
        connect(m_UpButton, &QPushButton::clicked, this, &TSetupManager::OnUp);

    m_ExitButton->setObjectName(QStringLiteral("Exit Setup"));
    if (PERSPECTIVE_TABLE_OF_CONTENTS) {
        m_ExitButton->SetIcon(QStringLiteral("Exit"), QSize(-1, -1), true);
        m_ExitButton->SetSharedBackgrounds(RightButton, RightButtonSelected);
    } else {
        m_ExitButton->SetIcon(QStringLiteral("ExitLeft"), QSize(-1, -1), true);
        m_ExitButton->SetSharedBackgrounds(LeftButton, LeftButtonSelected);
    }
    m_ExitButton->SetToolTip(tr("Exit Setup", "ToolTip"));
    connect(m_ExitButton, &QPushButton::clicked, this, &TSetupManager::OnClose);

    // Until the console's look provides the buttons' pictures they show what they do.
    const struct
    {
        TPushButton *button;
        const char *caption;
    } standIns[] = {{m_PreviousButton, QT_TR_NOOP("Back")}, {m_NextButton, QT_TR_NOOP("Next")},
                    {m_UpButton, QT_TR_NOOP("Up")},       {m_ExitButton, QT_TR_NOOP("Exit")},
                    {m_ReturnButton, QT_TR_NOOP("Menu")}};
    for (const auto &standIn : standIns)
        standIn.button->SetPictureStandIn(tr(standIn.caption), QColor(225, 228, 232), QColor(40, 40, 40));
    for (TPushButton *button : {m_PreviousButton, m_NextButton, m_UpButton, m_ExitButton, m_ReturnButton}) {
        button->setEnabled(true);
        button->setParent(this);
        button->setFixedSize(NAVIGATION_BUTTON_WIDTH, NAVIGATION_BUTTON_HEIGHT);
        button->show();
    }
    // The loop above shows all five buttons, so the ones this layout does not use have to be
    // hidden after it.
    m_UpButton->setVisible(PERSPECTIVE_TABLE_OF_CONTENTS);

    m_LargeFont = QFont(QString::fromLatin1(CONDENSED_FONT));
    m_LargeFont.setPixelSize(24);
    m_LargeFont.setWeight(75);

    if (TWO_SCREEN_SETUP_MANAGER) {
        m_ReturnButton->setObjectName(QStringLiteral("Return to Table of Contents"));
        m_ReturnButton->SetIcon(QStringLiteral("ReturnToTOC"), QSize(-1, -1), true);
        m_ReturnButton->SetSharedBackgrounds(RightButton, RightButtonSelected);
        m_ReturnButton->SetToolTip(tr("Return to Table of Contents", "ToolTip"));
        connect(m_ReturnButton, &QPushButton::clicked, this, &TSetupManager::OnReturnToTOC);

        m_LargeExitButton->setObjectName(QStringLiteral("Exit Setup Manager"));
        m_LargeExitButton->setParent(this);
        m_LargeExitButton->SetSharedBackgrounds(LargeExitButton, LargeExitButtonSelected);
        m_LargeExitButton->SetIcon(QStringLiteral("Exit"), QSize(-1, -1), true);
        m_LargeExitButton->SetText(tr("Exit Setup Manager"), QStringLiteral("Exit Setup"), true, QString(), false);
        m_LargeExitButton->SetFontProperties(regularTextColor, 20, Qt::AlignCenter | Qt::TextWordWrap);
        m_LargeExitButton->hide();
        connect(m_LargeExitButton, &QPushButton::clicked, this, &TSetupManager::OnClose);
    } else {
        m_ReturnButton->hide();
    }

    m_HintLabel->setObjectName(QStringLiteral("SetupHint"));
    m_HintLabel->setAlignment(Qt::AlignCenter);
    m_HintLabel->setWordWrap(true);
    m_HintLabel->hide();
    m_HintLabel->setFont(m_LargeFont);
    m_HintLabel->SetTextColor(regularTextColor);

    m_StatusLabel->setObjectName(QStringLiteral("SetupStatusLine"));
    m_StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_StatusLabel->setWordWrap(false);
    QFont statusFont = m_LargeFont;
    statusFont.setPixelSize(14);
    m_StatusLabel->setFont(statusFont);
    // Light text: the status line lies on the window's dark page.
    m_StatusLabel->SetTextColor(regularTextColor);
    m_StatusLabel->show();

    m_FrameTimer->setInterval(FrameMilliseconds);
    connect(m_FrameTimer, &QTimer::timeout, this, &TSetupManager::OnNextFrame);
    // User and control levels can change while the window exists, and the menus have to follow
    // them.
    if (m_UserLevels) {
        connect(m_UserLevels, &TAppUserLevels::UserLevelChanged, this, &TSetupManager::UpdateMenus);
        connect(m_UserLevels, &TAppUserLevels::ControlLevelChanged, this, &TSetupManager::UpdateMenus);
    }
    // The contents area, menu stack and page marks do not exist yet; the layout skips what is null
    // and runs again at the end of Setup.
    LayOutControls();
}

// The pixmap manager and the frame timer have no QObject parent that would delete them, so they
// are deleted here. The shared pointer is cleared before the manager goes, so that menu elements
// find null instead of a deleted object.
TSetupManager::~TSetupManager()
{
    delete m_ECUSetupWizard;
    TConfigMenuElement::m_setupPixmapManager = nullptr;
    delete m_PixmapManager;
    delete m_FrameTimer;
    // Buttons that never got a parent go here; the others go with the window.
    for (TPushButton *button : {m_UpOverlayButton, m_LargeExitButton, m_ReturnButton}) {
        // A button with a parent is deleted by that parent; deleting only the orphans keeps each
        // button to one owner.
        if (!button->parent())
            delete button;
    }
}

void TSetupManager::resizeEvent(QResizeEvent *event)
{
    TFullWindow::resizeEvent(event);
    LayOutControls();
}

// The controls' places for the window's size; on a whole panel they are the panel's.
void TSetupManager::LayOutControls()
{
    // Runs from the constructor, from each resize and at the end of Setup, so it must cope with
    // parts that are not built yet. Everything is worked out from the window's present size, not
    // from the earlier positions.
    const int w = NAVIGATION_BUTTON_WIDTH;
    const int h = NAVIGATION_BUTTON_HEIGHT;
    const int right = width() - w;
    m_PreviousButton->move(0, NAVIGATION_BUTTON_Y_POS);
    m_NextButton->move(right, NAVIGATION_BUTTON_Y_POS);
    // Below a single-screen setup area the button sticks out by two fifths of its height: with a
    // height of 100 its top lies 60 above the area's foot and 40 hang below it.
    m_UpButton->move(0, TWO_SCREEN_SETUP_MANAGER ? 0 : SETUP_AREA_HEIGHT - (3 * h) / 5);
    if (PERSPECTIVE_TABLE_OF_CONTENTS)
        m_ExitButton->move(right, SETUP_AREA_HEIGHT - (3 * h) / 5);
    else
        m_ExitButton->move(0, TWO_SCREEN_SETUP_MANAGER ? height() - h : SETUP_AREA_HEIGHT - h);
    m_ReturnButton->move(right, height() - h);
    // The menus get three menu heights, or what the large exit button leaves if that is less. With
    // menus of 120, a window of 480 gives a top at 120, while one of 300 allows only 230 and gives
    // a top at 70.
    const int menusTop = height() - qMin(3 * MAX_MENU_HEIGHT, height() - LargeExitHeight);
    // The hint fills the gap between the exit button and the menus, but keeps a minimum height
    // when the menus leave almost none.
    m_HintLabel->setGeometry(w, LargeExitHeight, width() - 2 * w, qMax(menusTop - LargeExitHeight, SETUP_WINDOW_POS_Y));
    m_StatusLabel->setGeometry(STATUS_WINDOW_LEFT_MARGIN, 0, int(0.75 * (width() - 2 * w)), STATUS_WINDOW_HEIGHT);
    m_SteeringStatus->move(width() - STATUS_WINDOW_RIGHT_MARGIN - m_SteeringStatus->width(), 0);
    if (m_ContentsArea) {
        m_ContentsArea->setGeometry(0, 0, width(), height());
        m_LargeExitButton->setGeometry((width() - LargeExitWidth) / 2, -6, LargeExitWidth, LargeExitHeight);
    }
    // Equal minimum and maximum heights mark a stack of fixed size, whose height must be kept; the
    // other kind is resized freely.
    if (m_MenuStack) {
        // The panels of fixed stack sizes keep the stack's height; it spans the window and
        // ends at the window's foot as it would at the panel's on a setup window over the
        // whole panel, so that no level lies beside the window or under the dashboard.
        if (m_MenuStack->minimumHeight() != m_MenuStack->maximumHeight()) {
            const int stackHeight = qMin(3 * MAX_MENU_HEIGHT, height() - LargeExitHeight);
            m_MenuStack->setGeometry(0, height() - stackHeight, width(), stackHeight);
        } else {
            const int stackHeight = m_MenuStack->height();
            // The width is fixed as well, so a plain resize would not widen the stack; the fixed
            // size itself has to be set anew.
            m_MenuStack->setFixedSize(width(), stackHeight);
            m_MenuStack->move(0, height() - stackHeight + 10);
        }
        // The levels are placed inside the stack, so this has to follow the change of its size in
        // either branch.
        m_MenuStack->PositionLevels();
    }
    if (m_PageMarks)
        m_PageMarks->move((width() - m_PageMarks->width()) / 2, SETUP_WINDOW_POS_Y + SETUP_WINDOW_HEIGHT + 3);
    // The open page follows the window too. The rectangle must match the one in OnShowSetupScreen,
    // or a page would jump at the first resize.
    if (TWindow *screen = TScreenNavigator::GetScreen(m_CurrentScreenId))
        screen->setGeometry(w, STATUS_WINDOW_HEIGHT, width() - 2 * w, height() - STATUS_WINDOW_HEIGHT);
}

void TSetupManager::Setup()
{
    // A second run would build the contents again and double the controller connections, so that
    // each signal would be handled twice.
    if (IsSetUp())
        return;
    TFullWindow::Setup();
    SetFollowsPanelLayout(true);
    BuildSetupContents();
    // The large exit button belongs to the contents, so it moves onto their area once that exists
    // and then hides with it.
    if (m_ContentsArea)
        m_LargeExitButton->setParent(m_ContentsArea);

    m_SteeringStatus->Setup();
    m_SteeringStatus->setFixedSize(SCREEN_WIDTH / 2, STATUS_WINDOW_HEIGHT);

    // Without a controller the window still works, but it no longer follows profiles and
    // implements. New and matching implements lead to the ECU wizard, copied and loaded ones to a
    // page chosen by their controller type. A completed wizard leads on to the geometry page, a
    // cancelled one back to the implement type page.
    if (TVerdaController *controller = VerdaControllerPtr) {
        connect(controller, &TVerdaController::NewImplementCreated, this, &TSetupManager::OnNewImplementCreated);
        connect(controller, &TVerdaController::MatchingSPSprayerImplementCreated, this,
                &TSetupManager::OnNewImplementCreated);
        connect(controller, &TVerdaController::NewImplementAsCopyCreated, this,
                &TSetupManager::OnImplementProfileLoaded);
        connect(controller, &TVerdaController::ImplementLoaded, this, &TSetupManager::OnImplementProfileLoaded);
        connect(controller, &TVerdaController::VehicleProfileLoaded, this, &TSetupManager::GoToVehicleGeometryScreen);
        connect(controller, &TVerdaController::ECUSetupWizardCompleted, this,
                &TSetupManager::GoToImplementGeometryScreen);
        connect(controller, &TVerdaController::ECUSetupWizardCancelled, this, &TSetupManager::OnNewImplement);
        connect(controller, &TVerdaController::ImplementRestored, this, &TSetupManager::UpdateMenus);
        connect(controller, &TVerdaController::TaskDataModeChanged, this, &TSetupManager::UpdateMenus);
    }

    // CanPowerDown shows this dialog without testing the pointer, so it has to exist before the
    // first page is opened.
    m_ShutdownDialog = new TMessageDialog(
        MainScreen, tr("Not Safe To Shutdown"),
        tr("Operator action is required before the console can be safely shutdown."),
        TMessageDialog::EMessageDialogType(0), false, QPixmap());
    m_DetectionProgress = new TProgressDialog(MainScreen ? static_cast<QWidget *>(MainScreen) : this,
                                              tr("Auto-detecting Implement"), 0);
    // The result stays up until the operator answers it.
    m_DetectionProgress->SetClosesAtEnd(false);
    connect(m_DetectionProgress, &TWindow::Ok, this, &TSetupManager::OnAutoImplementProgressOk);
    connect(m_DetectionProgress, &TWindow::Cancel, this, &TSetupManager::OnAutoImplementProgressCancelled);

    // OnShowSetupScreen and HideCurrentScreen use the marks without testing the pointer, so no
    // page may be shown before this point.
    m_PageMarks = new TViewIndicator(this, false);
    m_PageMarks->setFixedSize(SETUP_WINDOW_WIDTH, 5);
    m_PageMarks->hide();
    // The contents, the menu stack and the page marks were missing at the constructor's layout and
    // get their places now.
    LayOutControls();
}

// To be called once the screens are registered, since it looks them up by id. One class serves
// several ids here: the vehicle and implement profile pages differ by the type set on them, and
// the spinner page by its flag.
void TSetupManager::FinishScreenSetup()
{
    if (TScreenNavigator::GetScreen(VehicleProfileScreenId)) {
        SetProfileType(VehicleProfileScreenId, VehicleProfileType);
        SetProfileType(ImplementProfileScreenId, ImplementProfileType);
        if (m_Features && m_Features->IsAvailable(SpreaderFeature)) {
            if (auto *spinner = qobject_cast<TSpreaderSettingsControlValve *>(
                    TScreenNavigator::GetScreen(TSpreaderSettingsControlValve::SpinnerScreenId)))
                spinner->SetSpinnerFlag(true);
        }
    }
    // The unique connection allows this method to run again without handling the acknowledgement
    // twice.
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::LegalAcknowledged, this, &TSetupManager::OnLegalAcknowledged,
                Qt::UniqueConnection);
}

// Asking can have effects: a page's SafeToCloseWindow may store its values or open a dialog, as
// the serial port page does. The tests before it keep a missing or hidden page from being asked at
// all, and such a page never blocks leaving.
bool TSetupManager::MayLeave() const
{
    TWindow *screen = TScreenNavigator::GetScreen(m_CurrentScreenId);
    return m_CurrentScreenId == -1 || !screen || !screen->isVisible() || screen->SafeToCloseWindow();
}

// Switches between the two faces of the window: the contents with their large exit button, and a
// page with its navigation buttons, status line and steering status. Controls a layout does not
// use stay hidden on either face.
void TSetupManager::ShowContents(bool shown)
{
    if (m_ContentsArea)
        m_ContentsArea->setVisible(shown);
    m_LargeExitButton->setVisible(shown && TWO_SCREEN_SETUP_MANAGER);
    m_UpButton->setVisible(PERSPECTIVE_TABLE_OF_CONTENTS && shown);
    // The return button makes sense only where the contents are a screen of their own; the other
    // three show with each page.
    for (TPushButton *button : {m_ExitButton, m_ReturnButton, m_NextButton, m_PreviousButton})
        button->setVisible(!shown && (button != m_ReturnButton || TWO_SCREEN_SETUP_MANAGER));
    m_SteeringStatus->setVisible(!shown);
    m_StatusLabel->setVisible(!shown);
}

// The last step of showing a page. It does not ask the previous page or hide it; that must have
// happened before. An unknown id changes the menus, hint and buttons but leaves the current id as
// it was.
void TSetupManager::OnShowSetupScreen(int id)
{
    UpdateMenus();
    m_HintLabel->hide();
    if (TWO_SCREEN_SETUP_MANAGER)
        ShowContents(false);
    TWindow *screen = TScreenNavigator::GetScreen(id);
    if (!screen)
        return;
    screen->setGeometry(NAVIGATION_BUTTON_WIDTH, STATUS_WINDOW_HEIGHT, width() - 2 * NAVIGATION_BUTTON_WIDTH,
                        height() - STATUS_WINDOW_HEIGHT);
    // The geometry is set before showing, so the page opens at its final size instead of being
    // laid out twice.
    screen->ShowWindow(false);
    screen->raise();
    auto *page = qobject_cast<TInlineEdit *>(screen);
    const bool scrolls = page && page->WillScroll();
    // HideCurrentScreen breaks this connection; the unique flag covers a page that is shown again
    // without having been hidden in between.
    if (scrolls)
        connect(page, &TSetupWindow::ScrollAreaPanned, this, &TSetupManager::OnScrollAreaPanned,
                Qt::UniqueConnection);
    // Set before OnScrollAreaPanned below, which finds the page through this id and would
    // otherwise draw the marks of the previous one.
    m_CurrentScreenId = id;
    if (ConfigManager)
        ConfigManager->SetParam(LastSetupScreenParam, id, true);
    m_PageMarks->setVisible(scrolls);
    m_PageMarks->raise();
    // Called by hand so that the marks are right before the operator first pans the page.
    OnScrollAreaPanned();
    UpdateStatusLine();
}

void TSetupManager::OnScrollAreaPanned()
{
    auto *page = qobject_cast<TInlineEdit *>(TScreenNavigator::GetScreen(m_CurrentScreenId));
    if (!page)
        return;
    // One number per view: 100 or -100 is fully shown, 0 is out of sight, and anything between is
    // a partial view whose sign is passed on. A state of 100, 40, 0 gives a full mark, a partial
    // one of 40 and an empty one.
    const QList<int> state = page->GetScrollState();
    m_PageMarks->SetViewCount(state.size());
    for (int view = 0; view < state.size(); ++view) {
        const int share = state[view];
        if (std::abs(share) > 99)
            m_PageMarks->SetViewShown(view, true);
        else if (share == 0)
            m_PageMarks->SetViewShown(view, false);
        else
            m_PageMarks->SetViewPartial(view, share);
    }
    m_PageMarks->update();
}

// Leaves the current id alone, since the lookup needs it; the callers reset it afterwards. It also
// does not ask the page, so MayLeave has to come first.
void TSetupManager::HideCurrentScreen()
{
    TWindow *screen = TScreenNavigator::GetScreen(m_CurrentScreenId);
    if (!screen)
        return;
    // A page shown again is connected once only.
    if (auto *page = qobject_cast<TSetupWindow *>(screen))
        disconnect(page, &TSetupWindow::ScrollAreaPanned, this, &TSetupManager::OnScrollAreaPanned);
    m_PageMarks->hide();
    // A notice or question the page left open goes with it: over the next page its OK
    // would answer for a page no longer shown. One the page raises as it goes stays.
    if (MainScreen) {
        // Only dialogs parented directly on the main screen are closed. This has to precede hiding
        // the page, or a notice raised while the page goes would be closed at once.
        for (TMessageDialog *dialog : MainScreen->findChildren<TMessageDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (dialog->isVisible())
                dialog->hide();
        }
    }
    screen->HideWindow();
}

void TSetupManager::OnMenuSizeChanged(QWidget *menu, int)
{
    // Only the horizontal place changes: a menu of 500 in a window of 800 moves to 150 and keeps
    // its height on the screen.
    if (menu)
        menu->move((width() - menu->width()) / 2, menu->y());
}

// The root menu decides which page comes next. When the current page refuses to be left, the menu
// is not asked and the selection stays.
void TSetupManager::OnNext()
{
    UpdateMenus();
    if (MayLeave() && m_RootMenu)
        m_RootMenu->OnNext();
}

void TSetupManager::OnBack()
{
    UpdateMenus();
    if (MayLeave() && m_RootMenu)
        m_RootMenu->OnPrevious();
}

// The action is recorded before the page is asked, so it stands as an exit even while the page is
// deciding or refusing. CloseWindow is emitted only after consent; whoever receives the signal
// does the closing.
void TSetupManager::OnClose()
{
    UpdateMenus();
    m_PendingAction = ExitAction;
    if (!MayLeave())
        return;
    // The NTRIP and RTK pages are left by way of the correction page.
    if (m_CurrentScreenId == NTRIPScreenId || m_CurrentScreenId == RTKScreenId)
        OnShowScreen(CorrectionScreenId);
    emit CloseWindow();
}

// The id is cleared only after HideCurrentScreen, which needs it to find the page. A page that
// refuses to be left keeps the whole window as it is.
void TSetupManager::OnReturnToTOC()
{
    UpdateMenus();
    if (!MayLeave())
        return;
    ShowContents(true);
    HideCurrentScreen();
    // Back at the contents no screen is current: the next show of a page is a new step.
    m_CurrentScreenId = -1;
    // The menus closed on the way hide the prompt; the contents ask for a choice again.
    if (m_RootMenu)
        m_RootMenu->ResetToTop();
    m_HintLabel->show();
}

void TSetupManager::OnSelectionChanged(int)
{
    UpdateStatusLine();
}

// Each click on a menu item is answered with ConfirmItemClick: true lets the menu go on, false
// makes it drop the click. The page is asked here, before the menu moves, so a refused click
// leaves page and selection together.
void TSetupManager::OnConfigMenuItemClicked(TConfigMenu *menu)
{
    if (!menu || !m_RootMenu)
        return;
    // Runs on each way out below, after the click has been confirmed or refused, so the stack is
    // adjusted to the menu's final state.
    const auto adjustStack = qScopeGuard([this, menu] { AdjustMenuStack(menu); });
    m_LastClickedMenu = menu;
    m_ClickedScreenId = m_RootMenu->GetClickedScreenId();
    // A click on the item of the page already open is no departure; the page is asked all the
    // same, but not hidden.
    m_PendingAction = m_ClickedScreenId == m_CurrentScreenId ? StayAction : LeaveAction;
    if (TWindow *screen = TScreenNavigator::GetScreen(m_CurrentScreenId)) {
        if (!MayLeave()) {
            menu->ConfirmItemClick(false);
            return;
        }
        if (m_ClickedScreenId != m_CurrentScreenId) {
            const int shown = m_CurrentScreenId;
            HideCurrentScreen();
            // Hiding a page can lead to another one being shown, which sets a new id. The id is
            // cleared only if it is still the old one, so the new page is not forgotten.
            if (m_CurrentScreenId == shown)
                m_CurrentScreenId = -1;
        }
        Q_UNUSED(screen);
        menu->ConfirmItemClick(true);
        return;
    }
    // No page was found for the current id. That is fine when none is open; an id that is set but
    // has no screen refuses the click.
    menu->ConfirmItemClick(m_CurrentScreenId == -1);
}

// Goes through the root menu instead of showing the page directly, so that the menu's selection
// and the page agree. An id the menus do not hold is ignored.
void TSetupManager::OnShowScreen(int id)
{
    UpdateMenus();
    if (!m_RootMenu || id == -1)
        return;
    // The page already open is not shown again, except while the hint is visible: then the
    // contents are in front and the page has to be brought back.
    if ((id != m_CurrentScreenId || m_HintLabel->isVisible()) && m_RootMenu->HasScreen(id))
        m_RootMenu->ShowScreen(id);
}

void TSetupManager::OnSetupTaskWindow(int id)
{
    if (isVisible()) {
        // Closing can fail because the page refuses; the window is then still visible and the
        // requested screen is not opened over it.
        OnClose();
        if (isVisible())
            return;
    }
    // The default view is restored before the screen opens, so that the screen is shown in the
    // restored layout.
    if (MainScreen)
        MainScreen->GetWindowManager()->RestoreDefaultView();
    if (TWindow *screen = TScreenNavigator::GetScreen(id))
        screen->ShowWindow(false);
}

// The menus are updated even while the window is hidden, but only a visible window changes its
// page. Without a configuration the ECU page is chosen.
void TSetupManager::OnImplementProfileLoaded()
{
    UpdateMenus();
    if (!isVisible())
        return;
    const bool none = ConfigManager && ConfigManager->GetParam(ImplementControllerTypeParam).toInt()
                                           == NoImplementController;
    OnShowScreen(none ? ImplementGeometryScreenId : ECUSetupScreenId);
}

void TSetupManager::GoToVehicleGeometryScreen()
{
    if (isVisible())
        OnShowScreen(VehicleGeometryScreenId);
}

void TSetupManager::OnNewImplement()
{
    if (isVisible())
        OnShowScreen(ImplementTypeScreenId);
}

void TSetupManager::GoToImplementGeometryScreen()
{
    if (isVisible())
        OnShowScreen(ImplementGeometryScreenId);
}

// Unlike the page changes around it, this does not depend on the window being visible: an
// implement created elsewhere starts the wizard too.
void TSetupManager::OnNewImplementCreated()
{
    RunECUSetupWizard(false);
}

void TSetupManager::RunECUSetupWizardSlot(bool editCurrentImplement)
{
    RunECUSetupWizard(editCurrentImplement);
}

void TSetupManager::RunECUSetupWizardSlot()
{
    RunECUSetupWizard(false);
}

// The wizard where the console has it, else the automatic detection of a single ECU;
// a detection still under way starts again.
void TSetupManager::RunECUSetupWizard(bool editCurrentImplement)
{
    if (m_Features && m_Features->IsAvailable(ImplementSetupWizardFeature)) {
        // Created at first use and then kept, so its connections are made once; the destructor
        // deletes it.
        if (!m_ECUSetupWizard) {
            m_ECUSetupWizard = new TECUSetupWizard(MainScreen, m_Features);
            m_ECUSetupWizard->MakeSystemConnections();
        }
        m_ECUSetupWizard->ShowWindow(true, editCurrentImplement);
        return;
    }
    if (!m_Features || !m_Features->IsAvailable(AutoImplementDetectionFeature))
        return;
    // One detector serves all runs, so its signal is connected once. Reset before Start is what
    // lets a second request replace a run in progress.
    if (!m_Detector) {
        m_Detector = new TAutoImplementDetector;
        connect(m_Detector, &TAutoImplementDetector::StateChanged, this,
                &TSetupManager::OnAutoImplementDetectorStateChanged);
    }
    m_Detector->Reset();
    m_Detector->Start();
    // The dialog comes from Setup; a detection requested earlier runs without it.
    if (m_DetectionProgress) {
        m_DetectionProgress->ShowWindow(true);
        m_DetectionProgress->SetMessage(tr("Attempting to find ECU."));
        m_DetectionProgress->SetProgress(0);
    }
}

// Shows the detector's progress in coarse steps: 50 while it waits or searches, 100 once it has an
// answer. States other than these four leave the dialog unchanged.
void TSetupManager::OnAutoImplementDetectorStateChanged()
{
    if (!m_Detector)
        return;
    const TAutoImplementDetector::DetectorState state = m_Detector->GetState();
    if (m_DetectionProgress && (state == TAutoImplementDetector::WaitISOManager
                                || state == TAutoImplementDetector::Detecting)) {
        m_DetectionProgress->SetProgress(50);
    } else if (m_DetectionProgress && (state == TAutoImplementDetector::Detected
                                       || state == TAutoImplementDetector::Failed)) {
        const TBrandSpecifics *brand = m_Features ? m_Features->GetBrandSpecifics() : nullptr;
        const QString warning = brand ? brand->GetShutdownAndRestartWarning() : QString();
        // The brand's warning precedes either result, because OK leads to a restart whether or not
        // an ECU was found; without a brand only the result is shown.
        m_DetectionProgress->SetMessage(warning + (state == TAutoImplementDetector::Detected ? tr("ECU Detected")
                                                                                            : tr("No ECU Detected.")));
        m_DetectionProgress->SetProgress(100);
    }
    if (m_Active && m_RootMenu)
        UpdateImplementMenus();
    // Both results lead to the implement geometry page, but an operator working on the vehicle
    // geometry is not taken away from it. A hidden window ignores the request.
    if ((state == TAutoImplementDetector::Detected || state == TAutoImplementDetector::Failed)
        && m_CurrentScreenId != VehicleGeometryScreenId)
        GoToImplementGeometryScreen();
}

// The new implement takes effect with the restart that the refresh leads to.
void TSetupManager::OnAutoImplementProgressOk()
{
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
}

// The detector is reset as well as the dialog hidden, so that a cancelled run does not go on
// behind it.
void TSetupManager::OnAutoImplementProgressCancelled()
{
    if (m_Detector)
        m_Detector->Reset();
    if (m_DetectionProgress)
        m_DetectionProgress->HideWindow();
}

// A product changed while the console was off (or by another console's profile) is
// rescaled first, so that the channels are checked against its current factors.
void TSetupManager::OnLegalAcknowledged()
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return;
    TControllerUIUtils::CheckProductDensityChangeAndUpdateCalFactors();
    features->CheckProductChanges();
}

// Walks from the root menu along the selected items and stops at the first menu without a
// selection or the first item without a submenu. Selecting "System" and then "Display" gives "►
// System ► Display " with a trailing space.
void TSetupManager::UpdateStatusLine()
{
    if (!m_RootMenu)
        return;
    QString text;
    // The path of selections down to the menu shown deepest.
    for (TConfigMenu *menu = m_RootMenu; menu;) {
        TConfigMenuElement *selected = menu->GetSelectedItem();
        if (!selected)
            break;
        text += QChar(0x25BA) + QLatin1Char(' ') + selected->GetText(1) + QLatin1Char(' ');
        menu = selected->GetSubMenu();
    }
    // The status line is set in capitals on panels of this height alone.
    if (SCREEN_HEIGHT == 272)
        text = text.toUpper();
    m_StatusLabel->setText(text);
}

QString TSetupManager::GetStatusLine() const
{
    return m_StatusLabel->text();
}

// Tests the label's own flag, not isVisible, which would be false whenever the window itself is
// hidden.
bool TSetupManager::IsHintShown() const
{
    return !m_HintLabel->isHidden();
}

// The pending action of the last visit is cleared before the page is restored, so a page coming up
// does not find an old exit or power-down request.
void TSetupManager::showEvent(QShowEvent *event)
{
    TFullWindow::showEvent(event);
    m_PendingAction = NoAction;
    if (m_CurrentScreenId == -1)
        m_HintLabel->show();
    RestoreScreen();
    // Tested after RestoreScreen, which may switch between contents and page. The hidden status
    // line stands for the contents, where the steering status is not shown either.
    if (VerdaControllerPtr)
        m_SteeringStatus->setVisible(VerdaControllerPtr->m_steeringLinked && !m_StatusLabel->isHidden());
    if (PERSPECTIVE_TABLE_OF_CONTENTS)
        m_FrameTimer->start(FrameMilliseconds);
}

// Stops the frames while the window is out of sight; showEvent starts them again where the layout
// uses them.
void TSetupManager::hideEvent(QHideEvent *)
{
    m_FrameTimer->stop();
}

// The keys press the on-screen buttons instead of calling the slots, so both take the same way and
// the page is asked before it is left.
void TSetupManager::OnMMIBack()
{
    m_ExitButton->animateClick(BackClickMilliseconds);
}

void TSetupManager::OnMMIWheelLeft()
{
    m_PreviousButton->animateClick(WheelClickMilliseconds);
}

void TSetupManager::OnMMIWheelRight()
{
    m_NextButton->animateClick(WheelClickMilliseconds);
}

void TSetupManager::OnMMIEnter()
{
    // The cast also covers a missing page: it yields null for that and for a page without key
    // support, and the key is then ignored.
    if (auto *keys = dynamic_cast<TMMICapableWidget *>(TScreenNavigator::GetScreen(m_CurrentScreenId)))
        keys->SetMMIColumnFirst(true);
}

QWidget *TSetupManager::GetMMIEntryWidget() const
{
    return TScreenNavigator::GetScreen(m_CurrentScreenId);
}

// Power-down waits for the open page only. As in MayLeave, asking may make the page store its
// values, so this is more than a query; a refusal opens the shutdown dialog over whatever the page
// itself has raised.
bool TSetupManager::CanPowerDown()
{
    m_PendingAction = PowerDownAction;
    if (!isVisible() || m_CurrentScreenId == -1)
        return true;
    TWindow *screen = TScreenNavigator::GetScreen(m_CurrentScreenId);
    if (!screen || screen->SafeToCloseWindow())
        return true;
    m_ShutdownDialog->ShowWindow(true);
    return false;
}

// Setup is locked only when three things hold together: the implement control feature is there,
// the lock parameter is set and the master switch is on. If one is missing, or the configuration
// or controller does not exist, setup stays available.
bool TSetupManager::IsSetupAvailable() const
{
    if (!m_Features || !m_Features->IsAvailable(ImplementControlFeature))
        return true;
    if (!ConfigManager || !ConfigManager->GetParam(SetupLockedWhileApplyingParam).toBool())
        return true;
    return !(VerdaControllerPtr && VerdaControllerPtr->IsMasterSwitchOn());
}

// Joins up to three parts with " - ". Title "Rate", flags 5, implement "Planter" and index 2 with
// a boom named "Left" give "Rate - Planter - Left"; an empty category adds no separator.
QString TSetupManager::GetScreenTitle(const QString &title, int categoryIndex, int categoryFlags,
                                      bool useProductAsTankName, const QString &categoryLabel)
{
    QString text = title;
    // The separator stands even before an empty implement name.
    if (categoryFlags & ImplementNameFlag)
        text += QStringLiteral(" - ") + TSystemSettingsProxy().GetActiveImplement();
    const QString category = GetCategoryString(categoryIndex, categoryFlags, useProductAsTankName, categoryLabel);
    if (!category.isEmpty())
        text += QStringLiteral(" - ") + category;
    return text;
}

// A label wins over the names: "Tank" with index 2 gives "Tank 2", and with -1 just "Tank". Index
// 0 and a label fall through to the channel and boom names, as does an empty label, and other
// negative indexes give an empty text.
QString TSetupManager::GetCategoryString(int categoryIndex, int categoryFlags, bool useProductAsTankName,
                                         const QString &categoryLabel)
{
    if (!categoryLabel.isEmpty()) {
        if (categoryIndex > 0)
            return QStringLiteral("%1 %2").arg(categoryLabel).arg(categoryIndex);
        if (categoryIndex == -1)
            return categoryLabel;
    }
    QString category;
    if (categoryIndex < 0)
        return category;
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if ((categoryFlags & ChannelCategoryFlag) && features) {
        const QString channel = features->ComposeChannelName(categoryIndex, false, useProductAsTankName, QString());
        if (!channel.isEmpty())
            category = channel;
    }
    // The boom comes second, so with both flags set its name replaces the channel's; an empty boom
    // name leaves the channel name standing.
    if ((categoryFlags & BoomCategoryFlag) && ConfigManager) {
        // The boom names lie in consecutive parameters counted from 0, so index 2 reads the third
        // one.
        const QString boom = ConfigManager->GetParam(EParamID(FirstBoomNameParam + categoryIndex)).toString();
        if (!boom.isEmpty())
            category = boom;
    }
    return category;
}
