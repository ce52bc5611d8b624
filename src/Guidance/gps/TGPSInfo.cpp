/*
 * Turns each GPS record with a fix into a corrected heading, a speed that reads zero at standstill
 * and a local position, smoothed when the filters are on. SetGPSDataEx1 drives the chain in a
 * fixed order, reverse correction, speed, heading, position, and each step leaves flags that later
 * steps or the next record read. A light and a heavy filter run side by side for heading and
 * position, and the turn seen in the heading picks the one put out. The turn thresholds and the
 * step limit are static, so one update rate serves all objects. A U-turn check works on the output
 * heading, apart from the chain.
 */
#include "TGPSInfo.h"

#include "LocalPlaneConversion.h"
#include "TConfigManager.h"
#include "TGeographicPoint.h"
#include "TGpsControllerServices.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"

#include <QElapsedTimer>

#include <cmath>

namespace {

constexpr float PiFloat = 3.1415927f;
constexpr float TwoPi = 6.2831855f;

// Far beyond any heading a receiver or a filter produces, and far below the magnitude
// at which adding 2 pi no longer changes a float.
constexpr float StepwiseLimit = 1000.0f * TwoPi;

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

// A heading further than this from the held one is a jump; the fifth jump in a row is
// believed.
constexpr float HeadingJump = 1.5707964f;
constexpr int MaxHeldJumps = 4;

constexpr int UTurnCheckInterval = 20;
constexpr double UTurnHeadingChange = 2.6179938779833334; // 150 degrees
constexpr double UTurnWidths = 3.0;
constexpr int UTurnQuietWindows = 3;

// Configuration parameters read here.
constexpr EParamID ImplementWidthParam = EParamID(12);
constexpr EParamID ReverseDetectionParam = EParamID(12664);

// The entries of the GPS information share one filter and carry no source.
constexpr int LogCategory = 255;
constexpr int LogKind = 1;
constexpr int LogSubKind = 0;

// message builds the text; it runs only when the filter admits the entry.
template<typename Message>
void Log(int level, Message message)
{
    // Entries are dropped silently while either service pointer is null, so logging may be called
    // before both exist.
    if (UserLogAccessorPtr && ConfigManager && ConfigManager->IsUserLogEnabled(LogCategory, LogKind, LogSubKind, level))
        UserLogAccessorPtr->Log(LogCategory, LogKind, LogSubKind, level, message(), QString());
}

double Degrees(float radians)
{
    return radians * 180.0 / M_PI;
}

void Unwrap(float &angle)
{
    // An infinite angle would keep the loops below running for ever, since taking a turn off it
    // changes nothing; NaN and infinity are therefore handed back as they came.
    if (!std::isfinite(angle))
        return;
    if (std::fabs(angle) > StepwiseLimit)
        angle = std::fmod(angle, TwoPi);
    while (angle < 0.0f)
        angle += TwoPi;
    while (angle > TwoPi)
        angle -= TwoPi;
}

// The absolute difference of two headings, the short way round.
float FoldedDifference(float a, float b)
{
    // The parameters are copies, so the callers' headings keep their values although UnwrapAngles
    // rewrites both of its arguments.
    UnwrapAngles(a, b);
    return std::fabs(b - a);
}

// The opposite direction.
float Flipped(float heading)
{
    // A heading within one turn stays within one turn: 90 degrees becomes 270, and 270 becomes 90.
    return heading < M_PI ? heading + M_PI : heading - M_PI;
}

// Into 0 up to but excluding 2 pi, for a value at most one turn outside.
float WithinOneTurn(double heading)
{
    if (heading >= 2.0 * M_PI)
        return heading - 2.0 * M_PI;
    if (heading < 0.0)
        return heading + 2.0 * M_PI;
    return heading;
}

} // namespace

