#include "MapScreenEnvironment.h"
#include "ScreenGlobals.h"
#include "TAppFeatures.h"
#include "TBaseECUDeviceLogic.h"
#include "TBoundaryController.h"
#include "TCommonFieldFunctions.h"
#include "TCommonJobFunctions.h"
#include "TControlledTrafficNewProjectLines.h"
#include "TDataExchangeFunctions.h"
#include "TFeatureManager.h"
#include "TGuidelineController.h"
#include "THeadlandManager.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TNewFile.h"
#include "TQuickStartControl.h"
#include "TQuickStartStatus.h"
#include "TQuickStartTaskDataControl.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TTaskFunctions.h"
#include "TISO_Manager.h"
#include "Element_widget.h"
#include "TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A step window that the test answers in the operator's place.
class TStepWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TStepWindow(QWidget *parent)
        : TWindow(parent)
    {
    }
};

constexpr int NewFieldScreen = 31;
constexpr int SelectFileScreen = 21;
constexpr int NewFileScreen = 29;
constexpr int ProjectLinesScreen = 179;
constexpr int ExportFailedScreen = 53;
constexpr int NewTaskScreen = 187;

class TQuickStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        m_Env.SetParam(6581, true); // the console simulates the implement
        m_Implement.CreateSimulationLogics();
        m_Env.m_Controller.m_featureManager = &m_Implement;
        m_Env.m_Controller.m_headlandManager = &m_Headland;
        SetMasterSwitch(false);
        m_Env.SetParam(12741, true); // GPS time and date received
    }

    void TearDown() override
    {
        m_Control.reset();
        TScreenNavigator::RemoveAllScreens();
        m_Env.m_Controller.m_headlandManager = nullptr;
        m_Env.m_Controller.m_features = nullptr;
        m_Env.m_Controller.m_featureManager = nullptr;
        m_Implement.DeleteSimulationLogics();
        qunsetenv("AGTERM_SYSROOT");
    }

    void SetMasterSwitch(bool on)
    {
        TBaseECUDeviceLogic *device = m_Implement.GetDeviceLogic();
        ASSERT_NE(device, nullptr);
        device->SetMasterSwitchOn(on);
    }

    void SetUSBDrive(bool present)
    {
        QDir usb(m_Root.filePath(QStringLiteral("media/usb")));
        if (present)
            ASSERT_TRUE(usb.mkpath(QStringLiteral(".")));
        else
            usb.removeRecursively();
    }

    TStepWindow *AddStepWindow(int id)
    {
        TScreenNavigator::AddScreen<TStepWindow>(id, MainScreen);
        return static_cast<TStepWindow *>(TScreenNavigator::GetScreen(id));
    }

    template <typename T>
    T *AddWindow(int id)
    {
        TScreenNavigator::AddScreen<T>(id, MainScreen);
        return static_cast<T *>(TScreenNavigator::GetScreen(id));
    }

    TQuickStartControl &JobControl()
    {
        m_Control = std::make_unique<TQuickStartControl>(MainScreen, &m_Features, &m_DataExchange, &m_JobFunctions);
        return static_cast<TQuickStartControl &>(*m_Control);
    }

    TQuickStartTaskDataControl &TaskControl()
    {
        m_Features.SetEnabled(EFeature(61), true);
        m_Env.m_Controller.m_features = &m_Features;
        m_Control = std::make_unique<TQuickStartTaskDataControl>(MainScreen, &m_Features, &m_DataExchange,
                                                                 &m_JobFunctions, &m_FieldFunctions, &m_TaskFunctions);
        return static_cast<TQuickStartTaskDataControl &>(*m_Control);
    }

    // The levels whose rows the status window shows, in level order.
    std::vector<int> ShownRows() const
    {
        std::vector<int> rows;
        TQuickStartStatus *status = m_Control->GetStatusWindow();
        for (int level = 0; level < TQuickStartStatus::LevelCount; ++level) {
            if (!status->GetNameLabel(level)->isHidden())
                rows.push_back(level);
        }
        return rows;
    }

    QString Result() const { return m_Control->GetStatusWindow()->GetMessageLabel()->text(); }

    QTemporaryDir m_Root;
    TMapScreenEnvironment m_Env;
    TChosenFeatures m_Features;
    TFeatureManager m_Implement {&m_Env.m_Config, nullptr, nullptr, nullptr};
    THeadlandManager m_Headland {nullptr};
    TBoundaryController m_Boundaries {nullptr};
    TGuidelineController m_Guidelines {nullptr};
    TJobController m_Jobs {nullptr};
    TCommonJobFunctions m_JobFunctions;
    TDataExchangeFunctions m_DataExchange;
    TCommonFieldFunctions m_FieldFunctions {&m_Boundaries};
    TTaskFunctions m_TaskFunctions {&m_FieldFunctions, &m_Features};
    std::unique_ptr<TQuickStartBaseControl> m_Control;
};

} // namespace

