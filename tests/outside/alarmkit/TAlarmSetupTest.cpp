/*
 * Drives an alarm setup page through a small test subclass and checks its table, its property rows
 * and the values it stores. The subclass supplies the title, three alarms and one extra row; the
 * fixture installs a parameter store of its own as the global ConfigManager and then sets up the
 * page. The tests select an alarm by id or by a touch on its row, change the switch through the
 * page's edit calls, and compare the stored values with the table's icons. Table row 0 stands for
 * all alarms, so the alarm at list index n is in row n + 1.
 */
#include "TAlarmSetup.h"

#include "TConfigManager.h"
#include "TParamWriteRecorder.h"
#include "TTableWidget.h"

#include <gtest/gtest.h>

namespace {

constexpr EParamID Tank = EParamID(13100);
// Listed only as a further switch of Tank: it has no table row and cannot be found as an alarm,
// but is written along with Tank.
constexpr EParamID TankLevel = EParamID(13101);
constexpr EParamID Pump = EParamID(13110);
constexpr EParamID Flow = EParamID(13120);

// A page of three alarms; the tank alarm carries a second switch and a threshold row.
class TTestAlarmSetup : public TAlarmSetup
{
public:
    using TAlarmSetup::TAlarmSetup;
    int m_ListBuilt = 0;
    EParamID m_LastSpecific = EParamID(-1);

protected:
    QString GetAlarmSetupTitle() override { return QStringLiteral("Test Alarm Setup"); }
    void CreateAlarmList() override
    {
        ++m_ListBuilt;
        // Emptied first so that building the list again does not append each alarm a second time.
        AlarmList().clear();
        AlarmList().append({Tank, QStringLiteral("Tank Low"), {int(TankLevel)}});
        AlarmList().append({Pump, QStringLiteral("Pump Stopped"), {}});
        AlarmList().append({Flow, QStringLiteral("No Flow"), {}});
    }
    void AddSpecificProperties(EParamID id) override
    {
        m_LastSpecific = id;
        // Row 0 is the on/off switch, so the rows of a particular alarm start at index 1.
        TEditProperty &threshold = PropertyRows()[1];
        threshold.Label = QStringLiteral("Threshold");
        threshold.Shown = id == Tank;
        // The count includes the switch: Tank has 2 rows, Pump and Flow have 1.
        SetPropertyRowCount(id == Tank ? 2 : 1);
        CheckIfAddSpecificProperties(id);
    }
};

class TAlarmSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before Setup(), so that the page works on this test's store.
        ConfigManager = &m_Config;
        m_Page.Setup();
    }
    // Runs before the fixture's members are destroyed, so the global never points to a dead store.
    void TearDown() override { ConfigManager = nullptr; }

    bool Stored(EParamID id) { return m_Config.GetParam(id).toBool(); }
    // The operator picks a value in row 0, the switch.
    void Switch(bool on)
    {
        m_Page.OnEditOption(0);
        m_Page.SetEditedValue(on ? 1 : 0);
        m_Page.OnFinishedEditing();
    }

    // Declared before the page and therefore destroyed after it.
    TConfigManager m_Config;
    TTestAlarmSetup m_Page {nullptr};
};

} // namespace

TEST_F(TAlarmSetupTest, TheTableListsTheAllAlarmsRowThenEachAlarm)
{
    EXPECT_EQ(m_Page.windowTitle(), "Test Alarm Setup");
    TTableWidget *table = m_Page.GetTable();
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->GetTableStringValue(0, 0), "All Alarms");
    EXPECT_EQ(table->GetTableStringValue(1, 0), "Tank Low");
    EXPECT_EQ(table->GetTableStringValue(3, 0), "No Flow");
    // Never-set switches are on, as the alarms read them.
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(table->IsItemIconEnabled(row, 0)) << row;
    EXPECT_EQ(m_Page.GetSelectedRow(), -1);
    const TEditProperty *toggle = m_Page.GetProperty(0);
    ASSERT_NE(nullptr, toggle);
    EXPECT_FALSE(toggle->Shown) << "no alarm chosen, no switch";
}

