/*
 * Checks how per-point job data becomes protobuf messages, and which parts of a point are written
 * at all. ComputeChanges compares a point with its predecessor and fills an SPpdChangeSet, from
 * which FillPoint then writes the message; FillInitialSetup and the code mappings need no
 * predecessor. The tests start from the fixed point and set-up of PpdTestFile, alter a field or
 * two and compare the result with a message in protobuf text form. The expected numbers therefore
 * depend on the values in those two builders.
 */
#include "PerPointDataMapping.h"
#include "PpdTestFile.h"
#include "SPpdChangeSet.h"

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace per_point_data_mapping_test {

using PpdTestFile::MakePoint;
using PpdTestFile::MakeSetup;

namespace {

// Fields missing from the text stay unset in the message, which lets a test demand that a field
// was not written. A text that does not parse is reported together with its content, but the test
// goes on with whatever was read.
PbfJobPpd ParsePoint(const std::string &text)
{
    PbfJobPpd point;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &point)) << text;
    return point;
}

// The differencer tells an unset field from one set to its default where the field tracks
// presence, and compares repeated fields in order. Field by field it lists what differs, which is
// easier to read than two dumps.
void ExpectMessage(const google::protobuf::Message &actual, const google::protobuf::Message &expected)
{
    std::string difference;
    google::protobuf::util::MessageDifferencer differencer;
    // Has to be set before Compare, which fills the string.
    differencer.ReportDifferencesToString(&difference);
    EXPECT_TRUE(differencer.Compare(expected, actual)) << difference << "actual: " << actual.ShortDebugString();
}

// The message a point becomes after previous, or nothing when it is not written.
bool Encode(PbfJobPpd &message, SPpdChangeSet &changes, bool complete, const SJobPerPointData &current,
            const SJobPerPointData &previous)
{
    // The order matters: FillPoint relies on the flags that ComputeChanges has just set. When the
    // change set says nothing is to be written, the message stays as the caller passed it.
    ComputeChanges(changes, complete, current, previous);
    if (changes.write) {
        EXPECT_TRUE(FillPoint(&message, current, changes));
    }
    return changes.write;
}

// MakePoint() one second after MakePoint(): 36001000 ms since midnight.
const char *const Time = "time { mds: 36001000 } ";

} // namespace

// A complete record contains every group, whatever the predecessor looks like. The sensor values
// are listed without attribute ids and is_data_sparse is false, so a value is known by its
// position. The day number follows from the date: 2000-01-01 is 2451545 and 2026-05-04 comes 9620
// days later, which makes 2461165.
TEST(PerPointDataMappingTest, FirstPointOfAPeriodIsComplete)
{
    const SJobPerPointData point = MakePoint();
    SPpdChangeSet changes;
    PbfJobPpd message;
    // The point serves as its own predecessor, so a comparison would find no change. Only the
    // complete flag can cause this record.
    ASSERT_TRUE(Encode(message, changes, true, point, point));
    ExpectMessage(message,
                  ParsePoint("gps_data { implement_latitude_degrees: 52.0999 implement_longitude_degrees: 9.1999"
                             "  implement_heading_degrees: 90.5 vehicle_steerpoint_latitude_degrees: 52.1"
                             "  vehicle_steerpoint_longitude_degrees: 9.2 vehicle_geoid_altitude_meters: 80.5"
                             "  vehicle_heading_degrees: 91 speed_meters_per_second: 2.5"
                             "  distance_since_last_point_meters: 0 gps_hrms_meters: 0.03 }"
                             "date { jd: 2461165 } time { mds: 36000000 }"
                             "console_data { is_master_switch_on: true }"
                             "target_application_rate { tank_id: 0 rate: 150 }"
                             "target_application_rate { tank_id: 1 rate: 20 }"
                             "actual_application_rate { tank_id: 0 rate: 149.5 }"
                             "actual_application_rate { tank_id: 1 rate: 19 }"
                             "boom_status { boom_id: 0 section_mask { section_range: 0 section_range_mask: 15 }"
                             "  section_mask { section_range: 1 section_range_mask: 1 } }"
                             "boom_status { boom_id: 1 section_mask { section_range: 0 section_range_mask: 4294967295 }"
                             "  section_mask { section_range: 1 section_range_mask: 0 } }"
                             "sensor_data { type: PBF_ST_BELVOR_NITROVA is_online: true is_data_sparse: false"
                             "  data { value: 1.5 } data { value: 2.5 } data { value: 3.5 } }"));

    // Without a sensor the complete record still says so.
    SJobPerPointData bare;
    // A fresh message, as the first still holds the groups of the full point. The change set is
    // reused on purpose and must shrink to the empty point.
    PbfJobPpd bareMessage;
    ASSERT_TRUE(Encode(bareMessage, changes, true, bare, point));
    EXPECT_EQ(bareMessage.sensor_data().ShortDebugString(),
              "type: PBF_ST_BELVOR_NITROVA is_online: false is_data_sparse: false");
    EXPECT_EQ(bareMessage.date().jd(), 0);
    EXPECT_EQ(bareMessage.boom_status_size(), 0);
}

