/*
 * Drives three simulated booms along one straight track and follows their coverage through stages
 * that each build on the one before: recording, flushing and closing, reopening from the job file,
 * outlining on a worker thread, and saving and reloading the outlines as a shapefile. The fixture
 * owns the paths and the worker. The test compares the drawings from before and after reopening,
 * probes the rings with points, and matches reloaded rings point by point. The test thread records
 * and draws under a path's lock, and must have released it before the worker calculates.
 */
#include "BoundaryHelpers.h"
#include "PathTestSupport.h"
#include "TBoundaryFromCoverage.h"
#include "TQuadBuffer.h"
#include "TThreadedObject.h"
#include "TestSupport.h"
#include "WPVectorHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace coverage_boundary_end_to_end_test {

using namespace PathTest;

// A job recorded end to end: three booms of 64 sections drive a track, their coverage is
// stored, read back and drawn again, and the worked area becomes the field's boundary,
// which goes through a shapefile and back.
namespace {

const TGeographicPoint Origin(52.0, 13.0, 40.0);
const float NoValues[TCoverageSegment::ValueCount] = {};
constexpr int Booms = 3;
constexpr int Sections = 64;
constexpr float SectionWidth = 0.5f;
// 64 sections of 0.5 m make 32 m, so the three booms, centred on y = -32, 0 and 32, together reach
// from y = -48 to 48 with no space between them.
constexpr float BoomWidth = Sections * SectionWidth;
constexpr float TrackLength = 240.0f;
// Where the first half of the middle boom's sections is switched off.
constexpr float GapStart = 80.0f;
constexpr float GapEnd = 120.0f;

class TWorker : public TThreadedObject
{
public:
    TWorker() : TThreadedObject(QStringLiteral("BoundaryFromCoverage")) {}

protected:
    void Initialise() override {}
    void Finalise() override {}
};

using Rings = std::vector<std::vector<TWorldPoint>>;

// A quad by its corners in millimetres, for comparing drawings.
using TQuadKey = std::array<long, 8>;

// Corner c of quad q is read at 4 * q + c and stored as the pair at 2 * c and 2 * c + 1. Rounding
// to whole millimetres lets drawings be compared with == instead of a tolerance; the order of
// corners within a quad still counts.
void AppendQuads(const TQuadBuffer &buffer, std::vector<TQuadKey> &quads)
{
    for (int q = 0; q < buffer.m_QuadCount; ++q) {
        TQuadKey key;
        for (int c = 0; c < 4; ++c) {
            key[2 * c] = std::lround(buffer.m_X[4 * q + c] * 1000.0);
            key[2 * c + 1] = std::lround(buffer.m_Y[4 * q + c] * 1000.0);
        }
        quads.push_back(key);
    }
}

void AppendQuads(const TCelledQuadBuffer *buffer, std::vector<TQuadKey> &quads)
{
    // Null counts as a buffer without quads, so Drawing can pass on whatever the path returns.
    if (!buffer)
        return;
    for (const TCellPoint &cell : buffer->m_Cells)
        AppendQuads(*buffer->GetCell(cell), quads);
}

// Everything a path draws: the quads committed at every level, the shared ones and the
// part of each level not yet committed.
std::vector<TQuadKey> Drawing(const TPath &path)
{
    std::vector<TQuadKey> quads;
    AppendQuads(path.GetQuadBufferRoot(), quads);
    for (int level = 0; level < path.GetLevelCount(); ++level) {
        AppendQuads(path.GetSectionQuadBuffer(level), quads);
        TQuadBuffer uncommitted(2);
        path.AddCoverageQuad(&uncommitted, level, false);
        AppendQuads(uncommitted, quads);
    }
    // After sorting, two drawings are equal when they hold the same quads the same number of
    // times, whatever order or cell they were stored in.
    std::sort(quads.begin(), quads.end());
    return quads;
}

class CoverageBoundaryEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int b = 0; b < Booms; ++b) {
            paths[b] = std::make_unique<TPath>(b);
            paths[b]->SetSectionWidths(std::vector<float>(Sections, SectionWidth));
        }
        Open(false);
        worker.start();
    }

    void TearDown() override
    {
        // The thread has to end here, before the fixture's members are destroyed, because the
        // calculators living in it refer to the paths.
        worker.Stop();
        worker.wait();
    }

    void Open(bool expectCoverage)
    {
        for (const std::unique_ptr<TPath> &path : paths) {
            // Starts as the opposite of the expected value, so the check below passes only if Open
            // really sets it.
            bool hadCoverage = !expectCoverage;
            EXPECT_EQ(path->Open(jobFile, Implement, Vehicle, Origin, 11, hadCoverage, nullptr), expectCoverage);
            EXPECT_EQ(hadCoverage, expectCoverage);
        }
    }

    // Booms side by side across the track, boom 0 furthest north, driving east.
    static TWorldPoint BoomCentre(int boom, float x) { return TWorldPoint(x, (boom - 1) * BoomWidth); }

    void RecordTrack()
    {
        for (float x = 0.0f; x <= TrackLength; x += 2.0f) {
            for (int b = 0; b < Booms; ++b) {
                // Steps of 2 add up exactly in a float, so x does reach 240; that last sample has
                // every section off and ends the coverage there.
                TBoomSectionState state(Sections, x < TrackLength);
                // Sections 0 to 31 of the middle boom are off in the samples from x = 80 to 118
                // and on again at 120.
                if (b == 1 && x >= GapStart && x < GapEnd) {
                    for (int s = 0; s < Sections / 2; ++s)
                        state.Set(s, false);
                }
                // One lock spans both calls, so a reader cannot see the new boom line without the
                // update that belongs to it.
                QWriteLocker locker(&paths[b]->lock);
                paths[b]->SetBoomLine(BoomCentre(b, x), East, state);
                paths[b]->Update(NoValues, 0.25f, 0.0f);
            }
        }
    }

    // Runs one calculation on the worker and waits up to 30 seconds for it. The caller must not
    // hold the path's write lock, or the calculation could not read the path.
    Rings BoundaryOf(TPath &path)
    {
        auto calculator = std::make_unique<BoundaryHelpers::TBoundaryFromCoverage>(&path, 1.0f, 1.0f);
        bool complete = false;
        // The receiver lives in the test's thread, so the lambda is queued to that thread and the
        // flag is written and read in one thread only.
        QObject::connect(calculator.get(), &BoundaryHelpers::TBoundaryFromCoverage::Complete, &receiver,
                         [&complete] { complete = true; });
        worker.MoveToThisThread(calculator.get());
        QMetaObject::invokeMethod(calculator.get(), "Calculate", Qt::QueuedConnection);
        EXPECT_TRUE(TestSupport::WaitUntil([&complete] { return complete; }, 30000));
        Rings rings = calculator->GetResult();
        // Kept until the fixture goes, since the object now belongs to the worker's thread and
        // should not be deleted while that runs.
        calculators.push_back(std::move(calculator));
        return rings;
    }

    // The order matters: jobFile is built from env, and members are destroyed from the last to the
    // first, so the calculators go before the paths and the folder goes last.
    TPathEnvironment env;
    const QString jobFile = env.FilePath("Fields/North/job.cov");
    std::array<std::unique_ptr<TPath>, Booms> paths;
    QObject receiver;
    TWorker worker;
    std::vector<std::unique_ptr<BoundaryHelpers::TBoundaryFromCoverage>> calculators;
};

