#include "TPath.h"

#include "WorldModelNumbers.h"

#include "TBoomSectionState.h"
#include "TConfigManager.h"
#include "TCoverageFile.h"
#include "TGuidelock.h"
#include "TLocalTime.h"
#include "TParamGetter.h"
#include "RecordingStorage.h"
#include "TProfile.h"
#include "TSystemSettings.h"
#include "TUserLogAccessor.h"
#include "TWorldModelServices.h"
#include "WorldPointHelpers.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Profile parameters of the implement, indexed by boom or channel where so noted.
constexpr int MirroredOffsetParam = 5;  // bool: the lateral offset is measured the other way
constexpr int DepthParam = 24;          // by boom: working depth in the direction of travel
constexpr int LateralOffsetParam = 36;  // by boom: offset across the recorded line
constexpr int AlongOffsetParam = 42;    // by boom: offset along the recorded line

// Configuration parameters that set the tightest turn the guide-lock records.
constexpr int WheelbaseParam = 12918;   // decimetres
constexpr int SteeringAngleParam = 12956; // degrees

constexpr int RecordingVersion = 11;
// The user-log entry of coverage that cannot be stored, as the per-point data's.
constexpr int CoverageLogCategory = 0;
constexpr int CoverageLogKind = 0;
constexpr int CoverageLogFlag = 0;
constexpr int CoverageLogLevel = 2;
const QString CoverageLogSource = QStringLiteral("TPath::FlushSegments");
constexpr int PendingFlushCount = 32;
// Coverage reaches its file at least once a second, as often as the per-point data does,
// so that a power cut loses no more of the one than of the other.
constexpr qint64 FlushIntervalMs = 1000;
// The bytes a sample takes at most in its files, for the drive's reserve.
constexpr qint64 SampleFileBytes = 256;
constexpr qint64 DelayQuantumMs = 100;
constexpr qint64 LargeCoverageFileBytes = 300000;

constexpr int DetailedLevelSections = 50;
constexpr float LevelThresholds[] = {0.0f, 2.0f, 4.0f};

// Guide-lock spacing: a point is recorded after a turn of this much heading times
// distance, or after this distance; long gaps are filled in steps of the last one.
constexpr double GuidelockTurnSpread = 0.4;
constexpr double GuidelockStraightDistance = 3.0;
constexpr double GuidelockFillDistance = 15.0;
constexpr double GuidelockFillStep = 5.0;

int ChannelBoom(const TBaseParamGetter &profile, int channel)
{
    return profile.GetParamIndexed(EParamID(ChannelBoomParam), channel).toInt();
}

} // namespace

TPath::TPath(int index)
    : index(index),
      levels(1),
      profile(std::make_unique<TParamGetter>())
{
}

TPath::~TPath()
{
    RecordingStorage::Forget(writeFailing);
}

void TPath::SetProfile(const QString &name1, const QString &name2)
{
    profile.reset(TProfile::GetProfile(TProfile::ImplementProfile, name1, name2));
}

void TPath::SetSectionWidths(const std::vector<float> &widths)
{
    sectionWidths = widths;
    sectionEdges.assign(1, 0.0f);
    for (float sectionWidth : widths)
        sectionEdges.push_back(sectionEdges.back() + sectionWidth);
    if (!widths.empty())
        width = sectionEdges.back();

    levels.resize(widths.size() > DetailedLevelSections ? std::size(LevelThresholds) : 1);
    for (std::size_t level = 0; level < levels.size(); ++level)
        levels[level].threshold = LevelThresholds[level];
}

void TPath::SetFileName(const QString &jobFileName, int boomCount)
{
    if (coverageFile)
        coverageFile->SplitLegacyFile(jobFileName, boomCount);
}

