/*
 * Checks the wizard's rules for single steps: which buttons a step offers, which step follows a
 * seeder's answers, and how booms, tank groupings and down force are worked out. Apart from the
 * drill-control test these are tables: a case opens the shared wizard, writes its answers through
 * the accessor, calls one rule and hides the wizard again. The steps are not walked through in
 * turn, so a case has to set what its rule reads and an earlier case may have changed. Parameters
 * and available features are set before Open(), or again by the case, and answers after it.
 */
#include "TECUSetupWizardFixture.h"

#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TPushButton.h"

#include <QPushButton>

#include <functional>

namespace ecu_setup_wizard_flow_test {

namespace {

using W = TECUSetupWizard;

// A button as the operator sees it: 'h' hidden, 'e' shown and usable, 'd' shown greyed.
char State(const QPushButton *button)
{
    // A missing button counts as hidden. isHidden() asks about the button itself, whereas
    // isVisible() would also be false when a window around it is not shown.
    if (!button || button->isHidden())
        return 'h';
    return button->isEnabled() ? 'e' : 'd';
}

// The wizard with a feature manager of the implement, so that the down-force question can
// be answered.
class TECUSetupWizardFlowTest : public TECUSetupWizardTest
{
protected:
    // CanAddDownForce() is false without a feature manager. The base TearDown() clears the pointer
    // again, before m_Implement is destroyed.
    void SetUp() override
    {
        TECUSetupWizardTest::SetUp();
        m_Controller.m_featureManager = &m_Implement;
    }

    // Next, Previous, OK, Add another ECU, Retry, Skip and Restart, in that order.
    std::string Buttons()
    {
        // The position in the string names the button, so edhehhh reads: Next usable, Previous
        // greyed, OK hidden, Add another ECU usable and the last three hidden.
        TECUSetupWizard &w = *m_Wizard;
        const QPushButton *buttons[] = {w.GetControlButton(W::NextButton),
                                        w.GetControlButton(W::BackButton),
                                        w.GetOkButton(),
                                        w.GetAddECUButton(),
                                        w.GetRetryButton(),
                                        w.GetSkipButton(),
                                        w.GetRestartButton()};
        std::string states;
        for (const QPushButton *button : buttons)
            states += State(button);
        return states;
    }

