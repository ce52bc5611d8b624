/*
 * Checks how TJobInfo stores a job, loads it back and keeps its file on the medium.
 * StoreToSettings writes numbered parameters through the global ConfigManager, here a subclass
 * that records each write; LoadFromFile and RestoreFromSettings read ini files the tests build.
 * WriteRecordedJobFile joins both directions by turning the record into such a file. A job stores
 * nothing until it has been loaded, so the storing tests load one first and then clear the record.
 * The later tests bind a real job file and look at that instead.
 */
#include "TJobInfo.h"

#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TLocalTime.h"
#include "TRegionSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "FeatureNumbers.h"
#include "FsyncSpy.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace job_info_persistence_test {

namespace {

constexpr EParamID AreaCountersInUse = EParamID(6572);

// One write the job information made: indexed writes carry their two indexes.
struct SWrite
{
    int id;
    // -1 marks a write without indexes; WriteRecordedJobFile tells the two kinds apart by it.
    int i = -1;
    int j = -1;
    QVariant value;
    bool notify;
};

// A configuration store that keeps a record of every write, in order.
class TRecordingConfig : public TConfigManager
{
public:
    std::vector<SWrite> writes;

    void SetParam(EParamID id, const QVariant &value, bool notify) override
    {
        // The write is recorded and then passed on, so reads such as GetParam and HasParam still
        // see the value.
        writes.push_back({id, -1, -1, value, notify});
        TConfigManager::SetParam(id, value, notify);
    }
    void SetParamIndexed(EParamID id, int i, int j, const QVariant &value, bool notify) override
    {
        writes.push_back({id, i, j, value, notify});
        TConfigManager::SetParamIndexed(id, i, j, value, notify);
    }

    // Gives copies in the order they were written. Callers take the first with at(0), which throws
    // when the id was never written, so a missing write fails the test instead of reading past the
    // end.
    std::vector<SWrite> WritesOf(int id) const
    {
        std::vector<SWrite> found;
        for (const SWrite &write : writes) {
            if (write.id == id)
                found.push_back(write);
        }
        return found;
    }
    bool Wrote(int id) const { return !WritesOf(id).empty(); }
};

class TJobInfoPersistenceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TUnitAbbreviations::Initialize(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a folder.
        ASSERT_TRUE(m_folder.isValid());
        // The offset is shared by the whole process, and the tests shift it to move the console's
        // clock without waiting. It is set to zero here and again in TearDown.
        TLocalTime::SetOffset(0);
        ConfigManager = &m_config;
        // Two counters in use mean that only the first two worked areas are stored; the test of
        // the writing order relies on it.
        m_config.SetParam(AreaCountersInUse, 2, false);
        // Otherwise this set-up write would be the first in the record, and tests read the record
        // from its start.
        m_config.writes.clear();
    }

    void TearDown() override
    {
        // The configuration is a member and goes with the fixture, so the global pointer must not
        // keep its address.
        ConfigManager = nullptr;
        TLocalTime::SetOffset(0);
    }

    QString JobPath(const QString &name = QStringLiteral("job.ini")) const { return m_folder.filePath(name); }

    // A stored job settings file as the console's configuration store keeps one.
    QString WriteJobFile(const std::map<int, QVariant> &params,
                         const std::map<std::tuple<int, int, int>, QVariant> &elements = {},
                         const QString &name = QStringLiteral("job.ini")) const
    {
        const QString path = JobPath(name);
        // QSettings adds to a file that exists, so keys from an earlier call in the same test
        // would otherwise remain beside the new ones.
        QFile::remove(path);
        QSettings file(path, QSettings::IniFormat);
        for (const auto &[id, value] : params)
            file.setValue(QStringLiteral("Parameters/%1").arg(id), value);
        // The three numbers of the key become one name: {14228, 2, 1} is written as
        // Indexed/14228_2_1, while a plain parameter such as 13784 becomes Parameters/13784.
        for (const auto &[key, value] : elements) {
            const auto &[id, i, j] = key;
            file.setValue(QStringLiteral("Indexed/%1_%2_%3").arg(id).arg(i).arg(j), value);
        }
        file.sync();
        return path;
    }

    // What the recorded writes leave in a job settings file.
    QString WriteRecordedJobFile(const QString &name = QStringLiteral("stored.ini")) const
    {
        std::map<int, QVariant> params;
        std::map<std::tuple<int, int, int>, QVariant> elements;
        // A later write to the same id, or to the same id and indexes, replaces the earlier one,
        // so the file ends up with the last values. Writes a test made itself land in it too
        // unless the record was cleared before storing.
        for (const SWrite &write : m_config.writes) {
            if (write.i < 0)
                params[write.id] = write.value;
            else
                elements[{write.id, write.i, write.j}] = write.value;
        }
        return WriteJobFile(params, elements, name);
    }

    // A job loaded from a file that names it, so that it stores.
    void MakeLoaded(TJobInfo &job, int version = 11)
    {
        // Version 11 is above 5, so a job loaded by default stores its units as codes too. The
        // file has a name of its own, which leaves the usual job.ini to the test.
        job.LoadFromFile(WriteJobFile({{13784, QStringLiteral("Loaded")}, {13783, version}}, {},
                                      QStringLiteral("loaded.ini")),
                         2);
        m_config.writes.clear();
    }

