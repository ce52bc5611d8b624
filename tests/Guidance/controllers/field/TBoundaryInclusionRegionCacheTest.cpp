/*
 * Checks the regions that TBoundaryInclusionRegionCache derives from a field's boundaries: the
 * inclusion region, the limit region and the headland polygons. The cache belongs to a
 * TBoundaryController, and loading a field, changing an attribute or writing the limit mode brings
 * its regions up to date. The results are compared as areas, or as quad buffers that are filled or
 * empty.
 */
#include "BoundaryConsole.h"

#include "TCelledQuadBuffer.h"
#include "WPVectorHelpers.h"

#include <QReadLocker>
#include <QSignalSpy>

namespace {

// The cache of a controller without worker thread, so each recomputation runs at once.
class TBoundaryInclusionRegionCacheTest : public BoundaryConsole
{
protected:
    void SetUp() override
    {
        BoundaryConsole::SetUp();
        m_Boundaries = std::make_unique<TBoundaryController>(nullptr);
    }

    void TearDown() override
    {
        // The controller goes before the console state it was built on, the reverse of SetUp.
        m_Boundaries.reset();
        BoundaryConsole::TearDown();
    }

    TBoundaryInclusionRegionCache &Cache() { return *m_Boundaries->GetInclusionRegionCache(); }

    static bool IsEmpty(const TCelledQuadBuffer *buffer) { return buffer->GetOccupiedCells().empty(); }

    float HeadlandArea()
    {
        return WPVectorHelpers::PolygonSetArea(Cache().CopyHeadlandPolygons());
    }

    std::unique_ptr<TBoundaryController> m_Boundaries;
};

TEST_F(TBoundaryInclusionRegionCacheTest, AFieldWithoutBoundaryHasNoRegions)
{
    m_Boundaries->LoadField(WriteField("Acme", "Home", "North", {}));
    // The buffers are handed out as bare pointers, so the lock is held for as long as they are
    // read.
    QReadLocker locker(&Cache().GetLock());
    EXPECT_TRUE(IsEmpty(Cache().GetInclusionRegion()));
    EXPECT_TRUE(IsEmpty(Cache().GetLimitRegion()));
    EXPECT_TRUE(Cache().CopyHeadlandPolygons().empty());
    EXPECT_EQ(Cache().GetInclusionArea(), 0.0f);
}

TEST_F(TBoundaryInclusionRegionCacheTest, TheLimitModeChoosesTheLimitRegion)
{
    m_Boundaries->LoadField(WriteField("Acme", "Home", "North", {{Square(0, 0, 100), Attributes(RegionTypeWork)}}));
    EXPECT_NEAR(Cache().GetInclusionArea(), 10000.0f, 1.0f);
    EXPECT_FALSE(IsEmpty(Cache().GetInclusionRegion()));

    m_Config.SetParam(EParamID(9131), 1, true);
    // In mode 1 the limit is the inclusion buffer itself, so the two pointers are equal.
    EXPECT_EQ(Cache().GetLimitRegion(), Cache().GetInclusionRegion());
    // The safety zone: half a swath inside the boundary.
    m_Config.SetParam(EParamID(72), 0, false);
    // Stored before the mode, so that the mode's write finds the values in place. A swath of 10
    // puts the zone 5 inside the boundary, which leaves most of the square with sides of 100.
    m_Config.SetParam(EParamID(12), 10.0, false);
    m_Config.SetParam(EParamID(9131), 2, true);
    EXPECT_NE(Cache().GetLimitRegion(), Cache().GetInclusionRegion());
    EXPECT_FALSE(IsEmpty(Cache().GetLimitRegion()));
    // The headland, with no headland to follow.
    m_Config.SetParam(EParamID(9131), 3, true);
    // The limit region was filled in mode 2, so a mode without a region must not leave the old one
    // standing.
    EXPECT_TRUE(IsEmpty(Cache().GetLimitRegion()));
    m_Config.SetParam(EParamID(9131), 0, true);
    EXPECT_TRUE(IsEmpty(Cache().GetLimitRegion()));
}

TEST_F(TBoundaryInclusionRegionCacheTest, AnAttributeChangeRecomputesEveryRegion)
{
    m_Boundaries->LoadField(WriteField("Acme", "Home", "North",
                                      {{Square(0, 0, 100), Attributes(RegionTypeWork)},
                                       {Square(40, 40, 20), Attributes(RegionTypeWork)}}));
    QSignalSpy inclusion(&Cache(), &TBoundaryInclusionRegionCache::InclusionChanged);
    QSignalSpy limit(&Cache(), &TBoundaryInclusionRegionCache::ASCLimitChanged);
    QSignalSpy headland(&Cache(), &TBoundaryInclusionRegionCache::HeadlandChanged);
    // The second square written, which lies wholly inside the first. As an exclusion it takes 20 *
    // 20 = 400 off the 10000 of the field.
    const int pond = m_Boundaries->GetBoundaryIds().back();
    m_Boundaries->SetBoundaryAttributes(pond, Attributes(RegionTypeExcluded));
    EXPECT_EQ(inclusion.count(), 1);
    EXPECT_EQ(limit.count(), 1);
    EXPECT_EQ(headland.count(), 1);
    EXPECT_NEAR(Cache().GetInclusionArea(), 9600.0f, 1.0f);
    // The attribute change also asks for a save, which is allowed to finish before the fixture is
    // taken down.
    m_Boundaries->WaitForSaves();
}

// An excluded region without the exclusion-headland flag is cut out of the inclusion
// region but stays inside the headland polygons; with the flag it is cut out of both.
TEST_F(TBoundaryInclusionRegionCacheTest, OnlyAFlaggedExclusionIsCutOutOfTheHeadland)
{
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // The same field is written and loaded again in each pass, so the second load must replace
        // the regions of the first.
        m_Boundaries->LoadField(WriteField("Acme", "Home", "North",
                                          {{Square(0, 0, 100), Attributes(RegionTypeWork)},
                                           {Square(40, 40, 20), Attributes(RegionTypeExcluded, QString(), flagged)}}));
        EXPECT_NEAR(Cache().GetInclusionArea(), 9600.0f, 1.0f);
        EXPECT_NEAR(HeadlandArea(), flagged ? 9600.0f : 10000.0f, 1.0f);
    }
}

TEST_F(TBoundaryInclusionRegionCacheTest, RingsOfOnePolygonFillOneBuffer)
{
    // An outer ring with its hole, then a second polygon.
    const TRing outer = Square(0, 0, 100);
    const TRing inner = Square(40, 40, 20);
    // Running the corners backwards gives the hole the opposite winding to its outer ring.
    const TRing hole(inner.rbegin(), inner.rend());
    TCelledQuadBuffer buffer(1);
    // The last argument gives the polygon of each ring: the outer ring and the hole belong to
    // polygon 0, the distant square to polygon 1.
    TBoundaryInclusionRegionCache::FillQuadBufferFromRegion(buffer, {outer, hole, Square(300, 0, 10)}, {0, 0, 1});
    EXPECT_FALSE(buffer.GetOccupiedCells().empty());
    TCelledQuadBuffer empty(1);
    // No rings at all is valid input and leaves the buffer empty.
    TBoundaryInclusionRegionCache::FillQuadBufferFromRegion(empty, {}, {});
    EXPECT_TRUE(empty.GetOccupiedCells().empty());
}

} // namespace
