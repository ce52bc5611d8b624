#ifndef TPIXMAPMANAGER_H
#define TPIXMAPMANAGER_H

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>

// One picture of a pixmap manager, made from a resource path. The four integers, the
// flag and the scale are kept as given; the picture is read on first use.
class TPixmapCollection
{
public:
    TPixmapCollection(const QString &path, int left, int top, int right, int bottom, bool opaque, double scale);
    // The same for a picture a library draws at run time instead of shipping it: path
    // names it, drawn is the picture (an image, so that it can be drawn in any thread).
    TPixmapCollection(const QString &path, const QImage &drawn, int left, int top, int right, int bottom, bool opaque,
                      double scale);

    QString GetPath() const { return m_Path; }
    int GetLeft() const { return m_Left; }
    int GetTop() const { return m_Top; }
    int GetRight() const { return m_Right; }
    int GetBottom() const { return m_Bottom; }
    bool IsOpaque() const { return m_Opaque; }
    double GetScale() const { return m_Scale; }
    QPixmap GetPixmap() const;

private:
    QString m_Path;
    int m_Left;
    int m_Top;
    int m_Right;
    int m_Bottom;
    bool m_Opaque;
    double m_Scale;
    QImage m_Drawn;
    mutable bool m_Read = false;
    mutable QPixmap m_Pixmap;
};

// A numbered set of pictures: a subclass fills its fixed set in LoadPixmaps, which
// Initialize runs. A number without a picture gives a null pixmap. GUI thread only.
class TPixmapManager
{
public:
    static constexpr int SlotCount = 256;

    TPixmapManager() = default;
    TPixmapManager(const TPixmapManager &) = delete;
    TPixmapManager &operator=(const TPixmapManager &) = delete;
    virtual ~TPixmapManager() = default;

    void Initialize() { LoadPixmaps(); }
    QPixmap GetPixmap(int id) const;
    // The picture scaled to the given size.
    QPixmap GetPixmap(int id, int width, int height) const;
    bool IsPixmapOpaque(int id) const;
    const TPixmapCollection *GetCollection(int id) const;
    QString GetPath(int id) const;
    virtual int AddPixmapCollection(const QString &path) = 0;

protected:
    virtual void LoadPixmaps() = 0;
    // Takes the collection; false (and the collection dropped) for a number outside the slots.
    bool SetCollection(int id, std::unique_ptr<TPixmapCollection> collection);

private:
    std::array<std::unique_ptr<TPixmapCollection>, SlotCount> m_Slots;
};

#endif
