/*
 * Works an XVideo port as a mailbox for one frame. OpenXv grabs the port, sets its alpha attribute
 * if there is one and creates the image; SetXvImageData and PutXvImage then take turns, one
 * handing over a frame's address and the other drawing it, until CloseXv gives port and image
 * back. m_ImagePending tells whose turn it is. Without a grabbed port no image exists, so frames
 * are ignored.
 */
#include "TXvWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QX11Info>

#include <cstring>

// Xlib's macros (None, Bool, Status...) clash with Qt's names: included last, and this
// file is built on its own.
#include <X11/Xlib.h>
#include <X11/extensions/Xvlib.h>

namespace {

constexpr int AlphaLevel = 0x8000;
const char AlphaAttributeName[] = "XV_ALPHA";

XvImage *Image(void *image)
{
    return static_cast<XvImage *>(image);
}

} // namespace

TXvWidget::TXvWidget(QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
{
    // Promises Qt that paintEvent covers every pixel, so Qt does not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TXvWidget::~TXvWidget()
{
    CloseXv();
    m_ImagePending = false;
    if (m_Image) {
        XFree(m_Image);
        m_Image = nullptr;
    }
}

bool TXvWidget::IsXvPortOffered()
{
    Display *display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    unsigned version = 0, release = 0, requestBase = 0, eventBase = 0, errorBase = 0;
    if (!display || XvQueryExtension(display, &version, &release, &requestBase, &eventBase, &errorBase) != Success)
        return false;
    unsigned count = 0;
    XvAdaptorInfo *adaptors = nullptr;
    if (XvQueryAdaptors(display, DefaultRootWindow(display), &count, &adaptors) != Success)
        return false;
    bool offered = false;
    // The end of the range is exclusive: an adaptor with base 50 and 7 ports covers 50 to 56 and
    // misses 57, with 8 ports it has it.
    for (unsigned i = 0; i < count; ++i)
        offered = offered || (XvPort >= adaptors[i].base_id && XvPort < adaptors[i].base_id + adaptors[i].num_ports);
    if (adaptors)
        XvFreeAdaptorInfo(adaptors);
    return offered;
}

QRect TXvWidget::DestinationRect(const QPoint &globalOrigin, const QSize &size)
{
    return QRect(globalOrigin, size);
}

void TXvWidget::OpenXv()
{
    if (m_Open)
        return;
    // Set before the port is tried, so the widget counts as open even when the grab fails; another
    // try needs CloseXv first.
    m_Open = true;
    m_Display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    m_ImageFormat = Yuy2Format;
    // Without a display, or a server without the port, the widget stays black: a request
    // for a port the server lacks raises an X error, and the grab would still answer
    // success.
    if (!m_Display || !IsXvPortOffered())
        return;
    if (XvGrabPort(m_Display, XvPort, CurrentTime) == Success)
        m_Port = XvPort;
    if (m_Port == 0)
        return;
    SetUpAlpha();
    // Created without pixel memory; SetXvImageData supplies the data pointer for each frame.
    m_Image = XvCreateImage(m_Display, m_Port, m_ImageFormat, nullptr, m_ImageWidth, m_ImageHeight);
    m_ImagePending = false;
}

void TXvWidget::SetUpAlpha()
{
    m_AlphaAttribute = 0;
    int count = 0;
    XvAttribute *attributes = XvQueryPortAttributes(m_Display, m_Port, &count);
    if (!attributes)
        return;
    for (int i = 0; i < count; ++i) {
        // The size includes the closing null, so 9 bytes must agree and a longer name that merely
        // starts the same does not match.
        if (std::memcmp(attributes[i].name, AlphaAttributeName, sizeof AlphaAttributeName) != 0)
            continue;
        m_AlphaAttribute = XInternAtom(m_Display, AlphaAttributeName, False);
        if (m_AlphaAttribute == 0)
            break;
        int value = 0;
        if (XvGetPortAttribute(m_Display, m_Port, m_AlphaAttribute, &value) != Success) {
            m_AlphaAttribute = 0;
            m_AlphaValue = 0;
        } else {
            m_AlphaValue = AlphaLevel;
            XvSetPortAttribute(m_Display, m_Port, m_AlphaAttribute, AlphaLevel);
        }
        break;
    }
    XFree(attributes);
}

void TXvWidget::CloseXv()
{
    if (!m_Open)
        return;
    if (m_Display && m_Port != 0)
        XvUngrabPort(m_Display, m_Port, CurrentTime);
    m_Port = 0;
    m_Open = false;
    m_ImagePending = false;
    if (m_Image) {
        // Frees the image structure only; the frame its data points to stays the caller's.
        XFree(m_Image);
        m_Image = nullptr;
    }
}

void TXvWidget::SetXvImageData(unsigned char *frame)
{
    // A frame that comes while another waits is dropped, so the waiting one is never swapped
    // before it is drawn.
    if (!m_Open || !m_Image || m_ImagePending)
        return;
    Image(m_Image)->data = reinterpret_cast<char *>(frame);
    m_ImagePending = true;
}

void TXvWidget::PutXvImage()
{
    // A pending frame implies an image, and so a display and a grabbed port, which is why none of
    // them is checked here.
    if (!m_ImagePending || !m_Open)
        return;
    const Window window = effectiveWinId();
    const GC context = XCreateGC(m_Display, window, 0, nullptr);
    const QRect destination = DestinationRect(mapToGlobal(QPoint(0, 0)), size());
    XvPutImage(m_Display, m_Port, window, context, Image(m_Image), 0, 0, unsigned(m_ImageWidth),
               unsigned(m_ImageHeight), destination.x(), destination.y(), unsigned(destination.width()),
               unsigned(destination.height()));
    XFreeGC(m_Display, context);
    m_ImagePending = false;
}

void TXvWidget::paintEvent(QPaintEvent *event)
{
    if (!event)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 255));
}
