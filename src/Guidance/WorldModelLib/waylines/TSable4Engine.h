#ifndef TSABLE4ENGINE_H
#define TSABLE4ENGINE_H

#include "TSableEngine.h"

// The newer wayline engine. Every list it works on lives in the one state record below,
// at its full capacity, so that recording, generation and tracking never allocate; the
// record is large (about 1.3 MB) and belongs on the heap, inside the engine's wrapper.
// Refusals answer 0 (or -1 where an index is expected); nothing throws.

struct SVertexCircle
{
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    unsigned char valid = 0;
};

struct SSable4State : SSableState<3000, 3001>
{
    static constexpr int PatternTypes = 5;
    static constexpr bool RegeneratesOnSettings = true;
    static constexpr int PointCapacity = 3001;
    static constexpr int SegmentCapacity = 3000;
    static constexpr int RecordedLimit = 2980;
    static constexpr int ResampledLimit = 3000;

    double cTrack = 0.0;
    int resamplingStep = 1;
    int secondNearest = 0;
    SEnginePoint tractor;
    int referencePointCount = 0;
    int extendedPointCount = 0;
    int resampledPointCount = 0;
    unsigned char gLock = 0;
    unsigned char adaptiveResampling = 1;
    unsigned char rUpdated = 0;
    double footX = 0.0;
    double footY = 0.0;
    double committedFootX = 0.0;
    double committedFootY = 0.0;
    int lastGeneratedType = 1;
    unsigned char closedLoop = 0;
    int extensionCount = 0;
    int gID = 0;
    int pregeneratedID = 0;
    int bSwathID = -1000;
    int pregeneratedCount = 2;
    unsigned char settingsChanged = 0;
    double distanceFromFirst = 0.0;
    unsigned char linkMode = 0;
    int trimStart = -1;
    int trimEnd = -1;
    unsigned char busy = 0;
    int event = 0;
    SEnginePoint secondTractor;
    unsigned char extendEnds = 1;
    int smState = 0;

    SEnginePoint working[PointCapacity];
    SEnginePoint extended[PointCapacity];
    SVertexCircle circles[PointCapacity];
    SEnginePoint resampled[PointCapacity];
    SEngineSegment pregeneratedSegments[SegmentCapacity];
};

class TSable4Engine : public TSableEngine<SSable4State>
{
public:
    // Diagnostic lines to standard output for one selector; 0, the default, writes none.
    void SetDiagnosticSelector(int selector) { m_S.diagnostic = selector; }

    void SetExtendEnds(unsigned char on) { m_S.extendEnds = on; }
    void SetAdaptiveResampling(unsigned char on) { m_S.adaptiveResampling = on; }
    void SetGuideLock(unsigned char on) { m_S.gLock = on; }
    void SetLinkMode(unsigned char mode) { m_S.linkMode = mode; }
    int GetTrimStart() const { return m_S.trimStart; }
    int GetTrimEnd() const { return m_S.trimEnd; }
    // These answer 0 while there is no reference.
    int GetGeneratedSwath() const;
    double GetCurrentTrack() const;

    // Recording and the reference.
    int StartRecording(double wheelbase, double steeringAngle);
    int AddRecordedPoint(double x, double y, double heading);
    int FinishRecording();
    // Points 0 .. last; 1 when a reference was built.
    int SetReference(const SEnginePoint *points, int last);

    // Waylines: the points of swath n with the given smoothing radius (a negative one means
    // the engine's own); the point count, 0 when there is none.
    int GetWayline(int n, double radius, unsigned char flag, SEnginePoint *out);
    // The wayline the monitor follows; the number of its segments, 0 on failure.
    int Generate();

    // Tracking: the wayline heading and cross-track at (x, y), -1 when nothing is tracked.
    int TrackPosition(double x, double y, unsigned char commit, unsigned char engage, double &heading,
                      double &crossTrack);
    void Monitor(unsigned char engage);
    double GetPathLength() const;
    double GetDistanceAlong() const;

    // The steps of wayline generation, on a point list of the caller (at most 3000 points).
    int CurveOffset(int n, bool useFlag, bool applyShift, SEnginePoint *out);
    int RemoveHooks(SEnginePoint *points, int count) const;
    int Smooth(SEnginePoint *points, int count, double radius) const;
    int Compact(SEnginePoint *points, int count) const;
    int SmoothingLoop(SEnginePoint *points, int count, double radius, bool upload);
    // Cuts a curve that crosses itself near its ends down to the closed loop; the count kept.
    int TrimLoop(SEnginePoint *points, int count) const;

private:
    void Diagnostic(int selector, const char *format, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

    int BuildReference(const SEnginePoint *input, int last);
    void BuildVertexCirclesAndResample(int m);
    void AdaptiveResample(double d);
    void AbOffset(int n, SEnginePoint &s, SEnginePoint &e) const;
    int PivotWayline(int n, SEnginePoint *out) const;
    int PivotCircle(int n, SEnginePoint *out) const;
    bool EndsParallel(const SEnginePoint *points, int count) const;
    int UseAsReferenceAndWayline(const SEnginePoint *points, int count);
    int GenerateCurve();
    // The curve swath cID offset, without hooks and smoothed; -1 when the swath failed.
    int SmoothedSwath(SEnginePoint *w);
    int GenerateFollowMode();
    int FailCurve(const char *why);
    void Adopt(const SEngineSegment *list, int count, int nearest);
    double Compensation(double h) const;
    SEnginePoint Offset(double x, double y) const;
    int TrackAb(const SEnginePoint &p, double &heading, double &crossTrack);
    int TrackPivot(const SEnginePoint &p, bool commit, double &heading, double &crossTrack);
    int TrackCurve(double x, double y, bool commit, double &heading, double &crossTrack);
    // Curve tracking against the given list from its nearest segment k.
    int CurveMeasure(const SEngineSegment *list, int n, int k, const SEnginePoint &p, bool compensate,
                     double &heading, double &crossTrack, double &footX, double &footY) const;
    void ArcEstimate(const SEnginePoint &a, const SEnginePoint &b, const SEnginePoint &c, const SEnginePoint &p,
                     bool compensate, double &crossTrack, double &heading) const;
};

#endif
