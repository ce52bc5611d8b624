#ifndef TOUCHWALK_H
#define TOUCHWALK_H

#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace Walking {

// The two panels a walk runs on, and the name a walk's test takes for its panel.
inline const QSize WalkPanels[] = {QSize(800, 600), QSize(1024, 768)};
inline std::string WalkPanelName(const ::testing::TestParamInfo<QSize> &info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

// A walk of its own session (Walk::Session()), its pictures in a folder of that name,
// emptied first; skipped where a program it needs is missing.
template <class Walk, class Param>
class TouchWalk : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Walk::Session(), m_Pictures);
    }

    // The console started, its notice acknowledged, its start alarms put away.
    void StartAtTheMap(TWalkedConsole &console)
    {
        ASSERT_TRUE(console.Start());
        AcknowledgeTheNotice(console, m_Pictures);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        HideTheStartAlarms(console, {QStringLiteral("Time not set")});
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
};


// On the setup page of the step, the row of that label set to the option by touch: the
// row's list of options opened, the option touched, and the setup left by its Exit to a
// whole main screen. The page shows the option on the row once the list is gone; a row
// that the choice takes off the page (its page gains a tab of its own for it) passes
// where mayGo says so. Fatal failures tell what was not reached.
inline void ChooseOnSetupRow(TWalkedConsole &console, const SStep &page, const QString &label, const QString &choice,
                             bool mayGo, TShownWidgets &widgets)
{
    OpenStepWindow(console, page, widgets);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto row = [](const TShownWidgets &now, const QString &name, const SShownWidget *within) {
        for (const SShownWidget &widget : now.All()) {
            if (widget.type == QLatin1String("ShownRow") && widget.name == name
                && (!within || within->area.contains(widget.area)))
                return &widget;
        }
        return static_cast<const SShownWidget *>(nullptr);
    };
    ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return row(now, label, nullptr); }, &widgets))
        << "the page shows no " << label.toStdString() << ": " << Describe(widgets).toStdString();
    console.Tap(Centre(*row(widgets, label, nullptr)));
    const auto option = [&](const TShownWidgets &now) {
        const SShownWidget *list = now.Find(QStringLiteral("TEditWidget"), QStringLiteral("OptionEditor"));
        return list ? row(now, choice, list) : nullptr;
    };
    ASSERT_TRUE(console.WaitFor([&](const TShownWidgets &now) { return option(now) != nullptr; }, &widgets))
        << label.toStdString() << " opens no list with " << choice.toStdString() << ": "
        << Describe(widgets).toStdString();
    console.Tap(Centre(*option(widgets)));
    ASSERT_TRUE(console.WaitFor(
        [&](const TShownWidgets &now) {
            const SShownWidget *shown = row(now, label, nullptr);
            return (shown ? shown->text == choice : mayGo) && !option(now);
        },
        &widgets))
        << "the page does not show " << choice.toStdString() << ": " << Describe(widgets).toStdString();
    ASSERT_TRUE(console.WaitUntilStill(QStringLiteral("Exit Setup"), widgets, true));
    console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Exit Setup"))));
    ASSERT_TRUE(console.WaitFor(MainScreenWhole, &widgets))
        << "Exit leaves no main screen: " << Describe(widgets).toStdString();
}

} // namespace Walking

#endif
