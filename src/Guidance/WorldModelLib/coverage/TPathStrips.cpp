// How a coverage path turns its samples into coverage quads.

#include "TPath.h"

#include "WorldModelNumbers.h"

#include "TBaseParamGetter.h"
#include "TCelledQuadBuffer.h"
#include "TWorldModelServices.h"
#include "WorldPointHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float LiveFlag = 10.0f;
constexpr float LoadedFlag = 1.0f;
// Below this length difference a strip's newer end keeps the older end's offsets.
constexpr float OwnOffsetsLengthChange = 0.1f;
// Working depth below which no band is drawn where sections switched off.
constexpr float ExtensionDepth = 0.1f;
// The boom moved rather than turned when its ends moved this many times more alike
// than apart.
constexpr float MoveRatio = 10.0f;

// The frame of a sample's boom line: u runs from the end point to the start point, f a
// quarter turn from it, against the direction of travel.
struct TBoomFrame
{
    explicit TBoomFrame(const TCoverageSegment &sample)
        : end(sample.End()), length(sample.Length())
    {
        u = (sample.Start() - end) / length;
        f = TWorldPoint(-u.y, u.x);
    }

    TWorldPoint At(float offset) const { return end + u * offset; }

    TWorldPoint end;
    float length;
    TWorldPoint u;
    TWorldPoint f;
};

// Near and far line bases of a strip end: the near line is moved back by the gap, the
// far one by the working depth.
struct TStripEnd
{
    TStripEnd(const TCoverageSegment &sample, const TBoomFrame &frame)
    {
        const float carried = sample.gap > 0.0f ? std::min(sample.depth, sample.gap) : 0.0f;
        hasSide = sample.depth - carried > 0.0f;
        nearBase = frame.end + frame.f * carried;
        farBase = frame.end + frame.f * sample.depth;
    }

    TWorldPoint nearBase;
    TWorldPoint farBase;
    bool hasSide;
};

} // namespace

void TPath::SetUpQuadValues()
{
    channels.clear();
    valueColumns.fill(0);
    const int base = index == 0 ? 2 : 1;
    const QList<int> rateChannels =
        WorldModelServicesPtr ? WorldModelServicesPtr->GetRateChannelList(profile.get(), true) : QList<int>();
    for (int channel : rateChannels) {
        if (channel < 0 || channel >= TCoverageSegment::ValueCount
            || profile->GetParamIndexed(EParamID(ChannelBoomParam), channel).toInt() != index)
            continue;
        valueColumns[channel] = base + channels.size();
        channels.append(channel);
    }
    const int valuesPerQuad = base + channels.size();
    sharedBuffer = std::make_unique<TCelledQuadBuffer>(valuesPerQuad);
    for (TCoverageLevel &level : levels)
        level.buffer = std::make_unique<TCelledQuadBuffer>(valuesPerQuad);
}

void TPath::AddSegment(const TCoverageSegment &sample)
{
    bounds.ExtendToInclude(sample.Midpoint(), width);
    if (!sharedBuffer)
        SetUpQuadValues();

    const std::vector<TWorldPoint> points = GetEdgePoints(sample);
    // When every level commits the same strip at once, its quads are stored only once.
    bool allSame = levels.size() >= 2;
    for (TCoverageLevel &level : levels) {
        level.due = level.start.edgeOffsets.empty() || points.size() != level.edgePoints.size();
        for (std::size_t j = 0; !level.due && j < points.size(); ++j)
            level.due = points[j].DistanceTo(level.edgePoints[j]) > level.threshold;
        if (allSame)
            allSame = level.due && static_cast<const TSegment &>(level.start) == levels.front().start;
        if (level.due)
            level.edgePoints = GetEdgePoints(level.last);
        else
            ++level.pendingCount;
    }

    bool sharedEmitted = false;
    for (TCoverageLevel &level : levels) {
        if (level.due) {
            const TCoverageSegment older = ShiftLevelSamples(level);
            if (!allSame)
                EmitQuads(level.start, older, level.buffer.get(), true, level.pendingCount > 0);
            else if (!sharedEmitted)
                EmitQuads(level.start, older, sharedBuffer.get(), true, false);
            sharedEmitted = true;
            level.pendingCount = 0;
        }
        level.last = sample;
    }
}

