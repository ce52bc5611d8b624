#ifndef TFIELDVALUEMAP_H
#define TFIELDVALUEMAP_H

#include "TGeographicPoint.h"
#include "TRect.h"
#include "TWorldPoint.h"

#include <QImage>
#include <QMutex>
#include <QReadWriteLock>
#include <QStringList>
#include <QVector>

#include <memory>

class TColorMapper;
struct TValueMapTile;

// A map of one kind of sensor value over the field: the plane is cut into cells of 5 m,
// gathered in tiles of 100 by 100 cells made on first use, each tile with an image in
// which every filled cell shows its average through the colour scale. The map takes its
// own locks: a read-write lock around every member, and a mutex that Clear holds while
// it deletes tiles, which a reader that keeps tile pointers holds meanwhile (always the
// mutex before the read-write lock; neither is recursive).
class TFieldValueMap
{
public:
    TFieldValueMap();
    ~TFieldValueMap();
    TFieldValueMap(const TFieldValueMap &) = delete;
    TFieldValueMap &operator=(const TFieldValueMap &) = delete;

    // Forgets every value: invalid, no tiles, the range empty (minimum above maximum).
    // The width, the colour scale and the reference position are kept.
    void Clear();
    // Width across the track over which AddValue spreads each value; a width that is
    // not a number, infinite or negative spreads nothing.
    void SetWidth(float metres);
    void SetValid();
    bool IsValid() const;
    // Valid and holding at least one tile.
    bool HasData() const;

    float GetMinimumValue() const;
    float GetMaximumValue() const;

    // Copies the whole scale into the map's own one; the images keep their colours
    // until UpdateImage.
    void SetColorMapper(const TColorMapper &mapper);
    // Repaints every filled cell in the current colours.
    void UpdateImage();
    // Takes one value of the track at position, spread along across (a unit vector)
    // over the width. False, and nothing changed, when the position lies less than 1 m
    // from the last one taken, or the position or the value is no finite number.
    bool AddValue(const TGeographicPoint &reference, const TWorldPoint &position, const TWorldPoint &across,
                  float value);

    // Copies of the tile pointers and of the images, each when asked for; the count of
    // what was asked (the smaller of the two when both). The pointers stay valid only
    // while the caller holds LockMutex.
    unsigned GetTiles(QVector<TValueMapTile *> *tiles, QVector<QImage> *images) const;
    TGeographicPoint GetReferencePosition() const;
    // The union of the filled parts of all tiles; the empty rectangle without tiles.
    TRect GetBoundingRect() const;
    // The filled part of tile index and one cell of it; the empty rectangle for an index
    // out of range.
    TRect GetTileUsedRect(int tile) const;
    TRect GetCellRect(int tile, int column, int row) const;
    void LockMutex();
    void UnlockMutex();

    // Writes one polygon per filled cell, with its average in a table field of
    // fieldName, as baseName with the shapefile, index and table extensions into each
    // of folders. baseName must be a plain file name. False when the map holds no data,
    // a file cannot be written or a copy fails.
    bool ExportShapeFile(const QString &fieldName, const QStringList &folders, const QString &baseName) const;

    // The factor of the kind of value the map holds.
    void SetDataType(float dataType);

private:
    static constexpr float EmptyMinimum = 100000000.0f;
    static constexpr float EmptyMaximum = -100000000.0f;

    void UpdateRange(float value);
    int FindOrCreateTile(const TWorldPoint &point);
    int GetCellIndex(const TValueMapTile &tile, const TWorldPoint &point);
    void AddSample(int tile, int cell, float value);
    void AddValueAtPoint(const TWorldPoint &point, float value);
    QRgb GetColor(float value) const;
    TRect UsedRect(int tile) const;
    TRect CellRect(int tile, int column, int row) const;

    const float m_CellSize;
    float m_Width = 0.0f;
    float m_Minimum = EmptyMinimum;
    float m_Maximum = EmptyMaximum;
    TWorldPoint m_LastPoint;
    QVector<TValueMapTile *> m_Tiles;
    QVector<QImage> m_Images;
    int m_LastTile = -1;
    int m_LastCell = -1;
    mutable QReadWriteLock m_Lock;
    QMutex m_Mutex;
    TGeographicPoint m_ReferencePosition;
    bool m_ReferenceSet = false;
    int m_LastColumn = 0;
    int m_LastRow = 0;
    std::unique_ptr<TColorMapper> m_ColorMapper;
    bool m_Valid = false;
    float m_DataType = 0.0f;
};

#endif