    // A loaded job given a value of every kind it stores: totals, texts, prescription
    // channels of both sources, rates, crop, products, the planning record.
    void FillEveryKindOfValue(TJobInfo &job)
    {
        job.SetNotes(QStringLiteral("North field"));
        job.AddDistanceTravelled(1234.5f);
        job.AddFuelUsed(17.25);
        // One hour in milliseconds, which makes the fuel per hour equal the total: 17.25 over 1
        // hour is 17.25.
        job.AddElapsedTime(3600000);
        job.SetStoredValueCount(2);
        job.SetStoredValue(1, 3.25);
        job.SetVRCJob(true);
        job.SetVRCChannelCount(2);
        // Naming a map source makes channel 0 kind 1, and the task file entry below makes channel
        // 1 kind 2; neither kind is set directly.
        job.SetVRCMapSource(0, QStringLiteral("rx0"));
        job.SetVRCMapAttribute(0, QStringLiteral("RATE"));
        job.SetVRCChannelValue(0, 3);
        job.SetVRCChannelIndex(0, 5);
        job.SetVRCMapUnits(0, QStringLiteral("L/ha"));
        job.SetVRCTaskName(QStringLiteral("TSK7"));
        job.SetVRCMapOption(2);
        job.SetVRCChannelISOXMLEntry(1, 6);
        job.SetVRCMapUnits(1, QStringLiteral("kg/ha"));
        // Only channel 0 gets a rate, so both ends of its range become 80, while channel 1 keeps
        // its starting values.
        job.UpdateAppliedRateRange(0, 80.0f);
        job.SetCropName(QStringLiteral("Wheat"));
        job.SetWindSpeed(3.5);
        job.SetProductCount(2);
        job.SetProductName(1, QStringLiteral("Urea"));
        job.SetProductRate(1, 150.0);
        job.SetProductRateUnits(1, QStringLiteral("kg/ha"));
        job.SetPlanMeasure(QStringLiteral("Spraying"));
        job.SetPlanAgentCount(1);
        job.SetPlanAgentUnit(0, QStringLiteral("L/ha"));
        job.SetPlanFieldSize(5, 7.5);
        // AddChannelProductName takes only the channel. It finds the product through parameter
        // 7014 plus the channel, and the name through that product's parameter 1, so both have to
        // be set before the call: p1 leads to Seed mix.
        m_config.SetParam(EParamID(7014), QStringLiteral("p1"), false);
        m_config.SetProductParam(QStringLiteral("p1"), 1, QStringLiteral("Seed mix"));
        job.AddChannelProductName(0);
    }

    // What FillEveryKindOfValue gave, on a job loaded from where it was stored.
    static void ExpectEveryKindOfValue(const TJobInfo &loaded)
    {
        // The name and the version come from MakeLoaded, not from the values filled in.
        EXPECT_EQ(loaded.GetJobName(), QStringLiteral("Loaded"));
        EXPECT_EQ(loaded.GetJobLogNumber(), 11);
        EXPECT_EQ(loaded.GetNotes(), QStringLiteral("North field"));
        EXPECT_EQ(loaded.GetDistanceTravelled(), 1234.5f);
        EXPECT_EQ(loaded.GetFuelConsumptionTotal(), 17.25);
        EXPECT_DOUBLE_EQ(loaded.GetFuelConsumptionPerHour(), 17.25);
        EXPECT_TRUE(loaded.IsVRCJob());
        EXPECT_EQ(loaded.GetVRCChannelCount(), 2);
        EXPECT_EQ(loaded.GetVRCMapSourceKind(0), 1);
        EXPECT_EQ(loaded.GetVRCMapSource(0), QStringLiteral("rx0"));
        EXPECT_EQ(loaded.GetVRCMapAttribute(0), QStringLiteral("RATE"));
        EXPECT_EQ(loaded.GetVRCChannelValue(0), 3);
        EXPECT_EQ(loaded.GetVRCChannelIndex(0), 5);
        EXPECT_EQ(loaded.GetVRCMapUnits(0), QStringLiteral("L/ha"));
        EXPECT_EQ(loaded.GetVRCMapSourceKind(1), 2);
        EXPECT_EQ(loaded.GetVRCTaskName(), QStringLiteral("TSK7"));
        EXPECT_EQ(loaded.GetVRCMapOption(), 2);
        // The answer is the entry number itself, not merely whether there is one.
        EXPECT_EQ(loaded.IsVRCChannelMapped(1), 6);
        EXPECT_EQ(loaded.GetVRCMapUnits(1), QStringLiteral("kg/ha"));
        EXPECT_EQ(loaded.GetMinimumAppliedRate(0), 80.0f);
        EXPECT_EQ(loaded.GetMaximumAppliedRate(0), 80.0f);
        // A minimum that no rate has lowered starts at 1e8, and that start value has to survive
        // storing and loading.
        EXPECT_EQ(loaded.GetMinimumAppliedRate(1), 1e8f);
        EXPECT_EQ(loaded.GetProductStringList(0), QStringList {QStringLiteral("Seed mix")});
        EXPECT_EQ(loaded.GetCropName(), QStringLiteral("Wheat"));
        EXPECT_EQ(loaded.GetWindSpeed(), 3.5);
        EXPECT_EQ(loaded.GetProductCount(), 2);
        EXPECT_EQ(loaded.GetProductName(1), QStringLiteral("Urea"));
        EXPECT_EQ(loaded.GetProductRate(1), 150.0);
        EXPECT_EQ(loaded.GetProductRateUnits(1), QStringLiteral("kg/ha"));
        EXPECT_EQ(loaded.GetProductRateUnits(0), QString());
        EXPECT_EQ(loaded.GetPlanMeasure(), QStringLiteral("Spraying"));
        EXPECT_EQ(loaded.GetPlanAgentCount(), 1);
        EXPECT_EQ(loaded.GetPlanAgentUnit(0), QStringLiteral("L/ha"));
        EXPECT_EQ(loaded.GetPlanFieldSize(5), 7.5);
        EXPECT_FALSE(loaded.IsJobInProgress());
    }

    // Declared before the configuration, so the folder still exists when the configuration is
    // destroyed.
    QTemporaryDir m_folder;
    TRecordingConfig m_config;
};

// A name and a version set by hand do not make a job count as loaded; until a load has happened,
// storing is a call without effect.
TEST_F(TJobInfoPersistenceTest, NothingIsStoredBeforeAJobWasLoaded)
{
    TJobInfo job;
    job.SetJobName(QStringLiteral("Default"));
    job.SetJobLogNumber(11);

    job.StoreToSettings();

    EXPECT_TRUE(m_config.writes.empty());
    EXPECT_FALSE(m_config.HasParam(EParamID(13784)));
}

