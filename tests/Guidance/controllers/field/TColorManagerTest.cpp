/*
 * Checks how colour scales are keyed, defaulted, changed, announced, stored and fitted. The static
 * functions work on a list of entries passed in by the test, while a manager object keeps its own
 * entries and emits signals when they change. Storing goes through the global configuration and
 * depends on the active job folder, so the store tests use a fixture that sets up both and clears
 * them again. Reading back produces a fixed row of slots, in which unwritten ones hold default
 * scales.
 */
#include "TColorManager.h"

#include "TColorInterpolator.h"
#include "TConfigManager.h"
#include "TLiveRangeLimits.h"
#include "TParamGetter.h"
#include "TSystemSettingsProxy.h"
#include "UIColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// The upper bound doubles as a label: a test that gets a scale back can tell from its highest
// value which entry it came from.
TColorMapper MapperWithOneRange(double high)
{
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, high, QColor(1, 2, 3)}}, 4);
    return mapper;
}

TEST(TColorManagerTest, KeysMatchByDisplayTypeAndForRatesAndCoverageByChannel)
{
    // Three entries with the distinct highest values 30, 10 and 100, so each lookup below shows
    // which one it reached.
    std::vector<SColorMapperEntry> entries;
    entries.emplace_back(0, 3, AppliedRateDisplay);
    entries.back().mapper = MapperWithOneRange(30.0);
    entries.emplace_back(0, 0, GPSQualityDisplay);
    entries.back().mapper = MapperWithOneRange(10.0);
    entries.emplace_back(0, 2, CoverageDisplay);
    entries.back().mapper = MapperWithOneRange(100.0);

    struct Case
    {
        int configID;
        int channel;
        ECoverageDisplayType type;
        double highest;
    };
    const Case found[] = {
        // The configuration id never tells entries apart.
        {7, 3, AppliedRateDisplay, 30.0},
        {5, 3, AppliedRateDisplay, 30.0},
        // One GPS-quality scale whatever the channel.
        {0, 4, GPSQualityDisplay, 10.0},
        {0, 2, CoverageDisplay, 100.0},
    };
    for (const Case &c : found) {
        SCOPED_TRACE(testing::Message() << c.configID << "/" << c.channel << "/" << int(c.type));
        EXPECT_EQ(TColorManager::FindOrAddColorMapper(entries, c.configID, c.channel, c.type).GetHighestValue(),
                  c.highest);
    }
    // A lookup that finds its key must not append, or the list would grow with each request.
    EXPECT_EQ(entries.size(), 3u);

    // The same channel of another display type is another key.
    const TColorMapper added = TColorManager::FindOrAddColorMapper(entries, 0, 3, CoverageDisplay);
    // Channel 3 exists only as a rate entry and coverage only for channel 2, so this key misses. A
    // miss appends a default scale at the end of the list, not marked customised, and returns an
    // equal one.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.back().channel, 3);
    EXPECT_EQ(entries.back().displayType, CoverageDisplay);
    EXPECT_FALSE(entries.back().customised);
    EXPECT_TRUE(added == entries.back().mapper);
}

TEST(TColorManagerTest, AKeyAskedTwiceReachesTheScaleKeptTheFirstTime)
{
    TColorManager manager;
    // The first request creates the entry, and the second, with another configuration id, has to
    // reach the same one.
    const TColorMapper first = manager.GetColorMapping(5, 3, AppliedRateDisplay);
    EXPECT_TRUE(first == manager.GetColorMapping(7, 3, AppliedRateDisplay));
    EXPECT_TRUE(first == TColorManager::DefaultColorMapper(AppliedRateDisplay));
}

