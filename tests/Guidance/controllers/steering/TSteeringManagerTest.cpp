/*
 * Checks when an engage or disengage request gets through TSteeringManager to the steering link,
 * and how a refused one is answered: by the alarm or by a request for the status window. A
 * scripted link hangs on a controller. The tests set the link's answers, the GPS fix, the guidance
 * state and the configuration, call the manager's slots directly instead of waiting for its
 * timers, and read the link's counters, the alarm and a signal spy. The GPS and guidance proxies
 * are temporaries over state that outlives them, so what one test sets stays for the next unless
 * it is put back.
 */
#include "TSteeringManager.h"

#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TVerdaController.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Stands outside the unnamed namespace, because a friend declaration in a header could not name a
// class inside it.
class TSteeringManagerTestAccess
{
public:
    static TAlarm *Alarm(TSteeringManager &manager) { return manager.m_UnableToEngageAlarm; }
    static QTimer &HideTimer(TSteeringManager &manager) { return manager.m_HideTimer; }
    static QTimer *PollTimer(TSteeringManager &manager) { return manager.m_PollTimer; }
    static QTimer &WatchTimer(TSteeringManager &manager) { return manager.m_WatchTimer; }
};

namespace {

using Access = TSteeringManagerTestAccess;

// A steering interface whose answers the test sets, counting what it was asked.
class TScriptedSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    // Counts the call but leaves engaged as it is, so after an engage the link still answers "not
    // engaged" until the test changes that itself.
    void Engage() override { ++engages; }
    void Disengage() override { ++disengages; }
    bool IsControllerConnected() const override
    {
        // Counted in a const query, hence the mutable counter; it lets a test prove that the link
        // was not asked at all.
        ++connectionQueries;
        return connected;
    }
    bool IsControllerReady() const override { return ready; }
    int GetReasonCodeA() const override { return reason; }
    bool GetControllerFlag() const override { return controllerFlag; }
    bool IsVirtualEngageAllowed() const override { return virtualEngageAllowed; }
    // Answers the same for whichever kind is asked and leaves the caller's flag unwritten.
    bool GetCalibrationStatus(int, bool *) const override { return calibrated; }
    bool ReportsOwnEngageState() const override { return ownEngageState; }

    bool engaged = false;
    bool connected = false;
    bool ready = false;
    int reason = 0;
    // The three flags that start true keep a fresh link from refusing on their account; connected
    // and ready start false, so a test that needs a controller has to switch them on.
    bool controllerFlag = true;
    bool virtualEngageAllowed = true;
    bool calibrated = true;
    bool ownEngageState = false;
    int engages = 0;
    int disengages = 0;
    mutable int connectionQueries = 0;
};

class TSteeringManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // The alarm is raised only while enabled.
        m_Config.SetParam(EParamID(13009), true, false);
        // The manager reaches the link through the controller, so a test can take the link away by
        // clearing this pointer or m_steeringLinked.
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        // A fix that has held since it was acquired.
        TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
        // Built last, so that the configuration, the link and the settled fix are already there
        // for anything its constructor reads; the spy then needs the finished manager to connect
        // to.
        m_Manager = std::make_unique<TSteeringManager>();
        m_StatusWindow = std::make_unique<QSignalSpy>(m_Manager.get(), &TSteeringManager::SteeringStatusWindowDisplayRequest);
    }
    void TearDown() override
    {
        // The spy goes before the manager it watches, and the manager before the pointers below
        // are cleared.
        m_StatusWindow.reset();
        m_Manager.reset();
        // m_Steering is declared after m_Controller and so is destroyed first; without this the
        // controller would be left holding a pointer to a dead link.
        m_Controller.m_steeringAPI = nullptr;
        // The engage state and the fix live beyond the fixture, so the next test starts from
        // neither engaged nor ready.
        SetEngageState(false, false);
        TGPSInfoProxy().SetGPSLost(true);
        ConfigManager = nullptr;
    }

    // The guidance information's engage state from its two inputs: 2 ready, 3 engaged.
    void SetEngageState(bool engaged, bool ready) { TGuidanceInfoProxy().SetSteeringEngageInputs(engaged, ready); }
    bool AlarmRaised() { return Access::Alarm(*m_Manager)->IsAlarmTriggered(); }
    void Toggle() { m_Manager->OnSteeringEngageToggleRequested(EVantaSteeringEngageSourceType()); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TScriptedSteering m_Steering;
    std::unique_ptr<TSteeringManager> m_Manager;
    std::unique_ptr<QSignalSpy> m_StatusWindow;
};

