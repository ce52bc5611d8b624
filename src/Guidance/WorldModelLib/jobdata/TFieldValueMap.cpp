#include "TFieldValueMap.h"

#include "EsriPolygonShape.h"
#include "EsriDbfNumberField.h"
#include "EsriShapeFile.h"
#include "ExportFileNames.h"
#include "ShapefileFiles.h"
#include "TPolygonShapefile.h"
#include "LocalPlaneConversion.h"
#include "TColorMapper.h"
#include "TFileSystemHelper.h"
#include "TSystemSettings.h"
#include "TValueMapTile.h"

#include <QColor>
#include <QDate>
#include <QMutexLocker>
#include <QReadLocker>
#include <QtAlgorithms>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every constructed scale of the console starts from this value.
constexpr double ColorMapperValue = 10.0;
constexpr float CellSize = 5.0f;
// Where the last point lies after a clear, so that the first value is always taken.
constexpr float FarAway = -1e11f;
// A cell that has taken this many samples keeps its average.
constexpr quint16 FullCount = 0xFFFF;

bool IsFinite(const TWorldPoint &point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

TFieldValueMap::TFieldValueMap() : m_CellSize(CellSize), m_LastPoint(FarAway, FarAway)
{
    Clear();
    m_Width = 0.0f;
}

TFieldValueMap::~TFieldValueMap()
{
    Clear();
}

void TFieldValueMap::Clear()
{
    QMutexLocker mutexLocker(&m_Mutex);
    QWriteLocker locker(&m_Lock);
    m_Valid = false;
    m_ReferenceSet = false;
    m_Minimum = EmptyMinimum;
    m_Maximum = EmptyMaximum;
    m_LastPoint = TWorldPoint(FarAway, FarAway);
    qDeleteAll(m_Tiles);
    m_Tiles.clear();
    m_Images.clear();
    m_LastTile = -1;
}

void TFieldValueMap::SetWidth(float metres)
{
    QWriteLocker locker(&m_Lock);
    // The spreading steps towards the half width: one that is no finite number, or lies
    // behind the track, would never be reached.
    m_Width = std::isfinite(metres) && metres > 0.0f ? metres : 0.0f;
}

void TFieldValueMap::SetValid()
{
    QWriteLocker locker(&m_Lock);
    m_Valid = true;
}

bool TFieldValueMap::IsValid() const
{
    QReadLocker locker(&m_Lock);
    return m_Valid;
}

bool TFieldValueMap::HasData() const
{
    QReadLocker locker(&m_Lock);
    return m_Valid && !m_Tiles.isEmpty();
}

float TFieldValueMap::GetMinimumValue() const
{
    QReadLocker locker(&m_Lock);
    return m_Minimum;
}

float TFieldValueMap::GetMaximumValue() const
{
    QReadLocker locker(&m_Lock);
    return m_Maximum;
}

void TFieldValueMap::SetColorMapper(const TColorMapper &mapper)
{
    QWriteLocker locker(&m_Lock);
    if (!m_ColorMapper)
        m_ColorMapper = std::make_unique<TColorMapper>(ColorMapperValue);
    *m_ColorMapper = mapper;
}

void TFieldValueMap::UpdateImage()
{
    QWriteLocker locker(&m_Lock);
    for (int t = 0; t < m_Tiles.size(); ++t) {
        const TValueMapTile &tile = *m_Tiles[t];
        QImage &image = m_Images[t];
        for (int row = tile.m_MinimumRow; row <= tile.m_MaximumRow; ++row) {
            for (int column = tile.m_MinimumColumn; column <= tile.m_MaximumColumn; ++column) {
                const int cell = column + TValueMapTile::CellsPerSide * row;
                if (tile.m_Counts[cell] != 0)
                    image.setPixel(column, row, GetColor(tile.m_Sums[cell] / tile.m_Counts[cell]));
            }
        }
    }
}

bool TFieldValueMap::AddValue(const TGeographicPoint &reference, const TWorldPoint &position,
                              const TWorldPoint &across, float value)
{
    QWriteLocker locker(&m_Lock);
    // A damaged position or value would open a tile of its own at every point.
    if (!IsFinite(position) || !std::isfinite(value) || m_LastPoint.DistanceSquared(position) < 1.0f)
        return false;
    if (!m_ReferenceSet) {
        m_ReferencePosition = reference;
        m_ReferenceSet = true;
    }
    UpdateRange(value);

    const int tile = FindOrCreateTile(position);
    if (tile != m_LastTile) {
        m_LastTile = tile;
        m_LastCell = -1;
    }
    const int cell = GetCellIndex(*m_Tiles[tile], position);
    if (cell != m_LastCell) {
        m_LastCell = cell;
        m_Tiles[tile]->Include(m_LastColumn, m_LastRow);
    }
    AddSample(tile, cell, value);

    const float half = m_Width * 0.5f;
    const float step = std::min(half, m_CellSize * 0.5f);
    for (float d = step;; d = std::min(d + step, half)) {
        AddValueAtPoint(position + across * d, value);
        AddValueAtPoint(position - across * d, value);
        if (d == half)
            break;
    }
    m_LastPoint = position;
    return true;
}

unsigned TFieldValueMap::GetTiles(QVector<TValueMapTile *> *tiles, QVector<QImage> *images) const
{
    QReadLocker locker(&m_Lock);
    if (tiles)
        *tiles = m_Tiles;
    if (images)
        *images = m_Images;
    if (tiles && images)
        return unsigned(std::min(m_Tiles.size(), m_Images.size()));
    if (tiles)
        return unsigned(m_Tiles.size());
    if (images)
        return unsigned(m_Images.size());
    return 0;
}

TGeographicPoint TFieldValueMap::GetReferencePosition() const
{
    QReadLocker locker(&m_Lock);
    return m_ReferencePosition;
}

TRect TFieldValueMap::GetBoundingRect() const
{
    QReadLocker locker(&m_Lock);
    TRect bounds;
    for (int t = 0; t < m_Tiles.size(); ++t)
        bounds.Unite(UsedRect(t));
    return bounds;
}

TRect TFieldValueMap::GetTileUsedRect(int tile) const
{
    // The range of a tile grows while values are added; its position never changes.
    QReadLocker locker(&m_Lock);
    return UsedRect(tile);
}

TRect TFieldValueMap::UsedRect(int tile) const
{
    if (tile < 0 || tile >= m_Tiles.size())
        return TRect();
    const TValueMapTile &t = *m_Tiles[tile];
    const float x0 = std::trunc(t.X());
    const float y0 = std::trunc(t.Y());
    TRect rect;
    rect.SetCorners(x0 + t.m_MinimumColumn * m_CellSize, y0 + t.m_MinimumRow * m_CellSize,
                    x0 + (t.m_MaximumColumn + 1) * m_CellSize, y0 + (t.m_MaximumRow + 1) * m_CellSize);
    return rect;
}

TRect TFieldValueMap::GetCellRect(int tile, int column, int row) const
{
    QReadLocker locker(&m_Lock);
    return CellRect(tile, column, row);
}

TRect TFieldValueMap::CellRect(int tile, int column, int row) const
{
    if (tile < 0 || tile >= m_Tiles.size() || column < 0 || row < 0 || column >= TValueMapTile::CellsPerSide
        || row >= TValueMapTile::CellsPerSide)
        return TRect();
    const TValueMapTile &t = *m_Tiles[tile];
    return TRect(std::trunc(t.X()) + column * m_CellSize, std::trunc(t.Y()) + row * m_CellSize, m_CellSize,
                 m_CellSize);
}

void TFieldValueMap::LockMutex()
{
    m_Mutex.lock();
}

void TFieldValueMap::UnlockMutex()
{
    m_Mutex.unlock();
}

void TFieldValueMap::SetDataType(float dataType)
{
    QWriteLocker locker(&m_Lock);
    m_DataType = dataType;
}

void TFieldValueMap::UpdateRange(float value)
{
    if (value < m_Minimum)
        m_Minimum = value;
    if (value > m_Maximum)
        m_Maximum = value;
}

int TFieldValueMap::FindOrCreateTile(const TWorldPoint &point)
{
    const auto contains = [&point](const TValueMapTile *tile) {
        return tile->X() <= point.x && point.x < tile->MaxX() && tile->Y() <= point.y && point.y < tile->MaxY();
    };
    if (m_LastTile >= 0 && m_LastTile < m_Tiles.size() && contains(m_Tiles[m_LastTile]))
        return m_LastTile;
    const auto found = std::find_if(m_Tiles.cbegin(), m_Tiles.cend(), contains);
    if (found != m_Tiles.cend())
        return int(found - m_Tiles.cbegin());

    const float size = TValueMapTile::CellsPerSide * m_CellSize;
    auto *tile = new TValueMapTile;
    tile->Set(size * std::floor(point.x / size), size * std::floor(point.y / size), size, size);
    m_Tiles.append(tile);
    QImage image(TValueMapTile::CellsPerSide, TValueMapTile::CellsPerSide, QImage::Format_ARGB32);
    image.fill(0);
    m_Images.append(image);
    return m_Tiles.size() - 1;
}

int TFieldValueMap::GetCellIndex(const TValueMapTile &tile, const TWorldPoint &point)
{
    // Clamped before the conversion, which is undefined for a float beyond any int.
    const float last = TValueMapTile::CellsPerSide - 1;
    m_LastColumn = int(std::clamp(std::trunc((point.x - tile.X()) / m_CellSize), 0.0f, last));
    m_LastRow = int(std::clamp(std::trunc((point.y - tile.Y()) / m_CellSize), 0.0f, last));
    return m_LastColumn + TValueMapTile::CellsPerSide * m_LastRow;
}

void TFieldValueMap::AddSample(int tile, int cell, float value)
{
    TValueMapTile &t = *m_Tiles[tile];
    // A full cell keeps its average rather than wrapping its count around to 0.
    if (t.m_Counts[cell] == FullCount)
        return;
    t.m_Sums[cell] += value;
    t.m_Counts[cell] += 1;
    m_Images[tile].setPixel(cell % TValueMapTile::CellsPerSide, cell / TValueMapTile::CellsPerSide,
                            GetColor(t.m_Sums[cell] / t.m_Counts[cell]));
}

void TFieldValueMap::AddValueAtPoint(const TWorldPoint &point, float value)
{
    if (!IsFinite(point))
        return;
    const int tile = FindOrCreateTile(point);
    const int cell = GetCellIndex(*m_Tiles[tile], point);
    m_Tiles[tile]->Include(m_LastColumn, m_LastRow);
    AddSample(tile, cell, value);
}

QRgb TFieldValueMap::GetColor(float value) const
{
    if (!m_ColorMapper)
        return QColor(Qt::white).rgba();
    return m_ColorMapper->GetColorBanded(value).rgba();
}

bool TFieldValueMap::ExportShapeFile(const QString &fieldName, const QStringList &folders,
                                     const QString &baseName) const
{
    // The base name comes from the job's name, which task data and the online service
    // set: it must not lead the files out of the folders they are meant for.
    if (!ExportFileNames::IsPlainFileName(baseName))
        return false;
    // The first folder is the export's private one on the drive it is for: the shapefile is
    // written there whole, needing the room of that drive only, none in the temporary folder
    // (often a small RAM disk), and what a failure leaves there goes with that folder.
    if (folders.isEmpty())
        return false;
    const QStringList extensions = ShapefileFiles::Extensions();
    QStringList sources;
    for (const QString &extension : extensions)
        sources.append(folders.first() + "/" + baseName + extension);

    TPolygonShapefile file(fieldName);
    {
        // The cells are read as one consistent set.
        QReadLocker locker(&m_Lock);
        if (!m_Valid || m_Tiles.isEmpty())
            return false;
        for (int t = 0; t < m_Tiles.size(); ++t) {
            const TValueMapTile &tile = *m_Tiles[t];
            if (!tile.IsValid())
                continue;
            for (int row = 0; row < TValueMapTile::CellsPerSide; ++row) {
                for (int column = 0; column < TValueMapTile::CellsPerSide; ++column) {
                    const int cell = column + TValueMapTile::CellsPerSide * row;
                    if (tile.m_Counts[cell] == 0)
                        continue;
                    const TRect rect = CellRect(t, column, row);
                    file.AddPolygon({rect.MinCorner(), rect.MaxXMinYCorner(), rect.MaxCorner(), rect.MinXMaxYCorner()},
                                    m_ReferencePosition, tile.m_Sums[cell] / tile.m_Counts[cell]);
                }
            }
        }
    }
    bool exported = file.Write(sources[0]);
    if (!exported)
        return false;
    // Every copy is tried, so that each folder gets what can be written there. The copy
    // replaces what stands at the name (a link as a link), with the console clock's time.
    for (const QString &folder : folders.mid(1)) {
        for (int e = 0; e < extensions.size(); ++e)
            exported = TFileSystemHelper::FileCopy(sources[e], folder + "/" + baseName + extensions[e], true) && exported;
    }
    return exported;
}
