#ifndef TSABLE4PP_H
#define TSABLE4PP_H

#include "TSable4Engine.h"
#include "TSableWrapper.h"

// The newer wayline engine: recordings of up to 2980 points, references of up to 3000,
// curve waylines offset vertex by vertex with their folds, hooks and tight bends removed,
// and a monitor that changes to the neighbouring swath as the vehicle moves over to it.
class TSable4PP : public TSableWrapper<TSable4Engine, SSable4State::SegmentCapacity>
{
public:
    int GetMaxReferencePoints() const override { return SSable4State::RecordedLimit; }
    int SetReference(int count, const double *xs, const double *ys) override;
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    int Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage) override;
    int GetTrimStart() const override { return m_Engine.GetTrimStart(); }
    int GetTrimEnd() const override { return m_Engine.GetTrimEnd(); }
    double GetDistanceAlong() const override { return m_Engine.GetDistanceAlong(); }
    void SetExtendEnds(unsigned char on) override { m_Engine.SetExtendEnds(on); }
    void SetAdaptiveResampling(unsigned char on) override { m_Engine.SetAdaptiveResampling(on); }
    void SetGuideLock(unsigned char on) override { m_Engine.SetGuideLock(on); }
    void SetLinkMode(int mode) override { m_Engine.SetLinkMode((unsigned char)mode); }
};

#endif
