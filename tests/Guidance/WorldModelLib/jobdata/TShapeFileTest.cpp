#include "BoundaryTestSupport.h"
#include "TGPSInfoProxy.h"
#include "TShapeFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using BoundaryTestSupport::ExpectRingNear;
using BoundaryTestSupport::Rectangle;
using BoundaryTestSupport::Record;
using BoundaryTestSupport::Ring;
using BoundaryTestSupport::WriteShapefile;

const TGeographicPoint Reference(52.0, 5.0, 40.0);

class TShapeFileTest : public ::testing::Test
{
protected:
    QString Write(const QString &name, int type, const std::vector<Record> &records)
    {
        const QString path = m_Folder.filePath(name);
        EXPECT_TRUE(WriteShapefile(path, type, records, Reference));
        return path;
    }

    static Ring RingOf(const TShapeFile &file, int i)
    {
        const TWorldPoint *points = file.GetRingPoints(i);
        return Ring(points, points + file.GetRingPointCount(i));
    }


    QTemporaryDir m_Folder;
    const TWorldPoint m_Vehicle = TGPSInfoProxy().GetPosition();
};

TEST_F(TShapeFileTest, PolygonFileGivesOneRingPerNonEmptyPolygonInFileOrder)
{
    const Ring first = Rectangle(m_Vehicle.x, m_Vehicle.y, 20.0f, 10.0f);
    const Ring second = Rectangle(m_Vehicle.x + 30.0f, m_Vehicle.y, 5.0f, 5.0f);
    const Ring third = Rectangle(m_Vehicle.x - 40.0f, m_Vehicle.y, 8.0f, 8.0f);
    const QString path = Write("field.shp", SHPT_POLYGON, {{first}, {}, {Ring()}, {second}, {third}});

    TShapeFile file;
    EXPECT_FALSE(file.IsOpen());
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
    EXPECT_EQ(file.GetPolygonRecord(3), 4u);
    EXPECT_THROW(file.GetRingPoints(3), std::out_of_range);
    EXPECT_EQ(file.GetEsriShapeFile()->GetNumberOfRecords(), 5);

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetRingCount(), 1);
    EXPECT_EQ(file.GetRingPoints(0), nullptr);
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
    ASSERT_TRUE(file.Open(lines, Reference));
    EXPECT_EQ(file.GetFileName(), lines);
    ASSERT_EQ(file.GetRingCount(), 1);
    ExpectRingNear(RingOf(file, 0), line);
}

TEST_F(TShapeFileTest, OtherShapeTypesAndMissingFilesDoNotOpen)
{
    const QString points = m_Folder.filePath("points.shp");
    SHPHandle handle = SHPCreate(QFile::encodeName(points).constData(), SHPT_POINT);
    const double x = Reference.longitude;
    const double y = Reference.latitude;
    SHPObject *point = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(handle, -1, point);
    SHPDestroyObject(point);
    SHPClose(handle);

    TShapeFile file;
    EXPECT_FALSE(file.Open(points, Reference));
    EXPECT_FALSE(file.IsOpen());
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
        EXPECT_EQ(file.IsFartherThan(MAX_REFERENCE_POINT_LENGTH), rings == 0);
        ASSERT_EQ(file.GetRingCount(), 1);
        EXPECT_EQ(file.GetRingPointCount(0), rings ? 4u : 0u);
    }
}

} // namespace
