/*
 * Drives the wizard through the answers that preset others, the checks of the ECU summary, the
 * detection of ECUs and the writing of the profile. A test either jumps to a step with Show and
 * sets the answers it needs, or walks there with Next and OnNext as a user would. The detection's
 * outcome is mostly handed in by calling the wizard's handlers or firing its timers; one test lets
 * a real feature manager find simulated ECUs. The write tests bind a profile in a temporary folder
 * first and then read parameters back by id. Several tables run all their cases on one wizard, so
 * each case has to set every answer it depends on.
 */
#include "TECUSetupWizardFixture.h"

#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TTableWidget.h"
#include "TestSupport.h"

#include <QTemporaryDir>

// What the steps preset, the sprayer's and the spreader's ways through the wizard, the
// detection of their ECUs and the configuration written at the end.

namespace {

using W = TECUSetupWizard;

} // namespace

// One wizard goes through all the blocks, so each starts from what the block before it left;
// moving a block can change what the next one sees.
TEST_F(TECUSetupWizardTest, AChoicePresetsTheChannelsItNeeds)
{
    Open();
    // A Tarkel sprayer starts without channels: the detection adds them.
    Answers().ECUType() = 0;
    // A count other than 0, so that the reset by the next step shows.
    Answers().Tanks() = 3;
    Answers().Show(W::ImplementFunctionStep);
    Next(0);
    EXPECT_EQ(Answers().Tanks(), 0);

    // A seeder starts with one granular channel.
    Answers().Show(W::ImplementFunctionStep);
    // The option's position, not the answer: the third entry is stored as function 4.
    Row(1)->SetNumericalValue(2);
    Answers().Store();
    EXPECT_EQ(Answers().Function(), 4);
    EXPECT_EQ(Answers().Tanks(), 1);
    EXPECT_EQ(Answers().TankType()[0], 6);
    // The type is preset beyond the single channel in use, so a channel added later already has
    // it.
    EXPECT_EQ(Answers().TankType()[7], 6);

    // Section control only: every channel, the ninth too.
    Answers().Show(W::ImplementControlStep);
    Row(1)->SetNumericalValue(1);
    Answers().Store();
    for (int channel = 0; channel < 9; ++channel) {
        EXPECT_TRUE(Answers().SectionOn()[std::size_t(channel)]);
        EXPECT_FALSE(Answers().RateOn()[std::size_t(channel)]);
    }
    EXPECT_EQ(Answers().ECUType(), 0) << "no ECU becomes the Tarkel ECU";

    // Raven models past the table keep their tanks but still rename the channels.
    const struct
    {
        int model;
        int sections;
        // A model that keeps its tanks shows the count left before it, so the order of the cases
        // matters: the model with 2 tanks stands last.
        int tanks;
    } ravens[] = {{6, 10, 5}, {7, 10, 5}, {8, 10, 5}, {4, 3, 2}};
    for (const auto &raven : ravens) {
        SCOPED_TRACE(raven.model);
        Answers().Show(W::RavenModelStep);
        Row(1)->SetNumericalValue(raven.model);
        // Planted past the last of 5 tanks, to show that the names behind the tanks in use are
        // cleared and not left over.
        Answers().TankName()[6] = QStringLiteral("old");
        Answers().Store();
        EXPECT_EQ(Answers().SectionCount(), raven.sections);
        EXPECT_EQ(Answers().Tanks(), raven.tanks);
        EXPECT_EQ(Answers().TankName()[1], QStringLiteral("Tank 2"));
        EXPECT_TRUE(Answers().TankName()[6].isEmpty());
    }

    // A Vezirorev seeder names the channel after its tanks "FLEX", with or without it.
    Answers().Manufacturer() = 1;
    Answers().Show(W::TanksStep);
    Row(1)->SetNumericalValue(2);
    Row(2)->SetNumericalValue(0);
    Answers().Store();
    EXPECT_EQ(Answers().Tanks(), 2);
    EXPECT_EQ(Answers().TankName()[1], QStringLiteral("Tank 2"));
    EXPECT_EQ(Answers().TankName()[2], QStringLiteral("FLEX"));
    EXPECT_FALSE(Answers().Flex());

    // Another VX-3 configuration gives each tank its own drive again; the same keeps them.
    Answers().ECUType() = 3;
    Answers().Zephon() = 0;
    Answers().Configuration() = 2;
    // A drive other than the tank's own, which would be 1; otherwise keeping it and resetting it
    // would look alike.
    Answers().TankDrive()[0] = 4;
    Answers().Show(W::ECUStep);
    Answers().Store();
    EXPECT_EQ(Answers().TankDrive()[0], 4);
    // Only a changed configuration resets the drives, to the tank's index plus 1: tank 0 gets 1
    // and tank 7 gets 8.
    Row(1)->SetNumericalValue(3);
    Answers().Store();
    EXPECT_EQ(Answers().Configuration(), 3);
    EXPECT_EQ(Answers().TankDrive()[0], 1);
    EXPECT_EQ(Answers().TankDrive()[7], 8);
}

