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
    // A timer of interval 0 would fire on every pass of the event loop: 0 means none.
    if (milliseconds <= 0) {
        m_Timer->stop();
        m_TimerResumes = false;
        return;
    }
    m_Timer->setInterval(milliseconds);
    if (isVisible()) {
        m_Timer->start();
    } else {
        m_Timer->stop();
        m_TimerResumes = true;
    }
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

void TWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_Timer && m_TimerResumes && m_Timer->interval() > 0)
        m_Timer->start();
    m_TimerResumes = false;
}

void TWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A timer stopped by the window itself (an open editor) stays stopped at the next
    // showing.
    if (m_Timer && !isVisible()) {
        m_TimerResumes = m_Timer->isActive();
        m_Timer->stop();
    }
    // A hide of the parent screen is no closing of the window.
    if (m_Shown && isHidden()) {
        m_Shown = false;
        emit WindowHidden();
    }
}