// With every step switched off the run goes straight to the finish; a successful run
// hides its window two seconds later when asked to, and the sequencer is idle again.
TEST_F(TQuickStartTest, ARunWithoutStepsCompletesAndHidesLater)
{
    m_Env.SetParam(12813, true);
    TQuickStartControl &control = JobControl();
    QSignalSpy complete(&control, &TQuickStartBaseControl::TaskComplete);
    QSignalSpy finished(&control, &TQuickStartBaseControl::QuickStartHasFinished);

    // From before the start, which sets the hide going: a slow check in between would
    // otherwise shorten the two seconds measured.
    QElapsedTimer clock;
    clock.start();
    control.Start();
    EXPECT_FALSE(control.IsIdle());
    EXPECT_EQ(control.GetCurrentLevel(), TQuickStartBaseControl::FinishLevel);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_TRUE(complete[0][0].toBool());
    EXPECT_EQ(complete[0][1].toString(), QStringLiteral("Procedure complete."));
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_TRUE(control.GetStatusWindow()->isVisible());
    EXPECT_FALSE(control.GetStatusWindow()->GetOkButton()->isHidden());
    EXPECT_TRUE(control.GetStatusWindow()->GetCancelButton()->isHidden());

    ASSERT_TRUE(finished.wait(4000));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_FALSE(control.GetStatusWindow()->isVisible());
    EXPECT_TRUE(control.IsIdle());
}

// The status window shows the result with OK at the end of a run, and OK closes it: the
// map is free again and the sequencer idle, ready for the next run.
TEST_F(TQuickStartTest, OKClosesTheStatusWindowAtTheEndOfARun)
{
    m_Env.SetParam(12811, true); // guidance mode
    m_Env.SetParam(12819, 0);    // AB lines
    TQuickStartControl &control = JobControl();
    QSignalSpy finished(&control, &TQuickStartBaseControl::QuickStartHasFinished);
    control.Start();
    TQuickStartStatus *status = control.GetStatusWindow();
    EXPECT_EQ(ShownRows(), (std::vector<int> {41}));
    ASSERT_FALSE(status->GetOkButton()->isHidden());
    EXPECT_TRUE(status->GetCancelButton()->isHidden());

    status->GetOkButton()->click();
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(control.IsIdle());
}

// Steps decided at once follow each other within Start; the run then waits at the
// first step that opens a window and goes on with its OK.
TEST_F(TQuickStartTest, StepsDecidedAtOnceChainUntilTheFirstWindow)
{
    m_Features.available = {69};
    m_Env.SetParam(12730, 1);  // current guidance mode: adaptive curves
    m_Env.SetParam(12796, true); // record a boundary
    m_Env.SetParam(12810, true); // headland
    m_Env.SetParam(12821, 0.0);  // no headland: reset even without a job
    m_Env.SetParam(12811, true); // guidance mode
    m_Env.SetParam(12819, 0);    // AB lines
    m_Env.SetParam(12812, true); // guideline: load
    m_Env.SetParam(12816, 0);
    auto *chooser = AddWindow<TSelectFile>(SelectFileScreen);
    TQuickStartControl &control = JobControl();

    control.Start();
    EXPECT_EQ(control.GetCurrentLevel(), 47);
    EXPECT_EQ(ShownRows(), (std::vector<int> {7, 39, 41, 47}));
    EXPECT_EQ(m_Boundaries.GetRecordingState(), int(TBoundaryController::Recording));
    EXPECT_EQ(GetCurrentGuidanceMode(), 0);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->GetFileType(), int(TSelectFile::GuidelineKind));
    TQuickStartStatus *status = control.GetStatusWindow();
    for (int done : {7, 39, 41})
        EXPECT_EQ(status->GetStepState(done), int(TQuickStartStatus::StepDone)) << done;
    EXPECT_EQ(status->GetStepState(47), int(TQuickStartStatus::StepInProgress));

    // A guideline was chosen: the window closes with OK.
    chooser->TTaskWindow::OnOk();
    EXPECT_EQ(control.GetCurrentLevel(), TQuickStartBaseControl::FinishLevel);
    EXPECT_EQ(Result(), QStringLiteral("Procedure complete."));
}

