/*
 * Checks the texts and small answers a feature manager derives from parameters: channel, tank,
 * side and drive names, tank groups, a channel's ECU kind and whether a seeder tank is active. The
 * tests write into the fixture's m_config and then ask m_manager, which works over that same
 * configuration, so a later Set changes the next answer without a new manager. Values stay set
 * until the test ends, so later steps build on earlier ones.
 */
#include "FeatureManagerFixture.h"

namespace feature_manager_names_test {

namespace {
// Parameter numbers. Where a test adds an index, the constant is the first of a run: ChannelName +
// 2 belongs to the third channel, TankGroupText + 1 is the second text.
constexpr int ImplementType = 6564;
constexpr int ChannelCount = 6571;
constexpr int ChannelKind = 6816;
constexpr int ChannelName = 6825;
constexpr int ChannelECUModel = 6861;
constexpr int ChannelFirstRate = 7136;
constexpr int TankProduct = 7014;
constexpr int NameByProduct = 7097;
constexpr int SoughtValue = 9182;
constexpr int DriveConfiguration = 9185;
constexpr int TankGroupText = 9514;
constexpr int GroupedTankGroupText = 9534;
constexpr int UseGroupedSet = 9554;
constexpr int TankGroupNumber = 9555;
constexpr int LastChannelByGroup = 9578;
constexpr int SeederBins = 12147;
} // namespace

using FeatureManagerNames = FeatureManagerTest;

TEST_F(FeatureManagerNames, ChannelNamesByOwnNameOrProduct)
{
    m_config.SetProductParam("p-water", 1, "Water");
    m_config.SetProductParam("p-blank", 1, "");
    Set({{ChannelCount, 3},
         {ChannelKind + 0, 0}, {ChannelName + 0, "Front"}, {TankProduct + 0, "p-water"},
         {ChannelKind + 1, 1}, {ChannelName + 1, "Inject"}, {TankProduct + 1, "p-water"},
         {ChannelKind + 2, 4}, {ChannelName + 2, ""}, {TankProduct + 2, "p-blank"}});

    EXPECT_EQ(m_manager->GetChannelName(0, false, QString()), "Front");
    EXPECT_EQ(m_manager->GetChannelName(0, true, QString()), "1: Front");
    EXPECT_EQ(m_manager->GetChannelName(2, true, QString()), "3: Empty");

    Set(NameByProduct, true);
    EXPECT_EQ(m_manager->GetChannelName(0, false, QString()), "Water");
    EXPECT_EQ(m_manager->GetChannelDisplayName(0, true, QString()), "1: Water");
    // With names taken from products, a name passed in by the caller still wins over the tank's
    // product.
    EXPECT_EQ(m_manager->GetChannelName(0, false, "Given"), "Given");
    // Not a tank: its own name, whatever the product.
    EXPECT_EQ(m_manager->GetChannelName(1, false, "Given"), "Inject");
    EXPECT_EQ(m_manager->GetChannelName(2, false, QString()), "Empty");
    // A name that looks like a placeholder is shown as it is.
    Set(ChannelName + 1, "%1 mix");
    // The prefix counts from 1, channels from 0. Filling in the name before the number would let
    // the number replace the name's own %1.
    EXPECT_EQ(m_manager->ComposeChannelName(1, true, true, QString()), "2: %1 mix");
}

TEST_F(FeatureManagerNames, LastChannelIsNamedByItsTankGroup)
{
    m_config.SetProductParam("p-seed", 1, "Wheat");
    m_config.SetProductParam("p-fert", 1, "Urea");
    // TankGroupNumber picks a text, counting from 1. Slashes separate its entries; the first
    // number of an entry is the group, the others are compared with SoughtValue. Group g then
    // takes its name from product TankProduct + g - 1.
    Set({{ChannelCount, 2}, {ChannelKind + 1, 6}, {LastChannelByGroup, true}, {SoughtValue, 7},
         {TankProduct + 0, "p-seed"}, {TankProduct + 1, "p-fert"},
         {TankGroupText + 0, "1 2 3/2 5"}, {TankGroupText + 1, "1 7/2 4 7"}, {TankGroupNumber, 2}});
    // Text 2: "1 7" matches, then "2 4 7" overrides: tank group 2 names tank 1.
    EXPECT_EQ(m_manager->FindTankGroup(), 2);
    EXPECT_EQ(m_manager->ComposeChannelName(1, false, true, QString()), "Urea");

    Set(TankGroupText + 1, "1 7/2 4");
    EXPECT_EQ(m_manager->FindTankGroup(), 1);
    EXPECT_EQ(m_manager->ComposeChannelName(1, false, true, QString()), "Wheat");

    // No entry holds 9, so the group is 0, meaning none, and the channel name falls back to Empty.
    Set(SoughtValue, 9);
    EXPECT_EQ(m_manager->FindTankGroup(), 0);
    EXPECT_EQ(m_manager->ComposeChannelName(1, false, true, QString()), "Empty");
}

TEST_F(FeatureManagerNames, FindTankGroupReadsTheSetInUse)
{
    Set({{SoughtValue, 3}, {TankGroupText + 0, "4 3"}, {GroupedTankGroupText + 0, "5 3"}, {TankGroupNumber, 1}});
    // Both sets match 3, so the group number tells which one was read: 4 from the plain set, 5
    // from the grouped one.
    EXPECT_EQ(m_manager->FindTankGroup(), 4);
    Set(UseGroupedSet, true);
    EXPECT_EQ(m_manager->FindTankGroup(), 5);

    // Pointing past an empty text.
    Set(TankGroupNumber, 3);
    EXPECT_EQ(m_manager->FindTankGroup(), 0);

    // A set whose twenty texts are all filled never reads the parameters after it.
    for (int k = 0; k < 20; ++k)
        Set(GroupedTankGroupText + k, "6 3");
    // Text 21 would be parameter 9534 + 20 = 9554, which is UseGroupedSet itself, so the number
    // has to be checked against 20 before reading.
    Set(TankGroupNumber, 21);
    EXPECT_EQ(m_manager->FindTankGroup(), 0);
    Set(TankGroupNumber, 20);
    EXPECT_EQ(m_manager->FindTankGroup(), 6);
}

TEST_F(FeatureManagerNames, SideLabels)
{
    Set({{ChannelKind + 0, 1}, {ChannelName + 0, "Water"}});
    EXPECT_EQ(m_manager->GetChannelSideLabel(0, 0), "1:Left Water");
    EXPECT_EQ(m_manager->GetChannelSideLabel(0, 1), "1:Right Water");
    EXPECT_EQ(m_manager->GetChannelSideLabel(0, 2), "1:Water");
}

TEST_F(FeatureManagerNames, TankWord)
{
    struct Case { int type; bool bins; const char *word; };
    // SeederBins matters for type 4 alone: type 1 says Bin without it, types 0 and 6 say Tank in
    // spite of it.
    const Case cases[] = {{0, true, "Tank"}, {1, false, "Bin"}, {4, false, "Tank"}, {4, true, "Bin"}, {6, true, "Tank"}};
    for (const Case &c : cases) {
        Set({{ImplementType, c.type}, {SeederBins, c.bins}});
        EXPECT_EQ(m_manager->GetTankWord(), c.word) << "type " << c.type << " bins " << c.bins;
    }
}

TEST_F(FeatureManagerNames, DriveNames)
{
    struct Case { int configuration; int drive; const char *name; };
    // Configuration 0 numbers drives straight through, so drive 8 is Drive 9. The others restart
    // in each unit: in configuration 4, drive 6 is the third of the unit that begins at drive 4,
    // hence QDU-5 2 - Drive 3. Names need not be unique: drives 7 and 9 share one in configuration
    // 3.
    const Case cases[] = {
        {0, 2, "QDU-5 - Drive 3"},   {0, 5, " - Drive 6"},         {0, 8, "QSU-2 - Drive 9"},
        {1, 1, "QDU-5 1 - Drive 2"}, {4, 6, "QDU-5 2 - Drive 3"},  {1, 9, "QSU-2 - Drive 2"},
        {2, 5, "QSU-2 - Drive 2"},   {2, 2, "QDU-5 - Drive 3"},    {3, 5, "QSU-2 1 - Drive 2"},
        {3, 7, "QSU-2 2 - Drive 2"}, {3, 9, "QSU-2 2 - Drive 2"},  {5, 4, "J7W - Drive 1"},
        {5, 7, "J7W - Drive 4"},     {5, 1, "QDU-5 - Drive 2"},
    };
    for (const Case &c : cases) {
        Set(DriveConfiguration, c.configuration);
        EXPECT_EQ(m_manager->GetDriveName(c.drive), c.name) << "configuration " << c.configuration << " drive "
                                                            << c.drive;
    }
    // Four drives make a unit: for drive 5 the unit is 5 / 4 + 1 = 2 and the drive 5 % 4 + 1 = 2.
    EXPECT_EQ(m_manager->GetZephonDriveName(5), "Zephon RK-62 2 - Drive 2");
    EXPECT_EQ(m_manager->GetZephonDriveName(0), "Zephon RK-62 1 - Drive 1");
}

TEST_F(FeatureManagerNames, ChannelECUKinds)
{
    Set({{ChannelECUModel + 0, "QDU-5"}, {ChannelECUModel + 1, "QSU-2"}, {ChannelECUModel + 2, "J7W rev B"},
         {ChannelECUModel + 3, "qsu-2"}});
    struct Case { int channel; unsigned kind; bool answer; };
    // Case matters in the model text: qsu-2 passes kind 1, which QSU-2 fails.
    const Case cases[] = {{0, 0, true},  {0, 1, true},  {0, 5, true},  {1, 0, true},  {1, 3, true},
                          {1, 1, false}, {1, 4, false}, {2, 0, false}, {2, 3, false}, {2, 2, false},
                          {3, 1, true},  {0, 6, false}, {1, 6, false}};
    for (const Case &c : cases)
        EXPECT_EQ(m_manager->IsChannelECUOfKind(c.channel, c.kind), c.answer)
            << "channel " << c.channel << " kind " << c.kind;
}

TEST_F(FeatureManagerNames, SeederTankActiveOnlyForASeederWithARate)
{
    // Channel 2 gets no rate here, so its refusal covers an unset rate beside the explicit 0.0 of
    // channel 1.
    Set({{SoughtValue, 2}, {ChannelFirstRate + 0, 12.5}, {ChannelFirstRate + 1, 0.0}});
    Set(ImplementType, 0);
    EXPECT_FALSE(m_manager->IsSeederTankActive(0));
    Set(ImplementType, 4);
    EXPECT_TRUE(m_manager->IsSeederTankActive(0));
    EXPECT_FALSE(m_manager->IsSeederTankActive(1));
    EXPECT_FALSE(m_manager->IsSeederTankActive(2));
}

} // namespace feature_manager_names_test
