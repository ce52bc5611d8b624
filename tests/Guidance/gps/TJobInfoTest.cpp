#include "TJobInfo.h"

#include "TConfigManager.h"
#include "TLocalTime.h"
#include "TParamWriteRecorder.h"
#include "TUnitAbbreviations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace job_info_test {

namespace {

constexpr EParamID AreaCountersInUse = EParamID(6572);
constexpr EParamID HeadlandWidth = EParamID(14113);
constexpr EParamID MinimumGPSQuality = EParamID(14328);
constexpr EParamID MaximumGPSQuality = EParamID(14329);

// Each test gets a configuration store of its own and a console clock without offset.
class TJobInfoTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TUnitAbbreviations::Initialize(); }

    void SetUp() override
    {
        TLocalTime::SetOffset(0);
        ConfigManager = &m_config;
    }

    void TearDown() override
    {
        ConfigManager = nullptr;
        TLocalTime::SetOffset(0);
    }

    static void AdvanceClock(int seconds) { TLocalTime::SetOffset(TLocalTime::GetOffset() + seconds); }

    TConfigManager m_config;
};

// One indexed field: its array size, a write of a value that differs from the initial
// one, and its read.
struct SIndexedField
{
    const char *name;
    int size;
    std::function<void(TJobInfo &, int)> write;
    std::function<QVariant(const TJobInfo &, int)> read;
    QVariant outside;  // what an index outside the array reads
};

const std::vector<SIndexedField> &IndexedFields()
{
    static const std::vector<SIndexedField> fields = {
        {"covered area", 6, [](TJobInfo &j, int i) { j.SetCoveredArea(i, 5.5f); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetCoveredArea(i)); }, QVariant(0.0f)},
        {"worked area", 6, [](TJobInfo &j, int i) { j.SetWorkedArea(i, 6.5f); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetWorkedArea(i)); }, QVariant(0.0f)},
        {"map source", 9, [](TJobInfo &j, int i) { j.SetVRCMapSource(i, QStringLiteral("rx.shp")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCMapSource(i)); }, QVariant(QString())},
        {"map attribute", 9, [](TJobInfo &j, int i) { j.SetVRCMapAttribute(i, QStringLiteral("RATE")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCMapAttribute(i)); }, QVariant(QString())},
        {"channel value", 9, [](TJobInfo &j, int i) { j.SetVRCChannelValue(i, 7); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCChannelValue(i)); }, QVariant(0)},
        {"channel index", 9, [](TJobInfo &j, int i) { j.SetVRCChannelIndex(i, 8); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCChannelIndex(i)); }, QVariant(0)},
        {"map units", 9, [](TJobInfo &j, int i) { j.SetVRCMapUnits(i, QStringLiteral("L/ha")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCMapUnits(i)); }, QVariant(QString())},
        {"ISO XML entry", 9, [](TJobInfo &j, int i) { j.SetVRCChannelISOXMLEntry(i, 3); },
         [](const TJobInfo &j, int i) { return QVariant(j.IsVRCChannelMapped(i)); }, QVariant(0)},
        {"map source kind", 9, [](TJobInfo &j, int i) { j.SetVRCMapSourceKind(i, 4); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetVRCMapSourceKind(i)); }, QVariant(0)},
        {"minimum applied rate", 9, [](TJobInfo &j, int i) { j.UpdateAppliedRateRange(i, 2.5f); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetMinimumAppliedRate(i)); }, QVariant(0.0f)},
        {"maximum applied rate", 9, [](TJobInfo &j, int i) { j.UpdateAppliedRateRange(i, 2.5f); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetMaximumAppliedRate(i)); }, QVariant(0.0f)},
        {"product name", 25, [](TJobInfo &j, int i) { j.SetProductName(i, QStringLiteral("Urea")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetProductName(i)); }, QVariant(QString())},
        {"product rate", 25, [](TJobInfo &j, int i) { j.SetProductRate(i, 120.0); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetProductRate(i)); }, QVariant(0.0)},
        {"product rate units", 25, [](TJobInfo &j, int i) { j.SetProductRateUnits(i, QStringLiteral("kg/ha")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetProductRateUnits(i)); }, QVariant(QString())},
        {"plan field name", 6, [](TJobInfo &j, int i) { j.SetPlanFieldName(i, QStringLiteral("North")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetPlanFieldName(i)); }, QVariant(QString())},
        {"plan field size", 6, [](TJobInfo &j, int i) { j.SetPlanFieldSize(i, 12.5); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetPlanFieldSize(i)); }, QVariant(0.0)},
        {"plan agent name", 6, [](TJobInfo &j, int i) { j.SetPlanAgentName(i, QStringLiteral("Agent")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetPlanAgentName(i)); }, QVariant(QString())},
        {"plan agent rate", 6, [](TJobInfo &j, int i) { j.SetPlanAgentRate(i, 0.75); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetPlanAgentRate(i)); }, QVariant(0.0)},
        {"plan agent unit", 6, [](TJobInfo &j, int i) { j.SetPlanAgentUnit(i, QStringLiteral("L/ha")); },
         [](const TJobInfo &j, int i) { return QVariant(j.GetPlanAgentUnit(i)); }, QVariant(QString())},
    };
    return fields;
}

