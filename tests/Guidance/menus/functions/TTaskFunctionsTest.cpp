#include "FunctionsConsole.h"

#include "Element_widget.h"
#include "Prescription_wizard.h"
#include "TCommonFieldFunctions.h"
#include "TMessageDialog.h"
#include "TOperatorConfig.h"
#include "TPopupWindow.h"
#include "TJobLoadCheck.h"
#include "TTaskDataHelper.h"
#include "TTaskFunctions.h"
#include "Task_chooser.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

using TC::Task_data::Elements::Client::Partfield;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;
using TC::Task_data::UI::Element_widget;
using TC::Task_data::UI::Prescription_wizard;
using TC::Task_data::UI::Task_chooser;

namespace {

// 52 N, 5 E is the GPS reference; a degree of latitude is some 111.2 km. "North" lies
// 200 to 300 m north of the reference, "South" 100 to 200 m south of it.
const char FieldsAndTask[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="Home Farm" I="CTR1"/>
  <WKR A="WKR1" B="Sam"/>
  <PFD A="PFD1" C="North" D="10000" E="CTR1" F="FRM1">
    <PLN A="1"><LSG A="1">
      <PNT A="2" C="52.0017986" D="4.9995"/><PNT A="2" C="52.0017986" D="5.0005"/>
      <PNT A="2" C="52.0026979" D="5.0005"/><PNT A="2" C="52.0026979" D="4.9995"/>
    </LSG></PLN>
  </PFD>
  <PFD A="PFD2" C="South" D="10000" E="CTR1" F="FRM1">
    <PLN A="1"><LSG A="1">
      <PNT A="2" C="51.9991007" D="4.9995"/><PNT A="2" C="51.9991007" D="5.0005"/>
      <PNT A="2" C="51.9982014" D="5.0005"/><PNT A="2" C="51.9982014" D="4.9995"/>
    </LSG></PLN>
  </PFD>
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" E="PFD1" F="WKR1" G="1"/>
</ISO11783_TaskData>
)";

// One task with a customer, farm and worker, one without.
const char LinkedAndLooseTasks[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="Home Farm" I="CTR1"/>
  <WKR A="WKR1" B="Sam"/>
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" F="WKR1" G="1"/>
  <TSK A="TSK2" B="Rolling" G="1"/>
</ISO11783_TaskData>
)";

const QString InProgress =
    QStringLiteral("Current task is in progress. Please stop the current task before selecting new task.");

// The master-switch status window as far as starting a task asks it.
class TStatusWindow : public TPopupWindow
{
    Q_OBJECT

public:
    explicit TStatusWindow(QWidget *parent) : TPopupWindow(parent) {}
    Q_INVOKABLE void SetIndicatorShown(int row, bool shown) { indicators[row] = shown; }
    QMap<int, bool> indicators;
};

class TTaskFunctionsTest : public FunctionsConsole
{
protected:
    template <typename T, typename... Args>
    T *Add(int id, Args... args)
    {
        TScreenNavigator::AddScreen<T>(id, MainScreen, args...);
        return static_cast<T *>(TScreenNavigator::GetScreen(id));
    }

    Element_widget *PartfieldEditor() { return Add<Element_widget>(186, TC::Task_data::Elements::Client::Element()); }
    Element_widget *TaskEditor() { return Add<Element_widget>(187, TC::Task_data::Elements::Client::Element()); }

    static QStringList Names(const Task_data &data, bool tasks)
    {
        QStringList names;
        const int count = tasks ? data.num_tasks() : data.num_partfields();
        for (int i = 0; i < count; ++i)
            names << (tasks ? data.get_tasks(i).designator().get() : data.get_partfields(i).designator().get());
        return names;
    }

    void SelectFirstTask() { m_Iso->SelectTask(Live().get_tasks(0)); }

    TCommonFieldFunctions m_Fields {&m_Boundaries};
    TTaskFunctions m_Functions {&m_Fields, &m_Features};
    TChosenFeatures m_Features;
};

} // namespace

