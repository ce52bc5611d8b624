#include "IsoBusFixture.h"
#include "KovrimFirmwareFixture.h"

#include "SeederMasterSim.h"
#include "TFileListControl.h"
#include "TKovrim_JIN_Client.h"
#include "TLoadKovrimFirmwareWizard.h"
#include "Virtual_bus.h"

#include <memory>
#include <vector>

namespace load_kovrim_firmware_wizard_bus_test {

namespace {

constexpr quint8 SetStateCode = 0x85;
constexpr quint8 ReleaseCode = 1;
constexpr quint8 ReleaseBit = 0x8;

// The wizard with the console's end replaced by a look at what the bus carried until then.
class TBusWatchingKovrimWizard : public TLoadKovrimFirmwareWizard
{
public:
    explicit TBusWatchingKovrimWizard(const QString &bus) : TLoadKovrimFirmwareWizard(nullptr), m_Bus(bus) {}

    void EndConsole(int code) override
    {
        exitCode = code;
        busAtExit = Corlix::Can::VirtualBus::Get(m_Bus).Tap();
    }

    int exitCode = -1;
    QVector<Corlix::Can::VirtualBus::Tapped> busAtExit;

private:
    QString m_Bus;
};

// The firmware hand-over on a console whose ISO manager runs the seeder link on a bus of
// its own, with seeder masters on it; the seeder's logic objects are scripted.
class KovrimReleaseTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Root.isValid());
        // The bus links read the system root when they are made: it is set before the
        // manager starts and put back after it stopped.
        m_SystemRoot = std::make_unique<TestSupport::SystemRootGuard>(m_Root.path());
        const QString temp = m_Root.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temp));
        qputenv("TMPDIR", temp.toLocal8Bit());
        const QString firmware = m_Root.filePath(QStringLiteral("media/usb/io"));
        ASSERT_TRUE(QDir().mkpath(firmware));
        QFile file(firmware + QStringLiteral("/kovrim_io_fw.hex"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("firmware");
        file.close();
        m_Controller = std::make_unique<TVerdaController>();
        m_Controller->m_featureManager = &m_Seeder;
    }

    void TearDown() override
    {
        m_Controller->m_isoManager = nullptr;
        m_Controller->m_featureManager = nullptr;
        m_Controller.reset();
        StopManager();
        qunsetenv("TMPDIR");
        m_SystemRoot.reset();
    }

    // A manager of its own for each case, so that no release of an earlier case is
    // remembered by the link.
    TKovrim_JIN_Client *StartSeederLink()
    {
        m_Controller->m_isoManager = nullptr;
        StopManager();
        BuildManager();
        m_Manager->SetControllerTypeOverride(true, TISO_Manager::SeederMasterKind);
        if (!RestartManager())
            return nullptr;
        if (!TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(3); }))
            return nullptr;
        m_Controller->m_isoManager = m_Manager.get();
        return dynamic_cast<TKovrim_JIN_Client *>(m_Manager->GetJINClient(1));
    }

    // The release requests the bus carried to that address.
    static int ReleasesTo(const QVector<Corlix::Can::VirtualBus::Tapped> &bus, quint8 address)
    {
        int releases = 0;
        for (const Corlix::Can::VirtualBus::Tapped &tapped : bus) {
            const Corlix::Can::Frame &frame = tapped.frame;
            if (frame.pgn() != TKovrim_JIN_Client::ReceivePGN || frame.destination() != address || frame.dlc < 8
                || frame.data[0] != SetStateCode)
                continue;
            const quint8 bits = quint8((frame.data[1] & 0x3) | ((frame.data[2] & 0x1) << 3));
            const quint8 code = quint8((frame.data[2] >> 1) & 0x1F);
            releases += (code == ReleaseCode && (bits & ReleaseBit)) ? 1 : 0;
        }
        return releases;
    }

    // The dealer's way to the hand-over: an IO module's upgrade from its folder on the drive.
    void LoadFirmwareSet(TLoadKovrimFirmwareWizard &wizard)
    {
        wizard.Setup();
        wizard.SetUpgrades({{2, {2, 1}}});
        wizard.SetECUClasses({{2, 3}});
        wizard.PrepareUpgrade();
        wizard.ShowWindow(true);
        wizard.OnNext();
        TFileListControl *list = wizard.GetFileList();
        list->ClearSelection();
        list->SelectRow(list->GetIndexfromText(QStringLiteral("io")), true);
        wizard.OnNext();
        ASSERT_EQ(wizard.GetPage(), TLoadFromUSBWizard::FinishPage);
        wizard.OnOk();
    }

    QTemporaryDir m_Root;
    std::unique_ptr<TestSupport::SystemRootGuard> m_SystemRoot;
    TScriptedSeeder m_Seeder {&m_Config};
    std::unique_ptr<TVerdaController> m_Controller;
};

} // namespace

// The loader takes the ECUs over once the console has ended: masters still held by this
// console, or by none, would not listen to it.
TEST_F(KovrimReleaseTest, BeforeTheConsoleEndsEveryMasterButTheCurrentOneIsReleased)
{
    struct SCase
    {
        const char *what;
        bool masterReady;
        bool drillFold;
        int selected; // the master the console works with, -1 for none
        std::vector<bool> released; // each master, in the order they joined
    };
    const SCase cases[] = {
        {"the current master is kept", true, false, 1, {true, false, true}},
        {"no current master: all let go", true, false, -1, {true, true, true}},
        {"the drill fold alone was prepared", false, true, 0, {false, true, true}},
        {"nothing prepared: no release", false, false, -1, {false, false, false}},
    };
    quint32 identity = 0x1234;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        TKovrim_JIN_Client *link = StartSeederLink();
        ASSERT_NE(link, nullptr);
        QStringList journal;
        TScriptedSeederLogic device(&journal);
        device.ready = c.masterReady;
        TScriptedDrillFoldLogic fold(&journal);
        m_Seeder.device = &device;
        m_Seeder.drillFold = c.drillFold ? &fold : nullptr;

        std::vector<std::unique_ptr<SeederMasterSim>> masters;
        for (quint8 address = 0x90; address < 0x93; ++address) {
            ++identity;
            masters.push_back(std::make_unique<SeederMasterSim>(isoBus, identity, address, identity + 100));
        }
        if (c.selected >= 0)
            link->SetMasterName(SeederMasterSim::SlaveNameText(masters[size_t(c.selected)]->slaveIdentity));
        for (auto &master : masters) {
            master->Claim();
            // Identified: the link has told it whether it is the console's.
            ASSERT_TRUE(master->WaitFor([&] { return !master->CommandsOf(SetStateCode).isEmpty(); }, 30000));
        }

        TBusWatchingKovrimWizard wizard(isoBus);
        LoadFirmwareSet(wizard);
        Corlix::Can::VirtualBus::Get(isoBus).ClearTap();
        wizard.ExitToUpgradeFirmware();
        EXPECT_EQ(wizard.exitCode, 17);
        for (size_t i = 0; i < masters.size(); ++i)
            // The link repeats a request its master has not answered yet: any number counts.
            EXPECT_EQ(ReleasesTo(wizard.busAtExit, masters[i]->Address()) > 0, c.released[i]) << "master " << i;

        for (auto &master : masters)
            master->Unplug();
        m_Seeder.device = nullptr;
        m_Seeder.drillFold = nullptr;
    }
}

} // namespace load_kovrim_firmware_wizard_bus_test
