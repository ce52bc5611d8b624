#include "ControllerConsole.h"
#include "TScriptedReceiver.h"

#include "FeatureQueries.h"
#include "TGPSReceiver.h"
#include "TGuidanceInfoProxy.h"
#include "TParamWriteRecorder.h"
#include "TRestartWarningMessage.h"

#include <QPixmap>
#include <QSignalSpy>

namespace gps_receiver_test {

namespace {

// The announced writes of the parameters the page may touch, in order.
class TWrites
{
public:
    explicit TWrites(TConfigManager &config)
    {
        for (int id : {12569, 12570, 12571, 12572, 12573, 12574, 12576, 12577, 12597, 12601, 12910, 12912})
            m_Recorder.Listen(config, EParamID(id));
    }
    QList<EParamID> Ids() const
    {
        QList<EParamID> ids;
        for (const auto &write : m_Recorder.writes)
            ids.append(EParamID(write.first));
        return ids;
    }

private:
    TParamWriteRecorder m_Recorder;
};

struct TEngagedSteering : TIdleSteeringLink
{
    bool IsEngaged() const override { return true; }
};

// The receiver page beside the central controller, with receivers 2, 3, 4, 5 and 6 on
// offer (in that order) and type 4 at 19200 baud configured.
class TGPSReceiverTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        QSettings file(m_Drive.filePath(QStringLiteral("Features.ini")), QSettings::IniFormat);
        file.setValue(QStringLiteral("Receivers/Available"), QStringList({"2", "3", "4", "5", "6"}));
        file.sync();
        Build({});
        SetAppFeatures(m_Features.get());
        m_Controller->m_gpsAPI = &m_Receiver;
        m_Config.SetParam(EParamID(12570), 4, false);
        m_Config.SetParam(EParamID(12569), 19200, false);
        m_Config.SetParam(EParamID(12571), 9, false);
        m_Config.SetParam(EParamID(12572), 4, false);
        m_Config.SetParam(EParamID(12574), 1, false);
        m_Config.SetParam(EParamID(12910), false, false);
        m_Config.SetParam(EParamID(12912), QStringLiteral("none"), false);
        m_Config.SetParam(EParamID(12576), true, false);
        m_Config.SetParam(EParamID(12577), 30, false);
    }

    void TearDown() override
    {
        m_Page.reset();
        m_Controller->m_gpsAPI = nullptr;
        m_Controller->m_steeringAPI = nullptr;
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    TGPSReceiver &Page()
    {
        if (!m_Page) {
            m_Page = std::make_unique<TGPSReceiver>(nullptr, nullptr);
            m_Page->Setup();
            m_Page->setProperties();
        }
        return *m_Page;
    }

    // Edits the row to the value as the operator would.
    void Edit(int row, double value)
    {
        Page().OnEditOption(row);
        Page().SetEditedValue(value);
        Page().OnFinishedEditing();
    }

    TScriptedReceiver m_Receiver;
    std::unique_ptr<TGPSReceiver> m_Page;
};

TEST_F(TGPSReceiverTest, RowsFollowTheConfiguredReceiver)
{
    EXPECT_EQ(Page().Row(TGPSReceiver::ReceiverRow).Options.values(),
              QStringList({QStringLiteral("Sable-3"), QStringLiteral("Other"), m_Brand->GetQuillonName(),
                           m_Brand->GetSable4Name(), QStringLiteral("RX-9")}));
    EXPECT_EQ(Page().Row(TGPSReceiver::ReceiverRow).Value, 2);
    EXPECT_EQ(Page().Row(TGPSReceiver::BaudRow).Value, 2);
    EXPECT_FALSE(Page().Row(0).Shown);

    struct SCase
    {
        int type;
        bool api;
        bool firmware;
        bool ignition;
        bool baud;
    };
    const SCase cases[] = {
        {2, true, true, false, true},  {3, true, false, false, true}, {4, true, true, false, true},
        {5, true, true, true, true},   {5, false, false, false, true}, {6, true, false, false, false},
    };
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), c.type, false);
        m_Controller->m_gpsAPI = c.api ? &m_Receiver : nullptr;
        Page().setProperties();
        EXPECT_EQ(Page().Row(TGPSReceiver::FirmwareRow).Shown, c.firmware) << c.type;
        EXPECT_EQ(Page().Row(TGPSReceiver::IgnitionRow).Shown, c.ignition) << c.type;
        EXPECT_EQ(Page().Row(TGPSReceiver::KeepAliveRow).Shown, c.ignition) << c.type;
        EXPECT_EQ(Page().Row(TGPSReceiver::BaudRow).Shown, c.baud) << c.type;
    }
}

