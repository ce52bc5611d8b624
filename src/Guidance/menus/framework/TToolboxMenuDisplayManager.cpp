/*
 * Keeps one toolbox per menu of the menu manager and mirrors that manager's open and closed state
 * on screen. Presses, back requests and timeouts change no window directly: they are passed to the
 * menu manager, and OnMenuStateChanged turns its list of open menus into shown and hidden
 * toolboxes. OnMenuListChanged creates and deletes toolboxes, while the element slots refill them
 * together with the shared shortcut pool. A single-shot timer closes the menus, and GetCanAutoHide
 * is asked both when it is armed and when it fires.
 */
#include "TToolboxMenuDisplayManager.h"

#include "MenuWidgetLookup.h"
#include "ScreenGlobals.h"
#include "TCanvas.h"
#include "THierarchicalMenuManager.h"
#include "TObstructionManager.h"
#include "TScreen.h"
#include "TToolbox.h"

#include <algorithm>

namespace {

constexpr int ToolboxInteractionTimeoutMs = 10000;

} // namespace

TToolboxMenuDisplayManager::TToolboxMenuDisplayManager(THierarchicalMenuManager *menuManager, TCanvas *canvas,
                                                       const QRect &area, TObstructionManager *obstructionManager)
    : TMenuDisplayManager(menuManager)
    , m_MenuManager(menuManager)
    , m_Canvas(canvas)
{
    // Must come before OnMenuListChanged, which hands m_DisplayArea to each toolbox it creates.
    SetDisplayArea(area);
    m_ShortcutPool = new TVerticalButtonShortcutPool(canvas);
    m_ShortcutPool->hide();
    // Connected before the pool is first filled, so that a count change during OnMenuListChanged
    // already sizes and shows the pool.
    connect(m_ShortcutPool, &TVerticalButtonShortcutPool::ElementCountChanged, this,
            &TToolboxMenuDisplayManager::OnShortcutElementCountChanged);
    if (obstructionManager)
        obstructionManager->RegisterObstruction(m_ShortcutPool, ObstructionLeft);
    OnMenuListChanged();
    connect(m_ShortcutPool, &TVerticalButtonShortcutPool::ElementPressed, this,
            &TToolboxMenuDisplayManager::OnElementPressed);
    m_InteractionTimer.setSingleShot(true);
    m_InteractionTimer.setInterval(ToolboxInteractionTimeoutMs);
    connect(&m_InteractionTimer, &QTimer::timeout, this, &TToolboxMenuDisplayManager::OnMenuInteractionTimedOut);
    m_InteractionTimer.start();
}

TToolboxMenuDisplayManager::~TToolboxMenuDisplayManager()
{
    // The toolboxes and the pool are held by raw pointer but were created on the canvas, so this
    // manager has to be destroyed before the canvas deletes its children.
    qDeleteAll(m_Toolboxes);
    m_Toolboxes.clear();
    delete m_ShortcutPool;
}

void TToolboxMenuDisplayManager::SetDisplayArea(const QRect &area)
{
    // The area is kept in canvas coordinates, so GetDisplayArea differs from what was passed in.
    // With the canvas at global (100, 50), an area at (300, 50) is stored at (200, 0) with its
    // size unchanged.
    const QPoint topLeft = m_Canvas ? m_Canvas->mapFromGlobal(area.topLeft()) : area.topLeft();
    m_DisplayArea = QRect(topLeft, area.size());
    for (TToolbox *toolbox : qAsConst(m_Toolboxes))
        toolbox->SetDisplayArea(m_DisplayArea);
}

TToolbox *TToolboxMenuDisplayManager::ToolboxForMenu(int menuID) const
{
    return FindWidgetForMenu(m_Toolboxes, menuID);
}

void TToolboxMenuDisplayManager::ToggleMenus()
{
    // Only the menu opened last is closed: with 3 and 7 open in that order, 7 is hidden. The timer
    // starts here without asking GetCanAutoHide, which is harmless because the timeout asks again.
    const QList<int> open = m_MenuManager->GetOpenMenus();
    if (open.isEmpty())
        m_MenuManager->ShowMenu(m_MenuManager->GetCurrentMenuId());
    else
        m_MenuManager->HideMenu(open.last());
    m_InteractionTimer.start();
}

bool TToolboxMenuDisplayManager::AreMenusVisible()
{
    return !m_MenuManager->GetOpenMenus().isEmpty();
}

bool TToolboxMenuDisplayManager::GetCanAutoHide() const
{
    return TMenuDisplayManager::GetCanAutoHide() && !m_ToolboxPressed;
}

