// A job's per-point data file of any content, read back into the field's value map as the
// data loader reads it when the job comes back, then recorded on as the console records
// after a restart: a new period with its set-up and a point is written and flushed. A
// write reported stored must leave a file that a reader reads through, every member
// whole, and must keep the members the file held whole before it; anything else aborts.
//
// The same file is also exported as the logging coordinator exports a job: an export
// reported done must leave both files, one that failed neither.
//
// Input: the file.

#include "FuzzSupport.h"
#include "PpdTestFile.h"
#include "TDataLoader.h"
#include "TFieldValueMap.h"
#include "TGeographicPoint.h"
#include "TPerPointDataIoJob.h"
#include "TSystemSettings.h"

#include <QFileInfo>

#include <google/protobuf/stubs/logging.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "per-point file: %s\n", what);
    std::abort();
}

// Files as the console writes them: one period of a few points, and two periods.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    for (int periods = 1; periods <= 2; ++periods) {
        const QString path = folder + QStringLiteral("/seed%1_PPD.pbz").arg(periods);
        for (int period = 0; period < periods; ++period) {
            TPerPointDataIoJob job;
            job.Open(path);
            job.WriteInitialSetup(PpdTestFile::MakeSetup());
            for (int i = 0; i < 3; ++i)
                job.AddPoint(PpdTestFile::MakePoint());
            job.Close(false);
        }
        seeds.push_back(ReadFile(path));
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The message library reports every string of a damaged file that is no UTF-8; the
    // reader copes, and the reports would bury the fuzzer's own.
    google::protobuf::SetLogHandler(nullptr);
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRunFolder run;
    const QString path = run.Write(QStringLiteral("Jobs/Field/Job_PPD.pbz"),
                                   QByteArray(reinterpret_cast<const char *>(data), int(size)));
    {
        TFieldValueMap map;
        TDataLoader::LoadPerPointDataIntoMap(path, &map, Reference);
        if (map.HasData())
            Taken();
        Touch(double(map.GetMinimumValue()));
        Touch(double(map.GetMaximumValue()));
    }
    {
        const QString folder = path.section(QLatin1Char('/'), 0, -2);
        const QString setup = folder + QStringLiteral("/Job_PPD") + TSystemSettings::IniExtension;
        const QString points = folder + QStringLiteral("/Job_PPD_FullData") + TSystemSettings::CSVExtension;
        const bool exported = TPerPointDataIoJob::ExportCsvFile(folder);
        if (exported != QFileInfo::exists(points))
            Fail("an export left a point file other than its result says");
        if (!exported && QFileInfo::exists(setup))
            Fail("a failed export left its set-up file behind");
        Touch(ReadFile(points));
        TPerPointDataIoJob::RemoveCsvExportFiles(folder);
    }
    // What a reader got through before the restart.
    const PpdTestFile::SFile before = PpdTestFile::Decode(path);
    const int whole = before.members.complete ? before.members.members.size()
                                              : std::max(0, before.members.members.size() - 1);

    TPerPointDataIoJob job;
    job.Open(path);
    job.WriteInitialSetup(PpdTestFile::MakeSetup());
    job.AddPoint(PpdTestFile::MakePoint());
    if (!job.Flush())
        return 0;
    const PpdTestFile::SFile after = PpdTestFile::Decode(path);
    if (!after.valid)
        Fail("a write reported stored left a file that no reader reads through");
    // Members before the first whole one that a reader takes as the file's start may go,
    // but none after it.
    if (before.magic && whole > 0 && before.valid) {
        if (after.elements.size() <= whole)
            Fail("the new period was not appended behind the whole members");
        for (int i = 0; i < whole; ++i) {
            if (after.elements[i].SerializeAsString() != before.elements[i].SerializeAsString())
                Fail("a whole member was lost or changed");
        }
    }
    return 0;
}
