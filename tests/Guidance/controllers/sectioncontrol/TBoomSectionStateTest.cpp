/*
 * Pins down how a section state keeps its flags in 32-bit words when the section count ends inside
 * the last word. The tests build states from a count, a mask or a list of indices, then compare
 * them whole, word by word through WordsOf, or as runs of section numbers. The spare bits between
 * the count and the end of the last word can be read and written, and they count for equality and
 * AnyOn, but no run includes them.
 */
#include "TBoomSectionState.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::uint32_t>;

// The words as the word-wise operations see them, through the legacy mask of each word.
Words WordsOf(const TBoomSectionState &state)
{
    Words words;
    // Rounds the count up to whole words so that the spare bits are read too: 40 sections give (40
    // + 31) / 32 * 32 = 64, hence two words, and 0 sections give none.
    for (unsigned int first = 0; first < (state.Size() + 31) / 32 * 32; first += 32) {
        std::uint32_t word = 0;
        for (unsigned int bit = 0; bit < 32; ++bit)
            word |= std::uint32_t(state.Get(first + bit)) << bit;
        words.push_back(word);
    }
    return words;
}

TBoomSectionState WithSectionsOn(unsigned int sections, std::initializer_list<unsigned int> on)
{
    TBoomSectionState state(sections, false);
    for (unsigned int index : on)
        state.Set(index, true);
    return state;
}

} // namespace

TEST(TBoomSectionStateTest, DefaultStateHasNoSectionsAndIgnoresWrites)
{
    TBoomSectionState state;
    state.Set(0, true);
    state.SetLegacyMask(0xFF);
    state.Toggle(3);

    EXPECT_EQ(state.Size(), 0u);
    EXPECT_FALSE(state.AnyOn());
    EXPECT_TRUE(state.AllOff());
    EXPECT_EQ(state.GetLegacyMask(), 0u);
    EXPECT_FALSE(state.Get(0));
    EXPECT_TRUE(state.StateBoundaries().empty());
    EXPECT_EQ(state, TBoomSectionState());
}

TEST(TBoomSectionStateTest, ConstructionSetsOnlyTheCountedSections)
{
    const TBoomSectionState state(40, true);
    // Of the 40 sections, 32 fill the first word and 8 the second, whose upper 24 bits stay clear.
    EXPECT_EQ(WordsOf(state), (Words {0xFFFFFFFFu, 0xFFu}));
    EXPECT_EQ(state.GetLegacyMask(), 0xFFFFFFFFu);
    EXPECT_EQ(state.StateBoundaries(), (Words {0, 40}));
}

TEST(TBoomSectionStateTest, SetAllReachesTheSpareBits)
{
    TBoomSectionState state(40, false);
    state.SetAll(true);
    // Bits 40 to 63 are now on as well, which is enough to make this state unequal to one
    // constructed with 40 sections on.
    EXPECT_NE(state, TBoomSectionState(40, true));
    EXPECT_TRUE(state.Get(63));

    for (unsigned int i = 0; i < 40; ++i)
        state.Set(i, false);
    // Only spare bits are left on, so AnyOn and StateBoundaries disagree here.
    EXPECT_TRUE(state.AnyOn());
    EXPECT_TRUE(state.StateBoundaries().empty());
}

TEST(TBoomSectionStateTest, SetAndGetAreBoundedByTheWordsNotTheCount)
{
    TBoomSectionState state(33, false);
    // 33 sections need two words, so index 35 still has a bit; 64 is the first index without one.
    state.Set(35, true);
    EXPECT_TRUE(state.Get(35));
    EXPECT_EQ(state.Size(), 33u);

    state.Set(64, true);
    state.Toggle(64);
    EXPECT_FALSE(state.Get(64));
    EXPECT_EQ(WordsOf(state), (Words {0u, 1u << 3}));

    state.Toggle(35);
    EXPECT_FALSE(state.AnyOn());
}

TEST(TBoomSectionStateTest, LegacyMaskKeepsBitsAboveTheCountAsSpareBits)
{
    const TBoomSectionState state = TBoomSectionState::FromLegacyMask(0x1F, 3);
    EXPECT_EQ(state.Size(), 3u);
    EXPECT_TRUE(state.Get(3));
    EXPECT_EQ(state.GetLegacyMask(), 0x1Fu);
    EXPECT_EQ(state.StateBoundaries(), (Words {0, 3}));
}

