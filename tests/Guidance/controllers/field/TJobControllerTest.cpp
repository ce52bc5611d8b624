#include "../central/ControllerConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBoomSectionState.h"
#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TCoverageFile.h"
#include "TGPSInfoProxy.h"
#include "TJobController.h"
#include "TJobInfo.h"
#include "TJobLoadCheck.h"
#include "TParamGetter.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QDir>
#include <QReadLocker>
#include <QSettings>
#include <QSignalSpy>
#include <QWriteLocker>

#include <map>

using TC::Task_data::Elements::Client::Task;

namespace {

// A console with a simulated implement whose booms the test configures, an active field
// on the internal drive and the job controller beside the central controller.
class TJobControllerTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Config.SetParam(EParamID(6581), true, false); // the console simulates the implement
        m_Config.SetParam(EParamID(6565), 2, false);
        TSystemSettingsProxy().SetActiveFieldPath(m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/North.ini")));
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        if (m_Iso) {
            m_Controller->m_isoManager = nullptr;
            m_Iso->Stop();
            m_Iso->wait();
        }
        m_Jobs.reset();
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(QString());
        settings.SetActiveJobFolder(QString());
        JobInfoPtr = m_ProcessJobInfo;
        ControllerConsole::TearDown();
    }

    // Booms with the given section counts, each with every section on (1) or off (0 or
    // not given).
    TJobController &BuildBooms(const QVector<int> &sections, const QVector<int> &sectionsOn = {})
    {
        m_Config.SetParam(EParamID(6572), sections.size(), false);
        for (int boom = 0; boom < sections.size(); ++boom)
            m_Config.SetParam(EParamID(48 + boom), sections[boom], false);
        Build({0});
        for (int boom = 0; boom < sections.size(); ++boom)
            m_Controller->m_featureManager->GetECULogic(boom)->SetSectionState(
                TBoomSectionState(unsigned(sections[boom]), boom < sectionsOn.size() && sectionsOn[boom] > 0));
        m_Jobs = std::make_unique<TJobController>(m_Features.get());
        return *m_Jobs;
    }

    void SetSectionTimes(const QVector<QVector<double>> &times)
    {
        m_Config.SetParam(EParamID(6572), times.size(), false);
        for (int boom = 0; boom < times.size(); ++boom) {
            m_Config.SetParam(EParamID(48 + boom), times[boom].size(), false);
            for (int section = 0; section < times[boom].size(); ++section)
                m_Config.SetParamIndexed(EParamID(5233), boom, section, times[boom][section], false);
        }
    }

    TISO_Manager &StartIsoManager()
    {
        m_Iso = std::make_unique<TISO_Manager>();
        m_Iso->start();
        EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Iso->GetIsoManager() != nullptr; }));
        m_Controller->m_isoManager = m_Iso.get();
        return *m_Iso;
    }

    QString JobName() const
    {
        QReadLocker locker(&m_JobInfo.GetLock());
        return m_JobInfo.GetJobName();
    }

    TJobInfo m_JobInfo;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    std::unique_ptr<TJobController> m_Jobs;
    std::unique_ptr<TISO_Manager> m_Iso;
};

