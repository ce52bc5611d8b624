#ifndef TJOBINFO_H
#define TJOBINFO_H

#include <QDateTime>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class TJobValueWrites;

// The running totals and descriptive details of the current job: areas, times,
// distance and fuel, the prescription-map channels, crop and weather, products and the
// planning record. No accessor locks: every caller holds GetLock() for reading or
// writing around its use. Indexed accessors ignore writes to, and answer 0 or an empty
// value for, an index outside their array.
class TJobInfo : public QObject
{
    Q_OBJECT

public:
    static constexpr int AreaCounterCount = 6;
    static constexpr int ChannelCount = 9;
    static constexpr int ProductCount = 25;
    // The most products a job records: the product count never goes above it.
    static constexpr int MaximumProductCount = 24;
    static constexpr int PlanRowCount = 6;

    TJobInfo();
    ~TJobInfo() override;

    QReadWriteLock &GetLock() const;

    QString GetJobName() const;
    void SetJobName(const QString &name);

    // Square metres per area counter.
    float GetCoveredArea(int counter) const;
    void SetCoveredArea(int counter, float area);
    float GetWorkedArea(int counter) const;
    void SetWorkedArea(int counter, float area);
    float GetBoundaryArea() const;
    void SetBoundaryArea(float area);
    // The boundary's area not yet covered by the counter's boom; negative where the
    // coverage reaches beyond the boundary.
    float GetRemainingArea(int counter) const { return GetBoundaryArea() - GetCoveredArea(counter); }

    QDateTime GetStartTime() const;
    QDateTime GetFinishTime() const;

    // Metres.
    float GetDistanceTravelled() const;
    void AddDistanceTravelled(float metres);

    // Litres per hour, as the remote-data service reports it.
    double GetFuelConsumption() const;
    void SetFuelConsumption(double litresPerHour);
    double GetFuelConsumptionTotal() const;
    void AddFuelUsed(double litres);
    // Working time, milliseconds.
    qint64 GetElapsedTime() const;
    void AddElapsedTime(qint64 milliseconds);

    QString GetNotes() const;
    void SetNotes(const QString &notes);

    // Values kept for the job store: the count resizes the list; a negative count is
    // ignored.
    void SetStoredValueCount(int count);
    void SetStoredValue(int index, double value);

    // Productive time is counted while running.
    void SetRunning(bool on);

    int GetVRCChannelCount() const;
    void SetVRCChannelCount(int count);
    QString GetVRCMapSource(int channel) const;
    // Also makes the channel's source a shapefile.
    void SetVRCMapSource(int channel, const QString &path);
    QString GetVRCMapAttribute(int channel) const;
    void SetVRCMapAttribute(int channel, const QString &attribute);
    int GetVRCChannelValue(int channel) const;
    void SetVRCChannelValue(int channel, int value);
    int GetVRCChannelIndex(int channel) const;
    void SetVRCChannelIndex(int channel, int index);
    QString GetVRCMapUnits(int channel) const;
    void SetVRCMapUnits(int channel, const QString &units);
    bool IsVRCJob() const;
    void SetVRCJob(bool vrcJob);
    QString GetVRCTaskName() const;
    void SetVRCTaskName(const QString &name);
    int GetVRCMapOption() const;
    void SetVRCMapOption(int option);
    // The ISO XML entry of the channel; setting one makes the channel's source an ISO
    // XML task file.
    int IsVRCChannelMapped(int channel) const;
    void SetVRCChannelISOXMLEntry(int channel, int entry);
    // -1 none, 1 shapefile, 2 ISO XML task file, others as the prescription set-up
    // defines them.
    int GetVRCMapSourceKind(int channel) const;
    void SetVRCMapSourceKind(int channel, int kind);

    int GetJobLogNumber() const;
    void SetJobLogNumber(int number);

    // Range of the rates applied on a channel during the job; called once per epoch.
    float GetMinimumAppliedRate(int channel) const;
    float GetMaximumAppliedRate(int channel) const;
    void UpdateAppliedRateRange(int channel, float rate);
    // Records the name of the product now selected on the channel (parameter 7014 +
    // channel) in the channel's list of products used, GetProductStringList.
    void AddChannelProductName(int channel);

    // Range of the GPS quality values of the job, 0 to 10; a new extreme is also
    // written to the configuration store.
    float GetMinimumGPSQuality() const;
    float GetMaximumGPSQuality() const;
    void UpdateGPSQualityRange(float value);

    // Metres; setting it also writes the configuration store.
    float GetHeadlandWidth() const;
    void SetHeadlandWidth(double width);

