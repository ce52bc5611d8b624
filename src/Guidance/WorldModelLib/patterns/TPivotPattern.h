#ifndef TPIVOTPATTERN_H
#define TPIVOTPATTERN_H

#include "TCurve.h"
#include "TWorldPoint.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QSettings;

// The centre-pivot guidance pattern: concentric passes one swath width apart around a
// centre, pass 0 at the inner radius. It keeps the circles of the current pass and its
// two neighbours for drawing, rebuilt lazily after every change, and tracks the pass
// the vehicle is on. Callers serialise access (the pattern proxy's mutex).
class TPivotPattern
{
public:
    // Keys of the pivot file.
    static const QString CenterXKey;
    static const QString CenterYKey;
    static const QString InnerRadiusKey;
    static const QString ReferenceLatKey;
    static const QString ReferenceLonKey;
    static const QString ReferenceEastKey;
    static const QString ReferenceNorthKey;
    static const QString ReferenceZoneKey;
    static const QString CorrectionSourceKey;
    static const QString BasePositionKey;
    static const QString StateKey;

    enum EState
    {
        StateNone = 0,
        StateRecording = 1,
        StateDefined = 2,
    };

    static constexpr int NoPass = 999;

    TPivotPattern() = default;
    TPivotPattern(const TPivotPattern &) = delete;
    TPivotPattern &operator=(const TPivotPattern &) = delete;
    virtual ~TPivotPattern() = default;

    int GetState() const { return m_State; }
    int GetCurrentPass() const { return m_CurrentPass; }
    TWorldPoint GetCenter() const { return m_Center; }
    float GetShift() const { return m_Shift; }
    // Whether the passes may be rescaled; on from creation.
    bool IsRescaleEnabled() const { return m_RescaleEnabled; }
    void SetRescaleEnabled(bool enabled) { m_RescaleEnabled = enabled; }
    float GetOffset() const { return m_Offset; }
    void SetOffset(float offset) { m_Offset = offset; }
    int GetCorrectionSource() const { return m_CorrectionSource; }
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    int GetDirection() const { return int(m_Direction); }
    void SetDirection(int direction);
    void SetCompensationOff(bool off) { m_Compensate = !off; }
    bool GetBasePosition(QByteArray &out) const;
    float GetCenterDisplacement() const { return m_DefinedCenter.DistanceTo(m_Center); }
    float GetSwathWidth() const { return m_SwathWidth; }

    float RadiusOfPass(int pass) const { return float(pass) * m_SwathWidth + m_InnerRadius; }
    float GetInnerPassRadius() const { return RadiusOfPass(0); }
    float GetCurrentPassRadius() const { return RadiusOfPass(m_CurrentPass); }
    // The nearest pass, rounding half away from zero; 0 for a width under 1 cm.
    int PassIndexForRadius(float radius) const;
    void SetCurrentPassFromRadius(float radius);
    // Chords of this many segments stray at most 10 cm from a circle of the radius.
    static int SegmentsForRadius(float radius);

    TCurve &GetCurrentPassCurve();
    TCurve &GetInnerPassCurve();
    TCurve &GetOuterPassCurve();

    void SetPattern(const TWorldPoint &centre, float innerRadius, float swathWidth);
    void SetSwathWidth(float width);
    // A positive shift moves every pass inward.
    void SetShift(float shift);
    // Skip to line: moves the centre so that the position lies on the current pass.
    void ApplyOffset(const TWorldPoint &position);
    void Reset();
    // Per position while driving: records, or finds direction, pass and offset.
    void Update(const TWorldPoint &position, const TWorldPoint &heading);

    void StartRecording();
    // Answers the direction of travel once the recorded track was long enough to fit
    // the pivot, else 0.
    float AddRecordedPoint(const TWorldPoint &position, const TWorldPoint &heading);
    bool FinishRecording();
    // The mean of the circles through the point triples; false unless the mean radius
    // lies within 1 … 10000 m.
    static bool FitCircle(const TWorldPoint *points, int count, TWorldPoint &centre, float &radius);

    // Two points of the current pass, a chord apart (the sum of the chord parameters), in
    // a frame whose y axis points the other way: p1 where the pass meets the line from the
    // centre towards p3 (whose y is turned round in place), p2 a chord on from p1, on the
    // side that the direction p4 runs to. Nothing is written when the chord is not shorter
    // than the pass radius. Always 0.
    int GetChordPoints(TWorldPoint &p1, TWorldPoint &p2, TWorldPoint &p3, const TWorldPoint &p4) const;

    // Writes the pivot with the origin of the current local frame, so that a later
    // frame can place it; false when it did not change or could not be written.
    bool Save(const QString &file);
    bool SaveWithShift(const QString &file);
    bool Load(const QString &file);
    // The geodetic origin of the frame a pivot file was written in.
    static bool ReadReference(QSettings &settings, double &latitude, double &longitude);
    static bool ReadReference(const QString &file, double &latitude, double &longitude);
    // Stores a pivot given by its geodetic centre. The folder must exist.
    static bool WriteFile(const QString &file, double latitude, double longitude, float innerRadius);

private:
    // Passes a centimetre or more apart; with less every radius is pass 0.
    bool HasPassWidth() const { return m_SwathWidth >= 0.01f; }
    void RebuildCircles();
    // The radius change that makes up for an implement offset when driving against the
    // recorded direction; 0 when none applies.
    float CompensationOffset() const;
    void UpdateBasePosition();

    TCurve m_CurrentPassCurve;
    TCurve m_InnerPassCurve;
    TCurve m_OuterPassCurve;
    TWorldPoint m_Center;
    TWorldPoint m_DefinedCenter;
    float m_SwathWidth = 10.0f;
    int m_CurrentPass = NoPass;
    float m_InnerRadius = 0.0f;
    float m_Offset = 0.0f;
    float m_Direction = 1.0f;
    float m_Shift = 0.0f;
    bool m_RescaleEnabled = true;
    float m_RecordedDirection = 1.0f;
    std::vector<TWorldPoint> m_RecordedPoints;
    float m_RecordedLength = 0.0f;
    int m_State = StateNone;
    bool m_CirclesDirty = false;
    bool m_Modified = false;
    bool m_Compensate = true;
    int m_CorrectionSource = 0;
    QByteArray m_BasePosition;
};

// The circle through three points; false when they are collinear.
bool CircleThroughPoints(const TWorldPoint &p1, const TWorldPoint &p2, const TWorldPoint &p3, TWorldPoint &centre,
                         float &radius);

#endif
