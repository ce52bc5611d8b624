/*
 * Drives the wizard that turns a recorded job into as-driven lines by clicking its buttons, and
 * checks the captions, messages, files made and the setting for the active lines. Tests write
 * their jobs into m_Drive before opening the wizard, then go through step 2 (job), 3 (name), 4
 * (generating) and 5 (result). Where lines are really made, m_Manager is started first and
 * WaitForResult waits for the last page. With Open(false) no manager answers, so a test can look
 * at the request or play the manager's part itself.
 */
#include "LinesWizardConsole.h"

#include "TControlledTrafficAsDrivenWizard.h"
#include "TCoverageFile.h"
#include "TCoverageSegment.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobInfoScope.h"
#include "TProgressDialog.h"

#include <QSignalSpy>

namespace {

const QString Waiting = QStringLiteral("The lines are being generated. Please wait...");

// A boom sample 4 m wide across a northward track, centred on (x, y).
TCoverageSegment Sample(float x, float y)
{
    TCoverageSegment segment;
    // The two ends lie 2 m either side of x at the same y, the +x end first: Sample(0, -20) runs
    // from (2, -20) to (-2, -20).
    segment.Set(TWorldPoint(x + 2.0f, y), TWorldPoint(x - 2.0f, y));
    segment.sectionMask = 1;
    // One mask bit goes with one pair of edges, and their span of 4 equals the distance between
    // the two points above. A change of width has to be made in both places.
    segment.edgeOffsets = {0.0f, 4.0f};
    return segment;
}

// The as-driven lines wizard over an internal drive that holds jobs.
class TControlledTrafficAsDrivenWizardTest : public LinesWizardConsole
{
protected:
    // A stored job with its settings and, unless empty, coverage of one 60 m pass.
    void WriteJob(const QString &name, bool coverage = true, double hours = 2.0)
    {
        // Folder and files all carry the job's name, so "Pass" is stored as Jobs/Pass/Pass plus
        // the extension of each file.
        const QString folder = m_Drive.filePath("Jobs/" + name);
        // A fatal failure in this helper returns from the helper alone. The calling test runs on,
        // so its later failures may only follow from this one.
        ASSERT_TRUE(QDir().mkpath(folder));
        QSettings settings(folder + "/" + name + TSystemSettings::IniExtension, QSettings::IniFormat);
        settings.setValue("Parameters/13783", 11);
        settings.setValue("Parameters/14331", 1);
        settings.setValue("Parameters/13793", hours);
        settings.sync();
        if (coverage) {
            TCoverageFile file(folder + "/" + name + TSystemSettings::CoverageExtension, 11, 0, 1, {});
            // y falls from 0 to -60 in steps of 20, which makes the 60 m of the pass out of four
            // samples.
            ASSERT_TRUE(file.Append({Sample(0, 0), Sample(0, -20), Sample(0, -40), Sample(0, -60)}, Reference, true));
        }
    }

    TControlledTrafficAsDrivenWizard &Open(bool connected = true)
    {
        return OpenWizard<TControlledTrafficAsDrivenWizard>(connected);
    }
    TControlledTrafficAsDrivenWizard *Wizard() const
    {
        // Holds only after Open has put a wizard of this type into m_Wizard, as static_cast checks
        // nothing at run time.
        return static_cast<TControlledTrafficAsDrivenWizard *>(m_Wizard);
    }
    TPropertyWidget *NameRow() const { return Row(); }
    // Step 5 is the result page for a finished run and for an aborted one, so callers still have
    // to read the instruction text to tell which it was.
    void WaitForResult() { WaitForStep(5); }
};

} // namespace