// The checks of the sprayer's ECU summary, one failure at a time; a failure keeps the
// step and its number.
TEST_F(TECUSetupWizardTest, TheSprayerSummaryChecksItsChannels)
{
    // What one channel controls, and the name it has in the summary.
    struct SChannel
    {
        bool section;
        bool rate;
        const char *name;
    };
    const struct
    {
        const char *what;
        int control;
        // The console's limit, which the message quotes: with 1 allowed, two section channels are
        // refused.
        int mostSectionECUs;
        QVector<SChannel> channels;
        // The summary step itself when a check fails. Otherwise the number of rate channels
        // decides: with one the wizard goes straight to saving, with two it asks for the wheel
        // sensor ECU first.
        int next;
        const char *message;
    } cases[] = {
        {"one channel", 0, 6, {{true, true, "ECU 1"}}, W::SaveConfigurationStep, ""},
        {"one rate channel", 0, 6, {{true, true, "ECU 1"}, {true, false, "ECU 2"}}, W::SaveConfigurationStep, ""},
        {"rate on 1 and 2", 0, 6, {{true, true, "ECU 1"}, {false, true, "ECU 2"}, {true, false, "ECU 3"}},
         W::WheelSensorECUStep, ""},
        {"rate on 1 and 3", 0, 6, {{true, true, "ECU 1"}, {true, false, "ECU 2"}, {false, true, "ECU 3"}},
         W::ECUSummaryStep, "Rate control channels must be sequential, starting with ECU 1."},
        {"rate off on 1", 0, 6, {{true, false, "ECU 1"}, {true, true, "ECU 2"}}, W::ECUSummaryStep,
         "Rate control channels must be sequential, starting with ECU 1."},
        {"a channel without control", 0, 6, {{true, true, "ECU 1"}, {false, false, "ECU 2"}}, W::ECUSummaryStep,
         "Each ECU must be configured for Section and/or Rate Control."},
        {"two names alike", 0, 6, {{true, true, "ECU 1"}, {false, true, "ECU 1"}}, W::ECUSummaryStep,
         "All tanks must be assigned a unique name before the implement setup can be completed."},
        {"too many section ECUs", 1, 1, {{true, false, ""}, {true, false, ""}}, W::ECUSummaryStep,
         "Only 1 ECUs can have Section Control enabled."},
        {"no main tank", 0, 6, {{true, false, "ECU 1"}}, W::ECUSummaryStep,
         "There must be at least one main tank in the implement."},
    };
    TECUSetupWizard &wizard = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each case because the features are shared; the low limit of one case must not
        // reach the next.
        m_Features.capabilities.maxSectionControlECUs = quint8(c.mostSectionECUs);
        Answers().Function() = 0;
        Answers().ECUType() = 0;
        Answers().Control() = c.control;
        Answers().Tanks() = c.channels.size();
        for (int channel = 0; channel < c.channels.size(); ++channel) {
            const std::size_t index = std::size_t(channel);
            Answers().SectionOn()[index] = c.channels[channel].section;
            Answers().RateOn()[index] = c.channels[channel].rate;
            Answers().TankName()[index] = QString::fromLatin1(c.channels[channel].name);
        }
        // Brings the wizard back to the summary, since a case that passes its checks leaves it on
        // a later step.
        Answers().Show(W::ECUSummaryStep);
        const int number = wizard.GetStepNumber();
        // Emptied first, so that the text of an earlier failure cannot be taken for this one's.
        wizard.GetInvalidSettingsDialog()->SetMessage(QString());
        wizard.OnNext();
        EXPECT_EQ(wizard.GetStepIndex(), c.next);
        EXPECT_EQ(wizard.GetInvalidSettingsDialog()->GetMessage(), QString::fromLatin1(c.message));
        // A refused step keeps its number, an accepted one adds 1.
        EXPECT_EQ(wizard.GetStepNumber(), number + (c.next == W::ECUSummaryStep ? 0 : 1));
        wizard.GetInvalidSettingsDialog()->HideWindow();
    }
}

