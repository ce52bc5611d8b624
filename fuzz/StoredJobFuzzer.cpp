// A stored job of any content loaded for export the way a job export loads it: the
// reference position from the first boom whose coverage file holds a whole header, the
// coverage of both booms, the field's flag points and the job's task data; then its
// extents and their fit on a report page, and the record freed again. The job and its
// two-boom implement are the console's own settings files; the fuzzed files are the ones
// a damaged drive or another program could leave behind.
//
// Input: the files, split at FuzzSupport::FileSeparator: boom 0's coverage file, boom
// 1's, the job's TASKDATA.XML and the field's flag points. A missing file stays missing.

#include "FuzzSupport.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TFlagPointsData.h"
#include "TGeographicPoint.h"
#include "TJobExportRecord.h"
#include "TJobExportResult.h"
#include "TRect.h"
#include "TStoredJobLoader.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdint>
#include <vector>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
const QString Client = QStringLiteral("Acme");
const QString Farm = QStringLiteral("Home");
const QString Field = QStringLiteral("North");
const QString Job = QStringLiteral("Spring");

QString JobFolder()
{
    return TSystemSettings::GetInternalDrivePath() + QStringLiteral("Clients/Acme/Home/North/Jobs/Spring");
}

QString CoverageFile()
{
    return TSystemSettingsProxy().GetCoverageFilePath(Client, Farm, Field, Job);
}

// The job names its implement, which has two booms of one 3 m section each.
void WriteJobAndImplement()
{
    const TSystemSettingsProxy settings;
    const QString job = settings.GetJobFilePath(Client, Farm, Field, Job);
    const QString implement = settings.GetImplementPathForName(QStringLiteral("Sprayer"), QString());
    QDir().mkpath(QFileInfo(job).absolutePath());
    QDir().mkpath(QFileInfo(implement).absolutePath());
    ConfigManager->SetParamInFile(EParamID(13784), Job, job);
    ConfigManager->SetParamInFile(EParamID(14330), QStringLiteral("Sprayer"), job);
    ConfigManager->SetParamInFile(EParamID(6572), 2, implement);
    ConfigManager->SetParamInFile(EParamID(48), 1, implement);
    ConfigManager->SetParamInFile(EParamID(49), 1, implement);
    QSettings indexed(implement, QSettings::IniFormat);
    indexed.setValue(QStringLiteral("Indexed/1633_0_0"), 3.0);
    indexed.setValue(QStringLiteral("Indexed/1633_1_0"), 3.0);
}

void RemoveFuzzedFiles()
{
    for (int boom = 0; boom < 2; ++boom)
        QFile::remove(TCoverageFile::BoomFileName(CoverageFile(), boom));
    QDir(JobFolder() + QStringLiteral("/TASKDATA")).removeRecursively();
    QFile::remove(TSystemSettingsProxy().GetFlagPointsFilePath(Client, Farm, Field));
}

QByteArray StoredCoverage(int boom, int records)
{
    RemoveFuzzedFiles();
    {
        TCoverageFile writer(CoverageFile(), 11, boom, 0, {});
        writer.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
        std::vector<TCoverageSegment> samples(static_cast<size_t>(records));
        for (int i = 0; i < records; ++i) {
            samples[size_t(i)].Set(TWorldPoint(2.0f * i, 1.5f), TWorldPoint(2.0f * i, -1.5f));
            samples[size_t(i)].edgeOffsets = {0.0f, 3.0f};
            samples[size_t(i)].sectionMask = 1;
        }
        writer.Append(samples, Reference, true);
    }
    return ReadFile(TCoverageFile::BoomFileName(CoverageFile(), boom));
}

// Jobs as the console stores them: both booms driven, boom 0 alone, flag points beside.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const QByteArray boom0 = StoredCoverage(0, 12);
    const QByteArray boom1 = StoredCoverage(1, 5);
    TFlagPointsData points;
    points.LoadFromFile(QString(), Reference);
    points.AddFlagPoint(TGeographicPoint(52.2001, 8.1002, 60.0), 2, QStringLiteral("Gate"));
    const QString flagFile = folder + QStringLiteral("/FlagPoints.txt");
    points.SaveToFile(flagFile);
    const QByteArray flags = ReadFile(flagFile);
    RemoveFuzzedFiles();
    return {JoinFiles({boom0, boom1}), JoinFiles({boom0, QByteArray(), QByteArray(), flags}), JoinFiles({QByteArray(), boom1})};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    // The controllers hand the record their loader at the console's start; without it a
    // record loads nothing at all.
    static TStoredJobLoader loader;
    TJobExportRecord::SetLoader(&loader);
    SetUpConfiguration();
    WriteJobAndImplement();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<QByteArray> files = SplitFiles(data, size);
    RemoveFuzzedFiles();
    const TSystemSettingsProxy settings;
    const QString targets[] = {TCoverageFile::BoomFileName(CoverageFile(), 0),
                               TCoverageFile::BoomFileName(CoverageFile(), 1),
                               JobFolder() + QStringLiteral("/TASKDATA/") + TSystemSettings::TaskDataXml,
                               settings.GetFlagPointsFilePath(Client, Farm, Field)};
    for (size_t i = 0; i < files.size() && i < 4; ++i) {
        QDir().mkpath(QFileInfo(targets[i]).absolutePath());
        WriteFile(targets[i], files[i]);
    }

    TJobExportRecord record;
    const int loaded = record.Load(JobFolder());
    if (loaded == TJobExportResult::Success)
        Taken();
    Touch(double(loaded));
    Touch(record.reference);
    TRect extents[TJobExportRecord::ExtentCount];
    record.GetExtents(extents);
    for (const TRect &extent : extents)
        Touch(double(extent.Width() + extent.Height()));
    int result = 0;
    const TRect fitted = record.FitReportExtents(19650, 13000, result);
    Touch(double(result + fitted.Width()));
    Touch(double(record.task.valid()));
    record.DeleteObjects();
    record.Clear();
    DeletePendingObjects();
    RemoveFuzzedFiles();
    return 0;
}
