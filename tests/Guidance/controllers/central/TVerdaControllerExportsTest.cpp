/*
 * Checks how the controller starts exports and takes in their results. A start call stores the
 * selection and flags, clears its done flag and posts a pair of numbers through
 * LoggingCoordinatorSignal, which a signal spy records. The completion handlers, called directly
 * here in place of the real export, set the done flags again and pass the result on as signals.
 */
#include "ControllerConsole.h"

#include <QSignalSpy>

using TVerdaControllerExports = ControllerConsole;

namespace {

// Reads both arguments of one recorded emission. The index must lie within the spy's count, which
// is why the tests assert the count before they look at message 0.
QList<int> Message(const QSignalSpy &spy, int index)
{
    return {spy.at(index).at(0).toInt(), spy.at(index).at(1).toInt()};
}

} // namespace

TEST_F(TVerdaControllerExports, ASingleJobExportAsksForItsDestinationBit)
{
    TVerdaController &controller = Build({});
    QSignalSpy posted(&controller, &TVerdaController::LoggingCoordinatorSignal);
    TJobExportOptions options;
    options.createShapeFiles = true;
    options.perPointDataFiles = false;
    controller.ExportJob(2, options);

    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(Message(posted, 0), QList<int>({3, 6}));
    // Job 2 is turned into the bit 1 << 2, so the selection reads 4.
    EXPECT_EQ(controller.GetExportSelection(), 4);
    EXPECT_TRUE(controller.GetExportFlags().createShapeFiles);
    EXPECT_FALSE(controller.GetExportFlags().perPointDataFiles);
    EXPECT_FALSE(controller.m_jobExportDone);
    EXPECT_FALSE(controller.AreExportsDone());
    EXPECT_EQ(LogMessages(QStringLiteral("Export job")), QStringList({QString()}));
    // The shift is taken modulo the word's width.
    controller.ExportJob(33, options);
    // 33 modulo 32 leaves 1, and 1 << 1 is 2.
    EXPECT_EQ(controller.GetExportSelection(), 2);
}

TEST_F(TVerdaControllerExports, AMultipleJobExportHandsItsListOverOnceEvenWhenEmpty)
{
    TVerdaController &controller = Build({});
    QSignalSpy posted(&controller, &TVerdaController::LoggingCoordinatorSignal);
    controller.ExportMultipleJobs({}, TJobExportOptions(), 7);
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(Message(posted, 0), QList<int>({3, 12}));
    // Unlike a single job's number, this selection is stored as it is passed: 7 stays 7.
    EXPECT_EQ(controller.GetExportSelection(), 7);
    QList<QFileInfo> taken;
    // The message went out for the empty list too, so whoever takes the list must expect a false
    // result.
    EXPECT_FALSE(controller.TakeExportJobList(taken));

    const QList<QFileInfo> jobs = {QFileInfo(QStringLiteral("/jobs/a")), QFileInfo(QStringLiteral("/jobs/b"))};
    controller.ExportMultipleJobs(jobs, TJobExportOptions(), 1);
    ASSERT_TRUE(controller.TakeExportJobList(taken));
    EXPECT_EQ(taken, jobs);
    // Taking the list empties the controller's copy, so the same jobs cannot be taken twice.
    EXPECT_FALSE(controller.TakeExportJobList(taken));
    EXPECT_EQ(LogMessages(QStringLiteral("Export multiple jobs")).size(), 2);
}

TEST_F(TVerdaControllerExports, TheDoneFlagsFollowTheResults)
{
    TVerdaController &controller = Build({});
    QSignalSpy jobDone(&controller, &TVerdaController::JobExportComplete);
    QSignalSpy multipleDone(&controller, &TVerdaController::ExportMultipleJobReportsCompleted);
    QSignalSpy cropvaneDone(&controller, &TVerdaController::CropvaneJobExportComplete);
    QSignalSpy planningDone(&controller, &TVerdaController::ZenfaJobExportComplete);
    QSignalSpy posted(&controller, &TVerdaController::LoggingCoordinatorSignal);

    controller.ExportJob(0, TJobExportOptions());
    controller.OnZenfaJobExportComplete(1);
    // The Zenfa result is passed on as a signal but leaves the job export pending; it takes
    // OnJobExportComplete to finish it.
    EXPECT_FALSE(controller.m_jobExportDone);
    EXPECT_EQ(planningDone.count(), 1);
    controller.OnJobExportComplete(0);
    EXPECT_TRUE(controller.m_jobExportDone);
    ASSERT_EQ(jobDone.count(), 1);
    EXPECT_EQ(jobDone.at(0).at(0).toInt(), 0);

    controller.ExportMultipleJobs({}, TJobExportOptions(), 0);
    // Single and multiple exports share this flag, so the new start takes back the true left by
    // the job before.
    EXPECT_FALSE(controller.m_jobExportDone);
    controller.OnExportMultipleJobReportsCompleted({});
    EXPECT_TRUE(controller.m_jobExportDone);
    EXPECT_EQ(multipleDone.count(), 1);

    controller.ExportCropvaneJob();
    // The two earlier exports posted as well, so the last message is the one to read.
    EXPECT_EQ(Message(posted, posted.count() - 1), QList<int>({3, 9}));
    EXPECT_FALSE(controller.m_cropvaneExportDone);
    // The Cropvane export has a flag of its own and leaves the finished job export alone.
    EXPECT_TRUE(controller.m_jobExportDone);
    controller.OnCropvaneJobExportComplete(1);
    EXPECT_TRUE(controller.m_cropvaneExportDone);
    EXPECT_EQ(cropvaneDone.count(), 1);
    EXPECT_EQ(LogMessages(QStringLiteral("Export Cropvane job")), QStringList({QString()}));
}
