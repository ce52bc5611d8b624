#include "MapScreenEnvironment.h"

#include "ScreenGlobals.h"

#include "TTaskTotals.h"
#include "TUnitAbbreviations.h"
#include "Task.h"
#include "Treatment_helper.h"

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

// A sprayer (its device element and a boom) and a task whose one time element logs the
// values given.
QByteArray SprayerTask(const QString &values)
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <DVC A="DVC1" B="Sprayer" D="0000000000000100">
    <DET A="DET1" B="0" C="1" D="Sprayer" E="0" F="0"/>
    <DET A="DET2" B="1" C="4" D="Boom" E="1" F="0"/>
  </DVC>
  <TSK A="TSK1" B="Spraying" G="4"><TIM A="2026-05-01T09:00:00" D="4">%1</TIM></TSK>
</ISO11783_TaskData>
)")
        .arg(values)
        .toUtf8();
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

// The rows the view lists for a walk through the console are its value rows in view, each
// with its name and its value with the unit, inside the view.
TEST(TTaskTotalsTest, TheShownRowsAreTheValueRowsWithTheirUnits)
{
    TMapScreenEnvironment env;
    TTaskTotals view(nullptr);
    view.resize(350, 300);
    view.SetTotals(Totals());
    view.show();
    QStringList rows;
    for (const QString &row : view.ShownRows()) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 7) << row.toStdString();
        const QStringList area = fields[2].split(QLatin1Char(','));
        ASSERT_EQ(area.size(), 4);
        EXPECT_TRUE(view.rect().contains(QRect(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt())))
            << row.toStdString();
        rows << fields[0] + QLatin1Char('=') + fields[1];
    }
    // Sprayer A first; DDI 200 has no unit of the console.
    EXPECT_EQ(rows, QStringList({QStringLiteral("Count=-5"), QStringLiteral("Area=3"),
                                 QStringLiteral("Rate=150 ") + TUnitAbbreviations::UnitAbbreviations[30],
                                 QStringLiteral("Zeta=1"), QStringLiteral("Working hours=1.23457e+07")}));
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
    const QByteArray logged = SprayerTask(QStringLiteral(
        R"(<DLV A="0002" B="10" C="DET2"/><DLV A="0074" B="30" C="DET1"/><DLV A="0075" B="40" C="DET1"/>)"));
    using namespace TC::Task_data::Elements::Client;
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(logged, QString()));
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

// Where the implement reports no area total, or one of 0, the window shows the area the
// console counted worked, in hectares, on the device's first element; an implement's own
// total stands as it is, and without a figure of the console nothing is added.
TEST(TTaskTotalsTest, TheConsolesWorkedAreaStandsInForAMissingAreaTotal)
{
    TMapScreenEnvironment env;
    const struct
    {
        const char *areaValue; // the implement's logged total area, none when empty
        double console;        // square metres, negative when the console has none
        const char *shown;     // the area row as name and square metres, none when empty
    } cases[] = {
        {"", 20400.4, "Area Worked=20400"},
        {"0", 20400.0, "Area Worked=20400"},
        {"30000", 20400.0, "Total Area=30000"},
        {"", -1.0, ""},
    };
    using namespace TC::Task_data::Elements::Client;
    for (const auto &test : cases) {
        SCOPED_TRACE(test.areaValue);
        SCOPED_TRACE(test.console);
        const QString area = *test.areaValue
                                 ? QStringLiteral(R"(<DLV A="0074" B="%1" C="DET1"/>)").arg(QLatin1String(test.areaValue))
                                 : QString();
        const QByteArray logged = SprayerTask(area + QStringLiteral(R"(<DLV A="0075" B="40" C="DET1"/><DLV A="0002" B="10" C="DET2"/>)"));
        Element_man manager = Element_man::create();
        ASSERT_TRUE(manager.load_from_xml_data(logged, QString()));
        TTaskTotals view(nullptr);
        view.SetTask(manager.get_client_root().get_tasks(0), test.console);
        QStandardItemModel *model = Model(view);
        ASSERT_TRUE(model);
        const QModelIndex device = model->index(0, 0);
        const QModelIndex first = model->index(0, 0, device);
        EXPECT_EQ(model->rowCount(model->index(1, 0, device)), 1) << "the boom keeps its own values only";
        // The area rows, their values taken back to square metres.
        const TC::Task_data::Elements::Enhanced::DDI_unit unit(0x74);
        QStringList areas;
        for (int row = 0; row < model->rowCount(first); ++row) {
            const QString name = Text(model, first, row, 0);
            if (name == QLatin1String("Area Worked") || name == QLatin1String("Total Area")) {
                const double shownValue = Text(model, first, row, 1).toDouble();
                const double squareMetres = shownValue / unit.convert_val_from_iso(1);
                areas << name + QLatin1Char('=') + QString::number(qRound64(squareMetres));
            }
        }
        const QStringList expected = *test.shown ? QStringList {QLatin1String(test.shown)} : QStringList {};
        EXPECT_EQ(areas, expected);
        Element_man::destroy(manager);
    }
}