bool TPath::Open(const QString &jobFileName, const QString &implementName, const QString &vehicleName,
                 const TGeographicPoint &jobReference, int version, bool &hadCoverage, TGuidelock *guide)
{
    emit UpdateLoadingCoverageProgress(index, 0);
    Close();

    reference = jobReference;
    guidelock = guide;
    SetProfile(implementName, vehicleName);
    fileName = jobFileName;
    CreateCoverageFile(jobFileName, version);

    TWorldPoint offsetPoint(profile->GetParamIndexed(EParamID(LateralOffsetParam), index).toFloat(),
                            profile->GetParamIndexed(EParamID(AlongOffsetParam), index).toFloat());
    if (profile->GetParam(EParamID(MirroredOffsetParam)).toBool())
        offsetPoint.x = -offsetPoint.x;
    const float depth = profile->GetParamIndexed(EParamID(DepthParam), index).toFloat();
    coverageFile->SetSectionOffsets(sectionWidths, depth, offsetPoint);

    emit UpdateLoadingCoverageProgress(index, 10);
    if (guidelock) {
        guidelock->SetFrozen(true);
        guidelock->Reset();
    }

    std::vector<TCoverageSegment> samples;
    coverageFile->ReadAll(true, reference, samples);
    emit UpdateLoadingCoverageProgress(index, 50);

    const std::size_t count = samples.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int progress = 50 + int(50 * i / count);
        if (progress % 10 == 0)
            emit UpdateLoadingCoverageProgress(index, progress);
        TCoverageSegment &sample = samples[i];
        sample.live = false;
        AddSegment(sample);
        if (guidelock) {
            const TWorldPoint d = sample.End() - sample.Start();
            RecordGuidelockPoint(sample.Midpoint(), std::atan2(d.x, -d.y), sample.edgeOffsets.empty());
        }
    }

    emit UpdateLoadingCoverageProgress(index, 100);
    if (guidelock) {
        guidelock->FinishPieceLocked();
        guidelock->SetFrozen(false);
    }

    // Stored coverage that ends with sections on gets its switch-off: the drawn strip
    // ends at the last sample, and the next flush stores the break. Formats without edge
    // offsets rebuild a sample's sections from its mask, so the mask goes too: otherwise
    // the next load would draw a strip from here to wherever recording goes on.
    pending.clear();
    if (count > 0 && !samples.back().edgeOffsets.empty()) {
        TCoverageSegment switchOff = samples.back();
        switchOff.edgeOffsets.clear();
        switchOff.sectionMask = 0;
        AddSegment(switchOff);
        pending.push_back(switchOff);
    }

    hadCoverage = count > 0;
    return hadCoverage;
}

void TPath::Close()
{
    RecordingStorage::Forget(writeFailing);
    ClearCoverage();
    fileName.clear();
    coverageFile.reset();
    guidelock = nullptr;
}

void TPath::DeleteCoverage()
{
    ClearCoverage();
    if (coverageFile) {
        coverageFile->DeleteFiles();
        coverageFile.reset();
    }
}

bool TPath::FlushSegments(bool closeFiles, bool sync)
{
    if (!coverageFile)
        return false;
    // What an earlier flush wrote without sync reaches the medium all the same.
    if (pending.empty())
        return sync && SyncSegments();
    // A batch is stored whole or not at all: what failed stays pending for the next flush.
    // The drive's last bytes are left for the log line and the alarm that tell of it.
    const QString file = TCoverageFile::BoomFileName(fileName, index);
    const bool stored = RecordingStorage::HasRoom(file, qint64(pending.size()) * SampleFileBytes)
                        && coverageFile->Append(pending, reference, closeFiles, sync);
    NoteStored(stored);
    if (stored) {
        pending.clear();
        unsynced = !sync;
    }
    return stored;
}

bool TPath::SyncSegments()
{
    if (!coverageFile || !unsynced)
        return false;
    unsynced = false;
    const bool synced = coverageFile->Sync();
    NoteStored(synced);
    return synced;
}

void TPath::NoteStored(bool stored)
{
    RecordingStorage::NoteWriteResult(stored, writeFailing, [this] {
        if (UserLogAccessorPtr)
            UserLogAccessorPtr->Log(CoverageLogCategory, CoverageLogKind, CoverageLogFlag, CoverageLogLevel,
                                    QStringLiteral("Coverage cannot be written to %1")
                                        .arg(TCoverageFile::BoomFileName(fileName, index)),
                                    CoverageLogSource);
    });
}