TEST_F(TJobControllerTest, TheBoomWaitLastsHalfASecondBeyondTheLongestSectionTime)
{
    TJobController jobs(nullptr);
    const struct
    {
        const char *name;
        QVector<QVector<double>> times;
        int timeout;
    } cases[] = {
        {"longest section", {{1.2, 0.4, 2.75}, {0.1, 3.9999}}, 4499},
        {"short sections", {{2.5, 1.0}, {0.2}}, 3000},
        {"no booms", {}, 3000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetSectionTimes(c.times);
        EXPECT_EQ(jobs.BoomWaitTimeoutMs(), c.timeout);
    }
}

TEST_F(TJobControllerTest, WithEverySectionOffTheLoadGoesAheadInTheSameCall)
{
    TJobController &jobs = BuildBooms({4, 2});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    QSignalSpy saving(&jobs, &TJobController::TCSaving);
    jobs.LoadJob(QStringLiteral("Spring"), true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(jobs.IsWaitingForBoomsOff());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Spring"));
    EXPECT_EQ(JobName(), QStringLiteral("Spring"));
    EXPECT_EQ(LogMessages(QStringLiteral("TVerdaController::LoadJob")), QStringList {QStringLiteral("Spring")});
    // Without a task controller (parameter 6565 is not 1) nothing is said about saving.
    EXPECT_EQ(saving.count(), 0);
}

// The task-data side picks a job of a client, farm and field through the job controller.
TEST_F(TJobControllerTest, ATaskDataSelectionLoadsItsJobThroughTheJobController)
{
    TJobController &jobs = BuildBooms({2});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    TTaskDataHelper::LoadJobForClientFarmField(QStringLiteral("Acme"), QStringLiteral("Home"),
                                               QStringLiteral("North"), QStringLiteral("Spring"), false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Spring"));
}

TEST_F(TJobControllerTest, ALoadWaitsForTheBoomsAndGoesAheadOnce)
{
    SetSectionTimes({{0.2, 0.2}});
    TJobController &jobs = BuildBooms({2}, {1});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    ASSERT_TRUE(m_Controller->IsSectionControlAllowed());
    jobs.LoadJob(QStringLiteral("Autumn"), false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(jobs.IsWaitingForBoomsOff());
    EXPECT_TRUE(m_Controller->IsJobSwitchPending());
    // No section may switch on between the booms going off and the new job.
    EXPECT_FALSE(m_Controller->IsSectionControlAllowed());
    EXPECT_TRUE(jobs.GetWaitTimer().isActive());
    EXPECT_EQ(jobs.GetWaitTimer().interval(), 3000);

    // The booms report off (queued); the wait timer of that load is disarmed with it.
    emit m_Controller->AllBoomsNowOff();
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changed.count() == 1; }, 2000));
    EXPECT_FALSE(jobs.IsWaitingForBoomsOff());
    EXPECT_FALSE(m_Controller->IsJobSwitchPending());
    EXPECT_TRUE(m_Controller->IsSectionControlAllowed());
    EXPECT_FALSE(jobs.GetWaitTimer().isActive());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Autumn"));

    // A late report of the booms loads nothing again.
    emit m_Controller->AllBoomsNowOff();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TJobControllerTest, BoomsThatNeverReportOffDelayTheLoadByTheTimeOutOnly)
{
    TJobController &jobs = BuildBooms({2}, {1});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    QElapsedTimer clock;
    clock.start();
    jobs.LoadJob(QStringLiteral("Autumn"), false);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return changed.count() == 1; }, 6000));
    EXPECT_GE(clock.elapsed(), 2900);
    // The booms' report after the time-out finds the load done.
    emit m_Controller->AllBoomsNowOff();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
}

// A second load while the first waits replaces the pending job and goes ahead at once;
// the timer of the first wait ends nothing later, and the job switch is over with it:
// section control, and the menus that follow it, are allowed again.
TEST_F(TJobControllerTest, ALoadWhileWaitingReplacesThePendingJob)
{
    TJobController &jobs = BuildBooms({2}, {1});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    jobs.LoadJob(QStringLiteral("First"), false);
    ASSERT_TRUE(m_Controller->IsJobSwitchPending());
    jobs.LoadJob(QStringLiteral("Second"), false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Second"));
    EXPECT_FALSE(jobs.GetWaitTimer().isActive());
    EXPECT_FALSE(m_Controller->IsJobSwitchPending());
    EXPECT_TRUE(m_Controller->IsSectionControlAllowed());
}

// A stop while a load waits: the wait's time-out and the booms' report come after the
// controller let go of its threads and load nothing into them.
TEST_F(TJobControllerTest, AWaitThatEndsAfterTheStopLoadsNothing)
{
    TJobController &jobs = BuildBooms({2}, {1});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    jobs.LoadJob(QStringLiteral("Autumn"), false);
    ASSERT_TRUE(jobs.IsWaitingForBoomsOff());
    const QString before = TSystemSettingsProxy().GetActiveJob();
    m_Controller->ShutDown(false);

    emit m_Controller->AllBoomsNowOff();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !jobs.GetWaitTimer().isActive(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(jobs.IsWaitingForBoomsOff());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), before);
    // Nor does a load asked for after the stop.
    jobs.LoadJob(QStringLiteral("Winter"), false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), before);
}

