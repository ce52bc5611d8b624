/*
 * Drives the feature selection pages through edits that take effect only after a restart, and
 * checks what the answer to the warning does: OK applies the change and marks the controller for a
 * restart, Cancel puts the stored state back into the rows. The cases build a console from sets of
 * available and enabled features, make a page, edit a row, answer, and then read the features,
 * m_Config and m_Controller. Later cases cover the wireless and remote assistance wizards, which
 * the rows open and whose outcome moves the rows again. One case needs a console without a
 * network, so a plain test at the end starts this same program again in a network namespace, and
 * an environment variable tells the two runs apart.
 */
#include "SelectFeatureConsole.h"

#include "TRemoteAssistanceWizard.h"
#include "TSelectFeatureConsole.h"
#include "TSelectFeatureGuidance.h"
#include "TSelectFeatureImplement.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkWizard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

namespace select_feature_restart_test {

namespace {

using R = TSelectFeature;

class TSelectFeatureRestartTest : public SelectFeatureConsole
{
protected:
    void SetUp() override
    {
        // Starts with no feature on offer; a case that needs features calls Console again with its
        // own sets.
        ControllerConsole::SetUp();
        Console({});
    }
};

bool InOwnNetwork()
{
    // Only the presence of the variable counts, so an empty value would also select the inner run.
    // The last test sets it for the child it starts.
    return qEnvironmentVariableIsSet("AGTERM_FEATURES_OWN_NETWORK");
}

// The operator confirms the wizard's abort question.
template <typename TWizard>
void Abort(TWizard *wizard)
{
    // ASSERT_TRUE leaves only this helper, not the calling test, so after a missing dialog the
    // caller still goes on to its own expectations.
    wizard->GetCancelButton()->click();
    ASSERT_TRUE(wizard->GetAbortDialog()->isVisible());
    wizard->GetAbortDialog()->GetAnswerButton(TMessageDialog::OkButton)->click();
}

} // namespace

TEST_F(TSelectFeatureRestartTest, CancelClearsThePendingChangeSoThatOKTogglesOnlyTheAutoSteer)
{
    // A simulated implement with its master switch off.
    m_Config.SetParam(EParamID(6581), true, false);
    m_Config.SetParam(EParamID(6572), 1, false);
    m_Config.SetParam(EParamID(6565), 0, false);
    // The three parameters above are written before Console runs, and the assertion below confirms
    // that they leave the master switch off.
    Console({0, 61});
    ASSERT_FALSE(m_Controller->IsMasterSwitchOn());
    // Receiver value 2 is one of the two, 2 and 5, that make the auto steer row editable. Auto
    // steer is stored as off, so the later edit to 1 is a real change.
    m_Config.SetParam(EParamID(12570), 2, false);
    m_Config.SetParam(EParamID(12910), false, false);
    Make<TSelectFeatureImplement>(m_Levels.get());
    // The controller's task controller is not up: task data waits for a restart.
    Edit(R::TaskDataRow, 1);
    // Feature 61 is on offer but not enabled, so 1 differs from the stored 0 and the page has to
    // ask.
    EXPECT_TRUE(Page().IsAnyChangePending());
    Answer(TMessageDialog::CancelButton);
    EXPECT_FALSE(Page().IsAnyChangePending());
    EXPECT_EQ(Row(R::TaskDataRow).Value, 0);
    TSelectFeature &implement = Page();

    // Made directly and not through Make, because Make would turn the guidance page into the one
    // Page() returns; here both pages have to exist side by side.
    auto guidance = std::make_unique<TSelectFeatureGuidance>(nullptr);
    guidance->Setup();
    guidance->OnEditOption(R::AutoSteerRow);
    guidance->SetEditedValue(1);
    guidance->OnFinishedEditing();
    // Auto steer is not counted as a pending change although its warning is up. The OK below
    // therefore finds nothing pending and writes parameter 12910 from the row.
    EXPECT_FALSE(guidance->IsAnyChangePending());
    ASSERT_TRUE(guidance->GetRestartWarning()->isVisible());
    guidance->GetRestartWarning()->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_TRUE(m_Config.GetParam(EParamID(12910)).toBool());
    EXPECT_TRUE(m_Controller->IsRestartRequired());
    // Feature 61 was the cancelled change; that it is still off shows that it did not ride along
    // with this page's OK.
    EXPECT_FALSE(Enabled(61));
    EXPECT_FALSE(implement.IsAnyChangePending());
}

TEST_F(TSelectFeatureRestartTest, OKAppliesTheFirstPendingChangeOnly)
{
    // The configuration row inverts advanced mode whatever the row shows.
    Console({23, 56}, {56});
    Make<TSelectFeatureConsole>(m_Levels.get());
    // Feature 56 starts enabled and the edit sets 1, yet OK leaves it disabled: what is applied is
    // the opposite of the stored state, not the row's value.
    Edit(R::ConfigurationRow, 1);
    EXPECT_TRUE(Page().IsAnyChangePending());
    Answer(TMessageDialog::OkButton);
    EXPECT_FALSE(Enabled(56));
    EXPECT_TRUE(m_Controller->IsRestartRequired());
    EXPECT_TRUE(Page().IsAnyChangePending()) << "a restart follows; the flags stay";

    // The file server asks every time it changes; Cancel reads the stored state again.
    Console({23, 44});
    // The rebuilt console starts with no restart required. The check after the Cancel relies on
    // that, since the part above ended with the flag set.
    Make<TSelectFeatureConsole>(m_Levels.get());
    Edit(R::FileServerRow, 1);
    // The row shows the edited 1 before any answer; Cancel then takes it back to 0 and leaves
    // feature 23 off.
    EXPECT_EQ(Row(R::FileServerRow).Value, 1);
    Answer(TMessageDialog::CancelButton);
    EXPECT_FALSE(Page().IsAnyChangePending());
    EXPECT_EQ(Row(R::FileServerRow).Value, 0);
    EXPECT_FALSE(Enabled(23));
    EXPECT_FALSE(m_Controller->IsRestartRequired());
    Edit(R::FileServerRow, 1);
    Answer(TMessageDialog::OkButton);
    EXPECT_TRUE(Enabled(23));
    EXPECT_TRUE(m_Controller->IsRestartRequired());

    // The hard-key support asks only for a real change; its OK follows the row.
    Console({44});
    Make<TSelectFeatureConsole>(m_Levels.get());
    // Feature 44 is off, so 0 is what the row already holds and no question comes. The edit to 1
    // differs and raises the warning.
    Edit(R::HardKeySupportRow, 0);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
    Edit(R::HardKeySupportRow, 1);
    Answer(TMessageDialog::OkButton);
    EXPECT_TRUE(Enabled(44));
}

TEST_F(TSelectFeatureRestartTest, NitrogenSensingIsAppliedAtTheConfirmation)
{
    // Two features stand behind one row: 96 alone is mode 1 and 97 alone is mode 2. Going from 1
    // to 2 must switch one off and the other on, both at the same OK.
    Console({96, 97}, {96});
    Make<TSelectFeatureImplement>(m_Levels.get());
    Edit(R::NitrogenSensingRow, 1);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible()) << "the mode it shows";
    Edit(R::NitrogenSensingRow, 2);
    EXPECT_TRUE(Enabled(96)) << "nothing changes before the answer";
    Answer(TMessageDialog::OkButton);
    EXPECT_FALSE(Enabled(96));
    EXPECT_TRUE(Enabled(97));
    EXPECT_TRUE(m_Controller->IsRestartRequired());
}

