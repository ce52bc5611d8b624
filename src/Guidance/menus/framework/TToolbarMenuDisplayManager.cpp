#include "TToolbarMenuDisplayManager.h"

#include "MenuWidgetLookup.h"
#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "TConfigManager.h"
#include "TControlledTrafficManager.h"
#include "THierarchicalMenuManager.h"
#include "TMenuToolbar.h"
#include "TObstructionManager.h"
#include "TScreen.h"
#include "TVerdaController.h"

#include <algorithm>

namespace {

constexpr EParamID ToolbarButtonSizeParam = EParamID(12792);
constexpr int AnimationIntervalMs = 20;
constexpr int ToolbarInteractionTimeoutMs = 10000;

} // namespace

TToolbarMenuDisplayManager::TToolbarMenuDisplayManager(THierarchicalMenuManager *menuManager, TCanvas *canvas,
                                                       const QRect &rootArea, TObstructionManager *obstructionManager)
    : TMenuDisplayManager(menuManager)
    , m_MenuManager(menuManager)
    , m_Canvas(canvas)
    , m_RootArea(rootArea)
    , m_ObstructionManager(obstructionManager)
{
    // Flyouts end on the row above the dashboard, whose blocks take the presses below it.
    SetFlyoutArea(QRect(QPoint(0, VIEW_ICONS_HEIGHT),
                        QPoint(SCREEN_WIDTH - 1, SCREEN_HEIGHT - TYPICAL_DASHBOARD_HEIGHT - 1)));
    OnMenuListChanged();
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(ToolbarButtonSizeParam, this, SLOT(OnButtonScaleChanged()));
    OnButtonScaleChanged();
    if (MainScreen)
        connect(MainScreen->GetWindowManager(), &TWindowManager::OnFlyoutsStateChange, this,
                &TToolbarMenuDisplayManager::OnFlyoutsStateChange);
    if (TControlledTrafficManager *lines = VerdaControllerPtr ? VerdaControllerPtr->m_controlledTrafficManager : nullptr) {
        connect(lines, &TControlledTrafficManager::SetOffsetLinesModeStarted, this,
                &TToolbarMenuDisplayManager::OnControlledTrafficOffsetLinesStarted);
        connect(lines, &TControlledTrafficManager::SetOffsetLinesModeFinished, this,
                &TToolbarMenuDisplayManager::OnControlledTrafficOffsetLinesFinished);
    }
    connect(&m_AnimationTimer, &QTimer::timeout, this, &TToolbarMenuDisplayManager::OnTimer);
    WakeAnimation();
    m_InteractionTimer.setSingleShot(true);
    m_InteractionTimer.setInterval(ToolbarInteractionTimeoutMs);
    connect(&m_InteractionTimer, &QTimer::timeout, this, &TToolbarMenuDisplayManager::OnMenuInteractionTimedOut);
    m_InteractionTimer.start();
}

TToolbarMenuDisplayManager::~TToolbarMenuDisplayManager()
{
    qDeleteAll(m_Toolbars);
    m_Toolbars.clear();
}

void TToolbarMenuDisplayManager::WakeAnimation()
{
    if (m_AnimationTimer.isActive())
        return;
    // The first frame moves by the time since the wake, not since the last frame.
    m_LastTick.start();
    m_AnimationTimer.start(AnimationIntervalMs);
}

void TToolbarMenuDisplayManager::SetDisplayArea(const QRect &area)
{
    WakeAnimation();
    m_RootArea = area;
    if (TMenuToolbar *root = ToolbarForMenu(m_MenuManager->GetCurrentMenuId()))
        root->SetArea(area);
}

void TToolbarMenuDisplayManager::SetFlyoutArea(const QRect &area)
{
    WakeAnimation();
    m_FlyoutArea = area;
    const int root = m_MenuManager->GetCurrentMenuId();
    for (TMenuToolbar *toolbar : qAsConst(m_Toolbars)) {
        if (toolbar->GetMenuID() != root)
            toolbar->SetArea(area);
    }
}

TMenuToolbar *TToolbarMenuDisplayManager::ToolbarForMenu(int menuID) const
{
    return FindWidgetForMenu(m_Toolbars, menuID);
}

void TToolbarMenuDisplayManager::OnMenuListChanged()
{
    WakeAnimation();
    QList<int> stale;
    for (const TMenuToolbar *toolbar : qAsConst(m_Toolbars))
        stale.append(toolbar->GetMenuID());
    for (const SMenuElements &menu : m_MenuManager->GetAllMenuElements()) {
        if (!ToolbarForMenu(menu.menuID)) {
            auto *toolbar = new TMenuToolbar(m_Canvas, menu.menuID, menu.name, menu.elements, m_ButtonScale);
            connect(toolbar, &TMenuToolbar::ElementPressed, this, &TToolbarMenuDisplayManager::OnElementPressed);
            connect(toolbar, &TMenuToolbar::MenuTouched, this, &TToolbarMenuDisplayManager::OnMenuTouched);
            connect(toolbar, &TMenuToolbar::BackRequested, this, &TToolbarMenuDisplayManager::OnBackRequested);
            toolbar->SetArea(menu.menuID == m_MenuManager->GetCurrentMenuId() ? m_RootArea : m_FlyoutArea);
            m_Toolbars.append(toolbar);
            if (m_ObstructionManager)
                m_ObstructionManager->RegisterObstruction(toolbar, ObstructionRight);
        }
        stale.removeAll(menu.menuID);
    }
    for (int menuID : qAsConst(stale)) {
        TMenuToolbar *toolbar = ToolbarForMenu(menuID);
        m_Toolbars.removeAll(toolbar);
        delete toolbar;
    }
}

