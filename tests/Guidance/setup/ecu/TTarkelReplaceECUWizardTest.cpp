/*
 * Walks the replacement wizard through its states: connect, detecting, then detected, several
 * found or failed, and from detected on to the summary. Detections come either from the feature
 * manager's own simulation, which has to be waited for, or from its signals emitted by the test,
 * which gives a known name at once. Accepting the summary stores the new name in a parameter
 * chosen by the replaced ECU's index and asks for a restart; cancelling stores nothing. The
 * fixture puts the global configuration store and the controller's feature manager in place before
 * it creates the wizard, and removes them only after the wizard is gone.
 */
#include "TTarkelReplaceECUWizard.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TPushButton.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using S = TECUDiscoverState;

// The wizard as the ECU setup page holds it, on the console's own feature manager
// simulating the Tarkel ECUs on the bus: every detection of the feature manager finds one
// more, so only its first detection can find a single new one.
class TTarkelReplaceECUWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Config.SetParam(EParamID(6581), true, false);
        m_Controller.m_featureManager = &m_FeatureManager;
        m_Wizard = std::make_unique<TTarkelReplaceECUWizard>(nullptr);
        m_Wizard->Setup();
        m_Wizard->SetReplaceMode(1);
    }
    void TearDown() override
    {
        // The wizard goes first, while the feature manager and the configuration store it works
        // with are still reachable.
        m_Wizard.reset();
        m_Controller.m_featureManager = nullptr;
        m_Controller.m_configurationRefreshPending = false;
        ConfigManager = nullptr;
    }

    void Show(const QString &name, int index)
    {
        // The ECU is named before the window opens, because the connect page already quotes the
        // name. The index selects the parameter that receives the result: 6807 plus the index, so
        // index 2 gives 6809.
        m_Wizard->SetReplacedECU(name, index, 0);
        m_Wizard->ShowWindow(true);
    }
    // Next on the Connect page, and the page the detection leads to.
    int Detect()
    {
        m_Wizard->OnNext();
        EXPECT_EQ(m_Wizard->GetStatePosition(), S::DetectingPosition);
        // The outcome of the wait is not checked here. If the detection never ends, the method
        // returns DetectingPosition and the caller's own assertion fails.
        TestSupport::WaitUntil([this] { return m_Wizard->GetStatePosition() != S::DetectingPosition; });
        return m_Wizard->GetStatePosition();
    }

    // Members are built in this order and destroyed in reverse. The feature manager takes the
    // addresses of the store and the features, so it has to stay below both.
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{}};
    TFeatureManager m_FeatureManager {&m_Config, nullptr, nullptr, &m_Features};
    std::unique_ptr<TTarkelReplaceECUWizard> m_Wizard;
};

} // namespace

TEST_F(TTarkelReplaceECUWizardTest, ANewECUTakesTheReplacedOnesNameAndTheConsoleRestarts)
{
    Show(QStringLiteral("ECU 3"), 2);
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Replace Tarkel ECU"));
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
    EXPECT_EQ(m_Wizard->GetInstructionText(),
              QStringLiteral("Disconnect ECU 3 and connect a new Tarkel ECU to the CAN bus, then press \"Next\"."));
    EXPECT_TRUE(m_Wizard->GetControlButton(TWizardWindow::BackButton)->isHidden());
    ASSERT_EQ(Detect(), S::DetectedPosition);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("ECU Detected"));
    // The simulation chooses the name, so the test keeps whatever was found and compares the table
    // and the stored parameter with it.
    const QString name = m_Wizard->GetNewECUName();
    EXPECT_FALSE(name.isEmpty());
    m_Wizard->OnNext();
    ASSERT_EQ(m_Wizard->GetStatePosition(), S::SummaryPosition);
    EXPECT_EQ(m_Wizard->GetStep(), 4);
    TTableWidget *table = m_Wizard->GetECUTable();
    EXPECT_FALSE(table->isHidden());
    EXPECT_EQ(table->GetTableStringValue(0, 0), QStringLiteral("ECU 3"));
    EXPECT_EQ(table->GetTableStringValue(0, 1), name);
    EXPECT_LE(table->maximumHeight(), 400);
    EXPECT_FALSE(m_Wizard->GetNoteLabel()->isHidden());
    EXPECT_EQ(m_Wizard->GetNoteLabel()->text(),
              QStringLiteral("Press \"Okay\" to apply these settings and restart the console."));
    EXPECT_FALSE(m_Wizard->GetOkButton()->isHidden());
    m_Wizard->OnOk();
    // Index 2 was replaced, and 6807 + 2 = 6809.
    EXPECT_EQ(m_Config.GetParam(EParamID(6809)).toString(), name);
    EXPECT_TRUE(m_Controller.IsRestartRequired());
    EXPECT_TRUE(m_Wizard->isHidden());
}

