/*
 * Collects what to export and in which formats, then runs the exporter on a worker thread of its
 * own while a progress dialog shows. SetTaskData and SetTasks supply the data, and OnOk checks the
 * conditions before it starts the thread. Progress and the result come back as signals to this
 * window's thread. The window closes only when the result is in and the operator has confirmed or
 * left the progress dialog; Close then reports the result, and after a failure the window stays
 * open. m_ExportRunning, m_ResultAwaited and m_LastResult carry that state between the handlers.
 */
#include "TExportTaskData.h"

#include "JobFieldOrTaskDataOperationWindow.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TISO_Manager.h"
#include "TLocalTime.h"
#include "TMessageDialog.h"
#include "TProgressDialog.h"
#include "TPropertyWidget.h"
#include "TScreen.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataExporter.h"
#include "TVerdaController.h"
#include "ThreadNaming.h"

#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QThread>


namespace {

// The number format chosen on the language screen: non-zero for a decimal comma.
constexpr int NumberFormatParam = 12824;
constexpr int RowGap = 5;
const QString ExportThreadName = QStringLiteral("TaskDataExporter");

} // namespace

TExportTaskData::TExportTaskData(QWidget *parent)
    : TTaskWindow(parent)
    , m_Formats({{QStringLiteral("CSV"), CsvFormat},
                 {QStringLiteral("PDF"), PdfFormat},
                 {QStringLiteral("Shapefiles"), ShapefileFormat}})
{
    // A queued signal can only carry registered types, and ExportFinished brings this one over
    // from the worker thread.
    qRegisterMetaType<TExportFailedError>("TExportFailedError");
}

TExportTaskData::~TExportTaskData()
{
    delete m_Exporter;
}