// Every value an indexed write could reach if it strayed: each indexed field at every
// index it holds and the plain fields around them.
QVariantList Snapshot(const TJobInfo &job)
{
    QVariantList values;
    for (const SIndexedField &field : IndexedFields()) {
        for (int i = 0; i < field.size; ++i)
            values.append(field.read(job, i));
    }
    for (int channel = 0; channel < TJobInfo::ChannelCount; ++channel)
        values.append(job.GetProductStringList(channel));
    values << job.GetJobName() << job.GetBoundaryArea() << job.GetDistanceTravelled()
           << job.GetFuelConsumptionTotal() << job.GetNotes() << job.GetVRCChannelCount() << job.IsVRCJob()
           << job.GetVRCTaskName() << job.GetVRCMapOption() << job.GetJobLogNumber()
           << job.GetMinimumGPSQuality() << job.GetMaximumGPSQuality() << job.GetHeadlandWidth()
           << job.IsJobInProgress() << job.GetCropName() << job.GetProductCount() << job.GetPlanMeasure()
           << job.GetPlanFieldCount() << job.GetPlanFieldNames() << job.GetPlanAgentCount()
           << job.GetPlanAgentNames() << job.GetPlanAgentUnits();
    return values;
}

TEST_F(TJobInfoTest, AFreshJobStartsFromItsInitialValues)
{
    const QDateTime before = TLocalTime::currentDateTime();
    TJobInfo job;

    EXPECT_EQ(job.GetProductiveHours(), 0.0f);
    EXPECT_EQ(job.GetTotalHours(), 0.0f);
    EXPECT_EQ(job.GetDistanceTravelled(), 0.0f);
    EXPECT_EQ(job.GetFuelConsumptionPerHour(), 0.0);
    EXPECT_EQ(job.GetFuelConsumptionPerKm(), 0.0);
    EXPECT_FALSE(std::isfinite(job.GetFuelConsumptionPerHa(0)));
    EXPECT_EQ(job.GetMinimumGPSQuality(), 1e8f);
    EXPECT_EQ(job.GetMaximumGPSQuality(), 0.0f);
    EXPECT_FALSE(job.IsJobInProgress());
    EXPECT_LE(qAbs(before.secsTo(job.GetStartTime())), 1);
    EXPECT_LE(qAbs(before.secsTo(job.GetFinishTime())), 1);
    for (int channel = 0; channel < TJobInfo::ChannelCount; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(job.GetVRCMapSourceKind(channel), -1);
        EXPECT_EQ(job.GetMinimumAppliedRate(channel), 1e8f);
        EXPECT_EQ(job.GetMaximumAppliedRate(channel), 0.0f);
        EXPECT_TRUE(job.GetProductStringList(channel).isEmpty());
    }
    EXPECT_TRUE(job.GetProductStringList(9).isEmpty());
    EXPECT_TRUE(job.GetProductStringList(-1).isEmpty());
    const QStringList sixEmptyTexts = QVector<QString>(6).toList();
    EXPECT_EQ(job.GetPlanFieldNames(), sixEmptyTexts);
    EXPECT_EQ(job.GetPlanFieldSizes(), QVector<double>(6, 0.0));
    EXPECT_EQ(job.GetPlanAgentNames(), sixEmptyTexts);
    EXPECT_EQ(job.GetPlanAgentRates(), QVector<double>(6, 0.0));
    EXPECT_EQ(job.GetPlanAgentUnits(), sixEmptyTexts);
}

