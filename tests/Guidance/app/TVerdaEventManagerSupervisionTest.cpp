/*
 * Drives the event manager's checks one call at a time and reads the result from alarms, the
 * receiver port, the output sender and a window. Each test plants its input through parameters,
 * controller pointers, pending event codes or the GPS proxy, so it decides what the next check
 * sees. Most tests use the base fixture's manager; the port test uses one built on a console
 * object whose devices lie below a temporary root. Reference data, active vehicle and active field
 * outlive a single test, so TearDown resets them.
 */
#include "TVerdaEventManagerFixture.h"

#include "PseudoTerminal.h"
#include "TAppConfigurationFeatureFilterInterface.h"
#include "TConsoleCharacteristics.h"
#include "TGPSDataEx.h"
#include "TGPSUTMPosition.h"
#include "TGPSInfoProxy.h"
#include "TGPSOutputSend.h"
#include "TGPSReferenceData.h"
#include "TSerialPort.h"
#include "TSystemSettingsProxy.h"
#include "TShapeFile.h"
#include "TSystemSettings.h"
#include "TWindow.h"
#include "TWorldPoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace verda_event_manager_supervision_test {

namespace {

constexpr int ReceiverDisconnected = 13045;
constexpr int ParametersMismatch = 13033;
constexpr int ProfileMismatch = 13036;
constexpr int InvalidProfile = 13039;
constexpr int DriftCorrection = 13027;
constexpr int FieldUnloaded = 13419;

class SupervisionTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        // m_Console is a member and so already constructed here; the root can affect only paths
        // looked up from now on.
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        // The port test puts its link into this directory, and QFile::link does not create missing
        // parents.
        QDir(m_Root.path()).mkpath(QStringLiteral("dev"));
        TGPSInfoProxy().ClearReferenceData();
    }

    void TearDown() override
    {
        // The manager belongs to the base fixture, whose members are destroyed after those of this
        // class. Without this reset it would outlive the m_ConsoleFeatures it was built on.
        m_Manager.reset();
        for (int i = 0; i < 4; ++i)
            m_Controller->m_comPortFailAlarms[i] = nullptr;
        // Tests allocate the port and the sender with new and leave them to this place. Deleting
        // null is harmless, so tests that made neither need no check.
        delete m_Controller->m_receiverPort;
        m_Controller->m_receiverPort = nullptr;
        delete m_Controller->m_gpsOutputSend;
        m_Controller->m_gpsOutputSend = nullptr;
        TGPSInfoProxy().ClearReferenceData();
        TSystemSettingsProxy().SetActiveVehicle(QString());
        TSystemSettingsProxy().SetActiveFieldPath(QString());
        qunsetenv("AGTERM_SYSROOT");
        EventManagerTest::TearDown();
    }

    // Plants one event code and runs one check on it.
    void Steer(int code)
    {
        m_Controller->m_pendingStatusEvent = code;
        Manager().CheckSteeringEvents();
    }

    // The COM port alarms of the central controller, registered with its alarm manager.
    void CreateCOMPortAlarms()
    {
        // Ids go up in threes: 13389, 13392, 13395 and 13398 for ports 1 to 4, so the port at
        // index 2 has alarm 13395.
        for (int i = 0; i < 4; ++i) {
            auto *alarm = new TAlarm(13389 + 3 * i, QStringLiteral("COM Port %1 Fail").arg(i + 1), 2, 1, -1,
                                     EDiagnosticComponent(0), 20100 + i, EDTCSeverity(1), QString(), -999, -1,
                                     QString(), QString(), false, 0);
            Alarms()->AddAlarm(alarm);
            m_Controller->m_comPortFailAlarms[i] = alarm;
        }
    }

    // Features over a console whose COM ports are the system root's /dev/ttyS0 ...
    TVerdaEventManager &ConsoleManager()
    {
        // A manager already held is returned as it is, so a test that wants the console's ports
        // must come here first. Keeping the same one also carries its memory of earlier failures
        // from check to check.
        if (!m_Manager) {
            m_ConsoleFeatures = std::make_unique<TAppFeatures>(&m_Console, nullptr, nullptr);
            m_Manager = std::make_unique<TVerdaEventManager>(m_ConsoleFeatures.get());
        }
        return *m_Manager;
    }

    QTemporaryDir m_Root;
    // Declared before the features, which hold its address, so that it is destroyed after them.
    TConsoleCharacteristics m_Console;
    std::unique_ptr<TAppFeatures> m_ConsoleFeatures;
};

} // namespace