TEST(TColorManagerTest, EveryDisplayTypeStartsWithItsOwnScaleFromItsScheme)
{
    // The columns first and last are the colours of the outermost ranges, low and high the scale's
    // separate outer colours. The two pairs can differ: coverage starts its ranges at (0, 150, 0)
    // but has (200, 200, 0) as its low colour.
    const struct
    {
        ECoverageDisplayType type;
        int count;
        double lowest;
        double highest;
        unsigned scheme;
        QColor first;
        QColor last;
        QColor low;
        QColor high;
    } cases[] = {
        // Coverage runs from one pass (10) to ten passes over the same ground.
        {CoverageDisplay, 100, 10.0, 100.0, 0, QColor(0, 150, 0), QColor(0, 255, 0), QColor(200, 200, 0),
         QColor(0, 255, 0)},
        {GPSQualityDisplay, 10, 0.0, 10.0, 8, LowerBoundGPSQualityColor, UpperBoundGPSQualityColor,
         LowerBoundGPSQualityColor, UpperBoundGPSQualityColor},
        {AppliedRateDisplay, 10, 0.0, 100.0, 0, QColor(100, 0, 0), QColor(220, 220, 220), QColor(100, 0, 0),
         QColor(220, 220, 220)},
        {UnusedDisplay, 10, 0.0, 100.0, 9, QColor(0, 0, 95), QColor(175, 0, 0), QColor(0, 0, 50), QColor(50, 0, 0)},
        {CropSensorDisplay, 10, 0.0, 100.0, 10, QColor(181, 225, 120), QColor(49, 78, 70), QColor(181, 225, 120),
         QColor(49, 78, 70)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        const TColorMapper mapper = TColorManager::DefaultColorMapper(c.type);
        const std::vector<TColorMapping> mappings = mapper.GetMappings();
        ASSERT_EQ(int(mappings.size()), c.count);
        EXPECT_DOUBLE_EQ(mapper.GetLowestValue(), c.lowest);
        EXPECT_DOUBLE_EQ(mapper.GetHighestValue(), c.highest);
        // The start of the second range proves equal steps. Coverage gives 10 + 90 / 100 = 10.9,
        // and GPS quality 0 + 10 / 10 = 1.
        EXPECT_DOUBLE_EQ(mappings[1].lowerBound, c.lowest + (c.highest - c.lowest) / c.count);
        EXPECT_EQ(mapper.GetInterpolatorIndex(), c.scheme);
        EXPECT_EQ(mappings.front().color, c.first);
        EXPECT_EQ(mappings.back().color, c.last);
        EXPECT_EQ(mapper.GetLowColor(), c.low);
        EXPECT_EQ(mapper.GetHighColor(), c.high);
        EXPECT_EQ(mapper.GetColorAttribute(), 60.0);
        // Every range is opaque and differs from its neighbour: no range is drawn black
        // or clear by accident.
        for (size_t i = 0; i < mappings.size(); ++i) {
            EXPECT_EQ(mappings[i].color.alpha(), 255) << i;
            // The first range has no predecessor to compare with, and UnusedDisplay is held only
            // to the opacity check.
            if (i > 0 && c.type != UnusedDisplay) {
                EXPECT_NE(mappings[i].color, mappings[i - 1].color) << i;
            }
        }
    }
}

TEST(TColorManagerTest, TheSchemesAreListedByTheirIndexAndEachDisplayTypeHasItsDefault)
{
    TColorManager manager;
    const QVector<TColorInterpolator *> schemes = manager.GetColorSchemes();
    // A scheme's position in this list equals its list index, so an index kept in a scale can be
    // used directly to look up the scheme. Reordering the list would change the colours of stored
    // scales.
    ASSERT_EQ(schemes.size(), 11);
    for (int i = 0; i < schemes.size(); ++i)
        EXPECT_EQ(schemes[i]->GetListIndex(), unsigned(i));

    // Type 7 is outside the known display types and still gets scheme index 0.
    const struct
    {
        int type;
        int scheme;
    } defaults[] = {{AppliedRateDisplay, 0}, {GPSQualityDisplay, 8}, {UnusedDisplay, 9}, {CropSensorDisplay, 10},
                    {CoverageDisplay, 0}, {7, 0}};
    for (const auto &c : defaults) {
        EXPECT_EQ(manager.GetDefaultSchemeIndex(c.type), c.scheme) << c.type;
        // Only these types take their interpolator from the listed schemes. Coverage is left out
        // because its interpolator is a separate object, checked below, and type 7 has none to
        // compare.
        if (c.type >= GPSQualityDisplay && c.type <= CropSensorDisplay) {
            EXPECT_EQ(manager.GetInterpolator(c.type), schemes[c.scheme]) << c.type;
        }
    }
    // Unlike the default index, the interpolator of an unknown type is null, so a caller has to
    // check it before use.
    EXPECT_EQ(manager.GetInterpolator(5), nullptr);
    EXPECT_EQ(manager.GetInterpolator(-1), nullptr);

    // The coverage map has a scheme of its own that shares scheme 0's index.
    const TColorInterpolator *coverage = manager.GetInterpolator(CoverageDisplay);
    ASSERT_NE(coverage, nullptr);
    EXPECT_FALSE(schemes.contains(const_cast<TColorInterpolator *>(coverage)));
    // The scale starts out with scheme 6, so an index of 0 afterwards can only come from
    // RefreshColors.
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, 1.0, Qt::red}}, 6);
    mapper.RefreshColors(*coverage);
    EXPECT_EQ(mapper.GetInterpolatorIndex(), schemes[0]->GetListIndex());
}

