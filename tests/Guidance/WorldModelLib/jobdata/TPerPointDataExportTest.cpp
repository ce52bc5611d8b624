/*
 * Records per-point job data, or builds its protobuf elements by hand, exports it through
 * TPerPointDataIoJob and compares the resulting CSV and INI files with the expected text and keys.
 * The fixture lays out a job folder whose name also forms the file names, which is how the static
 * calls find their files from the folder alone. Record() and the hand-built elements both end in
 * the same per-point file, and the export reads that file. Failing cases check the return value,
 * the log entry and that no output is left. The GPS reference is shared state and is cleared
 * around each test.
 */
#include "FeatureQueries.h"
#include "LocalPlaneConversion.h"
#include "PpdTestFile.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TGPSInfoProxy.h"
#include "TPerPointDataIoJob.h"
#include "TSystemSettings.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace per_point_data_export_test {

using PpdTestFile::Encode;

namespace {

// A drive of one boom of 40 sections and two tanks, with the makers' crop sensor of nine
// values: the set-up and the n-th point.
SJobPerPointDataInitialSetup JobSetup()
{
    // The values are chosen to be recognisable in the export: 40 sections of 0.5 make the boom
    // width 20, product types 1 and 0 come out as Liquid and Granular, and function 1 as Spreader.
    // The 250 ms of the date and time do not appear in the INI file.
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime(QDate(2026, 5, 4), QTime(9, 59, 58, 250));
    setup.jobNotes = QStringLiteral("North field");
    setup.products = {{1, QStringLiteral("Urea solution"), 30}, {0, QStringLiteral("Seed"), 0}};
    setup.implement.function = 1;
    setup.implement.width = 20.0f;
    setup.implement.booms = {QVector<float>(40, 0.5f)};
    setup.implement.tanks = {{0, 0}, {0, 1}};
    setup.sensorSetup.type = 0;
    // Only the first of the nine items has a unit, so the keys can show both a unit name and an
    // empty unit.
    for (int i = 0; i < 9; ++i)
        setup.sensorSetup.items.append({i == 0 ? 104 : 0, QStringLiteral("V%1").arg(i)});
    return setup;
}

// Points differ only in their time, 100 ms per step: n = 3000 adds 300 seconds and gives
// 10:05:00.000. Tests change the one or two fields they are about, so a difference in a line can
// be traced to that field.
SJobPerPointData Point(int n)
{
    SJobPerPointData point;
    point.date = QDate(2026, 5, 4);
    point.time = QTime(10, 0, 0).addMSecs(100 * n);
    point.vehicleSteerPointLatitude = 52.1;
    point.vehicleSteerPointLongitude = 9.2;
    point.vehicleSteerPointAltitude = 80.5;
    point.speed = 2.5f;
    // Given explicitly, so the export has no need to measure it from the positions, which are the
    // same for all n.
    point.distance = 0.7f;
    point.vehicleHeading = 91.0f;
    point.implementMidPointLatitude = 52.0999;
    point.implementMidPointLongitude = 9.1999;
    point.implementHeading = 90.5f;
    point.masterSwitchStatus = true;
    // Sections 0 and 33 on.
    point.boomMasks = {{0x1u, 0x2u}};
    // One rate for each of the two tanks in JobSetup(); the place in the list is the tank number.
    point.tankTargetRates = {150.0f, 20.0f};
    point.tankActualRates = {149.5f, 19.0f};
    point.gpsHrms = 0.03f;
    point.sensorData.online = true;
    point.sensorData.values = {1.5f, 2.5f, 3, 4, 5, 6, 7, 8, 9};
    return point;
}

// Matches JobSetup(): the 40 sections need two 32-bit words, and the column of the second carries
// the number of its first section, 032. A set-up with other booms, tanks or sensor items has other
// columns, so this text cannot be reused for it.
const char Header[] = "Date,Time,VehicleSteerPointLatitude,VehicleSteerPointLongitude,VehicleSteerPointAltitude,"
                      "VehicleHeading,Speed,Distance,ImplementMidPointLatitude,ImplementMidPointLongitude,"
                      "ImplementHeading,MasterSwitchStatus,BoomMask_000,BoomMask_000_032,TankTargetRate_000,"
                      "TankTargetRate_001,TankActualRate_000,TankActualRate_001,GpsHrms,"
                      "Nitrova_IsOnline,V0,V1,V2,V3,V4,V5,V6,V7,V8\r\n";

// The smallest set-up the damage cases start from. It passes the checks as it stands, so the
// condition reported in a case comes from that case's own change. It describes no sensor items.
PbfJobPpdFileElement SetupElement()
{
    PbfJobPpdFileElement element;
    PbfJobPpdInitialSetup *setup = element.mutable_initial_setup();
    setup->mutable_date()->set_jd(2461165);
    setup->mutable_time()->set_mds(3600000);
    setup->set_job_notes("notes");
    setup->mutable_implement()->set_type(PBF_IF_SPRAYER);
    setup->mutable_implement()->set_width(12.0f);
    setup->mutable_sensor_setup()->set_type(PBF_ST_YARA_N_SENSOR);
    return element;
}

class TPerPointDataExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir reports a failed creation only through isValid(), and the paths below
        // would then lead nowhere useful.
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkpath("Jobs/Job1"));
        m_Folder = m_Dir.filePath("Jobs/Job1");
        m_PerPointData = m_Folder + "/Job1_PPD" + TSystemSettings::PbzExtension;
        m_Setup = m_Folder + "/Job1_PPD" + TSystemSettings::IniExtension;
        m_Points = m_Folder + "/Job1_PPD_FullData" + TSystemSettings::CSVExtension;
        // The temporary proxy objects reach one common reference. One left by an earlier test
        // would make the export measure distances where none are expected.
        TGPSInfoProxy().ClearReferenceData();
    }

    void TearDown() override { TGPSInfoProxy().ClearReferenceData(); }

    void Record(const QVector<QVector<SJobPerPointData>> &periods, const SJobPerPointDataInitialSetup &setup)
    {
        PpdTestFile::Record(m_PerPointData, periods, setup);
    }

    QString Csv() const { return QString::fromUtf8(TestSupport::ReadFile(m_Points)); }

    // The condition of the one malformed-data report.
    QString ReportedCondition() const
    {
        // Returns a text with the number of entries if there is not exactly one, so a failed
        // comparison shows at once how many reports there were. Otherwise it cuts out what stands
        // between "Condition failed: (" and "). Software".
        const QVector<SUserLogEntry> entries = m_Log.GetEntries();
        if (entries.size() != 1)
            return QStringLiteral("%1 entries").arg(entries.size());
        EXPECT_EQ(entries[0].message, QStringLiteral("Malformed per-point data encountered in %1.").arg(m_PerPointData));
        return entries[0].source.section(QStringLiteral("Condition failed: ("), 1).section(QStringLiteral("). Software"), 0, 0);
    }

    QTemporaryDir m_Dir;
    QString m_Folder;
    QString m_PerPointData;
    QString m_Setup;
    QString m_Points;
    // Must stay ahead of the two references below, which bind to its members during construction.
    PpdTestFile::TReportSinks m_Sinks;
    TUserLogAccessor &m_Log = m_Sinks.log;
    TTroubleCodeManager &m_Codes = m_Sinks.codes;
};