// The spreader's bin ECUs: the spinner ECU takes bin 1 too unless the bins pair from the
// first one.
TEST_F(TECUSetupWizardTest, TheSpreaderBinsArePairedOnTheirECUs)
{
    const struct
    {
        const char *what;
        int bins;
        int spreaderType;
        bool split;
        int spinnerMode;
        // One entry for each ECU: 3 is the spinner with bin 1, 4 the spinner alone, 0 a pair of
        // bins, 1 a single bin and 2 a split bin. Five belt-driven bins give 3, 0, 0: the first
        // bin joins the spinner and the other four make two pairs.
        QVector<int> kinds;
        QStringList labels;
    } cases[] = {
        {"5 belt-driven bins", 5, 0, false, 0, {3, 0, 0}, {"Spinner, Bin 1", "Bin 2, Bin 3", "Bin 4, Bin 5"}},
        {"3 actuator bins", 3, 1, false, 0, {4, 0, 1}, {"Spinner", "Bin 1, Bin 2", "Bin 3"}},
        {"2 split bins", 2, 0, true, 1, {4, 2, 2}, {"Spinners", "Bin 1", "Bin 2"}},
        {"4 bins, two spinners", 4, 0, false, 1, {4, 0, 0}, {"Spinners", "Bin 1, Bin 2", "Bin 3, Bin 4"}},
    };
    TECUSetupWizard &wizard = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Answers().Bins() = c.bins;
        Answers().SpreaderType() = c.spreaderType;
        Answers().SplitBin() = c.split;
        Answers().SpinnerMode() = c.spinnerMode;
        // Pretends that an ECU was found already, so that the reset done by LayoutBins can be
        // seen.
        Answers().DetectedBinECUs() = 1;
        Answers().LayoutBins();
        // The spinner has a channel of its own after the bins: 5 bins make 6 channels, and index 5
        // is the spinner.
        EXPECT_EQ(Answers().Tanks(), c.bins + 1);
        ASSERT_EQ(Answers().BinECUs(), c.kinds.size());
        QStringList labels;
        for (int ecu = 0; ecu < c.kinds.size(); ++ecu) {
            EXPECT_EQ(Answers().BinECUKind()[std::size_t(ecu)], c.kinds[ecu]);
            labels.append(wizard.GetBinEcuLabel(ecu));
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(Answers().DetectedBinECUs(), 0);
        EXPECT_EQ(Answers().TankType()[std::size_t(c.bins)], 3) << "the spinner channel";
        EXPECT_EQ(Answers().TankType()[0], 4);
    }
    // Still the layout of the last case, four bins with two spinners: bins 3 and 4 share an ECU,
    // one on each side.
    EXPECT_EQ(Answers().BinSide()[2], 0);
    EXPECT_EQ(Answers().BinSide()[3], 1);
}

// A spreader detects the bin ECUs its summary lists, one touch at a time; back to the
// bins only before the first is detected.
TEST_F(TECUSetupWizardTest, ASpreaderDetectsTheBinECUsItsSummaryOffers)
{
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 1;
    Answers().ECUType() = 0;
    Answers().Control() = 0;
    Answers().Bins() = 3;
    Answers().SpreaderType() = 1;
    Answers().Show(W::BinsStep);
    Row(1)->SetNumericalValue(3);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    // Three actuator bins need three ECUs: the spinner, the pair of bins 1 and 2, and bin 3 alone.
    EXPECT_EQ(wizard.GetTable()->rowCount(), 3);
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Press \"Click to detect\" to begin detecting an ECU."));
    // Rows and columns count from 0, so row 1 is ECU 2 and column 4 is the status.
    wizard.OnTableItemClicked(1, 3);
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep) << "only the status column detects";
    wizard.OnTableItemClicked(1, 4);
    ASSERT_EQ(wizard.GetStepIndex(), W::ConnectECUStep);
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Ensure ECU 2 (Bin 1, Bin 2) is connected to the CAN bus and all other ECUs are not, and "
                             "then press \"Next\"."));
    wizard.OnNext();
    EXPECT_EQ(wizard.GetStepIndex(), W::DetectingECUStep);
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Attempting to detect ECU 2 (Bin 1, Bin 2)..."));
    wizard.OnECUDetected(QStringLiteral("A000"));
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
    // The ECU controls bins 1 and 2, so its name goes to both of their channels.
    EXPECT_EQ(Answers().ECUName()[0], QStringLiteral("A000"));
    EXPECT_EQ(Answers().ECUName()[1], QStringLiteral("A000"));
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("ECU 2 (Bin 1, Bin 2) detected. Enter names for the bins that are controlled by this ECU:"));
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_FALSE(wizard.GetTable()->IsItemEnabled(1, 4));
    // Taken before the click, because the step number would change if the detection started again.
    const int step = wizard.GetStepNumber();
    wizard.OnTableItemClicked(1, 4);
    EXPECT_EQ(wizard.GetStepNumber(), step) << "a detected ECU is not detected again";
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep) << "not back to the bins once an ECU is detected";
    // Sets the number of detected ECUs back to 0, which is what opens the way back to the bins.
    wizard.OnRestartButtonClicked();
    EXPECT_EQ(Answers().DetectedBinECUs(), 0);
    wizard.OnPrevious();
    EXPECT_EQ(wizard.GetStepIndex(), W::BinsStep);
}

