#ifndef TREMOTEVIEWADAPTORCALLS_H
#define TREMOTEVIEWADAPTORCALLS_H

#include <QMetaObject>
#include <QObject>
#include <QString>

class TRemoteValidationManager;

// How the remote-view bus adaptors hand a call to their manager: by the slot's name, so the
// manager's overload with the same arguments answers. A manager without that slot is a
// programming fault, reported by Qt's warning; the caller then gets a default answer.
namespace RemoteViewAdaptorCalls {

template <typename... Args>
void Forward(QObject *manager, const char *slot, Args... args)
{
    QMetaObject::invokeMethod(manager, slot, Qt::AutoConnection, args...);
}

template <typename Result, typename... Args>
Result Ask(QObject *manager, const char *slot, Args... args)
{
    Result answer{};
    const QReturnArgument<Result> result(QMetaType::typeName(qMetaTypeId<Result>()), answer);
    QMetaObject::invokeMethod(manager, slot, Qt::AutoConnection, result, args...);
    return answer;
}

// Who may change what over the bus. The bus names the process behind a caller's
// connection, and tells the exported manager (a QDBusContext) whose call it handles; the
// validation knows which process runs each application. A call that names an application
// must come from that application's process, one that changes the console's own state
// from any application's; a call from inside the console passes. A refused call is
// answered with the bus's access-denied error and goes no further.
constexpr int AnyApplication = 0;

// The validation the remote-view manager keeps; null while there is none.
void SetValidation(const TRemoteValidationManager *validation);

bool IsCallerAllowed(QObject *manager, int uid);
// For a picture path: allowed when the caller may change the console's state and the path
// is empty or lies inside the calling application's own folder, "/usr/share/" and its
// program's name.
bool IsCallersPicture(QObject *manager, const QString &path);

} // namespace RemoteViewAdaptorCalls

#endif
