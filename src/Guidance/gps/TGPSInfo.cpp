#include "TGPSInfo.h"

#include "LocalPlaneConversion.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TVerdaController.h"

#include <cmath>

namespace {

constexpr float Pi = 3.1415927f;
constexpr float TwoPi = 6.2831855f;

// Turn rates per second; the per-epoch statics are these divided by the update rate.
// The 1.5 and 3 degree rates are single-precision values, and 1 degree is the
// single-precision pi over 180.
constexpr double StartTurnRate = 0.02617994f;                // 1.5 degrees
constexpr double EndTurnRate = 0.017453293005625408;         // 1 degree
constexpr double StartTurnRateLowSpeed = 0.05235988f;        // 3 degrees
constexpr double EndTurnRateLowSpeed = 0.008726646502812704; // 0.5 degree
constexpr float MaxSpeedForPoint = 6.0f;                     // metres per second

// Hysteresis of the reverse-detection speed, km/h.
constexpr float ReverseDetectionSpeedOn = 1.0f;
constexpr float ReverseDetectionSpeedOff = 0.5f;

// The heading counts as stable while it moves less than this between two fresh courses.
constexpr float StableHeadingChange = 0.2617994f; // 15 degrees

constexpr int UTurnCheckInterval = 20;
constexpr double UTurnHeadingChange = 2.6179938779833334; // 150 degrees
constexpr double UTurnWidths = 3.0;

// Configuration parameters read here.
constexpr EParamID ImplementWidthParam = EParamID(12);
constexpr EParamID ReverseDetectionParam = EParamID(12664);

// The absolute difference of two headings, the short way round.
float FoldedDifference(float a, float b)
{
    const float difference = std::fabs(a - b);
    return difference > Pi ? TwoPi - difference : difference;
}

} // namespace

double TGPSInfo::LightCoefficient = 0.8;
double TGPSInfo::HeavyCoefficient = 0.25;
double TGPSInfo::SpeedCoefficient = 0.8;
double TGPSInfo::StartTurnChangeInTheta = StartTurnRate;
double TGPSInfo::EndTurnChangeInTheta = EndTurnRate;
double TGPSInfo::StartTurnChangeInThetaLowSpeed = StartTurnRateLowSpeed;
double TGPSInfo::EndTurnChangeInThetaLowSpeed = EndTurnRateLowSpeed;
double TGPSInfo::StartTurnChangeInThetaUTurn = EndTurnRate;
float TGPSInfo::LowerSpeedBound = 0.14f;
float TGPSInfo::UpperSpeedBound = 0.28f;
float TGPSInfo::MaxDistanceForPoint = MaxSpeedForPoint;
float TGPSInfo::LowSpeedThreshold = 2.78f;

TGPSInfo::TGPSInfo()
{
    Reset();
}

void TGPSInfo::SetGPSDataEx1(const TGPSDataEx &record, bool newHeading)
{
    m_GPSData = record;
    UpdateSpeed(record.Speed);
    const bool freshCourse = newHeading && record.FixQuality != 0;
    if (freshCourse)
        UpdateHeading(record.Heading);
    UpdatePosition(TWorldPoint(m_UTMPosition.LocalX, m_UTMPosition.LocalY));
    // The controller's reverse test reads this object back through the proxy's
    // unlocked calls; a heading jump may only toggle the direction once per course.
    m_GPSData.Reversing = VerdaControllerPtr != nullptr && VerdaControllerPtr->IsReverse(freshCourse);
}

void TGPSInfo::UpdateSpeed(float speed)
{
    const float kph = std::fabs(speed * 3.6f);
    const float absolute = std::fabs(speed);
    if (m_GPSData.MovingOverride)
        m_Moving = true;
    else if (m_Moving)
        m_Moving = !(absolute < LowerSpeedBound);
    else
        m_Moving = absolute > UpperSpeedBound;

    if (m_AboveReverseDetectionSpeed && kph < ReverseDetectionSpeedOff)
        m_AboveReverseDetectionSpeed = false;
    else if (!m_AboveReverseDetectionSpeed && kph > ReverseDetectionSpeedOn)
        m_AboveReverseDetectionSpeed = true;
}

void TGPSInfo::UpdateHeading(float heading)
{
    if (m_FirstData) {
        m_FirstData = false;
        m_StabilityReferenceHeading = heading;
        m_CurrentReverseDetectionHeading = heading;
        m_PreviousReverseDetectionHeading = heading;
        // Only a steering controller's integrated receiver decides the direction itself,
        // and the console links none.
        m_ExternalReverseSource = false;
    }
    float reference = m_StabilityReferenceHeading;
    float current = heading;
    TGPSInfoProxy::NormaliseHeadingPair(reference, current);
    m_HeadingStable = std::fabs(current - reference) < StableHeadingChange;
    m_StabilityReferenceHeading = heading;

    m_PreviousReverseDetectionHeading = m_CurrentReverseDetectionHeading;
    m_CurrentReverseDetectionHeading = heading;

    m_OutputHeading = heading;
    m_HeadingVector = TWorldPoint(std::sin(heading), -std::cos(heading));
}

void TGPSInfo::UpdatePosition(const TWorldPoint &point)
{
    if (!m_Moving) {
        m_GPSData.DistanceMoved = 0.0f;
        m_Position = point;
    } else {
        const float distance = m_PreviousRawPosition.DistanceTo(point);
        if (distance < MaxDistanceForPoint) {
            m_GPSData.DistanceMoved = distance;
            m_Position = point;
        } else {
            m_GPSData.DistanceMoved = 0.0f;
        }
    }
    // The next step is measured from this point even when it was dropped.
    m_PreviousRawPosition = point;
}

