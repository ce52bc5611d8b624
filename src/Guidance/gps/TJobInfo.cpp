/*
 * Holds one job in memory and moves it to and from its settings file. Setters and accumulators
 * fill the fields while the job runs; StoreToSettings gathers them into one batch, writes it and
 * syncs the file, and LoadFromFile reads them back through a reader opened on a given path.
 * Nothing is stored until a load has run once. The format version kept in m_jobLogNumber decides
 * whether units are read as text or as unit codes, so it is loaded before the fields that depend
 * on it. Running hours are a saved sum plus the stretch since a start time, which loads and resets
 * set to the present.
 */
#include "TJobInfo.h"

#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TMediumSync.h"
#include "TRegionSettingsProxy.h"
#include "TUnitAbbreviations.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

// Start value for a minimum, far above the expected readings, so the first real one replaces it.
// With a first rate of 120 the minimum goes from 1e8 to 120, while the maximum climbs from 0 to
// 120.
constexpr float NoMinimumYet = 1e8f;
// Marks a channel without a map. It is also what a missing stored kind reads as, which sends the
// loader to the older single map type.
constexpr int NoSourceKind = -1;
constexpr int ShapefileSourceKind = 1;
constexpr int IsoXmlSourceKind = 2;
// Bounds the product count, not the product slots: those are sized by TJobInfo::ProductCount and
// are stored and loaded whatever the count is.
constexpr int MaximumProductCount = 24;
// Upper limit for a reading that may raise the maximum; UpdateGPSQualityRange does not raise it
// for larger ones.
constexpr float MaximumGPSQuality = 10;

// The parameter numbers leave room for exactly this many: widths start at 13800, so the last is
// 13999 and the next number, 14000, is already the channel count.
constexpr int MaximumSectionWidths = 200;
// Stored jobs before this day carry no trustworthy clock reading.
const QDate EarliestJobDate(2006, 12, 31);
// Format versions above this one also store units as unit codes.
constexpr int LastTextUnitsVersion = 5;
// Products used per channel that a job keeps.
constexpr int StoredChannelProducts = 5;
// Gates both storing and loading of the planning record, so the two sides must test the same
// feature.
constexpr EFeature PlanningRecordFeature = EFeature(91);

// How many area counters the console uses at present. It is a setting that can exceed the arrays,
// so loops over it are also bounded by AreaCounterCount.
constexpr EParamID AreaCountersInUse = EParamID(6572);
// Must stay equal to JobParam::HeadlandWidth, because the setter writes under this number and the
// loader reads under that one.
constexpr EParamID HeadlandWidthParam = EParamID(14113);
// This and the next number must match JobParam::GroundSpeedMinimum and GroundSpeedMaximum, under
// which LoadFromFile reads the two values back.
constexpr EParamID MinimumGPSQualityParam = EParamID(14328);
constexpr EParamID MaximumGPSQualityParam = EParamID(14329);
// The product selected on a rate channel: the base plus the channel.
constexpr int ChannelProductParam = 7014;

// The bounded access every indexed field shares: an index outside the container
// reads as a default value and writes nothing.
template <typename Container>
bool Holds(const Container &container, int index)
{
    // The negative test comes first, and the size is cast to int so that the comparison stays
    // signed.
    return index >= 0 && index < static_cast<int>(std::size(container));
}

// Returns a copy, so the caller never holds a reference into the job. The default is 0 for numbers
// and an empty string or list for text.
template <typename Container>
auto ValueAt(const Container &container, int index) -> std::decay_t<decltype(container[0])>
{
    return Holds(container, index) ? container[index] : std::decay_t<decltype(container[0])>();
}

// Never grows the container, so lists with a fixed number of rows have to be filled to that size
// beforehand. The result lets a caller update a companion field only when the index was valid.
template <typename Container, typename Value>
bool Store(Container &container, int index, const Value &value)
{
    if (!Holds(container, index))
        return false;
    container[index] = value;
    return true;
}

float HoursSince(const QDateTime &start)
{
    // secsTo counts whole seconds and the division is done in double: 5400 seconds give 1.5 hours.
    // A start later than the present gives a negative result.
    return static_cast<float>(start.secsTo(TLocalTime::currentDateTime()) / 3600.0);
}

// A range of rate-unit codes: code base + i selects entry i of table.
struct SUnitTable
{
    int base;
    const int *table;
    int size;
};

// Takes the array by reference so that its length is deduced; adding an entry to a unit table
// needs no second edit here.
template <int Size>
constexpr SUnitTable UnitTable(int base, const int (&table)[Size])
{
    return {base, table, Size};
}

// The bases are 100 apart and both lookups take the first match, so a table must stay within 100
// entries or its codes would run into the next range. The codes end up in job files: moving a base
// or reordering a table changes what existing files mean.
const SUnitTable UnitTables[] = {
    UnitTable(0, LIQUID_UNITS),
    UnitTable(100, GRANULAR_UNITS),
    UnitTable(200, NH3_UNITS),
    UnitTable(300, SEED_UNITS),
    UnitTable(400, ZENFA_SPRAYER_UNITS),
};

// Stands for an empty unit text. It lies below the lowest base, so it can never match a table
// entry.
constexpr int NoUnitCode = -1;
// The result for text found in no table. It has the same number as entry 0 of the table with base
// 0.
constexpr int UnknownUnitCode = 0;

} // namespace

// The global Information object holds a job and is defined in another source file, so this can run
// before the QDate and QDateTime constants here are initialised. Only compile-time constants of
// this file are used, and ConfigManager is not touched.
TJobInfo::TJobInfo()
    : m_startTime(TLocalTime::currentDateTime())
    , m_finishTime(TLocalTime::currentDateTime())
    , m_productiveStart(TLocalTime::currentDateTime())
    , m_totalStart(TLocalTime::currentDateTime())
    , m_minimumGPSQuality(NoMinimumYet)
    , m_planFieldSizes(PlanRowCount, 0.0)
    , m_planAgentRates(PlanRowCount, 0.0)
{
    m_vrcMapSourceKind.fill(NoSourceKind);
    m_minimumAppliedRate.fill(NoMinimumYet);
    // The text lists get their full number of rows now, because Store refuses to write a row that
    // does not exist and the store and load loops index rows directly.
    for (int row = 0; row < PlanRowCount; ++row) {
        m_planFieldNames.append(QString());
        m_planAgentNames.append(QString());
        m_planAgentUnits.append(QString());
    }
}

TJobInfo::~TJobInfo() = default;

// None of the methods defined here takes this lock. A caller sharing the job between threads has
// to hold it around its own access, and around the whole sequence when several fields must agree.
QReadWriteLock &TJobInfo::GetLock() const
{
    return m_lock;
}

QString TJobInfo::GetJobName() const { return m_jobName; }
void TJobInfo::SetJobName(const QString &name) { m_jobName = name; }

