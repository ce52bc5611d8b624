/*
 * Checks that starting and stopping a task has an effect only on a running stack and only when it
 * changes the state.
 */
#include "Iso_manager.h"
#include "SignalRecord.h"
#include "TISO_Manager.h"

#include "TestSupport.h"


#include <gtest/gtest.h>

// One task runs at a time, and only on the stack's task controller.
TEST(TaskStartStopTest, StartsAndStopsOnceWithTheStack)
{
    TISO_Manager manager;
    TestSupport::SignalRecord status(&manager, &TISO_Manager::TaskStatusChanged);
    manager.StartTask();
    EXPECT_EQ(manager.GetTaskStatus(), 0);
    EXPECT_EQ(status.count(), 0);

    manager.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.GetIsoManager() != nullptr; }));
    manager.StopTask();
    EXPECT_EQ(status.count(), 0) << "no task runs yet";
    manager.StartTask();
    EXPECT_NE(manager.GetTaskStatus(), 0);
    EXPECT_EQ(manager.GetIsoManager()->tcsrv().task_time_type(), 4) << "an effective start";
    // The repeated start and the repeated stop emit nothing, so the four calls from the first
    // effective start on give two signals: true, then false.
    manager.StartTask();
    manager.StopTask();
    manager.StopTask();
    EXPECT_EQ(manager.GetTaskStatus(), 0);
    ASSERT_EQ(status.count(), 2);
    EXPECT_TRUE(status.at(0).at(0).toBool());
    EXPECT_FALSE(status.at(1).at(0).toBool());

    manager.Stop();
    manager.wait();
}
