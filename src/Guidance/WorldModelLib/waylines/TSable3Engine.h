#ifndef TSABLE3ENGINE_H
#define TSABLE3ENGINE_H

#include "TSableEngine.h"

// The older wayline engine, on the newer one's points, segments and geometry, with
// lists of 1000 entries: its reference is plain segments, a curve wayline is offset
// vertex by vertex and smoothed once, and tracking measures against the nearest of the
// parallel waylines instead of following one. Every list lives in the one state record
// below, so that nothing allocates after construction; refusals answer 0 (or -1 where an
// index is expected) and nothing throws.

struct SSable3State : SSableState<1000, 1000>
{
    static constexpr int PatternTypes = 4;
    static constexpr bool RegeneratesOnSettings = false;
    static constexpr int Capacity = 1000;
    // The last index of the recorded list; appending stops once it is passed.
    static constexpr int LastRecorded = Capacity - 1;
};

// Its shift moves the measured cross-track, not the waylines; its look-ahead is kept but
// tracking does not use it; tracking always measures against the nearest swath, whatever
// the current swath is set to.
class TSable3Engine : public TSableEngine<SSable3State>
{
public:
    // These answer 0 while there is no reference.
    int GetGeneratedSwath() const;
    double GetCurrentTrack() const;

    // Recording and the reference.
    int StartRecording(double wheelbase, double steeringAngle);
    int AddRecordedPoint(double x, double y, double heading);
    // The last index of the new reference; 0 (the old reference kept) without two points.
    int FinishRecording();
    // Points 0 .. last; 1 when a reference was built.
    int SetReference(const SEnginePoint *points, int last);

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
    // The reference segment nearest to p from c on, within the search-ahead window.
    int NearestFrom(const SEnginePoint &p, int c, int halfWindow) const;
    void LineTrack(const SEnginePoint &p, const SEngineSegment &line, double &e, double &heading) const;
    // Against the arc through the ends of segment t and its successor (its predecessor for
    // the last one).
    void ArcTrack(const SEnginePoint &p, int t, double &e, double &heading) const;
    int TrackCurve(const SEnginePoint &p, double &e, double &heading);
};

namespace Sable3 {

// The circle through three points; false when they lie within 0.01 of a line. A circle
// too small to tell from its centre has radius 0.
bool CircleThrough(const SEnginePoint &p1, const SEnginePoint &p2, const SEnginePoint &p3, SCircle &circle);

} // namespace Sable3

#endif
