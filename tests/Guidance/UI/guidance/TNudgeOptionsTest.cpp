/*
 * Drives the nudge options window through its buttons and rows, then checks the result in the rows
 * shown, the guideline controller's offset and the stored parameters. Each test calls Build first,
 * which stores the starting nudge, creates the controller and registers the screens, and then
 * Open. That showing settles what Cancel goes back to, unless the window was merely hidden before.
 * The screen navigator hands out the windows while the fixture owns the controller, so teardown
 * removes the screens before the controller goes.
 */
#include "PatternConsole.h"

#include "TGuidelineController.h"
#include "TNudgeOptions.h"
#include "TNudgePatternFailedMessage.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "ParamNumbers.h"

#include <QWidget>

namespace {

// The stored nudge of the point (first) guidance mode.
constexpr EParamID FirstModeNudgeParam = EParamID(12681);

// The nudge options window and the limit message on the main background, beside the
// central and the guideline controllers, a swath of 10 m and a nudge step of 0.1 m.
class TNudgeOptionsTest : public PatternConsole
{
protected:
    void SetUp() override
    {
        PatternConsole::SetUp();
        m_Config.SetParam(EParamID(12), 10.0, false);
        m_Config.SetParam(EParamID(12730), 0, false);
        m_Config.SetParam(NudgeStepParam, 0.1, false);
    }

    void TearDown() override
    {
        TScreenNavigator::RemoveAllScreens();
        m_Guidelines.reset();
        PatternConsole::TearDown();
    }

    // The window with the guideline controller starting from the stored nudge.
    TNudgeOptions &Build(double storedNudge = 0.0)
    {
        m_Config.SetParam(FirstModeNudgeParam, storedNudge, false);
        // The controller takes its starting offset from the parameter stored just above, so that
        // order matters. On a second Build in one test the new controller is constructed before
        // the assignment destroys the old one.
        m_Guidelines = std::make_unique<TGuidelineController>(nullptr);
        m_Background.resize(800, 480);
        m_Background.show();
        TScreenNavigator::AddScreen<TNudgeOptions>(TNudgeOptions::ScreenId, &m_Background);
        TScreenNavigator::AddScreen<TNudgePatternFailedMessage>(TNudgePatternFailedMessage::ScreenId, &m_Background);
        // The cast is unchecked and relies on this id having been registered with a TNudgeOptions.
        // The pointer does not own the window, so it is fetched again by every Build.
        m_Window = static_cast<TNudgeOptions *>(TScreenNavigator::GetScreen(TNudgeOptions::ScreenId));
        m_Window->MakeSystemConnections();
        return *m_Window;
    }

    void Open() { m_Window->ShowWindow(false); }
    void Press(int button) { m_Window->GetControlButton(button)->click(); }
    TPropertyWidget *Row(int index) const
    {
        // Row 0 is the nudge step and row 1 the total. The index must lie within the list, so the
        // first test asserts that there are two rows before it reads them.
        return m_Window->GetContentWidget()->findChildren<TPropertyWidget *>().at(index);
    }
    TWindow *LimitMessage() const { return TScreenNavigator::GetScreen(TNudgePatternFailedMessage::ScreenId); }
    float Total() const { return m_Guidelines->GetNudgeOffset(); }
    double Step() const { return m_Config.GetParam(NudgeStepParam).toDouble(); }

    QWidget m_Background;
    std::unique_ptr<TGuidelineController> m_Guidelines;
    TNudgeOptions *m_Window = nullptr;
};

enum EButton
{
    Left = 0,
    Right = 1,
};

} // namespace

TEST_F(TNudgeOptionsTest, OpensWithTheStepAndTheTotalOfTheCurrentMode)
{
    Build(2.5);
    Open();
    EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Nudge Options"));
    EXPECT_EQ(m_Window->GetTitleIcon(), QStringLiteral("nudge_options"));
    EXPECT_EQ(m_Window->GetContentWidget()->height(), 143);
    ASSERT_EQ(m_Window->GetContentWidget()->findChildren<TPropertyWidget *>().size(), 2);
    EXPECT_EQ(Row(0)->GetPropertyName(), QStringLiteral("Nudge Offset"));
    EXPECT_DOUBLE_EQ(Row(0)->GetNumericalValue(), 0.1);
    EXPECT_EQ(Row(1)->GetPropertyName(), QStringLiteral("Total Nudge"));
    EXPECT_DOUBLE_EQ(Row(1)->GetNumericalValue(), 2.5);
    EXPECT_EQ(m_Window->GetControlButton(Left)->toolTip(), QStringLiteral("Nudge Guideline to the Left"));
    EXPECT_EQ(m_Window->GetControlButton(Right)->toolTip(), QStringLiteral("Nudge Guideline to the Right"));
    // While the operator nudges here no other guideline operation starts.
    EXPECT_TRUE(m_Guidelines->IsOperationInProgress());
    m_Window->OnOk();
    EXPECT_FALSE(m_Guidelines->IsOperationInProgress());
}