TEST(TBoomSectionStateTest, ResizeLeavesRemovedSectionsAsSpareBitsUntilGrowth)
{
    TBoomSectionState state(40, true);
    // Shrinking to 33 keeps the second word as it was. Growing back writes "off" to sections 33 to
    // 39, which leaves only section 32, bit 0 of that word.
    state.Resize(33, false);
    EXPECT_EQ(state.Size(), 33u);
    EXPECT_EQ(WordsOf(state)[1], 0xFFu);

    state.Resize(40, false);
    EXPECT_EQ(WordsOf(state)[1], 0x1u);

    // Going through zero sections drops the words, so no stale bits come back with the growth to
    // 70.
    state.Resize(0, true);
    EXPECT_EQ(state, TBoomSectionState());
    state.Resize(70, true);
    EXPECT_EQ(state, TBoomSectionState(70, true));
}

TEST(TBoomSectionStateTest, SubsetCopiesInRangeSectionsOnly)
{
    const TBoomSectionState state = WithSectionsOn(8, {0, 6, 7});
    EXPECT_EQ(state.Subset(6, 4), WithSectionsOn(4, {0, 1}));
    // Section 0 of the result would come from index -1 and stays off; section 1 comes from index
    // 0.
    EXPECT_EQ(state.Subset(-1, 2), WithSectionsOn(2, {1}));
}

TEST(TBoomSectionStateTest, InvertedComplementsWholeWords)
{
    const TBoomSectionState inverted = WithSectionsOn(3, {1}).Inverted();
    EXPECT_EQ(inverted.Size(), 3u);
    EXPECT_EQ(inverted.GetLegacyMask(), ~std::uint32_t(2));
}

TEST(TBoomSectionStateTest, SectionWiseOperationsCombineUpToTheShorterOperand)
{
    const TBoomSectionState wide(40, true);
    const TBoomSectionState narrow = TBoomSectionState::FromLegacyMask(0xA5, 8);
    struct Case {
        const char *name;
        TBoomSectionState result;
        Words words;
    };
    // The result has the size of the left operand. Words the shorter operand lacks come out as 0
    // even for OR and XOR, while the bits of a shared word are all combined, past the count of 8
    // too.
    const Case cases[] = {
        {"AND", wide.SectionWiseAND(narrow), {0xA5u, 0u}},
        {"OR", wide.SectionWiseOR(narrow), {0xFFFFFFFFu, 0u}},
        {"XOR", wide.SectionWiseXOR(narrow), {0xFFFFFF5Au, 0u}},
        {"OR, narrow first", narrow.SectionWiseOR(wide), {0xFFFFFFFFu}},
        {"AND with empty", wide.SectionWiseAND(TBoomSectionState()), {0u, 0u}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordsOf(c.result), c.words);
        EXPECT_EQ(c.result.GetLegacyMask(), c.words.front());
    }
    EXPECT_EQ(narrow.SectionWiseOR(wide).Size(), 8u);
}

TEST(TBoomSectionStateTest, StateBoundariesListHalfOpenRuns)
{
    EXPECT_EQ(WithSectionsOn(8, {2, 3, 5, 6}).StateBoundaries(), (Words {2, 4, 5, 7}));
    // The run 31 to 32 crosses a word border unbroken, and the last run is closed by the count,
    // 40.
    EXPECT_EQ(WithSectionsOn(40, {31, 32, 39}).StateBoundaries(), (Words {31, 33, 39, 40}));
    EXPECT_EQ(GetSectionRuns(WithSectionsOn(4, {0, 1, 3})), (Words {0, 2, 3, 4}));
}

TEST(TBoomSectionStateTest, MakeBoomSectionStateSetsExactlyTheMaskedSections)
{
    struct Case {
        std::uint32_t mask;
        unsigned int sections;
        TBoomSectionState expected;
    };
    // Unlike FromLegacyMask, mask bits above the count are dropped: 0x1F over 3 sections equals a
    // plain state of three sections on.
    const Case cases[] = {
        {0x1F, 3, TBoomSectionState(3, true)},
        {0b1011, 4, WithSectionsOn(4, {0, 1, 3})},
        {0x80000001u, 40, WithSectionsOn(40, {0, 31})},
        {0xFF, 0, TBoomSectionState()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << " over " << std::dec << c.sections);
        const TBoomSectionState state = MakeBoomSectionState(c.mask, c.sections);
        EXPECT_EQ(state, c.expected);
        EXPECT_EQ(state.AnyOn(), !GetSectionRuns(state).empty());
    }
}
