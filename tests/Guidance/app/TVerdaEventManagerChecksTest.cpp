#include "TVerdaEventManagerFixture.h"

#include "TAlarmWidget.h"
#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TImplementSoundEventManager.h"
#include "TGPSInfoProxy.h"
#include "TGPSReferenceData.h"
#include "TRegionSettingsProxy.h"
#include "TMessageDialog.h"
#include "TParamGetter.h"
#include "TScreen.h"
#include "TScreenNavigator.h"
#include "TSelectFile.h"
#include "TSoundOutput.h"
#include "TSystemSettingsProxy.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTime>

namespace verda_event_manager_checks_test {

namespace {

// A loudspeaker that counts the alarm sounds it is asked to play.
class CountingSound : public TSoundOutput
{
public:
    void Play(bool, int, ESoundType) override { ++m_Plays; }
    int m_Plays = 0;
};

// The tick driven by hand over a main screen with its alarm bar, a USB mount point under
// a system root of the test's own and no GPS reference yet.
class ChecksTest : public EventManagerTest
{
protected:
    void SetUp() override
    {
        EventManagerTest::SetUp();
        ASSERT_TRUE(m_Root.isValid());
        qputenv("AGTERM_SYSROOT", m_Root.path().toLocal8Bit());
        TGPSInfoProxy().ClearReferenceData();
        m_Screen.SetAlarmWidget(&m_Widget);
        m_Screen.SetSoundOutput(&m_Sound);
        MainScreen = &m_Screen;
        m_Screen.show();
    }

    void TearDown() override
    {
        m_Manager.reset();
        MainScreen = nullptr;
        TGPSInfoProxy().ClearReferenceData();
        qunsetenv("AGTERM_SYSROOT");
        EventManagerTest::TearDown();
    }

    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Manager().CheckEvents();
    }

    // The notice acknowledged, the reference and the time known, the local time
    // confirmed: the next tick makes the console ready.
    void BecomeReady()
    {
        Manager().OnLegalAcknowledged();
        ReceiveReference();
        TRegionSettingsProxy::SetUTCTimeAndDate(QTime(10, 0), QDate(2026, 5, 1), true);
        SetParam(12741, true);
        Tick();
    }

    static void ReceiveReference()
    {
        TGPSReferenceData reference;
        reference.Latitude = 52.0;
        reference.Longitude = 5.0;
        TGPSInfoProxy().SetReferenceData(reference);
    }

    QString USBPath() const { return m_Root.path() + QStringLiteral("/media/usb"); }

    QTemporaryDir m_Root;
    TScreen m_Screen;
    TAlarmWidget m_Widget {&m_Screen};
    CountingSound m_Sound;
};

} // namespace

TEST_F(ChecksTest, AFatalStartUpFailureStopsBothTimersEvenWithARestartPending)
{
    m_Controller->SetStartupError(3);
    m_Controller->RefreshConfiguration(true);
    Manager().SetUp();
    ASSERT_TRUE(Manager().GetCheckTimer().isActive());
    Tick();
    EXPECT_TRUE(ShownDialog(QStringLiteral("Fatal Error")));
    EXPECT_FALSE(Manager().GetCheckTimer().isActive());
    EXPECT_FALSE(Manager().GetSoundTimer().isActive());
    HideAllDialogs();
}

TEST_F(ChecksTest, BeforeTheLegalNoticeOnlyTheCounterRuns)
{
    QDir().mkpath(USBPath());
    QSignalSpy usb(&Manager(), &TVerdaEventManager::USBPresent);
    Tick(30);
    EXPECT_EQ(Manager().GetTickCounter(), 30U);
    EXPECT_TRUE(usb.isEmpty());
    EXPECT_FALSE(IsRaised(13018));
    EXPECT_FALSE(m_Widget.isVisible());
}

