#include "IsobusPeer.h"
#include "TaskDataSchema.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Walking;

namespace isobus_task_walk_test {

namespace {

constexpr quint8 TaskController = 0xF7;
// The task-data editor's window class.
const QString Editor = QStringLiteral("TC::Task_data::UI::Element_widget");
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

// Whether the widget lies in the window: the window is one of its parents.
bool Within(const TShownWidgets &widgets, const SShownWidget &widget, const SShownWidget *window)
{
    const SShownWidget *at = &widget;
    while (at->parent >= 0 && at->parent < widgets.All().size()) {
        at = &widgets.All()[at->parent];
        if (at == window)
            return true;
    }
    return false;
}

// The windows shown, by class and title.
QString Windows(const TShownWidgets &widgets)
{
    QStringList windows;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.parent < 0)
            windows << widget.type + QLatin1Char(' ') + widget.title;
    }
    return windows.join(QStringLiteral("; "));
}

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

    // The text the editor's row of that name shows: its own field's, or that of its list
    // of names; null for no such row.
    static const SShownWidget *RowField(const TShownWidgets &widgets, const QString &row)
    {
        if (const SShownWidget *field = widgets.Find(QStringLiteral("QLineEdit"), row))
            return field;
        const SShownWidget *list = widgets.Find(QStringLiteral("QComboBox"), row);
        for (const SShownWidget &widget : widgets.All()) {
            if (list && widget.type == QLatin1String("QLineEdit") && list->area.contains(widget.area))
                return &widget;
        }
        return nullptr;
    }

    // A touch on the editor's row of that name opens the console's text editor over it,
    // with the on-screen keyboard on the panel and the row's words before its field; the
    // text is typed there by touch in place of what the row held, and once the editor's OK
    // took it the row shows it, as much of it as task data takes for a name.
    void TypeInto(const QString &row, const QString &asks, const QString &text)
    {
        SCOPED_TRACE(row.toStdString());
        TShownWidgets widgets = m_Console.Widgets();
        const SShownWidget *field = RowField(widgets, row);
        ASSERT_NE(field, nullptr) << "the editor has no row " << row.toStdString();
        m_Console.Tap(Centre(*field));
        const SShownWidget *editor = nullptr;
        const SShownWidget *typing = nullptr;
        const SShownWidget *keys = nullptr;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &typing, &keys); }, &widgets))
            << "a touch on " << row.toStdString() << " opens no on-screen keyboard: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(row + QStringLiteral("-keys.png")));
        EXPECT_TRUE(m_Console.Screen().contains(keys->area)) << "the keys run off the panel";
        EXPECT_FALSE(typing->area.intersects(keys->area)) << "the keys lie over the field";
        const SShownWidget *prompt = widgets.FindNamed(QStringLiteral("TextEditPrompt"));
        EXPECT_TRUE(prompt && editor->area.contains(prompt->area) && prompt->text == asks)
            << "the editor does not say it asks for " << asks.toStdString();
        const QString taken = text.left(32);
        TypeOnTheKeyboard(m_Console, text, widgets, QStringLiteral("TextEditOK"), taken);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = RowField(now, row);
                return !OpenTextEditor(now, &editor, &typing, &keys) && shown && shown->text == taken;
            },
            &widgets))
            << "the row does not show " << taken.toStdString() << " once typed: " << Describe(widgets).toStdString();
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
        // The list shows its every row on the panel.
        EXPECT_TRUE(m_Console.Screen().contains(list->area))
            << "the list of " << row.toStdString() << " reaches " << list->area.bottom() << ", the panel ends at "
            << m_Console.Screen().bottom();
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

    // The started console at its map with the sprayer on the bus: the console offers a
    // profile of its own for the new implement; the operator keeps the one there is.
    void AtTheMapWithTheSprayer(std::unique_ptr<IsobusPeer> &peer)
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
        ASSERT_FALSE(HasFatalFailure());
        peer = StartSprayer({}, QStringLiteral("activated transferred"));
        ASSERT_TRUE(peer->Lines().contains(QStringLiteral("activated transferred")));
        AcknowledgeWindow(m_Console, QStringLiteral("TNewISOECUDialog"), QStringLiteral("No"));
    }

    // The sprayer on the bus, once the task controller has its device description.
    std::unique_ptr<IsobusPeer> StartSprayer(const QStringList &mode, const QString &activated)
    {
        auto peer = std::make_unique<IsobusPeer>(QStringList {QStringLiteral("sprayer"), QStringLiteral("can0"),
                                                              QString::number(TaskController), QStringLiteral("1800000")}
                                                     + mode,
                                                 Sysroot());
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return !peer->Heard() || peer->Lines().contains(activated); }, 120000))
            << peer->Lines().join(" | ").toStdString();
        return peer;
    }

    // A task on the field "North" by touch: its name, customer and farm typed on the
    // on-screen keyboard, the field chosen from its list. The console selects it. The day
    // of the name the console proposed ("TSK dd/MM/yyyy hh:mm:ss") is kept in proposed.
    void NewTask(const QString &name, const QString &customer, QDate *proposed)
    {
        TShownWidgets widgets;
        OpenEditor("Guidance/TaskDataMenu", "TaskData/New", QStringLiteral("TSK "), widgets);
        ASSERT_FALSE(HasFatalFailure());
        const SShownWidget *designator = RowField(widgets, QStringLiteral("designator"));
        ASSERT_NE(designator, nullptr) << Describe(widgets).toStdString();
        EXPECT_TRUE(designator->text.startsWith(QLatin1String("TSK "))) << designator->text.toStdString();
        *proposed = QDate::fromString(designator->text.section(QLatin1Char(' '), 1, 1), QStringLiteral("dd/MM/yyyy"));
        ASSERT_TRUE(proposed->isValid()) << "the proposed name " << designator->text.toStdString() << " is not dated";
        TypeInto(QStringLiteral("designator"), QStringLiteral("Name"), name);
        TypeInto(QStringLiteral("customer"), QStringLiteral("Customer"), customer);
        TypeInto(QStringLiteral("farm"), QStringLiteral("Farm"), QStringLiteral("Farm"));
        ASSERT_FALSE(HasFatalFailure());
        Choose(QStringLiteral("partfield"), 1);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("new-task.png")));
        TapOk(m_Console.Widgets(), Editor);
    }

    // A field of the task data, "North": its name, customer and farm typed in its editor.
    void NewField()
    {
        TShownWidgets widgets;
        OpenEditor("Guidance/FieldMenu", "TaskData/NewFieldTaskData", QStringLiteral("New Field"), widgets);
        ASSERT_FALSE(HasFatalFailure());
        TypeInto(QStringLiteral("designator"), QStringLiteral("Name"), QStringLiteral("North"));
        TypeInto(QStringLiteral("customer"), QStringLiteral("Customer"), QStringLiteral("Client"));
        TypeInto(QStringLiteral("farm"), QStringLiteral("Farm"), QStringLiteral("Farm"));
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("new-field.png")));
        TapOk(m_Console.Widgets(), Editor);
    }

    // The task-data editor the menu's element opens, titled with those words, whole
    // above the dashboard.
    void OpenEditor(const char *menu, const char *element, const QString &title, TShownWidgets &widgets)
    {
        PressInMenu(menu, element);
        ASSERT_FALSE(HasFatalFailure());
        WaitForWindow(Editor, widgets);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(widgets.ShowsTextWithin(widgets.Find(Editor)->area, title));
        ExpectAboveTheDashboard(widgets, Editor);
    }

    // The window of that class lies whole inside the panel and above the dashboard, with
    // everything it shows.
    void ExpectAboveTheDashboard(const TShownWidgets &widgets, const QString &type)
    {
        const SShownWidget *window = widgets.Find(type);
        ASSERT_NE(window, nullptr);
        const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
        const int bottom = dashboard ? dashboard->area.top() - 1 : m_Console.Screen().bottom();
        const QRect room(m_Console.Screen().left(), m_Console.Screen().top(), m_Console.Screen().width(),
                         bottom - m_Console.Screen().top() + 1);
        EXPECT_TRUE(room.contains(window->area))
            << type.toStdString() << " lies at " << window->area.top() << ".." << window->area.bottom()
            << ", the room above the dashboard ends at " << bottom;
        for (const SShownWidget &widget : widgets.All()) {
            if (Within(widgets, widget, window) && widget.shownArea.isValid())
                EXPECT_TRUE(room.contains(widget.shownArea))
                    << widget.type.toStdString() << " \"" << widget.text.toStdString() << "\" of " << type.toStdString()
                    << " reaches out of the room above the dashboard";
        }
    }

    // The master switch starts the task: the task controller's status says so, and the
    // sprayer's totals are logged as the drive goes on, until it reported them that often.
    void RunTask(IsobusPeer &peer, int reports)
    {
        ASSERT_TRUE(Switch(true));
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task active")); }, 60000))
            << peer.Lines().join(" | ").toStdString();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { peer.Heard(); return ReportedTotals(peer.Lines()).size() >= reports; },
                                           120000))
            << peer.Lines().join(" | ").toStdString();
    }

    // The sprayer's control unit restarts in the middle of the task: the sprayer comes
    // back, its device description kept, counting its totals anew from 0, and reports them
    // that often while the task goes on.
    std::unique_ptr<IsobusPeer> RestartSprayer(std::unique_ptr<IsobusPeer> peer, int reports)
    {
        peer.reset();
        peer = StartSprayer({}, QStringLiteral("activated kept"));
        EXPECT_TRUE(peer->Lines().contains(QStringLiteral("activated kept")));
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] { peer->Heard(); return ReportedTotals(peer->Lines()).size() >= reports; }, 120000))
            << peer->Lines().join(" | ").toStdString();
        return peer;
    }

    // Task Totals by touch, in the middle of the panel, with an OK that says what it does:
    // its value rows by name, each with its value and unit as shown, none cut; put away by
    // its OK.
    QMap<QString, QString> ShownTotals(const QString &picture)
    {
        QMap<QString, QString> rows;
        PressInMenu("Guidance/TaskDataMenu", "TaskData/Totals");
        if (HasFatalFailure())
            return rows;
        const QString popup = QStringLiteral("TTaskTotalsPopup");
        TShownWidgets shown;
        WaitForWindow(popup, shown);
        if (HasFatalFailure())
            return rows;
        // The menu puts itself away once it has opened the totals.
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return now.Find(popup) && !now.FindNamed(QStringLiteral("TaskData/Totals")); },
            &shown))
            << "the Task Data menu stays over Task Totals";
        m_Console.Grab(m_Pictures.filePath(picture));
        const SShownWidget *window = shown.Find(popup);
        const QPoint off = window->area.center() - m_Console.Screen().center();
        EXPECT_LE(std::abs(off.x()), 4) << "Task Totals lies " << off.x() << " px off the middle";
        EXPECT_LE(std::abs(off.y()), 4) << "Task Totals lies " << off.y() << " px off the middle";
        const SShownWidget *ok = nullptr;
        for (const SShownWidget &widget : shown.All()) {
            // Its own button, not one of a window under it.
            if (widget.type == QLatin1String("QPushButton") && Within(shown, widget, window))
                ok = &widget;
            if (widget.type == QLatin1String("ShownRow") && window->area.contains(widget.area)) {
                rows.insert(widget.name, widget.text);
                EXPECT_FALSE(widget.cut) << widget.name.toStdString() << " \"" << widget.text.toStdString() << "\" is cut";
                EXPECT_EQ(widget.text.split(QLatin1Char(' ')).size(), 2)
                    << widget.name.toStdString() << " shows \"" << widget.text.toStdString() << "\", no value with its unit";
            }
        }
        EXPECT_FALSE(rows.isEmpty()) << "the totals show no rows: " << Describe(shown).toStdString();
        if (!ok) {
            ADD_FAILURE() << "Task Totals has no button: " << Describe(shown).toStdString();
            return rows;
        }
        EXPECT_EQ(ok->text, QStringLiteral("OK"));
        // Its rows stand out from its ground.
        const QImage grabbed = m_Console.Grab();
        const QRect inside = window->area.adjusted(10, 40, -10, -(window->area.bottom() - ok->area.top() + 10));
        const int ground = qGray(grabbed.pixel(inside.bottomRight()));
        int ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                ink += std::abs(qGray(grabbed.pixel(x, y)) - ground) >= 100;
        }
        EXPECT_GT(ink, 300) << "the totals show no readable rows";
        m_Console.Tap(Centre(*ok));
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !now.Find(popup); }, &shown))
            << "Task Totals stays after its OK over " << Windows(shown).toStdString();
        return rows;
    }

    // Stopped by touch: the Task Data menu of a running task shows its Start and Stop Task
    // whole above the dashboard, and a touch on it stops the task.
    void StopTask(IsobusPeer &peer)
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
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("task inactive")); }, 60000))
            << peer.Lines().join(" | ").toStdString();
    }

    // The stopped task completed by touch: Edit Task Data lists it, a touch opens it, its
    // status becomes Completed, and OK on it and on the list keeps that.
    void CompleteTask()
    {
        PressInMenu("Guidance/TaskDataMenu", "TaskData/Edit");
        ASSERT_FALSE(HasFatalFailure());
        const auto listedTask = [](const TShownWidgets &now) -> const SShownWidget * {
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(QLatin1String("Task: ")))
                    return &widget;
            }
            return nullptr;
        };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return listedTask(now) != nullptr; }, &widgets))
            << "Edit Task Data lists no task: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("edit-task-data.png")));
        m_Console.Tap(Centre(*listedTask(widgets)));
        const auto statusRow = [](const TShownWidgets &now) {
            return now.Find(QStringLiteral("QComboBox"), QStringLiteral("status"));
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return statusRow(now) != nullptr; }, &widgets))
            << "the task opens no editor with its status: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("edit-task.png")));
        ExpectAboveTheDashboard(widgets, Editor);
        // Planned, Running, Paused, Completed, ...: the export reads what was chosen.
        Choose(QStringLiteral("status"), 3);
        ASSERT_FALSE(HasFatalFailure());
        widgets = m_Console.Widgets();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-completed.png")));
        const SShownWidget *ok = widgets.Find(QStringLiteral("QPushButton"), QStringLiteral("ok"));
        ASSERT_NE(ok, nullptr);
        m_Console.Tap(Centre(*ok));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return listedTask(now) != nullptr; }, &widgets))
            << "OK on the task does not go back to the list";
        TapOk(widgets, Editor);
    }

    // The worked area the dashboard shows, as shown ("0.11 ha"); empty when it shows none.
    static QString DashboardArea(const TShownWidgets &widgets)
    {
        const SShownWidget *row = widgets.Find(QStringLiteral("ShownRow"), QStringLiteral("Area Worked"));
        return row ? row->text : QString();
    }

    // The task chosen by touch from Select Task, by its row: a touch on the row and OK
    // choose it, and the chooser goes. Where the task is the active one, the chooser opens
    // with it chosen already (its OK takes it without a touch).
    void ChooseTaskAgain(const QString &name, bool active)
    {
        const QString chooser = QStringLiteral("TC::Task_data::UI::Task_chooser");
        PressInMenu("Guidance/TaskDataMenu", "TaskData/Select");
        ASSERT_FALSE(HasFatalFailure());
        const auto row = [&name](const TShownWidgets &now) -> const SShownWidget * {
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("QListWidgetItem") && widget.text.startsWith(name))
                    return &widget;
            }
            return nullptr;
        };
        const auto ok = [](const TShownWidgets &now) {
            return now.Find(QStringLiteral("QPushButton"), QStringLiteral("ok"));
        };
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return row(now) && ok(now); }, &widgets))
            << "Select Task lists no " << name.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-chooser-restarted%1.png").arg(active ? "-active" : "")));
        if (active)
            EXPECT_TRUE(ok(widgets)->enabled) << "Select Task opens with no task chosen";
        m_Console.Tap(Centre(*row(widgets)));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ok(now) && ok(now)->enabled; }, &widgets))
            << "the chooser's OK takes no choice";
        TapOk(widgets, chooser);
    }

    // The job of the task is the implement's: after a restart the console waits for the
    // sprayer to describe itself again before it compares the two, and tells of no
    // implement that does not fit.
    void ExpectTheImplementTaken(const char *when)
    {
        const TShownWidgets widgets = m_Console.Widgets();
        EXPECT_FALSE(widgets.ShowsTextWithin(m_Console.Screen(), QStringLiteral("Incorrect Implement")))
            << "the console says the implement is wrong " << when << ": " << Describe(widgets).toStdString();
        EXPECT_FALSE(widgets.ShowsTextWithin(m_Console.Screen(), QStringLiteral("Rate Control Channels")))
            << when;
    }

    // Stopped and started again on the drive it left, the console makes the task that was
    // active the active one again, with what it counted: the dashboard's worked area comes
    // back, Select Task opens with the task chosen, and Task Totals gives its totals. The
    // operator, not waiting for that, chooses it again at once, and once more when it is
    // back: while the console loads a task's job it waits for the booms to be off, and a
    // second load in that wait must not leave the job switch pending. The Task Data menu
    // then offers all it offered before, Data Exchange among it. Started once more and
    // left alone, the console brings the task back by itself.
    void RestartWithTheTaskActive(const QString &name, const QMap<QString, QString> &totals)
    {
        const QString area = DashboardArea(m_Console.Widgets());
        // The worked area is not counted anew: what comes back is at least what was worked.
        const double worked = area.section(QLatin1Char(' '), 0, 0).toDouble();
        ASSERT_TRUE(area.endsWith(QLatin1String(" ha")) && worked > 0.0)
            << "the dashboard shows a worked area of \"" << area.toStdString() << "\" before the restart";
        RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
        ASSERT_FALSE(HasFatalFailure());
        ChooseTaskAgain(name, false);
        ASSERT_FALSE(HasFatalFailure());
        TShownWidgets widgets;
        const auto areaCameBack = [&] {
            return m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    const QString shown = DashboardArea(now);
                    return shown.endsWith(QLatin1String(" ha"))
                        && shown.section(QLatin1Char(' '), 0, 0).toDouble() >= worked - 0.005;
                },
                &widgets, 120000);
        };
        EXPECT_TRUE(areaCameBack()) << "the dashboard's worked area reads " << DashboardArea(widgets).toStdString()
                                    << " after the restart, " << area.toStdString() << " before";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("restarted.png")));
        ExpectTheImplementTaken("once the task came back");
        ChooseTaskAgain(name, true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(ShownTotals(QStringLiteral("task-totals-restarted.png")), totals);
        ASSERT_FALSE(HasFatalFailure());

        OpenInMenu(m_Console, QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/DataExchangeMenu"),
                   m_Pictures, widgets);
        ASSERT_FALSE(HasFatalFailure());
        for (const char *element : {"TaskData/StartStop", "TaskData/Totals", "TaskData/Select", "TaskData/Clear"}) {
            const SShownWidget *shown = widgets.FindNamed(QLatin1String(element));
            EXPECT_TRUE(shown && shown->enabled) << element << " is not offered after the restart";
        }
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("task-menu-restarted.png")));
        BackToTheMap(m_Console, "the Task Data menu");
        ASSERT_FALSE(HasFatalFailure());

        // Started once more and left alone, the console brings the task back by itself:
        // its worked area and its totals.
        RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(areaCameBack()) << "the dashboard's worked area reads " << DashboardArea(widgets).toStdString()
                                    << " after a restart left alone, " << area.toStdString() << " before";
        ExpectTheImplementTaken("once the task came back by itself");
        EXPECT_EQ(ShownTotals(QStringLiteral("task-totals-left-alone.png")), totals);
        ExpectTheImplementTaken("with Task Totals seen");
    }

    // An emptied USB drive goes in; the task data goes to it by touch. The folder of the
    // TASKDATA.XML written.
    QString Export()
    {
        const QString usb = Sysroot() + QStringLiteral("/media/usb");
        QDir(usb).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(usb));
        const QString exporter = QStringLiteral("TExportTaskData");
        // The menu offers the export once it has seen the drive.
        PressInMenu("Guidance/TaskDataMenu", "TaskData/DataExchangeMenu");
        if (HasFatalFailure())
            return QString();
        TShownWidgets shown;
        if (!m_Console.WaitUntilStill(QStringLiteral("TaskData/ExportTaskData"), shown, true)) {
            ADD_FAILURE() << "the export is not offered with the USB drive in: " << Describe(shown).toStdString();
            return QString();
        }
        m_Console.Tap(Centre(*FindElement(shown, QStringLiteral("TaskData/ExportTaskData"))));
        WaitForWindow(exporter, shown);
        if (HasFatalFailure())
            return QString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("export.png")));
        const SShownWidget *window = shown.Find(exporter);
        // Its rows show their values whole.
        const SShownWidget *ok = nullptr;
        for (const SShownWidget &widget : shown.All()) {
            if (!window->area.contains(widget.area))
                continue;
            EXPECT_FALSE(widget.cut) << widget.type.toStdString() << " \"" << widget.text.toStdString() << "\" is cut";
            if (widget.name == QLatin1String("OK") || widget.text == QLatin1String("OK"))
                ok = &widget;
        }
        if (!ok) {
            ADD_FAILURE() << "the export has no OK: " << Describe(shown).toStdString();
            return QString();
        }
        m_Console.Tap(Centre(*ok));
        QString exported;
        EXPECT_TRUE(TestSupport::WaitUntil(
            [&] {
                QDirIterator files(usb, {QStringLiteral("TASKDATA.XML")}, QDir::Files, QDirIterator::Subdirectories);
                exported = files.hasNext() ? QFileInfo(files.next()).absolutePath() : QString();
                return !exported.isEmpty() && !QDir(exported).entryList({QStringLiteral("TLG*.bin")}).isEmpty()
                    && QDirIterator(usb, {QStringLiteral("*.csv")}, QDir::Files).hasNext();
            },
            60000))
            << "nothing exported to the USB drive";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("exported.png")));
        return exported;
    }

    // The exported summary's row of the task, by its columns' names.
    QMap<QString, QString> SummaryRow(const QString &task)
    {
        QMap<QString, QString> found;
        QDirIterator summaries(Sysroot() + QStringLiteral("/media/usb"), {QStringLiteral("*.csv")}, QDir::Files);
        if (!summaries.hasNext()) {
            ADD_FAILURE() << "no summary exported";
            return found;
        }
        QFile summary(summaries.next());
        EXPECT_TRUE(summary.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(summary.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList header = lines.value(0).split(QLatin1Char(';'));
        for (int line = 1; line < lines.size(); ++line) {
            const QStringList row = lines[line].split(QLatin1Char(';'));
            EXPECT_EQ(row.size(), header.size()) << lines[line].toStdString();
            if (row.value(0) != task)
                continue;
            for (int column = 0; column < header.size(); ++column)
                found.insert(header[column], row.value(column));
        }
        EXPECT_FALSE(found.isEmpty()) << "the summary has no row of " << task.toStdString() << ": "
                                      << lines.join(QLatin1Char('|')).toStdString();
        return found;
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    // A session of its own per case and panel, so that the walks may run side by side.
    const QString m_Session {QStringLiteral("taskwalk-%1-%2x%3")
                                 .arg(QString::fromLatin1(
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())
                                          .left(6))
                                 .arg(GetParam().width())
                                 .arg(GetParam().height())};
    const QString m_Bus {m_Build.absoluteFilePath(m_Session + QStringLiteral("-bus"))};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), m_Session, QString(), GetParam()};
};

