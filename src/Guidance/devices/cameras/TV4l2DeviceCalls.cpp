/*
 * Hands each call straight to the global system function behind it and returns that function's
 * result unchanged. One atomic pointer chooses the object Current returns: the installed
 * replacement, or the built-in SystemCalls while the pointer is null.
 */
#include "TV4l2DeviceCalls.h"

#include <atomic>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

TV4l2DeviceCalls SystemCalls;
std::atomic<TV4l2DeviceCalls *> Installed {nullptr};

} // namespace

TV4l2DeviceCalls::~TV4l2DeviceCalls() = default;

int TV4l2DeviceCalls::Open(const char *path, int flags)
{
    return ::open(path, flags);
}

int TV4l2DeviceCalls::Close(int fd)
{
    return ::close(fd);
}

int TV4l2DeviceCalls::Ioctl(int fd, unsigned long request, void *argument)
{
    return ::ioctl(fd, request, argument);
}

void *TV4l2DeviceCalls::Mmap(size_t length, int protection, int flags, int fd, off_t offset)
{
    return ::mmap(nullptr, length, protection, flags, fd, offset);
}

int TV4l2DeviceCalls::Munmap(void *start, size_t length)
{
    return ::munmap(start, length);
}

TV4l2DeviceCalls &TV4l2DeviceCalls::Current()
{
    TV4l2DeviceCalls *calls = Installed.load();
    return calls ? *calls : SystemCalls;
}

void TV4l2DeviceCalls::Install(TV4l2DeviceCalls *calls)
{
    // Only the pointer is kept, so the caller still owns the object.
    Installed.store(calls);
}
