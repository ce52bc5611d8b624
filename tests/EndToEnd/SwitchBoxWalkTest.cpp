#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace Walking;

// The virtual switch box of the run command's sprayer, as the operator sets it up and
// works it: the section switches made virtual on the section switch page, the
// navigation button that was greyed opens the box, a touch on a switch turns it off in
// the box, in the boom and in the stored settings, and it is still off after a restart.
namespace {

const QString Navigation = QStringLiteral("NavSwitchbox");
// The third switch of the sprayer's left boom.
const QString Third = QStringLiteral("Left 3");

// The settings file of the internal drive that holds the left boom's switch states, and
// its line; empty when no file holds one.
QString StoredStates(const TWalkedConsole &console)
{
    for (const QString &path : {QStringLiteral("Parameters.ini"), QStringLiteral("Implements/Sprayer24/Sprayer24.ini")}) {
        QFile file(console.DrivePath(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("91=")))
                return line;
        }
    }
    return QString();
}

// The switch shown by the box; null while it is not.
const SShownWidget *Switch(const TShownWidgets &widgets, const QString &name)
{
    const SShownWidget *box = widgets.Find(QStringLiteral("TSwitchBox"));
    for (const SShownWidget &widget : widgets.All()) {
        if (box && widget.type == QLatin1String("ShownRow") && widget.name == name && box->area.contains(widget.area))
            return &widget;
    }
    return nullptr;
}

class SwitchBoxWalk : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Session(), m_Pictures);
    }

    static QString Session()
    {
        return QStringLiteral("switchbox-%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

    void Begin()
    {
        AcknowledgeTheNotice(m_Console, m_Pictures);
        ASSERT_FALSE(HasFatalFailure());
        HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    }

    // The navigation button, offered or greyed as asked.
    void ExpectNavigation(bool offered, const char *when)
    {
        TShownWidgets widgets;
        EXPECT_TRUE(m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *button = now.FindNamed(Navigation);
                return button && button->enabled == offered;
            },
            &widgets))
            << when << ", the Virtual Switchbox button is " << (offered ? "greyed" : "offered") << ": "
            << Describe(widgets).toStdString();
    }

    // The section switch page's type made Virtual by touch, and the setup left by its Exit.
    void MakeTheSwitchesVirtual()
    {
        TShownWidgets widgets;
        // With virtual switches the page gains a tab of its own for the type.
        ChooseOnSetupRow(m_Console,
                         {"Section Switch", "Setup>Implement>Section Control", EOutcome::Window,
                          "TSectionSwitchSetup", "Section Switching Setup", "Exit Setup"},
                         QStringLiteral("Type:"), QStringLiteral("Virtual"), true, widgets);
    }

    // The box opened from its navigation button, with the third switch shown; widgets
    // holds it.
    void OpenTheBox(TShownWidgets &widgets)
    {
        ASSERT_TRUE(m_Console.WaitUntilStill(Navigation, widgets, true));
        m_Console.Tap(Centre(*widgets.FindNamed(Navigation)));
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return Switch(now, Third) != nullptr; },
                                      &widgets))
            << "the button opens no switch box with " << Third.toStdString() << ": " << Describe(widgets).toStdString();
    }

    bool ShowsSwitch(const QString &state, TShownWidgets &widgets)
    {
        return m_Console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *shown = Switch(now, Third);
                return shown && shown->text == state;
            },
            &widgets);
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(SwitchBoxWalk, ASwitchTurnedOffByTouchIsOffInTheBoomAndStaysOffAfterARestart)
{
    ASSERT_TRUE(m_Console.Start());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    ExpectNavigation(false, "before the switches are virtual");
    MakeTheSwitchesVirtual();
    ASSERT_FALSE(HasFatalFailure());
    ExpectNavigation(true, "with virtual switches");

    TShownWidgets widgets;
    OpenTheBox(widgets);
    ASSERT_FALSE(HasFatalFailure());
    // Virtual switches start on, one a section of each of the three booms.
    EXPECT_EQ(Switch(widgets, Third)->text, QStringLiteral("On"));
    for (const char *name : {"Left 8", "Centre 8", "Right 8"})
        EXPECT_NE(Switch(widgets, QString::fromLatin1(name)), nullptr) << "no switch " << name;
    EXPECT_EQ(Switch(widgets, QStringLiteral("Left 9")), nullptr);
    m_Console.Tap(Centre(*Switch(widgets, Third)));
    EXPECT_TRUE(ShowsSwitch(QStringLiteral("Off"), widgets))
        << "the touch does not turn the switch off: " << Describe(widgets).toStdString();
    EXPECT_EQ(Switch(widgets, QStringLiteral("Left 2"))->text, QStringLiteral("On"));
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("switched-off.png")));
    // The map with the boom, for the eye.
    BackToTheMap(m_Console, "the switch box");
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("map.png")));

    QString output;
    ASSERT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    // Every switch on but the third: bits 0, 1 and 3 to 7.
    EXPECT_EQ(StoredStates(m_Console), QStringLiteral("91=251"));

    ASSERT_TRUE(m_Console.Restart());
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    ExpectNavigation(true, "after the restart");
    OpenTheBox(widgets);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(ShowsSwitch(QStringLiteral("Off"), widgets))
        << "after the restart the switch is on again: " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*Switch(widgets, Third)));
    EXPECT_TRUE(ShowsSwitch(QStringLiteral("On"), widgets));
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
    EXPECT_EQ(StoredStates(m_Console), QStringLiteral("91=255"));
}

INSTANTIATE_TEST_SUITE_P(Panels, SwitchBoxWalk, ::testing::Values(QSize(800, 600), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