void TGPSInfo::SetReferenceData(const TGPSReferenceData &reference)
{
    m_ReferenceData = reference;
    m_ReferenceReceived = true;
}

TGeographicPoint TGPSInfo::GetReferencePosition() const
{
    return TGeographicPoint(m_ReferenceData.Latitude, m_ReferenceData.Longitude, m_ReferenceData.Height);
}

bool TGPSInfo::LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude) const
{
    if (!m_ReferenceReceived)
        return false;
    point = GeoToLocal(TGeographicPoint(latitude, longitude, m_ReferenceData.Height), GetReferencePosition());
    return true;
}

bool TGPSInfo::WorldPointToLatLon(const TWorldPoint &point, double &latitude, double &longitude) const
{
    if (!m_ReferenceReceived)
        return false;
    const TGeographicPoint geographic = LocalToGeo(point, GetReferencePosition());
    latitude = geographic.latitude;
    longitude = geographic.longitude;
    return true;
}

bool TGPSInfo::IsMovingWithValidHeading(bool *headingReliable) const
{
    if (headingReliable != nullptr)
        *headingReliable = IsHeadingReliable();
    if (!m_Moving || m_GPSData.FixQuality == 0)
        return false;
    return m_GPSData.MovingOverride || m_GPSData.Speed > LowerSpeedBound;
}

bool TGPSInfo::IsHeadingReliable() const
{
    if (m_ExternalReverseSource)
        return true;
    if (!ConfigManager->GetParam(ReverseDetectionParam).toBool())
        return true;
    return m_HeadingStable;
}

void TGPSInfo::SetGPSUpdateRate(float rate)
{
    m_GPSUpdateRate = rate;
    StartTurnChangeInTheta = StartTurnRate / rate;
    EndTurnChangeInTheta = EndTurnRate / rate;
    StartTurnChangeInThetaUTurn = EndTurnChangeInTheta;
    StartTurnChangeInThetaLowSpeed = StartTurnRateLowSpeed / rate;
    EndTurnChangeInThetaLowSpeed = EndTurnRateLowSpeed / rate;
    MaxDistanceForPoint = MaxSpeedForPoint / rate;
}

void TGPSInfo::SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter)
{
    m_PositionFilter = positionFilter;
    m_HeadingFilter = headingFilter;
    m_SpeedFilter = speedFilter;
}

void TGPSInfo::GetHeadingTuning(TGPSHeadingTuning &tuning) const
{
    tuning.LightCoefficient = LightCoefficient;
    tuning.HeavyCoefficient = HeavyCoefficient;
    tuning.StartTurnChange = StartTurnChangeInTheta * 180.0 / Pi;
    tuning.EndTurnChange = EndTurnChangeInTheta * 180.0 / Pi;
    tuning.SpeedCoefficient = SpeedCoefficient;
    tuning.LowerSpeedBound = LowerSpeedBound;
    tuning.UpperSpeedBound = UpperSpeedBound;
    tuning.MaxDistanceForPoint = MaxDistanceForPoint;
}

void TGPSInfo::SetHeadingTuning(const TGPSHeadingTuning &tuning)
{
    LightCoefficient = tuning.LightCoefficient;
    HeavyCoefficient = tuning.HeavyCoefficient;
    StartTurnChangeInTheta = tuning.StartTurnChange * Pi / 180.0;
    EndTurnChangeInTheta = tuning.EndTurnChange * Pi / 180.0;
    SpeedCoefficient = tuning.SpeedCoefficient;
    LowerSpeedBound = tuning.LowerSpeedBound;
    UpperSpeedBound = tuning.UpperSpeedBound;
    MaxDistanceForPoint = tuning.MaxDistanceForPoint;
}

void TGPSInfo::CheckHeadingAfterFix()
{
    if (++m_UTurnCheckCount < UTurnCheckInterval)
        return;
    m_UTurnCheckCount = 0;

    const float heading = m_OutputHeading;
    const bool sampled = m_LastSampledHeading != NoSampledHeading;
    const double jump = UTurnCheckInterval * StartTurnChangeInThetaUTurn;
    if (m_UTurnInProgress) {
        const double width = ConfigManager->GetParam(ImplementWidthParam).toDouble();
        if (m_Position.DistanceTo(m_UTurnStartPosition) > UTurnWidths * width)
            m_UTurnInProgress = false;
        else if (FoldedDifference(heading, m_UTurnStartHeading) > UTurnHeadingChange)
            m_UTurnCompleted = true;
    } else if (sampled && FoldedDifference(heading, m_LastSampledHeading) > jump) {
        m_UTurnInProgress = true;
        m_UTurnStartHeading = m_LastSampledHeading;
        m_UTurnStartPosition = m_Position;
    }
    m_LastSampledHeading = heading;
}

void TGPSInfo::Reset()
{
    m_VTGReceived = false;
    m_CurrentReverseDetectionHeading = 0.0f;
    m_PreviousReverseDetectionHeading = 0.0f;
    m_StabilityReferenceHeading = -361.0f;
    m_Turning = false;
    m_Moving = true;
    m_AboveReverseDetectionSpeed = false;
    m_HeadingStable = true;
    m_FirstData = true;
    m_ExternalReverseSource = true;
    m_UTurnCompleted = false;
    SetFilterOptions(false, false, false);
    m_GPSUpdateRate = 1.0f;
    m_GPSLost = true;
    m_UTMPosition.LocalY = 0.0f;
    m_UTMPosition.LocalX = 0.0f;
    m_GPSData.Latitude = 0.0;
    m_GPSData.Longitude = 0.0;
    m_GPSData.Speed = 0.0f;
    m_GPSData.Accuracy = 0;
    m_GPSData.Heading = 0.0f;
    m_GPSData.FixQuality = 0;
}