TEST_F(TAlarmSetupTest, FindingAnAlarmSelectsItsRowAndItsRows)
{
    EXPECT_TRUE(m_Page.ContainsElementWithParamId(Pump));
    EXPECT_FALSE(m_Page.ContainsElementWithParamId(TankLevel)) << "a further switch is no alarm of its own";
    // An unknown id is refused and leaves the selection as it was, here at -1 for none.
    EXPECT_FALSE(m_Page.SelectAlarmWithParamId(EParamID(4711)));
    EXPECT_EQ(m_Page.GetSelectedRow(), -1);

    ASSERT_TRUE(m_Page.SelectAlarmWithParamId(Tank));
    EXPECT_EQ(m_Page.GetSelectedRow(), 1);
    EXPECT_EQ(m_Page.m_LastSpecific, Tank);
    ASSERT_EQ(m_Page.GetPropertyCount(), 2);
    const TEditProperty *toggle = m_Page.GetProperty(0);
    const TEditProperty *threshold = m_Page.GetProperty(1);
    ASSERT_NE(nullptr, toggle);
    ASSERT_NE(nullptr, threshold);
    EXPECT_TRUE(threshold->Shown);
    EXPECT_EQ(toggle->Label, "Tank Low");
    EXPECT_EQ(toggle->Value, 1);

    // A touched row is chosen the same way.
    m_Page.OnItemClicked(2, 0);
    // Row 2 is list index 1, the pump, whose single row replaces the tank's two.
    const TAlarmSetup::TParamInfo *touched = m_Page.GetSelectedAlarm();
    ASSERT_NE(nullptr, touched);
    EXPECT_EQ(touched->ParamID, Pump);
    EXPECT_EQ(m_Page.GetPropertyCount(), 1);
}

TEST_F(TAlarmSetupTest, RowZeroSwitchesTheChosenAlarmOrAllOfThem)
{
    ASSERT_TRUE(m_Page.SelectAlarmWithParamId(Tank));
    Switch(false);
    EXPECT_FALSE(Stored(Tank));
    EXPECT_FALSE(Stored(TankLevel)) << "the further switch follows";
    EXPECT_FALSE(m_Page.GetTable()->IsItemIconEnabled(1, 0));
    EXPECT_FALSE(m_Page.GetTable()->IsItemIconEnabled(0, 0)) << "not every alarm is on";
    EXPECT_TRUE(m_Page.GetTable()->IsItemIconEnabled(2, 0));

    m_Page.OnItemClicked(0, 0);
    EXPECT_EQ(m_Page.GetSelectedAlarm(), nullptr);
    const TEditProperty *toggle = m_Page.GetProperty(0);
    ASSERT_NE(nullptr, toggle);
    EXPECT_EQ(toggle->Value, 0) << "the all-alarms switch shows them not all on";
    Switch(true);
    for (EParamID id : {Tank, TankLevel, Pump, Flow})
        EXPECT_TRUE(Stored(id)) << id;
    EXPECT_TRUE(m_Page.GetTable()->IsItemIconEnabled(0, 0));
    Switch(false);
    for (EParamID id : {Tank, Pump, Flow})
        EXPECT_FALSE(Stored(id)) << id;
}

TEST_F(TAlarmSetupTest, AChangeIsAnnouncedToTheAlarms)
{
    TParamWriteRecorder recorder;
    // Listens before the switch is changed, or the write would be missed. Pump has no further
    // switches, so exactly one write is expected.
    recorder.Listen(m_Config, Pump);
    ASSERT_TRUE(m_Page.SelectAlarmWithParamId(Pump));
    Switch(false);
    ASSERT_EQ(recorder.writes.size(), 1);
    EXPECT_FALSE(recorder.writes.first().second.toBool());
}
