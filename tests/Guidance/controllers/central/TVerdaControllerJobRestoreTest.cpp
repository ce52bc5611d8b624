#include "PatternConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "Task.h"

#include <QFileInfo>
#include <QReadLocker>
#include <QSignalSpy>
#include <QWriteLocker>

using TC::Task_data::Elements::Client::Device_allocation;
using TC::Task_data::Elements::Client::Task;

namespace {

// The section-control interface of an ISOBUS implement, with its NAME.
class TImplementFeatures : public TFeatureManager
{
public:
    TImplementFeatures() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) { device.SetISOName(0x8000C3D4E5F60718ULL); }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &device; }

    TBaseECUDeviceLogic device;
};

// A job on the drive of a client's farm's field, restored with the ISO manager running
// and the console's task-data feature off.
class TVerdaControllerJobRestoreTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        m_JobFolder = Folder(TSystemSettings::JobsFolder) + QStringLiteral("/Spring 2027");
        QDir().mkpath(m_JobFolder);
        TSystemSettingsProxy().SetActiveJobFolder(m_JobFolder);
        m_Config.SetParam(EParamID(12713), QStringLiteral("Miller"), false);
        m_Config.SetParam(EParamID(12714), QStringLiteral("Home Farm"), false);
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
        JobInfoPtr = &m_JobInfo;
        m_Iso.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_Controller->m_isoManager = &m_Iso;
    }

    void TearDown() override
    {
        m_Controller->m_isoManager = nullptr;
        m_Iso.Stop();
        m_Iso.wait();
        JobInfoPtr = nullptr;
        PatternConsole::TearDown();
    }

    QString TaskDataFolder() const { return QFileInfo(m_JobFolder).canonicalFilePath() + "/TASKDATA"; }

    // The job as stored with a prescription from the task-data file at path: set once
    // the restore has read the job information back, as the coverage reload is asked
    // for, on this thread and under the lock the restore holds.
    void StorePrescription(const QString &path)
    {
        QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal, m_Controller.get(),
                         [this, path](int, int) {
                             m_JobInfo.SetVRCJob(true);
                             m_JobInfo.SetVRCTaskName(path);
                         });
    }

    static QByteArray SingleTask(const char *manufacturer, const char *client, const char *farm, const char *field,
                                 const char *job)
    {
        return QByteArray("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
                          "ManagementSoftwareManufacturer=\"")
               + manufacturer + "\" DataTransferOrigin=\"2\">\n<CTR A=\"CTR1\" B=\"" + client
               + "\"/>\n<FRM A=\"FRM1\" B=\"" + farm + "\" I=\"CTR1\"/>\n<PFD A=\"PFD1\" C=\"" + field
               + "\" E=\"CTR1\" F=\"FRM1\"/>\n<TSK A=\"TSK1\" B=\"" + job
               + "\" C=\"CTR1\" D=\"FRM1\" E=\"PFD1\" G=\"1\"/>\n<PDT A=\"PDT1\" B=\"Urea\"/>\n</ISO11783_TaskData>\n";
    }

    QString VRCTaskName() const
    {
        QReadLocker locker(&m_JobInfo.GetLock());
        return m_JobInfo.GetVRCTaskName();
    }

    QString m_JobFolder;
    TJobInfo m_JobInfo;
    TISO_Manager m_Iso;
};