// The guideline steps: what runs for each guideline action, guidance mode and
// controlled-traffic state.
TEST_F(TQuickStartTest, GuidelineStepsFollowTheModeAndControlledTraffic)
{
    struct SCase
    {
        const char *name;
        bool controlledTraffic;
        int currentMode;
        int action;
        int guidanceModeSetting; // 12819
        int level;               // where the run stops; 49 when it ends
        QString result;
    };
    const SCase cases[] = {
        {"guide-lock without controlled traffic skips the guideline", false, 6, 1, 6, 49, "Procedure complete."},
        {"guide-lock cannot create", true, 6, 1, 6, 49,
         "Procedure failed.\nGuideline cannot be created in current mode."},
        {"guide-lock cannot load", true, 6, 0, 6, 49, "Procedure failed.\nGuideline cannot be selected in current mode."},
        {"project lines use the wizard", true, 5, 2, 0, 44, ""},
        {"project lines still load with the chooser", true, 5, 0, 0, 47, ""},
        {"asked name opens the name entry", false, 0, 3, 0, 45, ""},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.SetEnabled(EFeature(18), c.controlledTraffic);
        m_Env.SetParam(12730, c.currentMode);
        m_Env.SetParam(12819, c.guidanceModeSetting);
        m_Env.SetParam(12812, true);
        m_Env.SetParam(12816, c.action);
        m_Env.SetParam(12818, QStringLiteral("Tramlines"));
        auto *chooser = AddWindow<TSelectFile>(SelectFileScreen);
        auto *newFile = AddWindow<TNewFile>(NewFileScreen);
        auto *wizard = AddWindow<TControlledTrafficNewProjectLines>(ProjectLinesScreen);
        TQuickStartControl &control = JobControl();

        control.Start();
        EXPECT_EQ(control.GetCurrentLevel(), c.level);
        EXPECT_EQ(control.GetMessage(), c.result);
        EXPECT_EQ(chooser->isVisible(), c.level == 47);
        EXPECT_EQ(newFile->isVisible(), c.level == 45);
        EXPECT_EQ(wizard->isVisible(), c.level == 44);
        if (c.level == 44) {
            EXPECT_EQ(wizard->GetNameMode(), int(TControlledTrafficNewProjectLines::GivenName));
            EXPECT_EQ(wizard->GetGivenName(), QStringLiteral("Tramlines"));
            wizard->OnCancel();
            EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed."));
            EXPECT_EQ(control.GetStatusWindow()->GetStepState(44), int(TQuickStartStatus::StepFailed));
        }
        if (c.level == 45) {
            EXPECT_EQ(newFile->GetFileType(), int(TNewFile::GuidelineKind));
            // The guideline the operator names ends the step through the controller.
            emit m_Env.m_Controller.NewGuideline();
            EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));
        }
        m_Control.reset();
        TScreenNavigator::RemoveAllScreens();
    }
}