TEST_F(SupervisionTest, SteeringLinkEventsRaiseAndClearTheProfileAlarms)
{
    struct SCase
    {
        // mismatchBefore raises alarms ahead of the event; the three flags after it are the states
        // expected once the event was handled.
        int code;
        bool mismatchBefore;
        bool parameters;
        bool profile;
        bool invalid;
    };
    Manager();
    // A vehicle other than the default is needed, as code 5 raises no mismatch for the default one
    // (see the end of this test).
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    // Codes 3, 4 and 5 raise parameters, profile and both; 6 and 8 raise the invalid profile
    // alone; 9 clears all three; 0 and 10 leave the alarms as they were.
    const SCase cases[] = {
        {0, true, true, true, false},  {10, true, true, true, false}, {3, false, true, false, false},
        {4, false, false, true, false}, {5, false, true, true, false}, {6, false, false, false, true},
        {8, false, false, false, true}, {9, true, false, false, false},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.code);
        // Alarms stay raised between cases, so each case begins with all three clear.
        for (int id : {ParametersMismatch, ProfileMismatch, InvalidProfile})
            Alarms()->DeactivateAlarm(AlarmById(id));
        if (c.mismatchBefore) {
            Alarms()->ActivateAlarm(AlarmById(ParametersMismatch));
            Alarms()->ActivateAlarm(AlarmById(ProfileMismatch));
            Alarms()->ActivateAlarm(AlarmById(InvalidProfile));
            // Codes 0 and 10 must change nothing, so they start from exactly the state they
            // expect: both mismatches raised, invalid profile clear.
            if (c.code == 0 || c.code == 10)
                Alarms()->DeactivateAlarm(AlarmById(InvalidProfile));
        }
        Steer(c.code);
        EXPECT_EQ(IsRaised(ParametersMismatch), c.parameters);
        EXPECT_EQ(IsRaised(ProfileMismatch), c.profile);
        EXPECT_EQ(IsRaised(InvalidProfile), c.invalid);
    }
    // The default vehicle matches whatever the steering subsystem holds.
    TSystemSettingsProxy().SetActiveVehicle(TSystemSettings::DefaultVehicleProfile);
    // Raised by hand first, so the checks below show that code 5 clears it and does not merely
    // fail to raise it.
    Alarms()->ActivateAlarm(AlarmById(ParametersMismatch));
    Steer(5);
    EXPECT_FALSE(IsRaised(ParametersMismatch));
    EXPECT_FALSE(IsRaised(ProfileMismatch));
}

TEST_F(SupervisionTest, ADisconnectedReceiverIsNamedInTheAlarmAndItsReturnClearsIt)
{
    Manager();
    // Gives event 1 a mismatch alarm to clear, since a missing receiver has no profile to compare.
    Alarms()->ActivateAlarm(AlarmById(ParametersMismatch));
    Steer(1);
    EXPECT_TRUE(IsRaised(ReceiverDisconnected));
    EXPECT_FALSE(IsRaised(ParametersMismatch));
    EXPECT_EQ(AlarmById(ReceiverDisconnected)->GetAlarmLongString(),
              QStringLiteral("The GPS receiver is not responding. Please check the connections."));
    Steer(2);
    EXPECT_FALSE(IsRaised(ReceiverDisconnected));
    // Taken once: the next tick has no event.
    Manager().CheckSteeringEvents();
    EXPECT_FALSE(IsRaised(ReceiverDisconnected));
}

