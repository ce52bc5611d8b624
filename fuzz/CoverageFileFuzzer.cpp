// A boom's coverage files of any content, restored the way a path restores its job's
// coverage (a legacy shared file split first, every sample moved into the plane of the
// GPS reference), then recorded on as the console records on after a restore: a new
// batch, in the plane of the GPS reference, is appended and the files are read again.
// The batch must come back as it was stored; anything else (the side files out of step
// with the main file, samples stored where they cannot be read back) aborts. Positions
// are compared where the round trip through the file's plane keeps them: when that plane
// lies within a field's reach of the GPS reference, or is no place at all.
//
// Input: ten bytes that choose the files' layout, then the files, split at
// FuzzSupport::FileSeparator: main file, GPS quality, further channels, edge offsets,
// the legacy shared main file and its mask file, the job's flush mark. A file exists only
// when the layout byte says so, so that missing and empty side files are both tried. The
// mark is resolved as the job's opening does before the boom's coverage is read.
//   byte 0  format version 1 to 11       byte 5  number of further channels, 0 to 3
//   byte 1  boom 0 to 3                  6 - 8   the further channels, -1 to 10
//   byte 2  values per record, 0 to 9    byte 9  boom count of the legacy mask file
//   byte 3  sections, 0 to 39
//   byte 4  which files exist, bit 0 main ... bit 5 legacy mask, bit 6 flush mark

#include "FuzzSupport.h"
#include "LocalPlaneConversion.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TGeographicPoint.h"
#include "TSystemSettings.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace FuzzSupport;

const TGeographicPoint Reference(52.2, 8.1, 60.0);
// Samples read back come through the globe when the file keeps another plane: within
// NearPlane of the GPS reference that keeps them to a few centimetres, farther off the
// tangent planes part and so do the positions.
constexpr float PositionTolerance = 0.1f;
constexpr float NearPlane = 10000.0f;
constexpr int LayoutSize = 10;
constexpr float SectionWidth = 1.5f;
constexpr float BoomDepth = 0.4f;

enum EFile
{
    MainFile,
    GPSQualityFile,
    FurtherChannelFile,
    EdgeOffsetFile,
    LegacySharedFile,
    LegacyMaskFile,
    FlushMarkFile,
    FileCount
};

struct SLayout
{
    int version = 11;
    int boom = 0;
    int valueCount = 1;
    int sectionCount = 0;
    unsigned present = 0;
    QList<int> channels;
    int legacyBoomCount = 0;

    std::vector<float> SectionWidths() const { return std::vector<float>(size_t(sectionCount), SectionWidth); }
    int StoredValueCount() const { return version == 1 ? 1 : valueCount; }
    bool HasGPSQuality() const { return boom == 0 && version > 2; }
    std::uint32_t StoredMaskBits() const
    {
        const int bits = std::min(sectionCount, 32);
        return bits >= 32 ? ~0u : (1u << bits) - 1u;
    }
};

SLayout ReadLayout(const uint8_t *data, size_t size)
{
    uint8_t bytes[LayoutSize] = {};
    std::memcpy(bytes, data, std::min(size, size_t(LayoutSize)));
    SLayout layout;
    layout.version = 1 + bytes[0] % 11;
    layout.boom = bytes[1] % 4;
    layout.valueCount = bytes[2] % 10;
    layout.sectionCount = bytes[3] % 40;
    layout.present = bytes[4];
    for (int i = 0; i < bytes[5] % 4; ++i)
        layout.channels.append(int(bytes[6 + i] % 12) - 1);
    layout.legacyBoomCount = bytes[9] % 7;
    return layout;
}

QByteArray WriteLayout(const SLayout &layout)
{
    QByteArray bytes(LayoutSize, '\0');
    bytes[0] = char(layout.version - 1);
    bytes[1] = char(layout.boom);
    bytes[2] = char(layout.valueCount);
    bytes[3] = char(layout.sectionCount);
    bytes[4] = char(layout.present);
    bytes[5] = char(layout.channels.size());
    for (int i = 0; i < layout.channels.size() && i < 3; ++i)
        bytes[6 + i] = char(layout.channels[i] + 1);
    bytes[9] = char(layout.legacyBoomCount);
    return bytes;
}

// The job's coverage file name and the names of the six files of the layout.
QString JobFile(const QString &folder)
{
    return folder + QStringLiteral("/Jobs/Field/Field") + TSystemSettings::CoverageExtension;
}

std::vector<QString> FileNames(const QString &job, const SLayout &layout)
{
    const QString main = TCoverageFile::BoomFileName(job, layout.boom);
    const QString base = TCoverageFile::WithoutExtension(main, TSystemSettings::CoverageExtension);
    return {main,
            base + TSystemSettings::GPSQualityExtension,
            base + TSystemSettings::DownForceRateExtension,
            base + TCoverageFile::EdgeOffsetExtension,
            job,
            TCoverageFile::WithoutExtension(job, TSystemSettings::CoverageExtension) + TSystemSettings::BoomMaskExtension,
            TCoverageFile::JointFlushMarkName(job)};
}