TEST_F(TJobInfoTest, IndexesOutsideAnArrayAreIgnoredAndReadAsNothing)
{
    const QVariantList untouched = Snapshot(TJobInfo());
    for (const SIndexedField &field : IndexedFields()) {
        SCOPED_TRACE(field.name);
        TJobInfo job;
        for (int index : {-1000, -1, field.size, field.size + 1, 1000}) {
            field.write(job, index);
            EXPECT_EQ(field.read(job, index), field.outside) << index;
        }
        // Nothing strayed into another field.
        EXPECT_EQ(Snapshot(job), untouched);

        // The last index the array holds still takes the value.
        const QVariant before = field.read(job, field.size - 1);
        field.write(job, field.size - 1);
        EXPECT_NE(field.read(job, field.size - 1), before);
    }
}

TEST_F(TJobInfoTest, SourceSettersAlsoSetTheChannelsSourceKind)
{
    TJobInfo job;
    job.SetVRCMapSource(2, QStringLiteral("/prescriptions/rx.shp"));
    job.SetVRCChannelISOXMLEntry(3, 7);
    job.SetVRCChannelISOXMLEntry(9, 5);

    EXPECT_EQ(job.GetVRCMapSourceKind(2), 1);
    EXPECT_EQ(job.GetVRCMapSourceKind(3), 2);
    EXPECT_EQ(job.IsVRCChannelMapped(3), 7);
    EXPECT_EQ(job.IsVRCChannelMapped(9), 0);
    for (int channel : {0, 1, 4, 8})
        EXPECT_EQ(job.GetVRCMapSourceKind(channel), -1) << channel;
}

TEST_F(TJobInfoTest, BoundedCountsKeepThePreviousCountWhenRefused)
{
    struct SCount
    {
        const char *name;
        std::function<void(TJobInfo &, int)> set;
        std::function<int(const TJobInfo &)> get;
        int largest;
    };
    const SCount counts[] = {
        {"products", &TJobInfo::SetProductCount, &TJobInfo::GetProductCount, 24},
        {"plan fields", &TJobInfo::SetPlanFieldCount, &TJobInfo::GetPlanFieldCount, 6},
        {"plan agents", &TJobInfo::SetPlanAgentCount, &TJobInfo::GetPlanAgentCount, 6},
    };
    for (const SCount &count : counts) {
        SCOPED_TRACE(count.name);
        TJobInfo job;
        count.set(job, 2);
        count.set(job, count.largest + 1);
        EXPECT_EQ(count.get(job), 2);
        count.set(job, count.largest);
        EXPECT_EQ(count.get(job), count.largest);
    }
}

TEST_F(TJobInfoTest, ProductiveTimeCountsWholePeriodsWhileRunning)
{
    TJobInfo job;
    job.SetRunning(true);
    AdvanceClock(3600);
    job.SetRunning(true);  // already running: the period goes on
    AdvanceClock(3600);
    EXPECT_FLOAT_EQ(job.GetProductiveHours(), 2.0f);

    job.SetRunning(false);
    const QDateTime finished = job.GetFinishTime();
    EXPECT_LE(qAbs(finished.secsTo(TLocalTime::currentDateTime())), 1);
    EXPECT_FLOAT_EQ(job.GetProductiveHours(), 2.0f);

    AdvanceClock(1800);
    job.SetRunning(false);  // already stopped: nothing changes
    EXPECT_FLOAT_EQ(job.GetProductiveHours(), 2.0f);
    EXPECT_EQ(job.GetFinishTime(), finished);

    job.SetRunning(true);
    AdvanceClock(1800);
    job.SetRunning(false);
    EXPECT_FLOAT_EQ(job.GetProductiveHours(), 2.5f);
}

