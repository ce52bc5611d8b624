/*
 * Mirrors job, GPS, unit, language and rate-map state from the console's shared objects and emits
 * a signal when a reading differs from the stored copy. Control starts in Initialise, which takes
 * first readings, connects the handlers and then starts a timer; timer ticks poll the parameters
 * and the job, while GPS and USB events call their own handlers. A typical handler reads its
 * source, stores through Update and emits related values together in one signal. Job figures are
 * read under the lock of JobInfoPtr. Fuel also flows the other way: SetFuelConsumption emits a
 * signal whose handler writes the value into the job.
 */
#include "TRemoteDataManager.h"

#include "ConsoleParams.h"

#include "TConfigManager.h"
#include "TConsoleEvents.h"
#include "TDeviceControllerServices.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TRegionSettings.h"
#include "TRegionSettingsProxy.h"
#include "TSatelliteInfoProxy.h"
#include "TSectionAndRateControlEngine.h"
#include "TSystemSettingsProxy.h"

#include <QCoreApplication>
#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>

namespace {

// Polled values have no change signal connected here, so a change to one of them can go unreported
// for up to about this long.
constexpr int RefreshIntervalMs = 500;

constexpr int ImplementWidthParam = 12;
constexpr int FuelAreaCounterParam = 6585;
constexpr int JobNameParam = 12700;
constexpr int ClientParam = 12713;
constexpr int FarmParam = 12714;
constexpr int FieldParam = 12715;
constexpr int GuidanceModeParam = 12730;
constexpr int SystemOffsetParam = 12740;
constexpr int MetricParam = 12742;
constexpr int ImperialUSParam = 12743;
constexpr int LatLongDMSParam = 12744;
constexpr int PressureUnitsParam = 12746;
constexpr int AreaUnitsParam = 12755;
constexpr int ShortDistanceUnitsParam = 12756;
constexpr int DryVolumeUnitsParam = 12758;
constexpr int DryDensityUnitsParam = 12759;
constexpr int LiquidUnitsParam = 12761;
constexpr int LanguageParam = 12823;

// Value of GuidanceModeParam in which OnGPSChanged numbers the swath from the locked traffic line
// instead of the guidance swath number.
constexpr int ControlledTrafficGuidanceMode = 5;
// Swath number that stands for no swath; OnGPSChanged then marks the swath invalid.
constexpr int NoSwathNumber = 999;
// Offset that OnGPSChanged both tests against and subtracts, so the two uses must stay the same
// value.
constexpr double SouthernFalseNorthing = 10000000.0;
constexpr double CrossTrackDeadBand = 0.005;

// NaN on either side counts as a change, so a reading that stays NaN is reported again on each
// pass. Otherwise the comparison is exact, with no tolerance: 1.0 against 1.0000001 is a change.
bool Changed(double stored, double value)
{
    return stored != value || std::isnan(stored) || std::isnan(value);
}

// Stores value and reports whether it differed, by the rule for its type.
template <typename T>
bool Update(T &stored, const T &value)
{
    // Floating-point types go through Changed for its NaN rule, and other types need only
    // operator==. Both arguments must deduce to the same T, which is why callers cast, for example
    // float readings to double.
    bool changed;
    if constexpr (std::is_floating_point_v<T>)
        changed = Changed(stored, value);
    else
        changed = !(stored == value);
    stored = value;
    return changed;
}

// Published dry-volume codes of the stored settings 0 to 9.
constexpr std::array<int, 10> DryVolumeCodes {0, 1, 2, 6, 7, 3, 4, 5, 8, 9};

// Maps a stored setting to its published code by table position: stored 3 gives 6 and stored 5
// gives 3. A setting outside 0 to 9 falls back to 2 for metric or 5 otherwise, and those are
// already published codes, not table positions.
int DryVolumeCode(int stored, bool metric)
{
    if (stored >= 0 && stored < int(DryVolumeCodes.size()))
        return DryVolumeCodes[stored];
    return metric ? 2 : 5;
}

// Passes a setting from 0 to highest through unchanged and replaces anything else by the default
// of the unit system. With highest 7 and defaults 0 and 4, stored 6 stays 6, while stored 9 gives
// 0 in metric and 4 otherwise.
int StoredOrDefault(int stored, int highest, int metricDefault, int otherDefault, bool metric)
{
    if (stored >= 0 && stored <= highest)
        return stored;
    return metric ? metricDefault : otherDefault;
}

double CrossTrackValue(double guidanceError)
{
    // The published value has the opposite sign to the guidance error, so an error of 1.5 is
    // published as -1.5.
    double value = -guidanceError;
    if (value > -1 && value < 1) {
        if (value <= -CrossTrackDeadBand)
            value += CrossTrackDeadBand;
        else if (value >= CrossTrackDeadBand)
            value -= CrossTrackDeadBand;
    }
    return value;
}

} // namespace

