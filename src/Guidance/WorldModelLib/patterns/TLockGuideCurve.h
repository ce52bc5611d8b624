#ifndef TLOCKGUIDECURVE_H
#define TLOCKGUIDECURVE_H

#include "TWorldPoint.h"

#include <vector>

// Cleans a freshly offset polyline: cuts out the loops that an offset larger than a bend
// produces, the back turns where the line doubles back on itself, and single stray
// points. Built on the stack for one offset; the passes work on its own points only.
class TLockGuideCurve
{
public:
    explicit TLockGuideCurve(float offset);
    virtual ~TLockGuideCurve() = default;

    void AddPoint(const TWorldPoint &p);
    // Whether going on to p keeps within a quarter turn of the direction from the
    // reference point A to B; always true while either has x exactly 0 (unset).
    bool IsForward(const TWorldPoint &p) const;
    // True when anything was cut.
    bool RemoveLoops();
    void RemoveBackTurns();
    void RemoveSpikes();
    std::vector<TWorldPoint> GetPoints() const { return m_Points; }

private:
    // Cuts the part before index a that the line turned back over; answers the index
    // to go on from.
    int CutBackTurn(int a);

    float m_Offset;
    std::vector<TWorldPoint> m_Points;
    TWorldPoint m_A;
    TWorldPoint m_B;
};

#endif
