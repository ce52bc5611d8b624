#include "TPixmapManager.h"

TPixmapCollection::TPixmapCollection(const QString &path, int left, int top, int right, int bottom, bool opaque,
                                     double scale)
    : m_Path(path)
    , m_Left(left)
    , m_Top(top)
    , m_Right(right)
    , m_Bottom(bottom)
    , m_Opaque(opaque)
    , m_Scale(scale)
{
}

TPixmapCollection::TPixmapCollection(const QString &path, const QImage &drawn, int left, int top, int right,
                                     int bottom, bool opaque, double scale)
    : TPixmapCollection(path, left, top, right, bottom, opaque, scale)
{
    m_Drawn = drawn;
}

QPixmap TPixmapCollection::GetPixmap() const
{
    if (!m_Read) {
        m_Read = true;
        if (m_Drawn.isNull())
            m_Pixmap.load(m_Path);
        else
            m_Pixmap = QPixmap::fromImage(m_Drawn);
    }
    return m_Pixmap;
}

const TPixmapCollection *TPixmapManager::GetCollection(int id) const
{
    if (id < 0 || id >= SlotCount)
        return nullptr;
    return m_Slots[static_cast<size_t>(id)].get();
}

QPixmap TPixmapManager::GetPixmap(int id) const
{
    const TPixmapCollection *collection = GetCollection(id);
    return collection ? collection->GetPixmap() : QPixmap();
}

QPixmap TPixmapManager::GetPixmap(int id, int width, int height) const
{
    const QPixmap pixmap = GetPixmap(id);
    if (pixmap.isNull() || width <= 0 || height <= 0)
        return pixmap;
    return pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool TPixmapManager::IsPixmapOpaque(int id) const
{
    const TPixmapCollection *collection = GetCollection(id);
    return collection && collection->IsOpaque();
}

QString TPixmapManager::GetPath(int id) const
{
    const TPixmapCollection *collection = GetCollection(id);
    return collection ? collection->GetPath() : QString();
}

bool TPixmapManager::SetCollection(int id, std::unique_ptr<TPixmapCollection> collection)
{
    if (id < 0 || id >= SlotCount)
        return false;
    m_Slots[static_cast<size_t>(id)] = std::move(collection);
    return true;
}
