/*
 * Drives a TECUSetupWizard through its slots, as an operator would, and checks where it goes, what
 * it says and what it leaves in the parameters, the controller and the ISOBUS manager. The usual
 * pattern is to set features and parameters, call Open() for a new set-up or Open(true) for an
 * edit, give answers through Next() or Answers(), and then compare. Later calls of Open() in a
 * test act on the same wizard, so whatever a run leaves behind can reach the next one unless the
 * wizard or the test resets it. The last test needs no wizard: it passes hand-built ISOBUS names
 * to a static function and compares the resulting map.
 */
#include "TECUSetupWizardFixture.h"

#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TTaskDataHelper.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace ecu_setup_wizard_test {

// GetStepIndex() tells which page is showing, while GetStep() is the running number that starts at
// 1 and counts the moves. The two are checked apart because they drift apart as soon as a page is
// skipped or repeated.
TEST_F(TECUSetupWizardTest, ANewSetupStartsOnImplementControlWithItsTexts)
{
    TECUSetupWizard &wizard = Open();
    EXPECT_EQ(wizard.GetTitle(), QStringLiteral("New Implement Setup"));
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementControlStep);
    EXPECT_EQ(wizard.GetStep(), 1);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Implement Control"));
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Select the type of implement control that this console will be responsible for:"));
    EXPECT_EQ(wizard.GetTable()->GetCornerButtonLabel(), QStringLiteral("Boom"));
    EXPECT_TRUE(wizard.GetTable()->isHidden());
    EXPECT_TRUE(wizard.GetAddECUButton()->isHidden());
    EXPECT_TRUE(wizard.GetRetryButton()->isHidden());
    EXPECT_EQ(wizard.GetColumn(3).Options.value(9), QStringLiteral("Section Control"));
    EXPECT_EQ(wizard.GetColumn(3).Options.value(5), QString()) << "an index without a text";
    EXPECT_EQ(wizard.GetColumn(12).Options.value(2), QStringLiteral("Monitoring Only"));
    // Single-shot with 10000 ms means that each start of the timer gives one timeout after ten
    // seconds, with no repeat until it is started again.
    EXPECT_TRUE(wizard.GetISOManagerRestartTimer()->isSingleShot());
    EXPECT_EQ(wizard.GetISOManagerRestartTimer()->interval(), 10000);
    EXPECT_EQ(wizard.GetAddECUButton()->x(), wizard.GetCancelButton()->x() - wizard.GetCancelButton()->width())
        << "left of Cancel";
}

