#include "TVerdaApplication.h"

#include <X11/Xlib.h>

int main(int argc, char *argv[])
{
    // The remote-view checks and the video output use Xlib from threads of their own.
    XInitThreads();
    auto *application = new TVerdaApplication(argc, argv);
    application->Initialise();
    const int result = application->exec();
    application->Finalise();
    delete application;
    return result;
}
