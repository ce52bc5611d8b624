/*
 * Lays numbered lines parallel to a reference segment over a region and keeps the parts inside.
 * The region's points are first measured in the reference's own axes, along and across, which
 * limits the lines to those that can matter. All of them are then intersected with the region in
 * one call. The resulting pieces carry no line number, so it is recovered from each piece's across
 * position before the pieces are grouped.
 */
#include "TSwathInfo.h"

#include "WorldPointHelpers.h"

#include "TVehImplementState.h"
#include "WPVectorHelpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float MinimumLength = 0.01f;
constexpr int SwathLimit = 9999;

// Where a clipped piece starts, for ordering the pieces.
struct SPieceOrder
{
    float along = 0.0f;
    float across = 0.0f;
    int index = 0;

    bool operator<(const SPieceOrder &other) const
    {
        if (across != other.across)
            return across < other.across;
        if (along != other.along)
            return along < other.along;
        // std::sort is not stable, so the index gives pieces with equal starts a definite order.
        return index < other.index;
    }
};

} // namespace

QVector<TSwathInfo> ComputeRegionSwaths(const std::vector<std::vector<TWorldPoint>> &region,
                                        const TSegment &reference)
{
    QVector<TSwathInfo> swaths;
    // Read from the configuration alone, so no state and no lock is needed.
    const float width = TVehImplementState().GetWorkingWidth();
    // Also keeps the divisions by width below away from zero.
    if (reference.Length() < MinimumLength || width < MinimumLength)
        return swaths;

    const TWorldPoint a = reference.Start();
    const TWorldPoint d = reference.Direction();
    const TWorldPoint n = reference.RightNormal();
    float minAlong = FLT_MAX;
    float maxAlong = -FLT_MAX;
    float minAcross = FLT_MAX;
    float maxAcross = -FLT_MAX;
    bool anyPoint = false;
    for (const std::vector<TWorldPoint> &ring : region) {
        for (const TWorldPoint &p : ring) {
            const float along = Dot(p - a, d);
            const float across = Dot(p - a, n);
            minAlong = std::min(minAlong, along);
            maxAlong = std::max(maxAlong, along);
            minAcross = std::min(minAcross, across);
            maxAcross = std::max(maxAcross, across);
            anyPoint = true;
        }
    }
    // Without a point the bounds would still be at ±FLT_MAX, which no int can hold.
    if (!anyPoint)
        return swaths;

    // One spare line is added on each side and end is exclusive: with width 6 and an across range
    // of -13 to 20, first is -4 and the last line is 4.
    const int first = std::max(int(std::floor(minAcross / width)) - 1, -SwathLimit);
    const int end = std::min(int(std::ceil(maxAcross / width)) + 1, SwathLimit);
    WPVectorHelpers::PolygonSet lines;
    // The limits can leave end below first; a negative difference would turn into a huge size_t.
    lines.reserve(size_t(std::max(end - first, 0)));
    for (int j = first; j < end; ++j) {
        const TWorldPoint base = a + n * (float(j) * width);
        lines.push_back({base + d * minAlong, base + d * maxAlong});
    }
    const WPVectorHelpers::PolygonSet pieces =
        WPVectorHelpers::PolygonBoolean(lines, false, region, WPVectorHelpers::Intersection);

    std::vector<SPieceOrder> order;
    order.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty())
            continue;
        const TWorldPoint start = pieces[i].front();
        order.push_back({Dot(start - a, d), Dot(start - a, n), int(i)});
    }
    std::sort(order.begin(), order.end());

    for (const SPieceOrder &entry : order) {
        const WPVectorHelpers::Ring &piece = pieces[size_t(entry.index)];
        if (piece.size() != 2)
            continue;
        const TSegment segment(piece[0], piece[1]);
        // Rounds to the nearest line despite clipping error. At width 6, -11.98 gives
        // floor(-1.497) = -2, where a plain cast would give -1.
        const qint32 number = qint32(std::floor(entry.across / width + 0.5f));
        // The sort by across puts equal numbers next to each other, so comparing with the last
        // entry is enough.
        if (!swaths.isEmpty() && swaths.last().swathId == number)
            swaths.last().segments.append(segment);
        else
            swaths.append(TSwathInfo(number, {segment}));
    }
    return swaths;
}
