/*
 * Drives the GPS advanced options page as an operator would, then checks what its rows show and
 * which calls the scripted receiver recorded. SetUp plugs the receiver and steering doubles into
 * the controller, Page() builds the page on first use, and Edit() runs one complete edit of a row.
 * Tests change a double's fields, such as simulationActive, and then refresh or reshow the page so
 * that the rows take up the new state. Recorded calls pile up in the receiver, so a test clears
 * them before it checks a later step.
 */
#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "FeatureQueries.h"
#include "TAppUserLevels.h"
#include "TGPSAdvOptions.h"
#include "TScreen.h"

#include <QTimer>

namespace {

constexpr int SimulationControl = 135;

// The advanced options under a main screen, beside the central controller with a Sable-4
// receiver whose steering interface reports itself ready; feature 103 (the toolbar's
// simulator button) on offer.
class TGPSAdvOptionsTest : public ControllerConsole
{
protected:
    // The console is built first because the lines after it use its features, controller and
    // parameters. The page itself is not built here, so a test can still change rights or receiver
    // state before the page exists.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({103});
        SetAppFeatures(m_Features.get());
        m_Screen = std::make_unique<TScreen>();
        MainScreen = m_Screen.get();
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Controller->m_steeringAPI = &m_Steering;
        m_Config.SetParam(EParamID(12570), 5, false);
        // Stored latitude and longitude. A position is sent as a pair, so the coordinate a test
        // leaves alone comes from here: editing the latitude to 48.5 sends 48.5 with 5.5.
        m_Config.SetParam(EParamID(12604), 52.25, false);
        m_Config.SetParam(EParamID(12605), 5.5, false);
        m_UserLevels = std::make_unique<TAppUserLevels>(m_Features.get());
    }

    // The page goes first, while the screen and the interfaces it works with still exist. The
    // global pointers are cleared before the objects behind them are destroyed, so nothing is left
    // dangling for the next test.
    void TearDown() override
    {
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_steeringAPI = nullptr;
        MainScreen = nullptr;
        m_Screen.reset();
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    // Builds the page on the first call and returns the same one afterwards. After m_Page.reset()
    // the next call starts again with a fresh page.
    TGPSAdvOptions &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TGPSAdvOptions>(nullptr, m_UserLevels.get());
            m_Page->Setup();
            // With the timer stopped, no timeout can change the rows between two steps; tests that
            // need a refresh call it themselves.
            m_Page->GetTimer()->stop();
            m_Page->show();
            // The dialogs are children of the main screen: hidden, so that a showing
            // can be seen.
            for (TMessageDialog *dialog : {m_Page->GetSimModeWarning(), m_Page->GetNotRespondingMessage(),
                                           m_Page->GetResetWarning(), m_Page->GetNVRAMWarning()})
                dialog->hide();
        }
        return *m_Page;
    }

    // Takes the value in the unit the row displays, not the one sent to the receiver. The ASSERT
    // inside leaves just this helper, so the calling test carries on after a failure here.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        ASSERT_TRUE(Page().IsEditing()) << row;
        EXPECT_TRUE(MainScreen->GetKeyboard()->IsEnglishLayout());
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
        EXPECT_FALSE(MainScreen->GetKeyboard()->IsEnglishLayout()) << "the keyboard is back after every edit";
    }

    // Keeps the control calls and drops other recorded traffic, typed commands included. An entry
    // holds the action and two values, with -1 where a value is not used: 0 switches simulation
    // on, 1 sends the speed, 2 the position, 3 resets and 4 clears the NVRAM.
    QStringList Actions() const { return m_Receiver.calls.filter(QStringLiteral("Control")); }

    TScriptedReceiver m_Receiver;
    TScriptedSteering m_Steering;
    std::unique_ptr<TScreen> m_Screen;
    std::unique_ptr<TAppUserLevels> m_UserLevels;
    std::unique_ptr<TGPSAdvOptions> m_Page;
};

TEST_F(TGPSAdvOptionsTest, SwitchingSimulationOnSendsAnEditedPositionFirst)
{
    Edit(TGPSAdvOptions::LatitudeRow, 48.5);
    EXPECT_TRUE(Actions().isEmpty()) << "the position waits";
    Edit(TGPSAdvOptions::SimModeRow, 1);
    ASSERT_TRUE(Page().GetSimModeWarning()->isVisibleTo(MainScreen));
    emit Page().GetSimModeWarning()->Yes();
    // The order matters as well as the content: the position has to reach the receiver before
    // simulation starts.
    EXPECT_EQ(Actions(), QStringList({QStringLiteral("Control 2 48.5 5.5"), QStringLiteral("Control 0 -1 -1")}));

    m_Receiver.calls.clear();
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_TRUE(Actions().isEmpty()) << "the position was sent already";
}

