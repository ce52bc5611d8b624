#include "TVerdaApplication.h"

#include <QtGlobal>

#include <X11/Xlib.h>

namespace {

// Run by the dynamic loader before any static constructor of the program or of its
// libraries, which under the sanitizers take tens of milliseconds: a launcher that stops
// the console at once finds the stop caught already.
void CatchStopSignalsFirst(int, char **, char **)
{
    TGen2Application::CatchStopSignals();
}

__attribute__((section(".preinit_array"), used)) void (*const StopSignalsFirst)(int, char **, char **) =
    CatchStopSignalsFirst;

} // namespace

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
// Under the leak checker at the stop: the D-Bus library drops a read buffer of the system
// bus's connection, grown on Qt's own bus thread, without freeing it. Nothing of the
// console's holds or can free it; everything the console allocates is freed or owned.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char *argv[])
{
    // A stop asked at any moment of the console's life ends it in order: one asked before
    // the main loop runs waits in the channel for it.
    if (!TGen2Application::CatchStopSignals())
        qFatal("Couldn't install UNIX handlers");
    // The remote-view checks and the video output use Xlib from threads of their own.
    XInitThreads();
    // The console draws in software and opens no GL context. Left alone, the X11 platform
    // loads the display's GL driver at start anyway: Mesa's software one alone keeps some
    // 50 MB of the console's memory resident.
    // The programs the console starts keep their own choice.
    const bool glLeftAlone = !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (glLeftAlone)
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    auto *application = new TVerdaApplication(argc, argv);
    if (glLeftAlone)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    application->Initialise();
    const int result = application->Run();
    application->Finalise();
    delete application;
    return result;
}
