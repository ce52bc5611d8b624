#include "IsoBusFixture.h"

#include "Isoman_own_names.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TFeatureManager.h"
#include "TSystemSettingsProxy.h"
#include "TcClientSim.h"
#include "FeatureNumbers.h"

#include <QTemporaryDir>

#include <utility>

namespace tc_implement_logic_test {

namespace {

constexpr int ControllerType = 6565;
constexpr int ControlMode = 6580;
constexpr int BoomCount = 6572;
constexpr int SectionCount = 48;
constexpr int ChannelCount = 6571;
constexpr int ChannelBoom = 6843;
// How long an exchange with the implement may take on a loaded machine.
constexpr int AdoptionMs = 30000;

TBoomSectionState States(unsigned sections, unsigned on)
{
    TBoomSectionState states(sections, false);
    for (unsigned section = 0; section < on; ++section)
        states.Set(section, true);
    return states;
}

// The console configured for an ISOBUS implement: the feature manager loads the
// task-controller logic plug-in, which adopts the implement that connects to the task
// controller and drives its sections and rate.
class TCImplementLogicTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        // The default implement profile adopts nothing.
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom sprayer"));
        SetConfig(ControllerType, 1);
        SetConfig(ControlMode, 0);
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
        SetClientTimeout(PatientClientTimeoutMs);
        m_FeatureManager = std::make_unique<TFeatureManager>(&m_Config, nullptr, m_Manager.get(), m_Features.get());
        m_FeatureManager->ConfigureECUInterfaces();
    }
    void TearDown() override
    {
        if (m_FeatureManager)
            m_FeatureManager->DestroyECUInterfaces();
        m_FeatureManager.reset();
        TSystemSettingsProxy().SetActiveImplement(QString());
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    int Param(int id) const { return m_Config.GetParam(EParamID(id)).toInt(); }

    QTemporaryDir m_Drive;
    std::unique_ptr<TFeatureManager> m_FeatureManager;
};

} // namespace