TCoverageSegment Sample(float x0, float y0, float x1, float y1, std::uint32_t mask, float value)
{
    TCoverageSegment segment;
    segment.Set(TWorldPoint(x0, y0), TWorldPoint(x1, y1));
    segment.sectionMask = mask;
    for (size_t i = 0; i < segment.values.size(); ++i)
        segment.values[i] = value + float(i);
    segment.gpsQuality = 0.5f + value / 100.0f;
    segment.depth = BoomDepth;
    if (mask != 0)
        segment.edgeOffsets = {0.0f, SectionWidth};
    return segment;
}

void TouchSamples(const std::vector<TCoverageSegment> &samples)
{
    Touch(double(samples.size()));
    for (const TCoverageSegment &sample : samples) {
        Touch(static_cast<const TSegment &>(sample));
        Touch(double(sample.Length()));
        Touch(sample.Midpoint());
        Touch(double(sample.sectionMask));
        for (float offset : sample.edgeOffsets)
            Touch(double(offset));
        for (float value : sample.values)
            Touch(double(value));
        Touch(double(sample.depth + sample.gpsQuality));
    }
}

[[noreturn]] void OutOfStep(size_t record, const char *field)
{
    std::fprintf(stderr, "coverage file: appended record %zu reads back with another %s\n", record, field);
    std::abort();
}

bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SamePlace(const TWorldPoint &a, const TWorldPoint &b)
{
    return std::fabs(a.x - b.x) <= PositionTolerance && std::fabs(a.y - b.y) <= PositionTolerance;
}

bool KeepsPositions(const TGeographicPoint &plane)
{
    if (!std::isfinite(plane.latitude) || !std::isfinite(plane.longitude) || !std::isfinite(plane.height))
        return true;
    const TWorldPoint offset = GeoToLocal(plane, Reference);
    return std::isfinite(offset.x) && std::isfinite(offset.y) && offset.Length() <= NearPlane;
}

// The appended batch as the files give it back: the last records read.
void CheckTail(const std::vector<TCoverageSegment> &batch, const std::vector<TCoverageSegment> &read,
               const SLayout &layout, const std::vector<QString> &names, bool comparePositions)
{
    if (read.size() < batch.size())
        OutOfStep(read.size(), "count of records");
    const bool gpsQuality = layout.HasGPSQuality() && QFile::exists(names[GPSQualityFile]);
    const bool further = !layout.channels.isEmpty() && layout.version > 8 && QFile::exists(names[FurtherChannelFile]);
    const bool edges = layout.version > 10 && QFile::exists(names[EdgeOffsetFile]);
    for (size_t k = 0; k < batch.size(); ++k) {
        const TCoverageSegment &stored = batch[k];
        const TCoverageSegment &back = read[read.size() - batch.size() + k];
        if (comparePositions && (!SamePlace(back.Start(), stored.Start()) || !SamePlace(back.End(), stored.End())))
            OutOfStep(k, "position");
        if ((back.sectionMask & layout.StoredMaskBits()) != (stored.sectionMask & layout.StoredMaskBits()))
            OutOfStep(k, "section mask");
        for (int i = 0; i < layout.StoredValueCount(); ++i) {
            if (!further && layout.channels.contains(i))
                continue;
            if (!SameBits(back.values[size_t(i)], stored.values[size_t(i)]))
                OutOfStep(k, "value");
        }
        if (further) {
            for (int channel : layout.channels) {
                if (channel >= 0 && channel < TCoverageSegment::ValueCount
                    && !SameBits(back.values[size_t(channel)], stored.values[size_t(channel)]))
                    OutOfStep(k, "further channel value");
            }
        }
        if (gpsQuality && !SameBits(back.gpsQuality, stored.gpsQuality))
            OutOfStep(k, "GPS quality");
        if (edges && (!SameBits(back.depth, stored.depth) || back.edgeOffsets != stored.edgeOffsets))
            OutOfStep(k, "depth or edge offsets");
    }
}

// For boom 0 the legacy shared file is its main file itself.
bool IsFileOf(const SLayout &layout, int file)
{
    return file != LegacySharedFile || layout.boom != 0;
}

// The input that lays out the files of job as they lie on the disk.
QByteArray InputOf(SLayout layout, const QString &job)
{
    const std::vector<QString> names = FileNames(job, layout);
    std::vector<QByteArray> parts;
    layout.present = 0;
    for (int i = 0; i < FileCount; ++i) {
        const bool exists = IsFileOf(layout, i) && QFile::exists(names[size_t(i)]);
        if (exists)
            layout.present |= 1u << i;
        parts.push_back(exists ? ReadFile(names[size_t(i)]) : QByteArray());
    }
    return WriteLayout(layout) + JoinFiles(parts);
}

