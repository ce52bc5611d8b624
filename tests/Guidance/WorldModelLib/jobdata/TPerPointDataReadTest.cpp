#include "FeatureQueries.h"
#include "PpdTestFile.h"
#include "SJobPerPointDataRead.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TGeographicPoint.h"
#include "TPerPointDataIoJob.h"
#include "TSystemSettings.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

namespace per_point_data_read_test {

using PpdTestFile::Encode;
using PpdTestFile::MakePoint;
using PpdTestFile::MakeSetup;

namespace {

// What the callback saw: a copy of the record at every point, and the record's address.
std::vector<SJobPerPointDataRead> Seen;
std::set<const SPerPointDataRead *> Addresses;
int CancelAsked = 0;

void Collect(const SPerPointDataRead *record, TFieldValueMap *, const TGeographicPoint &)
{
    Addresses.insert(record);
    Seen.push_back(*dynamic_cast<const SJobPerPointDataRead *>(record));
}

bool CancelAtOnce()
{
    ++CancelAsked;
    return true;
}

bool NeverCancel()
{
    ++CancelAsked;
    return false;
}

// Builders of point records as a damaged or hand-made file may hold them.
PbfJobPpd Position(double latitude, double longitude, float heading)
{
    PbfJobPpd ppd;
    ppd.mutable_gps_data()->set_implement_latitude_degrees(latitude);
    ppd.mutable_gps_data()->set_implement_longitude_degrees(longitude);
    ppd.mutable_gps_data()->set_implement_heading_degrees(heading);
    return ppd;
}

PbfSensorData *Sensor(PbfJobPpd &ppd, PbfESensorType type, bool online, bool sparse)
{
    PbfSensorData *sd = ppd.mutable_sensor_data();
    sd->set_type(type);
    sd->set_is_online(online);
    sd->set_is_data_sparse(sparse);
    return sd;
}

void AddValue(PbfSensorData *sd, float value, int attributeId = -1)
{
    PbfSensorValue *sv = sd->add_data();
    if (attributeId >= 0)
        sv->set_attribute_id(quint32(attributeId));
    sv->set_value(value);
}

// One gzip member holding raw, for framing that the writer never produces.
QByteArray GzipMember(const std::string &raw)
{
    std::string member;
    {
        google::protobuf::io::StringOutputStream out(&member);
        google::protobuf::io::GzipOutputStream gzip(&out);
        void *data = nullptr;
        int size = 0;
        size_t done = 0;
        while (done < raw.size() && gzip.Next(&data, &size)) {
            const int n = int(std::min(raw.size() - done, size_t(size)));
            std::memcpy(data, raw.data() + done, size_t(n));
            gzip.BackUp(size - n);
            done += size_t(n);
        }
        gzip.Close();
    }
    return QByteArray(member.data(), int(member.size()));
}

std::string Varint(quint32 value)
{
    std::string bytes;
    google::protobuf::io::StringOutputStream out(&bytes);
    google::protobuf::io::CodedOutputStream(&out).WriteVarint32(value);
    return bytes;
}

PbfJobPpdFileElement Element(const QVector<PbfJobPpd> &points)
{
    PbfJobPpdFileElement element;
    for (const PbfJobPpd &ppd : points)
        *element.add_ppd_or_change_setup()->mutable_ppd() = ppd;
    return element;
}

class TPerPointDataReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_Path = m_Dir.filePath("Job1/Job1_PPD" + TSystemSettings::PbzExtension);
        Seen.clear();
        Addresses.clear();
        CancelAsked = 0;
    }

    bool ReadBytes(const QByteArray &bytes, TPerPointDataCancelTest cancel = nullptr)
    {
        EXPECT_TRUE(TestSupport::WriteFile(m_Path, bytes));
        return ReadFile(cancel);
    }

    bool ReadFile(TPerPointDataCancelTest cancel = nullptr)
    {
        TPerPointDataIoJob io;
        io.Open(m_Path);
        return io.Read(Collect, nullptr, TGeographicPoint(), cancel);
    }

    // Writes periods of points as the console records them, each with its set-up.
    void Record(const QVector<QVector<SJobPerPointData>> &periods)
    {
        ASSERT_TRUE(QDir(m_Dir.path()).mkpath("Job1"));
        PpdTestFile::Record(m_Path, periods, MakeSetup());
    }

