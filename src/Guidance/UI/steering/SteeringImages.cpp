#include "SteeringImages.h"

#include <QtGlobal>

#include <mutex>

// The resources live in a static library: registering them by hand makes the linker
// keep them. Outside any namespace, as the resource's registration function is.
static void SteeringImagesRegisterOnce()
{
    Q_INIT_RESOURCE(SteeringImages);
}

void RegisterSteeringImages()
{
    static std::once_flag registered;
    std::call_once(registered, SteeringImagesRegisterOnce);
}
