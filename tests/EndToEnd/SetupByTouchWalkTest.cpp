#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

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
};

// One change per group of setup pages of the run command's console.
const std::vector<SSetupChange> Changes = {
    // The light bar's LEDs 15 cm apart: eighteen of them span 2.7 m.
    {"User",
     {"Lightbar", "Setup>User", EOutcome::Window, "TLightbarWidth", "Lightbar Setup", "Exit Setup"},
     ETouched::Row, "LED Spacing:", "0.15", "0.15", "Parameters.ini", "12736=2.7"},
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
     ETouched::Button, "ImplementOverlap", "0.5", "0.50", "Parameters.ini", "18=0.5"},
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

// The session's pictures folder in the build folder, emptied; false when it cannot be made.
bool EmptyPictures(const QDir &build, const QString &session, QDir &pictures)
{
    pictures = QDir(build.absoluteFilePath(QStringLiteral("pictures/") + session));
    pictures.removeRecursively();
    return pictures.mkpath(QStringLiteral("."));
}

class SetupByTouchWalk : public ::testing::TestWithParam<SWalkedChange>
{
protected:
    void SetUp() override
    {
        const QString missing = MissingProgram();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(EmptyPictures(m_Build, Session(), m_Pictures));
    }

    static QString Session()
    {
        const SWalkedChange &walked = GetParam();
        return QStringLiteral("touch-%1-%2x%3")
            .arg(QLatin1String(walked.change.group))
            .arg(walked.panel.width())
            .arg(walked.panel.height());
    }

    // The console's notice acknowledged, its start alarms put away.
    void Begin()
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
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
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return Target(now, change) != nullptr; },
                                      &widgets))
            << "the page shows no " << change.target << " among " << Describe(widgets).toStdString();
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
        const QRect padArea = pad->area;
        QStringList keys;
        for (const QChar key : choice)
            keys << QString(key);
        keys << QStringLiteral("OK");
        for (const QString &key : keys) {
            const SShownWidget *button = nullptr;
            for (const SShownWidget &widget : widgets.All()) {
                if (widget.type == QLatin1String("QPushButton") && widget.text == key && padArea.contains(widget.area))
                    button = &widget;
            }
            ASSERT_NE(button, nullptr) << "the keypad has no key " << key.toStdString();
            m_Console.Tap(Centre(*button));
            if (key != QLatin1String("OK")) {
                ASSERT_TRUE(m_Console.WaitFor(
                    [&](const TShownWidgets &now) {
                        for (const SShownWidget &widget : now.All()) {
                            if (widget.name == QLatin1String("NumberPadText") && widget.text.endsWith(key))
                                return true;
                        }
                        return false;
                    },
                    &widgets))
                    << "the key " << key.toStdString() << " is not typed";
            }
        }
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

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam().panel};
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
    const QString file = m_Console.DrivePath(QString::fromLatin1(change.file));
    EXPECT_TRUE(HoldsLine(file, QString::fromLatin1(change.line)))
        << change.file << " holds no " << change.line << ":\n"
        << FileLines(file).join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(m_Console.Restart());
    Begin();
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

// The access levels on a panel: the development console's dealer password opens the
// dealer level, a wrong one is refused.
class AccessLevelByTouch : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        const QString missing = MissingProgram();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(EmptyPictures(m_Build, Session(), m_Pictures));
    }

    static QString Session()
    {
        return QStringLiteral("access-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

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

    // The password typed in the Password row's editor and taken with its OK.
    void EnterPassword(const QString &password)
    {
        TShownWidgets widgets;
        ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return Row(now, QStringLiteral("Password")); },
                                      &widgets))
            << "no Password row: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*Row(widgets, QStringLiteral("Password"))));
        ASSERT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) { return now.FindNamed(QStringLiteral("TextEditOK")) != nullptr; }, &widgets))
            << "the Password row opens no editor";
        // The editor opens on the password typed last: it is typed over.
        m_Console.Key(QStringLiteral("ctrl+a"));
        m_Console.Type(password);
        m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("TextEditOK"))));
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(AccessLevelByTouch, TheDealerPasswordOpensTheDealerLevelAndAWrongOneIsRefused)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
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

INSTANTIATE_TEST_SUITE_P(Panels, AccessLevelByTouch, ::testing::ValuesIn(Panels),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
