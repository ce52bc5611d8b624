/*
 * Shows a remote view's pop-up at the size the application asks for and keeps its tool tips. A
 * requested size is only stored, with a pending flag; AdjustForShow applies it at the next show
 * and clears the flag, so later shows leave size and place alone. Tool tips are dropped when the
 * main screen leaves tool-tip mode or when a clear request names this window's number.
 */
#include "TRemoteViewPopupWindow.h"

#include "PopupWindowGlobals.h"
#include "TRemoteViewScheme.h"
#include "TScreen.h"

#include <QBoxLayout>
#include <QtGlobal>

TRemoteViewPopupWindow::TRemoteViewPopupWindow(QWidget *parent)
    : TPopupWindow(parent)
    , m_ToolTips(this, RemoteViewScheme::PopupSize)
{
    m_ToolTips.SetOrigin(ContentOrigin());
    // The picture takes the room under the title, which keeps to the window's top.
    GetContentLayout()->addStretch(1);
    // Every show passes the adjustment hook, which applies only a newly asked size.
    SetAdjustOnShow(true);
    if (MainScreen)
        connect(MainScreen, &TScreen::NotifyToolTipsToggled, this, &TRemoteViewPopupWindow::OnNotifyToolTipsToggled);
}

QPoint TRemoteViewPopupWindow::ContentOrigin()
{
    // The content offsets of the pop-up frame count from the window's corner; the title
    // bar lies within them.
    return QPoint(POPUP_WINDOW_CONTENT_X_OFFSET, qMax(POPUP_WINDOW_TITLEBAR_HEIGHT, POPUP_WINDOW_CONTENT_Y_OFFSET));
}

void TRemoteViewPopupWindow::SetContentSize(int width, int height)
{
    // Negative sizes become 0 and larger ones are cut to the pop-up maximum.
    m_ContentWidth = qBound(0, width, REMOTEVIEW_POPUP_WINDOW_WIDTH);
    m_ContentHeight = qBound(0, height, REMOTEVIEW_POPUP_WINDOW_HEIGHT);
    m_SizePending = true;
}

void TRemoteViewPopupWindow::AdjustForShow()
{
    // Without a new request the base adjustment is skipped as well.
    if (!m_SizePending)
        return;
    TPopupWindow::AdjustForShow();
    m_SizePending = false;
    const QPoint origin = ContentOrigin();
    // A content width of 260 makes the window the left offset plus 260 plus the border wide; the
    // height follows the same sum.
    setFixedSize(origin.x() + m_ContentWidth + POPUP_WINDOW_FRAME_BORDER_WIDTH,
                 origin.y() + m_ContentHeight + POPUP_WINDOW_FRAME_BORDER_HEIGHT);
    // Centring comes last because it has to use the new size.
    ReCentre(parentWidget() ? parentWidget() : MainScreen);
}

void TRemoteViewPopupWindow::Setup()
{
    if (m_BaseSetUp)
        return;
    // Set before the base call, so a repeated or nested Setup returns at once.
    m_BaseSetUp = true;
    TPopupWindow::Setup();
}

void TRemoteViewPopupWindow::OnNewTooltip(int number, int size, int x, int y, int width, int height,
                                          const QString &tooltip)
{
    m_ToolTips.Add(m_Number, number, size, QRect(x, y, width, height), tooltip);
}

void TRemoteViewPopupWindow::OnNewTooltip(int number, int size, int x, int y, int width, int height,
                                          const QString &tooltip, const QImage &icon)
{
    m_ToolTips.Add(m_Number, number, size, QRect(x, y, width, height), tooltip, &icon);
}

void TRemoteViewPopupWindow::OnNotifyToolTipsToggled()
{
    if (MainScreen && MainScreen->AreToolTipsShown())
        return;
    m_ToolTips.Clear();
}

void TRemoteViewPopupWindow::OnClearAllToolTips(int number)
{
    if (number == m_Number)
        m_ToolTips.Clear();
}
