#include "TBoundaryFromCoverage.h"

#include "TPath.h"
#include "TQuadBuffer.h"
#include "WPVectorHelpers.h"

#include <QReadLocker>

namespace BoundaryHelpers {

namespace {

constexpr float CornerGrowth = 0.01f;
constexpr float SimplifyTolerance = 0.01f;
// Grown back by this much more than shrunk, so that the outline lies outside the edge.
constexpr float ExtraGrowth = 0.02f;
constexpr float ArcStep = 1.0f;
// The share of the progress that the per-buffer unions take.
constexpr int BufferProgressShare = 75;
constexpr int LiveValuesPerQuad = 10;

WPVectorHelpers::PolygonSet SimplifiedOpen(const WPVectorHelpers::PolygonSet &rings)
{
    WPVectorHelpers::PolygonSet simplified;
    simplified.reserve(rings.size());
    for (const WPVectorHelpers::Ring &ring : rings)
        simplified.push_back(WPVectorHelpers::SimplifyPolygon(ring, SimplifyTolerance, false));
    return simplified;
}

} // namespace

std::vector<std::vector<TWorldPoint>> QuadBufferToRings(const TQuadBuffer &quads)
{
    std::vector<std::vector<TWorldPoint>> rings;
    rings.reserve(quads.m_QuadCount);
    for (int q = 0; q < quads.m_QuadCount; ++q) {
        TWorldPoint corners[4];
        for (int c = 0; c < 4; ++c)
            corners[c].Set(quads.m_X[4 * q + c], quads.m_Y[4 * q + c]);

        std::vector<TWorldPoint> ring(4);
        for (int m = 0; m < 4; ++m) {
            // The corner between the edge arriving from the corner before and the edge
            // leaving to the one after moves to the right of both: outwards for a
            // counter-clockwise quad.
            TWorldPoint arriving = corners[m] - corners[(m + 3) % 4];
            TWorldPoint leaving = corners[(m + 1) % 4] - corners[m];
            arriving.Normalize();
            leaving.Normalize();
            ring[m] = corners[m] + (arriving + leaving).Perpendicular() * CornerGrowth;
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

TBoundaryFromCoverage::TBoundaryFromCoverage(TPath *path, float offset, float minArea)
    : m_Offset(offset), m_MinArea(minArea), m_Path(path)
{
}

void TBoundaryFromCoverage::Calculate()
{
    QReadLocker locker(&m_Path->lock);

    WPVectorHelpers::PolygonSet all;
    const QVector<TQuadBuffer *> buffers = m_Path->GetCoverageQuadBuffers();
    for (int k = 0; k < buffers.size(); ++k) {
        const WPVectorHelpers::PolygonSet merged =
            WPVectorHelpers::PolygonBoolean(QuadBufferToRings(*buffers[k]), true, {}, WPVectorHelpers::Union);
        for (WPVectorHelpers::Ring &ring : SimplifiedOpen(merged))
            all.push_back(std::move(ring));
        emit Progress(k * BufferProgressShare / buffers.size());
    }

    TQuadBuffer live(LiveValuesPerQuad);
    m_Path->AddCoverageQuad(&live, 0, true);
    const WPVectorHelpers::PolygonSet outline =
        WPVectorHelpers::PolygonBoolean(all, true, QuadBufferToRings(live), WPVectorHelpers::Union);

    // Shrinking by the offset and growing by a little more removes what is narrower than
    // twice the offset. Holes of the outline, uncovered land inside, are not boundaries.
    m_Result.clear();
    for (const WPVectorHelpers::Ring &ring : outline) {
        if (!(WPVectorHelpers::PolygonArea(ring) > 0.0))
            continue;
        for (const WPVectorHelpers::Ring &shrunk : WPVectorHelpers::BufferPolygon(ring, m_Offset, ArcStep)) {
            const WPVectorHelpers::Ring simplified =
                WPVectorHelpers::SimplifyPolygon(shrunk, SimplifyTolerance, false);
            for (WPVectorHelpers::Ring &grown :
                 WPVectorHelpers::BufferPolygon(simplified, -(m_Offset + ExtraGrowth), ArcStep)) {
                if (WPVectorHelpers::PolygonArea(grown) > m_MinArea)
                    m_Result.push_back(std::move(grown));
            }
        }
    }

    emit Progress(100);
    emit Complete();
}

} // namespace BoundaryHelpers
