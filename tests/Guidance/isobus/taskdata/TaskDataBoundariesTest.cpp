/*
 * Checks how field boundaries travel between a TFieldBoundarySet and the polygons of a partfield,
 * and how partfields near a point are found and turned into rings in the local plane. Nearly all
 * tests share one fixture: an empty partfield in a fresh root, and a boundary set with the same
 * Reference that the geometry helpers use, so that expected values can be given in metres. The
 * last test goes another way: it writes XML to a temporary folder, has a running TISO_Manager take
 * it up and asks for the neighbours of the selected task's field.
 */
#include "TTaskDataHelper.h"

#include "FeatureQueries.h"
#include "LocalPlaneConversion.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TConsoleCharacteristics.h"
#include "TFieldBoundarySet.h"
#include "TISO_Manager.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace TC::Task_data::Elements::Client;

namespace {

const TGeographicPoint Reference(52.0, 5.0, 30.0);
// The great-circle radius the distances are measured with.
constexpr double EarthRadius = 12745594.0 / 2.0;

// Metres over the radius give the angle in radians, which is then turned into degrees: 15000 m
// north is about 0.13486 degrees, so latitude 52.13486.
double LatitudeNorthBy(double metres)
{
    return Reference.latitude + metres / EarthRadius * 180.0 / M_PI;
}

// Gives the four corners without a closing point. The corner is the origin of the conversion, so
// side 10 gives (0,0), (10,0), (10,-10) and (0,-10) as seen from it; y runs negative.
std::vector<TGeographicPoint> Square(double side, const TGeographicPoint &corner = Reference)
{
    std::vector<TGeographicPoint> points;
    for (const TWorldPoint &local : {TWorldPoint(0, 0), TWorldPoint(float(side), 0), TWorldPoint(float(side), float(-side)),
                                     TWorldPoint(0, float(-side))})
        points.push_back(LocalToGeo(local, corner));
    return points;
}

// Type 1 marks the boundary polygons in these tests; type 6 stands for a polygon that the boundary
// code has to leave alone.
Polygon AddPolygon(Partfield &partfield, quint8 type, const QString &designator = QString())
{
    Polygon polygon = partfield.create_polygons(true);
    polygon.type().set(type, true);
    polygon.designator().set(designator, true);
    return polygon;
}

// The polygon is a handle, so passing it by value still adds the ring to the caller's element. The
// type is that of the linestring, 1 for an exterior and 2 for a hole. Pass the points open: a
// square's four are stored as five.
void AddRing(Polygon polygon, const std::vector<TGeographicPoint> &points, quint8 type = 1)
{
    TTaskDataHelper::AddBoundaryLinestring(polygon, points, type);
}

class TaskDataBoundariesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Field = m_Root.create_partfields(true);
        m_Set.SetReferencePoint(Reference);
    }
    // Runs after a failed ASSERT as well, so no later test can meet a pointer to features that
    // lived on another test's stack.
    void TearDown() override { SetAppFeatures(nullptr); }

    TFieldBoundaryAttributes Attributes(const QString &name, int treatment)
    {
        TFieldBoundaryAttributes attributes;
        attributes.m_Name = name;
        attributes.m_RegionType = treatment;
        return attributes;
    }

    Task_data m_Root {QStringLiteral("Belvor Precision Agriculture")};
    // A handle on a child of m_Root: a search over m_Root finds this partfield too, next to those
    // a test adds.
    Partfield m_Field;
    TFieldBoundarySet m_Set;
};