TEST_F(TJobInfoPersistenceTest, StoringWritesEveryFieldInOrderWithNotification)
{
    // Without the planning feature the last writes checked below would not be made.
    ScopedFixedFeatures features({PlanningRecordFeature});
    TJobInfo job;
    MakeLoaded(job);
    job.SetWorkedArea(0, 1.5f);
    job.SetWorkedArea(1, 2.5f);
    job.SetWorkedArea(2, 3.5f);
    // Value k goes to 13800 + k and the count to 13799, so three values take 13800 to 13802 and
    // 13803 stays unwritten.
    job.SetStoredValueCount(3);
    for (int k = 0; k < 3; ++k)
        job.SetStoredValue(k, 2.0 + k);
    // The three channels get three different kinds, because the kind decides which of a channel's
    // parameters are written.
    job.SetVRCChannelCount(3);
    job.SetVRCMapSource(0, QStringLiteral("rx"));
    job.SetVRCMapUnits(0, QStringLiteral("kg/ha"));
    job.SetVRCChannelISOXMLEntry(1, 4);
    job.SetVRCMapSourceKind(2, 3);

    job.StoreToSettings();

    ASSERT_GE(m_config.writes.size(), 2u);
    EXPECT_EQ(m_config.writes[0].id, 13783);
    EXPECT_EQ(m_config.writes[0].value, QVariant(11));
    EXPECT_EQ(m_config.writes[1].id, 13784);
    EXPECT_EQ(m_config.writes[2].id, 13785);
    EXPECT_EQ(m_config.writes[3].id, 13786);
    EXPECT_EQ(m_config.writes[4].id, 13791);  // two coverage paths in use, so no 13787
    for (const SWrite &write : m_config.writes)
        EXPECT_TRUE(write.notify) << write.id;
    // Float fields are widened, totals and rates written as doubles.
    for (int id : {13785, 13793, 13794, 13795, 13796, 13800, 14095, 14104, 14113, 14124, 14128 + 25})
        EXPECT_EQ(m_config.WritesOf(id).at(0).value.userType(), QMetaType::Double) << id;
    EXPECT_EQ(m_config.WritesOf(13797).at(0).value.userType(), QMetaType::LongLong);
    EXPECT_EQ(m_config.WritesOf(13791).at(0).value.userType(), QMetaType::QDateTime);
    EXPECT_EQ(m_config.WritesOf(13799).at(0).value, QVariant(3));
    EXPECT_TRUE(m_config.Wrote(13802));
    EXPECT_FALSE(m_config.Wrote(13803));

    // Channel 0 a shapefile, 1 a task file, 2 a source without a map file.
    EXPECT_EQ(m_config.WritesOf(14010).at(0).value, QVariant(QStringLiteral("rx")));
    // The units text kg/ha has the code 100.
    EXPECT_EQ(m_config.WritesOf(14055).at(0).value, QVariant(100));
    EXPECT_EQ(m_config.WritesOf(14087).at(0).value, QVariant(4));
    EXPECT_TRUE(m_config.Wrote(14084));
    EXPECT_TRUE(m_config.Wrote(14056));
    EXPECT_FALSE(m_config.Wrote(14011));
    // Channel 2 stores its kind at 14001 + 2 and its index at 14037 + 2, but neither a units text
    // at 14046 + 2 nor a units code at 14055 + 2.
    EXPECT_TRUE(m_config.Wrote(14003));
    EXPECT_TRUE(m_config.Wrote(14039));
    EXPECT_FALSE(m_config.Wrote(14048));
    EXPECT_FALSE(m_config.Wrote(14057));
    EXPECT_FALSE(m_config.Wrote(14004));  // beyond the channel count

    // Crop details in their own order, the planning record last.
    std::vector<int> cropOrder;
    for (const SWrite &write : m_config.writes) {
        if (write.id >= 14116 && write.id <= 14127)
            cropOrder.push_back(write.id);
    }
    // The crop numbers are not written in ascending order: 14118 follows 14121, and 14122 follows
    // 14124. Sorting the writes by number would break this check.
    EXPECT_EQ(cropOrder, (std::vector<int> {14116, 14117, 14119, 14120, 14121, 14118, 14123, 14126, 14124,
                                            14122, 14125, 14127}));
    // The last write is the sixth agent's units code. All six places are written although the job
    // has no agents.
    EXPECT_EQ(m_config.writes.back().id, 14316 + 5);
    // -1 stands for no units; the loading test below reads it back as an empty text.
    EXPECT_EQ(m_config.WritesOf(14316).at(0).value, QVariant(-1));
}

// The three cases separate the two conditions: version 5 with planning writes no codes at all,
// version 6 without planning writes codes but no planning record, and version 11 with planning
// writes both.
TEST_F(TJobInfoPersistenceTest, UnitCodesAndThePlanningRecordAreStoredOnlyWhereTheyBelong)
{
    struct SCase
    {
        int version;
        bool planning;
    };
    for (const SCase &c : {SCase {5, true}, SCase {6, false}, SCase {11, true}}) {
        SCOPED_TRACE(c.version);
        ScopedFixedFeatures features(c.planning ? std::set<int> {PlanningRecordFeature} : std::set<int> {});
        TJobInfo job;
        MakeLoaded(job, c.version);
        job.SetVRCChannelCount(1);
        job.SetVRCMapSource(0, QStringLiteral("rx"));

        job.StoreToSettings();

        const bool codes = c.version > 5;
        EXPECT_EQ(m_config.Wrote(14055), codes);
        EXPECT_EQ(m_config.Wrote(14203), codes);
        EXPECT_EQ(m_config.Wrote(14316), codes && c.planning);
        // The units texts are written in each case, whether or not codes go beside them.
        EXPECT_TRUE(m_config.Wrote(14046));
        EXPECT_TRUE(m_config.Wrote(14178 + 24));
        // These numbers are the planning record. From 14316 on they are units codes, which need a
        // version above 5 as well as the feature; the ones before need only the feature.
        for (int id = 14273; id <= 14321; ++id)
            EXPECT_EQ(m_config.Wrote(id), c.planning && (codes || id < 14316)) << id;
    }
}