// Calls the handlers directly, without a bus, and follows the number through each move: 6 while
// detecting, 7 for the failure, 5 for the retry and 6 for the summary.
TEST_F(TECUSetupWizardTest, TheDetectionButtonsMoveTheStepAndItsNumber)
{
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 0;
    Answers().ECUType() = 0;
    Answers().Tanks() = 1;
    Answers().Show(W::DetectingECUStep);
    Answers().StepNumber() = 6;
    wizard.OnECUDetectionFailed();
    // Failure and success share this step; only the title and the text differ.
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("ECU Detection Failed"));
    EXPECT_EQ(wizard.GetStepNumber(), 7);
    // Goes back over two steps, the outcome and the detecting, so 7 becomes 5.
    wizard.OnRetryButtonClicked();
    EXPECT_EQ(wizard.GetStepIndex(), W::ConnectECUStep);
    EXPECT_EQ(wizard.GetStepNumber(), 5);
    // One channel exists, so the ECU asked for is number 2.
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("Connect ECU number 2 and then press \"Next\"."));
    wizard.OnSkipButtonClicked();
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_EQ(wizard.GetStepNumber(), 6);

    // The number that the connect step gets back after a restart, whatever the count has reached
    // by then.
    Answers().RestartStepNumber() = 3;
    wizard.OnMultipleNewECUsDetected();
    // The error borrows the page of the last step and shows a title of its own.
    EXPECT_EQ(wizard.GetStepIndex(), W::SaveConfigurationStep);
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("ECU Detection Error"));
    wizard.OnRestartButtonClicked();
    EXPECT_EQ(wizard.GetStepIndex(), W::ConnectECUStep);
    EXPECT_EQ(Answers().Tanks(), 0) << "the ECUs found so far are forgotten";
    EXPECT_EQ(wizard.GetStepNumber(), 3);
}

// A sprayer switched by the makers' ECU, walked from the first step: the step numbers run
// in order. The fifth is "Detecting ECU", shown while the console looks for the ECU (up
// to ten seconds with none on the bus); its outcome is the sixth.
TEST_F(TECUSetupWizardTest, TheStepsOfASprayerWithTheMakersECUAreNumberedInOrder)
{
    TECUSetupWizard &wizard = Open();
    QStringList shown;
    // Records the caption with the number and the title together, so one list checks both the
    // order and the numbering.
    const auto note = [&] { shown << wizard.GetStepCaption() + QStringLiteral(" ") + wizard.GetStepTitle(); };
    note();
    Next(1); // Section Control Only
    note();
    Next(0); // the makers' ECU
    note();
    Next(0); // a sprayer
    note();
    wizard.OnNext(); // the ECU connected
    note();
    // Stands in for the bus: the outcome is reported by hand while the wizard is on the detecting
    // step.
    wizard.OnECUDetected(QStringLiteral("A000"));
    note();
    wizard.OnNext();
    note();
    EXPECT_EQ(shown, QStringList({"Step 1 Implement Control", "Step 2 Section Control ECU Type",
                                  "Step 3 Implement Function", "Step 4 Connect ECU", "Step 5 Detecting ECU",
                                  "Step 6 ECU Detected", "Step 7 ECU Summary"}));
}

// The ISOBUS manager that does not become ready in time counts as a failed detection.
TEST_F(TECUSetupWizardTest, AnISOBUSManagerThatStaysSilentFailsTheDetection)
{
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 0;
    Answers().ECUType() = 0;
    Answers().Control() = 0;
    Answers().Show(W::ConnectECUStep);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::DetectingECUStep);
    EXPECT_TRUE(wizard.GetISOManagerRestartTimer()->isActive());
    // QTimer's timeout is a private signal that code outside the class cannot emit, so it is
    // invoked by name; this also spares the test the real wait.
    QMetaObject::invokeMethod(wizard.GetISOManagerRestartTimer(), "timeout");
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
    EXPECT_TRUE(Answers().DetectionFailed());
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the ECU again, "
                             "or press \"Cancel\" to abort the implement setup."));
}