    TFeatureManager m_Implement {&m_Config, nullptr, nullptr, nullptr};
};

} // namespace

// Every step starts from Next, Previous and Cancel; what a step changes of that follows
// its answers.
TEST_F(TECUSetupWizardFlowTest, EachStepOffersItsButtons)
{
    const struct
    {
        const char *name;
        int step;
        std::function<void(TECUSetupWizardTestAccess &)> answers;
        const char *buttons;
    } cases[] = {
        {"the first step has no Previous", W::ImplementControlStep, nullptr, "ehhhhhh"},
        {"a plain step", W::FanStep, nullptr, "eehhhhh"},
        {"a Zephon system adds units on its ECU step", W::ECUStep,
         [](auto &a) {
             a.Function() = 4;
             a.ECUType() = 3;
             a.Zephon() = 1;
         },
         "edhehhh"},
        {"a VX-3 ECU step", W::ECUStep,
         [](auto &a) {
             a.Function() = 4;
             a.ECUType() = 3;
         },
         "eehhhhh"},
        {"an edit that adds nothing and cannot add down force", W::TanksStep,
         [this](auto &a) {
             // This goes into the configuration and not into the wizard, so opening again does not
             // undo it; the loop puts 6568 back to 0 for each case. With 1 down force cannot be
             // added, and without a new tank either there is nothing to go on with.
             SetParam(6568, 1);
             a.Function() = 4;
             a.Editing() = true;
             a.Tanks() = a.ExistingTanks() = 2;
         },
         "ddhhhhh"},
        {"an edit that may still add down force", W::TanksStep,
         [](auto &a) {
             a.Function() = 4;
             a.Editing() = true;
             a.Tanks() = a.ExistingTanks() = 2;
         },
         "eehhhhh"},
        {"Select Model... of Raven", W::RavenModelStep, [](auto &a) { a.RavenModel() = 8; }, "dehhhhh"},
        {"a Raven model", W::RavenModelStep, [](auto &a) { a.RavenModel() = 2; }, "eehhhhh"},
        {"Select Model... of Bogballe", W::BogballeModelStep, [](auto &a) { a.BogballeModel() = 4; },
         "dehhhhh"},
        {"Select Yield Monitor...", W::YieldMonitorTypeStep, [](auto &a) { a.YieldMonitorType() = 2; },
         "dehhhhh"},
        {"a yield monitor", W::YieldMonitorTypeStep, [](auto &a) { a.YieldMonitorType() = 0; }, "eehhhhh"},
        {"a sprayer that has an ECU connects the next", W::ConnectECUStep,
         [](auto &a) {
             // A sprayer's units are counted in Tanks(): with 1 there is an ECU already, and
             // Previous is greyed. The seeder in the next case has no unit yet and may still go
             // back.
             a.Control() = 0;
             a.Tanks() = 1;
         },
         "edhhhhh"},
        {"a seeder before its first unit", W::ConnectECUStep,
         [](auto &a) {
             a.Function() = 4;
             a.ECUType() = 3;
             a.Zephon() = 1;
         },
         "eehhhhh"},
        {"detecting", W::DetectingECUStep, nullptr, "ddhhhhh"},
        {"detected", W::ECUDetectedStep, [](auto &a) { a.Tanks() = 1; }, "edhhhhh"},
        {"a failed first detection of a sprayer cannot be skipped", W::ECUDetectedStep,
         [](auto &a) { a.DetectionFailed() = true; }, "ddhhehh"},
        {"a failed further detection of a sprayer", W::ECUDetectedStep,
         [](auto &a) {
             // Skip needs something to go on with: one ECU found before allows it, while the case
             // above, with none, offers Retry without Skip.
             a.DetectionFailed() = true;
             a.Tanks() = 1;
         },
         "ddhheeh"},
        {"a failed detection of a seeder without units", W::ECUDetectedStep,
         [](auto &a) {
             // Tanks() is 1 here too, but for a seeder it counts tanks and not units, so no Skip
             // appears.
             a.Function() = 4;
             a.DetectionFailed() = true;
             a.Tanks() = 1;
         },
         "ddhhehh"},
        {"a sprayer below the ECU maximum adds another", W::ECUSummaryStep,
         [](auto &a) {
             a.Control() = 0;
             a.ECUType() = 0;
             a.Tanks() = 2;
         },
         "edhehhh"},
        {"a sprayer at the ECU maximum", W::ECUSummaryStep,
         [](auto &a) {
             // With the same control and ECU type a count of 2 still offers another ECU; at 9 the
             // button is gone.
             a.Control() = 0;
             a.ECUType() = 0;
             a.Tanks() = 9;
         },
         "edhhhhh"},
        {"a section-only Tarkel sprayer with all its section ECUs", W::ECUSummaryStep,
         [](auto &a) {
             // A count of 6 lies below the 9 of the case above; here the section flags, all set,
             // leave no further ECU to add.
             a.Control() = 1;
             a.ECUType() = 0;
             a.Tanks() = 6;
             a.SectionOn().fill(true);
         },
         "edhhhhh"},
        {"a spreader before its bin ECUs", W::ECUSummaryStep,
         [](auto &a) {
             // Three cases follow the detected count against the 2 expected: at 0 the operator may
             // go back but not on, at 1 neither, at 2 on but not back.
             a.Function() = 1;
             a.BinECUs() = 2;
         },
         "dehhhhh"},
        {"a spreader with one of two bin ECUs", W::ECUSummaryStep,
         [](auto &a) {
             a.Function() = 1;
             a.BinECUs() = 2;
             a.DetectedBinECUs() = 1;
         },
         "ddhhhhh"},
        {"a spreader with all its bin ECUs", W::ECUSummaryStep,
         [](auto &a) {
             a.Function() = 1;
             a.BinECUs() = 2;
             a.DetectedBinECUs() = 2;
         },
         "edhhhhh"},
        {"down force", W::AddDownForceStep, nullptr, "edhhhhh"},
        {"the last step completes with OK", W::SaveConfigurationStep, nullptr, "heehhhh"},
        {"the detection error page offers only Restart and Cancel", W::SaveConfigurationStep,
         [](auto &a) {
             // The last step turns into an error page: Previous and OK stay in sight but greyed,
             // and Restart is the one usable button of the seven.
             a.ECUType() = 0;
             a.MultipleNewECUs() = true;
         },
         "hddhhhe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetParam(6568, 0);
        TECUSetupWizard &wizard = Open();
        TECUSetupWizardTestAccess answers = Answers();
        // A new set-up keeps the system answer of the run before.
        answers.Zephon() = 0;
        if (c.answers)
            c.answers(answers);
        // The answers must be in place first, because ShowStep() sets the buttons from them.
        answers.Show(c.step);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_FALSE(wizard.GetCancelButton()->isHidden());
        // The button stands directly left of Cancel, one Cancel width away; its place is checked
        // just where a case shows it.
        if (!wizard.GetAddECUButton()->isHidden()) {
            EXPECT_EQ(wizard.GetAddECUButton()->x(),
                      wizard.GetCancelButton()->x() - wizard.GetCancelButton()->width());
        }
        wizard.HideWindow();
    }
}

// The seeder's way through its steps, with the refusals that keep the operator on a step.
TEST_F(TECUSetupWizardFlowTest, ASeederGoesOnByItsAnswers)
{
    const struct
    {
        const char *name;
        // Makes the Kinlets feature available; without it a seeder of ECU type 6 stays where it
        // is.
        bool partners;
        int step;
        std::function<void(TECUSetupWizardTestAccess &)> answers;
        // A next equal to step means that the operator is held or that the seeder has no rule for
        // the step; message tells whether a reason was given.
        int next;
        const char *message;
    } cases[] = {
        {"VX-3 to its ECU", false, W::ImplementFunctionStep, [](auto &a) { a.ECUType() = 3; }, W::ECUStep, ""},
        {"Zephon to the detection", false, W::ImplementFunctionStep,
         [](auto &a) {
             a.ECUType() = 3;
             a.Zephon() = 1;
         },
         W::ConnectECUStep, ""},
        {"remote view", false, W::ImplementFunctionStep, [](auto &a) { a.ECUType() = 15; }, W::SaveConfigurationStep,
         ""},
        {"Amatron with section control", true, W::ImplementFunctionStep,
         [](auto &a) {
             // Control 0 includes section control, 1 is sections alone and 2 rate alone. So this
             // case goes to the section set-up and the next one straight to saving.
             a.ECUType() = 6;
             a.Control() = 0;
         },
         W::SectionSetupStep, ""},
        {"Amatron with rate control only", true, W::ImplementFunctionStep,
         [](auto &a) {
             a.ECUType() = 6;
             a.Control() = 2;
         },
         W::SaveConfigurationStep, ""},
        {"Amatron without the partner feature", false, W::ImplementFunctionStep, [](auto &a) { a.ECUType() = 6; },
         W::ImplementFunctionStep, ""},
        {"LH5000", true, W::ImplementFunctionStep, [](auto &a) { a.ECUType() = 10; }, W::CommunicationModeStep, ""},
        {"Kverneland", true, W::ImplementFunctionStep, [](auto &a) { a.ECUType() = 9; }, W::SectionSetupStep, ""},
        {"ECU", false, W::ECUStep, nullptr, W::SeederManufacturerStep, ""},
        {"tanks of a new seeder", false, W::TanksStep, nullptr, W::ECUSummaryStep, ""},
        {"an edit that added no tank", false, W::TanksStep,
         [](auto &a) {
             a.Editing() = true;
             a.Tanks() = a.ExistingTanks() = 2;
         },
         W::SaveConfigurationStep, ""},
        {"an edit that added a tank", false, W::TanksStep,
         [](auto &a) {
             // One tank more, 3 against 2, sends the edit to the tank summary, while the equal
             // counts above skip it.
             a.Editing() = true;
             a.Tanks() = 3;
             a.ExistingTanks() = 2;
         },
         W::ECUSummaryStep, ""},
        {"a Zephon seeder needs a multi-section boom", false, W::SectionControlStep,
         [](auto &a) {
             // No granular or liquid boom is set, so the step is refused; a single liquid boom in
             // the next case is enough to pass.
             a.ECUType() = 3;
             a.Zephon() = 1;
             a.Control() = 0;
         },
         W::SectionControlStep, "There must be at least one multi-section boom."},
        {"a Zephon seeder with a multi-section boom", false, W::SectionControlStep,
         [](auto &a) {
             a.ECUType() = 3;
             a.Zephon() = 1;
             a.Control() = 0;
             a.Liquid() = 1;
         },
         W::FanStep, ""},
        {"a Zephon seeder without section control", false, W::SectionControlStep,
         [](auto &a) {
             a.ECUType() = 3;
             a.Zephon() = 1;
             a.Control() = 2;
         },
         W::FanStep, ""},
        {"multi-section booms are possible", false, W::SeederManufacturerStep,
         [](auto &a) {
             // Configuration 2 leads to the section questions; the next test has 0 with the same
             // ECU type and control and goes past them to the fan.
             a.ECUType() = 3;
             a.Control() = 0;
             a.Configuration() = 2;
         },
         W::SectionControlStep, ""},
        {"boom summary", false, W::BoomSummaryStep, nullptr, W::TanksStep, ""},
        {"down force", false, W::AddDownForceStep, nullptr, W::TanksStep, ""},
        {"fan", false, W::FanStep, nullptr, W::BoomSummaryStep, ""},
        {"section setup", false, W::SectionSetupStep, nullptr, W::SaveConfigurationStep, ""},
        {"communication mode", false, W::CommunicationModeStep, nullptr, W::SaveConfigurationStep, ""},
        {"Flexicoil", false, W::FlexicoilSeederStep, nullptr, W::ECUSummaryStep, ""},
        {"detected", false, W::ECUDetectedStep, nullptr, W::ECUStep, ""},
        {"nothing above down force", false, W::ScraperTypeStep, nullptr, W::ScraperTypeStep, ""},
        {"a step of no seeder", false, W::BinsStep, nullptr, W::BinsStep, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Features.SetAvailable(c.partners ? std::set<int> {Kinlets} : std::set<int> {});
        TECUSetupWizard &wizard = Open();
        TECUSetupWizardTestAccess answers = Answers();
        answers.Function() = 4;
        answers.Zephon() = 0;
        if (c.answers)
            c.answers(answers);
        // The dialog outlives the case and keeps its text, so an old refusal could otherwise be
        // taken for a new one.
        wizard.GetInvalidSettingsDialog()->SetMessage(QString());
        answers.StepNumber() = 5;
        EXPECT_EQ(answers.NextSeederStep(c.step), c.next);
        EXPECT_EQ(wizard.GetInvalidSettingsDialog()->GetMessage(), QString::fromLatin1(c.message));
        // A refusal with a message turns 5 into 4. The Amatron case without the feature is held as
        // well, but silently, and its count remains 5.
        EXPECT_EQ(answers.StepNumber(), *c.message ? 4 : 5) << "a refusal takes back the step's count";
        if (c.next == W::ConnectECUStep) {
            EXPECT_EQ(answers.RestartStepNumber(), 5) << "Restart comes back here";
        }
        wizard.GetInvalidSettingsDialog()->HideWindow();
        wizard.HideWindow();
    }
}

// A VX-3 configuration of one drive unit has no section outputs: its last boom becomes the
// drill-control boom and the section questions are skipped.
TEST_F(TECUSetupWizardFlowTest, AVX3SeederWithoutSectionOutputsGetsADrillControlBoom)
{
    Open();
    TECUSetupWizardTestAccess answers = Answers();
    answers.Function() = 4;
    answers.ECUType() = 3;
    answers.Control() = 0;
    answers.Configuration() = 0;
    // With two booms the last index is 1; its 9 sections are there to show that the change to one
    // section really takes place.
    answers.Booms() = 2;
    answers.BoomSections()[1] = 9;
    EXPECT_EQ(answers.NextSeederStep(W::SeederManufacturerStep), W::FanStep);
    EXPECT_EQ(answers.BoomType()[1], 3);
    EXPECT_EQ(answers.BoomSections()[1], 1);
    EXPECT_EQ(answers.BoomName()[1], QStringLiteral("Drill Control"));
    EXPECT_EQ(answers.BoomType()[0], 0) << "the full-width boom stays";
}

// Leaving the tank summary: unique names first, then the drives, then the FLEX tank.
TEST_F(TECUSetupWizardFlowTest, TheTankSummaryIsLeftWithUniqueNamesAndDrivenTanks)
{
    struct STank
    {
        const char *name;
        // 6 is granular, 7 liquid and 8 NH3. Granular tanks need one drive among them, so Oats
        // passes without a drive because Wheat has one; a liquid or NH3 tank without a drive is
        // refused.
        int type;
        // Here 0 means no drive; in the stored parameters of the abort tests that is -1, and 0 is
        // a drive.
        int drive;
    };
    const struct
    {
        const char *name;
        int ecuType;
        int manufacturer;
        bool flex;
        QVector<STank> tanks;
        // Equal names stop the check first: two Wheat tanks without drives bring just the name
        // message. Type 11 passes with tanks at 0, as the drive rules do not apply to it.
        int next;
        // A message is no sure sign of a refusal: the removal of the FLEX tank is reported while
        // the wizard goes on to saving.
        const char *message;
        // The answer is cleared for manufacturer 1 when no granular tank is left, and an empty
        // tank list counts as having none.
        bool flexAfter;
    } cases[] = {
        {"one granular tank with a drive is enough", 3, 0, false,
         {{"Wheat", 6, 3}, {"Oats", 6, 0}, {"Fert", 7, 1}}, W::SaveConfigurationStep, "", false},
        {"granular tanks without drives", 3, 0, false, {{"Wheat", 6, 0}, {"Oats", 6, 0}}, W::ECUSummaryStep,
         "At least one granular tank must have a drive.", false},
        {"liquid and NH3 without drives, in one message", 3, 0, false, {{"Fert", 7, 0}, {"Gas", 8, 0}},
         W::ECUSummaryStep, "Liquid tanks must have a drive.\n\nNH3 tanks must have a drive.", false},
        {"all three rules", 3, 0, false, {{"Wheat", 6, 0}, {"Fert", 7, 0}, {"Gas", 8, 0}}, W::ECUSummaryStep,
         "At least one granular tank must have a drive.\n\nLiquid tanks must have a drive.\n\nNH3 tanks must have a "
         "drive.",
         false},
        {"a Flexicoil seeder's drives are not assigned here", 11, 0, false, {{"Wheat", 6, 0}, {"Fert", 7, 0}},
         W::SaveConfigurationStep, "", false},
        {"equal names come before the drives", 3, 0, false, {{"Wheat", 6, 0}, {"Wheat", 7, 0}}, W::ECUSummaryStep,
         "All tanks must be assigned a unique name before the implement setup can be completed.", false},
        {"two unnamed tanks are equal", 3, 0, false, {{"", 6, 1}, {"", 6, 2}}, W::ECUSummaryStep,
         "All tanks must be assigned a unique name before the implement setup can be completed.", false},
        {"a Vezirorev FLEX tank without granular tanks goes", 3, 1, true, {{"Fert", 7, 1}}, W::SaveConfigurationStep,
         "The Flex Tank was enabled during the setup process. No Granular Tanks are present.\n\nThe Flex Tank has "
         "been Removed.",
         false},
        {"a Vezirorev FLEX tank with a granular tank stays", 3, 1, true, {{"Wheat", 6, 1}},
         W::SaveConfigurationStep, "", true},
        {"another maker's FLEX answer is left alone", 3, 0, true, {{"Fert", 7, 1}}, W::SaveConfigurationStep, "",
         true},
        {"no tanks", 3, 1, true, {}, W::SaveConfigurationStep,
         "The Flex Tank was enabled during the setup process. No Granular Tanks are present.\n\nThe Flex Tank has "
         "been Removed.",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TECUSetupWizard &wizard = Open();
        TECUSetupWizardTestAccess answers = Answers();
        answers.Function() = 4;
        answers.ECUType() = c.ecuType;
        answers.Manufacturer() = c.manufacturer;
        answers.Flex() = c.flex;
        answers.Tanks() = c.tanks.size();
        for (int tank = 0; tank < c.tanks.size(); ++tank) {
            answers.TankName()[std::size_t(tank)] = QString::fromLatin1(c.tanks[tank].name);
            answers.TankType()[std::size_t(tank)] = c.tanks[tank].type;
            answers.TankDrive()[std::size_t(tank)] = c.tanks[tank].drive;
        }
        // A tank past the count plays no part.
        answers.TankType()[std::size_t(c.tanks.size())] = 7;
        // Type 7 without a drive is what the rule refuses, so reading one tank too far would
        // change the result; with no tanks this entry is index 0.
        answers.TankDrive()[std::size_t(c.tanks.size())] = 0;
        wizard.GetInvalidSettingsDialog()->SetMessage(QString());
        answers.StepNumber() = 7;
        EXPECT_EQ(answers.NextSeederStep(W::ECUSummaryStep), c.next);
        EXPECT_EQ(wizard.GetInvalidSettingsDialog()->GetMessage(), QString::fromLatin1(c.message));
        // Told by the next step and not by the message, as the FLEX notice leaves the count at 7
        // while a refusal takes it to 6.
        EXPECT_EQ(answers.StepNumber(), c.next == W::ECUSummaryStep ? 6 : 7);
        EXPECT_EQ(answers.Flex(), c.flexAfter);
        wizard.GetInvalidSettingsDialog()->HideWindow();
        wizard.HideWindow();
    }
}

// The booms of a Zephon seeder by their count, the units for section control and the
// relays.
TEST_F(TECUSetupWizardFlowTest, AZephonSeedersBoomsAreSpreadOverItsSectionUnits)
{
    const struct
    {
        const char *name;
        int granular;
        int liquid;
        // 1 is two-wire and 0 one-wire. For two booms of both kinds on two units, two-wire gives
        // granular 0, 1 and liquid 0, 1, so a unit serves one of either kind; one-wire puts the
        // first two booms on unit 0 and the rest on unit 1. Three granular and one liquid are
        // filled in order even with two-wire relays.
        int relays;
        // The expected assignments are positions in this list, 0 or 1, not the numbers 5 and 6
        // themselves.
        QList<int> units;
        // 0 is full width, 1 granular, 2 liquid and 3 drill control, in the order in which the
        // booms are laid out.
        QVector<int> types;
        QVector<int> ecus;
    } cases[] = {
        {"two-wire relays pair granular and liquid", 2, 2, 1, {5, 6}, {0, 1, 1, 2, 2, 3}, {9, 0, 1, 0, 1}},
        {"one-wire relays fill in order", 2, 2, 0, {5, 6}, {0, 1, 1, 2, 2, 3}, {9, 0, 0, 1, 1}},
        {"three granular and one liquid are not paired", 3, 1, 1, {5, 6}, {0, 1, 1, 1, 2, 3}, {9, 0, 0, 1, 1}},
        {"one more granular than liquid is paired", 2, 1, 1, {5, 6}, {0, 1, 1, 2, 3}, {9, 0, 1, 0}},
        {"without section units the assignments stay", 1, 1, 1, {}, {0, 1, 2, 3}, {9, 7, 7}},
        {"only the drill-control boom", 0, 0, 1, {5}, {0, 3}, {9}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        TECUSetupWizardTestAccess answers = Answers();
        answers.Granular() = c.granular;
        answers.Liquid() = c.liquid;
        // The two extra booms are the full-width one at the front and the drill control at the
        // end: 2 + 2 + 2 = 6.
        answers.Booms() = c.granular + c.liquid + 2;
        answers.RelayMode() = c.relays;
        answers.SectionECUs() = c.units;
        // Markers that the rule has to overwrite or leave: 7 remains where there are no section
        // units, and 9 shows that boom 0 is not reassigned.
        answers.BoomECU().fill(7);
        answers.BoomECU()[0] = 9;
        answers.BoomName()[1] = QStringLiteral("Typed at the summary");
        answers.BoomSections().fill(4);
        answers.GenerateZephonBooms();
        for (int boom = 0; boom < c.types.size(); ++boom) {
            SCOPED_TRACE(boom);
            EXPECT_EQ(answers.BoomType()[std::size_t(boom)], c.types[boom]);
        }
        for (int boom = 0; boom < c.ecus.size(); ++boom) {
            SCOPED_TRACE(boom);
            EXPECT_EQ(answers.BoomECU()[std::size_t(boom)], c.ecus[boom]);
        }
        const std::size_t drill = std::size_t(c.types.size() - 1);
        EXPECT_EQ(answers.BoomName()[drill], QStringLiteral("Drill Control"));
        EXPECT_EQ(answers.BoomSections()[drill], 1);
        EXPECT_EQ(answers.BoomName()[0], QStringLiteral("Boom 1 (Full Width)"));
        // Without granular and liquid booms index 1 is the drill-control boom, whose name is
        // checked above. Otherwise the last spread boom has index granular + liquid and a number
        // one higher: 2 + 2 gives index 4 and Boom 5.
        if (c.granular + c.liquid > 0) {
            EXPECT_EQ(answers.BoomName()[1], QStringLiteral("Boom 2")) << "a typed name is replaced";
            EXPECT_EQ(answers.BoomName()[std::size_t(c.granular + c.liquid)],
                      QStringLiteral("Boom %1").arg(c.granular + c.liquid + 1));
        }
        m_Wizard->HideWindow();
    }
}

// The groupings of an extended seeder: the FLEX tank moves to the last number and granular
// tanks added join.
TEST_F(TECUSetupWizardFlowTest, TankGroupingsTakeTheAddedTanksAndTheMovedFlexTank)
{
    const struct
    {
        const char *name;
        bool flex;
        // Leaves the FLEX tank out, so with 2 its old number is 3; tanks includes it, which makes
        // 4 its new number and 3 the added tank.
        int existing;
        int tanks;
        // Indexed from 0 while groupings count from 1: tank 3 is types[2], and a 7 there, for
        // liquid, keeps it out of 4/1/.
        QVector<int> types;
        const char *grouping;
        // Traced for 3/1/: FLEX 3 turns to 4, giving 4/1/, and granular tank 3 is put at the end
        // without a closing slash, 4/1/3. Where no tank joins, the closing slash stays.
        const char *extended;
    } cases[] = {
        {"ending with the FLEX number", true, 2, 4, {6, 6, 6, 6}, "1/2/3/", "1/2/3/4"},
        {"the FLEX number last but one tank", true, 2, 4, {6, 6, 6, 6}, "1/3/", "1/3/4"},
        {"the FLEX number first", true, 2, 4, {6, 6, 6, 6}, "3/1/", "4/1/3"},
        {"a liquid tank added does not join", true, 2, 4, {6, 6, 7, 6}, "3/1/", "4/1/"},
        {"without FLEX the granular tanks added join", false, 1, 3, {6, 6, 7}, "1/", "1/2"},
        {"nothing added", false, 2, 2, {6, 6}, "1/2/", "1/2/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        TECUSetupWizardTestAccess answers = Answers();
        answers.Flex() = c.flex;
        answers.ExistingTanks() = c.existing;
        answers.Tanks() = c.tanks;
        for (int tank = 0; tank < c.types.size(); ++tank)
            answers.TankType()[std::size_t(tank)] = c.types[tank];
        EXPECT_EQ(answers.ExtendTankGrouping(QString::fromLatin1(c.grouping)), QString::fromLatin1(c.extended));
        m_Wizard->HideWindow();
    }
}

// Down force is added only to an implement that can take it.
TEST_F(TECUSetupWizardFlowTest, DownForceIsAddedOnlyOnce)
{
    const struct
    {
        const char *name;
        QVector<std::pair<int, QVariant>> params;
        bool featureManager;
        bool possible;
    } cases[] = {
        {"a VX-3 seeder", {{6572, 2}, {6433, 0}, {6434, 1}}, true, true},
        {"with a drill-control boom", {{6572, 2}, {6433, 0}, {6434, 3}}, true, false},
        {"a Zephon system", {{6568, 1}}, true, false},
        {"another maker's controller", {{6565, 6}}, true, false},
        {"without the implement's feature manager", {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration lasts over the cases, so these values go back to one boom of type 0,
        // no Zephon system and controller 3 before a case's own are applied. Otherwise the
        // drill-control boom at 6434 could rule out down force for the cases after it.
        for (const auto &param : {std::pair<int, int> {6572, 1}, {6433, 0}, {6434, 0}, {6568, 0}, {6565, 3}})
            SetParam(param.first, param.second);
        for (const auto &param : c.params)
            SetParam(param.first, param.second);
        // The last case changes no parameter, so the missing manager is the single ground for its
        // refusal.
        m_Controller.m_featureManager = c.featureManager ? &m_Implement : nullptr;
        Open();
        EXPECT_EQ(Answers().CanAddDownForce(), c.possible);
        m_Wizard->HideWindow();
    }
}

} // namespace ecu_setup_wizard_flow_test