TEST_F(TPerPointDataExportTest, ATwoPeriodJobExportsToItsSetupKeysAndPointLines)
{
    // With all 32 bits set, the first mask word must be written as the unsigned 4294967295. The
    // rate 1234567.25 needs nine significant digits, so a shorter number format would lose its
    // fraction.
    SJobPerPointData full = Point(1);
    full.boomMasks[0][0] = 0xFFFFFFFFu;
    full.tankTargetRates[1] = 1234567.25f;
    SJobPerPointData offline = Point(2);
    offline.sensorData.online = false;
    offline.sensorData.values.clear();
    SJobPerPointData later = Point(3000);
    later.implementMidPointLatitude = 52.123456789012;
    // Four points in two periods. The header is expected three times: at the start of each period
    // and before the point at which the sensor goes offline.
    Record({{Point(0), full, offline}, {later}}, JobSetup());

    TPerPointDataIoJob io;
    io.Open(m_PerPointData);
    ASSERT_TRUE(io.ExportCsv());
    EXPECT_TRUE(m_Log.GetEntries().isEmpty());

    // Speed is converted from metres per second to kilometres per hour, 2.5 * 3.6 = 9. Floats are
    // written with nine significant digits, so 0.7f shows as 0.699999988 and 0.03f as
    // 0.0299999993. Mask words are decimal: bit 0 of the first word gives 1, and bit 1 of the
    // second, section 33, gives 2.
    const QString first = QStringLiteral("2026-05-04,10:00:00.000,52.1,9.2,80.5,91,9,0.699999988,52.0999,9.1999,"
                                         "90.5,on,1,2,150,20,149.5,19,0.0299999993,online,1.5,2.5,3,4,5,6,7,8,9\r\n");
    const QString expected =
        QString::fromLatin1(Header) + first
        + QStringLiteral("2026-05-04,10:00:00.100,52.1,9.2,80.5,91,9,0.699999988,52.0999,9.1999,90.5,on,"
                         "4294967295,2,150,1234567.25,149.5,19,0.0299999993,online,1.5,2.5,3,4,5,6,7,8,9\r\n")
        // The sensor going offline sends its values complete again (none): a header first.
        + QString::fromLatin1(Header)
        + QStringLiteral("2026-05-04,10:00:00.200,52.1,9.2,80.5,91,9,0.699999988,52.0999,9.1999,90.5,on,"
                         "1,2,150,20,149.5,19,0.0299999993,offline,\r\n")
        + QString::fromLatin1(Header)
        + QStringLiteral("2026-05-04,10:05:00.000,52.1,9.2,80.5,91,9,0.699999988,52.123456789,9.1999,90.5,on,"
                         "1,2,150,20,149.5,19,0.0299999993,online,1.5,2.5,3,4,5,6,7,8,9\r\n");
    EXPECT_EQ(Csv().toStdString(), expected.toStdString());

    // Read back through QSettings, so the check is on keys and values and does not depend on the
    // order or quoting of the lines.
    QSettings settings(m_Setup, QSettings::IniFormat);
    const std::pair<const char *, QVariant> keys[] = {
        {"Setup/DateTime", "2026-05-04T09:59:58"},
        {"Job/Notes", "North field"},
        {"UnitsList/SectionWidthUnits", "meters"},
        {"UnitsList/HeadingUnits", "degrees"},
        {"UnitsList/AltitudeUnits", "meters"},
        {"UnitsList/SpeedUnits", "kilometersPerHour"},
        {"UnitsList/DistanceUnits", "meters"},
        {"UnitsList/GpsHrmsUnits", "meters"},
        {"Products/Count", 2},
        {"Product_000/ProductType", "Liquid"},
        {"Product_000/ProductName", "Urea solution"},
        {"Product_000/Units", "litersPerHectare"},
        {"Product_001/ProductType", "Granular"},
        {"Product_001/Units", ""},
        {"Implement/Type", "Spreader"},
        {"Booms/Count", 1},
        {"Boom_000/SectionWidth_000", 0.5},
        {"Boom_000/SectionWidth_039", 0.5},
        {"Boom_000/BoomWidth", 20.0},
        {"Tanks/Count", 2},
        {"Tank_001/BoomIndex", 0},
        {"Tank_001/ProductIndex", 1},
        {"Sensors/Count", 1},
        {"Sensor_000/Name", "Nitrova"},
        {"Sensor_000/AttributeName_008", "V8"},
        {"Sensor_000/AttributeUnits_000", "kilogramsNH3PerHectare"},
        {"Sensor_000/AttributeUnits_001", ""},
    };
    // Values from an INI file come back as strings, so both sides are compared as text; 20.0 is
    // then "20" on the expected side as well.
    for (const auto &[key, value] : keys)
        EXPECT_EQ(settings.value(QString::fromLatin1(key)).toString(), value.toString()) << key;
    // The implement's own width of 20 is not exported; the width appears in the file as that of
    // the boom.
    EXPECT_FALSE(settings.contains(QStringLiteral("Implement/Width")));
}

