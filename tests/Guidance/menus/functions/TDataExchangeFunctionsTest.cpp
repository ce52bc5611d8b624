/*
 * Drives the job, report and task-data exports and the import from the operator's side and checks
 * the windows, messages and signals that result. Console builds the functions for a given feature
 * set; a test then sets the drive, the master switch or the ISO manager, starts an operation and
 * clicks through the dialogs. Results are mostly fed straight into the controller's completion
 * slots, while one test runs the logging coordinator in its thread. OperationActive ties the steps
 * together: an operation has to end after success, failure, cancelling or a confirmed refusal.
 * Result code 12 leads to the success path, other codes used here to a failure.
 */
#include "DataExchangeConsole.h"
#include "FeatureQueries.h"
#include "TBaseECUDeviceLogic.h"
#include "TDataExchangeFunctions.h"
#include "TExportTaskData.h"
#include "TFeatureManager.h"
#include "TImportTaskData.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TJobExportFailedMessage.h"
#include "TLoggingCoordinator.h"
#include "TPushButton.h"
#include "TRestartWarningMessage.h"
#include "TScreen.h"
#include "TScreenNavigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

namespace data_exchange_functions_test {

using TC::Task_data::Elements::Client::Task;

using namespace DataExchange;
using TDataExchangeFunctionsTest = DataExchangeConsole;

// The destination, the drive, the task-data mode and the master switch decide between
// the options window and a refusal; without showRefusal a refusal shows nothing.
TEST_F(TDataExchangeFunctionsTest, JobExportOpensTheOptionsOrRefuses)
{
    const QString noUsb = TJobExportFailedMessage::GetText(0);
    const QString masterOn = TJobExportFailedMessage::GetText(7);
    // The texts are pinned to literals first. The table below reuses them, and comparing GetText
    // with itself would prove nothing about the wording.
    ASSERT_EQ(noUsb,
              QStringLiteral("The USB operation has failed to complete correctly. Please check USB and try again."));
    ASSERT_EQ(masterOn, QStringLiteral("The Master Switch is ON. Please turn it OFF to export the Job."));
    const struct
    {
        const char *name;
        // 0 exports to the USB drive and 2 uploads, which is why the rows with 2 open the options
        // without a drive.
        int destination;
        bool usb;
        bool taskData;
        bool masterSwitch;
        bool showRefusal;
        QString refusal; // empty: the options window opens
    } cases[] = {
        {"usb export without a drive", 0, false, false, false, true, noUsb},
        {"usb export, master switch on", 0, true, false, true, true, masterOn},
        {"usb export", 0, true, false, false, true, QString()},
        {"upload needs no drive", 2, false, false, false, true, QString()},
        {"upload, master switch on", 2, false, false, true, true, masterOn},
        {"task data ignores the master switch", 0, true, true, true, true, QString()},
        {"task data still needs the drive", 0, false, true, true, true, noUsb},
        {"refusal not wanted", 0, false, false, false, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDataExchangeFunctions &functions = Console(c.taskData ? std::set<int> {TaskDataFeature} : std::set<int> {});
        SetUSBDrive(c.usb);
        SetMasterSwitch(c.masterSwitch);
        // Marks the operation as running before the export is requested, so its end after the
        // refusal can be attributed to the closed dialog.
        m_Controller->OnJobFieldOrTaskDataOperationStarted();

        const bool opened = functions.JobExport(c.destination, c.showRefusal);
        // An empty refusal alone does not mean success. The last row has no drive and showRefusal
        // off, so it expects neither a message nor the options window.
        const bool windowExpected = c.refusal.isEmpty() && c.showRefusal;
        EXPECT_EQ(opened, windowExpected);
        EXPECT_EQ(Options().isVisible(), windowExpected);
        // The destination is kept even when the export is refused.
        EXPECT_EQ(functions.GetExportDestination(), c.destination);
        const QList<TMessageDialog *> refusals = ShownDialogs(QStringLiteral("Operation Not Permitted"));
        // Must be an ASSERT, because first() on an empty list is undefined.
        ASSERT_EQ(refusals.size(), c.refusal.isEmpty() ? 0 : 1);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(refusals.first()->GetMessage(), c.refusal);
            // Closing the refusal ends the operation.
            EXPECT_TRUE(OperationActive());
            refusals.first()->GetAnswerButton(TMessageDialog::OkButton)->click();
            EXPECT_FALSE(OperationActive());
        }
        // Cases that opened the window still have an operation running. Ending it, hiding the
        // window and removing the drive gives the next case the same start.
        m_Controller->OnJobFieldOrTaskDataOperationFinished();
        Options().HideWindow();
        SetUSBDrive(false);
    }
}

// What the active job's folder holds decides the task-data and per-point options; the
// auto-adjust option needs a rate-control implement or the crop sensor; the shapefile
// option always shows, and hidden options still report their states.
TEST_F(TDataExchangeFunctionsTest, TheOptionsFollowTheJobFolder)
{
    const struct
    {
        const char *name;
        // Entries count by exact name. In the fourth row "Autumn_PPD.pbz" belongs to another job
        // and "taskdata" is in lower case, so neither option may show for the job "Spring".
        QStringList entries;
        // Either input is enough for the auto-adjust option: the per-point row has the crop sensor
        // without rate control and still expects it.
        bool rateControl, cropSensor;
        bool autoAdjust, taskData, perPoint;
    } cases[] = {
        {"empty folder", {}, false, false, false, false, false},
        {"task data folder", {"TASKDATA"}, true, false, true, true, false},
        {"per-point file", {"Spring_PPD.pbz"}, false, true, true, false, true},
        {"another job's per-point file", {"Autumn_PPD.pbz", "taskdata"}, false, false, false, false, false},
        {"both", {"TASKDATA", "Spring_PPD.pbz"}, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDataExchangeFunctions &functions = Console(c.cropSensor ? std::set<int> {CropSensorFeature}
                                                                 : std::set<int> {});
        // The implement declares its rate capability; control mode 0 uses it.
        m_Config.SetParam(EParamID(14352 + 3), 1, false);
        m_Config.SetParam(EParamID(6580), c.rateControl ? 0 : 1, false);
        SetUSBDrive(true);
        // Entries of the previous case would otherwise stay in the folder and make options show
        // that this case does not expect.
        QDir(m_Drive.filePath(QStringLiteral("Jobs/Spring"))).removeRecursively();
        MakeJob(QStringLiteral("Spring"), c.entries);
        // Destination 0 needs the drive inserted above; without it the options window would not
        // open.
        ASSERT_TRUE(functions.JobExport(0, true));
        EXPECT_EQ(OptionShown(TJobExportOptionsWindow::AutoAdjustRangesOption), c.autoAdjust);
        EXPECT_TRUE(OptionShown(TJobExportOptionsWindow::CreateShapeFilesOption));
        EXPECT_EQ(OptionShown(TJobExportOptionsWindow::TaskDataFilesOption), c.taskData);
        EXPECT_EQ(OptionShown(TJobExportOptionsWindow::PerPointDataFilesOption), c.perPoint);
    }

    // All three hidden, all still reported as checked.
    MakeJob(QStringLiteral("Spring"), {});
    // Control mode 1 rules out rate control, and the Console call below passes no crop sensor, so
    // nothing is left to call for the auto-adjust option.
    m_Config.SetParam(EParamID(6580), 1, false);
    Console();
    ASSERT_TRUE(m_Functions->JobExport(0, true));
    std::vector<TJobExportOptions> selected;
    // Connected before OK is clicked. The click emits within the call, so the vector is filled by
    // the time its size is checked.
    QObject::connect(&Options(), &TJobExportOptionsWindow::JobExportOptionsSelected,
                     [&selected](TJobExportOptions options) { selected.push_back(options); });
    Options().GetOkButton()->click();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_TRUE(selected[0].autoAdjustRanges);
    // The shapefile option is the one left unchecked by default, so it reports false although it
    // is the visible one.
    EXPECT_FALSE(selected[0].createShapeFiles);
    EXPECT_TRUE(selected[0].taskDataFiles);
    EXPECT_TRUE(selected[0].perPointDataFiles);
}

// OK starts the export with the chosen options and shows the progress notice; success
// takes the notice down, tells the operator, then signals; the operation is over.
TEST_F(TDataExchangeFunctionsTest, AConfirmedExportRunsToItsResult)
{
    TDataExchangeFunctions &functions = Console();
    SetUSBDrive(true);
    QSignalSpy posted(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal);
    QSignalSpy changed(m_Jobs.get(), &TJobController::JobChanged);
    bool messageFirst = false;
    // The handler looks for the message at the moment of the signal. Checking after the export
    // would show that both happened, but not in which order.
    QObject::connect(&functions, &TDataExchangeFunctions::JobExportSuccess, [&messageFirst] {
        messageFirst = ShownDialogs(QStringLiteral("Export Job Report")).size() == 1;
    });
    QSignalSpy success(&functions, &TDataExchangeFunctions::JobExportSuccess);

    ASSERT_TRUE(functions.JobExport(2, true));
    // The option starts unchecked, so one click turns it on.
    Options().GetOptionButton(TJobExportOptionsWindow::CreateShapeFilesOption)->click();
    Options().GetOkButton()->click();
    EXPECT_FALSE(Options().isVisible());
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    // Destination 2 is its bit; the options come as the operator left them.
    EXPECT_EQ(m_Controller->GetExportSelection(), 4);
    EXPECT_TRUE(m_Controller->GetExportFlags().createShapeFiles);
    TMessageDialog *progress = functions.GetProgressDialog();
    // The notice stays up until the completion slot is called, so it can be inspected between the
    // start and the result.
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->GetType(), TMessageDialog::NoticeDialog);
    EXPECT_EQ(progress->GetTitle(), QStringLiteral("Exporting Job Report"));
    EXPECT_EQ(progress->GetMessage(), QStringLiteral("Export In Progress.\nPlease Wait..."));
    EXPECT_TRUE(OperationActive());

    // The result is handed straight to the controller, which stands in for a finished export
    // without running one.
    m_Controller->OnJobExportComplete(12);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(success.count(), 1);
    EXPECT_TRUE(messageFirst);
    const QList<TMessageDialog *> done = ShownDialogs(QStringLiteral("Export Job Report"));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first()->GetMessage(), QStringLiteral("Export Completed Successfully."));
    // The operation is over while the success message is still open. A refusal is different: there
    // it ends when OK is clicked.
    EXPECT_FALSE(OperationActive());
    done.first()->GetAnswerButton(TMessageDialog::OkButton)->click();