// What an export cut short (a power cut, a pull) left hidden on the stick goes when the
// console finds the stick at its start and whenever the stick comes again, off the screen's
// thread (tens of thousands of files take a minute); other hidden names stay.
TEST_F(ChecksTest, WhatACutExportLeftOnTheStickGoesAtTheStartAndWhenTheStickComes)
{
    const QString left = USBPath() + QStringLiteral("/.agterm-export-cut");
    const auto leave = [&] { return TestSupport::WriteFile(left + "/TASKDATA/TLG00001.BIN", QByteArray(4096, 'x')); };
    ASSERT_TRUE(leave());
    ASSERT_TRUE(TestSupport::WriteFile(USBPath() + "/.hidden/kept.txt", "the farmer's"));
    Manager().SetUp();
    Manager().OnLegalAcknowledged();
    QSignalSpy usb(&Manager(), &TVerdaEventManager::USBPresent);
    const auto tickUntilTold = [&](bool present) {
        for (int tick = 0; tick < 600 && !usb.contains(QVariantList {present}); ++tick)
            Tick();
        return usb.contains(QVariantList {present});
    };
    ASSERT_TRUE(tickUntilTold(true));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !QFileInfo::exists(left); }, 60000)) << "at the start";
    EXPECT_EQ(TestSupport::ReadFile(USBPath() + "/.hidden/kept.txt"), QByteArray("the farmer's"));

    ASSERT_TRUE(QDir(USBPath()).removeRecursively());
    ASSERT_TRUE(tickUntilTold(false));
    usb.clear();
    ASSERT_TRUE(leave());
    ASSERT_TRUE(tickUntilTold(true));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !QFileInfo::exists(left); }, 60000)) << "when the stick comes";
    HideAllDialogs();
}

TEST_F(ChecksTest, NoGPSIsRaisedOnceOnThe22ndTickAndReferenceDataRestartsTheCount)
{
    Manager().OnLegalAcknowledged();
    Tick(21);
    EXPECT_FALSE(IsRaised(13018));
    Tick();
    EXPECT_TRUE(IsRaised(13018));
    EXPECT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::NoGPSAlarmRaised);
    Alarms()->DeactivateAlarm(AlarmById(13018));
    Tick(5);
    EXPECT_FALSE(IsRaised(13018));
    Alarms()->ActivateAlarm(AlarmById(13018));

    ReceiveReference();
    Tick();
    EXPECT_FALSE(IsRaised(13018));
    EXPECT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::GPSPositionDetected);
    EXPECT_EQ(Manager().GetTickCounter(), 1U);
    // The GPS time waits its own 20 ticks from the reference data.
    Tick(20);
    EXPECT_FALSE(IsRaised(13015));
    Tick();
    EXPECT_TRUE(IsRaised(13015));
}

// The first announcement is owed once per run of the program, which has one event
// manager.
TEST_F(ChecksTest, AUSBDriveIsAnnouncedOnTheFirstEvenTickAndItsRemovalOnce)
{
    QDir().mkpath(USBPath());
    Manager().SetUp();
    QSignalSpy usb(&Manager(), &TVerdaEventManager::USBPresent);
    Manager().OnLegalAcknowledged();
    Tick(4);
    ASSERT_EQ(usb.size(), 1);
    EXPECT_TRUE(usb.at(0).at(0).toBool());
    QDir(USBPath()).removeRecursively();
    Tick(4);
    ASSERT_EQ(usb.size(), 2);
    EXPECT_FALSE(usb.at(1).at(0).toBool());
}

TEST_F(ChecksTest, ASuppressedSteeringNoticeIsNotShownButSounds)
{
    SetParam(13005, true);
    SetParam(13008, false);
    SetParam(12768, true);
    auto *engaged = new TAlarm(13005, QStringLiteral("Steering Engaged"), 3, 1, -1, EDiagnosticComponent(2), 40100,
                               EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 0);
    Alarms()->AddAlarm(engaged);
    Manager().OnLegalAcknowledged();
    Alarms()->ActivateAlarm(engaged);
    Tick(3);
    EXPECT_FALSE(m_Widget.isVisible());
    EXPECT_EQ(m_Sound.m_Plays, 3);

    SetParam(13008, true);
    Tick();
    EXPECT_TRUE(m_Widget.isVisible());
    EXPECT_EQ(m_Widget.GetAlarmId(), 13005);
    EXPECT_EQ(m_Widget.GetText(), QStringLiteral("Steering Engaged"));
    // The steering notices carry their mute mark: no mute button.
    EXPECT_FALSE(m_Widget.IsMuteEnabled());
}

