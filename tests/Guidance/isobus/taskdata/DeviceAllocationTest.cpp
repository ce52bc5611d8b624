/*
 * Checks how a device is recorded in a task: once per NAME, with a time stamp that carries a
 * position only if there is a GPS fix. The fixture provides the configuration and user log through
 * global pointers, and tests feed a fix in through the GPS proxy before the allocation is added.
 */
#include "TTaskDataHelper.h"

#include "TConfigManager.h"
#include "TUserLogAccessor.h"

#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "Task.h"

#include <gtest/gtest.h>

using TC::Task_data::Elements::Client::Allocation_stamp;
using TC::Task_data::Elements::Client::Device_allocation;
using TC::Task_data::Elements::Client::Position;
using TC::Task_data::Elements::Client::Task;

// The GPS information reads its settings from the configuration and logs its fixes.
class DeviceAllocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
    }
    void TearDown() override
    {
        // The fix outlives the temporary proxy it was set through, so it is reset here to keep it
        // out of the next test. This comes first, while the configuration and log are still
        // reachable.
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
};

// The search compares whole NAMEs: the mask plays no part in it.
TEST_F(DeviceAllocationTest, ANameIsAllocatedOnceWithItsFirstStamp)
{
    const Task task(QStringLiteral("Spraying"));
    // The task is const and gains an allocation all the same, so it acts as a handle to shared
    // data.
    TTaskDataHelper::AddDeviceAllocation(task, 0x1122334455667788ULL, ~0ULL);
    const QList<Device_allocation> first = task.device_allocations();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].master_name().get(), 0x1122334455667788ULL);
    EXPECT_EQ(first[0].master_mask().get(), ~0ULL);
    EXPECT_TRUE(first[0].master_mask().is_flag_set_included());
    ASSERT_EQ(first[0].num_allocation_stamp(), 1);
    const Allocation_stamp stamp = first[0].get_allocation_stamp(0);
    EXPECT_EQ(stamp.type().get(), 4);
    EXPECT_TRUE(stamp.start().get().isValid());
    EXPECT_EQ(stamp.num_position(), 0) << "no GPS fix";

    // A second call with mask 0 changes nothing: the first mask, the single stamp and its content
    // stay.
    TTaskDataHelper::AddDeviceAllocation(task, 0x1122334455667788ULL, 0);
    ASSERT_EQ(task.device_allocations().size(), 1);
    EXPECT_EQ(task.device_allocations()[0].master_mask().get(), ~0ULL);
    EXPECT_EQ(task.device_allocations()[0].num_allocation_stamp(), 1);
    EXPECT_EQ(task.device_allocations()[0].get_allocation_stamp(0), stamp);

    // Another NAME that agrees under the first one's mask is another device.
    TTaskDataHelper::AddDeviceAllocation(task, 0x1122334455667789ULL, 0xFF00ULL);
    // Under the mask 0xFF00 given here both NAMEs yield 0x7700, yet a second entry is added.
    EXPECT_EQ(task.device_allocations().size(), 2);
}

TEST_F(DeviceAllocationTest, AStampWithAFixCarriesThePosition)
{
    TGPSDataEx record;
    record.FixQuality = 4;
    // Latitude becomes north and longitude east with their signs kept, and the fix quality becomes
    // the status.
    record.Latitude = -43.5;
    record.Longitude = 172.25;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    const Task task(QStringLiteral("Seeding"));
    TTaskDataHelper::AddDeviceAllocation(task, 7, 0);
    ASSERT_EQ(task.device_allocations().size(), 1);
    const Position position = task.device_allocations()[0].get_allocation_stamp(0).get_position(0);
    ASSERT_TRUE(position.valid());
    EXPECT_DOUBLE_EQ(position.north().get(), -43.5);
    EXPECT_DOUBLE_EQ(position.east().get(), 172.25);
    EXPECT_EQ(position.status().get(), 4);
}

TEST_F(DeviceAllocationTest, AnInvalidTaskTakesNothing)
{
    // A default-constructed task is invalid, and the call must leave it without allocations.
    const Task none;
    TTaskDataHelper::AddDeviceAllocation(none, 7, 0);
    EXPECT_TRUE(none.device_allocations().isEmpty());
}
