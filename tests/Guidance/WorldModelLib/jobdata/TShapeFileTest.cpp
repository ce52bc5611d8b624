/*
 * Exercises TShapeFile and its locking proxy on real shapefiles written to a temporary folder.
 * Test geometry is laid out in local metres around the vehicle position, written with Reference as
 * the origin of the conversion, and read back as rings through Open. The tests cover ring order
 * and polygon references, the distance limit, the answers of a closed file, point classification,
 * and saving under a new path. Open, SetPath and Save work on the same object state, so the order
 * of calls within a test matters. Results are checked through the class itself and, for saved
 * files, through shapelib directly.
 */
#include "BoundaryTestSupport.h"
#include "TGPSInfoProxy.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace shape_file_test {

namespace {

using BoundaryTestSupport::ExpectRingNear;
using BoundaryTestSupport::Rectangle;
using BoundaryTestSupport::Record;
using BoundaryTestSupport::Ring;
using BoundaryTestSupport::WriteShapefile;

// Used both for writing and for opening; with two different origins the rings would come back
// shifted.
const TGeographicPoint Reference(52.0, 5.0, 40.0);

class TShapeFileTest : public ::testing::Test
{
protected:
    // Reports a failed write as a test failure but still returns the path, so the Open that
    // follows fails as well.
    QString Write(const QString &name, int type, const std::vector<Record> &records)
    {
        const QString path = m_Folder.filePath(name);
        EXPECT_TRUE(WriteShapefile(path, type, records, Reference));
        return path;
    }

    // Copies the ring out of the file's own storage, so it can be compared as a value. A closed
    // file yields an empty ring, from a null pointer and a count of 0.
    static Ring RingOf(const TShapeFile &file, int i)
    {
        const TWorldPoint *points = file.GetRingPoints(i);
        return Ring(points, points + file.GetRingPointCount(i));
    }


    // GoogleTest builds a new fixture for each test, so every test has its own folder, and the
    // files vanish with it.
    QTemporaryDir m_Folder;
    // Shapes are placed relative to this position because rings far from the vehicle are not
    // converted; fixed coordinates could fall outside that limit.
    const TWorldPoint m_Vehicle = TGPSInfoProxy().GetPosition();
};

TEST_F(TShapeFileTest, PolygonFileGivesOneRingPerNonEmptyPolygonInFileOrder)
{
    const Ring first = Rectangle(m_Vehicle.x, m_Vehicle.y, 20.0f, 10.0f);
    const Ring second = Rectangle(m_Vehicle.x + 30.0f, m_Vehicle.y, 5.0f, 5.0f);
    const Ring third = Rectangle(m_Vehicle.x - 40.0f, m_Vehicle.y, 8.0f, 8.0f);
    // Five records: a ring, a null shape, a polygon with an empty ring, and two more rings.
    // Records 0, 3 and 4 become rings 0, 1 and 2.
    const QString path = Write("field.shp", SHPT_POLYGON, {{first}, {}, {Ring()}, {second}, {third}});

    TShapeFile file;
    EXPECT_FALSE(file.IsOpen());
    // A file that is not open still reports one ring, with a null pointer and no points, so a loop
    // over the rings must cope with an empty one.
    EXPECT_EQ(file.GetRingCount(), 1);
    ASSERT_TRUE(file.Open(path, Reference));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetFileName(), path);
    ASSERT_EQ(file.GetRingCount(), 3);
    ExpectRingNear(RingOf(file, 0), first);
    ExpectRingNear(RingOf(file, 1), second);
    ExpectRingNear(RingOf(file, 2), third);
    // The file's polygon references: the null shape has none, the empty ring one.
    EXPECT_EQ(file.GetPolygonRecord(0), 0u);
    EXPECT_EQ(file.GetPolygonRecord(1), 2u);
    // References 0 to 3 stand for records 0, 2, 3 and 4. They are not ring indexes: the third
    // polygon is ring 2 but reference 3.
    EXPECT_EQ(file.GetPolygonRecord(3), 4u);
    EXPECT_THROW(file.GetRingPoints(3), std::out_of_range);
    EXPECT_EQ(file.GetEsriShapeFile()->GetNumberOfRecords(), 5);

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetRingCount(), 1);
    EXPECT_EQ(file.GetRingPoints(0), nullptr);
    // Closing twice is allowed and changes nothing.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TShapeFileTest, OpeningAnotherFileReplacesTheRings)
{
    const Ring line{m_Vehicle, m_Vehicle + TWorldPoint(100.0f, 0.0f), m_Vehicle + TWorldPoint(100.0f, 50.0f)};
    const QString polygons = Write("a.shp", SHPT_POLYGON,
                                   {{Rectangle(m_Vehicle.x, m_Vehicle.y, 1.0f, 1.0f)}, {Rectangle(m_Vehicle.x, m_Vehicle.y, 2.0f, 2.0f)}});
    const QString lines = Write("b.shp", SHPT_ARC, {{line}});

    TShapeFile file;
    ASSERT_TRUE(file.Open(polygons, Reference));
    // Opened without a Close in between. The first file had two rings, so the count of 1 below
    // shows that none of them is left over.
    ASSERT_TRUE(file.Open(lines, Reference));
    EXPECT_EQ(file.GetFileName(), lines);
    ASSERT_EQ(file.GetRingCount(), 1);
    ExpectRingNear(RingOf(file, 0), line);
}

