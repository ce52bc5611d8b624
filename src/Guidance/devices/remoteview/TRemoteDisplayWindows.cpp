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

// Xlib's way out of a connection that breaks is exit(), from whichever thread was using it:
// the remote display going away while it is listed would end the console, its other threads
// still running into what the exit destroys. Xlib's handler of a broken connection exits
// itself; this one returns, and the connection's own exit handler decides: the console's
// display keeps Xlib's, which ends the program, a listed remote display gives up.
int LeaveToTheConnection(Display *)
{
    return 0;
}

void GiveUpConnection(Display *, void *broken)
{
    *static_cast<bool *>(broken) = true;
}

} // namespace

void RemoteDisplayWindows::InstallErrorHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        XSetErrorHandler(&IgnoreError);
        XSetIOErrorHandler(&LeaveToTheConnection);
    });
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
    bool broken = false;
    XSetIOErrorExitHandler(display, &GiveUpConnection, &broken);
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    const bool listed = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0;
    if (listed) {
        for (unsigned int i = 0; i < count && !broken; ++i) {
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
    return listed && !broken;
}
