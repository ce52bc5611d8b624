/*
 * Checks how the controller keeps, resets, closes and unloads a job, mostly by reading back
 * numbered parameters and counting log messages. The fixture makes a job folder active and points
 * the global job information at its own object, so a test can set and read that state directly. A
 * test then attaches a feature manager or a running ISO manager where it needs one, calls the
 * controller, and compares the configuration, the job's file, the selected task or the emitted
 * signals. Managers are locals of the test body, so the controller has to let go of them before
 * anything uses it again.
 */
#include "PatternConsole.h"

#include "TFeatureManager.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TParamPeeker.h"
#include "Task.h"

#include <QFileInfo>
#include <QReadLocker>
#include <QSignalSpy>

using TC::Task_data::Elements::Client::Element;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Time_log;

namespace {

// An implement with three rate channels, of which the channel list names one.
class TThreeChannelFeatureManager : public TFeatureManager
{
public:
    TThreeChannelFeatureManager() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}
    // The two answers differ on purpose: the full list has three entries, the other just channel
    // 2. A store that mixed them up would show in the counts, 3 against 1.
    QList<int> GetRateChannels(bool all) override { return all ? QList<int> {2} : QList<int> {0, 1, 2}; }
    int GetRateChannelCount() override { return 3; }
};

// The bare controller with an active job on the drive and the job information of the
// console.
class TVerdaControllerJobStoreTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        // The base goes first, because the drive folder, the configuration and the controller used
        // below come from it.
        PatternConsole::SetUp();
        m_JobFolder = Folder(TSystemSettings::JobsFolder) + QStringLiteral("/Spring");
        QDir().mkpath(m_JobFolder);
        TSystemSettingsProxy().SetActiveJobFolder(m_JobFolder);
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        // A feature manager local to the test body is already destroyed when this runs, so its
        // pointer must be cleared before the base teardown can reach the controller.
        m_Controller->m_featureManager = nullptr;
        m_Controller->m_isoManager = nullptr;
        // m_JobInfo dies with the fixture, so the global pointer has to leave it here. The value
        // put back was captured while the fixture was constructed, before SetUp redirected the
        // pointer.
        JobInfoPtr = m_ProcessJobInfo;
        PatternConsole::TearDown();
    }

    // The active implement "Sprayer" with these features, its three channels of types 20, 21, 22.
    void UseSprayer(TFeatureManager &features)
    {
        // Only the address is kept, so the features object must outlive each controller call in
        // the test.
        m_Controller->m_featureManager = &features;
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
        for (int channel = 0; channel < 3; ++channel)
            m_Config.SetParam(EParamID(6816 + channel), 20 + channel, false);
    }

    // An id that was never set gives an invalid QVariant, which reads as 0 or as an empty string.
    // The tests compare with nonzero numbers and non-empty names, so a missing value fails them.
    QVariant Stored(int id) const { return m_Config.HasParam(EParamID(id)) ? m_Config.GetParam(EParamID(id)) : QVariant(); }

    QString m_JobFolder;
    TJobInfo m_JobInfo;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
};

TEST_F(TVerdaControllerJobStoreTest, NothingIsStoredBeforeTheFirstReferencePosition)
{
    // The other tests store without setting a reference position themselves, so it has to be
    // removed here. The job folder from SetUp is still active, which leaves the reference as the
    // one thing lacking.
    TGPSInfoProxy().ClearReferenceData();
    m_Controller->StoreJob(true);
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 0);
    EXPECT_FALSE(m_Config.HasParam(EParamID(14330)));

    // Now the other way round: the reference is back and the empty job folder alone must stop the
    // store.
    SetReference();
    TSystemSettingsProxy().SetActiveJobFolder(QString());
    m_Controller->StoreJob(true);
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 0);
}