    // The check states carry over to the next export.
    ASSERT_TRUE(functions.JobExport(0, true));
    // No click this time: the check mark comes from the first export.
    EXPECT_TRUE(Options().GetOptionButton(TJobExportOptionsWindow::CreateShapeFilesOption)->isChecked());
}

// Cancel in the options window starts nothing.
TEST_F(TDataExchangeFunctionsTest, CancellingTheOptionsStartsNothing)
{
    TDataExchangeFunctions &functions = Console();
    SetUSBDrive(true);
    QSignalSpy posted(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal);
    ASSERT_TRUE(functions.JobExport(0, true));
    Options().GetCancelButton()->click();
    // Nothing was posted to the logging coordinator, so no export has begun that would have to be
    // stopped.
    EXPECT_EQ(posted.count(), 0);
    EXPECT_FALSE(functions.GetProgressDialog()->isVisible());
    // Cancelling must also end the operation, because no result will arrive later to do it.
    EXPECT_FALSE(OperationActive());
}

// With no active job the logging coordinator, in its own thread, answers 2: the failure
// window tells the operator before the failure is signalled, and the operation is over.
TEST_F(TDataExchangeFunctionsTest, AnExportWithoutActiveJobFailsEndToEnd)
{
    TDataExchangeFunctions &functions = Console();
    // The failure window has to be registered under its screen number before the export, since the
    // failure path shows it through the navigator.
    TScreenNavigator::AddScreen<TJobExportFailedMessage>(ExportFailedScreen, MainScreen);
    auto *failed = static_cast<TJobExportFailedMessage *>(TScreenNavigator::GetScreen(ExportFailedScreen));
    SetUSBDrive(true);
    TLoggingCoordinator *logging = m_Controller->m_loggingCoordinator;
    ASSERT_NE(logging, nullptr);
    // This test needs the coordinator's thread running because it waits for a genuine answer and
    // does not call the completion slot itself.
    logging->start(TLoggingCoordinator::ThreadPriority);

    bool windowFirst = false;
    // Records the window's state during the signal, which is what proves that the operator is told
    // first.
    QObject::connect(&functions, &TDataExchangeFunctions::JobExportFailed,
                     [&windowFirst, failed] { windowFirst = failed->isVisible(); });
    QSignalSpy failures(&functions, &TDataExchangeFunctions::JobExportFailed);
    ASSERT_TRUE(functions.JobExport(0, true));
    Options().GetOkButton()->click();
    // Waiting runs the event loop, which the answer from the other thread needs to be delivered
    // here. The limit is 5000 ms.
    EXPECT_TRUE(failures.wait(5000));
    // Stop asks the thread to end and wait blocks until it has, so the coordinator is no longer
    // running when the results are checked.
    logging->Stop();
    logging->wait();

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(windowFirst);
    EXPECT_EQ(failed->GetTitle(), QStringLiteral("Job Export Failed"));
    // The message must be the text for the same code the signal carried, 2.
    EXPECT_EQ(failed->GetMessage(), TJobExportFailedMessage::GetText(2));
    EXPECT_FALSE(functions.GetProgressDialog()->isVisible());
    EXPECT_FALSE(OperationActive());
}

