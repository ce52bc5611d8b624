#include "TVerdaApplication.h"

int main(int argc, char *argv[])
{
    auto *application = new TVerdaApplication(argc, argv);
    application->Initialise();
    const int result = application->exec();
    application->Finalise();
    delete application;
    return result;
}