TEST_F(TSteeringManagerTest, TheToggleEngagesWhenReadyDisengagesWhenEngagedAndElseRefuses)
{
    SetEngageState(false, true);
    TGuidanceInfoProxy().SetEngageAllowed(true);
    Toggle();
    EXPECT_EQ(m_Steering.engages, 1);

    // Ready stays true here as well, which shows that being engaged takes precedence: the toggle
    // disengages, and the engage count is still 1 at the next check.
    SetEngageState(true, true);
    Toggle();
    EXPECT_EQ(m_Steering.disengages, 1);

    // Ready, but the guidance does not allow it: refused like no steering at all.
    SetEngageState(false, true);
    TGuidanceInfoProxy().SetEngageAllowed(false);
    Toggle();
    EXPECT_EQ(m_Steering.engages, 1);
    EXPECT_TRUE(AlarmRaised());

    // Ready by the last epoch, but the fix was lost since or came back only now: refused
    // the same, and nothing waits to engage once the fix has held.
    TGuidanceInfoProxy().SetEngageAllowed(true);
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost" : "found again");
        // The loss comes first in both rounds, so the second round is a real change from lost to
        // found and not a repeat of a fix that had held.
        TGPSInfoProxy().SetGPSLost(true);
        TGPSInfoProxy().SetGPSLost(lost);
        m_Manager->DisableUnableToEngageAlarm();
        // Set after the fix has changed, so the guidance says ready and the fix alone can be the
        // ground for refusing.
        SetEngageState(false, true);
        Toggle();
        EXPECT_EQ(m_Steering.engages, 1);
        EXPECT_TRUE(AlarmRaised());
    }
    // The second argument makes the fix count as held for the settle time, without waiting for it.
    TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    // Delivers whatever was queued, so an engage put off until the fix had settled would show up
    // in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Steering.engages, 1);

    QSignalSpy disallowed(m_Manager.get(), &TSteeringManager::VirtualSteeringDisallowedDisplayRequest);
    m_Steering.virtualEngageAllowed = false;
    TGuidanceInfoProxy().SetEngageAllowed(true);
    // The state is still ready from the last round, the fix has held and the guidance allows it,
    // which leaves the link's veto on the virtual engage. It is answered by a signal of its own.
    Toggle();
    EXPECT_EQ(disallowed.count(), 1);
    EXPECT_EQ(m_Steering.engages, 1);

    // A link that keeps its own engage state is only ever disengaged from here.
    m_Steering.ownEngageState = true;
    // With this state an ordinary link gets a refusal; here the disengage count goes from 1 to 2
    // instead.
    SetEngageState(false, false);
    Toggle();
    EXPECT_EQ(m_Steering.disengages, 2);
}