TEST_F(TSelectFeatureRestartTest, NothingPendingAndTheAutoSteerUnchangedRestartsNothing)
{
    // Receiver 5 makes the row editable and the stored true makes it show 1, so the edit to 1
    // changes nothing.
    m_Config.SetParam(EParamID(12570), 5, false);
    m_Config.SetParam(EParamID(12910), true, false);
    Make<TSelectFeatureGuidance>();
    Edit(R::AutoSteerRow, 1);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
    // Asked through the warning's OK all the same: the row shows what is stored.
    Page().OnRestartWarningMessageOK();
    // The row's 1 equals the stored true, so nothing is written. Inverting the stored value, as
    // the configuration row does, would give false here.
    EXPECT_TRUE(m_Config.GetParam(EParamID(12910)).toBool());
    EXPECT_FALSE(m_Controller->IsRestartRequired());
}

TEST_F(TSelectFeatureRestartTest, TheUpgradeRowAsksFirstAndOnlyItsOKStartsTheUpgrade)
{
    Make<TSelectFeatureConsole>(m_Levels.get());
    ASSERT_TRUE(Row(R::ConsoleSoftwareUpgradeRow).Shown);
    // Attached before the row is opened, so that a signal sent ahead of the answer would be
    // counted too.
    QSignalSpy upgrade(&Page(), &TSelectFeature::ConsoleSoftwareUpgrade);
    Page().OnEditOption(R::ConsoleSoftwareUpgradeRow);
    EXPECT_FALSE(Page().IsEditing());
    TRestartWarningMessage *warning = Page().GetUpgradeRestartWarning();
    ASSERT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->GetTitle(), QStringLiteral("Operation Requires Restart"));
    warning->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_EQ(upgrade.count(), 0);
    // Asks a second time through the slot instead of the row. The same warning object answers, so
    // the pointer taken above still serves.
    Page().OnConsoleSoftwareUpgradeClicked();
    warning->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(upgrade.count(), 1);
    EXPECT_FALSE(m_Controller->IsRestartRequired());
}

