#include "TBoomSectionEngine.h"

#include "SectionControlTestSupport.h"
#include "TCelledQuadBuffer.h"
#include "TPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace boom_section_engine_test {

using SectionControlTest::Text;

namespace {

const TWorldPoint South(0.0f, 1.0f);


using SectionControlTest::AddCoverage;
using SectionControlTest::CoveredPath;
using SectionControlTest::Rectangle;

// An eight-section boom of 1.5 m sections driving south, its footprint 1 m deep ending at
// (50, 50). Section 0 lies at the east end: the footprint's across axis runs along the
// left normal (-1, 0) of the direction.
class TBoomSectionEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine.SetSectionWidths(std::vector<float>(8, 1.5f));
        m_Engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(8, {0.0f, 0.0f}), {});
        m_Engine.SetOverlapPercentages(50, 50);
        m_Engine.SetSectionGeometry(TWorldPoint(50.0f, 50.0f), South, 1.0f);
    }

    TBoomSectionEngine m_Engine;
};

} // namespace

TEST_F(TBoomSectionEngineTest, WithoutRegionOrCoverageEverySectionIsOn)
{
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), "11111111");
    for (const TBoomSectionEngine::TSection &section : m_Engine.GetSections())
        EXPECT_GE(section.FootprintPixels, 2);
    EXPECT_FLOAT_EQ(m_Engine.GetGridWidth(), 12.0f - 2.0f * 0.075f);
}

TEST_F(TBoomSectionEngineTest, OnlyTheFootprintInsideTheRegionIsOpen)
{
    TCelledQuadBuffer field(1);
    const float value = 1.0f;
    field.AddPolygonSet({Rectangle(0.0f, 0.0f, 90.0f, 90.0f)}, &value);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&field, nullptr)), "11111111");

    TCelledQuadBuffer elsewhere(1);
    elsewhere.AddPolygonSet({Rectangle(0.0f, 0.0f, 20.0f, 20.0f)}, &value);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&elsewhere, nullptr)), "00000000");

    // The boundary runs through the boom at x = 50: the western half is outside.
    TCelledQuadBuffer half(1);
    half.AddPolygonSet({Rectangle(50.0f, 0.0f, 90.0f, 90.0f)}, &value);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&half, nullptr)), "11110000");
}

TEST_F(TBoomSectionEngineTest, AHalfCoveredSectionFollowsItsOverlapPercentage)
{
    // Covers sections 0 to 2 and the eastern half of section 3 (x 50.0 to 51.5).
    const auto path = CoveredPath({Rectangle(50.75f, 40.0f, 60.0f, 60.0f)});

    m_Engine.SetOverlapPercentages(3, 3);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, path.get())), "00001111");
    m_Engine.SetOverlapPercentages(97, 97);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, path.get())), "00011111");
}

TEST_F(TBoomSectionEngineTest, TheEndSectionsFollowTheOuterPercentageTheOthersTheInner)
{
    // Half of section 0 (east end, x 54.5 to 55.925), of section 3 (x 50 to 51.5) and of
    // section 7 (west end, x 44.075 to 45.5) are covered.
    const auto path = CoveredPath({Rectangle(55.2f, 40.0f, 60.0f, 60.0f), Rectangle(50.75f, 40.0f, 51.4f, 60.0f),
                                   Rectangle(40.0f, 40.0f, 44.8f, 60.0f)});
    const struct
    {
        int inner, outer;
        const char *states;
    } cases[] = {{3, 97, "11101111"}, {97, 3, "01111110"}};
    for (const auto &c : cases) {
        m_Engine.SetOverlapPercentages(c.inner, c.outer);
        EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, path.get())), c.states) << c.inner << "/" << c.outer;
    }
}

