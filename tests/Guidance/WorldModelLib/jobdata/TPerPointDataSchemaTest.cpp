/*
 * Checks the protobuf messages of the per-point job data against fixed wire bytes. MakeElement
 * fills one file element through the generated setters, and ElementBytes holds the same element as
 * hex text. The first test compares the two in both directions, while the others feed short
 * hand-written byte strings to single messages. Bytes and Hex translate between hex text and raw
 * bytes, so a mismatch is reported as readable hex. Changing a field number, type or default in
 * the schema shows up here as changed bytes or a changed getter.
 */
#include "TPerPointDataJob.pb.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace {

// Spaces in the text are layout only, which lets ElementBytes indent nested messages. The result
// carries its own length, so the many zero bytes in the data do not end it early.
std::string Bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', "")).toStdString();
}

// Gives one canonical spelling, upper case with single spaces, so two byte strings can be compared
// whatever layout their source text had.
std::string Hex(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toHex(' ').toUpper().toStdString();
}

// One element as the writer lays it out: format version, a set-up, a complete first
// point (an explicit false is_data_sparse) and a second point of changes (sparse by
// default), then the software version.
PbfJobPpdFileElement MakeElement()
{
    PbfJobPpdFileElement element;
    element.set_version(2);

    PbfJobPpdInitialSetup *setup = element.mutable_initial_setup();
    setup->mutable_date()->set_jd(2451545);
    setup->mutable_time()->set_mds(1000);
    setup->set_job_notes("n");
    PbfProductAttr *product = setup->add_product();
    product->set_type(PBF_PT_LIQUID);
    product->set_name("p");
    product->set_units(PBF_UNIT_KILOGRAMS_NITROGEN_PER_HECTARE);
    PbfImplementAttr *implement = setup->mutable_implement();
    implement->set_type(PBF_IF_SEEDER);
    implement->set_width(1.5f);
    implement->add_boom()->add_section_width(0.5f);
    // Goes back to the boom added just above through its index; another add_boom() would start a
    // second boom instead of giving the first one two widths.
    implement->mutable_boom(0)->add_section_width(0.25f);
    PbfTankAttr *tank = implement->add_tank();
    // Both ids are set to zero on purpose: a field that was set is written even when its value is
    // zero, here as 08 00 10 00.
    tank->set_boom_id(0);
    tank->set_product_id(0);
    PbfSensorSetup *sensor = setup->mutable_sensor_setup();
    sensor->set_type(PBF_ST_YARA_N_SENSOR);
    PbfSensorDataItemSetup *item = sensor->add_data_item_setup();
    item->set_units(PBF_UNIT_CELSIUS);
    item->set_name("c");

    PbfJobPpd *first = element.add_ppd_or_change_setup()->mutable_ppd();
    first->mutable_gps_data()->set_implement_latitude_degrees(1.0);
    first->mutable_date()->set_jd(2451545);
    first->mutable_time()->set_mds(0);
    PbfSensorData *complete = first->mutable_sensor_data();
    complete->set_type(PBF_ST_BELVOR_NITROVA);
    complete->set_is_online(true);
    complete->set_is_data_sparse(false);
    complete->add_data()->set_value(2.0f);

    PbfJobPpd *second = element.add_ppd_or_change_setup()->mutable_ppd();
    second->mutable_time()->set_mds(100);
    second->mutable_console_data()->set_is_master_switch_on(true);
    PbfRateData *rate = second->add_target_application_rate();
    rate->set_tank_id(0);
    rate->set_rate(1.0f);
    PbfBoomStatus *boom = second->add_boom_status();
    boom->set_boom_id(0);
    PbfSectionMask *mask = boom->add_section_mask();
    mask->set_section_range(0);
    mask->set_section_range_mask(5);
    // is_data_sparse is left unset here, so no byte is written for it and a reader gets the
    // default, true.
    PbfSensorData *sparse = second->mutable_sensor_data();
    sparse->set_type(PBF_ST_BELVOR_NITROVA);
    sparse->set_is_online(true);
    PbfSensorValue *value = sparse->add_data();
    value->set_attribute_id(1);
    value->set_value(3.0f);

    element.set_pellmar_version("v1");
    return element;
}

// Lengths count the bytes that follow them, so adding or removing a field means correcting each
// enclosing length too. The first point holds 11 + 7 + 4 + 15 = 37 bytes, hex 25, and its wrapper
// adds two for tag and length, giving 27. Numbers are varints with the low seven bits first: E8 07
// is 104 + 7 * 128 = 1000.
const char *const ElementBytes =
    "08 02"
    "12 3E"                                                     // initial_setup
    "  0A 05 08 D9 D0 95 01"                                    //   date, jd 2451545
    "  12 03 08 E8 07"                                          //   time, 1000 ms
    "  1A 01 6E"                                                //   job_notes
    "  22 07 08 01 12 01 70 18 03"                              //   product
    "  2A 19 08 04 15 00 00 C0 3F"                              //   implement, width 1.5
    "    1A 0A 0D 00 00 00 3F 0D 00 00 80 3E"                   //     boom, unpacked widths
    "    22 04 08 00 10 00"                                     //     tank, zero ids present
    "  32 09 08 01 12 05 08 06 12 01 63"                        //   sensor_setup
    "1A 27 0A 25"                                               // first point
    "  0A 09 09 00 00 00 00 00 00 F0 3F"                        //   gps_data
    "  12 05 08 D9 D0 95 01"                                    //   date
    "  1A 02 08 00"                                             //   time
    "  42 0D 08 00 10 01 18 00 22 05 15 00 00 00 40"            //   sensor_data, not sparse
    "1A 2C 0A 2A"                                               // second point
    "  1A 02 08 64"                                             //   time
    "  22 02 08 01"                                             //   console_data
    "  2A 07 08 00 15 00 00 80 3F"                              //   target rate
    "  3A 08 08 00 12 04 08 00 10 05"                           //   boom_status
    "  42 0D 08 00 10 01 22 07 08 01 15 00 00 40 40"            //   sensor_data, sparse
    "22 02 76 31";                                              // pellmar_version

} // namespace

