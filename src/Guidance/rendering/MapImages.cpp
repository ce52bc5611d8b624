#include "MapImages.h"

#include <QImage>
#include <QString>

#include <mutex>

// The resources live in a static library: registering them by hand makes the linker
// keep them. Outside any namespace, as the resource's registration function is.
static void RegisterMapImages()
{
    Q_INIT_RESOURCE(MapImages);
}

QImage LoadMapImage(const QString &path)
{
    static std::once_flag registered;
    std::call_once(registered, RegisterMapImages);
    return QImage(path);
}
