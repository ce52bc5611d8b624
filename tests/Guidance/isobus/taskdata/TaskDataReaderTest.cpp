/*
 * Checks what ReadTaskData() makes of raw bytes: one document whose references are followed from
 * its tasks, and several inputs that must give an invalid Task_data instead of a partial one.
 */
#include "TTaskDataHelper.h"

#include "Task.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The first task stands before the elements it names, so its references resolve only if the whole
// document is taken into account. PFD9 names no element.
const char TwoTasks[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" E="PFD1" G="2"/>
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="Home Farm" I="CTR1"/>
  <PFD A="PFD1" C="North" E="CTR1" F="FRM1"><PLN A="1"/></PFD>
  <TSK A="TSK2" B="Mowing" E="PFD9" G="999"/>
</ISO11783_TaskData>
)";

TEST(TaskDataReaderTest, TasksFindTheirCustomerFarmAndPartfieldWhereverTheyStand)
{
    const Task_data data = TTaskDataHelper::ReadTaskData(TwoTasks);
    ASSERT_TRUE(data.valid());
    EXPECT_EQ(data.management_software_manufacturer(), QStringLiteral("Farm Office"));
    ASSERT_EQ(data.num_tasks(), 2);
    const Task spraying = data.get_tasks(0);
    EXPECT_EQ(spraying.GetDesignator(), QStringLiteral("Spraying"));
    EXPECT_EQ(spraying.customer().target().GetDesignator(), QStringLiteral("Miller"));
    EXPECT_EQ(spraying.farm().target().GetDesignator(), QStringLiteral("Home Farm"));
    EXPECT_EQ(spraying.partfield().target().GetDesignator(), QStringLiteral("North"));
    EXPECT_EQ(spraying.status().get(), Task::Running);
    // A reference to nothing and a status out of range read as none.
    const Task mowing = data.get_tasks(1);
    // A reference that is absent or leads nowhere can still be followed; valid() on its target
    // tells the difference.
    EXPECT_FALSE(mowing.partfield().target().valid());
    EXPECT_FALSE(mowing.customer().target().valid());
    EXPECT_FALSE(mowing.status().valid());
    // An index past the last task gives an invalid task.
    EXPECT_FALSE(data.get_tasks(2).valid());
}

TEST(TaskDataReaderTest, WhatIsNoTaskDataReadsAsNone)
{
    // Well-formed XML is not enough: the third input is complete but has another root.
    for (const char *bytes : {"", "<ISO11783_TaskData>", "<Other/>", "<ISO11783_TaskData><TSK B=\"x\"></ISO11783_TaskData>",
                              "\xff\xfe<ISO"}) {
        EXPECT_FALSE(TTaskDataHelper::ReadTaskData(QByteArray(bytes)).valid()) << bytes;
    }
}

} // namespace