TEST_F(TGPSReceiverTest, UnlistedReceiverAndBaudRateShowTheFirstEntries)
{
    m_Config.SetParam(EParamID(12570), 9, false);
    m_Config.SetParam(EParamID(12569), 12345, false);
    Page().setProperties();
    EXPECT_EQ(Page().GetCurrentReceiverIndex(), 0);
    EXPECT_EQ(Page().Row(TGPSReceiver::ReceiverRow).Value, 0);
    EXPECT_EQ(Page().Row(TGPSReceiver::BaudRow).Value, 0);
}

TEST_F(TGPSReceiverTest, ChoosingTheSameReceiverWritesNothing)
{
    TWrites writes(m_Config);
    Edit(TGPSReceiver::ReceiverRow, 2);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
    EXPECT_TRUE(writes.Ids().isEmpty());
}

TEST_F(TGPSReceiverTest, CancellingTheRestartKeepsTheOldReceiver)
{
    Edit(TGPSReceiver::ReceiverRow, 1);
    ASSERT_TRUE(Page().GetRestartWarning()->isVisible());
    EXPECT_EQ(Page().GetPendingReceiver(), 3);
    EXPECT_EQ(m_Config.GetParam(EParamID(12570)).toInt(), 4);
    Page().GetRestartWarning()->OnCancel();
    EXPECT_EQ(Page().Row(TGPSReceiver::ReceiverRow).Value, 2);
    EXPECT_EQ(m_Config.GetParam(EParamID(12570)).toInt(), 4);
    EXPECT_EQ(m_Config.GetParam(EParamID(12569)).toInt(), 19200);
    EXPECT_EQ(m_Config.GetParam(EParamID(12571)).toInt(), 9);
    EXPECT_FALSE(m_Controller->IsRestartRequired());
}

TEST_F(TGPSReceiverTest, ConfirmedReceiverChangeRewritesTheReceiverSettings)
{
    struct SCase
    {
        int position;
        bool autoSteerBefore;
        int type;
        int baud;
        int source;
        QString steeringSystem;
        bool autoSteerAfter;
    };
    const SCase cases[] = {
        {1, true, 3, 19200, 2, QStringLiteral("none"), false},
        {3, false, 5, 115200, 0, QStringLiteral("Sable-4"), true},
        {0, true, 2, 115200, 0, QStringLiteral("Sable-3"), true},
        {4, false, 6, 115200, 14, QStringLiteral("none"), false},
    };
    for (const SCase &c : cases) {
        m_Config.SetParam(EParamID(12570), 4, false);
        m_Config.SetParam(EParamID(12912), QStringLiteral("none"), false);
        m_Config.SetParam(EParamID(12910), c.autoSteerBefore, false);
        for (int id : {12571, 12572, 12573, 12574, 12597, 12601})
            m_Config.SetParam(EParamID(id), 1, false);
        Page().setProperties();
        TWrites writes(m_Config);
        Edit(TGPSReceiver::ReceiverRow, c.position);
        Page().GetRestartWarning()->OnOk();
        EXPECT_EQ(m_Config.GetParam(EParamID(12570)).toInt(), c.type);
        EXPECT_EQ(m_Config.GetParam(EParamID(12569)).toInt(), c.baud) << c.type;
        EXPECT_EQ(m_Config.GetParam(EParamID(12571)).toInt(), c.source) << c.type;
        EXPECT_EQ(m_Config.GetParam(EParamID(12912)).toString(), c.steeringSystem) << c.type;
        EXPECT_EQ(m_Config.GetParam(EParamID(12910)).toBool(), c.autoSteerAfter) << c.type;
        EXPECT_EQ(writes.Ids().count(EParamID(12910)), c.autoSteerBefore != c.autoSteerAfter ? 1 : 0) << c.type;
        QList<EParamID> order;
        for (EParamID id : writes.Ids()) {
            if (id != EParamID(12569) && id != EParamID(12910) && id != EParamID(12912))
                order.append(id);
        }
        EXPECT_EQ(order, QList<EParamID>({EParamID(12570), EParamID(12571), EParamID(12572), EParamID(12597),
                                          EParamID(12573), EParamID(12601), EParamID(12574)}));
        EXPECT_EQ(m_Config.GetParam(EParamID(12597)).toInt(), 1539962500);
        EXPECT_EQ(m_Config.GetParam(EParamID(12601)).toInt(), 1547646000);
        EXPECT_EQ(m_Config.GetParam(EParamID(12574)).toInt(), 2);
        EXPECT_TRUE(m_Controller->IsRestartRequired());
    }
}