TEST_F(TJobInfoPersistenceTest, AStoredJobLoadsBackIntoAnotherObject)
{
    ScopedFixedFeatures features({PlanningRecordFeature});
    TJobInfo job;
    MakeLoaded(job);
    FillEveryKindOfValue(job);
    // Filling the job wrote parameter 7014 through the recording store, and that write would
    // otherwise end up in the job file.
    m_config.writes.clear();

    job.StoreToSettings();
    // A fresh object, so that a value missing from the file cannot be covered by one left from
    // before.
    TJobInfo loaded;
    loaded.LoadFromFile(WriteRecordedJobFile(), 2);

    ExpectEveryKindOfValue(loaded);
}

// The values of a bound job go into its own file together, on the first store as new
// values of the file and on later ones as changes of values it holds: loaded from it, the
// job has every one of them.
TEST_F(TJobInfoPersistenceTest, AJobStoredIntoItsBoundFileLoadsBackWhole)
{
    ScopedFixedFeatures features({PlanningRecordFeature});
    const QString wheat = JobPath(QStringLiteral("Wheat.ini"));
    TJobInfo job;
    MakeLoaded(job);
    FillEveryKindOfValue(job);
    // With the path bound, the store below puts the job's parameters into this file, and the test
    // loads from it directly and not from the record.
    m_config.SetProfilePath(TConfigManager::JobProfile, wheat);
    job.StoreToSettings();
    // These two are changed after the first store, so they can be in the file only if the second
    // store updated it.
    job.SetSoilType(QStringLiteral("Clay"));
    job.SetTemperature(12.5);
    job.StoreToSettings();

    TJobInfo loaded;
    loaded.LoadFromFile(wheat, 2);

    ExpectEveryKindOfValue(loaded);
    EXPECT_EQ(loaded.GetSoilType(), QStringLiteral("Clay"));
    EXPECT_EQ(loaded.GetTemperature(), 12.5);
    EXPECT_EQ(m_config.GetParam(EParamID(13784)).toString(), QStringLiteral("Loaded")) << "the bound job's values are served";
    m_config.SetProfilePath(TConfigManager::JobProfile, QString());
}

TEST_F(TJobInfoPersistenceTest, StoreLoadAndStoreAgainWriteNearlyTheSameTotals)
{
    const QString path = WriteJobFile({{13784, QStringLiteral("Totals")}, {13783, 11}, {13793, 2.0}, {13794, 1.0}});
    TJobInfo job;
    job.RestoreFromSettings(path);
    // Must come before the clock is moved: productive time grows only while the job runs, and the
    // half hour has to fall into the running time.
    job.SetRunning(true);
    // 1800 seconds are half an hour, so the stored totals of 2.0 and 1.0 hours become 2.5 and 1.5.
    // The tolerance of 0.001 hours is 3.6 seconds and covers the time the test itself takes.
    TLocalTime::SetOffset(1800);
    m_config.writes.clear();

    job.StoreToSettings();
    const double total = m_config.WritesOf(13793).at(0).value.toDouble();
    const double productive = m_config.WritesOf(13794).at(0).value.toDouble();
    EXPECT_NEAR(total, 2.5, 1e-3);
    EXPECT_NEAR(productive, 1.5, 1e-3);

    TJobInfo reloaded;
    // Restored with the clock still shifted, so no further half hour is added and the second store
    // gives the first one's totals again.
    reloaded.RestoreFromSettings(WriteRecordedJobFile());
    m_config.writes.clear();
    reloaded.StoreToSettings();
    EXPECT_NEAR(m_config.WritesOf(13793).at(0).value.toDouble(), total, 1e-3);
    EXPECT_NEAR(m_config.WritesOf(13794).at(0).value.toDouble(), productive, 1e-3);
}

// An empty name in the file resets the name, times, totals, notes, prescription settings and
// headland width, but leaves crop, products, applied rates and covered areas as the object had
// them.
TEST_F(TJobInfoPersistenceTest, AnEmptyStoredNameGivesTheNoJobValuesAndKeepsTheRest)
{
    TJobInfo job;
    MakeLoaded(job);
    job.SetNotes(QStringLiteral("old"));
    job.AddDistanceTravelled(100.0f);
    job.AddFuelUsed(3.0);
    job.AddElapsedTime(5000);
    job.SetVRCJob(true);
    job.SetVRCChannelCount(4);
    job.SetHeadlandWidth(12.0);
    job.SetCropName(QStringLiteral("Barley"));
    job.SetProductName(3, QStringLiteral("Urea"));
    job.UpdateAppliedRateRange(2, 40.0f);
    job.SetCoveredArea(0, 500.0f);
    // Moves the clock two hours on, so that times left from building or loading the job cannot
    // pass for the time of this load.
    TLocalTime::SetOffset(7200);

    // The distance and the crop in this file are there to be ignored: after an empty name the
    // distance is 0, not 999, and the crop stays Barley, not Oats.
    job.LoadFromFile(WriteJobFile({{13784, QString()}, {13795, 999.0}, {14116, QStringLiteral("Oats")}}), 2);

    const QDateTime now = TLocalTime::currentDateTime();
    EXPECT_TRUE(job.GetJobName().isEmpty());
    EXPECT_LE(qAbs(job.GetStartTime().secsTo(now)), 1);
    EXPECT_LE(qAbs(job.GetFinishTime().secsTo(now)), 1);
    EXPECT_EQ(job.GetTotalHours(), 0.0f);
    EXPECT_EQ(job.GetProductiveHours(), 0.0f);
    EXPECT_EQ(job.GetDistanceTravelled(), 0.0f);
    EXPECT_EQ(job.GetFuelConsumptionTotal(), 0.0);
    EXPECT_EQ(job.GetFuelConsumptionPerHour(), 0.0);
    EXPECT_TRUE(job.GetNotes().isEmpty());
    EXPECT_FALSE(job.IsVRCJob());
    EXPECT_EQ(job.GetVRCChannelCount(), 0);
    EXPECT_EQ(job.GetHeadlandWidth(), 0.0f);

    EXPECT_EQ(job.GetCropName(), QStringLiteral("Barley"));
    EXPECT_EQ(job.GetProductName(3), QStringLiteral("Urea"));
    EXPECT_EQ(job.GetMaximumAppliedRate(2), 40.0f);
    EXPECT_EQ(job.GetCoveredArea(0), 500.0f);

    // Loaded all the same: storing now writes the no-job values.
    job.StoreToSettings();
    EXPECT_EQ(m_config.WritesOf(13784).at(0).value, QVariant(QString()));
}

