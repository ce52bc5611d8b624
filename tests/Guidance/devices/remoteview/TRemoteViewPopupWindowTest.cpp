#include "TVncPopupWindow.h"

#include "PopupWindowGlobals.h"
#include "TScreen.h"

#include <gtest/gtest.h>

TEST(TRemoteViewPopupWindowTest, ContentSizeStaysWithinTheLargestPopup)
{
    const struct
    {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    } cases[] = {
        {300, 150, 300, 150},
        {5000, -3, REMOTEVIEW_POPUP_WINDOW_WIDTH, 0},
        {-1, 5000, 0, REMOTEVIEW_POPUP_WINDOW_HEIGHT},
        {REMOTEVIEW_POPUP_WINDOW_WIDTH, REMOTEVIEW_POPUP_WINDOW_HEIGHT, REMOTEVIEW_POPUP_WINDOW_WIDTH,
         REMOTEVIEW_POPUP_WINDOW_HEIGHT},
    };
    for (const auto &c : cases) {
        TVncPopupWindow popup(nullptr);
        EXPECT_FALSE(popup.IsSizePending());
        popup.SetContentSize(c.width, c.height);
        EXPECT_EQ(popup.GetContentWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(popup.GetContentHeight(), c.expectedHeight) << c.height;
        EXPECT_TRUE(popup.IsSizePending());
    }
}

// The remote-view manager speaks to every view at once: each view answers only for its
// own number, and a full view already shown is not maximised again.
TEST(TRemoteViewPopupWindowTest, TitleAndMaximiseRequestsReachOnlyTheirOwnView)
{
    TScreen screen;
    MainScreen = &screen;
    TWindowManager *windows = screen.GetWindowManager();
    const int before = windows->GetMaximizedMiniView();
    {
        TVncPopupWindow view(nullptr);
        view.SetNumber(1);
        view.OnRemoteViewTitleChange(0, QStringLiteral("other"));
        EXPECT_TRUE(view.windowTitle().isEmpty());
        view.OnRemoteViewTitleChange(1, QStringLiteral("Sprayer app"));
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Sprayer app"));

        for (int other : {0, 0xFFFFFF, -1}) {
            view.OnMaximizeFullView(other);
            EXPECT_EQ(windows->GetMaximizedMiniView(), before) << other;
        }
        view.OnMaximizeFullView(1);
        EXPECT_EQ(windows->GetMaximizedMiniView(), 21);

        windows->OnMaximizeMiniView(-1);
        view.show();
        view.OnMaximizeFullView(1);
        EXPECT_EQ(windows->GetMaximizedMiniView(), -1);
    }
    MainScreen = nullptr;
}
