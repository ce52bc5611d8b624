/*
 * Answers the wizard's steps as an operator would and checks, parameter by parameter, what Apply
 * then writes to the configuration. Answer shows a step, fills its first row and stores it; the
 * answers add up in the wizard until Apply turns them into an implement description. Table cases
 * run inside InOwnConfiguration, where a fresh profile lets HasParam tell a value that was written
 * from one that was not. Per-tank and per-boom values use consecutive parameter numbers, so a base
 * number plus an index picks one out.
 */
#include "TECUSetupWizardProfileFixture.h"

#include "TRemoteViewECUManager.h"

// The implement descriptions written for other makers' controllers, for an implement
// controller seen through remote view and for the harvester's yield monitor.

namespace {

using W = TECUSetupWizard;

class TECUSetupWizardOtherControllersTest : public TECUSetupWizardProfileTest
{
protected:
    void TearDown() override
    {
        // The manager a test installs here is a local of the test body and no longer exists at
        // this point, so the pointer is cleared before the base class tears the rest down.
        m_Controller.m_remoteViewECUManager = nullptr;
        TECUSetupWizardProfileTest::TearDown();
    }

    // The answer of a step as the operator gives it in the first row.
    void Answer(int step, double value)
    {
        // Show comes first because it sets row 1 up for the step; Store then moves the row's value
        // into the answers, which is where Apply finds it.
        Answers().Show(step);
        Row(1)->SetNumericalValue(value);
        Answers().Store();
    }
};

} // namespace

