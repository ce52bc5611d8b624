#include "PatternConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TTaskDataHelper.h"
#include "Task.h"
#include "TestSupport.h"
#include "TSystemSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QReadLocker>
#include <QSignalSpy>
#include <QWriteLocker>

#include <map>
#include <string>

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
        // A temporary folder of this test's own: the copy folders the restore makes there
        // are counted, and tests running beside this one make theirs too.
        m_PreviousTemp = qgetenv("TMPDIR");
        ASSERT_TRUE(m_Temp.isValid());
        qputenv("TMPDIR", m_Temp.path().toLocal8Bit());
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
        JobInfoPtr = m_ProcessJobInfo;
        if (m_PreviousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_PreviousTemp);
        PatternConsole::TearDown();
    }

    QTemporaryDir m_Temp;
    QByteArray m_PreviousTemp;

    QString TaskDataFolder() const { return QFileInfo(m_JobFolder).canonicalFilePath() + "/TASKDATA"; }

    // The job as stored with a prescription from the task-data file at path: set once
    // the restore has read the job information back, as the coverage reload is asked
    // for, on this thread and under the lock the restore holds.
    QMetaObject::Connection StorePrescription(const QString &path)
    {
        return QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal, m_Controller.get(),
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
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    TISO_Manager m_Iso;
};

TEST_F(TVerdaControllerJobRestoreTest, ACaseVariantTaskDataFileIsTakenUnderItsProperName)
{
    QDir().mkpath(TaskDataFolder());
    TestSupport::WriteFile(TaskDataFolder() + "/taskdata.xml",
                           SingleTask("Other", "Miller", "Home Farm", "North", "Spring 2027"));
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

// The prescription a farm office wrote: its second task is the one chosen.
const char ImportedPrescription[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PGP A="PGP1" B="Fertiliser"/>
  <PDT A="PDT2" B="Urea" C="PGP1"/>
  <TSK A="TSK1" B="Other" G="1"><TZN A="7"/></TSK>
  <TSK A="TSK2" B="Spread" G="1" H="1">
    <TZN A="1" B="Low"><PLN A="1"><LSG A="1"><PNT A="2" C="52.1" D="-1.2"/></LSG></PLN><PDV A="0006" B="90000" C="PDT2"/></TZN>
    <TZN A="2" B="High"><PDV A="0006" B="150000" C="PDT2"/></TZN>
    <GRD A="52.0" B="-1.3" C="0.001" D="0.001" E="8" F="8" G="GRD00001" H="64" I="2"/>
  </TSK>
</ISO11783_TaskData>
)";

QStringList CopyFolders()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("TASKDATA_COPY_*")}, QDir::Dirs | QDir::System);
}

TEST_F(TVerdaControllerJobRestoreTest, AnImportedPrescriptionComesIntoTheJobsTask)
{
    const QString imported = m_Drive.filePath(QStringLiteral("Imported/TASKDATA"));
    QDir().mkpath(imported);
    TestSupport::WriteFile(imported + "/TASKDATA.XML", ImportedPrescription);
    TestSupport::WriteFile(imported + "/GRD00001.bin", QByteArray(64, '\x05'));
    StorePrescription(imported + "/TASKDATA.XML");
    QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal, m_Controller.get(),
                     [this](int, int) { m_JobInfo.SetVRCMapOption(1); });
    const QStringList copiesBefore = CopyFolders();

    m_Controller->RestoreJob(false);
    TC::Task_data::Elements::Client::Task_data taskData;
    ASSERT_TRUE(m_Iso.GetTaskData(taskData));
    EXPECT_EQ(taskData.num_product_groups(), 1);
    ASSERT_EQ(taskData.num_products(), 1);
    qint32 group = 0;
    EXPECT_TRUE(taskData.get_products(0).product_group_id().get(group));
    EXPECT_EQ(group, 1);
    const Task task = m_Iso.GetSelectedTask();
    ASSERT_TRUE(task.valid());
    EXPECT_EQ(task.GetDesignator(), QStringLiteral("Spring 2027"));
    ASSERT_EQ(task.num_treatment_zones(), 2);
    QString zone;
    EXPECT_TRUE(task.get_treatment_zones(1).designator().get(zone));
    EXPECT_EQ(zone, QStringLiteral("High"));
    EXPECT_EQ(task.get_treatment_zones(0).get_polygon(0).get_linestring(0).num_point(), 1);
    quint8 code = 0;
    EXPECT_TRUE(task.default_treatment_zone_code().get(code));
    EXPECT_EQ(code, 1);
    ASSERT_EQ(task.num_grid(), 1);
    EXPECT_EQ(TestSupport::ReadFile(TaskDataFolder() + "/GRD00001.bin"), QByteArray(64, '\x05'));

    QReadLocker locker(&m_JobInfo.GetLock());
    EXPECT_TRUE(m_JobInfo.GetVRCTaskName().isEmpty());
    EXPECT_EQ(m_JobInfo.GetVRCMapOption(), 0);
    EXPECT_EQ(CopyFolders(), copiesBefore);
    // The task controller has written the job's file with the zones: the imported
    // folder is no longer the only place they are stored.
    EXPECT_EQ(TTaskDataHelper::ReadTaskData(TestSupport::ReadFile(TaskDataFolder() + "/TASKDATA.XML"))
                  .get_tasks(0)
                  .num_treatment_zones(),
              2);
    EXPECT_FALSE(QFileInfo::exists(imported));
    EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: imported prescription folder kept")), 0);
}

