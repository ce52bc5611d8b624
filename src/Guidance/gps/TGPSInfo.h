#ifndef TGPSINFO_H
#define TGPSINFO_H

#include "TGPSDataEx.h"
#include "TGPSReferenceData.h"
#include "TGPSUTMPosition.h"
#include "TWorldPoint.h"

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

// The GPS part of the information object: the current epoch, the local frame's
// origin and what is derived from them (position, heading, moving and reverse state).
// It takes no lock itself; every operation runs while TGPSInfoProxy::Mutex is held,
// which also guards the class statics.
class TGPSInfo
{
public:
    // Weights of a new sample in the light and heavy filters and the speed filter.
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
    // A step between two positions of this length or more is dropped, metres per epoch.
    static float MaxDistanceForPoint;
    static float LowSpeedThreshold;

    TGPSInfo();
    virtual ~TGPSInfo() = default;

    // One epoch's record; newHeading tells whether the block that produced it carried a
    // fresh course.
    void SetGPSDataEx1(const TGPSDataEx &record, bool newHeading);

    TGPSDataEx GetGPSDataEx() const { return m_GPSData; }
    TGPSUTMPosition GetUTMPosition() const { return m_UTMPosition; }
    void SetUTMPosition(const TGPSUTMPosition &position) { m_UTMPosition = position; }
    TGPSReferenceData GetReferenceData() const { return m_ReferenceData; }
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
    float GetCompassHeading() const { return m_GPSData.CompassHeading; }
    float GetSpeed() const { return m_GPSData.Speed; }
    float GetSpeedKph() const { return m_GPSData.Speed * 3.6f; }
    void SetSpeed(float speed) { m_GPSData.Speed = speed; }
    int GetFixQuality() const { return m_GPSData.FixQuality; }
    int GetAccuracyPercent() const { return m_GPSData.Accuracy; }
    int GetGGAInterval() const { return m_GPSData.GGAInterval; }
    float GetDistanceMoved() const { return m_GPSData.DistanceMoved; }
    float GetLastHeading() const { return m_CurrentReverseDetectionHeading; }
    float GetPreviousHeading() const { return m_PreviousReverseDetectionHeading; }

    // Moving with a fix, and either the moving override or a speed above the lower
    // bound. headingReliable, when given, receives whether the heading may be used.
    bool IsMovingWithValidHeading(bool *headingReliable = nullptr) const;
    bool IsHeadingReliable() const;

    bool IsAboveReverseDetectionSpeed() const { return m_AboveReverseDetectionSpeed; }
    bool IsTurning() const { return m_Turning; }
    bool IsHeadingCheckPending() const { return m_UTurnInProgress; }
    bool IsHeadingReversed() const { return m_UTurnCompleted; }
    bool IsGPSLost() const { return m_GPSLost; }
    void SetGPSLost(bool lost) { m_GPSLost = lost; }
    void MarkVTGReceived() { m_VTGReceived = true; }

    float GetGPSUpdateRate() const { return m_GPSUpdateRate; }
    // Stores the rate and rescales the per-epoch statics to it.
    void SetGPSUpdateRate(float rate);
    void SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter);
    void GetHeadingTuning(TGPSHeadingTuning &tuning) const;
    void SetHeadingTuning(const TGPSHeadingTuning &tuning);

    // Watches for the heading turning round after a fix; acts on every 20th call.
    void CheckHeadingAfterFix();

    // Back to the state of a GPS that has just been switched on. The class statics keep
    // their values.
    void Reset();

private:
    void UpdateSpeed(float speed);
    void UpdateHeading(float heading);
    void UpdatePosition(const TWorldPoint &point);

    TGPSUTMPosition m_UTMPosition;
    TGPSDataEx m_GPSData;
    TGPSReferenceData m_ReferenceData;
    TWorldPoint m_HeadingVector;
    bool m_ReferenceReceived = false;
    bool m_VTGReceived = false;
    TWorldPoint m_Position;
    TWorldPoint m_PreviousRawPosition;
    float m_CurrentReverseDetectionHeading = 0.0f;
    float m_PreviousReverseDetectionHeading = 0.0f;
    float m_StabilityReferenceHeading = -361.0f;
    bool m_Turning = false;
    bool m_Moving = true;
    bool m_AboveReverseDetectionSpeed = false;
    bool m_HeadingStable = true;
    bool m_FirstData = true;
    bool m_ExternalReverseSource = true;
    float m_UTurnStartHeading = 0.0f;
    TWorldPoint m_UTurnStartPosition;
    bool m_UTurnCompleted = false;
    bool m_UTurnInProgress = false;
    float m_OutputHeading = 0.0f;
    bool m_PositionFilter = false;
    bool m_HeadingFilter = false;
    bool m_SpeedFilter = false;
    float m_GPSUpdateRate = 1.0f;
    bool m_GPSLost = true;
    int m_UTurnCheckCount = 0;
    float m_LastSampledHeading = NoSampledHeading;

    static constexpr float NoSampledHeading = -999.0f;
};

#endif
