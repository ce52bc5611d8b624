#include "IsobusPeer.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "VtPoolSample.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using namespace Walking;

namespace isobus_windows_readable_test {

namespace {

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

// A text is read when enough of its pixels stand that far in luminance from the ground
// it is drawn on: white on light grey, or black on dark grey, has none that do.
constexpr int ReadableStep = 100;
constexpr int ReadablePixels = 12;

int Luminance(QRgb pixel)
{
    return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
}

// How many pixels of the area stand out from its ground, the luminance most of them have,
// by at least the step.
int PixelsStandingOut(const QImage &picture, const QRect &area, int *ground)
{
    const QRect inside = area.intersected(picture.rect());
    std::array<int, 256> counts {};
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[Luminance(picture.pixel(x, y))];
    }
    int common = 0;
    for (int level = 0; level < 256; ++level) {
        if (counts[level] > counts[common])
            common = level;
    }
    int standing = 0;
    for (int level = 0; level < 256; ++level) {
        if (std::abs(level - common) >= ReadableStep)
            standing += counts[level];
    }
    *ground = common;
    return standing;
}

// Whether the text drawn in the area can be read: a failure names it, its ground and
// how many of its pixels stand out.
::testing::AssertionResult Readable(const QImage &picture, const QRect &area, const QString &what)
{
    int ground = 0;
    const int standing = PixelsStandingOut(picture, area, &ground);
    if (standing >= ReadablePixels)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << what.toStdString() << "\" at " << area.x() << ',' << area.y()
                                         << ": " << standing << " pixels stand out from its ground of luminance "
                                         << ground;
}

bool IsInteractive(const SShownWidget &widget)
{
    for (const char *kind : {"Button", "LineEdit", "ComboBox", "CheckBox", "Slider", "SpinBox"}) {
        if (widget.type.contains(QLatin1String(kind)))
            return true;
    }
    return false;
}

// The widgets of the window: the list holds parents before their children, and the
// window's own follow it, each inside it; the first one that is not belongs to another.
QVector<SShownWidget> WidgetsOf(const TShownWidgets &widgets, const SShownWidget &window)
{
    const QVector<SShownWidget> &all = widgets.All();
    QVector<SShownWidget> own;
    for (int i = int(&window - all.data()) + 1; i < all.size() && window.area.contains(all[i].area); ++i)
        own.append(all[i]);
    return own;
}

// The window's interactive widgets that overlap one another, but for the entry an
// editable list holds; empty when none do.
QStringList Overlaps(const TShownWidgets &widgets, const SShownWidget &window)
{
    const QVector<SShownWidget> own = WidgetsOf(widgets, window);
    const auto entryOf = [](const SShownWidget &entry, const SShownWidget &list) {
        return entry.type == QLatin1String("QLineEdit") && list.type == QLatin1String("QComboBox")
            && list.area.contains(entry.area);
    };
    QStringList overlaps;
    for (int i = 0; i < own.size(); ++i) {
        for (int j = i + 1; j < own.size(); ++j) {
            const SShownWidget &one = own[i];
            const SShownWidget &other = own[j];
            if (IsInteractive(one) && IsInteractive(other) && one.area.intersects(other.area) && !entryOf(one, other)
                && !entryOf(other, one))
                overlaps << QStringLiteral("%1 \"%2\" over %3 \"%4\"")
                                .arg(one.type, one.name.isEmpty() ? one.text : one.name, other.type,
                                     other.name.isEmpty() ? other.text : other.name);
        }
    }
    return overlaps;
}

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// The run command's console with its ISO bus shared (--iso-bus) on a panel, in a
// session of the test's own.
class IsobusWindowsReadable : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir(Bus()).removeRecursively();
        qputenv("AGTERM_ISO_BUS", QFile::encodeName(Bus()));
        m_Console.reset(new TWalkedConsole(m_Build.absolutePath(), Session(), QString(), GetParam()));
        ASSERT_TRUE(m_Console->Start());
        AcknowledgeTheNotice(*m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(*m_Console, {QStringLiteral("Time not set")});
    }

