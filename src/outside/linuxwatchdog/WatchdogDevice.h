#ifndef WATCHDOGDEVICE_H
#define WATCHDOGDEVICE_H

#include <QString>

// The Linux watchdog device, reached through the few calls the console makes. The
// calls answer as the system calls do: -1 with errno set on failure. A test puts its
// own device operations or path in place; the console uses the system's.
class TWatchdogDevice
{
public:
    virtual ~TWatchdogDevice() = default;

    // The descriptor of the device opened write-only, or -1.
    virtual int Open(const QString &path);
    // WDIOC_KEEPALIVE.
    virtual int KeepAlive(int fd);
    // WDIOC_GETBOOTSTATUS into status.
    virtual int GetBootStatus(int fd, int *status);
    virtual int Close(int fd);
};

// The device operations in use; never null. Setting null puts the system's back.
TWatchdogDevice *GetWatchdogDevice();
void SetWatchdogDevice(TWatchdogDevice *device);

// "/dev/watchdog" unless a test has set another; an empty path puts the default back.
QString GetWatchdogDevicePath();
void SetWatchdogDevicePath(const QString &path);

#endif
