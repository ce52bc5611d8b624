/*
 * Drives the job functions behind the menus: asking whether a job is loaded, clearing it, allowing
 * a new one and opening the VRC wizard. Clearing takes two steps: TryClearJob checks the
 * conditions, marks an operation on the central controller and shows a question; a Yes checks
 * again before it clears, and either answer ends the operation and reports by signal. The cases
 * set job, GPS reference, master switch and task state through the fixture, then read reason
 * strings, signals and visible dialogs. The dialogs have no parent, so the cases find them among
 * the application's top-level widgets and close them between steps.
 */
#include "FunctionsConsole.h"

#include "TCommonJobFunctions.h"
#include "TMessageDialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStringList>

namespace common_job_functions_test {

namespace {

// Loading this task does not forbid a clear by itself; the task has to be selected and started
// first.
const char RunningTaskData[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <TSK A="TSK1" B="Spraying" G="1"/>
</ISO11783_TaskData>
)";

const QString NoJob = QStringLiteral("No active job.");
const QString NoReference = QStringLiteral("GPS reference data has not been received. Job is not loaded.");
const QString MasterOn = QStringLiteral("Please turn off the master switch before clearing a job.");
const QString TaskRuns = QStringLiteral("Please stop the task before clearing a job.");

// The visible parentless dialogs, newest last.
QList<TMessageDialog *> ShownDialogs()
{
    QList<TMessageDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

void CloseDialogs()
{
    for (TMessageDialog *dialog : ShownDialogs())
        dialog->HideWindow();
    // Deletions posted with deleteLater would otherwise wait for an event loop; sending them here
    // removes the dialogs at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TCommonJobFunctionsTest : public FunctionsConsole
{
protected:
    void TearDown() override
    {
        // A dialog left open by one case would be found by the next, since the search covers the
        // whole application.
        CloseDialogs();
        FunctionsConsole::TearDown();
    }

    // A loaded, placed job with the master switch off: clearing may be asked.
    void Clearable()
    {
        SetJobName(QStringLiteral("Barley"));
        SetReferenceData(true);
        SetMasterSwitch(false);
    }

    // Picks the question by its type, so a refusal message is not taken for it; null when no
    // question is visible.
    TMessageDialog *Question() const
    {
        for (TMessageDialog *dialog : ShownDialogs()) {
            if (dialog->GetType() == TMessageDialog::YesNoDialog)
                return dialog;
        }
        return nullptr;
    }

    // Every answer of the clear flow, in the order it came.
    QStringList Record()
    {
        // Each call connects the slots again, so a second call in one case would record every
        // event twice. A case calls this once and empties m_Events itself between rounds.
        m_Events.clear();
        QObject::connect(&m_Functions, &TCommonJobFunctions::ClearJobWasSuccessful, &m_Functions,
                         [this] { m_Events << QStringLiteral("success"); });
        // A failure adds two entries, the second telling whether the operation was still marked
        // when the signal came: "closed" after a No, "open" after a refused Yes.
        QObject::connect(&m_Functions, &TCommonJobFunctions::ClearJobWasNotSuccessful, &m_Functions, [this] {
            m_Events << QStringLiteral("failure")
                     << (m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive() ? QStringLiteral("open")
                                                                                 : QStringLiteral("closed"));
        });
        // The job controller's own signal stands for the clearing, so its place in the list shows
        // that the job was cleared before success was told.
        QObject::connect(&m_Jobs, &TJobController::JobChanged, &m_Functions,
                         [this] { m_Events << QStringLiteral("cleared"); });
        return m_Events;
    }

    TCommonJobFunctions m_Functions;
    QStringList m_Events;
};

} // namespace

// The job checks come first, then the master switch: each refusal shows nothing and
// replaces an old reason; a clear that may go ahead asks and marks the operation.
TEST_F(TCommonJobFunctionsTest, ClearingAJobNeedsALoadedPlacedJobAndTheMasterSwitchOff)
{
    struct Case
    {
        QString job;
        bool reference;
        bool master;
        QString loadedReason;
        QString clearReason;
    };
    // Rows two and three have the master switch on and still name the job's own trouble, which
    // pins the order of the checks. Row four is the one where the two reasons differ: the job
    // counts as loaded but may not be cleared.
    const Case cases[] = {
        {QString(), true, false, NoJob, NoJob},
        {QString(), true, true, NoJob, NoJob},
        {QStringLiteral("Barley"), false, true, NoReference, NoReference},
        {QStringLiteral("Barley"), true, true, QString(), MasterOn},
        {QStringLiteral("Barley"), true, false, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.job + " " + QString::number(c.reference) + " " + QString::number(c.master)).toStdString());
        SetJobName(c.job);
        SetReferenceData(c.reference);
        SetMasterSwitch(c.master);
        QString reason = QStringLiteral("old");
        EXPECT_EQ(m_Functions.IsJobLoaded(&reason), c.loadedReason.isEmpty());
        EXPECT_EQ(reason, c.loadedReason);
        EXPECT_TRUE(m_Functions.IsJobLoaded(nullptr) == c.loadedReason.isEmpty());

        reason = QStringLiteral("old");
        const bool asked = m_Functions.TryClearJob(&reason);
        EXPECT_EQ(asked, c.clearReason.isEmpty());
        EXPECT_EQ(reason, c.clearReason);
        EXPECT_EQ(Question() != nullptr, asked);
        EXPECT_EQ(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive(), asked);
        if (TMessageDialog *question = Question()) {
            EXPECT_EQ(question->GetTitle(), QStringLiteral("Clear Job"));
            EXPECT_EQ(question->GetMessage(),
                      QStringLiteral("Are you sure that you would like to clear this job? All coverage data will be "
                                     "cleared. Job totals will be reset."));
            // The accepted clear has marked an operation; answering No ends it before the dialog
            // is closed.
            emit question->No();
        }
        CloseDialogs();
    }
}

TEST_F(TCommonJobFunctionsTest, YesClearsTheJobThenTellsSuccessThenEndsTheOperation)
{
    Clearable();
    Record();
    ASSERT_TRUE(m_Functions.TryClearJob(nullptr));
    // Qt runs slots in the order they were connected, so this one, connected after Record, adds
    // its entry behind "success".
    QObject::connect(&m_Functions, &TCommonJobFunctions::ClearJobWasSuccessful, &m_Functions, [this] {
        m_Events << (m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive() ? QStringLiteral("open")
                                                                             : QStringLiteral("closed"));
    });
    // The whole clear runs inside this call, so the events can be read right after it.
    Question()->OnYes();
    EXPECT_EQ(m_Events, QStringList({"cleared", "success", "open"}));
    EXPECT_FALSE(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive());
}

// No, and a Yes given after the master switch went on, both end the operation without
// clearing; the refused Yes says why.
TEST_F(TCommonJobFunctionsTest, NoAndARefusedYesLeaveTheJobAndEndTheOperation)
{
    Clearable();
    Record();
    ASSERT_TRUE(m_Functions.TryClearJob(nullptr));
    emit Question()->No();
    EXPECT_EQ(m_Events, QStringList({"failure", "closed"}));
    // Takes away the first question so that the next search can only find the new one.
    CloseDialogs();

    m_Events.clear();
    ASSERT_TRUE(m_Functions.TryClearJob(nullptr));
    TMessageDialog *question = Question();
    // The switch goes on after the first check has passed, so only the check made at the answer
    // can refuse.
    SetMasterSwitch(true);
    question->OnYes();
    // Unlike a No, a refused Yes reports the failure while the operation is still marked; the mark
    // is gone once OnYes returns.
    EXPECT_EQ(m_Events, QStringList({"failure", "open"}));
    EXPECT_FALSE(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive());
    const QList<TMessageDialog *> shown = ShownDialogs();
    // The answered question no longer shows, so the one visible dialog is the refusal.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->GetTitle(), QStringLiteral("Operation Not Permitted"));
    EXPECT_EQ(shown[0]->GetMessage(), MasterOn);
}

// A running task forbids the clear, before the question and again at the answer; the
// master switch is named first when both stand in the way.
TEST_F(TCommonJobFunctionsTest, ARunningTaskForbidsTheClear)
{
    Clearable();
    ASSERT_NO_FATAL_FAILURE(StartTaskData(RunningTaskData));
    Record();
    ASSERT_TRUE(m_Functions.TryClearJob(nullptr));
    TMessageDialog *question = Question();
    m_Iso->SelectTask(Live().get_tasks(0));
    m_Iso->StartTask();
    // Makes sure the controller sees the running task, since otherwise the Yes would simply clear
    // the job.
    ASSERT_TRUE(m_Env.m_Controller.IsTaskActive());
    question->OnYes();
    EXPECT_EQ(m_Events, QStringList({"failure", "open"}));
    ASSERT_FALSE(ShownDialogs().isEmpty());
    EXPECT_EQ(ShownDialogs().last()->GetMessage(), TaskRuns);
    CloseDialogs();

    // The task still runs, so the refusal now comes from the first check. Turning the master
    // switch on as well changes the reason from TaskRuns to MasterOn.
    QString reason;
    EXPECT_FALSE(m_Functions.TryClearJob(&reason));
    EXPECT_EQ(reason, TaskRuns);
    SetMasterSwitch(true);
    EXPECT_FALSE(m_Functions.TryClearJob(&reason));
    EXPECT_EQ(reason, MasterOn);
    m_Iso->StopTask();
}

// A new job needs the GPS date and time, then task data or an active field; success
// leaves the caller's text as it was.
TEST_F(TCommonJobFunctionsTest, ANewJobNeedsGPSTimeAndAFieldOutsideTaskData)
{
    struct Case
    {
        bool time;
        bool taskData;
        QString field;
        QString reason;
    };
    // A reason of "old" marks success, because this function leaves the text alone where
    // IsJobLoaded empties it. Row one names the missing time although a field and task data are
    // there; row three passes without a field because task data is enabled.
    const Case cases[] = {
        {false, true, QStringLiteral("North"), QStringLiteral("GPS Time and Date not received.")},
        {true, false, QString(), QStringLiteral("No active field.")},
        {true, true, QString(), QStringLiteral("old")},
        {true, false, QStringLiteral("North"), QStringLiteral("old")},
    };
    TChosenFeatures features;
    m_Env.m_Controller.m_features = &features;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.reason).toStdString());
        m_Env.SetParam(12741, c.time);
        m_Env.SetParam(12715, c.field);
        features.SetEnabled(EFeature(61), c.taskData);
        QString reason = QStringLiteral("old");
        EXPECT_EQ(m_Functions.CanCreateNewJob(&reason), c.reason == QStringLiteral("old"));
        EXPECT_EQ(reason, c.reason);
    }
    // The feature set is local to this case while the controller lives until the fixture ends, so
    // the pointer must not outlast it.
    m_Env.m_Controller.m_features = nullptr;
}

