#include "TouchWalk.h"
#include "WalkedConsole.h"

#include <QDir>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

using namespace Walking;

namespace alarm_clear_walk {

// A fresh console shows "Time not set" in its alarm bar from its first start, and the
// operator works on with it shown: every touch meant for what the bar would lie over
// reaches it. The setup rows and pages open by touch (Implement > Select, the ECU level),
// the profile chooser's USB Select switches to the drive, and a name typed on the
// on-screen keyboard, a capital, a space and a deletion among it, is what the field shows;
// the bar meanwhile lies over none of them, on both panels.

class AlarmClearWalk : public TouchWalk<AlarmClearWalk, QSize>
{
public:
    static QString Session() { return QStringLiteral("alarm-clear-%1x%2").arg(GetParam().width()).arg(GetParam().height()); }

protected:
    // The alarm bar's area while it shows, empty when it shows none.
    static QRect Bar(const TShownWidgets &now)
    {
        const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
        return bar ? bar->area : QRect();
    }
    // The bar shows, and lies over none of the widgets of those types (their names or texts
    // among the keys when keys are given) within the window.
    static void ExpectClearOf(const TShownWidgets &now, const QString &window, const QStringList &types,
                              const QStringList &keys = QStringList())
    {
        const QRect bar = Bar(now);
        ASSERT_FALSE(bar.isEmpty()) << "the alarm bar is gone: " << Describe(now).toStdString();
        const SShownWidget *shown = now.Find(window);
        ASSERT_NE(shown, nullptr) << window.toStdString() << " is not shown: " << Describe(now).toStdString();
        int seen = 0;
        for (const SShownWidget &widget : now.All()) {
            if (!types.contains(widget.type) || !shown->area.contains(widget.area) || bar.contains(widget.area))
                continue;
            if (!keys.isEmpty() && !keys.contains(widget.name) && !keys.contains(widget.text))
                continue;
            ++seen;
            EXPECT_FALSE(bar.intersects(widget.area))
                << "the alarm bar lies over " << widget.type.toStdString() << " \"" << widget.text.toStdString()
                << "\" " << widget.name.toStdString();
        }
        EXPECT_GT(seen, 0) << "none of them is shown: " << Describe(now).toStdString();
    }