// The limit is the start of 31 December 2006. One minute before midnight on the day before is
// replaced by the load time, and midnight itself is kept.
TEST_F(TJobInfoPersistenceTest, ImplausibleStoredTimesBecomeTheLoadTime)
{
    struct SCase
    {
        const char *what;
        QVariant stored;
        bool kept;
    };
    const QDateTime lastOldDay(QDate(2006, 12, 31), QTime(0, 0));
    const SCase cases[] = {
        {"1 January 2000", QDateTime(QDate(2000, 1, 1), QTime(12, 0)), false},
        {"the day before the last old day", QDateTime(QDate(2006, 12, 30), QTime(23, 59)), false},
        {"31 December 2006", lastOldDay, true},
        {"a recent time", QDateTime(QDate(2025, 6, 1), QTime(8, 30)), true},
        {"no time", QVariant(), false},
        {"not a time", QStringLiteral("yesterday"), false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::map<int, QVariant> params = {{13784, QStringLiteral("Times")}};
        // For the case without a time both parameters are left out of the file, which is different
        // from storing an empty value.
        if (c.stored.isValid()) {
            params[13791] = c.stored;
            params[13792] = c.stored;
        }
        TJobInfo job;
        job.LoadFromFile(WriteJobFile(params), 1);
        for (const QDateTime &time : {job.GetStartTime(), job.GetFinishTime()}) {
            if (c.kept)
                EXPECT_EQ(time, c.stored.toDateTime());
            else
                EXPECT_LE(qAbs(time.secsTo(TLocalTime::currentDateTime())), 1);
        }
    }
}

// The file holds a text and a code for the same units, so the result shows which of them was read.
// Version 5 takes the text even though code 3 is there; from version 6 the code decides, and a
// missing code gives no units although the text is present.
TEST_F(TJobInfoPersistenceTest, UnitsComeFromTextsUpToVersionFiveAndFromCodesAfter)
{
    ScopedFixedFeatures features({PlanningRecordFeature});
    struct SCase
    {
        int version;
        QVariant code;  // stored for the channel, the product and the agent
        QString units;
    };
    // Taken from the conversion itself, so the test does not depend on how the unit is
    // abbreviated.
    const QString liquid = TJobInfo::UnitCodeToText(3);
    const SCase cases[] = {
        {5, 3, QStringLiteral("stored text")},
        {11, 3, liquid},
        {11, -1, QString()},
        {11, QVariant(), QString()},  // no code stored: no units
        {6, 100, TJobInfo::UnitCodeToText(100)},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.version);
        // The prescription flag and kind 1 are needed as well, because a channel without a kind
        // loads no units.
        std::map<int, QVariant> params = {{13784, QStringLiteral("Units")}, {13783, c.version}, {14082, true},
                                          {14001, 1}, {14046, QStringLiteral("stored text")},
                                          {14178, QStringLiteral("stored text")},
                                          {14310, QStringLiteral("stored text")}};
        if (c.code.isValid()) {
            params[14055] = c.code;
            params[14203] = c.code;
            params[14316] = c.code;
        }
        TJobInfo job;
        job.LoadFromFile(WriteJobFile(params), 1);
        EXPECT_EQ(job.GetVRCMapUnits(0), c.units);
        EXPECT_EQ(job.GetProductRateUnits(0), c.units);
        EXPECT_EQ(job.GetPlanAgentUnit(0), c.units);
        // This query reads the units from the given file, here the one just written, and has to
        // agree with the loaded job.
        EXPECT_EQ(job.ReadChannelUnits(0, JobPath()), c.units);
    }
}

// A stored kind of -1 is filled in from the old map type, but only in prescription jobs: type 0
// gives kind 1, type 1 gives kind 2, and another type leaves -1. A type that is not stored reads
// as 0 and so gives kind 1.
TEST_F(TJobInfoPersistenceTest, ChannelsWithoutAKindTakeTheLegacyMapTypeOfPrescriptionJobs)
{
    struct SCase
    {
        bool prescriptionJob;
        QVariant legacyType;
        int kind;
    };
    const SCase cases[] = {
        {true, 0, 1}, {true, 1, 2}, {true, 2, -1}, {true, QVariant(), 1},
        {false, 0, -1}, {false, 1, -1},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.prescriptionJob << " " << c.legacyType.toString().toStdString());
        // Channel 4 is used, so each number is the first of its field plus 4. The task name in
        // 14084 has no channel of its own.
        std::map<int, QVariant> params = {{13784, QStringLiteral("Legacy")}, {13783, 5}, {14082, c.prescriptionJob},
                                          {14001 + 4, -1}, {14010 + 4, QStringLiteral("old rx")},
                                          {14019 + 4, QStringLiteral("N")}, {14028 + 4, 2}, {14037 + 4, 3},
                                          {14046 + 4, QStringLiteral("kg/ha")}, {14084, QStringLiteral("TSK1")},
                                          {14086 + 4, 8}};
        if (c.legacyType.isValid())
            params[14083] = c.legacyType;
        TJobInfo job;
        job.LoadFromFile(WriteJobFile(params), 1);

        EXPECT_EQ(job.GetVRCMapSourceKind(4), c.kind);
        // The file holds values for both kinds, and the kind decides which are taken: source,
        // attribute and value for kind 1, task name and entry for kind 2, and index and units for
        // both. The rest stays at its empty value.
        EXPECT_EQ(job.GetVRCMapSource(4), c.kind == 1 ? QStringLiteral("old rx") : QString());
        EXPECT_EQ(job.GetVRCMapAttribute(4), c.kind == 1 ? QStringLiteral("N") : QString());
        EXPECT_EQ(job.GetVRCChannelValue(4), c.kind == 1 ? 2 : 0);
        EXPECT_EQ(job.GetVRCChannelIndex(4), c.kind > 0 ? 3 : 0);
        EXPECT_EQ(job.GetVRCMapUnits(4), c.kind > 0 ? QStringLiteral("kg/ha") : QString());
        EXPECT_EQ(job.GetVRCTaskName(), c.kind == 2 ? QStringLiteral("TSK1") : QString());
        EXPECT_EQ(job.IsVRCChannelMapped(4), c.kind == 2 ? 8 : 0);
    }
}