TEST_F(TaskDataBoundariesTest, StoringReplacesOnlyTheBoundaryPolygonsAndPutsHolesInsideTheirField)
{
    // Three neighbours of one type: a loop that removes by rising index without stepping back
    // would leave the middle one.
    for (int i = 0; i < 3; ++i)
        AddRing(AddPolygon(m_Field, 1, QStringLiteral("Old %1").arg(i)), Square(10.0));
    Polygon water = AddPolygon(m_Field, 6, QStringLiteral("Pond"));
    m_Set.AddBoundaryFromGeographic(Square(100.0), Attributes(QStringLiteral("Field"), RegionTypeWork));
    // The pylon spans x 20 to 30 and y -20 to -30, within the field's 0 to 100 and 0 to -100,
    // which is what makes it a hole.
    m_Set.AddBoundaryFromGeographic(Square(10.0, LocalToGeo(TWorldPoint(20, -20), Reference)),
                                    Attributes(QStringLiteral("Pylon"), RegionTypeExcluded));
    // Outside the field: no field holds it, so it keeps a polygon of its own.
    m_Set.AddBoundaryFromGeographic(Square(10.0, LocalToGeo(TWorldPoint(500, 0), Reference)),
                                    Attributes(QStringLiteral("Shed"), RegionTypeExcluded));

    EXPECT_TRUE(TTaskDataHelper::StoreBoundaryInPartfield(m_Field, m_Set));
    ASSERT_EQ(m_Field.num_polygons(), 3);
    // The pond was the fourth polygon; with the three old ones gone it comes first, and the new
    // polygons follow it.
    EXPECT_TRUE(m_Field.get_polygons(0) == water);
    const Polygon field = m_Field.get_polygons(1);
    const Polygon shed = m_Field.get_polygons(2);
    EXPECT_EQ(field.designator().get(), QStringLiteral("Field"));
    EXPECT_EQ(field.colour().get(), 9);
    ASSERT_EQ(field.num_linestring(), 2) << "the pylon is a hole of the field, not a polygon of its own";
    const Linestring exterior = field.get_linestring(0);
    EXPECT_EQ(exterior.type().get(), 1);
    EXPECT_EQ(field.get_linestring(1).type().get(), 2);
    EXPECT_EQ(field.get_linestring(1).designator().get(), QStringLiteral("Pylon"));
    EXPECT_NEAR(double(field.area().get()), 10000.0 - 100.0, 2.0) << "the exterior less its hole";
    EXPECT_NEAR(double(m_Field.area().get()), 9900.0, 2.0) << "the partfield's area is its worked ground";
    ASSERT_EQ(shed.num_linestring(), 1);
    EXPECT_EQ(shed.get_linestring(0).type().get(), 2);
    // An exclusion on its own has no worked ground, so its area is 0 although its ring spans 100
    // m².
    EXPECT_EQ(shed.area().get(), 0u);
    EXPECT_EQ(exterior.width().get(), 1u);
    // Flag and value are checked apart: the length has to be there and be zero, not just be
    // absent.
    EXPECT_TRUE(exterior.length().is_flag_set_included());
    EXPECT_EQ(exterior.length().get(), 0u);

    // Four points and the closing one, on the first.
    ASSERT_EQ(exterior.num_point(), 5);
    const std::vector<TGeographicPoint> stored = m_Set.GetBoundaries()[0].m_GeographicPoints;
    // Degrees to the nine places task data holds.
    for (int i = 0; i < 5; ++i) {
        // The index i % 4 compares the closing point 4 with corner 0. Half a unit of the ninth
        // decimal is the most that rounding can shift a coordinate.
        const Point point = exterior.get_point(i);
        EXPECT_EQ(point.type().get(), 2) << i;
        EXPECT_NEAR(point.north().get(), stored[size_t(i % 4)].latitude, 0.5e-9) << i;
        EXPECT_NEAR(point.east().get(), stored[size_t(i % 4)].longitude, 0.5e-9) << i;
        EXPECT_FALSE(point.up().is_flag_set_included());
    }
    EXPECT_EQ(exterior.get_point(0).designator().get(), QStringLiteral("start"));
    EXPECT_FALSE(exterior.get_point(1).designator().is_flag_set_included());
    EXPECT_EQ(exterior.get_point(4).designator().get(), QStringLiteral("end"));

    // Without boundaries the partfield still has the area readers require.
    TTaskDataHelper::StoreBoundaryInPartfield(m_Field, TFieldBoundarySet());
    EXPECT_TRUE(m_Field.area().is_flag_set_included());
    EXPECT_EQ(m_Field.area().get(), 0u);
}

