/*
 * Takes the export window from being filled to its result: the format summary, the mode row, the
 * refusals of OK, the run on a worker thread and the progress dialog. One window class serves two
 * screens, filled either by the console's functions or by ReportWindow(). OnOk() checks its
 * conditions and starts the exporter, whose result returns to the test's thread through the event
 * loop. Tests that run an export therefore wait for its end before they read files, signals or the
 * window's visibility.
 */
#include "DataExchangeConsole.h"

#include "SignalRecord.h"
#include "TExportTaskData.h"
#include "TLocalTime.h"
#include "TProgressDialog.h"
#include "TPropertyWidget.h"
#include "TTaskDataExporter.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

namespace export_task_data_test {

using namespace DataExchange;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// The two export windows as the console registers them, opened by the data-exchange
// functions over a running link to the task controller, with a USB folder.
class TExportTaskDataTest : public DataExchangeConsole
{
protected:
    void SetUp() override
    {
        DataExchangeConsole::SetUp();
        Console({TaskDataFeature});
        StartIsoManager();
        // Both screens hold the same class; what fills a window decides whether it acts as
        // task-data export or as task report.
        TScreenNavigator::AddScreen<TExportTaskData>(ExportTaskDataScreen, MainScreen);
        TScreenNavigator::AddScreen<TExportTaskData>(ExportTaskReportScreen, MainScreen);
        // The drive is present by default; the refusal test sets it anew for each of its cases.
        SetUSBDrive(true);
    }

    TExportTaskData *Window(int screen) const
    {
        // The cast is unchecked, so this is valid only for the two screens registered in SetUp.
        return static_cast<TExportTaskData *>(TScreenNavigator::GetScreen(screen));
    }

    // The task-data window as the functions fill it.
    TExportTaskData &TaskDataWindow()
    {
        m_Functions->ExportTaskData();
        TExportTaskData *window = Window(ExportTaskDataScreen);
        // An EXPECT, since a fatal assertion returns without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(window->isVisible());
        return *window;
    }

    // A window of its own with two tasks, as a caller fills it.
    TExportTaskData &ReportWindow(bool tasksGiven, int flags, const QList<Task> &tasks = {})
    {
        // Two tasks, numbered 1 and 2 and named "Spraying 1" and "Spraying 2", give every report
        // something to export.
        Task_data data(QStringLiteral("Console"));
        for (int number = 1; number <= 2; ++number) {
            Task task = data.create_tasks(true);
            task.id().set(number, true);
            task.designator().set(QStringLiteral("Spraying %1").arg(number), true);
        }
        TExportTaskData *window = Window(ExportTaskReportScreen);
        window->SetTitle(QStringLiteral("Export Task Report"));
        // The false makes this a report: the mode row is hidden and ISO XML stays out of the
        // summary.
        window->SetTaskData(false, data);
        // The flag, not the length of the list, tells whether there is anything to export. True
        // with an empty list exports, while false leads to "Nothing to export."
        window->SetTasks(tasksGiven, tasks);
        window->SetExportFormatFlags(flags);
        window->ShowWindow(false);
        return *window;
    }

    // The format is the option's position in the list, not its flag bit: position 2 is Shapefiles,
    // whose flag is 4. Choosing an option toggles it.
    static void Choose(TExportTaskData &window, int format)
    {
        window.GetFormatsWidget()->ChooseOption(format);
    }

    // Waits for the export's end as the operator would see it.
    static bool WaitForTheEnd(TExportTaskData &window)
    {
        // False means that the limit ran out with the export still going, so callers have to
        // assert on the result.
        return TestSupport::WaitUntil([&window] { return !window.IsExportRunning(); }, 60000);
    }

    static QStringList FilesUnder(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        // QDirIterator promises no order; sorting makes the first file the same one on every run.
        // A missing folder gives an empty list.
        files.sort();
        return files;
    }

