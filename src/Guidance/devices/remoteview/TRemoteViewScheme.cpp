#include "TRemoteViewScheme.h"

#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TVerdaController.h"
#include "TVncClientThread.h"

#include <QPainter>

const int AVOID_SHADOW = 9;
const int ADJUST_HEIGHT = 2;
const int REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH = 108;

namespace {

constexpr int BlockStripHeight = 73;

} // namespace

QSize RemoteViewScheme::SizeOfCode(int code)
{
    switch (code) {
    case MiniViewSize:
        return QSize(248, 220);
    case FullViewSize:
        return QSize(680, 680);
    case DashboardSize:
        return QSize(REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH, BlockStripHeight);
    default:
        return QSize(0, 0);
    }
}

QRect RemoteViewScheme::AreaOf(EArea area, int position)
{
    // The block strip and, right of it, the popup area lie under the full-view area.
    const int below = FULL_WINDOW_HEIGHT - ADJUST_HEIGHT;
    switch (area) {
    case FullViewArea:
        return QRect(position, 0, FULL_WINDOW_WIDTH - AVOID_SHADOW, FULL_WINDOW_HEIGHT - ADJUST_HEIGHT);
    case MiniViewArea:
        return QRect(position, 0, MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    case BlockStripArea:
        return QRect(position, below, REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH, BlockStripHeight);
    case PopupArea:
        return QRect(position + REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH, below, REMOTEVIEW_POPUP_WINDOW_WIDTH,
                     REMOTEVIEW_POPUP_WINDOW_HEIGHT);
    }
    return QRect();
}

QRect RemoteViewScheme::RelativeUpdate(const QRect &area, int x, int y, int w, int h)
{
    const int rx = x - area.left();
    const int ry = y - area.top();
    return QRect(rx, ry, rx + w > area.width() ? area.width() - rx : w, ry + h > area.height() ? area.height() - ry : h);
}

TVncClientThread *RemoteViewScheme::AttachableClient()
{
    TVncClientThread *client = VerdaControllerPtr ? VerdaControllerPtr->m_remoteViewClient : nullptr;
    return client && client->GetClientKind() == TRemoteViewClientThread::VncClientKind ? client : nullptr;
}

void RemoteViewScheme::PaintPicture(QPainter &painter, const QImage &picture, QPoint origin, const QRect &exposed)
{
    const QRect content(origin, picture.size());
    if (exposed.contains(content)) {
        painter.drawImage(content, picture);
        return;
    }
    const QRect part = exposed & content;
    if (!part.isEmpty())
        painter.drawImage(part, picture, part.translated(-origin));
}