TEST_F(TaskDataBoundariesTest, TheAreaIsCutToWholeSquareMetres)
{
    // A rectangle of 1234.9 m² in the plane.
    const std::vector<TWorldPoint> ring = {TWorldPoint(0, 0), TWorldPoint(10, 0), TWorldPoint(10, -123.49f),
                                           TWorldPoint(0, -123.49f)};
    std::vector<TGeographicPoint> points;
    for (const TWorldPoint &point : ring)
        points.push_back(LocalToGeo(point, Reference));
    // The plane ring is handed over beside its geographic points. 10 by 123.49 gives 1234.9, which
    // is cut to 1234 where rounding would give 1235.
    m_Set.AddBoundary(points, ring, Attributes(QString(), RegionTypeWork));
    TTaskDataHelper::StoreBoundaryInPartfield(m_Field, m_Set);
    EXPECT_EQ(m_Field.get_polygons(0).area().get(), 1234u);
}

TEST_F(TaskDataBoundariesTest, ABoundaryWithoutPointsHasNoClosingPoint)
{
    Polygon polygon = AddPolygon(m_Field, 1);
    // The closing point repeats the first one; with no first point the linestring is still made,
    // but stays empty.
    AddRing(polygon, {});
    ASSERT_EQ(polygon.num_linestring(), 1);
    EXPECT_EQ(polygon.get_linestring(0).num_point(), 0);
}

TEST_F(TaskDataBoundariesTest, LoadingGivesTheStoredRingsWithHeadlandsAsTheBrandHasThem)
{
    m_Set.AddBoundaryFromGeographic(Square(100.0), Attributes(QStringLiteral("Field"), RegionTypeWork));
    m_Set.AddBoundaryFromGeographic(Square(10.0, LocalToGeo(TWorldPoint(20, -20), Reference)),
                                    Attributes(QStringLiteral("Pylon"), RegionTypeExcluded));
    TTaskDataHelper::StoreBoundaryInPartfield(m_Field, m_Set);
    // Added after the store and of type 6, so it must not come back as a third boundary.
    AddRing(AddPolygon(m_Field, 6, QStringLiteral("Pond")), Square(5.0));

    for (const int brand : {int(TBrandSpecifics::BrandGeneric), int(TBrandSpecifics::BrandBelvor)}) {
        TConsoleCharacteristics console;
        TBrandSpecifics specifics(0, brand, 0);
        // The features get pointers to the console and the specifics and so are declared after
        // them. All three die with each pass of the loop, which is why the global pointer is
        // cleared right after the load, before an ASSERT can leave the test.
        TAppFeatures features(&console, &specifics, nullptr);
        SetAppFeatures(&features);
        TFieldBoundarySet loaded;
        // Loading has to replace what the set held; were it to add, three boundaries would come
        // out instead of two.
        loaded.AddBoundaryFromGeographic(Square(1.0), Attributes(QStringLiteral("Stale"), RegionTypeWork));
        EXPECT_TRUE(TTaskDataHelper::LoadBoundaryFromPartfield(m_Field, loaded, Reference));
        SetAppFeatures(nullptr);

        const std::vector<TFieldBoundary> boundaries = loaded.GetBoundaries();
        ASSERT_EQ(boundaries.size(), 2u) << brand;
        EXPECT_EQ(boundaries[0].m_Name, QStringLiteral("Field"));
        EXPECT_EQ(boundaries[0].m_RegionType, RegionTypeWork);
        EXPECT_FALSE(boundaries[0].m_ExclusionHeadland);
        EXPECT_EQ(boundaries[1].m_Name, QStringLiteral("Pylon"));
        EXPECT_EQ(boundaries[1].m_RegionType, RegionTypeExcluded);
        // The expected value is asked of the brand itself, so the test follows a change of a
        // brand's default.
        EXPECT_EQ(boundaries[1].m_ExclusionHeadland, specifics.UseExclusionHeadlandsByDefault()) << brand;
        EXPECT_EQ(boundaries[0].m_GeographicPoints.size(), 5u);
        // Points are stored without a height, so the loaded ones take that of the reference, 30.
        EXPECT_EQ(boundaries[0].m_GeographicPoints[4].height, Reference.height);
        EXPECT_NEAR(boundaries[0].m_Area, 10000.0f, 1.0f);
    }
}