TEST_F(TJobControllerTest, ARunningTaskDelaysTheLoadWhileTheTaskControllerSaves)
{
    m_Config.SetParam(EParamID(6565), 1, false);
    TJobController &jobs = BuildBooms({2});
    TISO_Manager &iso = StartIsoManager();
    // The task controller runs the selected task (selecting pauses a running one).
    iso.SelectTask(Task(QStringLiteral("Spray")));
    iso.GetSelectedTask().status().set(Task::Running, true);

    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    QSignalSpy saving(&jobs, &TJobController::TCSaving);
    jobs.LoadJob(QStringLiteral("Spring"), false);
    ASSERT_EQ(saving.count(), 1);
    EXPECT_TRUE(saving.takeFirst().at(0).toBool());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(jobs.GetWaitTimer().isActive());
    EXPECT_EQ(jobs.GetWaitTimer().interval(), 3000);

    iso.GetSelectedTask().status().set(Task::Paused, true);
    jobs.OnTCSavingTimeout();
    ASSERT_EQ(saving.count(), 1);
    EXPECT_FALSE(saving.takeFirst().at(0).toBool());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Spring"));
}

TEST_F(TJobControllerTest, ANewJobGetsItsFolderAndANumberedDefaultName)
{
    TJobController &jobs = BuildBooms({2});
    EXPECT_EQ(jobs.MakeDefaultJobName(), QStringLiteral("Job"));
    EXPECT_TRUE(jobs.CreateNewJob(QStringLiteral("Job")));
    const QString jobs_folder = m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/Jobs"));
    EXPECT_TRUE(QFileInfo(jobs_folder + "/Job").isDir());
    EXPECT_EQ(jobs.MakeDefaultJobName(), QStringLiteral("Job_01"));
    QDir().mkpath(jobs_folder + "/Job_01");
    EXPECT_EQ(jobs.MakeDefaultJobName(), QStringLiteral("Job_02"));
    EXPECT_EQ(LogMessages(QStringLiteral("New job")), QStringList {QStringLiteral("Job")});
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJob(), QStringLiteral("Job"));
    EXPECT_EQ(JobName(), QStringLiteral("Job"));
}

TEST_F(TJobControllerTest, ANameThatLeavesTheJobsFolderIsRefused)
{
    TJobController &jobs = BuildBooms({2});
    QSignalSpy changed(&jobs, &TJobController::JobChanged);
    for (const char *name : {"", ".", "..", "../../Other", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(jobs.CreateNewJob(QString::fromLatin1(name)));
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_Drive.filePath(QStringLiteral("Clients/Acme/Other"))));
}

TEST_F(TJobControllerTest, ExportPreconditionsNameWhatStandsInTheWay)
{
    const QString usb = m_Temp.filePath(QStringLiteral("root/media/usb"));
    const struct
    {
        const char *name;
        bool usbPresent;
        bool taskData;
        bool masterOn;
        int destination;
        int result;
    } cases[] = {
        {"no USB drive", false, true, false, 0, TJobController::UsbExportFailed},
        {"no USB drive, master on", false, false, true, 0, TJobController::UsbExportFailed},
        {"another destination needs no drive", false, true, false, 1, TJobController::NoExportObstacle},
        {"task data", true, true, true, 0, TJobController::NoExportObstacle},
        {"master switch on", true, false, true, 0, TJobController::MasterSwitchOn},
        {"master switch off", true, false, false, 0, TJobController::NoExportObstacle},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(usb).removeRecursively();
        if (c.usbPresent) {
            ASSERT_TRUE(QDir().mkpath(usb));
        }
        TJobController &jobs = BuildBooms({2});
        if (c.taskData)
            Build({0, 61}, {61});
        if (TBaseECUDeviceLogic *device = m_Controller->m_featureManager->GetDeviceLogic())
            device->SetMasterSwitchOn(c.masterOn);
        ASSERT_EQ(m_Controller->IsTaskDataEnabled(), c.taskData);
        ASSERT_EQ(TSystemSettingsProxy().IsExternalDrivePresent(), c.usbPresent);
        ASSERT_EQ(m_Controller->IsMasterSwitchOn(), c.masterOn);
        EXPECT_EQ(jobs.CheckExportPreconditions(c.destination), c.result);
        m_Jobs.reset();
    }
}