// Brings both angles into one turn, then moves b by a whole turn if needed, so that the two can be
// subtracted or averaged the short way round. With a at 350 degrees and b at 10, b becomes 370 and
// the difference is 20, not -340. Both arguments are changed, and b may end outside 0 to 2 pi, so
// a caller that needs a plain heading must reduce it again.
void UnwrapAngles(float &a, float &b)
{
    Unwrap(a);
    Unwrap(b);
    if (std::fabs(b - a) > PiFloat)
        b += a > b ? TwoPi : -TwoPi;
}

double TGPSInfo::LightCoefficient = 0.8;
double TGPSInfo::HeavyCoefficient = 0.25;
double TGPSInfo::SpeedCoefficient = 0.8;
// Until SetGPSUpdateRate divides them, these hold the rates per second, which equals one record a
// second.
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
    // Each filter works with its own copy of the coefficient, taken here, while the turn
    // thresholds are read from the statics at each use.
    m_LightHeading.coefficient = LightCoefficient;
    m_HeavyHeading.coefficient = HeavyCoefficient;
    m_Speed.coefficient = SpeedCoefficient;
    m_LightPosition.coefficient = LightCoefficient;
    m_HeavyPosition.coefficient = HeavyCoefficient;
    Reset();
}

void TGPSInfo::SetGPSDataEx1(const TGPSDataEx &record, bool vtgFresh)
{
    m_GPSData = record;
    Log(9, [this] {
        return QStringLiteral("TGPSInfo::SetGPSDataEx1: GPSDataEx.Heading=%1 reve=%2")
            .arg(Degrees(m_GPSData.Heading))
            .arg(int(m_GPSData.Reversing));
    });
    // A record without a fix is stored, so readers see the loss, but it leaves the filters and the
    // motion state as the last fix left them.
    if (record.FixQuality == 0)
        return;

    // The order matters from here on. The compass heading is kept after the reverse flip but
    // before the offset; reseeding needs the final heading; the speed step decides m_Moving, which
    // the heading and position steps read; and the heading step decides m_Turning, which picks the
    // position filter.
    ReverseCorrection(vtgFresh);
    m_GPSData.CompassHeading = m_GPSData.Heading;
    m_GPSData.Heading = WithinOneTurn(double(m_GPSData.Heading) + record.HeadingOffset);
    if (m_ReseedPending)
        Reseed();
    UpdateSpeed(record.Speed);
    UpdateHeading(RejectHeadingJump(m_GPSData.Heading));
    UpdatePosition(RawPosition());
    // Set last, because UpdatePosition compares it with m_Moving to recognise the first record
    // after a standstill.
    m_PreviousMoving = m_Moving;
}

// Judges stability and driving direction on fresh courses, then turns the heading round when
// reversing. The speed flag it reads still comes from the previous record, as UpdateSpeed runs
// later. The flip is repeated for each record, because each one brings its heading unflipped.
void TGPSInfo::ReverseCorrection(bool vtgFresh)
{
    // A course sent again would show no change and make an unsteady heading look stable, so
    // repeats skip this block.
    if (vtgFresh) {
        const float heading = m_GPSData.Heading;
        // The first course is compared with itself and so counts as stable. The kind of receiver
        // is asked here once and kept until Reset.
        if (m_FirstData) {
            m_FirstData = false;
            m_StabilityReferenceHeading = heading;
            m_CurrentReverseDetectionHeading = heading;
            m_PreviousReverseDetectionHeading = heading;
            m_ExternalReverseSource = GpsControllerServicesPtr != nullptr
                && GpsControllerServicesPtr->IsIntegratedSteeringReceiver(false);
        }
        float reference = m_StabilityReferenceHeading;
        float current = heading;
        UnwrapAngles(reference, current);
        const float change = std::fabs(current - reference);
        // The reference is the previous fresh course, not a fixed heading, so a steady turn of 10
        // degrees per course stays stable while a single step of 20 degrees does not.
        m_HeadingStable = change < StableHeadingChange;

        if (m_AboveReverseDetectionSpeed && IsHeadingReliable()) {
            const float previous = m_CurrentReverseDetectionHeading;
            m_PreviousReverseDetectionHeading = previous;
            m_CurrentReverseDetectionHeading = heading;
            if (heading != previous) {
                Log(7, [heading] {
                    return QStringLiteral("CurrentReverseDetectionHeadingDegrees: %1").arg(Degrees(heading));
                });
            }
        } else {
            if (!m_AboveReverseDetectionSpeed)
                Log(9, [] { return QStringLiteral("TGPSInfo::SpeedTooLow"); });
            if (!m_HeadingStable)
                Log(9, [change] { return QStringLiteral("TGPSInfo::UnstableHeading: %1").arg(Degrees(change)); });
        }
        m_StabilityReferenceHeading = heading;

        // Asked on every fresh course: the controller's own reverse test runs on it.
        const bool reverse = GpsControllerServicesPtr != nullptr && GpsControllerServicesPtr->IsDrivingInReverse(IsHeadingReliable());
        // Below the detection speed the answer is not used, and the Reversing flag that came with
        // the record stands.
        if (m_AboveReverseDetectionSpeed)
            m_GPSData.Reversing = reverse;
    }
    // An integrated steering receiver already reports the heading it drives.
    if (!m_ExternalReverseSource && m_GPSData.Reversing)
        m_GPSData.Heading = Flipped(m_GPSData.Heading);
}

