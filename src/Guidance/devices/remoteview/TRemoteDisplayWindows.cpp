#include "TRemoteDisplayWindows.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

constexpr int OpenAttempts = 3;
// WM_CLASS is two short names; what is longer than 4 KiB is cut there.
constexpr uint32_t MaxClassHintWords = 1024;

int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

void RemoteDisplayWindows::InstallErrorHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        XSetErrorHandler(&IgnoreError);
    });
}

bool RemoteDisplayWindows::List(const QString &displayName, QVector<SClassHint> &windows)
{
    windows.clear();
    InstallErrorHandler();
    // Through xcb, not Xlib: a display that goes away while Xlib opens it (between the setup
    // and the display's own first requests) takes the program-wide way out before any
    // handler of the display's own is set, and ends the console, silently with exit code 1.
    // A broken xcb connection only fails its requests.
    // A server busy with closing connections refuses a new one now and then; one refusal
    // is no sign of anything on the display.
    const QByteArray name = displayName.toLocal8Bit();
    xcb_connection_t *connection = nullptr;
    int screenNumber = 0;
    for (int attempt = 0; attempt < OpenAttempts && !connection; ++attempt) {
        connection = xcb_connect(name.constData(), &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }
    if (!connection)
        return false;
    const xcb_screen_t *screen = nullptr;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem && !screen;
         xcb_screen_next(&it)) {
        if (screenNumber-- == 0)
            screen = it.data;
    }
    xcb_query_tree_reply_t *tree =
        screen ? xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr) : nullptr;
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        // All the hints asked for at once, then read in order: one round trip, not one a window.
        std::vector<xcb_get_property_cookie_t> hints;
        hints.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            hints.push_back(xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0,
                                             MaxClassHintWords));
        for (const xcb_get_property_cookie_t &cookie : hints) {
            // A window that has closed meanwhile simply has no hints.
            xcb_get_property_reply_t *hint = xcb_get_property_reply(connection, cookie, nullptr);
            if (!hint)
                continue;
            const int length = hint->format == 8 ? xcb_get_property_value_length(hint) : 0;
            if (length > 0) {
                // The instance's name, a zero, the class's name (and a zero): as XGetClassHint
                // reads it.
                const char *value = static_cast<const char *>(xcb_get_property_value(hint));
                const QByteArray text(value, length);
                const int end = text.indexOf('\0');
                const QByteArray instance = end < 0 ? text : text.left(end);
                QByteArray className = end < 0 ? QByteArray() : text.mid(end + 1);
                const int classEnd = className.indexOf('\0');
                if (classEnd >= 0)
                    className.truncate(classEnd);
                windows.append(SClassHint {QString::fromLocal8Bit(instance), QString::fromLocal8Bit(className)});
            }
            free(hint);
        }
        free(tree);
    }
    // Broken meanwhile: what was read may be part of the list only.
    const bool listed = tree && !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (!listed)
        windows.clear();
    return listed;
}