    bool IsJobInProgress() const;
    void SetJobInProgress(bool inProgress);

    QString GetCropName() const;
    void SetCropName(const QString &text);
    QString GetCropVariety() const;
    void SetCropVariety(const QString &text);
    QString GetSoilType() const;
    void SetSoilType(const QString &text);
    QString GetSoilConditions() const;
    void SetSoilConditions(const QString &text);
    QString GetApplicationMethod() const;
    void SetApplicationMethod(const QString &text);
    QString GetSkyConditions() const;
    void SetSkyConditions(const QString &text);
    QString GetWindDirection() const;
    void SetWindDirection(const QString &text);
    QString GetGrowthStage() const;
    void SetGrowthStage(const QString &text);
    double GetWindSpeed() const;
    void SetWindSpeed(double value);
    double GetTemperature() const;
    void SetTemperature(double value);
    double GetHumidity() const;
    void SetHumidity(double value);

    // The product list: a count of at most 24 is stored; rows 0 to 24 exist.
    int GetProductCount() const;
    void SetProductCount(int count);
    QString GetProductName(int product) const;
    void SetProductName(int product, const QString &name);
    double GetProductRate(int product) const;
    void SetProductRate(int product, double rate);
    QString GetProductRateUnits(int product) const;
    void SetProductRateUnits(int product, const QString &units);

    // Texts shown after a rate channel's name in the job report.
    QStringList GetProductStringList(int channel) const;

    // Planning record: basic data, liquid fertilizer and last filling.
    QString GetPlanMeasure() const;
    void SetPlanMeasure(const QString &text);
    QString GetPlanDate() const;
    void SetPlanDate(const QString &text);
    QString GetPlanDriverName() const;
    void SetPlanDriverName(const QString &text);
    QString GetPlanImplementName() const;
    void SetPlanImplementName(const QString &text);
    double GetPlanApplicationRate() const;
    void SetPlanApplicationRate(double value);
    double GetPlanTankCapacity() const;
    void SetPlanTankCapacity(double value);
    double GetPlanNQuantity() const;
    void SetPlanNQuantity(double value);
    double GetPlanConcentration() const;
    void SetPlanConcentration(double value);
    double GetPlanSpecificWeight() const;
    void SetPlanSpecificWeight(double value);
    double GetPlanAreaToTreat() const;
    void SetPlanAreaToTreat(double value);
    double GetPlanResidualAmount() const;
    void SetPlanResidualAmount(double value);

    // Planning record: six field rows and six agent rows; a count from 0 to 6 is
    // stored, any other leaves the count as it was.
    int GetPlanFieldCount() const;
    void SetPlanFieldCount(int count);
    QStringList GetPlanFieldNames() const;
    QVector<double> GetPlanFieldSizes() const;
    QString GetPlanFieldName(int row) const;
    void SetPlanFieldName(int row, const QString &name);
    double GetPlanFieldSize(int row) const;
    void SetPlanFieldSize(int row, double size);
    int GetPlanAgentCount() const;
    void SetPlanAgentCount(int count);
    QStringList GetPlanAgentNames() const;
    QVector<double> GetPlanAgentRates() const;
    QStringList GetPlanAgentUnits() const;
    QString GetPlanAgentName(int row) const;
    void SetPlanAgentName(int row, const QString &name);
    double GetPlanAgentRate(int row) const;
    void SetPlanAgentRate(int row, double rate);
    QString GetPlanAgentUnit(int row) const;
    void SetPlanAgentUnit(int row, const QString &unit);

    // Hours including the period now running.
    float GetProductiveHours() const;
    float GetTotalHours() const;
    // Litres per hour of job time; 0 before any time has elapsed.
    double GetFuelConsumptionPerHour() const;
    // Litres per hectare worked by the counter; not finite while it has worked nothing.
    double GetFuelConsumptionPerHa(int counter) const;
    // Litres per kilometre; 0 before any distance.
    double GetFuelConsumptionPerKm() const;

    // Moves the running periods' starts when the console clock is set.
    void ShiftTimes(qint64 seconds);

    void ResetAreas();
    void ResetVRCChannels();
    void ResetProducts();

    // A rate-unit code as its abbreviation and back: -1 is no unit (an empty text), a
    // code outside the unit tables a null text, a text no table holds code 0.
    static QString UnitCodeToText(int code);
    static int TextToUnitCode(const QString &text);