std::vector<TWorldPoint> TPath::GetEdgePoints(const TCoverageSegment &sample)
{
    const float length = sample.Length();
    std::vector<TWorldPoint> points;
    points.reserve(sample.edgeOffsets.size());
    for (float offset : sample.edgeOffsets) {
        points.push_back(length > 0.0f ? (sample.End() * (length - offset) + sample.Start() * offset) / length
                                       : sample.End());
    }
    return points;
}

TCoverageSegment TPath::ShiftLevelSamples(TCoverageLevel &level)
{
    TCoverageSegment older = level.start;
    level.start = level.last;
    TCoverageSegment &newer = level.start;
    if (newer.IsDegenerate() || older.IsDegenerate())
        return older;

    newer.gap = older.gap;
    const TWorldPoint along = older.End() - older.Start();
    TWorldPoint travel(-along.y, along.x);
    travel /= travel.Length();
    const float r = Dot(newer.Start() - older.Start(), travel);
    const float t = Dot(newer.End() - older.End(), travel);
    if (std::fabs(r + t) > MoveRatio * std::fabs(r - t)) {
        const float carried = older.gap + 0.5f * (std::fabs(r) < std::fabs(t) ? r : t);
        const float gap = std::min(carried, newer.depth);
        newer.gap = gap > 0.0f ? gap : 0.0f;
    } else {
        newer.gap = 0.0f;
        older.gap = 0.0f;
    }
    return older;
}

void TPath::EmitQuads(const TCoverageSegment &newer, const TCoverageSegment &older, TBaseQuadBuffer *buffer,
                      bool extensions, bool pendingSamples) const
{
    if (!buffer || newer.IsDegenerate() || older.IsDegenerate())
        return;

    float values[QuadValueCount] = {};
    values[GetFlagValueIndex()] = older.live ? LiveFlag : LoadedFlag;
    if (index == 0)
        values[GetGpsQualityValueIndex()] = older.gpsQuality;
    const int base = index == 0 ? 2 : 1;
    for (int k = 0; k < channels.size(); ++k)
        values[base + k] = older.values[channels[k]];

    EmitStripQuads(newer, older, pendingSamples, buffer, values);
    if (extensions && newer.depth > ExtensionDepth)
        EmitExtensionQuads(newer, older, pendingSamples, buffer, values);
}

void TPath::EmitStripQuads(const TCoverageSegment &newer, const TCoverageSegment &older, bool pendingSamples,
                           TBaseQuadBuffer *buffer, const float *values) const
{
    if (older.edgeOffsets.empty())
        return;
    const TBoomFrame frame1(newer), frame0(older);
    const TStripEnd end1(newer, frame1), end0(older, frame0);
    const bool ownOffsets = newer.edgeOffsets.size() == older.edgeOffsets.size()
        && (pendingSamples || std::fabs(frame1.length - frame0.length) > OwnOffsetsLengthChange);
    const TCoverageSegment &layout1 = ownOffsets ? newer : older;

    // What was applied from the older sample on is drawn up to the newer one, in the
    // older sample's run layout. The near and far quads run in opposite senses, so that
    // whichever way the boom travelled one of them is counter-clockwise and kept.
    for (std::size_t k = 0; k + 1 < older.edgeOffsets.size(); k += 2) {
        const float a = older.edgeOffsets[k], b = older.edgeOffsets[k + 1];
        const float a1 = layout1.edgeOffsets[k], b1 = layout1.edgeOffsets[k + 1];
        const TWorldPoint near0a = end0.nearBase + frame0.u * a, near0b = end0.nearBase + frame0.u * b;
        const TWorldPoint near1a = end1.nearBase + frame1.u * a1, near1b = end1.nearBase + frame1.u * b1;
        const TWorldPoint far0a = end0.farBase + frame0.u * a, far0b = end0.farBase + frame0.u * b;
        const TWorldPoint far1a = end1.farBase + frame1.u * a1, far1b = end1.farBase + frame1.u * b1;
        buffer->AddArbitraryQuad({near0a, near0b, near1b, near1a}, values);
        buffer->AddArbitraryQuad({far1a, far1b, far0b, far0a}, values);
        if (end0.hasSide || end1.hasSide) {
            buffer->AddArbitraryQuad({near1a, far1a, far0a, near0a}, values);
            buffer->AddArbitraryQuad({near0b, far0b, far1b, near1b}, values);
        }
    }
}

