#include "TPixmapManager.h"

QPixmap TPixmapManager::GetPixmap(int id) const
{
    const auto loaded = m_Loaded.constFind(id);
    if (loaded != m_Loaded.constEnd())
        return *loaded;
    const QString path = m_Paths.value(id);
    QPixmap pixmap;
    if (!path.isEmpty())
        pixmap.load(path);
    m_Loaded.insert(id, pixmap);
    return pixmap;
}

int TPixmapManager::AddPixmapCollection(const QString &path)
{
    const int id = m_NextId++;
    SetPath(id, path);
    return id;
}

void TPixmapManager::SetPath(int id, const QString &path)
{
    m_Paths.insert(id, path);
    m_Loaded.remove(id);
}