// The engine keeps the quads near its footprint from epoch to epoch: what is worked or
// redrawn in between must count at the next one.
TEST_F(TBoomSectionEngineTest, WorkAddedAndABoundaryRedrawnBetweenEpochsCountAtTheNext)
{
    const auto path = CoveredPath({});
    TCelledQuadBuffer field(1);
    const float value = 1.0f;
    field.AddPolygonSet({Rectangle(0.0f, 0.0f, 90.0f, 90.0f)}, &value);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&field, path.get())), "11111111");

    // Sections 0 and 1 come onto worked ground, then, the boom a little further on, 2 and
    // 3 as well.
    AddCoverage(*path, Rectangle(53.0f, 40.0f, 60.0f, 60.0f));
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&field, path.get())), "00111111");
    m_Engine.SetSectionGeometry(TWorldPoint(50.0f, 50.3f), South, 1.0f);
    AddCoverage(*path, Rectangle(50.0f, 40.0f, 53.0f, 60.0f));
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&field, path.get())), "00001111");

    // The boundary drawn again, west of x = 47: sections 6 and 7 are outside.
    field.Clear();
    field.AddPolygonSet({Rectangle(47.0f, 0.0f, 90.0f, 90.0f)}, &value);
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(&field, path.get())), "00001100");
}

TEST_F(TBoomSectionEngineTest, CoverageStoredTwoCellsAwayIsNotSeen)
{
    // Both quads reach over the whole boom; the first is kept in the cell west of the
    // footprint's, the second two cells west.
    const auto near = CoveredPath({Rectangle(-250.0f, 40.0f, 60.0f, 60.0f)});
    const auto far = CoveredPath({Rectangle(-330.0f, 40.0f, 60.0f, 60.0f)});
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, near.get())), "00000000");
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, far.get())), "11111111");
}

TEST_F(TBoomSectionEngineTest, ASectionOfAtMostOnePixelIsAlwaysOff)
{
    m_Engine.SetSectionWidths({1.5f, 0.01f, 1.5f});
    m_Engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(3, {0.0f, 0.0f}), {});
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), "101");
    EXPECT_LE(m_Engine.GetSections()[1].FootprintPixels, 1);
}

TEST_F(TBoomSectionEngineTest, WithoutAPositiveGridWidthEverySectionIsOff)
{
    const std::vector<std::vector<float>> widths = {
        {0.0f, 0.0f}, {0.05f, 0.05f, 0.04f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const std::vector<float> &w : widths) {
        m_Engine.SetSectionWidths(w);
        EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), std::string(w.size(), '0')) << w.size();
    }
    // A valid width afterwards builds the grid again.
    m_Engine.SetSectionWidths({2.0f, 2.0f});
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), "11");
}

TEST_F(TBoomSectionEngineTest, AShallowFootprintIsTenCentimetresDeepAndEndsAheadOfThePoint)
{
    const struct
    {
        float depth;
        float ahead;
        float used;
    } cases[] = {{0.0f, 0.1f, 0.1f}, {0.05f, 0.05f, 0.1f}, {0.1f, 0.0f, 0.1f}, {2.5f, 0.0f, 2.5f}};
    for (const auto &c : cases) {
        m_Engine.SetSectionGeometry(TWorldPoint(10.0f, 20.0f), South, c.depth);
        EXPECT_EQ(m_Engine.GetFrontPoint(), TWorldPoint(10.0f, 20.0f + c.ahead)) << c.depth;
        EXPECT_FLOAT_EQ(m_Engine.GetDepth(), c.used) << c.depth;
    }
}

TEST_F(TBoomSectionEngineTest, ASingleSectionIsTrimmedAtOneEndWhileTheGridLosesBoth)
{
    m_Engine.SetSectionWidths({2.0f});
    m_Engine.SetSectionDelays({{0.0f, 0.0f}}, {});
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), "1");
    EXPECT_FLOAT_EQ(m_Engine.GetGridWidth(), 2.0f - 0.15f);
    // Narrow sections set the resolution and the trim: at most half the narrowest.
    m_Engine.SetSectionWidths({0.1f, 0.1f});
    m_Engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(2, {0.0f, 0.0f}), {});
    EXPECT_EQ(Text(m_Engine.ComputeSectionStates(nullptr, nullptr)), "11");
    EXPECT_FLOAT_EQ(m_Engine.GetGridWidth(), 0.2f - 0.1f);
}