// Next and Previous from the first steps by the operator's choices, with and without the
// feature that links the console to other makers' controllers.
TEST_F(TECUSetupWizardTest, NextAndPreviousFollowTheAnswers)
{
    using W = TECUSetupWizard;
    // One press of Next: the choice handed to Next(), and the step that must be showing
    // afterwards.
    struct SMove
    {
        int choice;
        int step;
    };
    const struct
    {
        const char *name;
        // Whether the Kinlets feature is available. The Raven and Kuhn cases come in pairs with
        // the same choices and the same enabled set, so this flag alone accounts for their
        // different steps.
        bool kinlets;
        std::set<int> enabled;
        QVector<SMove> forward;
        // The steps expected after each Previous, beginning where the forward moves ended. The
        // list may be shorter than the forward one, or empty, since the wizard is hidden after
        // each case wherever it stands.
        QVector<int> back;
    } cases[] = {
        {"scraper control", false, {42}, {{4, W::ScraperTypeStep}, {1, W::SaveConfigurationStep}},
         {W::ScraperTypeStep, W::ImplementControlStep}},
        {"yield monitor", false, {43}, {{5, W::YieldMonitorTypeStep}, {0, W::SaveConfigurationStep}},
         {W::YieldMonitorTypeStep, W::ImplementControlStep}},
        {"no control", false, {}, {{0, W::ImplementFunctionStep}, {4, W::SaveConfigurationStep}},
         {W::ImplementFunctionStep, W::ImplementControlStep}},
        {"Raven with the feature", true, {32},
         {{3, W::ECUTypeStep}, {4, W::RavenModelStep}, {0, W::SaveConfigurationStep}}, {W::RavenModelStep}},
        {"Raven without it", false, {32}, {{3, W::ECUTypeStep}, {4, W::ImplementFunctionStep}}, {W::ECUTypeStep}},
        {"Bogballe", true, {36}, {{3, W::ECUTypeStep}, {8, W::BogballeModelStep}}, {W::ECUTypeStep}},
        {"Flexicoil", true, {39}, {{3, W::ECUTypeStep}, {6, W::FlexicoilSeederStep}}, {W::ECUTypeStep}},
        {"Kuhn", true, {41}, {{3, W::ECUTypeStep}, {9, W::SaveConfigurationStep}}, {W::ECUTypeStep}},
        {"Kuhn without the feature", false, {41}, {{3, W::ECUTypeStep}, {9, W::ImplementFunctionStep}}, {}},
        {"remote-view ECU", false, {}, {{1, W::ECUTypeStep}, {14, W::SaveConfigurationStep}}, {W::ECUTypeStep}},
        {"a planter has no rule", false, {},
         {{2, W::ECUTypeStep}, {0, W::ImplementFunctionStep}, {3, W::ImplementFunctionStep}},
         {W::ECUTypeStep, W::ImplementControlStep, W::ImplementControlStep}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both feature sets are replaced for every case, with an empty set where nothing is
        // wanted, so no case inherits a feature from the one before it.
        m_Features.SetAvailable(c.kinlets ? std::set<int> {Kinlets} : std::set<int> {});
        m_Features.SetEnabledSet(c.enabled);
        TECUSetupWizard &wizard = Open();
        // Follows the step number through the case. For the planter the Nexts give 2, 3 and 4
        // although the third stays on the implement function; the Previouses then give 3, 2 and 1,
        // going straight to the ECU type and staying on implement control for the last one.
        int number = 1;
        for (const SMove &move : c.forward) {
            Next(move.choice);
            EXPECT_EQ(wizard.GetStepIndex(), move.step);
            EXPECT_EQ(wizard.GetStep(), ++number) << "every Next counts, also when the step stays";
        }
        for (const int step : c.back) {
            wizard.OnPrevious();
            EXPECT_EQ(wizard.GetStepIndex(), step);
            EXPECT_EQ(wizard.GetStep(), --number);
        }
        wizard.HideWindow();
    }
}

// Model 7 opens the custom step, whereas model 0 in the Raven case above goes directly to saving
// the configuration. The step is asserted before the last choice because the same number would
// mean something else on another page.
TEST_F(TECUSetupWizardTest, TheRavenModelLeadsToItsCustomStepOnlyForTheCustomModel)
{
    m_Features.SetAvailable({Kinlets});
    m_Features.SetEnabledSet({32});
    TECUSetupWizard &wizard = Open();
    Next(3);
    Next(4);
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::RavenModelStep);
    Next(7);
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::RavenCustomStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Raven Custom"));
}

// An ISOBUS implement goes from its function to the choice of its ECU and on to the end;
// the ISOBUS manager is restarted for it when the console has no ISOBUS control yet.
TEST_F(TECUSetupWizardTest, AnISOBUSImplementChoosesItsECUAndHasTheISOBUSRestarted)
{
    TISO_Manager iso;
    m_Controller.m_isoManager = &iso;
    TECUSetupWizard &wizard = Open();
    Next(2);
    Next(1);
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementFunctionStep);
    Next(0);
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SelectISOBUSECUStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Select ISOBUS ECU"));
    // The manager runs in a thread of its own, so the restart may not be visible at once. Either
    // the thread is already running, or the test waits until it has produced its ISO manager.
    EXPECT_TRUE(iso.isRunning() || TestSupport::WaitUntil([&iso] { return iso.GetIsoManager() != nullptr; }))
        << "the ISOBUS manager was started again";
    wizard.OnNext();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SelectISOBUSECUStep);
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementFunctionStep);

    // No ECU before the set-up, yet the restarted ISOBUS manager needs a restart to undo.
    wizard.OnCancel();
    // A fragment of the message is enough here, as it appears only in the wording with the
    // restart; the complete texts are compared in the test of the cancel dialog.
    EXPECT_NE(wizard.GetCancelDialog()->GetMessage().indexOf(QStringLiteral("abort and restart the console")), -1);
    wizard.GetCancelDialog()->HideWindow();
    // The order matters: the controller must let go of the pointer before the local manager is
    // destroyed at the end of the test, and the thread must be stopped and waited for, because
    // destroying a QThread that still runs aborts the program.
    m_Controller.m_isoManager = nullptr;
    iso.Stop();
    iso.wait();
}