// The Cropvane report: refused while the master switch is on; otherwise started with the
// progress notice. Its result, good or bad, signals no job export.
TEST_F(TDataExchangeFunctionsTest, TheCropvaneReport)
{
    TDataExchangeFunctions &functions = Console();
    TScreenNavigator::AddScreen<TJobExportFailedMessage>(ExportFailedScreen, MainScreen);
    auto *failed = static_cast<TJobExportFailedMessage *>(TScreenNavigator::GetScreen(ExportFailedScreen));
    QSignalSpy success(&functions, &TDataExchangeFunctions::JobExportSuccess);
    QSignalSpy failure(&functions, &TDataExchangeFunctions::JobExportFailed);
    QSignalSpy posted(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal);

    SetMasterSwitch(true);
    functions.CropvaneJobExport();
    const QList<TMessageDialog *> refusals = ShownDialogs(QStringLiteral("Operation Not Permitted"));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.first()->GetMessage(),
              QStringLiteral("Please turn off the master switch before creating an Cropvane report."));
    // The refusal comes before anything is posted to the coordinator.
    EXPECT_EQ(posted.count(), 0);
    EXPECT_TRUE(OperationActive());
    refusals.first()->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_FALSE(OperationActive());

    SetMasterSwitch(false);
    functions.CropvaneJobExport();
    // The count is 1 for both calls so far, which confirms that the refused one added nothing.
    EXPECT_EQ(posted.count(), 1);
    TMessageDialog *progress = functions.GetProgressDialog();
    EXPECT_EQ(progress->GetTitle(), QStringLiteral("Create Cropvane Report"));
    EXPECT_EQ(progress->GetMessage(), QStringLiteral("Creating Cropvane Report.\nPlease Wait..."));
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(OperationActive());

    // The report has its own completion slot. A code other than 12 takes down the notice and opens
    // the failure window with that code's text, here 8.
    m_Controller->OnCropvaneJobExportComplete(8);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(failed->isVisible());
    EXPECT_EQ(failed->GetMessage(), TJobExportFailedMessage::GetText(8));
    EXPECT_FALSE(OperationActive());
    // Hidden so that the window from the failed run is not left standing during the successful
    // one.
    failed->HideWindow();

    functions.CropvaneJobExport();
    m_Controller->OnCropvaneJobExportComplete(12);
    const QList<TMessageDialog *> ready = ShownDialogs(QStringLiteral("Create Cropvane Report"));
    // The progress notice has the same title as this message. Finding exactly one dialog therefore
    // also shows that the notice is gone.
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.first()->GetMessage(), QStringLiteral("Cropvane Report Ready For Upload."));
    ready.first()->GetAnswerButton(TMessageDialog::OkButton)->click();
    // Both spies have been attached since before the first run, so zero covers the failed and the
    // successful report.
    EXPECT_EQ(success.count(), 0);
    EXPECT_EQ(failure.count(), 0);
    EXPECT_FALSE(OperationActive());
}