    // The one malformed-data report, checked against the condition it names.
    void ExpectReport(const QString &condition) { ExpectReport(condition, m_Sinks.log, m_Sinks.codes); }
    void ExpectReport(const QString &condition, const TUserLogAccessor &log, const TTroubleCodeManager &codes)
    {
        const QVector<SUserLogEntry> entries = log.GetEntries();
        ASSERT_EQ(entries.size(), 1);
        const SUserLogEntry &entry = entries[0];
        EXPECT_EQ(entry.message, QStringLiteral("Malformed per-point data encountered in %1.").arg(m_Path));
        EXPECT_FALSE(entry.filtered);
        EXPECT_EQ(entry.kind, 0);
        EXPECT_EQ(entry.flag, 2);
        EXPECT_EQ(entry.level, 20017);
        const QString prefix = QStringLiteral("Condition failed: (%1). Software version: %2, source file: ")
                                   .arg(condition, m_Sinks.brand.GetSoftwareVersionBeautified());
        EXPECT_TRUE(entry.source.startsWith(prefix)) << entry.source.toStdString();
        const QString place = entry.source.mid(prefix.size());
        // The per-point data source that holds the check.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("WorldModelLib/jobdata/\\w+\\.cpp, line number: \\d+\\.$"))
                        .match(place)
                        .hasMatch())
            << place.toStdString();
        EXPECT_GT(place.section(QStringLiteral("line number: "), 1).chopped(1).toInt(), 0);

        const QVector<STroubleCodeReport> reports = codes.GetReports();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].code, 20017);
        EXPECT_EQ(reports[0].category, 0);
        EXPECT_EQ(reports[0].type, QStringLiteral("E"));
        EXPECT_EQ(reports[0].text, QStringLiteral("Malformed per-point data encountered."));
    }

    void ExpectNoReport()
    {
        EXPECT_TRUE(m_Sinks.log.GetEntries().isEmpty());
        EXPECT_TRUE(m_Sinks.codes.GetReports().isEmpty());
    }

    QTemporaryDir m_Dir;
    QString m_Path;
    PpdTestFile::TReportSinks m_Sinks;
};

TEST_F(TPerPointDataReadTest, FilesWithoutPointsReadAsTheirFormatSays)
{
    const std::string magic = Varint(TPerPointDataIoJob::FileMagic);
    struct SCase
    {
        const char *name;
        QByteArray bytes;
        bool result;
    };
    const SCase cases[] = {
        {"empty file", QByteArray(), false},
        {"not gzip", QByteArray("plain text, no per-point data"), false},
        {"another magic", GzipMember(Varint(0x53A297B8) + Varint(0)), false},
        {"only the magic", GzipMember(magic), true},
        {"the magic and a zero length", GzipMember(magic + Varint(0) + Varint(3) + "abc"), true},
        {"an empty element", Encode({PbfJobPpdFileElement()}).bytes, true},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        Seen.clear();
        EXPECT_EQ(ReadBytes(c.bytes), c.result);
        EXPECT_TRUE(Seen.empty());
    }
    ExpectNoReport();

    TPerPointDataIoJob io;
    io.Open(m_Dir.filePath("Missing/Missing_PPD.pbz"));
    EXPECT_FALSE(io.Read(Collect, nullptr, TGeographicPoint(), nullptr));
    TPerPointDataIoJob noPath;
    EXPECT_FALSE(noPath.Read(Collect, nullptr, TGeographicPoint(), nullptr));
}

TEST_F(TPerPointDataReadTest, PointsWrittenByTheConsoleAreReadBackInOrder)
{
    QVector<SJobPerPointData> first;
    QVector<SJobPerPointData> second;
    for (int i = 0; i < 3; ++i) {
        SJobPerPointData point = MakePoint();
        point.time = point.time.addMSecs(100 * i);
        point.implementMidPointLatitude += 1e-5 * i;
        point.implementHeading = 10.0f * i;
        point.sensorData.values[1] = 20.0f + i;
        first.append(point);
        point.implementMidPointLongitude += 0.5;
        point.sensorData.online = i != 1;
        point.sensorData.values = point.sensorData.online ? QVector<float> {1.0f, 30.0f + i, 2.0f} : QVector<float>();
        second.append(point);
    }
    Record({first, second});

    ASSERT_TRUE(ReadFile(NeverCancel));
    ASSERT_EQ(Seen.size(), 6u);
    EXPECT_EQ(Addresses.size(), 1u);
    const QVector<SJobPerPointData> all = first + second;
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(Seen[i].m_ImplementLatitude, all[i].implementMidPointLatitude);
        EXPECT_DOUBLE_EQ(Seen[i].m_ImplementLongitude, all[i].implementMidPointLongitude);
        EXPECT_FLOAT_EQ(Seen[i].m_ImplementHeading, all[i].implementHeading);
        EXPECT_EQ(Seen[i].m_IsSensorOnline, all[i].sensorData.online);
    }
    // An offline sensor has no value to give: the one before stays.
    const float values[] = {20, 21, 22, 30, 30, 32};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(Seen[i].m_SensorValue, values[i]) << i;
    EXPECT_GE(CancelAsked, 2);
    ExpectNoReport();
}

