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
