/*
 * Creates, selects, starts and stops ISOBUS tasks and creates partfields, driving the task-data
 * windows and the task controller. The Try methods for selecting and creating check whether the
 * action is allowed, then call the slot that opens the window; the window's Ok or Cancel arrives
 * later at its own slot or signal. While a creation window is open, the new element is already
 * part of the task data and is held in m_newTask or m_newPartfield. A valid handle there means the
 * answer is still due: Ok saves the element, Cancel or the next opening removes it.
 */
#include "TTaskFunctions.h"

#include "Element_widget.h"
#include "Enhanced_partfield.h"
#include "JobFieldOrTaskDataOperationWindow.h"
#include "MenuFunctionsShared.h"
#include "Prescription_wizard.h"
#include "TAppFeatures.h"
#include "TCommonFieldFunctions.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TJobLoadCheck.h"
#include "TMessageDialog.h"
#include "TOperatorConfig.h"
#include "TPopupWindow.h"
#include "TRegionSettingsProxy.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSystemSettingsProxy.h"
#include "TTaskWindow.h"
#include "TVerdaController.h"
#include "Task_chooser.h"

#include <QPixmap>

using TC::Task_data::Elements::Client::Element;
using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

constexpr int StartTaskStatusScreen = 65;
constexpr int NewPartfieldScreen = 186;
constexpr int NewTaskScreen = 187;
constexpr int TaskChooserScreen = 188;
constexpr int PrescriptionWizardScreen = 190;
constexpr int TaskStartedIndicator = 11;
constexpr int GridFeature = 72;
constexpr double PartfieldSearchDistance = 2000.0;

const QString &InProgressText()
{
    // Translated on the first call and kept from then on. A static at namespace scope would be
    // translated during program start, before a translator could be installed.
    static const QString text =
        TTaskFunctions::tr("Current task is in progress. Please stop the current task before selecting new task.");
    return text;
}

// Reconnects a window's answer so that it reaches the slot once, however often the
// window is opened.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
void Reconnect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    // On the first opening there is nothing to disconnect; the call then merely returns false.
    QObject::disconnect(sender, signal, receiver, slot);
    QObject::connect(sender, signal, receiver, slot);
}

// The editor configuration becomes the first editor's child when it has no parent.
void GiveConfig(TC::Task_data::UI::Element_widget *editor, TC::Task_data::UI::Config *config)
{
    if (!config->parent())
        config->setParent(editor);
    editor->set_config(config);
}

qint32 FreeId(const Task_data &taskData, const QString &code)
{
    return taskData.get_element_man().get_free_uid(code, false);
}

} // namespace

// The dialog is made once without text; OnOkSelectTaskData fills in title and message each time it
// is needed.
TTaskFunctions::TTaskFunctions(TCommonFieldFunctions *fieldFunctions, TAppFeatures *features)
    : m_dialog(new TMessageDialog(MainScreen, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap()))
    , m_fieldFunctions(fieldFunctions)
    , m_features(features)
{
}

TTaskFunctions::~TTaskFunctions()
{
    // The QPointer turns null if the dialog was already destroyed elsewhere, and deleting null
    // does nothing, so the dialog is not deleted twice.
    delete m_dialog;
}

TMessageDialog *TTaskFunctions::GetDialog() const
{
    return m_dialog;
}

bool TTaskFunctions::IsTaskSelected()
{
    TISO_Manager *iso = ConsoleIsoManager();
    return iso && iso->GetSelectedTask().valid();
}

void TTaskFunctions::StopRunningTask()
{
    if (IsTaskSelected() && IsTaskRunning())
        VerdaControllerPtr->StopTaskDataRecording();
}

bool TTaskFunctions::TrySelectTaskData(QString *reason)
{
    if (IsTaskRunning()) {
        SetReason(reason, InProgressText());
        return false;
    }
    // The slot reports nothing back, so true means that selecting was allowed, not that a window
    // is up. The same holds for the two methods that create a task or partfield.
    OnSelectTaskData();
    SetReason(reason, QString());
    return true;
}

bool TTaskFunctions::TryNewTaskData(QString *reason, int partfieldId)
{
    if (IsTaskRunning()) {
        SetReason(reason, InProgressText());
        return false;
    }
    OnNewTaskData(partfieldId);
    SetReason(reason, QString());
    return true;
}

