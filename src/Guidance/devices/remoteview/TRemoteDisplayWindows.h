#ifndef TREMOTEDISPLAYWINDOWS_H
#define TREMOTEDISPLAYWINDOWS_H

#include <QString>
#include <QVector>

// The top-level windows of an X display by their class hints. Xlib and xcb stay in this one
// place: their names clash with Qt's.
namespace RemoteDisplayWindows {

struct SClassHint
{
    QString instanceName;
    QString className;
};

// The children of the default screen's root window that carry class hints, in the
// server's stacking order; false when the display cannot be opened or its tree read, or
// its connection breaks meanwhile.
bool List(const QString &displayName, QVector<SClassHint> &windows);

// Xlib's own error handler ends the process at the first request the server refuses; a
// window that closes while the console's own display draws into it must not end the
// console. Installed once, before the first display is opened.
void InstallErrorHandler();

} // namespace RemoteDisplayWindows

#endif
