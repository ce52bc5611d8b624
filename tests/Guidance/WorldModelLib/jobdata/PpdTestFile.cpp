/*
 * Writes, builds and takes apart per-point data files for tests. Such a file is a chain of gzip
 * members, each holding one length-prefixed PbfJobPpdFileElement, with a magic number ahead of the
 * first. Record produces a file through TPerPointDataIoJob, while Encode builds the same layout
 * directly in memory. Decode reads a file back by way of InflateMembers, and Points and
 * SteerPoints reduce the result to what a test compares. The rest supplies fixed sample data and
 * the global objects used for reporting.
 */
#include "PpdTestFile.h"

#include "FeatureQueries.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TPerPointDataIoJob.h"
#include "TProcessLauncher.h"

#include <QFile>
#include <QStandardPaths>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <zlib.h>

#include <string>

namespace PpdTestFile {

// Splits the bytes into gzip members and inflates each. On damaged or cut-off input it returns
// what it got so far with complete left unset; empty input is complete with no members.
SMembers InflateMembers(const QByteArray &bytes)
{
    SMembers result;
    int offset = 0;
    while (offset < bytes.size()) {
        z_stream stream {};
        // Adding 16 makes zlib accept a gzip header and nothing else.
        if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
            return result;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData() + offset));
        stream.avail_in = static_cast<uInt>(bytes.size() - offset);
        QByteArray member;
        int status = Z_OK;
        // Ends with Z_STREAM_END at the member's trailer. Input that runs out earlier gives
        // Z_BUF_ERROR, so a truncated member can't loop forever.
        while (status == Z_OK) {
            char chunk[4096];
            stream.next_out = reinterpret_cast<Bytef *>(chunk);
            stream.avail_out = sizeof chunk;
            status = inflate(&stream, Z_NO_FLUSH);
            member.append(chunk, static_cast<int>(sizeof chunk - stream.avail_out));
        }
        // total_in counts only the bytes of this member, so the next one starts right there.
        offset += static_cast<int>(stream.total_in);
        inflateEnd(&stream);
        result.members.append(member);
        // The broken member has already been appended, so its readable part is available to the
        // caller.
        if (status != Z_STREAM_END)
            return result;
    }
    result.complete = true;
    return result;
}

// Collects everything readable even from a bad file; valid holds only if every check passed. A
// file that can't be opened gives a default result.
SFile Decode(const QString &path)
{
    QFile file(path);
    SFile result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.members = InflateMembers(file.readAll());
    // An empty file inflates as complete, hence the separate demand for at least one member.
    bool valid = result.members.complete && !result.members.members.isEmpty();
    for (int i = 0; i < result.members.members.size(); ++i) {
        const QByteArray &member = result.members.members[i];
        google::protobuf::io::CodedInputStream input(reinterpret_cast<const quint8 *>(member.constData()),
                                                     member.size());
        quint32 value = 0;
        if (i == 0) {
            result.magic = input.ReadVarint32(&value) && value == 0x53A297B9;
            valid = valid && result.magic;
        }
        std::string bytes;
        PbfJobPpdFileElement element;
        // A size of zero is refused, as is a member with fewer bytes than its size announces.
        const bool read = input.ReadVarint32(&value) && value > 0 && input.ReadString(&bytes, static_cast<int>(value))
                          && element.ParseFromString(bytes);
        // Bytes left over after the element make the file invalid.
        valid = valid && read && input.CurrentPosition() == member.size();
        // Appended even if unread, so that elements and members share their indices.
        result.elements.append(element);
    }
    result.valid = valid;
    return result;
}

// Flattens all elements in file order. An entry without a ppd adds an empty point, because
// protobuf returns the default message for an absent field.
QVector<PbfJobPpd> Points(const SFile &file)
{
    QVector<PbfJobPpd> points;
    for (const PbfJobPpdFileElement &element : file.elements)
        for (const PbfJobPpdOrChangeSetup &entry : element.ppd_or_change_setup())
            points.append(entry.ppd());
    return points;
}

// Later points carry only changed fields, so an absent coordinate keeps its last value. Latitude
// and longitude are carried separately, and the result has one entry for each point.
QVector<SSteerPoint> SteerPoints(const QVector<PbfJobPpd> &points)
{
    QVector<SSteerPoint> steerPoints;
    SSteerPoint last;
    for (const PbfJobPpd &point : points) {
        if (point.gps_data().has_vehicle_steerpoint_latitude_degrees())
            last.latitude = point.gps_data().vehicle_steerpoint_latitude_degrees();
        if (point.gps_data().has_vehicle_steerpoint_longitude_degrees())
            last.longitude = point.gps_data().vehicle_steerpoint_longitude_degrees();
        steerPoints.append(last);
    }
    return steerPoints;
}

