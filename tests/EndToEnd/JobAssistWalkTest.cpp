#include "TestSupport.h"
#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace Walking;

namespace {

class JobAssistWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, QStringLiteral("walk-jobassist"), m_Pictures);
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
    TWalkedConsole m_Console {m_Build.absolutePath(), QStringLiteral("walk-jobassist")};
};

} // namespace

// The operator presses Job Assist at the top of the menu column: the assistant's
// overview opens beside the navigation bar, clear of it and of the column, with its
// heading and its hints; it turns to the page of the menu opened next, whose elements
// stay free to press, and to the page of a window opened from the menu until the window
// closes; its Close takes it away and the main screen is whole again.
TEST_F(JobAssistWalk, JobAssistFollowsTheOperatorUntilItsCloseEndsIt)
{
    ASSERT_TRUE(m_Console.Start());
    AcknowledgeTheNotice(m_Console, m_Pictures);
    ASSERT_FALSE(HasFatalFailure());
    HideTheStartAlarms(m_Console, {QStringLiteral("Time not set")});
    ASSERT_FALSE(HasFatalFailure());

    TShownWidgets widgets = m_Console.Widgets();
    const SShownWidget *element = widgets.FindNamed(QStringLiteral("Guidance/JobAssist"));
    ASSERT_NE(element, nullptr) << Describe(widgets).toStdString();
    EXPECT_TRUE(element->enabled);
    const QRect column = element->area;
    const SShownWidget *bar = widgets.FindNamed(QStringLiteral("NavGuidance"));
    ASSERT_NE(bar, nullptr);
    const int barRight = bar->area.right();
    m_Console.Tap(Centre(*element));

    const auto pane = [](const TShownWidgets &now) { return now.Find(QStringLiteral("TJobAssistGuideWidget")); };
    ASSERT_TRUE(m_Console.WaitFor(pane, &widgets)) << Describe(widgets).toStdString();
    const QRect area = pane(widgets)->area;
    EXPECT_GT(area.left(), barRight) << "the pane lies under the navigation bar";
    EXPECT_LT(area.right(), column.left()) << "the pane covers the menu column";
    EXPECT_TRUE(widgets.ShowsTextWithin(area, QStringLiteral("Job Assist")));
    for (const char *hint : {"Use field menu to:", "Use jobs menu to:", "Use guideline menu to:"})
        EXPECT_TRUE(widgets.ShowsTextWithin(area, QString::fromLatin1(hint))) << hint;
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("Guidance-JobAssist.png")));

    // The pane follows the operator's menus: the field menu's page, clear of the menu.
    const auto paneShows = [&](const TShownWidgets &now, const char *words) {
        const SShownWidget *shown = pane(now);
        return shown && now.ShowsTextWithin(shown->area, QString::fromLatin1(words));
    };
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Guidance/FieldMenu"))));
    ASSERT_TRUE(m_Console.WaitUntilStill(QStringLiteral("Field/SelectField"), widgets));
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return paneShows(now, "Select an existing field,"); },
                                  &widgets));
    const SShownWidget *fieldMenu = widgets.Find(QStringLiteral("TMenuToolbar"), QStringLiteral("FieldMenu"));
    ASSERT_NE(fieldMenu, nullptr);
    ASSERT_NE(pane(widgets), nullptr);
    EXPECT_LT(pane(widgets)->area.right(), fieldMenu->area.left()) << "the pane covers the field menu";
    // The element opens its window in front of the pane, which turns to the window's page;
    // the window's close brings back the page of the menus open then (the overview once
    // the field menu has gone with its element's press).
    m_Console.Tap(Centre(*widgets.FindNamed(QStringLiteral("Field/SelectField"))));
    EXPECT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            return now.Find(QStringLiteral("TSelectFile")) && paneShows(now, "Select field from the list,");
        },
        &widgets))
        << Describe(widgets).toStdString();
    EXPECT_TRUE(paneShows(widgets, "Select nearby field using GPS."));
    EXPECT_FALSE(paneShows(widgets, "Select an existing field,"));
    m_Console.Grab(m_Pictures.filePath(QStringLiteral("Field-SelectField-JobAssist.png")));
    const SShownWidget *cancel = widgets.FindNamed(QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr) << Describe(widgets).toStdString();
    m_Console.Tap(Centre(*cancel));
    ASSERT_TRUE(m_Console.WaitFor(
        [&](const TShownWidgets &now) {
            const bool fieldMenu = now.Find(QStringLiteral("TMenuToolbar"), QStringLiteral("FieldMenu"));
            return !now.Find(QStringLiteral("TSelectFile"))
                   && paneShows(now, fieldMenu ? "Select an existing field," : "Use field menu to:");
        },
        &widgets))
        << Describe(widgets).toStdString();

    const SShownWidget *close = widgets.FindNamed(QStringLiteral("GuideClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(area.contains(close->area));
    m_Console.Tap(Centre(*close));
    EXPECT_TRUE(m_Console.WaitFor([&](const TShownWidgets &now) { return !pane(now) && MainScreenWhole(now); },
                                  &widgets))
        << Describe(widgets).toStdString();
}
