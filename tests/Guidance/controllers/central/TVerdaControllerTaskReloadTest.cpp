/*
 * Loads tasks from a task data file with a task controller running, and checks what the load
 * leaves in the task, in the configuration store and in the manager. SetUp starts the manager,
 * writes the file and hands it over; m_TaskData then gives the tests the same tasks that the
 * manager serves. One test at the end needs none of this and makes its task directly with
 * TTaskDataHelper.
 */
#include "ControllerConsole.h"

#include "ECU.h"
#include "TBoundaryController.h"
#include "Iso_manager.h"
#include "TISO_Manager.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using TC::Task_data::Elements::Client::Data_log_trigger;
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
        // GetIsoManager can still be null just after the start, so the file is handed over only
        // after this wait.
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Light.m_isoManager = &m_Iso;
        ASSERT_TRUE(TestSupport::WriteFile(m_Folder.filePath(QStringLiteral("TASKDATA.XML")), TwoTasks));
        m_Iso.CreateTaskData(m_Folder.filePath(QStringLiteral("TASKDATA.XML")));
        ASSERT_TRUE(m_Iso.GetTaskData(m_TaskData));
        ASSERT_EQ(m_TaskData.num_tasks(), 2);
    }

    void TearDown() override
    {
        // The controller lets go of the manager first; Stop and wait then end its run before the
        // members are destroyed.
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
    // Index 1 is the task TSK9, and only the number after the letters is stored: 9.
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
    // The file holds the ids 4 and 9 only. The selection was emptied just before, so a task
    // selected at the end could only come from this reload.
    m_Config.SetParam(EParamID(15617), 5, false);
    m_Light.ReloadTaskDataJob();
    EXPECT_FALSE(m_Iso.GetSelectedTask().valid());
}

// Each device on the task controller is allocated by its whole NAME; no allocation for
// every device is made then.
TEST_F(TVerdaControllerTaskReload, TheConnectedDevicesAreAllocated)
{
    Isoman::TC::Server &server = m_Iso.GetIsoManager()->tcsrv();
    // The greater NAME is connected first, while the allocations are expected with the smaller one
    // first, so their order is not that of connecting.
    server.connect_device(0xA00E840012345678ULL);
    server.connect_device(0x8000C3D4E5F60718ULL);
    const Task task = m_TaskData.get_tasks(0);
    m_Light.LoadTaskDataJob(task);
    const QList<Device_allocation> allocations = task.device_allocations();
    ASSERT_EQ(allocations.size(), 2);
    EXPECT_EQ(allocations[0].master_name().get(), 0x8000C3D4E5F60718ULL);
    EXPECT_EQ(allocations[1].master_name().get(), 0xA00E840012345678ULL);
    for (const Device_allocation &allocation : allocations)
        EXPECT_EQ(allocation.master_mask().get(), ~0ULL);

    // Loaded again, the devices allocated already keep their one allocation.
    m_Light.LoadTaskDataJob(task);
    EXPECT_EQ(task.device_allocations().size(), 2);
    // The set read next follows the devices connected now: the one that leaves is gone from it,
    // the other stays.
    server.disconnect_device(0xA00E840012345678ULL);
    EXPECT_EQ(m_Iso.GetPrescriptionWizard(), QSet<quint64> {0x8000C3D4E5F60718ULL});
}

// A task from the farm office gets what the task controller logs by, and the vehicle it
// is worked with, once; the field's boundaries come from its partfield.
TEST_F(TVerdaControllerTaskReload, ALoadedTaskLogsTheDefaultDataAndKnowsTheVehicle)
{
    // Set before the load, which has to add a device for this vehicle: the file itself lists none,
    // and one is counted at the end.
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    TBoundaryController boundaries(m_Light.m_features);
    QSignalSpy reloaded(&boundaries, &TBoundaryController::ActiveBoundaryChanged);
    const Task task = m_TaskData.get_tasks(0);
    m_Light.LoadTaskDataJob(task);
    // Counted between the two loads, so that only the signal of the first one is in it.
    EXPECT_EQ(reloaded.count(), 1);
    m_Light.LoadTaskDataJob(task);
    ASSERT_EQ(task.num_data_log_triggers(), 1);
    const Data_log_trigger trigger = task.get_data_log_triggers(0);
    // Both start at 0, which is neither of the expected values, so a get that filled in nothing
    // would not pass.
    quint16 ddi = 0;
    quint8 method = 0;
    EXPECT_TRUE(trigger.ddi().get(ddi));
    EXPECT_TRUE(trigger.method().get(method));
    EXPECT_EQ(ddi, 0xDFFF);
    EXPECT_EQ(method, 31);
    EXPECT_TRUE(TTaskDataHelper::GetActiveVehicleDevice(m_TaskData).valid());
    EXPECT_EQ(m_TaskData.num_devices(), 1);
    TSystemSettingsProxy().SetActiveVehicle(QString());
}

// A job's own new task is made with the default trigger; one found again keeps its own.
TEST(TaskDataJobTask, ANewTaskLogsTheDefaultData)
{
    Task_data root(QStringLiteral("console"));
    const Task task = TTaskDataHelper::CreateTask(root, QStringLiteral("Acme"), QStringLiteral("Home"),
                                                  QStringLiteral("North"), QStringLiteral("Wheat"));
    EXPECT_EQ(task.num_data_log_triggers(), 1);
    // The same four names have to lead back to the first task; a second trigger would mean that
    // finding a task also adds to it.
    const Task again = TTaskDataHelper::CreateTask(root, QStringLiteral("Acme"), QStringLiteral("Home"),
                                                   QStringLiteral("North"), QStringLiteral("Wheat"));
    EXPECT_TRUE(again.same(task));
    EXPECT_EQ(again.num_data_log_triggers(), 1);
    // A default-made task is not valid, and the call has to leave it without a trigger.
    Task invalid;
    TTaskDataHelper::CreateDataLogTriggers(invalid);
    EXPECT_EQ(invalid.num_data_log_triggers(), 0);
}

} // namespace
