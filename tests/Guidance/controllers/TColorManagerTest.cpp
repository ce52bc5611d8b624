/*
 * Checks the colour scales of the coverage displays: how a scale is looked up, what each display
 * type starts with, which colour schemes exist and what happens when a scale is replaced. The
 * static functions work on a plain vector of entries, so the tests can inspect the records
 * directly; the manager's own methods are tested through the scales they return and the signal
 * they send. A lookup that finds no entry appends one with the display type's default scale, so
 * asking can change the list.
 */
#include "TColorManager.h"

#include "TColorInterpolator.h"
#include "UIColors.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// One range from 0 to the given value. Tests pick a different upper end for each mapper and
// recognise it later by its highest value.
TColorMapper MapperWithOneRange(double high)
{
    TColorMapper mapper(10.0);
    mapper.SetAllMappings({{0.0, high, QColor(1, 2, 3)}}, 4);
    return mapper;
}

TEST(TColorManagerTest, KeysMatchByDisplayTypeAndForRatesAndCoverageByChannel)
{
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
    // The list has not grown, so the lookups above matched existing entries and added none.
    EXPECT_EQ(entries.size(), 3u);

    // The same channel of another display type is another key.
    const TColorMapper added = TColorManager::FindOrAddColorMapper(entries, 0, 3, CoverageDisplay);
    // Channel 3 is already taken by the applied-rate entry. Matching on the channel alone would
    // have returned the 30.0 scale and left three entries.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.back().channel, 3);
    EXPECT_EQ(entries.back().displayType, CoverageDisplay);
    EXPECT_FALSE(entries.back().customised);
    EXPECT_TRUE(added == entries.back().mapper);
}

TEST(TColorManagerTest, AKeyAskedTwiceReachesTheScaleKeptTheFirstTime)
{
    TColorManager manager;
    // Ids 5 and 7 differ but channel and type agree, so both calls must reach one scale, which is
    // still the untouched default.
    const TColorMapper first = manager.GetColorMapping(5, 3, AppliedRateDisplay);
    EXPECT_TRUE(first == manager.GetColorMapping(7, 3, AppliedRateDisplay));
    EXPECT_TRUE(first == TColorManager::DefaultColorMapper(AppliedRateDisplay));
}

TEST(TColorManagerTest, EveryDisplayTypeStartsWithItsOwnScaleFromItsScheme)
{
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
        // Stops this test on a wrong count, because the checks below index into the ranges.
        ASSERT_EQ(int(mappings.size()), c.count);
        EXPECT_DOUBLE_EQ(mapper.GetLowestValue(), c.lowest);
        EXPECT_DOUBLE_EQ(mapper.GetHighestValue(), c.highest);
        // The ranges are equally wide: coverage steps by (100 - 10) / 100 = 0.9, so its second
        // range starts at 10.9, while the applied-rate scale steps by 10.
        EXPECT_DOUBLE_EQ(mappings[1].lowerBound, c.lowest + (c.highest - c.lowest) / c.count);
        EXPECT_EQ(mapper.GetInterpolatorIndex(), c.scheme);
        EXPECT_EQ(mappings.front().color, c.first);
        EXPECT_EQ(mappings.back().color, c.last);
        // The low and high colours are kept apart from those of the end ranges. For coverage the
        // first range is (0, 150, 0) but the low colour is (200, 200, 0).
        EXPECT_EQ(mapper.GetLowColor(), c.low);
        EXPECT_EQ(mapper.GetHighColor(), c.high);
        EXPECT_EQ(mapper.GetColorAttribute(), 60.0);
        // Every range is opaque and differs from its neighbour: no range is drawn black
        // or clear by accident.
        for (size_t i = 0; i < mappings.size(); ++i) {
            EXPECT_EQ(mappings[i].color.alpha(), 255) << i;
            // The unused display's scale is exempt from the neighbour check, though its ranges
            // must still be opaque.
            if (i > 0 && c.type != UnusedDisplay)
                EXPECT_NE(mappings[i].color, mappings[i - 1].color) << i;
        }
    }
}