TEST_F(TPerPointDataExportTest, TanksWithoutBoomsLeaveNoEmptyMaskFields)
{
    SJobPerPointDataInitialSetup setup = JobSetup();
    // The tanks stay and still name boom 0. The mask columns must disappear from the header and
    // the lines alike, or the rates would no longer stand under their names.
    setup.implement.booms.clear();
    setup.sensorSetup.items.clear();
    SJobPerPointData point = Point(0);
    point.boomMasks.clear();
    point.sensorData.online = false;
    point.sensorData.values.clear();
    // 0.5 is exact in binary, so it is written without the long tail that 0.03f has.
    point.gpsHrms = 0.5f;
    point.masterSwitchStatus = false;
    Record({{point}}, setup);
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_EQ(Csv().toStdString(),
              "Date,Time,VehicleSteerPointLatitude,VehicleSteerPointLongitude,VehicleSteerPointAltitude,"
              "VehicleHeading,Speed,Distance,ImplementMidPointLatitude,ImplementMidPointLongitude,"
              "ImplementHeading,MasterSwitchStatus,TankTargetRate_000,TankTargetRate_001,TankActualRate_000,"
              "TankActualRate_001,GpsHrms,Nitrova_IsOnline,\r\n"
              "2026-05-04,10:00:00.000,52.1,9.2,80.5,91,9,0.699999988,52.0999,9.1999,90.5,off,"
              "150,20,149.5,19,0.5,offline,\r\n");
    QSettings settings(m_Setup, QSettings::IniFormat);
    EXPECT_EQ(settings.value("Booms/Count").toInt(), 0);
    EXPECT_FALSE(settings.childGroups().contains(QStringLiteral("Boom_000")));
}