    QString UsbPath() const { return m_Temp.filePath(QStringLiteral("root/media/usb")); }
};

TEST_F(TExportTaskDataTest, TheSummaryNamesTheChosenFormats)
{
    struct SCase
    {
        bool taskData;
        int flags;
        const char *summary;
    };
    // The flags add up from 1 for CSV, 2 for PDF and 4 for Shapefiles, so 5 reads "CSV,
    // Shapefiles" and 3 reads "CSV, PDF". Task data puts ISO XML in front whatever the flags are,
    // so 0 still names a format there, whereas a report with 0 shows the prompt.
    const SCase cases[] = {
        {true, 5, "ISO XML, CSV, Shapefiles"},
        {true, 0, "ISO XML"},
        {false, 3, "CSV, PDF"},
        {false, 0, "Select export formats"},
    };
    for (const SCase &c : cases) {
        TExportTaskData &window = c.taskData ? TaskDataWindow() : ReportWindow(true, 0);
        window.SetExportFormatFlags(c.flags);
        EXPECT_EQ(window.GetFormatsWidget()->GetPropertyValue(), QLatin1String(c.summary)) << c.flags;
        EXPECT_EQ(window.GetExportFormatFlags(), c.flags);
        window.HideWindow();
    }
    // The operator's choice changes the summary at once.
    TExportTaskData &window = ReportWindow(true, 1);
    // Starting from 1 (CSV), position 2 adds Shapefiles and makes 5. Position 0 is then already
    // on, so choosing it takes CSV out and leaves 4.
    Choose(window, 2);
    EXPECT_EQ(window.GetFormatsWidget()->GetPropertyValue(), QStringLiteral("CSV, Shapefiles"));
    Choose(window, 0);
    EXPECT_EQ(window.GetFormatsWidget()->GetPropertyValue(), QStringLiteral("Shapefiles"));
}

TEST_F(TExportTaskDataTest, TheModeRowOffersDeleteOrKeepCodingDataInTaskDataModeOnly)
{
    TExportTaskData &window = TaskDataWindow();
    TPropertyWidget *mode = window.GetExportBehaviourWidget();
    EXPECT_EQ(mode->objectName(), QStringLiteral("m_ExportBehaviourWidget"));
    EXPECT_TRUE(mode->isVisible());
    EXPECT_EQ(mode->GetNumericalValue(), 1);
    // Choosing 0 leaves the behaviour at its starting value of 1; 2 is accepted.
    mode->ChooseOption(0);
    EXPECT_EQ(window.GetExportBehaviour(), 1);
    mode->ChooseOption(2);
    EXPECT_EQ(window.GetExportBehaviour(), 2);
    window.HideWindow();

    TExportTaskData &report = ReportWindow(true, 1);
    EXPECT_FALSE(report.GetExportBehaviourWidget()->isVisible());
    EXPECT_TRUE(report.GetFormatsWidget()->isVisible());
}

TEST_F(TExportTaskDataTest, OkIsRefusedInOrder)
{
    struct SCase
    {
        const char *name;
        bool taskActive;
        bool taskData;
        bool tasksGiven;
        bool usb;
        int flags;
        const char *title;
        const char *message;
    };
    // The rows prove the order by failing more than one condition: "nothing" also lacks a drive
    // and a format, and "no usb" also lacks a format, yet each shows only its own message. The
    // active-task rows meet the other conditions, so the task alone refuses them.
    const SCase cases[] = {
        {"active task, data", true, true, true, true, 5, "Export Task Data",
         "Task data cannot be exported while a task is active."},
        {"active task, report", true, false, true, true, 1, "Export Task Report",
         "Task report cannot be exported while a task is active."},
        {"nothing", false, false, false, false, 0, "Export Failed", "Nothing to export."},
        {"no usb", false, false, true, false, 0, "No USB", "Please insert USB."},
        {"no format", false, false, true, true, 0, "No Export Format", "Please select a format for export."},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUSBDrive(c.usb);
        if (c.taskActive) {
            m_Iso->SelectTask(Task(QStringLiteral("Spray")));
            m_Iso->StartTask();
            // The task's status is not relied on right after StartTask(); without the wait, OK
            // could be pressed before the task counts as active.
            ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso->GetTaskStatus(); }));
        }
        // In a task-data row the functions fill the window, so the row's tasksGiven and flags are
        // not used.
        TExportTaskData &window = c.taskData ? TaskDataWindow() : ReportWindow(c.tasksGiven, c.flags);
        window.OnOk();
        const QList<TMessageDialog *> shown = ShownDialogs(QLatin1String(c.title));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->GetMessage(), QLatin1String(c.message));
        EXPECT_FALSE(window.IsExportRunning());
        EXPECT_FALSE(window.GetProgressDialog()->isVisible());
        EXPECT_TRUE(window.isVisible());
        // Dialog, window and task are cleared for the next row, since a task left running would
        // refuse every later one. StopTask() is also called in rows that started none.
        shown.first()->HideWindow();
        window.HideWindow();
        m_Iso->StopTask();
    }
    // No thread was ever started.
    EXPECT_TRUE(FilesUnder(UsbPath()).isEmpty());
}