// The counterpart of Decode. ends holds the offset just after each member: members of 100 and 80
// bytes give 100 and 180, which lets a test cut the file at or inside a chosen member.
SEncoded Encode(const QVector<PbfJobPpdFileElement> &elements)
{
    using namespace google::protobuf::io;
    SEncoded encoded;
    for (int i = 0; i < elements.size(); ++i) {
        std::string member;
        {
            StringOutputStream stringStream(&member);
            GzipOutputStream gzipStream(&stringStream);
            {
                // Lives in its own block because its destructor hands unused buffer space back to
                // the gzip stream. That has to happen before Close writes the trailer.
                CodedOutputStream coded(&gzipStream);
                if (i == 0)
                    coded.WriteVarint32(0x53A297B9);
                const std::string bytes = elements[i].SerializeAsString();
                coded.WriteVarint32(quint32(bytes.size()));
                coded.WriteString(bytes);
            }
            gzipStream.Close();
        }
        encoded.bytes.append(member.data(), int(member.size()));
        encoded.ends.append(encoded.bytes.size());
    }
    return encoded;
}

// Each period uses a new job on the same path and writes the set-up ahead of its points, as a
// separate recording session would.
void Record(const QString &path, const QVector<QVector<SJobPerPointData>> &periods,
            const SJobPerPointDataInitialSetup &setup)
{
    for (const QVector<SJobPerPointData> &points : periods) {
        TPerPointDataIoJob io;
        io.Open(path);
        io.WriteInitialSetup(setup);
        for (const SJobPerPointData &point : points)
            io.AddPoint(point);
        io.Close(false);
    }
}

// Points the global accessors at this object's members, so it must outlive the code that reports
// through them.
TReportSinks::TReportSinks()
{
    UserLogAccessorPtr = &log;
    TroubleCodeManager = &codes;
    SetAppFeatures(&features);
}

// Sets the globals to null instead of restoring earlier values, so two of these objects must not
// overlap in time.
TReportSinks::~TReportSinks()
{
    SetAppFeatures(nullptr);
    TroubleCodeManager = nullptr;
    UserLogAccessorPtr = nullptr;
}

// Also returns true where no gzip program is found, so a pass there says nothing about the file.
bool GzipAccepts(const QString &path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gzip")).isEmpty())
        return true;
    return TProcessLauncher::Run(QStringLiteral("gzip"), {QStringLiteral("-t"), path}, 10000).Succeeded();
}

// The expected texts in PerPointDataMappingTest repeat these values, so a change here has to be
// made there too.
SJobPerPointData MakePoint()
{
    SJobPerPointData point;
    point.date = QDate(2026, 5, 4);
    point.time = QTime(10, 0, 0);
    point.vehicleSteerPointLatitude = 52.1;
    point.vehicleSteerPointLongitude = 9.2;
    point.vehicleSteerPointAltitude = 80.5;
    point.speed = 2.5f;
    point.distance = 0.0f;
    point.vehicleHeading = 91.0f;
    point.implementMidPointLatitude = 52.0999;
    point.implementMidPointLongitude = 9.1999;
    point.implementHeading = 90.5f;
    point.masterSwitchStatus = true;
    // Two booms of two 32-bit words each. The first word of boom 0 has its four low bits set,
    // which is written as 15.
    point.boomMasks = {{0x0000000Fu, 0x1u}, {0xFFFFFFFFu, 0x0u}};
    point.tankTargetRates = {150.0f, 20.0f};
    point.tankActualRates = {149.5f, 19.0f};
    point.gpsHrms = 0.03f;
    point.sensorData.online = true;
    point.sensorData.type = 0;
    point.sensorData.values = {1.5f, 2.5f, 3.5f};
    return point;
}

SJobPerPointDataInitialSetup MakeSetup()
{
    SJobPerPointDataInitialSetup setup;
    setup.dateTime = QDateTime(QDate(2026, 5, 4), QTime(9, 59, 58, 250));
    setup.jobNotes = QStringLiteral("North field");
    // Each entry is type code, name and unit code.
    setup.products = {{1, QStringLiteral("Urea solution"), 30}, {0, QStringLiteral("Seed"), 126}};
    setup.implement.function = 1;
    setup.implement.width = 24.0f;
    setup.implement.booms = {{3.0f, 3.0f}, {6.0f}};
    setup.implement.tanks = {{0, 0}, {1, 1}};
    setup.sensorSetup.type = 0;
    // Unit code and name, in the order of the three sensor values in MakePoint.
    setup.sensorSetup.items = {{104, QStringLiteral("N uptake")}, {0, QStringLiteral("Biomass")},
                               {135, QStringLiteral("Canopy temperature")}};
    return setup;
}

} // namespace PpdTestFile
