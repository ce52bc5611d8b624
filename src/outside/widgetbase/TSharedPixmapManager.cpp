#include "TSharedPixmapManager.h"

#include <QHash>
#include <QString>

namespace {

QHash<int, QPixmap> &Pixmaps()
{
    static QHash<int, QPixmap> pixmaps;
    return pixmaps;
}

} // namespace

void TSharedPixmapManager::SetPixmap(SharedPixmapId id, const QPixmap &pixmap)
{
    Pixmaps().insert(id, pixmap);
}

QPixmap TSharedPixmapManager::GetPixmap(SharedPixmapId id)
{
    return Pixmaps().value(id);
}

QPixmap TSharedPixmapManager::GetNamedPixmap(const QString &name)
{
    if (name.isEmpty())
        return QPixmap();
    return QPixmap(QStringLiteral(":/Images/Resources/%1.png").arg(name));
}
