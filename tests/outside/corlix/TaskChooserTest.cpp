#include "Element.h"
#include "Task.h"
#include "Task_chooser.h"

#include "TestSupport.h"

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace task_chooser_test {

using namespace TC::Task_data::Elements::Client;
using TC::Task_data::UI::Task_chooser;

namespace {

const char TwoTasks[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office" DataTransferOrigin="1">
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="Home Farm" I="CTR1"/>
  <PFD A="PFD1" C="North" E="CTR1" F="FRM1"/>
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" E="PFD1" G="1"/>
  <TSK A="TSK2" B="Top dressing" G="1"/>
</ISO11783_TaskData>
)";

// A farm office's set of tasks: task n on field n, the customers and farms shared by
// many tasks; the last task names a field the set does not hold.
QByteArray ManyTasks(int tasks)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
                     "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    const auto number = [](int value) { return QByteArray::number(value); };
    for (int customer = 1; customer <= 10; ++customer)
        xml += "<CTR A=\"CTR" + number(customer) + "\" B=\"Customer " + number(customer) + "\"/>\n";
    for (int farm = 1; farm <= 50; ++farm)
        xml += "<FRM A=\"FRM" + number(farm) + "\" B=\"Farm " + number(farm) + "\"/>\n";
    for (int task = 1; task <= tasks; ++task) {
        xml += "<PFD A=\"PFD" + number(task) + "\" C=\"Field " + number(task) + "\"><PLN A=\"1\"><LSG A=\"1\">"
               "<PNT A=\"2\" C=\"52.1\" D=\"5.1\"/><PNT A=\"2\" C=\"52.2\" D=\"5.2\"/></LSG></PLN></PFD>\n";
        const int field = task == tasks ? 999999 : task;
        xml += "<TSK A=\"TSK" + number(task) + "\" B=\"Task " + number(task) + "\" C=\"CTR" + number(task % 10 + 1)
               + "\" D=\"FRM" + number(task % 50 + 1) + "\" E=\"PFD" + number(field) + "\" G=\"1\"/>\n";
    }
    return xml + "</ISO11783_TaskData>\n";
}

void Touch(QWidget *widget, const QPoint &at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace

// The chooser lists the task data's tasks with their customer, farm and field; a touch
// on a row and OK take that task, Cancel keeps the one marked before.
TEST(TaskChooser, ATaskIsChosenByATouchOnItsRowAndOk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, TwoTasks));
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml(file.toUtf8()));
    const Task_data data = manager.get_client_root();
    ASSERT_EQ(data.num_tasks(), 2);

    Task_chooser chooser(nullptr);
    chooser.resize(640, 480);
    chooser.set_taskdata(data, data.get_tasks(1));
    chooser.ShowWindow(false);
    EXPECT_EQ(chooser.rows(), QStringList({QStringLiteral("Spraying - Miller, Home Farm, North"),
                                           QStringLiteral("Top dressing")}));
    auto *list = chooser.findChild<QListView *>(QStringLiteral("tasks"));
    auto *ok = chooser.findChild<QPushButton *>(QStringLiteral("ok"));
    auto *cancel = chooser.findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_TRUE(list && ok && cancel);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the task marked before";

    // Cancel after a touch: the marked task stays.
    Touch(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QSignalSpy cancelled(&chooser, &Task_chooser::Cancel);
    Touch(cancel, cancel->rect().center());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(chooser.get_chosen_task(), data.get_tasks(1));

    chooser.ShowWindow(false);
    chooser.set_taskdata(data, data.get_tasks(1));
    Touch(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QSignalSpy taken(&chooser, &Task_chooser::Ok);
    Touch(ok, ok->rect().center());
    EXPECT_EQ(taken.count(), 1);
    EXPECT_EQ(chooser.get_chosen_task().designator().get(), QStringLiteral("Spraying"));
    EXPECT_FALSE(chooser.isVisible());
    Element_man::destroy(manager);
}

// Task data without tasks: the chooser says so and OK takes nothing.
TEST(TaskChooser, WithoutTasksItSaysSoAndOkTakesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office"/>
)"));
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml(file.toUtf8()));
    Task_chooser chooser(nullptr);
    chooser.set_taskdata(manager.get_client_root(), Element());
    chooser.ShowWindow(false);
    EXPECT_TRUE(chooser.rows().isEmpty());
    auto *ok = chooser.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->isEnabled());
    QSignalSpy taken(&chooser, &Task_chooser::Ok);
    chooser.OnOk();
    EXPECT_EQ(taken.count(), 0);
    Element_man::destroy(manager);
}