TEST_F(SupervisionTest, AReceiverPortFollowsItsBaudRateAndReportsAPortThatNeverOpens)
{
    // The checks reach these alarms through the controller's array, which must be filled before
    // the first failure to open.
    CreateCOMPortAlarms();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsValid());
    // Port 1 of the console resolves to this link, so the manager opens a pseudo terminal and
    // needs no hardware.
    ASSERT_TRUE(QFile::link(terminal.SlavePath(), m_Root.path() + QStringLiteral("/dev/ttyS0")));
    m_Controller->m_receiverPort = new TSerialPort(false, false);
    // 12568 selects the COM port by number from 1, and 12569 its baud rate.
    SetParam(12568, 1);
    SetParam(12569, 115200);
    ConsoleManager().CheckSerialPorts();
    ASSERT_TRUE(m_Controller->m_receiverPort->IsOpen());
    EXPECT_EQ(m_Controller->m_receiverPort->GetParameter(), 115200);

    // A new rate closes the port on one check and opens it at that rate on the next.
    SetParam(12569, 38400);
    ConsoleManager().CheckSerialPorts();
    EXPECT_FALSE(m_Controller->m_receiverPort->IsOpen());
    ConsoleManager().CheckSerialPorts();
    EXPECT_TRUE(m_Controller->m_receiverPort->IsOpen());
    EXPECT_EQ(m_Controller->m_receiverPort->GetParameter(), 38400);
    // Closing for a new rate does not count as a failure of port 1.
    EXPECT_FALSE(IsRaised(13389));

    // COM port 3 has no device: its alarm is raised on the first failure only.
    SetParam(12568, 3);
    ConsoleManager().CheckSerialPorts(); // closes the open port
    ConsoleManager().CheckSerialPorts();
    EXPECT_FALSE(m_Controller->m_receiverPort->IsOpen());
    EXPECT_TRUE(IsRaised(13395));
    // Cleared by hand while the port still fails; the two checks that follow would raise it again
    // if each failure were reported.
    Alarms()->DeactivateAlarm(AlarmById(13395));
    ConsoleManager().CheckSerialPorts();
    ConsoleManager().CheckSerialPorts();
    EXPECT_FALSE(IsRaised(13395));
}

TEST_F(SupervisionTest, TheNMEAOutputRateIsSetOnlyWhenItChanges)
{
    m_Controller->m_receiverPort = new TSerialPort(false, false);
    m_Controller->m_gpsOutputSend = new TGPSOutputSend;
    // Feature 19 switches the output on; taking it away below disables the sender again.
    m_Features.m_Enabled = {19};
    TGPSOutputSend *sender = m_Controller->m_gpsOutputSend;
    // The parameter is not passed on unchanged: 143 gives a rate of 100, while 200 stays 200. The
    // repeated 200 runs a check with nothing new to set.
    for (const auto &c : {std::pair<int, int> {143, 100}, {200, 200}, {200, 200}}) {
        SetParam(12610, c.first);
        Manager().CheckSerialPorts();
        EXPECT_TRUE(sender->IsEnabled());
        EXPECT_EQ(sender->GetRate(), c.second);
    }
    m_Features.m_Enabled.clear();
    Manager().CheckSerialPorts();
    EXPECT_FALSE(sender->IsEnabled());
}

TEST_F(SupervisionTest, TheDriftNoticeWaitsForReferenceDataAndRunsOnce)
{
    Manager().CheckDriftCorrection();
    EXPECT_FALSE(Manager().GetStateFlags() & TVerdaEventManager::ReferenceDataSeen);
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    TGPSInfoProxy().SetReferenceData(reference);
    SetParam(12731, 0.0005);
    SetParam(12732, 0.0);
    Manager().CheckDriftCorrection();
    EXPECT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::ReferenceDataSeen);
    Manager().CheckDriftCorrection();
    // Within a millimetre: no alarm, and the notice has run.
    EXPECT_FALSE(IsRaised(DriftCorrection));
    // The next test shows that 0.25 is announced by a fresh manager, so silence here means that
    // the notice is not run twice.
    SetParam(12731, 0.25);
    Manager().CheckDriftCorrection();
    EXPECT_FALSE(IsRaised(DriftCorrection));
}