TEST(TColorManagerTest, AnUpdatedScaleIsCustomisedOnlyWhenItDiffersFromTheDefault)
{
    std::vector<SColorMapperEntry> entries;
    // A new key is appended as given.
    SColorMapperEntry result =
        TColorManager::UpdateColorMapperInList(entries, 3, 2, GPSQualityDisplay, MapperWithOneRange(5.0));
    // Appending does not compare with the default: this scale ends at 5 where the default ends at
    // 10, yet the entry is not marked customised.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].configID, 3);
    EXPECT_FALSE(entries[0].customised);

    // The same key from another view and channel: the record keeps its own.
    result = TColorManager::UpdateColorMapperInList(entries, 8, 6, GPSQualityDisplay, MapperWithOneRange(7.0));
    // GPS quality has one scale for all channels, so (8, 6) matches the record added as (3, 2) and
    // replaces its mapper without adding an entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].configID, 3);
    EXPECT_EQ(entries[0].channel, 2);
    EXPECT_TRUE(entries[0].customised);
    EXPECT_EQ(entries[0].mapper.GetHighestValue(), 7.0);
    // The returned entry is separate from the record in the list. It carries the caller's
    // configuration id and channel and is not customised, although the record now is.
    EXPECT_FALSE(result.customised);
    EXPECT_EQ(result.configID, 8);
    EXPECT_EQ(result.channel, 6);

    // Back to the default scale: no longer customised.
    TColorManager::UpdateColorMapperInList(entries, 3, 2, GPSQualityDisplay,
                                           TColorManager::DefaultColorMapper(GPSQualityDisplay));
    EXPECT_FALSE(entries[0].customised);
}

TEST(TColorManagerTest, ASetScaleIsAnnouncedAndHandedOut)
{
    TColorManager manager;
    std::vector<std::tuple<int, int, int>> announced;
    // The lambda runs inside SetColorMapper, so the new scale must already be in the manager's
    // list when the signal is emitted. Emitting first would let the receiver read the default,
    // which ends at 100 and not at 40.
    QObject::connect(&manager, &TColorManager::ColorMapperUpdated,
                     [&](int configID, int channel, ECoverageDisplayType type) {
                         // A receiver may ask for the new scale straight away.
                         EXPECT_EQ(manager.GetColorMapping(configID, channel, type).GetHighestValue(), 40.0);
                         announced.emplace_back(configID, channel, int(type));
                     });
    manager.SetColorMapper(2, 4, AppliedRateDisplay, MapperWithOneRange(40.0));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_tuple(2, 4, int(AppliedRateDisplay)));
    // The scale was set under configuration 2 and is found under 0, while the neighbouring channel
    // 5 keeps its default.
    EXPECT_EQ(manager.GetColorMapping(0, 4, AppliedRateDisplay).GetHighestValue(), 40.0);
    EXPECT_TRUE(manager.GetColorMapping(0, 5, AppliedRateDisplay)
                == TColorManager::DefaultColorMapper(AppliedRateDisplay));
}

} // namespace

