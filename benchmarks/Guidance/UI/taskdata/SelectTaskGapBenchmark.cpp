#include "Element.h"
#include "Element_widget.h"
#include "GuiThreadGap.h"
#include "Isoman_tc_server.h"
#include "Task.h"
#include "Task_chooser.h"
#include "UIBenchmarkApplication.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QListView>
#include <QModelIndex>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

using namespace TC::Task_data::Elements::Client;

// A farm office's set of about a kilobyte a task, as the sets measured on the console:
// every task on a field of its own with its boundary, a treatment zone and a device
// allocation, a hundred tasks to a customer and twenty to a farm.
QByteArray FarmOfficeSet(int tasks)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
                     "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    const auto id = [](const char *code, int number) { return QByteArray(code) + QByteArray::number(number); };
    for (int customer = 1; customer <= tasks / 100 + 1; ++customer)
        xml += "<CTR A=\"" + id("CTR", customer) + "\" B=\"Customer " + QByteArray::number(customer) + "\"/>\n";
    for (int farm = 1; farm <= tasks / 20 + 1; ++farm)
        xml += "<FRM A=\"" + id("FRM", farm) + "\" B=\"Farm " + QByteArray::number(farm) + "\" I=\""
               + id("CTR", farm / 5 + 1) + "\"/>\n";
    for (int task = 1; task <= tasks; ++task) {
        xml += "<PFD A=\"" + id("PFD", task) + "\" C=\"Field " + QByteArray::number(task) + "\" D=\"120000\"><PLN A=\"1\">"
               "<LSG A=\"1\">";
        for (int point = 0; point < 8; ++point)
            xml += "<PNT A=\"2\" C=\"52." + QByteArray::number(100000 + task) + "\" D=\"5." + QByteArray::number(point)
                   + "\"/>";
        xml += "</LSG></PLN></PFD>\n";
        xml += "<TSK A=\"" + id("TSK", task) + "\" B=\"Spraying " + QByteArray::number(task) + "\" C=\""
               + id("CTR", task / 100 + 1) + "\" D=\"" + id("FRM", task / 20 + 1) + "\" E=\"" + id("PFD", task)
               + "\" G=\"1\"><TZN A=\"1\"><PDV A=\"0006\" B=\"2000\"/></TZN><DAN A=\"DVC1\"/></TSK>\n";
    }
    return xml + "</ISO11783_TaskData>\n";
}

// Tells when the list has drawn its rows.
class TPainted : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// The set of that many tasks, loaded; invalid data when it does not load.
struct TLoadedSet
{
    explicit TLoadedSet(int tasks) : manager(Element_man::create())
    {
        if (manager.load_from_xml_data(FarmOfficeSet(tasks), QString()))
            data = manager.get_client_root();
    }
    ~TLoadedSet() { Element_man::destroy(manager); }

    Element_man manager;
    Task_data data;
};

// The touch that opens a window on a set of the argument's tasks: open fills and shows
// the window, and the figure is the GUI thread's longest gap from the touch until the
// window's TView has drawn its first rows; after adds what the window shows.
template <typename TView, typename TOpen, typename TAfter>
void MeasureTheTouch(benchmark::State &state, const char *window, TOpen open, TAfter after)
{
    UIBenchmarkApplication();
    const int tasks = int(state.range(0));
    TLoadedSet set(tasks);
    if (!set.data.valid()) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    qint64 longest = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> shown;
        TView *view = nullptr;
        TPainted painted;
        QElapsedTimer clock;
        qint64 openMs = 0;
        QTimer::singleShot(0, [&] {
            clock.start();
            shown = open(set.data, tasks);
            view = shown->findChild<TView *>();
            view->viewport()->installEventFilter(&painted);
        });
        longest = LongestGapUntil([&] {
            if (view && painted.painted && openMs == 0)
                openMs = qMax<qint64>(1, clock.elapsed());
            return openMs > 0;
        });
        state.counters["open_ms"] = double(openMs);
        state.counters["rows"] = double(view->model()->rowCount(QModelIndex()));
        after(*shown, set.data, tasks);
    }
    state.counters["longest_gui_gap_ms"] = double(longest);
    std::printf("GUI thread's longest gap while %s opens with %d tasks: %lld ms\n", window, tasks,
                static_cast<long long>(longest));
}

// The task Select Task opens with: the set's last.
Task Marked(const Task_data &data, int tasks)
{
    return Task(data.get_child(Task::Kind, tasks - 1));
}

void BM_SelectTaskGap(benchmark::State &state)
{
    using TC::Task_data::UI::Task_chooser;
    MeasureTheTouch<QListView>(
        state, "Select Task",
        [](const Task_data &data, int tasks) {
            auto chooser = std::make_unique<Task_chooser>(nullptr);
            chooser->resize(800, 600);
            chooser->set_taskdata(data, Marked(data, tasks));
            chooser->ShowWindow(false);
            return std::unique_ptr<QWidget>(std::move(chooser));
        },
        [&state](QWidget &shown, const Task_data &data, int tasks) {
            const bool marked = static_cast<Task_chooser &>(shown).get_chosen_task() == Marked(data, tasks);
            state.counters["chosen_is_marked"] = marked ? 1 : 0;
        });
}

// Edit Task Data lists every element of the set's root lists.
void BM_EditTaskDataGap(benchmark::State &state)
{
    MeasureTheTouch<QListView>(
        state, "Edit Task Data",
        [](const Task_data &data, int) {
            auto editor = std::make_unique<TC::Task_data::UI::Element_widget>(nullptr, Element());
            editor->resize(800, 600);
            editor->set_element(data, true, Task_data(), -1, true);
            editor->ShowWindow(false);
            return std::unique_ptr<QWidget>(std::move(editor));
        },
        [](QWidget &, const Task_data &, int) {});
}

// OK on a task saves the set in the background: the GUI thread's longest gap from the
// call until the server has written the file.
void BM_SaveTaskDataGap(benchmark::State &state)
{
    UIBenchmarkApplication();
    const int tasks = int(state.range(0));
    QTemporaryDir folder;
    const QByteArray file = folder.filePath(QStringLiteral("TASKDATA.XML")).toUtf8();
    Isoman::TC::Server server;
    {
        QFile set(QString::fromUtf8(file));
        if (!folder.isValid() || !set.open(QIODevice::WriteOnly) || set.write(FarmOfficeSet(tasks)) < 0) {
            state.SkipWithError("the generated set cannot be written");
            return;
        }
    }
    server.create_taskdata(file);
    if (!server.taskdata().valid()) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    qint64 longest = 0;
    for (auto _ : state) {
        bool asked = false;
        QTimer::singleShot(0, [&] { asked = server.save_taskdata(file, true); });
        longest = LongestGapUntil([&] { return asked && !server.saving_in_background(); });
    }
    state.counters["longest_gui_gap_ms"] = double(longest);
    std::printf("GUI thread's longest gap while the task data is saved with %d tasks: %lld ms\n", tasks,
                static_cast<long long>(longest));
}

// The two smaller sets in the sanitized run that keeps every benchmark alive; the figures
// are all four sizes', measured in a Release build.
BENCHMARK(BM_SelectTaskGap)->Arg(985)->Arg(4920)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditTaskDataGap)->Arg(985)->Arg(4920)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTaskDataGap)->Arg(985)->Arg(4920)->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef NDEBUG
BENCHMARK(BM_SelectTaskGap)->Arg(14752)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditTaskDataGap)->Arg(14752)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTaskDataGap)->Arg(14752)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
