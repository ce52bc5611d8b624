#ifndef TLEASTWAYLINEENGINE_H
#define TLEASTWAYLINEENGINE_H

#include "TStevraPP.h"

#include <vector>

// The part both wayline engines share until their own generators exist: the range
// checks of their settings, and waylines that are the reference moved sideways by whole
// swath widths, a line as a whole and a curve vertex by vertex.
class TLeastWaylineEngine : public TStevraPP
{
public:
    int GetMaxReferencePoints() const override { return m_MaxPoints; }
    int SetReference(int count, const double *xs, const double *ys) override;
    int SetPatternType(int type) override;
    int SetSwathWidth(double width) override;
    int SetSmoothingRadius(double radius) override;
    int SetTolerance(double tolerance) override;
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    // Options of the generators that the sideways move does not use.
    void SetSearchAhead(bool) override {}
    void SetExtendEnds(bool) override {}
    void SetLinkMode(int) override {}

protected:
    TLeastWaylineEngine(int maxReference, int maxPoints);

private:
    struct SEnginePoint
    {
        double x;
        double y;
    };

    int LineWayline(int n, double *xs, double *ys) const;
    int CurveWayline(int n, double *xs, double *ys) const;

    const int m_MaxReference;
    const int m_MaxPoints;
    std::vector<SEnginePoint> m_Reference;
    int m_PatternType = 1;
    double m_SwathWidth = 10.0;
    double m_SmoothingRadius = 10.0;
    double m_Tolerance = 0.01;
};

#endif
