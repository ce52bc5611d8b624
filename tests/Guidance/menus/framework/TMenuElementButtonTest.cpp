#include "TMenuElementButton.h"

#include "MenuElementRecipe.h"
#include "ScreenGlobals.h"
#include "TScreen.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TElementState Element(int id, const QString &name, const QString &icon, int subMenu = -1)
{
    const TActivationConfig activation = subMenu >= 0 ? TActivationConfig(subMenu, ElementHideNone)
                                                      : TActivationConfig(nullptr, "OnAction", ElementHideAllMenus);
    return MakeMenuElement(EControl(id), TMMIDef("Guidance", "GUIDANCE"), TMMIDef(name, "Action" + name), activation,
                           name, icon);
}

TEST(TMenuElementButtonTest, AppliesTheElement)
{
    QWidget parent;
    TToolboxMenuElementButton withIcon(&parent, 4, Element(7, "Nudge", "NudgeIcon"));
    EXPECT_EQ(withIcon.toolTip(), "Nudge");
    EXPECT_EQ(withIcon.text(), "") << "an icon takes the caption's place";
    EXPECT_EQ(withIcon.GetID(), 7);
    EXPECT_EQ(withIcon.objectName(), QString("GUIDANCE") + QChar(7) + "ActionNudge");
    EXPECT_EQ(withIcon.GetMenuID(), 4);

    TToolboxMenuElementButton textOnly(&parent, 4, Element(8, "Reset", QString()));
    EXPECT_EQ(textOnly.text(), "Reset");
    EXPECT_EQ(textOnly.toolTip(), "Reset");

    QSignalSpy clicks(&textOnly, qOverload<int, int>(&TMenuElementButton::Clicked));
    textOnly.click();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first(), QVariantList({4, 8}));
}

// The job menu's element on a console that built no job menu opens nothing: greyed.
TEST(TMenuElementButtonTest, AnElementThatOpensNoMenuAndCallsNothingIsGreyed)
{
    QWidget parent;
    TToolbarMenuElementButton opensNothing(
        &parent, 4,
        MakeMenuElement(EControl(28), TMMIDef("Guidance", "GUIDANCE"), TMMIDef("Job Menu", "JobMenu"),
                        TActivationConfig(-1, ElementHideNone), "Job Menu", "job"),
        1.0f);
    EXPECT_FALSE(opensNothing.isEnabled());
    TToolbarMenuElementButton opensAMenu(&parent, 4, Element(27, "Field Menu", "Field", 6), 1.0f);
    EXPECT_TRUE(opensAMenu.isEnabled());
}

TEST(TMenuElementButtonTest, VisibilityFollowsOnlyWhenAsked)
{
    QWidget parent;
    TElementState element = Element(7, "Nudge", "NudgeIcon");
    TShortcutMenuElementButton button(&parent, 1, element);
    EXPECT_FALSE(button.isHidden());

    element.SetVisible(false);
    element.SetEnabled(false);
    button.SetElementState(2, element, false);
    EXPECT_FALSE(button.isHidden());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.GetMenuID(), 2);
    button.SetElementState(2, element, true);
    EXPECT_TRUE(button.isHidden());
}

TEST(TMenuElementButtonTest, TheOverlayMarksOnlyToolboxElementsThatOpenAMenu)
{
    QWidget parent;
    TToolboxMenuElementButton action(&parent, 1, Element(7, "Nudge", "NudgeIcon"));
    TToolboxMenuElementButton subMenu(&parent, 1, Element(8, "More", "MoreIcon", 5));
    TToolbarMenuElementButton toolbar(&parent, 1, Element(8, "More", "MoreIcon", 5), 1.0f);
    EXPECT_FALSE(action.IsOverlayShown());
    EXPECT_TRUE(subMenu.IsOverlayShown());
    EXPECT_FALSE(toolbar.IsOverlayShown()) << "toolbar buttons have no overlay";

    TScreen screen;
    MainScreen = &screen;
    screen.SetMenuOverlaySuppressed(true);
    EXPECT_FALSE(subMenu.IsOverlayShown());
    MainScreen = nullptr;
}

TEST(TMenuElementButtonTest, SizesAndScale)
{
    QWidget parent;
    const int height = TASK_TOOLBAR_BUTTON_HEIGHT;
    TASK_TOOLBAR_BUTTON_HEIGHT = 50;
    TToolbarMenuElementButton toolbar(&parent, 1, Element(7, "Nudge", "NudgeIcon"), 1.0f);
    EXPECT_EQ(toolbar.size(), QSize(TASK_TOOLBAR_BUTTON_WIDTH, 50));
    toolbar.SetButtonScale(1.25f);
    EXPECT_EQ(toolbar.height(), 62);
    toolbar.SetButtonScale(1.5f);
    EXPECT_EQ(toolbar.height(), 75);
    TToolbarMenuElementButton scaled(&parent, 1, Element(7, "Nudge", "NudgeIcon"), 1.25f);
    EXPECT_EQ(scaled.height(), 62);
    TASK_TOOLBAR_BUTTON_HEIGHT = height;

    TToolboxMenuElementButton toolbox(&parent, 1, Element(7, "Nudge", "NudgeIcon"));
    EXPECT_EQ(toolbox.size(), QSize(80, 60));
    EXPECT_EQ(int(toolbox.GetSharedBackground()), 0);
    TShortcutMenuElementButton shortcut(&parent, 1, Element(7, "Nudge", "NudgeIcon"));
    EXPECT_EQ(shortcut.size(), QSize(SHORTCUT_BUTTON_WIDTH, SHORTCUT_BUTTON_HEIGHT));
    EXPECT_EQ(int(shortcut.GetSharedBackground()), 3);
    EXPECT_EQ(int(toolbar.GetSharedBackground()), 50);
}

} // namespace
