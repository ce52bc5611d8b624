/*
 * Runs ResetDrillControlSettings on a configuration filled by hand and checks the parameters it
 * leaves behind. The function takes no arguments: it works through the global ConfigManager, which
 * the fixture points at its own store for the length of a test. Each test sets boom kinds and a
 * few inputs, calls the function once and reads the results back by numeric id. Booms and inputs
 * alike are addressed as a base plus an index, so several checks guard against an index that runs
 * into the neighbouring array.
 */
#include "DrillControlSettings.h"
#include "TConfigManager.h"

#include "TParamWriteRecorder.h"

#include <gtest/gtest.h>

namespace {

// The ten values of blocked-head input k, by array.
enum EInputArray { Name, Port, Enabled, Fitted, Monitor, Section, Boom, SensorType, Row, Unused };
// Listed in the order of EInputArray, which indexes this table. The bases lie 240 apart, so an
// array has room for inputs 0 to 239, six groups of 40. One step further lands in another array:
// name 240 would be 10622 + 240 = 10862, the first port.
constexpr int InputBases[] = {10622, 10862, 11102, 11342, 11582, 9662, 10142, 10382, 9902, 11822};

class DrillControlSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ConfigManager = &m_Config; }
    // Runs before m_Config is destroyed, so the global never points at a dead store.
    void TearDown() override { ConfigManager = nullptr; }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Get(int id) const { return m_Config.GetParam(EParamID(id)); }
    QVariant Input(EInputArray array, int k) const { return Get(InputBases[array] + k); }

    // Writes the boom count to 6572 and the kinds from 6433 onwards. In these tests kind 1 is a
    // section boom, 2 a spread boom and 3 a drill control boom.
    void SetBooms(const QVector<int> &kinds)
    {
        Set(6572, kinds.size());
        for (int b = 0; b < kinds.size(); ++b)
            Set(6433 + b, kinds[b]);
    }

    // An active input with recognisable values.
    void SetActiveInput(int k)
    {
        // In the order of EInputArray, so the loop can pair each value with its base. Name and
        // port depend on k (input 2 gets port 102), which lets a test tell which input a slot came
        // from.
        const QVariant values[] = {QStringLiteral("Row %1").arg(k), 100 + k, true, true, 2, 3, 1, 7, 8, 0};
        for (int a = 0; a < 10; ++a)
            Set(InputBases[a] + k, values[a]);
    }

    TConfigManager m_Config;
};

} // namespace

TEST_F(DrillControlSettingsTest, ActiveInputsMoveToTheConfiguredGroupAndFreeTheirSlots)
{
    SetBooms({1, 0});
    // Group 1 starts at input 40, so input 2 moves to 42 and input 5 to 45.
    Set(6570, 1);
    SetActiveInput(2);
    SetActiveInput(5);
    Set(InputBases[Enabled] + 3, true); // fitted missing: not active

    ResetDrillControlSettings();

    for (int k : {2, 5}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Input(Name, 40 + k).toString(), QStringLiteral("Row %1").arg(k));
        EXPECT_EQ(Input(Port, 40 + k).toInt(), 100 + k);
        EXPECT_TRUE(Input(Enabled, 40 + k).toBool());
        EXPECT_EQ(Input(Row, 40 + k).toInt(), 8);
        // The old slot keeps its name and sensor type, the rest cleared.
        EXPECT_EQ(Input(Name, k).toString(), QStringLiteral("Row %1").arg(k));
        EXPECT_EQ(Input(Port, k).toInt(), -1);
        EXPECT_FALSE(Input(Enabled, k).toBool());
        EXPECT_FALSE(Input(Fitted, k).toBool());
        EXPECT_EQ(Input(SensorType, k).toInt(), 7);
        EXPECT_EQ(Input(Unused, k).toInt(), 1);
    }
    // The rest of the last input's group is named in the target group.
    EXPECT_EQ(Input(Name, 46).toString(), QStringLiteral("Sensor 7"));
    // The numbers count from one inside the group: 46 - 40 + 1 = 7 and 79 - 40 + 1 = 40. Input 80
    // opens the next group, where the naming must stop.
    EXPECT_EQ(Input(Name, 79).toString(), QStringLiteral("Sensor 40"));
    EXPECT_FALSE(Input(Name, 80).isValid());
    EXPECT_FALSE(Input(Name, 45).toString().startsWith(QLatin1String("Sensor")));
    // Not active after the move: marked unused in the first group.
    EXPECT_EQ(Input(Unused, 3).toInt(), 1);
}

TEST_F(DrillControlSettingsTest, WithTheFirstGroupAsTargetInputsStayAndNothingIsCleared)
{
    SetBooms({2});
    Set(6570, 0);
    SetActiveInput(4);

    ResetDrillControlSettings();

    EXPECT_EQ(Input(Port, 4).toInt(), 104);
    EXPECT_TRUE(Input(Enabled, 4).toBool());
    EXPECT_EQ(Input(Unused, 4).toInt(), 0);
    EXPECT_EQ(Input(Name, 5).toString(), QStringLiteral("Sensor 6"));
    EXPECT_EQ(Input(Name, 39).toString(), QStringLiteral("Sensor 40"));
}

