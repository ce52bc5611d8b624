/*
 * Checks the feature manager's answers about what a configured implement can do, from panels and
 * rate channels to drives and rate sources. Each test runs through a table of parameter lists and
 * expected answers. A list is loaded either into an Implement, which makes it the active
 * configuration, or through Source into a separate parameter set that is passed to the query;
 * several tests ask both ways and expect the same answer. An Implement replaces the global
 * ConfigManager while it lives, so instances must end in the reverse order of their creation.
 * Where a test extends a base list, the additions come last and override earlier entries with the
 * same id.
 */
#include "FeatureManagerFixture.h"

#include "TBaseECURateLogic.h"
#include "TLocalParams.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<int, QVariant>>;

// Pairs are applied in order, so the last one for an id wins. The tables rely on this when they
// append a case's parameters to a base list.
TLocalParams Source(const Params &params)
{
    TLocalParams source;
    for (const auto &param : params)
        source.SetParam(EParamID(param.first), param.second);
    return source;
}

// The element 3 of parameter 14352: the implement declares its own rate capability.
constexpr int DeclaredRateControl = 14352 + 3;

} // namespace

// A configured implement: the active configuration for its lifetime, and a feature
// manager over it.
struct Implement
{
    // Members are initialised in the order they are declared: first the configuration, then the
    // swap of the global pointer, then the manager, which therefore already finds the new
    // configuration active. The parameters follow only afterwards, so the queries have to read
    // them when they are asked.
    explicit Implement(const Params &params, TAppFeatures *features = nullptr)
        : previous(std::exchange(ConfigManager, &config)), manager(&config, nullptr, nullptr, features)
    {
        for (const auto &param : params)
            config.SetParam(EParamID(param.first), param.second, false);
    }
    // Puts back whatever was active before, which may be another Implement: a temporary created
    // inside a test hands control back to the outer one.
    ~Implement() { ConfigManager = previous; }

    // Must stay the first member, since both the saved pointer and the manager's construction use
    // its address. It is also destroyed last, after the manager.
    TConfigManager config;
    TConfigManager *const previous;
    TPluginFeatureManager manager;
};

using ImplementCapabilities = FeatureManagerTest;

