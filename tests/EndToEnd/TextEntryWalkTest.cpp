#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace Walking;

namespace text_entry_walk {

// Every field that takes a name, typed by touch on the on-screen keyboard as a console
// without keys takes it: the field opens its editor over it, with the keyboard on the
// panel and the words of what it asks for before it; the name typed there is taken, and
// it holds after a restart. The seeded sprayer's console (its master switch off, so that
// no job in progress holds its implement) walks them all: a new implement named, then
// renamed in the inventory, a new vehicle named from the console's factory template, and a
// new field; the new vehicle's template list says what it holds.

const QSize Panels[] = {QSize(800, 600), QSize(1024, 768)};

std::string PanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

class TextEntryWalk : public TouchWalk<TextEntryWalk, QSize>
{
public:
    static QString Session() { return QStringLiteral("text-%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

protected:
    // The widget of the type whose name or text is the key, null for none.
    static const SShownWidget *Shown(const TShownWidgets &widgets, const QString &type, const QString &key)
    {
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == type && (widget.name == key || widget.text == key))
                return &widget;
        }
        return nullptr;
    }

    // Touches the widget of the type and key once it is offered.
    void Touch(const QString &type, const QString &key, TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = Shown(now, type, key);
                return shown && shown->enabled;
            },
            &widgets))
            << "no " << key.toStdString() << " is offered: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*Shown(widgets, type, key)));
    }

    // The field touched opens its editor: its field and the keys lie on the panel, the
    // words before the field say what it asks for; the name is typed there and taken.
    void TypeTheName(const QString &asks, const QString &name, TShownWidgets &widgets)
    {
        SCOPED_TRACE(asks.toStdString());
        const SShownWidget *editor = nullptr;
        const SShownWidget *field = nullptr;
        const SShownWidget *keys = nullptr;
        const bool opened = m_Console.WaitFor(
            [&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys); }, &widgets);
        m_Console.Grab(m_Pictures.filePath(PictureName(asks) + QStringLiteral("-keys.png")));
        ASSERT_TRUE(opened) << "the field opens no on-screen keyboard: " << Describe(widgets).toStdString();
        EXPECT_TRUE(m_Console.Screen().contains(keys->area)) << "the keys run off the panel";
        EXPECT_FALSE(field->area.intersects(keys->area)) << "the keys lie over the field";
        const SShownWidget *prompt = widgets.FindNamed(QStringLiteral("TextEditPrompt"));
        EXPECT_TRUE(prompt && editor->area.contains(prompt->area) && prompt->text == asks)
            << "the editor does not say it asks for " << asks.toStdString();
        TypeOnTheKeyboard(m_Console, name, widgets);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(m_Console.WaitFor(
            [](const TShownWidgets &now) {
                const SShownWidget *open = nullptr;
                const SShownWidget *shownField = nullptr;
                const SShownWidget *shownKeys = nullptr;
                return !OpenTextEditor(now, &open, &shownField, &shownKeys);
            },
            &widgets))
            << "OK leaves the editor open";
    }

    // Touches the value of the window's row of that name.
    void TouchTheRow(const QString &window, const QString &name, TShownWidgets &widgets)
    {
        const SShownWidget *row = nullptr;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                row = nullptr;
                const SShownWidget *shown = now.Find(window);
                const SShownWidget *label = nullptr;
                for (const SShownWidget &widget : now.All()) {
                    if (shown && widget.type == QLatin1String("QLabel") && widget.text == name
                        && shown->area.contains(widget.area))
                        label = &widget;
                }
                for (const SShownWidget &widget : now.All()) {
                    if (label && widget.type == QLatin1String("TPropertyWidget") && widget.area.contains(label->area))
                        row = &widget;
                }
                return row != nullptr;
            },
            &widgets))
            << "the window shows no row " << name.toStdString() << ": " << Describe(widgets).toStdString();
        const SShownWidget *value = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QPushButton") && row->area.contains(widget.area))
                value = &widget;
        }
        ASSERT_NE(value, nullptr) << "the row shows no value";
        m_Console.Tap(Centre(*value));
    }

    // The window's button of that text (its own, not the page's under it), tapped.
    void TapIn(const QString &window, const QString &text, TShownWidgets &widgets)
    {
        const SShownWidget *button = nullptr;
        ASSERT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                button = nullptr;
                const SShownWidget *shown = now.Find(window);
                for (const SShownWidget &widget : now.All()) {
                    if (shown && widget.text == text && widget.enabled && widget.type.endsWith(QLatin1String("PushButton"))
                        && shown->area.contains(widget.area))
                        button = &widget;
                }
                return button != nullptr;
            },
            &widgets))
            << window.toStdString() << " offers no " << text.toStdString() << ": " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*button));
    }

    // The name entry opened over the setup window lies on its page: the setup window's
    // status line above it stays in sight.
    static void ExpectOnTheSetupPage(const TShownWidgets &widgets)
    {
        const SShownWidget *entry = widgets.Find(QStringLiteral("TNewFile"));
        const SShownWidget *status = widgets.FindNamed(QStringLiteral("SetupStatusLine"));
        ASSERT_NE(entry, nullptr);
        if (status)
            EXPECT_FALSE(entry->area.intersects(status->area))
                << "the name entry lies over the setup window's status line \"" << status->text.toStdString() << "\"";
    }

    // The internal drive holds the folder.
    bool Holds(const QString &folder) const { return QFileInfo(m_Console.DrivePath(folder)).isDir(); }
    // The vehicle in use as the drive's settings keep it.
    QString ActiveVehicle() const
    {
        return QSettings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Active/Vehicle"))
            .toString();
    }
    // The implement in use as the drive's settings keep it.
    QString ActiveImplement() const
    {
        return QSettings(m_Console.DrivePath(QStringLiteral("SystemSettings.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Active/Implement"))
            .toString();
    }
    // The field in use as the drive's settings keep it (its folder is made with its first job).
    QString ActiveField() const
    {
        return QSettings(m_Console.DrivePath(QStringLiteral("Parameters.ini")), QSettings::IniFormat)
            .value(QStringLiteral("Parameters/12715"))
            .toString();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("sprayer"), GetParam()};
};

