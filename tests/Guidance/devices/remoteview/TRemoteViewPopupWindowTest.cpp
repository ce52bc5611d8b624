/*
 * Checks that a popup clamps its width and height separately to between zero and the largest
 * popup, and that setting a size marks it as pending.
 */
#include "TVncPopupWindow.h"

#include "PopupWindowGlobals.h"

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
        // A new popup for each case, since the pending mark left by the last one would fail the
        // next check.
        TVncPopupWindow popup(nullptr);
        EXPECT_FALSE(popup.IsSizePending());
        popup.SetContentSize(c.width, c.height);
        EXPECT_EQ(popup.GetContentWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(popup.GetContentHeight(), c.expectedHeight) << c.height;
        EXPECT_TRUE(popup.IsSizePending());
    }
}