void TPath::ClearCoverage()
{
    if (guidelock)
        guidelock->Reset();
    pending.clear();
    sharedBuffer.reset();
    for (TCoverageLevel &level : levels) {
        level.buffer.reset();
        level.last = TCoverageSegment();
    }
    ++clearCount;
    bounds = TRect();
    guidelockRestart = true;
}

bool TPath::IsLargeCoverageFile(const QString &jobFileName, int boom)
{
    const QFileInfo file(TCoverageFile::BoomFileName(jobFileName, boom));
    return file.exists() && file.size() > LargeCoverageFileBytes;
}

bool TPath::HasCoverageFile(const QString &jobSettingsPath)
{
    return TCoverageFile::HoldsRecords(TCoverageFile::WithoutExtension(jobSettingsPath, TSystemSettings::IniExtension)
                                       + TSystemSettings::CoverageExtension);
}

void TPath::SetBoomLine(const TWorldPoint &centre, const TWorldPoint &direction, const TBoomSectionState &state)
{
    TWorldPoint right, left;
    MakeOffsetPair(centre, width, direction, right, left);
    boomSample.Set(right, left);
    boomSample.depth = profile->GetParamIndexed(EParamID(DepthParam), index).toFloat();
    boomSample.SetSectionState(state, sectionEdges);
}

void TPath::Update(const float values[TCoverageSegment::ValueCount], float gpsQuality, float delaySeconds)
{
    const bool flush = TLocalTime::getCurrentTime() - lastFlushTime >= FlushIntervalMs;
    Update(values, gpsQuality, delaySeconds, flush);
    if (flush)
        FlushSegments(false, false);
    SyncSegments();
}

void TPath::Update(const float values[TCoverageSegment::ValueCount], float gpsQuality, float delaySeconds,
                   bool flushDue)
{
    if (fileName.isEmpty())
        return;
    const qint64 now = TLocalTime::getCurrentTime();
    const qint64 previous = lastUpdateTime;
    lastUpdateTime = TLocalTime::getCurrentTime();

    TCoverageSegment sample = NextDelayedSample(delaySeconds, now, previous);
    SetChannelValues(sample, values);
    sample.gpsQuality = gpsQuality;

    // On a straight pass the filter keeps a sample only every boom width or so; a flush
    // also stores the strip worked since the last record, so that a power cut takes no
    // more of the coverage than of the flush interval.
    const bool stripSinceRecord = !filter.accepted.edgeOffsets.empty()
                                  && static_cast<const TSegment &>(sample) != static_cast<const TSegment &>(filter.accepted);
    if (filter.Accept(sample) || (flushDue && stripSinceRecord)) {
        filter.accepted = sample;
        if (!coverageFile)
            CreateCoverageFile(fileName, RecordingVersion);
        sample.live = true;
        AddSegment(sample);
        pending.push_back(sample);
        emit CoverageAdded();
    }

    if (flushDue) {
        lastFlushTime = lastUpdateTime;
    } else if (pending.size() > PendingFlushCount) {
        lastFlushTime = lastUpdateTime;
        FlushSegments(false);
    }
}

TCoverageSegment TPath::NextDelayedSample(float delaySeconds, qint64 now, qint64 previous)
{
    if (delaySeconds != delayMs * 0.001) {
        emptySample = TCoverageSegment();
        const int delay = int(delaySeconds * 1000.0f + 0.5f);
        if (delay != delayMs) {
            delayMs = delay;
            delayLine.clear();
            delayLine.push_front({TCoverageSegment(), delayMs});
        }
    }
    if (delaySeconds <= 0.0f)
        return boomSample;

    // The time since the last tick, to whole quanta.
    qint64 elapsed = qint64(quint64(now - previous + DelayQuantumMs / 2) / quint64(DelayQuantumMs)) * DelayQuantumMs;
    if (!delayLine.empty() && delayLine.front().sample == boomSample)
        delayLine.front().durationMs += elapsed;
    else
        delayLine.push_front({boomSample, elapsed});

    while (elapsed > 0) {
        TDelayedSample &oldest = delayLine.back();
        if (oldest.durationMs < elapsed && delayLine.size() >= 2) {
            elapsed -= oldest.durationMs;
            delayLine.pop_back();
        } else {
            oldest.durationMs = std::max<qint64>(0, oldest.durationMs - elapsed);
            break;
        }
    }
    return delayLine.back().sample;
}

