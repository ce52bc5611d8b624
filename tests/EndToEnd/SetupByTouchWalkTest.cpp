#include "TestSupport.h"
#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Walking;

namespace {

// What the operator touches on the page: a row the page draws, a value button, or a cell
// of the page's table ("row,column").
enum class ETouched
{
    Row,
    Button,
    Cell,
};

// One setting changed by touch: the page (opened from the setup contents), what is touched
// there, the option chosen in the list that opens or the keys typed on the keypad, what
// the page shows then, and the line the settings file of the internal drive holds (its
// beginning) once the console has stored it.
struct SSetupChange
{
    const char *group;
    SStep page;
    ETouched touched;
    const char *target;
    const char *choice;
    const char *shown;
    const char *file;
    const char *line;
    // The run command's console, or the seeded console of that name (its --seed), which
    // warns of an NH3 tank first where it has one.
    const char *seed = nullptr;
    bool nh3 = false;
    // The change leaves a rate channel set up with other calibration factors than its
    // product's: after the restart the console says so once the notice is acknowledged.
    bool productChange = false;
};

// One change per group of setup pages of the run command's console, and of the seeder
// and spreader pages on their seeded consoles.
const std::vector<SSetupChange> Changes = {
    // The light bar's LEDs 15 cm apart: eighteen of them span 2.7 m.
    {"User",
     {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", "Exit Setup"},
     ETouched::Row, "LED Spacing:", "0.15", "0.15 m", "Parameters.ini", "12736=2.7"},
    // The virtual terminal's soft keys on the left (code 7).
    {"System",
     {"UT", "Setup>System>ISOBUS", EOutcome::Window, "TVirtualTerminalSetup", "Terminal Setup", "Exit Setup"},
     ETouched::Row, "Soft Key Location", "Left", "Left", "Parameters.ini", "15623=7"},
    // The tractor's wheelbase.
    {"Vehicle",
     {"Geometry", "Setup>Vehicle", EOutcome::Window, "TVehicleSetup", "Vehicle Geometry", "Exit Setup"},
     ETouched::Button, "WheelBase", "3.1", "3.10", "Vehicles/Tractor/Tractor.ini", "12918=3.1"},
    // The left boom overlapping the last pass by half a metre.
    {"Implement",
     {"Geometry", "Setup>Implement", EOutcome::Window, "TImplement", "Implement Geometry", "Exit Setup"},
     ETouched::Button, "ImplementOverlap", "0.5", "0.50", "Implements/Sprayer24/Sprayer24.ini", "18=0.5"},
    // The seeder's first fan with its speed sensed.
    {"Seeder",
     {"Fans", "Setup>Implement>Seeder", EOutcome::Window, "TSeederSettingsFan", "Fan Setup", "Exit Setup"},
     ETouched::Row, "Fan Speed", "Enabled", "Enabled", "Implements/Seeder/Seeder.ini", "9448=true", "seeder",
     true},
    // The spreader's bin warning of a low level by the sensor on its first input.
    {"Spreader",
     {"Bin", "Setup>Implement>Spreader", EOutcome::Window, "TSpreaderSettingsBin", "Bin Setup", "Exit Setup"},
     ETouched::Row, "Bin Low Sensor", "Input 1", "Input 1", "Implements/Spreader/Spreader.ini", "8234=1", "spreader"},
    // The bin's product denser: its calibration factors follow, the bin's channel keeps the
    // old ones.
    {"Product",
     {"Granular", "Setup>Product", EOutcome::Window, "TProductSetup", "Granular Product Setup", "Exit Setup"},
     ETouched::Row, "Product Density", "1.5", "1.50", "Parameters.ini", "1\\Attribute4=1.5", "products", false, true},
};

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

struct SWalkedChange
{
    QSize panel;
    SSetupChange change;
};

std::vector<SWalkedChange> WalkedChanges()
{
    std::vector<SWalkedChange> walked;
    for (const QSize &panel : Panels) {
        for (const SSetupChange &change : Changes)
            walked.push_back({panel, change});
    }
    return walked;
}

bool IsTyped(const QString &choice)
{
    bool number = false;
    choice.toDouble(&number);
    return number;
}

// The row, button or cell the change touches, inside the page.
const SShownWidget *Target(const TShownWidgets &widgets, const SSetupChange &change)
{
    const SShownWidget *page = widgets.Find(QString::fromLatin1(change.page.shows));
    const QString target = QString::fromLatin1(change.target);
    for (const SShownWidget &widget : widgets.All()) {
        if (!page || !page->area.intersects(widget.area) || widget.name != target)
            continue;
        if ((change.touched == ETouched::Button) != (widget.type != QLatin1String("ShownRow")))
            continue;
        return &widget;
    }
    return nullptr;
}

// Whether the target shows the value: a row or cell as its value, a button in its text.
bool ShowsValue(const TShownWidgets &widgets, const SSetupChange &change, const QString &value)
{
    const SShownWidget *target = Target(widgets, change);
    if (!target)
        return false;
    if (change.touched == ETouched::Button)
        return target->text.startsWith(value + QLatin1Char(' ')) || target->text == value;
    return target->text == value || target->text.startsWith(value + QLatin1Char(' '));
}

// The settings file's lines.
QStringList FileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool HoldsLine(const QString &path, const QString &line)
{
    for (const QString &held : FileLines(path)) {
        if (held.startsWith(line))
            return true;
    }
    return false;
}

// A test's name by its panel.
std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

class SetupByTouchWalk : public TouchWalk<SetupByTouchWalk, SWalkedChange>
{
public:
    static QString Session()
    {
        const SWalkedChange &walked = GetParam();
        // The suites that walk one change run side by side, each on a session of its own.
        const QString suite = QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
        return QStringLiteral("%1-%2-%3x%4")
            .arg(suite.endsWith(QLatin1String("ImplementProfilesByTouch")) ? QStringLiteral("profiles")
                                                                            : QStringLiteral("touch"))
            .arg(QLatin1String(walked.change.group))
            .arg(walked.panel.width())
            .arg(walked.panel.height());
    }

protected:
    // The console's notice acknowledged (and its NH3 warning, and after the change the
    // product change it tells of), its start alarms put away.
    void Begin(bool changed = false)
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        if (GetParam().change.nh3) {
            AcknowledgeWindow(m_Console, QStringLiteral("TNH3AcknowledgeDialog"), QStringLiteral("OK"));
            ASSERT_FALSE(HasFatalFailure());
        }
        if (changed && GetParam().change.productChange) {
            TShownWidgets widgets;
            const bool told = m_Console.WaitFor(
                [](const TShownWidgets &now) {
                    const SShownWidget *window = now.Find(QStringLiteral("TMessageDialog"));
                    return window && now.ShowsTextWithin(window->area, QStringLiteral("Product Changed"))
                        && now.ShowsTextWithin(window->area, QStringLiteral("Urea"));
                },
                &widgets);
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("product-changed.png")));
            ASSERT_TRUE(told) << "no product change is told: " << Describe(widgets).toStdString();
            AcknowledgeWindow(m_Console, QStringLiteral("TMessageDialog"), QStringLiteral("OK"));
            ASSERT_FALSE(HasFatalFailure());
        }
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // The page opened from the setup contents, or shown at once where the setup window
    // comes back on the page it showed last; widgets holds it.
    void OpenPage(TShownWidgets &widgets)
    {
        const SSetupChange &change = GetParam().change;
        const QString page = QString::fromLatin1(change.page.shows);
        const QString first = QString::fromLatin1(change.page.menu).section(QLatin1Char('>'), 1, 1);
        // The navigation bar's Setup: an alarm in the bar may offer a Setup of its own. On a
        // loaded machine the main screen may not be up yet.
        m_Console.WaitFor(
            [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("NavSetup")) != nullptr; }, &widgets);
        const SShownWidget *setup = widgets.FindNamed(QStringLiteral("NavSetup"));
        ASSERT_NE(setup, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*setup));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return now.Find(page) || FindElement(now, first); }, &widgets))
            << "Setup shows neither the contents nor the page: " << Describe(widgets).toStdString();
        if (!widgets.Find(page)) {
            SStep fromContents = change.page;
            const std::string path = QString::fromLatin1(change.page.menu).section(QLatin1Char('>'), 1).toStdString();
            fromContents.menu = path.c_str();
            OpenStepWindow(m_Console, fromContents, widgets);
        }
        if (HasFatalFailure())
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("not-opened.png")));
        ASSERT_FALSE(HasFatalFailure());
        const bool shown =
            m_Console.WaitFor([&](const TShownWidgets &now) { return Target(now, change) != nullptr; }, &widgets);
        if (!shown)
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("no-target.png")));
        ASSERT_TRUE(shown) << "the page shows no " << change.target << " among " << Describe(widgets).toStdString();
    }

    // The page left by Menu for the contents, and the setup window by its Exit: the map and
    // its column come back.
    void LeaveThePage()
    {
        TShownWidgets widgets;
        const QString menu = QStringLiteral("Return to Table of Contents");
        ASSERT_TRUE(m_Console.WaitUntilStill(menu, widgets, true));
        m_Console.Tap(Centre(*widgets.FindNamed(menu)));
        const QString exit = QStringLiteral("Exit Setup Manager");
        const bool contents = m_Console.WaitUntilStill(exit, widgets, true);
        if (!contents)
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("not-left.png")));
        ASSERT_TRUE(contents) << "Menu does not lead back to the contents: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*widgets.FindNamed(exit)));
        EXPECT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets))
            << "Exit leaves no main screen: " << Describe(widgets).toStdString();
    }

    // The target touched, the choice made in its editor, OK.
    void ChangeByTouch(TShownWidgets &widgets)
    {
        const SSetupChange &change = GetParam().change;
        const SShownWidget *target = Target(widgets, change);
        ASSERT_NE(target, nullptr);
        m_Console.Tap(Centre(*target));
        const QString choice = QString::fromLatin1(change.choice);
        if (!IsTyped(choice)) {
            ASSERT_TRUE(m_Console.WaitFor(
                [&](const TShownWidgets &now) {
                    const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"));
                    return list && Target(now, change) && now.FindNamed(choice);
                },
                &widgets))
                << "the touch on " << change.target << " opens no option list: " << Describe(widgets).toStdString();
            m_Pictures.mkpath(QStringLiteral("."));
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("options.png")));
            const SShownWidget *list = widgets.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"));
            const SShownWidget *option = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.type == QLatin1String("ShownRow") && widget.name == choice && list->area.contains(widget.area))
                    option = &widget;
            }
            ASSERT_NE(option, nullptr) << "the list offers no " << change.choice;
            m_Console.Tap(Centre(*option));
            return;
        }
        // The keypad opens on the value it edits; the keys typed replace it, OK takes them.
        const auto keypad = [](const TShownWidgets &now) {
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == QLatin1String("TEditWidget") && widget.name.endsWith(QLatin1String("NumberPad")))
                    return &widget;
            }
            return static_cast<const SShownWidget *>(nullptr);
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return keypad(now) != nullptr; }, &widgets))
            << "the touch on " << change.target << " opens no keypad: " << Describe(widgets).toStdString();
        const SShownWidget *pad = keypad(widgets);
        const SShownWidget *typed = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.name == QLatin1String("NumberPadText") && pad->area.contains(widget.area))
                typed = &widget;
        }
        ASSERT_NE(typed, nullptr);
        EXPECT_FALSE(typed->text.isEmpty()) << "the keypad opens empty";
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("keypad.png")));
        TypeOnKeypad(m_Console, pad->area, choice, widgets);
    }

    // The page opened (again) shows the changed value; then it is left.
    void ReopenShowsTheChange(const char *when)
    {
        const SSetupChange &change = GetParam().change;
        TShownWidgets widgets;
        OpenPage(widgets);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return ShowsValue(now, change, QString::fromLatin1(change.shown)); },
            &widgets))
            << when << ", the page does not show " << change.shown;
        LeaveThePage();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString::fromLatin1(GetParam().change.seed),
                              GetParam().panel};
};