float TJobInfo::GetCoveredArea(int counter) const { return ValueAt(m_coveredArea, counter); }
void TJobInfo::SetCoveredArea(int counter, float area) { Store(m_coveredArea, counter, area); }
float TJobInfo::GetWorkedArea(int counter) const { return ValueAt(m_workedArea, counter); }
void TJobInfo::SetWorkedArea(int counter, float area) { Store(m_workedArea, counter, area); }
float TJobInfo::GetBoundaryArea() const { return m_boundaryArea; }
void TJobInfo::SetBoundaryArea(float area) { m_boundaryArea = area; }

QDateTime TJobInfo::GetStartTime() const { return m_startTime; }
QDateTime TJobInfo::GetFinishTime() const { return m_finishTime; }

float TJobInfo::GetDistanceTravelled() const { return m_distanceTravelled; }
void TJobInfo::AddDistanceTravelled(float metres) { m_distanceTravelled += metres; }

double TJobInfo::GetFuelConsumption() const { return m_fuelConsumption; }
void TJobInfo::SetFuelConsumption(double litresPerHour) { m_fuelConsumption = litresPerHour; }
double TJobInfo::GetFuelConsumptionTotal() const { return m_fuelUsed; }
void TJobInfo::AddFuelUsed(double litres) { m_fuelUsed += litres; }
qint64 TJobInfo::GetElapsedTime() const { return m_elapsedTime; }
// Sums milliseconds, separately from the productive and total hours; GetFuelConsumptionPerHour
// divides by this sum.
void TJobInfo::AddElapsedTime(qint64 milliseconds) { m_elapsedTime += milliseconds; }

QString TJobInfo::GetNotes() const { return m_notes; }
void TJobInfo::SetNotes(const QString &notes) { m_notes = notes; }

// Keeps the count and the storage the same length. A negative count is ignored and leaves both as
// they were; a smaller one drops the values at the end.
void TJobInfo::SetStoredValueCount(int count)
{
    if (count < 0)
        return;
    m_storedValueCount = count;
    m_storedValues.resize(count);
}

// Takes effect only for an index below the count set before, so SetStoredValueCount has to be
// called first.
void TJobInfo::SetStoredValue(int index, double value) { Store(m_storedValues, index, value); }

void TJobInfo::SetRunning(bool on)
{
    // A repeated call must do nothing: a second start would discard the stretch under way, and a
    // second stop would add the same stretch again.
    if (m_running == on)
        return;
    m_running = on;
    if (on) {
        m_productiveStart = TLocalTime::currentDateTime();
    } else {
        // Closes the stretch that began at the last start. Started at 8:00 and stopped at 9:30, it
        // adds 1.5 hours to what earlier stretches left.
        m_productiveHours += HoursSince(m_productiveStart);
        m_finishTime = TLocalTime::currentDateTime();
    }
}

int TJobInfo::GetVRCChannelCount() const { return m_vrcChannelCount; }
// The count is taken unchecked, so StoreToSettings limits its channel loop to the array size
// itself.
void TJobInfo::SetVRCChannelCount(int count) { m_vrcChannelCount = count; }

QString TJobInfo::GetVRCMapSource(int channel) const { return ValueAt(m_vrcMapSource, channel); }

void TJobInfo::SetVRCMapSource(int channel, const QString &path)
{
    // Giving a channel a path also makes it a shapefile channel. Only the path array's bounds are
    // tested, so the kind array must be at least as long.
    if (Store(m_vrcMapSource, channel, path))
        m_vrcMapSourceKind[channel] = ShapefileSourceKind;
}

QString TJobInfo::GetVRCMapAttribute(int channel) const { return ValueAt(m_vrcMapAttribute, channel); }
void TJobInfo::SetVRCMapAttribute(int channel, const QString &attribute) { Store(m_vrcMapAttribute, channel, attribute); }
int TJobInfo::GetVRCChannelValue(int channel) const { return ValueAt(m_vrcChannelValue, channel); }
void TJobInfo::SetVRCChannelValue(int channel, int value) { Store(m_vrcChannelValue, channel, value); }
int TJobInfo::GetVRCChannelIndex(int channel) const { return ValueAt(m_vrcChannelIndex, channel); }
void TJobInfo::SetVRCChannelIndex(int channel, int index) { Store(m_vrcChannelIndex, channel, index); }
QString TJobInfo::GetVRCMapUnits(int channel) const { return ValueAt(m_vrcMapUnits, channel); }
void TJobInfo::SetVRCMapUnits(int channel, const QString &units) { Store(m_vrcMapUnits, channel, units); }
bool TJobInfo::IsVRCJob() const { return m_vrcJob; }
void TJobInfo::SetVRCJob(bool vrcJob) { m_vrcJob = vrcJob; }
QString TJobInfo::GetVRCTaskName() const { return m_vrcTaskName; }
void TJobInfo::SetVRCTaskName(const QString &name) { m_vrcTaskName = name; }
int TJobInfo::GetVRCMapOption() const { return m_vrcMapOption; }
void TJobInfo::SetVRCMapOption(int option) { m_vrcMapOption = option; }
// Despite its name this returns the stored ISO XML entry number, not a yes or no; a channel out of
// range gives 0.
int TJobInfo::IsVRCChannelMapped(int channel) const { return ValueAt(m_isoXmlEntry, channel); }

void TJobInfo::SetVRCChannelISOXMLEntry(int channel, int entry)
{
    // The counterpart of SetVRCMapSource: whichever of the two was called last decides the
    // channel's kind, and with it which fields are stored.
    if (Store(m_isoXmlEntry, channel, entry))
        m_vrcMapSourceKind[channel] = IsoXmlSourceKind;
}

// A channel out of range reads as 0, which differs from NoSourceKind, the value of a channel
// without a map.
int TJobInfo::GetVRCMapSourceKind(int channel) const { return ValueAt(m_vrcMapSourceKind, channel); }
void TJobInfo::SetVRCMapSourceKind(int channel, int kind) { Store(m_vrcMapSourceKind, channel, kind); }

int TJobInfo::GetJobLogNumber() const { return m_jobLogNumber; }
void TJobInfo::SetJobLogNumber(int number) { m_jobLogNumber = number; }

float TJobInfo::GetMinimumAppliedRate(int channel) const { return ValueAt(m_minimumAppliedRate, channel); }
float TJobInfo::GetMaximumAppliedRate(int channel) const { return ValueAt(m_maximumAppliedRate, channel); }

void TJobInfo::UpdateAppliedRateRange(int channel, float rate)
{
    // One test serves both arrays, which therefore have to keep the same length.
    if (!Holds(m_minimumAppliedRate, channel))
        return;
    // The two tests are independent because the first reading normally moves both ends: 120
    // replaces the starting 0 and the starting 1e8. A NaN fails both comparisons and changes
    // nothing.
    if (rate > m_maximumAppliedRate[channel])
        m_maximumAppliedRate[channel] = rate;
    if (rate < m_minimumAppliedRate[channel])
        m_minimumAppliedRate[channel] = rate;
}

float TJobInfo::GetMinimumGPSQuality() const { return m_minimumGPSQuality; }
float TJobInfo::GetMaximumGPSQuality() const { return m_maximumGPSQuality; }