TEST_F(TJobControllerTest, AResetTellsWorkToZeroOnlyWhereItIsAvailable)
{
    for (bool workToZero : {false, true}) {
        SCOPED_TRACE(workToZero);
        Build(workToZero ? std::set<int> {0, 74} : std::set<int> {0});
        TJobController jobs(m_Features.get());
        QSignalSpy changed(&jobs, &TJobController::JobChanged);
        QSignalSpy zero(&jobs, &TJobController::SetWorkToZeroActive);
        jobs.ResetJob();
        EXPECT_EQ(changed.count(), 1);
        ASSERT_EQ(zero.count(), workToZero ? 1 : 0);
        if (workToZero) {
            EXPECT_FALSE(zero.at(0).at(0).toBool());
        }
    }
}

// The format version a job keeps through a restart of the console: a job this console
// began, made or reset keeps the current one, so that loading it again brings no warning
// of an older software version; a job stored by older software keeps its own, and its
// warning.
TEST_F(TJobControllerTest, AJobKeepsTheFormatVersionOfWhatMadeIt)
{
    TJobController &jobs = BuildBooms({2});
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    TGPSInfoProxy().SetReferenceData(reference);
    const QString jobsFolder = m_Drive.filePath(QStringLiteral("Clients/Acme/Home/North/Jobs"));
    const auto coverageOf = [](const QString &jobPath) {
        return TCoverageFile::WithoutExtension(jobPath, TSystemSettings::IniExtension) + TSystemSettings::CoverageExtension;
    };
    enum EAction { Restart, MadeAnew, Reset };
    const struct
    {
        const char *name;
        // What the job's settings file holds before the console starts: nothing at all, or
        // the job's name and (when not -1) its format version.
        bool stored;
        int storedVersion;
        // Coverage kept beside the job before the console starts.
        bool coverage;
        // The format of the job the console held before this one.
        int previous;
        EAction action;
        int version;
        bool older;
    } cases[] = {
        {"made, stopped before it was stored", false, -1, false, 0, Restart, 11, false},
        {"made, stopped before it was stored, after an older job", false, -1, false, 3, Restart, 11, false},
        {"made anew after an older job", true, 3, true, 3, MadeAnew, 11, false},
        {"stored by this console", true, 11, true, 0, Restart, 11, false},
        {"an older job reset", true, 3, true, 0, Reset, 11, false},
        {"stored by older software", true, 3, true, 11, Restart, 3, true},
        {"stored by software that kept no version", true, -1, true, 11, Restart, 0, true},
        {"coverage whose information is lost", false, -1, true, 0, Restart, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(jobsFolder).removeRecursively();
        const QString folder = jobsFolder + QStringLiteral("/Spring");
        ASSERT_TRUE(QDir().mkpath(folder));
        TSystemSettingsProxy().SetActiveJobFolder(folder);
        const QString path = TSystemSettingsProxy().GetActiveJobPath();
        if (c.stored) {
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QStringLiteral("Parameters/13784"), QStringLiteral("Spring"));
            if (c.storedVersion >= 0)
                file.setValue(QStringLiteral("Parameters/13783"), c.storedVersion);
        }
        // A record's worth of bytes beyond the header.
        if (c.coverage)
            TestSupport::WriteFile(coverageOf(path), QByteArray(TCoverageFile::HeaderSize + 20, '\0'));
        {
            QWriteLocker locker(&m_JobInfo.GetLock());
            m_JobInfo.SetJobLogNumber(c.previous);
        }

        // The console starts with the job, then the operator acts.
        m_Controller->RestoreJob(false);
        if (c.action == MadeAnew)
            ASSERT_TRUE(jobs.CreateNewJob(QStringLiteral("Autumn")));
        else if (c.action == Reset)
            jobs.ResetJob();
        m_Controller->StoreJob(true);

        // The job's file, as the next start finds it once the job has recorded coverage.
        const QString kept = TSystemSettingsProxy().GetActiveJobPath();
        if (!TCoverageFile::HoldsRecords(coverageOf(kept)))
            TestSupport::WriteFile(coverageOf(kept), QByteArray(TCoverageFile::HeaderSize + 20, '\0'));
        EXPECT_EQ(QSettings(kept, QSettings::IniFormat).value(QStringLiteral("Parameters/13783")).toInt(), c.version);
        TParamGetter active(&m_Config);
        EXPECT_EQ(CheckJobImplementCompatibility(kept, TSystemSettingsProxy().GetActiveImplement(), active).status
                      == TJobLoadCheckResult::OlderVersion,
                  c.older);
    }
    TGPSInfoProxy().ClearReferenceData();
}

} // namespace