TEST_F(TVerdaControllerJobRestoreTest, ACaseVariantTaskDataFileIsTakenUnderItsProperName)
{
    QDir().mkpath(TaskDataFolder());
    TestSupport::WriteFile(TaskDataFolder() + "/taskdata.xml", SingleTask("Other", "A", "B", "C", "D"));
    TestSupport::WriteFile(TaskDataFolder() + "/TaskData.Xml", "<ISO11783_TaskData/>");
    TestSupport::WriteFile(TaskDataFolder() + "/notes.txt", "kept");

    m_Controller->RestoreJob(false);
    const QStringList files = QDir(TaskDataFolder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList {QStringLiteral("TASKDATA.XML"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(m_Iso.GetTaskDataPath(), TaskDataFolder() + "/TASKDATA.XML");

    // The job's task is selected, on the active client's farm's field.
    const Task task = m_Iso.GetSelectedTask();
    ASSERT_TRUE(task.valid());
    EXPECT_EQ(task.GetDesignator(), QStringLiteral("Spring 2027"));
    EXPECT_EQ(task.customer().target().GetDesignator(), QStringLiteral("Miller"));
    EXPECT_EQ(task.farm().target().GetDesignator(), QStringLiteral("Home Farm"));
    EXPECT_EQ(task.partfield().target().GetDesignator(), QStringLiteral("North"));
}

TEST_F(TVerdaControllerJobRestoreTest, AJobWithoutTaskDataFolderGetsANewFile)
{
    m_Controller->RestoreJob(true);
    const QString file = TaskDataFolder() + "/TASKDATA.XML";
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(TestSupport::ReadFile(file).contains("Belvor Precision Agriculture"));
    EXPECT_TRUE(m_Iso.GetSelectedTask().valid());
}

TEST_F(TVerdaControllerJobRestoreTest, TheJobsOwnPrescriptionStaysWithoutACopy)
{
    QDir().mkpath(TaskDataFolder());
    const QString own = TaskDataFolder() + "/TASKDATA.XML";
    TestSupport::WriteFile(own, SingleTask("Belvor Precision Agriculture", "Miller", "Home Farm", "North", "Spring"));
    StorePrescription(own);

    m_Controller->RestoreJob(false);
    EXPECT_TRUE(VRCTaskName().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(own));
}

TEST_F(TVerdaControllerJobRestoreTest, AnImportedPrescriptionIsNeverDeletedOnTheWay)
{
    const QString imported = m_Drive.filePath(QStringLiteral("Imported/TASKDATA"));
    QDir().mkpath(imported);
    TestSupport::WriteFile(imported + "/TASKDATA.XML", SingleTask("Farm Office", "Miller", "Home Farm", "North", "Spray"));
    TestSupport::WriteFile(imported + "/GRD00001.bin", QByteArray(64, '\x05'));
    StorePrescription(imported + "/TASKDATA.XML");

    m_Controller->RestoreJob(false);
    EXPECT_TRUE(QFileInfo::exists(imported + "/TASKDATA.XML"));
    EXPECT_TRUE(QFileInfo::exists(imported + "/GRD00001.bin"));
    EXPECT_EQ(VRCTaskName(), imported + "/TASKDATA.XML");
    EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: prescription kept in place")), 1);
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("TASKDATA_COPY_*")}, QDir::Dirs).isEmpty());
}

// The job's new task takes the implement's controller among its devices as it is selected.
TEST_F(TVerdaControllerJobRestoreTest, TheJobsTaskAllocatesTheImplementsController)
{
    TImplementFeatures features;
    m_Controller->m_featureManager = &features;
    m_Config.SetParam(EParamID(6565), 1, false);
    m_Controller->RestoreJob(false);
    m_Controller->m_featureManager = nullptr;

    const Task task = m_Iso.GetSelectedTask();
    ASSERT_TRUE(task.valid());
    const QList<Device_allocation> allocations = task.device_allocations();
    ASSERT_EQ(allocations.size(), 1);
    EXPECT_EQ(allocations[0].master_name, 0x8000C3D4E5F60718ULL);
    EXPECT_EQ(allocations[0].master_mask, ~0ULL);
}

TEST_F(TVerdaControllerJobRestoreTest, TheJobIsNotActiveWhileItIsRestored)
{
    m_Controller->MarkJobActive();
    bool activeWhenLoaded = true;
    QObject::connect(m_Controller.get(), &TVerdaController::JobLoaded, m_Controller.get(),
                     [&](bool) { activeWhenLoaded = m_Controller->IsJobActive(); });
    QSignalSpy loaded(m_Controller.get(), &TVerdaController::JobLoaded);
    m_Controller->RestoreJob(true);
    EXPECT_FALSE(activeWhenLoaded);
    EXPECT_FALSE(TSystemSettingsProxy().GetActiveJob().isEmpty());
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_TRUE(loaded.at(0).at(0).toBool());
}

} // namespace