namespace {

// A job is open on a configuration of the test's own.
class TColorManagerStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // StoreColorMapper takes no configuration argument and writes to the global one. TearDown
        // clears the pointer before m_Config is destroyed.
        ConfigManager = &m_Config;
        // The folder is only a name here and is not created on disk. A non-empty value is what
        // makes a job count as open for these tests.
        TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/North"));
    }
    void TearDown() override
    {
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        ConfigManager = nullptr;
    }

    // A copy: when nothing matches, the key itself comes back and may be a temporary.
    SColorMapperEntry ReadBack(const std::vector<SColorMapperEntry> &read, const SColorMapperEntry &key)
    {
        const auto found = std::find_if(read.begin(), read.end(),
                                        [&key](const SColorMapperEntry &entry) { return entry.HasSameKey(key); });
        // This expectation does not end the function, so the next line still has to avoid
        // dereferencing the end iterator.
        EXPECT_NE(found, read.end());
        return found == read.end() ? key : *found;
    }

    TConfigManager m_Config;
};

TColorMapper CustomScale(int ranges, unsigned scheme)
{
    // Range j runs from 2.5 j to 2.5 j + 2.5, so three ranges cover 0 to 7.5. The colours change
    // with j to expose ranges that are swapped, and the alpha values of 200 and 4 expose a store
    // that drops transparency. Colour components stay valid up to j = 25.
    TColorMapper mapper(10.0);
    std::vector<TColorMapping> mappings;
    for (int j = 0; j < ranges; ++j)
        mappings.push_back({j * 2.5, j * 2.5 + 2.5, QColor(10 * j, 255 - 10 * j, 7, 200)});
    mapper.SetAllMappings(mappings, scheme);
    mapper.SetLowColor(QColor(1, 2, 3, 4));
    mapper.SetHighColor(QColor(250, 251, 252));
    mapper.SetColorAttribute(33.5);
    return mapper;
}

// A live source with one fixed range. It reports itself available even when the range is empty, so
// a test can tell an unknown range from a missing source.
class TRangeOf : public TLiveRangeLimits
{
public:
    explicit TRangeOf(TRangeLimit range)
        : m_Range(std::move(range))
    {
    }
    TRangeLimitPair GetRangeLimits() const override { return {m_Range, {}}; }
    bool IsAvailable() const override { return true; }

private:
    TRangeLimit m_Range;
};

} // namespace

TEST_F(TColorManagerStoreTest, AStoredScaleReadsBackAsItWasInItsSlot)
{
    // The range counts 3, 10 and 1 cover a partly filled slot, a full one and the smallest.
    const struct
    {
        ECoverageDisplayType type;
        int channel;
        int ranges;
        bool customised;
    } cases[] = {{AppliedRateDisplay, 4, 3, true}, {GPSQualityDisplay, 2, 10, false}, {CropSensorDisplay, 0, 1, true}};
    for (const auto &c : cases) {
        // The configuration id 6 is not part of what is stored: the entry comes back with id 0
        // below.
        SColorMapperEntry entry(6, c.channel, c.type);
        entry.mapper = CustomScale(c.ranges, 5);
        entry.customised = c.customised;
        EXPECT_TRUE(TColorManager::StoreColorMapper(entry)) << int(c.type);
    }

    const std::vector<SColorMapperEntry> read = TColorManager::ReadColorMappers(TParamGetter(&m_Config));
    // The list has a fixed layout: nine rate channels at 0 to 8, then one slot each for GPS
    // quality, UnusedDisplay and crop sensor. Coverage has no slot.
    ASSERT_EQ(read.size(), 12u);
    for (int channel = 0; channel < 9; ++channel) {
        EXPECT_EQ(read[size_t(channel)].displayType, AppliedRateDisplay);
        EXPECT_EQ(read[size_t(channel)].channel, channel);
    }
    EXPECT_EQ(read[9].displayType, GPSQualityDisplay);
    EXPECT_EQ(read[10].displayType, UnusedDisplay);
    EXPECT_EQ(read[11].displayType, CropSensorDisplay);

    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        // The GPS scale was stored from channel 2, and this key must still find the single GPS
        // slot.
        const SColorMapperEntry back = ReadBack(read, SColorMapperEntry(0, c.channel, c.type));
        const TColorMapper expected = CustomScale(c.ranges, 5);
        EXPECT_EQ(back.configID, 0);
        EXPECT_EQ(back.customised, c.customised);
        // Comparing rgba() values includes alpha, so the low colour's alpha of 4 has to survive as
        // well.
        EXPECT_EQ(back.mapper.GetLowColor().rgba(), expected.GetLowColor().rgba());
        EXPECT_EQ(back.mapper.GetHighColor().rgba(), expected.GetHighColor().rgba());
        EXPECT_EQ(back.mapper.GetColorAttribute(), 33.5);
        EXPECT_EQ(back.mapper.GetInterpolatorIndex(), 5u);
        EXPECT_TRUE(back.mapper.GetMappings() == expected.GetMappings());
    }
    // Slots never written keep the default scale.
    EXPECT_TRUE(read[0].mapper == TColorManager::DefaultColorMapper(AppliedRateDisplay));
    EXPECT_TRUE(read[10].mapper == TColorManager::DefaultColorMapper(UnusedDisplay));
    EXPECT_FALSE(read[0].customised);
}

