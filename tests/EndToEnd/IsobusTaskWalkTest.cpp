#include "IsobusPeer.h"
#include "TaskDataSchema.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Walking;

namespace isobus_task_walk_test {

namespace {

constexpr quint8 TaskController = 0xF7;
// ISO 11783-11 DDIs of the sprayer's totals and of the values it logs, as the task data
// writes them.
const QString TotalAreaDdi = QStringLiteral("0074");
const QString EffectiveTimeDdi = QStringLiteral("0077");
const QString TotalVolumeDdi = QStringLiteral("0050");
const QString WorkStateDdi = QStringLiteral("00A1");

// The folder of the reader that reads task data back as a farm office's software does.
QString ReaderFolder()
{
    return QString::fromUtf8(TestSupport::TestPath("Scripts")) + QStringLiteral("/../tests/EndToEnd/isoxml");
}

// The bar of a row of the master-switch status: left of the row's text, as green or red
// as its picture.
enum class EBar
{
    Green,
    Red,
    Other
};

EBar BarBeside(const QImage &screen, const SShownWidget &text)
{
    const QRect bar(text.area.left() - 30, text.area.center().y() - 3, 24, 6);
    qint64 red = 0;
    qint64 green = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        for (int x = bar.left(); x <= bar.right(); ++x) {
            const QColor colour = screen.pixelColor(x, y);
            red += colour.red();
            green += colour.green();
        }
    }
    if (green > 2 * red)
        return EBar::Green;
    if (red > 2 * green)
        return EBar::Red;
    return EBar::Other;
}

class IsobusTaskWalk : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, m_Session, m_Pictures);
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!OnPath("node"))
            GTEST_SKIP() << "node is not installed";
        ASSERT_TRUE(QFileInfo::exists(ReaderFolder() + QStringLiteral("/node_modules/isoxml")))
            << "the task-data reader's isoxml package is missing: scripts/install-deps installs it";
        // The run command's console with its ISO bus shared in a folder of the session's.
        QDir(m_Bus).removeRecursively();
        qputenv("AGTERM_ISO_BUS", QFile::encodeName(m_Bus));
    }

    void TearDown() override { qunsetenv("AGTERM_ISO_BUS"); }

    QString Sysroot() const { return m_Build.absoluteFilePath(m_Session + QStringLiteral("/sysroot")); }

    // The master switch on the console's input, as the operator's hand on it.
    bool Switch(bool on)
    {
        QFile service(Sysroot() + QStringLiteral("/tmp/service"));
        return service.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
            && service.write(on ? "on\n" : "off\n") > 0;
    }

    void PressInMenu(const char *menu, const char *element)
    {
        Walking::PressInMenu(m_Console, QLatin1String(menu), QLatin1String(element), m_Pictures);
    }

    // Waits for the window of the class and keeps what the console shows with it.
    void WaitForWindow(const QString &type, TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return now.Find(type); }, &widgets))
            << type.toStdString() << " does not open: " << Describe(widgets).toStdString();
    }

    // Types the text into the editor's row of that name, in place of what it shows.
    void TypeInto(const TShownWidgets &widgets, const QString &row, const QString &text)
    {
        const SShownWidget *field = widgets.Find(QStringLiteral("QComboBox"), row);
        if (!field)
            field = widgets.Find(QStringLiteral("QLineEdit"), row);
        ASSERT_NE(field, nullptr) << "the editor has no row " << row.toStdString();
        m_Console.Tap(Centre(*field) - QPoint(20, 0));
        m_Console.Key(QStringLiteral("ctrl+a"));
        m_Console.Type(text);
    }

    // Chooses the entry of the editor's row from its list, by touch.
    void Choose(const QString &row, int entry)
    {
        TShownWidgets widgets = m_Console.Widgets();
        const SShownWidget *field = widgets.Find(QStringLiteral("QComboBox"), row);
        ASSERT_NE(field, nullptr) << "the editor has no row " << row.toStdString();
        m_Console.Tap(QPoint(field->area.right() - 8, field->area.center().y()));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return now.Find(QStringLiteral("QComboBoxListView")); }, &widgets));
        const SShownWidget *list = widgets.Find(QStringLiteral("QComboBoxListView"));
        const int rowHeight = 48;
        m_Console.Tap(QPoint(list->area.center().x(), list->area.top() + rowHeight * entry + rowHeight / 2));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return !now.Find(QStringLiteral("QComboBoxListView")); }, &widgets));
    }

    void TapOk(const TShownWidgets &widgets, const QString &window)
    {
        const SShownWidget *ok = widgets.Find(QStringLiteral("QPushButton"), QStringLiteral("ok"));
        ASSERT_NE(ok, nullptr);
        m_Console.Tap(Centre(*ok));
        TShownWidgets after;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(window); }, &after))
            << window.toStdString() << " stays after OK";
    }

    // The master-switch status's bar beside its row of that text.
    EBar StatusBar(const QString &row)
    {
        TShownWidgets widgets;
        EBar bar = EBar::Other;
        m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *text = now.FindNamed(row);
                bar = text && now.Find(QStringLiteral("TMasterStatus")) ? BarBeside(m_Console.Grab(), *text) : EBar::Other;
                return bar != EBar::Other;
            },
            &widgets);
        return bar;
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    // A session of its own per panel, so that the panels' walks may run side by side.
    const QString m_Session {QStringLiteral("taskwalk-%1x%2").arg(GetParam().width()).arg(GetParam().height())};
    const QString m_Bus {m_Build.absoluteFilePath(m_Session + QStringLiteral("-bus"))};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), m_Session, QString(), GetParam()};
};