TEST_F(ImplementCapabilities, EachControllerHasItsPanel)
{
    struct Case
    {
        const char *name;
        Params params;
        // Scraper, Kinlet, sprayer, spreader, seeder, ISOBUS, yield monitor.
        std::vector<bool> panels;
    };
    // In these cases 6565 selects the controller and 6564 the implement. Controllers 4 and 13
    // share a panel, and controller 1 has its own whatever the implement. Controllers 3 and 14
    // show one only with a matching implement. A sprayer whose single channel is of kind 2 gets no
    // panel.
    const std::vector<Case> cases = {
        {"Tarkel sprayer", {{6565, 0}, {6564, 0}, {6571, 2}}, {0, 0, 1, 0, 0, 0, 0}},
        {"Tarkel sprayer without rate channel", {{6565, 0}, {6564, 0}, {6571, 1}, {6816, 2}}, {0, 0, 0, 0, 0, 0, 0}},
        {"Tarkel spreader", {{6565, 0}, {6564, 1}}, {0, 0, 0, 1, 0, 0, 0}},
        {"Zephon seeder", {{6565, 3}, {6564, 4}}, {0, 0, 0, 0, 1, 0, 0}},
        {"Zephon sprayer", {{6565, 3}, {6564, 0}}, {0, 0, 0, 0, 0, 0, 0}},
        {"ISOBUS", {{6565, 1}, {6564, 1}}, {0, 0, 0, 0, 0, 1, 0}},
        {"Raven", {{6565, 4}, {6564, 0}}, {0, 1, 0, 0, 0, 0, 0}},
        {"Kuhn", {{6565, 13}, {6564, 1}}, {0, 1, 0, 0, 0, 0, 0}},
        {"scraper", {{6565, 14}, {6564, 5}}, {1, 0, 0, 0, 0, 0, 0}},
        {"scraper controller on a sprayer", {{6565, 14}, {6564, 0}}, {0, 0, 0, 0, 0, 0, 0}},
        {"harvester", {{6565, 17}, {6564, 7}}, {0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        // Built anew for every case, so no parameter carries over to the next.
        Implement implement(c.params);
        TFeatureManager &m = implement.manager;
        // The order has to match the one given for Case::panels, as the two vectors are compared
        // position by position.
        const std::vector<bool> panels = {m.UsesScraperPanel(), m.UsesKinletPanel(),  m.UsesSprayerPanel(),
                                          m.UsesSpreaderPanel(), m.UsesSeederPanel(), m.UsesISOBUSPanel(),
                                          m.UsesYieldMonitorPanel()};
        EXPECT_EQ(panels, c.panels) << c.name;
    }
}

TEST_F(ImplementCapabilities, RateControlByDeclarationElseByImplement)
{
    struct Case
    {
        const char *name;
        Params params;
        bool expected;
    };
    // If the implement declares its own capability, control mode 6580 decides: 0 and 2 include
    // rate control, 1 does not, and even implement 5 gets it. Without the declaration, the
    // implement, its controller and its tanks decide; a single channel is enough for a sprayer at
    // kind 0 but not at kind 2.
    const std::vector<Case> cases = {
        {"declared, section and rate control", {{DeclaredRateControl, 1}, {6580, 0}, {6564, 5}}, true},
        {"declared, rate control only", {{DeclaredRateControl, 1}, {6580, 2}, {6565, 1}}, true},
        {"declared, section control only", {{DeclaredRateControl, 1}, {6580, 1}, {6564, 0}}, false},
        {"Tarkel sprayer", {{6564, 0}, {6565, 0}, {6571, 2}, {6816, 2}}, true},
        {"sprayer of one main tank", {{6564, 0}, {6565, 0}, {6571, 1}, {6816, 0}}, true},
        {"sprayer of one kind-2 tank", {{6564, 0}, {6565, 0}, {6571, 1}, {6816, 2}}, false},
        {"ISOBUS sprayer", {{6564, 0}, {6565, 1}, {6571, 2}}, false},
        {"sprayer without controller", {{6564, 0}, {6565, 2}, {6571, 2}}, false},
        {"Tarkel spreader", {{6564, 1}, {6565, 0}}, true},
        {"spreader without controller", {{6564, 1}, {6565, 2}}, false},
        {"Zephon seeder", {{6564, 4}, {6565, 3}}, true},
        {"ISOBUS seeder", {{6564, 4}, {6565, 1}}, false},
        {"scraper", {{6564, 5}, {6565, 14}}, false},
    };
    // Left empty on purpose: an answer for a passed parameter set must come from that set and not
    // from the active configuration.
    Implement active({});
    for (const Case &c : cases) {
        EXPECT_EQ(active.manager.IsRateControlAvailable(Source(c.params)), c.expected) << c.name;
        EXPECT_EQ(Implement(c.params).manager.IsRateControlAvailable(), c.expected) << c.name << ", active";
    }
}

TEST_F(ImplementCapabilities, RateChannelCountByControllerAndImplement)
{
    struct Case
    {
        const char *name;
        Params active;
        Params source;
        int expected;
    };
    // For the sprayer, 6870, 6872 and 6873 flag channels 0, 2 and 3, but with a count of 3 the
    // last is out of range, which leaves 2. The spreader uses 12186 instead of 6571. The seeder
    // uses 9182, less one for a shared tank: 3 - 1 = 2. Whatever is configured, 8 is the upper
    // limit.
    const std::vector<Case> cases = {
        {"ISOBUS", {}, {{6565, 1}, {6564, 0}, {6571, 3}}, 3},
        {"Kuhn whatever the implement", {}, {{6565, 13}, {6564, 5}, {6571, 4}}, 4},
        {"harvester console", {{6565, 17}}, {{6565, 0}, {6564, 7}, {6571, 2}}, 2},
        {"sprayer: channels with a rate", {}, {{6564, 0}, {6571, 3}, {6870, true}, {6872, true}, {6873, true}}, 2},
        {"spreader: bins", {}, {{6564, 1}, {6571, 1}, {12186, 2}}, 2},
        {"implement 3", {}, {{6564, 3}, {6571, 2}}, 2},
        {"implement 3 of one kind-2 channel", {}, {{6564, 3}, {6571, 1}, {6816, 2}}, 0},
        {"seeder", {}, {{6564, 4}, {6565, 3}, {9182, 3}}, 3},
        {"seeder with shared tank", {}, {{6564, 4}, {6565, 3}, {9182, 3}, {9578, true}}, 2},
        {"scraper", {}, {{6564, 5}, {6565, 0}, {6571, 2}}, 0},
        {"no more than the product channels", {}, {{6565, 1}, {6571, 12}}, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Implement(c.active).manager.GetRateChannelCount(Source(c.source)), c.expected) << c.name;
    // The overload without an argument reads the active configuration.
    EXPECT_EQ(Implement({{6565, 1}, {6571, 3}}).manager.GetRateChannelCount(), 3);
}

TEST_F(ImplementCapabilities, RateChannelsSkipDisabledOnesAndEndWithTheAuxiliaries)
{
    // Four sprayer tanks, the second of kind 2, the third disabled.
    const Params sprayer = {{6565, 0}, {6564, 0}, {6571, 4}, {6816 + 1, 2}, {6834, true}, {6835, true},
                            {6837, true}};
    struct Case
    {
        const char *name;
        Params extra;
        bool all;
        QList<int> expected;
    };
    // From the base list, channel 1 drops out because of its kind and channel 2 because it is
    // disabled, leaving 0 and 3. Asking for all brings back only channel 2. Auxiliary channels
    // start at 8 and need 9580 to be on, even if all are asked for.
    const std::vector<Case> cases = {
        {"enabled", {}, false, {0, 3}},
        {"all", {}, true, {0, 2, 3}},
        {"auxiliary channel on", {{9580, true}, {9589, 1}}, false, {0, 3, 8}},
        {"auxiliary channels off", {{9580, false}, {9589, 2}}, true, {0, 2, 3}},
        {"ISOBUS takes every kind", {{6565, 1}}, true, {0, 1, 2, 3}},
        {"harvester takes every kind", {{6565, 17}}, false, {0, 1, 3}},
        {"partner controller takes every kind", {{6565, 8}}, false, {0, 1, 3}},
        {"spreader up to its bins", {{6564, 1}, {12186, 2}}, true, {0, 1}},
        {"seeder takes every kind", {{6564, 4}, {6565, 3}}, true, {0, 1, 2, 3}},
        {"implement 3 skips kind 2", {{6564, 3}}, true, {0, 2, 3}},
        {"scraper has none", {{6564, 5}}, true, {}},
    };
    Implement active({});
    for (const Case &c : cases) {
        // The base list is copied for each case, so the additions of one don't reach the next.
        Params params = sprayer;
        params.insert(params.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(active.manager.GetRateChannels(Source(params), c.all), c.expected) << c.name;
        EXPECT_EQ(Implement(params).manager.GetRateChannels(c.all), c.expected) << c.name << ", active";
    }
}

TEST_F(ImplementCapabilities, AuxiliaryChannelsFollowTheirCount)
{
    struct Case
    {
        Params params;
        bool all;
        QList<int> expected;
    };
    // Here, asking for all does ignore the switch 9580, unlike in GetRateChannels. A count of 0 or
    // less gives an empty list.
    const std::vector<Case> cases = {
        {{{9580, false}, {9589, 2}}, true, {8, 9}},
        {{{9580, false}, {9589, 2}}, false, {}},
        {{{9580, true}, {9589, 2}}, false, {8, 9}},
        {{{9580, true}, {9589, 0}}, true, {}},
        {{{9580, true}, {9589, -1}}, true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Implement(c.params).manager.GetAuxiliaryChannels(c.all), c.expected);
}

TEST_F(ImplementCapabilities, BoomsOfTheAskedTypesInBoomOrder)
{
    // Five booms: liquid, granular, down force, a type no set names, liquid again.
    Implement implement({{6572, 5}, {6433, 2}, {6434, 1}, {6435, 3}, {6436, 7}, {6437, 2}});
    using Boom = QPair<int, EImplementBoomType>;
    // A number outside the named types. Such a boom is listed only if the set is empty, which
    // stands for no filter.
    const auto unknown = EImplementBoomType(7);
    const struct
    {
        QSet<EImplementBoomType> types;
        QList<Boom> expected;
    } cases[] = {
        {{LiquidBoom}, {{0, LiquidBoom}, {4, LiquidBoom}}},
        {{DownForceBoom}, {{2, DownForceBoom}}},
        {{LiquidBoom, GranularBoom}, {{0, LiquidBoom}, {1, GranularBoom}, {4, LiquidBoom}}},
        {{GenericBoom}, {}},
        // Unlike the complement of the excluded set, a listed set leaves a boom of another type out.
        {{GenericBoom, GranularBoom, LiquidBoom, DownForceBoom},
         {{0, LiquidBoom}, {1, GranularBoom}, {2, DownForceBoom}, {4, LiquidBoom}}},
        {{}, {{0, LiquidBoom}, {1, GranularBoom}, {2, DownForceBoom}, {3, unknown}, {4, LiquidBoom}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.types.size());
        EXPECT_EQ(implement.manager.GetBoomsOfTypes(c.types), c.expected);
    }
    // A boom count past the six boom slots lists the six.
    Implement crowded({{6572, 40}, {6438, 2}});
    // Type 6438 belongs to boom 5, the last slot (6433 + 5). Going on to the configured count of
    // 40 would read the parameters behind the block as boom types.
    EXPECT_EQ(crowded.manager.GetBoomsOfTypes({LiquidBoom}), QList<Boom>({{5, LiquidBoom}}));
}

TEST_F(ImplementCapabilities, BoomsAndTheirChannels)
{
    // Channel booms start at 6843, so 6851 is that of channel 8. For channel 9 the sum would be
    // 6852, which belongs to another block, the drives of the channels.
    Implement implement({{6572, 3}, {6433, 0}, {6434, 2}, {6435, 3}, {6565, 1}, {6571, 3}, {6834, true},
                         {6835, true}, {6836, false}, {6843, 0}, {6844, 1}, {6845, 0}, {6851, 1}, {9580, true},
                         {9589, 2}});
    using Boom = QPair<int, EImplementBoomType>;
    EXPECT_EQ(implement.manager.GetBooms({}),
              QList<Boom>({{0, GenericBoom}, {1, LiquidBoom}, {2, DownForceBoom}}));
    // The set names the types to leave out here, the opposite of GetBoomsOfTypes.
    EXPECT_EQ(implement.manager.GetBooms({LiquidBoom, GranularBoom}),
              QList<Boom>({{0, GenericBoom}, {2, DownForceBoom}}));

    // Channel 2 is on boom 0 as well but is disabled, so it appears only when all channels are
    // asked for.
    EXPECT_EQ(implement.manager.GetBoomChannels(0, false), QList<int>({0}));
    EXPECT_EQ(implement.manager.GetBoomChannels(0, true), QList<int>({0, 2}));
    // Auxiliary channel 8 has a boom parameter of its own; the channels after it do not.
    EXPECT_EQ(implement.manager.GetBoomChannels(1, true), QList<int>({1, 8}));
    // A boom number past the configured three gives an empty list.
    EXPECT_EQ(implement.manager.GetBoomChannels(4, true), QList<int>());
}

TEST_F(ImplementCapabilities, ChannelsCountedByKind)
{
    // Kinds 4, 6, 0, 7, 8; the second and the fifth disabled.
    Implement implement({{6571, 5}, {6816, 4}, {6817, 6}, {6818, 0}, {6819, 7}, {6820, 8}, {6834, true},
                         {6836, true}, {6837, true}, {6825, QStringLiteral("not counted")}});
    // With true, only enabled channels are counted: kinds 4 and 6 give 2, but the channel of kind
    // 6 is disabled, which leaves 1. The text at 6825 lies directly behind the nine kinds and must
    // not be taken for one.
    EXPECT_EQ(implement.manager.CountChannelsOfKinds46(false), 2);
    EXPECT_EQ(implement.manager.CountChannelsOfKinds46(true), 1);
    EXPECT_EQ(implement.manager.CountLiquidChannels(false), 2);
    EXPECT_EQ(implement.manager.CountLiquidChannels(true), 2);
    EXPECT_EQ(implement.manager.CountNH3Channels(false), 1);
    EXPECT_EQ(implement.manager.CountNH3Channels(true), 0);
}

TEST_F(ImplementCapabilities, PositiveRateOfATank)
{
    struct Case
    {
        const char *name;
        Params params;
        int channel;
        QString product;
        bool expected;
    };
    const Params tanks = {{9182, 2}};
    // First rates start at 7136. For channels -1 and 2 a positive value sits exactly where an
    // unchecked index would read, at 7135 and 7138, so only a range check yields false. In modes 2
    // and 4, kind 8 also needs its second rate; in mode 0 the first decides alone. A product name
    // that can't be found gives false despite a rate.
    const std::vector<Case> cases = {
        {"negative channel", {{7136 - 1, 5.0}}, -1, {}, false},
        {"beyond the tanks", {{7138, 5.0}}, 2, {}, false},
        {"rate set", {{7136, 5.0}}, 0, {}, true},
        {"no rate", {{7136, 0.0}}, 0, {}, false},
        {"product the store does not know", {{7136, 5.0}}, 0, QStringLiteral("Urea"), false},
        {"kind 7 with its second rate", {{6817, 7}, {7137, 5.0}, {7767, 3}, {7776, 1.0}}, 1, {}, true},
        {"kind 7 without its second rate", {{6817, 7}, {7137, 5.0}, {7767, 3}, {7776, 0.0}}, 1, {}, false},
        {"kind 8, mode 2, second rate missing", {{6816, 8}, {7136, 5.0}, {7766, 2}, {7820, 0.0}}, 0, {}, false},
        {"kind 8, mode 4, second rate set", {{6816, 8}, {7136, 5.0}, {7766, 4}, {7820, 2.0}}, 0, {}, true},
        {"kind 8, other mode", {{6816, 8}, {7136, 5.0}, {7766, 0}}, 0, {}, true},
        {"kind 8, other mode, no first rate", {{6816, 8}, {7136, 0.0}, {7766, 0}, {7820, 2.0}}, 0, {}, false},
    };
    for (const Case &c : cases) {
        Params params = tanks;
        params.insert(params.end(), c.params.begin(), c.params.end());
        EXPECT_EQ(Implement(params).manager.HasPositiveRate(c.channel, c.product), c.expected) << c.name;
    }
}

TEST_F(ImplementCapabilities, DriveECUKinds)
{
    struct Case
    {
        int drive;
        int configuration;
        int expected;
    };
    // The setting 9185 matters only for drives 4 to 7: values 1 and 4 give kind 1, 2 and 3 give
    // kind 2, 5 gives kind 3, and 0 or 6 gives 0. Drives 0 and 3 are of kind 1 and drives 8 and 9
    // of kind 2 regardless, and a negative drive has kind 0.
    const std::vector<Case> cases = {
        {-1, 1, 0}, {0, 0, 1}, {3, 5, 1}, {4, 1, 1}, {6, 4, 1}, {7, 2, 2}, {4, 3, 2},
        {5, 5, 3},  {5, 0, 0}, {5, 6, 0}, {8, 0, 2}, {9, 5, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Implement({{9185, c.configuration}}).manager.GetDriveECUKind(c.drive), c.expected)
            << "drive " << c.drive << ", configuration " << c.configuration;
    }
}

TEST_F(ImplementCapabilities, ChannelOfADrive)
{
    // Channels 0 and 2 share drive 2, and the lower one is returned. Drive 5 is entered for
    // channel 3, which lies outside the count of 3. Channel 1 holds -1 for no drive, so a search
    // for -1 must not return it.
    Implement implement({{6571, 3}, {6852, 2}, {6853, -1}, {6854, 2}, {6855, 5}});
    EXPECT_EQ(implement.manager.FindChannelOfDrive(2), 0);
    EXPECT_EQ(implement.manager.FindChannelOfDrive(5), -1);
    EXPECT_EQ(implement.manager.FindChannelOfDrive(-1), -1);
}

TEST_F(ImplementCapabilities, CalibrationDrive)
{
    // A VX-3 whose drive 1 serves channel 0; drives 4 to 7 on QSU-2 ECUs.
    const Params vx3 = {{6568, 0}, {6571, 2}, {6852, 1}, {6853, 6}, {9185, 2}, {9182, 2}};
    struct Case
    {
        const char *name;
        Params params;
        int drive;
        bool expected;
    };
    // A drive that serves no channel is judged by its ECU: drive 2 passes, drive 4 fails because
    // 9185 is 2. Drive 1 serves channel 0 and needs either drive source 2 or drive mode 2. With
    // 6568 at 1 the ECU does not matter, but drive 0 is barred while calibration 12148 is on and
    // 9188 is set.
    const std::vector<Case> cases = {
        {"drive 0 while a tank calibrates", {{6568, 1}, {12148, true}, {9188, true}}, 0, false},
        {"drive 0, calibration off", {{6568, 1}, {12148, false}, {9188, true}}, 0, true},
        {"drive of no channel", {}, 2, true},
        {"not on a QDU-5", {}, 4, false},
        {"Zephon family on any ECU", {{6568, 1}, {9556 + 1, 2}}, 6, true},
        {"channel whose drive source is 2", {{9556, 2}, {7343, 0}}, 1, true},
        {"channel of drive mode 2", {{9556, 0}, {7343, 2}}, 1, true},
        {"channel of drive mode 1", {{9556, 0}, {7343, 1}}, 1, false},
    };
    for (const Case &c : cases) {
        Params params = vx3;
        params.insert(params.end(), c.params.begin(), c.params.end());
        EXPECT_EQ(Implement(params).manager.IsCalibrationDriveAllowed(c.drive), c.expected) << c.name;
    }
}

TEST_F(ImplementCapabilities, CheckCalibrationDriveClearsOnlyAForbiddenDrive)
{
    const Params vx3 = {{6568, 0}, {9185, 2}};
    Implement unset(vx3);
    unset.manager.CheckCalibrationDrive();
    // A parameter that was not set reads as an invalid QVariant, so this shows that the check
    // doesn't write a default of its own.
    EXPECT_FALSE(unset.config.GetParam(EParamID(12150)).isValid());

    struct Case
    {
        int drive;
        int expected;
    };
    // Drive 4 is replaced by -1 because 9185 = 2 puts it on an ECU of kind 2. Drive 1 and an
    // already cleared -1 stay as they are.
    for (const Case &c : std::vector<Case>{{-1, -1}, {1, 1}, {4, -1}}) {
        Params params = vx3;
        params.emplace_back(12150, c.drive);
        Implement implement(params);
        implement.manager.CheckCalibrationDrive();
        EXPECT_EQ(implement.config.GetParam(EParamID(12150)).toInt(), c.expected) << c.drive;
    }
}

TEST_F(ImplementCapabilities, DownForceFromTheJobElseTheImplement)
{
    EXPECT_EQ(Implement({{9597, 3}}).manager.GetDownForceSetting(), 3);
    // Once 14351 is present, it takes precedence over the implement's 9597.
    EXPECT_EQ(Implement({{9597, 3}, {14351, 1}}).manager.GetDownForceSetting(), 1);

    Implement active({});
    const TLocalParams implement = Source({{9597, 2}, {14351, 5}});
    // With separate sets, 14351 counts only in the second one, the job's. The 5 in the implement's
    // own set is passed over and its 9597 gives 2.
    EXPECT_EQ(active.manager.GetDownForceSetting(implement, Source({})), 2);
    EXPECT_EQ(active.manager.GetDownForceSetting(implement, Source({{14351, 4}})), 4);
}

// A rate logic of a seeder plug-in whose ECU reports the given status.
class TStatusRateLogic : public TBaseECURateLogic
{
public:
    TStatusRateLogic(int channel, float status) : TBaseECURateLogic(channel), m_status(status) {}

    // Gives the same status for any argument; the other members keep what SChannelStatus starts
    // with.
    SChannelStatus GetChannelStatus(int) const override
    {
        SChannelStatus status;
        status.Status = m_status;
        return status;
    }

private:
    const float m_status;
};

TEST_F(ImplementCapabilities, ThirdRateSourceOfAVX3Channel)
{
    struct Case
    {
        const char *name;
        Params params;
        // The status of the channel's rate logic; none when NaN.
        float status;
        bool expected;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Params vx3 = {{6565, 3}, {6568, 0}};
    // The ids are those of channel 2, so 7345 is the drive mode 7343 + 2. Only the combination of
    // 6565 = 3 and 6568 = 0 restricts anything: drive mode 1 always forbids the source, and mode 0
    // forbids it if the model is a J7W or QSU-2 whose rate logic reports -1. Without a rate logic
    // there is no status to object to.
    const std::vector<Case> cases = {
        {"Tarkel", {{6565, 0}, {7345, 1}}, none, true},
        {"Zephon family", {{6568, 1}, {7345, 1}}, none, true},
        {"drive mode 1", {{7345, 1}}, none, false},
        {"QDU-5", {{7345, 0}, {6863, QStringLiteral("QDU-5")}}, -1.0f, true},
        {"J7W without rate logic", {{7345, 0}, {6863, QStringLiteral("J7W-3")}}, none, true},
        {"J7W out of service", {{7345, 0}, {6863, QStringLiteral("J7W-3")}}, -1.0f, false},
        {"QSU-2 in service", {{7345, 0}, {6863, QStringLiteral("QSU-2")}}, 0.0f, true},
        {"QSU-2 out of service", {{7345, 0}, {6863, QStringLiteral("QSU-2")}}, -1.0f, false},
        {"model text is case-sensitive", {{7345, 0}, {6863, QStringLiteral("qsu-2")}}, -1.0f, true},
        {"other drive mode", {{7345, 2}, {6863, QStringLiteral("J7W")}}, -1.0f, true},
    };
    for (const Case &c : cases) {
        Params params = vx3;
        params.insert(params.end(), c.params.begin(), c.params.end());
        Implement implement(params);
        TStatusRateLogic logic(2, c.status);
        // NaN compares unequal even to itself, so isnan is the only way to recognise the missing
        // status.
        if (!std::isnan(c.status))
            implement.manager.SetPluginRateLogic(2, &logic);
        EXPECT_EQ(implement.manager.IsThirdRateSourceAllowed(2), c.expected) << c.name;
        // The logic is declared after the implement and so destroyed before it; clearing the
        // pointer keeps the manager from holding a dead object.
        implement.manager.SetPluginRateLogic(2, nullptr);
    }
}

TEST_F(ImplementCapabilities, RateSourcesByChannelKind)
{
    struct Case
    {
        const char *name;
        int kind;
        std::vector<int> enabled;
        Params params;
        // One entry for each of the options 0, 1 and 2, in that order. The list below it has the
        // same layout.
        std::vector<bool> allowed;
        std::vector<bool> allowedOnChannel;
    };
    // Rate control declared by the implement, a Tarkel controller.
    const Params rated = {{DeclaredRateControl, 1}, {6580, 0}, {6565, 0}};
    // The two answers differ only in option 0: it may be allowed in general and yet refused on the
    // channel, except for kind 5 with feature 61. Controller 4 loses option 2, and so does kind 8
    // in drive mode 1, the same restriction as in the test before. With control mode 1, rate
    // control is unavailable despite the declaration, and kind 4 keeps option 2 alone.
    const std::vector<Case> cases = {
        {"main tank", 0, {11}, {}, {1, 1, 1}, {0, 1, 1}},
        {"main tank, partner controller", 0, {11}, {{6565, 4}}, {1, 1, 0}, {0, 1, 0}},
        {"kind 4 without VRC or rate control", 4, {}, {{6580, 1}}, {0, 0, 1}, {0, 0, 1}},
        {"kind 3", 3, {11}, {}, {0, 1, 1}, {0, 1, 1}},
        {"kind 5 with task data", 5, {11, 61}, {}, {1, 0, 0}, {1, 0, 0}},
        {"kind 5", 5, {11}, {}, {1, 1, 0}, {0, 1, 0}},
        {"kind 6", 6, {11}, {}, {1, 1, 0}, {0, 1, 0}},
        {"kind 7", 7, {11}, {}, {1, 1, 1}, {0, 1, 1}},
        {"kind 8 on a VX-3 of drive mode 1", 8, {11}, {{6565, 3}, {6568, 0}, {7343, 1}}, {1, 1, 0}, {0, 1, 0}},
        {"kind 10", 10, {11}, {}, {0, 1, 1}, {0, 1, 1}},
        {"kind 1", 1, {11}, {}, {0, 0, 0}, {0, 0, 0}},
        {"kind 2", 2, {11}, {}, {0, 0, 0}, {0, 0, 0}},
        {"kind 9", 9, {11}, {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        // Comes before the Implement, which takes the features pointer when it is built.
        UseFeatures({}, c.enabled);
        Params params = rated;
        params.insert(params.end(), c.params.begin(), c.params.end());
        // Added last, so the kind under test overrides any other entry for channel 0.
        params.emplace_back(6816, c.kind);
        Implement implement(params, m_features.get());
        std::vector<bool> allowed;
        std::vector<bool> onChannel;
        for (int option = 0; option < 3; ++option) {
            allowed.push_back(implement.manager.IsRateSourceAllowed(option, 0));
            onChannel.push_back(implement.manager.IsRateSourceAllowedOnChannel(option, 0));
        }
        EXPECT_EQ(allowed, c.allowed) << c.name;
        EXPECT_EQ(onChannel, c.allowedOnChannel) << c.name;
        // The values just outside 0 to 2 must be refused by both queries, whatever the kind.
        for (int option : {-1, 3}) {
            EXPECT_FALSE(implement.manager.IsRateSourceAllowed(option, 0)) << c.name;
            EXPECT_FALSE(implement.manager.IsRateSourceAllowedOnChannel(option, 0)) << c.name;
        }
    }
}
