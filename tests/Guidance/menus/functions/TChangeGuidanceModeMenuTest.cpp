/*
 * Checks the menu that switches the guidance mode: which of its five elements are visible and
 * enabled, what a press does, and how each element is described. A new menu is built for each case
 * on the console's guideline controller and user levels. The current mode comes from parameter
 * 12730, and feature 18 switches controlled traffic. The menu takes up a changed setting on
 * RefreshMenu or on the controller's GuidelineModeChanged signal, so the cases change the setting
 * first and then trigger one of the two.
 */
#include "TChangeGuidanceModeMenu.h"

#include "MenuConsole.h"

#include <QSignalSpy>

#include <memory>

namespace {

// The mode of each element, in the menu's order.
const int ElementModes[] = {0, 1, 2, 3, 6};

class ChangeGuidanceModeMenuTest : public MenuConsole
{
protected:
    void SetUp() override
    {
        MenuConsole::SetUp();
        m_Menu = std::make_unique<TChangeGuidanceModeMenu>(nullptr, m_Guidelines.get(), &m_Levels);
    }

    void TearDown() override
    {
        // The menu goes first, because the base TearDown destroys the guideline controller it was
        // built on.
        m_Menu.reset();
        MenuConsole::TearDown();
    }

    const TElementState &Element(int control) const { return *m_Menu->GetElementState(control); }
    // Runs the activation whether or not the element is visible, so a case can press the element
    // of the current mode as a hard key would.
    void Press(int control) { EXPECT_TRUE(Element(control).GetActivationConfig().Invoke()); }

    std::unique_ptr<TChangeGuidanceModeMenu> m_Menu;
};

} // namespace

// Every mode but the current one is offered; the controlled-traffic modes have no
// element, so all five show there.
TEST_F(ChangeGuidanceModeMenuTest, EveryModeButTheCurrentOneIsOffered)
{
    // Modes 4 and 5 match no entry of ElementModes, so all five controls show; at mode 6 only
    // control 4 is hidden.
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE(mode);
        SetParam(12730, mode);
        m_Menu->RefreshMenu();
        for (int control = 0; control < 5; ++control) {
            EXPECT_EQ(Element(control).IsVisible(), ElementModes[control] != mode) << "control " << control;
            EXPECT_TRUE(Element(control).IsEnabled());
        }
    }
}

TEST_F(ChangeGuidanceModeMenuTest, ControlledTrafficDisablesEveryMode)
{
    SetFeature(18, true);
    // Emitting the signal by hand makes the menu evaluate its elements again without RefreshMenu.
    m_Guidelines->GuidelineModeChanged(AB_LINE_PATTERN);
    for (int control = 0; control < 5; ++control)
        EXPECT_FALSE(Element(control).IsEnabled()) << control;
    // Nothing sets the mode here: the fresh configuration store yields mode 0, which is element
    // 0's.
    EXPECT_FALSE(Element(0).IsVisible()) << "visibility still follows the mode";

    SetFeature(18, false);
    m_Menu->RefreshMenu();
    for (int control = 0; control < 5; ++control)
        EXPECT_TRUE(Element(control).IsEnabled()) << control;
}

// A hard key bound to the current mode changes nothing; guide-lock is mode 6, and the
// menu follows the change it made.
TEST_F(ChangeGuidanceModeMenuTest, APressChangesTheModeUnlessItIsTheCurrentOne)
{
    SetParam(12730, 0);
    QSignalSpy changes(m_Guidelines.get(), &TGuidelineController::GuidelineModeChanged);
    Press(0);
    EXPECT_EQ(changes.count(), 0);

    // Control 4 stands for mode 6, the one place where position and mode number differ.
    Press(4);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).value<EGuidanceMode>(), GUIDELOCK_PATTERN);
    EXPECT_EQ(GetCurrentGuidanceMode(), 6);
    EXPECT_FALSE(Element(4).IsVisible());
    EXPECT_TRUE(Element(0).IsVisible());
}

// The elements are the recipe's, closing only their own menu when chosen.
TEST_F(ChangeGuidanceModeMenuTest, EachElementIsAGuidelinesHardKeyThatClosesItsMenu)
{
    const struct
    {
        const char *key;
        const char *text;
        const char *icon;
    } elements[] = {
        {"ABMode", "AB Line Guidance Mode", "ABLine"},
        {"AdaptiveCurveMode", "Adaptive Curve Guidance Mode", "AdaptiveCurves"},
        {"IdenticalCurveMode", "Identical Curve Guidance Mode", "IdenticalCurves"},
        {"PivotMode", "Center Pivot Guidance Mode", "Pivot"},
        {"GuidelockMode", "Guidelock Guidance Mode", "guidelock"},
    };
    ASSERT_EQ(m_Menu->GetElementsState().size(), 5);
    for (int control = 0; control < 5; ++control) {
        SCOPED_TRACE(control);
        const TElementState &element = Element(control);
        EXPECT_EQ(element.GetMMIDef().ToPath(false, '/'), QStringLiteral("Guidelines/") + elements[control].key);
        EXPECT_EQ(element.GetName(), QString::fromLatin1(elements[control].text));
        EXPECT_EQ(element.GetIconName(), QString::fromLatin1(elements[control].icon));
        EXPECT_TRUE(element.GetMMIDef().GetFlag());
        EXPECT_EQ(element.GetActivationConfig().GetHideMode(), ElementHideMenu);
    }
}
