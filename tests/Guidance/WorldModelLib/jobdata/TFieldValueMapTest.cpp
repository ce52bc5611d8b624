/*
 * Checks the map that gathers measured values in cells of 5 m, 100 by 100 to a tile of 500 m, and
 * exports the filled cells as polygons. A value comes with a reference, a local position and a
 * direction; it is sampled across the set width, and each sample adds to the count and sum of its
 * cell, whose pixel shows the average. CellAt and Tiles read the tiles back, and ReadExport opens
 * the exported files with shapelib. The export tests move the temporary folder to one of their own
 * to find leftovers, and the last test reads under the mutex while two threads fill and clear the
 * map.
 */
#include "LocalPlaneConversion.h"
#include "TColorMapper.h"
#include "TFieldValueMap.h"
#include "ShapefileChecks.h"
#include "TSystemSettings.h"
#include "TValueMapTile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace field_value_map_test {

namespace {

const TGeographicPoint Reference(52.0, 9.0, 80.0);
// The direction along which a value is spread: the samples lie along x, so a wide value fills
// neighbouring columns of a single row.
const TWorldPoint East(1.0f, 0.0f);

// The count and the average of the cell of the map at point.
struct SCell
{
    // Stays -1 when no tile covers the point, which tells a missing tile from an empty cell in an
    // existing one.
    int tile = -1;
    int count = 0;
    float average = 0.0f;
    QRgb pixel = 0;
};

// Holds the mutex until the cell is read, because the tile pointers belong to the map and another
// thread could clear it in between. Count, sum and pixel then come from the same state.
SCell CellAt(TFieldValueMap &map, const TWorldPoint &point)
{
    SCell found;
    map.LockMutex();
    QVector<TValueMapTile *> tiles;
    QVector<QImage> images;
    const unsigned count = map.GetTiles(&tiles, &images);
    for (unsigned t = 0; t < count; ++t) {
        const TValueMapTile &tile = *tiles[int(t)];
        // The upper bounds are exclusive, so a point on a shared edge belongs to one tile only: x
        // = 500 is in the tile from 500 and not in the one from 0.
        if (point.x < tile.X() || point.x >= tile.MaxX() || point.y < tile.Y() || point.y >= tile.MaxY())
            continue;
        const int column = int((point.x - tile.X()) / 5.0f);
        const int row = int((point.y - tile.Y()) / 5.0f);
        // Cells are numbered row by row with 100 to a row. In the tile at the origin the point (7,
        // 2) has column 1 and row 0, so cell 1; (2, 7) is cell 100.
        const int cell = column + 100 * row;
        found.tile = int(t);
        found.count = tile.m_Counts[cell];
        found.average = found.count ? tile.m_Sums[cell] / found.count : 0.0f;
        found.pixel = images[int(t)].pixel(column, row);
    }
    map.UnlockMutex();
    return found;
}

// Hands out the map's own tiles without holding the mutex, so it suits tests with one thread that
// use the pointers before the next clear.
QVector<TValueMapTile *> Tiles(TFieldValueMap &map)
{
    QVector<TValueMapTile *> tiles;
    map.GetTiles(&tiles, nullptr);
    return tiles;
}

TEST(TFieldValueMapTest, ValuesCloserThanAMetreToTheLastOneAreRejected)
{
    TFieldValueMap map;
    EXPECT_TRUE(map.AddValue(Reference, TWorldPoint(2, 2), East, 10.0f));
    EXPECT_FALSE(map.AddValue(Reference, TWorldPoint(2, 2), East, 50.0f));
    // The distance is the root of 0.9² + 0.3², about 0.95 m, and is refused. The point (3, 2)
    // further down is exactly 1 m away and is accepted.
    EXPECT_FALSE(map.AddValue(Reference, TWorldPoint(2.9f, 2.3f), East, 50.0f));
    EXPECT_EQ(map.GetMaximumValue(), 10.0f);
    // One accepted value leaves three samples in its cell, so a count of 3 shows that the two
    // refused ones added nothing.
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).count, 3);
    EXPECT_TRUE(map.AddValue(Reference, TWorldPoint(3, 2), East, 20.0f));
    EXPECT_EQ(map.GetMinimumValue(), 10.0f);
    EXPECT_EQ(map.GetMaximumValue(), 20.0f);
}