// The page opened from the setup contents shows the value in force; a touch on its row
// opens the row's editor, the choice made there is shown once OK took it, the page left
// by Exit and opened again shows it still, and so does the console started again on the
// same internal drive, whose settings file holds it.
TEST_P(SetupByTouchWalk, AValueChangedByTouchHoldsAfterLeavingAndARestart)
{
    const SSetupChange &change = GetParam().change;
    const QString shown = QString::fromLatin1(change.shown);
    ASSERT_TRUE(m_Console.Start());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenPage(widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(ShowsValue(widgets, change, shown)) << "the value is already " << change.shown;
    ChangeByTouch(widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ShowsValue(now, change, shown); },
                                  &widgets))
        << "the page does not show " << change.shown << ": " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("changed.png")));
    LeaveThePage();
    ASSERT_FALSE(HasFatalFailure());

    ReopenShowsTheChange("opened again");
    ASSERT_FALSE(HasFatalFailure());

    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    // No change drops the receiver: the vehicle's geometry handed to the steering link
    // once read there as a lost link.
    EXPECT_FALSE(m_Console.UserLog().contains(QStringLiteral("GPS receiver: Disconnected")))
        << m_Console.UserLog().toStdString();
    const QString file = m_Console.DrivePath(QString::fromLatin1(change.file));
    EXPECT_TRUE(HoldsLine(file, QString::fromLatin1(change.line)))
        << change.file << " holds no " << change.line << ":\n"
        << FileLines(file).join(QLatin1Char('\n')).toStdString();
    // A setting of the implement is its own: the console's file, which every implement
    // would read, keeps none of it.
    const QString console = m_Console.DrivePath(QStringLiteral("Parameters.ini"));
    const QString key = QString::fromLatin1(change.line).section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
    if (QString::fromLatin1(change.file).startsWith(QLatin1String("Implements/")))
        EXPECT_FALSE(HoldsLine(console, key)) << "Parameters.ini holds " << key.toStdString();

    ASSERT_TRUE(m_Console.Restart());
    Begin(true);
    ASSERT_FALSE(HasFatalFailure());
    ReopenShowsTheChange("after the restart");
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, SetupByTouchWalk, ::testing::ValuesIn(WalkedChanges()),
                         [](const ::testing::TestParamInfo<SWalkedChange> &info) {
                             return std::string(info.param.change.group) + "_"
                                 + std::to_string(info.param.panel.width()) + "x"
                                 + std::to_string(info.param.panel.height());
                         });