// The peer's reported totals, line by line: area, seconds, volume.
QVector<QVector<qint64>> ReportedTotals(const QStringList &lines)
{
    QVector<QVector<qint64>> totals;
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() == 4 && fields[0] == QLatin1String("totals"))
            totals.append({fields[1].toLongLong(), fields[2].toLongLong(), fields[3].toLongLong()});
    }
    return totals;
}

} // namespace

// An ISOBUS sprayer of another maker (one boom of sixteen sections placed by their
// offsets, a rate channel and its totals) on the run command's console over its shared
// bus: the operator makes a field and a task for it by touch, the master switch starts
// the task, the drive goes on while the console logs what the sprayer reports and where,
// the task is stopped by touch and the task data exported to the USB drive by touch; a
// farm office's reader finds the task with its customer, farm and field, its time log's
// records with their positions, and the totals the sprayer reported.
TEST_P(IsobusTaskWalk, ATaskMadeByTouchIsStartedByTheMasterSwitchLoggedTotalledAndExported)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());

    IsobusPeer peer({QStringLiteral("sprayer"), QStringLiteral("can0"), QString::number(TaskController),
                     QStringLiteral("1800000")},
                    Sysroot());
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("activated transferred")); }, 120000))
        << peer.Lines().join(" | ").toStdString();
    // The console offers a profile of its own for the new implement; the operator keeps
    // the one there is.
    AcknowledgeWindow(m_Console, QStringLiteral("TNewISOECUDialog"), QStringLiteral("No"));
    ASSERT_FALSE(HasFatalFailure());

    // The master switch on before any task is chosen: the console cannot apply, and its
    // status says that no task is selected.
    ASSERT_TRUE(Switch(true));
    EXPECT_EQ(StatusBar(QStringLiteral("Task Selected")), EBar::Red);
    ASSERT_TRUE(Switch(false));

    // A field of the task data: its name, customer and farm typed in its editor.
    PressInMenu("Guidance/FieldMenu", "TaskData/NewFieldTaskData");
    ASSERT_FALSE(HasFatalFailure());
    const QString editor = QStringLiteral("TC::Task_data::UI::Element_widget");
    TShownWidgets widgets;
    WaitForWindow(editor, widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(widgets.ShowsTextWithin(widgets.Find(editor)->area, QStringLiteral("New Field")));
    TypeInto(widgets, QStringLiteral("designator"), QStringLiteral("North"));
    TypeInto(widgets, QStringLiteral("customer"), QStringLiteral("Client"));
    TypeInto(widgets, QStringLiteral("farm"), QStringLiteral("Farm"));
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("new-field.png")));
    TapOk(widgets, editor);
    ASSERT_FALSE(HasFatalFailure());

    // A task on it: the customer and farm the field's editor made, typed again, and the
    // field chosen from its list.
    PressInMenu("Guidance/TaskDataMenu", "TaskData/New");
    ASSERT_FALSE(HasFatalFailure());
    WaitForWindow(editor, widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(widgets.ShowsTextWithin(widgets.Find(editor)->area, QStringLiteral("TSK ")));
    TypeInto(widgets, QStringLiteral("customer"), QStringLiteral("Client"));
    TypeInto(widgets, QStringLiteral("farm"), QStringLiteral("Farm"));
    ASSERT_FALSE(HasFatalFailure());
    Choose(QStringLiteral("partfield"), 1);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("new-task.png")));
    TapOk(widgets, editor);
    ASSERT_FALSE(HasFatalFailure());

    // The status, still shown, now finds the task selected; its tick, the left of its
    // two buttons (the other opens the alarms), puts it away.
    EXPECT_EQ(StatusBar(QStringLiteral("Task Selected")), EBar::Green);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("status-task-selected.png")));
    widgets = m_Console.Widgets();
    if (const SShownWidget *status = widgets.Find(QStringLiteral("TMasterStatus"))) {
        const SShownWidget *tick = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QPushButton") && status->area.contains(widget.area)
                && (!tick || widget.area.left() < tick->area.left()))
                tick = &widget;
        }
        ASSERT_NE(tick, nullptr);
        m_Console.Tap(Centre(*tick));
        EXPECT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TMasterStatus")); }));
    }

    // The chooser lists the task with its customer, farm and field; the back key puts it
    // away and asks nothing about powering down.
    const QString chooser = QStringLiteral("TC::Task_data::UI::Task_chooser");
    PressInMenu("Guidance/TaskDataMenu", "TaskData/Select");
    ASSERT_FALSE(HasFatalFailure());
    WaitForWindow(chooser, widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-chooser.png")));
    m_Console.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(chooser); }, &widgets))
        << "the chooser stays after the back key";
    EXPECT_FALSE(widgets.ShowsTextWithin(m_Console.Screen(), QStringLiteral("power down")));

    // The master switch starts the task: the task controller's status says so, and the
    // sprayer's values and totals are logged as the drive goes on.
    ASSERT_TRUE(Switch(true));
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task active")); }, 60000))
        << peer.Lines().join(" | ").toStdString();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { peer.Heard(); return ReportedTotals(peer.Lines()).size() >= 8; }, 120000))
        << peer.Lines().join(" | ").toStdString();

    // While the task runs, its totals come up in the middle of the panel, with rows of the
    // sprayer's totals and an OK that says what it does.
    {
        PressInMenu("Guidance/TaskDataMenu", "TaskData/Totals");
        ASSERT_FALSE(HasFatalFailure());
        const QString popup = QStringLiteral("TTaskTotalsPopup");
        TShownWidgets shown;
        WaitForWindow(popup, shown);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-totals.png")));
        const SShownWidget *window = shown.Find(popup);
        const QPoint off = window->area.center() - m_Console.Screen().center();
        EXPECT_LE(std::abs(off.x()), 4) << "Task Totals lies " << off.x() << " px off the middle";
        EXPECT_LE(std::abs(off.y()), 4) << "Task Totals lies " << off.y() << " px off the middle";
        const SShownWidget *ok = nullptr;
        for (const SShownWidget &widget : shown.All()) {
            if (widget.type == QLatin1String("QPushButton") && window->area.contains(widget.area))
                ok = &widget;
        }
        ASSERT_NE(ok, nullptr) << Describe(shown).toStdString();
        EXPECT_EQ(ok->text, QStringLiteral("OK"));
        // Its rows (a tree the widget list does not read) stand out from its ground.
        const QImage picture = m_Console.Grab();
        const QRect rows = window->area.adjusted(10, 40, -10, -(window->area.bottom() - ok->area.top() + 10));
        const int ground = qGray(picture.pixel(rows.bottomRight()));
        int ink = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            for (int x = rows.left(); x <= rows.right(); ++x)
                ink += std::abs(qGray(picture.pixel(x, y)) - ground) >= 100;
        }
        EXPECT_GT(ink, 300) << "the totals show no readable rows";
        m_Console.Tap(Centre(*ok));
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(popup); }, &shown));
    }
    ASSERT_TRUE(Switch(false));

    // Stopped by touch: the Task Data menu of a running task shows its Start and Stop Task
    // whole above the dashboard, and a touch on it stops the task.
    {
        const QString startStop = QStringLiteral("TaskData/StartStop");
        TShownWidgets shown;
        OpenInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), startStop, m_Pictures, shown);
        ASSERT_FALSE(HasFatalFailure());
        // A menu taller than its room shows whole elements and scrolls under a finger: the
        // operator draws it up until the element shows.
        const SShownWidget *element = FindElement(shown, startStop);
        if (element->shownArea != element->area) {
            const SShownWidget *menu = nullptr;
            for (const SShownWidget &widget : shown.All()) {
                if (widget.type == QLatin1String("TMenuToolbar") && widget.area.left() <= element->area.left()
                    && widget.area.right() >= element->area.right())
                    menu = &widget;
            }
            ASSERT_NE(menu, nullptr) << Describe(shown).toStdString();
            const QPoint from(menu->area.center().x(), menu->area.bottom() - 20);
            const int rise = element->area.bottom() - menu->area.bottom() + 30;
            m_Console.Drag(from, from - QPoint(0, rise), 10);
            QRect last;
            EXPECT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    const SShownWidget *shownElement = now.FindNamed(startStop);
                    const bool still = shownElement && shownElement->area == last
                                       && shownElement->shownArea == shownElement->area;
                    last = shownElement ? shownElement->area : QRect();
                    return still;
                },
                &shown))
                << "Start and Stop Task does not come into sight";
            element = FindElement(shown, startStop);
        }
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-menu-running.png")));
        const SShownWidget *dashboard = shown.Find(QStringLiteral("TDashboard"));
        ASSERT_NE(dashboard, nullptr) << Describe(shown).toStdString();
        EXPECT_LT(element->area.bottom(), dashboard->area.top())
            << "Start and Stop Task ends at " << element->area.bottom() << ", the dashboard begins at "
            << dashboard->area.top();
        EXPECT_EQ(element->shownArea, element->area) << "Start and Stop Task is shown cut";
        m_Console.Tap(element->shownArea.center());
    }
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task inactive")); }, 60000))
        << peer.Lines().join(" | ").toStdString();

    // A USB drive goes in; the task data goes to it by touch.
    ASSERT_TRUE(QDir().mkpath(Sysroot() + QStringLiteral("/media/usb")));
    const QString exporter = QStringLiteral("TExportTaskData");
    {
        // The menu offers the export once it has seen the drive.
        PressInMenu("Guidance/TaskDataMenu", "TaskData/DataExchangeMenu");
        ASSERT_FALSE(HasFatalFailure());
        TShownWidgets shown;
        ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("TaskData/ExportTaskData"), shown, true))
            << "the export is not offered with the USB drive in: " << Describe(shown).toStdString();
        m_Console.Tap(Centre(*FindElement(shown, QStringLiteral("TaskData/ExportTaskData"))));
        WaitForWindow(exporter, shown);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("export.png")));
        const SShownWidget *window = shown.Find(exporter);
        // Its rows show their values whole.
        for (const SShownWidget &widget : shown.All()) {
            if (window->area.contains(widget.area))
                EXPECT_FALSE(widget.cut) << widget.type.toStdString() << " \"" << widget.text.toStdString() << "\" is cut";
        }
        const SShownWidget *ok = nullptr;
        for (const SShownWidget &widget : shown.All()) {
            if (window->area.contains(widget.area) && (widget.name == QLatin1String("OK") || widget.text == QLatin1String("OK")))
                ok = &widget;
        }
        ASSERT_NE(ok, nullptr) << Describe(shown).toStdString();
        m_Console.Tap(Centre(*ok));
    }
    QString exported;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            QDirIterator files(Sysroot() + QStringLiteral("/media/usb"), {QStringLiteral("TASKDATA.XML")}, QDir::Files,
                               QDirIterator::Subdirectories);
            exported = files.hasNext() ? QFileInfo(files.next()).absolutePath() : QString();
            return !exported.isEmpty() && !QDir(exported).entryList({QStringLiteral("TLG*.bin")}).isEmpty();
        },
        60000))
        << "nothing exported to the USB drive";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("exported.png")));

    // Read back as a farm office reads it.
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                 {ReaderFolder() + QStringLiteral("/read-task-data.js"), exported});
    ASSERT_TRUE(reader.waitForFinished(120000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonArray tasks = read.value(QStringLiteral("tasks")).toArray();
    ASSERT_EQ(tasks.size(), 1) << QJsonDocument(read).toJson().toStdString();
    const QJsonObject task = tasks.first().toObject();
    SCOPED_TRACE(QJsonDocument(task).toJson().toStdString());
    EXPECT_TRUE(task.value(QStringLiteral("designator")).toString().startsWith(QStringLiteral("TSK ")));
    EXPECT_EQ(task.value(QStringLiteral("customer")).toString(), QStringLiteral("Client"));
    EXPECT_EQ(task.value(QStringLiteral("farm")).toString(), QStringLiteral("Farm"));
    EXPECT_EQ(task.value(QStringLiteral("partfield")).toString(), QStringLiteral("North"));

    // Its time log: a record a second or more while the task ran, each where the console
    // was, with the sprayer's area and work state.
    const QJsonArray logs = task.value(QStringLiteral("timeLogs")).toArray();
    ASSERT_EQ(logs.size(), 1);
    const QJsonObject log = logs.first().toObject();
    EXPECT_TRUE(log.value(QStringLiteral("errors")).toArray().isEmpty());
    EXPECT_GE(log.value(QStringLiteral("records")).toInt(), 8);
    EXPECT_EQ(log.value(QStringLiteral("positions")).toInt(), log.value(QStringLiteral("records")).toInt());
    QStringList keys;
    for (const QJsonValue &key : log.value(QStringLiteral("valueKeys")).toArray())
        keys << key.toString().left(4).toUpper();
    EXPECT_TRUE(keys.contains(TotalAreaDdi)) << keys.join(' ').toStdString();
    EXPECT_TRUE(keys.contains(WorkStateDdi)) << keys.join(' ').toStdString();

    // The task's totals are what the sprayer reported: each the value of one of its
    // reports (the console asks for each on its own, while the sprayer goes on counting).
    const QJsonObject totals = task.value(QStringLiteral("totals")).toObject();
    peer.Heard();
    const QVector<QVector<qint64>> reported = ReportedTotals(peer.Lines());
    const QString ddis[] = {TotalAreaDdi, EffectiveTimeDdi, TotalVolumeDdi};
    for (int total = 0; total < 3; ++total) {
        SCOPED_TRACE(ddis[total].toStdString());
        ASSERT_TRUE(totals.contains(ddis[total]));
        const qint64 kept = qint64(totals.value(ddis[total]).toDouble());
        EXPECT_GT(kept, 0);
        EXPECT_TRUE(std::any_of(reported.begin(), reported.end(),
                                [&](const QVector<qint64> &report) { return report[total] == kept; }))
            << "kept " << kept << ", never reported";
    }

    // The summary beside the task data gives the task's worked area as the sprayer
    // counted it.
    {
        QDirIterator summaries(Sysroot() + QStringLiteral("/media/usb"), {QStringLiteral("*.csv")}, QDir::Files);
        ASSERT_TRUE(summaries.hasNext()) << "no summary exported";
        QFile summary(summaries.next());
        ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(summary.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
        const QStringList header = lines[0].split(QLatin1Char(';'));
        const QStringList row = lines[1].split(QLatin1Char(';'));
        const int worked = header.indexOf(QStringLiteral("Worked area (ha)"));
        ASSERT_GE(worked, 0) << lines[0].toStdString();
        ASSERT_EQ(row.size(), header.size()) << lines[1].toStdString();
        EXPECT_EQ(row[worked], QString::number(qint64(totals.value(TotalAreaDdi).toDouble()) / 10000.0, 'f', 4));
    }

    // The sprayer's device as it described itself: its process data, properties and value
    // presentations, through which the reader takes the logged values.
    const QJsonArray devices = read.value(QStringLiteral("devices")).toArray();
    const auto sprayer = std::find_if(devices.begin(), devices.end(), [](const QJsonValue &device) {
        return device.toObject().value(QStringLiteral("designator")).toString() == QLatin1String("Sprayer");
    });
    ASSERT_NE(sprayer, devices.end()) << QJsonDocument(devices).toJson().toStdString();
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("elements")).toInt(), 19);
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("processData")).toInt(), 7);
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("properties")).toInt(), 52);
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("presentations")).toInt(), 5);
    bool areaShown = false;
    for (const QJsonValue &entry : log.value(QStringLiteral("values")).toArray()) {
        const QJsonObject value = entry.toObject();
        SCOPED_TRACE(value.value(QStringLiteral("key")).toString().toStdString());
        EXPECT_TRUE(value.value(QStringLiteral("processData")).isString()) << "the device offers what it logged";
        if (value.value(QStringLiteral("key")).toString().startsWith(TotalAreaDdi)) {
            areaShown = true;
            EXPECT_EQ(value.value(QStringLiteral("processData")).toString(), QStringLiteral("Area"));
            EXPECT_EQ(value.value(QStringLiteral("unit")).toString(), QStringLiteral("m2"));
            EXPECT_EQ(value.value(QStringLiteral("scale")).toDouble(), 1.0);
        }
    }
    EXPECT_TRUE(areaShown);

    // Every file of the export is one the standard's schemas take.
    EXPECT_EQ(TestSupport::TaskDataFolderSchemaErrors(exported).join(QLatin1Char('\n')).toStdString(), "");

    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, IsobusTaskWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace isobus_task_walk_test