// Every file of the console's own drive outside the job's folder (which the restore
// writes), by its path, with its digest: two equal maps are an untouched drive.
std::map<std::string, std::string> DriveDigests(const QString &drive, const QString &jobFolder)
{
    std::map<std::string, std::string> digests;
    const QString job = QFileInfo(jobFolder).canonicalFilePath() + "/";
    const QDir base(drive);
    const QString jobBelow = base.relativeFilePath(jobFolder) + "/";
    QDirIterator it(drive, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The job's own files are saved in the background meanwhile: a temporary file there
        // may be gone (and have no canonical path) by the time it is looked at.
        if ((base.relativeFilePath(it.filePath()) + "/").startsWith(jobBelow)
            || (QFileInfo(it.filePath()).canonicalFilePath() + "/").startsWith(job))
            continue;
        const QFileInfo entry = it.fileInfo();
        digests[base.relativeFilePath(it.filePath()).toStdString()] =
            (entry.isSymLink() ? "link to " + entry.symLinkTarget().toUtf8()
             : entry.isDir()   ? QByteArray("<folder>")
                               : QCryptographicHash::hash(TestSupport::ReadFile(it.filePath()), QCryptographicHash::Sha256)
                                     .toHex())
                .toStdString();
    }
    return digests;
}

// How the stick's prescription is named: through links or a ".." that lead off the stick,
// or plainly.
enum class EPrescriptionWay
{
    Plain,
    FolderLinked,
    FileLinked,
    UpAndOver
};

struct SPrescriptionCase
{
    const char *what;
    EPrescriptionWay way;
    const char *refused; // what the log names; none when the set is taken over
};

class TPrescriptionNameTest : public TVerdaControllerJobRestoreTest,
                              public ::testing::WithParamInterface<SPrescriptionCase>
{
};