TEST_F(TTarkelReplaceECUWizardTest, CancelStoresNothingAndEveryShowingStartsAtConnect)
{
    Show(QStringLiteral("ECU 1"), 0);
    m_Wizard->OnNext();
    // Emitting the signal stands in for the simulated detection, so the state changes without a
    // wait and the name is known.
    emit m_FeatureManager.ECUDetected(QStringLiteral("ECU 7"));
    ASSERT_EQ(m_Wizard->GetStatePosition(), S::DetectedPosition);
    m_Wizard->OnNext();
    // Cancel comes from the summary, when a new name has been collected and could have been
    // stored.
    m_Wizard->OnCancel();
    EXPECT_FALSE(m_Config.HasParam(EParamID(6807)));
    EXPECT_FALSE(m_Controller.IsRestartRequired());

    // The name is copied before the second showing, so the check can tell a kept name from one
    // cleared by Show.
    const QString kept = m_Wizard->GetNewECUName();
    Show(QStringLiteral("ECU 1"), 0);
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
    EXPECT_EQ(kept, QStringLiteral("ECU 7"));
    EXPECT_EQ(m_Wizard->GetNewECUName(), kept) << "the last name found stays";
    m_Wizard->OnECUDetected(QString());
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition) << "an empty name is no detection";
}

// Without the record of the ECUs seen, every simulated ECU is new.
TEST_F(TTarkelReplaceECUWizardTest, SeveralNewECUsNeedARestartOfTheDetection)
{
    Show(QStringLiteral("ECU 1"), 0);
    const int first = Detect();
    // Either outcome is accepted, since the number of simulated ECUs at this point is not what the
    // test is about.
    ASSERT_TRUE(first == S::DetectedPosition || first == S::MultipleDetectedPosition);
    // Forgetting the record makes the ECU found before count as new again. The next detection adds
    // one more, so it finds at least two new ones.
    m_FeatureManager.ResetDetectionResults();
    m_Wizard->OnRestartButtonClicked();
    ASSERT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
    ASSERT_EQ(Detect(), S::MultipleDetectedPosition);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("ECU Detection Error"));
    EXPECT_FALSE(m_Wizard->GetRestartButton()->isHidden());
    EXPECT_FALSE(m_Wizard->GetControlButton(TWizardWindow::NextButton)->isEnabled());
    // The button is disabled, so the handler is called directly to prove that the state machine
    // itself has no way on.
    m_Wizard->OnNext();
    EXPECT_EQ(m_Wizard->GetCurrentState(), nullptr) << "Next leads nowhere from the error";
    m_Wizard->OnPrevious();
    EXPECT_EQ(m_Wizard->GetCurrentState(), nullptr);
    // Restart has to work even though no state is current any more.
    m_Wizard->OnRestartButtonClicked();
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);

    // The failure signal is obeyed in the connect state too, as long as the wizard is showing.
    emit m_FeatureManager.ECUDetectionFailed();
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::DetectFailedPosition);
    EXPECT_FALSE(m_Wizard->GetRetryButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetSkipButton()->isHidden()) << "a Tarkel ECU is never skipped";
}

TEST_F(TTarkelReplaceECUWizardTest, AHiddenWizardHearsNoDetection)
{
    Show(QStringLiteral("ECU 1"), 0);
    m_Wizard->HideWindow();
    emit m_FeatureManager.ECUDetected(QStringLiteral("ECU 9"));
    emit m_FeatureManager.ECUDetectionFailed();
    emit m_FeatureManager.MultipleNewECUsDetected();
    // The three signals would each have moved a visible wizard to another state.
    EXPECT_EQ(m_Wizard->GetStatePosition(), S::ConnectPosition);
    EXPECT_TRUE(m_Wizard->GetNewECUName().isEmpty());
}
