#include "TJobInfo.h"

#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TUnitAbbreviations.h"

#include <iterator>
#include <type_traits>

namespace {

constexpr float NoMinimumYet = 1e8f;
constexpr int NoSourceKind = -1;
constexpr int ShapefileSourceKind = 1;
constexpr int IsoXmlSourceKind = 2;
constexpr int MaximumProductCount = 24;
constexpr int MaximumPlanRowCount = 5;
constexpr float MaximumGPSQuality = 10;

constexpr EParamID AreaCountersInUse = EParamID(6572);
constexpr EParamID HeadlandWidthParam = EParamID(14113);
constexpr EParamID MinimumGPSQualityParam = EParamID(14328);
constexpr EParamID MaximumGPSQualityParam = EParamID(14329);
// The product selected on a rate channel: the base plus the channel.
constexpr int ChannelProductParam = 7014;

// The bounded access every indexed field shares: an index outside the container
// reads as a default value and writes nothing.
template <typename Container>
bool Holds(const Container &container, int index)
{
    return index >= 0 && index < static_cast<int>(std::size(container));
}

template <typename Container>
auto ValueAt(const Container &container, int index) -> std::decay_t<decltype(container[0])>
{
    return Holds(container, index) ? container[index] : std::decay_t<decltype(container[0])>();
}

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
    return static_cast<float>(start.secsTo(TLocalTime::currentDateTime()) / 3600.0);
}

// A range of rate-unit codes: code base + i selects entry i of table.
struct SUnitTable
{
    int base;
    const int *table;
    int size;
};

template <int Size>
constexpr SUnitTable UnitTable(int base, const int (&table)[Size])
{
    return {base, table, Size};
}

const SUnitTable UnitTables[] = {
    UnitTable(0, LIQUID_UNITS),
    UnitTable(100, GRANULAR_UNITS),
    UnitTable(200, NH3_UNITS),
    UnitTable(300, SEED_UNITS),
    UnitTable(400, ZENFA_SPRAYER_UNITS),
};

constexpr int NoUnitCode = -1;
constexpr int UnknownUnitCode = 0;

} // namespace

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
    for (int row = 0; row < PlanRowCount; ++row) {
        m_planFieldNames.append(QString());
        m_planAgentNames.append(QString());
        m_planAgentUnits.append(QString());
    }
}

TJobInfo::~TJobInfo() = default;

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
void TJobInfo::AddElapsedTime(qint64 milliseconds) { m_elapsedTime += milliseconds; }

QString TJobInfo::GetNotes() const { return m_notes; }
void TJobInfo::SetNotes(const QString &notes) { m_notes = notes; }

void TJobInfo::SetStoredValueCount(int count)
{
    if (count < 0)
        return;
    m_storedValueCount = count;
    m_storedValues.resize(count);
}

void TJobInfo::SetStoredValue(int index, double value) { Store(m_storedValues, index, value); }

void TJobInfo::SetRunning(bool on)
{
    if (m_running == on)
        return;
    m_running = on;
    if (on) {
        m_productiveStart = TLocalTime::currentDateTime();
    } else {
        m_productiveHours += HoursSince(m_productiveStart);
        m_finishTime = TLocalTime::currentDateTime();
    }
}

int TJobInfo::GetVRCChannelCount() const { return m_vrcChannelCount; }
void TJobInfo::SetVRCChannelCount(int count) { m_vrcChannelCount = count; }

QString TJobInfo::GetVRCMapSource(int channel) const { return ValueAt(m_vrcMapSource, channel); }

