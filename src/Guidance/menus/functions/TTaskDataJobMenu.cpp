/*
 * Builds the elements of the task-data job menu and keeps their state in step with the task
 * controller. The constructor registers the elements and subscribes to job and task changes;
 * either signal leads to RefreshMenu, which reads the selected, running and loaded state afresh
 * and sets the elements from it. Some presses go straight to slots of the task and job function
 * objects, others to the slots here, which open a window or pass the request on and show a refusal
 * as a notice. The time type editor is made on first use and then follows the ISO manager.
 */
#include "TTaskDataJobMenu.h"

#include "Element_widget.h"
#include "JobFieldOrTaskDataOperationWindow.h"
#include "MenuDialogs.h"
#include "MenuFunctionsShared.h"
#include "ScreenGlobals.h"
#include "TActivationConfig.h"
#include "TAppFeatures.h"
#include "TCommonJobFunctions.h"
#include "TEditItem.h"
#include "TEditWidget.h"
#include "TISO_Manager.h"
#include "TJobController.h"
#include "TOperatorConfig.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TTaskFunctions.h"
#include "TTaskTotalsScreen.h"
#include "TVerdaController.h"
#include "TWindow.h"

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

constexpr int TaskDataEditorScreen = 185;
constexpr int TaskTotalsScreen = 66;
constexpr int TotalsOffFeature = 63;

} // namespace

TTaskDataJobMenu::TTaskDataJobMenu(TCanvas *canvas, TCommonJobFunctions *jobFunctions,
                                   TTaskFunctions *taskFunctions, TAppFeatures *features, TAppUserLevels *userLevels,
                                   int dataExchangeMenuID)
    : TMapCanvasMenu(canvas, QStringLiteral("TaskDataJobMenu"), userLevels)
    , m_jobFunctions(jobFunctions)
    , m_taskFunctions(taskFunctions)
    , m_features(features)
{
    const auto add = [this](int control, const char *key, const char *text, bool flag, const char *icon,
                            const QString &toolTip, const TActivationConfig &activation) {
        return AddRecipeElement(EControl(control), TaskDataMMIGroup(), text, key, flag, QLatin1String(icon), toolTip,
                                activation);
    };
    // The receiver is this menu or one of the function objects, so some presses never pass through
    // this class. The slot is given as text: renaming one in any of these classes means changing
    // the matching string below.
    const auto slot = [](QObject *receiver, const char *method) {
        return TActivationConfig(receiver, method, EElementHideMode(2), -1);
    };
    m_clearId = add(70, "Clear", QT_TR_NOOP("Clear Job Data"), true, "Clear", tr("Clear Job Data", "ToolTip"),
                    slot(this, "OnTaskDataClearPressed"));
    // Opens another menu by its id instead of calling a slot. The element id is not kept because
    // no refresh step addresses this element singly.
    add(71, "DataExchangeMenu", QT_TR_NOOP("Data Exchange Menu"), true, "DataExchange", tr("Data Exchange", "ToolTip"),
        TActivationConfig(dataExchangeMenuID, EElementHideMode(0)));
    m_newTaskId = add(72, "New", QT_TR_NOOP("Create New Task"), true, "NewTask", tr("Create New Task", "ToolTip"),
                      slot(taskFunctions, "OnNewTaskData"));
    m_selectId = add(73, "Select", QT_TR_NOOP("Select Task"), true, "Select", tr("Select Task", "ToolTip"),
                     slot(taskFunctions, "OnSelectTaskData"));
    m_vrcId = add(74, "VRC", QT_TR_NOOP("Configure VRC"), false, "VRCMappingWizard",
                  tr("Configure Variable Rate Control (VRC) for this job", "ToolTip"),
                  slot(this, "OnTaskDataVRCWizardPressed"));
    m_editId = add(75, "Edit", QT_TR_NOOP("Edit Task Data"), false, "JobRecordDetails", tr("Edit Task Data", "ToolTip"),
                   slot(this, "OnTaskDataEditPressed"));
    m_headlandId = add(76, "HeadlandSettings", QT_TR_NOOP("Configure Headland"), true, "HeadlandManagement",
                       tr("Configure headland for this job", "ToolTip"),
                       slot(jobFunctions, "ShowHeadlandSettingsWindow"));
    m_totalsId = add(77, "Totals", QT_TR_NOOP("Show Task Totals"), false, "jobs_statistics",
                     tr("Show Task Totals", "ToolTip"), slot(this, "OnTaskDataTotalsPressed"));
    m_timeTypeId = add(78, "Config", QT_TR_NOOP("Set The Time Type"), false, "jobs_statistics2",
                       tr("Set the time type", "ToolTip"), slot(this, "OnTaskDataConfigPressed"));
    m_startStopId = add(79, "StartStop", QT_TR_NOOP("Start or Stop Task"), true, "JobStart",
                        tr("Start and Stop Task", "ToolTip"), slot(this, "OnTaskDataStartStopTaskPressed"));

    // Queued, so the refresh runs from the event loop once the emitter has returned. The
    // connections come last because RefreshMenu looks up the ids set above, which have no initial
    // value in the header.
    if (TISO_Manager *iso = ConsoleIsoManager())
        connect(iso, &TISO_Manager::TaskStatusChanged, this, &TTaskDataJobMenu::OnTaskStatusChanged,
                Qt::QueuedConnection);
    if (JobControllerPtr)
        connect(JobControllerPtr, &TJobController::JobChanged, this, &TTaskDataJobMenu::RefreshMenu,
                Qt::QueuedConnection);
}