TEST_F(TControlledTrafficAsDrivenWizardTest, TheJobPageListsTheJobsWithTheActiveOneSelected)
{
    WriteJob("Alpha");
    WriteJob("Pass");
    // Must be set before the wizard opens, because the selection is checked below without any
    // pick.
    TSystemSettingsProxy().SetActiveJob("Pass");
    Open();
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Generate As-Driven Lines"));
    // The count of 8 takes in the new project lines wizard, whose first page is "Step 1 of 8".
    // That is why the first page here, step 2, is captioned 4.
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 4 of 8"));
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("Select the job with coverage that will be used to generate as-driven lines."));
    EXPECT_EQ(m_Wizard->height(), MAX_TASK_WINDOW_HEIGHT);
    ASSERT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->GetPath(), QStringLiteral("Jobs"));
    EXPECT_EQ(List()->GetSelectedItem(), QStringLiteral("Pass"));
    EXPECT_TRUE(Next()->isEnabled());
    EXPECT_FALSE(m_Wizard->GetOkButton()->isVisible());

    // Up at the drive, nothing can be taken; opening the jobs folder selects the active job.
    List()->GoUp();
    EXPECT_FALSE(Next()->isEnabled());
    List()->ClearSelection();
    List()->ReleaseOnRow(Row(QStringLiteral("Jobs")));
    EXPECT_EQ(List()->GetPath(), QStringLiteral("Jobs"));
    EXPECT_EQ(List()->GetSelectedItem(), QStringLiteral("Pass"));
    EXPECT_TRUE(Next()->isEnabled());
    List()->ClearSelection();
    // Calls the handler with -1, which is no row's index, after the selection was emptied, so Next
    // has nothing to take and goes off.
    m_Wizard->OnFileListWidgetMouseReleased(-1);
    EXPECT_FALSE(Next()->isEnabled());
}

// A refusal leaves the wizard on the job page with the list in view, so another job can be picked
// at once. The three texts differ only in the reason filled in for %1.
TEST_F(TControlledTrafficAsDrivenWizardTest, AJobWhoseCoverageCannotBeUsedIsRefusedWithTheReason)
{
    WriteJob("Empty", false);
    WriteJob("Long", true, 1000.5);
    // The active job, still being worked with the master switch on.
    WriteJob("Busy");
    // Three things together make "Busy" the job under way: its folder is the active one, the
    // controller's job flag is on, and the job info in scope says in progress.
    TSystemSettingsProxy().SetActiveJobFolder(m_Drive.filePath("Jobs/Busy"));
    VerdaControllerPtr->SetJobActiveFlag(true);
    TJobInfo jobInfo;
    jobInfo.SetJobInProgress(true);
    // Declared after jobInfo and therefore destroyed before it, so the scope never outlives the
    // object it was given. It has to be a named local to last through all the cases.
    const TJobInfoScope ownJob(&jobInfo);
    const struct
    {
        const char *job;
        const char *reason;
    } cases[] = {{"Empty", "coverage empty"},
                 {"Long", "job duration too large"},
                 {"Busy", "coverage is still being recorded"}};
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.job);
        // Puts away the dialog of the case before, so that the message read below belongs to this
        // case's click.
        m_Wizard->GetMessageDialog().hide();
        Pick(QString::fromLatin1(c.job));
        Next()->click();
        EXPECT_EQ(Message(), QStringLiteral("Invalid Job: Selected job can not be processed (%1). Please select a "
                                            "different job or press \"Cancel\" to abort.")
                                 .arg(QString::fromLatin1(c.reason)));
        EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
        EXPECT_TRUE(List()->isVisible());
    }
}

