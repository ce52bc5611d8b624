/*
 * Drives the coverage restore dialog with the controller's signals and checks what the operator
 * sees at each stage. Setup and MakeSystemConnections come before the first signal, as the dialog
 * has to be connected to follow the reports.
 */
#include "TRestoreCoverageProgress.h"

#include "SystemPageFixture.h"

#include <QPushButton>

namespace {

class TRestoreCoverageProgressDialogTest : public SystemPageTest
{
protected:
    void TearDown() override
    {
        // One test points the controller at the fixture's features; the pointer is cleared before
        // the base class takes its own state down.
        m_Controller.m_features = nullptr;
        SystemPageTest::TearDown();
    }
};

} // namespace

TEST_F(TRestoreCoverageProgressDialogTest, EachReportNamesTheLayerAndTheEndLetsTheOperatorClose)
{
    // This parameter supplies the layer count that the dialog gives back once the restore is in
    // progress.
    Set(6572, 3);
    TRestoreCoverageProgress dialog(nullptr);
    dialog.Setup();
    dialog.MakeSystemConnections();
    EXPECT_FALSE(dialog.GetCancelButton()->isVisibleTo(&dialog));
    emit m_Controller.RestoreCoverageInProgressSignal();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetLayerCount(), 3);
    // The signal counts layers from 0 and the text from 1, so index 0 reads as layer 1 and index 2
    // as layer 3.
    emit m_Controller.LoadingCoverageProgress(0, 40);
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Restoring coverage layer 1 of 3"));
    EXPECT_EQ(dialog.GetProgress(), 40);
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    emit m_Controller.LoadingCoverageProgress(2, 100);
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Restoring coverage layer 3 of 3"));
    // The last layer at 100 still shows its layer text; the closing text comes with this signal.
    emit m_Controller.RestoreCoverageCompletedSignal();
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Coverage Restored"));
    EXPECT_EQ(dialog.GetProgress(), 100);
    EXPECT_TRUE(dialog.isVisible()) << "it waits for the operator";
    ASSERT_TRUE(dialog.GetOkButton()->isVisible());
    ASSERT_TRUE(dialog.GetOkButton()->isEnabled());
    dialog.GetOkButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TRestoreCoverageProgressDialogTest, ACompletionWithoutReportsShowsTheEndWithOkAsItWas)
{
    TRestoreCoverageProgress dialog(nullptr);
    dialog.Setup();
    dialog.MakeSystemConnections();
    dialog.ShowWindow(false);
    emit m_Controller.RestoreCoverageCompletedSignal();
    EXPECT_EQ(dialog.GetMessage(), QStringLiteral("Coverage Restored"));
    EXPECT_EQ(dialog.GetProgress(), 100);
    EXPECT_TRUE(dialog.GetOkButton()->isVisible());
    EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
}

TEST_F(TRestoreCoverageProgressDialogTest, TheTitleFollowsTheTaskDataFeatureAtEachShow)
{
    m_Controller.m_features = &m_Features;
    TRestoreCoverageProgress dialog(nullptr);
    dialog.Setup();
    dialog.ShowWindow(false);
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Job Loading"));
    dialog.HideWindow();
    // The same dialog is shown again with feature 61 on, so a title fixed at construction or in
    // Setup would fail.
    m_Features.SetEnabledSet({61});
    dialog.ShowWindow(false);
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Task Loading"));
}
