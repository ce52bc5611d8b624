// A job settings file of any content, loaded into the job information the way the
// console restores its current job (the planning record included), every field read,
// and the job stored back into the configuration as the console stores it.

#include "FeatureQueries.h"
#include "FuzzSupport.h"
#include "TAppFeatures.h"
#include "TConfigManager.h"
#include "TJobInfo.h"
#include "TUnitAbbreviations.h"

#include <QSettings>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace {

using namespace FuzzSupport;

// The path lies below the run folder of each input; the folder and the file share the job's name.
const QString JobFile = QStringLiteral("Jobs/Field 1/Field 1.ini");
constexpr int PlanningRecordFeature = 91;

// The planning record is read and written only where its feature is available.
class TPlanningFeatures : public TAppFeatures
{
public:
    // Every other feature reads as unavailable, so code that asks for one takes its path without
    // it.
    bool IsAvailable(EFeature feature) const override { return feature == PlanningRecordFeature; }
};

// Keeps what the job information writes, so that a seed can be made of it.
class TCollectingConfig : public TConfigManager
{
public:
    // The last value written for each id; a second write of the same id replaces the first.
    std::map<int, QVariant> values;
    // Keyed by id and both indices, so elements of one parameter stay apart.
    std::map<std::tuple<int, int, int>, QVariant> elements;

    // Nothing is passed on to the base class, so a store ends in these maps; the last argument is
    // ignored.
    void SetParam(EParamID id, const QVariant &value, bool) override { values[id] = value; }
    // An id written here reads back as written, and any other is answered by the base class.
    // Elements written by index have no such read-back in this class.
    QVariant GetParam(EParamID id) const override
    {
        const auto found = values.find(id);
        return found != values.end() ? found->second : TConfigManager::GetParam(id);
    }
    void SetParamIndexed(EParamID id, int i, int j, const QVariant &value, bool) override
    {
        elements[{id, i, j}] = value;
    }
};

// Unlike values are added up or joined only so that one Touch reads them all; the sums mean
// nothing.
void TouchJob(const TJobInfo &job)
{
    Touch(job.GetJobName());
    Touch(job.GetNotes());
    Touch(double(job.GetJobLogNumber()));
    Touch(job.GetStartTime().toString());
    Touch(job.GetFinishTime().toString());
    Touch(double(job.GetTotalHours()) + job.GetProductiveHours() + job.GetDistanceTravelled());
    Touch(job.GetFuelConsumptionTotal() + job.GetFuelConsumptionPerHour() + job.GetFuelConsumptionPerKm());
    for (int path = 0; path < TJobInfo::AreaCounterCount; ++path)
        Touch(double(job.GetCoveredArea(path)) + job.GetWorkedArea(path));
    Touch(double(job.GetVRCChannelCount() + job.GetVRCMapOption()));
    Touch(job.GetVRCTaskName());
    // Runs to the fixed channel limit and not to GetVRCChannelCount, so channels the file does not
    // claim to use are read as well.
    for (int c = 0; c < TJobInfo::ChannelCount; ++c) {
        Touch(double(job.GetVRCMapSourceKind(c) + job.GetVRCChannelValue(c) + job.GetVRCChannelIndex(c)
                     + job.IsVRCChannelMapped(c)));
        Touch(job.GetVRCMapSource(c) + job.GetVRCMapAttribute(c) + job.GetVRCMapUnits(c));
        Touch(double(job.GetMinimumAppliedRate(c)) + job.GetMaximumAppliedRate(c));
        Touch(job.GetProductStringList(c).join(QLatin1Char(',')));
    }
    Touch(double(job.GetMinimumGPSQuality()) + job.GetMaximumGPSQuality() + job.GetHeadlandWidth());
    Touch(job.GetCropName() + job.GetCropVariety() + job.GetGrowthStage() + job.GetSoilType()
          + job.GetSoilConditions() + job.GetApplicationMethod() + job.GetWindDirection() + job.GetSkyConditions());
    Touch(job.GetWindSpeed() + job.GetTemperature() + job.GetHumidity());
    // This bound, like those of the plan rows below, comes from the job itself: a count that did
    // not match the rows held would show up here as a bad read.
    for (int p = 0; p < job.GetProductCount(); ++p) {
        Touch(job.GetProductName(p) + job.GetProductRateUnits(p));
        Touch(job.GetProductRate(p));
    }
    Touch(job.GetPlanMeasure() + job.GetPlanDate() + job.GetPlanDriverName() + job.GetPlanImplementName());
    for (int row = 0; row < job.GetPlanFieldCount(); ++row) {
        Touch(job.GetPlanFieldName(row));
        Touch(job.GetPlanFieldSize(row));
    }
    for (int row = 0; row < job.GetPlanAgentCount(); ++row) {
        Touch(job.GetPlanAgentName(row) + job.GetPlanAgentUnit(row));
        Touch(job.GetPlanAgentRate(row));
    }
}