    void TearDown() override
    {
        if (m_Console) {
            QString output;
            EXPECT_TRUE(m_Console->Stop(&output)) << output.toStdString();
        }
        qunsetenv("AGTERM_ISO_BUS");
    }

    // Short: the bus's socket paths below the session's system root must fit an address.
    static QString Session()
    {
        const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
        return QStringLiteral("rd-%1-%2")
            .arg(QString::fromLatin1(test->name()).left(6))
            .arg(GetParam().width());
    }
    QString Bus() const { return m_Build.absoluteFilePath(Session() + QStringLiteral("-bus")); }
    QString Sysroot() const { return m_Build.absoluteFilePath(Session() + QStringLiteral("/sysroot")); }

    // Waits for the window of the class and keeps what the console shows with it.
    void WaitForWindow(const QString &type, TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console->WaitFor([&](const TShownWidgets &now) { return now.Find(type); }, &widgets))
            << type.toStdString() << " does not open: " << Describe(widgets).toStdString();
    }

    void PressInMenu(const QString &menu, const QString &element)
    {
        Walking::PressInMenu(*m_Console, menu, element, m_Pictures);
    }

    // Checks the window as the operator sees it: no control of it under another, and
    // every text of it (labels, what its fields show, the faces of the buttons offered)
    // readable on its ground. The picture is kept in the file.
    QImage CheckWindow(const QString &type, const QString &picture)
    {
        TShownWidgets widgets = m_Console->Widgets();
        const SShownWidget *window = widgets.Find(type);
        EXPECT_NE(window, nullptr) << Describe(widgets).toStdString();
        if (!window)
            return QImage();
        EXPECT_TRUE(m_Console->Screen().contains(window->area)) << type.toStdString() << " is cut by the panel";
        const QImage screen = m_Console->Grab();
        screen.save(m_Pictures.filePath(picture));
        const QStringList overlaps = Overlaps(widgets, *window);
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(QStringLiteral("; ")).toStdString();
        int texts = 0;
        for (const SShownWidget &widget : WidgetsOf(widgets, *window)) {
            if (widget.type.endsWith(QLatin1String("Label")) && !widget.text.isEmpty()) {
                ++texts;
                EXPECT_TRUE(Readable(screen, widget.area, widget.text));
            } else if ((widget.type == QLatin1String("QLineEdit") || widget.type == QLatin1String("QComboBox"))
                       && !widget.name.isEmpty()) {
                // The text, within the frame and left of a list's arrow.
                const QRect text = widget.area.adjusted(4, 6, widget.type == QLatin1String("QComboBox") ? -36 : -4, -6);
                ++texts;
                EXPECT_TRUE(Readable(screen, text, widget.type + QLatin1Char(' ') + widget.name));
            } else if (widget.type.endsWith(QLatin1String("Button")) && widget.enabled) {
                ++texts;
                EXPECT_TRUE(Readable(screen, widget.area, widget.type + QLatin1Char(' ') + widget.text));
            }
        }
        EXPECT_GT(texts, 2) << Describe(widgets).toStdString();
        return screen;
    }

    // A dialog lies in the middle of the panel (within a few pixels), over no navigation
    // button and above the dashboard.
    void ExpectCentred(const TShownWidgets &widgets, const QString &type)
    {
        const SShownWidget *dialog = widgets.Find(type);
        ASSERT_NE(dialog, nullptr) << type.toStdString();
        const QPoint off = dialog->area.center() - m_Console->Screen().center();
        EXPECT_LE(std::abs(off.x()), 4) << type.toStdString() << " lies " << off.x() << " px off the middle";
        EXPECT_LE(std::abs(off.y()), 4) << type.toStdString() << " lies " << off.y() << " px off the middle";
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("TNavigationButton"))
                EXPECT_FALSE(dialog->area.intersects(widget.area)) << type.toStdString() << " lies over " << widget.name.toStdString();
        }
        if (const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard")))
            EXPECT_LT(dialog->area.bottom(), dashboard->area.top()) << type.toStdString() << " lies under the dashboard";
    }

    // Types each text into the editor's field of that name, in place of what it shows.
    void TypeInto(std::initializer_list<std::pair<const char *, const char *>> entries)
    {
        for (const auto &entry : entries) {
            const QString field = QLatin1String(entry.first);
            const TShownWidgets widgets = m_Console->Widgets();
            const SShownWidget *shown = widgets.Find(QStringLiteral("QComboBox"), field);
            if (!shown)
                shown = widgets.Find(QStringLiteral("QLineEdit"), field);
            ASSERT_NE(shown, nullptr) << "the editor has no field " << entry.first;
            // The touched field opens the on-screen keyboard over it.
            m_Console->Tap(Centre(*shown) - QPoint(20, 0));
            TShownWidgets typing;
            TypeOnTheKeyboard(*m_Console, QLatin1String(entry.second), typing);
            ASSERT_FALSE(HasFatalFailure()) << entry.first;
            ASSERT_TRUE(m_Console->WaitFor([](const TShownWidgets &now) {
                const SShownWidget *editor = nullptr;
                const SShownWidget *field = nullptr;
                const SShownWidget *keys = nullptr;
                return !OpenTextEditor(now, &editor, &field, &keys);
            })) << "the keyboard of " << entry.first << " stays open";
        }
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    std::unique_ptr<TWalkedConsole> m_Console;
};

} // namespace

