/*
 * Checks that task elements are handles onto shared data, and that a manager holds a selected task
 * only once its stack exists. The first test uses elements alone; the second starts the manager,
 * waits for the stack and then selects and deselects.
 */
#include "TISO_Manager.h"

#include "Task.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using TC::Task_data::Elements::Client::Element;
using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Task;

TEST(TaskElementTest, CopiesOfATaskShareItsStatusAndPartfield)
{
    // An empty task can still be asked for its parts; they answer as invalid.
    const Task none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.status().valid());
    EXPECT_FALSE(none.partfield().target().valid());

    const Task task(QStringLiteral("Spraying"), Partfield(QStringLiteral("North")));
    ASSERT_TRUE(task.valid());
    EXPECT_TRUE(task.status().valid());
    EXPECT_EQ(task.status().get(), Task::Planned);

    Task copy = task;
    copy.status().set(Task::Running, true);
    EXPECT_EQ(task.status().get(), Task::Running);
    EXPECT_TRUE(copy.same(task));
    // Sameness means the same underlying task, not equal content: a second "Spraying" is another
    // task.
    EXPECT_FALSE(Task(QStringLiteral("Spraying")).same(task));

    // The second argument is the validity, so this clears the status for the other copy as well.
    copy.status().set(0, false);
    EXPECT_FALSE(task.status().valid());
    EXPECT_EQ(task.status().get(), 0);

    const Partfield field(task.partfield().target());
    EXPECT_TRUE(field.valid());
    EXPECT_EQ(field.GetDesignator(), QStringLiteral("North"));
    // A task without field refers to nothing; a partfield is only made of a partfield.
    EXPECT_FALSE(Task(QStringLiteral("Mowing")).partfield().target().valid());
    EXPECT_FALSE(Partfield(Element(Task::Kind, QStringLiteral("Mowing"))).valid());
}

TEST(TaskSelectionTest, SelectsOnlyWithTheStackAndPausesARunningTask)
{
    TISO_Manager manager;
    const Task task(QStringLiteral("Seeding"));
    // Before the stack exists nothing is selected.
    manager.SelectTask(task);
    EXPECT_FALSE(manager.GetSelectedTask().valid());

    manager.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.GetIsoManager() != nullptr; }));
    task.status().set(Task::Running, true);
    // Selecting writes to the shared task, so the pause is visible through this test's own handle.
    manager.SelectTask(task);
    EXPECT_TRUE(manager.GetSelectedTask().same(task));
    EXPECT_EQ(task.status().get(), Task::Paused);

    // A default-constructed task deselects.
    manager.SelectTask(Task());
    EXPECT_FALSE(manager.GetSelectedTask().valid());

    manager.Stop();
    manager.wait();
}