// The export read back as a farm office reads it.
QJsonObject ReadBack(const QString &exported)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                 {ReaderFolder() + QStringLiteral("/read-task-data.js"), exported});
    EXPECT_TRUE(reader.waitForFinished(120000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The task of that designator in what the reader read.
QJsonObject TaskNamed(const QJsonObject &read, const QString &designator)
{
    for (const QJsonValue &task : read.value(QStringLiteral("tasks")).toArray()) {
        if (task.toObject().value(QStringLiteral("designator")).toString() == designator)
            return task.toObject();
    }
    ADD_FAILURE() << "no task " << designator.toStdString() << " read: " << QJsonDocument(read).toJson().toStdString();
    return QJsonObject();
}

// The task's status as read: ISO 11783-10 gives 3 to a paused task, 4 to a completed one.
QString StatusOf(const QJsonObject &task)
{
    return task.value(QStringLiteral("status")).toVariant().toString();
}

// What Task Totals shows for a total the task's time keeps: in the console's unit, with
// six significant digits.
QString ShownTotal(const QJsonObject &totals, const QString &ddi, double isoPerUnit, const char *unit)
{
    return QStringLiteral("%1 %2").arg(QString::number(totals.value(ddi).toDouble() / isoPerUnit, 'g', 6),
                                       QLatin1String(unit));
}

// What Task Totals shows for a time the task keeps in seconds: hours, minutes and seconds.
QString ShownDuration(const QJsonObject &totals, const QString &ddi)
{
    const qint64 seconds = qint64(totals.value(ddi).toDouble());
    return QStringLiteral("%1:%2:%3 h")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Every moment the task carries is of one clock, the one the console dated the name it
// proposed for the task by: its times, its allocations and its time log's records all
// stand on that day, and so does the export's folder (TASKDATA_yyyyMMdd_hhmm).
void ExpectOneClock(const QJsonObject &task, const QDate &named, const QString &exported)
{
    const QString designator = task.value(QStringLiteral("designator")).toString();
    const QDate folder
        = QDate::fromString(QFileInfo(exported).fileName().section(QLatin1Char('_'), 1, 1), QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(folder.toString(Qt::ISODate).toStdString(), named.toString(Qt::ISODate).toStdString())
        << "the export's folder " << exported.toStdString() << " is of another clock";
    const QJsonArray stamps = task.value(QStringLiteral("stamps")).toArray();
    QStringList kinds;
    for (const QJsonValue &entry : stamps) {
        const QJsonObject stamp = entry.toObject();
        kinds << stamp.value(QStringLiteral("what")).toString();
        EXPECT_EQ(QDateTime::fromString(stamp.value(QStringLiteral("at")).toString(), Qt::ISODate)
                      .date()
                      .toString(Qt::ISODate)
                      .toStdString(),
                  named.toString(Qt::ISODate).toStdString())
            << stamp.value(QStringLiteral("what")).toString().toStdString() << " at "
            << stamp.value(QStringLiteral("at")).toString().toStdString() << " in a task named " << designator.toStdString();
    }
    for (const char *kind : {"time start", "time stop", "first record", "last record"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << "no " << kind << " among " << kinds.join(", ").toStdString();
}

} // namespace

// An ISOBUS sprayer of another maker (one boom of sixteen sections placed by their
// offsets, a rate channel and its totals) on the run command's console over its shared
// bus: the operator makes a field and a task for it by touch, their names typed on the
// on-screen keyboard; the master switch starts the task, the drive goes on while the
// console logs what the sprayer reports and where, the task is stopped and completed by
// touch and the task data exported to the USB drive by touch; a farm office's reader
// finds the task completed by its name with its customer, farm and field, its time log's
// records with their positions, and the totals the sprayer reported, as Task Totals and
// the summary give them. Then the same sprayer counts no area: a second task's Task
// Totals and summary give the console's own worked area.
TEST_P(IsobusTaskWalk, ATaskMadeByTouchIsStartedByTheMasterSwitchLoggedTotalledAndExported)
{
    ASSERT_TRUE(m_Console.Start());
    std::unique_ptr<IsobusPeer> peer;
    AtTheMapWithTheSprayer(peer);
    ASSERT_FALSE(HasFatalFailure());

    // The master switch on before any task is chosen: the console cannot apply, and its
    // status says that no task is selected.
    ASSERT_TRUE(Switch(true));
    EXPECT_EQ(StatusBar(QStringLiteral("Task Selected")), EBar::Red);
    ASSERT_TRUE(Switch(false));

    NewField();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;

    // A task on it.
    const QString firstTask = QStringLiteral("Wheat North");
    QDate firstDay;
    NewTask(firstTask, QStringLiteral("Client"), &firstDay);
    ASSERT_FALSE(HasFatalFailure());

    // The status, still shown, now finds the task selected; its tick, the left of its
    // two buttons (the other opens the alarms), puts it away.
    EXPECT_EQ(StatusBar(QStringLiteral("Task Selected")), EBar::Green);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("status-task-selected.png")));
    PutAwayTheMasterStatus(m_Console);
    EXPECT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TMasterStatus")); }));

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

    RunTask(*peer, 8);
    ASSERT_FALSE(HasFatalFailure());
    // While the task runs, its totals come up with rows of the sprayer's totals.
    ShownTotals(QStringLiteral("task-totals.png"));
    ASSERT_FALSE(HasFatalFailure());
    // Then the sprayer restarts and counts from 0 again while the task goes on.
    peer->Heard();
    const QVector<QVector<qint64>> beforeRestart = ReportedTotals(peer->Lines());
    peer = RestartSprayer(std::move(peer), 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Switch(false));
    StopTask(*peer);
    ASSERT_FALSE(HasFatalFailure());
    // Stopped, it shows the totals the task keeps.
    const QMap<QString, QString> stoppedTotals = ShownTotals(QStringLiteral("task-totals-stopped.png"));
    ASSERT_FALSE(HasFatalFailure());
    // Before the export empties the task data, the console is stopped and started again.
    RestartWithTheTaskActive(firstTask, stoppedTotals);
    ASSERT_FALSE(HasFatalFailure());
    // The task goes on after the restarts and the sprayer, its control unit started again
    // with the console, counts anew once more: what it counted in its two runs before
    // still counts in the task's totals.
    peer->Heard();
    const QVector<QVector<qint64>> secondRun = ReportedTotals(peer->Lines());
    ASSERT_TRUE(Switch(true));
    peer = RestartSprayer(std::move(peer), 4);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Switch(false));
    StopTask(*peer);
    ASSERT_FALSE(HasFatalFailure());
    const QMap<QString, QString> resumedTotals = ShownTotals(QStringLiteral("task-totals-resumed.png"));
    ASSERT_FALSE(HasFatalFailure());
    CompleteTask();
    ASSERT_FALSE(HasFatalFailure());

    const QString exported = Export();
    ASSERT_FALSE(exported.isEmpty());
    const QJsonObject read = ReadBack(exported);
    const QJsonArray tasks = read.value(QStringLiteral("tasks")).toArray();
    ASSERT_EQ(tasks.size(), 1) << QJsonDocument(read).toJson().toStdString();
    const QJsonObject task = tasks.first().toObject();
    SCOPED_TRACE(QJsonDocument(task).toJson().toStdString());
    EXPECT_EQ(task.value(QStringLiteral("designator")).toString(), firstTask);
    EXPECT_EQ(task.value(QStringLiteral("customer")).toString(), QStringLiteral("Client"));
    EXPECT_EQ(task.value(QStringLiteral("farm")).toString(), QStringLiteral("Farm"));
    EXPECT_EQ(task.value(QStringLiteral("partfield")).toString(), QStringLiteral("North"));
    EXPECT_EQ(StatusOf(task), QStringLiteral("4")) << "the task is not exported completed";

    // Its time log: a record a second or more while the task ran, each where the console
    // was, with the sprayer's area and work state.
    const QJsonArray logs = task.value(QStringLiteral("timeLogs")).toArray();
    ASSERT_EQ(logs.size(), 2) << "one time log for the run before the restarts, one for the run after";
    const QJsonObject log = logs.first().toObject();
    EXPECT_TRUE(log.value(QStringLiteral("errors")).toArray().isEmpty());
    EXPECT_GE(log.value(QStringLiteral("records")).toInt(), 8);
    EXPECT_EQ(log.value(QStringLiteral("positions")).toInt(), log.value(QStringLiteral("records")).toInt());
    QStringList keys;
    for (const QJsonValue &key : log.value(QStringLiteral("valueKeys")).toArray())
        keys << key.toString().left(4).toUpper();
    EXPECT_TRUE(keys.contains(TotalAreaDdi)) << keys.join(' ').toStdString();
    EXPECT_TRUE(keys.contains(WorkStateDdi)) << keys.join(' ').toStdString();

    // The task's totals are what the sprayer counted in its three runs: what it reported
    // last before each restart of its own and one of its reports after the last (the
    // console asks for each on its own, while the sprayer goes on counting); a farm office
    // bills by them.
    const QJsonObject totals = task.value(QStringLiteral("totals")).toObject();
    peer->Heard();
    const QVector<QVector<qint64>> reported = ReportedTotals(peer->Lines());
    ASSERT_FALSE(beforeRestart.isEmpty());
    ASSERT_FALSE(secondRun.isEmpty());
    ASSERT_FALSE(reported.isEmpty());
    const QString ddis[] = {TotalAreaDdi, EffectiveTimeDdi, TotalVolumeDdi};
    for (int total = 0; total < 3; ++total) {
        SCOPED_TRACE(ddis[total].toStdString());
        ASSERT_TRUE(totals.contains(ddis[total]));
        const qint64 kept = qint64(totals.value(ddis[total]).toDouble());
        EXPECT_GT(kept, reported.last()[total]) << "only the last run's total is kept";
        EXPECT_TRUE(std::any_of(beforeRestart.begin(), beforeRestart.end(), [&](const QVector<qint64> &first) {
            return std::any_of(secondRun.begin(), secondRun.end(), [&](const QVector<qint64> &second) {
                return std::any_of(reported.begin(), reported.end(), [&](const QVector<qint64> &third) {
                    return first[total] + second[total] + third[total] == kept;
                });
            });
        })) << "kept " << kept << ", not what the three runs reported";
    }
    // Task Totals of the task stopped again after the restarts gave the same, in hectares,
    // hours, minutes and seconds, and litres, and the sprayer's lifetime volume in its own unit.
    const QMap<QString, QString> expectedTotals {
        {QStringLiteral("Area"), ShownTotal(totals, TotalAreaDdi, 10000.0, "ha")},
        {QStringLiteral("Time"), ShownDuration(totals, EffectiveTimeDdi)},
        {QStringLiteral("Volume"), ShownTotal(totals, TotalVolumeDdi, 1.0, "L")},
        {QStringLiteral("Lifetime Total Volume"), QStringLiteral("123456 l")}};
    EXPECT_EQ(resumedTotals, expectedTotals);

    // The summary beside the task data gives the task's worked area as the sprayer
    // counted it.
    EXPECT_EQ(SummaryRow(firstTask).value(QStringLiteral("Worked area (ha)")),
              QString::number(qint64(totals.value(TotalAreaDdi).toDouble()) / 10000.0, 'f', 4));

    // The sprayer's device as it described itself: its process data, properties and value
    // presentations, through which the reader takes the logged values.
    const QJsonArray devices = read.value(QStringLiteral("devices")).toArray();
    const auto sprayer = std::find_if(devices.begin(), devices.end(), [](const QJsonValue &device) {
        return device.toObject().value(QStringLiteral("designator")).toString() == QLatin1String("Sprayer");
    });
    ASSERT_NE(sprayer, devices.end()) << QJsonDocument(devices).toJson().toStdString();
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("elements")).toInt(), 19);
    EXPECT_EQ(sprayer->toObject().value(QStringLiteral("processData")).toInt(), 8);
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
    // Once the receiver gave the time, every stamp of the task is of its clock.
    ExpectOneClock(task, firstDay, exported);

    // The sprayer comes back counting no area (its area total stays 0), its device
    // description kept. A second task is driven, stopped and exported: its time keeps the
    // totals the sprayer reported, the area of 0 among them, while Task Totals and the
    // summary give the area the console counted worked.
    peer.reset();
    peer = StartSprayer({QStringLiteral("no-area")}, QStringLiteral("activated kept"));
    ASSERT_TRUE(peer->Lines().contains(QStringLiteral("activated kept")));
    // Its customer's name is longer than task data takes: the row takes what it can.
    const QString longCustomer = QStringLiteral("Agricultural Contractors Northern Valley");
    const QString secondTask = QStringLiteral("Barley North");
    QDate secondDay;
    NewTask(secondTask, longCustomer, &secondDay);
    ASSERT_FALSE(HasFatalFailure());
    RunTask(*peer, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Switch(false));
    StopTask(*peer);
    ASSERT_FALSE(HasFatalFailure());
    const QMap<QString, QString> noAreaTotals = ShownTotals(QStringLiteral("task-totals-no-area.png"));
    ASSERT_FALSE(HasFatalFailure());
    const QString secondExport = Export();
    ASSERT_FALSE(secondExport.isEmpty());
    const QJsonObject readAgain = ReadBack(secondExport);
    // The new task began a job of its own, with task data of its own.
    const QJsonObject noAreaTask = TaskNamed(readAgain, secondTask);
    ASSERT_FALSE(noAreaTask.isEmpty());
    SCOPED_TRACE(QJsonDocument(noAreaTask).toJson().toStdString());
    EXPECT_EQ(noAreaTask.value(QStringLiteral("customer")).toString(), longCustomer.left(32));
    EXPECT_EQ(TestSupport::TaskDataFolderSchemaErrors(secondExport).join(QLatin1Char('\n')).toStdString(), "");
    ExpectOneClock(noAreaTask, secondDay, secondExport);
    EXPECT_EQ(StatusOf(noAreaTask), QStringLiteral("3")) << "a stopped task is paused";
    const QJsonObject noAreaKept = noAreaTask.value(QStringLiteral("totals")).toObject();
    EXPECT_EQ(noAreaKept.value(TotalAreaDdi).toDouble(-1.0), 0.0) << "the time keeps the area the sprayer reported";
    EXPECT_GT(noAreaKept.value(EffectiveTimeDdi).toDouble(), 0.0);
    EXPECT_GT(noAreaKept.value(TotalVolumeDdi).toDouble(), 0.0);
    const QString worked = noAreaTotals.value(QStringLiteral("Area Worked"));
    EXPECT_TRUE(worked.endsWith(QLatin1String(" ha"))) << "Task Totals shows no worked area of the console";
    const double workedHectares = worked.section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_GT(workedHectares, 0.0);
    EXPECT_FALSE(noAreaTotals.contains(QStringLiteral("Area"))) << "the sprayer's area of 0 stands beside the console's";
    EXPECT_EQ(noAreaTotals.value(QStringLiteral("Time")), ShownDuration(noAreaKept, EffectiveTimeDdi));
    EXPECT_EQ(noAreaTotals.value(QStringLiteral("Volume")), ShownTotal(noAreaKept, TotalVolumeDdi, 1.0, "L"));
    // The summary gives the console's worked area too, as it stood at the export.
    const double summaryHectares = SummaryRow(secondTask).value(QStringLiteral("Worked area (ha)")).toDouble();
    EXPECT_GE(summaryHectares, workedHectares - 0.00011);

    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

// The console's implement is the sprayer on the bus itself, an ISOBUS implement, and a
// task is driven with it. After a console restart the sprayer describes itself again
// before the console knows its channels and booms: the job of the task is the sprayer's,
// no "Incorrect Implement" is said, and the task goes on logging what the sprayer counts.
TEST_P(IsobusTaskWalk, AfterARestartTheIsobusImplementsTaskGoesOnWithoutAWordOfAWrongImplement)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    // The implement profile becomes the sprayer's, an ISOBUS one, for the next start.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    QDir implements(m_Console.DrivePath(QStringLiteral("Implements")));
    const QString active = implements.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    ASSERT_FALSE(active.isEmpty());
    ASSERT_TRUE(IsobusPeer::MakeIsobusImplement(implements.filePath(active + QLatin1Char('/') + active + ".ini")));
    ASSERT_TRUE(m_Console.Restart());
    std::unique_ptr<IsobusPeer> peer;
    AtTheMapWithTheSprayer(peer);
    ASSERT_FALSE(HasFatalFailure());
    NewField();
    ASSERT_FALSE(HasFatalFailure());
    QDate day;
    NewTask(QStringLiteral("Wheat North"), QStringLiteral("Client"), &day);
    ASSERT_FALSE(HasFatalFailure());
    RunTask(*peer, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Switch(false));
    StopTask(*peer);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("isobus-before-restart.png")));

    // The console restarts, and the sprayer, its control unit started again with the
    // tractor, comes back after the console is ready. The master switch starts the task
    // again, and the sprayer's totals are logged anew.
    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Switch(true));
    peer = RestartSprayer(std::move(peer), 4);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("isobus-restarted.png")));
    ExpectTheImplementTaken("once the sprayer was taken again");
    ASSERT_TRUE(Switch(false));
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    // The console kept the task's job as its active one.
    const QSettings settings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat);
    EXPECT_TRUE(settings.value(QStringLiteral("Active/JobFolder")).toString().endsWith(QLatin1String("/Wheat North")))
        << settings.value(QStringLiteral("Active/JobFolder")).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, IsobusTaskWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace isobus_task_walk_test