TEST_F(TECUSetupWizardTest, ASecondNewSetupStartsAgainAndKeepsWhatItDoesNotReset)
{
    TECUSetupWizard &wizard = Open();
    // This answer is given before the first run and not touched again, so the drive list at the
    // end can show whether the second Open() kept it.
    Answers().Zephon() = 1;
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    wizard.HideWindow();
    // The returned reference is not needed: Open() shows the same wizard again, which is why the
    // checks below still go through the reference from the first call.
    Open();
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::ImplementControlStep);
    EXPECT_EQ(wizard.GetStepNumber(), 1);
    EXPECT_EQ(wizard.GetStep(), 1);
    Answers().ECUType() = 3;
    Answers().Function() = 4;
    // At least one tank is needed for any drive to be offered; without one the list can hold just
    // "No Drive". The expected five entries are that one and four drives.
    Answers().Tanks() = 1;
    EXPECT_EQ(wizard.BuildDriveNameList(true).size(), 5) << "the Zephon system answer was kept";
}

TEST_F(TECUSetupWizardTest, TheLastStepSaysWhetherTheConsoleRestarts)
{
    TECUSetupWizard &wizard = Open();
    wizard.OnNext();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), TECUSetupWizard::SaveConfigurationStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Save Configuration"));
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Implement setup complete. Press \"Okay\" to continue."));
    // Parameter 6579 holds the ECU type configured before the set-up; 0 stands for an ECU here and
    // 2 for none in the cases of the next test. The test then leaves the last step and enters it
    // again, so that the text is composed with the new value.
    SetParam(6579, 0);
    wizard.OnNext();
    wizard.OnPrevious();
    wizard.OnNext();
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Implement setup complete. Press \"Okay\" to apply these settings and restart the "
                             "console."));
}