TRemoteDataManager::TRemoteDataManager() = default;

// Meant to run once: the connections are not made unique, so a second call would make each handler
// run twice per signal.
void TRemoteDataManager::Initialise()
{
    // Must come before the first readings, because IsJobReportable refuses while this is false and
    // the boundary and job status handlers would return without reporting.
    m_Initialised = true;
    // Stored without a signal, so OnUSBPresent reports only departures from this starting state.
    m_USBStoragePresent = TSystemSettingsProxy().IsExternalDrivePresent();
    // Goes out before the first readings, so a slot that connects to the other signals here still
    // receives the values emitted below.
    emit RemoteDataReady();

    OnBoundaryChanged();
    OnJobStatusChanged();
    OnJobSettingsChanged();
    OnGPSChanged();
    OnGPSLost();
    OnImplementWidthChanged();
    OnLanguageChanged();
    OnSystemOffsetChanged();

    if (DeviceControllerServices)
        DeviceControllerServices->FollowActiveBoundary(this);
    // The units, master switch and rate-map handlers are connected to the timer but not called
    // above, so their first report comes with the first tick.
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnJobStatusChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnJobSettingsChanged);
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        connect(events, &TConsoleEvents::USBPresent, this, &TRemoteDataManager::OnUSBPresent);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnImplementWidthChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnLanguageChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnUnitsChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnSystemOffsetChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnMasterSwitchChanged);
    connect(&m_RefreshTimer, &QTimer::timeout, this, &TRemoteDataManager::OnVRCMapChanged);
    // Carries a rate set through SetFuelConsumption into the job. Until this connection exists,
    // such a rate changes only the member here.
    connect(this, &TRemoteDataManager::FuelConsumptionChanged, this, &TRemoteDataManager::OnFuelConsumptionChanged);
    TDeviceControllerServices *const controller = DeviceControllerServices;
    // Without a controller or a GPS coordinator the GPS signals and the headland are not followed,
    // but the timer still starts and the polled values are still reported.
    if (TGPSCoordinator *gps = controller ? controller->GetGPSCoordinator() : nullptr) {
        connect(gps, &TGPSCoordinator::OnGPSData, this, &TRemoteDataManager::OnGPSChanged);
        connect(gps, &TGPSCoordinator::GPSLost, this, &TRemoteDataManager::OnGPSLost);
        controller->FollowHeadland(this);
    }
    m_RefreshTimer.start(RefreshIntervalMs);
}

void TRemoteDataManager::SetDateTime(int year, int month, int day, int hours, int minutes, int seconds)
{
    TRegionSettingsProxy::SetUserDate(year, month, day);
    TRegionSettingsProxy::SetUserTime(hours, minutes, seconds);
}

void TRemoteDataManager::SetDate(int year, int month, int day)
{
    TRegionSettingsProxy::SetUserDate(year, month, day);
}

void TRemoteDataManager::SetTime(int hours, int minutes, int seconds)
{
    TRegionSettingsProxy::SetUserTime(hours, minutes, seconds);
}