// Each end is written to the settings only when it moves, so steady readings cost no writes. A
// first reading of 2.5 sets both ends; a following 1.0 moves and writes the minimum alone.
void TJobInfo::UpdateGPSQualityRange(float value)
{
    if (value > m_maximumGPSQuality && value <= MaximumGPSQuality) {
        m_maximumGPSQuality = value;
        ConfigManager->SetParam(MaximumGPSQualityParam, static_cast<double>(value), true);
    }
    if (value < m_minimumGPSQuality && value >= 0) {
        m_minimumGPSQuality = value;
        ConfigManager->SetParam(MinimumGPSQualityParam, static_cast<double>(value), true);
    }
}

float TJobInfo::GetHeadlandWidth() const { return m_headlandWidth; }

void TJobInfo::SetHeadlandWidth(double width)
{
    // The narrowed value is what gets written, so the field and the setting agree exactly even
    // when the double has no exact float, as with 0.1.
    m_headlandWidth = static_cast<float>(width);
    ConfigManager->SetParam(HeadlandWidthParam, static_cast<double>(m_headlandWidth), true);
}

bool TJobInfo::IsJobInProgress() const { return m_jobInProgress; }
void TJobInfo::SetJobInProgress(bool inProgress) { m_jobInProgress = inProgress; }

QString TJobInfo::GetCropName() const { return m_cropName; }
void TJobInfo::SetCropName(const QString &text) { m_cropName = text; }
QString TJobInfo::GetCropVariety() const { return m_cropVariety; }
void TJobInfo::SetCropVariety(const QString &text) { m_cropVariety = text; }
QString TJobInfo::GetSoilType() const { return m_soilType; }
void TJobInfo::SetSoilType(const QString &text) { m_soilType = text; }
QString TJobInfo::GetSoilConditions() const { return m_soilConditions; }
void TJobInfo::SetSoilConditions(const QString &text) { m_soilConditions = text; }
QString TJobInfo::GetApplicationMethod() const { return m_applicationMethod; }
void TJobInfo::SetApplicationMethod(const QString &text) { m_applicationMethod = text; }
QString TJobInfo::GetSkyConditions() const { return m_skyConditions; }
void TJobInfo::SetSkyConditions(const QString &text) { m_skyConditions = text; }
QString TJobInfo::GetWindDirection() const { return m_windDirection; }
void TJobInfo::SetWindDirection(const QString &text) { m_windDirection = text; }
QString TJobInfo::GetGrowthStage() const { return m_growthStage; }
void TJobInfo::SetGrowthStage(const QString &text) { m_growthStage = text; }
double TJobInfo::GetWindSpeed() const { return m_windSpeed; }
void TJobInfo::SetWindSpeed(double value) { m_windSpeed = value; }
double TJobInfo::GetTemperature() const { return m_temperature; }
void TJobInfo::SetTemperature(double value) { m_temperature = value; }
double TJobInfo::GetHumidity() const { return m_humidity; }
void TJobInfo::SetHumidity(double value) { m_humidity = value; }

int TJobInfo::GetProductCount() const { return m_productCount; }

void TJobInfo::SetProductCount(int count)
{
    // A count outside 0 to 24 is ignored and the former one stays; the loader instead cuts a
    // stored count to the range.
    if (count >= 0 && count <= MaximumProductCount)
        m_productCount = count;
}

QString TJobInfo::GetProductName(int product) const { return ValueAt(m_productName, product); }
void TJobInfo::SetProductName(int product, const QString &name) { Store(m_productName, product, name); }
double TJobInfo::GetProductRate(int product) const { return ValueAt(m_productRate, product); }
void TJobInfo::SetProductRate(int product, double rate) { Store(m_productRate, product, rate); }
QString TJobInfo::GetProductRateUnits(int product) const { return ValueAt(m_productRateUnits, product); }
void TJobInfo::SetProductRateUnits(int product, const QString &units) { Store(m_productRateUnits, product, units); }

QStringList TJobInfo::GetProductStringList(int channel) const { return ValueAt(m_productStringList, channel); }

void TJobInfo::AddChannelProductName(int channel)
{
    // The channel is checked first because it also forms a parameter number below; a wrong one
    // would read some unrelated parameter.
    if (!Holds(m_productStringList, channel))
        return;
    // The channel's parameter holds the key of the selected product, not its name: channel 2 reads
    // parameter 7016, and that key is then looked up in the product store.
    const QString key = ConfigManager->GetParam(EParamID(ChannelProductParam + channel)).toString();
    // A product the product store does not know has no name to list.
    const QString name = ConfigManager->GetProductParam(key, 1).toString();
    // Names stay in order of first use without repeats. The list itself may grow past five, but
    // StoreToSettings keeps only the first five.
    if (!name.isEmpty() && !m_productStringList[channel].contains(name))
        m_productStringList[channel].append(name);
}

QString TJobInfo::GetPlanMeasure() const { return m_planMeasure; }
void TJobInfo::SetPlanMeasure(const QString &text) { m_planMeasure = text; }
QString TJobInfo::GetPlanDate() const { return m_planDate; }
void TJobInfo::SetPlanDate(const QString &text) { m_planDate = text; }
QString TJobInfo::GetPlanDriverName() const { return m_planDriverName; }
void TJobInfo::SetPlanDriverName(const QString &text) { m_planDriverName = text; }
QString TJobInfo::GetPlanImplementName() const { return m_planImplementName; }
void TJobInfo::SetPlanImplementName(const QString &text) { m_planImplementName = text; }
double TJobInfo::GetPlanApplicationRate() const { return m_planApplicationRate; }
void TJobInfo::SetPlanApplicationRate(double value) { m_planApplicationRate = value; }
double TJobInfo::GetPlanTankCapacity() const { return m_planTankCapacity; }
void TJobInfo::SetPlanTankCapacity(double value) { m_planTankCapacity = value; }
double TJobInfo::GetPlanNQuantity() const { return m_planNQuantity; }
void TJobInfo::SetPlanNQuantity(double value) { m_planNQuantity = value; }
double TJobInfo::GetPlanConcentration() const { return m_planConcentration; }
void TJobInfo::SetPlanConcentration(double value) { m_planConcentration = value; }
double TJobInfo::GetPlanSpecificWeight() const { return m_planSpecificWeight; }
void TJobInfo::SetPlanSpecificWeight(double value) { m_planSpecificWeight = value; }
double TJobInfo::GetPlanAreaToTreat() const { return m_planAreaToTreat; }
void TJobInfo::SetPlanAreaToTreat(double value) { m_planAreaToTreat = value; }
double TJobInfo::GetPlanResidualAmount() const { return m_planResidualAmount; }
void TJobInfo::SetPlanResidualAmount(double value) { m_planResidualAmount = value; }

int TJobInfo::GetPlanFieldCount() const { return m_planFieldCount; }