void TExportTaskData::Setup()
{
    const int rowHeight = PROPERTY_WIDGET_HEIGHT_MULTILINE;
    // Matches the rows placed below: the formats row starts at RowGap and the behaviour row
    // directly under it, so two rows end at RowGap + 2 * rowHeight.
    SetWindowContentHeight(IsExportBehaviourShown() ? 2 * rowHeight + RowGap : rowHeight + RowGap);
    TTaskWindow::Setup();

    m_MessageDialog = new TMessageDialog(this, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_MessageDialog->Setup();
    m_TaskActiveDialog = new TMessageDialog(MainScreen, tr("Export Task Data"), QString(), TMessageDialog::OkDialog,
                                            false, QPixmap());
    m_TaskActiveDialog->Setup();
    m_ProgressDialog = new TProgressDialog(MainScreen, tr("Export Progress"), 0);
    m_ProgressDialog->Setup();
    // Created without a parent, because Qt refuses to move an object with a parent to another
    // thread. The destructor deletes it instead.
    m_Exporter = new TTaskDataExporter();

    // Emitted from the worker thread, these two arrive queued in this window's thread, where
    // widgets may be touched. They also arrive in the order sent, so no earlier progress follows
    // the result.
    connect(m_Exporter, &TTaskDataExporter::Progress, this, &TExportTaskData::SetProgress);
    connect(m_Exporter, &TTaskDataExporter::ExportFinished, this, &TExportTaskData::OnExportFinished);
    // Done, the exporter goes home from its worker thread while it still may, so the next
    // export can move it again whether or not that thread is gone yet.
    QThread *home = thread();
    // A direct connection runs in the emitting thread. That matters because Qt lets an object be
    // pushed only from the thread it lives in, never pulled from another one.
    connect(
        m_Exporter, &TTaskDataExporter::ExportFinished, m_Exporter,
        [this, home] {
            if (m_Exporter->thread() == QThread::currentThread())
                m_Exporter->moveToThread(home);
        },
        Qt::DirectConnection);
    // Cancel does not stop the export: it takes the same path as OK and then hides the dialog.
    connect(m_ProgressDialog, &TWindow::Ok, this, &TExportTaskData::OnDoneWithExportTaskData);
    connect(m_ProgressDialog, &TWindow::Cancel, this, &TExportTaskData::OnDoneWithExportTaskData);
    connect(m_ProgressDialog, &TWindow::Cancel, m_ProgressDialog, &TWindow::HideWindow);

    QWidget *content = GetContentWidget();
    m_FormatsWidget = new TPropertyWidget(content, -1);
    TEditItem formats;
    formats.Kind = TEditItem::ChoiceKind;
    formats.MultipleSelection = true;
    formats.Minimum = 0;
    // The limits are indexes: three formats give 0 to 2.
    formats.Maximum = m_Formats.size() - 1;
    for (const auto &format : qAsConst(m_Formats))
        formats.Options.append(format.first);
    m_FormatsWidget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_FormatsWidget->SetPropertyName(tr("Export Formats"));
    m_FormatsWidget->SetProperties(formats);
    m_FormatsWidget->setFixedSize(content->width(), rowHeight);
    m_FormatsWidget->move(0, RowGap);
    connect(m_FormatsWidget, &TPropertyWidget::ValueChanged, this, &TExportTaskData::OnUserFormatsChanged);

    m_ExportBehaviourWidget = new TPropertyWidget(content, -1);
    m_ExportBehaviourWidget->setObjectName(QStringLiteral("m_ExportBehaviourWidget"));
    TEditItem behaviours;
    behaviours.Kind = TEditItem::ChoiceKind;
    // Keeping everything is no choice here: the row offers the behaviours 1 and 2.
    behaviours.Minimum = DeleteAllBehaviour;
    behaviours.Maximum = KeepCodingDataBehaviour;
    behaviours.Step = 1;
    // The unavailable first text stays in the list so that a behaviour's number is also the index
    // of its text.
    behaviours.Options.append(tr("Keep all task data after export"));
    behaviours.Options.append(tr("Delete all task data after export"));
    behaviours.Options.append(tr("Keep only coding data after export"));
    behaviours.OptionsAvailable.append(false);
    m_ExportBehaviourWidget->SetPropertyType(TPropertyWidget::ListProperty, nullptr);
    m_ExportBehaviourWidget->SetPropertyName(tr("Export Mode"));
    m_ExportBehaviourWidget->SetProperties(behaviours);
    m_ExportBehaviourWidget->SetNumericalValue(m_ExportBehaviour);
    m_ExportBehaviourWidget->setFixedSize(content->width(), rowHeight);
    m_ExportBehaviourWidget->move(m_FormatsWidget->x(), m_FormatsWidget->y() + rowHeight);
    connect(m_ExportBehaviourWidget, &TPropertyWidget::ValueChanged, this,
            &TExportTaskData::OnExportBehaviourChanged);
    m_ExportBehaviourWidget->setVisible(IsExportBehaviourShown());

    // Starts with no format chosen; the call after it then writes the matching summary into the
    // row.
    m_FormatsWidget->UnSelectAllListItems();
    OnUserFormatsChanged();
}

void TExportTaskData::MakeSystemConnections()
{
    TTaskWindow::MakeSystemConnections();
    if (VerdaControllerPtr)
        ConnectJobFieldOrTaskDataOperationWindow(this, VerdaControllerPtr);
}

void TExportTaskData::showEvent(QShowEvent *event)
{
    TTaskWindow::showEvent(event);
    // The rows take the content's width as the window shows it: at set-up the content is
    // not laid out yet, and rows of its width then cut their values.
    if (QWidget *content = GetContentWidget()) {
        for (QWidget *row : {static_cast<QWidget *>(m_FormatsWidget), static_cast<QWidget *>(m_ExportBehaviourWidget)}) {
            if (row)
                row->setFixedWidth(content->width());
        }
    }
    OnUserFormatsChanged();
}

void TExportTaskData::SetTaskData(bool taskDataMode, const TC::Task_data::Elements::Client::Task_data &taskData)
{
    // Set before the set-up, because Setup reads the mode for the formats summary.
    m_TaskDataMode = taskDataMode;
    m_TaskData = taskData;
    SetupIfRequired();
    m_ExportBehaviourWidget->setVisible(IsExportBehaviourShown());
}

void TExportTaskData::SetTasks(bool tasksGiven, const QList<TC::Task_data::Elements::Client::Task> &tasks)
{
    // The formats row must exist before its visibility can be changed below.
    SetupIfRequired();
    m_TasksGiven = tasksGiven;
    m_Tasks = tasks;
    m_FormatsWidget->setVisible(tasksGiven);
}

void TExportTaskData::SetExportFormatFlags(int flags)
{
    SetupIfRequired();
    TEditItem item = m_FormatsWidget->GetItemProperty();
    item.OptionsSelected.clear();
    for (const auto &format : qAsConst(m_Formats))
        item.OptionsSelected.append((flags & format.second) != 0);
    m_FormatsWidget->SetProperties(item);
    m_FormatsWidget->UnSelectAllListItems();
    OnUserFormatsChanged();
}

void TExportTaskData::SetExportBehaviour(int behaviour)
{
    // Before the set-up there is no row yet; the value is kept and Setup puts it into the row.
    m_ExportBehaviour = behaviour;
    if (m_ExportBehaviourWidget)
        m_ExportBehaviourWidget->SetNumericalValue(behaviour);
}

void TExportTaskData::SetExportBehaviourVisible(bool visible)
{
    m_ShowExportBehaviour = visible;
    SetupIfRequired();
    m_ExportBehaviourWidget->setVisible(IsExportBehaviourShown());
}

// Collects the flags of the selected rows by or-ing them together; 0 means that nothing is
// selected or that the row does not exist yet.
int TExportTaskData::GetExportFormatFlags() const
{
    int flags = 0;
    for (int index = 0; m_FormatsWidget && index < m_Formats.size(); ++index) {
        if (m_FormatsWidget->IsTextItemSelected(index))
            flags |= m_Formats[index].second;
    }
    return flags;
}

// Rewrites the row's text from the selection. With CSV and Shapefiles selected in task data mode
// it reads "ISO XML, CSV, Shapefiles"; outside that mode and with nothing selected it asks for a
// format.
void TExportTaskData::OnUserFormatsChanged()
{
    if (!m_FormatsWidget)
        return;
    QStringList summary;
    if (m_TaskDataMode)
        summary << QStringLiteral("ISO XML");
    for (int index = 0; index < m_Formats.size(); ++index) {
        if (m_FormatsWidget->IsTextItemSelected(index))
            summary << m_Formats[index].first;
    }
    m_FormatsWidget->SetPropertyValue(summary.isEmpty() ? tr("Select export formats")
                                                        : summary.join(QStringLiteral(", ")));
}

void TExportTaskData::OnExportBehaviourChanged()
{
    m_ExportBehaviour = int(m_ExportBehaviourWidget->GetNumericalValue());
}

void TExportTaskData::ShowRefusal(const QString &title, const QString &message)
{
    m_MessageDialog->SetTitle(title);
    m_MessageDialog->SetMessage(message);
    m_MessageDialog->ShowWindow(false);
}

// Starts an export, or shows the first reason against it: an active task, nothing to export, no
// USB drive, no format. Each refusal returns before any state is changed, so the operator can put
// it right and press OK again.
void TExportTaskData::OnOk()
{
    SetupIfRequired();
    // Without a controller or ISO manager there is no task status to ask for, and the check is
    // passed over.
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    if (iso && iso->GetTaskStatus()) {
        m_TaskActiveDialog->SetTitle(m_TaskDataMode ? tr("Export Task Data") : tr("Export Task Report"));
        m_TaskActiveDialog->SetMessage(m_TaskDataMode
                                           ? tr("Task data cannot be exported while a task is active.")
                                           : tr("Task %1 cannot be exported while a task is active.")
                                                 .arg(QStringLiteral("report")));
        m_TaskActiveDialog->ShowWindow(false);
        return;
    }
    if (!m_TaskDataMode && !m_TasksGiven) {
        ShowRefusal(tr("Export Failed"), tr("Nothing to export."));
        return;
    }
    QString usb;
    if (!TSystemSettingsProxy().GetExternalDrivePath(usb) || usb.isEmpty()) {
        ShowRefusal(tr("No USB"), tr("Please insert USB."));
        return;
    }
    const int formats = GetExportFormatFlags();
    // Task data mode may go on without a format, since ISO XML is then part of the export anyway.
    if (formats == 0 && !m_TaskDataMode) {
        ShowRefusal(tr("No Export Format"), tr("Please select a format for export."));
        return;
    }
    // One export at a time: the exporter takes no second one before its result.
    if (m_ExportRunning) {
        ShowProgress();
        return;
    }

    QList<STaskExportItem> jobs;
    if (m_TasksGiven) {
        QList<TC::Task_data::Elements::Client::Task> tasks = m_Tasks;
        // An empty list of given tasks means every task in the task data, each with the same
        // formats.
        if (tasks.isEmpty()) {
            for (int index = 0; index < m_TaskData.num_tasks(); ++index)
                tasks.append(m_TaskData.get_tasks(index));
        }
        for (const auto &task : qAsConst(tasks))
            jobs.append({task, formats});
    }

    // Resets the bar and disables the dialog's button left enabled by an earlier export.
    SetProgress(0);
    ShowProgress();

    auto *thread = new QThread();
    thread->setObjectName(ExportThreadName);
    // Direct, so that the naming runs inside the new thread; queued, it would name the thread that
    // created it.
    connect(thread, &QThread::started, thread, [] { NameCurrentThread(ExportThreadName); }, Qt::DirectConnection);
    // The exporter's previous thread has ended and gone: it is taken back first.
    if (!m_Exporter->thread())
        m_Exporter->moveToThread(QThread::currentThread());
    if (m_Exporter->thread() == QThread::currentThread())
        m_Exporter->moveToThread(thread);
    // Each export has its own thread, which ends on the exporter's result and then deletes itself;
    // its connections go with it, so none pile up on the exporter.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(m_Exporter, &TTaskDataExporter::ExportFinished, thread, &QThread::quit);
    thread->start(QThread::InheritPriority);

    // Without an AM/PM marker in the pattern, hh counts 24 hours.
    const QString name = TLocalTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
    const bool comma = ConfigManager && ConfigManager->GetParam(EParamID(NumberFormatParam)).toInt() != 0;
    // Set before the exporter is started, so that the handlers find a running export from its
    // first signal on.
    m_ExportRunning = true;
    m_LastResult = ExportSuccess;
    m_Exporter->StartExport(QDir(usb), name, m_TaskData, m_TaskDataMode, jobs, comma ? QLatin1Char(',') : QLatin1Char('.'),
                            m_ExportBehaviour);
}

void TExportTaskData::ShowProgress()
{
    m_ProgressDialog->ShowWindow(true);
    // This window stands above the main screen, which holds the progress: it steps back
    // while the progress shows, so that the operator sees the export at work.
    lower();
}

// The button stays disabled while progress comes in; OnExportFinished enables it again.
void TExportTaskData::SetProgress(int progress)
{
    m_ProgressDialog->SetProgress(progress);
    if (QPushButton *button = m_ProgressDialog->GetButton(0))
        button->setEnabled(false);
}

void TExportTaskData::OnExportFinished(TExportFailedError errorCode, QStringList)
{
    m_ExportRunning = false;
    if (errorCode != ExportSuccess) {
        m_ProgressDialog->SetMessage(tr("Operation failed."));
        // A failure stops short of 100, the value at which the dialog may take itself down, so
        // that the message can be read.
        m_ProgressDialog->SetProgress(99);
    } else {
        m_ProgressDialog->SetProgress(100);
    }
    if (QPushButton *button = m_ProgressDialog->GetButton(0))
        button->setEnabled(true);
    // Stored before Close, which decides by it whether the window closes and which result it
    // reports.
    m_LastResult = errorCode;
    // The operator closed the dialog early, or it took itself down at 100 %: nobody is
    // left to confirm the result.
    if (m_ResultAwaited || !m_ProgressDialog->isVisible()) {
        m_ResultAwaited = false;
        Close();
    }
}

// Reached by both OK and Cancel of the progress dialog. While the export runs it only notes that
// the operator has left, and OnExportFinished closes in its place.
void TExportTaskData::OnDoneWithExportTaskData()
{
    // Closed before the exporter has finished: the real result is reported once it is in.
    if (m_ExportRunning) {
        m_ResultAwaited = true;
        return;
    }
    Close();
}

void TExportTaskData::Close()
{
    // The base class is called by name, because this window's own OnOk would start another export.
    if (m_LastResult == ExportSuccess)
        TTaskWindow::OnOk();
    else
        raise(); // Stays open for another try, in front again.
    emit ExportTaskDataComplete(m_LastResult);
    // Clears the failure text so that the next export does not open with it.
    m_ProgressDialog->SetMessage(QString());
    m_LastResult = ExportSuccess;
}