TEST_F(TJobInfoTest, TotalTimeRunsOnceTheJobIsRestored)
{
    TJobInfo job;
    AdvanceClock(3600);
    EXPECT_EQ(job.GetTotalHours(), 0.0f);

    job.RestoreFromSettings(QStringLiteral("job.ini"));
    const float restored = job.GetTotalHours();
    AdvanceClock(5400);
    EXPECT_FLOAT_EQ(job.GetTotalHours() - restored, 1.5f);
}

TEST_F(TJobInfoTest, ShiftingTheClockMovesOnlyRunningPeriods)
{
    struct SCase
    {
        bool running;
        float productiveHours;
    };
    // After two hours with the period starts shifted by half an hour.
    const SCase cases[] = {{true, 1.5f}, {false, 0.0f}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.running);
        TLocalTime::SetOffset(0);
        TJobInfo job;
        job.RestoreFromSettings(QStringLiteral("job.ini"));
        job.SetRunning(c.running);
        const float totalBefore = job.GetTotalHours();

        job.ShiftTimes(1800);
        AdvanceClock(7200);

        EXPECT_FLOAT_EQ(job.GetProductiveHours(), c.productiveHours);
        EXPECT_FLOAT_EQ(job.GetTotalHours() - totalBefore, 1.5f);
    }
}

TEST_F(TJobInfoTest, FuelFiguresDivideOnlyWhereGuarded)
{
    struct SCase
    {
        const char *what;
        double fuel;
        qint64 elapsedMs;
        float distance;
        float workedArea;
        double perHour, perKm, perHa;
    };
    const SCase cases[] = {
        {"a worked job", 10.0, 1800000, 2000.0f, 20000.0f, 20.0, 5.0, 5.0},
        {"no time and no distance", 10.0, 0, 0.0f, 40000.0f, 0.0, 0.0, 2.5},
        {"time gone backwards", 10.0, -5, 500.0f, 10000.0f, 0.0, 20.0, 10.0},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        TJobInfo job;
        job.AddFuelUsed(c.fuel);
        job.AddElapsedTime(c.elapsedMs);
        job.AddDistanceTravelled(c.distance);
        job.SetWorkedArea(1, c.workedArea);
        EXPECT_DOUBLE_EQ(job.GetFuelConsumptionPerHour(), c.perHour);
        EXPECT_DOUBLE_EQ(job.GetFuelConsumptionPerKm(), c.perKm);
        EXPECT_DOUBLE_EQ(job.GetFuelConsumptionPerHa(1), c.perHa);
        EXPECT_TRUE(std::isinf(job.GetFuelConsumptionPerHa(0)));
    }
}