// The object itself is not limited to five names; the limit applies when storing. Seven names are
// held here, and the last two, F and a, are gone after the round trip.
TEST_F(TJobInfoPersistenceTest, AChannelKeepsFiveProductsUsedInItsStoreAndEachProductOnce)
{
    TJobInfo job;
    MakeLoaded(job);
    const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    for (const QString &name : names) {
        m_config.SetProductParam(name, 1, name);
        m_config.SetParam(EParamID(7014 + 6), name, false);
        job.AddChannelProductName(6);
        // Each name is added twice, yet the list grows by one.
        job.AddChannelProductName(6);  // the same product again
    }
    m_config.SetProductParam(QStringLiteral("a"), 1, QStringLiteral("a"));
    m_config.SetParam(EParamID(7014 + 6), QStringLiteral("a"), false);
    job.AddChannelProductName(6);  // names differ by case
    EXPECT_EQ(job.GetProductStringList(6), names + QStringList {QStringLiteral("a")});
    m_config.writes.clear();

    job.StoreToSettings();

    const std::vector<SWrite> stored = m_config.WritesOf(14228);
    ASSERT_EQ(stored.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // The first index is the channel and the second the place in its list, counted from 0.
        EXPECT_EQ(stored[k].i, 6);
        EXPECT_EQ(stored[k].j, k);
        EXPECT_EQ(stored[k].value, QVariant(names[k]));
    }
    TJobInfo loaded;
    loaded.LoadFromFile(WriteRecordedJobFile(), 1);
    EXPECT_EQ(loaded.GetProductStringList(6), names.mid(0, 5));
}

// Gaps close up on loading: place 0 is empty and place 2 is missing, so the names from places 1
// and 3 become the first two entries. Only places 0 to 4 are read, which leaves out the name at 5.
TEST_F(TJobInfoPersistenceTest, EmptyStoredProductNamesAreSkippedOnLoading)
{
    const QString path = WriteJobFile({{13784, QStringLiteral("Products")}},
                                      {{{14228, 2, 0}, QString()},
                                       {{14228, 2, 1}, QStringLiteral("Urea")},
                                       {{14228, 2, 3}, QStringLiteral("Potash")},
                                       {{14228, 2, 5}, QStringLiteral("beyond the five")}});
    TJobInfo job;
    job.LoadFromFile(path, 1);
    EXPECT_EQ(job.GetProductStringList(2), (QStringList {QStringLiteral("Urea"), QStringLiteral("Potash")}));
}