// Once a detection has its outcome, the link reported ready again or the wait for the ISOBUS
// manager running out later (a slow console) neither starts another detection nor fails one.
TEST_F(TECUSetupWizardTest, ALateLinkReadyOrTimeOutLeavesTheFinishedDetectionAlone)
{
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 0;
    Answers().ECUType() = 0;
    Answers().Control() = 0;
    Answers().Show(W::ConnectECUStep);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::DetectingECUStep);
    emit m_Controller.ISOManagerReady({0});
    // The second report must not queue another start while the first is still pending.
    emit m_Controller.ISOManagerReady({0});
    EXPECT_TRUE(wizard.GetDetectionStartTimer()->isActive()) << "one start pending";
    // The outcome has to stop both timers, or a pending start or time-out would act on a step that
    // is already done.
    wizard.OnECUDetected(QStringLiteral("ECU 1"));
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
    EXPECT_FALSE(wizard.GetDetectionStartTimer()->isActive());
    EXPECT_FALSE(wizard.GetISOManagerRestartTimer()->isActive());
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    // The wizard has left the detecting step, so a link that is ready now must not set the start
    // timer going.
    emit m_Controller.ISOManagerReady({0});
    EXPECT_FALSE(wizard.GetDetectionStartTimer()->isActive()) << "no detection from the summary";
    // Fires the time-out although the timer is stopped, like one that arrives late; the handler
    // itself has to check the step.
    QMetaObject::invokeMethod(wizard.GetISOManagerRestartTimer(), "timeout");
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_FALSE(Answers().DetectionFailed());
    // The count shows that the ECU found earlier is still there.
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("1 ECUs detected:\n"));
}

namespace {

// The wizard's answers written into an implement profile of a temporary folder.
class TECUSetupWizardWriteTest : public TECUSetupWizardTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the profile path is set on the configuration it
        // prepares.
        TECUSetupWizardTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so nothing is
        // written without a folder.
        ASSERT_TRUE(m_Folder.isValid());
        m_Profile = m_Folder.filePath(QStringLiteral("Sprayer/Sprayer.ini"));
        // Binds the profile before a wizard applies anything; a test that uses another
        // configuration has to bind its own.
        m_Config.SetProfilePath(TConfigManager::ImplementProfile, m_Profile);
    }
    double Width(int boom, int section) const
    {
        // Parameter 1633 holds section widths, indexed by boom or section ECU first and by section
        // second, both from 0.
        return m_Config.GetParamIndexed2(EParamID(1633), boom, section).toDouble();
    }
    bool HasWidth(int boom, int section) const { return m_Config.HasParamIndexed(EParamID(1633), boom, section); }

    // QTemporaryDir removes the folder with its content when the fixture is destroyed.
    QTemporaryDir m_Folder;
    QString m_Profile;
};

} // namespace

