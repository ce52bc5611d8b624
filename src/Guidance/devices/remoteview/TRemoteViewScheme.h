#ifndef TREMOTEVIEWSCHEME_H
#define TREMOTEVIEWSCHEME_H

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class QEvent;
class QPainter;
class QWidget;
class TVncClientThread;

// What the remote-view windows share: where each takes its picture from in an
// application's region of the shared display, and how a picture is painted.
extern const int AVOID_SHADOW;
extern const int ADJUST_HEIGHT;
extern const int REMOTEVIEW_BLOCK_WINDOW_CONTENT_WIDTH;

namespace RemoteViewScheme {

// How many applications share the display, side by side.
constexpr int MaxApplications = 2;

// The size codes of the remote-view protocol.
enum ESizeCode : int
{
    NotDisplayed = 0,
    MiniViewSize = 1,
    FullViewSize = 2,
    DashboardSize = 3,
    PopupSize = 4,
};

enum EArea
{
    FullViewArea,
    MiniViewArea,
    BlockStripArea,
    PopupArea,
};

// The nominal area of a size code; empty for any other.
QSize SizeOfCode(int code);

// The area in frame-buffer pixels, for an application whose region starts at position.
QRect AreaOf(EArea area, int position);

// The changed rectangle relative to the area's top-left corner, cut at its right and
// bottom edges.
QRect RelativeUpdate(const QRect &area, int x, int y, int w, int h);

// Whether a window already showing its picture takes the relative update: one that starts
// inside the area, or else ends inside its width. One wholly to the left is not taken.
bool IsUpdateTaken(const QRect &relative, const QSize &area);

// The client thread a window may attach to: the controller's, when it is a VNC client.
TVncClientThread *AttachableClient();

// Paints the picture with its pixel (0, 0) at origin, never scaled: all of it when the
// exposed rectangle covers it, else only what is exposed.
void PaintPicture(QPainter &painter, const QImage &picture, QPoint origin, const QRect &exposed);

// Whether a window of that client says why it has no picture instead of showing one:
// while the client has no connection to the display server, or the server stalls.
bool IsConnecting(const TVncClientThread *client);
// Covers the content with the window's face and the client's state text.
void PaintConnecting(QPainter &painter, const QRect &content, const QWidget *window,
                     const TVncClientThread *client);
// Tells what the window draws in the content's place, as a widget that draws its own face
// does (its faceText and faceTextArea): the state text while it has no picture, nothing
// while it shows one.
void TellFace(QWidget *window, const QRect &content, const TVncClientThread *client);

// A touch on a window becomes a pointer event of the application at the frame-buffer
// point under the finger (areaTopLeft + event point - origin), with buttonMask kept up to
// date. True when the event was a pointer event the application was meant to have; none
// is while the main screen is in tool-tip mode.
bool ForwardPointer(QEvent *event, int &buttonMask, TVncClientThread *client, QPoint areaTopLeft, QPoint origin);

} // namespace RemoteViewScheme

#endif