void TJobInfo::SetPlanFieldCount(int count)
{
    // Rejects rather than cuts, so the count never exceeds the rows that exist. Changing it does
    // not clear the rows beyond it.
    if (count >= 0 && count <= PlanRowCount)
        m_planFieldCount = count;
}

// Returns the full fixed set of rows, including those past GetPlanFieldCount; a caller showing
// only the rows in use has to apply the count.
QStringList TJobInfo::GetPlanFieldNames() const { return m_planFieldNames; }
QVector<double> TJobInfo::GetPlanFieldSizes() const { return m_planFieldSizes; }
QString TJobInfo::GetPlanFieldName(int row) const { return ValueAt(m_planFieldNames, row); }
void TJobInfo::SetPlanFieldName(int row, const QString &name) { Store(m_planFieldNames, row, name); }
double TJobInfo::GetPlanFieldSize(int row) const { return ValueAt(m_planFieldSizes, row); }
void TJobInfo::SetPlanFieldSize(int row, double size) { Store(m_planFieldSizes, row, size); }

int TJobInfo::GetPlanAgentCount() const { return m_planAgentCount; }

void TJobInfo::SetPlanAgentCount(int count)
{
    if (count >= 0 && count <= PlanRowCount)
        m_planAgentCount = count;
}

// As with the fields, the agent lists come back with the full number of rows, whatever
// GetPlanAgentCount says.
QStringList TJobInfo::GetPlanAgentNames() const { return m_planAgentNames; }
QVector<double> TJobInfo::GetPlanAgentRates() const { return m_planAgentRates; }
QStringList TJobInfo::GetPlanAgentUnits() const { return m_planAgentUnits; }
QString TJobInfo::GetPlanAgentName(int row) const { return ValueAt(m_planAgentNames, row); }
void TJobInfo::SetPlanAgentName(int row, const QString &name) { Store(m_planAgentNames, row, name); }
double TJobInfo::GetPlanAgentRate(int row) const { return ValueAt(m_planAgentRates, row); }
void TJobInfo::SetPlanAgentRate(int row, double rate) { Store(m_planAgentRates, row, rate); }
QString TJobInfo::GetPlanAgentUnit(int row) const { return ValueAt(m_planAgentUnits, row); }
void TJobInfo::SetPlanAgentUnit(int row, const QString &unit) { Store(m_planAgentUnits, row, unit); }

float TJobInfo::GetProductiveHours() const
{
    // Adds the open stretch without saving it, so repeated calls do not accumulate: with 2.0 hours
    // saved and a start 30 minutes ago the result is 2.5.
    return m_running ? m_productiveHours + HoursSince(m_productiveStart) : m_productiveHours;
}

float TJobInfo::GetTotalHours() const
{
    // m_totalHours is not advanced here, nor when the job is stored. It keeps pairing with
    // m_totalStart, so storing twice does not count the same time twice.
    return m_totalTimeRunning ? m_totalHours + HoursSince(m_totalStart) : m_totalHours;
}

double TJobInfo::GetFuelConsumptionPerHour() const
{
    // There are 3600000 milliseconds in an hour: 12 litres in 7200000 ms give 6 litres per hour.
    // Before any time has been recorded the result is 0.
    return m_elapsedTime > 0 ? m_fuelUsed * 3600000.0 / static_cast<double>(m_elapsedTime) : 0.0;
}

double TJobInfo::GetFuelConsumptionPerHa(int counter) const
{
    // The factor takes the worked area as square metres: 30 litres over 20000 square metres, which
    // is 2 hectares, give 15.
    return m_fuelUsed * 10000.0 / static_cast<double>(GetWorkedArea(counter));
}

double TJobInfo::GetFuelConsumptionPerKm() const
{
    // The distance is in metres: 5 litres over 2000 m give 2.5 litres per km. A job that has not
    // moved yet gives 0.
    return m_distanceTravelled != 0 ? m_fuelUsed * 1000.0 / static_cast<double>(m_distanceTravelled) : 0.0;
}

// Moves the starting points by the same amount as the clock, so that open stretches keep their
// length. With the clock put forward by 3600 seconds, a stretch of half an hour would otherwise
// read 1.5 hours.
void TJobInfo::ShiftTimes(qint64 seconds)
{
    m_totalStart = m_totalStart.addSecs(seconds);
    // When stopped, the productive start is not in use, and the next SetRunning(true) replaces it.
    if (m_running)
        m_productiveStart = m_productiveStart.addSecs(seconds);
}

void TJobInfo::ResetAreas()
{
    // Clearing the areas also ends the job in progress, so a caller that goes on working has to
    // set the flag again.
    m_jobInProgress = false;
    // The number of counters in use may change while the job is reset, so it is asked
    // again before each one.
    for (int counter = 0;
         counter < AreaCounterCount && counter < ConfigManager->GetParam(AreaCountersInUse).toInt();
         ++counter) {
        m_coveredArea[counter] = 0;
        m_workedArea[counter] = 0;
    }
}

void TJobInfo::ResetVRCChannels()
{
    // Paths, attributes and units are left in place. With no source kind they are not written by
    // StoreToSettings, which stores just the kind and the channel index for such a channel.
    m_vrcMapSourceKind.fill(NoSourceKind);
    m_minimumAppliedRate.fill(NoMinimumYet);
    m_maximumAppliedRate.fill(0);
    m_productStringList.fill(QStringList());
}

void TJobInfo::ResetProducts()
{
    m_productCount = 0;
    // Clears the whole arrays and not just the rows in use, because every product slot is written
    // when the job is stored.
    m_productName.fill(QString());
    m_productRate.fill(0.0);
    m_productRateUnits.fill(QString());
}

QString TJobInfo::UnitCodeToText(int code)
{
    if (code == NoUnitCode)
        return QStringLiteral("");
    // The first table whose range contains the code wins. Code 103 gives entry 103 in the table
    // with base 0, which is past its end, and then entry 3 in the table with base 100.
    for (const SUnitTable &units : UnitTables) {
        const int entry = code - units.base;
        if (entry >= 0 && entry < units.size)
            return TUnitAbbreviations::UnitAbbreviations[units.table[entry]];
    }
    return QString();
}

int TJobInfo::TextToUnitCode(const QString &text)
{
    if (text.isEmpty())
        return NoUnitCode;
    // The inverse of UnitCodeToText: entry 3 of the table with base 200 gives 203. An abbreviation
    // that occurs in several tables gets the code of the first, so the text survives a store and
    // load but the table it came from may not.
    for (const SUnitTable &units : UnitTables) {
        for (int entry = 0; entry < units.size; ++entry) {
            if (TUnitAbbreviations::UnitAbbreviations[units.table[entry]] == text)
                return units.base + entry;
        }
    }
    return UnknownUnitCode;
}