// Two profiles of one spreader, the second a copy of the first made before the change: the
// change by touch is the first one's own. The second, chosen in Setup > Implement > Select
// (the console restarts for another implement, though a USB drive was pulled out between
// the choice and OK), shows its own value; the first, chosen again, shows the change, as
// the console started again did; each profile file holds its own value and the console's
// file none.
class ImplementProfilesByTouch : public SetupByTouchWalk
{
protected:
    // The implement of that name chosen in the implement chooser and confirmed, the
    // restart it asks for let happen, and the console started again at its map. With a
    // drive pulled out, a USB drive is plugged in before the choice and pulled out between
    // the choice and OK: the console reads its list again then, and the choice stays.
    void ChooseImplement(const QString &name, bool driveIsPulledOut = false)
    {
        TShownWidgets widgets;
        const QString usb = m_Console.DrivePath(QStringLiteral("../sysroot/media/usb"));
        if (driveIsPulledOut)
            ASSERT_TRUE(QDir().mkpath(usb));
        OpenStepWindow(m_Console, {"Select", "Setup>Implement", EOutcome::Window, "TSelectProfile", "Select Implement",
                                   nullptr},
                       widgets);
        ASSERT_FALSE(HasFatalFailure());
        const auto inChooser = [&](const TShownWidgets &now, const QString &type, const QString &key) {
            const SShownWidget *chooser = now.Find(QStringLiteral("TSelectProfile"));
            for (const SShownWidget &widget : now.All()) {
                if (chooser && chooser->area.contains(widget.area) && widget.type == type
                    && (widget.name == key || widget.text == key))
                    return &widget;
            }
            return static_cast<const SShownWidget *>(nullptr);
        };
        // The USB button follows the drive: offered once the console has seen it come, greyed
        // once it has seen it go.
        const auto usbOffered = [&](const TShownWidgets &now, bool offered) {
            const SShownWidget *button = inChooser(now, QStringLiteral("TPushButton"), QStringLiteral("USBSelect"));
            return button && button->enabled == offered;
        };
        TStillness stillness;
        const bool listed = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                return stillness.Holds(inChooser(now, QStringLiteral("QListWidgetItem"), name))
                    && (!driveIsPulledOut || usbOffered(now, true));
            },
            &widgets);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("chooser-%1.png").arg(name)));
        ASSERT_TRUE(listed) << "the chooser lists no " << name.toStdString()
                            << (driveIsPulledOut ? " or offers no USB view" : "") << ": "
                            << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*inChooser(widgets, QStringLiteral("QListWidgetItem"), name)));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *ok = inChooser(now, QStringLiteral("TPushButton"), QStringLiteral("OK"));
                return ok && ok->enabled;
            },
            &widgets))
            << "the chooser offers no OK for " << name.toStdString() << ": " << Describe(widgets).toStdString();
        if (driveIsPulledOut) {
            ASSERT_TRUE(QDir(usb).removeRecursively());
            ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return usbOffered(now, false); }, &widgets))
                << "the USB view is still offered once the drive is out: " << Describe(widgets).toStdString();
        }
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("chosen-%1.png").arg(name)));
        m_Console.Tap(Centre(*inChooser(widgets, QStringLiteral("TPushButton"), QStringLiteral("OK"))));
        AcknowledgeWindow(m_Console, QStringLiteral("TRestartWarningMessage"), QStringLiteral("OK"));
        ASSERT_FALSE(HasFatalFailure());
        Begin();
        ASSERT_FALSE(HasFatalFailure());
        // Setup comes back on a page of the implement set up last (its ECU page for a new
        // one): the operator leaves it for the contents and the map.
        m_Console.WaitFor(
            [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("NavSetup")) != nullptr; }, &widgets);
        const SShownWidget *setup = widgets.FindNamed(QStringLiteral("NavSetup"));
        ASSERT_NE(setup, nullptr) << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*setup));
        const QString exit = QStringLiteral("Exit Setup Manager");
        const QString menu = QStringLiteral("Return to Table of Contents");
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) { return now.FindNamed(exit) || now.FindNamed(menu); }, &widgets))
            << "Setup shows nothing: " << Describe(widgets).toStdString();
        if (widgets.FindNamed(menu)) {
            LeaveThePage();
            return;
        }
        ASSERT_TRUE(m_Console.WaitUntilStill(exit, widgets, true));
        m_Console.Tap(Centre(*widgets.FindNamed(exit)));
        EXPECT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets)) << Describe(widgets).toStdString();
    }

    // The page shows the value: the change, or the one the copy was made with.
    void Shows(const QString &value, const char *when)
    {
        const SSetupChange &change = GetParam().change;
        TShownWidgets widgets;
        OpenPage(widgets);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ShowsValue(now, change, value); },
                                      &widgets))
            << when << ", the page does not show " << value.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(when))));
        LeaveThePage();
    }
};

