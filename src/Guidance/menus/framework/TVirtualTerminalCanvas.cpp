/*
 * Builds a canvas with its own menu manager and one menu, and picks one of two display managers
 * for it by USE_TOOLBOX_STYLE_MENUS. Exactly one of m_Toolbar and m_Toolbox is therefore set, and
 * the other stays null for the canvas's whole life. Showing and hiding go to the menu manager by
 * the root menu's id, while geometry changes of the main screen's toolbars and each show event
 * pass a fresh area to the display manager.
 */
#include "TVirtualTerminalCanvas.h"

#include "ScreenGlobals.h"
#include "THierarchicalMenuManager.h"
#include "TMenuState.h"
#include "TScreen.h"
#include "TToolbarMenuDisplayManager.h"
#include "TToolboxMenuDisplayManager.h"

#include <QLabel>
#include <QPixmap>

TVirtualTerminalCanvas::TVirtualTerminalCanvas(QWidget *parent, TAppFeatures *features)
    : TTerminalCanvas(parent)
    , m_Features(features)
    // Toolboxes have no root menu of their own; toolbar strips keep the root open.
    , m_Menus(new THierarchicalMenuManager(features, !USE_TOOLBOX_STYLE_MENUS))
{
    m_Menus->setParent(this);
    m_MenuManager = m_Menus;
    auto *menu = new TMenuState(QStringLiteral("Terminal Menu"));
    menu->setParent(this);
    // The menu is added before a display manager exists, since the toolbox one reads the menu list
    // in its constructor.
    const int menuID = AddMenu(menu);
    m_Menus->SetCurrentMenu(menuID, !USE_LAUNCH_TOOLBAR);
    if (USE_TOOLBOX_STYLE_MENUS) {
        m_Toolbox = new TToolboxMenuDisplayManager(m_Menus, this, MenuArea(), GetObstructionManager());
        m_Toolbox->setParent(this);
    } else {
        m_Toolbar = new TToolbarMenuDisplayManager(m_Menus, this, GetRootToolbarRect(), GetObstructionManager());
        m_Toolbar->setParent(this);
    }
    m_RootMenuID = m_Menus->GetCurrentMenuId();
    if (!USE_TOOLBOX_STYLE_MENUS) {
        m_ToolbarBackground = new QLabel(this);
        m_ToolbarBackground->setPixmap(QPixmap(QStringLiteral(":/Images/Resources/ToolBarBackground.png")));
        m_ToolbarBackground->setGeometry(GetRootToolbarRect());
        m_ToolbarBackground->setFixedSize(WINDOW_TOOLBAR_BUTTON_WIDTH, height());
    }
    if (MainScreen) {
        connect(MainScreen, &TScreen::LaunchToolbarGeometryChanged, this,
                &TVirtualTerminalCanvas::OnLaunchToolbarGeometryChanged);
        connect(MainScreen, &TScreen::SystemToolbarGeometryChanged, this,
                &TVirtualTerminalCanvas::OnSystemToolbarGeometryChanged);
    }
}

// The display managers follow the menu manager: they go first.
TVirtualTerminalCanvas::~TVirtualTerminalCanvas()
{
    // Left to the canvas's child cleanup, m_Menus would be deleted before them, as it was parented
    // first, and the display managers hold plain pointers to it. Deleting the null one does
    // nothing.
    delete m_Toolbar;
    delete m_Toolbox;
}

QRect TVirtualTerminalCanvas::GetRootToolbarRect() const
{
    // In canvas coordinates, unlike MenuArea: a canvas 800 wide with buttons 80 wide gives a strip
    // from x = 720.
    return QRect(width() - WINDOW_TOOLBAR_BUTTON_WIDTH, 0, WINDOW_TOOLBAR_BUTTON_WIDTH, height());
}

// The toolboxes take the part of the main screen it keeps for them, which moves with
// the launch and system toolbars; without a main screen, the canvas itself.
QRect TVirtualTerminalCanvas::MenuArea() const
{
    if (MainScreen)
        return MainScreen->GetToolboxMenuArea();
    // Global, because the toolbox manager maps the corner back to the canvas, where it becomes (0,
    // 0) again.
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void TVirtualTerminalCanvas::ShowMenu()
{
    if (m_ToolbarBackground)
        m_ToolbarBackground->show();
    m_MenuManager->ShowMenu(m_RootMenuID);
}

void TVirtualTerminalCanvas::HideMenu()
{
    if (m_ToolbarBackground)
        m_ToolbarBackground->hide();
    m_MenuManager->HideMenu(m_RootMenuID);
}

void TVirtualTerminalCanvas::UpdateMenuGeometry()
{
    if (m_Toolbar)
        m_Toolbar->SetDisplayArea(GetRootToolbarRect());
    if (m_Toolbox)
        m_Toolbox->SetDisplayArea(MenuArea());
}

void TVirtualTerminalCanvas::OnLaunchToolbarGeometryChanged()
{
    UpdateMenuGeometry();
}

void TVirtualTerminalCanvas::OnSystemToolbarGeometryChanged()
{
    UpdateMenuGeometry();
}

void TVirtualTerminalCanvas::showEvent(QShowEvent *event)
{
    // The canvas may have been moved or resized while hidden, so the area is worked out again on
    // each show.
    TTerminalCanvas::showEvent(event);
    UpdateMenuGeometry();
}
