#include "TGPSCoordinator.h"

#include "CoordinatorMessage.h"
#include "LocalPlaneConversion.h"
#include "TAlarm.h"
#include "TConfigManager.h"
#include "TConnection.h"
#include "TGPSAPI.h"
#include "TGPSInfoProxy.h"
#include "TGPSJumpAlarm.h"
#include "TGPSOutputSend.h"
#include "TGpsControllerServices.h"
#include "TNEMADiagnosticLogProxy.h"
#include "TQueue.h"
#include "TRegionSettingsProxy.h"
#include "TSatelliteInfoProxy.h"
#include "TUnits.h"
#include "TUserLogAccessor.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr EParamID DriftNorthOffsetParam = EParamID(12731);
constexpr EParamID DriftEastOffsetParam = EParamID(12732);

// The correction fallback alarm.
constexpr int FallbackAlarmId = 13371;
constexpr int FallbackPriority = 3;
constexpr int FallbackAudioType = 1;
constexpr int FallbackDisplayTime = -1; // shown until the fallback ends
constexpr int FallbackComponent = 1;
constexpr int FallbackTroubleCode = 30410;
constexpr int FallbackSeverity = 2;

// Positions this close to 0 in both coordinates come from a receiver without a fix that
// still reports one.
constexpr double ZeroPositionLimit = 0.00001;

// The receiver's clock is trusted from this year on.
constexpr int FirstTrustedYear = 2007;

// The bound of the evidence for the receiver's order of GGA and VTG, in cycles.
constexpr int MaxOrderEvidence = 8;

// The fewest satellites a position is solved from.
constexpr qint32 MinFixSatellites = 3;

// GGA fix qualities from satellites: GPS, differential, PPS, RTK fixed and float. The
// others (dead reckoning, manual input, simulation) need none.
constexpr qint32 MaxSatelliteFixQuality = 5;

// A receiver in its simulation mode reports positions it made up.
constexpr qint32 SimulationFixQuality = 8;

// A fix from fewer satellites than this guesses its height: how far off it may be, its
// HDOP does not tell.
constexpr qint32 MinBoundedFixSatellites = 4;

// How far a receiver's position may lie from where it is, per unit of its HDOP, by its fix
// quality: autonomous (and any other), differential or SBAS, RTK fixed, RTK float.
double ReceiverError(qint32 quality)
{
    return quality == 4 ? 0.02 : quality == 5 ? 0.25 : quality == 2 || quality == 9 ? 2.0 : 8.0; // m
}

// The longest a receiver takes from the first to the last sentence of one cycle.
constexpr qint64 MaxCycleTime = 2000; // ms

constexpr double KilometresPerHourPerKnot = 1.852;

// The steering status flag that counts the vehicle as moving.
constexpr int MovingOverrideFlag = 6;

constexpr qint64 MillisecondsPerDay = 24 * 3600 * 1000;

struct TLogFilter
{
    int category;
    int kind;
    int flag;
    int level;
};

constexpr TLogFilter GPSStateLog {16, 1, 1, 3};
constexpr TLogFilter ReferenceLog {16, 1, 1, 2};
constexpr TLogFilter SatelliteCountLog {255, 1, 0, 12};
constexpr TLogFilter TraceLog {255, 1, 0, 9};

bool IsLogEnabled(const TLogFilter &filter)
{
    return UserLogAccessorPtr != nullptr && ConfigManager != nullptr
        && ConfigManager->IsUserLogEnabled(filter.category, filter.kind, filter.flag, filter.level);
}

void Log(const TLogFilter &filter, const QString &message, const QString &source)
{
    UserLogAccessorPtr->Log(filter.category, filter.kind, filter.flag, filter.level, message, source);
}

// hhmmss.ss to the milliseconds of its UTC day.
qint64 MillisecondsOfDay(double time)
{
    const auto whole = static_cast<qint64>(time);
    const qint64 hours = whole / 10000;
    const qint64 minutes = whole / 100 % 100;
    const double seconds = time - double(hours * 10000 + minutes * 100);
    return (hours * 3600 + minutes * 60) * 1000 + std::llround(seconds * 1000.0);
}