TEST_P(ImplementProfilesByTouch, EachProfileKeepsItsOwnValueAcrossASwitchAndARestart)
{
    const SSetupChange &change = GetParam().change;
    const QString first = QString::fromLatin1(change.file).section(QLatin1Char('/'), 1, 1);
    const QString second = QStringLiteral("Second");
    const QString secondFile = QStringLiteral("Implements/%1/%1.ini").arg(second);
    ASSERT_TRUE(m_Console.Start());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QDir().mkpath(m_Console.DrivePath(QStringLiteral("Implements/") + second)));
    ASSERT_TRUE(QFile::copy(m_Console.DrivePath(QString::fromLatin1(change.file)), m_Console.DrivePath(secondFile)));
    TShownWidgets widgets;
    OpenPage(widgets);
    ASSERT_FALSE(HasFatalFailure());
    QString before;
    if (const SShownWidget *target = Target(widgets, change))
        before = target->text;
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NE(before, QString::fromLatin1(change.shown)) << "the value is already " << change.shown;
    ChangeByTouch(widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) { return ShowsValue(now, change, QString::fromLatin1(change.shown)); }, &widgets))
        << "the page does not show " << change.shown;
    LeaveThePage();
    ASSERT_FALSE(HasFatalFailure());

    // Started again, the console lists the second profile among its implements.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    ASSERT_TRUE(m_Console.Restart());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    Shows(QString::fromLatin1(change.shown), "started again");
    ASSERT_FALSE(HasFatalFailure());
    ChooseImplement(second, true);
    ASSERT_FALSE(HasFatalFailure());
    Shows(before, "the second implement chosen");
    ASSERT_FALSE(HasFatalFailure());
    ChooseImplement(first);
    ASSERT_FALSE(HasFatalFailure());
    Shows(QString::fromLatin1(change.shown), "the first implement chosen again");
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QString key = QString::fromLatin1(change.line).section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
    EXPECT_TRUE(HoldsLine(m_Console.DrivePath(QString::fromLatin1(change.file)), QString::fromLatin1(change.line)));
    EXPECT_FALSE(HoldsLine(m_Console.DrivePath(secondFile), key)) << secondFile.toStdString() << " holds " << key.toStdString();
    EXPECT_FALSE(HoldsLine(m_Console.DrivePath(QStringLiteral("Parameters.ini")), key));
}

std::vector<SWalkedChange> SpreaderChanges()
{
    std::vector<SWalkedChange> walked;
    for (const SWalkedChange &change : WalkedChanges()) {
        if (QLatin1String(change.change.group) == QLatin1String("Spreader"))
            walked.push_back(change);
    }
    return walked;
}

INSTANTIATE_TEST_SUITE_P(Spreader, ImplementProfilesByTouch, ::testing::ValuesIn(SpreaderChanges()),
                         [](const ::testing::TestParamInfo<SWalkedChange> &info) {
                             return std::to_string(info.param.panel.width()) + "x"
                                 + std::to_string(info.param.panel.height());
                         });

// The access levels on a panel: the development console's dealer password opens the
// dealer level, a wrong one is refused.
class AccessLevelByTouch : public TouchWalk<AccessLevelByTouch, QSize>
{
public:
    static QString Session()
    {
        return QStringLiteral("access-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

protected:
    // The page's row of that label; null while it is not shown.
    static const SShownWidget *Row(const TShownWidgets &widgets, const QString &label)
    {
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("ShownRow") && widget.name == label)
                return &widget;
        }
        return nullptr;
    }

    // The level chosen on the Access Level row's list.
    void ChooseLevel(const QString &level)
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return Row(now, QStringLiteral("Access Level")); },
                                      &widgets));
        m_Console.Tap(Centre(*Row(widgets, QStringLiteral("Access Level"))));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"));
                const SShownWidget *option = Row(now, level);
                return list && option && list->area.contains(option->area);
            },
            &widgets))
            << "no " << level.toStdString() << " on the list: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("levels.png")));
        m_Console.Tap(Centre(*Row(widgets, level)));
    }

    // The password typed on the on-screen keyboard of the Password row's editor, key by
    // key as a finger does, and taken with its OK. The editor lies over the Password row,
    // the keys beside it; what is typed replaces the password typed last.
    void EnterPassword(const QString &password)
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return Row(now, QStringLiteral("Password")); },
                                      &widgets))
            << "no Password row: " << Describe(widgets).toStdString();
        const SShownWidget row = *Row(widgets, QStringLiteral("Password"));
        m_Console.Tap(Centre(row));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                return now.FindNamed(QStringLiteral("TextEditOK")) && now.FindNamed(QStringLiteral("OnScreenKeyboard"));
            },
            &widgets))
            << "the Password row opens no editor with an on-screen keyboard: " << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("keyboard.png")));
        const SShownWidget *ok = widgets.FindNamed(QStringLiteral("TextEditOK"));
        EXPECT_TRUE(ok->area.top() < row.area.bottom() && ok->area.bottom() > row.area.top())
            << "the editor is not on the Password row";
        const SShownWidget *keys = widgets.FindNamed(QStringLiteral("OnScreenKeyboard"));
        EXPECT_TRUE(m_Console.Screen().contains(keys->area));
        for (const QChar character : password) {
            const SShownWidget *key = widgets.FindNamed(QStringLiteral("Key ") + character);
            ASSERT_TRUE(key && keys->area.contains(key->area)) << "no key " << QString(character).toStdString();
            m_Console.Tap(Centre(*key));
        }
        m_Console.Tap(Centre(*ok));
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(AccessLevelByTouch, TheDealerPasswordOpensTheDealerLevelAndAWrongOneIsRefused)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"Access Level", "Setup>User", EOutcome::Window, "TUserAccessLevel", "User Access Level",
                    "Exit Setup"},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    // The dealer level is not offered before its password opened it.
    ChooseLevel(QStringLiteral("Expert"));
    ASSERT_FALSE(HasFatalFailure());
    const bool expert = m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *level = Row(now, QStringLiteral("Access Level"));
            return level && level->text == QLatin1String("Expert");
        },
        &widgets);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("expert.png")));
    ASSERT_TRUE(expert) << Describe(widgets).toStdString();
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *level = Row(now, QStringLiteral("Access Level"));
            return level && level->text == QLatin1String("Expert");
        },
        &widgets));

    EnterPassword(QStringLiteral("wrong"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return now.ShowsTextWithin(m_Console.Screen(), QStringLiteral("The password you have entered is incorrect."));
        },
        &widgets))
        << "a wrong password is not refused: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("refused.png")));
    // The refusal's OK puts it away.
    const SShownWidget *dialog = widgets.Find(QStringLiteral("TMessageDialog"));
    ASSERT_NE(dialog, nullptr);
    const SShownWidget *ok = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.text == QLatin1String("OK") && dialog->area.contains(widget.area))
            ok = &widget;
    }
    ASSERT_NE(ok, nullptr);
    m_Console.Tap(Centre(*ok));
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            return !now.ShowsTextWithin(QRect(0, 0, 4096, 4096), QStringLiteral("The password you have entered is incorrect."));
        },
        &widgets));
    const SShownWidget *level = Row(widgets, QStringLiteral("Access Level"));
    EXPECT_TRUE(level && level->text == QLatin1String("Expert")) << "the wrong password changed the level";

    EnterPassword(QStringLiteral("dealer"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *chosen = Row(now, QStringLiteral("Access Level"));
            return chosen && chosen->text == QLatin1String("Dealer");
        },
        &widgets))
        << "the dealer password does not open the dealer level: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("dealer.png")));
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, AccessLevelByTouch, ::testing::ValuesIn(Panels), PanelName);