TEST(TFieldValueMapTest, TheFirstValueAfterAClearFixesTheReference)
{
    TFieldValueMap map;
    EXPECT_EQ(map.GetReferencePosition().latitude, 0.0);
    map.AddValue(Reference, TWorldPoint(0, 0), East, 1.0f);
    // The value is taken but its reference is not, because the map already has one. A map holds
    // one reference for all its local positions.
    map.AddValue(TGeographicPoint(10, 10, 0), TWorldPoint(10, 0), East, 1.0f);
    EXPECT_EQ(map.GetReferencePosition().latitude, Reference.latitude);
    // Clearing also forgets the last position. The next value lies at the same (10, 0) as the one
    // before and would otherwise be refused as too close.
    map.Clear();
    // Kept until a value comes after the clear.
    EXPECT_EQ(map.GetReferencePosition().latitude, Reference.latitude);
    // The first value after a clear is taken wherever it lies.
    EXPECT_TRUE(map.AddValue(TGeographicPoint(10, 10, 0), TWorldPoint(10, 0), East, 1.0f));
    EXPECT_EQ(map.GetReferencePosition().latitude, 10.0);
}

TEST(TFieldValueMapTest, TilesAreAlignedToMultiplesOf500Metres)
{
    struct SCase
    {
        TWorldPoint point;
        float tileX;
        float tileY;
        int column;
        int row;
    };
    // Negative positions have to be rounded down and not towards zero: -0.01 belongs to the tile
    // from -500, where it is in column 499.99 / 5 = 99. The last case gives column 234 / 5 = 46
    // and row (1000 - 777) / 5 = 44.
    const SCase cases[] = {
        {TWorldPoint(499.99f, 10), 0, 0, 99, 2},
        {TWorldPoint(500, 10), 500, 0, 0, 2},
        {TWorldPoint(-0.01f, 10), -500, 0, 99, 2},
        {TWorldPoint(10, -0.01f), 0, -500, 2, 99},
        {TWorldPoint(1234, -777), 1000, -1000, 46, 44},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        TFieldValueMap map;
        ASSERT_TRUE(map.AddValue(Reference, c.point, East, 4.0f));
        const QVector<TValueMapTile *> tiles = Tiles(map);
        ASSERT_EQ(tiles.size(), 1);
        EXPECT_EQ(tiles[0]->X(), c.tileX);
        EXPECT_EQ(tiles[0]->Y(), c.tileY);
        EXPECT_EQ(tiles[0]->Width(), 500.0f);
        // All three samples fall into one cell, so the range of used columns begins and ends at
        // the same one.
        EXPECT_EQ(tiles[0]->m_MinimumColumn, c.column);
        EXPECT_EQ(tiles[0]->m_MaximumColumn, c.column);
        EXPECT_EQ(tiles[0]->m_MinimumRow, c.row);
        EXPECT_EQ(tiles[0]->m_Counts[c.column + 100 * c.row], 3);
    }
}

TEST(TFieldValueMapTest, ValuesAreSpreadAcrossTheWidth)
{
    TFieldValueMap map;
    // Half the width is 6 m, reached with steps of 2.5 m and a last sample at the very end. A step
    // is half a cell, so no cell in between can be jumped over.
    map.SetWidth(12.0f);
    // Samples at 0, ±2.5, ±5 and ±6 m across the track from x 252.5: 246.5 and 247.5
    // in the cell from 245, 250 and 252.5 twice in the next, 255, 257.5 and 258.5 in
    // the one from 255.
    ASSERT_TRUE(map.AddValue(Reference, TWorldPoint(252.5f, 252.5f), East, 8.0f));
    EXPECT_EQ(CellAt(map, TWorldPoint(247, 252.5f)).count, 2);
    EXPECT_EQ(CellAt(map, TWorldPoint(252, 252.5f)).count, 2);
    EXPECT_EQ(CellAt(map, TWorldPoint(257, 252.5f)).count, 3);
    EXPECT_EQ(CellAt(map, TWorldPoint(242, 252.5f)).count, 0);
    EXPECT_EQ(CellAt(map, TWorldPoint(262, 252.5f)).count, 0);
    // Only the centre value moves the range.
    EXPECT_EQ(map.GetMinimumValue(), 8.0f);
    EXPECT_EQ(map.GetMaximumValue(), 8.0f);
}