TEST_F(TCImplementLogicTest, AnImplementsBoomsAndRateAreAdoptedDrivenAndReadBack)
{
    TBaseECULogic *left = m_FeatureManager->GetECULogic(0);
    TBaseECULogic *right = m_FeatureManager->GetECULogic(1);
    TBaseECURateLogic *rate = m_FeatureManager->GetRateLogic(0);
    ASSERT_TRUE(left && right && rate && m_FeatureManager->GetDeviceLogic()) << "the plug-in's logics";
    EXPECT_FALSE(left->IsReady()) << "no implement yet";

    TcClientSim implement(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 81, true), 0x94);
    ASSERT_TRUE(implement.Connect(Isoman::Own_names::TaskControllerAddress, TcClientSim::ImplementPool(2, 8)));
    // The configuration takes the implement's booms, sections and channel. The adoption
    // writes them one after another, so the wait is for all of them: a loaded machine may
    // show the booms long before the channel.
    const auto adopted = [&] {
        return Param(BoomCount) == 2 && Param(SectionCount) == 8 && Param(SectionCount + 1) == 8 &&
               Param(ChannelCount) == 1 && Param(ChannelBoom) == 0 && left->GetSectionWidth(7) == 3.0 &&
               left->IsReady() && left->IsActive();
    };
    ASSERT_TRUE(implement.WaitFor(adopted, AdoptionMs))
        << "booms " << Param(BoomCount) << ", sections " << Param(SectionCount) << " and " << Param(SectionCount + 1)
        << ", channels " << Param(ChannelCount) << " on boom " << Param(ChannelBoom) << ", last section "
        << left->GetSectionWidth(7) << " m wide, ready " << left->IsReady() << ", active " << left->IsActive();

    // Master switch on, automatic control: each boom's decisions go to the implement as
    // Setpoint Condensed Work State; the implement's actual states come back as the
    // sections the map paints.
    m_FeatureManager->GetDeviceLogic()->SetControlInterfacesValid(true);
    m_FeatureManager->GetDeviceLogic()->SetMasterSwitchOn(true);
    ASSERT_TRUE(m_FeatureManager->GetDeviceLogic()->IsMasterSwitchOn());
    for (TBaseECULogic *boom : {left, right})
        boom->SetAutoControlActive(true);
    left->SetScheduledSectionStates(States(8, 5));
    right->SetScheduledSectionStates(States(8, 8));
    ASSERT_TRUE(implement.WaitFor([&] { return left->GetSectionStates() == States(8, 5); }, AdoptionMs));
    ASSERT_TRUE(implement.WaitFor([&] { return right->GetSectionStates() == States(8, 8); }, AdoptionMs));
    EXPECT_EQ(implement.Value(1, TcClientSim::SetpointCondensedWorkState), qint32(0xFFFF0155u));
    EXPECT_EQ(implement.Value(2, TcClientSim::SetpointCondensedWorkState), qint32(0xFFFF5555u));
    const int sent = implement.SetValues().size();
    left->SetScheduledSectionStates(States(8, 5));
    implement.Run(200);
    EXPECT_EQ(implement.SetValues().size(), sent) << "unchanged states are not sent again";

    // The target rate goes as setpoint volume per area, the actual rate comes back.
    rate->SetPrescribedRate(150.0f, 0);
    ASSERT_TRUE(implement.WaitFor([&] { return rate->GetChannelStatus(0).AppliedRate == 150.0f; }, AdoptionMs));
    EXPECT_EQ(implement.Value(1, TcClientSim::SetpointVolumePerArea), 15000) << "mm³/m²";

    // Master switch off: every section off.
    m_FeatureManager->GetDeviceLogic()->SetMasterSwitchOn(false);
    left->SetScheduledSectionStates(States(8, 5));
    ASSERT_TRUE(implement.WaitFor([&] { return left->GetSectionStates().AllOff(); }, AdoptionMs));

    // An implement that is gone works nothing.
    SetClientTimeout(SilentClientTimeoutMs);
    implement.FallSilent();
    implement.Unplug();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !left->IsReady(); }));
    EXPECT_TRUE(right->GetSectionStates().AllOff());
}

// The console's sprayer had eight sections with their valve delays; the implement that
// comes has sixteen. The sections it had none for take the first section's delays, so
// that the section engine holds their switching as it holds the others'.
TEST_F(TCImplementLogicTest, SectionsAnImplementAddsTakeTheBoomsValveDelays)
{
    constexpr int OnDelay = 4033;
    constexpr int OffDelay = 5233;
    for (int section = 0; section < 8; ++section) {
        m_Config.SetParamIndexed(EParamID(OnDelay), 0, section, 0.6, false);
        m_Config.SetParamIndexed(EParamID(OffDelay), 0, section, section == 3 ? 0.5 : 0.3, false);
    }
    TcClientSim implement(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 82, true), 0x95);
    ASSERT_TRUE(implement.Connect(Isoman::Own_names::TaskControllerAddress, TcClientSim::ImplementPool(1, 16)));
    // The delays are written after the section count: the wait is for every one of them.
    const auto delays = [&](int section) {
        return std::make_pair(m_Config.GetParamIndexed2(EParamID(OnDelay), 0, section).toDouble(),
                              m_Config.GetParamIndexed2(EParamID(OffDelay), 0, section).toDouble());
    };
    // A section's own delay stays.
    const auto expected = [](int section) { return std::make_pair(0.6, section == 3 ? 0.5 : 0.3); };
    implement.WaitFor(
        [&] {
            for (int section = 0; section < 16; ++section) {
                if (delays(section) != expected(section))
                    return false;
            }
            return Param(SectionCount) == 16;
        },
        AdoptionMs);
    EXPECT_EQ(Param(SectionCount), 16);
    for (int section = 0; section < 16; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(delays(section), expected(section));
    }
}