// OK writes the configuration and either reports the set-up complete (no ECU before and
// after) or stores the profile and the page to reopen before it asks for the restart.
TEST_F(TECUSetupWizardTest, OkCompletesOrStoresAndAsksForTheRestart)
{
    const struct
    {
        const char *name;
        int previous;
        int ecuType;
        bool edit;
        bool completed;
        // The page expected in parameter 12827, to be reopened after the restart. An invalid value
        // means that the parameter must stay as it was, as for a completed set-up and for an edit.
        QVariant screen;
    } cases[] = {
        {"no ECU before and after", 2, 2, false, true, QVariant()},
        {"an ECU before", 0, 2, false, false, 70},
        {"an ECU now", 2, 0, false, false, 130},
        {"editing the active implement", 0, 0, true, false, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before every case, and once more after the loop, so that no case starts with a
        // pending refresh left in the controller by an earlier one.
        m_Controller.m_configurationRefreshPending = false;
        // No case expects -1 as a page, so finding it afterwards shows that OK stored none.
        SetParam(12827, -1);
        SetParam(6579, c.previous);
        SetParam(12637, true);
        TECUSetupWizard &wizard = Open(c.edit);
        // Created inside the loop because a spy counts from its construction on: each case sees
        // its own signals and none from earlier cases.
        QSignalSpy completed(&m_Controller, &TVerdaController::ECUSetupWizardCompleted);
        Answers().ECUType() = c.ecuType;
        Answers().Editing() = c.edit;
        wizard.OnOk();
        EXPECT_TRUE(wizard.isHidden());
        EXPECT_EQ(completed.count(), c.completed ? 1 : 0);
        EXPECT_EQ(m_Controller.IsRestartRequired(), !c.completed);
        // The parameter starts out true in every case. A completed set-up must leave it false,
        // while one that waits for the restart must leave it true.
        EXPECT_EQ(Param(12637).toBool(), !c.completed);
        EXPECT_EQ(Param(12827).toInt(), c.screen.isValid() ? c.screen.toInt() : -1);
    }
    m_Controller.m_configurationRefreshPending = false;
}

TEST_F(TECUSetupWizardTest, CancelAsksWithOrWithoutTheRestart)
{
    const QString ask = QStringLiteral("Are you sure you want to abort the implement setup?\n\n");
    TECUSetupWizard &wizard = Open();
    wizard.OnCancel();
    TMessageDialog *dialog = wizard.GetCancelDialog();
    EXPECT_FALSE(dialog->isHidden());
    EXPECT_EQ(dialog->GetTitle(), QStringLiteral("Abort Implement Setup"));
    EXPECT_EQ(dialog->GetMessage(), ask + QStringLiteral("Press \"Okay\" to abort, or \"Cancel\" to resume."));
    EXPECT_FALSE(wizard.isHidden()) << "the wizard stays until the abort is confirmed";
    // Cancel in the dialog resumes the set-up, so the wizard stays visible. OK further down
    // confirms the abort and hides the dialog and the wizard together.
    dialog->OnCancel();
    EXPECT_FALSE(wizard.isHidden());

    // With an ECU configured before, the same Cancel must now announce a restart. The dialog is
    // reused, so the pointer taken above shows the new message.
    SetParam(6579, 0);
    wizard.OnCancel();
    EXPECT_EQ(dialog->GetMessage(),
              ask + QStringLiteral("Press \"Okay\" to abort and restart the console, or \"Cancel\" to resume."));
    dialog->OnOk();
    EXPECT_TRUE(dialog->isHidden());
    EXPECT_TRUE(wizard.isHidden());

    // Parameter 6579 still says that there was an ECU, so the missing restart in the message comes
    // from the edit alone.
    Open(true);
    wizard.OnCancel();
    EXPECT_EQ(dialog->GetMessage(), ask + QStringLiteral("Press \"Okay\" to abort, or \"Cancel\" to resume."))
        << "an edit has written nothing";
    dialog->HideWindow();
}

TEST_F(TECUSetupWizardTest, AHiddenWizardLeavesTheDetectionToOthers)
{
    TFeatureManager features(&m_Config, nullptr, nullptr, &m_Features);
    m_Controller.m_featureManager = &features;
    QSignalSpy other(&features, &TFeatureManager::ECUDetectionFailed);
    TECUSetupWizard &wizard = Open();
    // The disconnect serves as a probe: it returns true only if there was such a connection to
    // remove. As it also breaks the connection, the wizard has to be hidden and opened again
    // before the effect of hiding can be tested.
    EXPECT_TRUE(QObject::disconnect(&features, &TFeatureManager::ECUDetectionFailed, &wizard,
                                    &TECUSetupWizard::OnECUDetectionFailed))
        << "connected while shown";
    wizard.HideWindow();
    Open();
    wizard.HideWindow();
    EXPECT_FALSE(QObject::disconnect(&features, &TFeatureManager::ECUDetectionFailed, &wizard,
                                     &TECUSetupWizard::OnECUDetectionFailed));
    // The spy is a second receiver of the same signal. It must still be reached, which shows that
    // hiding removed the wizard's own connection and not those of others.
    emit features.ECUDetectionFailed();
    EXPECT_EQ(other.count(), 1);
}

TEST_F(TECUSetupWizardTest, EachRunSetsTheBackgroundOpacityOfItsKind)
{
    const struct
    {
        bool edit;
        double opacity;
    } cases[] = {
        {false, TTaskWindow::DefaultBackgroundOpacity},
        {true, 1.0},
        {false, TTaskWindow::DefaultBackgroundOpacity},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit);
        Open(c.edit).HideWindow();
        // Whatever the last run or another caller left.
        m_Wizard->SetBackgroundOpacity(0.25);
        // Makes sure that the foreign value has really reached the palette; otherwise the checks
        // after the next Open() could pass without the wizard setting anything. The palette is
        // compared with a tolerance because a colour keeps its alpha with limited precision.
        EXPECT_NEAR(m_Wizard->palette().color(QPalette::Window).alphaF(), 0.25, 0.01);
        Open(c.edit);
        EXPECT_DOUBLE_EQ(m_Wizard->GetBackgroundOpacity(), c.opacity);
        EXPECT_NEAR(m_Wizard->palette().color(QPalette::Window).alphaF(), c.opacity, 0.01);
        m_Wizard->HideWindow();
    }
}

