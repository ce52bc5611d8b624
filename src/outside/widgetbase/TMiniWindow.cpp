#include "TMiniWindow.h"

#include "ScreenGlobals.h"

TMiniWindow::TMiniWindow(QWidget *parent) : TWindow(parent)
{
    resize(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    m_UpdateTimer.setInterval(UpdateInterval);
    connect(&m_UpdateTimer, &QTimer::timeout, this, &TMiniWindow::UpdateView);
    hide();
}

void TMiniWindow::showEvent(QShowEvent *event)
{
    TWindow::showEvent(event);
    m_UpdateTimer.start();
}

void TMiniWindow::hideEvent(QHideEvent *event)
{
    TWindow::hideEvent(event);
    m_UpdateTimer.stop();
}

void TMiniWindow::OnMaximize()
{
    // The mini-view strip shows the maximised view; it learns of it here.
    emit Maximized();
}
