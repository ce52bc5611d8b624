#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

using namespace Walking;

namespace {

// The yield-monitor plug-in's window, tab by tab: the tab's button and the title the
// window then shows.
struct STab
{
    const char *button;
    const char *title;
};

const STab Tabs[] = {
    {"HarvestTotals", "Job Totals"},   {"HarvestSubTotals1", "Sub Totals 1"}, {"HarvestSubTotals2", "Sub Totals 2"},
    {"HarvestSubTotals3", "Sub Totals 3"}, {"HarvestValues", "Current"},
};

const QString Window = QStringLiteral("TYieldMonitorControllerMiniView");

} // namespace

// The harvester console loads the yield-monitor plug-in, whose code calls back into the
// program's own classes only when the operator uses it. The operator opens its window
// and touches every tab: each shows its title and its page, and the console then ends
// as a power-off request ends it, its data saved, not with a symbol the program lacks.
TEST(YieldPaneTabs, EveryTabOfTheYieldMonitorOpensInTheRunningConsole)
{
    const QString missing = MissingProgram();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is not installed (scripts/install-deps installs it)";
    const QDir build(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QDir pictures(build.absoluteFilePath(QStringLiteral("pictures/yield-tabs")));
    pictures.removeRecursively();
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    TWalkedConsole console(build.absolutePath(), QStringLiteral("yield-tabs"), QStringLiteral("harvester"));
    ASSERT_TRUE(console.Start());
    AcknowledgeTheNotice(console, pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets = console.Widgets();
    const SShownWidget *open = FindElement(widgets, QStringLiteral("NavYieldMonitor"));
    ASSERT_NE(open, nullptr) << Describe(widgets).toStdString();
    console.Tap(Centre(*open));
    ASSERT_TRUE(console.WaitFor([](const TShownWidgets &now) { return now.Find(Window) != nullptr; }, &widgets))
        << Describe(widgets).toStdString();

    for (const STab &tab : Tabs) {
        SCOPED_TRACE(tab.button);
        const QString button = QString::fromLatin1(tab.button);
        ASSERT_TRUE(console.WaitUntilStill(button, widgets, true)) << Describe(widgets).toStdString();
        console.Tap(Centre(*widgets.FindNamed(button)));
        const QString title = QString::fromLatin1(tab.title);
        EXPECT_TRUE(console.WaitFor(
            [&](const TShownWidgets &now) {
                const SShownWidget *window = now.Find(Window);
                return window && now.ShowsTextWithin(window->area.adjusted(0, -30, 0, 0), title)
                       && now.Find(QStringLiteral("TYieldMonitorTankTab"));
            },
            &widgets))
            << "the tab shows no page titled " << tab.title << " among " << Describe(widgets).toStdString();
        console.Grab(pictures.filePath(PictureName(button)));
    }

    QString output;
    EXPECT_TRUE(console.Stop(&output)) << output.toStdString();
}