// Starts all filters at the current record, so nothing from before a change of reference point is
// blended in. The speed filter that runs next then mixes the speed with itself and leaves it
// unchanged.
void TGPSInfo::Reseed()
{
    m_Speed.value = m_GPSData.Speed;
    m_SpeedFirstSample = false;
    m_LightHeading.value = m_GPSData.Heading;
    m_HeavyHeading.value = m_GPSData.Heading;
    for (SPointFilter *filter : {&m_LightPosition, &m_HeavyPosition}) {
        filter->point = RawPosition();
        filter->firstSample = false;
    }
    m_ReseedPending = false;
}

// Three cases: a receiver that knows its own direction is believed, so is any heading while
// reverse detection is configured off, and otherwise the last stability test decides.
// ConfigManager must be set unless the first case applies.
bool TGPSInfo::IsHeadingReliable() const
{
    if (m_ExternalReverseSource)
        return true;
    if (!ConfigManager->GetParam(ReverseDetectionParam).toBool())
        return true;
    return m_HeadingStable;
}

void TGPSInfo::UpdateSpeed(float speed)
{
    // The reverse-detection threshold works on the speed as received; the filter below affects
    // only the moving state and the published speed.
    const float kph = std::fabs(TUnits::ConvertMetersPerSecondToKilometersPerHour(speed));
    if (kph != m_LastLoggedSpeedKph)
        Log(8, [kph] { return QStringLiteral("ReverseDetectionSpeedKph: %1").arg(kph); });
    m_LastLoggedSpeedKph = kph;

    float processed = speed;
    if (m_SpeedFilter) {
        if (m_SpeedFirstSample) {
            m_Speed.value = speed;
            m_SpeedFirstSample = false;
        } else {
            // With a coefficient of 0.8, a held 1.0 m/s and a new 2.0 m/s give 1.8 m/s.
            m_Speed.value = m_Speed.coefficient * speed + (1.0 - m_Speed.coefficient) * m_Speed.value;
        }
        processed = m_Speed.value;
    }
    processed = std::fabs(processed);

    // Two bounds keep the state from flickering at a crawl: with 0.14 and 0.28 m/s, a speed of 0.2
    // leaves a moving vehicle moving and a standing one standing. A NaN speed also keeps the
    // state, as both comparisons fail.
    if (m_GPSData.MovingOverride)
        m_Moving = true;
    else if (m_Moving)
        m_Moving = !(processed < LowerSpeedBound);
    else
        m_Moving = processed > UpperSpeedBound;

    // Until a course has been received the speed alone cannot tell standing from moving.
    if (!m_SpeedSeeded) {
        m_Moving = true;
        // The record that first finds a course received still counts as moving; the bounds take
        // over from the next one.
        m_SpeedSeeded = m_VTGReceived;
        m_GPSData.Speed = processed;
    } else {
        m_GPSData.Speed = m_Moving ? processed : 0.0f;
    }

    // Switches on above 1 km/h and off below 0.5 km/h. ReverseCorrection has already run for this
    // record, so the new state counts from the next one.
    if (m_AboveReverseDetectionSpeed && kph < ReverseDetectionSpeedOff) {
        m_AboveReverseDetectionSpeed = false;
        Log(8, [] { return QStringLiteral("SpeedAboveReverseDetectionThreshold: false"); });
    } else if (!m_AboveReverseDetectionSpeed && kph > ReverseDetectionSpeedOn) {
        m_AboveReverseDetectionSpeed = true;
        Log(8, [] { return QStringLiteral("SpeedAboveReverseDetectionThreshold: true"); });
    }
}