TEST_F(TVerdaControllerJobStoreTest, TheSnapshotKeepsEveryListApart)
{
    TThreeChannelFeatureManager features;
    UseSprayer(features);
    m_Config.SetParam(EParamID(6564), 4, false);
    m_Config.SetParam(EParamID(6572), 2, false);
    m_Config.SetParam(EParamID(48), 2, false);
    m_Config.SetParam(EParamID(49), 5, false);
    m_Config.SetParamIndexed(EParamID(1633), 0, 0, 3.0, false);
    m_Config.SetParamIndexed(EParamID(1633), 0, 1, 4.5, false);

    m_Controller->StoreJob(true);
    // Comparing the whole list proves both that there was one store and that it names the active
    // job's path.
    EXPECT_EQ(LogMessages(QStringLiteral("StoreJob")), QStringList {TSystemSettingsProxy().GetActiveJobPath()});
    EXPECT_EQ(Stored(14330).toString(), QStringLiteral("Sprayer"));
    // The types read from 6816 to 6818 land in consecutive ids, one for each channel: 20, 21 and
    // 22 in 14334 to 14336.
    EXPECT_EQ(Stored(14334).toInt(), 20);
    EXPECT_EQ(Stored(14335).toInt(), 21);
    EXPECT_EQ(Stored(14336).toInt(), 22);
    EXPECT_EQ(Stored(14331).toInt(), 3);
    EXPECT_EQ(Stored(14332).toInt(), 4);
    // 14343 holds the length of the list from GetRateChannels(true) and 14344 its first entry: one
    // channel, number 2. The 3 in 14331 is the count of the implement's channels.
    EXPECT_EQ(Stored(14343).toInt(), 1);
    EXPECT_EQ(Stored(14344).toInt(), 2);
    EXPECT_EQ(Stored(14345).toInt(), 2);
    EXPECT_EQ(Stored(14346).toInt(), 5);
    // The whole lists also stand where nothing else is written.
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(14334), 0, 2).toInt(), 22);
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(14344), 0, 0).toInt(), 2);
}

// The job's implement check reads what the job was made with from the job's own file:
// there it is, as first stored and as changed later.
TEST_F(TVerdaControllerJobStoreTest, TheImplementTheJobIsMadeWithIsInTheJobsOwnFile)
{
    TThreeChannelFeatureManager features;
    UseSprayer(features);
    const QString file = TSystemSettingsProxy().GetActiveJobPath();
    // With the job profile on the job's own path, the peeker below can read the stored values from
    // the file itself and not from m_Config.
    m_Config.SetProfilePath(TConfigManager::JobProfile, file);

    m_Controller->StoreJob(true);
    const TParamPeeker job(file);
    EXPECT_EQ(job.GetParam(EParamID(14330)).toString(), QStringLiteral("Sprayer"));
    EXPECT_EQ(job.GetParam(EParamID(14331)).toInt(), 3);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(job.GetParamIndexed2(EParamID(14334), 0, channel).toInt(), 20 + channel) << channel;
        EXPECT_EQ(job.GetParam(EParamID(14334 + channel)).toInt(), 20 + channel) << channel;
    }

    // Only channel 1 changes, from 21 to 31. Both its forms must follow, index 1 of 14334 and the
    // single id 14335, while channel 0 stays at 20. The peeker was made before this second store,
    // so it must also show the file as it now is.
    m_Config.SetParam(EParamID(6817), 31, false);
    m_Controller->StoreJob(true);
    EXPECT_EQ(job.GetParamIndexed2(EParamID(14334), 0, 1).toInt(), 31);
    EXPECT_EQ(job.GetParam(EParamID(14335)).toInt(), 31);
    EXPECT_EQ(job.GetParamIndexed2(EParamID(14334), 0, 0).toInt(), 20);
    m_Config.SetProfilePath(TConfigManager::JobProfile, QString());
}

// A job stored while its ISOBUS implement has not described itself again keeps no channel
// set-up until the implement has: the first store after its adoption keeps the real one.
TEST_F(TVerdaControllerJobStoreTest, AnIsobusImplementNotYetAdoptedLeavesTheJobsChannelsUnstored)
{
    TThreeChannelFeatureManager features;
    UseSprayer(features);
    // The controller type: ISOBUS.
    const QVariant controller = m_Config.GetParam(EParamID(6565));
    m_Config.SetParam(EParamID(6565), 1, false);
    const QString file = TSystemSettingsProxy().GetActiveJobPath();
    m_Config.SetProfilePath(TConfigManager::JobProfile, file);

    m_Controller->StoreJob(true);
    {
        const TParamPeeker job(file);
        EXPECT_EQ(job.GetParam(EParamID(14330)).toString(), QStringLiteral("Sprayer"));
        // The check is for no value at all: a stored 0 would be valid and would fail here.
        EXPECT_FALSE(job.GetParam(EParamID(14331)).isValid()) << "a channel count kept before the adoption";
        EXPECT_FALSE(job.GetParam(EParamID(14334)).isValid());
    }

    features.SetControlInterfaceValidity(true, TFeatureManager::SectionControlValidity | TFeatureManager::RateControlValidity);
    // Asserted first, so that a missing channel count below can't be put down to a controller that
    // was still not ready.
    ASSERT_TRUE(features.IsControllerReady());
    m_Controller->StoreJob(true);
    const TParamPeeker job(file);
    EXPECT_EQ(job.GetParam(EParamID(14331)).toInt(), 3);
    EXPECT_EQ(job.GetParam(EParamID(14334)).toInt(), 20);
    m_Config.SetProfilePath(TConfigManager::JobProfile, QString());
    m_Config.SetParam(EParamID(6565), controller, false);
}