TEST_F(TaskDataBoundariesTest, PartfieldsAreNearByTheMeanOfTheirBoundaryPoints)
{
    // Each of these boundaries is a single position, so its mean is that position. The two
    // distances below lie half a metre to either side of the 15000 m radius.
    const auto partfieldAt = [this](double metresNorth, const QString &name) {
        Partfield partfield = m_Root.create_partfields(true);
        partfield.designator().set(name, true);
        AddRing(AddPolygon(partfield, 1), {TGeographicPoint(LatitudeNorthBy(metresNorth), Reference.longitude, 0)});
        return partfield;
    };
    const Partfield inside = partfieldAt(14999.5, QStringLiteral("Inside"));
    partfieldAt(15000.5, QStringLiteral("Outside"));
    // Points that are no number put the field nowhere.
    Partfield lost = m_Root.create_partfields(true);
    AddRing(AddPolygon(lost, 1), {TGeographicPoint(std::nan(""), 5.0, 0)});
    // Only boundary polygons count.
    Partfield water = m_Root.create_partfields(true);
    AddRing(AddPolygon(water, 6), {TGeographicPoint(LatitudeNorthBy(20000.0), 5.0, 0)});

    // The result keeps the order of creation. The polygon of type 6 lies 20 km away but does not
    // count, so its partfield is treated like the fixture's, as one without a boundary.
    const QList<Partfield> near = TTaskDataHelper::GetPartfieldsNear(m_Root, Customer(), Farm(), Reference, 15000.0);
    // The fixture's own partfield has no boundary: it counts as at the reference.
    EXPECT_EQ(near, QList<Partfield>({m_Field, inside, water}));
}

TEST_F(TaskDataBoundariesTest, CustomerAndFarmNarrowTheSearch)
{
    Customer customer = m_Root.create_customers(true);
    customer.id().set(1, true);
    Farm farm = m_Root.create_farms(true);
    farm.id().set(1, true);
    Partfield theirs = m_Root.create_partfields(true);
    theirs.customer_id().set_target(customer);
    theirs.farm_id().set_target(farm);
    // Neither partfield has a boundary, so both pass the 1 m radius and only the links decide. A
    // default Customer or Farm sets no limit: the partfield is found although its other link is
    // set too.
    EXPECT_EQ(TTaskDataHelper::GetPartfieldsNear(m_Root, customer, Farm(), Reference, 1.0), QList<Partfield>({theirs}));
    EXPECT_EQ(TTaskDataHelper::GetPartfieldsNear(m_Root, Customer(), farm, Reference, 1.0), QList<Partfield>({theirs}));
}

TEST_F(TaskDataBoundariesTest, EveryBoundaryPolygonIsARingInThePlane)
{
    AddRing(AddPolygon(m_Field, 1), Square(50.0));
    // A ring without a usable position still takes its place in the result, empty and with type 0,
    // so that rings and types keep matching by index.
    Polygon unusable = AddPolygon(m_Field, 1);
    Linestring withoutPosition = unusable.create_linestring(true);
    withoutPosition.create_point(true).north().set(52.0, true);
    AddRing(AddPolygon(m_Field, 1), Square(5.0, LocalToGeo(TWorldPoint(100, 0), Reference)));

    // A field of 29 points with a hole of 11: two rings, never one of 40.
    Polygon holed = AddPolygon(m_Field, 1);
    std::vector<TGeographicPoint> outer;
    std::vector<TGeographicPoint> inner;
    // 28 steps of pi/14 make a full circle of radius 50 around (300, 0), and the closing point
    // makes 29. The hole takes 10 steps of pi/5 in the opposite direction and ends up with 11.
    for (int i = 0; i < 28; ++i)
        outer.push_back(LocalToGeo(TWorldPoint(float(300 + 50 * std::cos(i * M_PI / 14)),
                                               float(50 * std::sin(i * M_PI / 14))), Reference));
    for (int i = 0; i < 10; ++i)
        inner.push_back(LocalToGeo(TWorldPoint(float(300 + 10 * std::cos(-i * M_PI / 5)),
                                               float(10 * std::sin(-i * M_PI / 5))), Reference));
    AddRing(holed, outer, 1);
    AddRing(holed, inner, 2);

    std::vector<quint8> types;
    const std::vector<std::vector<TWorldPoint>> rings =
        TTaskDataHelper::GetPartfieldBoundaryRings(m_Field, Reference, &types);
    ASSERT_EQ(rings.size(), 5u);
    EXPECT_EQ(types, std::vector<quint8>({1, 0, 1, 1, 2}));
    ASSERT_EQ(rings[0].size(), 5u);
    EXPECT_NEAR(rings[0][2].x, 50.0f, 0.01f);
    EXPECT_NEAR(rings[0][2].y, -50.0f, 0.01f);
    EXPECT_TRUE(rings[1].empty());
    ASSERT_EQ(rings[2].size(), 5u);
    EXPECT_NEAR(rings[2][0].x, 100.0f, 0.01f);
    EXPECT_EQ(rings[3].size(), 29u);
    ASSERT_EQ(rings[4].size(), 11u);
    // The hole starts at angle 0, so its first point lies at 300 + 10 = 310.
    EXPECT_NEAR(rings[4][0].x, 310.0f, 0.05f);
    EXPECT_EQ(TTaskDataHelper::GetPartfieldBoundaryRings(m_Field, Reference), rings) << "types are optional";
}