// Holds the last accepted heading through short outliers. With 10 degrees held and 120 arriving
// repeatedly, four records still return 10 and the fifth returns 120. One reading within 90
// degrees of the held heading restarts the count. The result may lie a turn outside 0 to 2 pi.
float TGPSInfo::RejectHeadingJump(float heading)
{
    if (!m_Moving || !IsHeadingReliable() || !m_HeadingFilter) {
        m_JumpCount = 0;
        return heading;
    }
    UnwrapAngles(m_HeldHeading, heading);
    const float change = m_HeldHeading - heading;
    // The count sits behind the && so that it rises for jumps alone.
    if ((change > HeadingJump || change < -HeadingJump) && ++m_JumpCount <= MaxHeldJumps)
        return m_HeldHeading;
    m_JumpCount = 0;
    m_HeldHeading = heading;
    return heading;
}

void TGPSInfo::UpdateHeading(float heading)
{
    const bool reverseStation = GpsControllerServicesPtr != nullptr && GpsControllerServicesPtr->IsReverseStationReady(heading);
    // The first answer is only remembered; otherwise it could pass for a change and move the
    // output while standing.
    if (!m_ReverseStationAnswered) {
        m_ReverseStationAnswered = true;
        m_LastReverseStationAnswer = reverseStation;
    }
    // Standing, or with a heading not to be trusted, the output stays unless the
    // driver's station turned round.
    if ((m_Moving && IsHeadingReliable()) || reverseStation != m_LastReverseStationAnswer) {
        m_OutputHeading = m_HeadingFilter ? FilterHeading(heading) : heading;
        // Heading 0 gives (0, -1) and a quarter turn gives (1, 0), so the second component falls
        // towards north.
        m_HeadingVector = TWorldPoint(std::sin(m_OutputHeading), -std::cos(m_OutputHeading));
    }
    m_LastReverseStationAnswer = reverseStation;
}

// Updates both heading filters and returns the one that suits the motion: the light one follows a
// turn quickly, the heavy one steadies straight driving. From 350 degrees, a heading of 10 moves
// the light filter at 0.8 to 366 and the heavy one at 0.25 to 355.
float TGPSInfo::FilterHeading(float heading)
{
    // The filter values are not kept within one turn; each use unwraps them.
    float light = m_LightHeading.value;
    UnwrapAngles(light, heading);
    m_LightHeading.value = m_LightHeading.coefficient * heading + (1.0 - m_LightHeading.coefficient) * light;

    const float oldHeavy = m_HeavyHeading.value;
    float heavy = oldHeavy;
    UnwrapAngles(heavy, heading);
    m_HeavyHeading.value = m_HeavyHeading.coefficient * heading + (1.0 - m_HeavyHeading.coefficient) * heavy;

    // The turn is the heavy filter's own movement in this record, not the raw change, so noise is
    // damped before it is compared. Starting takes more than stopping: at 10 Hz that is 0.15
    // against 0.1 degree, and at low speed 0.3 against 0.05.
    const float turn = FoldedDifference(oldHeavy, m_HeavyHeading.value);
    const bool lowSpeed = m_GPSData.Speed < LowSpeedThreshold;
    const double start = lowSpeed ? StartTurnChangeInThetaLowSpeed : StartTurnChangeInTheta;
    const double end = lowSpeed ? EndTurnChangeInThetaLowSpeed : EndTurnChangeInTheta;
    if (!m_Turning && turn > start)
        SetTurning(true);
    else if (m_Turning && turn < end)
        SetTurning(false);
    return m_Turning ? m_LightHeading.value : m_HeavyHeading.value;
}