TEST_F(TPerPointDataExportTest, AMissingDistanceIsMeasuredInTheLocalPlane)
{
    const TGeographicPoint origin(52.0, 9.0, 50.0);
    const TGeographicPoint start = LocalToGeo(TWorldPoint(100.0f, 40.0f), origin);
    const TGeographicPoint east = LocalToGeo(TWorldPoint(105.0f, 40.0f), origin);
    // Built by hand because the points must have no distance field at all, while Point() fills it
    // in. They carry nothing but a position.
    PbfJobPpdFileElement element;
    for (const TGeographicPoint &position : {start, east}) {
        PbfGPSData *gps = element.add_ppd_or_change_setup()->mutable_ppd()->mutable_gps_data();
        gps->set_implement_latitude_degrees(position.latitude);
        gps->set_implement_longitude_degrees(position.longitude);
    }
    ASSERT_TRUE(TestSupport::WriteFile(m_PerPointData, Encode({element}).bytes));

    // Reads the export again at each call, so it has to be called after the export it is to judge.
    // Column 7, counted from 0, is the distance. These points carry no sensor data and no header
    // line is expected, so the two values belong to the two points.
    const auto distances = [this] {
        QVector<double> values;
        for (const QString &line : Csv().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            values.append(line.section(',', 7, 7).toDouble());
        return values;
    };
    // Without a reference there is no plane to measure in, and both distances are 0 rather than an
    // error.
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_EQ(distances(), (QVector<double> {0.0, 0.0}));

    TGPSReferenceData reference;
    reference.Latitude = origin.latitude;
    reference.Longitude = origin.longitude;
    reference.Height = origin.height;
    // The same file is exported again, now with a reference. The points are 105 - 100 = 5 apart on
    // the plane's x axis, and the first still has no predecessor to be measured from.
    TGPSInfoProxy().SetReferenceData(reference);
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    const QVector<double> measured = distances();
    ASSERT_EQ(measured.size(), 2);
    EXPECT_NEAR(measured[1], 5.0, 0.01);
}

TEST_F(TPerPointDataExportTest, FilesWithoutPointsExportLittleOrNothing)
{
    // A missing per-point file and a file of other content both fail and create no output, so an
    // existing export file means that something was read.
    EXPECT_FALSE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_FALSE(QFileInfo::exists(m_Points));
    ASSERT_TRUE(TestSupport::WriteFile(m_PerPointData, QByteArray("no per-point data")));
    EXPECT_FALSE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_FALSE(QFileInfo::exists(m_Points));
    EXPECT_FALSE(QFileInfo::exists(m_Setup));

    // An object without a file has no folder to export.
    TPerPointDataIoJob empty;
    EXPECT_FALSE(empty.ExportCsv());
    // A set-up without points: an empty point file.
    ASSERT_TRUE(QFile::remove(m_PerPointData));
    Record({{}}, JobSetup());
    // A set-up alone is a valid export: the call succeeds, the point file exists with no header in
    // it, and the products are in the INI file.
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_TRUE(QFileInfo::exists(m_Points));
    EXPECT_TRUE(Csv().isEmpty());
    EXPECT_EQ(QSettings(m_Setup, QSettings::IniFormat).value("Products/Count").toInt(), 2);
}

TEST_F(TPerPointDataExportTest, EachExportStartsFromAnEmptySetup)
{
    // An earlier job's three products and its sensor names.
    SJobPerPointDataInitialSetup three = JobSetup();
    // The third product gives the INI file a group Product_002 that the next export has no reason
    // to write.
    three.products.append({2, QStringLiteral("Ammonia"), 104});
    Record({{Point(0)}}, three);
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_TRUE(QSettings(m_Setup, QSettings::IniFormat).childGroups().contains(QStringLiteral("Product_002")));

    // The same folder again, now with two products.
    ASSERT_TRUE(QFile::remove(m_PerPointData));
    Record({{Point(0)}}, JobSetup());
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    QSettings settings(m_Setup, QSettings::IniFormat);
    EXPECT_EQ(settings.value("Products/Count").toInt(), 2);
    // QSettings keeps the keys it finds in an existing file. Unless the export clears them,
    // Product_002 would stay beside a count of 2.
    EXPECT_FALSE(settings.childGroups().contains(QStringLiteral("Product_002")));

    // A file whose points come without a set-up names no sensor values of the job before.
    ASSERT_TRUE(QFile::remove(m_PerPointData));
    PbfJobPpdFileElement element;
    // Complete sensor data, that is not sparse, brings a header line even without a set-up. The
    // header must end after the online column, with none of the names V0 to V8 from the exports
    // before.
    PbfSensorData *sd = element.add_ppd_or_change_setup()->mutable_ppd()->mutable_sensor_data();
    sd->set_type(PBF_ST_BELVOR_NITROVA);
    sd->set_is_online(false);
    sd->set_is_data_sparse(false);
    ASSERT_TRUE(TestSupport::WriteFile(m_PerPointData, Encode({element}).bytes));
    ASSERT_TRUE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_TRUE(Csv().section(QStringLiteral("\r\n"), 0, 0).endsWith(QStringLiteral(",Nitrova_IsOnline,")));
}

TEST_F(TPerPointDataExportTest, ABrokenCheckIsReportedAndLeavesNoExportBehind)
{
    // A case is the text of the check expected to fail and a change to a valid element that makes
    // it fail. The text is compared word for word, variable names included, so it has to follow
    // any rewording of the check in the exporter.
    struct SCase
    {
        const char *condition;
        std::function<void(PbfJobPpdFileElement &)> damage;
    };
    const SCase cases[] = {
        {"initialSetupFrom.has_date()", [](PbfJobPpdFileElement &e) { e.mutable_initial_setup()->clear_date(); }},
        {"fromTime.has_mds()", [](PbfJobPpdFileElement &e) { e.mutable_initial_setup()->mutable_time()->clear_mds(); }},
        {"impFrom.has_width()",
         [](PbfJobPpdFileElement &e) { e.mutable_initial_setup()->mutable_implement()->clear_width(); }},
        {"disFrom.has_name()",
         [](PbfJobPpdFileElement &e) {
             // Sets the units but no name, so the name is the one thing the item lacks.
             e.mutable_initial_setup()->mutable_sensor_setup()->add_data_item_setup()->set_units(PBF_UNIT_NO_UNIT);
         }},
        {"(ST_BELVOR_NITROVA==ssTo.m_Type && isValidNitrovaDataItemCount) || "
         "(ST_YARA_N_SENSOR==ssTo.m_Type && isValidYaraDataItemCount)",
         [](PbfJobPpdFileElement &e) {
             PbfSensorSetup *sensor = e.mutable_initial_setup()->mutable_sensor_setup();
             sensor->set_type(PBF_ST_BELVOR_NITROVA);
             // Ten items, one more than the nine that JobSetup() uses with success. They are named
             // so that the check for a name passes and the count is what fails.
             for (int i = 0; i < 10; ++i) {
                 sensor->add_data_item_setup()->set_units(PBF_UNIT_NO_UNIT);
                 sensor->mutable_data_item_setup(i)->set_name("v");
             }
         }},
        // A second point naming a tank the first did not have.
        {"fromTankId < quint32(targetRatesTo.size())",
         [](PbfJobPpdFileElement &e) {
             // Three points with one rate each. The first sets the number of tanks to one, the
             // second repeats tank 0 and passes, and the third fails because 1 < 1 is false.
             for (quint32 tank : {0u, 0u, 1u}) {
                 PbfRateData *rate = e.add_ppd_or_change_setup()->mutable_ppd()->add_target_application_rate();
                 rate->set_tank_id(tank);
                 rate->set_rate(1.0f);
             }
         }},
        {"fromTankId == quint32(tankIndex)",
         [](PbfJobPpdFileElement &e) {
             // The first rate of a first point has index 0 but names tank 1. Tanks must come
             // numbered from 0 in order, as their place in the list is their number.
             PbfRateData *rate = e.add_ppd_or_change_setup()->mutable_ppd()->add_actual_application_rate();
             rate->set_tank_id(1);
             rate->set_rate(1.0f);
         }},
        {"smFromSectionRange < quint32(bmaTo[fromBoomId].size())",
         [](PbfJobPpdFileElement &e) {
             // Two points with one mask each. The first gives boom 0 a single mask word, for range
             // 0, so range 1 in the second lies outside it: 1 < 1 is false. The boom number is set
             // on the point just added, found as the last one.
             for (quint32 range : {0u, 1u}) {
                 PbfSectionMask *mask = e.add_ppd_or_change_setup()->mutable_ppd()->add_boom_status()->add_section_mask();
                 e.mutable_ppd_or_change_setup(e.ppd_or_change_setup_size() - 1)
                     ->mutable_ppd()
                     ->mutable_boom_status(0)
                     ->set_boom_id(0);
                 mask->set_section_range(range);
                 mask->set_section_range_mask(3);
             }
         }},
        {"!svFrom.has_attribute_id()",
         [](PbfJobPpdFileElement &e) {
             PbfSensorData *sd = e.add_ppd_or_change_setup()->mutable_ppd()->mutable_sensor_data();
             sd->set_type(PBF_ST_YARA_N_SENSOR);
             sd->set_is_online(true);
             sd->set_is_data_sparse(false);
             // Complete data is matched to the set-up by position and must not name attributes.
             // Setting the id to 0 is enough, since a field that was set counts as present
             // whatever its value.
             sd->add_data()->set_attribute_id(0);
         }},
        {"ssTo.IsValid()",
         [](PbfJobPpdFileElement &e) {
             PbfSensorData *sd = e.add_ppd_or_change_setup()->mutable_ppd()->mutable_sensor_data();
             // A sensor type other than the one SetupElement() describes, online and with a value.
             // What fails is the check of the sensor set-up, not one of the value.
             sd->set_type(PBF_ST_BELVOR_NITROVA);
             sd->set_is_online(true);
             sd->set_is_data_sparse(false);
             sd->add_data()->set_value(1.0f);
         }},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.condition);
        // Each case has its own log and its own element, so one entry means one report for this
        // case, and changes do not add up from case to case.
        TUserLogAccessor log;
        UserLogAccessorPtr = &log;
        PbfJobPpdFileElement element = SetupElement();
        c.damage(element);
        ASSERT_TRUE(TestSupport::WriteFile(m_PerPointData, Encode({element}).bytes));
        EXPECT_FALSE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
        ASSERT_EQ(log.GetEntries().size(), 1);
        EXPECT_EQ(log.GetEntries()[0].source.section(QStringLiteral("Condition failed: ("), 1)
                      .section(QStringLiteral("). Software"), 0, 0)
                      .toStdString(),
                  c.condition);
        // Also holds for the cases whose set-up is valid and whose damage lies in a later point:
        // an export that fails halfway must not leave a file that looks complete.
        EXPECT_FALSE(QFileInfo::exists(m_Points));
        EXPECT_FALSE(QFileInfo::exists(m_Setup));
    }
    // The last case's log is gone by now. The pointer returns to the fixture's log, which is the
    // one ReportedCondition() reads and which has no entries so far.
    UserLogAccessorPtr = &m_Log;

    // A file cut inside an element.
    ASSERT_TRUE(QFile::remove(m_PerPointData));
    Record({{Point(0), Point(1)}, {Point(2)}}, JobSetup());
    const QByteArray whole = TestSupport::ReadFile(m_PerPointData);
    // Dropping the last 20 bytes ends the file within an element. The elements before it are
    // whole, but the export is still refused as a whole.
    ASSERT_TRUE(TestSupport::WriteFile(m_PerPointData, whole.left(whole.size() - 20)));
    EXPECT_FALSE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    EXPECT_EQ(ReportedCondition(), QStringLiteral("protobufReadOk"));
    EXPECT_FALSE(QFileInfo::exists(m_Points));
}