TEST_F(TGPSAdvOptionsTest, AnEditedPositionIsSentOnceWhenThePageIsLeft)
{
    Edit(TGPSAdvOptions::LongitudeRow, -3.25);
    EXPECT_TRUE(Page().SafeToCloseWindow());
    // The second call must add nothing, since the first one has already sent the pending position.
    EXPECT_TRUE(Page().SafeToCloseWindow());
    EXPECT_EQ(Actions(), QStringList({QStringLiteral("Control 2 52.25 -3.25")}));
}

TEST_F(TGPSAdvOptionsTest, RefusalsPutTheSimModeRowBackToTheReportedState)
{
    struct SCase
    {
        const char *name;
        bool ready;
        bool answerNo;
    };
    // A receiver that is not ready gets the "not responding" message in place of the question, so
    // there is nothing to answer in that case.
    const SCase cases[] = {{"receiver not ready", false, false}, {"operator says No", true, true}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case keeps the row value and dialogs of the previous case out of
        // this one.
        m_Page.reset();
        m_Receiver.calls.clear();
        m_Steering.receiverReady = c.ready;
        Edit(TGPSAdvOptions::SimModeRow, 1);
        if (c.answerNo) {
            ASSERT_TRUE(Page().GetSimModeWarning()->isVisibleTo(MainScreen));
            emit Page().GetSimModeWarning()->No();
        } else {
            EXPECT_TRUE(Page().GetNotRespondingMessage()->isVisibleTo(MainScreen));
            EXPECT_EQ(Page().GetNotRespondingMessage()->GetMessage(),
                      QStringLiteral("%1 is not responding. Please check connections to the %1.")
                          .arg(m_Controller->GetReceiverName(QStringLiteral("GPS receiver"),
                                                             QStringLiteral("GPS receiver"))));
        }
        // The edit had put 1 in the row; the receiver still reports no simulation, so the refusal
        // has to bring back 0.
        EXPECT_EQ(Page().Row(TGPSAdvOptions::SimModeRow).Value, 0.0);
        EXPECT_TRUE(Actions().isEmpty());
        Page().GetNotRespondingMessage()->HideWindow();
        Page().GetSimModeWarning()->HideWindow();
    }
}

TEST_F(TGPSAdvOptionsTest, ResetAndNVRAMAskFirstAndActOnYes)
{
    // These rows have no value to type, so they open through the custom edit and go straight to
    // their warning.
    Page().OnEditOptionCustom(TGPSAdvOptions::PowerCycleRow);
    ASSERT_TRUE(Page().GetResetWarning()->isVisibleTo(MainScreen));
    emit Page().GetResetWarning()->Yes();
    Page().OnEditOptionCustom(TGPSAdvOptions::NVRAMRow);
    ASSERT_TRUE(Page().GetNVRAMWarning()->isVisibleTo(MainScreen));
    emit Page().GetNVRAMWarning()->Yes();
    EXPECT_EQ(Actions(), QStringList({QStringLiteral("Control 3 -1 -1"), QStringLiteral("Control 4 -1 -1")}));

    // Leaving simulation takes a reset.
    m_Receiver.simulationActive = true;
    // Without this refresh the page would still hold the old state, and setting the row to 0 would
    // not count as leaving simulation.
    Page().RefreshSableSimMode();
    m_Receiver.calls.clear();
    Edit(TGPSAdvOptions::SimModeRow, 0);
    EXPECT_TRUE(Page().GetResetWarning()->isVisibleTo(MainScreen));
    emit Page().GetResetWarning()->No();
    EXPECT_TRUE(Actions().isEmpty());
    // Answering No leaves the receiver simulating, so the row returns to 1 although 0 was entered.
    EXPECT_EQ(Page().Row(TGPSAdvOptions::SimModeRow).Value, 1.0);
}

