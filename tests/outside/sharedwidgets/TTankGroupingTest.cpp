// The tank grouping text and its edits.
#include "TTankGrouping.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Parses each text for a given number of tanks, then compares the text written back and the status
// of every tank. Tanks are numbered from 1 in the text and from 0 in the calls, and a slash closes
// a group.
TEST(TTankGrouping, TheTextGivesGroupsWithTheirMeteredTankFirst)
{
    const struct
    {
        const char *text;
        int tanks;
        const char *normalised;
        // Indexed by tank from 0: 0 is ungrouped, 1 is the metered tank of a group, 2 is another
        // member. In "2 1/" tank 2 comes first and is metered, hence {2, 1, 0}.
        std::vector<int> statuses;
    } cases[] = {
        {"1 2 3/4 5/", 6, "1 2 3/4 5/", {1, 2, 2, 1, 2, 0}},
        {"//2 1//", 3, "2 1/", {2, 1, 0}},
        {"1/2/3", 3, "", {0, 0, 0}},
        {"1 9 2/3 3 1", 3, "1 2/", {1, 2, 0}},
        {"x 1 2/", 2, "1 2/", {1, 2}},
        {"", 2, "", {0, 0}},
    };
    // Unusable parts are dropped while the rest is kept. In "1 9 2/3 3 1" with three tanks, 9 does
    // not exist and the second 3 and the 1 are already taken; tank 3 is left alone, and a lone
    // tank is no group, so "1 2/" remains.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TTankGrouping grouping(QLatin1String(c.text), c.tanks);
        EXPECT_EQ(grouping.ToText(), QLatin1String(c.normalised));
        for (int tank = 0; tank < c.tanks; ++tank)
            EXPECT_EQ(int(grouping.GetTankGroupingStatus(tank)), c.statuses[std::size_t(tank)]) << "tank " << tank;
    }
}

TEST(TTankGrouping, QueriesNameTheGroupsMembers)
{
    // Tank 3 leads the first group, so its metered id is 2 and the others, ids 0 and 1, follow in
    // text order.
    const TTankGrouping grouping(QStringLiteral("3 1 2/4 5/"), 5);
    EXPECT_EQ(grouping.GetTankGroupId(1), 0);
    EXPECT_EQ(grouping.GetTankGroupId(4), 1);
    EXPECT_EQ(grouping.GetMeteredTankId(0), 2);
    EXPECT_EQ(grouping.GetNonMeteredTankId(0, 0), 0);
    EXPECT_EQ(grouping.GetNonMeteredTankId(0, 1), 1);
    // An index past the last member, like a missing group below, gives -1, because 0 is a valid
    // tank id. Counts give 0 instead.
    EXPECT_EQ(grouping.GetNonMeteredTankId(0, 2), -1);
    EXPECT_EQ(grouping.GetNumberOfNonMeteredTanksInGroup(0), 2);
    EXPECT_EQ(grouping.GetNumberOfNonMeteredTanksInGroup(5), 0);
    EXPECT_EQ(grouping.GetMeteredTankId(2), -1);
}

TEST(TTankGrouping, EditsRegroupAndDissolveGroups)
{
    // GroupTankWithTank moves its first tank to the end of the second one's group. From "1 2/3
    // 4/", moving id 1 to id 2 gives "3 4 2/", and tank 1, left alone, loses its group. When the
    // metered tank leaves, the next member takes its place.
    const struct
    {
        const char *name;
        const char *start;
        std::function<void(TTankGrouping &)> edit;
        const char *result;
    } cases[] = {
        {"onto an ungrouped tank", "", [](TTankGrouping &g) { g.GroupTankWithTank(1, 0); }, "1 2/"},
        {"onto a group", "1 2/", [](TTankGrouping &g) { g.GroupTankWithTank(3, 1); }, "1 2 4/"},
        {"from one group to another", "1 2/3 4/", [](TTankGrouping &g) { g.GroupTankWithTank(1, 2); }, "3 4 2/"},
        {"the metered tank leaves", "1 2 3/", [](TTankGrouping &g) { g.UngroupTank(0); }, "2 3/"},
        {"a pair comes apart", "1 2/", [](TTankGrouping &g) { g.UngroupTank(1); }, ""},
        {"onto itself", "1 2/", [](TTankGrouping &g) { g.GroupTankWithTank(1, 1); }, "1 2/"},
        {"a tank that does not exist", "1 2/", [](TTankGrouping &g) { g.GroupTankWithTank(7, 0); }, "1 2/"},
        {"all apart", "1 2/3 4/", [](TTankGrouping &g) { g.UngroupAllTanks(); }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Four tanks exist in each case, so id 7 is out of range and that edit must change
        // nothing.
        TTankGrouping grouping(QLatin1String(c.start), 4);
        c.edit(grouping);
        EXPECT_EQ(grouping.ToText(), QLatin1String(c.result));
    }
}

} // namespace
