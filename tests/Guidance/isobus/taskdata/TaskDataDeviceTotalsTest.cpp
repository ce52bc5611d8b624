/*
 * Checks how TTaskDataHelper groups the logged values of a task's last time by device and element,
 * and which title each value gets. The fixture loads one XML document into an element manager of
 * its own for each test and hands over its only task; the tests then pass that task to
 * GetDeviceTotals or GetDeviceTotalsForDevice. The result maps a device key to a second map from
 * element key to totals, where one element key may hold several. The expected numbers all follow
 * from the logged document, so a changed DLV, DET or DPD line there shifts counts in several
 * tests.
 */
#include "TTaskDataHelper.h"

#include "Task.h"

#include <gtest/gtest.h>

using namespace TC::Task_data::Elements::Client;

namespace {

// Two devices of one name, one without a designator, one whose process data has no
// element of object id 0 to fall back on, one without values in the last time; values
// in an earlier time, and one whose element is gone.
const char Logged[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <DVC A="DVC1" B="Sprayer" D="0000000000000100">
    <DET A="DET1" B="0" C="1" D="Sprayer" E="0" F="0"/>
    <DET A="DET2" B="1" C="4" D="" E="1" F="0"><DOR A="10"/></DET>
    <DPD A="10" B="0002" C="1" D="8" E="Boom rate"/>
    <DPD A="11" B="0043" C="1" D="8" E="Width"/>
    <DPD A="12" B="0074" C="1" D="8" E=""/>
  </DVC>
  <DVC A="DVC2" B="Sprayer" D="0000000000000200">
    <DET A="DET5" B="0" C="1" D="Second sprayer" E="0" F="0"/>
  </DVC>
  <DVC A="DVC3" B="" D="0000000000000300">
    <DET A="DET6" B="3" C="1" D="First" E="0" F="0"/>
    <DET A="DET7" B="4" C="2" D="Second" E="1" F="3"/>
    <DPD A="20" B="0001" C="1" D="8" E="Tank"/>
  </DVC>
  <DVC A="DVC4" B="Idle" D="0000000000000400">
    <DET A="DET8" B="0" C="1" D="Idle" E="0" F="0"/>
  </DVC>
  <TSK A="TSK1" B="Spraying" G="4">
    <TIM A="2026-05-01T08:00:00" D="4">
      <DLV A="0074" B="999" C="DET1"/>
      <DLV A="0001" B="5" C="DET8"/>
    </TIM>
    <TIM A="2026-05-01T09:00:00" D="4">
      <DLV A="0002" B="10" C="DET2"/>
      <DLV A="0002" B="20" C="DET2"/>
      <DLV A="0043" B="12000" C="DET1"/>
      <DLV A="0001" B="30" C="DET1"/>
      <DLV A="EA60" B="7" C="DET1"/>
      <DLV A="0002" B="40" C="DET5"/>
      <DLV A="0002" B="50" C="DET99"/>
      <DLV A="0001" B="60" C="DET7"/>
    </TIM>
  </TSK>
</ISO11783_TaskData>
)";

class TaskDataDeviceTotalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here makes googletest skip the test body, so no test runs on a task
        // that was not loaded. TearDown still runs and destroys the manager.
        ASSERT_TRUE(m_Manager.load_from_xml_data(QByteArray(Logged), QString()));
        m_Task = m_Manager.get_client_root().get_tasks(0);
        ASSERT_TRUE(m_Task.valid());
    }
    void TearDown() override { Element_man::destroy(m_Manager); }

    using Totals = QList<TTaskDataHelper::SDeviceTotal>;
    // Looks values up with half-filled keys: the device by its name with Id 0, the element by its
    // Id with an empty name. This works because the unused half takes no part in the comparison;
    // the sprayer's key holds Id 1 and is still found through 0. A device or element that is not
    // there gives an empty list.
    static Totals Of(const TTaskDataHelper::TDeviceTotalsMap &totals, const QString &device, qint32 element)
    {
        return totals.value({0, device}).values({element, QString()});
    }

    Element_man m_Manager = Element_man::create();
    Task m_Task;
};

