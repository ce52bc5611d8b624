#ifndef TSTEVRAPP_H
#define TSTEVRAPP_H

// A wayline engine: takes a reference line or curve and hands back the parallel
// waylines ("swaths") at multiples of the swath width. The engine's plane has x east and
// y north, so callers pass (x, −y) for a field point and turn each answer back the same
// way. Integer answers of 0 mean the call was refused and changed nothing. One object
// per user, never shared between threads.
class TStevraPP
{
public:
    virtual ~TStevraPP() = default;

    // The most points one wayline can have; callers size their arrays from it.
    virtual int GetMaxReferencePoints() const = 0;
    virtual int SetReference(int count, const double *xs, const double *ys) = 0;
    // 1 AB line, 2 point and heading, 3 curve, 4 pivot, 5 follow mode.
    virtual int SetPatternType(int type) = 0;
    virtual int SetSwathWidth(double width) = 0;
    virtual int SetSmoothingRadius(double radius) = 0;
    virtual int SetTolerance(double tolerance) = 0;
    // Writes the points of swath n (0 = the reference) and answers their number.
    virtual int GetWayline(int n, double *xs, double *ys, int flag) = 0;
    virtual void SetSearchAhead(bool on) = 0;
    virtual void SetExtendEnds(bool on) = 0;
    virtual void SetLinkMode(int mode) = 0;
};

#endif
