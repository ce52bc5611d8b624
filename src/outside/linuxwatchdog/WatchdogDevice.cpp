#include "WatchdogDevice.h"

#include "TSystemRoot.h"

#include <QFile>
#include <QMutex>

#include <atomic>

#include <fcntl.h>
#include <linux/watchdog.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

TWatchdogDevice SystemDevice;
std::atomic<TWatchdogDevice *> CurrentDevice {&SystemDevice};

QMutex PathMutex;
QString DevicePath;

} // namespace

int TWatchdogDevice::Open(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
}

int TWatchdogDevice::KeepAlive(int fd)
{
    int unused = 0;
    return ::ioctl(fd, WDIOC_KEEPALIVE, &unused);
}

int TWatchdogDevice::GetBootStatus(int fd, int *status)
{
    return ::ioctl(fd, WDIOC_GETBOOTSTATUS, status);
}

int TWatchdogDevice::Close(int fd)
{
    return ::close(fd);
}

TWatchdogDevice *GetWatchdogDevice()
{
    return CurrentDevice;
}

void SetWatchdogDevice(TWatchdogDevice *device)
{
    CurrentDevice = device ? device : &SystemDevice;
}

QString GetWatchdogDevicePath()
{
    QMutexLocker lock(&PathMutex);
    // Like every device, the default one lies under the system root a build machine
    // sets, so that a console run there never arms the machine's own watchdog.
    return DevicePath.isEmpty() ? TSystemRoot::Resolve(QStringLiteral("/dev/watchdog")) : DevicePath;
}

void SetWatchdogDevicePath(const QString &path)
{
    QMutexLocker lock(&PathMutex);
    DevicePath = path;
}
