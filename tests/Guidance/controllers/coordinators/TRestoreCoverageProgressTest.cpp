// A job's stored coverage, restored by the logging coordinator in its thread, shows its
// progress in the coverage restore dialog.
#include "CoordinatorTestSupport.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TLoggingCoordinator.h"
#include "TPath.h"
#include "TRestoreCoverageProgress.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWriteLocker>

namespace restore_coverage_progress_test {

namespace {

// The running system and the stored samples share this reference, so the samples' local metres
// mean the same place when they are restored.
const TGeographicPoint Origin(52.0, 5.0, 40.0);

// The coordinator works in its own thread while the controller and the dialog live in the test's
// thread, so what it signals reaches them only when the test runs its event loop.
class TRestoreCoverageProgressTest : public TCoordinatorEnvironment
{
protected:
    void SetUp() override
    {
        TCoordinatorEnvironment::SetUp();
        ASSERT_TRUE(m_Drive.isValid());
        m_SavedDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        const QString job = m_Drive.filePath(QStringLiteral("Fields/North/Jobs/Spring"));
        ASSERT_TRUE(QDir().mkpath(job));
        m_Settings.SetActiveJobFolder(job);
        // As the central controller relays them once it is initialised.
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::RestoreCoverageInProgressSignal, &m_Controller,
                         &TVerdaController::RestoreCoverageInProgressSignal);
        // Both relays stand before the thread starts, so no signal of the restore can pass
        // unheard.
        QObject::connect(&m_Coordinator, &TLoggingCoordinator::RestoreCoverageCompletedSignal, &m_Controller,
                         &TVerdaController::RestoreCoverageCompletedSignal);
        m_Coordinator.start(TLoggingCoordinator::ThreadPriority);
        SetReference(Origin);
        // Blocks until the slot has run in the coordinator's thread, which must therefore be
        // running already; the reference is thus in place before a test loads its job.
        QMetaObject::invokeMethod(&m_Coordinator, "OnReferencePointSet", Qt::BlockingQueuedConnection);
    }

    void TearDown() override
    {
        m_Coordinator.Stop();
        // The thread must have ended before the paths are closed, the job folder is reset and the
        // members it uses are destroyed.
        m_Coordinator.wait();
        for (TPath *path : PathPtr) {
            QWriteLocker locker(&path->lock);
            path->Close();
        }
        m_Settings.SetActiveJobFolder(QString());
        {
            QWriteLocker locker(&JobInfoPtr->GetLock());
            JobInfoPtr->SetJobInProgress(false);
        }
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
        TCoordinatorEnvironment::TearDown();
    }

    void SetUpLayers(int layers)
    {
        SetParam(6572, layers);
        for (int i = 0; i < layers; ++i) {
            SetParam(48 + i, 1);
            m_Config.SetParamIndexed(EParamID(1633), i, 0, 3.0, false);
        }
        QWriteLocker locker(&JobInfoPtr->GetLock());
        // The same number as WriteLayer gives its writer; the two must change together.
        JobInfoPtr->SetJobLogNumber(11);
    }

    // A layer's stored coverage, large enough for its restore to report progress.
    void WriteLayer(int boom)
    {
        TCoverageFile writer(m_Settings.GetActiveCoveragePath(), 11, boom, 0, {});
        writer.SetSectionOffsets({3.0f}, 0.0f, TWorldPoint());
        std::vector<TCoverageSegment> samples(16000);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Sample i lies at x = 2i with its ends 1.5 m either side of y = 0: a strip 3 m wide
            // whose last sample, 15999, is at 31998 m.
            samples[i].Set(TWorldPoint(2.0f * i, 1.5f), TWorldPoint(2.0f * i, -1.5f));
            samples[i].edgeOffsets = {0.0f, 3.0f};
            samples[i].sectionMask = 1;
        }
        ASSERT_TRUE(writer.Append(samples, Origin, true));
    }

    // The job is loaded: the coordinator restores its coverage.
    void LoadJob()
    {
        // The slot is found by name at run time, so its name and two int arguments must match. The
        // call returns when the slot has run, but signals queued for the test's thread are still
        // waiting then, hence the WaitUntil in the tests.
        QMetaObject::invokeMethod(&m_Coordinator, "HandleMessage", Qt::BlockingQueuedConnection, Q_ARG(int, 3),
                                  Q_ARG(int, 5));
    }

    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
    TSystemSettingsProxy m_Settings;
    TVerdaController m_Controller;
    TLoggingCoordinator m_Coordinator;
};

} // namespace

TEST_F(TRestoreCoverageProgressTest, LoadingAJobWithThreeStoredLayersShowsEachLayerAndTheEnd)
{
    SetUpLayers(3);
    for (int boom = 0; boom < 3; ++boom)
        WriteLayer(boom);
    TRestoreCoverageProgress dialog(nullptr);
    dialog.Setup();
    dialog.MakeSystemConnections();
    QStringList messages;
    // Slots run in the order they were connected, so this one reads the message after the dialog's
    // own slots for the signal. Only changes are kept: layers 1, 1, 2 give two entries.
    QObject::connect(&m_Controller, &TVerdaController::LoadingCoverageProgress, &dialog, [&] {
        if (messages.isEmpty() || messages.back() != dialog.GetMessage())
            messages << dialog.GetMessage();
    });
    LoadJob();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return dialog.GetMessage() == QLatin1String("Coverage Restored"); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Job Loading"));
    EXPECT_EQ(dialog.GetProgress(), 100);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.front(), QStringLiteral("Restoring coverage layer 1 of 3"));
    EXPECT_EQ(messages.back(), QStringLiteral("Restoring coverage layer 3 of 3"));
    // Done, the operator closes it.
    ASSERT_TRUE(dialog.GetOkButton()->isVisible());
    ASSERT_TRUE(dialog.GetOkButton()->isEnabled());
    dialog.GetOkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TRestoreCoverageProgressTest, AJobWithoutStoredCoverageNeverShowsIt)
{
    SetUpLayers(2);
    TRestoreCoverageProgress dialog(nullptr);
    dialog.Setup();
    dialog.MakeSystemConnections();
    bool completed = false;
    // The wait needs a sign that loading has ended; without it the dialog would be hidden simply
    // because nothing had happened yet.
    QObject::connect(&m_Controller, &TVerdaController::JobLoadIsComplete, &dialog, [&] { completed = true; });
    LoadJob();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return completed; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetMessage().isEmpty());
}

} // namespace restore_coverage_progress_test