// The operator turns the console's master switch on while no task is chosen: the status
// that tells why comes up, each of its rows readable, its two buttons apart.
TEST_P(IsobusWindowsReadable, MasterSwitchStatusRowsAreReadable)
{
    QFile service(Sysroot() + QStringLiteral("/tmp/service"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_GT(service.write("on\n"), 0);
    TShownWidgets widgets;
    ASSERT_TRUE(m_Console->WaitFor(
        [](const TShownWidgets &now) {
            return now.Find(QStringLiteral("TMasterStatus")) && now.FindNamed(QStringLiteral("Task Selected"));
        },
        &widgets))
        << "the master switch status does not open: " << Describe(widgets).toStdString();
    CheckWindow(QStringLiteral("TMasterStatus"), QStringLiteral("master-status.png"));
    // It leaves the navigation buttons to be pressed.
    widgets = m_Console->Widgets();
    const SShownWidget *status = widgets.Find(QStringLiteral("TMasterStatus"));
    ASSERT_NE(status, nullptr);
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("TNavigationButton"))
            EXPECT_FALSE(status->area.intersects(widget.area)) << widget.name.toStdString() << " lies under the status";
    }
    ASSERT_GT(service.write("off\n"), 0);
}

// An ISOBUS implement of another maker comes on the bus and the operator makes a profile
// for it: the wizard's implement types are five buttons apart from one another, each
// inside the window with its picture.
TEST_P(IsobusWindowsReadable, NewIsobusImplementTypesLieApart)
{
    IsobusPeer peer({QStringLiteral("sprayer"), QStringLiteral("can0"), QStringLiteral("247"), QStringLiteral("1800000")},
                    Sysroot());
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("activated transferred")); }, 120000))
        << peer.Lines().join(" | ").toStdString();
    // The question comes up in the middle of the panel, clear of the navigation bar and
    // the dashboard.
    TShownWidgets asked;
    ASSERT_TRUE(m_Console->WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TNewISOECUDialog")); }, &asked))
        << Describe(asked).toStdString();
    ExpectCentred(asked, QStringLiteral("TNewISOECUDialog"));
    AcknowledgeWindow(*m_Console, QStringLiteral("TNewISOECUDialog"), QStringLiteral("Yes"));
    ASSERT_FALSE(HasFatalFailure());
    const QString wizard = QStringLiteral("TNewISOImplementWizard");
    const QStringList types = {QStringLiteral("RigidImplementType"), QStringLiteral("PivotImplementType"),
                               QStringLiteral("FrontImplementType"), QStringLiteral("DoublePivotImplementType"),
                               QStringLiteral("SPSprayerVehicleType")};
    TShownWidgets widgets;
    ASSERT_TRUE(m_Console->WaitFor(
        [&](const TShownWidgets &now) {
            return now.Find(wizard) && std::all_of(types.begin(), types.end(), [&](const QString &type) {
                       return now.FindNamed(type) != nullptr;
                   });
        },
        &widgets))
        << "the wizard does not show its types: " << Describe(widgets).toStdString();
    const QImage screen = CheckWindow(wizard, QStringLiteral("implement-types.png"));
    const SShownWidget *window = widgets.Find(wizard);
    for (const QString &type : types) {
        const SShownWidget *button = widgets.FindNamed(type);
        EXPECT_TRUE(window->area.contains(button->area)) << type.toStdString() << " is cut by the window";
        EXPECT_GT(Colours(screen, button->area), 2) << type.toStdString() << " has an empty face";
    }
    // Three a row, in the order of the types.
    for (int i = 1; i < types.size(); ++i) {
        const QRect before = widgets.FindNamed(types[i - 1])->area;
        const QRect area = widgets.FindNamed(types[i])->area;
        if (i % 3)
            EXPECT_TRUE(area.top() == before.top() && area.left() > before.right()) << types[i].toStdString();
        else
            EXPECT_GT(area.top(), before.bottom()) << types[i].toStdString();
    }
}