void TPath::EmitExtensionQuads(const TCoverageSegment &newer, const TCoverageSegment &older, bool pendingSamples,
                               TBaseQuadBuffer *buffer, const float *values) const
{
    // The parts of the older sample's runs that are off in the newer one.
    struct TInterval
    {
        float low;
        bool lowFromOlder;
        float high;
        bool highFromOlder;
    };
    std::vector<std::pair<float, float>> offGaps;
    float gapStart = 0.0f;
    for (std::size_t k = 0; k + 1 < newer.edgeOffsets.size(); k += 2) {
        offGaps.emplace_back(gapStart, newer.edgeOffsets[k]);
        gapStart = newer.edgeOffsets[k + 1];
    }
    offGaps.emplace_back(gapStart, width);

    std::vector<TInterval> intervals;
    for (std::size_t k = 0; k + 1 < older.edgeOffsets.size(); k += 2) {
        const float a = older.edgeOffsets[k], b = older.edgeOffsets[k + 1];
        for (const auto &[x, y] : offGaps) {
            if (y > x && x < b && y > a) {
                const float low = std::max(x, a), high = std::min(y, b);
                intervals.push_back({low, low == a, high, high == b});
            }
        }
    }

    const TBoomFrame frame1(newer), frame0(older);
    // An edge of the band on the line of the given sample: its base and the point the
    // working depth behind it.
    const auto edge = [&](float offset, bool onOlder, TWorldPoint &base, TWorldPoint &behind) {
        const TBoomFrame &frame = onOlder ? frame0 : frame1;
        base = frame.At(offset);
        behind = base + frame.f * (onOlder ? older.depth : newer.depth);
    };
    for (const TInterval &interval : intervals) {
        TWorldPoint low, lowBehind, high, highBehind;
        edge(interval.low, pendingSamples && interval.lowFromOlder, low, lowBehind);
        edge(interval.high, pendingSamples && interval.highFromOlder, high, highBehind);
        buffer->AddArbitraryQuad({high, highBehind, lowBehind, low}, values);
    }
}

void TPath::AddCoverageQuad(TBaseQuadBuffer *buffer, int level, bool includeLive) const
{
    if (level < 0 || level >= GetLevelCount())
        return;
    AddUncommitted(buffer, levels[level], includeLive ? &filter.lastInput : nullptr);
}

void TPath::AddLiveCoverage(TBaseQuadBuffer *buffer, int level, const TWorldPoint &centre,
                            const TWorldPoint &direction) const
{
    if (level < 0 || level >= GetLevelCount())
        return;
    // Drawn on a copy: several readers may draw at once.
    TCoverageSegment live = filter.lastInput;
    if (delayMs * 0.001 <= 0.1) {
        TWorldPoint right, left;
        MakeOffsetPair(centre, width, direction, right, left);
        live.Set(right, left);
    }
    AddUncommitted(buffer, levels[level], &live);
}

void TPath::AddUncommitted(TBaseQuadBuffer *buffer, const TCoverageLevel &level, const TCoverageSegment *live) const
{
    if (bounds == TRect())
        return;
    const bool pendingSamples = level.pendingCount > 0;
    if (live)
        EmitQuads(*live, level.last, buffer, false, pendingSamples);
    EmitQuads(level.last, level.start, buffer, true, pendingSamples);
}
