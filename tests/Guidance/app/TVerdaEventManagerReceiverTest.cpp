#include "TVerdaEventManagerFixture.h"

#include "TAlarmWidget.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TGPSReferenceData.h"
#include "TRegionSettingsProxy.h"
#include "TScreen.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

namespace verda_event_manager_receiver_test {

namespace {

constexpr int ReceiverDisconnected = 13045;
constexpr int ParametersMismatch = 13033;

// A receiver that tells whether it is supported and which correction settings its
// configuration supports.
class TJudgingReceiver : public TGPSOtherAPI
{
public:
    bool IsReceiverSupported() override { return supported; }
    bool IsCorrectionCheckAvailable() override { return checks; }
    bool IsCorrectionSupported(int setting) override { return setting != unsupportedSetting; }

    bool supported = true;
    bool checks = true;
    int unsupportedSetting = 14;
};

class ReceiverCheckTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        m_Controller->m_gpsAPI = &m_Receiver;
        HideAllDialogs();
    }

    void TearDown() override
    {
        HideAllDialogs();
        m_Controller->m_gpsAPI = nullptr;
        EventManagerTest::TearDown();
    }

    TJudgingReceiver m_Receiver;
};

// A receiver the console cannot work with is announced once as such, and none of the
// alarms of a missing receiver stays up.
TEST_F(ReceiverCheckTest, AnUnsupportedReceiverIsAnnouncedNotReportedMissing)
{
    Manager();
    Alarms()->ActivateAlarm(AlarmById(ReceiverDisconnected));
    Alarms()->ActivateAlarm(AlarmById(ParametersMismatch));
    m_Receiver.supported = false;
    m_Controller->m_pendingStatusEvent = 1;
    Manager().CheckSteeringEvents();
    EXPECT_FALSE(IsRaised(ReceiverDisconnected));
    EXPECT_FALSE(IsRaised(ParametersMismatch));
    TMessageDialog *dialog = ShownDialog(QStringLiteral("Unsupported receiver"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("Unsupported receiver detected."));

    HideAllDialogs();
    m_Receiver.supported = true;
    m_Controller->m_pendingStatusEvent = 1;
    Manager().CheckSteeringEvents();
    EXPECT_TRUE(IsRaised(ReceiverDisconnected));
    EXPECT_EQ(ShownDialog(QStringLiteral("Unsupported receiver")), nullptr);
}

// The console ready, with a main screen and its alarm bar: the periodic checks run on
// every tick, the slower ones on every tenth.
class ReadyReceiverCheckTest : public ReceiverCheckTest
{
protected:
    void SetUp() override
    {
        ReceiverCheckTest::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        m_Screen.SetAlarmWidget(&m_Widget);
        MainScreen = &m_Screen;
        m_Screen.show();
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
        TRegionSettingsProxy::SetUTCTimeAndDate(QTime(10, 0), QDate(2026, 5, 1), true);
        Manager().SetUp();
        Manager().OnLegalAcknowledged();
        Manager().CheckEvents();
        ASSERT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);
        HideAllDialogs();
    }

    void TearDown() override
    {
        m_Manager.reset();
        MainScreen = nullptr;
        TGPSInfoProxy().ClearReferenceData();
        qunsetenv("AGTERM_SYSROOT");
        ReceiverCheckTest::TearDown();
    }

    // Whether ten ticks, and so one slow check, show the correction-source warning.
    bool Warned()
    {
        HideAllDialogs();
        for (int tick = 0; tick < 10; ++tick)
            Manager().CheckEvents();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TMessageDialog *>(widget);
            if (dialog && dialog->isVisible()
                && dialog->GetMessage()
                       == QStringLiteral("The selected correction source is not supported by the current receiver "
                                         "configuration."))
                return true;
        }
        return false;
    }

    QTemporaryDir m_Root;
    TScreen m_Screen;
    TAlarmWidget m_Widget {&m_Screen};
};

// Only a steering controller's integrated receiver that can check it warns of a
// correction setting its configuration does not support.
TEST_F(ReadyReceiverCheckTest, AnUnsupportedCorrectionSettingIsWarnedOf)
{
    const struct
    {
        int receiverType;
        bool checks;
        int setting;
        bool warned;
    } cases[] = {
        {2, true, 14, true}, {5, true, 14, true}, {2, true, 3, false}, {2, false, 14, false}, {4, true, 14, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.receiverType << " setting " << c.setting
                                        << (c.checks ? " checked" : " not checked"));
        SetParam(12570, c.receiverType);
        SetParam(12571, c.setting);
        m_Receiver.checks = c.checks;
        EXPECT_EQ(Warned(), c.warned);
    }
    SetParam(12570, 2);
    SetParam(12571, 14);
    m_Controller->m_gpsAPI = nullptr;
    EXPECT_FALSE(Warned()) << "no receiver interface";
}

} // namespace

} // namespace verda_event_manager_receiver_test