// The implement's maker changed its device description, eight sections now instead of
// sixteen, and kept its structure label: the task controller activates the pool it
// keeps, and the implement reports sections 9-16 not installed. They are commanded as
// not installed from then on, and reported off.
TEST_F(TCImplementLogicTest, SectionsTheImplementReportsNotInstalledAreNotCommanded)
{
    const JIN_name::NAME name(2, 0, 6, 128, 0, 0, 1201, 83, true);
    {
        TcClientSim before(isoBus, name, 0x96);
        ASSERT_TRUE(before.Connect(Isoman::Own_names::TaskControllerAddress, TcClientSim::ImplementPool(1, 16)));
        ASSERT_TRUE(before.WaitFor([&] { return Param(SectionCount) == 16; }, AdoptionMs));
        SetClientTimeout(SilentClientTimeoutMs);
        before.FallSilent();
        before.Unplug();
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !m_FeatureManager->GetECULogic(0)->IsReady(); }));
        SetClientTimeout(PatientClientTimeoutMs);
    }
    TcClientSim implement(isoBus, name, 0x96);
    ASSERT_TRUE(implement.Connect(Isoman::Own_names::TaskControllerAddress, TcClientSim::ImplementPool(1, 8)));
    ASSERT_FALSE(implement.Transferred()) << "the pool kept under the label";
    TBaseECULogic *boom = m_FeatureManager->GetECULogic(0);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return boom->IsReady(); }));
    ASSERT_EQ(boom->GetSectionCount(), 16);

    // Sections 1-8 on, 9-16 not installed.
    ASSERT_TRUE(implement.SendValue(1, TcClientSim::ActualCondensedWorkState, qint32(0xFFFF5555u)));
    m_FeatureManager->GetDeviceLogic()->SetControlInterfacesValid(true);
    m_FeatureManager->GetDeviceLogic()->SetMasterSwitchOn(true);
    boom->SetAutoControlActive(true);
    ASSERT_TRUE(implement.WaitFor([&] { return boom->GetSectionStates() == States(16, 8); }, AdoptionMs));
    // The second group of sixteen would be commanded on if it were installed.
    boom->SetScheduledSectionStates(States(16, 16));
    ASSERT_TRUE(implement.WaitFor(
        [&] { return implement.Value(1, TcClientSim::SetpointCondensedWorkState) == qint32(0xFFFF5555u); }, AdoptionMs));
    boom->SetScheduledSectionStates(States(16, 4));
    ASSERT_TRUE(implement.WaitFor(
        [&] { return implement.Value(1, TcClientSim::SetpointCondensedWorkState) == qint32(0xFFFF0055u); }, AdoptionMs));
}

// The operator's target rate goes to the implement as its setpoint while no prescription
// sets one; a prescription's rate then holds.
TEST_F(TCImplementLogicTest, TheTargetRateIsTheSetpointUntilAPrescriptionSetsOne)
{
    constexpr int TargetRate = 6960;
    SetConfig(TargetRate, 120.0);
    TBaseECURateLogic *rate = m_FeatureManager->GetRateLogic(0);
    ASSERT_TRUE(rate);
    TcClientSim implement(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 84, true), 0x97);
    ASSERT_TRUE(implement.Connect(Isoman::Own_names::TaskControllerAddress, TcClientSim::ImplementPool(2, 8)));
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return rate->IsReady() && rate->IsActive(); }));
    rate->SetChannelSectionStates(States(8, 8), 0);
    ASSERT_TRUE(implement.WaitFor(
        [&] { return implement.Value(1, TcClientSim::SetpointVolumePerArea) == 12000; }, AdoptionMs))
        << "mm³/m²";
    rate->SetPrescribedRate(150.0f, 0);
    ASSERT_TRUE(implement.WaitFor(
        [&] { return implement.Value(1, TcClientSim::SetpointVolumePerArea) == 15000; }, AdoptionMs));
    rate->SetChannelSectionStates(States(8, 8), 0);
    implement.Run(200);
    EXPECT_EQ(implement.Value(1, TcClientSim::SetpointVolumePerArea), 15000);
}

} // namespace tc_implement_logic_test