// The order of the two signals matters: with a direct connection the first one has already written
// the rate into the job when FuelStatusChanged goes out. The next OnJobStatusChanged then reads
// the same rate back and sees no change. Setting the current value again does nothing.
void TRemoteDataManager::SetFuelConsumption(double LitresPerHour)
{
    if (LitresPerHour == m_FuelConsumption)
        return;
    m_FuelConsumption = LitresPerHour;
    emit FuelConsumptionChanged(LitresPerHour);
    emit FuelStatusChanged(m_FuelConsumption, m_FuelTotal, m_FuelPerHour, m_FuelPerHa, m_FuelPerKm);
}

void TRemoteDataManager::OnFuelConsumptionChanged(double LitresPerHour)
{
    // The write lock keeps readers of the job out while the rate is replaced; the reading methods
    // below take the same lock for reading.
    QWriteLocker lock(&JobInfoPtr->GetLock());
    JobInfoPtr->SetFuelConsumption(LitresPerHour);
}

// The reference points into the live array for a valid channel, so its contents change with the
// next OnVRCMapChanged. The getters below copy a field out at once.
const TRemoteDataManager::SVRCChannel &TRemoteDataManager::Channel(int channel) const
{
    // A channel outside the nine reads as one that holds nothing.
    static const SVRCChannel none;
    return channel >= 0 && channel < VRCChannelCount ? m_VRCChannels[channel] : none;
}

// Like the other channel getters, this answers from the copy that OnVRCMapChanged last stored and
// asks neither the job nor the engine.
QString TRemoteDataManager::GetVRCMapType(int channel) const
{
    return Channel(channel).type;
}

QString TRemoteDataManager::GetVRCMapChannelName(int channel) const
{
    return Channel(channel).name;
}

QString TRemoteDataManager::GetVRCMapSource(int channel) const
{
    return Channel(channel).source;
}

QString TRemoteDataManager::GetVRCMapAttribute(int channel) const
{
    return Channel(channel).attribute;
}

QString TRemoteDataManager::GetVRCMapUnits(int channel) const
{
    return Channel(channel).units;
}

double TRemoteDataManager::GetVRCMapSetRate(int channel) const
{
    return Channel(channel).setRate;
}

double TRemoteDataManager::GetVRCMapApplicationRate(int channel) const
{
    return Channel(channel).applicationRate;
}

QDateTime TRemoteDataManager::GetDateTime() const
{
    return QDateTime(TRegionSettingsProxy::GetDate(), TRegionSettingsProxy::GetTime());
}

QDate TRemoteDataManager::GetDate() const
{
    return TRegionSettingsProxy::GetDate();
}

QTime TRemoteDataManager::GetTime() const
{
    return TRegionSettingsProxy::GetTime();
}