// A prescription taken over from the stick takes what it names and removes only that: the
// farmer's other files in its folder stay, with the folder; through the stick's walk only.
// A name that leads off the stick (its folder or its file a link to a set of the console's
// own drive, or ".." up to another job's task data) is refused by name and leaves the
// console's drive as it was, every file of it.
TEST_P(TPrescriptionNameTest, APrescriptionTakenFromTheStickRemovesOnlyWhatItNames)
{
    const SPrescriptionCase &c = GetParam();
    // A stick of the test's own, never the host's.
    const TestSupport::SystemRootGuard root(m_Temp.filePath(QStringLiteral("root")));
    const QString stick = QDir::cleanPath(TSystemSettings::GetExternalDrivePath());
    ASSERT_TRUE(stick.startsWith(m_Temp.path() + "/")) << qPrintable(stick);
    const QString imported = stick + "/TASKDATA Früh";
    const QString internal = m_Drive.filePath(QStringLiteral("Farm office"));
    const QString otherJob = Folder(TSystemSettings::JobsFolder) + QStringLiteral("/Autumn 2026/TASKDATA");
    for (const QString &set : {imported, internal, otherJob}) {
        TestSupport::WriteFile(set + "/TASKDATA.XML", ImportedPrescription);
        TestSupport::WriteFile(set + "/GRD00001.bin", QByteArray(64, '\x05'));
        TestSupport::WriteFile(set + "/notes.txt", "the farmer's");
    }
    QString stored = imported + "/TASKDATA.XML";
    if (c.way == EPrescriptionWay::FolderLinked)
        ASSERT_TRUE(QDir(imported).removeRecursively() && QFile::link(internal, imported));
    if (c.way == EPrescriptionWay::FileLinked)
        ASSERT_TRUE(QFile::remove(stored) && QFile::link(internal + "/TASKDATA.XML", stored));
    if (c.way == EPrescriptionWay::UpAndOver)
        stored = imported + "/" + QDir(imported).relativeFilePath(otherJob + "/TASKDATA.XML");
    StorePrescription(stored);
    const std::map<std::string, std::string> before = DriveDigests(m_Drive.path(), m_JobFolder);
    {
        const TestSupport::DriveWatch watch({stick});
        m_Controller->RestoreJob(false);
    }
    EXPECT_EQ(DriveDigests(m_Drive.path(), m_JobFolder), before) << "the console's own drive changed";
    const QStringList refusals = LogMessages(QStringLiteral("RestoreJob: prescription refused, its name is not followed"));
    if (c.refused) {
        EXPECT_EQ(refusals.size(), 1);
        const QString refusal = refusals.value(0);
        EXPECT_TRUE(refusal.startsWith(stored + ": ")) << qPrintable(refusal);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refused))) << qPrintable(refusal);
        EXPECT_EQ(VRCTaskName(), stored) << "kept";
        EXPECT_EQ(m_Iso.GetSelectedTask().num_treatment_zones(), 0);
        return;
    }
    EXPECT_TRUE(refusals.isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(imported + "/notes.txt"), QByteArray("the farmer's"));
    EXPECT_FALSE(QFileInfo::exists(imported + "/TASKDATA.XML"));
    EXPECT_FALSE(QFileInfo::exists(imported + "/GRD00001.bin"));
    EXPECT_TRUE(VRCTaskName().isEmpty()) << "taken over";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TPrescriptionNameTest,
    ::testing::Values(SPrescriptionCase {"a plain stick", EPrescriptionWay::Plain, nullptr},
                      SPrescriptionCase {"its folder a link to a set of the console's drive",
                                         EPrescriptionWay::FolderLinked, "'TASKDATA Früh'"},
                      SPrescriptionCase {"its file a link to a set of the console's drive",
                                         EPrescriptionWay::FileLinked, "'TASKDATA.XML'"},
                      SPrescriptionCase {"'..' up to another job's task data", EPrescriptionWay::UpAndOver, "'..'"}),
    [](const ::testing::TestParamInfo<SPrescriptionCase> &info) { return TestSupport::CaseName(info.param.what); });

