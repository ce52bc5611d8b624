#ifndef TSABLE3ENGINE_H
#define TSABLE3ENGINE_H

#include "TSable4Geometry.h"

// The older wayline engine, on the newer one's points, segments and geometry, with
// lists of 1000 entries: its reference is plain segments, a curve wayline is offset
// vertex by vertex and smoothed once, and tracking measures against the nearest of the
// parallel waylines instead of following one. Every list lives in the one state record
// below, so that nothing allocates after construction; refusals answer 0 (or -1 where an
// index is expected) and nothing throws.

struct SSable3State
{
    static constexpr int Capacity = 1000;
    // The last index of the recorded list; appending stops once it is passed.
    static constexpr int LastRecorded = Capacity - 1;

    int diagnostic = 0;
    unsigned char pathReady = 0;
    double committedCrossTrack = 0.0;
    double committedHeading = 0.0;
    double cPTrack = 0.0;
    double preHeading = 0.0;
    int nearestSegment = 0;
    unsigned char segmentFlag = 0;
    double smR = 10.0;
    unsigned char searchAhead = 1;
    double lookAheadA = 0.0;
    double lookAheadB = 0.0;
    unsigned char lookAheadKind = 0;
    unsigned char lookAheadCompensation = 1;
    int referenceSegmentCount = 0;
    int waylineSegmentCount = 0;
    unsigned char endMark = 0;
    int endMarkIndex = 0;
    unsigned char referenceValid = 0;
    unsigned char waylineReady = 0;
    unsigned char fSwath = 0;
    int moduleType = 1;
    int nearestSwath = 0;
    int cID = 0;
    int swNum = 0;
    double minimumSpacing = 0.3;
    double tolerance = 0.01;
    double lastHeading = 0.0;
    double lastZ = 0.0;
    unsigned char recording = 0;
    unsigned char paused = 0;
    int lastRecordedIndex = 0;
    double swathWidth = 10.0;
    double shift = 0.0;
    double offsetA = 0.0;
    double offsetB = 0.0;
    double pivotRadius = 10.0;
    double pivotCentreX = 0.0;
    double pivotCentreY = 0.0;
    double pivotFitError = 10.0;
    double pointHeading = 0.0;

    SEngineSegment referenceSegments[Capacity];
    SEngineSegment waylineSegments[Capacity];
    SEnginePoint recorded[Capacity];
    double residuals[Capacity] {};
    double design[Capacity][3] {};
    double normal[3][3] {};
    double products[3] {};
};

class TSable3Engine
{
public:
    TSable3Engine() = default;
    TSable3Engine(const TSable3Engine &) = delete;
    TSable3Engine &operator=(const TSable3Engine &) = delete;

    const SSable3State &State() const { return m_S; }

    // Settings: a value outside its range is refused with 0 and changes nothing.
    int SetPatternType(int type);
    int GetPatternType() const { return m_S.moduleType; }
    int SetSwathWidth(double width);
    double GetSwathWidth() const { return m_S.swathWidth; }
    int SetSmoothingRadius(double radius);
    double GetSmoothingRadius() const { return m_S.smR; }
    int SetPivotRadius(double radius);
    double GetPivotRadius() const { return m_S.pivotRadius; }
    void SetPivotCentre(double x, double y);
    void GetPivotCentre(double &x, double &y) const;
    double GetPivotFitError() const { return m_S.pivotFitError; }
    int SetTolerance(double tolerance);
    double GetTolerance() const { return m_S.tolerance; }
    // Moves the measured cross-track, not the waylines.
    int SetShift(double shift);
    int SetOffset(double a, double b);
    // Kept, but tracking does not use them.
    void SetLookAhead(double a, double b, unsigned char kind);
    void SetLookAheadCompensation(unsigned char on) { m_S.lookAheadCompensation = on; }
    void SetSearchAhead(unsigned char on) { m_S.searchAhead = on; }
    // Tracking always measures against the nearest swath, whatever is set here.
    void SetCurrentSwath(int n);
    // These answer 0 while there is no reference.
    int GetGeneratedSwath() const;
    double GetCurrentTrack() const;
    double GetHeading() const;
    double GetPreHeading() const;
    double GetPreCrossTrack() const;
    int GetSegmentFlag() const { return m_S.segmentFlag; }

    // Recording and the reference.
    int StartRecording(double wheelbase, double steeringAngle);
    int AddRecordedPoint(double x, double y, double heading);
    void SetRecordingPaused(unsigned char paused) { m_S.paused = paused; }
    int SetEndMark(unsigned char on);
    int GetEndMark() const { return m_S.endMark; }
    // The last index of the new reference; 0 (the old reference kept) without two points.
    int FinishRecording();
    // Points 0 .. last; 1 when a reference was built.
    int SetReference(const SEnginePoint *points, int last);
    double FitPivot();

    // The points of wayline n with the smoothing radius into out (at most as many as the
    // reference has points); 0 when there is none.
    int GetWayline(int n, double radius, SEnginePoint *out);
    // The heading and cross-track of (x, y) against the nearest parallel wayline: the
    // reference segment used, -1 with nothing to track (the outputs then untouched but
    // for a curve too short to track, which measures 0).
    int Track(double x, double y, unsigned char commit, unsigned char engage, double &heading, double &crossTrack);
    double GetPathLength() const;

    // The steps of a curve wayline, on a point list of the caller (Capacity points).
    int CurveWayline(int n, SEnginePoint *out);
    int Smooth(SEnginePoint *points, int count, double radius) const;

private:
    int BuildReference(const SEnginePoint *points, int last);
    bool FitCircle(const SEnginePoint *points, int k, double &cx, double &cy, double &radius);
    // The reference segment nearest to p from c on, within the search-ahead window.
    int NearestFrom(const SEnginePoint &p, int c, int halfWindow) const;
    void LineTrack(const SEnginePoint &p, const SEngineSegment &line, double &e, double &heading) const;
    // Against the arc through the ends of segment t and its successor (its predecessor for
    // the last one).
    void ArcTrack(const SEnginePoint &p, int t, double &e, double &heading) const;
    int TrackCurve(const SEnginePoint &p, double &e, double &heading);

    SSable3State m_S;
};

namespace Sable3 {

// The circle through three points; false when they lie within 0.01 of a line. A circle
// too small to tell from its centre has radius 0.
bool CircleThrough(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3, SCircle &circle);

} // namespace Sable3

#endif
