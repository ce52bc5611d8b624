#ifndef TGPSINFO_H
#define TGPSINFO_H

#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TWorldPoint.h"

#include <QString>

struct TGeographicPoint;

// The class-wide tuning values of TGPSInfo read or written in one go. The turn
// thresholds are degrees here and radians in TGPSInfo.
struct TGPSHeadingTuning
{
    double LightCoefficient = 0.0;
    double HeavyCoefficient = 0.0;
    double StartTurnChange = 0.0; // degrees
    double EndTurnChange = 0.0;   // degrees
    double Reserved = 0.0;        // neither read nor written by TGPSInfo
    double SpeedCoefficient = 0.0;
    float LowerSpeedBound = 0.0f;     // m/s
    float UpperSpeedBound = 0.0f;     // m/s
    float MaxDistanceForPoint = 0.0f; // m
};

// Exponential smoothing of a point: each new sample weighs coefficient.
struct SPointFilter
{
    TWorldPoint point;
    double coefficient = 0.0;
    bool firstSample = true;
};

// Brings both angles (radians) into 0..2 pi by whole turns, then b to within pi of a,
// so that b - a is the short way round. Exactly 2 pi stays. A value that is not finite
// is left alone, so the loops always end.
void UnwrapAngles(float &a, float &b);

// The GPS part of the information object: the current epoch, the local frame's
// origin and what is derived from them (filtered position, speed and heading, moving
// and reverse state, turns and U-turns). It takes no lock itself; every operation
// runs while TGPSInfoProxy::Mutex is held, which also guards the class statics.
class TGPSInfo
{
public:
    // Weights of a new sample in the light and heavy filters and the speed filter;
    // an object takes them over once, when it is built.
    static double LightCoefficient;
    static double HeavyCoefficient;
    static double SpeedCoefficient;
    // Turn thresholds, radians per epoch: rates per second divided by the update rate.
    static double StartTurnChangeInTheta;
    static double EndTurnChangeInTheta;
    static double StartTurnChangeInThetaLowSpeed;
    static double EndTurnChangeInThetaLowSpeed;
    static double StartTurnChangeInThetaUTurn;
    // Moving hysteresis, m/s.
    static float LowerSpeedBound;
    static float UpperSpeedBound;
    // A step between two raw positions of this length or more is dropped, metres per epoch.
    static float MaxDistanceForPoint;
    // Below this speed (m/s) the low-speed turn thresholds apply.
    static float LowSpeedThreshold;

    TGPSInfo();
    virtual ~TGPSInfo() = default;

    // One epoch's record; vtgFresh tells whether the block that produced it carried a
    // VTG sentence. Calls out to the central controller: whatever that reaches must use
    // the proxy's unlocked forms.
    void SetGPSDataEx1(const TGPSDataEx &record, bool vtgFresh);

    TGPSDataEx GetGPSDataEx() const { return m_GPSData; }
    TGPSUTMPosition GetUTMPosition() const { return m_UTMPosition; }
    void SetUTMPosition(const TGPSUTMPosition &position) { m_UTMPosition = position; }
    TGPSReferenceData GetReferenceData() const { return m_ReferenceData; }
    // The filters restart at the next epoch with a fix.
    void SetReferenceData(const TGPSReferenceData &reference);
    // Forgets that a reference was received; the record itself stays.
    void ClearReferenceData() { m_ReferenceReceived = false; }
    bool IsReferenceDataReceived() const { return m_ReferenceReceived; }
    TGeographicPoint GetReferencePosition() const;

