#include "TouchWalk.h"
#include "WalkedConsole.h"

#include "LargeTaskSet.h"
#include "TTaskDataHelper.h"
#include "TestSupport.h"
#include "ThreadProcessorTime.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

namespace select_task_stop_walk_test {

using namespace Walking;

namespace {

// Whether the console's GUI thread waits for something to do: once seen waiting a few times
// in a row, a touch's work is done.
bool GuiThreadIdle(qint64 console)
{
    for (int seen = 0; seen < 3; ++seen) {
        const char state = ReadThreadStat(console, console).state;
        if (state != 'S' && state != 0)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The GUI thread's longest stretch on a processor without returning to its event loop while
// the screen answers a touch, from the touch until the thread waits again (the walk's own
// requests for the shown widgets, which that thread answers, count in it too). At this size
// OK froze the optimised console's screen for 1.7 s, and for 0.37 s at a twelfth of it. This
// (sanitized) console, three to four times slower than that one, held it at most 228 ms at
// Select Task, Edit Task Data and OK on a machine with cores to spare; the bound leaves room
// for two loaded cores and still stops a freeze of that 0.37 s in the optimised one.
constexpr double HoldBoundMs = 350;
// OK loads the chosen task's job, and the console that becomes ready just after it loads the
// job once more. While each of the job's values rewrote its settings file, that held the
// optimised console's GUI thread 246-343 ms; with the values written together this console
// held it at most 151 ms, 137 ms on two loaded cores. The bound stops the old hold again.
constexpr double OkHoldBoundMs = 240;

// Samples the console's GUI thread from now on; Held() ends the sampling once the thread has
// done its work, records the longest stretch under the property's name and checks it.
class TGuiHold
{
public:
    TGuiHold(qint64 console, const char *what, const char *property, double boundMs = HoldBoundMs)
        : m_Console(console), m_What(what), m_Property(property), m_BoundMs(boundMs), m_Sampler(console, console)
    {
    }
    void Held()
    {
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return GuiThreadIdle(m_Console); }, 60000))
            << "the GUI thread is still at work a minute after " << m_What;
        m_Sampler.Stop();
        const double held = m_Sampler.LongestHoldMs();
        ::testing::Test::RecordProperty(m_Property, std::to_string(held));
        std::printf("GUI thread's longest stretch without waiting after %s: %.1f ms of processor time "
                    "(%d samples, at most %.1f ms apart)\n",
                    m_What, held, m_Sampler.Samples(), m_Sampler.LongestSampleGapMs());
        EXPECT_GE(held, 0) << "the GUI thread could not be watched";
        EXPECT_LT(held, m_BoundMs) << m_What << " held the GUI thread " << held << " ms of processor time at once";
    }

private:
    qint64 m_Console;
    const char *m_What;
    const char *m_Property;
    double m_BoundMs;
    TThreadHoldSampler m_Sampler;
};

// The largest set measured to freeze Select Task, about 60 MiB: within the bound of what
// the console imports.
constexpr int LargeSetTasks = 58975;

struct SStop
{
    int signal;
    // When the stop comes: at once after the touch on Select Task, as the list opens;
    // once the list shows its first rows; at once after OK on a task of the list, or half
    // a second after it, while the console loads the task and saves the set.
    enum EMoment { AtTheTouch, WithTheListShown, AtOk, HalfASecondAfterOk } moment;
    const char *name;
    QSize panel = QSize(800, 600);
    // Edit Task Data opened on the set and put away with Cancel before Select Task, to
    // measure how long its list holds the screen; it changes nothing the stop then meets.
    bool editTaskDataFirst = false;
};

// The console keeps a large imported set; the operator touches Select Task, and a stop
// comes while the list opens and fills: the console saves and ends as at any other stop.
class SelectTaskStop : public TouchWalk<SelectTaskStop, SStop>
{
public:
    static QString Session()
    {
        return QStringLiteral("selecttaskstop-%1").arg(QString::fromLatin1(GetParam().name).toLower());
    }

protected:
    // A console keeping its jobs as task data, which offers Select Task.
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam().panel};
};