bool InAnyBoundary(const std::vector<TFieldBoundary> &boundaries, const TWorldPoint &point)
{
    return std::any_of(boundaries.begin(), boundaries.end(), [&point](const TFieldBoundary &boundary) {
        return WPVectorHelpers::IsPointInPolygon(point, boundary.m_LocalRing);
    });
}

TEST_F(CoverageBoundaryEndToEndTest, RecordedTrackIsRedrawnAndOutlinedIntoAStoredBoundary)
{
    RecordTrack();
    std::array<std::vector<TQuadKey>, Booms> recorded;
    for (int b = 0; b < Booms; ++b) {
        QWriteLocker locker(&paths[b]->lock);
        // Taken before the flush and Close, as a closed path has nothing left to draw.
        recorded[b] = Drawing(*paths[b]);
        ASSERT_FALSE(recorded[b].empty());
        // Above 50 sections a boom draws at three levels of detail.
        EXPECT_EQ(paths[b]->GetLevelCount(), 3);
        EXPECT_TRUE(paths[b]->FlushSegments(true));
        paths[b]->Close();
        EXPECT_TRUE(Drawing(*paths[b]).empty());
    }

    Open(true);
    for (int b = 0; b < Booms; ++b) {
        SCOPED_TRACE(b);
        QReadLocker locker(&paths[b]->lock);
        EXPECT_EQ(Drawing(*paths[b]), recorded[b]);
    }

    // The field's boundary from the worked area of every boom.
    TFieldBoundarySet set;
    set.SetReferencePoint(Origin);
    TFieldBoundaryAttributes attributes;
    attributes.m_Name = QStringLiteral("From coverage");
    for (const std::unique_ptr<TPath> &path : paths) {
        for (const std::vector<TWorldPoint> &ring : BoundaryOf(*path))
            set.AddBoundaryFromRing(ring, attributes);
    }
    const std::vector<TFieldBoundary> boundaries = set.GetBoundaries();
    // One ring for each boom: the paths are outlined separately, so neighbours do not merge, and
    // the gap only notches the middle ring from its side.
    ASSERT_EQ(boundaries.size(), 3u);

    // The driven area lies inside; beyond its edges, and where the middle boom's half was
    // off, nothing does.
    const float north = BoomCentre(0, 0.0f).y - BoomWidth / 2;
    const float south = BoomCentre(2, 0.0f).y + BoomWidth / 2;
    for (float x = 1.0f; x < TrackLength; x += 7.0f) {
        for (float y = north + 0.5f; y < south; y += 3.0f) {
            // Both halves of the middle boom are left out between x = 81 and 119, because this
            // check does not assume which half was off. The margins keep points near the gap's
            // edges out of the comparison.
            const bool inGap = x > GapStart + 1.0f && x < GapEnd - 1.0f && std::fabs(y) > 0.5f && std::fabs(y) < 15.5f;
            if (!inGap) {
                EXPECT_TRUE(InAnyBoundary(boundaries, {x, y})) << x << " " << y;
            }
        }
        EXPECT_FALSE(InAnyBoundary(boundaries, {x, north - 0.5f}));
        EXPECT_FALSE(InAnyBoundary(boundaries, {x, south + 0.5f}));
    }
    EXPECT_FALSE(InAnyBoundary(boundaries, {-0.5f, 0.0f}));
    EXPECT_FALSE(InAnyBoundary(boundaries, {TrackLength + 0.5f, 0.0f}));
    // Exactly one of the two halves may be covered, whichever side the first sections lie on.
    EXPECT_NE(InAnyBoundary(boundaries, {100.0f, 8.0f}), InAnyBoundary(boundaries, {100.0f, -8.0f}));

    const QString shapefile = env.FilePath("Fields/North/Boundaries/field.shp");
    ASSERT_TRUE(BoundaryHelpers::SaveBoundaryToShapeFile(set, shapefile));
    TFieldBoundarySet loaded;
    // The loader gets the field's folder rather than the file, and the same origin, without which
    // the local points would come back shifted.
    BoundaryHelpers::LoadBoundariesFromShapeFiles(loaded, env.FilePath("Fields/North"), Origin);
    const std::vector<TFieldBoundary> reloaded = loaded.GetBoundaries();
    ASSERT_EQ(reloaded.size(), boundaries.size());
    for (size_t i = 0; i < reloaded.size(); ++i) {
        EXPECT_EQ(reloaded[i].m_Name, attributes.m_Name);
        EXPECT_EQ(reloaded[i].m_ExclusionHeadland, attributes.m_ExclusionHeadland);
        // Sizes are asserted first because the loop indexes both rings; the points must also keep
        // their order and starting point.
        ASSERT_EQ(reloaded[i].m_LocalRing.size(), boundaries[i].m_LocalRing.size());
        for (size_t k = 0; k < reloaded[i].m_LocalRing.size(); ++k)
            EXPECT_LT(reloaded[i].m_LocalRing[k].DistanceTo(boundaries[i].m_LocalRing[k]), 0.01f);
        EXPECT_NEAR(reloaded[i].m_Area, boundaries[i].m_Area, 1.0f);
    }
}

} // namespace

} // namespace coverage_boundary_end_to_end_test