TEST(TFieldValueMapTest, WidthZeroPutsThreeSamplesIntoTheCentreCell)
{
    TFieldValueMap map;
    for (const float width : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(width);
        // The position is the same in each pass. Without the clear the second value would be
        // refused as too close, and its width would not be tried.
        map.Clear();
        map.SetWidth(width);
        // The spreading ends also for a width that is no number.
        ASSERT_TRUE(map.AddValue(Reference, TWorldPoint(7, 7), East, -2.5f));
        const SCell cell = CellAt(map, TWorldPoint(7, 7));
        // The centre and both ends fall on the same spot when the width is zero, and widths that
        // cannot be used count as zero.
        EXPECT_EQ(cell.count, 3);
        EXPECT_FLOAT_EQ(cell.average, -2.5f);
        EXPECT_EQ(map.GetMinimumValue(), -2.5f);
        EXPECT_EQ(Tiles(map).size(), 1);
    }
}

TEST(TFieldValueMapTest, PositionsAndValuesThatAreNoNumbersAreRejected)
{
    TFieldValueMap map;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(map.AddValue(Reference, TWorldPoint(nan, 0), East, 1.0f));
    EXPECT_FALSE(map.AddValue(Reference, TWorldPoint(0, 0), East, nan));
    // A refused value must not leave an empty tile behind.
    EXPECT_TRUE(Tiles(map).isEmpty());
    // A spreading direction that is no number spreads nothing.
    map.SetWidth(10.0f);
    EXPECT_TRUE(map.AddValue(Reference, TWorldPoint(2, 2), TWorldPoint(nan, nan), 1.0f));
    EXPECT_EQ(Tiles(map).size(), 1);
    // Only the centre sample, which needs no direction, is counted; the others have no position.
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).count, 1);
}

TEST(TFieldValueMapTest, AFullCellKeepsItsAverage)
{
    TFieldValueMap map;
    // Width zero keeps all three samples of a value in one cell. The loop changes between x = 1
    // and x = 3, both in the first cell but 2 m apart, so no value is refused for its distance.
    map.SetWidth(0.0f);
    // 21845 values of three samples each fill the 16-bit count exactly, then some more.
    for (int i = 0; i < 21900; ++i)
        map.AddValue(Reference, TWorldPoint(i % 2 ? 1.0f : 3.0f, 2.0f), East, i < 21845 ? 6.0f : 1000.0f);
    const SCell cell = CellAt(map, TWorldPoint(2, 2));
    // 65535 is the most 16 bits can hold. Once the count stands still the sum has to stand still
    // too: the 55 late values of 1000 would otherwise lift the average from 6 to about 8.5.
    EXPECT_EQ(cell.count, 65535);
    EXPECT_FLOAT_EQ(cell.average, 6.0f);
}

TEST(TFieldValueMapTest, PixelsShowTheColourOfTheAverage)
{
    TFieldValueMap map;
    map.AddValue(Reference, TWorldPoint(2, 2), East, 5.0f);
    // Without a colour mapper filled cells are white, while empty ones stay fully transparent.
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).pixel, QColor(Qt::white).rgba());
    EXPECT_EQ(CellAt(map, TWorldPoint(7, 2)).pixel, 0u);

    TColorMapper mapper(10.0);
    mapper.SetLowColor(Qt::red);
    mapper.SetHighColor(Qt::blue);
    map.SetColorMapper(mapper);
    // Unchanged until repainted.
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).pixel, QColor(Qt::white).rgba());
    // Repaints the filled cells with the new scale; setting the mapper alone does not touch the
    // images.
    map.UpdateImage();
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).pixel, mapper.GetColorBanded(5.0).rgba());
    EXPECT_EQ(CellAt(map, TWorldPoint(7, 2)).pixel, 0u);
    // A new value is painted at once; the scale stays over a clear.
    map.Clear();
    map.AddValue(Reference, TWorldPoint(2, 2), East, 5.0f);
    EXPECT_EQ(CellAt(map, TWorldPoint(2, 2)).pixel, mapper.GetColorBanded(5.0).rgba());
}

TEST(TFieldValueMapTest, HasDataNeedsTheMapValidAndFilled)
{
    TFieldValueMap map;
    // Validity and content are separate: an empty map can be marked valid and still has no data.
    map.SetValid();
    EXPECT_TRUE(map.IsValid());
    EXPECT_FALSE(map.HasData());
    // The clear takes the mark away and adding a value does not bring it back, so SetValid has to
    // be called again after each clear.
    map.Clear();
    map.AddValue(Reference, TWorldPoint(2, 2), East, 1.0f);
    EXPECT_FALSE(map.IsValid());
    EXPECT_FALSE(map.HasData());
    map.SetValid();
    EXPECT_TRUE(map.HasData());
}