// Each case answers control, ECU type and then its own steps, applies them, and compares the one
// boom and the channels that result. The width is shared out evenly: 12 sections are 10/12 m each.
TEST_F(TECUSetupWizardOtherControllersTest, APartnersControllerIsDescribedAsTenMetresOfSections)
{
    struct SStep
    {
        int step;
        int value;
    };
    const struct
    {
        const char *what;
        bool partners;
        int control;
        int ecuType;
        // Answered in this order, after the implement control and the ECU type.
        QVector<SStep> steps;
        // The value expected in parameter 6439. It depends on the answers as well as the ECU type:
        // type 8 gives 1 with control 2 but 8 with control 0.
        int controller;
        int sections;
        int tanks;
        bool bidirectional;
    } cases[] = {
        {"Raven, 7 custom sections", true, 2, 4,
         {{W::RavenModelStep, 7}, {W::RavenCustomStep, 3}, {W::SectionSetupStep, 7}}, 10, 7, 3, true},
        {"Raven 660/661", true, 2, 4, {{W::RavenModelStep, 4}}, 10, 3, 2, true},
        {"Amatron+, rate control only", true, 2, 6, {{W::ImplementFunctionStep, 0}}, 1, 1, 1, true},
        {"Amatron+, section and rate control", true, 0, 6,
         {{W::ImplementFunctionStep, 0}, {W::SectionSetupStep, 12}}, 31, 12, 1, true},
        {"Bogballe, rate control only", true, 2, 8, {{W::BogballeModelStep, 3}}, 1, 1, 1, true},
        {"Bogballe, section and rate control", true, 0, 8, {{W::BogballeModelStep, 3}}, 8, 8, 1, true},
        {"Kverneland", true, 0, 9, {{W::ImplementFunctionStep, 0}, {W::SectionSetupStep, 5}}, 13, 5, 1, true},
        {"LH5000, one-way", true, 2, 10, {{W::ImplementFunctionStep, 0}, {W::CommunicationModeStep, 0}}, 1, 1, 1,
         false},
        {"without the partners' feature", false, 2, 4, {}, 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The feature set is in place before InOwnConfiguration opens the wizard for this case.
        m_Features.SetAvailable(c.partners ? std::set<int> {31} : std::set<int> {});
        InOwnConfiguration([&](TConfigManager &config) {
            auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
            auto Has = [&config](int id) { return config.HasParam(EParamID(id)); };
            auto Element = [&config](int id, int i, int j) { return config.GetParamIndexed2(EParamID(id), i, j); };
            // The control is answered before the ECU type because the types on offer depend on it.
            Answer(W::ImplementControlStep, W::ImplementControlToOption(c.control));
            Answer(W::ECUTypeStep, m_Wizard->EcuTypeToOption(c.ecuType));
            for (const SStep &step : c.steps)
                Answer(step.step, step.value);
            // A failed ASSERT returns from this lambda alone, so InOwnConfiguration still restores
            // the shared configuration and the loop goes on to the next case.
            ASSERT_EQ(Answers().ECUType(), c.ecuType);
            Answers().Apply();
            // The ECU type is stored with or without the partners' feature; without it the boom
            // count and parameter 6439 stay unwritten.
            EXPECT_EQ(Param(6565).toInt(), c.ecuType);
            if (!c.partners) {
                EXPECT_FALSE(Has(6572));
                EXPECT_FALSE(Has(6439));
                return;
            }
            EXPECT_EQ(Param(6439).toInt(), c.controller);
            EXPECT_EQ(Param(6571).toUInt(), unsigned(c.tanks));
            EXPECT_EQ(Param(6572).toInt(), 1);
            EXPECT_EQ(Param(48).toInt(), c.sections);
            EXPECT_EQ(Param(54).toInt(), 1);
            // The division is done in float and widened afterwards, as the stored widths are. 10.0
            // / 7 worked out in double would differ from them by more than EXPECT_DOUBLE_EQ
            // allows.
            const double width = double(10.0f / float(c.sections));
            for (int section = 0; section < c.sections; ++section) {
                EXPECT_DOUBLE_EQ(Element(1633, 0, section).toDouble(), width) << section;
                EXPECT_EQ(Element(2833, 0, section).toInt(), 0);
                // An element that was never stored could also read as 0, so its presence is
                // checked separately.
                EXPECT_TRUE(config.HasParamIndexed(EParamID(2833), 0, section));
            }
            // Indexes start at 0: seven sections fill 0 to 6, and element 7 must not exist.
            EXPECT_FALSE(config.HasParamIndexed(EParamID(1633), 0, c.sections));
            // A width such as 10/7 has no exact float value, hence the tolerance on the ten
            // metres.
            EXPECT_NEAR(Param(12).toDouble(), 10.0, 1e-5);
            for (int channel = 0; channel < c.tanks; ++channel) {
                EXPECT_EQ(Param(6816 + channel).toInt(), Answers().TankType()[std::size_t(channel)]);
                EXPECT_EQ(Param(6825 + channel).toString(), Answers().TankName()[std::size_t(channel)]);
            }
            // One past the last channel: three tanks use 6825 to 6827, so 6828 must be absent.
            EXPECT_FALSE(Has(6825 + c.tanks));
            EXPECT_EQ(Param(6825).toString(), c.ecuType == 8 ? QStringLiteral("Bin 1") : QStringLiteral("Tank 1"));
            // Parameter 7098 belongs to ECU type 8 and repeats the 3 that both of its cases answer
            // in the model step.
            EXPECT_EQ(Has(7098), c.ecuType == 8);
            if (c.ecuType == 8) {
                EXPECT_EQ(Param(7098).toInt(), 3);
            }
            EXPECT_EQ(Param(7099).toBool(), c.bidirectional);
        });
    }
}

// The ECU Type row gives back the controller whose option it shows, so that the writer
// describes the controller the operator chose.
TEST_F(TECUSetupWizardOtherControllersTest, TheECUTypeRowGivesBackTheControllerItShows)
{
    TECUSetupWizard &wizard = Open();
    for (int ecuType = 0; ecuType <= 15; ++ecuType) {
        if (ecuType == 14)
            continue; // the scraper is chosen by its implement control, not by this row
        SCOPED_TRACE(ecuType);
        // Option numbers and ECU types are different scales, so the trip goes both ways: type 15,
        // for example, shows as option 14 and has to come back as 15.
        EXPECT_EQ(W::OptionToEcuType(wizard.EcuTypeToOption(ecuType)), ecuType);
    }
}

// Only the channel count without the console's remote-view ECU manager; with it, the type
// and name the remote-view application announced.
TEST_F(TECUSetupWizardOtherControllersTest, ARemoteViewECUWritesWhatItAnnounced)
{
    // Known values are stored first, so that an Apply which leaves them alone can be told from one
    // that overwrites them.
    SetParam(6816, 0);
    SetParam(6825, QStringLiteral("Before"));
    TECUSetupWizard &wizard = Open();
    Answers().Control() = 1;
    Answers().ECUType() = 15;
    Answers().Apply();
    EXPECT_EQ(Param(6571).toUInt(), 1u);
    EXPECT_EQ(Param(6816).toInt(), 0);
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Before"));

    TRemoteViewECUManager remote;
    remote.SetECUType(QStringLiteral("Planter Monitor"));
    remote.SetECUName(QStringLiteral("Row Unit"));
    m_Controller.m_remoteViewECUManager = &remote;
    // With the manager in place the steps are answered again through the row, since the first half
    // set the answers directly.
    Answer(W::ImplementControlStep, W::ImplementControlToOption(1));
    Answer(W::ECUTypeStep, wizard.EcuTypeToOption(15));
    ASSERT_EQ(Answers().ECUType(), 15);
    Answers().Apply();
    // The parameter that holds a tank type number for other controllers holds the announced text
    // here.
    EXPECT_EQ(Param(6816).toString(), QStringLiteral("Planter Monitor"));
    EXPECT_EQ(Param(6825).toString(), QStringLiteral("Row Unit"));
    EXPECT_EQ(Param(6565).toInt(), 15);
}

// Two booms of fifty 0.32 m sections and five yield channels, whatever the harvester.
TEST_F(TECUSetupWizardOtherControllersTest, TheYieldMonitorHasItsOwnBoomsAndChannels)
{
    const struct
    {
        const char *name;
        int unit;
        // Index of the boom the channel belongs to, expected in parameter 6843 plus the channel:
        // the first three channels are on boom 1, the last two on boom 0.
        int boom;
    } channels[] = {
        {"Wet Yield", 6, 1}, {"Dry Yield", 6, 1}, {"Moisture", 99, 1}, {"Raw Yield", 87, 0}, {"Cut Rate", 151, 0},
    };
    // Both harvester types must give the same description apart from parameters 7095 and 6888.
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        InOwnConfiguration([&](TConfigManager &config) {
            auto Param = [&config](int id) { return config.GetParam(EParamID(id)); };
            auto Has = [&config](int id) { return config.HasParam(EParamID(id)); };
            auto Element = [&config](int id, int i, int j) { return config.GetParamIndexed2(EParamID(id), i, j); };
            Answer(W::ImplementControlStep, W::ImplementControlToOption(5));
            Answer(W::YieldMonitorTypeStep, type);
            Answers().Apply();
            EXPECT_EQ(Param(6565).toInt(), 17);
            EXPECT_EQ(Param(6580).toInt(), 0);
            EXPECT_EQ(Param(7095).toInt(), type);
            EXPECT_FALSE(Param(7096).toBool());
            EXPECT_TRUE(Param(13781).toBool());
            EXPECT_TRUE(Param(13782).toBool());
            EXPECT_EQ(Param(6571).toUInt(), 5u);
            EXPECT_EQ(Param(6572).toInt(), 2);
            EXPECT_EQ(Param(60).toString(), QStringLiteral("Combine"));
            EXPECT_EQ(Param(61).toString(), QStringLiteral("Yield"));
            for (int boom = 0; boom < 2; ++boom) {
                SCOPED_TRACE(boom);
                EXPECT_EQ(Param(48 + boom).toInt(), 50);
                EXPECT_EQ(Param(6439 + boom).toInt(), 50);
                // 50 sections of 0.32 m make 16 m.
                EXPECT_DOUBLE_EQ(Param(12 + boom).toDouble(), 16.0);
                for (const int section : {0, 49}) {
                    // The width is stored as a float, so the expected value is the float 0.32
                    // widened to double; the double 0.32 is a slightly different number and would
                    // fail.
                    EXPECT_EQ(Element(1633, boom, section).toDouble(), double(0.32f));
                    EXPECT_EQ(Element(4033, boom, section).toInt(), 0);
                    EXPECT_TRUE(config.HasParamIndexed(EParamID(5233), boom, section));
                }
                EXPECT_FALSE(config.HasParamIndexed(EParamID(1633), boom, 50));
            }
            // The two boom names are in 60 and 61; a third boom would have used 62.
            EXPECT_FALSE(Has(62));
            for (int channel = 0; channel < 5; ++channel) {
                SCOPED_TRACE(channel);
                EXPECT_EQ(Param(6816 + channel).toInt(), 11);
                EXPECT_EQ(Param(6825 + channel).toString(), QString::fromLatin1(channels[channel].name));
                EXPECT_EQ(Param(12380 + channel).toInt(), channels[channel].unit);
                EXPECT_EQ(Param(6843 + channel).toInt(), channels[channel].boom);
            }
            // Five channels take 6816 to 6820, so 6821 must stay unwritten.
            EXPECT_FALSE(Has(6821));
            // Stored for type 0 alone; for type 1 the parameter has to be absent, not merely zero.
            EXPECT_EQ(Has(6888), type == 0);
            if (type == 0) {
                EXPECT_EQ(Param(6888).toInt(), 13744);
            }
        });
    }
}