// Reads the job itself and not m_FuelConsumption, so it can be newer than the last
// FuelStatusChanged. The other fuel getters do likewise.
double TRemoteDataManager::GetFuelConsumption() const
{
    QReadLocker lock(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetFuelConsumption();
}

double TRemoteDataManager::GetFuelConsumptionTotal() const
{
    QReadLocker lock(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetFuelConsumptionTotal();
}

double TRemoteDataManager::GetFuelConsumptionPerHour() const
{
    QReadLocker lock(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetFuelConsumptionPerHour();
}

double TRemoteDataManager::GetFuelConsumptionPerHa() const
{
    // The configured counter is fetched before the lock is taken, the same order as in
    // OnJobStatusChanged.
    const int counter = ConsoleParam(FuelAreaCounterParam).toInt();
    QReadLocker lock(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetFuelConsumptionPerHa(counter);
}

double TRemoteDataManager::GetFuelConsumptionPerKm() const
{
    QReadLocker lock(&JobInfoPtr->GetLock());
    return JobInfoPtr->GetFuelConsumptionPerKm();
}

// Entering twice in a row emits once, because Update finds the flag already true; OnLeaveHeadland
// mirrors this.
void TRemoteDataManager::OnEnterHeadland()
{
    if (Update(m_InHeadland, true))
        emit ApproachingHeadland(true);
}

void TRemoteDataManager::OnLeaveHeadland()
{
    if (Update(m_InHeadland, false))
        emit ApproachingHeadland(false);
}

// The tests run left to right and stop at the first failure, so before Initialise no parameter is
// read. A job needs a name, and reference data must have been received, before its areas and hours
// are reported.
bool TRemoteDataManager::IsJobReportable() const
{
    return m_Initialised && !ConsoleParam(JobNameParam).toString().isEmpty() && TGPSInfoProxy().IsReferenceDataReceived();
}

void TRemoteDataManager::OnBoundaryChanged()
{
    if (!IsJobReportable())
        return;
    double boundary;
    {
        // The inner block releases the lock before the signal and before OnJobStatusChanged, which
        // takes the same lock itself.
        QReadLocker lock(&JobInfoPtr->GetLock());
        boundary = JobInfoPtr->GetBoundaryArea();
    }
    if (!Update(m_BoundaryArea, boundary))
        return;
    emit BoundaryAreaChanged(m_BoundaryArea);
    // The remaining area and the time to finish derive from the boundary, so they are worked out
    // again at once instead of at the next tick.
    OnJobStatusChanged();
}

void TRemoteDataManager::OnJobStatusChanged()
{
    if (!IsJobReportable())
        return;
    double covered, productive, distance, total, boundary;
    double fuel, fuelTotal, fuelPerHour, fuelPerHa, fuelPerKm;
    // Read before the job lock: no other lock is taken while it is held.
    const int counter = ConsoleParam(FuelAreaCounterParam).toInt();
    {
        // All figures are copied under one lock so that they belong to the same moment. The
        // signals go out after it is released, which leaves directly connected slots free to take
        // the lock themselves.
        QReadLocker lock(&JobInfoPtr->GetLock());
        covered = JobInfoPtr->GetCoveredArea(0);
        productive = JobInfoPtr->GetProductiveHours();
        distance = JobInfoPtr->GetDistanceTravelled();
        total = JobInfoPtr->GetTotalHours();
        boundary = JobInfoPtr->GetBoundaryArea();
        fuel = JobInfoPtr->GetFuelConsumption();
        fuelTotal = JobInfoPtr->GetFuelConsumptionTotal();
        fuelPerHour = JobInfoPtr->GetFuelConsumptionPerHour();
        fuelPerHa = JobInfoPtr->GetFuelConsumptionPerHa(counter);
        fuelPerKm = JobInfoPtr->GetFuelConsumptionPerKm();
    }
    // With 12 covered in 3 productive hours and a boundary of 20, the average is 4, the remainder
    // 8 and the time to finish 2. The guards prevent division by zero, so a job with no productive
    // hours shows 0 to finish even though area remains.
    const double average = productive > 0 ? covered / productive : 0.0;
    // Clamped because the covered area can exceed the boundary, or the boundary can be 0; 22
    // covered of 20 leaves 0, not -2.
    const double remaining = std::max(0.0, boundary - covered);
    const double toFinish = average > 0 ? remaining / average : 0.0;

    // Every member is stored whichever changed: no short-circuit.
    bool status = Update(m_CoverageArea, covered);
    // Update stands to the left of || so that it runs even when status is already true. Swapping
    // the operands would leave later members stale after the first change.
    status = Update(m_RemainingArea, remaining) || status;
    status = Update(m_ProductiveHours, productive) || status;
    status = Update(m_AverageProductivity, average) || status;
    status = Update(m_TimeToFinish, toFinish) || status;
    if (status)
        emit JobStatusChanged(m_CoverageArea, m_RemainingArea, m_ProductiveHours, m_AverageProductivity,
                              m_TimeToFinish);
    if (Update(m_DistanceTravelled, distance))
        emit DistanceTravelledChanged(m_DistanceTravelled);
    if (Update(m_TotalHours, total))
        emit TotalHoursChanged(m_TotalHours);

    // A rate given through SetFuelConsumption has normally reached m_FuelConsumption already, so
    // only a rate changed in the job by another path counts as new here.
    bool fuelChanged = Update(m_FuelConsumption, fuel);
    fuelChanged = Update(m_FuelTotal, fuelTotal) || fuelChanged;
    fuelChanged = Update(m_FuelPerHour, fuelPerHour) || fuelChanged;
    fuelChanged = Update(m_FuelPerHa, fuelPerHa) || fuelChanged;
    fuelChanged = Update(m_FuelPerKm, fuelPerKm) || fuelChanged;
    if (fuelChanged)
        emit FuelStatusChanged(m_FuelConsumption, m_FuelTotal, m_FuelPerHour, m_FuelPerHa, m_FuelPerKm);
}

// Runs without the IsJobReportable test, so clearing the job name is itself reported, as an empty
// string.
void TRemoteDataManager::OnJobSettingsChanged()
{
    if (Update(m_Client, ConsoleParam(ClientParam).toString()))
        emit ClientChanged(m_Client);
    if (Update(m_Farm, ConsoleParam(FarmParam).toString()))
        emit FarmChanged(m_Farm);
    if (Update(m_Field, ConsoleParam(FieldParam).toString()))
        emit FieldChanged(m_Field);
    if (Update(m_JobName, ConsoleParam(JobNameParam).toString()))
        emit JobNameChanged(m_JobName);
}

void TRemoteDataManager::OnMasterSwitchChanged()
{
    TDeviceControllerServices *const controller = DeviceControllerServices;
    // Without a controller the last known switch state stands and nothing is emitted.
    if (!controller)
        return;
    // Needed only as the output argument of IsReadyToApply; the returned readiness alone decides
    // availability.
    bool pending = false;
    bool changed = Update(m_MasterSwitchAvailable, controller->IsReadyToApply(&pending));
    changed = Update(m_MasterSwitchEnabled, controller->IsMasterSwitchOn()) || changed;
    if (changed)
        emit MasterSwitchChanged(m_MasterSwitchAvailable, m_MasterSwitchEnabled);
}

void TRemoteDataManager::OnUSBPresent(bool enable)
{
    if (Update(m_USBStoragePresent, enable))
        emit USBStoragePresent(m_USBStoragePresent);
}

void TRemoteDataManager::OnGPSChanged()
{
    const TGPSInfoProxy gps;
    const TGPSUTMPosition utm = gps.GetUTMPosition();
    const TGPSDataEx record = gps.GetGPSDataEx();

    // The hemisphere is encoded in the northing: 15700000 is northern and becomes 5700000, while
    // 6200000 is southern and stays as it is. Exactly 10000000 counts as southern.
    const bool northern = utm.Northing > SouthernFalseNorthing;
    const double northing = northern ? utm.Northing - SouthernFalseNorthing : utm.Northing;
    bool position = Update(m_Latitude, record.Latitude);
    position = Update(m_Longitude, record.Longitude) || position;
    position = Update(m_Northing, northing) || position;
    position = Update(m_NorthernHemisphere, northern) || position;
    position = Update(m_Easting, utm.Easting) || position;
    position = Update(m_Zone, int(utm.Zone)) || position;
    // One signal carries the whole position, so listeners never combine a new latitude with an old
    // longitude.
    if (position)
        emit GPSPositionChanged(m_Latitude, m_Longitude, m_Northing, m_NorthernHemisphere, m_Easting, m_Zone);

    bool speed = Update(m_Speed, double(record.Speed));
    speed = Update(m_SpeedReversed, record.Reversing) || speed;
    if (speed)
        emit GPSSpeedChanged(m_Speed, m_SpeedReversed);
    if (Update(m_Altitude, record.Height))
        emit GPSAltitudeChanged(m_Altitude);
    // The record holds the heading in radians and the published value is in degrees: 1.5708
    // becomes about 90.
    if (Update(m_Heading, double(record.Heading) * 180.0 / M_PI))
        emit GPSHeadingChanged(m_Heading);

    TDeviceControllerServices *const controller = DeviceControllerServices;
    // When there is no controller, or it supplies no tilt, the last roll and pitch are kept and
    // not reported as zero.
    if (double roll = 0.0, pitch = 0.0; controller && controller->GetSteeringTilt(roll, pitch)) {
        bool tilt = Update(m_Roll, roll);
        tilt = Update(m_Pitch, pitch) || tilt;
        if (tilt)
            emit RollPitchChanged(m_Roll, m_Pitch);
    }

    const TGuidanceInfoProxy guidance;
    if (Update(m_CrossTrackError, CrossTrackValue(guidance.GetCrossTrackError())))
        emit CrossTrackErrorChanged(m_CrossTrackError);

    // Starts from the stored number so that losing the swath only clears the valid flag. Listeners
    // then get the last number together with false.
    int swath = m_Swath;
    bool valid = false;
    // Traffic lines are counted from 0 and published from 1, so index 0 becomes swath 1, and a
    // negative index means no line is locked. In other modes the guidance number is published with
    // its sign reversed: 3 becomes -3. The guidance number is not consulted in controlled-traffic
    // mode, even when no line is locked.
    if (ConsoleParam(GuidanceModeParam).toInt() == ControlledTrafficGuidanceMode) {
        // The line followed stands for the optimal line of a controlled-traffic plan.
        if (const int index = controller ? controller->GetLockedTrafficLine() : -1; index >= 0) {
            swath = index + 1;
            valid = true;
        }
    } else if (const int number = guidance.GetSwathNumber(); number != NoSwathNumber) {
        swath = -number;
        valid = true;
    }
    bool swathChanged = Update(m_Swath, swath);
    swathChanged = Update(m_SwathValid, valid) || swathChanged;
    if (swathChanged)
        emit SwathChanged(m_Swath, m_SwathValid);

    // Refreshing the status with each GPS update is also what clears m_GPSLost again, since the
    // GPSLost signal covers only the loss.
    OnGPSLost();
}

void TRemoteDataManager::OnGPSLost()
{
    const TGPSInfoProxy gps;
    const int accuracy = gps.GetAccuracyPercent();
    const bool lost = gps.IsGPSLost();
    // Without a fix the count is reported as 0, whatever the satellite proxy would answer.
    const int satellites = gps.GetFixQuality() != 0 ? int(TSatelliteInfoProxy().GetSatellitesUsed()) : 0;
    bool changed = Update(m_Accuracy, accuracy);
    changed = Update(m_Satellites, satellites) || changed;
    changed = Update(m_GPSLost, lost) || changed;
    if (changed)
        emit GPSStatusChanged(m_Accuracy, m_Satellites, m_GPSLost);
}

void TRemoteDataManager::OnImplementWidthChanged()
{
    if (Update(m_ImplementWidth, ConsoleParam(ImplementWidthParam).toDouble()))
        emit ImplementWidthChanged(m_ImplementWidth);
}

void TRemoteDataManager::OnLanguageChanged()
{
    // The language code alone decides; the name and extension are looked up again only when it
    // differs from the stored one.
    const int code = ConsoleParam(LanguageParam).toInt();
    if (code == m_LanguageCode)
        return;
    m_LanguageCode = code;
    m_Language = TRegionSettings::GetLanguageString(code);
    m_LanguageExtension = TRegionSettingsProxy::GetLanguageExtension();
    emit LanguageChanged(m_Language, m_LanguageExtension);
}

void TRemoteDataManager::OnUnitsChanged()
{
    const bool metric = ConsoleParam(MetricParam).toBool();
    // The empty braces zero the array, so an index left unassigned below compares equal from one
    // pass to the next instead of holding an indeterminate value.
    std::array<int, UnitIndexCount> units {};
    // Metric wins over the imperial setting: 0 is metric, and only when metric is off does
    // ImperialUSParam choose between 1 and 2.
    units[UnitsIndex] = metric ? 0 : ConsoleParam(ImperialUSParam).toBool() ? 1 : 2;
    units[LatLongIndex] = ConsoleParam(LatLongDMSParam).toBool() ? 1 : 0;
    units[PressureIndex] = ConsoleParam(PressureUnitsParam).toInt();
    units[AreaIndex] = ConsoleParam(AreaUnitsParam).toInt();
    units[ShortDistanceIndex] = ConsoleParam(ShortDistanceUnitsParam).toInt();
    // The dry volume, dry density and liquid settings are range-checked, with a fallback that
    // depends on metric. A switch of unit system can therefore change these codes while the stored
    // settings stay the same.
    units[DryVolumeIndex] = DryVolumeCode(ConsoleParam(DryVolumeUnitsParam).toInt(), metric);
    units[DryDensityIndex] = StoredOrDefault(ConsoleParam(DryDensityUnitsParam).toInt(), 7, 0, 4, metric);
    units[LiquidIndex] = StoredOrDefault(ConsoleParam(LiquidUnitsParam).toInt(), 5, 0, 3, metric);
    // The array is compared as a whole, so several settings changed between two ticks produce a
    // single signal.
    if (!Update(m_Units, units))
        return;
    emit UnitsChanged(GetUnits(), GetLatLongFormat(), GetPressureUnits(), GetAreaUnits(), GetDryProductVolumeUnits(),
                      GetDryDensityUnits(), GetLiquidProductUnits());
}

// A changed offset is reported as a new date and time, fetched afresh. The ordinary running of the
// clock emits nothing from here.
void TRemoteDataManager::OnSystemOffsetChanged()
{
    if (Update(m_SystemOffset, ConsoleParam(SystemOffsetParam).toInt()))
        emit DateTimeChanged(GetDateTime());
}

namespace {

// The engine is a plug-in's class, whose type information the program does not carry: the
// undefined-behaviour checker cannot check the call's dynamic type against it.
__attribute__((no_sanitize("vptr"))) TTankRateState EngineRateState(TSectionAndRateControlEngine *engine,
                                                                      int channel)
{
    // The call sits in a function of its own because the attribute applies to a whole function;
    // the rest of the rate-map code stays checked.
    return engine->GetTankRateState(channel, 0);
}

} // namespace

void TRemoteDataManager::OnVRCMapChanged()
{
    TSectionAndRateControlEngine *const engine = SectionAndRateControlEngine;
    // With no engine or no job, the stored channels, the rates and the loaded flag all keep their
    // last values.
    if (!engine || !JobInfoPtr)
        return;
    // First of a run of parameter ids, one for each rate channel: the name of channel 2 is read
    // from 6827.
    constexpr int ChannelNameParam = 6825;
    // One job's channels per step: the lock is held across the engine's answers and the
    // emissions.
    QReadLocker lock(&JobInfoPtr->GetLock());
    // The read lock is still held when the signals below go out. A directly connected slot must
    // therefore not call SetFuelConsumption, whose handler waits for the write lock on the same
    // object.
    const TJobInfo &job = *JobInfoPtr;
    // The clamp keeps the loops inside the fixed-size arrays; a negative count becomes 0 and a
    // larger one stops at VRCChannelCount.
    const int count = qBound(0, job.GetVRCChannelCount(), int(VRCChannelCount));
    // Without a controller the limit is 0, so no channel passes the test below and none is
    // published in this pass.
    const int limit = DeviceControllerServices ? DeviceControllerServices->GetRateChannelCount() : 0;
    std::array<bool, VRCChannelCount> renamed {};
    int published = count;
    for (int i = 0; i < count; ++i) {
        const int channel = job.GetVRCChannelIndex(i);
        if (channel < 0 || channel >= limit) {
            --published;
            continue;
        }
        const QString name = ConfigManager ? ConfigManager->GetParam(EParamID(ChannelNameParam + channel)).toString()
                                           : QString();
        if (name != m_VRCChannels[size_t(i)].name) {
            // The new name is stored at once, so a later comparison could no longer see the
            // difference. The renamed flag carries it to the loop that emits VRCMapChanged.
            m_VRCChannels[size_t(i)].name = name;
            renamed[size_t(i)] = true;
        }
    }

    const QString na = QStringLiteral("N/A");
    // New values are gathered apart from m_VRCChannels, so the stored copy still holds the old
    // ones for the comparison at the end.
    std::array<SVRCChannel, VRCChannelCount> now {};
    for (int j = 0; j < published; ++j) {
        SVRCChannel &entry = now[size_t(j)];
        const int kind = job.GetVRCMapSourceKind(j);
        // Set ahead of the switch, so a kind without an attribute or units shows N/A; kind 1
        // replaces both and kind 3 only the units.
        entry.attribute = na;
        entry.units = na;
        switch (kind) {
        case 0:
            entry.type = entry.source = QStringLiteral("NoSource");
            break;
        case 1:
            entry.type = QStringLiteral("Shapefile");
            entry.source = job.GetVRCMapSource(j);
            entry.attribute = job.GetVRCMapAttribute(j);
            entry.units = job.GetVRCMapUnits(j);
            break;
        case 2:
            entry.type = QStringLiteral("ISOXMLfile");
            entry.source = job.GetVRCTaskName();
            break;
        case 3:
            entry.type = entry.source = QStringLiteral("Nitrova");
            entry.units = job.GetVRCMapUnits(j);
            break;
        case 4:
            entry.type = entry.source = QStringLiteral("Yara N-Sensor");
            break;
        default:
            entry.type = entry.source = QStringLiteral("NotSupported");
            break;
        }
        // Channels with no source or an unsupported one keep the default rates of the fresh entry
        // and do not ask the engine.
        if (kind >= 1 && kind <= 4) {
            // The engine's record of the channel: the set rate at byte 8, the applied one at
            // byte 4. A channel beyond the console's rate channels has no record.
            const int channel = job.GetVRCChannelIndex(j);
            const TTankRateState state =
                channel >= 0 && channel < limit ? EngineRateState(engine, channel) : TTankRateState();
            entry.setRate = double(state.Float(2));
            entry.applicationRate = double(state.Float(1));
        }
        // Rates of kind 4 also go out through ApplicationRateChanged, which carries no channel
        // number; the general VRCMapRateChanged follows separately from the loop below.
        if (kind == 4 && (entry.setRate != m_RequestedApplicationRate || entry.applicationRate != m_ApplicationRate)) {
            m_RequestedApplicationRate = entry.setRate;
            m_ApplicationRate = entry.applicationRate;
            emit ApplicationRateChanged(m_RequestedApplicationRate, m_ApplicationRate);
        }
    }

    for (int j = 0; j < published; ++j) {
        SVRCChannel &stored = m_VRCChannels[size_t(j)];
        const SVRCChannel &entry = now[size_t(j)];
        // Descriptions and rates are compared and emitted separately, so a rate that moves on
        // every tick does not resend the names and sources.
        if (renamed[size_t(j)] || entry.type != stored.type || entry.source != stored.source ||
            entry.attribute != stored.attribute || entry.units != stored.units) {
            // Stored before emitting, so a slot that calls the channel getters sees the values the
            // signal carries.
            stored.type = entry.type;
            stored.source = entry.source;
            stored.attribute = entry.attribute;
            stored.units = entry.units;
            emit VRCMapChanged(j, stored.type, stored.name, stored.source, stored.attribute, stored.units);
        }
        if (entry.setRate != stored.setRate || entry.applicationRate != stored.applicationRate) {
            stored.setRate = entry.setRate;
            stored.applicationRate = entry.applicationRate;
            emit VRCMapRateChanged(j, stored.setRate, stored.applicationRate);
        }
    }

    // A missing controller counts as not loaded, so its absence turns a stored true into a false
    // that is reported once.
    const bool loaded = DeviceControllerServices && DeviceControllerServices->IsVRCMapLoaded();
    if (loaded != m_VRCMapLoaded) {
        m_VRCMapLoaded = loaded;
        emit VRCMapLoadedChanged(m_VRCMapLoaded);
    }
}
