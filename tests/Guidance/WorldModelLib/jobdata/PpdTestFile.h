#ifndef PPDTESTFILE_H
#define PPDTESTFILE_H

#include "SJobPerPointData.h"
#include "SJobPerPointDataInitialSetup.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TPerPointDataJob.pb.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads per-point data files back independently of the writer: zlib for the gzip
// members, the message library's coded stream for the framing inside them.
namespace PpdTestFile {

// The decompressed content of each gzip member of bytes, in order. complete tells
// whether every member ended with its trailer and nothing followed the last one.
struct SMembers
{
    QVector<QByteArray> members;
    bool complete = false;
};
SMembers InflateMembers(const QByteArray &bytes);

// A whole file: its members, whether the first began with the magic number, and the
// element of each member. valid holds when every member is complete and holds exactly
// one length and one element that parses.
struct SFile
{
    SMembers members;
    bool magic = false;
    QVector<PbfJobPpdFileElement> elements;
    bool valid = false;
};
SFile Decode(const QString &path);

// All point records of a decoded file, in order.
QVector<PbfJobPpd> Points(const SFile &file);

// The steer point's latitude and longitude in degrees at each record. A record carries
// only what changed since the one before, so a value missing from it is the last one
// given (0 before any).
struct SSteerPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
};
QVector<SSteerPoint> SteerPoints(const QVector<PbfJobPpd> &points);

// A file as the writer frames it, from elements given whole: one gzip member per
// element, the first beginning with the magic number. ends holds the byte offset at
// which each member ends, so a test can cut the file inside or behind a member.
struct SEncoded
{
    QByteArray bytes;
    QVector<int> ends;
};
SEncoded Encode(const QVector<PbfJobPpdFileElement> &elements);

// Writes periods of points to path as the console records them, each period with setup.
void Record(const QString &path, const QVector<QVector<SJobPerPointData>> &periods,
            const SJobPerPointDataInitialSetup &setup);

// The user log, the trouble codes and the feature set (for the software version) that
// reports of damaged files go to, in place while the object lives.
class TReportSinks
{
public:
    TReportSinks();
    ~TReportSinks();
    TReportSinks(const TReportSinks &) = delete;
    TReportSinks &operator=(const TReportSinks &) = delete;

    TUserLogAccessor log;
    TTroubleCodeManager codes;
    TBrandSpecifics brand {0, TBrandSpecifics::BrandGeneric, 0};
    TAppFeatures features {nullptr, &brand, nullptr};
};

// gzip's own test of the file; true when the tool is not installed.
bool GzipAccepts(const QString &path);

// A sample with two booms of two section words, two tanks and an online crop sensor
// with three values, and a set-up to match.
SJobPerPointData MakePoint();
SJobPerPointDataInitialSetup MakeSetup();

} // namespace PpdTestFile

#endif