TEST_F(TExportTaskDataTest, TheExportRunsOnItsOwnThreadAndReusesTheExporter)
{
    TExportTaskData &window = ReportWindow(true, TExportTaskData::CsvFormat);
    TTaskDataExporter *exporter = window.GetExporter();
    QSignalSpy complete(&window, &TExportTaskData::ExportTaskDataComplete);
    TestSupport::SignalRecord started(exporter, &TTaskDataExporter::ExportStarted);
    QString threadName;
    // A direct connection runs the lambda in the emitting thread, so it reads the worker's name.
    // The string is written there and read here only after the export has ended.
    QObject::connect(exporter, &TTaskDataExporter::ExportStarted, exporter,
            [&threadName] { threadName = QThread::currentThread()->objectName(); }, Qt::DirectConnection);
    const QString name = TLocalTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));

    window.OnOk();
    // Accepts both outcomes: the progress is on show, or the export is already over when OnOk()
    // returns.
    EXPECT_TRUE(window.GetProgressDialog()->isVisible() || !window.IsExportRunning());
    ASSERT_TRUE(WaitForTheEnd(window));
    // The signal is awaited apart from the running state, so the test does not assume that both
    // change in the same step.
    ASSERT_TRUE(TestSupport::WaitUntil([&complete] { return complete.count() == 1; }));
    EXPECT_EQ(complete.first().first().value<TExportFailedError>(), ExportSuccess);
    EXPECT_EQ(threadName, QStringLiteral("TaskDataExporter"));
    // Success needs no confirmation: the window reports and closes without a press on the
    // progress. A failure waits for Ok, as the test of the first button shows.
    EXPECT_FALSE(window.isVisible());
    // Every task of the list, named by the console's clock.
    const QStringList files = FilesUnder(UsbPath());
    ASSERT_FALSE(files.isEmpty());
    // Only the first eight characters, the date, are compared, so an export that runs into the
    // next minute still matches.
    EXPECT_TRUE(files.first().contains(name.left(8))) << files.join(QLatin1Char(' ')).toStdString();

    // A second export moves the same exporter onto a new thread.
    TExportTaskData &again = ReportWindow(true, TExportTaskData::CsvFormat);
    ASSERT_EQ(again.GetExporter(), exporter);
    again.OnOk();
    ASSERT_TRUE(WaitForTheEnd(again));
    ASSERT_TRUE(TestSupport::WaitUntil([&complete] { return complete.count() == 2; }));
    // The record was attached to the exporter once, before the first run, so 2 shows that both
    // runs came from that same object.
    EXPECT_EQ(started.count(), 2);
}

