/*
 * Builds the map screen: the map widget, the helper objects for jobs, fields, tasks and data
 * exchange, the quick start control and the tree of menus beside the map. The constructor creates
 * them in order of dependence, and the destructor takes them down with the menus first. Menus are
 * registered with a menu manager, while a display manager of toolbar or toolbox style places them
 * on the screen. Later signals about features, toolbar geometry or the task data mode lead either
 * to a new menu area or to a new quick start control.
 */
#include "TMapCanvas.h"

#include "ConsoleNumbers.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TBoundaryController.h"
#include "TChangeGuidanceModeMenu.h"
#include "TCommonFieldFunctions.h"
#include "TCommonJobFunctions.h"
#include "TControlledTrafficMenu.h"
#include "TControlledTrafficModeMenu.h"
#include "TControlledTrafficOptimalLinesModeMenu.h"
#include "TDataExchangeFunctions.h"
#include "TDataExchangeMenu.h"
#include "TFieldMenu.h"
#include "TGuidanceMenu.h"
#include "TGuidelineController.h"
#include "TGuidelineMenu.h"
#include "TGuidelineTriggerMenu.h"
#include "THierarchicalMenuManager.h"
#include "TJobMenu.h"
#include "TMapWidget.h"
#include "TNudgeMenu.h"
#include "TQuickStartControl.h"
#include "TQuickStartTaskDataControl.h"
#include "TScreen.h"
#include "TSteeringOptionsMenu.h"
#include "TTaskDataJobMenu.h"
#include "TTaskFunctions.h"
#include "TToolbarMenuDisplayManager.h"
#include "TToolboxMenuDisplayManager.h"
#include "TVerdaController.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr EFeature JobMenuFeature = EFeature(3);
constexpr EFeature JobAssistFeature = EFeature(30);

} // namespace

TMapCanvas::TMapCanvas(QWidget *parent, TAppUserLevels *userLevels, TAppFeatures *features)
    : TCanvas(parent)
    , m_Features(features)
{
    setObjectName(QStringLiteral("Map Canvas"));
    // The map lies between the navigation bar and the menu-button column, above the
    // dashboard when the dashboard always spans the screen.
    m_MapWidget = new TMapWidget(this, 0, false, GetObstructionManager(), userLevels);
    // The dashboard takes height from the map only when it always spans the full width; otherwise
    // the map reaches down to the bottom of the canvas.
    const int dashboard = DASHBOARD_ALWAYS_FULL_WIDTH ? DASHBOARD_PANEL_STANDARD_HEIGHT : 0;
    m_MapWidget->move(NAVBAR_WIDTH, 0);
    m_MapWidget->resize(width() - WINDOW_TOOLBAR_BUTTON_WIDTH - NAVBAR_WIDTH, height() - dashboard);

    m_JobFunctions = new TCommonJobFunctions;
    m_FieldFunctions = new TCommonFieldFunctions(BoundaryControllerPtr);
    m_DataExchangeFunctions = new TDataExchangeFunctions;
    // The task functions are given the field functions, so those have to exist first.
    m_TaskFunctions = new TTaskFunctions(m_FieldFunctions, m_Features);
    // The control is built from the helper objects above and is handed to the guidance menu in
    // BuildMenus, so this call has to stand between the two.
    RefreshQuickStartTask();
    if (MainScreen)
        MainScreen->GetWindowManager()->GetGuideManager()->SetGuideParent(this);

    // The strip behind the buttons is needed only in toolbar style. It is created before the menus
    // and covers the full height, whereas the menu area itself may start lower and end higher.
    if (!USE_TOOLBOX_STYLE_MENUS) {
        m_ToolbarBackground = new QLabel(this);
        m_ToolbarBackground->setPixmap(QPixmap(QStringLiteral(":/Images/Resources/ToolBarBackground.png")));
        // Without the picture the column is a plain strip, not the black of the canvas.
        if (m_ToolbarBackground->pixmap(Qt::ReturnByValue).isNull())
            m_ToolbarBackground->setStyleSheet(QStringLiteral("background-color: rgb(70, 78, 88);"));
        m_ToolbarBackground->move(width() - WINDOW_TOOLBAR_BUTTON_WIDTH, 0);
        m_ToolbarBackground->setFixedSize(WINDOW_TOOLBAR_BUTTON_WIDTH, height());
    }
    // The manager is kept through m_MenuManager as well, and BuildMenus casts that pointer back to
    // this type without a check. Another kind of manager here would break that cast.
    auto *menus = new THierarchicalMenuManager(m_Features, !USE_TOOLBOX_STYLE_MENUS);
    m_MenuManager = menus;
    if (USE_TOOLBOX_STYLE_MENUS)
        m_DisplayManager = new TToolboxMenuDisplayManager(
            menus, this, MainScreen ? MainScreen->GetToolboxMenuArea() : QRect(), GetObstructionManager());
    else
        m_DisplayManager = new TToolbarMenuDisplayManager(menus, this, GetRootToolbarRect(), GetObstructionManager());
    BuildMenus(userLevels);

    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::TaskDataModeChanged, this, &TMapCanvas::RefreshQuickStartTask);
    if (m_Features)
        connect(m_Features, &TAppFeatures::FeaturesEnabledChanged, this, &TMapCanvas::OnFeaturesEnabledChanged);
    // The signal only tells of later changes, so the handler is called once by hand to set the
    // menu area for the present state. Naming one of the two features it looks for is enough.
    OnFeaturesEnabledChanged({QuickStartFeature});
    if (MainScreen) {
        connect(MainScreen, &TScreen::LaunchToolbarGeometryChanged, this, &TMapCanvas::OnLaunchToolbarGeometryChanged);
        connect(MainScreen, &TScreen::SystemToolbarGeometryChanged, this, &TMapCanvas::OnSystemToolbarGeometryChanged);
    }
}