// The implement setup wizard of a console whose implement is not set up yet (the run
// command's, and the seeded one), run by touch from its first step to its end: each
// step's choice made on the row's list, Next, and on the last step OK; then the settings
// hold the implement the choices describe.

// One step of the wizard: the choice made on its row's list (the row shows the value in
// force before), then Next; the last step has no row and ends with OK.
struct SWizardStep
{
    const char *title;
    const char *row;
    const char *shown;
    const char *choice;
};

// No implement control by the console, a spreader: the wizard asks for nothing more.
const std::vector<SWizardStep> SpreaderWithoutControl = {
    {"Implement Control", "Implement Control", "None", "None"},
    {"Implement Function", "Implement Function", "Sprayer", "Spreader"},
    {"Save Configuration", nullptr, nullptr, nullptr},
};

// A console whose sprayer is not set up: the run command's, or a seeded one (its --seed),
// and the implement's profile; the wizard's set-up is kept there and in the console's
// parameters.
struct SUnsetConsole
{
    const char *seed;
    const char *profile;
    QSize panel;
};

std::vector<SUnsetConsole> UnsetConsoles()
{
    std::vector<SUnsetConsole> consoles;
    for (const QSize &panel : Panels) {
        consoles.push_back({"", "Implements/Sprayer24/Sprayer24.ini", panel});
        consoles.push_back({"unset", "Implements/Unset/Unset.ini", panel});
    }
    return consoles;
}

// What the settings of the drive hold once the wizard ended: the spreader, set up, with no
// ECU, switched by the console (section control only, as "None" is written), in the
// implement's own profile.
const char *const SpreaderWithoutControlHeld[] = {"6564=1", "6565=2", "6578=2", "6580=1"};

class ImplementWizardByTouch : public TouchWalk<ImplementWizardByTouch, SUnsetConsole>
{
public:
    static QString Session()
    {
        return QStringLiteral("wizard-%1%2x%3")
            .arg(QLatin1String(GetParam().seed))
            .arg(GetParam().panel.width())
            .arg(GetParam().panel.height());
    }

protected:
    // The wizard's widget of that type and text (its last, the one drawn on top).
    static const SShownWidget *InWizard(const TShownWidgets &widgets, const QString &type, const QString &text)
    {
        const SShownWidget *wizard = widgets.Find(QStringLiteral("TECUSetupWizard"));
        const SShownWidget *found = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (wizard && wizard->area.contains(widget.area) && widget.type == type && widget.text == text)
                found = &widget;
        }
        return found;
    }

    // The wizard's button of that caption; its face shows it.
    const SShownWidget *Button(const TShownWidgets &widgets, const QString &caption)
    {
        const SShownWidget *button = InWizard(widgets, QStringLiteral("TPushButton"), caption);
        return button ? button : InWizard(widgets, QStringLiteral("QPushButton"), caption);
    }

    // The step shows its title, and its row the value in force.
    void WaitForStep(const SWizardStep &step, TShownWidgets &widgets)
    {
        const QString title = QString::fromLatin1(step.title);
        const bool shown = m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                return InWizard(now, QStringLiteral("QLabel"), title)
                    && (!step.row || InWizard(now, QStringLiteral("QPushButton"), QString::fromLatin1(step.shown)));
            },
            &widgets);
        m_Console.Grab(m_Pictures.filePath(PictureName(title)));
        ASSERT_TRUE(shown) << "the wizard shows no step " << step.title << " with " << (step.shown ? step.shown : "")
                           << ": " << Describe(widgets).toStdString();
    }

    // The step's row touched, its choice made on the list that opens.
    void Choose(const SWizardStep &step, TShownWidgets &widgets)
    {
        m_Console.Tap(Centre(*InWizard(widgets, QStringLiteral("QPushButton"), QString::fromLatin1(step.shown))));
        const QString choice = QString::fromLatin1(step.choice);
        const auto option = [&](const TShownWidgets &now) {
            const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"));
            for (const SShownWidget &widget : now.All()) {
                if (list && widget.type == QLatin1String("ShownRow") && widget.name == choice
                    && list->area.contains(widget.area) && widget.enabled)
                    return &widget;
            }
            return static_cast<const SShownWidget *>(nullptr);
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return option(now) != nullptr; }, &widgets))
            << "the " << step.row << " row opens no list offering " << step.choice << ": "
            << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*option(widgets)));
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                return !now.Find(QStringLiteral("TEditWidget")) && InWizard(now, QStringLiteral("QPushButton"), choice);
            },
            &widgets))
            << "the " << step.row << " row does not show " << step.choice;
    }

    // The wizard's button pressed once it is drawn: a face of its own and its caption.
    void Press(const QString &caption, TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return Button(now, caption) != nullptr; },
                                      &widgets))
            << "the wizard offers no " << caption.toStdString() << ": " << Describe(widgets).toStdString();
        const SShownWidget *button = Button(widgets, caption);
        EXPECT_GT(Colours(m_Console.Grab(), button->area), 2) << caption.toStdString() << " draws no face";
        m_Console.Tap(Centre(*button));
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString::fromLatin1(GetParam().seed),
                              GetParam().panel};
};