bool TTaskFunctions::TryNewFieldTaskData(QString *reason)
{
    // The field functions receive the reason pointer themselves, so no text is set here on
    // refusal. Without field functions the check is skipped.
    if (m_fieldFunctions && !m_fieldFunctions->IsBoundaryRecordingIdle(reason))
        return false;
    OnNewFieldTaskData();
    SetReason(reason, QString());
    return true;
}

// True means the start was handed to the controller. False with an empty reason means that a task
// is selected and idle but the controller is not ready; the status window then explains this
// instead of a text.
bool TTaskFunctions::TryStartTask(QString *reason)
{
    if (!IsTaskSelected()) {
        static const QString noTask = tr("There is no task selected.");
        SetReason(reason, noTask);
        return false;
    }
    if (IsTaskRunning()) {
        static const QString running = tr("Current task is already running.");
        SetReason(reason, running);
        return false;
    }
    SetReason(reason, QString());
    if (VerdaControllerPtr->IsReadyToStartTask()) {
        VerdaControllerPtr->StartIsoTask();
        return true;
    }
    // The master-switch status window tells what is missing; its task row is no help here.
    if (TWindow *status = TScreenNavigator::GetScreen(StartTaskStatusScreen)) {
        status->SetupIfRequired();
        const QString title = tr("Start Task Status");
        // Each of the two window classes brings its own SetTitle, so the type has to be found
        // first. A window of another type keeps its title.
        if (auto *popup = qobject_cast<TPopupWindow *>(status))
            popup->SetTitle(title);
        else if (auto *task = qobject_cast<TTaskWindow *>(status))
            task->SetTitle(title);
        // Called by name because the window is known here only as a TWindow. If it has no such
        // invokable method, the call fails at run time and the window is still shown.
        QMetaObject::invokeMethod(status, "SetIndicatorShown", Q_ARG(int, TaskStartedIndicator), Q_ARG(bool, false));
        status->ShowWindow(false);
    }
    return false;
}

bool TTaskFunctions::TryShowPrescriptionWizard(QString *reason)
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return false;
    const Task task = iso->GetSelectedTask();
    if (!task.valid()) {
        static const QString noTask = tr("No Task Selected. You must select a task before setting up TC control.");
        SetReason(reason, noTask);
        return false;
    }
    SetReason(reason, QString());
    auto *wizard =
        qobject_cast<TC::Task_data::UI::Prescription_wizard *>(TScreenNavigator::GetScreen(PrescriptionWizardScreen));
    // The request itself was allowed and the reason is already empty, so this counts as success
    // although no window opens.
    if (!wizard)
        return true;
    QString usb;
    TSystemSettingsProxy().GetExternalDrivePath(usb);
    wizard->set_drives({{QFileInfo(usb), QStringLiteral("USB")}});
    wizard->set_restricted_devices(iso->GetPrescriptionWizard(), true);
    if (m_features && m_features->IsAvailable(EFeature(GridFeature)))
        wizard->set_allow_grid_setup(false);
    wizard->set_locked_mode(iso->GetTaskStatus());
    wizard->set_task(task, true);
    Reconnect(wizard, &TWindow::Ok, iso, qOverload<>(&TISO_Manager::SaveTaskData));
    Reconnect(wizard, &TC::Task_data::UI::Prescription_wizard::apply_success, VerdaControllerPtr,
              &TVerdaController::UpdateTreatmentHelper);
    wizard->ShowWindow(false);
    return true;
}

void TTaskFunctions::Discard(Element &pending)
{
    // The parent has to be fetched before pending is reset, as the handle is the only way to it
    // here. An element without a parent is just reset. Afterwards valid() is false, so a late Ok
    // or Cancel for the same element returns early.
    const Element parent = pending.get_parent();
    if (parent.valid())
        Element(parent).remove_child(pending);
    pending = Element();
}