TEST_F(TGPSReceiverTest, BaudIgnitionAndKeepAliveApplyAtOnce)
{
    m_Config.SetParam(EParamID(12570), 5, false);
    Page().setProperties();
    Edit(TGPSReceiver::BaudRow, 4);
    EXPECT_EQ(m_Config.GetParam(EParamID(12569)).toInt(), 57600);
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());

    EXPECT_TRUE(Page().Row(TGPSReceiver::KeepAliveRow).Enabled);
    Edit(TGPSReceiver::IgnitionRow, 0);
    EXPECT_FALSE(m_Config.GetParam(EParamID(12576)).toBool());
    EXPECT_FALSE(Page().Row(TGPSReceiver::KeepAliveRow).Enabled);
    EXPECT_EQ(m_Receiver.keepAliveSeconds, -1);

    Edit(TGPSReceiver::IgnitionRow, 1);
    Page().setProperties();
    Edit(TGPSReceiver::KeepAliveRow, 12);
    EXPECT_EQ(m_Config.GetParam(EParamID(12577)).toInt(), 12);
    EXPECT_EQ(m_Receiver.keepAliveSeconds, 720);
}

TEST_F(TGPSReceiverTest, EngagedSteeringRefusesReceiverBaudAndFirmware)
{
    QSignalSpy upgrades(&Page(), &TGPSReceiver::UpgradeFirmware);
    Page().OnEditOption(TGPSReceiver::FirmwareRow);
    EXPECT_EQ(upgrades.count(), 1);

    TEngagedSteering engaged;
    m_Controller->m_steeringAPI = &engaged;
    TWrites writes(m_Config);
    Edit(TGPSReceiver::ReceiverRow, 1);
    Edit(TGPSReceiver::BaudRow, 5);
    Page().OnEditOption(TGPSReceiver::FirmwareRow);
    EXPECT_EQ(upgrades.count(), 1);
    EXPECT_TRUE(writes.Ids().isEmpty());
    EXPECT_FALSE(Page().GetRestartWarning()->isVisible());
}

TEST_F(TGPSReceiverTest, ShownPageForbidsEngaging)
{
    Page().show();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    Page().hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

TEST_F(TGPSReceiverTest, RestartWarningPutsTheBrandWarningFirst)
{
    TRestartWarningMessage warning(nullptr, false);
    EXPECT_EQ(warning.GetTitle(), QStringLiteral("Operation Requires Restart"));
    EXPECT_EQ(warning.GetMessage(), m_Brand->GetShutdownAndRestartWarning()
                                        + QStringLiteral("This change requires the console to be restarted. Click "
                                                         "OK to continue, or Cancel to undo the change."));
    EXPECT_EQ(warning.GetType(), TMessageDialog::OkCancelDialog);

    // A dialog kept for other questions carries the same title and text once prepared.
    TMessageDialog kept(nullptr, QStringLiteral("Other"), QStringLiteral("Other text"),
                        TMessageDialog::OkCancelDialog, false, QPixmap());
    TRestartWarningMessage::PrepareRestartWarningDialog(&kept);
    EXPECT_EQ(kept.GetTitle(), warning.GetTitle());
    EXPECT_EQ(kept.GetMessage(), warning.GetMessage());
    TRestartWarningMessage::PrepareRestartWarningDialog(nullptr);
}

} // namespace

} // namespace gps_receiver_test