TEST_F(TJobInfoTest, GPSQualityRangeKeepsValuesFromZeroToTenAndWritesNewExtremes)
{
    struct SCase
    {
        const char *what;
        std::vector<float> values;
        float minimum, maximum;
        QVector<QPair<int, QVariant>> writes;
    };
    const SCase cases[] = {
        {"a first value", {0.5f}, 0.5f, 0.5f, {{14329, 0.5}, {14328, 0.5}}},
        {"a first value above ten", {50.0f}, 50.0f, 0.0f, {{14328, 50.0}}},
        {"a negative value", {-1.0f}, 1e8f, 0.0f, {}},
        {"ten and beyond", {10.0f, 10.5f}, 10.0f, 10.0f, {{14329, 10.0}, {14328, 10.0}}},
        {"a series", {3.0f, 7.0f, 2.0f, 7.0f, 5.0f}, 2.0f, 7.0f, {{14329, 3.0}, {14328, 3.0}, {14329, 7.0}, {14328, 2.0}}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        TConfigManager config;
        ConfigManager = &config;
        TParamWriteRecorder recorder;
        recorder.Listen(config, MinimumGPSQuality);
        recorder.Listen(config, MaximumGPSQuality);
        TJobInfo job;

        for (float value : c.values)
            job.UpdateGPSQualityRange(value);

        EXPECT_EQ(job.GetMinimumGPSQuality(), c.minimum);
        EXPECT_EQ(job.GetMaximumGPSQuality(), c.maximum);
        EXPECT_EQ(recorder.writes, c.writes);
        ConfigManager = &m_config;
    }
}

TEST_F(TJobInfoTest, AppliedRateRangeStartsFromTheFirstRateAfterAReset)
{
    const std::vector<float> orders[] = {{1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 1.0f}, {2.0f, 3.0f, 1.0f}};
    for (const std::vector<float> &rates : orders) {
        TJobInfo job;
        job.UpdateAppliedRateRange(4, 50.0f);
        job.ResetVRCChannels();
        for (float rate : rates)
            job.UpdateAppliedRateRange(4, rate);
        EXPECT_EQ(job.GetMinimumAppliedRate(4), 1.0f);
        EXPECT_EQ(job.GetMaximumAppliedRate(4), 3.0f);
        EXPECT_EQ(job.GetMinimumAppliedRate(3), 1e8f);
        EXPECT_EQ(job.GetMaximumAppliedRate(5), 0.0f);
    }
}

TEST_F(TJobInfoTest, HeadlandWidthIsWrittenToTheConfigurationAsTheWidthHeld)
{
    TParamWriteRecorder recorder;
    recorder.Listen(m_config, HeadlandWidth);
    TJobInfo job;

    job.SetHeadlandWidth(12.5);
    job.SetHeadlandWidth(0.1);

    EXPECT_EQ(job.GetHeadlandWidth(), 0.1f);
    const QVector<QPair<int, QVariant>> expected = {{14113, 12.5}, {14113, static_cast<double>(0.1f)}};
    EXPECT_EQ(recorder.writes, expected);
    EXPECT_EQ(m_config.GetParam(HeadlandWidth).userType(), QMetaType::Double);
}

TEST_F(TJobInfoTest, ResetAreasClearsTheCountersInUseAndNoMore)
{
    struct SCase
    {
        int countersInUse;
        int cleared;
    };
    const SCase cases[] = {{0, 0}, {1, 1}, {3, 3}, {6, 6}, {10, 6}, {-1, 0}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.countersInUse);
        m_config.SetParam(AreaCountersInUse, c.countersInUse, false);
        TJobInfo job;
        job.SetJobInProgress(true);
        for (int counter = 0; counter < TJobInfo::AreaCounterCount; ++counter) {
            job.SetCoveredArea(counter, 100.0f + counter);
            job.SetWorkedArea(counter, 200.0f + counter);
        }

        job.ResetAreas();

        EXPECT_FALSE(job.IsJobInProgress());
        for (int counter = 0; counter < TJobInfo::AreaCounterCount; ++counter) {
            const bool cleared = counter < c.cleared;
            EXPECT_EQ(job.GetCoveredArea(counter), cleared ? 0.0f : 100.0f + counter) << counter;
            EXPECT_EQ(job.GetWorkedArea(counter), cleared ? 0.0f : 200.0f + counter) << counter;
        }
    }
}

TEST_F(TJobInfoTest, ResetAllClearsAreasChannelsAndProductsAndKeepsTheSetUp)
{
    m_config.SetParam(AreaCountersInUse, 2, false);
    TJobInfo job;
    job.SetJobName(QStringLiteral("Wheat 2026"));
    job.SetBoundaryArea(52000.0f);
    job.SetHeadlandWidth(24.0);
    job.SetVRCJob(true);
    job.SetVRCTaskName(QStringLiteral("TSK1"));
    job.SetJobInProgress(true);
    job.SetCoveredArea(1, 300.0f);
    job.SetWorkedArea(0, 250.0f);
    job.SetVRCMapSource(0, QStringLiteral("rx.shp"));
    job.UpdateAppliedRateRange(0, 80.0f);
    job.SetProductCount(3);
    job.SetProductName(24, QStringLiteral("Urea"));
    job.SetProductRate(24, 150.0);
    job.SetProductRateUnits(24, QStringLiteral("kg/ha"));

    job.ResetAll();

    EXPECT_FALSE(job.IsJobInProgress());
    EXPECT_EQ(job.GetCoveredArea(1), 0.0f);
    EXPECT_EQ(job.GetWorkedArea(0), 0.0f);
    EXPECT_EQ(job.GetVRCMapSourceKind(0), -1);
    EXPECT_EQ(job.GetMinimumAppliedRate(0), 1e8f);
    EXPECT_EQ(job.GetMaximumAppliedRate(0), 0.0f);
    EXPECT_EQ(job.GetProductCount(), 0);
    EXPECT_TRUE(job.GetProductName(24).isEmpty());
    EXPECT_EQ(job.GetProductRate(24), 0.0);
    EXPECT_TRUE(job.GetProductRateUnits(24).isEmpty());

    EXPECT_EQ(job.GetJobName(), QStringLiteral("Wheat 2026"));
    EXPECT_EQ(job.GetBoundaryArea(), 52000.0f);
    EXPECT_EQ(job.GetHeadlandWidth(), 24.0f);
    EXPECT_TRUE(job.IsVRCJob());
    EXPECT_EQ(job.GetVRCTaskName(), QStringLiteral("TSK1"));
    EXPECT_EQ(job.GetVRCMapSource(0), QStringLiteral("rx.shp"));
}