void TTaskFunctions::OnNewFieldTaskData()
{
    auto *editor = qobject_cast<TC::Task_data::UI::Element_widget *>(TScreenNavigator::GetScreen(NewPartfieldScreen));
    TISO_Manager *iso = ConsoleIsoManager();
    if (!editor || !iso)
        return;
    GiveConfig(editor, TOperatorConfig::GetInstance());
    Task_data taskData;
    if (!iso->GetTaskData(taskData))
        return;
    // A partfield still pending from an earlier opening was never confirmed.
    if (m_newPartfield.valid())
        Discard(m_newPartfield);
    // The partfield joins the task data before the operator confirms it, because the editor works
    // on the element itself. Any new way of leaving the window must therefore save it or call
    // Discard.
    m_newPartfield = taskData.create_partfields(false);
    m_newPartfield.id().set(FreeId(taskData, Partfield::Kind), true);
    m_newPartfield.designator().set(tr("New Field"), true);
    m_newPartfield.area().set(0, true);
    editor->set_element(m_newPartfield, true, taskData, Task_data::partfields_LIST_ID, true);
    Reconnect(editor, &TWindow::Cancel, this, &TTaskFunctions::OnCancelNewTaskDataField);
    Reconnect(editor, &TWindow::Ok, this, &TTaskFunctions::OnOkNewTaskDataField);
    ConnectJobFieldOrTaskDataOperationWindow(editor, VerdaControllerPtr);
    editor->ShowWindow(false);
}

void TTaskFunctions::OnOkNewTaskDataField()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso || !m_newPartfield.valid())
        return;
    iso->SaveTaskData(true);
    // The id is read before the handle is cleared, and the handle is cleared before the signal
    // goes out. A receiver that opens the window again at once would otherwise find this saved
    // partfield pending and have it discarded.
    const qint32 id = m_newPartfield.id().get();
    m_newPartfield = Partfield();
    emit NewTaskDataFieldCreated(id);
}

void TTaskFunctions::OnCancelNewTaskDataField()
{
    if (!ConsoleIsoManager() || !m_newPartfield.valid())
        return;
    Discard(m_newPartfield);
    emit NewTaskDataFieldCancelled();
}

void TTaskFunctions::OnSelectTaskData()
{
    auto *chooser = qobject_cast<TC::Task_data::UI::Task_chooser *>(TScreenNavigator::GetScreen(TaskChooserScreen));
    TISO_Manager *iso = ConsoleIsoManager();
    if (!chooser || !iso)
        return;
    Reconnect(chooser, &TWindow::Ok, this, &TTaskFunctions::OnOkSelectTaskData);
    Reconnect(chooser, &TWindow::Cancel, this, &TTaskFunctions::NewTaskDataCancelled);
    ConnectJobFieldOrTaskDataOperationWindow(chooser, VerdaControllerPtr);
    // A set imported while the list is open (or still being read as it opened) is listed
    // as soon as it is the set in use, not the one the list was opened on.
    disconnect(m_taskDataChanged);
    // A lambda cannot be named in a later disconnect, so the connection is kept in
    // m_taskDataChanged; without that, each opening would add another one. With the chooser as
    // context, Qt drops the connection when the chooser is destroyed.
    m_taskDataChanged = connect(iso, &TISO_Manager::TaskDataChanged, chooser, [chooser, iso] {
        // The connection outlives the closing of the window, so changes that arrive while it is
        // hidden are ignored; the next opening reads the data afresh.
        if (!chooser->isVisible())
            return;
        Task_data fresh;
        iso->GetTaskData(fresh);
        chooser->set_taskdata(fresh, iso->GetSelectedTask());
    }, Qt::QueuedConnection);
    Task_data taskData;
    iso->GetTaskData(taskData);
    chooser->set_taskdata(taskData, iso->GetSelectedTask());
    chooser->ShowWindow(false);
}

void TTaskFunctions::OnOkSelectTaskData()
{
    auto *chooser = qobject_cast<TC::Task_data::UI::Task_chooser *>(TScreenNavigator::GetScreen(TaskChooserScreen));
    if (!chooser)
        return;
    const Task task = chooser->get_chosen_task();
    const TJobLoadCheckResult check = CheckTaskImplementCompatibility(task);
    // The numeric order of the status decides. Below zero nothing happens. From zero up to just
    // under OlderVersion the task is not loaded and the dialog says Incorrect Implement.
    // OlderVersion loads the task and shows a warning, and Compatible returns before the dialog.
    if (check.status < 0)
        return;
    if (check.status >= TJobLoadCheckResult::OlderVersion) {
        if (VerdaControllerPtr)
            VerdaControllerPtr->LoadTaskDataJob(task);
        emit NewTaskDataSelected();
    }
    if (check.status == TJobLoadCheckResult::Compatible)
        return;
    m_dialog->SetTitle(check.status == TJobLoadCheckResult::OlderVersion ? tr("WARNING") : tr("Incorrect Implement"));
    m_dialog->SetMessage(check.message + QStringLiteral("\n\n") + check.details);
    m_dialog->ShowWindow(false);
}