TEST_F(TSteeringManagerTest, ARefusedEngageRaisesTheAlarmOnceAndItsTimerHidesIt)
{
    SetEngageState(false, false);
    Toggle();
    ASSERT_TRUE(AlarmRaised());
    QTimer &hide = Access::HideTimer(*m_Manager);
    EXPECT_TRUE(hide.isActive());
    EXPECT_TRUE(hide.isSingleShot());
    // Without the event loop, so that however long a loaded machine sleeps the timer
    // cannot hide the alarm before the second refusal.
    QThread::msleep(50);
    // Read after the sleep, so it is about 50 ms short of the full interval. Had the second
    // refusal restarted the timer, its remaining time would jump back above this value and the
    // comparison below would fail.
    const int remaining = hide.remainingTime();
    Toggle();
    EXPECT_TRUE(AlarmRaised());
    EXPECT_LE(hide.remainingTime(), remaining);
    EXPECT_EQ(m_StatusWindow->count(), 0);

    m_Manager->DisableUnableToEngageAlarm();
    EXPECT_FALSE(AlarmRaised());
    // Once hidden, the alarm can be raised again; a repeated refusal is swallowed just while the
    // alarm is still showing.
    Toggle();
    EXPECT_TRUE(AlarmRaised());
}

TEST_F(TSteeringManagerTest, WithTheStatusWindowSettingTheWindowIsAskedForInstead)
{
    SetEngageState(false, false);
    for (int setting : {1, 2}) {
        m_Config.SetParam(EParamID(12770), setting, false);
        Toggle();
        // The count adds up over both rounds, one request per refusal, so it happens to equal the
        // setting: 1 after the first, 2 after the second.
        EXPECT_EQ(m_StatusWindow->count(), setting) << setting;
        EXPECT_FALSE(AlarmRaised()) << setting;
    }
    // The value 3 falls back to the alarm, and the count stays at 2.
    m_Config.SetParam(EParamID(12770), 3, false);
    Toggle();
    EXPECT_EQ(m_StatusWindow->count(), 2);
    EXPECT_TRUE(AlarmRaised());
}

TEST_F(TSteeringManagerTest, ADoubleClickDisengagesWhateverTheReadinessAndEngagesOnlyACalibratedReadyController)
{
    // This test sets the link's own answers and leaves the guidance's engage state alone: engaged
    // with ready still false must be enough to disengage.
    m_Steering.engaged = true;
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.disengages, 1);

    m_Steering.engaged = false;
    m_Steering.ready = true;
    m_Steering.calibrated = false;
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.engages, 0);
    EXPECT_TRUE(AlarmRaised());

    m_Steering.calibrated = true;
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.engages, 1);
    // Nothing cleared the alarm raised by the refusal above, so the successful engage must have
    // taken it down.
    EXPECT_FALSE(AlarmRaised());

    // Without a receiver the double click engages nothing and says so.
    TGPSInfoProxy().SetGPSLost(true);
    m_Manager->DisableUnableToEngageAlarm();
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.engages, 1);
    EXPECT_TRUE(AlarmRaised());

    // Nor on a fix found again only now: a receiver lost and found again and again.
    TGPSInfoProxy().SetGPSLost(false);
    m_Manager->DisableUnableToEngageAlarm();
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.engages, 1);
    EXPECT_TRUE(AlarmRaised());
    // The fix is made good again, so that the missing link is the one thing left to refuse for.
    TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);

    // Without a linked steering system the double click lets nothing go and engages
    // nothing, and says so.
    m_Controller.m_steeringLinked = false;
    // With a linked system this would disengage, as at the start of the test; the count has to
    // stay at 1.
    m_Steering.engaged = true;
    m_Manager->DisableUnableToEngageAlarm();
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.disengages, 1);
    EXPECT_TRUE(AlarmRaised());
}