// Job creation is refused with the reason of the refusing check; a custom name is
// checked before it becomes a folder name.
TEST_F(TQuickStartTest, JobCreationRefusalsEndTheRunWithTheirReason)
{
    struct SCase
    {
        const char *name;
        bool gpsTime;
        int action;
        QString customName;
        QString reason;
    };
    const SCase cases[] = {
        {"no GPS time", false, 1, QString(), "GPS Time and Date not received."},
        {"no active field", true, 1, QString(), "No active field."},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_Env.SetParam(12741, c.gpsTime);
        m_Env.SetParam(12797, true);
        m_Env.SetParam(12815, c.action);
        TQuickStartControl &control = JobControl();
        control.Start();
        EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed.\n") + c.reason);
        EXPECT_EQ(ShownRows(), (std::vector<int> {c.action == 1 ? 9 : 10}));
    }

    // A name that no folder can carry is refused by the name check.
    m_Env.SetParam(12741, true);
    m_Env.SetParam(12715, QStringLiteral("North"));
    m_Env.SetParam(12815, 2);
    m_Env.SetParam(12817, QStringLiteral("../escape"));
    TQuickStartControl &control = JobControl();
    control.Start();
    EXPECT_TRUE(control.GetMessage().startsWith(QStringLiteral("Procedure failed.\n"))) << control.GetMessage().toStdString();
    EXPECT_GT(control.GetMessage().size(), QStringLiteral("Procedure failed.\n").size());
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(10), int(TQuickStartStatus::StepFailed));
}

// Export without a USB drive: the three-button dialog with Retry off until a drive
// comes; Retry runs the export step again, Continue marks it failed and goes on.
TEST_F(TQuickStartTest, ExportFailureOffersContinueCancelAndRetry)
{
    SetUSBDrive(false);
    m_Env.SetParam(12794, true);
    m_Env.SetParam(12796, true); // a step after the export
    auto *exportMessage = AddWindow<TJobExportFailedMessage>(ExportFailedScreen);
    TQuickStartControl &control = JobControl();
    TMessageDialog *usb = control.GetUSBFailureDialog();

    control.Start();
    EXPECT_EQ(control.GetCurrentLevel(), 1);
    ASSERT_TRUE(usb->isVisible());
    EXPECT_EQ(usb->GetTitle(), QStringLiteral("Export Job Report Failed"));
    EXPECT_TRUE(usb->GetMessage().startsWith(TJobExportFailedMessage::GetText(0) + "\n"));
    EXPECT_TRUE(usb->GetMessage().endsWith(QStringLiteral("or insert USB and select Retry to retry Job Export Step.")));
    EXPECT_FALSE(usb->GetAnswerButton(TMessageDialog::RetryButton)->isEnabled());

    SetUSBDrive(true);
    control.OnUSBInsert(true);
    EXPECT_TRUE(usb->GetAnswerButton(TMessageDialog::RetryButton)->isEnabled());
    // Retry is queued: the dialog closes before the step runs again. With the drive and
    // the master switch off the export is under way, with its own message held back.
    usb->GetAnswerButton(TMessageDialog::RetryButton)->click();
    EXPECT_EQ(control.GetCurrentLevel(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(exportMessage->m_SuppressNextMessage);
    EXPECT_FALSE(usb->isVisible());

    // The master switch turned on meanwhile: the export reports that, and the other
    // dialog offers Continue, which marks the step failed and goes on.
    emit m_DataExchange.JobExportFailed(7);
    TMessageDialog *other = control.GetFailureDialog();
    ASSERT_TRUE(other->isVisible());
    EXPECT_TRUE(other->GetMessage().startsWith(TJobExportFailedMessage::GetText(7) + "\n"));
    other->GetAnswerButton(TMessageDialog::ContinueButton)->click();
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(1), int(TQuickStartStatus::StepFailed));
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(7), int(TQuickStartStatus::StepDone));
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));

    // A late export answer after the run changes nothing.
    emit m_DataExchange.JobExportSuccess();
    EXPECT_EQ(control.GetCurrentLevel(), TQuickStartBaseControl::FinishLevel);
}

// The master switch on at the export: the two-button dialog; Cancel fails the run.
TEST_F(TQuickStartTest, MasterSwitchOnAtTheExportAndCancelFailsTheRun)
{
    SetUSBDrive(true);
    SetMasterSwitch(true);
    m_Env.SetParam(12794, true);
    TQuickStartControl &control = JobControl();
    control.Start();
    TMessageDialog *other = control.GetFailureDialog();
    ASSERT_TRUE(other->isVisible());
    EXPECT_FALSE(control.GetUSBFailureDialog()->isVisible());
    EXPECT_TRUE(other->GetMessage().startsWith(QStringLiteral("The Master Switch is ON.")));
    EXPECT_TRUE(other->GetMessage().endsWith(QStringLiteral("or select Cancel to halt Quick Start.")));
    other->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed."));
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(1), int(TQuickStartStatus::StepFailed));
}