TEST_F(ChecksTest, AnExpandedAlarmIsNeitherRefilledNorSoundedUntilAMoreUrgentOneComes)
{
    SetParam(12768, true);
    Manager().OnLegalAcknowledged();
    TAlarm *lowResources = AlarmById(13051);
    ASSERT_TRUE(lowResources);
    lowResources->SetAutoExpand(true);
    lowResources->SetAlarmLongString(QStringLiteral("An explanation of three lines.\nThe second.\nThe third."));
    Alarms()->ActivateAlarm(lowResources);
    Tick();
    ASSERT_TRUE(m_Widget.isVisible());
    EXPECT_FALSE(m_Widget.IsCollapsed());
    EXPECT_GE(m_Widget.height(), m_Widget.sizeHint().height()) << "the explanation cut off";
    EXPECT_EQ(m_Widget.GetAlarmId(), 13051);
    EXPECT_TRUE(m_Widget.IsMuteEnabled());
    const int plays = m_Sound.m_Plays;
    m_Widget.SetText(QStringLiteral("left alone"));
    Tick(3);
    EXPECT_EQ(m_Widget.GetText(), QStringLiteral("left alone"));
    EXPECT_EQ(m_Sound.m_Plays, plays);

    // Resources Exhausted (priority 1) is more urgent than Low Resources (3).
    Alarms()->ActivateAlarm(AlarmById(13042));
    Tick();
    EXPECT_EQ(m_Widget.GetAlarmId(), 13042);
    EXPECT_GT(m_Sound.m_Plays, plays);
}

// A refused engage's bar opens out with its reason and is cleared a moment later: the bar
// then shows the alarm behind it, and goes once none is left.
TEST_F(ChecksTest, AnExpandedAlarmClearedLeavesTheBarToTheNextOne)
{
    SetParam(12768, true);
    Manager().OnLegalAcknowledged();
    auto *behind = new TAlarm(13012, QStringLiteral("New Local Time"), 4, 0, -1, EDiagnosticComponent(0), 1,
                              EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 0);
    Alarms()->AddAlarm(behind);
    Alarms()->ActivateAlarm(behind);
    TAlarm *lowResources = AlarmById(13051);
    ASSERT_TRUE(lowResources);
    lowResources->SetAutoExpand(true);
    Alarms()->ActivateAlarm(lowResources);
    Tick();
    ASSERT_EQ(m_Widget.GetAlarmId(), 13051);
    ASSERT_FALSE(m_Widget.IsCollapsed());

    Alarms()->DeactivateAlarm(lowResources);
    Tick();
    EXPECT_EQ(m_Widget.GetAlarmId(), 13012);
    EXPECT_TRUE(m_Widget.isVisible());
    EXPECT_TRUE(m_Widget.IsCollapsed());
    Alarms()->DeactivateAlarm(behind);
    Tick();
    EXPECT_FALSE(m_Widget.isVisible());
}

TEST_F(ChecksTest, WithPositionAndTimeTheConsoleBecomesReadyAndSounds)
{
    auto *newLocalTime = new TAlarm(13012, QStringLiteral("New Local Time"), 4, 0, -1, EDiagnosticComponent(0), 1,
                                    EDTCSeverity(1), QString(), -999, -1, QString(), QString(), false, 0);
    Alarms()->AddAlarm(newLocalTime);
    m_Controller->m_timeEntryAlarm = newLocalTime;
    Manager().SetUp();
    Manager().OnLegalAcknowledged();
    Tick(2);
    EXPECT_FALSE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);
    ReceiveReference();
    TRegionSettingsProxy::SetUTCTimeAndDate(QTime(10, 0), QDate(2026, 5, 1), true);
    // The GPS time came but the local time was never confirmed: the operator is asked
    // for it, and the console goes on.
    Tick();
    EXPECT_TRUE(newLocalTime->IsAlarmTriggered());
    EXPECT_TRUE(m_Config.GetParam(EParamID(12741)).toBool()) << "the clock runs on the receiver's time: tasks may be made";
    EXPECT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);
    EXPECT_TRUE(Manager().GetSoundTimer().isActive());
    EXPECT_EQ(Manager().GetSoundTimer().interval(), 500);
    EXPECT_FALSE(IsRaised(13018));
    EXPECT_FALSE(IsRaised(13015));
}