TEST_F(TaskDataBoundariesTest, RemovingLinestringsOfATypeLeavesTheOthers)
{
    Polygon polygon = AddPolygon(m_Field, 1);
    AddRing(polygon, Square(5.0), 1);
    AddRing(polygon, Square(2.0), 2);
    AddRing(polygon, Square(1.0), 1);
    // The types stand as 1, 2, 1, so the linestring between two removed ones has to survive.
    TTaskDataHelper::RemoveLinestringsOfType(polygon, 1);
    ASSERT_EQ(polygon.num_linestring(), 1);
    EXPECT_EQ(polygon.get_linestring(0).type().get(), 2);
}

// PFD1 is near but belongs to the task through E, PFD2 is the neighbour with an exterior and a
// hole, and PFD3 lies a whole degree north, about 111 km and far beyond the 15000 m searched.
const char Neighbours[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PFD A="PFD1" C="Own" D="0"><PLN A="1"><LSG A="1"><PNT A="2" C="52.0001" D="5.0001"/></LSG></PLN></PFD>
  <PFD A="PFD2" C="Next" D="0">
    <PLN A="1"><LSG A="1"><PNT A="2" C="52.001" D="5.0"/><PNT A="2" C="52.002" D="5.0"/></LSG>
      <LSG A="2"><PNT A="2" C="52.0015" D="5.0"/></LSG></PLN>
  </PFD>
  <PFD A="PFD3" C="Far" D="0"><PLN A="1"><LSG A="1"><PNT A="2" C="53.0" D="5.0"/></LSG></PLN></PFD>
  <TSK A="TSK1" B="Spraying" E="PFD1" G="1"/>
</ISO11783_TaskData>
)";

TEST(TaskDataNeighbourBoundariesTest, TheOtherNearPartfieldsOfTheSelectedTasksTaskDataGiveRings)
{
    EXPECT_TRUE(TTaskDataHelper::GetRelatedFieldBoundaries(nullptr, Reference, 15000.0).empty());

    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    // Set before the manager starts and unset only after it has ended, so the value does not
    // change while the manager runs.
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    const QString file = drive.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, Neighbours));
    TISO_Manager manager;
    manager.start();
    // start() returns before the manager is ready, so the task data may only be handed over once
    // GetIsoManager gives an object.
    ASSERT_TRUE(TestSupport::WaitUntil([&manager] { return manager.GetIsoManager() != nullptr; }));
    ASSERT_TRUE(manager.CreateTaskData(file));

    // Without a selected task there are no neighbours.
    EXPECT_TRUE(TTaskDataHelper::GetRelatedFieldBoundaries(&manager, Reference, 15000.0).empty());
    Task_data root;
    ASSERT_TRUE(manager.GetTaskData(root));
    manager.SelectTask(root.get_tasks(0));
    const std::vector<std::vector<TWorldPoint>> rings =
        TTaskDataHelper::GetRelatedFieldBoundaries(&manager, Reference, 15000.0);
    // The neighbour's exterior and its hole stay two outlines.
    ASSERT_EQ(rings.size(), 2u);
    // The two points of the file come back as two: reading adds no closing point.
    ASSERT_EQ(rings[0].size(), 2u);
    EXPECT_NEAR(rings[0][1].y, GeoToLocal(TGeographicPoint(52.002, 5.0, 30.0), Reference).y, 0.01f);
    EXPECT_EQ(rings[1].size(), 1u);

    // Stop asks the manager to end and wait blocks until it has, which must happen before the
    // manager and its folder go out of scope.
    manager.Stop();
    manager.wait();
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

} // namespace