// Each case swaps the global ConfigManager for a local one before it opens a wizard and puts it
// back at the end, so a profile written by one case is not read by the next.
TEST_F(TECUSetupWizardWriteTest, ATarkelSprayerWritesItsChannelsAndSections)
{
    const struct
    {
        const char *what;
        int control;
        int sectionECUs;
        // The number of section ECUs, then an index and 10 sections for each: "2,0,10,1,10" is two
        // ECUs. A single one writes no list.
        QVariant list;
        // Ten for each ECU but 32 at most, so four ECUs give 32 and not 40; 0 means that no widths
        // are written.
        int sections;
    } cases[] = {
        {"one section ECU", 0, 1, QVariant(), 0},
        {"four section ECUs", 0, 4, QStringLiteral("4,0,10,1,10,2,10,3,10"), 32},
        {"section control only", 1, 2, QStringLiteral("2,0,10,1,10"), 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case into a configuration of its own.
        TConfigManager config;
        ConfigManager = &config;
        config.SetProfilePath(TConfigManager::ImplementProfile, m_Profile + QString::number(c.sectionECUs));
        auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
        auto HasWidth = [&config](int boom, int section) {
            return config.HasParamIndexed(EParamID(1633), boom, section);
        };
        auto Width = [&config](int boom, int section) {
            return config.GetParamIndexed2(EParamID(1633), boom, section).toDouble();
        };
        m_Wizard.reset();
        Open();
        Answers().Function() = 0;
        Answers().ECUType() = 0;
        Answers().Control() = c.control;
        Answers().Tanks() = 4;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            // The first channels have section control, as many as the case names; rate control is
            // on for all four or for none.
            Answers().SectionOn()[channel] = int(channel) < c.sectionECUs;
            Answers().RateOn()[channel] = c.control == 0;
            Answers().TankName()[channel] = QStringLiteral("ECU %1").arg(channel + 1);
            Answers().ECUName()[channel] = QStringLiteral("N%1").arg(channel);
        }
        Answers().TankType()[1] = 1; // chemical injection
        Answers().Apply();
        EXPECT_EQ(Param(6571).toUInt(), 4u);
        EXPECT_EQ(Param(6808).toString(), QStringLiteral("N1"));
        EXPECT_EQ(Param(6445), c.list);
        EXPECT_EQ(HasWidth(0, 0), c.sections > 0);
        if (c.sections > 0) {
            // Row 0 runs through the sections of all the ECUs, up to the limit. With 32 of them
            // index 31 has a width and index 32 has none.
            EXPECT_DOUBLE_EQ(Width(0, c.sections - 1), 1.0);
            EXPECT_FALSE(HasWidth(0, c.sections));
            // Each ECU also has a row with its own ten sections, so the last ECU's tenth is at
            // index 9.
            EXPECT_DOUBLE_EQ(Width(c.sectionECUs - 1, 9), 1.0);
            // Each section is 1.0 wide, so the total width equals the number of sections.
            EXPECT_DOUBLE_EQ(Param(12).toDouble(), c.sections);
        }
        if (c.control == 1) {
            EXPECT_EQ(Param(6816).toInt(), 2) << "a channel without rate control is none";
            EXPECT_TRUE(Param(6825).toString().isEmpty());
            EXPECT_EQ(Param(6563).toInt(), 0);
            EXPECT_FALSE(config.HasParam(EParamID(6574)));
            EXPECT_EQ(Param(6580).toInt(), 1);
        } else {
            // Channel 1 is the one set to type 1 above: 6816 + 1 for the type and 7343 + 1 for its
            // extra.
            EXPECT_EQ(Param(6817).toInt(), 1);
            EXPECT_EQ(Param(7344).toInt(), 1) << "the chemical injection's extras";
            EXPECT_TRUE(Param(7722).toBool());
            EXPECT_EQ(Param(6563).toInt(), 4);
            EXPECT_EQ(Param(6574).toUInt(), 0u);
        }
        EXPECT_EQ(Param(6578).toInt(), 2);
        EXPECT_EQ(config.GetProfilePath(TConfigManager::ImplementProfile), m_Profile + QString::number(c.sectionECUs))
            << "a profile already bound stays";
        // The wizard goes before the configuration it worked on, which ends with this pass of the
        // loop. The checks in the loop are EXPECTs for the same reason: an ASSERT would return
        // before the global pointer is put back and leave it on a destroyed object.
        m_Wizard.reset();
        ConfigManager = &m_Config;
    }
}

