#include "MapScreenEnvironment.h"

#include "TTaskTotals.h"
#include "TUnitAbbreviations.h"
#include "Task.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using TDevice = TTaskTotals::SDevice;
using TElement = TTaskTotals::SElement;

// Two sprayers logged out of order: their booms by id, their values by name.
QList<TDevice> Totals()
{
    // DDI 1 is a volume per area in mm³/m², shown in l/ha; DDI 200 has no unit of the console.
    return {
        {QStringLiteral("Sprayer B"),
         {{7, QStringLiteral("Boom 7"), {{200, QStringLiteral("Working hours"), 12345678}}},
          {2, QStringLiteral("Boom 2"),
           {{1, QStringLiteral("Rate"), 15000}, {200, QStringLiteral("Area"), 3}, {200, QStringLiteral("Zeta"), 1}}}}},
        {QStringLiteral("Sprayer A"), {{1, QStringLiteral("Main"), {{200, QStringLiteral("Count"), -5}}}}},
    };
}

QStandardItemModel *Model(const TTaskTotals &view)
{
    return qobject_cast<QStandardItemModel *>(view.model());
}

QString Text(const QStandardItemModel *model, const QModelIndex &parent, int row, int column)
{
    return model->index(row, column, parent).data().toString();
}

} // namespace

TEST(TTaskTotalsTest, TheTreeListsDevicesElementsAndRecordsInTheirOrders)
{
    TMapScreenEnvironment env;
    TTaskTotals view(nullptr);
    view.SetTotals(Totals());
    const QStandardItemModel *model = Model(view);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->columnCount(), 3);
    // The language's order of the texts, not the order they were logged in.
    EXPECT_EQ(Text(model, QModelIndex(), 0, 0), QStringLiteral("Sprayer A"));
    EXPECT_EQ(Text(model, QModelIndex(), 1, 0), QStringLiteral("Sprayer B"));

    const QModelIndex sprayerB = model->index(1, 0);
    ASSERT_EQ(model->rowCount(sprayerB), 2);
    EXPECT_EQ(Text(model, sprayerB, 0, 0), QStringLiteral("Boom 2"));
    EXPECT_EQ(Text(model, sprayerB, 1, 0), QStringLiteral("Boom 7"));
    EXPECT_TRUE(view.isFirstColumnSpanned(1, QModelIndex()));
    EXPECT_TRUE(view.isFirstColumnSpanned(0, sprayerB));
    EXPECT_TRUE(view.isExpanded(sprayerB));

    const QModelIndex boom2 = model->index(0, 0, sprayerB);
    ASSERT_EQ(model->rowCount(boom2), 3);
    EXPECT_EQ(Text(model, boom2, 0, 0), QStringLiteral("Area"));
    EXPECT_EQ(Text(model, boom2, 1, 0), QStringLiteral("Rate"));
    EXPECT_EQ(Text(model, boom2, 2, 0), QStringLiteral("Zeta"));
    // 15000 mm³/m² are 150 l/ha.
    EXPECT_EQ(Text(model, boom2, 1, 1), QStringLiteral("150"));
    EXPECT_EQ(Text(model, boom2, 1, 2), TUnitAbbreviations::UnitAbbreviations[30]);
    EXPECT_EQ(model->index(1, 1, boom2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(view.isFirstColumnSpanned(1, boom2));

    // Six significant digits at most.
    const QModelIndex boom7 = model->index(1, 0, sprayerB);
    EXPECT_EQ(Text(model, boom7, 0, 1), QStringLiteral("1.23457e+07"));
    EXPECT_EQ(Text(model, model->index(0, 0, model->index(0, 0)), 0, 1), QStringLiteral("-5"));

    const QFontMetrics metrics(view.font());
    EXPECT_EQ(view.header()->sectionSize(1), metrics.horizontalAdvance(QStringLiteral("1.23457e+07")) + 10);
    const int widestUnit = qMax(metrics.horizontalAdvance(TUnitAbbreviations::UnitAbbreviations[30]),
                                metrics.horizontalAdvance(TUnitAbbreviations::UnitAbbreviations[0]));
    EXPECT_EQ(view.header()->sectionSize(2), widestUnit + 10);
    EXPECT_EQ(view.header()->sectionResizeMode(0), QHeaderView::Stretch);
}

TEST(TTaskTotalsTest, ATaskWithoutTimeLogsKeepsThePreviousTotals)
{
    TMapScreenEnvironment env;
    TTaskTotals view(nullptr);
    view.SetTotals(Totals());
    const TC::Task_data::Elements::Client::Task task(QStringLiteral("Spraying"));
    ASSERT_EQ(task.num_times(), 0);
    view.SetTask(task);
    ASSERT_TRUE(Model(view));
    EXPECT_EQ(Model(view)->rowCount(), 2);
}

TEST(TTaskTotalsTest, ThePopupShowsTheViewAndItsTickHidesIt)
{
    TMapScreenEnvironment env;
    TTaskTotalsPopup popup(nullptr);
    popup.SetTask(TC::Task_data::Elements::Client::Task(QStringLiteral("Spraying")));
    ASSERT_TRUE(popup.GetView());
    EXPECT_EQ(popup.GetTitle(), QStringLiteral("Task Totals"));
    EXPECT_EQ(popup.size(), QSize(350, 350));
    popup.ShowWindow(false);
    ASSERT_TRUE(popup.isVisible());
    popup.GetButton(0)->click();
    EXPECT_FALSE(popup.isVisible());
}

// The task's last time element, read through the device totals: one row per device, one
// child per element, the element's values under it.
TEST(TTaskTotalsTest, ATasksLoggedValuesShowPerDeviceAndElement)
{
    TMapScreenEnvironment env;
    const char logged[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <DVC A="DVC1" B="Sprayer" D="0000000000000100">
    <DET A="DET1" B="0" C="1" D="Sprayer" E="0" F="0"/>
    <DET A="DET2" B="1" C="4" D="Boom" E="1" F="0"/>
  </DVC>
  <TSK A="TSK1" B="Spraying" G="4">
    <TIM A="2026-05-01T09:00:00" D="4">
      <DLV A="0002" B="10" C="DET2"/>
      <DLV A="0074" B="30" C="DET1"/>
      <DLV A="0075" B="40" C="DET1"/>
    </TIM>
  </TSK>
</ISO11783_TaskData>
)";
    using namespace TC::Task_data::Elements::Client;
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(QByteArray(logged), QString()));
    TTaskTotals view(nullptr);
    view.SetTask(manager.get_client_root().get_tasks(0));
    QStandardItemModel *model = Model(view);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex device = model->index(0, 0);
    EXPECT_EQ(device.data().toString(), QStringLiteral("Sprayer"));
    ASSERT_EQ(model->rowCount(device), 2);
    // Elements by id: the device element (DET1) first, then the boom.
    EXPECT_EQ(model->rowCount(model->index(0, 0, device)), 2);
    EXPECT_EQ(model->rowCount(model->index(1, 0, device)), 1);
    Element_man::destroy(manager);
}