// The task report: nothing outside task data or without the task controller's link; 3
// without a selected task; otherwise the report window gets the one task.
TEST_F(TDataExchangeFunctionsTest, TheTaskReport)
{
    TDataExchangeFunctions &functions = Console();
    TScreenNavigator::AddScreen<TExportTaskData>(ExportTaskReportScreen, MainScreen);
    auto *report = static_cast<TExportTaskData *>(TScreenNavigator::GetScreen(ExportTaskReportScreen));
    TISO_Manager &iso = StartIsoManager();
    // The ISO manager is running, but the task-data feature is missing. 12 comes back although
    // nothing opened, so the return value alone does not tell that a report was offered.
    EXPECT_EQ(functions.ExportTaskReport(), 12);
    EXPECT_FALSE(report->isVisible());

    Console({TaskDataFeature});
    // The feature is on now but no task is selected, which is the one case here that returns an
    // error code.
    EXPECT_EQ(m_Functions->ExportTaskReport(), 3);
    EXPECT_FALSE(report->isVisible());

    const Task task(QStringLiteral("Spray"));
    iso.SelectTask(task);
    EXPECT_EQ(m_Functions->ExportTaskReport(), 12);
    // The code is 12 again, as in the first call; the visible window is what sets this case apart.
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->GetTitle(), QStringLiteral("Export Task Report"));
    // The window is shared with the task-data export, which sets this mode to true. The report
    // passes its task in the list instead.
    EXPECT_FALSE(report->IsTaskDataMode());
    EXPECT_TRUE(report->AreTasksGiven());
    ASSERT_EQ(report->GetTasks().size(), 1);
    EXPECT_TRUE(report->GetTasks().first() == task);
    EXPECT_EQ(report->GetExportFormatFlags(), TExportTaskData::CsvFormat | TExportTaskData::PdfFormat);

    // Takes the link away while the task stays selected, so the result can be put down to the
    // missing link.
    LendIsoManager(nullptr);
    EXPECT_EQ(m_Functions->ExportTaskReport(), 12);
}

