/*
 * Takes pictures of an X display's root window and lists the viewable windows on it in stacking
 * order. Each call opens a connection of its own and closes it on return, so calls share no state.
 * A grab clips the area to the screen, fetches the pixels at once, then copies rows whole where
 * their layout matches the QImage's, or else converts pixel by pixel through the colour masks.
 */
#include "DisplayPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>

namespace DisplayPicture {

struct SDisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

struct SImageDestroyer {
    void operator()(XImage *image) const { XDestroyImage(image); }
};

// The position of a colour mask's lowest bit and its width, for displays whose pixels are
// not 0x00RRGGBB words.
int Shift(unsigned long mask)
{
    // 0xf800 gives 11; a zero mask ends the loop at once and gives 0.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask would make top zero and the division below fail.
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> Shift(mask);
    const unsigned long top = mask >> Shift(mask);
    // Scales to 0..255 whatever the mask's width: with mask 0xf800, pixel 0x8000 gives 16 * 255 /
    // 31 = 131, and a full 31 gives 255.
    return static_cast<int>(value * 255 / top);
}

} // namespace DisplayPicture

QImage GrabDisplay(const QString &display, const QRect &area)
{
    using namespace DisplayPicture;
    const std::unique_ptr<Display, SDisplayCloser> connection(XOpenDisplay(display.toLocal8Bit().constData()));
    if (!connection)
        return QImage();
    Display *x = connection.get();
    const int screen = DefaultScreen(x);
    const QRect whole(0, 0, DisplayWidth(x, screen), DisplayHeight(x, screen));
    // XGetImage fails on an area reaching past the root, so the picture may be smaller than asked:
    // 200x200 at (700, 500) on an 800x600 screen yields 100x100.
    const QRect taken = area.intersected(whole);
    if (taken.isEmpty())
        return QImage();
    const std::unique_ptr<XImage, SImageDestroyer> pixels(XGetImage(x, RootWindow(x, screen), taken.x(), taken.y(),
                                                                    taken.width(), taken.height(), AllPlanes, ZPixmap));
    if (!pixels)
        return QImage();
    XImage *image = pixels.get();
    QImage picture(taken.size(), QImage::Format_RGB32);
    const bool native = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff && image->byte_order == LSBFirst;
    const int width = taken.width();
    const int height = taken.height();
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        if (native) {
            // The image's rows may be padded, so its own stride finds each one.
            std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line, size_t(width) * 4);
            // Format_RGB32 expects 0xff in the top byte, which the colour masks leave out.
            for (int i = 0; i < width; ++i)
                row[i] |= 0xff000000u;
            continue;
        }
        for (int i = 0; i < width; ++i) {
            const unsigned long pixel = XGetPixel(image, i, y);
            row[i] = qRgb(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                          Channel(pixel, image->blue_mask));
        }
    }
    return picture;
}


QVector<QRect> StackedWindows(const QString &display)
{
    using namespace DisplayPicture;
    QVector<QRect> stacked;
    const std::unique_ptr<Display, SDisplayCloser> connection(XOpenDisplay(display.toLocal8Bit().constData()));
    if (!connection)
        return stacked;
    Display *x = connection.get();
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, RootWindow(x, DefaultScreen(x)), &root, &parent, &children, &count))
        return stacked;
    // The root's children come bottom first.
    for (unsigned int index = 0; index < count; ++index) {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(x, children[index], &attributes) && attributes.map_state == IsViewable)
            stacked.append(QRect(attributes.x, attributes.y, attributes.width, attributes.height));
    }
    // Xlib allocated the list; it is null when the root has no children.
    if (children)
        XFree(children);
    return stacked;
}