// The operator makes a field and then a task of the task data: the fields of both
// editors show what is typed into them readably, and their rows lie apart.
TEST_P(IsobusWindowsReadable, TaskDataEditorsFieldsAreReadable)
{
    const QString editor = QStringLiteral("TC::Task_data::UI::Element_widget");
    TShownWidgets widgets;
    PressInMenu(QStringLiteral("Guidance/FieldMenu"), QStringLiteral("TaskData/NewFieldTaskData"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForWindow(editor, widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeInto({{"designator", "North"}, {"area", "12000"}, {"customer", "Client"}, {"farm", "Farm"}, {"crop_type", "Wheat"}});
    ASSERT_FALSE(HasFatalFailure());
    CheckWindow(editor, QStringLiteral("new-field.png"));
    ASSERT_FALSE(HasFatalFailure());
    widgets = m_Console->Widgets();
    const SShownWidget *ok = widgets.Find(QStringLiteral("QPushButton"), QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    m_Console->Tap(Centre(*ok));
    ASSERT_TRUE(m_Console->WaitFor([&](const TShownWidgets &now) { return !now.Find(editor); }, &widgets));

    PressInMenu(QStringLiteral("Guidance/TaskDataMenu"), QStringLiteral("TaskData/New"));
    ASSERT_FALSE(HasFatalFailure());
    WaitForWindow(editor, widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeInto({{"customer", "Client"}, {"farm", "Farm"}, {"partfield", "North"}, {"worker", "Sam"}});
    ASSERT_FALSE(HasFatalFailure());
    CheckWindow(editor, QStringLiteral("new-task.png"));
}

namespace {

// Where the point of the implement's mask lies on the panel: the terminal's display shows
// its area (the mask, its soft keys in two columns right of it) scaled to fit, centred.
QPoint OnMask(const QRect &display, int x, int y)
{
    const double scale = std::min(display.width() / 640.0, display.height() / 480.0);
    const QPointF offset((display.width() - 640.0 * scale) / 2, (display.height() - 480.0 * scale) / 2);
    return display.topLeft() + QPoint(int(offset.x() + x * scale), int(offset.y() + y * scale));
}

// The values the implement was sent for its input (its lines "value <id> <value>").
QStringList ValuesSent(const IsobusPeer &peer, quint16 id)
{
    QStringList values;
    const QString prefix = QStringLiteral("value %1 ").arg(id);
    for (const QString &line : peer.Lines()) {
        if (line.startsWith(prefix))
            values << line.mid(prefix.size());
    }
    return values;
}

} // namespace

// An implement puts its working set on the terminal: the operator opens the terminal,
// which lies whole above the dashboard with its title clear of the window's keys, and
// edits its three inputs by touch. The rate's field opens a keypad (not a box the size of
// the field) on the rate shown; what is typed goes to the implement once, on OK, kept
// within the field's limits, and Cancel sends nothing. The name's field opens a text line
// with OK; the mode's field opens the list of its items, and the one touched is sent.
TEST_P(IsobusWindowsReadable, TheTerminalsInputsAreEditedByTouch)
{
    IsobusPeer peer({QStringLiteral("vt"), QStringLiteral("can0"), QStringLiteral("WALKVT1"), QStringLiteral("1800000")},
                    Sysroot());
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !peer.Heard() || peer.Lines().contains(QStringLiteral("ready")); },
                                       120000))
        << peer.Lines().join(" | ").toStdString();
    TShownWidgets widgets = m_Console->Widgets();
    const SShownWidget *button = FindElement(widgets, QStringLiteral("ISOBUS Universal Terminal"));
    ASSERT_NE(button, nullptr) << Describe(widgets).toStdString();
    m_Console->Tap(Centre(*button));
    ASSERT_TRUE(m_Console->WaitFor(
        [](const TShownWidgets &now) { return now.Find(QStringLiteral("TVirtualTerminal")) && now.FindNamed(QStringLiteral("vt_widget")); },
        &widgets))
        << Describe(widgets).toStdString();
    const QRect display = widgets.FindNamed(QStringLiteral("vt_widget"))->area;
    // The mask is drawn: its white between the divider and the inputs.
    const QPoint rate = OnMask(display, 240, 190);
    const bool shown = TestSupport::WaitUntil([&] { return m_Console->Grab().pixel(rate) == qRgb(255, 255, 255); }, 60000);
    m_Console->Grab(m_Pictures.filePath(QStringLiteral("terminal.png")));
    ASSERT_TRUE(shown) << "the implement's mask is not shown at " << rate.x() << ',' << rate.y() << " of the display at "
                       << display.x() << ',' << display.y() << ' ' << display.width() << 'x' << display.height();

    // The terminal lies above the dashboard and inside the panel, its title over no key.
    widgets = m_Console->Widgets();
    const SShownWidget *terminal = widgets.Find(QStringLiteral("TVirtualTerminal"));
    const SShownWidget *dashboard = widgets.Find(QStringLiteral("TDashboard"));
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(m_Console->Screen().contains(terminal->area));
    if (dashboard && dashboard->area.isValid())
        EXPECT_LT(terminal->area.bottom(), dashboard->area.top())
            << "the terminal reaches " << terminal->area.bottom() - dashboard->area.top() + 1 << " px under the dashboard";
    const QStringList faults = Layout::Faults(widgets, m_Console->Screen());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();

    const auto opened = [&](const char *name, TShownWidgets &now) {
        EXPECT_TRUE(m_Console->WaitFor([&](const TShownWidgets &shown) { return shown.FindNamed(QLatin1String(name)); }, &now))
            << name << " does not open: " << Describe(now).toStdString();
        return now.FindNamed(QLatin1String(name));
    };
    const auto checkEditor = [&](const SShownWidget &editor, const TShownWidgets &now) {
        EXPECT_TRUE(m_Console->Screen().contains(editor.area)) << editor.name.toStdString() << " is cut by the panel";
        if (const SShownWidget *strip = now.Find(QStringLiteral("TDashboard")))
            EXPECT_LT(editor.area.bottom(), strip->area.top()) << editor.name.toStdString() << " lies under the dashboard";
    };

    // The rate: 25.0 shown (a tenth a step); 42.5 typed goes as 425, 150 past the limit as
    // the limit (100.0 = 1000), and a keypad left by Cancel sends nothing.
    struct SRateCase
    {
        const char *typed;
        const char *closing;
        QStringList sent;
    };
    const SRateCase rates[] = {
        {"42.5", "OK", {QStringLiteral("425")}},
        {"150", "OK", {QStringLiteral("425"), QStringLiteral("1000")}},
        {"7", "Cancel", {QStringLiteral("425"), QStringLiteral("1000")}},
    };
    for (const SRateCase &c : rates) {
        SCOPED_TRACE(c.typed);
        m_Console->Tap(OnMask(display, VtPoolSample::NumberX + 60, 215));
        const SShownWidget *pad = opened("VTNumberPad", widgets);
        ASSERT_NE(pad, nullptr);
        EXPECT_GE(pad->area.width(), 200) << "the keypad is the field's size";
        EXPECT_GE(pad->area.height(), 200) << "the keypad is the field's size";
        checkEditor(*pad, widgets);
        if (&c == rates) {
            const SShownWidget *typed = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.name == QLatin1String("NumberPadText") && pad->area.contains(widget.area))
                    typed = &widget;
            }
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->text, QStringLiteral("25.0"));
            m_Console->Grab(m_Pictures.filePath(QStringLiteral("terminal-keypad.png")));
        }
        TypeOnKeypad(*m_Console, pad->area, QLatin1String(c.typed), widgets, QLatin1String(c.closing));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_Console->WaitFor([](const TShownWidgets &now) { return !now.FindNamed(QStringLiteral("VTNumberPad")); }, &widgets));
        if (QLatin1String(c.closing) == QLatin1String("OK"))
            EXPECT_TRUE(TestSupport::WaitUntil([&] { peer.Heard(); return ValuesSent(peer, VtPoolSample::RateInput).size() >= c.sent.size(); }, 30000));
    }

    // The name: its text line takes only the letters the field allows (an "x" typed is
    // dropped); OK sends what it holds.
    m_Console->Tap(OnMask(display, 100, 265));
    const SShownWidget *line = opened("VTTextEditor", widgets);
    ASSERT_NE(line, nullptr);
    checkEditor(*line, widgets);
    const SShownWidget *edit = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("QLineEdit") && line->area.contains(widget.area))
            edit = &widget;
    }
    ASSERT_NE(edit, nullptr);
    m_Console->Tap(Centre(*edit));
    m_Console->Key(QStringLiteral("ctrl+a"));
    m_Console->Type(QStringLiteral("NORTH x2"));
    m_Console->Grab(m_Pictures.filePath(QStringLiteral("terminal-text.png")));
    const SShownWidget *ok = widgets.FindNamed(QStringLiteral("TextEditOK"));
    ASSERT_NE(ok, nullptr);
    m_Console->Tap(Centre(*ok));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { peer.Heard(); return peer.Lines().contains(QStringLiteral("string 4021 NORTH 2")); }, 30000))
        << peer.Lines().join(" | ").toStdString();
    EXPECT_TRUE(m_Console->WaitFor([](const TShownWidgets &now) { return !now.FindNamed(QStringLiteral("VTTextEditor")); }, &widgets));

    // The mode: its list shows both items; the one touched goes.
    m_Console->Tap(OnMask(display, 360, 215));
    const SShownWidget *list = opened("VTListEditor", widgets);
    ASSERT_NE(list, nullptr);
    checkEditor(*list, widgets);
    const SShownWidget *manual = nullptr;
    QStringList rows;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("ShownRow") && list->area.contains(widget.area)) {
            rows << widget.name;
            if (widget.name == QLatin1String("Manual"))
                manual = &widget;
        }
    }
    EXPECT_TRUE(rows.contains(QStringLiteral("Auto"))) << rows.join(", ").toStdString();
    ASSERT_NE(manual, nullptr) << rows.join(", ").toStdString();
    m_Console->Grab(m_Pictures.filePath(QStringLiteral("terminal-list.png")));
    m_Console->Tap(Centre(*manual));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { peer.Heard(); return !ValuesSent(peer, VtPoolSample::ModeList).isEmpty(); }, 30000));
    EXPECT_EQ(ValuesSent(peer, VtPoolSample::ModeList), QStringList {QStringLiteral("1")});
    // By now a value of the cancelled keypad would have come before the others.
    EXPECT_EQ(ValuesSent(peer, VtPoolSample::RateInput), rates[2].sent);
}

INSTANTIATE_TEST_SUITE_P(Panels, IsobusWindowsReadable, ::testing::ValuesIn(Panels), PanelName);

} // namespace isobus_windows_readable_test