TEST_F(TJobInfoPersistenceTest, ResetAllKeepsTheNameAndVersionAndClearsTheRest)
{
    m_config.SetParam(EParamID(12826), false, false);
    TJobInfo job;
    job.SetJobName(QStringLiteral("Kept"));
    job.SetJobLogNumber(11);
    job.SetNotes(QStringLiteral("notes"));
    job.AddDistanceTravelled(10.0f);
    job.AddFuelUsed(1.0);
    job.AddElapsedTime(1000);
    job.SetRunning(true);
    job.SetFuelConsumption(12.0);
    job.UpdateGPSQualityRange(3.0f);
    job.SetCropName(QStringLiteral("Maize"));
    job.SetTemperature(21.0);
    job.SetPlanMeasure(QStringLiteral("m"));
    job.SetPlanDriverName(QStringLiteral("d"));
    job.SetPlanTankCapacity(3000.0);
    job.SetPlanFieldCount(3);
    job.SetPlanFieldName(2, QStringLiteral("f"));
    job.SetPlanAgentCount(2);
    // There are six agent places whatever the count is, so a rate can be set at place 5 with a
    // count of 2. The reset has to clear that one too.
    job.SetPlanAgentRate(5, 1.5);
    job.SetPlanAgentUnit(1, QStringLiteral("L/ha"));
    // The job is running, so if the reset kept its old starting point, about one productive hour
    // would show below. The start time likewise has to come from the shifted clock.
    TLocalTime::SetOffset(3600);

    job.ResetAll();

    EXPECT_EQ(job.GetJobName(), QStringLiteral("Kept"));
    EXPECT_EQ(job.GetJobLogNumber(), 11);
    // The current fuel consumption stays, unlike the fuel total and the consumption per hour.
    EXPECT_EQ(job.GetFuelConsumption(), 12.0);
    EXPECT_TRUE(job.GetNotes().isEmpty());
    EXPECT_EQ(job.GetDistanceTravelled(), 0.0f);
    EXPECT_EQ(job.GetFuelConsumptionTotal(), 0.0);
    EXPECT_EQ(job.GetFuelConsumptionPerHour(), 0.0);
    EXPECT_NEAR(job.GetProductiveHours(), 0.0f, 1e-3);
    EXPECT_LE(qAbs(job.GetStartTime().secsTo(TLocalTime::currentDateTime())), 1);
    // The minimum goes back to a very large number and the maximum to 0, so that the first value
    // reported afterwards can set both.
    EXPECT_EQ(job.GetMinimumGPSQuality(), 1e8f);
    EXPECT_EQ(job.GetMaximumGPSQuality(), 0.0f);
    EXPECT_TRUE(job.GetCropName().isEmpty());
    EXPECT_EQ(job.GetTemperature(), 0.0);
    EXPECT_TRUE(job.GetPlanMeasure().isEmpty());
    EXPECT_TRUE(job.GetPlanDriverName().isEmpty());
    EXPECT_EQ(job.GetPlanDate(), TLocalTime::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(job.GetPlanTankCapacity(), 0.0);
    EXPECT_EQ(job.GetPlanFieldCount(), 0);
    EXPECT_EQ(job.GetPlanAgentCount(), 0);
    // The lists keep their six places with empty entries; only the counts go to 0.
    EXPECT_EQ(job.GetPlanFieldNames(), QVector<QString>(6).toList());
    EXPECT_EQ(job.GetPlanAgentRates(), QVector<double>(6, 0.0));
    EXPECT_EQ(job.GetPlanAgentUnits(), QVector<QString>(6).toList());
}

// The file holds a planning record in both runs. Without the feature the load neither reads nor
// clears it, so the measure and the count the object already had remain.
TEST_F(TJobInfoPersistenceTest, WithoutThePlanningFeatureThePlanningRecordIsNotRead)
{
    const std::map<int, QVariant> params = {{13784, QStringLiteral("Plan")}, {14273, QStringLiteral("stored")},
                                            {14284, 4}, {14285, QStringLiteral("stored field")}};
    for (bool available : {false, true}) {
        SCOPED_TRACE(available);
        ScopedFixedFeatures features(available ? std::set<int> {PlanningRecordFeature} : std::set<int> {});
        TJobInfo job;
        job.SetPlanMeasure(QStringLiteral("kept"));
        job.SetPlanFieldCount(1);
        job.LoadFromFile(WriteJobFile(params), 1);
        EXPECT_EQ(job.GetPlanMeasure(), available ? QStringLiteral("stored") : QStringLiteral("kept"));
        EXPECT_EQ(job.GetPlanFieldCount(), available ? 4 : 1);
        EXPECT_EQ(job.GetPlanFieldName(0), available ? QStringLiteral("stored field") : QString());
        // An empty stored date is today's.
        EXPECT_EQ(job.GetPlanDate(), available ? TRegionSettingsProxy::GetDateString() : QString());
    }
}

TEST_F(TJobInfoPersistenceTest, StoredCountsOutsideTheFieldsAreCutToTheirLimits)
{
    // The field and agent counts belong to the planning record and are read only with this
    // feature.
    ScopedFixedFeatures features({PlanningRecordFeature});
    struct SCase
    {
        int id;
        QVariant stored;
        // Picks the getter that belongs to the row's parameter, so that one loop serves all four
        // counts.
        std::function<int(const TJobInfo &)> count;
        int expected;
    };
    const auto channels = [](const TJobInfo &j) { return j.GetVRCChannelCount(); };
    const auto products = [](const TJobInfo &j) { return j.GetProductCount(); };
    const auto fields = [](const TJobInfo &j) { return j.GetPlanFieldCount(); };
    const auto agents = [](const TJobInfo &j) { return j.GetPlanAgentCount(); };
    // Counts above the limit are cut to it, so 10 channels become 9 and 1000000 products become
    // 24; negative counts and texts that are no number become 0. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const SCase cases[] = {
        {14000, 10, channels, 9},          {14000, -3, channels, 0},
        {14000, QStringLiteral("x"), channels, 0},
        {14127, 25, products, 24},         {14127, 1000000, products, 24},
        {14127, -1, products, 0},          {14284, 7, fields, 6},
        {14284, -7, fields, 0},            {14297, 2147483647, agents, 6},
        {14297, -2147483647 - 1, agents, 0},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.stored.toString().toStdString());
        TJobInfo job;
        job.LoadFromFile(WriteJobFile({{13784, QStringLiteral("Counts")}, {c.id, c.stored}}), 1);
        EXPECT_EQ(c.count(job), c.expected);
    }

    // Section widths: the list holds at most 200, and a negative count none.
    for (const QVariant &sections : {QVariant(-5), QVariant(201), QVariant(1 << 30)}) {
        SCOPED_TRACE(sections.toInt());
        TJobInfo job;
        // 13999 is 13800 + 199, the last of the 200 places. It is written again when the count is
        // cut from 201 to 200, and not when a negative count leaves no widths.
        job.LoadFromFile(WriteJobFile({{13784, QStringLiteral("Sections")}, {13799, sections}, {13999, 4.5}}), 1);
        m_config.writes.clear();
        job.StoreToSettings();
        const int expected = sections.toInt() < 0 ? 0 : 200;
        EXPECT_EQ(m_config.WritesOf(13799).at(0).value, QVariant(expected));
        // Counts the width writes themselves, because a right count in 13799 does not show how
        // many values followed it.
        const auto widths = std::count_if(m_config.writes.begin(), m_config.writes.end(),
                                          [](const SWrite &write) { return write.id >= 13800 && write.id < 14000; });
        EXPECT_EQ(widths, expected);
        EXPECT_EQ(m_config.Wrote(13999), expected == 200);
    }

    // A path count beyond the six coverage paths clears those six and no more.
    for (int paths : {-1, 7, 1000}) {
        TJobInfo job;
        for (int i = 0; i < 6; ++i)
            job.SetCoveredArea(i, 1.0f);
        // The second argument is the number of coverage paths whose area is cleared: -1 clears
        // none, so the areas keep 1.0, and 7 or 1000 clear the six that exist.
        job.LoadFromFile(WriteJobFile({{13784, QStringLiteral("Paths")}}), paths);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(job.GetCoveredArea(i), paths < 0 ? 1.0f : 0.0f) << paths;
    }
}

// A float ends near 3.4e38, and converting a double beyond that range is undefined in C++, so
// 1e300 has to be brought to the largest float first, and -1e300 to its negative. A text that is
// no number reads as 0.
TEST_F(TJobInfoPersistenceTest, StoredNumbersBeyondAFloatAreNarrowedToItsRange)
{
    TJobInfo job;
    job.LoadFromFile(WriteJobFile({{13784, QStringLiteral("Large")}, {13795, 1e300}, {14095, -1e300},
                                   {13793, QStringLiteral("not a number")}}),
                     1);
    EXPECT_EQ(job.GetDistanceTravelled(), std::numeric_limits<float>::max());
    EXPECT_EQ(job.GetMinimumAppliedRate(0), -std::numeric_limits<float>::max());
    EXPECT_EQ(job.GetTotalHours(), 0.0f);
}

} // namespace