// A job restored at start-up that does not fit the active implement is dropped once the
// console is ready, and the file chooser tells the operator why.
TEST_F(ChecksTest, AtReadinessARestoredJobThatDoesNotFitTheImplementIsDropped)
{
    TScreenNavigator::AddScreen<TSelectFile>(21, &m_Screen);
    const QString job = m_Root.filePath(QStringLiteral("Jobs/Spring"));
    {
        QSettings file(job + QStringLiteral("/Spring.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("Parameters/14082"), true);
        file.setValue(QStringLiteral("Parameters/13783"), 3);
        file.setValue(QStringLiteral("Parameters/13799"), 4);
    }
    TSystemSettingsProxy().SetActiveJobFolder(job);
    Manager().SetUp();
    BecomeReady();
    ASSERT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);
    EXPECT_EQ(TSystemSettingsProxy().GetActiveJobFolder(), QString());
    const TMessageDialog *message = static_cast<TSelectFile *>(TScreenNavigator::GetScreen(21))->GetJobMessage();
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->GetTitle(), QStringLiteral("Incorrect Implement"));
    TSystemSettingsProxy().SetActiveJobFolder(QString());
}

namespace {

// A feature manager whose master switch the test holds.
class MasterSwitchFeatures : public TFeatureManager
{
public:
    using TFeatureManager::TFeatureManager;
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &device; }
    TBaseECUDeviceLogic device;
};

} // namespace