// The job settings parameters: a per-channel or per-row parameter adds the index.
namespace JobParam {
// These numbers are the keys in existing job files, so changing one orphans the stored values. An
// indexed value owns the numbers up to the next name: MapSource at 14010 and MapAttribute at 14019
// leave room for nine channels, and PlanFieldName at 14285 leaves six rows. A larger array would
// spill into its neighbour.
enum : int
{
    // Filled from m_jobLogNumber, which serves as the format version of the stored job.
    FormatVersion = 13783,
    JobName = 13784,
    WorkedArea = 13785,
    StartTime = 13791,
    EndTime = 13792,
    TotalHours = 13793,
    ProductiveHours = 13794,
    Distance = 13795,
    FuelUsed = 13796,
    ElapsedTime = 13797,
    Notes = 13798,
    SectionCount = 13799,
    SectionWidth = 13800,
    ChannelCount = 14000,
    SourceKind = 14001,
    MapSource = 14010,
    MapAttribute = 14019,
    AttributeIndex = 14028,
    ChannelIndex = 14037,
    MapUnitsText = 14046,
    MapUnitsCode = 14055,
    VRCJob = 14082,
    // Read only for channels without a kind of their own, and not written by StoreToSettings.
    LegacyMapType = 14083,
    // One value for the job, like MapOption, and not one per channel.
    TaskName = 14084,
    MapOption = 14085,
    TaskElement = 14086,
    RateMinimum = 14095,
    RateMaximum = 14104,
    HeadlandWidth = 14113,
    CropName = 14116,
    CropVariety = 14117,
    GrowthStage = 14118,
    SoilType = 14119,
    SoilConditions = 14120,
    ApplicationMethod = 14121,
    WindDirection = 14122,
    SkyConditions = 14123,
    WindSpeed = 14124,
    Temperature = 14125,
    Humidity = 14126,
    ProductCount = 14127,
    ProductName = 14128,
    ProductRate = 14153,
    ProductUnitsText = 14178,
    ProductUnitsCode = 14203,
    // Addressed by channel and position through the two-index calls, not by adding an index to the
    // number.
    ProductsUsed = 14228,
    PlanMeasure = 14273,
    PlanDate = 14274,
    PlanApplicationRate = 14275,
    PlanTankCapacity = 14276,
    PlanDriverName = 14277,
    PlanImplementName = 14278,
    PlanNQuantity = 14279,
    PlanConcentration = 14280,
    PlanSpecificWeight = 14281,
    PlanAreaToTreat = 14282,
    PlanResidualAmount = 14283,
    PlanFieldCount = 14284,
    PlanFieldName = 14285,
    PlanFieldSize = 14291,
    PlanAgentCount = 14297,
    PlanAgentName = 14298,
    PlanAgentRate = 14304,
    PlanAgentUnitsText = 14310,
    PlanAgentUnitsCode = 14316,
    // StoreToSettings does not write this or the next one; UpdateGPSQualityRange does so whenever
    // the range widens.
    GroundSpeedMinimum = 14328,
    GroundSpeedMaximum = 14329,
};
} // namespace JobParam

// The values of one store of the job, written together: the job's file is read and
// written once for them all, not once per value (hundreds of them, on the GUI thread).
// Each goes to the bound job's own file. A value the file did not hold yet (every value
// of a new job) is written there first, which makes it one of the job's from then on;
// else it would end up among the console's parameters, and the job's file, its totals
// and times with it, would be lost when another job is chosen.
class TJobValueWrites
{
public:
    // Only collects; nothing reaches a file until Write. Putting the same number twice adds two
    // entries.
    void Put(int id, const QVariant &value) { m_values.append({EParamID(id), value}); }
    // An element of a two-index value. The job's own file takes it too: the console's
    // parameters keep no elements, so a new job's would be lost at once.
    void PutElement(int id, int i, int j, const QVariant &value) { m_elements.push_back({id, i, j, value}); }
    void Write() const
    {
        // The path is asked for at the time of writing, so the batch goes to whichever job is
        // bound then, not when the values were collected.
        const QString job = ConfigManager->GetProfilePath(TConfigManager::JobProfile);
        ConfigManager->SetParamsInFile(m_values, job);
        for (const SElement &element : m_elements) {
            // An element goes to the general settings only if there is no job file or the file did
            // not accept it. The empty path is tested first, so no file write is tried without a
            // path.
            if (job.isEmpty()
                || !ConfigManager->SetParamIndexedInFile(EParamID(element.id), element.i, element.j, element.value, job))
                ConfigManager->SetParamIndexed(EParamID(element.id), element.i, element.j, element.value, true);
        }
    }

private:
    // Elements are kept apart from the plain values because they need the two-index call and are
    // written one by one after the batch.
    struct SElement
    {
        int id;
        int i;
        int j;
        QVariant value;
    };
    TConfigManager::TParamValues m_values;
    std::vector<SElement> m_elements;
};

namespace {

// One stored job settings file, read once and then value by value as the job's fields
// need them.
class TJobFile
{
public:
    explicit TJobFile(const QString &path) : m_file(path) {}

    // The other getters go through this one, apart from Element, so a value's type is settled by
    // the getter that the field uses.
    QVariant Get(int id) const { return m_file.Param(EParamID(id)); }
    QString Text(int id) const { return Get(id).toString(); }
    bool Flag(int id) const { return Get(id).toBool(); }
    // A value that is missing or no number reads as the fallback.
    double Number(int id, double fallback = 0) const
    {
        bool isNumber = false;
        const double value = Get(id).toDouble(&isNumber);
        return isNumber ? value : fallback;
    }
    // Narrowed without leaving the float range: a stored 1e300 is the largest float.
    float Float(int id, float fallback = 0) const
    {
        const double value = Number(id, fallback);
        // NaN has no place in an ordered range, so it is passed on before the clamp.
        if (std::isnan(value))
            return std::numeric_limits<float>::quiet_NaN();
        constexpr double largest = std::numeric_limits<float>::max();
        // In C++ converting a double beyond the float range is undefined, so the clamp has to come
        // before the cast.
        return static_cast<float>(std::clamp(value, -largest, largest));
    }
    // There is no fallback to choose here: a missing value, or one that is no number, reads as 0.
    qint64 Int64(int id) const { return Get(id).toLongLong(); }
    // A value that is missing or no number reads as the fallback.
    int Int(int id, int fallback = 0) const
    {
        bool isNumber = false;
        const int value = Get(id).toInt(&isNumber);
        return isNumber ? value : fallback;
    }
    // A stored count, cut to what the field holds.
    int Count(int id, int largest) const { return std::clamp(Int(id), 0, largest); }
    // A missing unit code is no unit, not the first unit of the tables.
    QString UnitCodeText(int id) const { return TJobInfo::UnitCodeToText(Int(id, -1)); }
    // Picks one of the two stored forms by format version: version 5 reads the text, version 6 the
    // code.
    QString Units(int version, int textId, int codeId) const
    {
        return version > LastTextUnitsVersion ? UnitCodeText(codeId) : Text(textId);
    }
    QString Element(int id, int i, int j) const
    {
        return m_file.ParamIndexed(EParamID(id), i, j).toString();
    }

private:
    TConfigManager::TFileReader m_file;
};

// An unset time, or one from before the console could have recorded the job, is the
// present.
QDateTime Plausible(const QDateTime &time)
{
    // The limit itself is accepted: 2006-12-31 is kept, while 2006-12-30 becomes the present.
    if (!time.isValid() || time.date() < EarliestJobDate)
        return TLocalTime::currentDateTime();
    return time;
}

} // namespace

