/*
 * Loads two uniform rate maps through the real prescription thread and checks the scales the
 * colour manager fits to them. The fixture first points the process-wide config, log and job
 * pointers at its own members, then writes the shapefiles, fills in the job and starts the thread.
 * The tests begin once channel 1 has loaded and drive the manager through its job and file
 * notifications. TearDown deletes the thread before it puts the shared state back.
 */
#include "../sectioncontrol/PrescriptionTestSupport.h"

#include "ColorScaleTestSupport.h"
#include "TColorInterpolator.h"
#include "TColorManager.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TTwoChannelImplement : public PrescriptionTest::TRateImplement
{
public:
    TTwoChannelImplement() : TRateImplement(2) {}
    bool IsVRCAvailable(QString *) override { return true; }
};

} // namespace

// Two shapefile prescriptions in an active job: channel 0 with 50 everywhere, channel 1
// with 0 everywhere, loaded by the feature manager's prescription thread.
class TColorManagerPrescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        JobInfoPtr = &m_Job;
        PrescriptionTest::SetReference();
        m_Controller.m_featureManager = &m_Implement;
        const QString folder = m_Folder.filePath(QStringLiteral("North"));
        ASSERT_TRUE(QDir().mkpath(folder));
        TSystemSettingsProxy().SetActiveJobFolder(folder);
        const auto field = PrescriptionTest::Rectangle(0.0f, -200.0f, 100.0f, 0.0f);
        const auto other = PrescriptionTest::Rectangle(100.0f, -200.0f, 200.0f, 0.0f);
        ASSERT_TRUE(PrescriptionTest::WriteMap(folder + "/fifty", {field, other}, {50.0, 50.0}));
        ASSERT_TRUE(PrescriptionTest::WriteMap(folder + "/zero", {field, other}, {0.0, 0.0}));
        {
            // The job's lock is held for the whole group of settings, and the block ends before
            // the thread is started, so the lock is free by then.
            QWriteLocker locker(&m_Job.GetLock());
            m_Job.SetVRCJob(true);
            m_Job.SetVRCChannelCount(2);
            m_Job.SetVRCMapSource(0, QStringLiteral("fifty"));
            m_Job.SetVRCMapSource(1, QStringLiteral("zero"));
            for (int channel = 0; channel < 2; ++channel) {
                m_Job.SetVRCChannelIndex(channel, channel);
                m_Job.SetVRCChannelValue(channel, 0);
                m_Job.SetVRCMapUnits(channel, QStringLiteral("kg/ha"));
            }
        }
        TVRCThread *thread = PrescriptionTest::StartWithJobMaps(m_Implement);
        ASSERT_NE(thread, nullptr);
        QElapsedTimer clock;
        clock.start();
        // Loading runs on another thread, so the test polls every 20 ms. The 10 second limit turns
        // a load that does not finish into a failed assertion instead of a hang.
        while (!thread->IsChannelLoaded(1) && clock.elapsed() < 10000)
            QThread::msleep(20);
        ASSERT_TRUE(thread->IsChannelLoaded(1));
    }

    void TearDown() override
    {
        // The thread goes first, while the job, log and configuration installed in SetUp are still
        // in place.
        m_Implement.DeleteVRCThread();
        m_Controller.m_featureManager = nullptr;
        TSystemSettingsProxy().SetActiveJobFolder(QString());
        *NavigationSettings = TVehImplementState();
        TGPSInfoProxy().Reset();
        // This pointer was captured when the fixture's members were constructed, which is before
        // SetUp replaced the global one.
        JobInfoPtr = m_ProcessJobInfo;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TJobInfo m_Job;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    TVerdaController m_Controller;
    TTwoChannelImplement m_Implement;
    QTemporaryDir m_Folder;
};

TEST_F(TColorManagerPrescription, RateScalesSpanThePrescriptionsAndOneStepForAUniformRate)
{
    TColorManager manager;
    manager.OnVRCFilesAssignedToJob();
    // Bounds lists the lower and upper end of each range, so two numbers mean one range. A map of
    // 50 everywhere has equal ends, which widen down to zero and give 0 to 50. A map of 0 has
    // nothing to widen towards and gets 0 to 100.
    EXPECT_EQ(Bounds(manager.GetColorMapping(0, 0, AppliedRateDisplay)), (std::vector<double> {0, 50}));
    EXPECT_EQ(Bounds(manager.GetColorMapping(0, 1, AppliedRateDisplay)), (std::vector<double> {0, 100}));
    // Channels without a prescription keep the default scale.
    EXPECT_TRUE(manager.GetColorMapping(0, 2, AppliedRateDisplay)
                == TColorManager::DefaultColorMapper(AppliedRateDisplay));
}

TEST_F(TColorManagerPrescription, AnOperatorsScaleIsKeptWhileTheJobStaysOpenAndRefittedAfterItIsOpenedAgain)
{
    TColorManager manager;
    // The legend shows the scale before the operator edits it.
    manager.GetColorMapping(0, 0, AppliedRateDisplay);
    TColorMapper custom = TColorManager::DefaultColorMapper(AppliedRateDisplay);
    // Four ranges of 20 each, from 10 to 90, cannot be mistaken for the fitted 0 to 50 or for the
    // default 0 to 100.
    custom.Fill(4, 10.0, 90.0, *manager.GetInterpolator(AppliedRateDisplay));
    manager.SetColorMapper(0, 0, AppliedRateDisplay, custom);
    manager.OnVRCFilesAssignedToJob();
    EXPECT_TRUE(manager.GetColorMapping(0, 0, AppliedRateDisplay) == custom);

    // The stored scale is not marked customised, so the job opened again refits it.
    manager.OnJobLoaded(false);
    manager.OnVRCFilesAssignedToJob();
    EXPECT_EQ(Bounds(manager.GetColorMapping(0, 0, AppliedRateDisplay)), (std::vector<double> {0, 50}));
}