// The single ids for types run from 14334 to 14342, room for nine, and the channel list has just
// 14344. With eleven types, a tenth would put 109 over the list length in 14343; a second list
// entry would put 8 over the section count 6 in 14345. The ninth type, 108, is the last one
// written singly, and the entries beyond are found only in the indexed lists.
TEST_F(TVerdaControllerJobStoreTest, ChannelListsLongerThanTheirRoomDoNotOverwriteTheSectionCounts)
{
    class TLongLists : public TFeatureManager
    {
    public:
        TLongLists() : TFeatureManager(nullptr, nullptr, nullptr, nullptr) {}
        QList<int> GetRateChannels(bool all) override
        {
            return all ? QList<int> {7, 8, 9} : QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        }
        int GetRateChannelCount() override { return 11; }
    } features;
    m_Controller->m_featureManager = &features;
    for (int channel = 0; channel < 11; ++channel)
        m_Config.SetParam(EParamID(6816 + channel), 100 + channel, false);
    m_Config.SetParam(EParamID(6572), 2, false);
    m_Config.SetParam(EParamID(48), 6, false);
    m_Config.SetParam(EParamID(49), 4, false);

    m_Controller->StoreJob(false);
    EXPECT_EQ(Stored(14342).toInt(), 108);
    EXPECT_EQ(Stored(14343).toInt(), 3);
    EXPECT_EQ(Stored(14344).toInt(), 7);
    EXPECT_EQ(Stored(14345).toInt(), 6);
    EXPECT_EQ(Stored(14346).toInt(), 4);
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(14334), 0, 10).toInt(), 110);
    EXPECT_EQ(m_Config.GetParamIndexed2(EParamID(14344), 0, 2).toInt(), 9);
}

TEST_F(TVerdaControllerJobStoreTest, AResetDiscardsTheTasksLoggedTimesAndTheirFiles)
{
    TISO_Manager iso;
    iso.start();
    // The inner manager appears some time after start(), so the test waits for it before handing
    // iso to the controller.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return iso.GetIsoManager() != nullptr; }));
    m_Controller->m_isoManager = &iso;

    const QString saveFolder = m_Drive.filePath(QStringLiteral("TaskData"));
    QDir().mkpath(saveFolder);
    const QStringList logs = {"TLG00003.xml", "TLG00003.bin", "TLG00012.xml", "TLG00012.bin"};
    for (const QString &file : logs)
        TestSupport::WriteFile(saveFolder + "/" + file, "log");
    // No time log of the task has number 4, so this file must survive. It shows that the reset
    // goes by the task's own logs, 3 and 12, and doesn't empty the folder.
    TestSupport::WriteFile(saveFolder + "/TLG00004.bin", "another task's log");
    Task task(QStringLiteral("Spring"));
    task.set_taskdata_save_path(saveFolder);
    task.add_time(Element(QStringLiteral("TIM"), QString()));
    task.add_time_log(Time_log(3));
    task.add_time_log(Time_log(12));
    iso.SelectTask(task);
    {
        // The block ends the write lock before ResetJob is called, so this thread doesn't hold it
        // during the reset.
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetJobLogNumber(9);
        m_JobInfo.SetJobInProgress(true);
    }

    m_Controller->ResetJob();
    EXPECT_EQ(LogCount(QStringLiteral("Reset job")), 1);
    // The test's own handle is asked, not the manager's, so the selected task and this one must
    // share their data.
    EXPECT_EQ(task.num_times(), 0);
    EXPECT_EQ(task.num_time_logs(), 0);
    for (const QString &file : logs)
        EXPECT_FALSE(QFileInfo::exists(saveFolder + "/" + file)) << qPrintable(file);
    EXPECT_TRUE(QFileInfo::exists(saveFolder + "/TLG00004.bin"));
    {
        QReadLocker locker(&m_JobInfo.GetLock());
        // The log number moves on by two, from 9 to 11, and the next test expects the same without
        // an ISO manager.
        EXPECT_EQ(m_JobInfo.GetJobLogNumber(), 11);
        EXPECT_FALSE(m_JobInfo.IsJobInProgress());
    }
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 1);

    // The controller lets go first, then the thread is stopped and waited for, so that iso is not
    // destroyed while still running.
    m_Controller->m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
}