void TToolbarMenuDisplayManager::OnMenuStateChanged()
{
    WakeAnimation();
    const int root = m_MenuManager->GetCurrentMenuId();
    for (TMenuToolbar *toolbar : qAsConst(m_Toolbars)) {
        const int menuID = toolbar->GetMenuID();
        const TMenuNode node = m_MenuManager->GetMenuNode(menuID);
        int target = TMenuToolbar::StateHidden;
        if (node.isOpen) {
            target = node.shortcutForm ? TMenuToolbar::StateShortcuts : TMenuToolbar::StateFull;
            if (toolbar->isHidden())
                toolbar->SetElements(m_MenuManager->GetMenuElements(menuID).elements);
        }
        TMenuToolbar *parent = ToolbarForMenu(node.parentMenuID);
        if (target != TMenuToolbar::StateHidden && target != toolbar->GetTargetState()) {
            toolbar->raise();
            if (parent)
                toolbar->stackUnder(parent);
        }
        toolbar->SetTargetState(target);
        if (menuID == root) {
            toolbar->ShowAtRest();
            toolbar->SetAnimated(false);
        }
        toolbar->SetParentToolbar(parent, node.openerElementID);
    }
    ShowGuideForMenuHierarchy(m_MenuManager->GetOpenMenus());
    OnTimer();
}

void TToolbarMenuDisplayManager::OnElementListChanged(int menuID)
{
    WakeAnimation();
    if (TMenuToolbar *toolbar = ToolbarForMenu(menuID))
        toolbar->SetElements(m_MenuManager->GetElementsState(menuID));
}

void TToolbarMenuDisplayManager::OnElementStateChanged(int menuID)
{
    OnElementListChanged(menuID);
    OnMenuStateChanged();
}

void TToolbarMenuDisplayManager::OnElementPressed(int menuID, int elementID)
{
    // The sub-menu's strip comes forward before the activation opens it.
    const int subMenu = GetSubMenuOfElement(menuID, elementID);
    if (subMenu != -1 && MainScreen)
        MainScreen->HandOverWidget(ToolbarForMenu(subMenu));
    emit m_MenuManager->ElementActivated(menuID, elementID);
}

void TToolbarMenuDisplayManager::OnTimer()
{
    const int elapsed = int(m_LastTick.restart());
    bool moved = false;
    for (TMenuToolbar *toolbar : qAsConst(m_Toolbars))
        moved = toolbar->Animate(elapsed) || moved;
    // Strips that stood still through a frame stand at rest: no frames until the next
    // change, rather than fifty a second for nothing.
    if (!moved && elapsed > 0)
        m_AnimationTimer.stop();
}

void TToolbarMenuDisplayManager::OnButtonScaleChanged()
{
    const int size = ConfigManager ? ConfigManager->GetParam(ToolbarButtonSizeParam).toInt() : 0;
    m_ButtonScale = size == 1 ? 1.25f : size == 2 ? 1.5f : 1.0f;
    WakeAnimation();
    for (TMenuToolbar *toolbar : qAsConst(m_Toolbars))
        toolbar->SetButtonScale(m_ButtonScale);
}

void TToolbarMenuDisplayManager::RestartOrStopInteractionTimer()
{
    if (GetCanAutoHide())
        m_InteractionTimer.start();
    else
        m_InteractionTimer.stop();
}

void TToolbarMenuDisplayManager::OnMenuTouched()
{
    RestartOrStopInteractionTimer();
}

void TToolbarMenuDisplayManager::OnCanAutoHideChanged()
{
    RestartOrStopInteractionTimer();
    m_MenuManager->SetCanAutoHide(GetCanAutoHide());
}

void TToolbarMenuDisplayManager::OnMenuInteractionTimedOut()
{
    if (GetCanAutoHide())
        m_MenuManager->HideAllMenus();
}

void TToolbarMenuDisplayManager::OnBackRequested(int menuID)
{
    if (menuID != m_MenuManager->GetCurrentMenuId())
        m_MenuManager->HideMenu(menuID);
}

void TToolbarMenuDisplayManager::OnFlyoutsStateChange(bool enabled)
{
    m_MenuManager->SetMenusEnabled(enabled, GetCanAutoHide());
}

void TToolbarMenuDisplayManager::OnControlledTrafficOffsetLinesStarted()
{
    m_MenuManager->SetMenusEnabled(false, false);
}

void TToolbarMenuDisplayManager::OnControlledTrafficOffsetLinesFinished()
{
    m_MenuManager->SetMenusEnabled(true, false);
}