// The prescription with what it lacks: a vertex without east, a zone without code and
// a rate without value. The job's copy lacks the same, not a vertex at (0,0) nor zeros;
// the read-back equals the original, which then goes.
TEST_F(TVerdaControllerJobRestoreTest, WhatAPrescriptionLacksTheJobsCopyLacksToo)
{
    const QString imported = m_Drive.filePath(QStringLiteral("Imported/TASKDATA"));
    QDir().mkpath(imported);
    TestSupport::WriteFile(imported + "/TASKDATA.XML", R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <PDT A="PDT2" B="Urea"/>
  <TSK A="TSK1" B="Spread" G="1">
    <TZN A="1"><PLN A="1"><LSG A="1"><PNT A="2" C="52.1" D="-1.2"/><PNT A="2" C="52.2"/><PNT A="2" C="52.2" D="-1.1"/></LSG></PLN><PDV A="0006" B="90000" C="PDT2"/></TZN>
    <TZN B="No code"><PDV A="0006" C="PDT2"/></TZN>
  </TSK>
</ISO11783_TaskData>
)");
    StorePrescription(imported + "/TASKDATA.XML");

    m_Controller->RestoreJob(false);
    const Task task = m_Iso.GetSelectedTask();
    ASSERT_EQ(task.num_treatment_zones(), 2);
    const TC::Task_data::Elements::Client::Linestring ring =
        task.get_treatment_zones(0).get_polygon(0).get_linestring(0);
    ASSERT_EQ(ring.num_point(), 3);
    EXPECT_TRUE(ring.get_point(1).north().valid());
    EXPECT_FALSE(ring.get_point(1).east().is_flag_set_included());
    QPolygonF outline;
    ring.get_as_qpoly(outline, QPointF(), true);
    EXPECT_EQ(outline, QPolygonF(QVector<QPointF> {QPointF(-1.2, 52.1), QPointF(-1.1, 52.2)})) << "no corner at (0,0)";
    EXPECT_FALSE(task.get_treatment_zones(1).code().is_flag_set_included());
    EXPECT_FALSE(task.get_treatment_zones(1).get_process_data_variable(0).value().is_flag_set_included());
    EXPECT_FALSE(QFileInfo::exists(imported));
    EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: imported prescription folder kept")), 0);
}

// A zone vertex that is no place on the earth refuses the prescription: nothing of it
// comes into the job, which keeps naming it, and its folder stays.
TEST_F(TVerdaControllerJobRestoreTest, APrescriptionWithAVertexOffTheEarthIsRefusedAndKept)
{
    for (const char *north : {"nan", "inf", "1e308", "-91"}) {
        SCOPED_TRACE(north);
        ClearLog();
        const QString imported = m_Drive.filePath(QStringLiteral("Imported/TASKDATA"));
        QDir().mkpath(imported);
        const QString file = imported + "/TASKDATA.XML";
        TestSupport::WriteFile(file, QByteArray(ImportedPrescription).replace("C=\"52.1\"", QByteArray("C=\"") + north + "\""));
        const QMetaObject::Connection stored = StorePrescription(file);
        const QMetaObject::Connection option =
            QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal, m_Controller.get(),
                             [this](int, int) { m_JobInfo.SetVRCMapOption(1); });

        m_Controller->RestoreJob(false);
        EXPECT_EQ(m_Iso.GetSelectedTask().num_treatment_zones(), 0);
        EXPECT_EQ(m_Iso.GetSelectedTask().num_grid(), 0);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(VRCTaskName(), file);
        EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: prescription refused, a zone vertex lies off the earth")), 1);
        EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: imported prescription folder kept")), 1);
        QObject::disconnect(stored);
        QObject::disconnect(option);
    }
}

// A prescription outside the console's drives, or a folder that holds the job, is never
// moved: it is served from where it is.
TEST_F(TVerdaControllerJobRestoreTest, APrescriptionThatMayNotGoStaysInPlace)
{
    QTemporaryDir outside;
    QDir().mkpath(outside.filePath(QStringLiteral("TASKDATA")));
    const QString jobs = Folder(TSystemSettings::JobsFolder);
    for (const QString &file : {outside.filePath(QStringLiteral("TASKDATA/TASKDATA.XML")), jobs + "/TASKDATA.XML"}) {
        TestSupport::WriteFile(file, ImportedPrescription);
        ClearLog();
        const QMetaObject::Connection stored = StorePrescription(file);
        const QStringList copiesBefore = CopyFolders();
        m_Controller->RestoreJob(false);
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_TRUE(QDir(m_JobFolder).exists());
        EXPECT_EQ(VRCTaskName(), file);
        EXPECT_EQ(CopyFolders(), copiesBefore);
        EXPECT_EQ(m_Iso.GetSelectedTask().num_treatment_zones(), 0);
        EXPECT_EQ(LogCount(QStringLiteral("RestoreJob: prescription kept in place")), 1);
        QObject::disconnect(stored);
    }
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
    EXPECT_EQ(allocations[0].master_name().get(), 0x8000C3D4E5F60718ULL);
    EXPECT_EQ(allocations[0].master_mask().get(), ~0ULL);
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
