#include "Element.h"
#include "Task.h"
#include "Task_chooser.h"

#include "TestSupport.h"

#include <QListWidget>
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
    auto *list = chooser.findChild<QListWidget *>(QStringLiteral("tasks"));
    auto *ok = chooser.findChild<QPushButton *>(QStringLiteral("ok"));
    auto *cancel = chooser.findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_TRUE(list && ok && cancel);
    EXPECT_EQ(list->currentRow(), 1) << "the task marked before";

    // Cancel after a touch: the marked task stays.
    Touch(list->viewport(), list->visualItemRect(list->item(0)).center());
    QSignalSpy cancelled(&chooser, &Task_chooser::Cancel);
    Touch(cancel, cancel->rect().center());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(chooser.get_chosen_task(), data.get_tasks(1));

    chooser.ShowWindow(false);
    chooser.set_taskdata(data, data.get_tasks(1));
    Touch(list->viewport(), list->visualItemRect(list->item(0)).center());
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

} // namespace task_chooser_test