// The task-data export: brand 3 keeps only the coding data and hides the choice; other
// brands leave the window's behaviour as it is.
TEST_F(TDataExchangeFunctionsTest, TheTaskDataExportFollowsTheBrand)
{
    const struct
    {
        const char *name;
        int brand;
        int behaviour;
        bool behaviourShown;
    } cases[] = {
        {"generic brand", TBrandSpecifics::BrandGeneric, TExportTaskData::DeleteAllBehaviour, true},
        {"brand 3", 3, TExportTaskData::KeepCodingDataBehaviour, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Console({TaskDataFeature});
        // Starts each case without a link, whatever the previous one left behind, so the first
        // export below has to do nothing.
        LendIsoManager(nullptr);
        // Brand and features are locals of this pass and are installed by address. They are
        // uninstalled at the end of the pass, before they go out of scope.
        TBrandSpecifics brand(0, c.brand, 0);
        TAppFeatures features(&m_Console, &brand, nullptr);
        SetAppFeatures(&features);
        // The window is recreated for each case; otherwise the behaviour set for one brand could
        // carry over into the next.
        TScreenNavigator::RemoveAllScreens();
        TScreenNavigator::AddScreen<TExportTaskData>(ExportTaskDataScreen, MainScreen);
        auto *window = static_cast<TExportTaskData *>(TScreenNavigator::GetScreen(ExportTaskDataScreen));
        m_Functions->ExportTaskData();
        EXPECT_FALSE(window->isVisible()); // no link to the task controller

        // The manager is started once and reused by the second case, which just has it lent again.
        if (!m_Iso)
            StartIsoManager();
        LendIsoManager(m_Iso.get());
        TC::Task_data::Elements::Client::Task_data data;
        // Fetched from the same manager as a reference copy, to be compared with what the export
        // hands to the window.
        ASSERT_TRUE(m_Iso->GetTaskData(data));
        m_Functions->ExportTaskData();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetTitle(), QStringLiteral("Export Task Data"));
        EXPECT_EQ(window->GetExportBehaviour(), c.behaviour);
        EXPECT_EQ(window->IsExportBehaviourVisible(), c.behaviourShown);
        EXPECT_TRUE(window->IsTaskDataMode());
        EXPECT_TRUE(window->GetTaskData() == data);
        EXPECT_TRUE(window->AreTasksGiven());
        // The list counts as given and yet is empty, unlike the task report, which passes exactly
        // one task. The content is in the task data here.
        EXPECT_TRUE(window->GetTasks().isEmpty());
        // This export offers CSV and shapefile, while the task report offers CSV and PDF.
        EXPECT_EQ(window->GetExportFormatFlags(), TExportTaskData::CsvFormat | TExportTaskData::ShapefileFormat);
        SetAppFeatures(nullptr);
    }
}

