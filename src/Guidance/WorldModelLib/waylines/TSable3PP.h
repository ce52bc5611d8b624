#ifndef TSABLE3PP_H
#define TSABLE3PP_H

#include "TSable3Engine.h"
#include "TSableWrapper.h"

// The older wayline engine: references, recordings and waylines of up to 1000 points,
// pattern types 1 to 4 (no follow mode), and tracking against the nearest parallel
// wayline: it never keeps to a chosen one, and guide-lock, end extension, resampling and
// the link mode do nothing. The look-ahead settings are kept, not applied.
class TSable3PP : public TSableWrapper<TSable3Engine, SSable3State::Capacity>
{
public:
    int GetMaxReferencePoints() const override { return SSable3State::Capacity; }
    int SetReference(int count, const double *xs, const double *ys) override;
    // Swaths -1000 to 1000; the flag is not used.
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    int Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage) override;
    // Always 0: the engine never keeps to a swath.
    double GetDistanceAlong() const override { return 0.0; }
    void SetExtendEnds(unsigned char) override {}
    void SetAdaptiveResampling(unsigned char) override {}
    void SetGuideLock(unsigned char) override {}
    void SetLinkMode(int) override {}
};

#endif