TEST_F(TVerdaControllerJobStoreTest, AResetWithoutTheISOManagerStillRestartsTheRecord)
{
    TThreeChannelFeatureManager features;
    m_Controller->m_featureManager = &features;
    // The spy has to exist before ResetJob, since it records only signals emitted after it is
    // attached.
    QSignalSpy reset(&features, &TFeatureManager::ResetJobRelatedData);
    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetJobLogNumber(9);
    }
    m_Controller->ResetJob();
    QReadLocker locker(&m_JobInfo.GetLock());
    EXPECT_EQ(m_JobInfo.GetJobLogNumber(), 11);
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(TVerdaControllerJobStoreTest, TheFirstCoverageMarksTheJobInProgressOnce)
{
    m_Config.SetParam(EParamID(9597), 37, false);
    m_Controller->OnCoverageAdded();
    // The second call finds the job already in progress and must not store again, hence the single
    // log entry below.
    m_Controller->OnCoverageAdded();
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 1);
    EXPECT_EQ(Stored(14351).toInt(), 37);
    QReadLocker locker(&m_JobInfo.GetLock());
    EXPECT_TRUE(m_JobInfo.IsJobInProgress());
}

TEST_F(TVerdaControllerJobStoreTest, AJobBecomingActiveRecordsItsVehicle)
{
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    QSignalSpy complete(m_Controller.get(), &TVerdaController::JobLoadIsComplete);
    EXPECT_FALSE(m_Controller->IsJobActive());
    // The spy is already listening, so the completion signal sent during this call is counted.
    m_Controller->MarkJobActive();
    EXPECT_TRUE(m_Controller->IsJobActive());
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(Stored(14333).toString(), QStringLiteral("Tractor"));
    TSystemSettingsProxy().SetActiveVehicle(QString());
}

TEST_F(TVerdaControllerJobStoreTest, AClosedJobIsNoLongerActiveAnywhere)
{
    TISO_Manager iso;
    iso.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return iso.GetIsoManager() != nullptr; }));
    m_Controller->m_isoManager = &iso;
    iso.SelectTask(Task(QStringLiteral("Spring")));
    m_Controller->MarkJobActive();
    QSignalSpy unload(m_Controller.get(), &TVerdaController::UnLoadAllVRCChannels);

    m_Controller->CloseJob();
    EXPECT_FALSE(m_Controller->IsJobActive());
    EXPECT_TRUE(TSystemSettingsProxy().GetActiveJob().isEmpty());
    EXPECT_EQ(m_Config.GetParam(EParamID(12700)).toString(), QString());
    EXPECT_FALSE(iso.GetSelectedTask().valid());
    EXPECT_EQ(unload.count(), 1);
    // The job was stored before it was closed; nothing is stored after.
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 1);
    // With no active job left this call must do nothing: the count stays at the one store made by
    // CloseJob.
    m_Controller->StoreJob(true);
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 1);

    m_Controller->m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
}

TEST_F(TVerdaControllerJobStoreTest, AnUnloadClearsThePatternWithoutStoringTheJob)
{
    m_Config.SetParam(EParamID(12730), 2, false);
    QSignalSpy changed(m_Controller.get(), &TVerdaController::FieldChanged);
    m_Controller->MarkJobActive();
    m_Controller->UnloadJob();
    EXPECT_FALSE(m_Controller->GetJobActiveFlag());
    // Covers both calls above: neither marking the job active nor unloading it may store, whereas
    // CloseJob stores once.
    EXPECT_EQ(LogCount(QStringLiteral("StoreJob")), 0);
    EXPECT_EQ(LogMessages(QStringLiteral("OnGuidanceClearPattern")), QStringList {QStringLiteral("CURVE_PATTERN")});
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