// A job on prescription maps reopens the wizard whatever else holds; another job needs
// the master switch off, then no job in progress. A missing wizard opens nothing.
TEST_F(TCommonJobFunctionsTest, TheVRCWizardOpensOnlyWhenTheJobAllowsIt)
{
    struct Case
    {
        bool vrcJob;
        bool inProgress;
        bool master;
        bool wizard;
        bool shown;
        QString refusal;
    };
    const QString masterText = QStringLiteral("Please turn off the master switch before configuring VRC.");
    const QString progressText = QStringLiteral("Cannot configure VRC while a job is in progress. Create a new job or "
                                                "clear the coverage data from the current job.");
    // Row one has both obstacles and still opens the wizard, as the job is a VRC job. Row two has
    // both for another job and names the switch; row three, with the switch off, names the job in
    // progress. Row five is allowed but has no wizard, so it answers false without a message.
    const Case cases[] = {
        {true, true, true, true, true, QString()},
        {false, true, true, true, false, masterText},
        {false, true, false, true, false, progressText},
        {false, false, false, true, true, QString()},
        {false, false, false, false, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.refusal + QString::number(c.vrcJob) + QString::number(c.wizard)).toStdString());
        {
            // The write lock ends with this block, so the call under test can take the job info's
            // lock itself.
            QWriteLocker locker(&m_Env.m_JobInfo.GetLock());
            m_Env.m_JobInfo.SetVRCJob(c.vrcJob);
            m_Env.m_JobInfo.SetJobInProgress(c.inProgress);
        }
        SetMasterSwitch(c.master);
        // Drops the wizard of the row before, so that the last row really has none and no earlier
        // one is still visible.
        TScreenNavigator::RemoveAllScreens();
        if (c.wizard)
            TScreenNavigator::AddScreen<TWindow>(134, MainScreen);
        EXPECT_EQ(m_Functions.TryShowVRCWizard(), c.shown);
        TWindow *wizard = TScreenNavigator::GetScreen(134);
        EXPECT_EQ(wizard && wizard->isVisible(), c.shown);
        const QList<TMessageDialog *> shown = ShownDialogs();
        ASSERT_EQ(shown.size(), c.refusal.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            EXPECT_EQ(shown[0]->GetTitle(), QStringLiteral("Operation Not Permitted"));
            EXPECT_EQ(shown[0]->GetMessage(), c.refusal);
        }
        // A refusal left open would be counted again in the next row.
        CloseDialogs();
    }
}

} // namespace common_job_functions_test