// Each row applies one change and names the whole message it may cause, so an extra field fails as
// well as a missing one. The passing of time alone writes nothing, but a point written for another
// reason carries its time too. Entries of a list are written singly while their number stays the
// same; when the number changes, the list is written in full.
TEST(PerPointDataMappingTest, LaterPointsCarryOnlyWhatChanged)
{
    struct Case {
        const char *name;
        // Receives both points, so a row can also alter the predecessor or give both the same new
        // value.
        std::function<void(SJobPerPointData &previous, SJobPerPointData &current)> change;
        // Empty: the point is not written.
        std::string expected;
    };
    // Boom masks have two levels. A changed word is written alone with its index, as boom 1, range
    // 1. A boom that gains a word is written with all its words, and an added boom brings every
    // boom into the record, the unchanged ones included.
    const Case cases[] = {
        {"identical", [](SJobPerPointData &previous, SJobPerPointData &current) { current.time = previous.time; }, ""},
        {"time only", [](SJobPerPointData &, SJobPerPointData &) {}, ""},
        {"master switch", [](SJobPerPointData &, SJobPerPointData &current) { current.masterSwitchStatus = false; },
         "console_data { is_master_switch_on: false }"},
        {"date", [](SJobPerPointData &, SJobPerPointData &current) { current.date = current.date.addDays(1); },
         "date { jd: 2461166 }"},
        {"steer-point latitude", [](SJobPerPointData &, SJobPerPointData &c) { c.vehicleSteerPointLatitude = 1; },
         "gps_data { vehicle_steerpoint_latitude_degrees: 1 }"},
        {"steer-point longitude", [](SJobPerPointData &, SJobPerPointData &c) { c.vehicleSteerPointLongitude = 2; },
         "gps_data { vehicle_steerpoint_longitude_degrees: 2 }"},
        {"altitude", [](SJobPerPointData &, SJobPerPointData &c) { c.vehicleSteerPointAltitude = 3; },
         "gps_data { vehicle_geoid_altitude_meters: 3 }"},
        {"vehicle heading", [](SJobPerPointData &, SJobPerPointData &c) { c.vehicleHeading = 4; },
         "gps_data { vehicle_heading_degrees: 4 }"},
        {"implement latitude", [](SJobPerPointData &, SJobPerPointData &c) { c.implementMidPointLatitude = 5; },
         "gps_data { implement_latitude_degrees: 5 }"},
        {"implement longitude", [](SJobPerPointData &, SJobPerPointData &c) { c.implementMidPointLongitude = 6; },
         "gps_data { implement_longitude_degrees: 6 }"},
        {"implement heading", [](SJobPerPointData &, SJobPerPointData &c) { c.implementHeading = 7; },
         "gps_data { implement_heading_degrees: 7 }"},
        {"speed", [](SJobPerPointData &, SJobPerPointData &c) { c.speed = 8; },
         "gps_data { speed_meters_per_second: 8 }"},
        {"distance", [](SJobPerPointData &, SJobPerPointData &c) { c.distance = 9; },
         "gps_data { distance_since_last_point_meters: 9 }"},
        {"accuracy", [](SJobPerPointData &, SJobPerPointData &c) { c.gpsHrms = -1; },
         "gps_data { gps_hrms_meters: -1 }"},
        {"one actual rate", [](SJobPerPointData &, SJobPerPointData &c) { c.tankActualRates[1] = 21; },
         "actual_application_rate { tank_id: 1 rate: 21 }"},
        {"tank added", [](SJobPerPointData &, SJobPerPointData &c) { c.tankTargetRates.append(5); },
         "target_application_rate { tank_id: 0 rate: 150 } target_application_rate { tank_id: 1 rate: 20 }"
         "target_application_rate { tank_id: 2 rate: 5 }"},
        {"one boom word", [](SJobPerPointData &, SJobPerPointData &c) { c.boomMasks[1][1] = 0x80000000u; },
         "boom_status { boom_id: 1 section_mask { section_range: 1 section_range_mask: 2147483648 } }"},
        {"boom grows a word", [](SJobPerPointData &, SJobPerPointData &c) { c.boomMasks[0].append(0); },
         "boom_status { boom_id: 0 section_mask { section_range: 0 section_range_mask: 15 }"
         "  section_mask { section_range: 1 section_range_mask: 1 } section_mask { section_range: 2 section_range_mask: 0 } }"},
        {"boom added", [](SJobPerPointData &, SJobPerPointData &c) { c.boomMasks.append(QVector<quint32>{7}); },
         "boom_status { boom_id: 0 section_mask { section_range: 0 section_range_mask: 15 }"
         "  section_mask { section_range: 1 section_range_mask: 1 } }"
         "boom_status { boom_id: 1 section_mask { section_range: 0 section_range_mask: 4294967295 }"
         "  section_mask { section_range: 1 section_range_mask: 0 } }"
         "boom_status { boom_id: 2 section_mask { section_range: 0 section_range_mask: 7 } }"},
        {"one sensor value", [](SJobPerPointData &, SJobPerPointData &c) { c.sensorData.values[2] = 4; },
         "sensor_data { type: PBF_ST_BELVOR_NITROVA is_online: true data { attribute_id: 2 value: 4 } }"},
        {"sensor goes offline",
         [](SJobPerPointData &, SJobPerPointData &c) {
             // Going offline is a change by itself. The record then holds the type and the two
             // status fields, without values.
             c.sensorData.online = false;
             c.sensorData.values.clear();
         },
         "sensor_data { type: PBF_ST_BELVOR_NITROVA is_online: false is_data_sparse: false }"},
        {"sensor back online", [](SJobPerPointData &p, SJobPerPointData &) { p.sensorData.online = false; },
         "sensor_data { type: PBF_ST_BELVOR_NITROVA is_online: true data { attribute_id: 0 value: 1.5 }"
         "  data { attribute_id: 1 value: 2.5 } data { attribute_id: 2 value: 3.5 } }"},
        {"offline values do not count",
         [](SJobPerPointData &p, SJobPerPointData &c) {
             // Both points are offline, so the changed value is not looked at. If it were, a
             // silent sensor with leftover numbers would keep causing records.
             p.sensorData.online = c.sensorData.online = false;
             c.sensorData.values[0] = 9;
         },
         ""},
        {"Yara sensor gains a value",
         [](SJobPerPointData &p, SJobPerPointData &c) {
             // The type is set on both points, which leaves the added value as the sole
             // difference. With four values against three, single changes no longer describe the
             // list, so all four are written by position and is_data_sparse is false.
             p.sensorData.type = c.sensorData.type = 1;
             c.sensorData.values.append(5);
         },
         "sensor_data { type: PBF_ST_YARA_N_SENSOR is_online: true is_data_sparse: false"
         "  data { value: 1.5 } data { value: 2.5 } data { value: 3.5 } data { value: 5 } }"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SJobPerPointData previous = MakePoint();
        SJobPerPointData current = previous;
        current.time = previous.time.addSecs(1);
        // Runs after the second was added, so the row "identical" can set the time back to that of
        // the predecessor.
        c.change(previous, current);
        SPpdChangeSet changes;
        PbfJobPpd message;
        const bool written = Encode(message, changes, false, current, previous);
        // An empty expectation means that the point must not be written, not that its message is
        // empty.
        EXPECT_EQ(written, !c.expected.empty());
        if (written) {
            const bool timeOnly = current.time == previous.time;
            // The builder's 10:00:00 is 36000000 ms after midnight and the added second makes
            // 36001000. The rows leave this out and state only their own change.
            ExpectMessage(message, ParsePoint((timeOnly ? std::string() : std::string(Time)) + c.expected));
        }
    }
}

// NaN is unequal even to itself, so a rate of NaN counts as changed at each point although nothing
// happened. Only that tank's entry is written: the other target rate and the actual rates compare
// equal and stay out.
TEST(PerPointDataMappingTest, NaNIsWrittenAtEveryPoint)
{
    SJobPerPointData previous = MakePoint();
    previous.tankTargetRates[0] = std::nanf("");
    // Kept across the loop so that flags left from one epoch would show in the next.
    SPpdChangeSet changes;
    for (int epoch = 1; epoch <= 3; ++epoch) {
        SCOPED_TRACE(epoch);
        SJobPerPointData current = previous;
        current.time = previous.time.addSecs(1);
        PbfJobPpd message;
        ASSERT_TRUE(Encode(message, changes, false, current, previous));
        // Ends the test if the entry is absent, since reading entry 0 of an empty repeated field
        // is not allowed.
        ASSERT_EQ(message.target_application_rate_size(), 1);
        EXPECT_EQ(message.target_application_rate(0).tank_id(), 0u);
        EXPECT_TRUE(std::isnan(message.target_application_rate(0).rate()));
        EXPECT_EQ(message.actual_application_rate_size(), 0);
        // The next epoch compares with the point just written, NaN included. This shows that
        // writing it once does not settle the matter.
        previous = current;
    }
}

// The flag lists take their size from the current point, not from the predecessor. Going from two
// booms to one leaves one entry, and one word gives it one flag.
TEST(PerPointDataMappingTest, ChangeSetFollowsTheCurrentCounts)
{
    SJobPerPointData previous = MakePoint();
    SJobPerPointData current = previous;
    current.boomMasks = {{1u}};
    // Two target rates become none. With no current entry there is nothing to flag, so the list is
    // empty and any stays false: the removal itself is not marked here.
    current.tankTargetRates.clear();
    SPpdChangeSet changes;
    ComputeChanges(changes, false, current, previous);
    // Must stop the test on failure, because the next check indexes the list.
    ASSERT_EQ(changes.booms.size(), 1);
    EXPECT_EQ(changes.booms[0].flags, QVector<bool>{true});
    EXPECT_TRUE(changes.boomsChanged);
    EXPECT_TRUE(changes.targetRates.flags.isEmpty());
    EXPECT_FALSE(changes.targetRates.any);

    // The next point, alike in all but the time, clears every flag again.
    SJobPerPointData next = current;
    // The same change set is filled a second time. ComputeChanges has to reset flags from the
    // earlier call, or the next point would be written for changes that are already in the file.
    next.time = current.time.addMSecs(100);
    ComputeChanges(changes, false, next, current);
    EXPECT_FALSE(changes.write);
    EXPECT_FALSE(changes.boomsChanged);
    // The entry remains, as the point still has one boom with one word; just its flag is cleared.
    EXPECT_EQ(changes.booms[0].flags, QVector<bool>{false});
    EXPECT_FALSE(changes.sensor);
}

// The set-up has no predecessor and no change set, so nothing is left out. The numeric codes of
// the builder appear as enumeration names: product unit 30 as litres per hectare, 126 as kiloseeds
// per hectare. The time 09:59:58.250 becomes 35998250 ms.
TEST(PerPointDataMappingTest, SetupIsWrittenInFull)
{
    PbfJobPpdInitialSetup message;
    ASSERT_TRUE(FillInitialSetup(&message, MakeSetup()));
    PbfJobPpdInitialSetup expected;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        "date { jd: 2461165 } time { mds: 35998250 } job_notes: 'North field'"
        "product { type: PBF_PT_LIQUID name: 'Urea solution' units: PBF_UNIT_LITERS_PER_HECTARE }"
        "product { type: PBF_PT_GRANULAR name: 'Seed' units: PBF_UNIT_KILOSEEDS_PER_HECTARE }"
        "implement { type: PBF_IF_SPREADER width: 24 boom { section_width: 3 section_width: 3 }"
        "  boom { section_width: 6 } tank { boom_id: 0 product_id: 0 } tank { boom_id: 1 product_id: 1 } }"
        "sensor_setup { type: PBF_ST_BELVOR_NITROVA"
        "  data_item_setup { units: PBF_UNIT_KILOGRAMS_NITROGEN_PER_HECTARE name: 'N uptake' }"
        "  data_item_setup { units: PBF_UNIT_NO_UNIT name: 'Biomass' }"
        "  data_item_setup { units: PBF_UNIT_CELSIUS name: 'Canopy temperature' } }",
        &expected));
    ExpectMessage(message, expected);

    // An empty set-up still states every field, so a reader never meets an absent one.
    PbfJobPpdInitialSetup empty;
    // Lists without entries add nothing, hence no product, boom or tank below, while the implement
    // and the sensor set-up are still present. Codes left at their defaults come out as sprayer
    // and Belvor Nitrova.
    FillInitialSetup(&empty, SJobPerPointDataInitialSetup());
    ExpectMessage(empty, [] {
        PbfJobPpdInitialSetup m;
        google::protobuf::TextFormat::ParseFromString(
            "date { jd: 0 } time { mds: 0 } job_notes: '' implement { type: PBF_IF_SPRAYER width: 0 }"
            "sensor_setup { type: PBF_ST_BELVOR_NITROVA }",
            &m);
        return m;
    }());
}