// A new partfield is a member of the live task data while its editor is open; OK saves
// it under a free number, Cancel takes it out again, so no later save stores it.
TEST_F(TTaskFunctionsTest, ANewPartfieldIsSavedOnOkAndGoneAfterCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    Element_widget *editor = PartfieldEditor();
    QSignalSpy created(&m_Functions, &TTaskFunctions::NewTaskDataFieldCreated);
    QSignalSpy cancelled(&m_Functions, &TTaskFunctions::NewTaskDataFieldCancelled);

    QString reason = QStringLiteral("old");
    ASSERT_TRUE(m_Functions.TryNewFieldTaskData(&reason));
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->get_config(), TOperatorConfig::GetInstance());
    EXPECT_EQ(editor->get_list_id(), Task_data::partfields_LIST_ID);
    EXPECT_TRUE(m_Env.m_Controller.IsJobFieldOrTaskDataOperationActive());
    EXPECT_EQ(Names(Live(), false), QStringList({"North", "South", "New Field"}));
    emit editor->Cancel();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(m_Functions.GetPendingPartfield().valid());
    m_Iso->SaveTaskData(false);
    EXPECT_EQ(Names(Saved(), false), QStringList({"North", "South"}));

    // A second opening replaces the element still pending from the first.
    m_Functions.OnNewFieldTaskData();
    m_Functions.OnNewFieldTaskData();
    EXPECT_EQ(Names(Live(), false), QStringList({"North", "South", "New Field"}));
    emit editor->Ok();
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created[0][0].toInt(), 3);
    EXPECT_EQ(cancelled.count(), 1);
    const Task_data saved = Saved();
    ASSERT_EQ(saved.num_partfields(), 3);
    EXPECT_EQ(saved.get_partfields(2).id().get(), 3);
    EXPECT_EQ(saved.get_partfields(2).area().get(), 0u);
}

TEST_F(TTaskFunctionsTest, ANewPartfieldWaitsForTheBoundaryRecording)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    Element_widget *editor = PartfieldEditor();
    m_Boundaries.SetRecordingState(0);
    QString reason;
    EXPECT_FALSE(m_Functions.TryNewFieldTaskData(&reason));
    EXPECT_EQ(reason, QStringLiteral("Operation not permitted. Boundary recording is in progress."));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Live().num_partfields(), 2);
}

// The field the quick start made is linked as it is; otherwise the nearest partfield
// within 2 km of the vehicle, none when there is none. The vehicle 100 m north of the
// reference is nearer to "North" than to "South".
TEST_F(TTaskFunctionsTest, ANewTaskLiesOnTheGivenOrTheNearestPartfield)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    Element_widget *editor = TaskEditor();
    struct Case
    {
        int given;
        bool reference;
        qint32 linked; // 0: no link
    };
    for (const Case c : {Case {7, true, 7}, Case {0, true, 1}, Case {0, false, 0}}) {
        SCOPED_TRACE(c.given);
        SetReferenceData(c.reference);
        SetVehicle(0, -100);
        QString reason = QStringLiteral("old");
        ASSERT_TRUE(m_Functions.TryNewTaskData(&reason, c.given));
        EXPECT_TRUE(reason.isEmpty());
        const Task task = m_Functions.GetPendingTask();
        ASSERT_TRUE(task.valid());
        qint32 linked = 0;
        EXPECT_EQ(task.partfield().get(linked), c.linked != 0);
        EXPECT_EQ(linked, c.linked);
        EXPECT_TRUE(task.designator().get().startsWith(QStringLiteral("TSK ")));
        EXPECT_FALSE(task.designator().get().contains(QLatin1Char('_')));
        EXPECT_EQ(task.status().get(), Task::Planned) << "every task of the task data has its status";
        EXPECT_EQ(task.id().get(), 2);
        EXPECT_EQ(editor->get_config(), GetNewTaskConfig());
        EXPECT_EQ(editor->get_list_id(), Task_data::tasks_LIST_ID);
        emit editor->Cancel();
    }
    EXPECT_TRUE(GetNewTaskConfig()->is_attribute_shown(Task::Kind, QStringLiteral("worker")));
    EXPECT_FALSE(GetNewTaskConfig()->is_attribute_shown(Task::Kind, QStringLiteral("status")));
}

// The customer, farm and worker come from the selected task, and only the links it has.
TEST_F(TTaskFunctionsTest, ANewTaskTakesTheSelectedTasksLinks)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(LinkedAndLooseTasks));
    Element_widget *editor = TaskEditor();
    struct Case
    {
        int selected; // -1: none
        bool linked;
    };
    for (const Case c : {Case {-1, false}, Case {0, true}, Case {1, false}}) {
        SCOPED_TRACE(c.selected);
        m_Iso->SelectTask(c.selected < 0 ? Task() : Live().get_tasks(c.selected));
        m_Functions.OnNewTaskData(5);
        const Task task = m_Functions.GetPendingTask();
        EXPECT_EQ(task.customer().valid(), c.linked);
        EXPECT_EQ(task.farm().valid(), c.linked);
        EXPECT_EQ(task.worker().valid(), c.linked);
        if (c.linked) {
            EXPECT_EQ(task.worker().get(), 1);
        }
        emit editor->Cancel();
    }
}