TEST_F(TShapeFileTest, OtherShapeTypesAndMissingFilesDoNotOpen)
{
    const QString points = m_Folder.filePath("points.shp");
    // Written with shapelib directly, as a point file has no rings to pass to the Write helper.
    SHPHandle handle = SHPCreate(QFile::encodeName(points).constData(), SHPT_POINT);
    const double x = Reference.longitude;
    const double y = Reference.latitude;
    // Shapefiles store longitude as x and latitude as y, the reverse of the TGeographicPoint
    // constructor's order.
    SHPObject *point = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(handle, -1, point);
    SHPDestroyObject(point);
    // The file has to be closed before the test opens it, because shapelib finishes the headers on
    // closing.
    SHPClose(handle);

    TShapeFile file;
    EXPECT_FALSE(file.Open(points, Reference));
    EXPECT_FALSE(file.IsOpen());
    // A refused file leaves no name behind, so the object looks the same as one that was never
    // opened.
    EXPECT_TRUE(file.GetFileName().isEmpty());
    EXPECT_EQ(file.GetRingCount(), 1);

    EXPECT_FALSE(file.Open(m_Folder.filePath("missing.shp"), Reference));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(TShapeFileTest, RingsAreConvertedOnlyNearTheVehicle)
{
    // A 2 m square whose centre lies the given distance east of the vehicle.
    for (const auto &[distance, rings] : {std::pair<float, int>{14999.0f, 1}, {15001.0f, 0}}) {
        SCOPED_TRACE(distance);
        const QString path = Write(QStringLiteral("far%1.shp").arg(distance), SHPT_POLYGON,
                                   {{Rectangle(m_Vehicle.x + distance - 1.0f, m_Vehicle.y - 1.0f, 2.0f, 2.0f)}});
        TShapeFile file;
        ASSERT_TRUE(file.Open(path, Reference));
        // At 14999 m the answer is false and at 15001 m true, so the limit lies between the two
        // distances.
        EXPECT_EQ(file.IsFartherThan(MAX_REFERENCE_POINT_LENGTH), rings == 0);
        ASSERT_EQ(file.GetRingCount(), 1);
        // Beyond the limit the file still opens and the ring is still counted, but it has no
        // points. Callers must look at the point count, not at the ring count or the result of
        // Open.
        EXPECT_EQ(file.GetRingPointCount(0), rings ? 4u : 0u);
    }
}

TEST_F(TShapeFileTest, AClosedFileGivesNeutralAnswers)
{
    TShapeFile file;
    int polygon = 77;
    // With no file open the answer is 1, which differs from both the 3 and the 0 that an open file
    // gives for inside and outside. The polygon argument is not written, hence the marker 77.
    EXPECT_EQ(file.CharacterizePoint(Reference, polygon), 1);
    EXPECT_EQ(polygon, 77);
    EXPECT_EQ(file.CharacterizePoint(Reference), 1);
    EXPECT_EQ(file.GetShapeType(), 0);
    EXPECT_FALSE(file.SetShapeType(3));
    EXPECT_FALSE(file.Save(true));
    EXPECT_TRUE(file.IsWithinRange(1.0));
    // Out-of-range indexes, even negative ones, count as rings without points here, whereas
    // GetRingPoints throws for an index past the end of an open file.
    EXPECT_EQ(file.GetRingPointCount(5), 0u);
    EXPECT_EQ(file.GetRingPointCount(-1), 0u);
    EXPECT_TRUE(file.IsPolygonEmpty(0));
    EXPECT_TRUE(file.GetBaseName().isEmpty());
}

TEST_F(TShapeFileTest, BaseNamesDropOnlyTheLastExtension)
{
    TShapeFile file;
    // The last dot counts only when it stands in the file name: field.2.shp gives field.2, and the
    // dot in the folder /d.x leaves field whole.
    for (const auto &[path, base] : {std::pair<const char *, const char *>{"/d/field.2.shp", "field.2"},
                                     {"/d/field", "field"},
                                     {"field.shp", "field"},
                                     {"/d.x/field", "field"}}) {
        file.SetPath(QString::fromLatin1(path));
        EXPECT_EQ(file.GetBaseName(), QString::fromLatin1(base)) << path;
    }
}

TEST_F(TShapeFileTest, PointsAreClassifiedAgainstThePolygonRecords)
{
    const Ring outer = Rectangle(m_Vehicle.x, m_Vehicle.y, 100.0f, 100.0f);
    const Ring hole = Rectangle(m_Vehicle.x + 40.0f, m_Vehicle.y + 40.0f, 20.0f, 20.0f);
    const Ring other = Rectangle(m_Vehicle.x + 200.0f, m_Vehicle.y, 10.0f, 10.0f);
    // The hole is the second ring of record 0, and the null shape takes up record 1, so the other
    // rectangle is record 2.
    const QString path = Write("rates.shp", SHPT_POLYGON, {{outer, hole}, {}, {other}});
    TShapeFile file;
    ASSERT_TRUE(file.Open(path, Reference));
    EXPECT_EQ(file.GetShapeType(), SHPT_POLYGON);
    struct SCase
    {
        TWorldPoint point;
        int inside;
        int polygon;
    };
    // A point inside gives 3 and its record number; outside gives 0 and -1. The point at (50, 50)
    // lies within the hole, which spans 40 to 60, so it counts as outside.
    const SCase cases[] = {
        {m_Vehicle + TWorldPoint(10, 10), 3, 0},
        {m_Vehicle + TWorldPoint(50, 50), 0, -1},
        {m_Vehicle + TWorldPoint(205, 5), 3, 2},
        {m_Vehicle + TWorldPoint(150, 5), 0, -1},
    };
    for (const SCase &c : cases) {
        // Starts from a value no case expects, which shows that an open file writes the argument
        // even when the point is outside.
        int polygon = 99;
        const TGeographicPoint point = LocalToGeo(c.point, Reference);
        EXPECT_EQ(file.CharacterizePoint(point, polygon), c.inside) << c.point.x;
        EXPECT_EQ(polygon, c.polygon) << c.point.x;
        EXPECT_EQ(file.CharacterizePoint(point), c.inside);
    }
    EXPECT_FALSE(file.IsPolygonEmpty(0));
    EXPECT_TRUE(file.IsPolygonEmpty(9));
    EXPECT_TRUE(file.IsWithinRange(15000.0));
}

TEST_F(TShapeFileTest, TheCentreIsPeekedWithoutOpening)
{
    const QString path = Write("peek.shp", SHPT_POLYGON, {{Rectangle(m_Vehicle.x, m_Vehicle.y, 100.0f, 60.0f)}});
    // The height of 33 must come through unchanged, as the peek fills in latitude and longitude
    // only.
    TGeographicPoint centre(1.0, 2.0, 33.0);
    ASSERT_TRUE(TShapeFile::PeekCentre(path, centre));
    const TGeographicPoint expected = LocalToGeo(m_Vehicle + TWorldPoint(50.0f, 30.0f), Reference);
    EXPECT_NEAR(centre.latitude, expected.latitude, 1e-6);
    EXPECT_NEAR(centre.longitude, expected.longitude, 1e-6);
    EXPECT_EQ(centre.height, 33.0);

    TGeographicPoint untouched(1.0, 2.0, 3.0);
    // On failure the caller's point keeps its old latitude, so the result has to be checked before
    // the centre is used.
    EXPECT_FALSE(TShapeFile::PeekCentre(m_Folder.filePath("missing.shp"), untouched));
    EXPECT_EQ(untouched.latitude, 1.0);
}

TEST_F(TShapeFileTest, APolygonFileTurnedIntoLinesIsSavedWithTableAndIndex)
{
    const Ring first = Rectangle(m_Vehicle.x, m_Vehicle.y, 20.0f, 10.0f);
    const Ring second = Rectangle(m_Vehicle.x + 30.0f, m_Vehicle.y, 5.0f, 5.0f);
    const QString path = Write("lines.shp", SHPT_POLYGON, {{first}, {second}});
    TShapeFile file;
    ASSERT_TRUE(file.Open(path, Reference));
    // Setting the type the file already has succeeds as well.
    EXPECT_TRUE(file.SetShapeType(SHPT_POLYGON));
    ASSERT_TRUE(file.SetShapeType(SHPT_ARC));
    EXPECT_EQ(file.GetShapeType(), SHPT_ARC);
    ASSERT_EQ(file.GetRingCount(), 2);
    ExpectRingNear(RingOf(file, 1), second);

    // A folder named like a shapefile keeps its name.
    ASSERT_TRUE(QDir(m_Folder.path()).mkdir("x.shp.old"));
    const QString saved = m_Folder.filePath("x.shp.old/tramlines.shp");
    // Only the target changes here; the shapes already in memory are what Save writes.
    file.SetPath(saved);
    ASSERT_TRUE(file.Save(true));
    const QString base = m_Folder.filePath("x.shp.old/tramlines");
    // Each companion name comes from replacing the extension at the end of the path. Replacing the
    // first .shp found would alter the folder name x.shp.old and miss the folder.
    for (const QString &extension : {TSystemSettings::ShpExtension, TSystemSettings::ShxExtension,
                                     TSystemSettings::DbfExtension, QStringLiteral(".prj"), QStringLiteral(".cpg")})
        EXPECT_TRUE(QFileInfo::exists(base + extension)) << extension.toStdString();

    // Read back by shapelib itself.
    SHPHandle shp = SHPOpen(QFile::encodeName(saved).constData(), "rb");
    ASSERT_NE(shp, nullptr);
    int count = 0;
    int type = 0;
    SHPGetInfo(shp, &count, &type, nullptr, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(type, SHPT_ARC);
    // Record 1 is the second rectangle, so order and coordinates are both checked on disk.
    SHPObject *object = SHPReadObject(shp, 1);
    ASSERT_NE(object, nullptr);
    Ring read;
    for (int v = 0; v < object->nVertices; ++v)
        read.push_back(GeoToLocal(TGeographicPoint(object->padfY[v], object->padfX[v], Reference.height), Reference));
    SHPDestroyObject(object);
    SHPClose(shp);
    ExpectRingNear(read, second);
    DBFHandle dbf = DBFOpen(QFile::encodeName(base + TSystemSettings::DbfExtension).constData(), "rb");
    ASSERT_NE(dbf, nullptr);
    // A shapefile's table needs one row per shape, here two.
    EXPECT_EQ(DBFGetRecordCount(dbf), 2);
    DBFClose(dbf);

    // A path without the extension gets the others appended.
    file.SetPath(m_Folder.filePath("bare"));
    ASSERT_TRUE(file.Save(true));
    EXPECT_TRUE(QFileInfo::exists(m_Folder.filePath("bare") + TSystemSettings::DbfExtension));
    EXPECT_TRUE(QFileInfo::exists(m_Folder.filePath("bare") + TSystemSettings::ShxExtension));

    // Into a folder that does not exist nothing is written, neither table nor index.
    const QString missing = m_Folder.filePath("missing/tramlines.shp");
    file.SetPath(missing);
    EXPECT_FALSE(file.Save(true));
    EXPECT_FALSE(QDir(m_Folder.filePath("missing")).exists());
}

TEST_F(TShapeFileTest, TheHandleReachesTheSharedFileUnderItsLock)
{
    const QString path = Write("shared.shp", SHPT_POLYGON, {{Rectangle(m_Vehicle.x, m_Vehicle.y, 20.0f, 10.0f)}});
    TShapeFileProxy proxy;
    // The handle works on the proxy it is given by pointer, so the proxy is declared first and
    // outlives it.
    TShapeFileProxyHandle handle(&proxy);
    ASSERT_TRUE(handle.Open(path, Reference));
    // The lock is recursive: a holder of it may go through the handle.
    proxy.LockForWrite();
    EXPECT_TRUE(handle.IsOpen());
    EXPECT_EQ(handle.GetRingCount(), 1);
    EXPECT_EQ(handle.GetRingPointCount(0), 4u);
    EXPECT_NE(handle.GetRingPoints(0), nullptr);
    EXPECT_EQ(handle.GetBaseName(), QStringLiteral("shared"));
    EXPECT_EQ(handle.GetFileName(), path);
    EXPECT_EQ(handle.GetEsriShapeFile(), proxy.GetEsriShapeFile());
    EXPECT_EQ(handle.CharacterizePoint(LocalToGeo(m_Vehicle + TWorldPoint(1, 1), Reference)), 3);
    EXPECT_TRUE(handle.IsWithinRange(100.0));
    EXPECT_FALSE(handle.IsFartherThan(100.0));
    EXPECT_EQ(handle.GetPolygonRecord(0), 0u);
    EXPECT_FALSE(handle.IsPolygonEmpty(0));
    proxy.Unlock();
    EXPECT_TRUE(handle.Save());
    handle.Close();
    EXPECT_FALSE(handle.IsOpen());
}

} // namespace

} // namespace shape_file_test