// Jobs as the console stores them: a plain job of the current format, and a
// prescription job of format 5 with a shapefile and a task-file channel.
std::vector<QByteArray> Seeds(const QString &folder)
{
    std::vector<QByteArray> seeds;
    // Each turn of the loop points the global at a local that dies with the turn, so the installed
    // manager is kept for putting back.
    TConfigManager *const installed = ConfigManager;
    for (int version : {11, 5}) {
        TCollectingConfig collected;
        ConfigManager = &collected;
        TJobInfo job;
        job.LoadFromFile(QString(), 1);
        job.SetJobName(QStringLiteral("Field 1"));
        job.SetJobLogNumber(version);
        job.SetNotes(QStringLiteral("seed"));
        job.AddDistanceTravelled(420.0f);
        // Counts come before the entries they cover: with a count of 2, index 1 is the last stored
        // value.
        job.SetStoredValueCount(2);
        job.SetStoredValue(1, 3.0);
        job.SetVRCJob(version == 5);
        // Two channels, one of each source: channel 0 takes the map named rx, channel 1 a
        // task-file entry.
        job.SetVRCChannelCount(2);
        job.SetVRCMapSource(0, QStringLiteral("rx"));
        job.SetVRCMapUnits(0, QStringLiteral("kg/ha"));
        job.SetVRCChannelISOXMLEntry(1, 2);
        job.UpdateAppliedRateRange(0, 90.0f);
        job.SetProductCount(1);
        job.SetProductName(0, QStringLiteral("Urea"));
        job.SetProductRateUnits(0, QStringLiteral("kg/ha"));
        job.SetPlanAgentCount(1);
        job.SetPlanAgentUnit(0, QStringLiteral("L/ha"));
        collected.SetProductParam(QStringLiteral("p"), 1, QStringLiteral("Urea"));
        // Put straight into the map, so that GetParam answers this id with p, the name the product
        // was just set under. Both must be in place before the channel's product name is added.
        collected.values[7014] = QStringLiteral("p");
        job.AddChannelProductName(0);
        job.StoreToSettings();

        const QString path = folder + QStringLiteral("/job%1.ini").arg(version);
        {
            // The inner block matters: QSettings writes its file out at the latest when destroyed,
            // so it has to be gone before ReadFile takes the bytes.
            QSettings file(path, QSettings::IniFormat);
            for (const auto &[id, value] : collected.values)
                file.setValue(QStringLiteral("Parameters/%1").arg(id), value);
            for (const auto &[key, value] : collected.elements) {
                const auto &[id, i, j] = key;
                // An element with id 7, i 1 and j 0 gets the key Indexed/7_1_0.
                file.setValue(QStringLiteral("Indexed/%1_%2_%3").arg(id).arg(i).arg(j), value);
            }
        }
        seeds.push_back(ReadFile(path));
    }
    ConfigManager = installed;
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Start();
    SetUpConfiguration();
    TUnitAbbreviations::Initialize();
    // Static because SetAppFeatures is handed its address, which has to stay valid for all later
    // inputs. It is installed ahead of WriteSeeds, since the seeds' planning record is stored only
    // with the feature available.
    static TPlanningFeatures features;
    SetAppFeatures(&features);
    WriteSeeds(*argc, *argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TRunFolder run;
    const QString file = run.Write(JobFile, QByteArray(reinterpret_cast<const char *>(data), int(size)));

    TJobInfo job;
    job.RestoreFromSettings(file);
    // Only an input that yields a job name counts as taken; the others still go through the
    // reading and storing below.
    if (!job.GetJobName().isEmpty())
        Taken();
    TouchJob(job);
    // A fresh collector for each input keeps what this job stores out of the installed
    // configuration, and so away from the next input.
    TCollectingConfig stored;
    TConfigManager *const installed = ConfigManager;
    ConfigManager = &stored;
    job.StoreToSettings();
    // Put back before stored goes out of scope; the job, declared earlier, is destroyed after it.
    ConfigManager = installed;
    Touch(double(stored.values.size() + stored.elements.size()));
    return 0;
}