TEST_P(TextEntryWalk, EveryNameFieldTakesItsNameOnTheKeysAndKeepsIt)
{
    StartAtTheMap(m_Console);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;

    // A new implement: its type and controller taken as offered, then its name.
    OpenStepWindow(m_Console, {"New", "Setup>Implement", EOutcome::Window, "TImplementType", "New Implement Type", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-type.png")));
    for (int step = 0; step < 3 && !widgets.Find(QStringLiteral("TNewFile")); ++step) {
        // The question over the page (a restart may follow) first, then the page's OK.
        const bool asked = Shown(widgets, QStringLiteral("QPushButton"), QStringLiteral("OK")) != nullptr;
        Touch(asked ? QStringLiteral("QPushButton") : QStringLiteral("TPushButton"), QStringLiteral("OK"), widgets);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.WaitFor(
            [](const TShownWidgets &now) {
                return now.Find(QStringLiteral("TNewFile")) || Shown(now, QStringLiteral("QPushButton"), QStringLiteral("OK"));
            },
            &widgets, 5000);
        m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-step%1.png").arg(step)));
    }
    ASSERT_NE(widgets.Find(QStringLiteral("TNewFile")), nullptr) << "no name entry: " << Describe(widgets).toStdString();
    ExpectOnTheSetupPage(widgets);
    TouchTheRow(QStringLiteral("TNewFile"), QStringLiteral("Implement Name"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeTheName(QStringLiteral("Implement Name"), QStringLiteral("Boom 36"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-named.png")));
    TapIn(QStringLiteral("TNewFile"), QStringLiteral("OK"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &) { return Holds(QStringLiteral("Implements/Boom 36")); }))
        << "no implement of the name typed";
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-made.png")));
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    // The new vehicle's templates: a list of them, or words that say there are none, and
    // an OK only once one is chosen.
    OpenStepWindow(m_Console,
                   {"New", "Setup>Vehicle", EOutcome::Window, "TNewVehicle", "Select New Vehicle Template", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("vehicle-new.png")));
    {
        const SShownWidget *window = widgets.Find(QStringLiteral("TNewVehicle"));
        bool listed = false;
        for (const SShownWidget &widget : widgets.All())
            listed = listed || (widget.type == QLatin1String("QListWidgetItem") && window->area.contains(widget.area));
        const SShownWidget *none = widgets.FindNamed(QStringLiteral("NoVehicleTemplates"));
        const bool saysNone = none && !none->text.isEmpty() && window->area.intersects(none->area);
        EXPECT_NE(listed, saysNone) << "the template list neither lists templates nor says there are none ("
                                    << (none ? none->type.toStdString() + " " + none->text.toStdString() : std::string())
                                    << "): " << Describe(widgets).toStdString();
        const SShownWidget *ok = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("TPushButton") && widget.name == QLatin1String("OK")
                && window->area.contains(widget.area))
                ok = &widget;
        }
        ASSERT_NE(ok, nullptr) << "the template list has no OK";
        EXPECT_FALSE(ok->enabled) << "OK is offered with no template chosen";
    }
    // The tractor's template chosen, OK asks for the new vehicle's name.
    Touch(QStringLiteral("QListWidgetItem"), QStringLiteral("Front Steer Tractor"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TapIn(QStringLiteral("TNewVehicle"), QStringLiteral("OK"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor([](const TShownWidgets &now) { return now.Find(QStringLiteral("TNewFile")); }, &widgets))
        << "OK on the chosen template asks for no name: " << Describe(widgets).toStdString();
    ExpectOnTheSetupPage(widgets);
    TouchTheRow(QStringLiteral("TNewFile"), QStringLiteral("Vehicle Name"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeTheName(QStringLiteral("Vehicle Name"), QStringLiteral("Tractor 7"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TapIn(QStringLiteral("TNewFile"), QStringLiteral("OK"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &) { return ActiveVehicle() == QLatin1String("Tractor 7"); }))
        << "the vehicle in use is " << ActiveVehicle().toStdString() << ", not the one typed";
    EXPECT_TRUE(Holds(QStringLiteral("Vehicles/Tractor 7")));
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("vehicle-made.png")));
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    // The new implement renamed in the inventory.
    OpenStepWindow(m_Console,
                   {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    TouchTheRow(QStringLiteral("TInventoryManager"), QStringLiteral("Category"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) { return Shown(now, QStringLiteral("ShownRow"), QStringLiteral("Implements")); },
        &widgets))
        << "the Category chooser opens no list: " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*Shown(widgets, QStringLiteral("ShownRow"), QStringLiteral("Implements"))));
    Touch(QStringLiteral("QListWidgetItem"), QStringLiteral("Boom 36"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    Touch(QStringLiteral("TPushButton"), QStringLiteral("Rename Selected Item"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeTheName(QStringLiteral("New Name"), QStringLiteral("Boom 48"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) { return Shown(now, QStringLiteral("QListWidgetItem"), QStringLiteral("Boom 48")); },
        &widgets))
        << "the implement is not renamed: " << Describe(widgets).toStdString();
    EXPECT_TRUE(Holds(QStringLiteral("Implements/Boom 48")));
    BackToTheMap(m_Console, "the inventory");
    ASSERT_FALSE(HasFatalFailure());

    // A new field of the name typed.
    OpenStepWindow(m_Console, {"Field/NewField", "Guidance/FieldMenu", EOutcome::Window, "TNewField", "New Field", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    TouchTheRow(QStringLiteral("TNewField"), QStringLiteral("Field Name"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeTheName(QStringLiteral("Field Name"), QStringLiteral("South"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("field-named.png")));
    TapIn(QStringLiteral("TNewField"), QStringLiteral("OK"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &) { return ActiveField() == QLatin1String("South"); }))
        << "the field in use is " << ActiveField().toStdString() << ", not the one typed";
    BackToTheMap(m_Console, "the new field");
    ASSERT_FALSE(HasFatalFailure());

    // Started again, the names hold.
    RestartAtTheMap(m_Console, m_Pictures, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Holds(QStringLiteral("Implements/Boom 48")));
    EXPECT_FALSE(Holds(QStringLiteral("Implements/Boom 36")));
    EXPECT_EQ(ActiveField(), QStringLiteral("South"));
    EXPECT_EQ(ActiveVehicle(), QStringLiteral("Tractor 7"));
    EXPECT_TRUE(Holds(QStringLiteral("Vehicles/Tractor 7")));
    // The implement made by touch loads at the start: it is still the one in use, with the
    // type and controller it was made with, and no alarm refuses it.
    EXPECT_EQ(ActiveImplement(), QStringLiteral("Boom 48")) << m_Console.UserLog().toStdString();
    const QSettings profile(m_Console.DrivePath(QStringLiteral("Implements/Boom 48/Boom 48.ini")), QSettings::IniFormat);
    EXPECT_TRUE(profile.contains(QStringLiteral("Parameters/0"))) << "the profile keeps no hitch type";
    EXPECT_TRUE(profile.contains(QStringLiteral("Parameters/6565"))) << "the profile keeps no controller type";
    EXPECT_FALSE(m_Console.UserLog().contains(QStringLiteral("Implement Profile Load Fail")))
        << m_Console.UserLog().toStdString();
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, TextEntryWalk, ::testing::ValuesIn(Panels), PanelName);

} // namespace text_entry_walk