TEST_F(DrillControlSettingsTest, WithoutSectionOrSpreadBoomsNothingMoves)
{
    SetBooms({0, 4});
    Set(6570, 2);
    SetActiveInput(1);

    ResetDrillControlSettings();

    // With target group 2, input 1 would have gone to 2 * 40 + 1 = 81.
    EXPECT_FALSE(Input(Port, 81).isValid());
    EXPECT_FALSE(Input(Name, 2).isValid());
    EXPECT_EQ(Input(Port, 1).toInt(), 101);
    // The other steps all run.
    EXPECT_EQ(Get(9458).toInt(), 0);
    EXPECT_EQ(Get(9459).toInt(), 1);
    // The two booms hold indexes 0 and 1, so the drill control boom is added at index 2, and 6851
    // holds that index.
    EXPECT_EQ(Get(6851).toInt(), 2);
}

// Input 245 would be element 5 of the next array, the ports.
TEST_F(DrillControlSettingsTest, InputsThatWouldMovePastTheLastInputStay)
{
    SetBooms({1});
    Set(6570, 5);
    SetActiveInput(45);
    // Group 5 starts at 200 and 45 + 200 = 245, while the last input is 239. Ports 5 and 6 get
    // marker values that a stray name for 245 or 246 would overwrite.
    Set(InputBases[Port] + 5, 55);
    Set(InputBases[Port] + 6, 66);

    ResetDrillControlSettings();

    EXPECT_EQ(Input(Port, 5).toInt(), 55);
    EXPECT_EQ(Input(Port, 6).toInt(), 66) << "no sensor names past the inputs either";
    EXPECT_EQ(Input(Port, 45).toInt(), 145) << "the input that could not move is not cleared";
    EXPECT_TRUE(Input(Enabled, 45).toBool());
}

TEST_F(DrillControlSettingsTest, BlockedHeadLayoutFromTheFirstSectionBoom)
{
    SetBooms({3, 1});
    Set(49, 3); // sections of boom 1
    Set(12125, true);

    ResetDrillControlSettings();

    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Input(Unused, k).toInt(), 1);
        // One input is enabled for each of the three sections, inputs 0 to 2; the rest of the
        // group is off.
        EXPECT_EQ(Input(Enabled, k).toBool(), k < 3);
    }
    EXPECT_EQ(Input(Section, 2).toInt(), 2);
    EXPECT_EQ(Input(Boom, 2).toInt(), 1);
    EXPECT_EQ(Input(Monitor, 2).toInt(), 1);
    EXPECT_EQ(Input(SensorType, 2).toInt(), 0);
}

TEST_F(DrillControlSettingsTest, SettingsAfterTheRun)
{
    SetBooms({1, 2});
    Set(6463 + 1, true); // stored: kept although the boom is a spread boom
    Set(9183, 3);
    Set(9186, 1);
    Set(9625, 1);
    Set(11582 + 100, 5);
    for (int id : {12151, 12152, 12153, 6582, 6583})
        Set(id, 9);
    Set(6576, 4);
    TParamWriteRecorder recorder;
    // Attached after the setup writes, so the list holds only what the function itself writes to
    // these two ids.
    recorder.Listen(m_Config, EParamID(9584));
    recorder.Listen(m_Config, EParamID(6851));

    ResetDrillControlSettings();

    const struct
    {
        int id;
        QVariant value;
    } expected[] = {
        {12151, 0}, {12152, 0}, {12153, 0}, {12072, 1}, {12073, 2},    {12074, 3}, {6576, 0},
        {9474, true}, {6582, 0}, {6583, 0}, {9458, 0},  {9459, 1},     {9584, 1008}, {6463, true},
        {6464, true}, {6572, 3}, {62, QStringLiteral("Drill Control")}, {6435, 3},  {6441, 1}, {6851, 2},
    };
    for (const auto &e : expected)
        EXPECT_EQ(Get(e.id), e.value) << e.id;
    EXPECT_FALSE(Get(12075).isValid());
    // The blocked-head mode clears every monitor value, which the variant sets again
    // for the unused inputs.
    EXPECT_EQ(Input(Monitor, 100).toInt(), 0);
    EXPECT_EQ(Input(Monitor, 39).toInt(), 1);
    const QVector<QPair<int, QVariant>> notified {{9584, 1008}, {6851, 2}};
    // Compares order and count as well: one write to each id, 9584 first.
    EXPECT_EQ(recorder.writes, notified) << "written with notification";
}

TEST_F(DrillControlSettingsTest, AnExistingDrillControlBoomIsReused)
{
    SetBooms({1, 3, 0});
    Set(6463, false);

    ResetDrillControlSettings();

    // The boom at index 1 already has kind 3, so the count stays at three, and its name and mode
    // are written at 60 + 1 and 6439 + 1.
    EXPECT_EQ(Get(6572).toInt(), 3);
    EXPECT_EQ(Get(61).toString(), QStringLiteral("Drill Control"));
    EXPECT_EQ(Get(6440).toInt(), 1);
    EXPECT_EQ(Get(6851).toInt(), 1);
    EXPECT_FALSE(Get(6463).toBool()) << "a stored setting is kept";
    // Boom 2 had no stored setting and gets the default.
    EXPECT_TRUE(Get(6465).toBool());
    EXPECT_FALSE(Get(6582).isValid()) << "only the variant clears the switch boxes";
}

// The boom kinds are six parameters wide: a seventh boom would overwrite boom 0's mode.
TEST_F(DrillControlSettingsTest, AFullBoomListGainsNoDrillControlBoom)
{
    SetBooms({1, 1, 1, 1, 1, 1});
    // The kind of a boom 6 would go to 6433 + 6 = 6439 and turn this 4 into a 3.
    Set(6439, 4);

    ResetDrillControlSettings();

    EXPECT_EQ(Get(6572).toInt(), 6);
    EXPECT_EQ(Get(6439).toInt(), 4);
    EXPECT_EQ(Get(6851).toInt(), -1);
}