// A menu that opens others takes their IDs in its constructor, so the inner menus have to be added
// first. The guidance menu refers to most of them and therefore comes last. When adding a menu,
// place it before the first one that needs its ID.
void TMapCanvas::BuildMenus(TAppUserLevels *userLevels)
{
    TGuidelineController *guidelines = GuidelineControllerPtr;
    const int changeMode = AddMenu(new TChangeGuidanceModeMenu(this, guidelines, userLevels));
    const int trigger = AddMenu(new TGuidelineTriggerMenu(this, guidelines, userLevels));
    const int guideline =
        AddMenu(new TGuidelineMenu(this, guidelines, VerdaControllerPtr, userLevels, changeMode, trigger));
    const int dataExchange = AddMenu(new TDataExchangeMenu(this, m_DataExchangeFunctions, userLevels));
    const int field = AddMenu(
        new TFieldMenu(this, BoundaryControllerPtr, m_FieldFunctions, m_TaskFunctions, m_Features, userLevels));
    // If the job menu is unavailable, -1 stands in for its ID, and the guidance menu receives that
    // value in place of a real one.
    const int job = m_Features && m_Features->IsAvailable(JobMenuFeature)
                        ? AddMenu(new TJobMenu(this, m_JobFunctions, m_Features, userLevels, dataExchange))
                        : -1;
    const int taskDataJob =
        AddMenu(new TTaskDataJobMenu(this, m_JobFunctions, m_TaskFunctions, m_Features, userLevels, dataExchange));
    const int steeringOptions = AddMenu(new TSteeringOptionsMenu(this, userLevels));
    const int nudge = AddMenu(new TNudgeMenu(this, guidelines, userLevels));
    const int trafficMode = AddMenu(new TControlledTrafficModeMenu(this, guidelines, userLevels));
    const int optimalLines = AddMenu(new TControlledTrafficOptimalLinesModeMenu(this, userLevels));
    const int traffic = AddMenu(new TControlledTrafficMenu(this, guidelines, trafficMode, optimalLines, userLevels));
    m_GuidanceMenuID = AddMenu(new TGuidanceMenu(this, guidelines, m_QuickStartControl, userLevels, m_Features, field,
                                                 job, taskDataJob, guideline, steeringOptions, nudge, changeMode,
                                                 traffic));

    auto *menus = static_cast<THierarchicalMenuManager *>(m_MenuManager);
    menus->SetCurrentMenu(m_GuidanceMenuID, !USE_LAUNCH_TOOLBAR);
    // The root is read back from the manager after the switch, so it is the menu that is really
    // current and not just the one requested.
    m_RootMenuID = menus->GetCurrentMenuId();

    m_DisplayManager->SetDefaultGuideID({0, 0});
    m_DisplayManager->SetMenuGuideID(changeMode, {0, 5});
    m_DisplayManager->SetMenuGuideID(field, {0, 1});
    m_DisplayManager->SetMenuGuideID(guideline, {0, 5});
    m_DisplayManager->SetMenuGuideID(job, {0, 8});
    m_DisplayManager->SetMenuGuideID(taskDataJob, {0, 8});
}

