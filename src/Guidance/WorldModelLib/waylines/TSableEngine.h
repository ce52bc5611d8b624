#ifndef TSABLEENGINE_H
#define TSABLEENGINE_H

#include "TSable4Geometry.h"

#include <cmath>
#include <type_traits>

// What both wayline engines keep and how they take their settings. The older engine is
// built on the newer one's design: the same scalars with the same defaults, the same
// settings with the same ranges, the same recording marks and the same pivot fit. Each
// engine's own record adds its lists (of its own capacities) and what only it keeps.

// Segments is the capacity of the reference and wayline segment lists and of the
// circle fit, Recorded that of the recorded points.
template<int Segments, int Recorded>
struct SSableState
{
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

    SEngineSegment referenceSegments[Segments];
    SEngineSegment waylineSegments[Segments];
    SEnginePoint recorded[Recorded];
    // The least-squares circle fit's work area.
    double residuals[Segments] {};
    double design[Segments][3] {};
    double normal[3][3] {};
    double products[3] {};
};

namespace SableState {

// Written so that a value that is not a number is outside as well.
inline bool Within(double v, double low, double high)
{
    return v >= low && v <= high;
}

} // namespace SableState

// S is the engine's state record (an SSableState), with PatternTypes, the number of pattern types it knows, and RegeneratesOnSettings,
// whether a changed swath width or smoothing radius makes its monitor build the wayline
// again (it then keeps settingsChanged).
template<typename S>
class TSableEngine
{
public:
    TSableEngine() = default;
    TSableEngine(const TSableEngine &) = delete;
    TSableEngine &operator=(const TSableEngine &) = delete;

    const S &State() const { return m_S; }

    // Settings: a value outside its range is refused with 0 and changes nothing.
    int SetPatternType(int type)
    {
        if (type < 1 || type > S::PatternTypes)
            return 0;
        m_S.moduleType = type;
        return 1;
    }
    int GetPatternType() const { return m_S.moduleType; }
    int SetSwathWidth(double width) { return SetWatched(m_S.swathWidth, width, 0.1, 10000.0); }
    double GetSwathWidth() const { return m_S.swathWidth; }
    int SetSmoothingRadius(double radius) { return SetWatched(m_S.smR, radius, 0.0, 50.0); }
    double GetSmoothingRadius() const { return m_S.smR; }
    int SetPivotRadius(double radius) { return SetWithin(m_S.pivotRadius, radius, 1.0, 10000.0); }
    double GetPivotRadius() const { return m_S.pivotRadius; }
    // A centre that is not a place in the field plane is ignored.
    void SetPivotCentre(double x, double y)
    {
        if (!Sable4::IsPlace(x, y))
            return;
        m_S.pivotCentreX = x;
        m_S.pivotCentreY = y;
    }
    void GetPivotCentre(double &x, double &y) const
    {
        x = m_S.pivotCentreX;
        y = m_S.pivotCentreY;
    }
    double GetPivotFitError() const { return m_S.pivotFitError; }
    int SetTolerance(double tolerance) { return SetWithin(m_S.tolerance, tolerance, 0.01, 0.3); }
    double GetTolerance() const { return m_S.tolerance; }
    int SetShift(double shift) { return SetWithin(m_S.shift, shift, -100.0, 100.0); }
    int SetOffset(double a, double b)
    {
        if (!SableState::Within(a, -100.0, 100.0) || !SableState::Within(b, -100.0, 100.0))
            return 0;
        m_S.offsetA = a;
        m_S.offsetB = b;
        return 1;
    }
    // Parameters that are not numbers are ignored; the compensation they feed must stay one.
    void SetLookAhead(double a, double b, unsigned char kind)
    {
        if (!std::isfinite(a) || !std::isfinite(b))
            return;
        m_S.lookAheadA = a;
        m_S.lookAheadB = b;
        m_S.lookAheadKind = kind;
    }
    void SetLookAheadCompensation(unsigned char on) { m_S.lookAheadCompensation = on; }
    void SetSearchAhead(unsigned char on) { m_S.searchAhead = on; }
    void SetCurrentSwath(int n)
    {
        m_S.cID = n;
        m_S.fSwath = 0;
    }
    // These answer 0 while there is no reference.
    double GetHeading() const { return m_S.referenceValid ? m_S.committedHeading : 0.0; }
    double GetPreHeading() const { return m_S.referenceValid ? m_S.preHeading : 0.0; }
    double GetPreCrossTrack() const { return m_S.referenceValid ? m_S.cPTrack : 0.0; }
    int GetSegmentFlag() const { return m_S.segmentFlag; }