    // Both answer false and leave their outputs alone while no reference is held.
    bool LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude) const;
    bool WorldPointToLatLon(const TWorldPoint &point, double &latitude, double &longitude) const;

    TWorldPoint GetPosition() const { return m_Position; }
    TWorldPoint GetHeadingVector() const { return m_HeadingVector; }
    float GetHeading() const { return m_GPSData.Heading; }
    // The heading before the heading offset was added.
    float GetCompassHeading() const { return m_GPSData.CompassHeading; }
    float GetSpeed() const { return m_GPSData.Speed; }
    float GetSpeedKph() const { return m_GPSData.Speed * 3.6f; }
    void SetSpeed(float speed) { m_GPSData.Speed = speed; }
    int GetAccuracyPercent() const { return m_GPSData.Accuracy; }
    int GetFixQuality() const { return m_GPSData.FixQuality; }
    int GetFixInterval() const { return m_GPSData.GGAInterval; }
    float GetDistanceMoved() const { return m_GPSData.DistanceMoved; }

    bool IsAboveReverseDetectionSpeed() const { return m_AboveReverseDetectionSpeed; }
    // The last two headings taken while above the reverse-detection speed.
    float GetCurrentReverseDetectionHeading() const { return m_CurrentReverseDetectionHeading; }
    float GetPreviousReverseDetectionHeading() const { return m_PreviousReverseDetectionHeading; }

    // Moving with a fix, and either the moving override or a speed above the lower
    // bound. headingReliable, when given, receives IsHeadingReliable().
    bool IsMovingWithValidHeading(bool *headingReliable = nullptr) const;
    bool IsHeadingReliable() const;

    bool IsTurning() const { return m_Turning; }
    bool IsUTurnInProgress() const { return m_UTurnInProgress; }
    bool IsUTurnCompleted() const { return m_UTurnCompleted; }

    void MarkVTGReceived() { m_VTGReceived = true; }
    bool IsGPSLost() const { return m_GPSLost; }
    // Why the GPS was last lost, in the operator's words; empty before a loss.
    QString GetLossCause() const { return m_LossCause; }
    void SetLossCause(const QString &cause) { m_LossCause = cause; }
    // How far the position jumped to a place the operator has not yet acknowledged (m; -1
    // for none).
    double GetUnacknowledgedJump() const { return m_UnacknowledgedJump; }
    void SetUnacknowledgedJump(double metres) { m_UnacknowledgedJump = metres; }
    // heldFor: a fix found again is taken as acquired that long ago (ms).
    void SetGPSLost(bool lost, qint64 heldFor = 0);
    // How long the fix has held since it was acquired (ms); -1 while the GPS is lost.
    qint64 FixHeldTime() const;

    float GetGPSUpdateRate() const { return m_GPSUpdateRate; }
    // Stores the rate and rescales the per-epoch statics to it.
    void SetGPSUpdateRate(float hz);
    void SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter);
    void GetHeadingTuning(TGPSHeadingTuning &settings) const;
    void SetHeadingTuning(const TGPSHeadingTuning &settings);

    // U-turn detection on the output heading; acts on every 20th call.
    void CheckHeadingAfterFix();

    // Back to the state of a GPS that has just been switched on. The reference, the
    // filter values, the position and the class statics keep their values.
    void Reset();

private:
    // A smoothed angle or speed; each new sample weighs coefficient.
    struct SValueFilter
    {
        float value = 0.0f;
        double coefficient = 0.0;
    };

    void ReverseCorrection(bool vtgFresh);
    void UpdateSpeed(float speed);
    float RejectHeadingJump(float heading);
    void UpdateHeading(float heading);
    // The light and heavy filters with the turn decision; answers the output heading.
    float FilterHeading(float heading);
    void SetTurning(bool on);
    void UpdatePosition(const TWorldPoint &point);
    void Reseed();
    static TWorldPoint FilterPoint(SPointFilter &filter, const TWorldPoint &point);
    TWorldPoint RawPosition() const { return TWorldPoint(m_UTMPosition.LocalX, m_UTMPosition.LocalY); }

    TGPSUTMPosition m_UTMPosition;
    TGPSDataEx m_GPSData;
    TGPSReferenceData m_ReferenceData;
    TWorldPoint m_HeadingVector;
    bool m_ReferenceReceived = false;
    bool m_SpeedSeeded = false;
    bool m_VTGReceived = false;
    TWorldPoint m_Position;
    TWorldPoint m_PreviousRawPosition;
    float m_CurrentReverseDetectionHeading = 0.0f;
    float m_PreviousReverseDetectionHeading = 0.0f;
    float m_StabilityReferenceHeading = 0.0f;
    SValueFilter m_LightHeading;
    SValueFilter m_HeavyHeading;
    SValueFilter m_Speed;
    bool m_SpeedFirstSample = true;
    SPointFilter m_LightPosition;
    SPointFilter m_HeavyPosition;
    bool m_Turning = false;
    bool m_Moving = true;
    bool m_PreviousMoving = true;
    bool m_AboveReverseDetectionSpeed = false;
    bool m_HeadingStable = true;
    bool m_FirstData = true;
    bool m_ExternalReverseSource = true;
    bool m_ReseedPending = false;
    float m_UTurnStartHeading = 0.0f;
    TWorldPoint m_UTurnStartPosition;
    bool m_UTurnCompleted = false;
    bool m_UTurnInProgress = false;
    float m_OutputHeading = 0.0f;
    float m_HeldHeading = 0.0f;
    int m_JumpCount = 0;
    bool m_PositionFilter = false;
    bool m_HeadingFilter = false;
    bool m_SpeedFilter = false;
    float m_GPSUpdateRate = 1.0f;
    bool m_GPSLost = true;
    QString m_LossCause;
    double m_UnacknowledgedJump = -1.0; // m
    // When the fix was acquired, in ms of a clock that only runs forward (before it
    // started for a fix taken as held); none while lost.
    bool m_Acquired = false;
    qint64 m_AcquiredAt = 0;

    // Kept for the life of the object; Reset leaves them alone.
    float m_LastLoggedSpeedKph = 0.0f;
    bool m_ReverseStationAnswered = false;
    bool m_LastReverseStationAnswer = false;
    int m_UTurnCheckCount = 0;
    float m_LastSampledHeading = NoSampledHeading;
    int m_QuietWindows = 0;

    static constexpr float NoSampledHeading = -999.0f;
};

#endif
