#ifndef TSTEVRAPP_H
#define TSTEVRAPP_H

// A wayline engine: takes a reference line or curve and hands back the parallel
// waylines ("swaths") at multiples of the swath width. The engine's plane has x east and
// y north, so callers pass (x, −y) for a field point and turn each answer back the same
// way; headings are mathematical angles in that plane (from east, anticlockwise). Swath n
// lies n swath widths to the right of the reference, seen along its direction; for a
// pivot, n swath widths outside the pivot radius. Integer answers of 0 mean the call was
// refused and changed nothing. Of a flag argument only the low byte counts. One object
// per user, never shared between threads.
class TStevraPP
{
public:
    virtual ~TStevraPP() = default;

    // The most points a recording keeps; callers size their arrays from it.
    virtual int GetMaxReferencePoints() const = 0;
    // For a pivot, two points: the centre and a point on the pivot circle.
    virtual int SetReference(int count, const double *xs, const double *ys) = 0;
    // 1 AB line, 2 point and heading, 3 curve, 4 pivot, 5 follow mode.
    virtual int SetPatternType(int type) = 0;
    virtual int GetPatternType() const = 0;
    virtual double GetSwathWidth() const = 0;
    virtual int SetSwathWidth(double width) = 0;
    virtual double GetSmoothingRadius() const = 0;
    virtual int SetSmoothingRadius(double radius) = 0;
    virtual int SetPivotRadius(double radius) = 0;
    virtual double GetPivotRadius() const = 0;
    // How well the last pivot fit matches its points; 10 when there is none, below 0.3 a
    // good fit.
    virtual double GetPivotFitError() const = 0;
    virtual void SetPivotCentre(double x, double y) = 0;
    virtual void GetPivotCentre(double &x, double &y) const = 0;
    // How far a recording may stray from the driven path, metres.
    virtual int SetTolerance(double tolerance) = 0;
    virtual double GetTolerance() const = 0;
    // Writes the points of swath n (0 = the reference) and answers their number.
    virtual int GetWayline(int n, double *xs, double *ys, int flag) = 0;
    // Length of the wayline being followed, metres.
    virtual double GetPathLength() const = 0;
    // Measures a point against the swath being followed, which it changes to the nearest
    // one unless steering is engaged: the wayline heading there and the signed
    // cross-track distance (positive right of the wayline); answers the wayline segment
    // used (0 for lines and pivots), -1 with nothing to track.
    virtual int Track(double x, double y, double &heading, double &crossTrack, int commit,
                      unsigned char engage) = 0;
    // The usable part of the last curve wayline; -1 when the whole of it is.
    virtual int GetTrimStart() const { return -1; }
    virtual int GetTrimEnd() const { return -1; }
    // The swath that tracking keeps to while guide-lock is on.
    virtual void SetCurrentSwath(int n) = 0;
    // The swath being followed; 0 while there is no reference.
    virtual int GetGeneratedSwath() const = 0;
    virtual double GetCurrentTrack() const = 0;
    virtual double GetDistanceAlong() const = 0;
    // The values of the last measurement made before the swath was chosen.
    virtual double GetPreCrossTrack() const = 0;
    virtual double GetHeading() const = 0;
    virtual double GetPreHeading() const = 0;
    // 1 when the wayline segment nearest to the vehicle was smoothed.
    virtual int GetSegmentFlag() const = 0;
    // Moves every wayline sideways, metres to the right.
    virtual int SetShift(double shift) = 0;
    // Moves every tracked position back by b east and a north, metres.
    virtual int SetOffset(double a, double b) = 0;
    // The vehicle's wheelbase (metres) and largest steering angle (radians), which set how
    // far apart the recording keeps its points.
    virtual int StartRecording(double wheelbase, double steeringAngle) = 0;
    // Answers the index of the last point the recording kept.
    virtual int AddRecordedPoint(double x, double y, double heading) = 0;
    // The kept points become the reference; 0 when they are too few for one.
    virtual int FinishRecording() = 0;
    virtual void SetRecordingPaused(unsigned char paused) = 0;
    virtual void SetSearchAhead(unsigned char on) = 0;
    virtual void SetExtendEnds(unsigned char on) = 0;
    virtual int SetEndMark(unsigned char on) = 0;
    virtual int GetEndMark() const = 0;
    virtual void SetLookAhead(double a, double b, unsigned char kind) = 0;
    virtual void SetLookAheadCompensation(unsigned char on) = 0;
    // Fits the pivot circle to the reference and answers the error figure.
    virtual double FitPivot() = 0;
    virtual void SetAdaptiveResampling(unsigned char on) = 0;
    virtual void SetGuideLock(unsigned char on) = 0;
    virtual void SetLinkMode(int mode) = 0;
};

#endif