void TGPSInfo::SetTurning(bool on)
{
    // The filter taking over starts where the other one stands, so the output does not
    // jump at the switch.
    m_Turning = on;
    SValueFilter &heading = on ? m_LightHeading : m_HeavyHeading;
    const SValueFilter &headingFrom = on ? m_HeavyHeading : m_LightHeading;
    SPointFilter &position = on ? m_LightPosition : m_HeavyPosition;
    const SPointFilter &positionFrom = on ? m_HeavyPosition : m_LightPosition;
    heading.value = headingFrom.value;
    position.point = positionFrom.point;
    // Left set, this flag would make the next FilterPoint overwrite the point just handed over
    // with the raw one.
    position.firstSample = false;
}

// Sets the local position and the distance moved. At standstill the raw point is taken and no
// distance counts, so position noise does not add up as travel.
void TGPSInfo::UpdatePosition(const TWorldPoint &point)
{
    if (!m_Moving) {
        m_GPSData.DistanceMoved = 0.0f;
        m_Position = point;
    } else {
        const float distance = m_PreviousRawPosition.DistanceTo(point);
        // A step this long is dropped: the position stays where it was and the distance is zero.
        // The limit is per record, 0.6 m at 10 Hz.
        if (distance >= MaxDistanceForPoint) {
            m_GPSData.DistanceMoved = 0.0f;
        } else {
            m_GPSData.DistanceMoved = distance;
            if (!m_PositionFilter) {
                m_Position = point;
            } else if (!m_PreviousMoving) {
                // Smoothing across a standstill would drag the position back to where
                // the vehicle stopped.
                for (SPointFilter *filter : {&m_LightPosition, &m_HeavyPosition}) {
                    filter->point = point;
                    filter->firstSample = false;
                }
                m_Position = point;
            } else {
                // Both filters are fed whichever is shown, so the other one is not left behind at
                // an old place.
                const TWorldPoint light = FilterPoint(m_LightPosition, point);
                const TWorldPoint heavy = FilterPoint(m_HeavyPosition, point);
                m_Position = m_Turning ? light : heavy;
            }
        }
    }
    m_UTMPosition.LocalY = m_Position.y;
    m_UTMPosition.LocalX = m_Position.x;
    // The next step is measured from this point even when it was dropped.
    m_PreviousRawPosition = point;
}

TWorldPoint TGPSInfo::FilterPoint(SPointFilter &filter, const TWorldPoint &point)
{
    if (filter.firstSample) {
        filter.point = point;
        filter.firstSample = false;
    } else {
        const float weight = float(filter.coefficient);
        // With a weight of 0.25, a filtered 10 and a new 14 give 11.
        filter.point = point * weight + filter.point * (1.0f - weight);
    }
    return filter.point;
}

void TGPSInfo::SetReferenceData(const TGPSReferenceData &reference)
{
    m_ReferenceData = reference;
    m_ReferenceReceived = true;
    // The filtered points still belong to the old origin. They are restarted with the next record
    // that has a fix, since no position relative to the new origin is at hand here.
    m_ReseedPending = true;
}

TGeographicPoint TGPSInfo::GetReferencePosition() const
{
    return TGeographicPoint(m_ReferenceData.Latitude, m_ReferenceData.Longitude, m_ReferenceData.Height);
}