TEST_F(TECUSetupWizardTest, EditingASeederLoadsItsTanks)
{
    SetParam(6580, 0);
    SetParam(6564, 4);
    SetParam(6565, 3);
    SetParam(6568, 1);
    SetParam(6571, 12); // more than the wizard's slots
    SetParam(9578, true);
    // Fills all nine slots: names T1 to T9 in parameters 6825 to 6833, and drives in 6852 to 6860.
    // The drives repeat -1, 0, 1, so the first tank has -1 and the third has 1.
    for (int tank = 0; tank < 9; ++tank) {
        SetParam(6825 + tank, QStringLiteral("T%1").arg(tank + 1));
        SetParam(6852 + tank, tank % 3 - 1);
    }
    TECUSetupWizard &wizard = Open(true);
    EXPECT_EQ(wizard.GetTitle(), QStringLiteral("Edit Implement Setup"));
    EXPECT_EQ(wizard.GetStepIndex(), TECUSetupWizard::TanksStep) << "down force cannot be added yet";
    EXPECT_EQ(Answers().Tanks(), 9) << "kept to the slots";
    // The answers hold the stored drive plus one: -1 becomes 0 and 1 becomes 2. This fits the
    // drive list, whose entry 0 is "No Drive".
    EXPECT_EQ(Answers().TankDrive()[0], 0);
    EXPECT_EQ(Answers().TankDrive()[2], 2);
    EXPECT_EQ(Answers().TankName()[8], QStringLiteral("T9"));
}

// A unit that is alone of its kind goes by its plain name, while two of a kind get a 1 or 2
// appended, so QDU-5 becomes QDU-51 and QDU-52. The order of the entries is part of the
// expectation: configuration 4 puts the two QSU-2 drives before drives 3 and 4 of the second QDU,
// and configuration 6 offers nothing but "No Drive".
TEST_F(TECUSetupWizardTest, TheDrivesFollowTheVX3Configuration)
{
    const struct
    {
        int configuration;
        QStringList drives;
    } cases[] = {
        {0, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4"}},
        {1,
         {"QDU-51 - Drive 1", "QDU-51 - Drive 2", "QDU-51 - Drive 3", "QDU-51 - Drive 4", "QDU-52 - Drive 1",
          "QDU-52 - Drive 2", "QDU-52 - Drive 3", "QDU-52 - Drive 4"}},
        {2, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "QSU-2 - Drive 1",
             "QSU-2 - Drive 2"}},
        {3,
         {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "QSU-21 - Drive 1",
          "QSU-21 - Drive 2", "QSU-22 - Drive 1", "QSU-22 - Drive 2"}},
        {4,
         {"QDU-51 - Drive 1", "QDU-51 - Drive 2", "QDU-51 - Drive 3", "QDU-51 - Drive 4", "QSU-2 - Drive 1",
          "QSU-2 - Drive 2", "QDU-52 - Drive 3", "QDU-52 - Drive 4"}},
        {5, {"QDU-5 - Drive 1", "QDU-5 - Drive 2", "QDU-5 - Drive 3", "QDU-5 - Drive 4", "J7W - Drive 1",
             "J7W - Drive 2"}},
        {6, {}},
    };
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.configuration);
        Answers().Configuration() = c.configuration;
        EXPECT_EQ(m_Wizard->BuildDriveNameList(false), QStringList {"No Drive"} + c.drives);
    }
}