// A set of twenty thousand tasks: the chooser opens on the marked task with the rows in
// view named in full, and a touch far down the list and OK take the task of that row.
TEST(TaskChooser, ALargeSetOpensAtOnceAndTakesTheTaskOfTheRowTouched)
{
    const int tasks = 20000;
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(ManyTasks(tasks), QString()));
    const Task_data data = manager.get_client_root();
    ASSERT_EQ(data.num_tasks(), tasks);
    const Task marked(data.get_child(QStringLiteral("TSK"), 14999));

    Task_chooser chooser(nullptr);
    chooser.resize(640, 480);
    chooser.set_taskdata(data, marked);
    chooser.ShowWindow(false);
    auto *list = chooser.findChild<QListView *>(QStringLiteral("tasks"));
    auto *ok = chooser.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_TRUE(list && ok);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    EXPECT_EQ(list->model()->rowCount(), tasks);
    EXPECT_EQ(list->currentIndex().row(), 14999);
    EXPECT_TRUE(ok->isEnabled()) << "the marked task is chosen";

    list->scrollToTop();
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    EXPECT_EQ(top.row(), 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("Task 1 - Customer 2, Farm 2, Field 1"));
    // A field the set does not hold is left out of its row.
    EXPECT_EQ(list->model()->index(tasks - 1, 0).data().toString(),
              QStringLiteral("Task 20000 - Customer 1, Farm 1"));

    const QModelIndex far = list->model()->index(12344, 0);
    list->scrollTo(far);
    Touch(list->viewport(), list->visualRect(far).center());
    EXPECT_EQ(far.data().toString(), QStringLiteral("Task 12345 - Customer 6, Farm 46, Field 12345"));
    QSignalSpy taken(&chooser, &Task_chooser::Ok);
    Touch(ok, ok->rect().center());
    EXPECT_EQ(taken.count(), 1);
    const Task chosen = chooser.get_chosen_task();
    EXPECT_EQ(chosen.designator().get(), QStringLiteral("Task 12345"));
    EXPECT_EQ(chosen.get_partfield().designator().get(), QStringLiteral("Field 12345"));
    EXPECT_EQ(chosen, Task(data.get_child(QStringLiteral("TSK"), 12344))) << "the set's own task, not a copy";
    Element_man::destroy(manager);
}

// A chooser scrolled far down opens on another set, or the same with no task marked, at
// its first row; one with a task marked shows that task.
TEST(TaskChooser, ANewSetOpensAtItsTopAndAMarkedTaskInView)
{
    Element_man manager = Element_man::create();
    ASSERT_TRUE(manager.load_from_xml_data(ManyTasks(2000), QString()));
    const Task_data data = manager.get_client_root();
    Element_man other = Element_man::create();
    ASSERT_TRUE(other.load_from_xml_data(ManyTasks(500), QString()));

    Task_chooser chooser(nullptr);
    chooser.resize(640, 480);
    chooser.set_taskdata(data, Element());
    chooser.ShowWindow(false);
    auto *list = chooser.findChild<QListView *>(QStringLiteral("tasks"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const struct
    {
        const char *what;
        Task_data data;
        int marked; // the row of the task marked, -1 for none
        int top;    // the row the view shows first, -1 for one that shows the marked row
    } cases[] = {
        {"another set", other.get_client_root(), -1, 0},
        {"the same set, nothing marked", data, -1, 0},
        {"the same set, a task far down marked", data, 1500, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list->scrollToBottom();
        ASSERT_GT(list->indexAt(QPoint(1, 1)).row(), 0);
        chooser.HideWindow();
        chooser.set_taskdata(c.data, c.marked < 0 ? Element() : c.data.get_child(QStringLiteral("TSK"), c.marked));
        chooser.ShowWindow(false);
        QCoreApplication::processEvents();
        if (c.top >= 0) {
            EXPECT_EQ(list->indexAt(QPoint(1, 1)).row(), c.top);
        } else {
            const QModelIndex marked = list->model()->index(c.marked, 0);
            EXPECT_EQ(list->currentIndex(), marked);
            EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(marked)));
        }
    }
    Element_man::destroy(other);
    Element_man::destroy(manager);
}

} // namespace task_chooser_test