TEST_F(TColorManagerStoreTest, AScaleOfMoreThanTenRangesKeepsItsCountButOnlyItsFirstTen)
{
    SColorMapperEntry entry(0, 1, AppliedRateDisplay);
    entry.mapper = CustomScale(12, 2);
    ASSERT_TRUE(TColorManager::StoreColorMapper(entry));
    // Parameter 15627 + n holds the range count of rate channel n. It keeps the full 12 although a
    // slot has room for ten ranges, so a reader must cap the count. The scale read back ends at
    // 25, not at 30.
    EXPECT_EQ(m_Config.GetParam(EParamID(15627 + 1)).toInt(), 12);
    const std::vector<SColorMapperEntry> read = TColorManager::ReadColorMappers(TParamGetter(&m_Config));
    const std::vector<TColorMapping> all = CustomScale(12, 2).GetMappings();
    EXPECT_TRUE(read[1].mapper.GetMappings() == std::vector<TColorMapping>(all.begin(), all.begin() + 10));
}

TEST_F(TColorManagerStoreTest, CoverageScalesAndScalesWithoutAJobOrFieldAreNotStored)
{
    // Each row names the count parameter that a store would have written: the channel number is
    // added for rates, 18 for GPS quality and 19 for UnusedDisplay.
    const struct
    {
        ECoverageDisplayType type;
        int channel;
        bool jobOpen;
        int countParam;
    } refused[] = {
        {CoverageDisplay, 0, true, 15627},
        // No layer shows display type 3; it waits for a field rather than a job.
        {UnusedDisplay, 0, true, 15627 + 19},
        {AppliedRateDisplay, 3, false, 15627 + 3},
        {GPSQualityDisplay, 0, false, 15627 + 18},
        // A channel beyond the nine rate channels has no slot of its own.
        {AppliedRateDisplay, 9, true, 15627 + 9},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << c.channel);
        TSystemSettingsProxy().SetActiveJobFolder(c.jobOpen ? QStringLiteral("/jobs/North") : QString());
        SColorMapperEntry entry(0, c.channel, c.type);
        entry.mapper = CustomScale(2, 1);
        EXPECT_FALSE(TColorManager::StoreColorMapper(entry));
        // A refused store must leave nothing behind, so the absence of the count is checked as
        // well as the return value. The GPS slot is checked each time too, to show that a refused
        // scale does not land there.
        EXPECT_FALSE(m_Config.HasParam(EParamID(c.countParam)));
        EXPECT_FALSE(m_Config.HasParam(EParamID(15627 + 18)));
    }

    // Without a job the scale still changes for the map and its legend.
    TSystemSettingsProxy().SetActiveJobFolder(QString());
    TColorManager manager;
    int announced = 0;
    QObject::connect(&manager, &TColorManager::ColorMapperUpdated, [&announced] { ++announced; });
    // The manager keeps and announces the scale even when storing is refused, so callers cannot
    // take the signal as proof that it was saved.
    manager.SetColorMapper(0, 3, AppliedRateDisplay, CustomScale(2, 1));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(manager.GetColorMapping(0, 3, AppliedRateDisplay).GetNumMappings(), 2);
    EXPECT_FALSE(m_Config.HasParam(EParamID(15627 + 3)));
}