TEST_F(TSelectFeatureRestartTest, ADisconnectHoldsTheWirelessRowOffUntilItEnds)
{
    // Features 57 and 60 are what the two wizards depend on; with 59 alone, as in the next case,
    // neither exists.
    Console({57, 59, 60}, {59});
    Make<TSelectFeatureConsole>(m_Levels.get());
    TWirelessNetworkManager *manager = m_Controller->m_wirelessNetworkManager;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(Page().GetWirelessNetworkWizard(), nullptr);
    ASSERT_NE(Page().GetRemoteAssistanceWizard(), nullptr);
    // Shown, the row follows the manager, which has no connection.
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 0);

    // The test plays the manager: true begins a disconnection and false ends it. Feature 59 was
    // enabled at the start and is off by now, in step with the row.
    emit manager->WirelessDisconnecting(true);
    EXPECT_FALSE(Row(R::WirelessNetworkRow).Enabled);
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 0);
    EXPECT_FALSE(Enabled(59));
    emit manager->WirelessDisconnecting(false);
    EXPECT_TRUE(Row(R::WirelessNetworkRow).Enabled);
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 0);

    // The row opens the wizard; the wizard's end leaves the row as the manager is.
    Edit(R::WirelessNetworkRow, 1);
    TWirelessNetworkWizard *wizard = Page().GetWirelessNetworkWizard();
    ASSERT_TRUE(wizard->isVisible());
    // A cancel with true leaves the row and feature 59 on. The finish slot below asks the manager
    // instead, finds no connection and takes both back.
    Page().OnWirelessNetworkWizardCancelled(true);
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 1);
    EXPECT_TRUE(Enabled(59));
    Page().OnWirelessNetworkWizardFinished();
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 0) << "the manager has no connection";
    EXPECT_FALSE(Enabled(59));
    // The slots were called on the page and not through the wizard's buttons, so the test closes
    // the wizard itself.
    wizard->hide();

    // Off disconnects.
    SetFeatureEnabled(EFeature(59), true);
    Edit(R::WirelessNetworkRow, 0);
    EXPECT_FALSE(Enabled(59));

    // Remote assistance that is not running shows off; its wizard opens from the row.
    EXPECT_EQ(Row(R::RemoteAssistanceRow).Value, 0);
    Edit(R::RemoteAssistanceRow, 1);
    EXPECT_TRUE(Page().GetRemoteAssistanceWizard()->isVisible());
    Page().OnRemoteAssistanceWizardCancelled();
    EXPECT_EQ(Row(R::RemoteAssistanceRow).Value, 0);
    Page().GetRemoteAssistanceWizard()->hide();
}

