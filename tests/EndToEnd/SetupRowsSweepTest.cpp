#include "SetupRowsSweep.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace Walking;

TEST_P(SetupRowsSweep, EveryOfferedRowOpensItsEditorAndCancelStoresNothing)
{
    const SSweptGroup &group = *GetParam().group;
    StartTheGroup(false);
    ASSERT_FALSE(HasFatalFailure());
    for (const SStep &page : group.pages) {
        SCOPED_TRACE(page.title);
        TShownWidgets widgets;
        OpenThePage(page, widgets);
        ASSERT_FALSE(HasFatalFailure());
        m_Console.Grab(m_Pictures.filePath(PictureName(QString::fromLatin1(page.shows))));
        QStringList swept;
        const int tabs = int(Tabs(widgets, page).size());
        for (int tab = 0; tab < std::max(1, tabs); ++tab) {
            // The page opens on the tab shown last: each is chosen in turn.
            if (tabs > 1)
                ChooseTab(page, tab, widgets);
            ASSERT_FALSE(HasFatalFailure());
            SweepTheShownTab(page, tab, widgets, swept);
            ASSERT_FALSE(HasFatalFailure());
        }
        std::cout << "[ swept    ] " << page.title << ": " << swept.join(QStringLiteral(", ")).toStdString() << std::endl;
        // Left once as it is, the page has kept what it keeps on leaving; opened again, its
        // list is left open as the operator leaves it.
        LeaveSetupPage(m_Console);
        ASSERT_FALSE(HasFatalFailure());
        OpenThePage(page, widgets);
        ASSERT_FALSE(HasFatalFailure());
        LeaveWithAListOpen(page, widgets);
        ASSERT_FALSE(HasFatalFailure());
        LeaveSetupPage(m_Console);
        ASSERT_FALSE(HasFatalFailure());
    }
    QString output;
    EXPECT_TRUE(m_Console.Stop(&output)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groups, SetupRowsSweep, ::testing::ValuesIn(Sweeps()),
                         [](const ::testing::TestParamInfo<SSweep> &info) {
                             return std::string(info.param.group->name) + "_" + std::to_string(info.param.panel.width())
                                 + "x" + std::to_string(info.param.panel.height());
                         });

} // namespace