TEST_F(TColorManagerStoreTest, ANewJobKeepsTheScalesUncustomisedAndAStoredJobBringsItsOwn)
{
    TColorManager manager;
    manager.SetColorMapper(0, 2, AppliedRateDisplay, CustomScale(3, 4));
    manager.SetColorMapper(0, 1, CoverageDisplay, CustomScale(4, 4));
    // Stored as set, and never as customised.
    EXPECT_EQ(m_Config.GetParam(EParamID(15627 + 2)).toInt(), 3);
    // Parameter 15732 + n is the customised flag of rate channel n.
    EXPECT_FALSE(m_Config.GetParam(EParamID(15732 + 2)).toBool());

    // The next job starts from the same scales.
    TSystemSettingsProxy().SetActiveJobFolder(QStringLiteral("/jobs/South"));
    // Clearing the count makes the later value of 3 proof that OnJobLoaded(true) wrote the scales
    // into the new job, and not a leftover from the first one.
    m_Config.SetParam(EParamID(15627 + 2), 0, false);
    int refreshed = 0;
    QObject::connect(&manager, &TColorManager::AllColorMappersUpdated, [&refreshed] { ++refreshed; });
    manager.OnJobLoaded(true);
    // The scales in memory did not change for the new job, so no refresh is announced.
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(m_Config.GetParam(EParamID(15627 + 2)).toInt(), 3);

    // Opening a stored job reads its scales; the coverage scale falls back to its default.
    SColorMapperEntry stored(0, 2, AppliedRateDisplay);
    stored.mapper = CustomScale(5, 6);
    stored.customised = true;
    // The static function writes to the configuration without touching the manager, which still
    // holds three ranges. Getting five back therefore shows that OnJobLoaded(false) read them.
    ASSERT_TRUE(TColorManager::StoreColorMapper(stored));
    manager.OnJobLoaded(false);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(manager.GetColorMapping(0, 2, AppliedRateDisplay).GetNumMappings(), 5);
    EXPECT_TRUE(manager.GetColorMapping(0, 1, CoverageDisplay) == TColorManager::DefaultColorMapper(CoverageDisplay));
}

TEST(TColorManagerTest, AScaleFittedToALiveRangeSpansItWithItsOwnStepsAndScheme)
{
    std::vector<SColorMapperEntry> entries;
    entries.emplace_back(0, 1, AppliedRateDisplay);
    entries.back().mapper = TColorManager::DefaultColorMapper(AppliedRateDisplay);
    // Four ranges and scheme 3 both differ from the default of ten ranges and scheme 0, so the fit
    // has to take them from the entry. The temporary manager lives until the end of this
    // statement, which keeps its scheme valid during the call.
    entries.back().mapper.Fill(4, 0.0, 8.0, *TColorManager().GetColorSchemes()[3]);

    const TRangeOf known(TRangeLimit(QStringLiteral("applied"), 120.0, 200.0));
    const TColorMapper fitted = TColorManager::FitColorMapperToRange(entries, 0, 1, AppliedRateDisplay, &known);
    // The range of 120 to 200 is divided by the entry's own count: four steps of 20.
    EXPECT_EQ(fitted.GetNumMappings(), 4);
    EXPECT_EQ(fitted.GetLowestValue(), 120.0);
    EXPECT_EQ(fitted.GetHighestValue(), 200.0);
    EXPECT_EQ(fitted.GetInterpolatorIndex(), 3u);
    // The fit changes the entry in the list as well as returning the scale, and marks it
    // customised because it is no longer the default.
    EXPECT_TRUE(entries[0].mapper == fitted);
    EXPECT_TRUE(entries[0].customised);

    // Without a known range the scale keeps its ends; a scheme the manager does not have
    // gives way to the display type's default.
    entries[0].mapper.SetAllMappings(entries[0].mapper.GetMappings(), 40);
    // The braces matter: with parentheses this line would declare a function and not an object.
    const TRangeOf unknown {TRangeLimit()};
    const TColorMapper kept = TColorManager::FitColorMapperToRange(entries, 0, 1, AppliedRateDisplay, &unknown);
    EXPECT_EQ(kept.GetLowestValue(), 120.0);
    EXPECT_EQ(kept.GetHighestValue(), 200.0);
    // Index 40 is beyond the eleven schemes, so the rate default of 0 is used.
    EXPECT_EQ(kept.GetInterpolatorIndex(), 0u);
}
