#include "TWatchdogCoordinator.h"

#include "TConfigManager.h"
#include "TUserLogAccessor.h"
#include "ThreadNaming.h"

#include <QMutexLocker>

namespace {

constexpr EParamID WatchdogEnabledParam = EParamID(12691);

void LogWatchdog(const QString &source, const QString &message)
{
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 0, 15))
        UserLogAccessorPtr->Log(16, 0, 0, 15, message, source);
}

} // namespace

// The device itself is not driven yet: the console runs unwatched, whatever the
// setting says, and the log tells so.
void TWatchdogCoordinator::OpenDevice()
{
    const bool enabled = ConfigManager && ConfigManager->GetParam(WatchdogEnabledParam).toBool();
    LogWatchdog(QStringLiteral("Watchdog is"), enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    LogWatchdog(QStringLiteral("Watchdog has failed to run"), QString());
}

void TWatchdogCoordinator::Stop()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = true;
    m_stopped.wakeAll();
}

void TWatchdogCoordinator::run()
{
    NameCurrentThread(QStringLiteral("WatchdogCoordinator"));
    QMutexLocker locker(&m_mutex);
    while (!m_stopRequested)
        m_stopped.wait(&m_mutex);
    m_stopRequested = false;
}
