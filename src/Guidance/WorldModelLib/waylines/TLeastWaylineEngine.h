#ifndef TLEASTWAYLINEENGINE_H
#define TLEASTWAYLINEENGINE_H

#include "TStevraPP.h"

#include <vector>

// The part both wayline engines share until their own generators exist: the range
// checks of their settings, waylines that are the reference moved sideways by whole
// swath widths (a line as a whole, a curve vertex by vertex, a pivot by its radius),
// tracking against the nearest of them, and recordings that keep points a minimum
// distance apart.
class TLeastWaylineEngine : public TStevraPP
{
public:
    int GetMaxReferencePoints() const override { return m_MaxPoints; }
    int SetReference(int count, const double *xs, const double *ys) override;
    int SetPatternType(int type) override;
    int GetPatternType() const override { return m_PatternType; }
    double GetSwathWidth() const override { return m_SwathWidth; }
    int SetSwathWidth(double width) override;
    double GetSmoothingRadius() const override { return m_SmoothingRadius; }
    int SetSmoothingRadius(double radius) override;
    int SetPivotRadius(double radius) override;
    double GetPivotRadius() const override { return m_PivotRadius; }
    double GetPivotFitError() const override { return m_PivotFitError; }
    void SetPivotCentre(double x, double y) override;
    void GetPivotCentre(double &x, double &y) const override;
    int SetTolerance(double tolerance) override;
    double GetTolerance() const override { return m_Tolerance; }
    int GetWayline(int n, double *xs, double *ys, int flag) override;
    double GetPathLength() const override;
    int Track(double x, double y, double &heading, double &crossTrack, int commit, unsigned char engage) override;
    void SetCurrentSwath(int n) override { m_CurrentSwath = n; }
    int GetGeneratedSwath() const override { return m_GeneratedSwath; }
    // The sideways move keeps no separate track before and after choosing the swath.
    double GetCurrentTrack() const override { return m_CrossTrack; }
    double GetDistanceAlong() const override { return m_DistanceAlong; }
    double GetPreCrossTrack() const override { return m_CrossTrack; }
    double GetHeading() const override { return m_Heading; }
    double GetPreHeading() const override { return m_Heading; }
    // Nothing is smoothed.
    int GetSegmentFlag() const override { return 0; }
    int SetShift(double shift) override;
    int SetOffset(double a, double b) override;
    // Here the first value is the spacing of the kept points itself, in metres.
    int StartRecording(double spacing, double angle) override;
    int AddRecordedPoint(double x, double y, double heading) override;
    int FinishRecording() override;
    void SetRecordingPaused(unsigned char paused) override { m_RecordingPaused = paused; }
    double FitPivot() override;
    void SetGuideLock(unsigned char on) override { m_GuideLock = on; }
    // Options of the generators that the sideways move does not use.
    void SetSearchAhead(unsigned char) override {}
    void SetExtendEnds(unsigned char) override {}
    void SetLookAhead(double, double, unsigned char) override {}
    void SetLookAheadCompensation(unsigned char) override {}
    void SetAdaptiveResampling(unsigned char) override {}
    void SetLinkMode(int) override {}
    // The whole recording becomes the reference; the mark is only kept.
    int SetEndMark(unsigned char on) override;
    int GetEndMark() const override { return m_EndMark; }

protected:
    TLeastWaylineEngine(int maxReference, int maxPoints);

private:
    struct SEnginePoint
    {
        double x;
        double y;
    };

    bool IsCurve() const { return m_PatternType == 3 || m_PatternType == 5; }
    bool IsPivot() const { return m_PatternType == 4; }
    // Metres right of the reference (outside the pivot radius) of swath n.
    double SwathOffset(int n) const { return m_Shift + n * m_SwathWidth; }
    // The swath whose offset is nearest the given one; the locked swath under guide-lock.
    int NearestSwath(double offset) const;
    int Wayline(double offset, double *xs, double *ys) const;
    int LineWayline(double offset, double *xs, double *ys) const;
    int CurveWayline(double offset, double *xs, double *ys) const;
    int PivotWayline(double offset, double *xs, double *ys) const;
    int TrackCurve(double x, double y, double &heading, double &crossTrack);
    int TrackLineOrPivot(double x, double y, double &heading, double &crossTrack);
    // Metres along the tracked wayline from its start to the foot of (x, y).
    double Along(double x, double y) const;
    // Fits a circle to the points; false when they lie on a line or are too few.
    static bool FitCircle(const std::vector<SEnginePoint> &points, SEnginePoint &centre, double &radius,
                          double &error);

    const int m_MaxReference;
    const int m_MaxPoints;
    std::vector<SEnginePoint> m_Reference;
    int m_PatternType = 1;
    double m_SwathWidth = 10.0;
    double m_SmoothingRadius = 10.0;
    double m_Tolerance = 0.01;
    double m_Shift = 0.0;
    double m_OffsetA = 0.0;
    double m_OffsetB = 0.0;
    double m_Heading = 0.0;
    double m_CrossTrack = 0.0;
    double m_DistanceAlong = 0.0;
    unsigned char m_EndMark = 0;
    bool m_GuideLock = false;
    int m_CurrentSwath = 0;
    int m_GeneratedSwath = 0;
    SEnginePoint m_PivotCentre {0.0, 0.0};
    double m_PivotRadius = 10.0;
    double m_PivotFitError = 10.0;
    std::vector<SEnginePoint> m_Recorded;
    bool m_Recording = false;
    bool m_RecordingPaused = false;
    double m_RecordingSpacing = 0.0;
};

#endif
