/*
 * Keeps a remote view's small window named and its tool tips in the right place. The tool-tip
 * origin is set on construction and again on each move, because the content's place depends on
 * where the window lies in its parent. Title changes and clear requests carry a view number, and
 * only those matching the number given to SetNumber take effect.
 */
#include "TRemoteViewMiniView.h"

#include "ScreenGlobals.h"
#include "TRemoteViewScheme.h"
#include "TScreen.h"

TRemoteViewMiniView::TRemoteViewMiniView(QWidget *parent)
    : TMiniWindow(parent)
    , m_ToolTips(this, RemoteViewScheme::MiniViewSize)
{
    m_ToolTips.SetOrigin(ContentOrigin());
    if (MainScreen)
        connect(MainScreen, &TScreen::NotifyToolTipsToggled, this, &TRemoteViewMiniView::OnNotifyToolTipsToggled);
}

QPoint TRemoteViewMiniView::ContentOrigin() const
{
    // A window of its own has no square around it.
    const int below = isWindow() ? 0 : y();
    // The title row above the window is already part of the offset, so it is taken off. With an
    // offset of 50 and the window at y 20, the content would start at 30; it never goes below 0.
    return QPoint(MINI_WINDOW_CONTENT_X_OFFSET, qMax(0, MINI_WINDOW_CONTENT_Y_OFFSET - below));
}

void TRemoteViewMiniView::moveEvent(QMoveEvent *event)
{
    // The base class handles the move first.
    TMiniWindow::moveEvent(event);
    OnContentOriginChanged(ContentOrigin());
}

void TRemoteViewMiniView::ShowWindow(bool modal)
{
    TMiniWindow::ShowWindow(modal);
}

void TRemoteViewMiniView::HideWindow()
{
    // Calls TWindow directly, so the hiding code of TMiniWindow, if it has its own, does not run.
    TWindow::HideWindow();
}

void TRemoteViewMiniView::SetNumber(int number)
{
    m_Number = number;
    // Number 0 gives "Remote View 1". A title already set is kept.
    if (windowTitle().isEmpty())
        setWindowTitle(tr("Remote View %1").arg(number + 1));
}

void TRemoteViewMiniView::OnRemoteViewTitleChange(int number, const QString &title)
{
    if (number != m_Number)
        return;
    SetTitle(title);
    // An empty title leaves the window title as it was.
    if (!title.isEmpty())
        setWindowTitle(title);
}

void TRemoteViewMiniView::OnNewTooltip(int number, int size, int x, int y, int width, int height,
                                       const QString &tooltip)
{
    m_ToolTips.Add(m_Number, number, size, QRect(x, y, width, height), tooltip);
}

void TRemoteViewMiniView::OnNewTooltip(int number, int size, int x, int y, int width, int height,
                                       const QString &tooltip, const QImage &icon)
{
    m_ToolTips.Add(m_Number, number, size, QRect(x, y, width, height), tooltip, &icon);
}

void TRemoteViewMiniView::OnNotifyToolTipsToggled()
{
    if (MainScreen && MainScreen->AreToolTipsShown())
        return;
    m_ToolTips.Clear();
}

void TRemoteViewMiniView::OnClearAllToolTips(int number)
{
    if (number == m_Number)
        m_ToolTips.Clear();
}