TEST(TPerPointDataSchemaTest, ElementSerializesToTheFileBytesAndParsesBack)
{
    const PbfJobPpdFileElement element = MakeElement();
    const std::string bytes = element.SerializeAsString();
    EXPECT_EQ(Hex(bytes), Hex(Bytes(ElementBytes)));

    PbfJobPpdFileElement parsed;
    // Parses the constant rather than the bytes just written, so reading is checked independently
    // of writing.
    ASSERT_TRUE(parsed.ParseFromString(Bytes(ElementBytes)));
    EXPECT_EQ(parsed.SerializeAsString(), bytes);
    EXPECT_EQ(parsed.version(), 2u);
    EXPECT_EQ(parsed.pellmar_version(), "v1");
    ASSERT_EQ(parsed.ppd_or_change_setup_size(), 2);
    EXPECT_EQ(parsed.initial_setup().implement().boom(0).section_width(1), 0.25f);
    // Presence has to survive for a zero id, otherwise product 0 could not be told from no
    // product.
    EXPECT_TRUE(parsed.initial_setup().implement().tank(0).has_product_id());

    const PbfSensorData &complete = parsed.ppd_or_change_setup(0).ppd().sensor_data();
    EXPECT_TRUE(complete.has_is_data_sparse());
    EXPECT_FALSE(complete.is_data_sparse());
    const PbfJobPpd &second = parsed.ppd_or_change_setup(1).ppd();
    EXPECT_FALSE(second.has_gps_data());
    EXPECT_FALSE(second.has_date());
    // Unset, yet the getter on the next line answers true, because the default comes from the
    // schema and not from the file.
    EXPECT_FALSE(second.sensor_data().has_is_data_sparse());
    EXPECT_TRUE(second.sensor_data().is_data_sparse());
    EXPECT_EQ(second.sensor_data().data(0).attribute_id(), 1u);
}

// Both ways of clearing, the single field and the whole message, must bring back true rather than
// the usual false of a bool. The cleared message also serializes to nothing, since a default is
// not written.
TEST(TPerPointDataSchemaTest, ClearRestoresTheSparseDefault)
{
    PbfSensorData sensor;
    sensor.set_is_data_sparse(false);
    sensor.clear_is_data_sparse();
    EXPECT_TRUE(sensor.is_data_sparse());
    sensor.set_is_data_sparse(false);
    sensor.Clear();
    EXPECT_TRUE(sensor.is_data_sparse());
    EXPECT_TRUE(sensor.SerializeAsString().empty());
}

TEST(TPerPointDataSchemaTest, UnknownEnumValueSurvivesParseAndSerialization)
{
    // Field 1 holds 1, a known product type, and field 3 holds 7, which the units enum does not
    // define. The parser puts the 7 among the unknown fields, so has_units() is false and the
    // getter gives the default, but serialization still writes it back.
    const std::string bytes = Bytes("08 01 18 07");
    PbfProductAttr product;
    ASSERT_TRUE(product.ParseFromString(bytes));
    EXPECT_FALSE(product.has_units());
    EXPECT_EQ(product.units(), PBF_UNIT_NO_UNIT);
    EXPECT_EQ(product.type(), PBF_PT_LIQUID);
    EXPECT_EQ(Hex(product.SerializeAsString()), Hex(bytes));
}

TEST(TPerPointDataSchemaTest, WireFormsReadersMeet)
{
    // A negative day number takes ten bytes and comes back unchanged.
    PbfDate date;
    // A negative int32 is sign-extended to 64 bits before encoding, and 64 bits in groups of seven
    // need ten bytes.
    date.set_jd(-1);
    EXPECT_EQ(Hex(date.SerializeAsString()), Hex(Bytes("08 FF FF FF FF FF FF FF FF FF 01")));

    // Widths in the packed form read like the unpacked ones.
    PbfBoomAttr packed;
    // Tag 0A announces one block of 8 bytes, two floats of four, where the unpacked form repeats
    // tag 0D before each float.
    ASSERT_TRUE(packed.ParseFromString(Bytes("0A 08 00 00 00 3F 00 00 80 3E")));
    ASSERT_EQ(packed.section_width_size(), 2);
    EXPECT_EQ(packed.section_width(0), 0.5f);
    EXPECT_EQ(packed.section_width(1), 0.25f);

    // A field the schema does not know is kept and written back.
    PbfTime time;
    ASSERT_TRUE(time.ParseFromString(Bytes("08 05 10 09")));
    EXPECT_EQ(time.mds(), 5);
    EXPECT_EQ(Hex(time.SerializeAsString()), Hex(Bytes("08 05 10 09")));

    // Truncated input fails the parse and keeps what came before the cut.
    PbfJobPpd point;
    // The time message 08 64 is complete, but the next field promises two bytes and has one. A
    // caller that ignores the false result would therefore work with a half-filled point.
    EXPECT_FALSE(point.ParseFromString(Bytes("1A 02 08 64 22 02 08")));
    EXPECT_EQ(point.time().mds(), 100);
}
