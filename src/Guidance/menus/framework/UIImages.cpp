#include "UIImages.h"

#include <QString>

#include <mutex>

// The resources live in a static library: registering them by hand makes the linker
// keep them. Outside any namespace, as the resource's registration function is.
static void RegisterUIImages()
{
    Q_INIT_RESOURCE(UIImages);
}

QPixmap LoadUIImage(const QString &path)
{
    static std::once_flag registered;
    std::call_once(registered, RegisterUIImages);
    return QPixmap(path);
}