void TTaskFunctions::OnNewTaskData()
{
    // 0 stands for no given partfield, which makes the other overload search near the vehicle.
    OnNewTaskData(0);
}

// Prepares a new task with id, name, status, partfield and the links of the selected task, then
// opens the editor on it. The task is part of the task data from its creation on, so
// OnOkNewTaskData or OnCancelNewTaskData has to settle it.
void TTaskFunctions::OnNewTaskData(int selectThisFieldId)
{
    auto *editor = qobject_cast<TC::Task_data::UI::Element_widget *>(TScreenNavigator::GetScreen(NewTaskScreen));
    TISO_Manager *iso = ConsoleIsoManager();
    if (!editor || !iso)
        return;
    GiveConfig(editor, GetNewTaskConfig());
    Task_data taskData;
    if (!iso->GetTaskData(taskData))
        return;
    // A task left from an earlier opening was never confirmed; it is removed before the member is
    // overwritten, since no handle to it would remain here.
    if (m_newTask.valid())
        Discard(m_newTask);
    m_newTask = taskData.create_tasks(false);
    m_newTask.id().set(FreeId(taskData, Task::Kind), true);
    QString name = QStringLiteral("TSK %1").arg(TRegionSettingsProxy().GetDateTimeString(), 0, QLatin1Char(' '));
    // Underscores in the date and time text become blanks, so a part such as a_b reads a b in the
    // name.
    name.replace(QLatin1Char('_'), QLatin1Char(' '), Qt::CaseSensitive);
    m_newTask.designator().set(name, true);
    // The status is an attribute every task of the task data must have: a new one is
    // planned until it starts.
    m_newTask.status().set(Task::Planned, true);

    if (selectThisFieldId != 0) {
        m_newTask.partfield().set(selectThisFieldId, true);
    } else {
        const TGPSInfoProxy gps;
        double latitude = 0.0;
        double longitude = 0.0;
        gps.WorldPointToLatLon(gps.GetPosition(), latitude, longitude);
        // The point takes longitude as x and latitude as y, the reverse of the order in which
        // WorldPointToLatLon fills them. With no partfield inside the search distance the task
        // keeps none.
        const auto nearest = TC::Task_data::Enhanced::Partfield::mapped_by_distance(QPointF(longitude, latitude),
                                                                                   taskData, PartfieldSearchDistance);
        if (!nearest.isEmpty())
            m_newTask.partfield().set(nearest.first().id().get(), true);
    }

    const Task selected = iso->GetSelectedTask();
    if (selected.valid()) {
        // Only links the selected task has: an invented one would name no element.
        const auto copy = [](const TC::Task_data::Attributes::Client::LinkedID &from,
                             TC::Task_data::Attributes::Client::LinkedID to) {
            // get tells whether the link is present; if it is not, the new task's attribute stays
            // unset instead of receiving 0.
            qint32 id = 0;
            if (from.get(id))
                to.set(id, true);
        };
        copy(selected.customer(), m_newTask.customer());
        copy(selected.farm(), m_newTask.farm());
        copy(selected.worker(), m_newTask.worker());
    }
    editor->set_element(m_newTask, true, taskData, Task_data::tasks_LIST_ID, true);
    Reconnect(editor, &TWindow::Cancel, this, &TTaskFunctions::OnCancelNewTaskData);
    Reconnect(editor, &TWindow::Ok, this, &TTaskFunctions::OnOkNewTaskData);
    ConnectJobFieldOrTaskDataOperationWindow(editor, VerdaControllerPtr);
    editor->ShowWindow(false);
}

void TTaskFunctions::OnOkNewTaskData()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso || !m_newTask.valid())
        return;
    iso->SaveTaskData(true);
    // The local copy keeps the task reachable for loading once the member is cleared. Clearing
    // comes before the load and the signal, so that a new opening started from either does not
    // discard the task just saved.
    const Task task = m_newTask;
    m_newTask = Task();
    if (VerdaControllerPtr)
        VerdaControllerPtr->LoadTaskDataJob(task);
    emit NewTaskDataCreated();
}

void TTaskFunctions::OnCancelNewTaskData()
{
    if (!ConsoleIsoManager() || !m_newTask.valid())
        return;
    // Removed before the signal, so receivers already find the task data without the cancelled
    // task.
    Discard(m_newTask);
    emit NewTaskDataCancelled();
}