// The cases share one configuration, so the checks after the loop see what the last case wrote on
// top of the earlier ones.
TEST_F(TECUSetupWizardWriteTest, TheFirstAnswersAreWrittenForEveryImplement)
{
    const struct
    {
        const char *what;
        int function;
        int control;
        int ecuType;
        int control6580;
        // Mostly the ECU type as answered, but the harvester is stored as 17 although its answer
        // is 3.
        int type6565;
    } cases[] = {
        {"a harvester", 6, 5, 3, 0, 17},
        {"a scraper", 5, 4, 14, 4, 14},
        // Last: the yield monitor of the harvester has booms of its own.
        {"no control", 2, 3, 2, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        Answers().Function() = c.function;
        Answers().Control() = c.control;
        Answers().ECUType() = c.ecuType;
        // Set in every case, though only one of them is a scraper; it is read back after the loop.
        Answers().ScraperType() = 2;
        Answers().Apply();
        EXPECT_EQ(Param(6580).toInt(), c.control6580);
        EXPECT_EQ(Param(6565).toInt(), c.type6565);
        EXPECT_EQ(Param(6564).toInt(), c.function);
    }
    EXPECT_EQ(Param(6439).toInt(), 200) << "no ECU";
    EXPECT_EQ(Param(16447).toInt(), 2);
}

TEST_F(TECUSetupWizardWriteTest, ASplitBinSpreaderHalvesItsWidth)
{
    m_Features.SetAvailable({72});
    // The full width has to be in the profile before Apply, which divides it into the two halves
    // of 12.
    SetParam(12, 24.0);
    Open();
    Answers().Function() = 1;
    Answers().ECUType() = 0;
    Answers().Control() = 0;
    Answers().Bins() = 2;
    Answers().SpinnerMode() = 1;
    Answers().SplitBin() = true;
    // Creates the channels that Apply writes, so it must follow the bin answers: two bins and the
    // spinner make three.
    Answers().LayoutBins();
    Answers().Apply();
    EXPECT_EQ(Param(9131).toInt(), 1);
    EXPECT_EQ(Param(48).toInt(), 2);
    EXPECT_DOUBLE_EQ(Width(0, 0), 12.0);
    EXPECT_DOUBLE_EQ(Width(0, 1), 12.0);
    EXPECT_TRUE(Param(12188).toBool());
    EXPECT_EQ(Param(12186).toInt(), 2);
    EXPECT_EQ(Param(12187).toInt(), 3);
    // The bins take indexes 0 and 1, so the spinner is 2. Its type is therefore at 6816 + 2 and
    // its name at 6825 + 2.
    EXPECT_EQ(Param(6574).toUInt(), 2u) << "the spinner channel";
    EXPECT_EQ(Param(6818).toInt(), 3);
    EXPECT_EQ(Param(6827).toString(), QStringLiteral("Spinners"));
}

// The list offers nothing but "Any ECU", so no particular one is chosen: the name is stored as 0
// and the mask parameter stays absent.
TEST_F(TECUSetupWizardTest, TheAssignedISOBUSECUsMaskIsWrittenOnlyWithItsName)
{
    TECUSetupWizard &wizard = Open();
    Answers().ECUType() = 1;
    Answers().Show(W::SelectISOBUSECUStep);
    EXPECT_EQ(wizard.GetECUAssignmentWidget()->GetProperties().Options.values(), QStringList {"Any ECU"});
    Answers().Store();
    Answers().Apply();
    EXPECT_EQ(Param(6566).toULongLong(), 0u);
    EXPECT_FALSE(m_Config.HasParam(EParamID(6567)));
}

// A Tarkel sprayer of two ECUs from the first step to OK, the ECUs simulated by the
// console's own feature manager.
TEST_F(TECUSetupWizardWriteTest, ATarkelSprayerWithTwoSimulatedECUsIsSetUpAndRestarts)
{
    SetParam(6581, true);
    TFeatureManager features(&m_Config, nullptr, nullptr, &m_Features);
    m_Controller.m_featureManager = &features;
    TECUSetupWizard &wizard = Open();
    // Starts a detection from the connect step and waits until the wizard leaves the detecting
    // step. True means only that there was an outcome; a failure ends on the same step as a
    // success, so the texts and later steps have to tell them apart.
    auto detect = [&] {
        wizard.OnNext();
        EXPECT_EQ(wizard.GetStepIndex(), W::DetectingECUStep);
        // Must come after OnNext: a ready link starts a detection only while the wizard is on the
        // detecting step.
        emit m_Controller.ISOManagerReady({0});
        return TestSupport::WaitUntil([&] { return wizard.GetStepIndex() != W::DetectingECUStep; });
    };
    Next(2); // section and rate control
    Next(0); // Tarkel
    Next(0); // sprayer
    ASSERT_EQ(wizard.GetStepIndex(), W::ConnectECUStep);
    ASSERT_TRUE(detect());
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
    // The text shows that this was a success, which the step alone does not.
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("ECU 1 detected. Press \"Next\" to continue."));
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    wizard.OnAddECUButtonClicked();
    ASSERT_EQ(wizard.GetStepIndex(), W::ConnectECUStep);
    ASSERT_TRUE(detect());
    // The second round has to report one ECU more, not the first again; two new ones at once would
    // end in the detection error.
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep) << "one new ECU";
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::ECUSummaryStep);
    EXPECT_EQ(wizard.GetInstructionText(), QStringLiteral("2 ECUs detected:\n"));
    // Both ECUs have rate control, so the wizard asks for the wheel sensor ECU before saving.
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::WheelSensorECUStep);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetStepIndex(), W::SaveConfigurationStep);
    wizard.OnOk();
    EXPECT_EQ(Param(6571).toUInt(), 2u);
    EXPECT_EQ(Param(6807).toString(), QStringLiteral("ECU 1"));
    EXPECT_EQ(Param(6808).toString(), QStringLiteral("ECU 2"));
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("ECU 1"));
    EXPECT_EQ(Param(6563).toInt(), 2);
    EXPECT_EQ(Param(6574).toUInt(), 0u);
    // Two ECUs were found, but a list of section ECUs is written only for more than one with
    // section control.
    EXPECT_FALSE(m_Config.HasParam(EParamID(6445))) << "one section ECU";
    EXPECT_EQ(Param(12827).toInt(), 130);
    EXPECT_TRUE(m_Controller.IsRestartRequired());
}

