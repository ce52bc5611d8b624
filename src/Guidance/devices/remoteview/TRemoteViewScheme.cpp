/*
 * Works out which part of the shared display each kind of remote-view window shows, paints that
 * part and sends touches back to it. Area and update functions translate from frame-buffer to
 * window coordinates, and ForwardPointer translates the other way. When there is no picture,
 * PaintConnecting draws the client's state text, and TellFace publishes the same words, room,
 * flags and font as window properties; both use the same helpers, so the two agree. The functions
 * keep no state of their own; the button mask belongs to the caller.
 */
#include "TRemoteViewScheme.h"

#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TDeviceControllerServices.h"
#include "TScreen.h"
#include "TVncClientThread.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

// The header's extern declarations, included above, make these three constants visible to other
// sources; a plain const at this level would be local to this one.
const int AVOID_SHADOW = 9;
const int ADJUST_HEIGHT = 2;
const int REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH = 108;

namespace {

constexpr int BlockStripHeight = 73;

// The reason may be longer than a small view is wide: it wraps rather than losing its end.
constexpr int StateFlags = Qt::AlignCenter | Qt::TextWordWrap;

QRect StateRoom(const QRect &content)
{
    // Leaves 2 pixels free on each side, so 108 by 73 becomes 104 by 69.
    return content.adjusted(2, 2, -2, -2);
}

QString StateWords(const TVncClientThread *client)
{
    const QString words = client->GetStateText();
    return words.isEmpty() ? TVncClientThread::ConnectingText() : words;
}

// A reason that does not fit the room at the window's own font, wrapped between words, is
// drawn smaller until its words fit whole. A reason cut into pieces of words reads worse
// than one a pixel smaller than the console's smallest size, so a small face (the
// dashboard's block) may go that pixel further; only where even that leaves no room does
// a word break.
constexpr int SmallestStatePixels = 9;

struct SStateFace
{
    QFont font;
    int flags = StateFlags;
};

// Shrinks the window's font one pixel at a time until the wrapped words fit the room. Only if the
// smallest size is still too big does it allow breaks inside words.
SStateFace StateFace(const QWidget *window, const QRect &room, const QString &words)
{
    SStateFace face {window->font()};
    const auto fits = [&](const QFont &font, int flags) {
        // Word wrapping cannot shorten a single long word, so the width has to be tested as well
        // as the height.
        const QRect needed = QFontMetrics(font).boundingRect(room, flags, words);
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    const int smallest = std::min(MINIMUM_FONT_SIZE, SmallestStatePixels);
    // QFontInfo gives the size in pixels even when the font was set in points, where
    // QFont::pixelSize() would return -1.
    int pixels = QFontInfo(face.font).pixelSize();
    while (!fits(face.font, face.flags) && pixels > smallest) {
        pixels = std::max(smallest, pixels - 1);
        face.font.setPixelSize(pixels);
    }
    if (!fits(face.font, face.flags))
        face.flags |= Qt::TextWrapAnywhere;
    return face;
}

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
        // This also covers NotDisplayed and PopupSize, which have no fixed area here.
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
    // Starts where the block strip ends: for a region at position 0 the strip takes x 0 to 107 and
    // the pop-up area begins at 108.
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
    // For an area 680 wide, an update at relative x 600 with width 100 is cut to 80. The left and
    // top edges are not cut, so a relative x or y may be negative.
    return QRect(rx, ry, rx + w > area.width() ? area.width() - rx : w, ry + h > area.height() ? area.height() - ry : h);
}

bool RemoteViewScheme::IsUpdateTaken(const QRect &relative, const QSize &area)
{
    const int right = relative.x() + relative.width();
    const bool starts = relative.x() >= 0 && relative.x() <= area.width() && relative.y() <= area.height();
    // An update at x -10 with width 30 ends at 20 and is taken; one at x -50 with width 30 ends at
    // -20 and is not.
    return starts || (right >= 0 && right <= area.width());
}

TVncClientThread *RemoteViewScheme::AttachableClient()
{
    TVncClientThread *client = DeviceControllerServices ? DeviceControllerServices->GetRemoteViewClient() : nullptr;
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
    // The exposed part is in window coordinates, so the origin is taken off to find it in the
    // picture: window point (30, 40) with origin (10, 10) reads picture point (20, 30).
    if (!part.isEmpty())
        painter.drawImage(part, picture, part.translated(-origin));
}

bool RemoteViewScheme::IsConnecting(const TVncClientThread *client)
{
    // No client at all counts as not connecting. PaintConnecting relies on this, as it reads the
    // client without a null check.
    return client && (!client->IsConnected() || !client->GetStateText().isEmpty());
}

void RemoteViewScheme::PaintConnecting(QPainter &painter, const QRect &content, const QWidget *window,
                                       const TVncClientThread *client)
{
    // Filling first covers whatever picture was there before the text is drawn.
    painter.fillRect(content, window->palette().window());
    painter.setPen(window->palette().windowText().color());
    const QString words = StateWords(client);
    const SStateFace face = StateFace(window, StateRoom(content), words);
    painter.setFont(face.font);
    painter.drawText(StateRoom(content), face.flags, words);
}

void RemoteViewScheme::TellFace(QWidget *window, const QRect &content, const TVncClientThread *client)
{
    const bool connecting = IsConnecting(client);
    const QString words = connecting ? StateWords(client) : QString();
    const SStateFace face = connecting ? StateFace(window, StateRoom(content), words) : SStateFace();
    // Setting an invalid QVariant removes a dynamic property, so no old text stays behind once a
    // picture is shown.
    window->setProperty("faceText", connecting ? QVariant(words) : QVariant());
    window->setProperty("faceTextArea", connecting ? QVariant(StateRoom(content)) : QVariant());
    window->setProperty("faceTextFlags", connecting ? QVariant(face.flags) : QVariant());
    window->setProperty("faceTextFont", connecting ? QVariant::fromValue(face.font) : QVariant());
}

bool RemoteViewScheme::ForwardPointer(QEvent *event, int &buttonMask, TVncClientThread *client, QPoint areaTopLeft,
                                      QPoint origin)
{
    // In tool-tip mode a touch shows a tool tip instead of acting.
    if (MainScreen && MainScreen->AreToolTipsShown())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseMove)
        return false;
    // The cast is valid only because the types checked above are all mouse events.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The pointer buttons of the remote framebuffer protocol: left, middle, right.
    const int bit = mouse->button() == Qt::LeftButton ? 1
        : mouse->button() == Qt::MiddleButton         ? 2
        : mouse->button() == Qt::RightButton          ? 4
                                                      : 0;
    // The mask gathers the buttons held down: left gives 1, adding right gives 5, releasing left
    // leaves 4. A move reports no button, so the mask stays as it is.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        buttonMask |= bit;
    else if (type == QEvent::MouseButtonRelease)
        buttonMask &= ~bit;
    if (client) {
        // With the area at (680, 0), a touch at (50, 60) and the origin at (10, 30), the
        // application gets (720, 30).
        const QPoint at = areaTopLeft + mouse->pos() - origin;
        client->MouseEvent(at.x(), at.y(), buttonMask);
    }
    // The event counts as handled even without a client, and the mask has been updated all the
    // same.
    return true;
}
