#ifndef SLINEREF_H
#define SLINEREF_H

// One controlled-traffic line: its index over all loaded sets (the main lines first,
// then the offset lines), its set (0 or 1) and its index within the set. {-1, 0, -1} is
// no line.
struct SLineRef
{
    int globalIndex = -1;
    int set = 0;
    int index = -1;

    static SLineRef None() { return SLineRef(); }

    bool operator==(const SLineRef &other) const
    {
        return globalIndex == other.globalIndex && set == other.set && index == other.index;
    }
    bool operator!=(const SLineRef &other) const { return !(*this == other); }
};

#endif
