#include "TMediumSync.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

bool TMediumSync::Flush(QFile &file)
{
    return file.isOpen() && file.flush() && Sync(file.handle());
}

bool TMediumSync::Sync(int descriptor)
{
    if (descriptor < 0)
        return false;
    int result;
    do
        result = fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
}