TEST_F(TControlledTrafficAsDrivenWizardTest, TheProposedNameIsFreeAndATakenOrUnsafeNameIsRefused)
{
    WriteJob("Pass");
    // A bare folder, without a shapefile in it, is enough to make a name taken. The job "Pass"
    // would give the set "Pass", so the proposal moves on to "Pass_01".
    ASSERT_TRUE(QDir().mkpath(LinesFolder() + "/Pass"));
    ASSERT_TRUE(QDir().mkpath(LinesFolder() + "/Kept"));
    Open();
    Pick("Pass");
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 5 of 8"));
    EXPECT_TRUE(NameRow()->isVisible());
    EXPECT_EQ(NameRow()->GetPropertyName(), QStringLiteral("File Name"));
    EXPECT_EQ(NameRow()->GetPropertyValue(), QStringLiteral("Pass_01"));
    EXPECT_TRUE(Next()->isEnabled());

    const QString taken = QStringLiteral(
        "Invalid Settings: A file with that name already exists. Please enter a different name for the new file.");
    // The order counts: "Fresh" is the one accepted name and four refused ones follow it. That the
    // file name is still "Fresh" after the loop shows that a refused entry does not replace the
    // last accepted one.
    const struct
    {
        const char *name;
        bool accepted;
    } cases[] = {{"Kept", false}, {"Fresh", true}, {"../x", false}, {"..", false}, {"", false}, {"a/b", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Type(QString::fromLatin1(c.name));
        EXPECT_EQ(Next()->isEnabled(), c.accepted);
        EXPECT_EQ(Message().isEmpty(), c.accepted);
        // Compared as QLatin1String because == on two plain char pointers would compare addresses,
        // not text.
        if (QLatin1String(c.name) == QLatin1String("Kept")) {
            EXPECT_EQ(Message(), taken);
        }
    }
    EXPECT_EQ(m_Wizard->GetFileName(), QStringLiteral("Fresh"));
    // Back keeps to the job page; nothing was made.
    Back()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    EXPECT_FALSE(QFileInfo::exists(LinesFolder() + "/Fresh"));
}

// The request runs in the manager's own thread, and the set made becomes the active
// project lines.
TEST_F(TControlledTrafficAsDrivenWizardTest, LinesAreGeneratedInTheManagersThreadAndBecomeTheActiveSet)
{
    WriteJob("Pass");
    m_Manager.start();
    Open();
    QSignalSpy closed(Wizard(), &TControlledTrafficAsDrivenWizard::AsDrivenWizardClosed);
    QSignalSpy ok(m_Wizard, &TWindow::Ok);
    Pick("Pass");
    // The first Next leads to the name page, where "Pass" is still free and proposed as it is; the
    // second accepts it and starts the run.
    Next()->click();
    Next()->click();
    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 7 of 8"));
    EXPECT_EQ(m_Wizard->GetInstructionText(), Waiting);
    EXPECT_TRUE(m_Wizard->GetProgressDialog()->isVisible());
    EXPECT_FALSE(Next()->isEnabled());
    EXPECT_FALSE(Back()->isEnabled());
    // The wizard's own Cancel is off during the run, as are Next and Back, which leaves the cancel
    // of the progress dialog as the way to stop it.
    EXPECT_FALSE(m_Wizard->GetCancelButton()->isEnabled());
    WaitForResult();

    EXPECT_EQ(m_Wizard->GetStepCaption(), QStringLiteral("Step 8 of 8"));
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("As-driven lines have been generated. Press \"Okay\" to finish."));
    EXPECT_FALSE(m_Wizard->GetProgressDialog()->isVisible());
    EXPECT_FALSE(Next()->isVisible());
    EXPECT_FALSE(Back()->isVisible());
    EXPECT_FALSE(m_Wizard->GetCancelButton()->isVisible());
    ASSERT_TRUE(m_Wizard->GetOkButton()->isVisible());
    // WriteJob recorded a single pass, hence a single line.
    EXPECT_EQ(ReadLines(LinesFolder() + "/Pass/Pass.shp").size(), 1u);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(), QStringLiteral("Pass"));

    m_Wizard->GetOkButton()->click();
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(ok.count(), 1);
    // Opened again it starts over, and the name taken now is proposed with a counter.
    Open();
    // The wizard closed on step 5, so step 2 shows that opening it resets the page. "Pass" now
    // exists as a set, which turns the proposal into "Pass_01".
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
    Pick("Pass");
    Next()->click();
    EXPECT_EQ(NameRow()->GetPropertyValue(), QStringLiteral("Pass_01"));
}

TEST_F(TControlledTrafficAsDrivenWizardTest, AnAbortedRunCanBeStartedAgainUnderTheSameName)
{
    WriteJob("Pass");
    m_Manager.start();
    Open();
    // The operator cancels the progress while the run, held meanwhile, reports some.
    const QMetaObject::Connection cancelling = QObject::connect(
        &m_Manager, &TControlledTrafficManager::AsDrivenLinesProgress, &m_Manager,
        [this] {
            // Holds the emitting thread until the dialog's thread has run OnCancel. Such a call
            // deadlocks when both are the same thread, so m_Manager has to be running in its own,
            // and the main thread must process events for the call to return.
            QMetaObject::invokeMethod(m_Wizard->GetProgressDialog(), "OnCancel", Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
    Pick("Pass");
    Next()->click();
    Type("Driven");
    Next()->click();
    WaitForResult();
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("Generation of as-driven lines was aborted.\n\nPress \"Back\" to choose different "
                             "options and try again or \"Cancel\" to finish."));
    EXPECT_TRUE(m_Wizard->GetOkButton()->isVisible());
    // After an abort Okay stays in view but cannot be pressed, and Back takes the place of Next as
    // the way on.
    EXPECT_FALSE(m_Wizard->GetOkButton()->isEnabled());
    EXPECT_TRUE(Back()->isVisible());
    EXPECT_FALSE(Next()->isVisible());
    // The aborted run may leave no folder behind, or the second attempt would find the name
    // "Driven" taken.
    EXPECT_FALSE(QFileInfo::exists(LinesFolder() + "/Driven"));

    Back()->click();
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 3);
    EXPECT_EQ(NameRow()->GetPropertyValue(), QStringLiteral("Driven"));
    // Left connected, the lambda would cancel the second run at its first progress as well.
    QObject::disconnect(cancelling);
    Next()->click();
    WaitForResult();
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("As-driven lines have been generated. Press \"Okay\" to finish."));
    EXPECT_TRUE(QFileInfo::exists(LinesFolder() + "/Driven/Driven.shp"));
}