TEST(TFieldValueMapTest, RectanglesCoverTheFilledCells)
{
    TFieldValueMap map;
    EXPECT_FALSE(map.GetBoundingRect().IsValid());
    map.AddValue(Reference, TWorldPoint(2, 2), East, 1.0f);
    EXPECT_EQ(map.GetBoundingRect(), TRect(0, 0, 5, 5));
    map.AddValue(Reference, TWorldPoint(-3, 12), East, 1.0f);
    // The arguments are x, y, width and height. The second value fills the cell from x = -5 and y
    // = 10, so the rectangle runs from -5 to 5 and from 0 to 15.
    EXPECT_EQ(map.GetBoundingRect(), TRect(-5, 0, 10, 15));
    EXPECT_EQ(map.GetTileUsedRect(0), TRect(0, 0, 5, 5));
    EXPECT_EQ(map.GetTileUsedRect(1), TRect(-5, 10, 5, 5));
    EXPECT_FALSE(map.GetTileUsedRect(2).IsValid());
    // Column 99 of the tile that begins at x = -500 starts at -500 + 99 x 5 = -5. Columns end at
    // 99, so the next call with 100 gets an invalid rectangle, as does a tile number that does not
    // exist.
    EXPECT_EQ(map.GetCellRect(1, 99, 2), TRect(-5, 10, 5, 5));
    EXPECT_FALSE(map.GetCellRect(0, 100, 0).IsValid());
    EXPECT_FALSE(map.GetCellRect(5, 0, 0).IsValid());
}

TEST(TFieldValueMapTest, GetTilesCountsWhatWasAskedFor)
{
    TFieldValueMap map;
    map.AddValue(Reference, TWorldPoint(2, 2), East, 1.0f);
    map.AddValue(Reference, TWorldPoint(600, 2), East, 1.0f);
    QVector<TValueMapTile *> tiles;
    QVector<QImage> images;
    EXPECT_EQ(map.GetTiles(&tiles, nullptr), 2u);
    EXPECT_EQ(map.GetTiles(nullptr, &images), 2u);
    EXPECT_EQ(map.GetTiles(&tiles, &images), 2u);
    // The count tells how many tiles were handed out and not how many there are: with nowhere to
    // put them it is 0, although the map has two.
    EXPECT_EQ(map.GetTiles(nullptr, nullptr), 0u);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].format(), QImage::Format_ARGB32);
    // One pixel for each cell of 5 m.
    EXPECT_EQ(images[0].size(), QSize(100, 100));
}

// Reads an exported shapefile with shapelib itself.
struct SExported
{
    int shapeType = 0;
    QVector<QVector<QPointF>> rings;
    QVector<double> values;
    QString fieldName;
    char fieldType = 0;
    int fieldWidth = 0;
    int fieldDecimals = 0;
};

// Takes the path without an extension, from which shapelib finds the files itself. If the shapes
// do not open the result stays empty; if only the table does not, the rings are there without
// values.
SExported ReadExport(const QString &base)
{
    SExported exported;
    SHPHandle shp = SHPOpen(QFile::encodeName(base).constData(), "rb");
    if (!shp)
        return exported;
    int count = 0;
    SHPGetInfo(shp, &count, &exported.shapeType, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        SHPObject *object = SHPReadObject(shp, i);
        QVector<QPointF> ring;
        for (int v = 0; v < object->nVertices; ++v)
            ring.append(QPointF(object->padfX[v], object->padfY[v]));
        exported.rings.append(ring);
        // SHPReadObject gives the object to the caller, who has to release it.
        SHPDestroyObject(object);
    }
    SHPClose(shp);
    DBFHandle dbf = DBFOpen(QFile::encodeName(base).constData(), "rb");
    if (!dbf)
        return exported;
    // DBFGetFieldInfo may write 11 characters and the terminating zero.
    char name[12] = {};
    exported.fieldType = DBFGetNativeFieldType(dbf, 0);
    DBFGetFieldInfo(dbf, 0, name, &exported.fieldWidth, &exported.fieldDecimals);
    exported.fieldName = QString::fromLatin1(name);
    for (int r = 0; r < DBFGetRecordCount(dbf); ++r)
        exported.values.append(DBFReadDoubleAttribute(dbf, r, 0));
    DBFClose(dbf);
    return exported;
}

class TFieldValueMapExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkdir("usb"));
        ASSERT_TRUE(QDir(m_Dir.path()).mkdir("upload"));
        m_Folders = QStringList {m_Dir.filePath("usb"), m_Dir.filePath("upload")};
        // A temporary folder of the test's own, so that nothing else writes there.
        ASSERT_TRUE(m_Temp.isValid());
        // Kept apart from the value, so that TearDown can remove a variable that was not there
        // instead of leaving it set to an empty text.
        m_HadTemp = qEnvironmentVariableIsSet("TMPDIR");
        m_SavedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_Temp.path()));
        // Has to come after the variable is set, because the list is taken from the folder it
        // names.
        m_TempBefore = TempEntries();
    }

    // The environment belongs to the whole process, so a later test would otherwise look for
    // temporary files in a folder that is gone.
    void TearDown() override
    {
        if (m_HadTemp)
            qputenv("TMPDIR", m_SavedTemp);
        else
            qunsetenv("TMPDIR");
    }

    // Includes hidden entries, so that a leftover whose name begins with a dot is noticed as well.
    static QStringList TempEntries()
    {
        return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_Dir;
    QTemporaryDir m_Temp;
    bool m_HadTemp = false;
    QByteArray m_SavedTemp;
    QStringList m_Folders;
    QStringList m_TempBefore;
};

TEST_F(TFieldValueMapExportTest, EveryFilledCellBecomesOnePolygonWithItsAverage)
{
    TFieldValueMap map;
    // The cell on the right is filled first. The values are expected as 10, 30, 20, so the order
    // in the file follows the cells and not the order of arrival.
    map.AddValue(Reference, TWorldPoint(12, 2), East, 30.0f);
    map.AddValue(Reference, TWorldPoint(2, 2), East, 10.0f);
    map.AddValue(Reference, TWorldPoint(2, 7), East, 20.0f);
    map.SetValid();
    ASSERT_TRUE(map.ExportShapeFile(QStringLiteral("N-Rate"), m_Folders, QStringLiteral("Job 1_N-Rate")));

    for (const QString &folder : m_Folders) {
        SCOPED_TRACE(folder.toStdString());
        for (const QString &extension : {TSystemSettings::ShpExtension, TSystemSettings::ShxExtension,
                                         TSystemSettings::DbfExtension, QStringLiteral(".prj"), QStringLiteral(".cpg")})
            EXPECT_TRUE(QFileInfo::exists(folder + "/Job 1_N-Rate" + extension));
        EXPECT_EQ(ShapefileChecks::Problems(folder + "/Job 1_N-Rate.shp", SHPT_POLYGON, {"N-Rate"}), QStringList());
        const SExported exported = ReadExport(folder + "/Job 1_N-Rate");
        EXPECT_EQ(exported.shapeType, SHPT_POLYGON);
        ASSERT_EQ(exported.rings.size(), 3);
        // Row by row, column by column: (0, 0), (2, 0), then (0, 1).
        const TRect cells[] = {TRect(0, 0, 5, 5), TRect(10, 0, 5, 5), TRect(0, 5, 5, 5)};
        for (int i = 0; i < 3; ++i) {
            // Goes round the cell from its smallest corner, along x first. Direction and starting
            // corner are part of what is checked.
            const TWorldPoint corners[] = {cells[i].MinCorner(), cells[i].MaxXMinYCorner(), cells[i].MaxCorner(),
                                           cells[i].MinXMaxYCorner()};
            // Closed by its first point.
            ASSERT_EQ(exported.rings[i].size(), 5);
            EXPECT_EQ(exported.rings[i].first(), exported.rings[i].last());
            for (int k = 0; k < 4; ++k) {
                const TGeographicPoint geo = LocalToGeo(corners[k], Reference);
                // In the shapefile x is the longitude and y the latitude, the other way round from
                // the order in which TGeographicPoint takes them.
                EXPECT_NEAR(exported.rings[i][k].x(), geo.longitude, 1e-9);
                EXPECT_NEAR(exported.rings[i][k].y(), geo.latitude, 1e-9);
            }
        }
        EXPECT_EQ(exported.values, (QVector<double> {10.0, 30.0, 20.0}));
        EXPECT_EQ(exported.fieldName, QStringLiteral("N-Rate"));
        EXPECT_EQ(exported.fieldType, 'F');
        EXPECT_EQ(exported.fieldWidth, 20);
        EXPECT_EQ(exported.fieldDecimals, 1);
    }
    EXPECT_EQ(TempEntries(), m_TempBefore);
}