// Cancel in the status window: during a window step it closes that window and fails
// the run; after the end it only hides the window.
TEST_F(TQuickStartTest, CancelInTheStatusWindow)
{
    m_Env.SetParam(12795, true);
    m_Env.SetParam(12814, 2); // create a field
    TStepWindow *newField = AddStepWindow(NewFieldScreen);
    TQuickStartControl &control = JobControl();
    QSignalSpy finished(&control, &TQuickStartBaseControl::QuickStartHasFinished);

    control.Start();
    ASSERT_TRUE(newField->isVisible());
    control.GetStatusWindow()->GetCancelButton()->click();
    EXPECT_FALSE(newField->isVisible());
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed."));
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(3), int(TQuickStartStatus::StepFailed));
    EXPECT_TRUE(control.IsIdle());
    EXPECT_EQ(finished.count(), 1);
    // The closed window's late answer reaches no run.
    emit newField->Ok();
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed."));

    m_Env.SetParam(12795, false);
    control.Start();
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));
    control.GetStatusWindow()->OnCancel();
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));
    EXPECT_TRUE(control.IsIdle());

    // Switching the quick start off while the window is up cancels the run.
    m_Env.SetParam(12795, true);
    m_Features.SetEnabled(EFeature(29), true);
    control.Start();
    m_Features.SetEnabled(EFeature(29), false);
    EXPECT_FALSE(control.GetStatusWindow()->isVisible());
    EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure failed."));
}

// In task-data mode the stop step waits, asking once a second, until no task runs and
// the master switch is off; a cancelled run is not resumed by a later poll.
TEST_F(TQuickStartTest, TaskDataStopStepWaitsForTheMasterSwitch)
{
    m_Env.SetParam(12799, true);
    m_Env.SetParam(12811, true); // guidance mode after it
    m_Env.SetParam(12730, 0);
    m_Env.SetParam(12819, 2);
    {
        TQuickStartTaskDataControl &control = TaskControl();
        control.Start();
        EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));
        EXPECT_EQ(GetCurrentGuidanceMode(), 2);
    }

    m_Env.SetParam(12730, 0);
    SetMasterSwitch(true);
    TQuickStartTaskDataControl &control = TaskControl();
    control.Start();
    EXPECT_EQ(control.GetCurrentLevel(), 16);
    EXPECT_TRUE(control.GetStopTaskPoll().isActive());
    SetMasterSwitch(false);
    QSignalSpy complete(&control, &TQuickStartBaseControl::TaskComplete);
    ASSERT_TRUE(complete.wait(3000));
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(16), int(TQuickStartStatus::StepDone));
    EXPECT_EQ(GetCurrentGuidanceMode(), 2);

    // Cancelled while waiting: the condition met later runs no further step.
    m_Env.SetParam(12730, 0);
    SetMasterSwitch(true);
    control.Start();
    control.GetStatusWindow()->OnCancel();
    SetMasterSwitch(false);
    QTest::qWait(1300);
    EXPECT_EQ(control.GetCurrentLevel(), TQuickStartBaseControl::FinishLevel);
    EXPECT_EQ(GetCurrentGuidanceMode(), 0);
    EXPECT_EQ(control.GetStatusWindow()->GetStepState(41), 0);
}