TMapCanvas::~TMapCanvas()
{
    // The menus leave the manager before anything they refer to goes.
    for (TMenuState *menu : qAsConst(m_Menus)) {
        // The menu has to be taken out by its ID before it is deleted, since the ID is read from
        // the menu itself.
        m_MenuManager->RemoveMenu(menu->GetMenuID());
        delete menu;
    }
    m_Menus.clear();
    // The display manager was given the menu manager when it was built, so it is deleted before
    // it. The helper objects follow once no menu is left, with the task functions ahead of the
    // field functions they were given.
    delete m_DisplayManager;
    m_DisplayManager = nullptr;
    delete m_MenuManager;
    m_MenuManager = nullptr;
    delete m_QuickStartControl;
    delete m_TaskFunctions;
    delete m_DataExchangeFunctions;
    delete m_FieldFunctions;
    delete m_JobFunctions;
}

QRect TMapCanvas::GetRootToolbarRect() const
{
    const bool topFree = m_Features
                         && (m_Features->IsEnabled(JobAssistFeature) || m_Features->IsEnabled(QuickStartFeature));
    // The top button's place is left free unless one of the two features is enabled, in which case
    // the menus start at the upper edge.
    const int top = topFree ? 0 : WINDOW_TOOLBAR_BUTTON_HEIGHT;
    const int reserve = MainScreen ? MainScreen->GetReservedBottomHeight() : 0;
    // Taking off both the reserve and the top keeps the lower edge in place. In a canvas 600 high
    // with 60 reserved, a top of 100 gives a height of 440 and a top of 0 gives 540, and both end
    // at 540.
    return QRect(width() - WINDOW_TOOLBAR_BUTTON_WIDTH, top, WINDOW_TOOLBAR_BUTTON_WIDTH, height() - reserve - top);
}

void TMapCanvas::UpdateMenuDisplayArea()
{
    // The cast finds out which style was built, as the two compute their area differently. With no
    // display manager both casts give null and nothing happens.
    if (auto *toolbar = qobject_cast<TToolbarMenuDisplayManager *>(m_DisplayManager))
        toolbar->SetDisplayArea(GetRootToolbarRect());
    else if (auto *toolbox = qobject_cast<TToolboxMenuDisplayManager *>(m_DisplayManager))
        toolbox->SetDisplayArea(MainScreen ? MainScreen->GetToolboxMenuArea() : QRect());
}

void TMapCanvas::showEvent(QShowEvent *event)
{
    TCanvas::showEvent(event);
    // The area is worked out again on each showing, because it depends on the canvas size and on
    // the main screen's reserved height at that moment.
    UpdateMenuDisplayArea();
}

void TMapCanvas::OnFeaturesEnabledChanged(std::set<EFeature> features)
{
    // These are the two features that GetRootToolbarRect looks at; a change to any other cannot
    // move the menu area.
    if (features.count(QuickStartFeature) || features.count(JobAssistFeature))
        UpdateMenuDisplayArea();
}

void TMapCanvas::OnLaunchToolbarGeometryChanged()
{
    UpdateMenuDisplayArea();
}

void TMapCanvas::OnSystemToolbarGeometryChanged()
{
    UpdateMenuDisplayArea();
}

void TMapCanvas::RefreshQuickStartTask()
{
    // The configuration is applied again shortly; the control is built for it then.
    if (VerdaControllerPtr && VerdaControllerPtr->IsRestartRequired())
        return;
    // The old control goes before the new one is made, and its type follows the task data feature
    // as it is enabled now. Nothing that might use the control through the guidance menu should be
    // put between this line and the handover below.
    delete m_QuickStartControl;
    if (m_Features && m_Features->IsEnabled(TaskDataFeature))
        m_QuickStartControl = new TQuickStartTaskDataControl(this, m_Features, m_DataExchangeFunctions,
                                                             m_JobFunctions, m_FieldFunctions, m_TaskFunctions);
    else
        m_QuickStartControl = new TQuickStartControl(this, m_Features, m_DataExchangeFunctions, m_JobFunctions);
    // The first call comes from the constructor before the menu manager is created; BuildMenus
    // then passes the control on itself. On later calls the existing guidance menu has to be given
    // the new pointer, as the object it received before is gone.
    if (m_MenuManager) {
        if (auto *guidance = qobject_cast<TGuidanceMenu *>(m_MenuManager->GetMenu(m_GuidanceMenuID)))
            guidance->SetQuickStartControl(m_QuickStartControl);
    }
}

bool TMapCanvas::IsQuickStartRunning() const
{
    // Without a control the answer is false, so callers need no test of their own.
    return m_QuickStartControl && !m_QuickStartControl->IsIdle();
}
