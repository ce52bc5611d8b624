#include "Element.h"
#include "Element_widget.h"
#include "GuiThreadGap.h"
#include "Task.h"
#include "Task_chooser.h"
#include "UIBenchmarkApplication.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QListWidget>
#include <QModelIndex>
#include <QTimer>

#include <cstdio>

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

// Select Task is touched with a set of the argument's tasks: the chooser is filled with
// the set and opens with the marked task (the last) chosen. The figure is the GUI
// thread's longest gap from the touch until the list has drawn its first rows.
void BM_SelectTaskGap(benchmark::State &state)
{
    UIBenchmarkApplication();
    const int tasks = int(state.range(0));
    TLoadedSet set(tasks);
    if (!set.data.valid()) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    const Task_data &data = set.data;
    const Task marked(data.get_child(Task::Kind, tasks - 1));
    qint64 longest = 0;
    for (auto _ : state) {
        TC::Task_data::UI::Task_chooser chooser(nullptr);
        chooser.resize(800, 600);
        TPainted painted;
        bool touched = false;
        QElapsedTimer clock;
        qint64 openMs = 0;
        QTimer::singleShot(0, [&] {
            clock.start();
            chooser.set_taskdata(data, marked);
            chooser.ShowWindow(false);
            chooser.findChild<QListView *>()->viewport()->installEventFilter(&painted);
            touched = true;
        });
        longest = LongestGapUntil([&] {
            if (touched && painted.painted && openMs == 0)
                openMs = qMax<qint64>(1, clock.elapsed());
            return openMs > 0;
        });
        state.counters["open_ms"] = double(openMs);
        state.counters["rows"] = double(chooser.findChild<QListView *>()->model()->rowCount(QModelIndex()));
        state.counters["chosen_is_marked"] = chooser.get_chosen_task() == marked ? 1 : 0;
    }
    state.counters["longest_gui_gap_ms"] = double(longest);
    std::printf("GUI thread's longest gap while Select Task opens with %d tasks: %lld ms\n", tasks,
                static_cast<long long>(longest));
}
// Edit Task Data is touched with a set of the argument's tasks: the editor lists every
// element of the set's root lists. The figure is the GUI thread's longest gap from the
// touch until the list has drawn its first rows.
void BM_EditTaskDataGap(benchmark::State &state)
{
    UIBenchmarkApplication();
    const int tasks = int(state.range(0));
    TLoadedSet set(tasks);
    if (!set.data.valid()) {
        state.SkipWithError("the generated set does not load");
        return;
    }
    const Task_data &data = set.data;
    qint64 longest = 0;
    for (auto _ : state) {
        TC::Task_data::UI::Element_widget editor(nullptr, Element());
        editor.resize(800, 600);
        TPainted painted;
        QListWidget *list = nullptr;
        QElapsedTimer clock;
        qint64 openMs = 0;
        QTimer::singleShot(0, [&] {
            clock.start();
            editor.set_element(data, true, Task_data(), -1, true);
            editor.ShowWindow(false);
            list = editor.findChild<QListWidget *>();
            list->viewport()->installEventFilter(&painted);
        });
        longest = LongestGapUntil([&] {
            if (list && painted.painted && openMs == 0)
                openMs = qMax<qint64>(1, clock.elapsed());
            return openMs > 0;
        });
        state.counters["open_ms"] = double(openMs);
        state.counters["rows"] = double(list->count());
    }
    state.counters["longest_gui_gap_ms"] = double(longest);
    std::printf("GUI thread's longest gap while Edit Task Data opens with %d tasks: %lld ms\n", tasks,
                static_cast<long long>(longest));
}

// The two smaller sets in the sanitized run that keeps every benchmark alive; the figures
// are all four sizes', measured in a Release build.
BENCHMARK(BM_SelectTaskGap)->Arg(985)->Arg(4920)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditTaskDataGap)->Arg(985)->Arg(4920)->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef NDEBUG
BENCHMARK(BM_SelectTaskGap)->Arg(14752)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditTaskDataGap)->Arg(14752)->Arg(58975)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