// The import: while the task controller did not start, every import first warns that a
// restart is needed; OK opens the import window, Cancel nothing.
TEST_F(TDataExchangeFunctionsTest, TheImportWarnsOfTheRestartWhileTheTaskControllerIsOff)
{
    TDataExchangeFunctions &functions = Console();
    // A plain window is enough, since this test asks only whether the import screen was shown.
    TScreenNavigator::AddScreen<TPlainWindow>(ImportTaskDataScreen, MainScreen);
    TWindow *import = TScreenNavigator::GetScreen(ImportTaskDataScreen);
    functions.ImportTaskData();
    // No ISO manager has been started yet in this test, and without one no restart warning may
    // appear.
    EXPECT_TRUE(ShownDialogs(QStringLiteral("Operation Requires Restart")).isEmpty());

    TISO_Manager &iso = StartIsoManager();
    // Guards the premise: Console was built without the task-data feature, so the manager runs but
    // its task controller does not.
    ASSERT_FALSE(iso.IsTaskControllerStarted());
    // Cancel goes first. After OK the import window would be visible, and the check that it stays
    // hidden behind the warning would fail in the second pass.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        functions.ImportTaskData();
        const QList<TMessageDialog *> warnings = ShownDialogs(QStringLiteral("Operation Requires Restart"));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings.first()->GetMessage(), TRestartWarningMessage::ComposeMessage());
        EXPECT_FALSE(import->isVisible());
        warnings.first()
            ->GetAnswerButton(confirm ? TMessageDialog::OkButton : TMessageDialog::CancelButton)
            ->click();
        // The click decides at once: OK shows the import window, and Cancel leaves it hidden.
        EXPECT_EQ(import->isVisible(), confirm);
        EXPECT_TRUE(ShownDialogs(QStringLiteral("Operation Requires Restart")).isEmpty());
    }
}

// A task controller started with the console opens the import window at once.
TEST_F(TDataExchangeFunctionsTest, TheImportOpensAtOnceWhenTheTaskControllerRuns)
{
    // The feature is passed before the ISO manager starts, which is what makes the task controller
    // start with it. The preceding test has no feature and gets the warning.
    TDataExchangeFunctions &functions = Console({TaskDataFeature});
    TScreenNavigator::AddScreen<TImportTaskData>(ImportTaskDataScreen, MainScreen);
    ASSERT_TRUE(StartIsoManager().IsTaskControllerStarted());
    functions.ImportTaskData();
    TWindow *import = TScreenNavigator::GetScreen(ImportTaskDataScreen);
    // Confirms the window's type before the title is read through the same cast, which would give
    // null for a different class.
    ASSERT_TRUE(qobject_cast<TImportTaskData *>(import));
    EXPECT_TRUE(import->isVisible());
    EXPECT_EQ(qobject_cast<TImportTaskData *>(import)->GetTitle(), QStringLiteral("Import Task Data From USB"));
    EXPECT_TRUE(ShownDialogs(QStringLiteral("Operation Requires Restart")).isEmpty());
}

} // namespace data_exchange_functions_test
