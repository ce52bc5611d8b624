#include "TJobExportOptionsWindow.h"
#include "TPushButton.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<bool> Flags(const TJobExportOptions &options)
{
    return {options.autoAdjustRanges, options.createShapeFiles, options.taskDataFiles, options.perPointDataFiles};
}

} // namespace

// The four options start on, off, on, on; OK reports the states in id order, Cancel
// reports nothing, and the states the operator left stay for the next showing.
TEST(TJobExportOptionsWindowTest, OkReportsTheStatesAndCancelKeepsThem)
{
    TJobExportOptionsWindow window(nullptr);
    window.Setup();
    EXPECT_EQ(window.GetTitle(), QStringLiteral("Job Report Options"));
    EXPECT_EQ(window.GetCaption().text(), QStringLiteral("Select Option(s)"));
    const char *const untranslated[] = {"Auto Adjust Ranges", "Create Shape Files", "Task Data Files",
                                        "Per Point Data Files"};
    for (int id = 0; id < TJobExportOptionsWindow::OptionCount; ++id) {
        ASSERT_NE(window.GetOptionButton(id), nullptr);
        EXPECT_TRUE(window.GetOptionButton(id)->isCheckable());
        EXPECT_EQ(window.GetOptionButton(id)->GetID(), id);
        EXPECT_EQ(window.GetOptionButton(id)->GetUntranslatedText(), QLatin1String(untranslated[id]));
    }
    EXPECT_EQ(window.GetOptionButton(4), nullptr);
    window.SetOptionVisible(4, false); // ignored

    std::vector<std::vector<bool>> selected;
    QObject::connect(&window, &TJobExportOptionsWindow::JobExportOptionsSelected,
                     [&selected](TJobExportOptions options) { selected.push_back(Flags(options)); });
    window.ShowWindow(false);
    window.GetOkButton()->click();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], std::vector<bool>({true, false, true, true}));

    window.ShowWindow(false);
    window.GetOptionButton(0)->click();
    window.GetOptionButton(1)->click();
    window.GetCancelButton()->click();
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_FALSE(window.isVisible());

    window.ShowWindow(false);
    window.SetOptionVisible(TJobExportOptionsWindow::TaskDataFilesOption, false);
    window.GetOkButton()->click();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[1], std::vector<bool>({false, true, true, true}));
}