TEST_F(TFieldValueMapExportTest, NothingIsWrittenWithoutDataOrForANameThatLeavesTheFolder)
{
    TFieldValueMap map;
    map.AddValue(Reference, TWorldPoint(2, 2), East, 10.0f);
    // The map has a value but is not marked valid yet, and that alone refuses the export.
    EXPECT_FALSE(map.ExportShapeFile(QStringLiteral("N-Rate"), m_Folders, QStringLiteral("Job_N-Rate")));
    map.SetValid();
    // A separator, a step to the parent folder or an empty name is refused before anything is
    // written.
    for (const char *name : {"../Job_N-Rate", "a/b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(map.ExportShapeFile(QStringLiteral("N-Rate"), m_Folders, QString::fromLatin1(name)));
    }
    for (const QString &folder : m_Folders)
        EXPECT_TRUE(QDir(folder).isEmpty());
    // "../Job_N-Rate" seen from one of the target folders would end up right here, beside them.
    EXPECT_TRUE(QDir(m_Dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(TempEntries(), m_TempBefore);
}

TEST_F(TFieldValueMapExportTest, ALongFieldNameIsCutAndAFailingFolderFailsTheExport)
{
    TFieldValueMap map;
    map.AddValue(Reference, TWorldPoint(2, 2), East, 10.0f);
    map.SetValid();
    // Files in the way of the existing copies are replaced.
    QFile stale(m_Folders[0] + "/Job_N-Rate" + TSystemSettings::DbfExtension);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    const QStringList folders = {m_Folders[0], m_Dir.filePath("missing/folder")};
    // One folder that fails makes the whole export return false, yet the copy in the good folder
    // is complete, as reading it back shows. False therefore does not mean that nothing was
    // written.
    EXPECT_FALSE(map.ExportShapeFile(QStringLiteral("NitrogenRateKg"), folders, QStringLiteral("Job_N-Rate")));
    const SExported exported = ReadExport(m_Folders[0] + "/Job_N-Rate");
    // A field name in a DBF table has at most 10 characters, so the 14 of "NitrogenRateKg" are
    // cut.
    EXPECT_EQ(exported.fieldName, QStringLiteral("NitrogenRa"));
    EXPECT_EQ(exported.values, QVector<double> {10.0});
    EXPECT_EQ(TempEntries(), m_TempBefore);
}

TEST(TFieldValueMapConcurrencyTest, AReaderHoldingTheMutexKeepsItsTilesThroughAClear)
{
    TFieldValueMap map;
    std::atomic<bool> stop {false};
    // Moves on by 1 m with each value, just enough not to be refused, and starts again at x = 0
    // after 4000 values. The tiles therefore begin at 0, 500 and so on up to 3500, which is what
    // the reader checks.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            map.AddValue(Reference, TWorldPoint(float(i % 4000), float((i / 4000) % 2000)), East, float(i % 50));
            if (i % 3000 == 0)
                map.Clear();
        }
    });
    std::thread clearer([&] {
        while (!stop) {
            map.Clear();
            std::this_thread::yield();
        }
    });
    // Tiles read while the others clear and fill the map are still the map's own.
    int strays = 0;
    for (int round = 0; round < 300; ++round) {
        map.LockMutex();
        QVector<TValueMapTile *> tiles;
        QVector<QImage> images;
        const unsigned count = map.GetTiles(&tiles, &images);
        for (unsigned t = 0; t < count; ++t) {
            const float x = tiles[int(t)]->X();
            // A tile that was released or only half set up would hardly show a start on a multiple
            // of 500 m within the range together with an image of 100 pixels.
            if (x < 0.0f || x >= 4000.0f || std::fmod(x, 500.0f) != 0.0f || images[int(t)].width() != 100)
                ++strays;
        }
        map.UnlockMutex();
        const TRect bounds = map.GetBoundingRect();
        // An invalid rectangle only means that the map was empty at that moment, so it is not
        // counted.
        if (bounds.IsValid() && (bounds.X() < 0.0f || bounds.MaxX() > 4000.0f))
            ++strays;
    }
    // Both threads run until they see the flag, so it has to be set before the joins. Strays are
    // counted instead of asserted in the loop, because leaving the test early would destroy
    // threads not yet joined, and that ends the whole program.
    stop = true;
    writer.join();
    clearer.join();
    EXPECT_EQ(strays, 0);
}

} // namespace

} // namespace field_value_map_test