void TJobInfo::StoreToSettings()
{
    using namespace JobParam;
    // Until LoadFromFile has run, the fields are only constructor defaults, and writing them would
    // replace the stored job's values.
    if (!m_loaded)
        return;
    // Codes are written in addition to the text for versions above 5, matching the test the loader
    // uses to choose between them.
    const bool unitCodes = m_jobLogNumber > LastTextUnitsVersion;
    TJobValueWrites values;

    values.Put(FormatVersion, m_jobLogNumber);
    values.Put(JobName, m_jobName);
    // The number of coverage paths may change meanwhile, so it is asked before each.
    for (int path = 0; path < AreaCounterCount && path < ConfigManager->GetParam(AreaCountersInUse).toInt(); ++path)
        values.Put(WorkedArea + path, static_cast<double>(m_workedArea[path]));

    values.Put(StartTime, m_startTime);
    values.Put(EndTime, m_finishTime);
    // The getters are used rather than the fields, so the stretch still running is included in the
    // stored hours.
    values.Put(TotalHours, static_cast<double>(GetTotalHours()));
    values.Put(ProductiveHours, static_cast<double>(GetProductiveHours()));
    values.Put(JobParam::Distance, static_cast<double>(m_distanceTravelled));
    values.Put(FuelUsed, m_fuelUsed);
    values.Put(ElapsedTime, m_elapsedTime);
    values.Put(Notes, m_notes);
    // The stored count is cut together with the loop, so the file never announces more widths than
    // it holds. With 250 values, 200 are written; the next would land on 14000, the channel count.
    const int sections = std::clamp(m_storedValueCount, 0, std::min<int>(MaximumSectionWidths, m_storedValues.size()));
    values.Put(SectionCount, sections);
    for (int k = 0; k < sections; ++k)
        values.Put(SectionWidth + k, m_storedValues[k]);

    values.Put(VRCJob, m_vrcJob);
    // The qualifier is needed: inside a member function the plain name finds the class constant
    // TJobInfo::ChannelCount before the one brought in by the using directive.
    values.Put(JobParam::ChannelCount, m_vrcChannelCount);
    for (int c = 0; c < std::min<int>(m_vrcChannelCount, TJobInfo::ChannelCount); ++c) {
        const int kind = m_vrcMapSourceKind[c];
        // Written for channels without a map as well, so that a removed map does not leave its old
        // kind in the file.
        values.Put(SourceKind + c, kind);
        values.Put(ChannelIndex + c, m_vrcChannelIndex[c]);
        if (kind == ShapefileSourceKind) {
            values.Put(MapSource + c, m_vrcMapSource[c]);
            values.Put(MapAttribute + c, m_vrcMapAttribute[c]);
            values.Put(AttributeIndex + c, m_vrcChannelValue[c]);
        } else if (kind == IsoXmlSourceKind) {
            // Both of these belong to the whole job; with several ISO XML channels they are put
            // again with the same values.
            values.Put(TaskName, m_vrcTaskName);
            values.Put(MapOption, m_vrcMapOption);
            values.Put(TaskElement + c, m_isoXmlEntry[c]);
        } else {
            // Other kinds have no map fields to store, so the units below are skipped too.
            continue;
        }
        values.Put(MapUnitsText + c, m_vrcMapUnits[c]);
        if (unitCodes)
            values.Put(MapUnitsCode + c, TextToUnitCode(m_vrcMapUnits[c]));
    }

    // Covers every channel and not just the counted VRC ones, because a channel can have applied
    // rates and products without a map.
    for (int c = 0; c < TJobInfo::ChannelCount; ++c) {
        values.Put(RateMinimum + c, static_cast<double>(m_minimumAppliedRate[c]));
        values.Put(RateMaximum + c, static_cast<double>(m_maximumAppliedRate[c]));
        const QStringList &used = m_productStringList[c];
        for (int k = 0; k < used.size() && k < StoredChannelProducts; ++k)
            values.PutElement(ProductsUsed, c, k, used[k]);
    }

    values.Put(JobParam::HeadlandWidth, static_cast<double>(m_headlandWidth));

    values.Put(CropName, m_cropName);
    values.Put(CropVariety, m_cropVariety);
    values.Put(SoilType, m_soilType);
    values.Put(SoilConditions, m_soilConditions);
    values.Put(ApplicationMethod, m_applicationMethod);
    values.Put(GrowthStage, m_growthStage);
    values.Put(SkyConditions, m_skyConditions);
    values.Put(Humidity, m_humidity);
    values.Put(WindSpeed, m_windSpeed);
    values.Put(WindDirection, m_windDirection);
    values.Put(Temperature, m_temperature);
    values.Put(JobParam::ProductCount, m_productCount);

    // Writes every slot, including empty ones, so that names removed since the last store are
    // overwritten in the file.
    for (int p = 0; p < TJobInfo::ProductCount; ++p) {
        values.Put(ProductName + p, m_productName[p]);
        values.Put(ProductRate + p, m_productRate[p]);
        values.Put(ProductUnitsText + p, m_productRateUnits[p]);
        if (unitCodes)
            values.Put(ProductUnitsCode + p, TextToUnitCode(m_productRateUnits[p]));
    }

    // Adds to the same batch, so the planning record is part of the single file write below.
    if (IsFeatureAvailable(PlanningRecordFeature))
        StorePlanningRecord(values);
    values.Write();
    // Has to follow Write, since it syncs what the file holds by then. Its result is not used: a
    // failed sync does not undo the store.
    SyncJobFile();
}

// Only adds to the batch passed in; the caller has to write it. The rows are indexed directly,
// which relies on the lists keeping PlanRowCount entries.
void TJobInfo::StorePlanningRecord(TJobValueWrites &values) const
{
    using namespace JobParam;
    const bool unitCodes = m_jobLogNumber > LastTextUnitsVersion;
    values.Put(PlanApplicationRate, m_planApplicationRate);
    values.Put(PlanTankCapacity, m_planTankCapacity);
    values.Put(PlanDriverName, m_planDriverName);
    values.Put(PlanImplementName, m_planImplementName);
    values.Put(PlanMeasure, m_planMeasure);
    values.Put(PlanDate, m_planDate);
    values.Put(PlanNQuantity, m_planNQuantity);
    values.Put(PlanConcentration, m_planConcentration);
    values.Put(PlanSpecificWeight, m_planSpecificWeight);
    values.Put(PlanAreaToTreat, m_planAreaToTreat);
    values.Put(PlanResidualAmount, m_planResidualAmount);
    values.Put(PlanFieldCount, m_planFieldCount);
    for (int j = 0; j < PlanRowCount; ++j) {
        values.Put(PlanFieldName + j, m_planFieldNames[j]);
        values.Put(PlanFieldSize + j, m_planFieldSizes[j]);
    }
    values.Put(PlanAgentCount, m_planAgentCount);
    for (int j = 0; j < PlanRowCount; ++j) {
        values.Put(PlanAgentName + j, m_planAgentNames[j]);
        values.Put(PlanAgentRate + j, m_planAgentRates[j]);
        values.Put(PlanAgentUnitsText + j, m_planAgentUnits[j]);
        if (unitCodes)
            values.Put(PlanAgentUnitsCode + j, TextToUnitCode(m_planAgentUnits[j]));
    }
}

