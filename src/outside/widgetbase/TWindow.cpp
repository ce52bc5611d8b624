#include "TWindow.h"

TWindow::TWindow(QWidget *parent)
    : QWidget(parent)
{
}

void TWindow::ShowWindow(bool)
{
    SetupIfRequired();
    show();
    raise();
}

void TWindow::HideWindow()
{
    hide();
}

void TWindow::Setup()
{
    m_SetUp = true;
}

void TWindow::MakeSystemConnections()
{
}

void TWindow::SetupIfRequired()
{
    if (!m_SetUp)
        Setup();
}
