/*
 * Feeds a hardware watchdog from a thread of its own, as long as something else keeps clearing a
 * shared liveness word. OpenDevice prepares the device and the log entries, run feeds in a loop
 * until Stop, and then closes the device. Two mutexes are in play: m_mutex guards the stop request
 * and the static Mutex guards the word. The loop takes the second while holding the first, so code
 * that needs both must keep that order.
 */
#include "TWatchdogCoordinator.h"

#include "TConfigManager.h"
#include "TUserLogAccessor.h"
#include "ThreadNaming.h"
#include "WatchdogDevice.h"

#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr EParamID WatchdogEnabledParam = EParamID(12691);
constexpr int FeedIntervalMs = 1000;
constexpr int AliveFlag = 1;

void LogWatchdog(const QString &source, const QString &message)
{
    // An entry is dropped silently while the configuration or the user log does not exist yet, or
    // when this kind of entry is switched off.
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 0, 15))
        UserLogAccessorPtr->Log(16, 0, 0, 15, message, source);
}

QString ResetCause(int bootStatus)
{
    // The low six bits are compared as one number, so two causes at once, such as 1 and 2 giving
    // 3, read as undetermined, and so does 0.
    switch (bootStatus & 0x3F) {
    case 1:
        return QStringLiteral("Software Reset");
    case 2:
        return QStringLiteral("Watchdog Time-out");
    case 4:
        return QStringLiteral("Clock Monitor");
    case 8:
        return QStringLiteral("External Reset");
    case 16:
        return QStringLiteral("Power-On Reset");
    case 32:
        return QStringLiteral("JTAG Reset");
    default:
        return QStringLiteral("Undetermined source");
    }
}

} // namespace

int TWatchdogCoordinator::fd = -1;
int TWatchdogCoordinator::flags = 0;
QMutex TWatchdogCoordinator::Mutex;

void TWatchdogCoordinator::OpenDevice()
{
    const bool enabled = ConfigManager && ConfigManager->GetParam(WatchdogEnabledParam).toBool();
    m_deviceOpen = false;
    TWatchdogDevice *device = GetWatchdogDevice();
    if (enabled) {
        const QString path = GetWatchdogDevicePath();
        fd = device->Open(path);
        if (fd < 0) {
            std::fprintf(stderr, "Error opening %s: %s\n", qPrintable(path), std::strerror(errno));
            fd = -1;
        } else {
            m_deviceOpen = true;
        }
    }
    LogWatchdog(QStringLiteral("Watchdog is"), enabled ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    if (!m_deviceOpen) {
        LogWatchdog(QStringLiteral("Watchdog has failed to run"), QString());
        return;
    }
    int bootStatus = 0;
    if (device->GetBootStatus(fd, &bootStatus) < 0) {
        std::fprintf(stderr, "Error ioctl(WDIOC_GETBOOTSTATUS): %s\n", std::strerror(errno));
        // A status that could not be read becomes 0, which ResetCause reports as undetermined.
        bootStatus = 0;
    }
    LogWatchdog(QStringLiteral("Last System Reset was from"), ResetCause(bootStatus));
}

void TWatchdogCoordinator::Stop()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = true;
    m_stopped.wakeAll();
}

void TWatchdogCoordinator::ClearFlags(int mask)
{
    QMutexLocker lock(&Mutex);
    flags &= ~mask;
}

int TWatchdogCoordinator::GetFlags()
{
    QMutexLocker lock(&Mutex);
    return flags;
}

void TWatchdogCoordinator::FeedIfAlive()
{
    QMutexLocker lock(&Mutex);
    // A word still set means that nobody cleared it since the last feed. This round is skipped and
    // the hardware goes on counting.
    if (flags != 0)
        return;
    if (GetWatchdogDevice()->KeepAlive(fd) < 0)
        std::fprintf(stderr, "Error ioctl(WDIOC_KEEPALIVE): %s\n", std::strerror(errno));
    // The word is set after a failed keep-alive too, so the next attempt also waits for a clear.
    flags = AliveFlag;
}

void TWatchdogCoordinator::run()
{
    NameCurrentThread(QStringLiteral("WatchdogCoordinator"));
    {
        QMutexLocker locker(&m_mutex);
        // The flag is tested before the first wait because a wake-up sent before the thread waits
        // is lost. The wait releases m_mutex, which lets Stop get in.
        while (!m_stopRequested) {
            if (m_deviceOpen)
                FeedIfAlive();
            // Stop wakes the wait at once.
            m_stopped.wait(&m_mutex, FeedIntervalMs);
        }
        // Taken back so that a later start of the thread does not end at once.
        m_stopRequested = false;
    }
    if (m_deviceOpen) {
        LogWatchdog(QStringLiteral("Closing Watchdog. The system MUST be powered off in 60sec!"), QString());
        // Closing without the magic character leaves the hardware counting.
        GetWatchdogDevice()->Close(fd);
        fd = -1;
        m_deviceOpen = false;
    }
}