namespace {

// Feeds one character per 0.1 s update of the computed state of every section and
// answers, per section, what the valves received.
std::vector<std::string> Drive(TBoomSectionEngine &engine, const std::string &input, int channel = -1)
{
    const unsigned sections = unsigned(engine.GetSections().size());
    std::vector<std::string> outputs(sections);
    for (const char c : input) {
        engine.UpdateSchedulers(TBoomSectionState(sections, c == '1'), 0.1f);
        const TBoomSectionState states =
            channel < 0 ? engine.GetScheduledStates() : engine.GetChannelStates(unsigned(channel));
        for (unsigned i = 0; i < sections; ++i)
            outputs[i] += states.Get(i) ? '1' : '0';
    }
    return outputs;
}

} // namespace

TEST_F(TBoomSectionEngineTest, EachSectionSwitchesAheadByItsOwnDelayWithinTheBoomsBudget)
{
    m_Engine.SetSectionWidths({3.0f, 3.0f});
    m_Engine.SetSectionDelays({{1.0f, 0.5f}, {0.2f, 0.3f}}, {});
    EXPECT_FLOAT_EQ(m_Engine.LookAheadTime(), 1.0f);

    // Decision delays (0, 0.5) and (0.8, 0.7); requests pass at once.
    const std::vector<std::string> outputs = Drive(m_Engine, "111110000000000");
    EXPECT_EQ(outputs[0], "111111111100000");
    EXPECT_EQ(outputs[1], "000000001111000");
}

TEST_F(TBoomSectionEngineTest, ChannelsSwitchAheadOfTheirSectionAndFollowTheUndelayedRequest)
{
    m_Engine.SetSectionWidths({3.0f, 3.0f});
    m_Engine.SetSectionDelays({{1.0f, 0.5f}, {0.2f, 0.3f}}, {{0.3f, 0.1f}});
    EXPECT_FLOAT_EQ(m_Engine.LookAheadTime(), 1.3f);

    // Channel delays (0, 0.7) and (0.8, 0.9).
    std::vector<std::string> outputs = Drive(m_Engine, "1111100000000000", 0);
    EXPECT_EQ(outputs[0], "1111111111110000");
    EXPECT_EQ(outputs[1], "0000000011111100");
    EXPECT_EQ(Drive(m_Engine, "1", 1)[0], "0") << "there is no second channel";

    // The request reaches the channels at once, the sections after the channel delays.
    m_Engine.SetRequestedStates(TBoomSectionState(2, false));
    outputs = Drive(m_Engine, "1111111111111111", 0);
    EXPECT_EQ(outputs[0], std::string(16, '0'));
}

TEST_F(TBoomSectionEngineTest, WithoutDelaysTheBudgetIsAQuarterSecond)
{
    EXPECT_FLOAT_EQ(m_Engine.LookAheadTime(), 0.25f);
    // The decision then waits the whole budget.
    EXPECT_EQ(Drive(m_Engine, "11110000")[0], "00111100");

    TBoomSectionEngine empty;
    empty.SetSectionDelays({}, {});
    EXPECT_FLOAT_EQ(empty.LookAheadTime(), 0.25f);
    // A mismatched delay list changes nothing.
    m_Engine.SetSectionDelays({{2.0f, 2.0f}}, {});
    EXPECT_FLOAT_EQ(m_Engine.LookAheadTime(), 0.25f);
}

