// Loaded into the console's program ahead of Qt (LD_PRELOAD) by the power-cut test. Once
// the file named by AGTERM_CUT_ARMED exists, the program ends with SIGKILL the moment it
// has flushed the file named by AGTERM_CUT_AFTER_FLUSH: a power cut at that very point of
// a write, wherever the machine's load would have let a watching process's kill land.
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

bool QFileDevice::flush()
{
    using Flush = bool (*)(QFileDevice *);
    static const Flush real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "_ZN11QFileDevice5flushEv"));
    static const char *const target = std::getenv("AGTERM_CUT_AFTER_FLUSH");
    static const char *const armed = std::getenv("AGTERM_CUT_ARMED");
    const bool flushed = real && real(this);
    if (target && armed && access(armed, F_OK) == 0
        && QFileInfo(fileName()).canonicalFilePath() == QFileInfo(QString::fromLocal8Bit(target)).canonicalFilePath())
        raise(SIGKILL);
    return flushed;
}