// OK saves the new task and makes it the job; Cancel leaves nothing in the file.
TEST_F(TTaskFunctionsTest, ANewTaskIsSavedOnOkAndGoneAfterCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    Element_widget *editor = TaskEditor();
    QSignalSpy created(&m_Functions, &TTaskFunctions::NewTaskDataCreated);
    QSignalSpy cancelled(&m_Functions, &TTaskFunctions::NewTaskDataCancelled);
    m_Functions.OnNewTaskData(2);
    emit editor->Cancel();
    EXPECT_EQ(cancelled.count(), 1);
    m_Iso->SaveTaskData(false);
    EXPECT_EQ(Names(Saved(), true), QStringList({"Spraying"}));

    m_Functions.OnNewTaskData(2);
    const QString name = m_Functions.GetPendingTask().designator().get();
    emit editor->Ok();
    EXPECT_EQ(created.count(), 1);
    EXPECT_FALSE(m_Functions.GetPendingTask().valid());
    EXPECT_EQ(Names(Saved(), true), QStringList({"Spraying", name}));
    EXPECT_EQ(m_Env.Param(15617).toInt(), 2);
}

// While a task runs no task is chosen or made; the chooser lists the task data with the
// selected task marked, and its Cancel is passed on as it is.
TEST_F(TTaskFunctionsTest, ChoosingATask)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    auto *chooser = Add<Task_chooser>(188);
    TaskEditor();
    SelectFirstTask();
    QSignalSpy selected(&m_Functions, &TTaskFunctions::NewTaskDataSelected);
    QSignalSpy cancelled(&m_Functions, &TTaskFunctions::NewTaskDataCancelled);

    QString reason = QStringLiteral("old");
    ASSERT_TRUE(m_Functions.TrySelectTaskData(&reason));
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->get_taskdata().num_tasks(), 1);
    EXPECT_EQ(chooser->get_selected(), Live().get_tasks(0));
    emit chooser->Cancel();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(selected.count(), 0);

    // A planned task has logged nothing: it is loaded without a word.
    m_Functions.OnSelectTaskData();
    emit chooser->Ok();
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(m_Env.Param(15617).toInt(), 1);
    EXPECT_FALSE(m_Functions.GetDialog()->isVisible());

    m_Iso->StartTask();
    ASSERT_TRUE(m_Env.m_Controller.IsTaskActive());
    for (bool select : {true, false}) {
        reason.clear();
        EXPECT_FALSE(select ? m_Functions.TrySelectTaskData(&reason) : m_Functions.TryNewTaskData(&reason, 0));
        EXPECT_EQ(reason, InProgress);
    }
    m_Iso->StopTask();
}

// A set that becomes the one in use while Select Task is open (an import finished
// meanwhile) is listed at once, from its top.
TEST_F(TTaskFunctionsTest, AnOpenTaskListShowsTheSetThatComesInUse)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    auto *chooser = Add<Task_chooser>(188);
    TaskEditor();
    m_Functions.OnSelectTaskData();
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_EQ(chooser->get_taskdata().num_tasks(), 1);

    const QString imported = m_Drive.filePath(QStringLiteral("IMPORTED/TASKDATA.XML"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(imported).path()));
    ASSERT_TRUE(TestSupport::WriteFile(imported, LinkedAndLooseTasks));
    ASSERT_TRUE(m_Iso->CreateTaskData(imported));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return chooser->get_taskdata().num_tasks() == 2; }));
    emit chooser->Cancel();
}

// A task that has logged is checked against its job's recorded implement: a job of an
// older version loads with a warning shown after the load, one of another implement is
// refused with the message and what it expects, and stays unloaded.
TEST_F(TTaskFunctionsTest, AChosenTaskIsCheckedAgainstItsJobsImplement)
{
    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    auto *chooser = Add<Task_chooser>(188);
    Task task = Live().get_tasks(0);
    task.status().set(Task::Paused, true);
    STaskNames names {QStringLiteral("NoClient"), QStringLiteral("---"), QStringLiteral("NoFarm"),
                      QStringLiteral("---"),      QStringLiteral("NoField"), QStringLiteral("---"),
                      QStringLiteral("NoJob"),    QStringLiteral("---")};
    TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
    const QString jobFile = TTaskDataHelper::GetJobFilePath(names);
    ASSERT_FALSE(jobFile.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(jobFile).path()));
    m_Env.SetParam(48, 2); // two sections of 3 m
    m_Env.m_Config.SetParamIndexed(EParamID(1633), 0, 0, 3.0, false);
    m_Env.m_Config.SetParamIndexed(EParamID(1633), 0, 1, 3.0, false);
    struct Case
    {
        int version;
        int sections;
        int status;
        QString title;
    };
    const Case cases[] = {{3, 2, 2, QStringLiteral("WARNING")}, {5, 4, 0, QStringLiteral("Incorrect Implement")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        QFile::remove(jobFile);
        {
            QSettings job(jobFile, QSettings::IniFormat);
            job.setValue(QStringLiteral("Parameters/14082"), true); // checked although it has no coverage
            job.setValue(QStringLiteral("Parameters/13783"), c.version);
            job.setValue(QStringLiteral("Parameters/14330"), QStringLiteral("Spreader"));
            job.setValue(QStringLiteral("Parameters/13799"), c.sections);
            for (int k = 0; k < c.sections; ++k)
                job.setValue(QStringLiteral("Parameters/%1").arg(13800 + k), 3.0);
        }
        const TJobLoadCheckResult expected = CheckTaskImplementCompatibility(task);
        ASSERT_EQ(expected.status, c.status);
        m_Env.SetParam(15617, 0);
        QList<bool> dialogShownAtSelection;
        const auto connection =
            QObject::connect(&m_Functions, &TTaskFunctions::NewTaskDataSelected, [this, &dialogShownAtSelection] {
                dialogShownAtSelection << m_Functions.GetDialog()->isVisible();
            });
        chooser->set_chosen(task);
        m_Functions.OnOkSelectTaskData();
        QObject::disconnect(connection);
        const bool loaded = c.status == 2;
        EXPECT_EQ(dialogShownAtSelection, loaded ? QList<bool>({false}) : QList<bool>());
        EXPECT_EQ(m_Env.Param(15617).toInt(), loaded ? 1 : 0);
        TMessageDialog *dialog = m_Functions.GetDialog();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetTitle(), c.title);
        EXPECT_EQ(dialog->GetMessage(), expected.message + QStringLiteral("\n\n") + expected.details);
        dialog->HideWindow();
    }
}