// ECU Setup opens the wizard on its first step; each step's row opens its list, Next
// moves on, OK on the last step ends the wizard on the implement's geometry, and the
// console ended then has stored the implement chosen.
TEST_P(ImplementWizardByTouch, RunsFromItsFirstStepToItsEndAndStoresTheImplementChosen)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"ECU Setup", "Setup>Implement>ECU", EOutcome::Window, "TECUSetupWizard", "New Implement Setup",
                    nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(InWizard(widgets, QStringLiteral("QLabel"), QStringLiteral("Step 1")));
    for (const SWizardStep &step : SpreaderWithoutControl) {
        SCOPED_TRACE(step.title);
        WaitForStep(step, widgets);
        ASSERT_FALSE(HasFatalFailure());
        if (!step.row) {
            Press(QStringLiteral("OK"), widgets);
            break;
        }
        Choose(step, widgets);
        ASSERT_FALSE(HasFatalFailure());
        Press(QStringLiteral("Next"), widgets);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_FALSE(HasFatalFailure());
    const bool geometry = m_Console.WaitFor(
        [](const TShownWidgets &now) {
            return !now.Find(QStringLiteral("TECUSetupWizard")) && now.FindNamed(QStringLiteral("SwathWidth"));
        },
        &widgets);
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("ended.png")));
    EXPECT_TRUE(geometry) << "the wizard does not end on the implement's geometry: " << Describe(widgets).toStdString();
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const QStringList held = FileLines(m_Console.DrivePath(QString::fromLatin1(GetParam().profile)));
    const QStringList console = FileLines(m_Console.DrivePath(QStringLiteral("Parameters.ini")));
    for (const char *line : SpreaderWithoutControlHeld) {
        const QString key = QString::fromLatin1(line).section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        EXPECT_TRUE(held.contains(QString::fromLatin1(line))) << GetParam().profile << " holds no " << line;
        EXPECT_FALSE(std::any_of(console.begin(), console.end(), [&](const QString &kept) { return kept.startsWith(key); }))
            << "Parameters.ini holds " << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Consoles, ImplementWizardByTouch, ::testing::ValuesIn(UnsetConsoles()),
                         [](const ::testing::TestParamInfo<SUnsetConsole> &info) {
                             return std::string(*info.param.seed ? info.param.seed : "run") + "_"
                                 + std::to_string(info.param.panel.width()) + "x"
                                 + std::to_string(info.param.panel.height());
                         });

// Pages the operator leaves by Menu for the setup contents, and then by Exit for the map:
// each row's page is opened from the contents, shows something of its own, and lets
// both go by.

const std::vector<SStep> LeftByMenu = {
    {"Flag Points", "Setup>System", EOutcome::Window, "TFlagPointSetup", "Flag Point Presets", "Exit Setup"},
    {"Select", "Setup>Vehicle", EOutcome::Window, "TSelectProfile", "Select Vehicle", "Exit Setup"},
    {"New", "Setup>Vehicle", EOutcome::Window, "TNewVehicle", "Select New Vehicle Template", "Exit Setup"},
    {"Map", "Setup>User", EOutcome::Window, "TPointOfInterest", "Map", "Exit Setup"},
};

class SetupPagesLeftByMenu : public TouchWalk<SetupPagesLeftByMenu, QSize>
{
public:
    static QString Session() { return QStringLiteral("menu-%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

protected:
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(SetupPagesLeftByMenu, MenuLeadsBackToTheContentsAndExitToTheMap)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    for (const SStep &step : LeftByMenu) {
        SCOPED_TRACE(step.title);
        TShownWidgets widgets;
        OpenStepWindow(m_Console, step, widgets);
        ASSERT_FALSE(HasFatalFailure());
        const QImage picture = m_Console.Grab();
        picture.save(m_Pictures.filePath(PictureName(QString::fromLatin1(step.shows))));
        const SShownWidget *page = widgets.Find(QString::fromLatin1(step.shows));
        ASSERT_NE(page, nullptr);
        // Something of the page's own below its title: a row, a list or a table.
        const QRect below = page->area.adjusted(0, 40, 0, 0);
        EXPECT_GT(Colours(picture, below), 3) << step.title << " shows an empty page";
        // Nothing of the page lies over the menu path, Back, Exit, Next or Menu.
        for (const char *name : {"SetupStatusLine", "Previous Setup Step", "Exit Setup", "Next Setup Step",
                                 "Return to Table of Contents"}) {
            const SShownWidget *control = widgets.FindNamed(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << step.title << " hides " << name;
            EXPECT_FALSE(page->area.intersects(control->area)) << step.title << " covers " << name;
        }
        const QString menu = QStringLiteral("Return to Table of Contents");
        ASSERT_TRUE(m_Console.WaitUntilStill(menu, widgets, true));
        m_Console.Tap(Centre(*widgets.FindNamed(menu)));
        const QString exit = QStringLiteral("Exit Setup Manager");
        const bool contents = m_Console.WaitUntilStill(exit, widgets, true);
        if (!contents)
            m_Console.Grab(m_Pictures.filePath(QStringLiteral("not-left-") + PictureName(QString::fromLatin1(step.shows))));
        ASSERT_TRUE(contents) << "Menu does not leave " << step.title << ": " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*widgets.FindNamed(exit)));
        ASSERT_TRUE(m_Console.WaitFor(MainScreenWhole, &widgets))
            << "Exit leaves no main screen: " << Describe(widgets).toStdString();
    }
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, SetupPagesLeftByMenu, ::testing::ValuesIn(Panels), PanelName);

// The inventory manager by touch, on the console with a USB drive inserted: its window
// fits the panel, its actions are drawn, its Category chooser opens its list, and an item
// chosen there is renamed, selected with the rest, exported to the drive and offered for
// deletion.

class InventoryByTouch : public TouchWalk<InventoryByTouch, QSize>
{
public:
    static QString Session() { return QStringLiteral("inventory-%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

protected:
    // The window's widget of that type whose name or text is the key.
    static const SShownWidget *InWindow(const TShownWidgets &widgets, const QString &type, const QString &key)
    {
        const SShownWidget *window = widgets.Find(QStringLiteral("TInventoryManager"));
        for (const SShownWidget &widget : widgets.All()) {
            if (window && window->area.intersects(widget.area) && widget.type == type
                && (widget.name == key || widget.text == key))
                return &widget;
        }
        return nullptr;
    }

    // The action of that caption, once it is offered (or not).
    void WaitForAction(const QString &caption, bool enabled, TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *action = InWindow(now, QStringLiteral("TPushButton"), caption);
                return action && action->enabled == enabled;
            },
            &widgets))
            << caption.toStdString() << (enabled ? " is not offered: " : " is offered: ")
            << Describe(widgets).toStdString();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam()};
};

