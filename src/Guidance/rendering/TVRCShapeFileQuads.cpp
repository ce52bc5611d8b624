// How the prescription-map layer turns its sources into quads of one rate each: grids
// through a tile raster merged by a quad tree, other shapefiles by triangulation, task
// images by a quad tree over their pixels.

#include "TVRCShapeFileLayer.h"

#include "TDbfFileProxy.h"
#include "TQuadBuffer.h"
#include "TQuadRasteriser.h"
#include "TShapeFile.h"
#include "WPVectorHelpers.h"

#include <QHash>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <limits>

namespace {

// How far the added bands reach below and above the mapping's range.
constexpr double OuterBandReach = 10000.0;
// Used in two ways: it separates the added outer bands from the real ones, and it is the distance
// from zero within which FindMappingIndex takes a rate for zero.
constexpr double BandGap = 0.00001;
// sin(88°): corners within 2 degrees of a right angle make a grid cell.
constexpr double RightAngleSine = 0.9993908270190957621;
// Largest difference, in shapefile units, between one cell edge and the mean of the edges measured
// before it.
constexpr double UniformEdgeTolerance = 0.3;
// Up to this many classified rings a single irregular ring rules out a grid. Above it the share
// below decides: 28600 cells among 30000 rings, about 0.953, still make a grid, while the same
// share among 10000 rings does not.
constexpr int SmallGridRings = 20000;
constexpr double LargeGridShare = 0.95;
// Rings whose area is no larger than this, a square of 0.2 by 0.2 units, are dropped after
// simplification, both as outlines and as holes.
constexpr double MinimumPolygonArea = 0.04;

// The tolerance grows with the numbers compared: at 500000 it is 0.0000005, while next to zero
// practically only an equal value passes.
bool NearlyEqual(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

bool IsClosed(const std::vector<QPointF> &points)
{
    return points.size() > 1 && NearlyEqual(points.front().x(), points.back().x()) &&
        NearlyEqual(points.front().y(), points.back().y());
}

// Every corner within 2 degrees of a right angle.
bool HasRightAngles(const std::vector<QPointF> &corners)
{
    // Needs four corners, so the caller tests the size first. Opposite windings give sines near 1
    // and -1, hence the absolute value. A corner of 89 degrees passes with 0.99985, one of 87
    // degrees fails with 0.9986. The negated comparison also rejects a NaN from broken
    // coordinates.
    for (int k = 0; k < 4; ++k) {
        const QPointF d1 = corners[size_t(k)] - corners[size_t((k + 1) % 4)];
        const QPointF d2 = corners[size_t((k + 1) % 4)] - corners[size_t((k + 2) % 4)];
        const double a1 = std::atan2(d1.y(), d1.x());
        const double a2 = std::atan2(d2.y(), d2.x());
        if (!(std::fabs(std::sin(a1 - a2)) > RightAngleSine))
            return false;
    }
    return true;
}

double Length(const QPointF &p)
{
    return std::hypot(p.x(), p.y());
}

// The value a quad carries for its band. An index outside the bands, such as the -1 of a failed
// lookup, gives 0.
double BandMiddle(const std::vector<TColorMapping> &bands, int band)
{
    return band >= 0 && band < int(bands.size()) ? (bands[size_t(band)].lowerBound + bands[size_t(band)].upperBound) / 2.0
                                                 : 0.0;
}

// The ring's points without a last one that repeats the first.
std::vector<TWorldPoint> OpenRing(std::vector<TWorldPoint> points)
{
    if (points.size() > 1 && points.front() == points.back())
        points.pop_back();
    return points;
}

// Holds the table's mutex for a scope, so that every early return releases it. The pointer is used
// unchecked and must outlive the lock; copying is disabled because a second destructor would
// unlock again.
class TDbfLock
{
public:
    explicit TDbfLock(const TDbfFileProxy *dbf) : m_Dbf(dbf) { m_Dbf->LockMutex(); }
    ~TDbfLock() { m_Dbf->UnlockMutex(); }
    TDbfLock(const TDbfLock &) = delete;
    TDbfLock &operator=(const TDbfLock &) = delete;

private:
    const TDbfFileProxy *m_Dbf;
};

} // namespace

// The mapper comes by value, so the bands added here never reach the layer's own mapping. Index 0
// of the result is the band below the range and the last index the one above it, which shifts each
// real band up by one.
std::vector<TColorMapping> TVRCShapeFileLayer::ExtendMappings(TColorMapper mapper)
{
    std::vector<TColorMapping> bands = mapper.GetMappings();
    const double lowest = mapper.GetLowestValue();
    const double highest = mapper.GetHighestValue();
    bands.insert(bands.begin(), TColorMapping {lowest - OuterBandReach, lowest, mapper.GetLowColor()});
    bands.push_back(TColorMapping {highest, highest + OuterBandReach, mapper.GetHighColor()});
    mapper.SetAllMappings(bands, 0);
    // FindMappingIndex takes the first band that fits, so on a shared bound the added lower band
    // would win. With a lowest value of 50 it now ends at 49.99999 and a rate of exactly 50 falls
    // into the first real band. A mapper without bands of its own has just the two added ones and
    // is left as it is.
    if (mapper.GetNumMappings() > 2) {
        TColorMapping first = bands.front();
        first.upperBound = lowest - BandGap;
        mapper.SetMapping(0, first, BandGap);
        TColorMapping last = bands.back();
        last.lowerBound = highest + BandGap;
        mapper.SetMapping(mapper.GetNumMappings() - 1, last, BandGap);
    }
    return mapper.GetMappings();
}

// Both bounds are inclusive and the first match wins, so a value on the bound between two bands
// gets the lower index. The answer is -1 for a value in no band, for NaN, and for a rate around
// zero when zeroAllowed is false.
int TVRCShapeFileLayer::FindMappingIndex(const std::vector<TColorMapping> &bands, bool zeroAllowed, double value)
{
    if (!zeroAllowed && std::fabs(value) < BandGap)
        return -1;
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].lowerBound <= value && value <= bands[i].upperBound)
            return int(i);
    }
    return -1;
}

