#ifndef TPIXMAPMANAGER_H
#define TPIXMAPMANAGER_H

#include <QHash>
#include <QPixmap>
#include <QString>

// A numbered collection of pictures: a subclass names its fixed set in Initialize,
// and pictures added later by path get the next free numbers. A number without a
// loadable picture gives a null pixmap. GUI thread only.
class TPixmapManager
{
public:
    virtual ~TPixmapManager() = default;

    virtual void Initialize() = 0;
    QPixmap GetPixmap(int id) const;
    QString GetPath(int id) const { return m_Paths.value(id); }
    // Adds the picture at the resource path; returns its number.
    int AddPixmapCollection(const QString &path);

protected:
    void SetPath(int id, const QString &path);
    // The number the first added picture gets.
    void SetFirstAddedId(int id) { m_NextId = id; }

private:
    QHash<int, QString> m_Paths;
    mutable QHash<int, QPixmap> m_Loaded;
    int m_NextId = 0;
};

#endif