// A Zephon seeder's units are recorded one by one, their NAMEs as lower-case hexadecimal
// text; the connect page offers what may still be added.
TEST_F(TECUSetupWizardTest, AZephonSystemRecordsEachDetectedUnit)
{
    // Hands in four units one after another and reads two texts for each: what was detected, and
    // what the connect step then offers.
    TECUSetupWizard &wizard = Open();
    Answers().Function() = 4;
    Answers().ECUType() = 3;
    Answers().Zephon() = 1;
    Answers().Control() = 0;
    Answers().Show(W::ConnectECUStep);
    EXPECT_EQ(wizard.GetInstructionText(),
              QStringLiteral("Ensure only an Zephon RK-62 is connected to the CAN bus, then press \"Next\"."));
    const struct
    {
        // 1 and 2 are counted together and limited to 3; 3 is counted on its own.
        int ecuClass;
        // Leading zeros are dropped from the text: 0x00A0F0000001 becomes "a0f0000001" and 0x0BEE
        // becomes "bee".
        quint64 name;
        const char *detected;
        const char *connect;
    } units[] = {
        {1, 0x00A0F0000001ull, "Zephon RK-62 detected. Press \"Next\" to continue.",
         "Connect Zephon RK-62 number 2 or Zephon PX-47 number 1 and then press \"Next\"."},
        {3, 0x0BEEull, "Zephon PX-47 1 detected. Press \"Next\" to continue.",
         "Connect Zephon RK-62 number 2 or Zephon PX-47 number 2 and then press \"Next\"."},
        {2, 0x2ull, "Zephon RK-62 2 detected. Press \"Next\" to continue.",
         "Connect Zephon RK-62 number 3 or Zephon PX-47 number 2 and then press \"Next\"."},
        {2, 0x3ull, "Zephon RK-62 3 detected. Press \"Next\" to continue.",
         "The maximum number of 3 Zephon RK-62s has been reached. Connect Zephon PX-47 number 2 and then press "
         "\"Next\"."},
    };
    for (const auto &unit : units) {
        SCOPED_TRACE(unit.detected);
        TECUPtr ecu(new TECU);
        ecu->SetECUClass(unit.ecuClass);
        ecu->SetISOName(unit.name);
        ecu->SetName(QStringLiteral("Unit"));
        wizard.OnECUDetected(ecu);
        EXPECT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep);
        EXPECT_EQ(wizard.GetInstructionText(), QString::fromLatin1(unit.detected));
        // Shown again to have its text made from the new counts; it also takes the wizard off the
        // detected step, so the next report has to move it back there.
        Answers().Show(W::ConnectECUStep);
        EXPECT_EQ(wizard.GetInstructionText(), QString::fromLatin1(unit.connect));
    }
    EXPECT_EQ(Answers().ECUCount(), 4);
    EXPECT_EQ(Answers().ECUName()[0], QStringLiteral("a0f0000001"));
    EXPECT_EQ(Answers().ECUName()[1], QStringLiteral("bee"));
    // An empty pointer must be accepted: the step changes, but the count stays at 4.
    wizard.OnECUDetected(TECUPtr());
    EXPECT_EQ(wizard.GetStepIndex(), W::ECUDetectedStep) << "nothing to record, yet the step moves";
    EXPECT_EQ(Answers().ECUCount(), 4);

    // The ECU table: a PX-47 unit chooses its function with section control.
    Answers().Show(W::ECUStep);
    TTableWidget *table = wizard.GetTable();
    ASSERT_EQ(table->rowCount(), 4);
    // The rows keep the order of detection, so row 1 is the unit of class 3, and its function is
    // the one that can be edited.
    EXPECT_TRUE(table->IsCellEditable(1, 2));
    EXPECT_FALSE(table->IsCellEditable(0, 2));
    EXPECT_EQ(table->GetTableStringValue(0, 2), QStringLiteral("Rate Control Only"));
    EXPECT_EQ(table->GetTableStringValue(1, 2), QStringLiteral("Section Control/Monitoring"));
    // Leaving the step is what turns the functions in the table into the list of section ECUs.
    wizard.OnNext();
    EXPECT_EQ(Answers().SectionECUs(), (QList<int> {5})) << "the first PX-47 unit does section control";
}