// A job chosen anew has no settings file yet: storing it makes one in the job's folder,
// holding its name and totals, which stays the job's own when another job is bound and
// comes back with it.
TEST_F(TJobInfoPersistenceTest, ANewJobsValuesGoToItsOwnFileAndStayThere)
{
    const QString wheat = JobPath(QStringLiteral("Wheat.ini"));
    const QString barley = JobPath(QStringLiteral("Barley.ini"));
    // Bound before the job stores, because the binding decides which file the job's parameters go
    // to.
    m_config.SetProfilePath(TConfigManager::JobProfile, wheat);
    TJobInfo job;
    // The file does not exist yet, but restoring from its path still counts as a load; without it
    // the store below would write nothing.
    job.RestoreFromSettings(wheat);
    job.SetJobName(QStringLiteral("Wheat"));
    job.SetWorkedArea(0, 4.5f);
    job.StoreToSettings();

    ASSERT_TRUE(QFile::exists(wheat));
    // Read from the named file, whichever job is bound at the moment.
    EXPECT_EQ(m_config.GetParamFromFile(EParamID(13784), wheat).toString(), QStringLiteral("Wheat"));
    EXPECT_DOUBLE_EQ(m_config.GetParamFromFile(EParamID(13785), wheat).toDouble(), 4.5);
    // The console's own parameters do not keep the job's values.
    EXPECT_EQ(m_config.GetParamKind(EParamID(13784)), TConfigManager::JobProfile);

    // From here on stores go to the second file, and the checks below make sure that the first one
    // still holds its own name.
    m_config.SetProfilePath(TConfigManager::JobProfile, barley);
    TJobInfo other;
    other.RestoreFromSettings(barley);
    other.SetJobName(QStringLiteral("Barley"));
    other.StoreToSettings();
    EXPECT_EQ(m_config.GetParamFromFile(EParamID(13784), wheat).toString(), QStringLiteral("Wheat"));
    EXPECT_EQ(m_config.GetParamFromFile(EParamID(13784), barley).toString(), QStringLiteral("Barley"));

    // Binding the first file again is followed by a restore into a fresh object, so the name can
    // come only from what was stored.
    m_config.SetProfilePath(TConfigManager::JobProfile, wheat);
    TJobInfo again;
    again.RestoreFromSettings(wheat);
    EXPECT_EQ(again.GetJobName(), QStringLiteral("Wheat"));
}

// A power cut keeps what reached the medium: the job's information does as soon as it
// is stored, so that the records stored after it never lie beside no information.
TEST_F(TJobInfoPersistenceTest, AStoredJobsInformationIsOnTheMedium)
{
    const QString wheat = JobPath(QStringLiteral("Wheat.ini"));
    m_config.SetProfilePath(TConfigManager::JobProfile, wheat);
    TJobInfo job;
    job.RestoreFromSettings(wheat);
    job.SetJobName(QStringLiteral("Wheat"));
    // Started just before the store, so that only what the store itself brings to the medium is
    // counted.
    FsyncSpy::Reset();
    FsyncSpy::KeepSyncedContents();
    job.StoreToSettings();
    QByteArray synced;
    // Looks at the content the file had when it was synced, not at what can be read now, since a
    // plain read would also show data that is still in memory only.
    ASSERT_TRUE(FsyncSpy::SyncedContent(wheat, synced)) << "the job's file never reached the medium";
    EXPECT_TRUE(synced.contains("13784=Wheat")) << synced.toStdString();
    // A new file also needs its folder synced; otherwise its data may be on the medium while no
    // name leads to it.
    EXPECT_TRUE(FsyncSpy::WasSynced(QFileInfo(wheat).absolutePath())) << "its folder entry did not";
    FsyncSpy::Reset();
}

// Only a lock from before this program's start that names no writer is a power cut's
// remnant; one that names its writer, or one made since, is a writer's own.
TEST_F(TJobInfoPersistenceTest, OnlyALockTornByAnEarlierRunIsRemoved)
{
    const QString wheat = JobPath(QStringLiteral("Wheat.ini"));
    const QString lockName = wheat + QStringLiteral(".lock");
    // An hour back lies before the start of this test program, which is the limit the age of a
    // lock is measured against.
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const auto writeLock = [&](const QByteArray &content, const QDateTime &changed) {
        QFile lock(lockName);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(content);
        lock.setFileTime(changed, QFileDevice::FileModificationTime);
    };
    EXPECT_FALSE(TJobInfo::RemoveTornLock(wheat)) << "no lock";

    // An empty lock file names no writer, and its time is before the start, so both conditions for
    // removing it are met.
    writeLock(QByteArray(), earlier);
    EXPECT_TRUE(TJobInfo::RemoveTornLock(wheat));
    EXPECT_FALSE(QFile::exists(lockName));

    // Equally empty, so only its time protects it. A minute ahead is after the start however
    // coarsely the file system keeps times.
    writeLock(QByteArray(), QDateTime::currentDateTimeUtc().addSecs(60));
    EXPECT_FALSE(TJobInfo::RemoveTornLock(wheat)) << "made since the start";
    QFile::remove(lockName);

    // QLockFile writes its process into the file, so this lock names its writer.
    QLockFile held(lockName);
    ASSERT_TRUE(held.tryLock(0));
    // The time is set back so that age alone would allow removal, and the writer's name is all
    // that keeps the lock.
    QFile(lockName).setFileTime(earlier, QFileDevice::FileModificationTime);
    EXPECT_FALSE(TJobInfo::RemoveTornLock(wheat)) << "a lock that names its writer";
    EXPECT_TRUE(QFile::exists(lockName));
}

} // namespace job_info_persistence_test