// Coverage as the console records it, in several layouts: every side file of the
// newest version with further channels, an older boom without GPS quality, the oldest
// version, and a legacy shared file, as all booms once recorded into it, with the mask
// file of a boom that has no file of its own yet.
std::vector<QByteArray> Seeds(const QString &folder)
{
    const std::vector<TCoverageSegment> samples = {Sample(0, 0, 6, 0, 0b11, 1), Sample(0, -1, 6, -1, 0b10, 2),
                                                   Sample(0, -1, 0, -1, 0, 0), Sample(0, -3, 6, -3, 0b01, 3)};
    std::vector<QByteArray> seeds;
    const auto record = [&](const SLayout &layout, const QString &name) {
        const QString job = JobFile(folder + QLatin1Char('/') + name);
        TCoverageFile file(job, layout.version, layout.boom, layout.valueCount, layout.channels);
        file.SetSectionOffsets(layout.SectionWidths(), BoomDepth, TWorldPoint());
        file.Append(samples, Reference, true);
        seeds.push_back(InputOf(layout, job));
    };
    SLayout newest;
    newest.version = 11;
    newest.valueCount = 2;
    newest.sectionCount = 2;
    newest.channels = {3, 8};
    record(newest, QStringLiteral("newest"));
    {
        // A flush of the boom cut inside: its mark open, the batch on the drive.
        const QString job = JobFile(folder + QStringLiteral("/cut"));
        TCoverageFile file(job, newest.version, newest.boom, newest.valueCount, newest.channels);
        file.SetSectionOffsets(newest.SectionWidths(), BoomDepth, TWorldPoint());
        file.Append(samples, Reference, true);
        const TCoverageFile::SBoomBatch batch = file.NextBatch(samples.size());
        QByteArray open;
        {
            const TCoverageFile::TJointFlush mark(job, {batch, {1, 0, TCoverageFile::HeaderSize}});
            open = ReadFile(TCoverageFile::JointFlushMarkName(job));
            file.Append(samples, Reference, true);
        }
        WriteFile(TCoverageFile::JointFlushMarkName(job), open);
        seeds.push_back(InputOf(newest, job));
    }
    SLayout older;
    older.version = 9;
    older.boom = 1;
    older.valueCount = 1;
    older.sectionCount = 3;
    older.channels = {2};
    record(older, QStringLiteral("older"));
    SLayout oldest;
    oldest.version = 1;
    oldest.sectionCount = 2;
    record(oldest, QStringLiteral("oldest"));

    SLayout legacy;
    legacy.version = 4;
    legacy.boom = 2;
    legacy.valueCount = 1;
    legacy.sectionCount = 2;
    legacy.legacyBoomCount = 3;
    const QString job = JobFile(folder + QStringLiteral("/legacy"));
    TCoverageFile shared(job, 2, 0, legacy.valueCount, {});
    shared.Append(samples, Reference, true);
    // One word per boom and record.
    WriteFile(FileNames(job, legacy)[LegacyMaskFile],
              QByteArray(int(samples.size()) * legacy.legacyBoomCount * 4, '\0'));
    seeds.push_back(InputOf(legacy, job));
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SLayout layout = ReadLayout(data, size);
    const size_t skip = std::min(size, size_t(LayoutSize));
    const std::vector<QByteArray> parts = SplitFiles(data + skip, size - skip);

    const TRunFolder run;
    const QString job = JobFile(run.Path());
    const std::vector<QString> names = FileNames(job, layout);
    for (int i = 0; i < FileCount; ++i) {
        if (IsFileOf(layout, i) && (layout.present & (1u << i)))
            WriteFile(names[size_t(i)], size_t(i) < parts.size() ? parts[size_t(i)] : QByteArray());
    }

    TCoverageFile::ResolveJointFlush(job, 4);
    TCoverageFile file(job, layout.version, layout.boom, layout.valueCount, layout.channels);
    file.SetSectionOffsets(layout.SectionWidths(), BoomDepth, TWorldPoint());
    file.SplitLegacyFile(job, layout.legacyBoomCount);
    std::vector<TCoverageSegment> restored;
    file.ReadAll(true, Reference, restored);
    if (!restored.empty())
        Taken();
    TouchSamples(restored);
    const TGeographicPoint plane = file.GetReference();
    Touch(plane);

    const std::uint32_t mask = layout.sectionCount > 0 ? 1u : 0u;
    const std::vector<TCoverageSegment> batch = {Sample(10, 20, 16, 20, mask, 7), Sample(10, 21, 16, 21, mask, 8)};
    if (!file.Append(batch, Reference, true))
        return 0;
    std::vector<TCoverageSegment> again;
    file.ReadAll(true, Reference, again);
    CheckTail(batch, again, layout, names, KeepsPositions(plane));
    return 0;
}
