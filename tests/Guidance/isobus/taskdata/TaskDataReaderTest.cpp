#include "TTaskDataHelper.h"

#include "Task.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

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
    EXPECT_FALSE(mowing.partfield().target().valid());
    EXPECT_FALSE(mowing.customer().target().valid());
    EXPECT_EQ(mowing.status().get(), Task::Planned);
    EXPECT_FALSE(data.get_tasks(2).valid());
}

TEST(TaskDataReaderTest, WhatIsNoTaskDataReadsAsNone)
{
    for (const char *bytes : {"", "<ISO11783_TaskData>", "<Other/>", "<ISO11783_TaskData><TSK B=\"x\"></ISO11783_TaskData>",
                              "\xff\xfe<ISO"}) {
        EXPECT_FALSE(TTaskDataHelper::ReadTaskData(QByteArray(bytes)).valid()) << bytes;
    }
}

TEST(TaskDataReaderTest, AFileIsReadAgainOnlyWhenItChanged)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TASKDATA.XML"));
    EXPECT_FALSE(TTaskDataHelper::LoadTaskData(path).valid());
    ASSERT_TRUE(TestSupport::WriteFile(path, TwoTasks));
    const Task_data first = TTaskDataHelper::LoadTaskData(path);
    ASSERT_EQ(first.num_tasks(), 2);
    EXPECT_TRUE(TTaskDataHelper::LoadTaskData(path).get_tasks(0).same(first.get_tasks(0)));

    ASSERT_TRUE(TestSupport::WriteFile(path, "<ISO11783_TaskData ManagementSoftwareManufacturer=\"x\"/>"));
    EXPECT_EQ(TTaskDataHelper::LoadTaskData(path).num_tasks(), 0);
}

TEST(TaskDataReaderTest, AJobsTaskIsCreatedOnceInTheTaskData)
{
    Task_data data(QStringLiteral("Belvor Precision Agriculture"));
    const Task task = TTaskDataHelper::CreateTask(data, "Miller", "Home Farm", "North", "Spring");
    ASSERT_TRUE(task.valid());
    EXPECT_TRUE(TTaskDataHelper::CreateTask(data, "Miller", "Home Farm", "North", "Spring").same(task));
    EXPECT_FALSE(TTaskDataHelper::CreateTask(data, "Miller", "Home Farm", "South", "Spring").same(task));
    EXPECT_EQ(data.num_tasks(), 2);
    Task_data none;
    EXPECT_FALSE(TTaskDataHelper::CreateTask(none, "a", "b", "c", "d").valid());
}

} // namespace