TEST_F(TPerPointDataReadTest, EachPointChangesOnlyWhatItCarries)
{
    QVector<PbfJobPpd> points;
    // 0: a complete record of nine values; value 1 is the map's.
    PbfJobPpd complete = Position(52.0, 9.0, 45.0f);
    PbfSensorData *sd = Sensor(complete, PBF_ST_BELVOR_NITROVA, true, false);
    for (int i = 0; i < 9; ++i)
        AddValue(sd, 100.0f + i);
    points.append(complete);
    // 1: no position at all.
    points.append(PbfJobPpd());
    // 2: the heading alone.
    PbfJobPpd heading;
    heading.mutable_gps_data()->set_implement_heading_degrees(90.0f);
    points.append(heading);
    // 3: the other maker's sensor is not the map's.
    PbfJobPpd yara;
    AddValue(Sensor(yara, PBF_ST_YARA_N_SENSOR, false, true), 7.0f, 1);
    points.append(yara);
    // 4: sparse, without value 1.
    PbfJobPpd others;
    sd = Sensor(others, PBF_ST_BELVOR_NITROVA, true, true);
    AddValue(sd, 5.0f, 0);
    AddValue(sd, 6.0f, 2);
    points.append(others);
    // 5: sparse, value 1 twice: the first counts. The flag left out means sparse.
    PbfJobPpd twice;
    sd = Sensor(twice, PBF_ST_BELVOR_NITROVA, true, true);
    sd->clear_is_data_sparse();
    AddValue(sd, 11.0f, 1);
    AddValue(sd, 12.0f, 1);
    points.append(twice);
    // 6: complete and offline, with no values.
    PbfJobPpd offline;
    Sensor(offline, PBF_ST_BELVOR_NITROVA, false, false);
    points.append(offline);
    // 7: sensor data without the online flag changes nothing.
    PbfJobPpd noFlag;
    sd = noFlag.mutable_sensor_data();
    sd->set_type(PBF_ST_BELVOR_NITROVA);
    AddValue(sd, 99.0f, 1);
    points.append(noFlag);

    ASSERT_TRUE(ReadBytes(Encode({Element(points)}).bytes));
    struct SExpected
    {
        double latitude;
        float heading;
        bool online;
        float value;
    };
    const SExpected expected[] = {
        {52.0, 45.0f, true, 101.0f}, {52.0, 45.0f, true, 101.0f}, {52.0, 90.0f, true, 101.0f},
        {52.0, 90.0f, true, 101.0f}, {52.0, 90.0f, true, 101.0f}, {52.0, 90.0f, true, 11.0f},
        {52.0, 90.0f, false, 11.0f}, {52.0, 90.0f, false, 11.0f},
    };
    ASSERT_EQ(Seen.size(), std::size(expected));
    for (size_t i = 0; i < Seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(Seen[i].m_ImplementLatitude, expected[i].latitude);
        EXPECT_DOUBLE_EQ(Seen[i].m_ImplementLongitude, 9.0);
        EXPECT_FLOAT_EQ(Seen[i].m_ImplementHeading, expected[i].heading);
        EXPECT_EQ(Seen[i].m_IsSensorOnline, expected[i].online);
        EXPECT_FLOAT_EQ(Seen[i].m_SensorValue, expected[i].value);
    }
    ExpectNoReport();
}

TEST_F(TPerPointDataReadTest, TheFirstPointStartsFromZero)
{
    PbfJobPpd nothing;
    ASSERT_TRUE(ReadBytes(Encode({Element({nothing})}).bytes));
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].m_ImplementLatitude, 0.0);
    EXPECT_EQ(Seen[0].m_ImplementLongitude, 0.0);
    EXPECT_EQ(Seen[0].m_ImplementHeading, 0.0f);
    EXPECT_FALSE(Seen[0].m_IsSensorOnline);
    EXPECT_EQ(Seen[0].m_SensorValue, 0.0f);
}