TEST_F(TBoomSectionEngineTest, NewSectionsStartRequestedAndMismatchedStatesAreIgnored)
{
    m_Engine.SetRequestedStates(TBoomSectionState(8, false));
    m_Engine.SetSectionWidths(std::vector<float>(10, 1.5f));
    const std::vector<TBoomSectionEngine::TSection> &sections = m_Engine.GetSections();
    EXPECT_FALSE(sections[7].Requested);
    EXPECT_TRUE(sections[8].Requested);
    EXPECT_TRUE(sections[9].Requested);

    // A state of another size feeds no scheduler.
    m_Engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(10, {0.0f, 0.0f}), {});
    m_Engine.UpdateSchedulers(TBoomSectionState(3, true), 1.0f);
    m_Engine.UpdateSchedulers(TBoomSectionState(), 1.0f);
    EXPECT_EQ(Text(m_Engine.GetScheduledStates()), "0000000000");
}

TEST_F(TBoomSectionEngineTest, ARequestReachesTheSectionsAfterTheChannelsOnOrOffDelay)
{
    // The channel switches on 0.3 s and off 0.1 s after its command: a request waits as
    // long, so that the section and its product start and stop together.
    m_Engine.SetSectionWidths({3.0f, 3.0f});
    m_Engine.SetSectionDelays(std::vector<TBoomSectionEngine::TDelays>(2, {0.0f, 0.0f}), {{0.3f, 0.1f}});
    Drive(m_Engine, "11111");

    std::string scheduled;
    for (const char request : std::string("0000011111110000")) {
        m_Engine.SetRequestedStates(TBoomSectionState(2, request == '1'));
        scheduled += Drive(m_Engine, "1")[0];
    }
    EXPECT_EQ(scheduled, "1000000011111000");
}

} // namespace boom_section_engine_test

namespace boom_section_engine_test {

// A valve that opens 0.6 s and closes 0.3 s after its command, at 9.5 m/s with a decision
// every metre: the decisions are taken 11.4 m beyond the ground they are held for, and a
// section turns on where the next 5.7 m are bare (its command then lasts 0.9 s and more)
// and off where the next 11.4 m are worked. Each decision stands for the metre up to the
// next one, and the oldest for the ground here: the ground that must agree is reached
// by whole decisions.
TEST(TBoomSectionEngineHoldTest, ASectionSwitchesOnlyWhereItsNewStateHoldsAheadForItsDelays)
{
    struct SCase
    {
        const char *what;
        float speed;
        std::string ahead;
        std::string held;
    };
    const std::string bare12(12, '0');
    const std::vector<SCase> cases = {
        {"6 decisions bare, too short to switch on for", 9.5f, bare12 + "111111" + std::string(14, '0'), std::string(32, '0')},
        {"7 decisions bare, switched on where they begin", 9.5f, bare12 + "1111111" + std::string(13, '0'),
         std::string(24, '0') + "1111111" + "0"},
        {"a worked gap of 12 decisions is worked over", 9.5f, bare12 + std::string(10, '1') + bare12 + std::string(10, '1'),
         std::string(24, '0') + std::string(20, '1')},
        {"one of 13 switches off", 9.5f, bare12 + std::string(10, '1') + std::string(13, '0') + std::string(10, '1'),
         std::string(24, '0') + std::string(10, '1') + std::string(11, '0')},
        {"standing, every decision is for the ground here", 0.0f, "0110100", "0110100"},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        TBoomSectionEngine engine;
        engine.SetSectionWidths({3.0f});
        engine.SetSectionDelays({{0.6f, 0.3f}}, {});
        EXPECT_FLOAT_EQ(engine.HoldTime(), 1.2f);
        std::string held;
        float north = 0.0f;
        for (const char decision : c.ahead) {
            held += Text(engine.HoldDecision(TBoomSectionState(1, decision == '1'), TWorldPoint(50.0f, north), c.speed));
            north += 1.0f;
        }
        EXPECT_EQ(held, c.held);
    }
}

} // namespace boom_section_engine_test
