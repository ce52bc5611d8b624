// The Kovrim ECU wizard finds a new module through the console's own feature manager and
// the seeder link of a running ISO manager, from a master ECU on a bus of the test's own
// that claims its NAME and reports the modules behind it.
#include "IsoBusFixture.h"

#include "Known_names.h"
#include "SeederMasterSim.h"
#include "TFeatureManager.h"
#include "TKovrimECUWizard.h"
#include "TKovrim_JIN_Client.h"
#include "TPushButton.h"
#include "TSystemSettingsProxy.h"
#include "TVerdaController.h"

#include <QtEndian>

namespace kovrim_ecu_wizard_bus_test {

namespace {

constexpr quint32 MasterIdentity = 0x2345;
constexpr quint8 MasterAddress = 0x91;
constexpr quint32 SlaveIdentity = 91;

class KovrimECUWizardBusTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        // The active implement is a setting that outlives the test, so the one found here is put
        // back in TearDown.
        m_previousImplement = TSystemSettingsProxy().GetActiveImplement();
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Drill 12m"));
        BuildManager();
        // The controller kind has to be overridden before the restart, and the client is fetched
        // only afterwards, so that the manager comes up as a seeder master and the pointer belongs
        // to that run.
        m_Manager->SetControllerTypeOverride(true, TISO_Manager::SeederMasterKind);
        ASSERT_TRUE(RestartManager());
        link = dynamic_cast<TKovrim_JIN_Client *>(m_Manager->GetJINClient(1));
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(3); }));
        m_FeatureManager = std::make_unique<TFeatureManager>(&m_Config, nullptr, m_Manager.get(), m_Features.get());
        m_Controller.m_featureManager = m_FeatureManager.get();
    }
    void TearDown() override
    {
        // The wizard goes first, while the feature manager and the ISO manager still exist. The
        // controller holds only a raw pointer, so it is cleared before the feature manager is
        // destroyed.
        m_Wizard.reset();
        m_Controller.m_featureManager = nullptr;
        StopManager();
        m_FeatureManager.reset();
        TSystemSettingsProxy().SetActiveImplement(m_previousImplement);
    }

    TKovrim_JIN_Client *link = nullptr;
    TVerdaController m_Controller;
    std::unique_ptr<TFeatureManager> m_FeatureManager;
    std::unique_ptr<TKovrimECUWizard> m_Wizard;

private:
    QString m_previousImplement;
};

} // namespace

TEST_F(KovrimECUWizardBusTest, AnIOECUReportedByTheSelectedMasterFillsTheNextIOSlot)
{
    // A seeder with its master module alone, selected by the NAME of the master's slave.
    const QString slave = SeederMasterSim::SlaveNameText(SlaveIdentity);
    SetConfig(6564, 4);
    SetConfig(6569, 1);
    SetConfig(6587, true);
    SetConfig(6591, slave);
    SetConfig(6595, QStringLiteral("Zephon RK-62 1"));
    // 6569 starts at 1 and 6570 at 0. At the end the first must still be 1 and the second have
    // risen to 1.
    SetConfig(6570, 0);
    JIN_name::NAME io = Known_names::get_kovrim_io();
    io.set_identity_number(22, false);

    SeederMasterSim master(isoBus, MasterIdentity, MasterAddress, SlaveIdentity);
    // The replies are in place before Claim, because the link may ask for them as soon as it knows
    // the master.
    master.versionFrames = {QByteArray::fromHex("080103ff56312e32"), QByteArray::fromHex("0802ffff2e332d62"),
                            QByteArray::fromHex("0803ffff65746100")};
    master.applicationFrames = {SeederMasterSim::StartMarker(),
                                SeederMasterSim::ApplicationFrame(SeederMasterSim::SlaveNameValue(SlaveIdentity)),
                                SeederMasterSim::ApplicationFrame(io.value()), SeederMasterSim::FinishMarker()};
    m_FeatureManager->SetDetectionMasterName(3, slave);
    master.Claim();
    // The version reads N/A until the master has answered. Detection starts only after this, so a
    // failure further down is not due to a master that was still unknown.
    ASSERT_TRUE(master.WaitFor([&] { return link->GetMasterVersion(slave) != QLatin1String("N/A"); }, 30000))
        << "the master is identified and claimed";

    m_Wizard = std::make_unique<TKovrimECUWizard>(nullptr);
    m_Wizard->Setup();
    m_Wizard->SetReplaceMode(0);
    m_Wizard->ShowWindow(true);
    m_Wizard->GetControlButton(TWizardWindow::NextButton)->click();
    // The wait ends on leaving the detecting state, whatever comes next; the assertion after it
    // tells a find from another outcome.
    ASSERT_TRUE(master.WaitFor(
        [this] { return m_Wizard->GetStatePosition() != TECUDiscoverState::DetectingPosition; }, 30000));
    ASSERT_EQ(m_Wizard->GetStatePosition(), TECUDiscoverState::DetectedPosition)
        << "the master's own slave is known: the IO ECU is the one new module";
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("Zephon IO ECU detected. Press \"Next\" to continue."));
    // This is a lower bound, since the request may be repeated while the wizard waits.
    EXPECT_GE(master.ApplicationRequests(), 1);
    m_Wizard->OnNext();
    m_Wizard->GetOkButton()->click();

    EXPECT_EQ(m_Config.GetParam(EParamID(6569)).toInt(), 1);
    EXPECT_EQ(m_Config.GetParam(EParamID(6570)).toInt(), 1);
    EXPECT_TRUE(m_Config.GetParam(EParamID(6639)).toBool());
    // The NAME is stored as hex text with its bytes reversed, lowest byte first. The identity
    // number sits in the lowest bits, so 22 makes the text begin with 16.
    EXPECT_EQ(m_Config.GetParam(EParamID(6645)).toString(), QString::number(qbswap(io.value()), 16));
    EXPECT_EQ(m_Config.GetParam(EParamID(6651)).toString(), QStringLiteral("Zephon PX-47 1"));
}

} // namespace kovrim_ecu_wizard_bus_test