    TWalkedConsole m_Console {m_Build.absolutePath(), Session(), QString(), GetParam()};
};

TEST_P(AlarmClearWalk, EveryTouchReachesWhatLiesWhereTheAlarmBarWouldBe)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    TShownWidgets widgets;
    // The start's alarm shows, and stays: the operator does not hide it.
    ASSERT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *bar = now.Find(QStringLiteral("TAlarmWidget"));
            return bar && now.ShowsTextWithin(bar->area, QStringLiteral("Time not set"));
        },
        &widgets, 120000))
        << "no \"Time not set\" shows: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("map.png")));

    // A drive plugged in, so that the chooser offers its view.
    ASSERT_TRUE(QDir().mkpath(m_Console.DrivePath(QStringLiteral("../sysroot/media/usb/Implements"))));

    // Implement > Select opens by touch; the chooser's USB Select takes its touch.
    OpenStepWindow(m_Console, {"Select", "Setup>Implement", EOutcome::Window, "TSelectProfile", "Select Implement", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("select.png")));
    const auto usbSelect = [](const TShownWidgets &now) {
        const SShownWidget *usb = now.FindNamed(QStringLiteral("USBSelect"));
        return usb && usb->enabled ? usb : nullptr;
    };
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return usbSelect(now) != nullptr; }, &widgets))
        << "the chooser offers no USB view: " << Describe(widgets).toStdString();
    ExpectClearOf(widgets, QStringLiteral("TSelectProfile"), {QStringLiteral("TPushButton")});
    m_Console.Tap(Centre(*usbSelect(widgets)));
    EXPECT_TRUE(m_Console.WaitFor(
        [](const TShownWidgets &now) {
            const SShownWidget *chooser = now.Find(QStringLiteral("TSelectProfile"));
            return chooser && chooser->title == QLatin1String("Select Implement (USB)");
        },
        &widgets))
        << "USB Select did not take its touch: " << Describe(widgets).toStdString();
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    // The ECU level's rows, the lowest of the contents, open by touch.
    OpenStepWindow(m_Console,
                   {"ECU Simulation", "Setup>Implement>ECU", EOutcome::Window, "TECUSimulationSettings",
                    "ECU Simulation Setup", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("ecu.png")));
    EXPECT_FALSE(Bar(widgets).isEmpty()) << "the alarm bar is gone";
    LeaveSetupPage(m_Console);
    ASSERT_FALSE(HasFatalFailure());

    // A name typed on the keys of an editor on the screen (the inventory's rename): the
    // field held the implement's name, each letter of it taken away with Delete, then a
    // capital with Shift and a Space.
    OpenStepWindow(m_Console,
                   {"Inventory Manager", Column, EOutcome::Window, "TInventoryManager", "Inventory Manager", nullptr},
                   widgets);
    ASSERT_FALSE(HasFatalFailure());
    const auto touch = [&](const QString &type, const QString &key) {
        const auto shown = [&](const TShownWidgets &now) -> const SShownWidget * {
            for (const SShownWidget &widget : now.All()) {
                if (widget.type == type && (widget.name == key || widget.text == key) && widget.enabled)
                    return &widget;
            }
            return nullptr;
        };
        ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return shown(now) != nullptr; }, &widgets))
            << "no " << key.toStdString() << " is offered: " << Describe(widgets).toStdString();
        m_Console.Tap(Centre(*shown(widgets)));
    };
    // The Category row's value opens its list.
    const auto categoryValue = [](const TShownWidgets &now) { return RowValue(now, QStringLiteral("Category")); };
    ASSERT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return categoryValue(now) != nullptr; }, &widgets))
        << "the inventory shows no Category: " << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*categoryValue(widgets)));
    touch(QStringLiteral("ShownRow"), QStringLiteral("Implements"));
    ASSERT_FALSE(HasFatalFailure());
    touch(QStringLiteral("QListWidgetItem"), QStringLiteral("Sprayer24"));
    ASSERT_FALSE(HasFatalFailure());
    touch(QStringLiteral("TPushButton"), QStringLiteral("Rename Selected Item"));
    ASSERT_FALSE(HasFatalFailure());
    const SShownWidget *editor = nullptr;
    const SShownWidget *field = nullptr;
    const SShownWidget *keys = nullptr;
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) { return OpenTextEditor(now, &editor, &field, &keys); }, &widgets))
        << "the rename opens no keyboard: " << Describe(widgets).toStdString();
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("keys.png")));
    EXPECT_FALSE(Bar(widgets).isEmpty()) << "the alarm bar is gone";
    int keysSeen = 0;
    for (const SShownWidget &key : widgets.All()) {
        if (!key.name.startsWith(QLatin1String("Key ")) || !keys->area.contains(key.area))
            continue;
        ++keysSeen;
        EXPECT_FALSE(Bar(widgets).intersects(key.area)) << "the alarm bar lies over " << key.name.toStdString();
    }
    EXPECT_GT(keysSeen, 0) << "the keyboard shows no keys: " << Describe(widgets).toStdString();
    EXPECT_FALSE(Bar(widgets).intersects(field->area)) << "the alarm bar lies over the field";
    // Typed, and left with Cancel: nothing is renamed.
    TypeOnTheKeyboard(m_Console, QStringLiteral("Ab c"), widgets, QStringLiteral("TextEditCancel"));
    ASSERT_FALSE(HasFatalFailure());
    BackToTheMap(m_Console, "the inventory");
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Panels, AlarmClearWalk, ::testing::ValuesIn(WalkPanels), WalkPanelName);

} // namespace alarm_clear_walk
