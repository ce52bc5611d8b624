/*
 * Runs the task data job menu over a live ISO 11783 task data set and checks what its elements
 * permit, open and save. The fixture loads two planned tasks, then builds the menu on the job and
 * task function objects it owns. Tests choose a task through m_Iso, change the console's state,
 * and refresh the menu or press an element by its TaskData/ key. Some effects arrive later than
 * the call that causes them, so those are awaited with WaitUntil.
 */
#include "FunctionsConsole.h"
#include "MenuElements.h"

#include "Element_widget.h"
#include "TAppUserLevels.h"
#include "TCommonFieldFunctions.h"
#include "TCommonJobFunctions.h"
#include "TEditWidget.h"
#include "TOperatorConfig.h"
#include "TTaskDataJobMenu.h"
#include "TTaskFunctions.h"
#include "TTaskTotals.h"
#include "TScreenNavigator.h"

#include "TMessageDialog.h"

#include <QApplication>
#include <QSignalSpy>

using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;

namespace {

// TSK1 refers to a customer, a farm and a field, while TSK2 has no links. In the tests
// get_tasks(0) is TSK1 and get_tasks(1) is TSK2.
const char LinkedTask[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <CTR A="CTR1" B="Miller"/>
  <FRM A="FRM1" B="Home Farm" I="CTR1"/>
  <PFD A="PFD1" C="North" D="0" E="CTR1" F="FRM1"/>
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" E="PFD1" G="1"/>
  <TSK A="TSK2" B="Rolling" G="1"/>
</ISO11783_TaskData>
)";

class TTaskDataJobMenuTest : public FunctionsConsole
{
protected:
    void SetUp() override
    {
        FunctionsConsole::SetUp();
        // The controller keeps a plain pointer to a member of this class. Derived members are
        // destroyed before the inherited m_Env, so TearDown has to clear it.
        m_Env.m_Controller.m_features = &m_Features;
        m_Features.SetEnabled(EFeature(61), true);
        // A fatal failure inside StartTaskData only leaves that function. The wrapper ends SetUp
        // as well, and GoogleTest then skips the test body but still runs TearDown, with m_Menu
        // empty.
        ASSERT_NO_FATAL_FAILURE(StartTaskData(LinkedTask));
        m_Menu = std::make_unique<TTaskDataJobMenu>(nullptr, &m_Jobs2, &m_Tasks, &m_Features, &m_Levels, 4);
    }
    void TearDown() override
    {
        // A test may end with its task still running, as the last case of
        // TheRunningTaskDecidesWhatMayBeDone does. m_Iso is checked because SetUp can have failed
        // early.
        if (m_Iso && m_Iso->GetTaskStatus())
            m_Iso->StopTask();
        m_Menu.reset();
        m_Env.m_Controller.m_features = nullptr;
        FunctionsConsole::TearDown();
    }

    // An unknown key is recorded as a failure and answered with a placeholder, so the test carries
    // on instead of dereferencing null. The placeholder is static because a reference to it is
    // returned.
    const TElementState &Element(const char *key) const
    {
        const TElementState *element = FindElement(*m_Menu, QStringLiteral("TaskData/") + key);
        EXPECT_NE(element, nullptr) << key;
        static const TElementState none(TMMIDef(QString(), QString()), TActivationConfig(), QString(), QString(), 0,
                                        false, false, false);
        return element ? *element : none;
    }

    // A negative index selects a default-constructed Task, which stands for no selection.
    void Select(int task) { m_Iso->SelectTask(task < 0 ? Task() : Live().get_tasks(task)); }

    // Declaration order matters from here: m_Tasks takes the addresses of m_Fields and m_Features,
    // so both must be constructed before it and destroyed after it.
    TChosenFeatures m_Features;
    TAppUserLevels m_Levels {nullptr};
    TCommonJobFunctions m_Jobs2;
    TCommonFieldFunctions m_Fields {&m_Boundaries};
    TTaskFunctions m_Tasks {&m_Fields, &m_Features};
    std::unique_ptr<TTaskDataJobMenu> m_Menu;
};

} // namespace

// A selected task may be started; a running one shows the stop icon and keeps another
// task from being chosen, made or timed until it stops.
TEST_F(TTaskDataJobMenuTest, TheRunningTaskDecidesWhatMayBeDone)
{
    m_Env.SetParam(12741, true);
    struct Case
    {
        int selected;
        bool running;
    };
    // Without a task only choosing and making one are possible. Selected but idle, everything
    // checked here is enabled. Running, StartStop and Totals stay enabled while Config, Select and
    // New go off.
    for (const Case c : {Case {-1, false}, Case {0, false}, Case {0, true}}) {
        // Gives each case its own number in the trace: -10, 0 and 1.
        SCOPED_TRACE(c.selected * 10 + c.running);
        Select(c.selected);
        if (c.running)
            m_Iso->StartTask();
        m_Menu->RefreshMenu();
        const bool selected = c.selected >= 0;
        EXPECT_EQ(Element("StartStop").IsEnabled(), selected);
        EXPECT_EQ(Element("StartStop").GetIconName(), c.running ? QStringLiteral("JobStop") : QStringLiteral("JobStart"));
        EXPECT_EQ(Element("Totals").IsEnabled(), selected);
        EXPECT_EQ(Element("Config").IsEnabled(), selected && !c.running);
        EXPECT_EQ(Element("Select").IsEnabled(), !c.running);
        EXPECT_EQ(Element("New").IsEnabled(), !c.running);
        EXPECT_TRUE(Element("Edit").IsEnabled()); // task data is enabled
    }
}

