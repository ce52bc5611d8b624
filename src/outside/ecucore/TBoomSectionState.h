#ifndef TBOOMSECTIONSTATE_H
#define TBOOMSECTIONSTATE_H

#include <cstdint>
#include <vector>

// The on/off state of the sections of one boom, copied by value wherever it crosses an
// object or a thread. Section i is bit (i mod 32) of word (i div 32).
//
// The bits of the last word above Size() ("spare bits") are part of the stored state:
// the word-wise operations set and read them, and Set/Get are bounded by the number of
// words, not by Size(). Only Subset, Resize and StateBoundaries look at the count.
class TBoomSectionState
{
public:
    TBoomSectionState() = default;
    // sections sections, all set to state; the spare bits stay off.
    TBoomSectionState(unsigned int sections, bool state);

    unsigned int Size() const { return m_Count; }
    // Spare bits count: a state whose sections are all off may still answer true.
    bool AnyOn() const;
    bool AllOff() const { return !AnyOn(); }

    // An index beyond the words is ignored (Set, Toggle) or reads as off (Get). Inline: the
    // section epoch sets and reads every section of several states.
    void Set(unsigned int index, bool state)
    {
        const unsigned int word = index / 32;
        if (word >= m_Words.size())
            return;
        const std::uint32_t bit = std::uint32_t(1) << (index % 32);
        m_Words[word] = state ? m_Words[word] | bit : m_Words[word] & ~bit;
    }
    bool Get(unsigned int index) const
    {
        const unsigned int word = index / 32;
        return word < m_Words.size() && (m_Words[word] >> (index % 32) & 1u) != 0;
    }
    void Toggle(unsigned int index);
    // Every bit of every word, spare bits included.
    void SetAll(bool state);

    // The whole first word (sections 0 to 31 and any spare bits); 0 without words.
    std::uint32_t GetLegacyMask() const;
    // Stores the mask whole into the first word; nothing without words.
    void SetLegacyMask(int mask);
    // n sections from a legacy mask. Mask bits at n and above stay set as spare bits.
    static TBoomSectionState FromLegacyMask(unsigned int mask, unsigned int sections);

    bool operator==(const TBoomSectionState &other) const;
    bool operator!=(const TBoomSectionState &other) const { return !(*this == other); }

    // Sections added by a growth take state. A shrink that keeps the last word leaves
    // the removed sections' bits as spare bits until a later growth overwrites them.
    void Resize(unsigned int sections, bool state);
    // count sections starting at first; those beyond Size() are off.
    TBoomSectionState Subset(int first, unsigned int count) const;
    // Every word complemented: spare bits become 1.
    TBoomSectionState Inverted() const;

    // Whole words combined up to the shorter operand; the result has this state's
    // section count and its words beyond the shorter operand stay 0.
    TBoomSectionState SectionWiseAND(const TBoomSectionState &other) const;
    TBoomSectionState SectionWiseOR(const TBoomSectionState &other) const;
    TBoomSectionState SectionWiseXOR(const TBoomSectionState &other) const;

    // The runs of adjacent on sections below Size() as half-open pairs
    // (first, one past last), in section order; empty when nothing is on.
    std::vector<std::uint32_t> StateBoundaries() const;

private:
    template <typename Combine>
    TBoomSectionState Combined(const TBoomSectionState &other, Combine combine) const;

    std::vector<std::uint32_t> m_Words;
    std::uint32_t m_Count = 0;
};

// The coverage code's name for the on-runs of a state: TBoomSectionState::StateBoundaries.
std::vector<unsigned int> GetSectionRuns(const TBoomSectionState &state);

// sections sections, section i on when bit i of the mask is set. Unlike FromLegacyMask
// no mask bit survives as a spare bit, so a state read back from a stored mask is on
// exactly where it has on sections; sections 32 and above are off.
TBoomSectionState MakeBoomSectionState(std::uint32_t mask, unsigned int sections);

#endif
