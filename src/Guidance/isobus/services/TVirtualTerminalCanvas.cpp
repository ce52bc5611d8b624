/*
 * Gives the terminal's canvas its own menu manager with one root menu, which ShowMenu and HideMenu
 * open and close by the ID kept from the constructor.
 */
#include "TVirtualTerminalCanvas.h"

#include "TMenuManager.h"
#include "TMenuState.h"

TVirtualTerminalCanvas::TVirtualTerminalCanvas(QWidget *parent, TAppFeatures *features)
    : TCanvas(parent)
    , m_Features(features)
{
    m_MenuManager = new TMenuManager;
    m_MenuManager->setParent(this);
    auto *menu = new TMenuState(QStringLiteral("Terminal Menu"));
    menu->setParent(this);
    m_RootMenuID = AddMenu(menu);
}

void TVirtualTerminalCanvas::ShowMenu()
{
    m_MenuManager->ShowMenu(m_RootMenuID);
}

void TVirtualTerminalCanvas::HideMenu()
{
    m_MenuManager->HideMenu(m_RootMenuID);
}
