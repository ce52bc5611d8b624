#include "TVerdaApplication.h"

#include <QtGlobal>

#include <X11/Xlib.h>

int main(int argc, char *argv[])
{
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
    const int result = application->exec();
    application->Finalise();
    delete application;
    return result;
}
