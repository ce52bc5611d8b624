#include "TRemoteDisplayWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace {

constexpr int OpenAttempts = 3;

int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

void RemoteDisplayWindows::InstallErrorHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] { XSetErrorHandler(&IgnoreError); });
}

bool RemoteDisplayWindows::List(const QString &displayName, QVector<SClassHint> &windows)
{
    windows.clear();
    InstallErrorHandler();
    // A server busy with closing connections refuses a new one now and then; one refusal
    // is no sign of anything on the display.
    Display *display = nullptr;
    for (int attempt = 0; attempt < OpenAttempts && !display; ++attempt)
        display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display)
        return false;
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    const bool listed = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0;
    if (listed) {
        for (unsigned int i = 0; i < count; ++i) {
            XClassHint hint {nullptr, nullptr};
            // A window that has closed meanwhile simply has no hints.
            if (!XGetClassHint(display, children[i], &hint))
                continue;
            windows.append(SClassHint {QString::fromLocal8Bit(hint.res_name ? hint.res_name : ""),
                                       QString::fromLocal8Bit(hint.res_class ? hint.res_class : "")});
            if (hint.res_name)
                XFree(hint.res_name);
            if (hint.res_class)
                XFree(hint.res_class);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return listed;
}