bool TGPSInfo::LatLonToWorldPoint(TWorldPoint &point, double latitude, double longitude) const
{
    if (!m_ReferenceReceived)
        return false;
    // The point is given the reference's own height, so no height difference enters the
    // conversion. Without a reference, the caller's point is left untouched.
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
    // Answered before the early return, so the caller gets it also when the result is false.
    if (headingReliable != nullptr)
        *headingReliable = IsHeadingReliable();
    if (!m_Moving || m_GPSData.FixQuality == 0)
        return false;
    // m_Moving alone is not enough: it is forced on until a course has been received, and this
    // comparison is what then rules out a standing vehicle.
    return m_GPSData.MovingOverride || m_GPSData.Speed > LowerSpeedBound;
}

// Turns the rates per second into limits per record. hz must be above zero. At 10 Hz a turn starts
// at 0.15 degree per record. It overwrites limits given through SetHeadingTuning, so tuned values
// must be set after the rate.
void TGPSInfo::SetGPSUpdateRate(float hz)
{
    m_GPSUpdateRate = hz;
    StartTurnChangeInTheta = StartTurnRate / hz;
    EndTurnChangeInTheta = EndTurnRate / hz;
    StartTurnChangeInThetaLowSpeed = StartTurnRateLowSpeed / hz;
    EndTurnChangeInThetaLowSpeed = EndTurnRateLowSpeed / hz;
    StartTurnChangeInThetaUTurn = EndTurnChangeInTheta;
    MaxDistanceForPoint = MaxSpeedForPoint / hz;
}

void TGPSInfo::SetFilterOptions(bool positionFilter, bool headingFilter, bool speedFilter)
{
    m_PositionFilter = positionFilter;
    m_HeadingFilter = headingFilter;
    m_SpeedFilter = speedFilter;
}

void TGPSInfo::GetHeadingTuning(TGPSHeadingTuning &settings) const
{
    settings.LightCoefficient = LightCoefficient;
    settings.HeavyCoefficient = HeavyCoefficient;
    // Callers see degrees, the statics hold radians; SetHeadingTuning converts back with the same
    // pi, so values read and written back stay as they were.
    settings.StartTurnChange = StartTurnChangeInTheta * 180.0 / PiFloat;
    settings.EndTurnChange = EndTurnChangeInTheta * 180.0 / PiFloat;
    settings.SpeedCoefficient = SpeedCoefficient;
    settings.LowerSpeedBound = LowerSpeedBound;
    settings.UpperSpeedBound = UpperSpeedBound;
    settings.MaxDistanceForPoint = MaxDistanceForPoint;
}

void TGPSInfo::SetHeadingTuning(const TGPSHeadingTuning &settings)
{
    LightCoefficient = settings.LightCoefficient;
    HeavyCoefficient = settings.HeavyCoefficient;
    StartTurnChangeInTheta = settings.StartTurnChange * PiFloat / 180.0;
    EndTurnChangeInTheta = settings.EndTurnChange * PiFloat / 180.0;
    SpeedCoefficient = settings.SpeedCoefficient;
    LowerSpeedBound = settings.LowerSpeedBound;
    UpperSpeedBound = settings.UpperSpeedBound;
    MaxDistanceForPoint = settings.MaxDistanceForPoint;
}

