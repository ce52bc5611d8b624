/*
 * Builds small tasks in memory and checks what can be read back from them: coordinates, zone
 * rates, bounds, images and units. Prescriptions reach Treatment_helper by two routes: through the
 * elements of a Task, written as text attributes, or through set_prescription, which ties a ready
 * Geo_prescription to a task. Either way the prescription has to be in place before the helper is
 * constructed. The unit test changes DDI_unit's locale, which is static state shared by the whole
 * process.
 */
#include "Task.h"
#include "Treatment_helper.h"
#include "Treatment_zone.h"

#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TC::Task_data::Elements::Client;
using TC::Task_data::Elements::Enhanced::Geo_prescription;
using TC::Task_data::Elements::Enhanced::Treatment_helper;

namespace {

// A zone of the task with one rate of product 1 and a square outline of 0.01 degrees
// from (east, north); the text of the first vertex's coordinates as given.
void AddZone(Task &task, int code, int rate, double east, double north, const QString &firstNorth,
             const QString &firstEast)
{
    Treatment_zone zone = task.create_treatment_zones(true);
    zone.code().set(quint8(code), true);
    Process_data_variable variable = zone.create_process_data_variable(true);
    variable.set_attribute(QStringLiteral("A"), QStringLiteral("0006"));
    variable.set_attribute(QStringLiteral("B"), QString::number(rate));
    variable.set_attribute(QStringLiteral("C"), QStringLiteral("PDT1"));
    Linestring ring = zone.create_polygon(true).create_linestring(true);
    // Each pair is north first, then east, the order of attributes C and D. The ring is left open,
    // without a repeat of the first vertex: from 8.0 east, 52.0 north the corners are 52/8,
    // 52.01/8, 52.01/8.01 and 52/8.01.
    const double corners[][2] = {{north, east}, {north + 0.01, east}, {north + 0.01, east + 0.01}, {north, east + 0.01}};
    for (const auto &corner : corners) {
        Point point = ring.create_point(true);
        point.set_attribute(QStringLiteral("C"), QString::number(corner[0], 'g', 15));
        point.set_attribute(QStringLiteral("D"), QString::number(corner[1], 'g', 15));
    }
    // A null string keeps the coordinate written above; other text replaces it in the first vertex
    // only, so one bad vertex sits among three good ones.
    if (!firstNorth.isNull())
        ring.get_point(0).set_attribute(QStringLiteral("C"), firstNorth);
    if (!firstEast.isNull())
        ring.get_point(0).set_attribute(QStringLiteral("D"), firstEast);
}

TEST(TreatmentHelperTest, ACoordinateReadsOnlyAsAFinitePlaceOnTheEarth)
{
    // 1e308 is a finite double and fails by the range alone, while 1e400 is too large for a double
    // at all. 90 and -90 are the last values still taken.
    const struct
    {
        const char *text;
        bool readable;
    } cases[] = {
        {"52.25", true}, {"-90", true}, {"90", true}, {"90.0001", false}, {"nan", false}, {"inf", false},
        {"-inf", false}, {"1e308", false}, {"1e400", false}, {"", false}, {"north", false},
    };
    for (const auto &c : cases) {
        Point point(Element(Point::Kind, QString()));
        point.set_attribute(QStringLiteral("C"), QString::fromLatin1(c.text));
        // The same text goes into both attributes. 90.0001 would do as an east value, so that case
        // shows that one unreadable coordinate is enough to damage the position.
        point.set_attribute(QStringLiteral("D"), QString::fromLatin1(c.text));
        double value = -1.0;
        EXPECT_EQ(point.north().get(value), c.readable) << c.text;
        EXPECT_EQ(point.position_damaged(), !c.readable) << c.text;
    }
    // East runs to 180, and a point without coordinates is not damaged, only unplaced.
    Point point(Element(Point::Kind, QString()));
    // -179.5 is outside the range of a north but inside that of an east.
    point.set_attribute(QStringLiteral("D"), QStringLiteral("-179.5"));
    EXPECT_TRUE(point.east().valid());
    EXPECT_FALSE(point.position_damaged());
    // Other decimals keep their range, but never take "nan" or "inf".
    Grid grid(Element(Grid::Kind, QString()));
    grid.set_attribute(QStringLiteral("C"), QStringLiteral("1e300"));
    grid.set_attribute(QStringLiteral("D"), QStringLiteral("nan"));
    EXPECT_TRUE(grid.cell_north_size().valid());
    EXPECT_FALSE(grid.cell_east_size().valid());
}

// A zone with a vertex off the earth is left out, with a warning; the others are kept
// and bound the prescription.
TEST(TreatmentHelperTest, AZoneWithAVertexOffTheEarthIsRefused)
{
    const struct
    {
        const char *name;
        QString north;
        QString east;
    } cases[] = {
        {"nan north", QStringLiteral("nan"), QString()},
        {"infinite east", QString(), QStringLiteral("inf")},
        {"huge east", QString(), QStringLiteral("1e308")},
        {"north past the pole", QStringLiteral("91"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Task_data taskData(QStringLiteral("Farm Office"));
        Product product = taskData.create_products(true);
        // The id has to be the one AddZone writes into attribute C of its rates.
        product.set_attribute(QStringLiteral("A"), QStringLiteral("PDT1"));
        Task task = taskData.create_tasks(true);
        AddZone(task, 1, 100, 8.0, 52.0, QString(), QString());
        // The second zone lies apart from the first, from 8.1 to 8.11 east. Were it kept, the
        // right bound would no longer be 8.01.
        AddZone(task, 2, 200, 8.1, 52.0, c.north, c.east);

        // The log must stand before the helper, whose constructor gives the warning. The number in
        // that warning is the zone's place counted from 0, not its code, which is 2.
        TestSupport::WarningLog warnings;
        Treatment_helper helper(task);
        EXPECT_EQ(warnings.Warnings().filter(QStringLiteral("treatment zone 1 of task")).size(), 1);
        const QRectF bounds = helper.get_bounding();
        EXPECT_NEAR(bounds.left(), 8.0, 1e-9);
        EXPECT_NEAR(bounds.right(), 8.01, 1e-9);
        // QRectF calls the larger y its bottom, so here bottom is the northern edge.
        EXPECT_NEAR(bounds.bottom(), 52.01, 1e-9);
        EXPECT_EQ(helper.treatment_from_point(QPointF(8.005, 52.005), 0, false), 100);
        // This is the middle of the refused zone: 0 comes back, not its rate of 200.
        EXPECT_EQ(helper.treatment_from_point(QPointF(8.105, 52.005), 0, false), 0);
        EXPECT_FALSE(helper.get_as_image(QRectF(), 0, Qt::red, 16, 16, 1.0, -1.0).isNull());
    }
}

// The rates of the image's colour scale may span the whole int range: the highest rate
// is drawn opaque, the lowest transparent.
TEST(TreatmentHelperTest, RatesAtTheEndsOfTheIntRangeSpanTheColourScale)
{
    Geo_prescription prescription;
    // The span from lowest to highest is 4294967295, about twice what an int can hold, so a scale
    // that subtracts the two as ints would overflow.
    prescription.products = {{6, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (int side = 0; side < 2; ++side) {
        // The full name is needed: Treatment_zone alone means the Client element used in AddZone.
        TC::Task_data::Elements::Enhanced::Treatment_zone zone;
        // The squares lie side by side, x from 0 to 1 and from 1 to 2. With 20 pixels for the
        // width of 2, column 2 falls in the first and column 17 in the second.
        zone.outline = QPolygonF(QRectF(side, 0.0, 1.0, 1.0));
        zone.values = {side == 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max()};
        prescription.zones.append(zone);
    }
    prescription.default_values = {0};
    const Task task(QStringLiteral("Extremes"));
    Treatment_helper::set_prescription(task, prescription);
    Treatment_helper helper(task);
    const QImage image = helper.get_as_image(QRectF(), 0, Qt::red, 20, 10, 1.0, -1.0);
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixelColor(2, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(17, 5).alpha(), 255);

    // An outline given with a coordinate that is no number draws nothing.
    prescription.zones[0].outline[1] = QPointF(std::numeric_limits<double>::quiet_NaN(), 0.5);
    // Both outlines are now spoiled, one by NaN and one by infinity, so no zone is left to draw.
    prescription.zones[1].outline[2] = QPointF(std::numeric_limits<double>::infinity(), 0.5);
    Treatment_helper::set_prescription(task, prescription);
    EXPECT_TRUE(Treatment_helper(task).get_as_image(QRectF(), 0, Qt::red, 20, 10, 1.0, -1.0).isNull());
}

// A logged value in the unit the console shows, after the data dictionary's title: totals,
// contents and lengths in the console's unit systems, times in hours, rates metric, states
// without a unit.
TEST(TreatmentHelperTest, ALoggedValueShowsInTheConsolesUnitUnderItsTitle)
{
    using TC::Task_data::Elements::Enhanced::DDI_unit;
    Iso::Locale us;
    us.DistanceUnits = 1;
    us.AreaUnits = 1;
    us.VolumeUnits = 2;
    us.MassUnits = 2;
    Iso::Locale imperial = us;
    imperial.VolumeUnits = 1;
    const Iso::Locale metric;
    const struct
    {
        int ddi;
        // The value as logged, before conversion. 20400 square metres become 2.04 hectares; 15000
        // cubic millimetres per square metre are 0.015 litres, which times 10000 gives 150 litres
        // per hectare.
        double iso;
        const Iso::Locale *locale;
        double shown;
        // The number of the unit that goes with the shown value, 0 for none, as for 0xBEEF, whose
        // value 3 comes back unchanged.
        int unitType;
        const char *title;
    } cases[] = {
        {0x74, 20400, &metric, 2.04, 8, "Total Area"},
        {0x74, 40468.564224, &us, 10.0, 9, "Total Area"},
        {0x50, 378.5411784, &metric, 378.5411784, 20, "Total Volume"},
        {0x50, 378.5411784, &us, 100.0, 21, "Total Volume"},
        {0x50, 45.4609, &imperial, 10.0, 22, "Total Volume"},
        {0x51, 453.59237, &us, 1000.0, 59, "Total Mass"},
        {0x77, 5400, &metric, 1.5, 131, "Effective Total Time"},
        {0x78, 5400, &us, 1.5, 131, "Ineffective Total Time"},
        {0x75, 2500000, &metric, 2.5, 2, "Effective Total Distance"},
        {0x75, 1609344, &us, 1.0, 6, "Effective Total Distance"},
        {0x43, 2250, &metric, 2.25, 1, "Actual Working Width"},
        {0x43, 3048, &us, 10.0, 5, "Actual Working Width"},
        {0x48, 1500, &metric, 1.5, 20, "Actual Volume Content"},
        // Rates stay in the units the rate controller works in.
        {0x01, 15000, &us, 150.0, 30, "Setpoint Volume Per Area Application Rate"},
        {0x02, 15000, &metric, 150.0, 30, "Actual Volume Per Area Application Rate"},
        {0x07, 20000, &metric, 200.0, 99, "Actual Mass Per Area Application Rate"},
        {0x0C, 8, &metric, 80000.0, 125, "Actual Count Per Area Application Rate"},
        {0xA1, 5, &metric, 5.0, 0, "Actual Condensed Work State (1-16)"},
        {0xA2, 5, &metric, 5.0, 0, "Actual Condensed Work State (17-32)"},
        {0x122, 5, &metric, 5.0, 0, "Setpoint Condensed Work State (1-16)"},
        {0x52, 7, &metric, 7.0, 0, "Total Count"},
        {0x5A, 7, &metric, 7.0, 56, "Yield Total Mass"},
        {0x8D, 1, &metric, 1.0, 0, "Actual Work State"},
        {0xBEEF, 3, &metric, 3.0, 0, ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.ddi);
        SCOPED_TRACE(test.locale == &us ? "US" : test.locale == &imperial ? "imperial" : "metric");
        // The locale is static and has to be set before the unit is built and asked.
        DDI_unit::set_locale(*test.locale);
        const DDI_unit unit(test.ddi);
        EXPECT_NEAR(unit.convert_val_from_iso(test.iso), test.shown, 1e-9 * std::abs(test.shown) + 1e-12);
        EXPECT_EQ(unit.unit_type(), test.unitType);
        EXPECT_EQ(DDI_list().get_title(quint16(test.ddi)), QLatin1String(test.title));
    }
    // Puts the default locale back for tests that run later in the process. The loop uses only
    // EXPECT, so a failed case doesn't skip this line.
    DDI_unit::set_locale(metric);
}

} // namespace

