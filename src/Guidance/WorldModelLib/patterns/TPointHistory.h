#ifndef TPOINTHISTORY_H
#define TPOINTHISTORY_H

#include "TWorldPoint.h"

#include <limits>

// Buffers the points of a curve being recorded so that they reach its file in blocks.
class TPointHistory
{
public:
    static constexpr int Capacity = 63;

    TPointHistory() = default;
    virtual ~TPointHistory() = default;

    // False when the buffer is full: the caller takes the points, clears and adds again.
    // A point equal to the last one, and any point while disabled, is accepted and
    // dropped.
    bool AddPoint(const TWorldPoint &point);
    bool AddLastPoint() { return AddPoint(m_LastPoint); }
    // Moves the held points by minus the origin, in the buffer itself, and copies them
    // to out, which must have room for 64. The buffer keeps them until Clear.
    int TakePoints(TWorldPoint *out);
    void Clear() { m_Count = 0; }
    void SetOrigin(const TWorldPoint &origin) { m_Origin = origin; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

private:
    int m_Count = 0;
    TWorldPoint m_Points[Capacity + 1];
    TWorldPoint m_Origin;
    TWorldPoint m_LastPoint {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bool m_Enabled = true;
};

#endif