void TPath::SetChannelValues(TCoverageSegment &sample, const float values[TCoverageSegment::ValueCount]) const
{
    const auto take = [&](int channel) {
        if (channel >= 0 && channel < TCoverageSegment::ValueCount)
            sample.values[channel] = ChannelBoom(*profile, channel) == index ? values[channel] : 0.0f;
    };
    if (!WorldModelServicesPtr)
        return;
    const int rateChannels = WorldModelServicesPtr->CountRateChannels(profile.get());
    for (int channel = 0; channel < rateChannels; ++channel)
        take(channel);
    for (int channel : WorldModelServicesPtr->GetAuxiliaryChannelList(profile.get(), false))
        take(channel);
}

void TPath::CreateCoverageFile(const QString &jobFileName, int version)
{
    TWorldModelServices *const services = WorldModelServicesPtr;
    coverageFile = std::make_unique<TCoverageFile>(
        jobFileName, version, index, services ? services->CountRateChannels(profile.get()) : 0,
        services ? services->GetAuxiliaryChannelList(profile.get(), true) : QList<int>());
}

void TPath::RecordGuidelockPoint(const TWorldPoint &point, double heading, bool sectionsOff)
{
    if (!guidelock)
        return;
    bool add = true;
    if (!guidelockRestart) {
        double turn = heading - lastGuidelockHeading;
        if (turn > M_PI)
            turn -= 2.0 * M_PI;
        else if (turn < -M_PI)
            turn += 2.0 * M_PI;
        const TWorldPoint step = point - lastGuidelockPoint;
        const double distance = std::sqrt(std::max<double>(step.x * step.x + step.y * step.y, 1e-10));

        const double wheelbase = ConfigManager->GetParam(EParamID(WheelbaseParam)).toDouble() * 0.1;
        const double steeringAngle = ConfigManager->GetParam(EParamID(SteeringAngleParam)).toDouble();
        const double turnRadius = wheelbase / std::tan(steeringAngle * M_PI / 180.0);
        const double minimumSpacing = 2.0 * std::sqrt(turnRadius);

        add = !(distance <= minimumSpacing
                || !(std::fabs(turn) * distance > GuidelockTurnSpread || distance > GuidelockStraightDistance));
        if (add && distance > GuidelockFillDistance) {
            const int steps = int(distance / GuidelockFillStep);
            const TWorldPoint from = lastGuidelockPoint;
            for (int i = 1; i < steps; ++i)
                AddGuidelockPoint(from + step * (float(i) / float(steps)));
        }
    }
    if (add) {
        AddGuidelockPoint(point);
        lastGuidelockHeading = heading;
    }
    if (sectionsOff) {
        guidelock->FinishPieceLocked();
        guidelockRestart = true;
    }
}

void TPath::AddGuidelockPoint(const TWorldPoint &point)
{
    guidelock->AddPoint(point, true, true);
    lastGuidelockPoint = point;
    guidelockRestart = false;
}

TQuadBuffer *TPath::GetCellBuffer(const TCellPoint &cell) const
{
    return sharedBuffer ? sharedBuffer->GetCell(cell) : nullptr;
}

TQuadBuffer *TPath::GetSectionCellBuffer(const TCellPoint &cell, int level) const
{
    if (level < 0 || level >= GetLevelCount() || !levels[level].buffer)
        return nullptr;
    return levels[level].buffer->GetCell(cell);
}
