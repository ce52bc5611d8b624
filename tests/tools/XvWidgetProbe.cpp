// Runs the camera widget's XVideo path on a real X display and tells what happened, one
// "key value" line each, for a test that cannot let X errors end its own process.
#include "TXvWidget.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>
#include <QX11Info>

#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

namespace {

bool Black(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTextStream out(stdout);
    TXvWidget widget;
    widget.setGeometry(100, 50, 320, 240);
    widget.show();
    application.processEvents();
    out << "x11 " << (QX11Info::isPlatformX11() ? "yes" : "no") << "\n";
    out << "adaptor57 " << (TXvWidget::IsXvPortOffered() ? "yes" : "no") << "\n";

    std::vector<unsigned char> first(640 * 480 * 2, 0x80);
    std::vector<unsigned char> second(640 * 480 * 2, 0x10);
    widget.OpenXv();
    out << "port " << widget.GetXvPort() << "\n";
    widget.SetXvImageData(first.data());
    widget.SetXvImageData(second.data());
    out << "pending " << (widget.IsXvImagePending() ? "yes" : "no") << "\n";
    widget.PutXvImage();
    out << "pending-after-put " << (widget.IsXvImagePending() ? "yes" : "no") << "\n";
    if (QX11Info::display())
        XSync(QX11Info::display(), False);
    widget.CloseXv();
    widget.CloseXv();
    widget.update();
    application.processEvents();
    out << "black " << (Black(widget.grab().toImage()) ? "yes" : "no") << "\n";
    out.flush();
    return 0;
}