// While the controller exports a job the whole menu is off, the data-exchange element too;
// afterwards every element has its own state again.
TEST_F(TTaskDataJobMenuTest, TheWholeMenuIsOffWhileAJobOperationRuns)
{
    Select(0);
    m_Menu->RefreshMenu();
    EXPECT_TRUE(Element("DataExchangeMenu").IsEnabled());
    EXPECT_TRUE(Element("StartStop").IsEnabled());
    // The flag alone stands for an export in progress. The elements were seen enabled just before,
    // so their change comes from this flag and the refresh after it.
    m_Env.m_Controller.m_jobExportDone = false;
    m_Menu->RefreshMenu();
    EXPECT_FALSE(m_Menu->IsMenuEnabled());
    for (const char *key : {"DataExchangeMenu", "StartStop", "Select", "Edit"})
        EXPECT_FALSE(Element(key).IsEnabled()) << key;
    m_Env.m_Controller.m_jobExportDone = true;
    m_Menu->RefreshMenu();
    EXPECT_TRUE(Element("DataExchangeMenu").IsEnabled());
    EXPECT_TRUE(Element("StartStop").IsEnabled());
}

TEST_F(TTaskDataJobMenuTest, TotalsGoWithTheirFeature)
{
    Select(0);
    // Enabling this feature removes the element rather than offering it. A task is selected first,
    // so a missing selection cannot explain the disabled state.
    m_Features.SetEnabled(EFeature(63), true);
    m_Menu->RefreshMenu();
    EXPECT_FALSE(Element("Totals").IsVisible());
    EXPECT_FALSE(Element("Totals").IsEnabled());
}

// The time type chosen is the next start's; a stop puts the editor back to effective.
TEST_F(TTaskDataJobMenuTest, TheTimeTypeOfTheNextStart)
{
    Select(0);
    ASSERT_TRUE(Press(*m_Menu, "TaskData/Config"));
    TEditWidget *editor = m_Menu->GetTimeTypeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->GetValue(), 4.0);
    EXPECT_EQ(editor->GetTitle(), QStringLiteral("Set Time Type"));
    EXPECT_EQ(editor->GetOptionText(7), QStringLiteral("Clearing"));
    EXPECT_EQ(editor->GetOptionText(2), QStringLiteral("Preliminary"));
    // Accepting only stores the type in the manager. The StartTask that follows writes it into the
    // time element it adds to the task.
    editor->Accept(7.0);
    EXPECT_EQ(m_Iso->GetTimeType(), 7);
    m_Iso->StartTask();
    const Task started = m_Iso->GetSelectedTask();
    // The loaded task has no times, so the start must have added exactly one. The check is fatal
    // because get_time(0) needs it.
    ASSERT_EQ(started.num_times(), 1);
    EXPECT_EQ(TC::Task_data::Elements::Client::Time(started.get_time(0)).type().get(), 7);
    m_Iso->StopTask();
    // The editor returns to 4, effective, some time after the stop, so its value is polled rather
    // than read at once.
    EXPECT_TRUE(TestSupport::WaitUntil([editor] { return editor->GetValue() == 4.0; }));
    EXPECT_EQ(m_Iso->GetTimeType(), 4);
}

// The editor opens on the whole task data and offers the selected task and what it
// links to; its OK saves the task data.
TEST_F(TTaskDataJobMenuTest, EditingTheTaskData)
{
    TScreenNavigator::AddScreen<TC::Task_data::UI::Element_widget>(185, MainScreen,
                                                                   TC::Task_data::Elements::Client::Element());
    auto *editor = static_cast<TC::Task_data::UI::Element_widget *>(TScreenNavigator::GetScreen(185));
    for (int task : {-1, 0}) {
        SCOPED_TRACE(task);
        Select(task);
        ASSERT_TRUE(Press(*m_Menu, "TaskData/Edit"));
        EXPECT_TRUE(editor->isVisible());
        // The editor shows the root of the task data in both cases; the selection only affects the
        // identifiers offered.
        EXPECT_EQ(editor->Get_element(), Live());
        EXPECT_EQ(editor->get_config(), TOperatorConfig::GetInstance());
        // For task 0 these are its own identifier and the ones its C, D and E attributes name in
        // LinkedTask.
        const QSet<QString> expected =
            task < 0 ? QSet<QString>() : QSet<QString>({"TSK1", "CTR1", "FRM1", "PFD1"});
        EXPECT_EQ(TOperatorConfig::GetInstance()->element_full_ids, expected);
        // Hidden again so that visibility in the next round can only come from the next press.
        editor->HideWindow();
    }
    // Stands for an operator's edit. It changes TSK2 while TSK1 is selected, so the save has to
    // cover more than the selected task.
    Live().get_tasks(1).designator().set(QStringLiteral("Rolling twice"), true);
    emit editor->Ok();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Saved().get_tasks(1).designator().get() == "Rolling twice"; }));
}