TEST_F(TJobInfoTest, UnitCodesTranslateToAbbreviations)
{
    struct SCase
    {
        int code;
        int unit;  // entry of the abbreviation table, -1 for an empty text, -2 for a null text
    };
    const SCase cases[] = {
        {-1, -1},
        {0, LIQUID_UNITS[0]},
        {25, LIQUID_UNITS[25]},
        {26, -2},
        {99, -2},
        {100, GRANULAR_UNITS[0]},
        {103, GRANULAR_UNITS[3]},
        {104, -2},
        {200, NH3_UNITS[0]},
        {203, NH3_UNITS[3]},
        {300, SEED_UNITS[0]},
        {301, SEED_UNITS[1]},
        {302, -2},
        {400, ZENFA_SPRAYER_UNITS[0]},
        {403, ZENFA_SPRAYER_UNITS[3]},
        {404, -2},
        {-2, -2},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = TJobInfo::UnitCodeToText(c.code);
        if (c.unit == -2) {
            EXPECT_TRUE(text.isNull());
        } else if (c.unit == -1) {
            EXPECT_FALSE(text.isNull());
            EXPECT_TRUE(text.isEmpty());
        } else {
            EXPECT_EQ(text, TUnitAbbreviations::UnitAbbreviations[c.unit]);
            EXPECT_FALSE(text.isEmpty());
        }
    }
}

TEST_F(TJobInfoTest, TextsTranslateToTheFirstCodeThatNamesThem)
{
    struct SCase
    {
        QString text;
        int code;
    };
    const SCase cases[] = {
        {QString(), -1},
        {QStringLiteral(""), -1},
        {QStringLiteral("L/ha"), 0},
        {QStringLiteral("mL/min"), 25},
        {QStringLiteral("kg/ha"), 100},  // also an agent unit, found among the granular units first
        {QStringLiteral("g/ha"), 403},
        {QStringLiteral("lb NH3/ac"), 203},
        {QStringLiteral("seeds/ac"), 301},
        {QStringLiteral("l/ha"), 0},  // case matters
        {QStringLiteral("furlongs"), 0},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(TJobInfo::TextToUnitCode(c.text), c.code) << c.text.toStdString();
}

TEST_F(TJobInfoTest, EveryUnitCodeSurvivesTheRoundTripUnlessAnEarlierTableNamesItsUnit)
{
    const std::vector<std::pair<int, int>> ranges = {{0, 26}, {100, 4}, {200, 4}, {300, 2}, {400, 4}};
    for (const auto &[base, size] : ranges) {
        for (int code = base; code < base + size; ++code) {
            const QString text = TJobInfo::UnitCodeToText(code);
            const int back = TJobInfo::TextToUnitCode(text);
            EXPECT_LE(back, code) << code;
            EXPECT_EQ(TJobInfo::UnitCodeToText(back), text) << code;
            if (base < 400) {
                EXPECT_EQ(back, code);
            }
        }
    }
}

} // namespace

} // namespace job_info_test