// A request that engages nothing is answered, whatever path it took: with the alarm and
// the reason it gives, or with the status window where the alarm is switched off.
TEST_F(TSteeringManagerTest, EveryRequestThatEngagesNothingSaysWhy)
{
    // Each row's setUp spoils a state in which engaging would succeed; the request is then made by
    // double click or by toggle, and the alarm must carry exactly the row's text.
    const struct
    {
        const char *name;
        std::function<void()> setUp;
        bool doubleClick;
        const char *reason;
    } rows[] = {
        {"no fix", [] { TGPSInfoProxy().SetGPSLost(true); }, false, "There is no GPS fix."},
        {"a fix that has just returned",
         [] {
             TGPSInfoProxy().SetGPSLost(true);
             TGPSInfoProxy().SetGPSLost(false);
         },
         true, "The GPS fix has only just returned. Touch again once it has held."},
        {"a jump of the position not yet acknowledged", [] { TGPSInfoProxy().SetPositionJump(220.0); }, false,
         "GPS position jumped: acknowledge the alarm."},
        {"a double click, a jump not yet acknowledged", [] { TGPSInfoProxy().SetPositionJump(220.0); }, true,
         "GPS position jumped: acknowledge the alarm."},
        {"engaged by the state, no steering interface",
         [this] {
             // The state says engaged, so the toggle means to disengage and finds no interface to
             // do it with.
             m_Controller.m_steeringAPI = nullptr;
             SetEngageState(true, true);
         },
         false, "No steering controller is connected."},
        {"a double click, no steering interface", [this] { m_Controller.m_steeringAPI = nullptr; }, true,
         "No steering controller is connected."},
        {"a double click, no steering system linked", [this] { m_Controller.m_steeringLinked = false; }, true,
         "No steering controller is connected."},
        {"a setup screen open", [] { TGuidanceInfoProxy().SetEngageAllowed(false); }, false,
         "Steering cannot be engaged while a setup or calibration screen is open."},
        {"the controller not ready", [this] { m_Steering.ready = false; }, true,
         "The steering controller is not ready to engage."},
        {"a touch made while engaging was not possible",
         [this] { QMetaObject::invokeMethod(m_Manager.get(), "OnSteeringEngageUnavailableRequested"); }, false,
         "Engaging was not possible when the button was touched. Touch it again."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Everything down to the engage state is restored for each row, so no row sees what the
        // one before it broke.
        m_Manager->DisableUnableToEngageAlarm();
        m_Controller.m_steeringAPI = &m_Steering;
        m_Controller.m_steeringLinked = true;
        m_Steering.connected = true;
        m_Steering.ready = true;
        TGPSInfoProxy().SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
        TGPSInfoProxy().AcknowledgePositionJump();
        TGuidanceInfoProxy().SetEngageAllowed(true);
        SetEngageState(false, true);
        row.setUp();
        // The last row raises the alarm in its setUp, since a call on the same thread runs at
        // once. A toggle after it would find everything ready and engage.
        if (!AlarmRaised()) {
            if (row.doubleClick)
                m_Manager->OnSteeringEngageDoubleClickToggleRequested();
            else
                Toggle();
        }
        // The counters are not reset between rows, so zero covers all rows so far.
        EXPECT_EQ(m_Steering.engages, 0);
        EXPECT_EQ(m_Steering.disengages, 0);
        ASSERT_TRUE(AlarmRaised());
        EXPECT_EQ(Access::Alarm(*m_Manager)->GetAlarmLongString(), QLatin1String(row.reason));
    }
    EXPECT_EQ(m_StatusWindow->count(), 0);

    TGPSInfoProxy().AcknowledgePositionJump();

    // Switched off, the alarm would show nothing.
    m_Manager->DisableUnableToEngageAlarm();
    // The status window setting is untouched here; switching the alarm off is enough to send the
    // refusal to the window.
    m_Config.SetParam(EParamID(13009), false, false);
    TGPSInfoProxy().SetGPSLost(true);
    Toggle();
    EXPECT_EQ(m_StatusWindow->count(), 1);
    EXPECT_EQ(m_Steering.engages, 0);
}

// The jumped place steers once the operator has acknowledged the jump, not before.
TEST_F(TSteeringManagerTest, AJumpOfThePositionEngagesOnlyOnceAcknowledged)
{
    m_Steering.connected = true;
    m_Steering.ready = true;
    SetEngageState(false, true);
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TGPSInfoProxy().SetPositionJump(220.0);
    // Both ways of asking are tried on the same jump, because each has its own path to the engage.
    Toggle();
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    EXPECT_EQ(m_Steering.engages, 0);
    ASSERT_TRUE(AlarmRaised());
    EXPECT_EQ(Access::Alarm(*m_Manager)->GetAlarmLongString(), QStringLiteral("GPS position jumped: acknowledge the alarm."));

    m_Manager->DisableUnableToEngageAlarm();
    TGPSInfoProxy().AcknowledgePositionJump();
    Toggle();
    EXPECT_EQ(m_Steering.engages, 1);
    EXPECT_FALSE(AlarmRaised());
}

TEST_F(TSteeringManagerTest, NothingIsPolledBeforeTheLegalNoticeIsAcknowledged)
{
    // Even a connected controller must not be asked yet, hence the zero count below.
    m_Steering.connected = true;
    m_Manager->CheckForSteeringDeviceConnected();
    EXPECT_EQ(m_Steering.connectionQueries, 0);
    EXPECT_FALSE(Access::PollTimer(*m_Manager)->isActive());
    EXPECT_FALSE(Access::WatchTimer(*m_Manager).isActive());

    m_Steering.connected = false;
    m_Manager->OnLegalAcknowledged();
    // The acknowledgement asks once straight away and starts the 200 ms poll because no controller
    // answered.
    EXPECT_EQ(m_Steering.connectionQueries, 1);
    EXPECT_TRUE(Access::PollTimer(*m_Manager)->isActive());
    EXPECT_EQ(Access::PollTimer(*m_Manager)->interval(), 200);

    m_Steering.connected = true;
    m_Manager->CheckForSteeringDeviceConnected();
    EXPECT_FALSE(Access::PollTimer(*m_Manager)->isActive());
    EXPECT_TRUE(Access::WatchTimer(*m_Manager).isActive());

    // Losing the controller goes back to polling.
    m_Steering.connected = false;
    // The watch's check is called by hand; it also notices that the connection is gone.
    m_Manager->OnFailedSteeringEngageRequest();
    EXPECT_FALSE(Access::WatchTimer(*m_Manager).isActive());
    EXPECT_TRUE(Access::PollTimer(*m_Manager)->isActive());
}

TEST_F(TSteeringManagerTest, ANewReasonCodeAfterAnEngageReportsAnEngageThatDidNotTake)
{
    m_Steering.connected = true;
    m_Steering.reason = 5;
    m_Manager->OnLegalAcknowledged();
    // An unchanged code says nothing, however long the watch runs.
    for (int i = 0; i < 5; ++i)
        m_Manager->OnFailedSteeringEngageRequest();
    // A cleared flag alone is no failure either: the code is still 5.
    m_Steering.controllerFlag = false;
    for (int i = 0; i < 5; ++i)
        m_Manager->OnFailedSteeringEngageRequest();
    EXPECT_FALSE(AlarmRaised());

    // Not requested by the double click: the controller's flag decides.
    m_Steering.reason = 6;
    // The code goes from 5 to 6 while the flag is false, and both together raise the alarm.
    m_Manager->OnFailedSteeringEngageRequest();
    EXPECT_TRUE(AlarmRaised());
    m_Manager->DisableUnableToEngageAlarm();

    // Requested by the double click: the engage state decides, once.
    m_Steering.ready = true;
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    // The engage took, so the change from 6 to 1 stays silent although the controller's flag is
    // still false.
    SetEngageState(true, true);
    m_Steering.reason = 1;
    m_Manager->OnFailedSteeringEngageRequest();
    EXPECT_FALSE(AlarmRaised());
    // The scripted link never turned engaged, so this second double click asks to engage again and
    // does not disengage.
    m_Manager->OnSteeringEngageDoubleClickToggleRequested();
    SetEngageState(false, false);
    // A true flag would keep the other path quiet, so the alarm below must come from the engage
    // state.
    m_Steering.controllerFlag = true;
    m_Steering.reason = 2;
    m_Manager->OnFailedSteeringEngageRequest();
    EXPECT_TRUE(AlarmRaised());
}

} // namespace