// Follows a U-turn in windows of 20 calls: a window with enough turning opens it, a heading more
// than 150 degrees from the start completes it, and distance or quiet windows cancel it.
void TGPSInfo::CheckHeadingAfterFix()
{
    if (++m_UTurnCheckCount < UTurnCheckInterval)
        return;
    m_UTurnCheckCount = 0;

    const float heading = m_OutputHeading;
    // Without an earlier sample there is nothing to compare with, so the first window just takes
    // one.
    const bool sampled = m_LastSampledHeading != NoSampledHeading;
    // At 10 Hz the limit is 0.1 degree per record, so 2 degrees over the window.
    const double windowChange = UTurnCheckInterval * StartTurnChangeInThetaUTurn;
    if (m_UTurnCompleted) {
        // A completed U-turn stays reported until the heading filter no longer sees a turn.
        if (!m_Turning) {
            m_UTurnCompleted = false;
            m_UTurnInProgress = false;
        }
    } else if (m_UTurnInProgress) {
        const double width = ConfigManager->GetParam(ImplementWidthParam).toDouble();
        // Tested before the heading, so a wide curve does not count even once it has come round. A
        // width of 12 allows 36 from the start.
        if (m_Position.DistanceTo(m_UTurnStartPosition) > UTurnWidths * width) {
            m_UTurnInProgress = false;
        } else if (FoldedDifference(heading, m_UTurnStartHeading) > UTurnHeadingChange) {
            m_UTurnCompleted = true;
        } else if (sampled) {
            if (FoldedDifference(heading, m_LastSampledHeading) < windowChange) {
                if (++m_QuietWindows >= UTurnQuietWindows)
                    m_UTurnInProgress = false;
            } else {
                // Quiet windows must follow one another; a window with turning starts the count
                // again.
                m_QuietWindows = 0;
            }
        }
    } else if (sampled && FoldedDifference(heading, m_LastSampledHeading) > windowChange) {
        m_UTurnInProgress = true;
        // The sample from before this window is the start, so the turning already done in it
        // counts towards the 150 degrees.
        m_UTurnStartHeading = m_LastSampledHeading;
        m_UTurnStartPosition = m_Position;
        m_QuietWindows = 0;
    }
    m_LastSampledHeading = heading;
}

void TGPSInfo::Reset()
{
    m_LossCause.clear();
    m_UnacknowledgedJump = -1.0;
    m_SpeedSeeded = false;
    m_VTGReceived = false;
    m_CurrentReverseDetectionHeading = 0.0f;
    m_PreviousReverseDetectionHeading = 0.0f;
    m_StabilityReferenceHeading = -361.0f;
    m_SpeedFirstSample = true;
    m_LightPosition.firstSample = true;
    m_HeavyPosition.firstSample = true;
    m_Turning = false;
    m_Moving = true;
    m_PreviousMoving = true;
    m_AboveReverseDetectionSpeed = false;
    m_HeadingStable = true;
    m_FirstData = true;
    // Until the first fresh course settles it, this makes headings count as reliable without
    // asking the configuration, and keeps ReverseCorrection from flipping them.
    m_ExternalReverseSource = true;
    m_UTurnCompleted = false;
    m_HeldHeading = 0.0f;
    m_JumpCount = 0;
    SetFilterOptions(false, false, false);
    m_GPSUpdateRate = 1.0f;
    m_GPSLost = true;
    m_Acquired = false;
    m_UTMPosition.LocalY = 0.0f;
    m_UTMPosition.LocalX = 0.0f;
    m_GPSData.Latitude = 0.0;
    m_GPSData.Longitude = 0.0;
    m_GPSData.Speed = 0.0f;
    m_GPSData.Accuracy = 0;
    m_GPSData.Heading = 0.0f;
    // Fix quality 0 keeps IsMovingWithValidHeading false although m_Moving starts out true.
    m_GPSData.FixQuality = 0;
}

namespace {

qint64 MonotonicMs()
{
    // Started by the first call and shared by all objects. It does not follow the console's wall
    // clock, so setting that clock leaves held times correct.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

void TGPSInfo::SetGPSLost(bool lost, qint64 heldFor)
{
    // Tested before the flags change, as it needs the old state. A repeated report of a fix keeps
    // the start time unless heldFor moves it back: at clock 2000 with heldFor 500 the fix dates
    // from 1500, and at 2300 it has been held for 800 ms.
    if (!lost && (m_GPSLost || !m_Acquired || heldFor > 0))
        m_AcquiredAt = MonotonicMs() - heldFor;
    m_Acquired = !lost;
    m_GPSLost = lost;
}

qint64 TGPSInfo::FixHeldTime() const
{
    // -1 means no fix is held, which a fix acquired just now, at 0, must not be confused with.
    return m_GPSLost || !m_Acquired ? -1 : MonotonicMs() - m_AcquiredAt;
}
