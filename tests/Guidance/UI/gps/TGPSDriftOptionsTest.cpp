/*
 * Works the GPS drift window through its arrows, rows and buttons, then compares the stored
 * parameters, the displayed values and the offsets handed to the steering double. Stored() writes
 * the step and both offsets, Open() lets the window take them up, and Press() emits an arrow's
 * click. Changes reach the parameters at once, so Cancel has to write the opening values back. The
 * steering controller hears of the offsets on OK and on a confirmed clear.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "TGPSDriftOptions.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"

#include <QButtonGroup>

namespace {

// The values are button ids, counted row by row over a grid of three by three: id / 3 is the row
// and id % 3 the column. East is 5, so row 1, column 2. The centre, 4, has no arrow and is left
// out.
enum EArrow { NorthWest = 0, North = 1, NorthEast = 2, West = 3, East = 5, SouthWest = 6, South = 7, SouthEast = 8 };

// The drift window beside the central controller, whose steering interface the test
// chooses; the offsets and the step start as each test sets them.
class TGPSDriftOptionsTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({});
        m_Controller->m_steeringAPI = &m_Steering;
        m_Window = std::make_unique<TGPSDriftOptions>(nullptr);
        m_Window->Setup();
    }

    // The window is destroyed before the steering pointer is cleared and the console it relies on
    // is taken down.
    void TearDown() override
    {
        m_Window.reset();
        m_Controller->m_steeringAPI = nullptr;
        ControllerConsole::TearDown();
    }

    // Has to run before Open(), because the window takes its starting values, and those Cancel
    // returns to, when it opens.
    void Stored(double step, double north, double east)
    {
        m_Config.SetParam(EParamID(12688), step, false);
        m_Config.SetParam(EParamID(12731), north, false);
        m_Config.SetParam(EParamID(12732), east, false);
    }

    // Reads the stored parameter and not the row, so a test can tell a saved change from one that
    // is merely displayed.
    double Param(int id) { return m_Config.GetParam(EParamID(id)).toDouble(); }

    void Open()
    {
        m_Window->ShowWindow(false);
        m_Window->Refresh();
    }

    void Press(int arrow)
    {
        // Looks the button up by id; the cast gives null for an id without a button, which the
        // ASSERT reports before the pointer is used.
        auto *button = qobject_cast<TPushButton *>(m_Window->GetDirectionButtons()->button(arrow));
        ASSERT_NE(button, nullptr) << arrow;
        emit button->Clicked(arrow);
    }

    TScriptedSteering m_Steering;
    std::unique_ptr<TGPSDriftOptions> m_Window;
};

TEST_F(TGPSDriftOptionsTest, TheArrowsHaveTheirCellsAndDirections)
{
    const QList<QAbstractButton *> buttons = m_Window->GetDirectionButtons()->buttons();
    ASSERT_EQ(buttons.size(), 8);
    EXPECT_EQ(m_Window->GetDirectionButtons()->button(4), nullptr) << "the centre cell stays empty";
    auto *northEast = qobject_cast<TPushButton *>(m_Window->GetDirectionButtons()->button(NorthEast));
    ASSERT_NE(northEast, nullptr);
    EXPECT_EQ(northEast->GetIconName(), QStringLiteral("ArrowNorthEast"));
    EXPECT_EQ(northEast->toolTip(), QStringLiteral("Drift North-East"));
    EXPECT_EQ(m_Window->GetNorthRow()->GetPropertyName(), QStringLiteral("North"));
    EXPECT_EQ(m_Window->GetIncrementRow()->GetProperties().Minimum, 0.0);
    EXPECT_EQ(m_Window->GetEastRow()->GetProperties().Minimum, -100.0);
    ASSERT_EQ(m_Window->GetEastRow()->GetProperties().UnitIncrements.size(), 1);
}

TEST_F(TGPSDriftOptionsTest, AnArrowMovesBothOffsetsByTheFullStepWithinTheirRange)
{
    struct SCase
    {
        double step, north, east;
        int arrow;
        double newNorth, newEast;
        bool refused;
    };
    // A move is refused as a whole when either offset would leave -100 to 100: from 100/0 with
    // step 0.5, north-east would need 100.5, so east stays at 0 too. Landing exactly on a limit is
    // allowed, as 99 + 1 = 100. A diagonal moves both offsets by the full step: 2.5 to the
    // south-west gives -2.5/-2.5. A step of 0 changes nothing and is not refused.
    const SCase cases[] = {
        {0.5, 100.0, 0.0, NorthEast, 100.0, 0.0, true},
        {1.0, 99.0, 0.0, North, 100.0, 0.0, false},
        {0.5, 10.0, -99.5, SouthWest, 9.5, -100.0, false},
        {0.0, 3.0, 4.0, South, 3.0, 4.0, false},
        {2.5, 0.0, 0.0, SouthWest, -2.5, -2.5, false},
        {1.0, 0.0, 100.0, SouthEast, 0.0, 100.0, true},
        {1.0, 0.0, 0.0, West, 0.0, -1.0, false},
        {1.0, 0.0, 0.0, NorthWest, 1.0, -1.0, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " from " << c.north << "/" << c.east << " arrow "
                                        << c.arrow);
        Stored(c.step, c.north, c.east);
        Open();
        // Hides a message left by the previous case, so that the visibility check below speaks for
        // this press alone.
        m_Window->GetRangeDialog().HideWindow();
        Press(c.arrow);
        EXPECT_DOUBLE_EQ(Param(12731), c.newNorth);
        EXPECT_DOUBLE_EQ(Param(12732), c.newEast);
        EXPECT_DOUBLE_EQ(m_Window->GetNorthRow()->GetNumericalValue(), c.newNorth);
        EXPECT_EQ(m_Window->GetRangeDialog().isVisible(), c.refused);
        if (c.refused) {
            EXPECT_EQ(m_Window->GetRangeDialog().GetMessage(), QStringLiteral("Enter a value between -100 and 100"));
        }
    }
}

TEST_F(TGPSDriftOptionsTest, CancelPutsBackWhatWasStoredWhenTheWindowOpened)
{
    Stored(1.0, 2.0, 3.0);
    Open();
    // Two presses with step 1 take east from 3 to 5. The step is changed afterwards, so it does
    // not affect them.
    Press(East);
    Press(East);
    m_Window->GetIncrementRow()->EnterNumber(5.0);
    m_Window->GetNorthRow()->EnterNumber(-7.0);
    EXPECT_DOUBLE_EQ(Param(12732), 5.0) << "every change is stored at once";
    EXPECT_DOUBLE_EQ(Param(12688), 5.0);
    EXPECT_DOUBLE_EQ(Param(12731), -7.0);

    m_Window->OnCancel();
    EXPECT_DOUBLE_EQ(Param(12688), 1.0);
    EXPECT_DOUBLE_EQ(Param(12731), 2.0);
    EXPECT_DOUBLE_EQ(Param(12732), 3.0);
    EXPECT_TRUE(m_Steering.offsets.isEmpty()) << "the controller is not told on cancel";
}

TEST_F(TGPSDriftOptionsTest, OkHandsTheOffsetsToTheSteeringController)
{
    Stored(1.0, 1.5, -0.25);
    Open();
    m_Window->OnOk();
    // An ASSERT, since the next lines index the list. A pair holds north first and east second, as
    // floats.
    ASSERT_EQ(m_Steering.offsets.size(), 1);
    EXPECT_FLOAT_EQ(m_Steering.offsets[0].first, 1.5f);
    EXPECT_FLOAT_EQ(m_Steering.offsets[0].second, -0.25f);
    EXPECT_FALSE(m_Window->isVisible());

    m_Controller->m_steeringAPI = nullptr;
    Open();
    m_Window->OnOk();
    EXPECT_FALSE(m_Window->isVisible()) << "without a controller OK only closes";
}

TEST_F(TGPSDriftOptionsTest, ClearZeroesTheDriftWithOrWithoutASteeringController)
{
    for (const bool steering : {true, false}) {
        SCOPED_TRACE(steering ? "with steering" : "without steering");
        m_Controller->m_steeringAPI = steering ? &m_Steering : nullptr;
        // The double is shared by both rounds, so offsets recorded with steering must go before
        // the round without it is counted.
        m_Steering.offsets.clear();
        Stored(1.0, 4.0, -6.0);
        Open();
        // This merely raises the question; the offsets are zeroed when the confirmation's Yes
        // arrives.
        m_Window->OnGPSDriftClear();
        EXPECT_TRUE(m_Window->GetClearConfirmation().isVisible());
        emit m_Window->GetClearConfirmation().Yes();
        // The GPS input applies the stored offsets for every receiver, so a clear
        // that left them would leave the drift in force.
        EXPECT_DOUBLE_EQ(Param(12731), 0.0);
        EXPECT_DOUBLE_EQ(Param(12732), 0.0);
        EXPECT_DOUBLE_EQ(m_Window->GetEastRow()->GetNumericalValue(), 0.0);
        // With steering, the controller is also told, once, with a pair of zeros. Without it the
        // list has to stay empty, and the index below is skipped.
        EXPECT_EQ(m_Steering.offsets.size(), steering ? 1 : 0);
        if (steering) {
            EXPECT_EQ(m_Steering.offsets[0], qMakePair(0.0f, 0.0f));
        }
    }
}

} // namespace
