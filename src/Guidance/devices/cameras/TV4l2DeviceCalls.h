#ifndef TV4L2DEVICECALLS_H
#define TV4L2DEVICECALLS_H

#include <cstddef>
#include <sys/types.h>

// The system calls through which the capture interface reaches its devices. The console
// uses the system's own; a test lays a device of its own under them, so that the
// interface's whole path runs on a machine without a camera.
class TV4l2DeviceCalls
{
public:
    virtual ~TV4l2DeviceCalls();

    virtual int Open(const char *path, int flags);
    virtual int Close(int fd);
    virtual int Ioctl(int fd, unsigned long request, void *argument);
    virtual void *Mmap(size_t length, int protection, int flags, int fd, off_t offset);
    virtual int Munmap(void *start, size_t length);

    // The calls in use, and the test's replacement (null restores the system's).
    static TV4l2DeviceCalls &Current();
    static void Install(TV4l2DeviceCalls *calls);
};

#endif