// A task the operator copies in the editor comes back planned, without what was recorded,
// under a name no other task has; the original keeps everything.
TEST_F(TTaskDataJobMenuTest, ATaskCopiedInTheEditorIsPlannedAfresh)
{
    using TC::Task_data::Elements::Client::Time;
    using TC::Task_data::Elements::Client::Time_log;
    TScreenNavigator::AddScreen<TC::Task_data::UI::Element_widget>(185, MainScreen,
                                                                   TC::Task_data::Elements::Client::Element());
    auto *editor = static_cast<TC::Task_data::UI::Element_widget *>(TScreenNavigator::GetScreen(185));
    Select(0);
    Task original = Live().get_tasks(0);
    // The original gets a completed status, one time log and one time, so that there is something
    // recorded for the copies to leave out.
    original.status().set(Task::Completed, true);
    original.add_time_log(Time_log(1));
    original.create_child(Time::Kind, true).set_attribute(QStringLiteral("D"), QStringLiteral("4"));
    ASSERT_TRUE(Press(*m_Menu, "TaskData/Edit"));

    const Task first = editor->copy_task(original);
    const Task second = editor->copy_task(original);
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(second.valid());
    // Two loaded tasks and two copies.
    EXPECT_EQ(Live().num_tasks(), 4);
    // Both copies come from the same original. The first becomes "Spraying_1"; for the second that
    // name is taken, so "_2" is appended to it, giving "Spraying_1_2" and not "Spraying_2".
    const struct
    {
        Task task;
        const char *designator;
        quint8 status;
        int timeLogs;
        int times;
    } cases[] = {
        {original, "Spraying", Task::Completed, 1, 1},
        {first, "Spraying_1", Task::Planned, 0, 0},
        {second, "Spraying_1_2", Task::Planned, 0, 0},
    };
    QSet<QString> ids;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.designator);
        EXPECT_EQ(c.task.designator().get(), QLatin1String(c.designator));
        EXPECT_EQ(c.task.status().get(), c.status);
        EXPECT_EQ(c.task.num_time_logs(), c.timeLogs);
        EXPECT_EQ(c.task.num_times(), c.times);
        EXPECT_EQ(c.task.get_root(), Live());
        // The copies keep their field and its owners.
        EXPECT_EQ(c.task.get_attribute(QStringLiteral("E")), QStringLiteral("PFD1"));
        // A set drops duplicates, so it reaches three entries only if all three identifiers
        // differ.
        ids.insert(c.task.get_full_id());
    }
    EXPECT_EQ(ids.size(), 3) << "each copy has an identifier of its own";
}

// A refused clear and a refused prescription wizard say why, each under its own title.
TEST_F(TTaskDataJobMenuTest, RefusalsAreShown)
{
    struct Case
    {
        const char *element;
        QString title;
        QString text;
    };
    // No task is selected in this test, and that is what makes both elements refuse.
    const Case cases[] = {
        {"Clear", QStringLiteral("Operation Not Permitted"), QStringLiteral("No active job.")},
        {"VRC", QStringLiteral("Error"),
         QStringLiteral("No Task Selected. You must select a task before setting up TC control.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        ASSERT_TRUE(Press(*m_Menu, QStringLiteral("TaskData/") + c.element));
        TMessageDialog *shown = nullptr;
        // The dialog is found among the application's top-level windows. Only a visible one
        // counts, which is why each case hides its dialog at the end: the next search could
        // otherwise pick up the old one.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
                shown = dialog;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTitle(), c.title);
        EXPECT_EQ(shown->GetMessage(), c.text);
        shown->HideWindow();
    }
}

TEST_F(TTaskDataJobMenuTest, TotalsShowTheSelectedTasksTotalsPopup)
{
    TScreenNavigator::AddScreen<TTaskTotalsPopup>(66, nullptr);
    auto *popup = qobject_cast<TTaskTotalsPopup *>(TScreenNavigator::GetScreen(66));
    ASSERT_NE(popup, nullptr);
    // The press itself succeeds without a selection; only the popup stays hidden.
    ASSERT_TRUE(Press(*m_Menu, "TaskData/Totals"));
    EXPECT_FALSE(popup->isVisible()) << "no task selected";

    Select(0);
    ASSERT_TRUE(Press(*m_Menu, "TaskData/Totals"));
    EXPECT_TRUE(popup->isVisible());
    // The navigator is shared through static calls, so the test takes out the popup it registered.
    TScreenNavigator::RemoveScreen(66);
}