TEST_P(InventoryByTouch, TheCategoryChooserAndTheItemActionsWork)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenStepWindow(m_Console,
                   {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    const SShownWidget *window = widgets.Find(QStringLiteral("TInventoryManager"));
    EXPECT_TRUE(m_Console.Screen().contains(window->area)) << "the window runs off the panel";
    const QImage picture = m_Console.Grab();
    picture.save(m_Pictures.filePath(QStringLiteral("opened.png")));
    const QStringList actions = {QStringLiteral("Select All Items"), QStringLiteral("Rename Selected Item"),
                                 QStringLiteral("Delete Selected Items"), QStringLiteral("Export Selected Items to USB")};
    for (const QString &caption : actions) {
        const SShownWidget *action = InWindow(widgets, QStringLiteral("TPushButton"), caption);
        ASSERT_NE(action, nullptr) << "no " << caption.toStdString();
        EXPECT_TRUE(window->area.contains(action->area)) << caption.toStdString() << " lies outside the window";
        EXPECT_GT(Colours(picture, action->area), 2) << caption.toStdString() << " draws nothing";
    }

    // The Category chooser's list: the implements.
    const SShownWidget *category = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.type == QLatin1String("QPushButton") && widget.text == QLatin1String("Vehicles"))
            category = &widget;
    }
    ASSERT_NE(category, nullptr) << "no Category chooser on Vehicles: " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*category));
    const auto implements = [](const TShownWidgets &now) {
        const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"));
        for (const SShownWidget &widget : now.All()) {
            if (list && widget.type == QLatin1String("ShownRow") && widget.name == QLatin1String("Implements")
                && list->area.contains(widget.area))
                return &widget;
        }
        return static_cast<const SShownWidget *>(nullptr);
    };
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return implements(now) != nullptr; }, &widgets))
        << "the Category chooser opens no list: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("categories.png")));
    m_Console.Tap(Centre(*implements(widgets)));
    const QString item = QStringLiteral("Sprayer");
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) { return InWindow(now, QStringLiteral("QListWidgetItem"), item) != nullptr; },
        &widgets))
        << "the implements are not listed: " << Describe(widgets).toStdString();

    // Rename: the item chosen, its new name typed in the editor over the list.
    m_Console.Tap(Centre(*InWindow(widgets, QStringLiteral("QListWidgetItem"), item)));
    WaitForAction(QStringLiteral("Rename Selected Item"), true, widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Tap(Centre(*InWindow(widgets, QStringLiteral("TPushButton"), QStringLiteral("Rename Selected Item"))));
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) { return now.Find(QStringLiteral("TTextEditWidget"), QStringLiteral("InventoryRenameEdit")); },
        &widgets))
        << "Rename opens no editor";
    const SShownWidget *editor = widgets.Find(QStringLiteral("TTextEditWidget"), QStringLiteral("InventoryRenameEdit"));
    EXPECT_TRUE(window->area.contains(editor->area)) << "the editor lies outside the window";
    m_Console.Key(QStringLiteral("ctrl+a"));
    m_Console.Type(QStringLiteral("Boom24"));
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("rename.png")));
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("TextEditOK"))));
    const QString renamed = QStringLiteral("Boom24");
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return InWindow(now, QStringLiteral("QListWidgetItem"), renamed) && !InWindow(now, QStringLiteral("QListWidgetItem"), item);
        },
        &widgets))
        << "the item is not renamed: " << Describe(widgets).toStdString();
    EXPECT_TRUE(QDir(m_Console.DrivePath(QStringLiteral("Implements/Boom24"))).exists());

    // Select All selects every item (its button then clears the selection), and Delete
    // asks before it deletes them.
    if (const SShownWidget *clear = InWindow(widgets, QStringLiteral("TPushButton"), QStringLiteral("Clear Selection")))
        m_Console.Tap(Centre(*clear));
    WaitForAction(QStringLiteral("Select All Items"), true, widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Tap(Centre(*InWindow(widgets, QStringLiteral("TPushButton"), QStringLiteral("Select All Items"))));
    WaitForAction(QStringLiteral("Clear Selection"), true, widgets);
    ASSERT_FALSE(HasFatalFailure());
    WaitForAction(QStringLiteral("Export Selected Items to USB"), true, widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Tap(Centre(*InWindow(widgets, QStringLiteral("TPushButton"), QStringLiteral("Export Selected Items to USB"))));
    const QDir exported(m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/Implements/Boom24")));
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &) { return exported.exists(); }, &widgets))
        << "Export leaves nothing on the USB drive";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("exported.png")));
    WaitForAction(QStringLiteral("Delete Selected Items"), true, widgets);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TFileCopyTaskPopup")); },
                                  &widgets))
        << "the export does not end";
    m_Console.Tap(Centre(*InWindow(widgets, QStringLiteral("TPushButton"), QStringLiteral("Delete Selected Items"))));
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TMessageDialog")); },
                                  &widgets))
        << "Delete asks nothing: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("delete.png")));
    const SShownWidget *dialog = widgets.Find(QStringLiteral("TMessageDialog"));
    const SShownWidget *no = nullptr;
    for (const SShownWidget &widget : widgets.All()) {
        if (widget.text == QLatin1String("No") && dialog->area.contains(widget.area))
            no = &widget;
    }
    ASSERT_NE(no, nullptr) << "the question offers no No";
    m_Console.Tap(Centre(*no));
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return !now.Find(QStringLiteral("TMessageDialog")) && InWindow(now, QStringLiteral("QListWidgetItem"), renamed);
        },
        &widgets))
        << "No to the question deletes the item: " << Describe(widgets).toStdString();
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, InventoryByTouch, ::testing::ValuesIn(Panels), PanelName);

// The clock set by touch: the Time/Date page's row opens the keypad on the value it shows,
// in its own form, and takes the digits typed, the separators put in.

struct SClockEntry
{
    const char *row;
    // The form of what the row and the keypad show.
    const char *form;
    const char *typed;
    const char *shown;
};