TEST_P(SelectTaskStop, AStopWhileSelectTaskFillsSavesTheJob)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    // The set goes in as an import leaves it, and the console starts again on it.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QByteArray set = LargeTaskSet(LargeSetTasks);
    ASSERT_GT(set.size(), TTaskDataHelper::DriveDocumentBound * 7 / 8);
    ASSERT_LT(set.size(), TTaskDataHelper::DriveDocumentBound);
    ASSERT_TRUE(TestSupport::WriteFile(m_Console.DrivePath(QStringLiteral("TaskData/TASKDATA.XML")), set));
    ASSERT_TRUE(m_Console.Restart());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});

    if (GetParam().editTaskDataFirst) {
        const QString editor = QStringLiteral("TC::Task_data::UI::Element_widget");
        TShownWidgets widgets;
        OpenInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/Edit"), m_Pictures,
                   widgets);
        ASSERT_FALSE(HasFatalFailure());
        TGuiHold hold(m_Console.ConsoleId(), "Edit Task Data", "gui_hold_ms_edit_task_data");
        m_Console.Tap(Centre(*FindElement(widgets, QStringLiteral("TaskData/Edit"))));
        const auto listed = [&editor](const TShownWidgets &now) {
            const SShownWidget *window = now.Find(editor);
            for (const SShownWidget &widget : now.All()) {
                if (window && widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(QLatin1String("Task: ")))
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(m_Console.WaitFor(listed, &widgets, 120000))
            << "Edit Task Data lists no task: " << Describe(widgets).toStdString();
        hold.Held();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("edit-task-data.png")));
        const SShownWidget *cancel = widgets.Find(QStringLiteral("QPushButton"), QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*cancel));
        ASSERT_TRUE(m_Console.WaitFor([&editor](const TShownWidgets &now) { return !now.Find(editor); }, &widgets))
            << "Cancel leaves Edit Task Data shown: " << Describe(widgets).toStdString();
        BackToTheMap(m_Console, "Edit Task Data");
        ASSERT_FALSE(HasFatalFailure());
    }

    const SStop::EMoment moment = GetParam().moment;
    {
        TShownWidgets widgets;
        OpenInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/Select"), m_Pictures,
                   widgets);
        ASSERT_FALSE(HasFatalFailure());
        // Select Task's opening is measured where the list is waited for, not where the stop
        // comes at the touch.
        std::unique_ptr<TGuiHold> hold;
        if (moment != SStop::AtTheTouch)
            hold = std::make_unique<TGuiHold>(m_Console.ConsoleId(), "Select Task", "gui_hold_ms_select_task");
        m_Console.Tap(Centre(*FindElement(widgets, QStringLiteral("TaskData/Select"))));
        if (hold) {
            ASSERT_TRUE(m_Console.WaitFor(
                [](const TShownWidgets &now) {
                    for (const SShownWidget &widget : now.All()) {
                        if (widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(QLatin1String("Spraying ")))
                            return true;
                    }
                    return false;
                },
                &widgets, 120000))
                << "Select Task lists no task: " << Describe(widgets).toStdString();
            hold->Held();
        }
    }
    if (moment != SStop::AtTheTouch) {
        const auto row = [](const TShownWidgets &now) -> const SShownWidget * {
            if (!now.Find(QStringLiteral("TC::Task_data::UI::Task_chooser")))
                return nullptr;
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(QLatin1String("Spraying ")))
                    return &widget;
            }
            return nullptr;
        };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return row(now) != nullptr; }, &widgets, 120000))
            << "Select Task lists no task: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("select-task.png")));
        if (moment == SStop::AtOk || moment == SStop::HalfASecondAfterOk) {
            m_Console.Tap(Centre(*row(widgets)));
            // The chooser's OK takes the task once the touch has chosen it.
            const auto ok = [](const TShownWidgets &now) -> const SShownWidget * {
                const SShownWidget *chooser = now.Find(QStringLiteral("TC::Task_data::UI::Task_chooser"));
                for (const SShownWidget &widget : now.All()) {
                    if (chooser && widget.type == QLatin1String("QPushButton") && widget.text == QLatin1String("OK")
                        && widget.enabled && chooser->area.contains(widget.area))
                        return &widget;
                }
                return nullptr;
            };
            ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ok(now) != nullptr; }, &widgets, 60000))
                << "the touched task cannot be taken: " << Describe(widgets).toStdString();
            const qint64 console = m_Console.ConsoleId();
            const qint64 before = ReadThreadStat(console, console).processorMs;
            std::unique_ptr<TGuiHold> hold;
            if (moment == SStop::HalfASecondAfterOk)
                hold = std::make_unique<TGuiHold>(console, "OK", "gui_hold_ms_after_ok", OkHoldBoundMs);
            m_Console.Tap(Centre(*ok(widgets)));
            // The moment of the stop, not a wait for something to happen.
            if (moment == SStop::HalfASecondAfterOk) {
                QThread::msleep(500);
                // OK held the GUI thread 1.7 s at this size while it wrote the set there, and
                // 8 s of its processor time in this (sanitized) console while each number it
                // gave made the index of identifiers anew: the thread's own time from the
                // touch until it waits again, which load does not stretch, stays a small part
                // of that, the console's other work in the half second with it (200 ms).
                hold->Held();
                const qint64 held = ReadThreadStat(console, console).processorMs - before;
                ASSERT_GE(before, 0);
                RecordProperty("gui_thread_cpu_ms_after_ok", std::to_string(held));
                std::printf("GUI thread's processor time from OK until it waited again: %lld ms\n", (long long)held);
                EXPECT_LT(held, 500) << "OK held the GUI thread " << held << " ms of its processor time";
            }
        }
    }
    const qint64 console = m_Console.ConsoleId();
    ASSERT_GT(console, 0);
    const int logged = m_Console.UserLog().size();
    QElapsedTimer stopping;
    stopping.start();
    ASSERT_EQ(::kill(pid_t(console), GetParam().signal), 0);

    // Ended, as the console ends after saving. A stop just after OK overtakes OK's save and
    // writes the blocks of the set it had written as they were: the wait is generous for two
    // loaded cores, and how long the stop took is told; one whose GUI thread is held by the
    // list never ends.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return m_Console.Ended(); }, 300000))
        << "the console has not ended five minutes after " << GetParam().name;
    RecordProperty("stop_ms", std::to_string(stopping.elapsed()));
    std::printf("The console ended %lld ms after %s\n", (long long)stopping.elapsed(), GetParam().name);
    m_Console.Stop(&output);
    EXPECT_TRUE(output.contains(QStringLiteral("The console ended with exit code 6."))) << output.toStdString();
    const QString log = m_Console.UserLog().mid(logged);
    const int shuttingDown = log.indexOf(QStringLiteral("TVerdaController::ShutDown: Shutting Down"));
    EXPECT_GE(shuttingDown, 0) << log.toStdString();
    EXPECT_GT(log.indexOf(QStringLiteral("TVerdaController::ShutDown: Data Saved")), shuttingDown)
        << log.toStdString();
    // The set's hundred megabytes go again once they have told what they had to.
    if (!HasFailure())
        QFile::remove(m_Console.DrivePath(QStringLiteral("TaskData/TASKDATA.XML")));
}

const SStop Stops[] = {
    {SIGTERM, SStop::AtTheTouch, "SIGTERM"},
    {SIGINT, SStop::AtTheTouch, "SIGINT", QSize(800, 600), true},
    {SIGTERM, SStop::WithTheListShown, "SIGTERMWithTheListShown"},
    {SIGTERM, SStop::AtOk, "SIGTERMAtOk"},
    {SIGTERM, SStop::HalfASecondAfterOk, "SIGTERMHalfASecondAfterOk"},
    {SIGTERM, SStop::HalfASecondAfterOk, "SIGTERMHalfASecondAfterOkAt1024x768", QSize(1024, 768)},
};

INSTANTIATE_TEST_SUITE_P(Stops, SelectTaskStop, ::testing::ValuesIn(Stops),
                         [](const ::testing::TestParamInfo<SStop> &info) { return std::string(info.param.name); });

} // namespace

} // namespace select_task_stop_walk_test
