/*
 * Checks how a coverage sample turns on/off section states into the offsets where runs of open
 * sections begin and end, along with a 32-bit mask of the same sections. It also pins down the
 * default sample, the independence of copies, and an equality that looks at the end points alone.
 */
#include "TBoomSectionState.h"
#include "TCoverageSegment.h"

#include <gtest/gtest.h>

namespace {

const std::vector<float> FourEdges {0.0f, 3.0f, 6.0f, 9.0f, 12.0f};

} // namespace

TEST(TCoverageSegmentTest, DefaultSampleCarriesTheDefaultGPSQuality)
{
    const TCoverageSegment segment;
    EXPECT_FLOAT_EQ(segment.gpsQuality, 0.25f);
    EXPECT_EQ(segment.sectionMask, 0u);
    EXPECT_TRUE(segment.edgeOffsets.empty());
    EXPECT_TRUE(segment.IsDegenerate());
    EXPECT_FALSE(segment.live);
    for (float value : segment.values)
        EXPECT_EQ(value, 0.0f);
}

TEST(TCoverageSegmentTest, SectionStateGivesRunEdgesAndLegacyMask)
{
    struct Case {
        const char *name;
        TBoomSectionState state;
        std::vector<float> edges;
        std::vector<float> offsets;
        std::uint32_t mask;
    };
    // Offsets come in start and end pairs, one pair per run of neighbouring open sections. With
    // 0b1011, sections 0 and 1 merge into 0 to 6 and section 3 gives 9 to 12. Five edges bound
    // only four sections, so with six sections on the run stops at 12 while the mask keeps all six
    // bits.
    const Case cases[] = {
        {"on, on, off, on", MakeBoomSectionState(0b1011, 4), FourEdges, {0.0f, 6.0f, 9.0f, 12.0f}, 0b1011},
        {"none on", TBoomSectionState(4, false), FourEdges, {}, 0},
        {"all on", TBoomSectionState(4, true), FourEdges, {0.0f, 12.0f}, 0b1111},
        {"more sections than edges", TBoomSectionState(6, true), FourEdges, {0.0f, 12.0f}, 0b111111},
        {"no edges", TBoomSectionState(4, true), {}, {}, 0b1111},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCoverageSegment segment;
        // The leftover 99 shows that the call replaces earlier offsets, even when the new result
        // is empty.
        segment.edgeOffsets = {99.0f};
        segment.SetSectionState(c.state, c.edges);
        EXPECT_EQ(segment.edgeOffsets, c.offsets);
        EXPECT_EQ(segment.sectionMask, c.mask);
    }
}

TEST(TCoverageSegmentTest, SectionsBeyondThirtyOneShowOnlyInTheOffsets)
{
    std::vector<float> edges;
    for (int k = 0; k <= 40; ++k)
        edges.push_back(float(k));
    TBoomSectionState state(40, false);
    // Section 35 lies between edges 35 and 36 but has no bit in a 32-bit mask, so the mask stays
    // 0.
    state.Set(35, true);

    TCoverageSegment segment;
    segment.SetSectionState(state, edges);
    EXPECT_EQ(segment.sectionMask, 0u);
    EXPECT_EQ(segment.edgeOffsets, (std::vector<float> {35.0f, 36.0f}));
}

TEST(TCoverageSegmentTest, CopiesAreDeepAndEqualityIsGeometryOnly)
{
    TCoverageSegment original;
    original.Set(TWorldPoint(0.0f, 0.0f), TWorldPoint(12.0f, 0.0f));
    original.SetSectionState(MakeBoomSectionState(0b1011, 4), FourEdges);
    original.values[8] = 3.5f;

    TCoverageSegment copy(original);
    // Changing the copy would show up in the original if they shared storage. The end points are
    // untouched, so the two still compare equal.
    copy.edgeOffsets[1] = 1.0f;
    copy.values[8] = 0.0f;
    copy.sectionMask = 0;
    EXPECT_EQ(original.edgeOffsets, (std::vector<float> {0.0f, 6.0f, 9.0f, 12.0f}));
    EXPECT_FLOAT_EQ(original.values[8], 3.5f);
    EXPECT_TRUE(copy == original);

    TCoverageSegment assigned;
    assigned = original;
    EXPECT_EQ(assigned.edgeOffsets, original.edgeOffsets);
    // The tolerance of the comparison lies between the two shifts: 1e-5 counts as a different
    // place, 5e-7 does not.
    assigned.Set(TWorldPoint(0.0f, 0.0f), TWorldPoint(12.0f, 1e-5f));
    EXPECT_FALSE(assigned == original);
    assigned.Set(TWorldPoint(0.0f, 0.0f), TWorldPoint(12.0f, 5e-7f));
    EXPECT_TRUE(assigned == original);
}