// Starting needs a selected task that does not run yet; a console not ready shows the
// master-switch status without its task row, and the answer carries no reason.
TEST_F(TTaskFunctionsTest, StartingATask)
{
    auto *status = Add<TStatusWindow>(65);
    QString reason = QStringLiteral("old");
    EXPECT_FALSE(m_Functions.TryStartTask(&reason));
    EXPECT_EQ(reason, QStringLiteral("There is no task selected."));

    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    SelectFirstTask();
    reason = QStringLiteral("old");
    EXPECT_FALSE(m_Functions.TryStartTask(&reason));
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->GetTitle(), QStringLiteral("Start Task Status"));
    EXPECT_EQ(status->indicators.value(11, true), false);
    EXPECT_FALSE(m_Env.m_Controller.IsTaskActive());

    m_Iso->StartTask();
    EXPECT_FALSE(m_Functions.TryStartTask(&reason));
    EXPECT_EQ(reason, QStringLiteral("Current task is already running."));
    m_Functions.StopRunningTask();
    EXPECT_FALSE(m_Env.m_Controller.IsTaskActive());
}

// The wizard is set up for the selected task and the devices on the bus; its OK saves
// the task data. Without an ISO manager the caller's text stays.
TEST_F(TTaskFunctionsTest, ThePrescriptionWizard)
{
    QString reason = QStringLiteral("old");
    EXPECT_FALSE(m_Functions.TryShowPrescriptionWizard(&reason));
    EXPECT_EQ(reason, QStringLiteral("old"));

    ASSERT_NO_FATAL_FAILURE(StartTaskData(FieldsAndTask));
    EXPECT_FALSE(m_Functions.TryShowPrescriptionWizard(&reason));
    EXPECT_EQ(reason, QStringLiteral("No Task Selected. You must select a task before setting up TC control."));

    SelectFirstTask();
    EXPECT_TRUE(m_Functions.TryShowPrescriptionWizard(&reason));
    EXPECT_TRUE(reason.isEmpty());

    m_Features.available.insert(72);
    auto *wizard = Add<Prescription_wizard>(190, true);
    EXPECT_TRUE(m_Functions.TryShowPrescriptionWizard(&reason));
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->get_task(), Live().get_tasks(0));
    EXPECT_TRUE(wizard->is_restricted());
    EXPECT_FALSE(wizard->is_grid_setup_allowed());
    EXPECT_FALSE(wizard->is_locked_mode());
    ASSERT_EQ(wizard->get_drives().size(), 1);
    EXPECT_EQ(wizard->get_drives()[0].name, QStringLiteral("USB"));

    // Opened again, the OK still saves.
    EXPECT_TRUE(m_Functions.TryShowPrescriptionWizard(&reason));
    Live().get_tasks(0).designator().set(QStringLiteral("Spraying VRC"), true);
    emit wizard->Ok();
    // The manager saves in its own thread.
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Names(Saved(), true) == QStringList({"Spraying VRC"}); }));

    // Its Close puts it away and says the operator left.
    EXPECT_TRUE(m_Functions.TryShowPrescriptionWizard(&reason));
    QSignalSpy left(wizard, &Prescription_wizard::canceled);
    auto *close = wizard->findChild<QPushButton *>(QStringLiteral("cancel"));
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(left.count(), 1);
}

#include "TTaskFunctionsTest.moc"
