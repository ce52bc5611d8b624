#include "ControllerConsole.h"

#include "ECU.h"
#include "Iso_manager.h"
#include "TISO_Manager.h"
#include "Task.h"

#include <QTemporaryDir>

using TC::Task_data::Elements::Client::Device_allocation;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// Two tasks of a farm office's task data, served by the running task controller.
const char TwoTasks[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PFD A="PFD1" C="North"/>
  <TSK A="TSK4" B="Spraying" E="PFD1" G="3"/>
  <TSK A="TSK9" B="Seeding" E="PFD1" G="3"/>
</ISO11783_TaskData>
)";

class TVerdaControllerTaskReload : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Iso.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Light.m_isoManager = &m_Iso;
        ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("TASKDATA.XML")), TwoTasks));
        m_Iso.CreateTaskData(m_Folder.filePath(QStringLiteral("TASKDATA.XML")));
        ASSERT_TRUE(m_Iso.GetTaskData(m_TaskData));
        ASSERT_EQ(m_TaskData.num_tasks(), 2);
    }

    void TearDown() override
    {
        m_Light.m_isoManager = nullptr;
        m_Light.m_features = nullptr;
        m_Iso.Stop();
        m_Iso.wait();
        ControllerConsole::TearDown();
    }

    QTemporaryDir m_Folder;
    TISO_Manager m_Iso;
    TVerdaController m_Light;
    Task_data m_TaskData;
};

TEST_F(TVerdaControllerTaskReload, ALoadedTaskIsRememberedByItsId)
{
    m_Light.LoadTaskDataJob(m_TaskData.get_tasks(1));
    EXPECT_EQ(m_Config.GetParam(EParamID(15617)).toInt(), 9);
    EXPECT_TRUE(m_Iso.GetSelectedTask().same(m_TaskData.get_tasks(1)));
}

TEST_F(TVerdaControllerTaskReload, TheStoredTaskIsFoundAgainInTheTaskData)
{
    m_Light.m_features = Features({}, {61});
    m_Config.SetParam(EParamID(15617), 4, false);
    m_Light.ReloadTaskDataJob();
    EXPECT_TRUE(m_Iso.GetSelectedTask().same(m_TaskData.get_tasks(0)));
    EXPECT_EQ(m_Config.GetParam(EParamID(15617)).toInt(), 4);

    // An id that no task has loads nothing.
    m_Iso.SelectTask(Task());
    m_Config.SetParam(EParamID(15617), 5, false);
    m_Light.ReloadTaskDataJob();
    EXPECT_FALSE(m_Iso.GetSelectedTask().valid());
}

// Each device on the task controller is allocated by its whole NAME; no allocation for
// every device is made then.
TEST_F(TVerdaControllerTaskReload, TheConnectedDevicesAreAllocated)
{
    Isoman::TC::Server &server = m_Iso.GetIsoManager()->tcsrv();
    server.connect_device(0xA00E840012345678ULL);
    server.connect_device(0x8000C3D4E5F60718ULL);
    const Task task = m_TaskData.get_tasks(0);
    m_Light.LoadTaskDataJob(task);
    const QList<Device_allocation> allocations = task.device_allocations();
    ASSERT_EQ(allocations.size(), 2);
    EXPECT_EQ(allocations[0].master_name, 0x8000C3D4E5F60718ULL);
    EXPECT_EQ(allocations[1].master_name, 0xA00E840012345678ULL);
    for (const Device_allocation &allocation : allocations)
        EXPECT_EQ(allocation.master_mask, ~0ULL);

    // Loaded again, the devices allocated already keep their one allocation.
    m_Light.LoadTaskDataJob(task);
    EXPECT_EQ(task.device_allocations().size(), 2);
    server.disconnect_device(0xA00E840012345678ULL);
    EXPECT_EQ(m_Iso.GetPrescriptionWizard(), QSet<quint64> {0x8000C3D4E5F60718ULL});
}

} // namespace