TEST_F(TPerPointDataExportTest, APointFileThatCannotBeOpenedEndsTheExportWithOneReport)
{
    Record({{Point(0), Point(1)}}, JobSetup());
    // A folder with the name of the point file makes opening that file fail while the input is in
    // order.
    ASSERT_TRUE(QDir(m_Folder).mkdir(QFileInfo(m_Points).fileName()));
    EXPECT_FALSE(TPerPointDataIoJob::ExportCsvFile(m_Folder));
    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].message, m_Points);
    EXPECT_EQ(entries[0].source, QStringLiteral("ERROR: TPerPointDataIoJob::WriteCsv() called with closed path file"));
    // The log entry and the trouble code carry the same number, so the two reports can be matched.
    // There must be one of each, although the recording holds two points.
    EXPECT_EQ(entries[0].level, 20001);
    const QVector<STroubleCodeReport> codes = m_Codes.GetReports();
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0].code, 20001);
    EXPECT_EQ(codes[0].type, QStringLiteral("E"));
    EXPECT_EQ(codes[0].text, QStringLiteral("WriteCsv() called with closed path file"));
    EXPECT_FALSE(QFileInfo::exists(m_Setup));
}

TEST_F(TPerPointDataExportTest, TheExportIsCopiedToEachTargetAndRemoved)
{
    const QString usb = m_Dir.filePath("usb/Exports/Job1");
    // Neither file: nothing to do.
    EXPECT_TRUE(TPerPointDataIoJob::CopyCsvExportFiles(m_Folder, usb));
    EXPECT_FALSE(QDir(usb).exists());
    EXPECT_TRUE(TPerPointDataIoJob::RemoveCsvExportFiles(m_Folder));

    // Only the set-up file: it is copied, and the copy counts as failed.
    ASSERT_TRUE(TestSupport::WriteFile(m_Setup, QByteArray("[Job]\nNotes=x\n")));
    TPerPointDataIoJob io;
    // The per-point file does not exist yet. Open() is given its path, and the same object exports
    // it further down, after Record() has written it.
    io.Open(m_PerPointData);
    EXPECT_FALSE(io.CopyCsvExport(usb));
    EXPECT_TRUE(QFileInfo::exists(usb + "/Job1_PPD" + TSystemSettings::IniExtension));

    Record({{Point(0)}}, JobSetup());
    ASSERT_TRUE(io.ExportCsv());
    const QString upload = m_Dir.filePath("upload");
    // The first target still holds the INI file of the copy above, so copying must replace an
    // existing file. The second folder does not exist and has to be created.
    for (const QString &target : {usb, upload}) {
        EXPECT_TRUE(io.CopyCsvExport(target));
        EXPECT_EQ(TestSupport::ReadFile(target + "/Job1_PPD_FullData" + TSystemSettings::CSVExtension),
                  TestSupport::ReadFile(m_Points));
    }
    EXPECT_TRUE(io.RemoveCsvExport());
    EXPECT_FALSE(QFileInfo::exists(m_Points));
    EXPECT_FALSE(QFileInfo::exists(m_Setup));
    // Removal takes the two exported files and leaves the recording, from which they can be
    // exported again.
    EXPECT_TRUE(QFileInfo::exists(m_PerPointData));
    // A removal that fails is told.
    ASSERT_TRUE(QDir(m_Folder).mkpath(QFileInfo(m_Points).fileName() + "/inside"));
    // The point file's name now belongs to a folder with content, which cannot be removed like a
    // file.
    EXPECT_FALSE(TPerPointDataIoJob::RemoveCsvExportFiles(m_Folder));
}

} // namespace

} // namespace per_point_data_export_test