    // Recording marks.
    void SetRecordingPaused(unsigned char paused) { m_S.paused = paused; }
    // Marks the end of a recording; a curve's reference will end at the last point
    // recorded so far.
    int SetEndMark(unsigned char on)
    {
        if (!m_S.recording)
            return 0;
        m_S.endMark = on;
        if (on && m_S.moduleType == 3)
            m_S.endMarkIndex = m_S.lastRecordedIndex;
        return 1;
    }
    int GetEndMark() const { return m_S.endMark; }

    // Fits the pivot circle to the reference: the start of every reference segment and the
    // end of the last, copied into the recorded list; the fit's error.
    double FitPivot()
    {
        const int segments = m_S.referenceSegmentCount;
        if (segments < 3 || !m_S.referenceValid) {
            m_S.pivotFitError = 10.0;
            return 10.0;
        }
        SEnginePoint *points = m_S.recorded;
        for (int i = 0; i < segments; ++i)
            points[i] = m_S.referenceSegments[i].start;
        points[segments] = m_S.referenceSegments[segments - 1].end;
        double cx = 0.0, cy = 0.0, radius = 0.0;
        if (FitCircle(points, segments + 1, cx, cy, radius)) {
            m_S.pivotCentreX = cx;
            m_S.pivotCentreY = cy;
            m_S.pivotRadius = radius;
        }
        return m_S.pivotFitError;
    }

protected:
    // Ends a recording: the last index recorded (up to the end mark); -1 when none ran.
    int EndRecording()
    {
        if (!m_S.recording)
            return -1;
        const int last = m_S.endMark ? m_S.endMarkIndex : m_S.lastRecordedIndex;
        m_S.recording = 0;
        m_S.paused = 0;
        m_S.endMark = 0;
        return last;
    }

    // The least-squares circle through the first k points, rated in pivotFitError.
    bool FitCircle(const SEnginePoint *points, int k, double &cx, double &cy, double &radius)
    {
        const Sable4::SCircleFitWork work {m_S.residuals, m_S.design, m_S.normal, m_S.products,
                                   int(std::extent_v<decltype(S::residuals)>)};
        return Sable4::FitCircle(points, k, work, cx, cy, radius, m_S.pivotFitError);
    }

    // Each accepted recorded point's share of the pivot: a pivot's circle is refitted on
    // every third point once there are six.
    void RefitRecordedPivot(const SEnginePoint *points, int last)
    {
        if (m_S.moduleType == 4 && last >= 6 && last % 3 == 0) {
            double cx = 0.0, cy = 0.0, radius = 0.0;
            FitCircle(points, last, cx, cy, radius);
        }
    }

    S m_S;

private:
    static int SetWithin(double &setting, double value, double low, double high)
    {
        if (!SableState::Within(value, low, high))
            return 0;
        setting = value;
        return 1;
    }

    // A change this small does not make the monitor regenerate the wayline.
    int SetWatched(double &setting, double value, double low, double high)
    {
        if (!SableState::Within(value, low, high))
            return 0;
        if constexpr (S::RegeneratesOnSettings) {
            if (std::abs(value - setting) > 0.01)
                m_S.settingsChanged = 1;
        }
        setting = value;
        return 1;
    }
};

#endif