// The partfield the run adds is the one the task is created on; without the partfield
// step the task gets none (the task data holds no partfield to look up).
TEST_F(TQuickStartTest, TheNewPartfieldReachesTheTask)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    const QString file = drive.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" "
                                             "VersionMinor=\"0\" ManagementSoftwareManufacturer=\"Farm Office\"/>\n"));
    TISO_Manager iso;
    iso.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&iso] { return iso.GetIsoManager() != nullptr; }));
    ASSERT_TRUE(iso.CreateTaskData(file));
    m_Env.m_Controller.m_isoManager = &iso;
    TScreenNavigator::AddScreen<TC::Task_data::UI::Element_widget>(NewTaskScreen, MainScreen,
                                                                   TC::Task_data::Elements::Client::Element());
    for (bool addPartfield : {true, false}) {
        SCOPED_TRACE(addPartfield);
        m_Env.SetParam(12802, addPartfield);
        m_Env.SetParam(12803, true);
        m_Env.SetParam(12822, 1);
        TQuickStartTaskDataControl &control = TaskControl();
        control.Start();
        if (addPartfield) {
            EXPECT_EQ(control.GetCurrentLevel(), 22);
            emit m_TaskFunctions.NewTaskDataFieldCreated(17);
        }
        EXPECT_EQ(control.GetCurrentLevel(), 25);
        qint32 partfield = 0;
        EXPECT_EQ(m_TaskFunctions.GetPendingTask().partfield().get(partfield), addPartfield);
        EXPECT_EQ(partfield, addPartfield ? 17 : 0);
        emit m_TaskFunctions.NewTaskDataCreated();
        EXPECT_EQ(control.GetMessage(), QStringLiteral("Procedure complete."));
    }
    m_Env.m_Controller.m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

// A task export that reports a failure shows the two-button dialog with its text.
TEST_F(TQuickStartTest, TaskExportFailureShowsItsText)
{
    SetUSBDrive(true);
    SetMasterSwitch(true); // no obstacle in task-data mode
    m_Env.SetParam(12801, true);
    TQuickStartTaskDataControl &control = TaskControl();
    TStepWindow *window = AddStepWindow(189);
    Q_UNUSED(window);
    control.Start();
    // Without an ISO manager there is no report to wait for: the export is ready.
    EXPECT_EQ(control.GetCurrentLevel(), 20);
    control.OnExportTaskDataComplete(TExportFailedError(5));
    TMessageDialog *other = control.GetFailureDialog();
    ASSERT_TRUE(other->isVisible());
    EXPECT_EQ(other->GetTitle(), QStringLiteral("Export Job Report Failed"));
    EXPECT_TRUE(other->GetMessage().startsWith(TJobExportFailedMessage::GetText(5)));
}

// The status window lists the reached steps in level order, names the configured
// values, and grows with them but never beyond the screen.
TEST_F(TQuickStartTest, TheStatusWindowGrowsWithItsRows)
{
    m_Env.SetParam(12817, QStringLiteral("Field7"));
    m_Env.SetParam(12819, 4);
    m_Env.SetParam(12820, 5);
    TQuickStartStatus status(MainScreen, &m_Features);
    status.ShowWindow(false);
    status.Reset();
    EXPECT_EQ(status.GetNameLabel(10)->text(), QStringLiteral("Create Job with custom name: Field7"));
    EXPECT_EQ(status.GetNameLabel(41)->text(), QStringLiteral("Set Guidance Mode: Optimal Lines"));
    m_Features.SetEnabled(EFeature(18), true);
    status.Reset();
    EXPECT_EQ(status.GetNameLabel(41)->text(), QStringLiteral("Set Guidance Mode: Project Lines"));

    int height = status.height();
    for (int level = 0; level < TQuickStartStatus::LevelCount; ++level) {
        status.SetStepState(level, TQuickStartStatus::StepInProgress);
        if (status.GetStepName(level).isEmpty()) {
            EXPECT_TRUE(status.GetNameLabel(level)->isHidden()) << level;
            continue;
        }
        EXPECT_FALSE(status.GetNameLabel(level)->isHidden()) << level;
        EXPECT_GE(status.height(), height) << level;
        height = status.height();
        EXPECT_LE(height, SCREEN_HEIGHT);
    }
    EXPECT_EQ(height, SCREEN_HEIGHT);
    status.OnTaskComplete(false, QStringLiteral("Procedure failed."));
    EXPECT_TRUE(status.GetCancelButton()->isHidden());
    EXPECT_FALSE(status.GetOkButton()->isHidden());
    EXPECT_LE(status.height(), SCREEN_HEIGHT);
}

#include "TQuickStartTest.moc"