// Every total shows its unit and its whole name: a time as hours, minutes and seconds, a
// value whose DDI the console has no unit for as the implement presents it (its offset,
// scale, decimals and unit), and the popup wide enough for the longest name.
TEST(TTaskTotalsTest, EveryTotalShowsItsUnitAndItsWholeName)
{
    TMapScreenEnvironment env;
    const QByteArray logged = QByteArrayLiteral(R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <DVC A="DVC1" B="Sprayer" D="0000000000000100">
    <DET A="DET1" B="1" C="1" D="Sprayer" E="0" F="0"><DOR A="10"/><DOR A="11"/><DOR A="12"/></DET>
    <DPD A="10" B="0145" C="1" D="16" E="Lifetime Total Volume of the Main Tank" F="20"/>
    <DPD A="11" B="0077" C="1" D="16" E="Time"/>
    <DPD A="12" B="0146" C="1" D="16" E="Counted"/>
    <DVP A="20" B="4" C="0.5" D="1" E="l"/>
  </DVC>
  <TSK A="TSK1" B="Spraying" G="4"><TIM A="2026-05-01T09:00:00" D="4">
    <DLV A="0145" B="246908" C="DET1"/><DLV A="0077" B="3725" C="DET1"/><DLV A="0146" B="7" C="DET1"/>
  </TIM></TSK>
</ISO11783_TaskData>
)");
    using namespace TC::Task_data::Elements::Client;
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(logged, QString()));
    TTaskTotalsPopup popup(nullptr);
    popup.SetTask(manager.get_client_root().get_tasks(0));
    popup.ShowWindow(false);
    QStringList rows;
    for (const QString &row : popup.GetView()->ShownRows()) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 7);
        rows << fields[0] + QLatin1Char('=') + fields[1];
        // The name's room holds the whole name.
        const QStringList room = fields[4].split(QLatin1Char(','));
        ASSERT_EQ(room.size(), 5);
        EXPECT_GE(room[2].toInt(), QFontMetrics(popup.GetView()->font()).horizontalAdvance(fields[0]))
            << fields[0].toStdString() << " is cut";
    }
    // (246908 + 4) x 0.5 litres to one decimal; 3725 s; a DDI presented by nothing.
    EXPECT_EQ(rows, QStringList({QStringLiteral("Counted=7"),
                                 QStringLiteral("Lifetime Total Volume of the Main Tank=123456.0 l"),
                                 QStringLiteral("Time=1:02:05 ") + TUnitAbbreviations::UnitAbbreviations[131]}));
    EXPECT_GT(popup.width(), 350) << "the popup grows for the long name";
    EXPECT_LE(popup.width(), SCREEN_WIDTH);
    Element_man::destroy(manager);
}