void TToolboxMenuDisplayManager::OnMenuListChanged()
{
    // Starts with the menu of every existing toolbox, and each menu still listed is struck off.
    // With toolboxes for 1, 2 and 3 and a list of 1, 3 and 4, a toolbox for 4 is created and 2
    // remains to be deleted.
    QList<int> stale;
    for (const TToolbox *toolbox : qAsConst(m_Toolboxes))
        stale.append(toolbox->GetMenuID());
    for (const SMenuElements &menu : m_MenuManager->GetAllMenuElements()) {
        if (!ToolboxForMenu(menu.menuID)) {
            auto *toolbox = new TToolbox(m_Canvas, menu.menuID);
            toolbox->hide();
            toolbox->SetDisplayArea(m_DisplayArea);
            toolbox->SetElements(menu.elements);
            connect(toolbox, &TToolbox::ElementPressed, this, &TToolboxMenuDisplayManager::OnElementPressed);
            connect(toolbox, &TToolbox::BackRequested, this, &TToolboxMenuDisplayManager::OnBackRequested);
            connect(toolbox, &TToolbox::ToolboxPressed, this, &TToolboxMenuDisplayManager::OnToolboxPressed);
            connect(toolbox, &TToolbox::ToolboxReleased, this, &TToolboxMenuDisplayManager::OnToolboxReleased);
            toolbox->move(NAVBAR_WIDTH, 0);
            m_Toolboxes.append(toolbox);
        }
        m_ShortcutPool->UpdateFromMenuState(menu.menuID, menu.elements);
        stale.removeAll(menu.menuID);
    }
    for (int menuID : qAsConst(stale)) {
        TToolbox *toolbox = ToolboxForMenu(menuID);
        // Taken out of the list before the delete, so that ToolboxForMenu can't return a dangling
        // pointer.
        m_Toolboxes.removeAll(toolbox);
        delete toolbox;
        m_ShortcutPool->RemoveMenu(menuID);
    }
}

void TToolboxMenuDisplayManager::OnMenuStateChanged()
{
    const QList<int> open = m_MenuManager->GetOpenMenus();
    for (TToolbox *toolbox : qAsConst(m_Toolboxes)) {
        const int menuID = toolbox->GetMenuID();
        // With menus 2 and 5 open, only 5 is shown; 2 stays open in the menu manager and its
        // toolbox returns once 2 is last again.
        if (m_MenuManager->GetMenuNode(menuID).isOpen && !open.isEmpty() && open.last() == menuID) {
            toolbox->SetElements(m_MenuManager->GetMenuElements(menuID).elements);
            toolbox->Layout();
            toolbox->ShowWindow(false);
            toolbox->raise();
        } else if (!toolbox->isHidden()) {
            toolbox->HideWindow();
        }
    }
    emit MenuVisibilityChanged(!open.isEmpty());
}

void TToolboxMenuDisplayManager::OnElementListChanged(int menuID)
{
    if (TToolbox *toolbox = ToolboxForMenu(menuID)) {
        const QVector<TElementState> elements = m_MenuManager->GetMenuElements(menuID).elements;
        toolbox->SetElements(elements);
        m_ShortcutPool->UpdateFromMenuState(menuID, elements);
    }
}

void TToolboxMenuDisplayManager::OnElementStateChanged(int menuID)
{
    if (ToolboxForMenu(menuID) && m_MenuManager->GetMenu(menuID))
        OnElementListChanged(menuID);
    OnMenuStateChanged();
}

void TToolboxMenuDisplayManager::OnElementPressed(int menuID, int elementID)
{
    // The sub-menu's toolbox comes forward before the activation opens it.
    const int subMenu = GetSubMenuOfElement(menuID, elementID);
    if (subMenu != -1 && MainScreen)
        MainScreen->HandOverWidget(ToolboxForMenu(subMenu));
    // Settled before the signal, whose handlers may change the menus. The signal is emitted on the
    // menu manager's behalf, so its listeners hear toolbox and pool presses alike.
    RestartOrStopInteractionTimer();
    emit m_MenuManager->ElementActivated(menuID, elementID);
}

void TToolboxMenuDisplayManager::RestartOrStopInteractionTimer()
{
    if (GetCanAutoHide())
        m_InteractionTimer.start();
    else
        m_InteractionTimer.stop();
}

void TToolboxMenuDisplayManager::OnBackRequested(int menuID)
{
    m_MenuManager->HideMenu(menuID);
}

void TToolboxMenuDisplayManager::OnToolboxPressed()
{
    // The timer keeps running; if it fires during the press, GetCanAutoHide refuses and nothing
    // closes.
    m_ToolboxPressed = true;
}

void TToolboxMenuDisplayManager::OnToolboxReleased()
{
    // Cleared first, because the restart below reads it through GetCanAutoHide.
    m_ToolboxPressed = false;
    RestartOrStopInteractionTimer();
}

void TToolboxMenuDisplayManager::OnCanAutoHideChanged()
{
    RestartOrStopInteractionTimer();
}

void TToolboxMenuDisplayManager::OnMenuInteractionTimedOut()
{
    // After a refusal the single-shot timer stays off until a toggle, an element press, a toolbox
    // release or a change of the auto-hide permission starts it again.
    if (GetCanAutoHide())
        m_MenuManager->HideAllMenus();
}

void TToolboxMenuDisplayManager::OnShortcutElementCountChanged()
{
    const QSize size = m_ShortcutPool->GetPreferredSize();
    // The height cancels out at the lower edge, which stays at SCREEN_HEIGHT -
    // DASHBOARD_PANEL_STANDARD_HEIGHT + 5, so more rows make the pool grow upwards.
    m_ShortcutPool->move(-10, SCREEN_HEIGHT - size.height() - DASHBOARD_PANEL_STANDARD_HEIGHT + 5);
    m_ShortcutPool->setFixedSize(size);
    m_ShortcutPool->setVisible(size.width() > 0 && size.height() > 0);
}