// After a restart an ISOBUS implement is ready only once it has described itself again,
// and its channel count is 0 until then. The restored job's implement check waits for
// that, or for its time-out; an implement that is not an ISOBUS one is checked at once.
// The job is judged as it was stored when the console became ready: while the implement
// is awaited this run may store the implement's set-up as it is then into the job's file
// (no channels) and begin its records.
TEST_F(ChecksTest, ARestoredJobIsCheckedOnceItsImplementIsReadyOrTheWaitRunsOut)
{
    enum class EReady { Always, BeforeReadiness, AfterReadiness, Never };
    enum class EMeanwhile {
        Nothing,
        // The job's file is stored with the channels the implement has before it is ready.
        StoredWithoutChannels,
        // A job that had nothing stored is begun: information without channels, records.
        BegunAfresh,
    };
    struct Case
    {
        const char *name;
        int controllerType;
        EReady ready;
        // The sections the implement describes; the job was made with 4.
        int sections;
        EMeanwhile meanwhile;
        bool fits;
    };
    const Case cases[] = {
        {"a controller of the console's own", 0, EReady::Always, 4, EMeanwhile::Nothing, true},
        {"a controller of the console's own that does not fit", 0, EReady::Always, 6, EMeanwhile::Nothing, false},
        {"ISOBUS, adopted before readiness", 1, EReady::BeforeReadiness, 4, EMeanwhile::Nothing, true},
        {"ISOBUS, adopted after readiness", 1, EReady::AfterReadiness, 4, EMeanwhile::Nothing, true},
        {"ISOBUS, adopted after readiness and not fitting", 1, EReady::AfterReadiness, 6, EMeanwhile::Nothing, false},
        {"ISOBUS, adopted after the job was stored meanwhile", 1, EReady::AfterReadiness, 4,
         EMeanwhile::StoredWithoutChannels, true},
        {"ISOBUS, not fitting, adopted after the job was stored meanwhile", 1, EReady::AfterReadiness, 6,
         EMeanwhile::StoredWithoutChannels, false},
        {"ISOBUS, adopted after a job with nothing stored was begun", 1, EReady::AfterReadiness, 4,
         EMeanwhile::BegunAfresh, true},
        {"ISOBUS, never adopted", 1, EReady::Never, 4, EMeanwhile::Nothing, false},
    };
    TScreenNavigator::AddScreen<TSelectFile>(21, &m_Screen);
    const QString job = m_Root.filePath(QStringLiteral("Jobs/Spring"));
    const QString file = job + QStringLiteral("/Spring.ini");
    // The job as made with the implement when it has described itself (rateChannels), or
    // as stored before (none).
    const auto makeJob = [&](int rateChannels) {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Parameters/14082"), true);
        settings.setValue(QStringLiteral("Parameters/13783"), 5);
        settings.setValue(QStringLiteral("Parameters/14330"), QStringLiteral("Sprayer"));
        settings.setValue(QStringLiteral("Parameters/14331"), rateChannels);
        if (rateChannels > 0)
            settings.setValue(QStringLiteral("Indexed/14334_0_0"), 5);
        else
            settings.remove(QStringLiteral("Indexed/14334_0_0"));
        settings.setValue(QStringLiteral("Parameters/13799"), 4);
        for (int k = 0; k < 4; ++k)
            settings.setValue(QStringLiteral("Parameters/%1").arg(13800 + k),
                              m_Config.GetParamIndexed2(EParamID(1633), 0, k).toDouble());
    };
    const auto message = [] { return static_cast<TSelectFile *>(TScreenNavigator::GetScreen(21))->GetJobMessage(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_Manager.reset();
        message()->hide();
        QFile::remove(file);
        MasterSwitchFeatures features(&m_Config, nullptr, nullptr, &m_Features);
        m_Controller->m_featureManager = &features;
        SetParam(6565, c.controllerType);
        // Section control only: the section interfaces alone make the implement ready.
        SetParam(6580, 1);
        SetParam(48, 0);
        SetParam(6571, 0);
        const auto adopt = [&] {
            SetParam(48, c.sections);
            SetParam(6571, 1);
            SetParam(6816, 5);
            features.SetControlInterfaceValidity(true, TFeatureManager::SectionControlValidity);
        };
        if (c.meanwhile != EMeanwhile::BegunAfresh) {
            // The channels of the implement ready; what it shows before is put back.
            const QVariant sections = m_Config.GetParam(EParamID(48));
            SetParam(48, c.sections);
            SetParam(6571, 1);
            SetParam(6816, 5);
            makeJob(features.GetRateChannelCount(TParamGetter()));
            SetParam(48, sections);
            SetParam(6571, 0);
        }
        if (c.ready == EReady::Always || c.ready == EReady::BeforeReadiness)
            adopt();
        TSystemSettingsProxy().SetActiveJobFolder(job);
        // A job refused once it is back stops with what the implement applied into it:
        // no task of it outlives the master switch.
        QSignalSpy unloaded(&features, &TFeatureManager::JobUnloaded);
        Manager().SetUp();
        BecomeReady();
        ASSERT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);
        const bool checkedOnceBack = c.ready == EReady::AfterReadiness || c.ready == EReady::Never;
        if (checkedOnceBack) {
            if (c.meanwhile != EMeanwhile::Nothing)
                makeJob(features.GetRateChannelCount(TParamGetter()));
            // Nothing is said and the job stays while the implement is awaited.
            Tick(60);
            EXPECT_FALSE(message()->isVisible()) << message()->GetMessage().toStdString();
            EXPECT_EQ(TSystemSettingsProxy().GetActiveJobFolder(), job);
            if (c.ready == EReady::AfterReadiness)
                adopt();
            Tick(c.ready == EReady::Never ? 59 : 1);
        }
        if (c.ready == EReady::Never) {
            EXPECT_FALSE(message()->isVisible()) << "the wait ran out early";
            Tick();
        }
        EXPECT_EQ(message()->isVisible(), !c.fits) << message()->GetMessage().toStdString();
        EXPECT_EQ(TSystemSettingsProxy().GetActiveJobFolder(), c.fits ? job : QString());
        // Refused at readiness, the job was never brought back.
        EXPECT_EQ(unloaded.count(), !c.fits && checkedOnceBack ? 1 : 0);
        if (!c.fits) {
            EXPECT_EQ(message()->GetTitle(), QStringLiteral("Incorrect Implement"));
        }
        // Checked once: the implement going and coming back says nothing more.
        message()->hide();
        features.SetControlInterfaceValidity(false, TFeatureManager::SectionControlValidity);
        Tick(130);
        features.SetControlInterfaceValidity(true, TFeatureManager::SectionControlValidity);
        Tick(2);
        EXPECT_FALSE(message()->isVisible()) << message()->GetMessage().toStdString();
        m_Manager.reset();
        m_Controller->m_featureManager = nullptr;
        TSystemSettingsProxy().SetActiveJobFolder(QString());
    }
}

TEST_F(ChecksTest, ImplementSoundsStartFromTheStatesAtReadiness)
{
    MasterSwitchFeatures features(&m_Config, nullptr, nullptr, &m_Features);
    m_Controller->m_featureManager = &features;
    SetParam(12772, true);
    features.device.SetMasterSwitchOn(true);
    Manager().SetUp();
    ASSERT_NE(Manager().GetSoundEventManager(), nullptr);
    BecomeReady();
    ASSERT_TRUE(Manager().GetStateFlags() & TVerdaEventManager::SystemReady);

    const int before = m_Sound.m_Plays;
    Manager().CheckSoundEvents();
    EXPECT_EQ(m_Sound.m_Plays, before) << "the switch was on before the console was ready";
    features.device.SetMasterSwitchOn(false);
    Manager().CheckSoundEvents();
    EXPECT_EQ(m_Sound.m_Plays, before + 1);
    m_Controller->m_featureManager = nullptr;
}

} // namespace verda_event_manager_checks_test