// The job is resumed after a power cut only from what reached the medium: the settings
// writer hands its file to the kernel and renames it into place, and neither the data
// nor the new name is kept until they are synced. The records that depend on the job's
// information are synced after this, so it is found whenever they are.
bool TJobInfo::SyncJobFile()
{
    // Copes with a missing ConfigManager, which is handled like a job without a file: nothing is
    // synced and the result is false.
    const QString job = ConfigManager ? ConfigManager->GetProfilePath(TConfigManager::JobProfile) : QString();
    if (job.isEmpty())
        return false;
    // Opened only to obtain a handle for the sync; the content is not touched.
    QFile file(job);
    return file.open(QIODevice::ReadOnly) && TMediumSync::Sync(file.handle())
        && TMediumSync::SyncFolder(QFileInfo(job).absolutePath());
}

namespace {
// When this program started, as far as its files can tell.
const QDateTime ProgramStart = QDateTime::currentDateTimeUtc();
} // namespace

// Deletes the lock file beside the given path if it names no readable owner and is older than this
// program run. Returns true only if a file was really removed.
bool TJobInfo::RemoveTornLock(const QString &path)
{
    // The object serves only to read the owner's details; the lock is not taken here.
    QLockFile lock(path + QStringLiteral(".lock"));
    const QFileInfo info(path + QStringLiteral(".lock"));
    qint64 pid = 0;
    QString host, application;
    // Each test protects a lock that may be in use. One with readable owner details is left alone,
    // and so is one written since the start, whose owner may still be filling it in. With a start
    // at 10:00, an unreadable lock from 9:58 is removed and one from 10:01 stays. Both times are
    // compared in UTC.
    if (path.isEmpty() || !info.exists() || lock.getLockInfo(&pid, &host, &application)
        || info.lastModified().toUTC() >= ProgramStart)
        return false;
    return QFile::remove(info.filePath());
}

// Leaves the running flags alone, so a job that is running continues and its hours count from this
// moment.
void TJobInfo::ResetTimesAndTotals()
{
    m_startTime = TLocalTime::currentDateTime();
    m_finishTime = TLocalTime::currentDateTime();
    m_productiveStart = TLocalTime::currentDateTime();
    // Copied rather than asked again, so that both clocks start at the same instant.
    m_totalStart = m_productiveStart;
    m_totalHours = 0;
    m_productiveHours = 0;
    m_distanceTravelled = 0;
    m_fuelUsed = 0;
    m_elapsedTime = 0;
    m_notes.clear();
}

void TJobInfo::ResetCropAndWeather()
{
    // The GPS quality range is reset here too, in memory only. The next accepted reading starts it
    // anew and writes it to the settings.
    m_minimumGPSQuality = NoMinimumYet;
    m_maximumGPSQuality = 0;
    m_cropName.clear();
    m_cropVariety.clear();
    m_growthStage.clear();
    m_soilType.clear();
    m_soilConditions.clear();
    m_applicationMethod.clear();
    m_windDirection.clear();
    m_skyConditions.clear();
    m_windSpeed = 0;
    m_temperature = 0;
    m_humidity = 0;
}

void TJobInfo::ResetPlanningRecord()
{
    m_planMeasure.clear();
    m_planDriverName.clear();
    m_planImplementName.clear();
    // The date is the one text that is not cleared: a new record starts with the present date in
    // the regional format.
    m_planDate = TRegionSettingsProxy::GetDateString();
    m_planApplicationRate = 0;
    m_planTankCapacity = 0;
    m_planNQuantity = 0;
    m_planConcentration = 0;
    m_planSpecificWeight = 0;
    m_planAreaToTreat = 0;
    m_planResidualAmount = 0;
    m_planFieldCount = 0;
    m_planAgentCount = 0;
    // Rows are emptied in place and not removed, because the setters and the store loop need the
    // lists to keep their length.
    for (int j = 0; j < PlanRowCount; ++j) {
        m_planFieldNames[j].clear();
        m_planFieldSizes[j] = 0;
        m_planAgentNames[j].clear();
        m_planAgentRates[j] = 0;
        m_planAgentUnits[j].clear();
    }
}

// Not a return to the constructed state: the job name, the headland width, the VRC flag and the
// stored values, among others, keep what they held.
void TJobInfo::ResetAll()
{
    ResetAreas();
    ResetTimesAndTotals();
    ResetVRCChannels();
    ResetCropAndWeather();
    ResetProducts();
    ResetPlanningRecord();
}

// Needs m_jobLogNumber to be that of the file at the path, so during a load the version has to be
// read first. It opens its own reader instead of sharing the caller's.
QString TJobInfo::ReadChannelUnits(int channel, const QString &path) const
{
    const TJobFile file(path);
    return file.Units(m_jobLogNumber, JobParam::MapUnitsText + channel, JobParam::MapUnitsCode + channel);
}