// The umlauts, the dash and the Chinese characters take several bytes each in UTF-8. A conversion
// by way of Latin-1 would lose the Chinese ones, so plain ASCII text could not reveal such a
// mistake.
TEST(PerPointDataMappingTest, TextsAreStoredAsUtf8)
{
    SJobPerPointDataInitialSetup setup = MakeSetup();
    setup.jobNotes = QString::fromUtf8("Düngung nach Regen – 施肥");
    setup.products[0].name = QString::fromUtf8("Kalkammonsalpeter Ø");
    PbfJobPpdInitialSetup message;
    FillInitialSetup(&message, setup);
    // Compares raw bytes, so this source file has to be stored as UTF-8 as well.
    EXPECT_EQ(message.job_notes(), "Düngung nach Regen – 施肥");
    EXPECT_EQ(message.product(0).name(), "Kalkammonsalpeter Ø");
    // fromStdString decodes UTF-8, which closes the round trip for a reader that uses Qt.
    EXPECT_EQ(QString::fromStdString(message.job_notes()), setup.jobNotes);
}

// One code goes through four independent mappings, so a row does not describe one real
// configuration. Code 1, for instance, is a liquid product, a spreader and a Yara sensor, but no
// known unit.
TEST(PerPointDataMappingTest, EveryCodeMapsOntoTheFileEnumerations)
{
    struct Case {
        int code;
        // Plain int, so that values of four different enumerations fit into one table.
        int units, product, function, sensor;
    };
    // Codes without an entry of their own fall back to no unit, granular, sprayer and Belvor
    // Nitrova. The function codes have a gap: 5 falls back to sprayer, while 6 is again a known
    // code for "other". Negative numbers and both ends of the int range must take the same
    // fallback, so a mapping must not use the code as an unchecked index.
    const Case cases[] = {
        {0, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {1, PBF_UNIT_NO_UNIT, PBF_PT_LIQUID, PBF_IF_SPREADER, PBF_ST_YARA_N_SENSOR},
        {2, PBF_UNIT_NO_UNIT, PBF_PT_NH3, PBF_IF_OTHER, PBF_ST_BELVOR_NITROVA},
        {3, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_PLANTER, PBF_ST_BELVOR_NITROVA},
        {4, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SEEDER, PBF_ST_BELVOR_NITROVA},
        {5, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {6, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_OTHER, PBF_ST_BELVOR_NITROVA},
        {7, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {30, PBF_UNIT_LITERS_PER_HECTARE, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {44, PBF_UNIT_CUBIC_METERS_PER_HECTARE, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {99, PBF_UNIT_KILOGRAMS_PER_HECTARE, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {104, PBF_UNIT_KILOGRAMS_NITROGEN_PER_HECTARE, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {126, PBF_UNIT_KILOSEEDS_PER_HECTARE, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {135, PBF_UNIT_CELSIUS, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {-1, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {INT_MIN, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
        {INT_MAX, PBF_UNIT_NO_UNIT, PBF_PT_GRANULAR, PBF_IF_SPRAYER, PBF_ST_BELVOR_NITROVA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ToPbfUnitsType(c.code), c.units);
        EXPECT_EQ(ToPbfProductType(c.code), c.product);
        EXPECT_EQ(ToPbfImplementFunction(c.code), c.function);
        EXPECT_EQ(ToPbfSensorType(c.code), c.sensor);
    }
}

// Times count milliseconds: 01:02:03.004 is 3600000 + 120000 + 3000 + 4 = 3723004, and the last
// one of a day is 86399999. A null time gives 0, which a reader can't tell from midnight. A null
// date gives 0 too, whereas Qt's own day number for an invalid date is a huge negative value.
TEST(PerPointDataMappingTest, TimesAndDaysAsTheFileCountsThem)
{
    EXPECT_EQ(MsecsSinceMidnight(QTime(23, 59, 59, 999)), 86399999);
    EXPECT_EQ(MsecsSinceMidnight(QTime(1, 2, 3, 4)), 3723004);
    EXPECT_EQ(MsecsSinceMidnight(QTime()), 0);
    EXPECT_EQ(JulianDay(QDate(2000, 1, 1)), 2451545);
    EXPECT_EQ(JulianDay(QDate()), 0);
}

} // namespace per_point_data_mapping_test