TEST_F(SupervisionTest, AConfiguredDriftCorrectionIsAnnounced)
{
    TGPSReferenceData reference;
    TGPSInfoProxy().SetReferenceData(reference);
    SetParam(12731, 0.25);
    SetParam(12732, -1.5);
    Manager().CheckDriftCorrection();
    Manager().CheckDriftCorrection();
    EXPECT_TRUE(IsRaised(DriftCorrection));
    // Only the fixed wording is compared; the figures and their unit are not covered.
    EXPECT_TRUE(AlarmById(DriftCorrection)->GetAlarmLongString().startsWith(QStringLiteral("North offset = ")));
    EXPECT_TRUE(AlarmById(DriftCorrection)->GetAlarmLongString().contains(QStringLiteral(", east offset = ")));
}

TEST_F(SupervisionTest, APositionBeyond15KilometresUnloadsTheFieldAndHoldsTheNotice)
{
    // Makes a drift notice due, without which its absence at the end would prove nothing.
    SetParam(12731, 0.25);
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    TGPSInfoProxy gps;
    gps.SetReferenceData(reference);
    Manager().CheckDriftCorrection();
    ASSERT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::ReferenceDataSeen);

    // Half a metre beyond 15 km north of the reference point.
    TGPSUTMPosition local;
    local.LocalX = 0.0f;
    // North is negative in LocalY. With LocalX at 0 the distance is 15000.5, just over the limit,
    // and a float holds that value exactly.
    local.LocalY = -15000.5f;
    TGPSDataEx record;
    record.FixQuality = 4;
    // A jump that far is taken up from the second epoch on.
    for (int epoch = 0; epoch < 2; ++epoch) {
        gps.SetUTMPosition(local);
        gps.SetGPSDataEx(record, true);
    }
    // Confirms that the jump was taken up, so a failure further down points to the manager and not
    // to the GPS data.
    ASSERT_GT(gps.GetPosition().Length(), MAX_REFERENCE_POINT_LENGTH);
    TSystemSettingsProxy().SetActiveFieldPath(QStringLiteral("Clients/Farm/North/North.cff"));
    Manager().CheckDriftCorrection();
    EXPECT_TRUE(IsRaised(FieldUnloaded));
    // The notice waits for a check that passes.
    EXPECT_FALSE(IsRaised(DriftCorrection));
    EXPECT_EQ(AlarmById(FieldUnloaded)->GetAlarmLongString(),
              QStringLiteral("The active field is more than 15 km away and has been deactivated and its data "
                             "unloaded."));
}

TEST_F(SupervisionTest, AReconnectedIntegratedReceiverOnAHighPrecisionSourceAsksForSeeding)
{
    // A plain window under id 55 is enough, as only its visibility is checked.
    TScreenNavigator::AddScreen<TWindow>(55, nullptr);
    TWindow *prompt = TScreenNavigator::GetScreen(55);
    const struct
    {
        int receiverType;
        int correction;
        bool shown;
    } cases[] = {{2, 8, true}, {5, 22, true}, {5, 17, true}, {2, 7, false}, {4, 8, false}, {3, 19, false}};
    // Types 2 and 5 ask on corrections 8, 17 and 22 but not on 7; types 3 and 4 do not ask even on
    // 19 and 8.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.receiverType << "/" << c.correction);
        SetParam(12570, c.receiverType);
        SetParam(12571, c.correction);
        Steer(2);
        EXPECT_EQ(prompt->isVisible(), c.shown);
        // Hidden again so that a prompt left from one case cannot pass for the next.
        prompt->hide();
    }
}

} // namespace verda_event_manager_supervision_test