void TJobInfo::LoadFromFile(const QString &path, int pathCount)
{
    using namespace JobParam;
    const TJobFile file(path);

    // The job name tells whether the file holds a job at all. Without one just the fields below
    // are reset; others, such as crop and products, keep their values.
    if (file.Text(JobName).isEmpty()) {
        m_jobName.clear();
        ResetTimesAndTotals();
        m_vrcJob = false;
        m_vrcChannelCount = 0;
        m_headlandWidth = 0;
    } else {
        // Comes first because the unit fields below are read as text or as codes according to it.
        m_jobLogNumber = file.Int(FormatVersion);
        m_jobName = file.Text(JobName);
        // The caller's count is cut to the array, and a negative one clears nothing.
        for (int i = 0; i < std::clamp(pathCount, 0, AreaCounterCount); ++i)
            m_coveredArea[i] = 0;

        m_startTime = file.Get(StartTime).toDateTime();
        m_finishTime = file.Get(EndTime).toDateTime();
        m_totalHours = file.Float(TotalHours);
        m_productiveHours = file.Float(ProductiveHours);
        m_distanceTravelled = file.Float(JobParam::Distance);
        m_fuelUsed = file.Number(FuelUsed);
        m_elapsedTime = file.Int64(ElapsedTime);
        m_notes = file.Text(Notes);

        // The count is limited to 0 to 200 before it sizes the storage, so a damaged file can
        // neither request a huge array nor be ignored as negative. The loop after it indexes the
        // resized storage directly.
        SetStoredValueCount(file.Count(SectionCount, MaximumSectionWidths));
        for (int k = 0; k < m_storedValueCount; ++k)
            m_storedValues[k] = file.Number(SectionWidth + k);

        m_vrcJob = file.Flag(VRCJob);
        m_vrcChannelCount = file.Count(JobParam::ChannelCount, TJobInfo::ChannelCount);
        for (int c = 0; c < TJobInfo::ChannelCount; ++c) {
            int kind = file.Int(SourceKind + c, NoSourceKind);
            // A stored -1 and a missing value look the same here. Outside a VRC job the channel is
            // skipped and its fields are not touched.
            if (kind == NoSourceKind) {
                if (!m_vrcJob)
                    continue;
                // Older jobs kept one map type for all channels.
                switch (file.Int(LegacyMapType)) {
                // The old numbering starts at 0 and the present one at 1, so the values must be
                // translated. A missing old type reads as 0 and therefore becomes a shapefile.
                case 0: kind = ShapefileSourceKind; break;
                case 1: kind = IsoXmlSourceKind; break;
                default: continue;
                }
            }
            m_vrcMapSourceKind[c] = kind;
            if (kind == ShapefileSourceKind) {
                m_vrcMapSource[c] = file.Text(MapSource + c);
                m_vrcMapAttribute[c] = file.Text(MapAttribute + c);
                m_vrcChannelValue[c] = file.Int(AttributeIndex + c);
                m_vrcChannelIndex[c] = file.Int(ChannelIndex + c);
                m_vrcMapUnits[c] = ReadChannelUnits(c, path);
            } else if (kind == IsoXmlSourceKind) {
                m_vrcTaskName = file.Text(TaskName);
                m_vrcMapOption = file.Int(MapOption);
                m_vrcChannelIndex[c] = file.Int(ChannelIndex + c);
                m_isoXmlEntry[c] = file.Int(TaskElement + c);
                m_vrcMapUnits[c] = ReadChannelUnits(c, path);
            } else if (kind == 3 || kind == 4) {
                // These kinds carry nothing but the channel index, which StoreToSettings also
                // writes for them.
                m_vrcChannelIndex[c] = file.Int(ChannelIndex + c);
            }
        }

        for (int c = 0; c < TJobInfo::ChannelCount; ++c) {
            // A job that never applied on the channel has no minimum yet.
            m_minimumAppliedRate[c] = file.Float(RateMinimum + c, NoMinimumYet);
            m_maximumAppliedRate[c] = file.Float(RateMaximum + c);
            // Emptied first because the names are appended; loading a second time would otherwise
            // double them.
            m_productStringList[c].clear();
            for (int k = 0; k < StoredChannelProducts; ++k) {
                // Empty positions are skipped, so the list closes up: a name at 0 and one at 2
                // become entries 0 and 1.
                const QString name = file.Element(ProductsUsed, c, k);
                if (!name.isEmpty())
                    m_productStringList[c].append(name);
            }
        }

        // These numbers are the ones UpdateGPSQualityRange writes under, so the range goes on from
        // where the job left it.
        m_minimumGPSQuality = file.Float(GroundSpeedMinimum);
        m_maximumGPSQuality = file.Float(GroundSpeedMaximum);
        m_headlandWidth = file.Float(JobParam::HeadlandWidth);

        m_cropName = file.Text(CropName);
        m_cropVariety = file.Text(CropVariety);
        m_growthStage = file.Text(GrowthStage);
        m_soilType = file.Text(SoilType);
        m_soilConditions = file.Text(SoilConditions);
        m_applicationMethod = file.Text(ApplicationMethod);
        m_windSpeed = file.Number(WindSpeed);
        m_windDirection = file.Text(WindDirection);
        m_temperature = file.Number(Temperature);
        m_skyConditions = file.Text(SkyConditions);
        m_humidity = file.Number(Humidity);

        m_productCount = file.Count(JobParam::ProductCount, MaximumProductCount);
        // Every slot is read whatever the count, which replaces all names left by the job loaded
        // before.
        for (int p = 0; p < TJobInfo::ProductCount; ++p) {
            m_productName[p] = file.Text(ProductName + p);
            m_productRate[p] = file.Number(ProductRate + p);
            m_productRateUnits[p] = file.Units(m_jobLogNumber, ProductUnitsText + p, ProductUnitsCode + p);
        }

        // Without the feature the planning fields are not read and keep their present contents.
        if (IsFeatureAvailable(PlanningRecordFeature)) {
            m_planMeasure = file.Text(PlanMeasure);
            m_planDriverName = file.Text(PlanDriverName);
            m_planImplementName = file.Text(PlanImplementName);
            m_planDate = file.Text(PlanDate);
            // A record stored without a date gets the present one, as ResetPlanningRecord does.
            if (m_planDate.isEmpty())
                m_planDate = TRegionSettingsProxy::GetDateString();
            m_planTankCapacity = file.Number(PlanTankCapacity);
            m_planApplicationRate = file.Number(PlanApplicationRate);
            m_planNQuantity = file.Number(PlanNQuantity);
            m_planConcentration = file.Number(PlanConcentration);
            m_planSpecificWeight = file.Number(PlanSpecificWeight);
            m_planAreaToTreat = file.Number(PlanAreaToTreat);
            m_planResidualAmount = file.Number(PlanResidualAmount);
            m_planFieldCount = file.Count(PlanFieldCount, PlanRowCount);
            for (int j = 0; j < PlanRowCount; ++j) {
                m_planFieldNames[j] = file.Text(PlanFieldName + j);
                m_planFieldSizes[j] = file.Number(PlanFieldSize + j);
            }
            m_planAgentCount = file.Count(PlanAgentCount, PlanRowCount);
            for (int j = 0; j < PlanRowCount; ++j) {
                m_planAgentNames[j] = file.Text(PlanAgentName + j);
                m_planAgentRates[j] = file.Number(PlanAgentRate + j);
                m_planAgentUnits[j] = file.Units(m_jobLogNumber, PlanAgentUnitsText + j, PlanAgentUnitsCode + j);
            }
        }
    }

    // Runs for both branches. A time missing from the file arrives here as invalid and becomes the
    // present.
    m_startTime = Plausible(m_startTime);
    m_finishTime = Plausible(m_finishTime);
    // The loaded hours already include everything up to the last store, so both clocks restart
    // now; the time between that store and this load is not counted.
    m_productiveStart = TLocalTime::currentDateTime();
    m_totalStart = m_productiveStart;
    m_jobInProgress = false;
    // Enables StoreToSettings from here on, also when the file held no job, so that a new job can
    // be stored.
    m_loaded = true;
}

void TJobInfo::RestoreFromSettings(const QString &path)
{
    LoadFromFile(path, ConfigManager->GetParam(AreaCountersInUse).toInt());
    // Set after the load, which supplies the hours and the new start that GetTotalHours adds up. A
    // job loaded with 5.0 hours reads 5.5 half an hour later. LoadFromFile alone does not start
    // this clock.
    m_totalTimeRunning = true;
}