TEST_F(TPerPointDataReadTest, MalformedPointsAreReportedAndEndTheRead)
{
    PbfJobPpd noType = Position(1, 1, 1);
    noType.mutable_sensor_data()->set_is_online(true);
    PbfJobPpd noValue = Position(1, 1, 1);
    Sensor(noValue, PBF_ST_BELVOR_NITROVA, true, true)->add_data()->set_attribute_id(1);
    PbfJobPpd noValueComplete = Position(1, 1, 1);
    PbfSensorData *sd = Sensor(noValueComplete, PBF_ST_BELVOR_NITROVA, true, false);
    AddValue(sd, 1.0f);
    sd->add_data();

    struct SCase
    {
        const char *condition;
        PbfJobPpd bad;
    };
    const SCase cases[] = {
        {"sd.has_type()", noType},
        {"sv.has_value()", noValue},
        {"sv.has_value()", noValueComplete},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.condition);
        Seen.clear();
        TUserLogAccessor log;
        TTroubleCodeManager codes;
        UserLogAccessorPtr = &log;
        TroubleCodeManager = &codes;
        const QVector<PbfJobPpd> element = {Position(2, 2, 2), c.bad, Position(3, 3, 3)};
        EXPECT_FALSE(ReadBytes(Encode({Element({Position(1, 2, 3)}), Element(element)}).bytes));
        // The points before the bad one are delivered, none after it.
        ASSERT_EQ(Seen.size(), 2u);
        EXPECT_EQ(Seen[1].m_ImplementLatitude, 2.0);
        ExpectReport(c.condition, log, codes);
    }
}

TEST_F(TPerPointDataReadTest, ACutFileDeliversTheWholeElementsBeforeTheCut)
{
    const PpdTestFile::SEncoded encoded =
        Encode({Element({Position(1, 1, 1), Position(2, 2, 2)}), Element({Position(3, 3, 3)}),
                Element({Position(4, 4, 4), Position(5, 5, 5)})});

    // Exactly behind an element: the end of the data.
    EXPECT_TRUE(ReadBytes(encoded.bytes.left(encoded.ends[1])));
    EXPECT_EQ(Seen.size(), 3u);
    ExpectNoReport();

    // Inside an element: what it announced cannot be read.
    Seen.clear();
    const int middle = (encoded.ends[1] + encoded.ends[2]) / 2;
    EXPECT_FALSE(ReadBytes(encoded.bytes.left(middle)));
    EXPECT_EQ(Seen.size(), 3u);
    ExpectReport(QStringLiteral("protobufReadOk"));
}

TEST_F(TPerPointDataReadTest, ADamagedGzipTailEndsTheReadAfterTheWholeMembers)
{
    const PpdTestFile::SEncoded encoded = Encode({Element({Position(1, 1, 1)}), Element({Position(2, 2, 2)})});
    QByteArray bytes = encoded.bytes;
    // The last member's trailer (checksum and size) overwritten.
    for (int i = bytes.size() - 8; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    ReadBytes(bytes);
    // However far the damaged member got, the whole one before it is delivered.
    ASSERT_GE(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].m_ImplementLatitude, 1.0);
    EXPECT_LE(Seen.size(), 2u);
}

TEST_F(TPerPointDataReadTest, AnElementThatDoesNotParseIsReportedInsteadOfUsedHalfRead)
{
    PbfJobPpdFileElement good = Element({Position(1, 1, 1)});
    // Point entry with a length running past the element's end.
    std::string broken = Element({Position(2, 2, 2)}).SerializeAsString();
    broken.append("\x1a\x7f\x0a", 3);
    const QByteArray bytes = Encode({good}).bytes + GzipMember(Varint(quint32(broken.size())) + broken);
    EXPECT_FALSE(ReadBytes(bytes));
    EXPECT_EQ(Seen.size(), 1u);
    ExpectReport(QStringLiteral("element.ParseFromString(m_Bytes)"));
}

TEST_F(TPerPointDataReadTest, ACancelTakesEffectAfterTheElementInHand)
{
    const PpdTestFile::SEncoded encoded =
        Encode({Element({Position(1, 1, 1), Position(2, 2, 2)}), Element({Position(3, 3, 3)})});
    EXPECT_TRUE(ReadBytes(encoded.bytes, CancelAtOnce));
    EXPECT_EQ(Seen.size(), 2u);
    EXPECT_EQ(CancelAsked, 1);
    ExpectNoReport();
}

TEST_F(TPerPointDataReadTest, AReadSeesThePointsStillPendingInTheWriter)
{
    ASSERT_TRUE(QDir(m_Dir.path()).mkpath("Job1"));
    TPerPointDataIoJob io;
    io.Open(m_Path);
    io.WriteInitialSetup(MakeSetup());
    io.AddPoint(MakePoint());
    ASSERT_TRUE(io.Read(Collect, nullptr, TGeographicPoint(), nullptr));
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_DOUBLE_EQ(Seen[0].m_ImplementLatitude, MakePoint().implementMidPointLatitude);
}

} // namespace

} // namespace per_point_data_read_test
