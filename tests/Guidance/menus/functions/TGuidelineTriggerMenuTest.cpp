/*
 * Presses the elements of the trigger menu and follows the choice to where it ends up. A press
 * runs the element's activation, which stores the trigger in parameter 12728, where the recorder
 * counts the writes. The guideline controller shared by both menus announces the new mode, and the
 * guideline menu changes its icon, its name and its record element to match.
 */
#include "TGuidelineTriggerMenu.h"

#include "MenuConsole.h"
#include "TGuidelineMenu.h"
#include "TParamWriteRecorder.h"

#include <QSignalSpy>

#include <memory>

namespace {

// The trigger menu beside the guideline menu it serves, in adaptive-curve mode with a
// field and a curve active.
class GuidelineTriggerMenuTest : public MenuConsole
{
protected:
    void SetUp() override
    {
        MenuConsole::SetUp();
        SetParam(12730, 1);
        SetParam(12715, QStringLiteral("North"));
        TSystemSettingsProxy().SetActiveCurvePath(m_Drive.filePath(QStringLiteral("Curves/Pass")));
        m_Triggers = std::make_unique<TGuidelineTriggerMenu>(nullptr, m_Guidelines.get(), &m_Levels);
        m_Guideline = std::make_unique<TGuidelineMenu>(nullptr, m_Guidelines.get(), m_Controller.get(), &m_Levels,
                                                       -1, -1);
        // Listening starts here, so a test that prepares a value with SetParam clears the list
        // before it presses anything.
        m_Recorder.Listen(m_Config, EParamID(12728));
    }

    void TearDown() override
    {
        // Both menus hold plain pointers to the controllers of the base fixture, so they go before
        // the base fixture cleans up.
        m_Guideline.reset();
        m_Triggers.reset();
        MenuConsole::TearDown();
    }

    void Press(int control) { EXPECT_TRUE(m_Triggers->GetElementState(control)->GetActivationConfig().Invoke()); }
    const TElementState &Guideline(int control) const { return *m_Guideline->GetElementState(control); }

    TParamWriteRecorder m_Recorder;
    std::unique_ptr<TGuidelineTriggerMenu> m_Triggers;
    std::unique_ptr<TGuidelineMenu> m_Guideline;
};

} // namespace

// A new trigger is written once and shown by the guideline menu, whose record element
// follows it; the current trigger is written again by no one.
TEST_F(GuidelineTriggerMenuTest, ADifferentTriggerIsStoredOnceAndTheSameNotAtAll)
{
    SetParam(12728, 0);
    m_Recorder.writes.clear();
    QSignalSpy announced(m_Guidelines.get(), &TGuidelineController::GuidelineACModeChanged);
    m_Guideline->RefreshMenu();
    ASSERT_FALSE(Guideline(47).IsEnabled()) << "coverage records by itself";

    // Control 44 stands for the value 0, which is already stored, so neither a write nor an
    // announcement follows.
    Press(44);
    EXPECT_TRUE(m_Recorder.writes.isEmpty());
    EXPECT_EQ(announced.count(), 0);

    Press(43);
    ASSERT_EQ(m_Recorder.writes.size(), 1);
    EXPECT_EQ(m_Recorder.writes.first().second.toInt(), 1);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().at(0).toInt(), 1);
    EXPECT_EQ(Guideline(41).GetIconName(), QStringLiteral("TriggerManual"));
    EXPECT_EQ(Guideline(41).GetName(), QStringLiteral("Manual Triggered Adaptive Curve Mode"));
    EXPECT_TRUE(Guideline(47).IsEnabled());

    // Going back to 0 makes two writes in all, as the list still holds the one from control 43.
    Press(44);
    EXPECT_EQ(m_Recorder.writes.size(), 2);
    EXPECT_FALSE(Guideline(47).IsEnabled());
}

TEST_F(GuidelineTriggerMenuTest, AStoredValueOutsideTheTriggersDiffersFromEach)
{
    for (int control : {42, 43, 44}) {
        SCOPED_TRACE(control);
        // 7 is none of the trigger values 0, 1 and 2, so even control 44 finds a difference. It is
        // stored afresh on each pass because the press before has replaced it.
        SetParam(12728, 7);
        m_Recorder.writes.clear();
        Press(control);
        EXPECT_EQ(m_Recorder.writes.size(), 1);
    }
    // The loop ends with control 44, so its value 0 is what remains.
    EXPECT_EQ(Param(12728).toInt(), 0);
}

TEST_F(GuidelineTriggerMenuTest, TheThreeTriggersCloseTheirMenuWhenChosen)
{
    const struct
    {
        int control;
        const char *key;
        const char *icon;
        const char *toolTip;
    } elements[] = {
        {42, "UTurn", "TriggerUTurn", "U-Turn Triggered Adaptive Curve Mode"},
        {43, "Manual", "TriggerManual", "Manual Triggered Adaptive Curve Mode"},
        {44, "Coverage", "TriggerCoverage", "Coverage Triggered Adaptive Curve Mode"},
    };
    ASSERT_EQ(m_Triggers->GetElementsState().size(), 3);
    for (const auto &e : elements) {
        SCOPED_TRACE(e.control);
        const TElementState *element = m_Triggers->GetElementState(e.control);
        ASSERT_NE(element, nullptr);
        // ToPath(false) joins the fixed keys, ToPath(true) the displayed texts.
        EXPECT_EQ(element->GetMMIDef().ToPath(false, '/'), QStringLiteral("Guidelines/") + e.key);
        EXPECT_EQ(element->GetMMIDef().ToPath(true, '/'), QStringLiteral("Guidelines/") + e.toolTip);
        EXPECT_EQ(element->GetIconName(), QString::fromLatin1(e.icon));
        EXPECT_EQ(element->GetName(), QString::fromLatin1(e.toolTip));
        EXPECT_EQ(element->GetActivationConfig().GetHideMode(), ElementHideMenu);
    }
}