TEST(TColorManagerTest, TheSchemesAreListedByTheirIndexAndEachDisplayTypeHasItsDefault)
{
    TColorManager manager;
    const QVector<TColorInterpolator *> schemes = manager.GetColorSchemes();
    ASSERT_EQ(schemes.size(), 11);
    // A scheme's list index equals its position, which is what allows a default scheme index to be
    // used as a subscript below.
    for (int i = 0; i < schemes.size(); ++i)
        EXPECT_EQ(schemes[i]->GetListIndex(), unsigned(i));

    const struct
    {
        int type;
        int scheme;
    } defaults[] = {{AppliedRateDisplay, 0}, {GPSQualityDisplay, 8}, {UnusedDisplay, 9}, {CropSensorDisplay, 10},
                    {CoverageDisplay, 0}, {7, 0}};
    for (const auto &c : defaults) {
        EXPECT_EQ(manager.GetDefaultSchemeIndex(c.type), c.scheme) << c.type;
        // Coverage has to stay out of this comparison: its default index is 0, yet its
        // interpolator is not the listed scheme 0.
        if (c.type >= GPSQualityDisplay && c.type <= CropSensorDisplay)
            EXPECT_EQ(manager.GetInterpolator(c.type), schemes[c.scheme]) << c.type;
    }
    // Types 5 and -1 get a null interpolator, whereas the unknown type 7 above still got default
    // index 0. A valid scheme index therefore does not promise an interpolator.
    EXPECT_EQ(manager.GetInterpolator(5), nullptr);
    EXPECT_EQ(manager.GetInterpolator(-1), nullptr);

    // The coverage map has a scheme of its own that shares scheme 0's index.
    const TColorInterpolator *coverage = manager.GetInterpolator(CoverageDisplay);
    ASSERT_NE(coverage, nullptr);
    EXPECT_FALSE(schemes.contains(const_cast<TColorInterpolator *>(coverage)));
    TColorMapper mapper(10.0);
    // Starts from index 6 so that the change to 0 after the refresh is visible.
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
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].configID, 3);
    // A scale ending at 5.0 is not the default, which ends at 10.0, yet the flag stays false: the
    // comparison with the default is made only when an existing entry is updated.
    EXPECT_FALSE(entries[0].customised);

    // The same key from another view and channel: the record keeps its own.
    result = TColorManager::UpdateColorMapperInList(entries, 8, 6, GPSQualityDisplay, MapperWithOneRange(7.0));
    ASSERT_EQ(entries.size(), 1u);
    // Id 8 and channel 6 still match this entry because GPS quality ignores the channel. The scale
    // is replaced, but the record stays under 3 and 2.
    EXPECT_EQ(entries[0].configID, 3);
    EXPECT_EQ(entries[0].channel, 2);
    EXPECT_TRUE(entries[0].customised);
    EXPECT_EQ(entries[0].mapper.GetHighestValue(), 7.0);
    // The returned entry is not a copy of the stored one: it carries the caller's id and channel,
    // and its flag stays false while the stored flag is true.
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
    // The manager has to store the scale before it emits, or the lookup inside the receiver would
    // still find the old one.
    QObject::connect(&manager, &TColorManager::ColorMapperUpdated,
                     [&](int configID, int channel, ECoverageDisplayType type) {
                         // A receiver may ask for the new scale straight away.
                         EXPECT_EQ(manager.GetColorMapping(configID, channel, type).GetHighestValue(), 40.0);
                         announced.emplace_back(configID, channel, int(type));
                     });
    manager.SetColorMapper(2, 4, AppliedRateDisplay, MapperWithOneRange(40.0));
    // The connection is direct, so the receiver has already run when the setter returns and no
    // event loop is needed.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_tuple(2, 4, int(AppliedRateDisplay)));
    // Asked with id 0 although it was set with id 2: the scale is shared across configurations.
    // Channel 5 below keeps the default.
    EXPECT_EQ(manager.GetColorMapping(0, 4, AppliedRateDisplay).GetHighestValue(), 40.0);
    EXPECT_TRUE(manager.GetColorMapping(0, 5, AppliedRateDisplay)
                == TColorManager::DefaultColorMapper(AppliedRateDisplay));
}

} // namespace
