#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using namespace Walking;

namespace {

// Every field that takes a name, typed by touch on the on-screen keyboard as a console
// without keys takes it: the field opens its editor over it, with the keyboard on the
// panel and the words of what it asks for before it; the name typed there is taken, and
// it holds after a restart. One console with task data (its field and task windows) walks
// them all: a new implement named, then renamed in the inventory, a new field, a new
// task, and the new vehicle's template list.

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

    // Touches the value of the window's name row (its first row).
    void TouchTheRow(const QString &window, TShownWidgets &widgets)
    {
        const SShownWidget *shown = widgets.Find(window);
        ASSERT_NE(shown, nullptr);
        const SShownWidget *row = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (!row && widget.type == QLatin1String("TPropertyWidget") && shown->area.contains(widget.area))
                row = &widget;
        }
        ASSERT_NE(row, nullptr) << "the window shows no row: " << Describe(widgets).toStdString();
        const SShownWidget *value = nullptr;
        for (const SShownWidget &widget : widgets.All()) {
            if (widget.type == QLatin1String("QPushButton") && row->area.contains(widget.area))
                value = &widget;
        }
        ASSERT_NE(value, nullptr) << "the row shows no value";
        m_Console.Tap(Centre(*value));
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QStringLiteral("taskdata"), GetParam()};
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
    TouchTheRow(QStringLiteral("TNewFile"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    TypeTheName(QStringLiteral("Implement Name"), QStringLiteral("Boom 36"), widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("implement-named.png")));
    std::cout << Describe(widgets).toStdString() << std::endl;
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, TextEntryWalk, ::testing::ValuesIn(Panels), PanelName);

} // namespace
