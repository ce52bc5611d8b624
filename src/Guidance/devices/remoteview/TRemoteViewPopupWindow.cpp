#include "TRemoteViewPopupWindow.h"

#include "PopupWindowGlobals.h"
#include "TScreen.h"

#include <QtGlobal>

TRemoteViewPopupWindow::TRemoteViewPopupWindow(QWidget *parent)
    : TWindow(parent)
{
}

void TRemoteViewPopupWindow::SetContentSize(int width, int height)
{
    m_ContentWidth = qBound(0, width, REMOTEVIEW_POPUP_WINDOW_WIDTH);
    m_ContentHeight = qBound(0, height, REMOTEVIEW_POPUP_WINDOW_HEIGHT);
    m_SizePending = true;
}

// The window shows no remote picture yet, so it carries no tool tips.
void TRemoteViewPopupWindow::OnNewTooltip(int, int, int, int, int, int, const QString &)
{
}

void TRemoteViewPopupWindow::OnNewTooltip(int, int, int, int, int, int, const QString &, const QImage &)
{
}

void TRemoteViewPopupWindow::OnClearAllToolTips(int)
{
}

void TRemoteViewPopupWindow::OnRemoteViewTitleChange(int number, const QString &title)
{
    if (number == m_Number)
        setWindowTitle(title);
}

void TRemoteViewPopupWindow::OnMaximizeFullView(int number)
{
    // The remote views' mini views follow the camera's in the navigation bar.
    constexpr int FirstRemoteViewMiniView = 20;
    if (number == NoNumber || number != m_Number || isVisible() || !MainScreen)
        return;
    MainScreen->GetWindowManager()->OnMaximizeMiniView(FirstRemoteViewMiniView + number);
}