TEST_F(TECUSetupWizardTest, AZephonSystemOffersFourDrivesPerModuleUpToEight)
{
    Open();
    EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"}) << "no tank yet";
    Answers().Tanks() = 2;
    const QStringList master {"Zephon RK-62 1 - Drive 1", "Zephon RK-62 1 - Drive 2", "Zephon RK-62 1 - Drive 3",
                              "Zephon RK-62 1 - Drive 4"};
    const QStringList second {"Zephon RK-62 2 - Drive 1", "Zephon RK-62 2 - Drive 2", "Zephon RK-62 2 - Drive 3",
                              "Zephon RK-62 2 - Drive 4"};
    const struct
    {
        // The number of modules besides the master. None gives four drives and one gives eight;
        // three would make sixteen, but the list still ends at eight.
        int further;
        QStringList drives;
    } cases[] = {{0, master}, {1, master + second}, {3, master + second}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.further);
        Answers().KindCount()[2] = c.further;
        EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"} + c.drives);
    }

    // When editing, the number of modules comes from parameter 6569 and not from the answer: the
    // answer of 0 further modules alone would give four drives, yet the stored 2 gives eight, and
    // ECUCount() reports 2 as well.
    SetParam(6569, 2);
    Answers().KindCount()[2] = 0;
    Answers().Editing() = true;
    EXPECT_EQ(m_Wizard->BuildDriveNameList(true), QStringList {"No Drive"} + master + second);
    EXPECT_EQ(Answers().ECUCount(), 2);
}

namespace {

// Packs the fields into a 64-bit ISOBUS NAME; the instance fields stay zero. Nothing is masked, so
// a value too large for its field would spill into the next one. Each value is widened before the
// shift, since shifting a 32-bit int this far is undefined. Name(2, 6, 69, 128, 1) gives
// 0x200C800008A00001.
quint64 Name(int industryGroup, int deviceClass, int manufacturer, int function, int identity)
{
    return quint64(industryGroup) << 60 | quint64(deviceClass) << 49 | quint64(function) << 40
           | quint64(manufacturer) << 21 | quint64(identity);
}

} // namespace

// The implement ECUs on the bus, each by its designator, maker and function.
TEST(TECUSetupWizardISOBUSTest, OnlyAgriculturalImplementsAreListedEachByATextOfItsOwn)
{
    const quint64 named = Name(2, 6, 69, 128, 1);
    const quint64 first = Name(2, 4, 111, 129, 2);
    // Differs from the one before in the identity number alone, so both would get the same text
    // and collide as keys of the map. The later one therefore has its NAME appended in
    // hexadecimal.
    const quint64 twin = Name(2, 4, 111, 129, 3);
    // Both devices carry the same NAME in attribute D, as arg() replaces every %1 with it. The
    // expected text begins with "Sprayer 24", so the later entry decides the designator. The NAME
    // is written as 16 upper-case hexadecimal digits.
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" "
                                          "VersionMinor=\"0\"><DVC A=\"DVC-1\" B=\"Old name\" D=\"%1\"/>"
                                          "<DVC A=\"DVC-2\" B=\"Sprayer 24\" D=\"%1\"/></ISO11783_TaskData>\n")
                               .arg(QStringLiteral("%1").arg(named, 16, 16, QLatin1Char('0')).toUpper())
                               .toLatin1();
    const auto taskData = TTaskDataHelper::ReadTaskData(xml);
    ASSERT_TRUE(taskData.valid());
    // Besides the three that are expected, the list holds an empty NAME and three that each miss a
    // condition: two by their device class and the last by its industry group, although its class
    // 6 is accepted in group 2.
    const QList<quint64> names {0,
                                named,
                                first,
                                twin,
                                Name(2, 7, 69, 128, 4),  // a harvester
                                Name(2, 0, 69, 0, 5),    // a tractor
                                Name(1, 6, 69, 128, 6)}; // on-highway equipment
    const QMap<QString, quint64> ecus = TECUSetupWizard::ComposeISOBUSImplementECUs(names, taskData);
    const QMap<QString, quint64> expected {
        {QStringLiteral("Sprayer 24, 69, 0 128"), named},
        {QStringLiteral("111, 0 129"), first},
        {QStringLiteral("111, 0 129, ") + QStringLiteral("%1").arg(twin, 16, 16, QLatin1Char('0')).toUpper(), twin},
    };
    EXPECT_EQ(ecus, expected);
    // The task data only supplies designators: a device known there but absent from the bus is not
    // listed.
    EXPECT_TRUE(TECUSetupWizard::ComposeISOBUSImplementECUs({}, taskData).isEmpty());
}

} // namespace ecu_setup_wizard_test