// The progress of an export stands over the window that started it, where the operator
// sees it: a touch at its middle reaches the progress, not the window below.
TEST_F(TExportTaskDataTest, TheProgressStandsOverTheExportWindow)
{
    for (const bool taskData : {true, false}) {
        SCOPED_TRACE(taskData ? "task data" : "task report");
        TExportTaskData &window = taskData ? TaskDataWindow() : ReportWindow(true, TExportTaskData::CsvFormat);
        window.OnOk();
        TProgressDialog *progress = window.GetProgressDialog();
        ASSERT_TRUE(progress->isVisible());
        // Lets pending show and layout events through, so the hit test sees the final geometry.
        QCoreApplication::processEvents();
        // mapTo() needs MainScreen to be an ancestor of the progress dialog, which is also what
        // lets childAt() find it.
        const QPoint middle = progress->mapTo(MainScreen, progress->rect().center());
        QWidget *touched = MainScreen->childAt(middle);
        // childAt() returns the innermost widget, often a label or bar inside the dialog, so
        // descendants count as well.
        EXPECT_TRUE(touched && (touched == progress || progress->isAncestorOf(touched)))
            << (touched ? touched->metaObject()->className() : "nothing") << " is over the progress";
        ASSERT_TRUE(WaitForTheEnd(window));
        // Plays the operator's confirmation before the next window is opened.
        emit progress->Ok();
    }
}

TEST_F(TExportTaskDataTest, ClosingTheProgressEarlyWaitsForTheRealResult)
{
    TExportTaskData &window = ReportWindow(true, TExportTaskData::CsvFormat);
    QSignalSpy complete(&window, &TExportTaskData::ExportTaskDataComplete);
    TestSupport::SignalRecord started(window.GetExporter(), &TTaskDataExporter::ExportStarted);
    window.OnOk();
    // The result comes queued to this thread: the export is still running here.
    ASSERT_TRUE(window.IsExportRunning());
    // Cancel ends the display, not the export: nothing is reported and the window stays until the
    // exporter's own result arrives, here a success.
    emit window.GetProgressDialog()->Cancel();
    EXPECT_EQ(complete.count(), 0);
    EXPECT_TRUE(window.isVisible());
    // A second OK while it runs starts nothing new.
    window.OnOk();
    ASSERT_TRUE(WaitForTheEnd(window));
    ASSERT_TRUE(TestSupport::WaitUntil([&complete] { return complete.count() == 1; }));
    EXPECT_EQ(complete.first().first().value<TExportFailedError>(), ExportSuccess);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(started.count(), 1);
}

TEST_F(TExportTaskDataTest, ProgressDisablesTheDialogsFirstButton)
{
    TExportTaskData &window = ReportWindow(true, TExportTaskData::CsvFormat);
    TProgressDialog *progress = window.GetProgressDialog();
    // No export runs in this test. The progress is shown by hand, and the percentage and the
    // result are passed straight to the window.
    progress->ShowWindow(true);
    QPushButton *first = progress->GetButton(0);
    ASSERT_NE(first, nullptr);
    // Enabled first, so that the disabled state below can only come from SetProgress().
    first->setEnabled(true);
    window.SetProgress(40);
    EXPECT_EQ(progress->GetProgress(), 40);
    EXPECT_FALSE(first->isEnabled());

    // A failure stops at 99 with its message; confirming reports the code and keeps the
    // window open.
    QSignalSpy complete(&window, &TExportTaskData::ExportTaskDataComplete);
    window.OnExportFinished(ExportUsbFailed, {});
    EXPECT_EQ(progress->GetProgress(), 99);
    EXPECT_EQ(progress->GetMessage(), QStringLiteral("Operation failed."));
    emit progress->Ok();
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.first().first().value<TExportFailedError>(), ExportUsbFailed);
    EXPECT_TRUE(window.isVisible());
    // The failure text is gone after the confirmation, so it does not stand in the dialog at the
    // next export.
    EXPECT_TRUE(progress->GetMessage().isEmpty());
}

} // namespace

} // namespace export_task_data_test
