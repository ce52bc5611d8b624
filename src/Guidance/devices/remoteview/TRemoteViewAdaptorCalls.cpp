#include "TRemoteViewAdaptorCalls.h"

#include "TRemoteValidationManager.h"
#include "TSystemRoot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// GUI thread only, like the adaptors.
const TRemoteValidationManager *Validation = nullptr;

// A connection's unique name is never given to another while the bus runs, so its process
// is asked once; the table is emptied now and then, so that it cannot grow without bound.
constexpr int MaxRememberedCallers = 64;
QHash<QString, qint64> ProcessOfCaller;

qint64 CallerProcess(const QDBusContext &context)
{
    const QString sender = context.message().service();
    const auto known = ProcessOfCaller.constFind(sender);
    if (known != ProcessOfCaller.cend())
        return known.value();
    QDBusConnectionInterface *const bus = context.connection().interface();
    const QDBusReply<uint> pid = bus ? bus->servicePid(sender) : QDBusReply<uint>();
    if (!pid.isValid())
        return 0;
    if (ProcessOfCaller.size() >= MaxRememberedCallers)
        ProcessOfCaller.clear();
    ProcessOfCaller.insert(sender, qint64(pid.value()));
    return pid.value();
}

void Refuse(const QDBusContext &context, const QString &why)
{
    context.sendErrorReply(QDBusError::AccessDenied, why);
}

// The bus call the manager handles; null outside one.
const QDBusContext *BusCallOf(QObject *manager)
{
    const auto *context = static_cast<const QDBusContext *>(manager ? manager->qt_metacast("QDBusContext") : nullptr);
    return context && context->calledFromDBus() ? context : nullptr;
}

// The application of the bus call: its uid, or 0 for none.
int CallerApplication(const QDBusContext &context)
{
    return Validation ? Validation->UidOfProcess(CallerProcess(context)) : 0;
}

} // namespace

namespace RemoteViewAdaptorCalls {

void SetValidation(const TRemoteValidationManager *validation)
{
    Validation = validation;
    ProcessOfCaller.clear();
}

bool IsCallerAllowed(QObject *manager, int uid)
{
    const QDBusContext *const call = BusCallOf(manager);
    if (!call)
        return true;
    const int caller = CallerApplication(*call);
    if (caller != 0 && (uid == AnyApplication || uid == caller))
        return true;
    Refuse(*call, uid == AnyApplication ? QStringLiteral("Only a remote-view application may do this")
                                        : QStringLiteral("The caller is not remote-view application %1").arg(uid));
    return false;
}

bool IsCallersPicture(QObject *manager, const QString &path)
{
    if (!IsCallerAllowed(manager, AnyApplication))
        return false;
    const QDBusContext *const call = BusCallOf(manager);
    if (!call || path.isEmpty())
        return true;
    const QString program = Validation ? Validation->ProgramOf(CallerApplication(*call)) : QString();
    const QString folder =
        QDir::cleanPath(TSystemRoot::Resolve(QStringLiteral("/usr/share/") + program)) + QLatin1Char('/');
    // By its name first, then, for a file that exists, by where its links lead.
    const QFileInfo picture(path);
    const bool inside = !program.isEmpty() && picture.isAbsolute() && QDir::cleanPath(path).startsWith(folder)
                        && (!picture.exists()
                            || picture.canonicalFilePath().startsWith(QFileInfo(folder).canonicalFilePath() + '/'));
    if (!inside)
        Refuse(*call, QStringLiteral("A picture of a remote-view application lies in its own folder"));
    return inside;
}

} // namespace RemoteViewAdaptorCalls
