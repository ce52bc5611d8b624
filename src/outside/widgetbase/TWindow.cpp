#include "TWindow.h"

#include <QTimer>

TWindow::TWindow(QWidget *parent)
    : QWidget(parent)
{
}

void TWindow::ShowWindow(bool)
{
    SetupIfRequired();
    show();
    raise();
    NoteShown();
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

void TWindow::Refresh()
{
}

bool TWindow::SafeToCloseWindow()
{
    return true;
}

void TWindow::SetupIfRequired()
{
    if (!m_SetUp)
        Setup();
}

void TWindow::UseTimer(int milliseconds)
{
    if (!m_Timer)
        m_Timer = new QTimer(this);
    m_Timer->start(milliseconds);
}

void TWindow::OnOk()
{
    HideWindow();
    emit Ok();
}

void TWindow::OnCancel()
{
    HideWindow();
    emit Cancel();
}

void TWindow::NoteShown()
{
    if (!m_Shown) {
        m_Shown = true;
        emit WindowShown();
    }
}

void TWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hide of the parent screen is no closing of the window.
    if (m_Shown && isHidden()) {
        m_Shown = false;
        emit WindowHidden();
    }
}