// Truncated toward zero, held within the range of an int: the receiver's numbers may be
// anything up to fifteen digits long.
qint32 ToInt(double value)
{
    return qint32(std::clamp(value, double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

double RadiansToDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}

TGpsControllerServices *Controller()
{
    return GpsControllerServicesPtr;
}

void PostToAll(const QList<TQueue *> &queues, quint16 type, unsigned int timeout)
{
    for (TQueue *queue : queues)
        PostQueueMessage(TGPSCoordinator::GPSMessageDomain, type, queue, nullptr, 0, timeout);
}

} // namespace

TGPSCoordinator::TGPSCoordinator()
    : TThreadedObject(QStringLiteral("GPSCoordinator")),
      m_FallbackAlarm(new TAlarm(FallbackAlarmId, QCoreApplication::translate("TAlarm", "Fallback"),
                                 FallbackPriority, FallbackAudioType, FallbackDisplayTime,
                                 EDiagnosticComponent(FallbackComponent), FallbackTroubleCode,
                                 EDTCSeverity(FallbackSeverity), QString(), -999, -1, QString(), QString(), false,
                                 0)),
      m_JumpAlarm(new TGPSJumpAlarm)
{
    m_ElapsedClock.start();
    m_Clock = [this] { return m_ElapsedClock.elapsed(); };
    TGPSInfoProxy().SetGPSLost(true);
    if (Controller() != nullptr) {
        Controller()->AddAlarm(m_FallbackAlarm);
        Controller()->AddAlarm(m_JumpAlarm);
    }
}

TGPSCoordinator::~TGPSCoordinator()
{
    // Without an alarm manager to take them, the alarms stayed ours.
    if (m_FallbackAlarm->parent() == nullptr)
        delete m_FallbackAlarm;
    if (m_JumpAlarm->parent() == nullptr)
        delete m_JumpAlarm;
}

bool TGPSCoordinator::RegisterQueue(const QString &name, unsigned int flags)
{
    QMutexLocker locker(&m_Mutex);
    TQueue *queue = TQueue::FindQueue(name);
    if (queue == nullptr)
        return false;
    if (flags & EpochQueue)
        m_EpochQueues.append(queue);
    if (flags & ReferenceQueue)
        m_ReferenceQueues.append(queue);
    return (flags & (EpochQueue | ReferenceQueue)) != 0;
}

void TGPSCoordinator::ResetReference()
{
    QMutexLocker locker(&m_Mutex);
    m_ReferenceHeld = false;
}

void TGPSCoordinator::SetClock(std::function<qint64()> clock)
{
    QMutexLocker locker(&m_Mutex);
    m_Clock = std::move(clock);
}

void TGPSCoordinator::Initialise()
{
    m_LostGPSTimer = new QTimer;
    connect(m_LostGPSTimer, &QTimer::timeout, this, &TGPSCoordinator::OnTimeout);
    if (ConfigManager != nullptr) {
        ConfigManager->ConnectParamChanged(DriftNorthOffsetParam, this, SLOT(GPSDriftNorthOffsetChanged()));
        ConfigManager->ConnectParamChanged(DriftEastOffsetParam, this, SLOT(GPSDriftEastOffsetChanged()));
    }
    GPSDriftNorthOffsetChanged();
    GPSDriftEastOffsetChanged();
}

void TGPSCoordinator::Finalise()
{
    m_LostGPSTimer->stop();
    delete m_LostGPSTimer;
    m_LostGPSTimer = nullptr;
}

void TGPSCoordinator::OnGPSDataAvailable(int NumberOfBytesTransferred)
{
    QMutexLocker locker(&m_Mutex);
    ReadReceiver(NumberOfBytesTransferred);
}

void TGPSCoordinator::ReadReceiver(int NumberOfBytesTransferred)
{
    TConnection *connection = Controller() != nullptr ? Controller()->ReceiverConnection() : nullptr;
    if (connection == nullptr)
        return;
    for (int remaining = NumberOfBytesTransferred; remaining > 0;) {
        const int count = connection->Read(m_ReadBuffer, std::min(remaining, BlockSize));
        if (count <= 0)
            break;
        ProcessGPSData(count);
        remaining -= count;
    }
}

void TGPSCoordinator::OnTimeout()
{
    QMutexLocker locker(&m_Mutex);
    if (++m_TimeoutCount <= 2)
        return;
    // On a busy machine the receiver's bytes can arrive in the same turn of the event loop
    // as this tick, their notice queued behind it: an epoch that came in time is no loss.
    ReadReceiver(BlockSize);
    if (m_TimeoutCount == 0)
        return;
    HandleLostGPS();
    TGPSOutputSend *output = Controller() != nullptr ? Controller()->GpsOutputSend() : nullptr;
    if (output != nullptr)
        output->Stop();
}

void TGPSCoordinator::GPSDriftNorthOffsetChanged()
{
    QMutexLocker locker(&m_Mutex);
    m_DriftNorthOffset = ConfigManager != nullptr ? ConfigManager->GetParam(DriftNorthOffsetParam).toFloat() : 0.0f;
    if (Controller() != nullptr)
        Controller()->SetReuseTowVectors(true);
}

void TGPSCoordinator::GPSDriftEastOffsetChanged()
{
    QMutexLocker locker(&m_Mutex);
    m_DriftEastOffset = ConfigManager != nullptr ? ConfigManager->GetParam(DriftEastOffsetParam).toFloat() : 0.0f;
    if (Controller() != nullptr)
        Controller()->SetReuseTowVectors(true);
}

void TGPSCoordinator::ProcessGPSData(int count)
{
    TNEMADiagnosticLogProxy diagnosticLog;
    TGPSOutputSend *output = Controller() != nullptr ? Controller()->GpsOutputSend() : nullptr;
    if (output != nullptr && output->IsEnabled() && !output->IsRunning())
        output->Start();
    if (count <= 0)
        return;
    diagnosticLog.Log(m_ReadBuffer, count);
    NoteBlockArrival();

    for (int position = 0; position < count;) {
        position = m_Parser.Parse(m_ReadBuffer, position, count);
        m_DataTaken |= TakeRecord();
    }
    if (m_DataTaken)
        FinishStep();
}

bool TGPSCoordinator::TakeRecord()
{
    if (const TGGAData *gga = m_Parser.TakeGGA()) {
        TakeCycleSentence(ECycleSentence::Position);
        // A fix from satellites that names none used is a receiver holding its last
        // position.
        const qint64 time = MillisecondsOfDay(gga->Time);
        const qint32 satellites = CountCycleSatellites(*gga, time);
        const qint32 quality =
            IsSatelliteFixRefused(*gga, time, satellites) || gga->FixQuality == SimulationFixQuality ? 0 : gga->FixQuality;
        m_CycleRMCFixTime = -1;
        m_CycleGSAFix = false;
        const bool positioned = gga->Latitude < DBL_MAX && gga->Longitude < DBL_MAX;
        const bool nearZero = std::fabs(gga->Latitude) < ZeroPositionLimit && std::fabs(gga->Longitude) < ZeroPositionLimit;
        // A fix that brings nothing new is a receiver that repeats itself (a hung firmware
        // replaying its buffer, a converter repeating its last frame, a clock that froze):
        // it tells nothing of where the vehicle is now, and the loss time-out runs on.
        const double error = satellites > 0 && satellites < MinBoundedFixSatellites
            ? -1.0
            : std::max(gga->HDOP, 0.0) * ReceiverError(quality);
        const SEpochMark mark {time, gga->Latitude, gga->Longitude, gga->Altitude, gga->Talker, error};
        const bool repeated = quality != 0 && positioned && !nearZero && !IsNewEpoch(mark);
        if (!repeated)
            m_GPSData.FixQuality = quality;
        const bool accepted = !repeated && quality != 0 && positioned && !nearZero;
        if (accepted) {
            UpdateGGA(*gga, satellites);
            m_CycleMark = mark;
            m_CycleBurst = m_Bursts;
        }
        PairPosition(accepted, time);
    } else if (const TVTGData *vtg = m_Parser.TakeVTG()) {
        TakeCycleSentence(ECycleSentence::Course);
        const bool withCourse = UpdateVTG(*vtg);
        m_CourseTaken |= withCourse;
        PairCourse(withCourse);
    } else if (const TGSAData *gsa = m_Parser.TakeGSA()) {
        m_CycleGSAFix = gsa->FixType == '2' || gsa->FixType == '3';
        UpdateGSA(*gsa);
    } else if (const TZDAData *zda = m_Parser.TakeZDA()) {
        NoteCycleTime(zda->Time);
        UpdateDateTime(*zda);
    } else if (const TGSVData *gps = m_Parser.TakeGPSSatellites()) {
        UpdateGPSSatellites(*gps);
    } else if (const TGSVData *glonass = m_Parser.TakeGlonassSatellites()) {
        AppendGlonassSatellites(*glonass);
    } else if (const TRMCData *rmc = m_Parser.TakeRMC()) {
        // Before NMEA 2.3 an RMC has no mode: its status alone tells a fix.
        const bool fix = rmc->Status == 'A' && rmc->Mode != 'N';
        m_CycleRMCFixTime = fix && rmc->Time > 0.0 ? MillisecondsOfDay(rmc->Time) : -1;
        NoteCycleTime(rmc->Time);
    } else if (const double *time = m_Parser.TakeFixTime()) {
        NoteCycleTime(*time);
    } else {
        return false;
    }
    return true;
}

qint32 TGPSCoordinator::CountCycleSatellites(const TGGAData &gga, qint64 time)
{
    const qint32 named = gga.HasSatellitesUsed ? std::max(gga.SatellitesUsed, 0) : 0;
    // A GGA of the cycle counted so far is one of its other constellations, or the same
    // talker's again.
    if (time != m_CountedCycleTime || time < 0)
        m_CycleSatellites.fill(-1);
    m_CountedCycleTime = time;
    // By the talker: GPS (and any other), GLONASS, Galileo, BeiDou, all combined.
    const size_t constellation = gga.Talker == 'L' ? 1
        : gga.Talker == 'A'                        ? 2
        : gga.Talker == 'B' || gga.Talker == 'D'   ? 3
        : gga.Talker == 'N'                        ? 4
                                                   : 0;
    m_CycleSatellites[constellation] = named;
    if (m_CycleSatellites[4] >= 0)
        return m_CycleSatellites[4];
    qint32 sum = 0;
    for (size_t i = 0; i < 4; ++i)
        sum += std::max(m_CycleSatellites[i], 0);
    return sum;
}

namespace {

// How far the time of day a runs ahead of b, across midnight too: 0 up to a day. A leap
// second ("235960") is a second of its own, the day it ends a second longer.
qint64 AheadOf(qint64 a, qint64 b)
{
    const qint64 day = a >= MillisecondsPerDay || b >= MillisecondsPerDay ? MillisecondsPerDay + 1000 : MillisecondsPerDay;
    return ((a - b) % day + day) % day;
}

} // namespace

// A receiver's clock moves on by up to a second an epoch, or stands on one time for as
// many epochs as it gives a second when it prints its time to the second. A time that
// runs further ahead or goes back is a step (a receiver restarting, a clock corrected, a
// garbled or stray sentence): the console keeps to its clock until a few cycles keep to
// the new one, then takes that. One stray time costs that cycle only. After a loss a time
// past the one reached is taken at once, as the receiver's clock ran on meanwhile.
//
// Whatever the time, the position must be one the vehicle can be at (see IsPlausiblePlace).
bool TGPSCoordinator::IsNewEpoch(const SEpochMark &mark)
{
    if (!IsPlausiblePlace(mark))
        return false;
    NoteTimeRun(mark);
    if (mark.time == m_LostAtTime)
        return false;
    if (m_LastEpochTime < 0) {
        const qint64 past = m_ReachedTime >= 0 ? AheadOf(mark.time, m_ReachedTime) : 1;
        return past > 0 && past <= MillisecondsPerDay / 2 ? true : TakesStep(mark);
    }
    const qint64 ahead = AheadOf(mark.time, m_LastEpochTime);
    // Only a receiver that prints its time to the second gives several cycles one time,
    // each in a burst of its own: the same cycle sent twice in one burst is one.
    if (ahead == 0)
        return mark.time % 1000 == 0 && m_HeldEpochs < HeldEpochLimit() && m_Bursts != m_LastEpochBurst;
    // Before the clock has moved on once, its cycle is taken for the longest.
    const qint64 cycle = m_LastAdvance > 0 ? m_LastAdvance : MaxClockAdvance;
    if (ahead <= MaxClockAdvance + (m_LastBlockTime - m_LastEpochArrival) + 2 * cycle) {
        m_StepEpochs = 0;
        return true;
    }
    return TakesStep(mark);
}

bool TGPSCoordinator::TakesStep(const SEpochMark &mark)
{
    const qint64 onStep = AheadOf(mark.time, m_StepMark.time);
    const bool keepsToStep = m_StepEpochs > 0 && onStep <= MaxClockAdvance;
    // Another GGA of the same cycle (one per constellation) is no further cycle.
    const bool sameCycle = keepsToStep && onStep == 0 && mark.latitude == m_StepMark.latitude
        && mark.longitude == m_StepMark.longitude;
    if (sameCycle)
        return false;
    m_StepEpochs = keepsToStep ? m_StepEpochs + 1 : 1;
    m_StepMark = mark;
    if (m_StepEpochs < StepEpochs)
        return false;
    m_StepEpochs = 0;
    // The receiver's clock is where the step took it.
    m_LastEpochTime = -1;
    m_HeldEpochs = 0;
    return true;
}

namespace {

// Metres of a degree of latitude, on a sphere of the earth's mean radius: near enough for
// the distances a vehicle drives between two cycles.
constexpr double MetresPerDegree = 6371008.8 * M_PI / 180.0;

// How far east the longitude to lies of from, in degrees, across the date line too.
double EastOf(double to, double from)
{
    const double east = to - from;
    return east > 180.0 ? east - 360.0 : east < -180.0 ? east + 360.0 : east;
}

// The positions of two epochs this far apart or more show the way the vehicle drives;
// positions that do not get that far in this long stand.
constexpr double WayDistance = 0.3; // m
constexpr qint64 WayTime = 2000;    // ms

// The latitude the cosine of the track's latitude is kept for, in degrees.
constexpr double CosineLatitudeStep = 0.001;

} // namespace

// A vehicle is where its last epoch put it, or as far on as it can have driven since: at
// the speed it reported or its positions drove, with a margin, speeding up at most as a
// vehicle does, no faster than the fastest one drives, and a few decimetres more for a
// change of correction. A position further away is no epoch; with a time set back, it is
// an old one played again, as is a position set back against the way the vehicle drives:
// a receiver replaying its cycles, in a loop however long or once, which is taken for
// replaying until its time runs past the one it had reached with its position where the
// vehicle can be. A clock set back with the positions running on is no replay. Two
// receivers on one line are told by their positions alternating between two places.
bool TGPSCoordinator::IsPlausiblePlace(const SEpochMark &mark)
{
    const double latitude = NMEADegrees(mark.latitude);
    const double longitude = NMEADegrees(mark.longitude);
    if (IsAlternating(mark, latitude, longitude))
        m_Twins = true;
    else if (m_Twins && m_SteadySteps >= SteadySteps)
        m_Twins = false;
    if (m_Twins) {
        NoteFault(EPositionFault::Twins);
        return false;
    }
    if (m_ReachedTime < 0)
        return true;
    const double north = (latitude - m_TrackLatitude) * MetresPerDegree;
    const double east = EastOf(longitude, m_TrackLongitude) * MetresPerDegree * m_TrackCosine;
    const double distance = std::sqrt(north * north + east * east);
    // The time since the last epoch, by the console's clock, or by the receiver's where it
    // moved on further (cycles read together).
    const qint64 ahead = AheadOf(mark.time, m_ReachedTime);
    const qint64 elapsed = std::max(m_LastBlockTime - m_TrackArrival, ahead <= MaxClockAdvance ? ahead : 0);
    const double speed = std::max(double(m_GPSData.Speed), m_TrackSpeed) * SpeedMargin + SpeedAllowance;
    const auto reachIn = [speed](qint64 milliseconds) {
        const double seconds = double(milliseconds) / 1000.0;
        const double speeding = std::min(seconds, AccelerationTime);
        return std::min(speed * seconds + Acceleration * speeding * (seconds - speeding / 2.0), TopSpeed * seconds)
            + CorrectionShift;
    };
    // A receiver that jumped away and sends on is no nearer to the vehicle for the time
    // that passes: it comes back only to where the vehicle could be when it jumped, give
    // or take a correction change.
    if (m_JumpArrival >= 0 && m_LastBlockTime - m_JumpArrival > MaxCycleTime)
        m_JumpArrival = -1;
    const bool jumped = m_JumpArrival >= 0;
    if (jumped)
        m_JumpArrival = m_LastBlockTime;
    const double reach =
        jumped ? reachIn(std::min(elapsed, m_JumpStart - m_TrackArrival)) + CorrectionJump : reachIn(elapsed);
    // Either position may lie as far from the vehicle as its receiver says it can be off.
    const bool unbounded = mark.error < 0.0 || m_TrackError < 0.0;
    const double beyond = distance - reach - mark.error - m_TrackError;
    const bool far = !unbounded && beyond > 0.0;
    const bool behind = ahead > MillisecondsPerDay / 2;
    if (m_Replaying) {
        if (ahead == 0 || behind || far) {
            NoteFault(EPositionFault::Replay);
            return false;
        }
        m_Replaying = false;
    }
    const bool moving = m_WayArrival >= 0 && m_LastBlockTime - m_WayArrival <= WayTime;
    const bool setBack = moving && north * m_WayNorth + east * m_WayEast < -BackStep;
    // A position set back with its time is a clock step, in whichever way the vehicle
    // drives, unless it is one the receiver sent before: then it plays its cycles again,
    // with their times or fresh ones after a jump.
    const bool playedAgain = (((behind || ahead == 0) && setBack) || jumped) && IsPlayedAgain(mark, latitude, longitude, moving || m_TrackSpeed > 0.0, jumped);
    if ((behind && far) || playedAgain) {
        m_Replaying = true;
        NoteFault(EPositionFault::Replay);
        return false;
    }
    // A jump further than a correction change moves a position: the receiver is no longer
    // where the vehicle is, and stays so while it sends on; a silence ends the jump.
    if (far) {
        // A receiver that ran on after the console heard nothing of it for a while (a
        // feed held up, then catching up) comes with a time as far on as its position:
        // no jump.
        const bool ranOn = !behind && distance <= reachIn(ahead) + mark.error + m_TrackError;
        if (!jumped && beyond > CorrectionJump && !ranOn) {
            m_JumpStart = m_JumpArrival = m_LastBlockTime;
            m_PlaceSince = -1;
        }
        // A new place that holds is where the receiver is now (moved, or its antenna
        // moved): taken, but the operator must know before anything steers on it.
        if (m_JumpArrival >= 0 && !unbounded
            && HoldsNewPlace(mark, latitude, longitude, reachIn(m_LastBlockTime - m_PlaceArrival), distance)) {
            TakeJump();
            return true;
        }
        NoteFault(EPositionFault::Jump);
        return false;
    }
    return true;
}

bool TGPSCoordinator::HoldsNewPlace(const SEpochMark &mark, double latitude, double longitude, double reach,
                                    double distance)
{
    const double north = (latitude - m_PlaceLatitude) * MetresPerDegree;
    const double east = EastOf(longitude, m_PlaceLongitude) * MetresPerDegree * m_TrackCosine;
    const bool keeps = m_PlaceSince >= 0 && std::sqrt(north * north + east * east) <= reach + mark.error + m_PlaceError;
    if (!keeps) {
        m_PlaceSince = m_LastBlockTime;
        m_PlaceDistance = distance;
    }
    m_PlaceLatitude = latitude;
    m_PlaceLongitude = longitude;
    m_PlaceError = mark.error;
    m_PlaceArrival = m_LastBlockTime;
    return m_LastBlockTime - m_PlaceSince >= JumpHoldTime;
}

void TGPSCoordinator::TakeJump()
{
    m_JumpStart = m_JumpArrival = -1;
    m_PlaceSince = -1;
    const double metres = m_PlaceDistance;
    if (IsLogEnabled(GPSStateLog))
        Log(GPSStateLog, QStringLiteral("GPS position jumped %1 m").arg(std::llround(metres)),
            QStringLiteral("TGPSCoordinator::ProcessGPSData"));
    // An alarm switched off tells no one, and no one could acknowledge it.
    if (Controller() == nullptr || !m_JumpAlarm->GetEnabled())
        return;
    TGPSInfoProxy().SetPositionJump(metres);
    m_JumpAlarm->SetDistance(metres);
    // Raised again, it shows the new distance.
    Controller()->DeactivateAlarm(m_JumpAlarm);
    Controller()->ActivateAlarm(m_JumpAlarm);
}

bool TGPSCoordinator::IsPlayedAgain(const SEpochMark &mark, double latitude, double longitude, bool moving,
                                    bool jumped) const
{
    // Standing, the last epoch's position comes again with a time of its own; an older one
    // with its own time is played again, and after a jump one from a second ago and more
    // with any time. A vehicle reversing on its own track may come to a position it had,
    // but not with that position's time.
    const size_t count = std::min<size_t>(m_PlayedCount, m_Played.size());
    for (size_t k = moving ? 1 : 2; k <= count; ++k) {
        const SPlayedEpoch &epoch = m_Played[(m_PlayedCount - k) % m_Played.size()];
        if (epoch.latitude == latitude && epoch.longitude == longitude
            && (epoch.time == mark.time || (jumped && m_LastBlockTime - epoch.arrival >= PlayedAgainAge)))
            return true;
    }
    return false;
}

// A vehicle's positions move on along its way, by about as much from one cycle to the
// next; two receivers' alternate, the step between them changing by twice their distance
// one way and back. A single jump changes it once each way, a stray position twice.
bool TGPSCoordinator::IsAlternating(const SEpochMark &mark, double latitude, double longitude)
{
    const qint64 now = m_LastBlockTime;
    const bool follows = m_RawArrival >= 0 && now - m_RawArrival <= MaxCycleTime;
    // Another constellation's GGA of the same cycle is no further position of the receiver.
    if (follows && mark.time == m_RawTime && mark.talker != m_RawTalker)
        return false;
    bool alternation = false;
    if (follows) {
        const double north = (latitude - m_RawLatitude) * MetresPerDegree;
        const double east = EastOf(longitude, m_RawLongitude) * MetresPerDegree * m_TrackCosine;
        if (m_RawStepHeld) {
            const double changeNorth = north - m_RawStepNorth;
            const double changeEast = east - m_RawStepEast;
            const bool large = changeNorth * changeNorth + changeEast * changeEast > AlternationStep * AlternationStep;
            // Back by the same vector it changed by: the other receiver's offset, not noise,
            // which changes the step by as much but in any direction.
            const double backNorth = changeNorth + m_RawChangeNorth;
            const double backEast = changeEast + m_RawChangeEast;
            // A position sent again with a time of its own holds a step: no other place.
            const bool held = north * north + east * east < HeldStep * HeldStep
                || m_RawStepNorth * m_RawStepNorth + m_RawStepEast * m_RawStepEast < HeldStep * HeldStep;
            alternation = large && m_RawChangeLarge && !held
                && backNorth * backNorth + backEast * backEast
                    < RecurrenceTolerance * RecurrenceTolerance
                        * (changeNorth * changeNorth + changeEast * changeEast);
            m_RawChangeNorth = changeNorth;
            m_RawChangeEast = changeEast;
            m_RawChangeLarge = large;
        }
        const bool recurring = IsRecurringSpike(north, east);
        m_Steps[2] = m_Steps[1];
        m_Steps[1] = {m_RawStepNorth, m_RawStepEast};
        m_StepsHeld = m_RawStepHeld ? std::min(m_StepsHeld + 1, 3) : 1;
        m_RawStepNorth = north;
        m_RawStepEast = east;
        m_RawStepHeld = true;
        if (recurring) {
            m_RawLatitude = latitude;
            m_RawLongitude = longitude;
            m_RawTime = mark.time;
            m_RawTalker = mark.talker;
            m_RawArrival = now;
            m_SteadySteps = 0;
            return true;
        }
    } else {
        m_RawStepHeld = false;
        m_RawChangeLarge = false;
        m_Alternations = 0;
        m_StepsHeld = 0;
    }
    m_Alternations = ((m_Alternations << 1) | (alternation ? 1u : 0u)) & ((1u << AlternationWindow) - 1u);
    m_SteadySteps = alternation ? 0 : m_SteadySteps + 1;
    m_RawLatitude = latitude;
    m_RawLongitude = longitude;
    m_RawTime = mark.time;
    m_RawTalker = mark.talker;
    m_RawArrival = now;
    // Two receivers alternate step after step; noise may turn a step back now and then.
    int alternations = 0;
    for (quint32 bits = m_Alternations; (bits & 1u) != 0; bits >>= 1)
        ++alternations;
    return alternations >= AlternationsOfTwins;
}

// A second receiver sending less often than the first shows as a position off the track
// by one offset, the track going on straight after it as before; the same offset again
// within a few seconds is that receiver again. Noise puts a position off the track too,
// but seldom with the steps around it regular, and then by another offset each time.
bool TGPSCoordinator::IsRecurringSpike(double north, double east)
{
    // The steps: this one, the last (to the position in question), the two before.
    if (!m_RawStepHeld || m_StepsHeld < 3)
        return false;
    const double offsetNorth = (m_RawStepNorth - north) / 2.0;
    const double offsetEast = (m_RawStepEast - east) / 2.0;
    const double offset = std::sqrt(offsetNorth * offsetNorth + offsetEast * offsetEast);
    if (offset <= AlternationStep / 2.0)
        return false;
    const double tolerance = RecurrenceTolerance * offset;
    const auto near = [tolerance](double n, double e) { return n * n + e * e < tolerance * tolerance; };
    // Across the position the track moved on by one of its steps before it (the position
    // came between two cycles) or by two (it came as a cycle of its own), and steadily.
    const double acrossNorth = m_RawStepNorth + north;
    const double acrossEast = m_RawStepEast + east;
    const auto [stepNorth, stepEast] = m_Steps[1];
    const bool spike = (near(acrossNorth - stepNorth, acrossEast - stepEast)
                        || near(acrossNorth - 2.0 * stepNorth, acrossEast - 2.0 * stepEast))
        && near(stepNorth - m_Steps[2].first, stepEast - m_Steps[2].second);
    if (!spike)
        return false;
    const bool recurring = m_SpikeArrival >= 0 && m_LastBlockTime - m_SpikeArrival <= MaxCycleTime
        && near(offsetNorth - m_SpikeNorth, offsetEast - m_SpikeEast);
    m_SpikeNorth = offsetNorth;
    m_SpikeEast = offsetEast;
    m_SpikeArrival = m_LastBlockTime;
    return recurring;
}

namespace {

QString FaultText(TGPSCoordinator::EPositionFault fault)
{
    using EFault = TGPSCoordinator::EPositionFault;
    return fault == EFault::Twins ? QStringLiteral("positions alternate between two places")
        : fault == EFault::Replay ? QStringLiteral("the receiver plays old positions again")
                                  : QStringLiteral("further than the vehicle can have driven");
}

} // namespace

void TGPSCoordinator::NoteFault(EPositionFault fault)
{
    if (fault == m_Fault)
        return;
    m_Fault = fault;
    if (IsLogEnabled(GPSStateLog))
        Log(GPSStateLog, QStringLiteral("GPS position refused: %1").arg(FaultText(fault)),
            QStringLiteral("TGPSCoordinator::ProcessGPSData"));
}

int TGPSCoordinator::HeldEpochLimit() const
{
    const int seen = std::max(m_HeldRuns[0], m_HeldRuns[1]);
    return seen > 0 ? seen : MaxHeldEpochs;
}

void TGPSCoordinator::NoteTimeRun(const SEpochMark &mark)
{
    if (mark.time == m_RunMark.time) {
        // Another GGA of the same cycle (one per constellation) is no further cycle.
        if (m_Bursts != m_RunBurst || mark.latitude != m_RunMark.latitude || mark.longitude != m_RunMark.longitude)
            ++m_RunCycles;
        m_RunMark = mark;
        m_RunBurst = m_Bursts;
        return;
    }
    const qint64 ahead = m_RunMark.time >= 0 ? AheadOf(mark.time, m_RunMark.time) : 0;
    const bool movedOn = ahead > 0 && ahead <= MaxClockAdvance;
    // A run longer than the fastest receiver gives is a clock that froze.
    if (movedOn && m_RunWhole && m_RunMark.time % 1000 == 0 && m_RunCycles <= MaxHeldEpochs)
        m_HeldRuns = {{m_RunCycles, m_HeldRuns[0]}};
    m_RunWhole = movedOn;
    m_RunCycles = 1;
    m_RunMark = mark;
    m_RunBurst = m_Bursts;
}

void TGPSCoordinator::NoteEpochTime(const SEpochMark &mark)
{
    if (m_LastEpochTime >= 0 && mark.time == m_LastEpochTime) {
        ++m_HeldEpochs;
    } else {
        m_LastAdvance = m_LastEpochTime >= 0 ? std::min(AheadOf(mark.time, m_LastEpochTime), MaxClockAdvance) : 0;
        m_HeldEpochs = 1;
    }
    m_LastEpochArrival = m_LastBlockTime;
    m_LastEpochTime = mark.time;
    m_LastEpochBurst = m_CycleBurst;
    m_LostAtTime = -1;
    m_Fault = EPositionFault::None;
    m_JumpArrival = -1;

    const double latitude = NMEADegrees(mark.latitude);
    const double longitude = NMEADegrees(mark.longitude);
    // The scale of a degree east changes by a part in a million over a hundred metres north.
    if (m_ReachedTime < 0 || std::fabs(latitude - m_CosineLatitude) > CosineLatitudeStep) {
        m_TrackCosine = std::cos(latitude * M_PI / 180.0);
        m_CosineLatitude = latitude;
    }
    m_Played[m_PlayedCount++ % m_Played.size()] = {mark.time, latitude, longitude, m_LastBlockTime};
    m_ReachedTime = mark.time;
    m_TrackError = mark.error;
    m_TrackLatitude = latitude;
    m_TrackLongitude = longitude;
    m_TrackArrival = m_LastBlockTime;
    // The way the vehicle drives, and how fast, from where it last moved on from.
    const double north = (latitude - m_WayFromLatitude) * MetresPerDegree;
    const double east = EastOf(longitude, m_WayFromLongitude) * MetresPerDegree * m_TrackCosine;
    const double moved = std::sqrt(north * north + east * east);
    const qint64 since = m_LastBlockTime - m_WayFromArrival;
    if (m_WayFromArrival >= 0 && since <= WayTime && moved < WayDistance)
        return;
    if (m_WayFromArrival >= 0 && since <= WayTime) {
        m_WayNorth = north / moved;
        m_WayEast = east / moved;
        m_WayArrival = m_LastBlockTime;
        m_TrackSpeed = std::min(moved / (double(std::max<qint64>(since, 1)) / 1000.0), TopSpeed);
    } else {
        m_TrackSpeed = 0.0;
    }
    m_WayFromLatitude = latitude;
    m_WayFromLongitude = longitude;
    m_WayFromArrival = m_LastBlockTime;
}

bool TGPSCoordinator::IsSatelliteFixRefused(const TGGAData &gga, qint64 time, qint32 satellites) const
{
    if (gga.FixQuality < 1 || gga.FixQuality > MaxSatelliteFixQuality || !gga.HasSatellitesUsed)
        return false;
    // No position is solved from fewer than three satellites, of all the constellations
    // the cycle's GGAs name.
    if (satellites > 0)
        return satellites < MinFixSatellites;
    // A fix that names no satellite used is a receiver holding its last position, unless
    // the cycle's own status sentences say it has a fix and only left the count out: an
    // RMC of this GGA's time before it, or one sent after the previous GGA, and a GSA of
    // a 2D or 3D fix.
    const bool rmcOfCycle = m_CycleRMCFixTime >= 0 && (m_CycleRMCFixTime == time || m_CycleRMCFixTime == m_LastPositionTime);
    return !(rmcOfCycle && m_CycleGSAFix);
}

void TGPSCoordinator::NoteBlockArrival()
{
    const qint64 now = m_Clock();
    if (m_LastBlockTime < 0 || now - m_LastBlockTime >= CyclePause) {
        ++m_Bursts;
        // Only a burst of one GGA and one VTG, both usable, shows the order: a backlog of
        // several cycles read at once, a burst that lost one of the two, or a cycle without
        // a fix (whose receiver may send its sentences in another order) does not. Nor
        // does a burst whose course a timed sentence placed.
        if (m_BurstPositions == 1 && m_BurstCourses == 1 && !m_BurstUnusable && !m_BurstTimed)
            VoteOrder(m_BurstLeader == ECycleSentence::Course);
        // A course taken for the next cycle's by the order shown so far that ended its burst
        // straight after the burst's GGA is that GGA's: the receiver now sends its VTG
        // last, a timed sentence before it or none. Its cycle completes now, and the new
        // order holds from the next cycle on.
        if (m_Unpaired == ECycleSentence::Course && m_UnpairedLeads && m_UnpairedCycleTime < 0
            && m_CourseAfterPosition && m_BurstLeader == ECycleSentence::Position && m_BurstCourses == 1
            && m_LastBlockTime >= 0 && now - m_LastBlockTime <= MaxCycleTime) {
            m_Unpaired = ECycleSentence::None;
            m_CourseAfterPosition = false;
            m_OrderEvidence = std::min(m_OrderEvidence, -1);
            m_EpochReady = true;
            FinishStep();
        }
        m_BurstPositions = 0;
        m_BurstCourses = 0;
        m_BurstLeader = ECycleSentence::None;
        m_BurstUnusable = false;
        m_BurstTimed = false;
    }
    m_LastBlockTime = now;
}

void TGPSCoordinator::VoteOrder(bool courseLeads)
{
    m_OrderEvidence = std::clamp(m_OrderEvidence + (courseLeads ? 1 : -1), -MaxOrderEvidence, MaxOrderEvidence);
}

bool TGPSCoordinator::CourseLeads() const
{
    // Until the receiver shows otherwise the GGA is taken to lead, the more common order.
    return m_OrderEvidence > 0;
}

void TGPSCoordinator::NoteCycleTime(double time)
{
    // An empty time field tells nothing.
    if (time <= 0.0)
        return;
    const qint64 milliseconds = MillisecondsOfDay(time);
    if (milliseconds == m_LastPositionTime) {
        NoteSameCycle();
        return;
    }
    // A cycle after the last GGA's has begun. A course paired with that GGA came before
    // it: the receiver sends its VTG after its GGA.
    m_NextCycleTime = milliseconds;
    if (std::exchange(m_TrailingCourseUnconfirmed, false))
        VoteOrder(false);
}

void TGPSCoordinator::NoteSameCycle()
{
    // The last GGA's cycle goes on: a course since that GGA is its own, the receiver sends
    // its VTG after its GGA.
    if (std::exchange(m_TrailingCourseUnconfirmed, false)) {
        VoteOrder(false);
    } else if (m_Unpaired == ECycleSentence::Course && m_UnpairedLeads && m_UnpairedCycleTime < 0
               && std::exchange(m_CourseAfterPosition, false) && IsPartnerRecent()) {
        // Taken for the next cycle's by the order shown so far, it completes this one.
        m_Unpaired = ECycleSentence::None;
        m_EpochReady = true;
        m_BurstTimed = true;
        VoteOrder(false);
    }
}

void TGPSCoordinator::TakeCycleSentence(ECycleSentence kind)
{
    // A block that holds more than one cycle (the receiver ran ahead of the reading)
    // gives each of its epochs its own step.
    if (m_EpochReady)
        FinishStep();
    if (m_BurstLeader == ECycleSentence::None)
        m_BurstLeader = kind;
    ++(kind == ECycleSentence::Position ? m_BurstPositions : m_BurstCourses);
}

// The two sentences of one cycle come one straight after the other, in the receiver's
// order; any other GGA or VTG between them, taken or refused, ends the wait. A position
// or a course left without its partner (a stray sentence at the start, a sentence lost
// on the line) completes no epoch.
//
// Which of the two leads is told, for each VTG, by a timed sentence (RMC, GLL, GNS,
// ZDA) of a later cycle than the last GGA's between that GGA and the VTG: the VTG then
// belongs to the cycle whose GGA is still to come, with that time. A timed sentence of
// the last GGA's own cycle after the VTG tells that the VTG is that GGA's. Without
// either, the order the receiver has shown so far decides: the pauses between its
// bursts, and the cycles that timed sentences placed.
void TGPSCoordinator::PairPosition(bool accepted, qint64 time)
{
    m_LastPositionTime = time;
    m_NextCycleTime = -1;
    m_TrailingCourseUnconfirmed = false;
    m_CourseAfterPosition = false;
    m_BurstUnusable |= !accepted;
    const bool courseWaiting = m_Unpaired == ECycleSentence::Course && m_UnpairedLeads && IsPartnerRecent()
        && (m_UnpairedCycleTime < 0 || m_UnpairedCycleTime == time);
    if (!accepted) {
        m_Unpaired = ECycleSentence::None;
    } else if (courseWaiting) {
        m_Unpaired = ECycleSentence::None;
        m_EpochReady = true;
        if (m_UnpairedCycleTime >= 0)
            VoteOrder(true);
    } else {
        Wait(ECycleSentence::Position, false, -1);
    }
}

void TGPSCoordinator::PairCourse(bool withCourse)
{
    m_BurstUnusable |= !withCourse;
    const bool timed = m_NextCycleTime >= 0;
    m_BurstTimed |= timed;
    const bool leads = timed || CourseLeads();
    const bool positionWaiting = m_Unpaired == ECycleSentence::Position && IsPartnerRecent();
    m_CourseAfterPosition = withCourse && leads && !timed && positionWaiting;
    if (!withCourse) {
        m_Unpaired = ECycleSentence::None;
    } else if (!leads && positionWaiting) {
        m_Unpaired = ECycleSentence::None;
        m_EpochReady = true;
        m_TrailingCourseUnconfirmed = true;
    } else {
        Wait(ECycleSentence::Course, leads, timed ? m_NextCycleTime : -1);
    }
}

bool TGPSCoordinator::IsPartnerRecent() const
{
    // A partner older than the slowest cycle is from before a silence of the receiver.
    return m_LastBlockTime - m_UnpairedTime <= MaxCycleTime;
}

void TGPSCoordinator::Wait(ECycleSentence kind, bool leads, qint64 cycleTime)
{
    m_Unpaired = kind;
    m_UnpairedLeads = leads;
    m_UnpairedCycleTime = cycleTime;
    m_UnpairedTime = m_LastBlockTime;
}

void TGPSCoordinator::FinishStep()
{
    PublishGPSInfo(m_CourseTaken);
    if (!m_GPSLost && m_GPSData.FixQuality == 0)
        HandleLostGPS();
    const bool epochReady = m_EpochReady;
    m_EpochReady = false;
    m_DataTaken = false;
    m_CourseTaken = false;
    if (epochReady)
        CompleteEpoch();
}

void TGPSCoordinator::CompleteEpoch()
{
    if (m_GPSData.FixQuality != 0) {
        NoteEpochTime(m_CycleMark);
        TGPSInfoProxy().CheckHeadingAfterFix();
        m_LostGPSTimer->stop();
        m_TimeoutCount = 0;
        m_LostGPSTimer->start(LostGPSInterval);
        if (m_GPSLost) {
            if (IsLogEnabled(GPSStateLog))
                Log(GPSStateLog, QStringLiteral("GPS Aquired"), QStringLiteral("TGPSCoordinator::ProcessGPSData"));
            m_GPSLost = false;
            TGPSInfoProxy().SetGPSLost(false);
        }
    }

    if (m_WarmUpCount < WarmUpEpochs) {
        ++m_WarmUpCount;
        return;
    }
    if (!m_ReferenceHeld) {
        m_ReferenceData.Latitude = m_GPSData.Latitude;
        m_ReferenceData.Longitude = m_GPSData.Longitude;
        m_ReferenceData.Height = m_GPSData.Height;
        m_ReferenceData.Northing = m_UTMPosition.Northing;
        m_ReferenceData.Easting = m_UTMPosition.Easting;
        m_ReferenceData.Zone = m_UTMPosition.Zone;
        OnReferenceData();
        emit GPSReferencePointAcquiredSignal();
    }
    PublishEpoch();
}

void TGPSCoordinator::UpdateGGA(const TGGAData &gga, qint32 satellites)
{
    const double latitude = NMEADegrees(gga.Latitude);
    const double longitude = NMEADegrees(gga.Longitude);
    const double height = gga.Altitude + gga.GeoidSeparation;

    // Across midnight the day starts again; the receiver sends no date with the time.
    const qint64 time = MillisecondsOfDay(gga.Time);
    if (m_PreviousGGATime >= 0 && time != m_PreviousGGATime)
        m_GPSData.GGAInterval = qint32(((time - m_PreviousGGATime) % MillisecondsPerDay + MillisecondsPerDay)
                                       % MillisecondsPerDay);

    const TGeographicPoint position(latitude, longitude, height);
    if (m_ReferenceHeld) {
        const TGeographicPoint reference(m_ReferenceData.Latitude, m_ReferenceData.Longitude, m_ReferenceData.Height);
        const TWorldPoint local = GeoToLocal(position, reference);
        // y grows to the south: a north drift moves the position north.
        m_UTMPosition.LocalY = local.y - m_DriftNorthOffset;
        m_UTMPosition.LocalX = local.x + m_DriftEastOffset;
    }
    int zone = 0;
    position.ToUTM(m_UTMPosition.Easting, m_UTMPosition.Northing, zone);
    m_UTMPosition.Zone = zone;
    ++m_UTMPosition.UpdateCount;

    m_GPSData.Latitude = latitude;
    m_GPSData.Longitude = longitude;
    m_GPSData.Height = height;
    m_GPSData.Altitude = gga.Altitude;
    m_GPSData.GGATime = gga.Time;

    UpdateAccuracy(float(gga.HDOP));
    m_SatelliteSummary.HDOP = float(gga.HDOP);
    m_SatelliteSummary.CorrectionAge = ToInt(gga.DifferentialAge);
    if (satellites != m_SatelliteSummary.SatellitesUsed) {
        if (IsLogEnabled(SatelliteCountLog))
            Log(SatelliteCountLog, QString::number(satellites), QStringLiteral("Number Of Satellites Tracked changed"));
        m_SatelliteSummary.SatellitesUsed = quint8(std::min<qint32>(satellites, std::numeric_limits<quint8>::max()));
    }

    m_PreviousGGATime = time;
    ++m_ReferenceData.GGACount;
}

void TGPSCoordinator::UpdateAccuracy(float hdop)
{
    if (m_GPSLost || m_GPSData.FixQuality == 0)
        m_GPSData.Accuracy = 0;
    else if (hdop < 1.0f)
        m_GPSData.Accuracy = 100;
    else if (hdop < 4.0f)
        m_GPSData.Accuracy = quint8(100 - int(hdop * hdop / 16.0f * 100.0f));
    else
        m_GPSData.Accuracy = 1;
}

bool TGPSCoordinator::UpdateVTG(const TVTGData &vtg)
{
    if (vtg.Mode == 'N' || !(vtg.HasSpeedKph || vtg.HasSpeedKnots))
        return false;
    const double kph = vtg.HasSpeedKph ? vtg.SpeedKph : vtg.SpeedKnots * KilometresPerHourPerKnot;
    m_GPSData.Speed = float(kph / 3.6);
    // Standing still, a receiver may leave the track empty: the heading stays.
    if (vtg.HasTrueTrack)
        m_GPSData.Heading = float(vtg.TrueTrack * M_PI / 180.0);
    if (IsLogEnabled(TraceLog))
        Log(TraceLog,
            QStringLiteral("UpdateVTG: h=%1 v=%2")
                .arg(RadiansToDegrees(m_GPSData.Heading))
                .arg(TUnits::ConvertMetersPerSecondToKilometersPerHour(m_GPSData.Speed)),
            QString());
    ++m_ReferenceData.VTGCount;
    TGPSInfoProxy().MarkVTGReceived();
    return true;
}

void TGPSCoordinator::UpdateGSA(const TGSAData &gsa)
{
    m_SatelliteSummary.PDOP = float(gsa.PDOP);
    m_SatelliteSummary.VDOP = float(gsa.VDOP);
    ++m_ReferenceData.GSACount;
}

namespace {

SSatelliteEntry TableEntry(const TGSVSatellite &satellite)
{
    return {satellite.PRN, satellite.SNR, satellite.Elevation, satellite.Azimuth};
}

// A count as sent, limited to what the table can hold.
int EntriesFor(qint32 count)
{
    return std::clamp(count, 0, SSatelliteTable::MaxEntries);
}

} // namespace

void TGPSCoordinator::UpdateGPSSatellites(const TGSVData &satellites)
{
    m_SatelliteTable.GPSCount = satellites.SatellitesInView;
    const int count = EntriesFor(satellites.SatellitesInView);
    for (int i = 0; i < count; ++i)
        m_SatelliteTable.Entries[size_t(i)] = TableEntry(satellites.Satellites[i]);
}

void TGPSCoordinator::AppendGlonassSatellites(const TGSVData &satellites)
{
    m_SatelliteTable.GlonassCount = satellites.SatellitesInView;
    const int first = EntriesFor(m_SatelliteTable.GPSCount);
    const int end = EntriesFor(first + EntriesFor(satellites.SatellitesInView));
    for (int i = first; i < end; ++i)
        m_SatelliteTable.Entries[size_t(i)] = TableEntry(satellites.Satellites[i - first]);
    std::fill(m_SatelliteTable.Entries.begin() + end, m_SatelliteTable.Entries.end(), SSatelliteEntry());
}

void TGPSCoordinator::UpdateDateTime(const TZDAData &zda)
{
    const int whole = ToInt(zda.Time);
    if (m_SatelliteSummary.ClockSet || whole == 0 || zda.Year < FirstTrustedYear || zda.Month == 0)
        return;
    const QTime time(whole / 10000, whole / 100 % 100, whole % 100, ToInt((zda.Time - whole) * 1000.0));
    const QDate date(zda.Year, zda.Month, zda.Day);
    // A garbled date must not use up the one setting of the clock.
    if (!time.isValid() || !date.isValid())
        return;
    TRegionSettingsProxy::SetUTCTimeAndDate(time, date, true);
    m_SatelliteSummary.ClockSet = true;
}

void TGPSCoordinator::PublishGPSInfo(bool carriedVTG)
{
    TGpsControllerServices *controller = Controller();
    bool status[12] = {};
    m_GPSData.MovingOverride =
        controller != nullptr && controller->GetSteeringEngageConditions(status) && status[MovingOverrideFlag];

    TGPSInfoProxy gpsInfo;
    gpsInfo.SetUTMPosition(m_UTMPosition);
    gpsInfo.SetGPSDataEx(m_GPSData, carriedVTG);
    m_GPSData.Reversing = gpsInfo.GetGPSDataEx().Reversing;

    TSatelliteInfoProxy satelliteInfo;
    satelliteInfo.SetSatelliteSummary(m_SatelliteSummary);
    satelliteInfo.SetSatelliteTable(m_SatelliteTable);

    const bool moving = gpsInfo.IsMovingWithValidHeading();
    const float speed = gpsInfo.GetSpeed();
    if (controller != nullptr)
        controller->OnGPSSpeed(speed, moving);

    if (m_FallbackAlarm->GetEnabled() && controller != nullptr && controller->GpsReceiver() != nullptr) {
        const bool fallback = controller->GpsReceiver()->IsFallbackActive();
        if (fallback != m_FallbackReported) {
            if (fallback)
                controller->ActivateAlarm(m_FallbackAlarm);
            else
                controller->DeactivateAlarm(m_FallbackAlarm);
        }
        m_FallbackReported = fallback;
    }

    if (carriedVTG)
        emit OnGPSSpeedHeading(speed, gpsInfo.GetHeading());
}

void TGPSCoordinator::OnReferenceData()
{
    if (IsLogEnabled(ReferenceLog))
        Log(ReferenceLog,
            QStringLiteral("1st GPS Position: Eastings:%1 Northings:%2 Zone:%3 Latitude:%4 Longitude:%5")
                .arg(m_ReferenceData.Easting, 0, 'f', 3)
                .arg(m_ReferenceData.Northing, 0, 'f', 3)
                .arg(m_ReferenceData.Zone)
                .arg(m_ReferenceData.Latitude, 0, 'f', 8)
                .arg(m_ReferenceData.Longitude, 0, 'f', 8),
            QStringLiteral("TGPSCoordinator::OnReferenceData"));
    SetReferencePoint();
}

void TGPSCoordinator::SetReferencePoint()
{
    TGPSInfoProxy().SetReferenceData(m_ReferenceData);
    PostToAll(m_ReferenceQueues, ReferenceMessage, TQueue::WaitForever);
    m_ReferenceHeld = true;
}

void TGPSCoordinator::PublishEpoch()
{
    if (m_GPSData.FixQuality != 0)
        UpdatePosition();
    PostToAll(m_EpochQueues, EpochMessage, TQueue::NoWait);
    emit OnGPSData();
}

void TGPSCoordinator::UpdatePosition()
{
    TGPSInfoProxy gpsInfo;
    const TGPSDataEx epoch = gpsInfo.GetGPSDataEx();
    TWorldPoint headingVector = gpsInfo.GetHeadingVector();
    const TGPSUTMPosition position = gpsInfo.GetUTMPosition();
    const float heading = gpsInfo.GetHeading();

    if (Controller() != nullptr)
        Controller()->UpdateVehiclePosition(TWorldPoint(position.LocalX, position.LocalY), headingVector);
    if (IsLogEnabled(TraceLog))
        Log(TraceLog,
            QStringLiteral("TGPSCoordinator::UpdatePosition: h=%1 r=%2")
                .arg(RadiansToDegrees(heading))
                .arg(epoch.Reversing ? 1 : 0),
            QString());

    bool reversing = epoch.Reversing;
    if (Controller() != nullptr && Controller()->IsReverseStationReady(heading)) {
        // The driver sits facing backwards: the vehicle points the other way.
        headingVector = -headingVector;
        reversing = true;
    }
    const bool reversingPassedOn = reversing || m_PreviousReversing;
    m_PreviousReversing = epoch.Reversing;

    bool headingReliable = false;
    const bool filter = gpsInfo.IsMovingWithValidHeading(true, &headingReliable) && headingReliable;
    if (Controller() != nullptr)
        Controller()->UpdateImplementPosition(headingVector, reversingPassedOn, filter);
}

void TGPSCoordinator::HandleLostGPS()
{
    // Why, for the operator: the positions refused, a receiver without a fix, or none.
    const QString cause = m_Fault != EPositionFault::None
        ? tr("The GPS positions were refused: %1.").arg(FaultText(m_Fault))
        : m_GPSData.FixQuality == 0 ? tr("The receiver reports no fix.")
                                    : tr("No GPS position came for %1 ms.").arg(3 * LostGPSInterval);
    TGPSInfoProxy().SetLossCause(cause);
    m_LostGPSTimer->stop();
    m_GPSData.Accuracy = 0;
    m_GPSData.FixQuality = 0;
    m_GPSData.GGAInterval = 0;
    m_SatelliteTable.GPSCount = 0;
    m_SatelliteTable.GlonassCount = 0;
    m_GPSLost = true;
    // The receiver's clock is judged afresh by the epochs that end the loss; only the time
    // it stood at is no fix again.
    if (m_LastEpochTime >= 0)
        m_LostAtTime = m_LastEpochTime;
    m_LastEpochTime = -1;
    m_HeldEpochs = 0;
    m_StepEpochs = 0;
    TGPSInfoProxy().SetGPSLost(true);
    emit GPSLost();
    if (IsLogEnabled(GPSStateLog))
        Log(GPSStateLog, QStringLiteral("Lost GPS. Timeout!!!!!!"), QStringLiteral("TGPSCoordinator::HandleLostGPS"));
    PublishGPSInfo(false);
    PublishEpoch();
    TGPSInfoProxy().SetSpeed(0.0f);
}