TEST_F(TControlledTrafficAsDrivenWizardTest, CancelWhileGeneratingAbortsAndCloses)
{
    WriteJob("Pass");
    // No manager answers: the run stays on.
    Open(false);
    QSignalSpy aborts(Wizard(), &TControlledTrafficAsDrivenWizard::AbortGenerateAsDrivenLines);
    QSignalSpy closed(Wizard(), &TControlledTrafficAsDrivenWizard::AsDrivenWizardClosed);
    QSignalSpy cancelled(m_Wizard, &TWindow::Cancel);
    Pick("Pass");
    Next()->click();
    Next()->click();
    ASSERT_EQ(m_Wizard->GetCurrentStep(), 4);
    // Called directly because the button is disabled during a run, and click() does nothing on a
    // disabled button.
    m_Wizard->OnCancel();
    EXPECT_EQ(aborts.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(m_Wizard->isVisible());
    // A run that ends anyway, its abort too late, changes nothing of the cancelled wizard.
    const QString active = TSystemSettingsProxy().GetActiveProjectLinesShapeFile();
    Wizard()->OnGenerateAsDrivenLinesFinished(true);
    EXPECT_FALSE(m_Wizard->isVisible());
    EXPECT_EQ(TSystemSettingsProxy().GetActiveProjectLinesShapeFile(), active);
    // Cancelling hides the wizard but leaves it on step 4; it is the next opening that goes back
    // to step 2.
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 4);
    Open(false);
    EXPECT_EQ(m_Wizard->GetCurrentStep(), 2);
}

TEST_F(TControlledTrafficAsDrivenWizardTest, TheFileNameModeIsAppliedOnce)
{
    WriteJob("Pass");
    Open(false);
    QSignalSpy requests(Wizard(), &TControlledTrafficAsDrivenWizard::GenerateAsDrivenLines);
    // Mode 1 passes over the name page: a single Next on the job page already sends the request,
    // with the job's name "Pass" for the set.
    m_Wizard->SetFileNameMode(1, QString());
    Pick("Pass");
    Next()->click();
    ASSERT_EQ(requests.count(), 1);
    // The request carries the coverage file with its full path, then the folder for the lines,
    // then the name of the new set without path or extension.
    EXPECT_EQ(requests.at(0).at(0).toString(),
              m_Drive.filePath("Jobs/Pass/Pass") + TSystemSettings::CoverageExtension);
    EXPECT_EQ(requests.at(0).at(1).toString(), LinesFolder());
    EXPECT_EQ(requests.at(0).at(2).toString(), QStringLiteral("Pass"));
    m_Wizard->OnCancel();

    Open(false);
    // Mode 2 does stop at the name page, with the given name filled in instead of one made from
    // the job.
    m_Wizard->SetFileNameMode(2, QStringLiteral("Given"));
    Pick("Pass");
    Next()->click();
    EXPECT_EQ(NameRow()->GetPropertyValue(), QStringLiteral("Given"));
    EXPECT_EQ(m_Wizard->GetFileName(), QStringLiteral("Given"));
    // Going back and picking the job again uses the mode up: the name page now proposes "Pass" and
    // no longer "Given".
    Back()->click();
    Pick("Pass");
    Next()->click();
    EXPECT_EQ(NameRow()->GetPropertyValue(), QStringLiteral("Pass"));
    // Still the one request of the first half, since the second half never went past the name
    // page.
    EXPECT_EQ(requests.count(), 1);
}