TEST_F(TSelectFeatureRestartTest, WithoutTheWizardsTheirRowsDoNothing)
{
    Console({59});
    Make<TSelectFeatureConsole>(m_Levels.get());
    EXPECT_EQ(Page().GetWirelessNetworkWizard(), nullptr);
    EXPECT_EQ(Page().GetRemoteAssistanceWizard(), nullptr);
    SetFeatureEnabled(EFeature(59), true);
    Edit(R::WirelessNetworkRow, 0);
    // With the wizards present the same edit switched feature 59 off; here it must stay on.
    EXPECT_TRUE(Enabled(59));
    Edit(R::RemoteAssistanceRow, 1);
    Page().OnRemoteAssistanceRequresWireless();
    // Of these calls only this one has an effect: it follows the manager, which has no connection,
    // and so clears the row and feature 59.
    Page().OnWirelessNetworkWizardFinished();
    EXPECT_EQ(Row(R::WirelessNetworkRow).Value, 0);
    EXPECT_FALSE(Enabled(59));
}

// Runs only inside a network namespace of its own, where the console has no network.
TEST_F(TSelectFeatureRestartTest, CancellingTheWirelessWizardTakesRemoteAssistanceOn)
{
    if (!InOwnNetwork())
        GTEST_SKIP() << "runs in a network of its own (TSelectFeatureNetworkRunTest)";
    Console({57, 60});
    Make<TSelectFeatureConsole>(m_Levels.get());
    TRemoteAssistanceWizard *assistance = Page().GetRemoteAssistanceWizard();
    TWirelessNetworkWizard *wireless = Page().GetWirelessNetworkWizard();
    ASSERT_TRUE(assistance && wireless);
    // The hand-over below depends on this: Next turns to the wireless wizard because no network is
    // found.
    ASSERT_FALSE(TRemoteAssistanceWizard::IsNetworkPresent());

    Edit(R::RemoteAssistanceRow, 1);
    ASSERT_TRUE(assistance->isVisible());
    assistance->GetNextButton()->click();
    ASSERT_EQ(assistance->GetCurrentStep(), 2);
    // Without a network the remote assistance asks for the wireless wizard.
    assistance->GetNextButton()->click();
    ASSERT_TRUE(assistance->IsWaitingForWireless());
    ASSERT_TRUE(wireless->isVisible());

    // The wireless wizard's end goes on to remote assistance, which still finds no
    // network and asks for the wireless wizard again.
    QSignalSpy again(assistance, &TRemoteAssistanceWizard::RequireWireless);
    // The spy was created after the first request, so the one signal expected here is the repeated
    // one.
    Abort(wireless);
    EXPECT_EQ(again.count(), 1);
    EXPECT_TRUE(wireless->isVisible());
    wireless->hide();
    assistance->hide();
}

TEST(TSelectFeatureNetworkRunTest, TheWizardHandOverInANetworkOfItsOwn)
{
    // The child inherits the variable, so a run inside the namespace cannot start yet another one.
    if (InOwnNetwork())
        GTEST_SKIP() << "the case itself runs here";
    QProcess probe;
    // Tries out whether this user may create user and network namespaces at all. A missing unshare
    // fails the wait and a refusal gives an exit code other than 0; both skip the test instead of
    // failing it.
    probe.start("unshare", {"-rn", "true"});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "network namespaces of a user's own are not allowed here";
    QProcess inner;
    // Setting a process environment replaces the child's whole environment, so the current one is
    // copied first and the marker is added to it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("AGTERM_FEATURES_OWN_NETWORK", "1");
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start("unshare", {"-rn", QCoreApplication::applicationFilePath(),
                            "--gtest_filter=TSelectFeatureRestartTest.CancellingTheWirelessWizardTakesRemoteAssistanceOn"});
    // If four minutes are not enough the test ends here, and the QProcess destructor kills the
    // child.
    ASSERT_TRUE(inner.waitForFinished(240000));
    const QByteArray output = inner.readAll();
    EXPECT_EQ(inner.exitCode(), 0) << output.data();
    // Exit code 0 is not proof enough, because a skipped case ends with 0 as well. The summary
    // must name one passed test.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.data();
}

} // namespace select_feature_restart_test