TEST_F(TNudgeOptionsTest, ANudgePastOneHundredMetresIsRefusedWithTheLimitMessage)
{
    // One step to the right would give 99.95 + 0.1 = 100.05, past the limit. The nudge is dropped
    // whole: the total stays at 99.95 and is not cut to 100.
    Build(99.95);
    Open();
    Press(Right);
    EXPECT_FLOAT_EQ(Total(), 99.95f);
    EXPECT_FLOAT_EQ(float(Row(1)->GetNumericalValue()), 99.95f);
    ASSERT_TRUE(LimitMessage()->isVisible());
    auto *message = static_cast<TMessageDialog *>(LimitMessage());
    EXPECT_EQ(message->GetTitle(), QStringLiteral("Nudge Guideline"));
    EXPECT_EQ(message->GetMessage(), QStringLiteral("Guideline patterns can only be offset by up to +/-100m"));
    EXPECT_EQ(message->GetType(), TMessageDialog::OkDialog);

    // Hidden by hand, so that the last check proves the allowed nudge to 99.85 did not raise the
    // message again.
    LimitMessage()->HideWindow();
    Press(Left);
    EXPECT_NEAR(Total(), 99.85f, 1e-4);
    EXPECT_NEAR(Row(1)->GetNumericalValue(), 99.85, 1e-4);
    EXPECT_FALSE(LimitMessage()->isVisible());
}

TEST_F(TNudgeOptionsTest, CancelTakesBackTheNudgesAndOkKeepsThem)
{
    const struct
    {
        bool ok;
        // Two steps of 0.1 take 1.0 to 1.2; Cancel has to return to 1.0 and OK to keep 1.2, in the
        // stored parameter as well.
        float total;
    } cases[] = {{false, 1.0f}, {true, 1.2f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ok);
        Build(1.0);
        Open();
        Press(Right);
        Press(Right);
        EXPECT_NEAR(Total(), 1.2f, 1e-4);
        c.ok ? m_Window->OnOk() : m_Window->OnCancel();
        EXPECT_FALSE(m_Window->isVisible());
        EXPECT_NEAR(Total(), c.total, 1e-4);
        EXPECT_NEAR(m_Config.GetParam(FirstModeNudgeParam).toFloat(), c.total, 1e-4);
        TScreenNavigator::RemoveAllScreens();
    }
}

TEST_F(TNudgeOptionsTest, CancelWritesBackOnlyWhatWasEdited)
{
    Build(3.0);
    Open();
    // A typed step counts at once, without OK: the next press to the left moves 3.0 by 0.5 to 2.5.
    Row(0)->EnterNumber(0.5);
    EXPECT_DOUBLE_EQ(Step(), 0.5);
    Press(Left);
    EXPECT_NEAR(Total(), 2.5f, 1e-4);
    m_Window->OnCancel();
    EXPECT_NEAR(Step(), 0.1, 1e-6);
    EXPECT_NEAR(Total(), 3.0f, 1e-4);

    // Nothing edited: what others stored meanwhile stays.
    Open();
    // Both values change without the window's rows being touched, so Cancel must not put back the
    // 0.1 and 3.0 present when it opened.
    m_Config.SetParam(NudgeStepParam, 0.3, false);
    m_Guidelines->SetNudgeOffset(4.0f);
    m_Window->OnCancel();
    EXPECT_NEAR(Step(), 0.3, 1e-6);
    EXPECT_FLOAT_EQ(Total(), 4.0f);
}

TEST_F(TNudgeOptionsTest, TypedValuesStayWithinTheRowsRanges)
{
    Build();
    Open();
    // The cases share one open window, so each starts from what the last one left: the step stays
    // at 100 once 250 was cut to it. A typed total of 150 is cut to 100, whereas a button press
    // past the limit is refused.
    const struct
    {
        int row;
        double typed;
        double step;
        float total;
    } cases[] = {
        {0, 0.0, 0.001, 0.0f}, {0, 250.0, 100.0, 0.0f}, {1, 150.0, 100.0, 100.0f}, {1, -7.5, 100.0, -7.5f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Row(c.row)->EnterNumber(c.typed);
        EXPECT_NEAR(Step(), c.step, 1e-9);
        EXPECT_FLOAT_EQ(Total(), c.total);
        EXPECT_NEAR(Row(1)->GetNumericalValue(), c.total, 1e-6);
    }
    // A typed total is taken back by Cancel like a nudge.
    m_Window->OnCancel();
    EXPECT_FLOAT_EQ(Total(), 0.0f);
    EXPECT_NEAR(Step(), 0.1, 1e-6);
}

TEST_F(TNudgeOptionsTest, OnlyOkOrCancelMakeTheNextShowSaveAfresh)
{
    Build(0.0);
    Open();
    Press(Right);
    m_Window->OnOk();
    Open();
    Press(Right);
    m_Window->OnCancel();
    // The second showing saved the 0.1 kept by OK, so Cancel goes from 0.2 back to 0.1 and not to
    // 0.0.
    EXPECT_NEAR(Total(), 0.1f, 1e-4);

    // Hidden some other way, the window comes back with what it saved.
    Open();
    Press(Right);
    m_Window->HideWindow();
    Open();
    Press(Right);
    m_Window->OnCancel();
    // The total went 0.1, 0.2, 0.3 over the two showings. A save at the second one would have
    // brought back 0.2.
    EXPECT_NEAR(Total(), 0.1f, 1e-4);
}