TEST_F(TaskDataDeviceTotalsTest, TheLastTimesValuesArePerDeviceAndElementLatestFirst)
{
    const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(m_Task, {});
    // Devices in name order; the two sprayers are one, under the first one's Id. Earlier
    // times count for nothing: the idle device has no values.
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals.firstKey().Name, QStringLiteral("DVC3"));
    EXPECT_EQ(totals.firstKey().Id, 3);
    EXPECT_EQ(totals.lastKey().Name, QStringLiteral("Sprayer"));
    EXPECT_EQ(totals.lastKey().Id, 1);

    const auto sprayer = totals.value({0, QStringLiteral("Sprayer")});
    QList<qint32> elements;
    for (const TTaskDataHelper::SDeviceElementKey &key : sprayer.keys())
        elements.append(key.Id);
    // One key per value: DET1 logged three, DET2 two, and DET5 of the second sprayer one. The
    // value for DET99 is dropped, as no device has that element.
    EXPECT_EQ(elements, QList<qint32>({1, 1, 1, 2, 2, 5}));
    const Totals section = Of(totals, QStringLiteral("Sprayer"), 2);
    ASSERT_EQ(section.size(), 2);
    // DET2 logged 10 and then 20 for the same DDI; both are kept, the later one first.
    EXPECT_EQ(section[0].Value, 20);
    EXPECT_EQ(section[1].Value, 10);
    EXPECT_EQ(section[0].Title, QStringLiteral("Boom rate"));
    // DET2 has an empty designator, so its identifier stands in as the name, as it does for DVC3
    // among the devices.
    EXPECT_EQ(sprayer.find({2, QString()}).key().Name, QStringLiteral("DET2"));
    EXPECT_EQ(Of(totals, QStringLiteral("Sprayer"), 5).size(), 1);
    EXPECT_EQ(Of(totals, QStringLiteral("Sprayer"), 99).size(), 0);
}

TEST_F(TaskDataDeviceTotalsTest, TitlesComeFromTheProcessDataThenTheDdiListThenTheNumber)
{
    const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(m_Task, {});
    // Keyed by DDI, so the order of DET1's three values does not matter here.
    QHash<quint16, QString> titles;
    for (const TTaskDataHelper::SDeviceTotal &total : Of(totals, QStringLiteral("Sprayer"), 1))
        titles.insert(total.Ddi, total.Title);
    // Process data no element references belongs to the element of object id 0.
    EXPECT_EQ(titles.value(67), QStringLiteral("Width"));
    // The sprayer has no process data for DDI 1, so the title comes from the DDI list.
    EXPECT_EQ(titles.value(1), QStringLiteral("Setpoint Volume Per Area Application Rate"));
    // 0xEA60 is 60000, which neither the process data nor the list names, so the number itself
    // becomes the title.
    EXPECT_EQ(titles.value(60000), QStringLiteral("60000"));
    EXPECT_EQ(titles.size(), 3);
    // Without an element of object id 0 the first element owns it, not the one logged.
    const Totals second = Of(totals, QStringLiteral("DVC3"), 7);
    ASSERT_EQ(second.size(), 1);
    // DVC3's process data for DDI 1 is titled Tank, but it falls to DET6, the first element. The
    // value was logged on DET7, which therefore gets the list's title instead.
    EXPECT_EQ(second[0].Title, QStringLiteral("Setpoint Volume Per Area Application Rate"));
}

TEST_F(TaskDataDeviceTotalsTest, TheNameListChoosesTheDevices)
{
    const struct {
        std::vector<quint64> names;
        int devices;
        int sprayerValues;
    } cases[] = {{{}, 2, 6}, {{0x100}, 1, 5}, {{0x200, 0x300}, 2, 1}, {{0x999}, 0, 0}};
    for (const auto &test : cases) {
        const TTaskDataHelper::TDeviceTotalsMap totals = TTaskDataHelper::GetDeviceTotals(m_Task, test.names);
        EXPECT_EQ(totals.size(), test.devices) << test.names.size();
        EXPECT_EQ(totals.value({0, QStringLiteral("Sprayer")}).size(), test.sprayerValues) << test.names.size();
    }

    const QList<TTaskDataHelper::SDeviceTotal> one = TTaskDataHelper::GetDeviceTotalsForDevice(m_Task, 0x100);
    ASSERT_EQ(one.size(), 5);
    // Elements in identifier order, each latest first.
    EXPECT_EQ(one[0].Ddi, 0xEA60);
    EXPECT_EQ(one[3].Value, 20);
    EXPECT_EQ(one[4].Value, 10);
    // Device 0x400 has a value in the 08:00 time only, and the last time is the one at 09:00.
    EXPECT_TRUE(TTaskDataHelper::GetDeviceTotalsForDevice(m_Task, 0x400).isEmpty());
}

TEST_F(TaskDataDeviceTotalsTest, ATaskWithoutTimesHasNoTotals)
{
    // Two kinds of nothing: a real task that holds no time, and below it a default-made Task that
    // belongs to no task data.
    Task empty = m_Manager.get_client_root().create_tasks(true);
    EXPECT_TRUE(TTaskDataHelper::GetDeviceTotals(empty, {}).isEmpty());
    EXPECT_TRUE(TTaskDataHelper::GetDeviceTotals(Task(), {}).isEmpty());
}

} // namespace