    // The other steps of a reset for a new job (ResetAll runs all six); the job reset
    // of the central controller also clears the times and totals on their own.
    void ResetTimesAndTotals();
    void ResetCropAndWeather();
    void ResetPlanningRecord();

    // Writes the job's persisted fields into the configuration store's job parameters;
    // nothing until the job has been loaded once, so that defaults never overwrite a
    // stored job.
    void StoreToSettings();
    // Puts the bound job file and its folder entry on the medium; false when there is no
    // job file or a step fails.
    static bool SyncJobFile();
    // A power cut in the middle of a settings write leaves the writer's lock beside the
    // file, empty or torn, and Qt's writers wait for it to age (half a minute) before each
    // write of the job, the records with them. Removes such a lock: one from before this
    // program started that names no writer. True when one was removed.
    static bool RemoveTornLock(const QString &path);
    // Back to a fresh job; the job name, the format version and the prescription set-up
    // (but the map source kinds) stay.
    void ResetAll();
    // Loads the current job from its settings file; the total time runs from then on.
    void RestoreFromSettings(const QString &path);
    // Reads the persisted fields from a stored job settings file; pathCount is the
    // number of coverage paths the job uses. Stored counts beyond what the fields hold
    // are cut to their limits; an empty stored job name means no job.
    void LoadFromFile(const QString &path, int pathCount);
    // The map units of a prescription channel as the file keeps them, as text.
    QString ReadChannelUnits(int channel, const QString &path) const;

private:
    void StorePlanningRecord(TJobValueWrites &values) const;

    mutable QReadWriteLock m_lock;

    QString m_jobName;
    std::array<float, AreaCounterCount> m_coveredArea {};
    std::array<float, AreaCounterCount> m_workedArea {};
    float m_boundaryArea = 0;
    QDateTime m_startTime;
    QDateTime m_finishTime;
    QDateTime m_productiveStart;
    QDateTime m_totalStart;
    float m_totalHours = 0;
    float m_productiveHours = 0;
    float m_distanceTravelled = 0;
    double m_fuelConsumption = 0;
    double m_fuelUsed = 0;
    qint64 m_elapsedTime = 0;
    QString m_notes;
    int m_storedValueCount = 0;
    QVector<double> m_storedValues;
    bool m_running = false;

    int m_vrcChannelCount = 0;
    std::array<QString, ChannelCount> m_vrcMapSource;
    std::array<QString, ChannelCount> m_vrcMapAttribute;
    std::array<int, ChannelCount> m_vrcChannelValue {};
    std::array<int, ChannelCount> m_vrcChannelIndex {};
    std::array<QString, ChannelCount> m_vrcMapUnits;
    bool m_vrcJob = false;
    QString m_vrcTaskName;
    int m_vrcMapOption = 0;
    std::array<int, ChannelCount> m_isoXmlEntry {};
    std::array<int, ChannelCount> m_vrcMapSourceKind;
    int m_jobLogNumber = 0;
    std::array<float, ChannelCount> m_minimumAppliedRate;
    std::array<float, ChannelCount> m_maximumAppliedRate {};
    float m_maximumGPSQuality = 0;
    float m_minimumGPSQuality;
    float m_headlandWidth = 0;
    bool m_jobInProgress = false;

    QString m_cropName;
    QString m_cropVariety;
    QString m_soilType;
    QString m_soilConditions;
    QString m_applicationMethod;
    QString m_skyConditions;
    QString m_windDirection;
    QString m_growthStage;
    double m_windSpeed = 0;
    double m_temperature = 0;
    double m_humidity = 0;

    int m_productCount = 0;
    std::array<QString, ProductCount> m_productName;
    std::array<double, ProductCount> m_productRate {};
    std::array<QString, ProductCount> m_productRateUnits;
    std::array<QStringList, ChannelCount> m_productStringList;

    QString m_planMeasure;
    QString m_planDate;
    QString m_planDriverName;
    QString m_planImplementName;
    double m_planApplicationRate = 0;
    double m_planTankCapacity = 0;
    double m_planNQuantity = 0;
    double m_planConcentration = 0;
    double m_planSpecificWeight = 0;
    double m_planAreaToTreat = 0;
    double m_planResidualAmount = 0;
    QStringList m_planFieldNames;
    QVector<double> m_planFieldSizes;
    int m_planFieldCount = 0;
    int m_planAgentCount = 0;
    QStringList m_planAgentNames;
    QVector<double> m_planAgentRates;
    QStringList m_planAgentUnits;

    bool m_totalTimeRunning = false;
    bool m_loaded = false;
};

#endif