void TTaskDataJobMenu::RefreshMenu()
{
    // A missing controller or function object reads as false here. Example: with a selected task
    // running, start/stop stays enabled and shows JobStop, while new, select and time type are
    // off; once the task has stopped, the icon is JobStart again and time type and select come
    // back.
    const bool taskData = VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled();
    const bool selected = TTaskFunctions::IsTaskSelected();
    const bool running = VerdaControllerPtr && VerdaControllerPtr->IsTaskActive();
    const bool loaded = m_jobFunctions && m_jobFunctions->IsJobLoaded(nullptr);
    ChangeElements([&] {
        // An id that has no element state is passed over, so the steps below need no check of
        // their own.
        const auto change = [this](int key, auto &&apply) {
            if (TElementState *element = GetElementState(key))
                apply(*element);
        };
        const auto enable = [&](int key, bool enabled) {
            change(key, [&](TElementState &e) { e.SetEnabled(enabled); });
        };
        enable(m_startStopId, selected);
        change(m_startStopId, [&](TElementState &e) {
            e.SetIconName(running ? QStringLiteral("JobStop") : QStringLiteral("JobStart"));
        });
        // This feature works in reverse: when it is enabled, the totals element is hidden and
        // disabled, even with a task selected.
        const bool totalsOff = m_features && m_features->IsEnabled(EFeature(TotalsOffFeature));
        enable(m_totalsId, !totalsOff && selected);
        change(m_totalsId, [&](TElementState &e) { e.SetVisible(!totalsOff); });
        // The time type applies to the next start, so it is locked while a task runs.
        enable(m_timeTypeId, selected && !running);
        enable(m_editId, taskData || loaded);
        enable(m_newTaskId, m_jobFunctions && m_jobFunctions->CanCreateNewJob(nullptr) && !running);
        enable(m_selectId, !running);
        change(m_vrcId, [&](TElementState &e) { e.SetVisible(m_jobFunctions && m_jobFunctions->IsVRCAvailable(nullptr)); });
        change(m_headlandId, [&](TElementState &e) {
            e.SetVisible(m_features && m_features->IsAvailable(EFeature(HeadlandFeature)));
        });
        enable(m_clearId, loaded);
        // While a job operation of the controller runs the whole menu is off, the
        // data-exchange element with it.
        const bool allowed = VerdaControllerPtr && VerdaControllerPtr->IsSectionControlAllowed();
        // Only a change is passed on. The field starts as true, so a first refresh that finds
        // operations allowed makes no call, while one without a controller switches the menu off.
        if (allowed != m_menuEnabled) {
            m_menuEnabled = allowed;
            SetEnabledInternal(allowed);
        }
        return true;
    });
}

void TTaskDataJobMenu::OnTaskDataClearPressed()
{
    QString reason;
    if (m_jobFunctions && !m_jobFunctions->TryClearJob(&reason))
        ShowPassingNotice(tr("Operation Not Permitted"), reason);
}

// Opens the editor on the whole task data, not on one element. The selected task and the elements
// linked to it reach the editor as full ids in the configuration.
void TTaskDataJobMenu::OnTaskDataEditPressed()
{
    auto *editor =
        qobject_cast<TC::Task_data::UI::Element_widget *>(TScreenNavigator::GetScreen(TaskDataEditorScreen));
    TISO_Manager *iso = ConsoleIsoManager();
    // The task data comes from the ISO manager: without one there is nothing to edit.
    if (!editor || !iso)
        return;
    TOperatorConfig *config = TOperatorConfig::GetInstance();
    config->setParent(editor);
    Task_data taskData;
    iso->GetTaskData(taskData);
    // The root is no member of a list, so an empty Task_data and -1 stand where TTaskFunctions
    // passes the task data and a list id for a new element.
    editor->set_element(taskData, true, Task_data(), -1, true);
    const Task task = iso->GetSelectedTask();
    // The configuration is a shared instance that outlasts one opening. Without this step, ids of
    // an earlier selection would remain when no task is selected now.
    config->element_full_ids.clear();
    if (task.valid()) {
        config->element_full_ids = task.get_linked_element_ids(3);
        config->element_full_ids.insert(task.get_full_id());
    }
    // Disconnecting first keeps a single connection however often the editor is opened; otherwise
    // one Ok would save once for each opening so far.
    disconnect(editor, &TWindow::Ok, iso, qOverload<>(&TISO_Manager::SaveTaskData));
    connect(editor, &TWindow::Ok, iso, qOverload<>(&TISO_Manager::SaveTaskData));
    ConnectJobFieldOrTaskDataOperationWindow(editor, VerdaControllerPtr);
    editor->set_config(config);
    editor->ShowWindow(false);
}