// The console's date follows its receiver: only its time of day is set by hand.
const SClockEntry ClockEntries[] = {
    {"Set Current Time", "^\\d\\d:\\d\\d$", "1430", "14:3"},
};

// How often the recorded drive's receiver tells its time.
constexpr int ReceiverClockPeriodMs = 5000;

class ClockByTouch : public TouchWalk<ClockByTouch, QSize>
{
public:
    static QString Session() { return QStringLiteral("clock-%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

protected:
    static const SShownWidget *Row(const TShownWidgets &widgets, const QString &label)
    {
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("ShownRow") && widget.name == label)
                return &widget;
        }
        return nullptr;
    }

    // Whether the entry's row shows the time set.
    static bool ShowsTheTimeSet(const TShownWidgets &now, const SClockEntry &entry)
    {
        const SShownWidget *row = Row(now, QString::fromLatin1(entry.row));
        return row && row->text.startsWith(QString::fromLatin1(entry.shown));
    }

    // A page behind each button of the setup contents.
    static constexpr SStep ContentsPages[] = {
        {"Flag Points", "Setup>System", EOutcome::Window, "TFlagPointSetup", "Flag Point Presets", "Exit Setup"},
        {"Select", "Setup>Vehicle", EOutcome::Window, "TSelectProfile", "Select Vehicle", "Exit Setup"},
        {"Geometry", "Setup>Implement", EOutcome::Window, "TImplement", "Implement Geometry", "Exit Setup"},
        {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", "Exit Setup"},
    };
    static constexpr SStep TimeDatePage = {"Time/Date", "Setup>User>Region", EOutcome::Window, "TTimeDateSetup",
                                           "Time/Date Setup", "Exit Setup"};

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(ClockByTouch, TheKeypadOpensOnTheTimeShownAndSetsIt)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    OpenStepWindow(m_Console, TimeDatePage, widgets);
    ASSERT_FALSE(HasFatalFailure());
    for (const SClockEntry &entry : ClockEntries) {
        SCOPED_TRACE(entry.row);
        const QString label = QString::fromLatin1(entry.row);
        const QRegularExpression form(QString::fromLatin1(entry.form));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return Row(now, label) != nullptr; }, &widgets))
            << "no row " << entry.row << ": " << Describe(widgets).toStdString();
        const QString before = Row(widgets, label)->text;
        EXPECT_TRUE(form.match(before).hasMatch()) << entry.row << " shows " << before.toStdString();
        m_Console.Tap(Centre(*Row(widgets, label)));
        const auto typedText = [](const TShownWidgets &now) {
            for (const SShownWidget &widget : now.All()) {
                if (widget.name == QLatin1String("NumberPadText"))
                    return &widget;
            }
            return static_cast<const SShownWidget *>(nullptr);
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return typedText(now) != nullptr; }, &widgets))
            << entry.row << " opens no keypad";
        // The keypad opens on the value shown (the clock may have moved on a minute).
        const QString opened = typedText(widgets)->text;
        EXPECT_TRUE(form.match(opened).hasMatch()) << "the keypad opens on " << opened.toStdString();
        EXPECT_EQ(opened.left(3), before.left(3)) << "the keypad opens on " << opened.toStdString();
        m_Console.Grab(m_Pictures.filePath(PictureName(label) + QStringLiteral("-keypad.png")));
        const SShownWidget *pad = widgets.Find(QStringLiteral("TEditWidget"), QStringLiteral("NumberPad"));
        ASSERT_NE(pad, nullptr);
        TypeOnKeypad(m_Console, pad->area, QString::fromLatin1(entry.typed), widgets);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ShowsTheTimeSet(now, entry); }, &widgets))
            << entry.row << " does not show " << entry.shown << ": " << Describe(widgets).toStdString();
    }
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("set.png")));

    // The console keeps its clock as it keeps its drive: started again, it shows the time
    // set, moved on, and not the receiver's. The operator's master switch goes on as soon
    // as the console has started, before it can apply.
    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    const auto positionsTold = [this] { return m_Console.UserLog().count(QLatin1String("1st GPS Position")); };
    const int toldBefore = positionsTold();
    ASSERT_TRUE(m_Console.Restart());
    // The operator reads the notice while the receiver finds its place and tells its time
    // (every 5 s of the drive): the switch left on is then taken up with a valid clock and
    // the job not yet back, which the console cannot apply to and says so in its master
    // switch status. On a console too busy to have taken the time by then the switch-on
    // goes through without the box, and the walk shows less, but nothing false.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return positionsTold() > toldBefore; }, 300000))
        << "the restarted console's receiver tells no position";
    QElapsedTimer reading;
    reading.start();
    TestSupport::WaitUntil([&] { return reading.elapsed() > ReceiverClockPeriodMs * 2; }, ReceiverClockPeriodMs * 3);
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    {
        QFile service(m_Build.filePath(Session() + QStringLiteral("/sysroot/tmp/service")));
        ASSERT_TRUE(service.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ASSERT_GT(service.write("on\n"), 0);
    }
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    // The setup window comes back on the page it showed last.
    OpenSetupPage(m_Console, TimeDatePage, widgets);
    ASSERT_FALSE(HasFatalFailure());
    for (const SClockEntry &entry : ClockEntries) {
        SCOPED_TRACE(entry.row);
        EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return ShowsTheTimeSet(now, entry); }, &widgets))
            << "after the restart " << entry.row << " does not show " << entry.shown << ": "
            << Describe(widgets).toStdString();
    }
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("restarted.png")));
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    // Nothing the start raised stays over the windows opened after it: once the console
    // is up, every button of the setup contents opens its own menu, the page behind it
    // opens whole, and no status box of the start lies over it.
    EXPECT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return !now.Find(QStringLiteral("TMasterStatus")); },
                                  &widgets, 60000))
        << "the master switch status stays after the start";
    for (const SStep &page : ContentsPages) {
        SCOPED_TRACE(page.menu);
        OpenSetupPage(m_Console, page, widgets);
        ASSERT_FALSE(HasFatalFailure());
        const SShownWidget *shown = widgets.Find(QString::fromLatin1(page.shows));
        ASSERT_NE(shown, nullptr) << Describe(widgets).toStdString();
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.title))));
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("TMasterStatus"))
                ADD_FAILURE() << "the master switch status lies over " << page.title;
        }
        LeaveSetupPage(m_Console);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, ClockByTouch, ::testing::ValuesIn(Panels), PanelName);

} // namespace