void TJobInfo::SetVRCMapSource(int channel, const QString &path)
{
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
int TJobInfo::IsVRCChannelMapped(int channel) const { return ValueAt(m_isoXmlEntry, channel); }

void TJobInfo::SetVRCChannelISOXMLEntry(int channel, int entry)
{
    if (Store(m_isoXmlEntry, channel, entry))
        m_vrcMapSourceKind[channel] = IsoXmlSourceKind;
}

int TJobInfo::GetVRCMapSourceKind(int channel) const { return ValueAt(m_vrcMapSourceKind, channel); }
void TJobInfo::SetVRCMapSourceKind(int channel, int kind) { Store(m_vrcMapSourceKind, channel, kind); }

int TJobInfo::GetJobLogNumber() const { return m_jobLogNumber; }
void TJobInfo::SetJobLogNumber(int number) { m_jobLogNumber = number; }

float TJobInfo::GetMinimumAppliedRate(int channel) const { return ValueAt(m_minimumAppliedRate, channel); }
float TJobInfo::GetMaximumAppliedRate(int channel) const { return ValueAt(m_maximumAppliedRate, channel); }

void TJobInfo::UpdateAppliedRateRange(int channel, float rate)
{
    if (!Holds(m_minimumAppliedRate, channel))
        return;
    if (rate > m_maximumAppliedRate[channel])
        m_maximumAppliedRate[channel] = rate;
    if (rate < m_minimumAppliedRate[channel])
        m_minimumAppliedRate[channel] = rate;
}

float TJobInfo::GetMinimumGPSQuality() const { return m_minimumGPSQuality; }
float TJobInfo::GetMaximumGPSQuality() const { return m_maximumGPSQuality; }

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
    if (count <= MaximumProductCount)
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
    if (!Holds(m_productStringList, channel))
        return;
    const QString key = ConfigManager->GetParam(EParamID(ChannelProductParam + channel)).toString();
    // A product the product store does not know has no name to list.
    const QString name = ConfigManager->GetProductParam(key, 1).toString();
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
    if (count <= MaximumPlanRowCount)
        m_planFieldCount = count;
}

QStringList TJobInfo::GetPlanFieldNames() const { return m_planFieldNames; }
QVector<double> TJobInfo::GetPlanFieldSizes() const { return m_planFieldSizes; }
QString TJobInfo::GetPlanFieldName(int row) const { return ValueAt(m_planFieldNames, row); }
void TJobInfo::SetPlanFieldName(int row, const QString &name) { Store(m_planFieldNames, row, name); }
double TJobInfo::GetPlanFieldSize(int row) const { return ValueAt(m_planFieldSizes, row); }
void TJobInfo::SetPlanFieldSize(int row, double size) { Store(m_planFieldSizes, row, size); }

int TJobInfo::GetPlanAgentCount() const { return m_planAgentCount; }

void TJobInfo::SetPlanAgentCount(int count)
{
    if (count <= MaximumPlanRowCount)
        m_planAgentCount = count;
}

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
    return m_running ? m_productiveHours + HoursSince(m_productiveStart) : m_productiveHours;
}

float TJobInfo::GetTotalHours() const
{
    return m_totalTimeRunning ? m_totalHours + HoursSince(m_totalStart) : m_totalHours;
}

double TJobInfo::GetFuelConsumptionPerHour() const
{
    return m_elapsedTime > 0 ? m_fuelUsed * 3600000.0 / static_cast<double>(m_elapsedTime) : 0.0;
}

double TJobInfo::GetFuelConsumptionPerHa(int counter) const
{
    return m_fuelUsed * 10000.0 / static_cast<double>(GetWorkedArea(counter));
}

double TJobInfo::GetFuelConsumptionPerKm() const
{
    return m_distanceTravelled != 0 ? m_fuelUsed * 1000.0 / static_cast<double>(m_distanceTravelled) : 0.0;
}

void TJobInfo::ShiftTimes(qint64 seconds)
{
    m_totalStart = m_totalStart.addSecs(seconds);
    if (m_running)
        m_productiveStart = m_productiveStart.addSecs(seconds);
}

void TJobInfo::ResetAreas()
{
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
    m_vrcMapSourceKind.fill(NoSourceKind);
    m_minimumAppliedRate.fill(NoMinimumYet);
    m_maximumAppliedRate.fill(0);
    m_productStringList.fill(QStringList());
}

void TJobInfo::ResetProducts()
{
    m_productCount = 0;
    m_productName.fill(QString());
    m_productRate.fill(0.0);
    m_productRateUnits.fill(QString());
}

QString TJobInfo::UnitCodeToText(int code)
{
    if (code == NoUnitCode)
        return QStringLiteral("");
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
    for (const SUnitTable &units : UnitTables) {
        for (int entry = 0; entry < units.size; ++entry) {
            if (TUnitAbbreviations::UnitAbbreviations[units.table[entry]] == text)
                return units.base + entry;
        }
    }
    return UnknownUnitCode;
}

void TJobInfo::StoreToSettings()
{
    // Nothing is written before a job has been loaded from its settings file, so that
    // defaults never overwrite a stored job; jobs are not loaded from files yet.
}

void TJobInfo::ResetAll()
{
    ResetAreas();
    ResetVRCChannels();
    ResetProducts();
}

void TJobInfo::RestoreFromSettings(const QString &path)
{
    // The job's fields stay as they are until they can be read from the file at path;
    // the job's total time runs from now on.
    Q_UNUSED(path)
    m_totalTimeRunning = true;
}