// Empties the buffer before any test, so every early return leaves no grid quads, which is also
// the result for a shapefile that is not a grid. The work runs in three steps: decide whether the
// rings form a grid, paint each cell's band into a small tile raster, then merge equal tiles into
// large quads.
void TVRCShapeFileLayer::RebuildGridQuads()
{
    ++m_GridRebuilds;
    m_GridQuads->Clear();
    if (!m_ShapeFile || !m_Dbf)
        return;
    // The file is locked before its table, and both locks last to the end of the method because
    // the rates are read only after the cells have been sorted out.
    TShapeFileReadLock shapeLock(m_ShapeFile);
    TDbfLock dbfLock(m_Dbf);
    if (!m_ShapeFile->IsOpen() || !m_Dbf->IsLoaded())
        return;

    // The ring index is kept beside the corners because the rate is looked up later through the
    // ring's record.
    struct SCell
    {
        int ring;
        std::vector<QPointF> corners;
    };
    std::vector<SCell> cells;
    int irregular = 0;
    bool holes = false;
    // Only indices below the ring count are asked for: a file from a USB drive decides
    // nothing about them.
    const int rings = m_ShapeFile->GetRingCount();
    for (int i = 0; i < rings; ++i) {
        // BuildPolygonQuads treats these rings as holes. One of them is enough to rule out a grid,
        // whatever the share of regular cells.
        if (m_ShapeFile->IsPolygonEmpty(i)) {
            holes = true;
            continue;
        }
        const unsigned count = m_ShapeFile->GetRingPointCount(i);
        // A ring without points counts neither as a cell nor as irregular, so it does not lower
        // the share.
        if (count == 0)
            continue;
        const TWorldPoint *points = m_ShapeFile->GetRingPoints(unsigned(i));
        std::vector<QPointF> corners;
        for (unsigned j = 0; j < count; ++j)
            corners.emplace_back(double(points[j].x), double(points[j].y));
        if (IsClosed(corners))
            corners.pop_back();
        if (corners.size() != 4 || !HasRightAngles(corners)) {
            ++irregular;
            continue;
        }
        cells.push_back({i, corners});
    }

    // Sums the cells' corners, each relative to its cell's smallest x and y; divided by the cell
    // count later, this is the average cell. Corners are added by position in the ring, so the
    // result has a cell's shape when the rings start at the same corner.
    std::array<QPointF, 4> cellTemplate {};
    double edgeSum = 0.0;
    int edgeCount = 0;
    bool uniform = true;
    for (const SCell &cell : cells) {
        const QPointF lowerLeft = QPolygonF(QVector<QPointF>(cell.corners.begin(), cell.corners.end())).boundingRect().topLeft();
        for (int k = 0; k < 4; ++k)
            cellTemplate[size_t(k)] += cell.corners[size_t(k)] - lowerLeft;
        // All four sides go into one running mean, so cells must be nearly square as well as
        // alike. After edges of 10.0 and 10.2 the mean is 10.1, and an edge of 10.5 is off by 0.4
        // and ends the grid.
        for (int j = 0; uniform && j < 4; ++j) {
            const double edge = Length(cell.corners[size_t((j + 1) % 4)] - cell.corners[size_t(j)]);
            if (edgeCount > 0 && std::fabs(edge - edgeSum / edgeCount) > UniformEdgeTolerance)
                uniform = false;
            edgeSum += edge;
            ++edgeCount;
        }
    }
    const int classified = int(cells.size()) + irregular;
    const double share = classified > 0 ? double(cells.size()) / classified : 0.0;
    const bool grid = !cells.empty() && !holes && uniform &&
        (share == 1.0 || (classified > SmallGridRings && share > LargeGridShare));
    if (!grid)
        return;

    QPolygonF templateQuad;
    for (const QPointF &corner : cellTemplate)
        templateQuad.append(corner / double(cells.size()));
    // A cell becomes a 4 × 4 pixel square, one tile of the raster.
    QTransform toRaster;
    // Fails for an average cell that has collapsed, in which case no grid is drawn.
    if (!QTransform::quadToQuad(templateQuad, QPolygonF({QPointF(0, 4), QPointF(0, 0), QPointF(4, 0), QPointF(4, 4)}),
                                toRaster))
        return;
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = maxX;
    for (const SCell &cell : cells) {
        for (const QPointF &corner : cell.corners) {
            const QPointF p = toRaster.map(corner);
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
    }
    // Applied after the mapping found above, this moves the smallest mapped corner to pixel (0,
    // 0).
    toRaster *= QTransform::fromTranslate(-minX, -minY);
    // The added 4 keeps rounding from losing the last tile before the size is cut to a multiple of
    // 4: an extent of 39.9999 gives 43 and then 40, one of exactly 40 gives 44. The limit of 4000
    // pixels allows 1000 tiles each way.
    const int width = std::clamp(int(maxX - minX + 4.0), 0, MaxRasterSize) & ~3;
    const int height = std::clamp(int(maxY - minY + 4.0), 0, MaxRasterSize) & ~3;
    if (width == 0 || height == 0)
        return;

    const std::vector<TColorMapping> bands = ExtendMappings(m_ColorMapper);
    // This raster is local to the rebuild and separate from m_Rasteriser. Tile value 0 means
    // empty, so bands are stored as index plus one.
    TQuadRasteriser raster;
    raster.Init(width, height, false);
    raster.SetModes(TQuadRasteriser::WriteMax, TQuadRasteriser::EdgeExact);
    raster.SetValueRange(0, int(bands.size()));
    raster.ClearTiles(0);
    raster.SetTransform(toRaster);
    for (const SCell &cell : cells) {
        alignas(16) float xs[4];
        alignas(16) float ys[4];
        for (int k = 0; k < 4; ++k) {
            xs[k] = float(cell.corners[size_t(k)].x());
            ys[k] = float(cell.corners[size_t(k)].y());
        }
        // A rate of zero is allowed here and gets its band's colour, unlike in a task image.
        const double rate = m_Dbf->GetValue(m_ShapeFile->GetPolygonRecord(cell.ring), m_RateIndex);
        // Where cells overlap the higher band wins; a rate without a band draws nothing.
        raster.SetAccumulator(FindMappingIndex(bands, true, rate) + 1);
        raster.RasteriseQuad(xs, ys);
    }

    const QTransform inverse = toRaster.inverted();
    const float skew = float(inverse.m11() * inverse.m21() + inverse.m12() * inverse.m22());
    const QTransform back(inverse.m11() - skew * inverse.m21(), inverse.m12() - skew * inverse.m22(), 0.0, inverse.m21(),
                          inverse.m22(), 0.0, inverse.dx(), inverse.dy(), 1.0);
    const int tilesAcross = width / 4;
    const int tilesDown = height / 4;
    // Blocks start every 32 tiles and may reach past the raster's edge; SubdivideTiles splits
    // those until the parts fit.
    for (int row = 0; row < tilesDown; row += BlockSize)
        for (int column = 0; column < tilesAcross; column += BlockSize)
            SubdivideTiles(column, row, BlockSize, 4, tilesAcross, tilesDown, back, raster, bands);
    // Every early return lies before Init, so this is the one place that has to release the
    // raster.
    raster.Release();
}

// Maps a pixel rectangle through the transform and appends it to m_GridQuads. The corners run in
// the same order as the target square in RebuildGridQuads: (0, 4), (0, 0), (4, 0), (4, 4).
void TVRCShapeFileLayer::AddBandQuad(const QTransform &transform, const QRectF &pixels,
                                     const std::vector<TColorMapping> &bands, int band)
{
    std::vector<TWorldPoint> corners;
    for (const QPointF &corner : {pixels.bottomLeft(), pixels.topLeft(), pixels.topRight(), pixels.bottomRight()}) {
        const QPointF p = transform.map(corner);
        corners.emplace_back(float(p.x()), float(p.y()));
    }
    // The quad stores the middle of the band, not the rate: for a band from 100 to 120 it is 110.
    // New colour ranges therefore need new quads.
    const float value = float(BandMiddle(bands, band));
    m_GridQuads->AddQuad(corners, &value);
}

// Quad tree over the tiles: a block of one band becomes one quad, any other is split into four. In
// a block of 32 with a single empty tile and one band elsewhere, each of the five splits leaves
// three whole quarters, so 15 quads replace 1023 tiles.
void TVRCShapeFileLayer::SubdivideTiles(int column, int row, int size, int pixelsPerTile, int tilesAcross,
                                        int tilesDown, const QTransform &transform, const TQuadRasteriser &rasteriser,
                                        const std::vector<TColorMapping> &bands)
{
    // Half of a single tile is 0, which ends the recursion at an empty tile. The position test
    // also guards the GetTileValue call below.
    if (size == 0 || column >= tilesAcross || row >= tilesDown)
        return;
    bool uniform = column + size <= tilesAcross && row + size <= tilesDown;
    const int value = rasteriser.GetTileValue(column, row);
    for (int y = row; uniform && y < row + size; ++y)
        for (int x = column; uniform && x < column + size; ++x) {
            const int tile = rasteriser.GetTileValue(x, y);
            uniform = tile != 0 && tile == value;
        }
    if (uniform) {
        const int k = pixelsPerTile;
        AddBandQuad(transform, QRectF(QPointF(k * column, k * row), QPointF(k * (column + size), k * (row + size))),
                    bands, value - 1);
        return;
    }
    const int half = size / 2;
    SubdivideTiles(column, row, half, pixelsPerTile, tilesAcross, tilesDown, transform, rasteriser, bands);
    SubdivideTiles(column + half, row, half, pixelsPerTile, tilesAcross, tilesDown, transform, rasteriser, bands);
    SubdivideTiles(column, row + half, half, pixelsPerTile, tilesAcross, tilesDown, transform, rasteriser, bands);
    SubdivideTiles(column + half, row + half, half, pixelsPerTile, tilesAcross, tilesDown, transform, rasteriser,
                   bands);
}

// Returns a new buffer that the caller owns. Every quad carries all fields of its record, or a
// single 0 for a table without fields, so the buffer depends neither on the chosen rate column nor
// on the colour ranges. Only the table is locked here, and both pointers must be valid.
TQuadBuffer *TVRCShapeFileLayer::BuildPolygonQuads(TShapeFileProxy *shapeFile, TDbfFileProxy *dbf,
                                                   float tolerance) const
{
    TDbfLock dbfLock(dbf);
    const int fields = dbf->GetNumberOfFields();
    auto *buffer = new TQuadBuffer(std::max(1, fields));
    const int rings = shapeFile->GetRingCount();
    auto ringPoints = [shapeFile](int i) {
        const TWorldPoint *points = shapeFile->GetRingPoints(unsigned(i));
        return std::vector<TWorldPoint>(points, points + shapeFile->GetRingPointCount(i));
    };
    // Gathered in a pass of its own, because a hole may stand before its outline in the file. The
    // record number ties the two together.
    QHash<unsigned, QList<int>> holesByRecord;
    for (int i = 0; i < rings; ++i) {
        if (shapeFile->IsPolygonEmpty(i))
            holesByRecord[shapeFile->GetPolygonRecord(i)].append(i);
    }
    std::vector<float> values(size_t(std::max(1, fields)), 0.0f);
    for (int i = 0; i < rings; ++i) {
        if (shapeFile->IsPolygonEmpty(i) || shapeFile->GetRingPointCount(i) == 0)
            continue;
        const unsigned record = shapeFile->GetPolygonRecord(i);
        std::vector<std::vector<TWorldPoint>> polygon;
        polygon.push_back(WPVectorHelpers::SimplifyPolygon(OpenRing(ringPoints(i)), tolerance, true));
        // The area is signed, so a ring wound the other way is dropped along with tiny ones.
        // Written as a negation, the test also drops a NaN area.
        if (!(WPVectorHelpers::PolygonArea(polygon.front()) > MinimumPolygonArea))
            continue;
        for (int hole : holesByRecord.value(record)) {
            std::vector<TWorldPoint> points = ringPoints(hole);
            // Turns the hole against the outline's winding. Its area is then negative, which is
            // why the test below is against the negative minimum.
            std::reverse(points.begin(), points.end());
            std::vector<TWorldPoint> simplified = WPVectorHelpers::SimplifyPolygon(OpenRing(points), tolerance, true);
            if (WPVectorHelpers::PolygonArea(simplified) < -MinimumPolygonArea)
                polygon.push_back(std::move(simplified));
        }
        for (int j = 0; j < fields; ++j)
            values[size_t(j)] = float(dbf->GetValue(record, unsigned(j)));
        buffer->Triangulate(polygon, values.data());
    }
    return buffer;
}

// Appends to m_GridQuads without emptying it first. The transform takes image pixels to the
// coordinates of the quads.
void TVRCShapeFileLayer::BuildImageQuads(const QImage &image, const QTransform &transform, double minimum,
                                         double maximum)
{
    const std::vector<TColorMapping> bands = ExtendMappings(m_ColorMapper);
    for (int y = 0; y < image.height(); y += BlockSize)
        for (int x = 0; x < image.width(); x += BlockSize)
            SubdivideImage(x, y, BlockSize, maximum, minimum, transform, image, bands);
}

// The same quad tree as SubdivideTiles, over pixels instead of tiles. Note that maximum comes
// before minimum here, the reverse of BuildImageQuads; both are doubles, so a swap would compile.
void TVRCShapeFileLayer::SubdivideImage(int x, int y, int size, double maximum, double minimum,
                                        const QTransform &transform, const QImage &image,
                                        const std::vector<TColorMapping> &bands)
{
    if (size == 0 || x >= image.width() || y >= image.height())
        return;
    auto bandAt = [&](int px, int py) {
        // The alpha channel carries the rate: with a minimum of 100 and a maximum of 200, an alpha
        // of 51 gives 120. When the minimum is 0, a fully transparent pixel gives 0 and, zero not
        // being allowed, draws nothing.
        const double rate = minimum + qAlpha(image.pixel(px, py)) / 255.0 * (maximum - minimum);
        return FindMappingIndex(bands, false, rate);
    };
    // A block that overlaps the border is never uniform, so no pixel outside the image is read. In
    // an image 40 pixels wide the block at x = 32 is split down to size 8 before it fits.
    bool uniform = x + size <= image.width() && y + size <= image.height();
    const int band = uniform ? bandAt(x, y) : -1;
    uniform = uniform && band >= 0;
    for (int py = y; uniform && py < y + size; ++py)
        for (int px = x; uniform && px < x + size; ++px)
            uniform = bandAt(px, py) == band;
    if (uniform) {
        AddBandQuad(transform, QRectF(QPointF(x, y), QPointF(x + size, y + size)), bands, band);
        return;
    }
    const int half = size / 2;
    SubdivideImage(x, y, half, maximum, minimum, transform, image, bands);
    SubdivideImage(x + half, y, half, maximum, minimum, transform, image, bands);
    SubdivideImage(x, y + half, half, maximum, minimum, transform, image, bands);
    SubdivideImage(x + half, y + half, half, maximum, minimum, transform, image, bands);
}