void TTaskDataJobMenu::OnTaskDataVRCWizardPressed()
{
    QString reason;
    if (m_taskFunctions && !m_taskFunctions->TryShowPrescriptionWizard(&reason))
        ShowPassingNotice(tr("Error"), reason);
}

void TTaskDataJobMenu::OnTaskDataTotalsPressed()
{
    TISO_Manager *iso = ConsoleIsoManager();
    if (!iso)
        return;
    Task task = iso->GetSelectedTask();
    TWindow *window = TScreenNavigator::GetScreen(TaskTotalsScreen);
    auto *totals = dynamic_cast<TTaskTotalsScreen *>(window);
    if (!task.valid() || !totals)
        return;
    // The selection is the task as it was chosen; its times and totals grow in the task
    // controller's task data while it runs.
    Task_data taskData;
    // When the read fails or no child carries the id, the task stays the selected one fetched
    // above.
    if (iso->GetTaskData(taskData)) {
        // One walk of the root's elements: a set of tens of thousands of tasks answers at once.
        const qint32 id = task.id().get();
        for (int index = 0; index < taskData.num_children(); ++index) {
            // The root holds other kinds of elements besides tasks, such as partfields, so
            // validity is tested before the id is read.
            const Task held(taskData.get_child(index));
            if (held.valid() && held.id().get() == id)
                task = held;
        }
    }
    totals->SetTask(task);
    window->ShowWindow(false);
    HideMenu(GetMenuID());
}

void TTaskDataJobMenu::OnTaskDataConfigPressed()
{
    // The editor is built and connected once, then reused. Building it again would add another
    // widget and another NewValue connection.
    if (!m_timeTypeEditor) {
        TEditItem item;
        item.Minimum = 2.0;
        item.Maximum = 7.0;
        item.Value = 0.0;
        item.Step = 1.0;
        // The position in this array is the time type's number: 2 is Preliminary, 4 is Effective,
        // 7 is Clearing. The first two entries only fill positions 0 and 1, which lie below
        // Minimum, so inserting or removing an entry would shift the meaning of those after it.
        const QString byValue[] = {item.Options.defaultValue(), item.Options.defaultValue(), tr("Preliminary"),
                                   tr("Preparation"),           tr("Effective"),           tr("Ineffective"),
                                   tr("Repair"),                tr("Clearing")};
        for (const QString &text : byValue)
            item.Options.append(text);
        m_timeTypeEditor = new TEditWidget(MainScreen, item);
        m_timeTypeEditor->SetTitle(tr("Set Time Type"));
        connect(m_timeTypeEditor, &TEditWidget::NewValue, this, &TTaskDataJobMenu::OnTimeTypeChanged);
    }
    // Runs at each opening, so that the editor shows the manager's present time type and not the
    // starting value or an earlier choice.
    RefreshTimeTypeEditor();
    m_timeTypeEditor->Place(QPoint(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2), QSize(80, 30), QSize(80, SCREEN_HEIGHT),
                            false);
    m_timeTypeEditor->setVisible(true);
}

void TTaskDataJobMenu::OnTaskDataStartStopTaskPressed()
{
    if (!m_taskFunctions)
        return;
    // The state is asked at the moment of the press, since the icon may lag behind a queued
    // refresh. No reason is requested for a start: when the controller is not ready, TryStartTask
    // opens a status window itself.
    if (VerdaControllerPtr && VerdaControllerPtr->IsTaskActive())
        m_taskFunctions->StopRunningTask();
    else
        m_taskFunctions->TryStartTask(nullptr);
}

void TTaskDataJobMenu::OnTimeTypeChanged(double value)
{
    // The editor reports a double, but the step of 1 keeps it whole: 4.0 becomes 4, Effective.
    if (TISO_Manager *iso = ConsoleIsoManager(); iso && m_timeTypeEditor)
        iso->SetTimeType(int(value));
}

void TTaskDataJobMenu::OnTaskStatusChanged()
{
    RefreshMenu();
    RefreshTimeTypeEditor();
}

void TTaskDataJobMenu::RefreshTimeTypeEditor()
{
    // Without an editor there is nothing to update, so OnTaskStatusChanged can call this before
    // the time type was ever opened.
    if (TISO_Manager *iso = ConsoleIsoManager(); iso && m_timeTypeEditor)
        m_timeTypeEditor->SetValue(iso->GetTimeType());
}