TEST_F(TGPSAdvOptionsTest, SpeedGoesOutInMetresPerSecondAndTheSimulatorButtonSetsItsMinimum)
{
    m_Receiver.simulationActive = true;
    m_Receiver.simulationSpeed = 2.5;
    Page().RefreshSableSimMode();
    Page().setProperties();
    // The receiver reports metres per second and the row shows kilometres per hour: 2.5 * 3.6 =
    // 9.0.
    EXPECT_DOUBLE_EQ(Page().Row(TGPSAdvOptions::SpeedRow).Value, 9.0);
    EXPECT_EQ(Page().Row(TGPSAdvOptions::SpeedRow).Minimum, 0.0);
    ASSERT_TRUE(Page().Row(TGPSAdvOptions::SimButtonRow).Shown);

    // Switching the button on raises the lowest speed to 0.5 and sends nothing. Switching it off
    // lowers the minimum to 0 and sends the current speed again, as 2.5 and not as the displayed
    // 9.0.
    Edit(TGPSAdvOptions::SimButtonRow, 1);
    EXPECT_TRUE(IsFeatureEnabled(EFeature(103)));
    EXPECT_EQ(Page().Row(TGPSAdvOptions::SpeedRow).Minimum, 0.5);
    EXPECT_TRUE(Actions().isEmpty());

    Edit(TGPSAdvOptions::SimButtonRow, 0);
    EXPECT_FALSE(IsFeatureEnabled(EFeature(103)));
    EXPECT_EQ(Actions(), QStringList({QStringLiteral("Control 1 2.5 -1")})) << "the speed is sent again";
    EXPECT_EQ(Page().Row(TGPSAdvOptions::SpeedRow).Minimum, 0.0);

    m_Receiver.calls.clear();
    Edit(TGPSAdvOptions::SpeedRow, 36.0);
    // An ASSERT, because the next line indexes the list. The speed is converted back on the way
    // out: 36.0 / 3.6 = 10.
    ASSERT_EQ(Actions().size(), 1);
    EXPECT_EQ(Actions()[0], QStringLiteral("Control 1 10 -1"));
}

TEST_F(TGPSAdvOptionsTest, SimulationRowsFollowTheRightsAndTheReportedState)
{
    m_UserLevels->SetControlLocked(EControl(SimulationControl), true);
    Page().setProperties();
    EXPECT_FALSE(Page().Row(TGPSAdvOptions::SimModeRow).Shown);
    EXPECT_FALSE(Page().Row(TGPSAdvOptions::SpeedRow).Shown);

    // A receiver left in simulation is shown to everyone, so that anyone can leave it;
    // its settings stay the technician's.
    m_Receiver.simulationActive = true;
    // Visibility is decided when the page is shown, so the page is hidden and shown again to pick
    // up the simulating receiver.
    m_Page->hide();
    m_Page->show();
    for (const int row : {TGPSAdvOptions::SimModeRow, TGPSAdvOptions::SpeedRow, TGPSAdvOptions::LatitudeRow,
                          TGPSAdvOptions::LongitudeRow})
        EXPECT_TRUE(Page().Row(row).Shown) << row;
    EXPECT_TRUE(Page().Row(TGPSAdvOptions::SimModeRow).Enabled);
    EXPECT_FALSE(Page().Row(TGPSAdvOptions::SpeedRow).Enabled);
    EXPECT_FALSE(Page().Row(TGPSAdvOptions::LatitudeRow).Enabled);

    m_Receiver.simulationActive = false;
    // A refresh changes the value but not the visibility, so the row does not vanish under the
    // operator once simulation ends.
    Page().RefreshSableSimMode();
    EXPECT_TRUE(Page().Row(TGPSAdvOptions::SimModeRow).Shown) << "until the page is shown again";
    EXPECT_EQ(Page().Row(TGPSAdvOptions::SimModeRow).Value, 0.0);
}

TEST_F(TGPSAdvOptionsTest, ATypedCommandGoesToTheReceiverAsPlainText)
{
    Page().OnEditOption(TGPSAdvOptions::CommandRow);
    // The text carries a null character in the middle; what follows it must not reach the
    // receiver.
    Page().SetEditedText(QStringLiteral("print,/par/pos") + QChar(0) + QStringLiteral("junk"));
    Page().OnFinishedEditing();
    EXPECT_EQ(m_Receiver.calls.filter(QStringLiteral("Command")), QStringList({QStringLiteral("Command print,/par/pos")}));

    // The page already exists when the receiver goes away. The row can still be edited, but
    // finishing the edit raises no question.
    m_Controller->m_gpsAPI = nullptr;
    Edit(TGPSAdvOptions::SimModeRow, 1);
    EXPECT_FALSE(Page().GetSimModeWarning()->isVisibleTo(MainScreen)) << "without a receiver every edit is ignored";
}

} // namespace
