/*
 * Exercises the path of an alarm through its manager: raising one marks its trouble code active,
 * writes to the user log and, if its switch allows, queues it by priority. GetNextAlarm then picks
 * the alarm to show, and mute, hide and sound act on that pick, so tests of those call it first.
 * The fixture shares a configuration, a log and a trouble code manager with the code under test
 * through global pointers. A last group of checks covers the alarm's own texts without a manager.
 */
#include "TAlarmManager.h"

#include "TAlarm.h"
#include "TConfigManager.h"
#include "TControllerAlarm.h"
#include "TSoundOutput.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr EDiagnosticComponent GPSComponent = EDiagnosticComponent(1);

// Enable switches of the alarms below.
constexpr int FallbackId = 13371;
// The number of an alarm is also the number of its switch: AddAlarm and the tests cast the id
// straight to EParamID.
constexpr int FieldUnloadedId = 13419;
constexpr int SteeringEngagedId = 13005;
constexpr EParamID AlarmAudioParam = EParamID(12768);
constexpr EParamID AlarmVolumeParam = EParamID(12764);

// A loudspeaker that remembers what it was asked to play.
struct TRecordingSoundOutput : TSoundOutput
{
    struct SPlay
    {
        bool on;
        int volume;
        int type;
    };
    // The sound type is kept as an int so that it compares directly with the plain numbers of the
    // case table.
    void Play(bool on, int volume, ESoundType type) override { played.push_back({on, volume, int(type)}); }
    std::vector<SPlay> played;
};

class TAlarmManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are set here, after the members have been constructed, and cleared in
        // TearDown before they are destroyed. The manager is therefore constructed before these
        // assignments and destroyed after the pointers are null again.
        ConfigManager = &m_config;
        UserLogAccessorPtr = &m_log;
        TroubleCodeManager = &m_codes;
    }

    void TearDown() override
    {
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    // An enabled alarm of the GPS chain, added to the manager.
    TAlarm *AddAlarm(int id, int priority, int displayTime = -1, int audioType = 1, int code = 30410)
    {
        m_config.SetParam(EParamID(id), true, false);
        auto *alarm = new TAlarm(id, QStringLiteral("Alarm %1").arg(id), priority, audioType, displayTime,
                                 GPSComponent, code, EDTCSeverity(2), QString(), -999, -1, QString(), QString(),
                                 false, 0);
        m_manager.AddAlarm(alarm);
        return alarm;
    }

    // GetNextAlarm is not a plain query: each call counts as one tick, which moves the turn within
    // a queue and uses up display time. Calling it an extra time shifts the expected sequence.
    std::vector<TAlarm *> Ticks(int count)
    {
        std::vector<TAlarm *> shown;
        for (int tick = 0; tick < count; ++tick)
            shown.push_back(m_manager.GetNextAlarm());
        return shown;
    }

    TConfigManager m_config;
    TUserLogAccessor m_log;
    TTroubleCodeManager m_codes;
    TAlarmManager m_manager;
};

TEST_F(TAlarmManagerTest, OwnsTheAlarmsAddedAndRegistersTheirTroubleCodes)
{
    // QPointer turns null when its object is deleted, so it can be checked after the inner scope
    // has destroyed the manager, where a raw pointer would dangle.
    QPointer<TAlarm> alarm;
    {
        TAlarmManager manager;
        alarm = new TAlarm(FallbackId, QStringLiteral("Fallback"), 3, 1, -1, GPSComponent, 30410, EDTCSeverity(2),
                           QString(), -999, -1, QString(), QString(), false, 1);
        manager.AddAlarm(alarm);
        manager.AddAlarm(nullptr);

        EXPECT_EQ(alarm->parent(), &manager);
        // Adding alone registers the code, not yet active, with the alarm's name as its
        // description. The description type 1 is the last constructor argument.
        const SRegisteredTroubleCode code = m_codes.GetTroubleCode(GPSComponent, 30410);
        EXPECT_EQ(code.number, 30410);
        EXPECT_EQ(code.severity, EDTCSeverity(2));
        EXPECT_EQ(code.kind, QStringLiteral("A"));
        EXPECT_EQ(code.description, QStringLiteral("Fallback"));
        EXPECT_EQ(m_codes.GetDescriptionType(GPSComponent, 30410), 1);
        EXPECT_FALSE(code.active);
    }
    EXPECT_TRUE(alarm.isNull());
}

TEST_F(TAlarmManagerTest, RaisingAndClearingSwitchTheTroubleCodeQueueAndLogEachChangeOnce)
{
    TAlarm *alarm = AddAlarm(FallbackId, 3);
    // The spy records within the emitting call, so the counts can be checked at once without
    // running an event loop.
    QSignalSpy displayed(&m_manager, &TAlarmManager::NotifyAlarmDisplayed);
    // Set before raising to show that a new raise takes back an earlier mute.
    alarm->m_Muted = true;

    m_manager.ActivateAlarm(alarm);
    m_manager.ActivateAlarm(alarm);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(alarm->m_Muted);
    EXPECT_TRUE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));
    EXPECT_TRUE(m_manager.HasActiveAlarms());
    EXPECT_EQ(m_manager.GetHighestActivePriority(), 3);
    ASSERT_EQ(displayed.count(), 1) << "the second raise queues nothing";
    EXPECT_TRUE(displayed.at(0).at(0).toBool());

    m_manager.DeactivateAlarm(alarm);
    m_manager.DeactivateAlarm(alarm);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));
    EXPECT_FALSE(m_manager.HasActiveAlarms());
    ASSERT_EQ(displayed.count(), 2);
    EXPECT_FALSE(displayed.at(1).at(0).toBool());

    m_manager.ActivateAlarm(nullptr);
    m_manager.DeactivateAlarm(nullptr);

    // Six calls leave two entries: the repeated raise, the repeated clear and the two null calls
    // log nothing. The message is the alarm's name and the level its trouble code.
    const QVector<SUserLogEntry> entries = m_log.GetEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].source, QStringLiteral("Alarm DTC activated"));
    EXPECT_EQ(entries[1].source, QStringLiteral("Alarm DTC deactivated"));
    for (const SUserLogEntry &entry : entries) {
        EXPECT_EQ(entry.message, QStringLiteral("Alarm 13371"));
        EXPECT_EQ(std::make_tuple(entry.kind, entry.flag, entry.level), std::make_tuple(1, 2, 30410));
    }
}

TEST_F(TAlarmManagerTest, ADisabledAlarmRecordsItsTroubleCodeButIsNeverQueued)
{
    TAlarm *alarm = AddAlarm(FallbackId, 3);
    // Must follow AddAlarm, which has just turned this switch on.
    m_config.SetParam(EParamID(FallbackId), false, false);
    QSignalSpy displayed(&m_manager, &TAlarmManager::NotifyAlarmDisplayed);

    m_manager.ActivateAlarm(alarm);

    // The switch governs what the operator sees, not the record: code and log change as for an
    // enabled alarm, while the alarm does not count as triggered and emits no signal.
    EXPECT_TRUE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));
    ASSERT_EQ(m_log.GetEntries().size(), 1);
    EXPECT_EQ(m_log.GetEntries()[0].source, QStringLiteral("Alarm DTC activated"));
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_EQ(m_manager.GetNextAlarm(), nullptr);
    EXPECT_EQ(displayed.count(), 0);
}

TEST_F(TAlarmManagerTest, AlarmsOfOnePriorityTakeTurnsEveryThirdTickNewestFirst)
{
    TAlarm *older = AddAlarm(13018, 2, -1, 1, 30404);
    TAlarm *newer = AddAlarm(13015, 2, -1, 1, 30405);
    TAlarm *lesser = AddAlarm(13027, 4, -1, 1, 30408);
    // The priority 4 alarm is raised first, so its absence from the result comes from its priority
    // and not from the order of raising.
    m_manager.ActivateAlarm(lesser);
    m_manager.ActivateAlarm(older);
    m_manager.ActivateAlarm(newer);

    // Ticks 1 to 3 go to newer and 4 to 6 to older; at tick 7 the turn wraps round to newer. A
    // lower number is more urgent.
    const std::vector<TAlarm *> expected {newer, newer, newer, older, older, older, newer};
    EXPECT_EQ(Ticks(7), expected) << "the less urgent alarm waits while priority 2 is queued";
}

TEST_F(TAlarmManagerTest, AnAlarmLeavesItsQueueWhenItsDisplayTimeIsUpAndStaysRaisedUntilCleared)
{
    // A display time of 5 lasts five ticks, beyond the three-tick turn, since no other alarm
    // shares the priority 1 queue. Tick 6 then falls to the priority 3 alarm, although that one
    // was raised first.
    TAlarm *brief = AddAlarm(13380, 1, 5, 1, 40003);
    TAlarm *waiting = AddAlarm(FallbackId, 3);
    m_manager.ActivateAlarm(waiting);
    m_manager.ActivateAlarm(brief);

    const std::vector<TAlarm *> expected {brief, brief, brief, brief, brief, waiting};
    EXPECT_EQ(Ticks(6), expected);
    EXPECT_TRUE(brief->IsAlarmTriggered());
    EXPECT_EQ(m_manager.GetHighestActivePriority(), 3);

    // The alarm still counts as triggered after leaving its queue, which makes this raise a
    // repeat. Clearing resets that state, so the next raise queues it again and the highest
    // priority goes from 3 to 1.
    m_manager.ActivateAlarm(brief);
    EXPECT_EQ(m_manager.GetHighestActivePriority(), 3) << "raising it again has no effect until cleared";
    m_manager.DeactivateAlarm(brief);
    m_manager.ActivateAlarm(brief);
    EXPECT_EQ(m_manager.GetHighestActivePriority(), 1);
}

TEST_F(TAlarmManagerTest, OnTheRoadNoAlarmIsShownAndEveryChangeSaysSo)
{
    TAlarm *alarm = AddAlarm(FallbackId, 3);
    QSignalSpy displayed(&m_manager, &TAlarmManager::NotifyAlarmDisplayed);

    m_manager.OnRoad(true);
    m_manager.ActivateAlarm(alarm);
    EXPECT_EQ(m_manager.GetNextAlarm(), nullptr);
    m_manager.OnRoad(false);

    // Three changes give three signals: going on the road says false, raising there says false,
    // and leaving says true because the alarm was queued meanwhile. The GetNextAlarm call in
    // between emits nothing.
    ASSERT_EQ(displayed.count(), 3);
    EXPECT_FALSE(displayed.at(0).at(0).toBool());
    EXPECT_FALSE(displayed.at(1).at(0).toBool());
    EXPECT_TRUE(displayed.at(2).at(0).toBool());
    EXPECT_EQ(m_manager.GetNextAlarm(), alarm);
}

TEST_F(TAlarmManagerTest, GetHighestActivePriorityLooksAtTheFourUrgentQueuesOnly)
{
    EXPECT_EQ(m_manager.GetHighestActivePriority(), TAlarmManager::NoActivePriority);
    // Priority 4 is the first that this query passes over, while 3 still counts in the tests
    // above. HasActiveAlarms does see it, so the two answers may differ.
    m_manager.ActivateAlarm(AddAlarm(13057, 4, -1, 1, 20016));
    EXPECT_EQ(m_manager.GetHighestActivePriority(), TAlarmManager::NoActivePriority);
    EXPECT_TRUE(m_manager.HasActiveAlarms());
}

struct SSoundCase
{
    // Becomes part of the generated test's name, so it must be unique and hold no spaces or
    // punctuation.
    const char *name;
    int id;
    bool audioOn;
    bool muted;
    int audioType;
    int volume;
    // The two fields after this one are compared only when it is true; silent rows just fill them
    // with 0.
    bool plays;
    int playedVolume;
    int playedType;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TAlarmSoundTest : public TAlarmManagerTest, public ::testing::WithParamInterface<SSoundCase>
{
};

TEST_P(TAlarmSoundTest, PlaysTheShownAlarmAsTheSettingsSay)
{
    const SSoundCase &sound = GetParam();
    m_config.SetParam(AlarmAudioParam, sound.audioOn, false);
    m_config.SetParam(AlarmVolumeParam, sound.volume, false);
    TAlarm *alarm = AddAlarm(sound.id, 2, -1, sound.audioType);
    // A type unlike the fixed 0 tells the two audio types apart: 1 plays type 0, while 2 plays the
    // alarm's own 7.
    alarm->SetAlarmSoundType(ESoundType(7));
    m_manager.ActivateAlarm(alarm);
    // Besides checking the pick, this call makes the alarm the shown one, without which
    // PlayAlarmSound stays silent.
    ASSERT_EQ(m_manager.GetNextAlarm(), alarm);
    // Set after ActivateAlarm, because raising resets the mute and would undo it.
    alarm->m_Muted = sound.muted;

    TRecordingSoundOutput output;
    m_manager.PlayAlarmSound(&output);
    m_manager.PlayAlarmSound(nullptr);

    // Has to be an ASSERT: the lines below read element 0, which does not exist if nothing was
    // played.
    ASSERT_EQ(output.played.size(), sound.plays ? 1u : 0u);
    if (sound.plays) {
        EXPECT_TRUE(output.played[0].on);
        EXPECT_EQ(output.played[0].volume, sound.playedVolume);
        EXPECT_EQ(output.played[0].type, sound.playedType);
    }
}

// The last two rows cover alarms that sound even with audio off, the first of them even when
// muted. Their volume has a floor of 30: a setting of 10 plays at 30, while 80 stays 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, TAlarmSoundTest,
    ::testing::Values(SSoundCase {"SoundOnFixedType", FallbackId, true, false, 1, 60, true, 60, 0},
                      SSoundCase {"SoundOnOwnType", FallbackId, true, false, 2, 60, true, 60, 7},
                      SSoundCase {"SilentAudioType", FallbackId, true, false, 0, 60, false, 0, 0},
                      SSoundCase {"SoundOff", FallbackId, false, false, 1, 60, false, 0, 0},
                      SSoundCase {"Muted", FallbackId, true, true, 1, 60, false, 0, 0},
                      SSoundCase {"SteeringNoticeWithSoundOffAtLeast30", SteeringEngagedId, false, true, 1, 10, true,
                                  30, 0},
                      SSoundCase {"SteeringNoticeKeepsALouderVolume", 13001, false, false, 1, 80, true, 80, 0}),
    [](const ::testing::TestParamInfo<SSoundCase> &info) { return std::string(info.param.name); });

TEST_F(TAlarmManagerTest, NothingSoundsBeforeAnAlarmWasChosenForDisplay)
{
    // Audio is on, so the silence cannot be put down to that setting.
    m_config.SetParam(AlarmAudioParam, true, false);
    m_manager.ActivateAlarm(AddAlarm(FallbackId, 3));
    TRecordingSoundOutput output;
    m_manager.PlayAlarmSound(&output);
    EXPECT_TRUE(output.played.empty());
}

TEST_F(TAlarmManagerTest, MuteMarksTheShownAlarm)
{
    TAlarm *alarm = AddAlarm(FallbackId, 3);
    // With no alarm shown there is nothing to mark, and the request is not kept for the alarm
    // raised next.
    m_manager.OnAlarmMute();
    m_manager.ActivateAlarm(alarm);
    EXPECT_FALSE(alarm->m_Muted) << "no alarm was shown yet";
    m_manager.GetNextAlarm();
    m_manager.OnAlarmMute();
    EXPECT_TRUE(alarm->m_Muted);
}

TEST_F(TAlarmManagerTest, HidingClearsOnlyAnAlarmThatSaysSo)
{
    TAlarm *notice = AddAlarm(FieldUnloadedId, 4, -1, 1, 20017);
    notice->m_HideClears = true;
    TAlarm *alarm = AddAlarm(FallbackId, 3);
    m_manager.ActivateAlarm(notice);
    m_manager.ActivateAlarm(alarm);

    ASSERT_EQ(m_manager.GetNextAlarm(), alarm);
    // Hiding takes this alarm out of its queue but leaves it triggered with its code active. That
    // is why the next pick is the priority 4 notice.
    m_manager.OnAlarmHide();
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(m_codes.IsTroubleCodeActive(GPSComponent, 30410));

    ASSERT_EQ(m_manager.GetNextAlarm(), notice);
    // With m_HideClears set, hiding acts like DeactivateAlarm: the trigger and the code go off and
    // the log gets its entry.
    m_manager.OnAlarmHide();
    EXPECT_FALSE(notice->IsAlarmTriggered());
    EXPECT_FALSE(m_codes.IsTroubleCodeActive(GPSComponent, 20017));
    EXPECT_EQ(m_log.GetEntries().last().source, QStringLiteral("Alarm DTC deactivated"));
    EXPECT_EQ(m_manager.GetNextAlarm(), nullptr);
}

TEST_F(TAlarmManagerTest, SwitchingOneAlarmOffDropsEveryQueuedAlarmThatIsOff)
{
    TAlarm *first = AddAlarm(13018, 2, -1, 1, 30404);
    TAlarm *second = AddAlarm(13015, 3, -1, 1, 30405);
    TAlarm *kept = AddAlarm(13027, 4, -1, 1, 30408);
    for (TAlarm *alarm : {first, second, kept})
        m_manager.ActivateAlarm(alarm);

    // The two writes differ in their last argument, and the checks follow the second. Priorities 2
    // and 3 would both come before kept at 4, so picking kept shows that both alarms have left
    // their queues, not just the one written last.
    m_config.SetParam(EParamID(13015), false, false);
    m_config.SetParam(EParamID(13018), false, true);

    EXPECT_EQ(m_manager.GetNextAlarm(), kept);
    EXPECT_TRUE(first->IsAlarmTriggered()) << "dropped, not cleared";
    EXPECT_TRUE(second->IsAlarmTriggered());
}

TEST_F(TAlarmManagerTest, ControllerAlarmsCarryTheChannelNamesOfTheImplement)
{
    m_config.SetParam(EParamID(14000), true, false);
    auto *listed = new TControllerAlarm(1, 14000, QStringLiteral("Low Flow"), 2, 1, -1, GPSComponent, 50001,
                                        EDTCSeverity(2), QStringLiteral("%1 Low Flow"),
                                        QStringLiteral("Check the flow of %1."));
    auto *unlisted = new TControllerAlarm(5, 14001, QStringLiteral("High Flow"), 2, 1, -1, GPSComponent, 50002,
                                          EDTCSeverity(2), QStringLiteral("%1 High Flow"), QString());
    // This one goes in through the general AddAlarm and still receives its channel name, so both
    // ways of adding reach SetChannelNames.
    m_manager.AddAlarm(listed);
    m_manager.AddControllerAlarm(unlisted);
    m_manager.AddControllerAlarm(nullptr);

    // An empty map puts an empty text in place of %1, hence the leading space. The later call
    // gives "Boom Low Flow", so the text is built from the pattern again and not from the previous
    // result, which has no %1 left. Channel 5 is not in that map and stays blank.
    m_manager.SetChannelNames({});
    EXPECT_EQ(listed->GetAlarmDisplayString(), QStringLiteral(" Low Flow"));
    m_manager.SetChannelNames({{1, QStringLiteral("Boom")}});

    EXPECT_EQ(listed->GetAlarmDisplayString(), QStringLiteral("Boom Low Flow"));
    EXPECT_EQ(listed->GetAlarmLongString(), QStringLiteral("Check the flow of Boom."));
    EXPECT_EQ(unlisted->GetAlarmDisplayString(), QStringLiteral(" High Flow"));
    EXPECT_EQ(unlisted->parent(), &m_manager);
}

TEST_F(TAlarmManagerTest, AnAlarmRaisedFromManyThreadsAtOnceIsQueuedOnce)
{
    // With a display time of 1 a single queue entry is used up by one tick. A second entry from a
    // racing thread would show up as a non-null second pick.
    TAlarm *alarm = AddAlarm(FallbackId, 3, 1);
    std::vector<std::thread> raisers;
    for (int thread = 0; thread < 8; ++thread)
        raisers.emplace_back([&] { m_manager.ActivateAlarm(alarm); });
    // All threads are joined before the queue is read, and before the locals they capture by
    // reference go out of scope.
    for (std::thread &raiser : raisers)
        raiser.join();

    EXPECT_EQ(m_manager.GetNextAlarm(), alarm);
    EXPECT_EQ(m_manager.GetNextAlarm(), nullptr);
}

TEST(TAlarmTest, TextsOfTheMomentFallBackAndRestore)
{
    // Built with an empty name and no manager, so the first display text is empty until
    // m_DisplayName is filled.
    TAlarm alarm(13374, QString(), 2, 1, -1, EDiagnosticComponent(0), -1, EDTCSeverity(2), QString(), -999, -1,
                 QStringLiteral("Go To ECU Setup"), QStringLiteral("Long"), true, 1);
    EXPECT_EQ(alarm.GetAlarmDisplayString(), QString());
    alarm.m_DisplayName = QStringLiteral("Master Off");
    EXPECT_EQ(alarm.GetAlarmDisplayString(), QStringLiteral("Master Off")) << "the name stands in for no text";
    alarm.SetAlarmDisplayString(QStringLiteral("Master switch is off"));
    alarm.SetAlarmLongString(QStringLiteral("Switch it on."));
    EXPECT_EQ(alarm.GetAlarmDisplayString(), QStringLiteral("Master switch is off"));
    EXPECT_EQ(alarm.GetTroubleCodeText(), QStringLiteral("Switch it on."));

    // Drops the texts set above: the display text falls back to m_DisplayName, which is not reset,
    // and the long text returns to the constructor's "Long".
    alarm.RestoreAll();
    EXPECT_EQ(alarm.GetAlarmDisplayString(), QStringLiteral("Master Off"));
    EXPECT_EQ(alarm.GetAlarmLongString(), QStringLiteral("Long"));
    EXPECT_TRUE(alarm.HasSetupButton());
    EXPECT_EQ(alarm.GetGoToScreenId(), -999);
    EXPECT_EQ(alarm.GetTaskWindowScreenId(), -1);
    EXPECT_EQ(alarm.m_GoToButtonText, QStringLiteral("Go To ECU Setup"));
    EXPECT_EQ(alarm.GetDescriptionType(), 1);
}

} // namespace

// The console ships with every alarm switched on: a switch that was never set lets the
// alarm through to the operator, a switch turned off keeps it back.
TEST_F(TAlarmManagerTest, AnAlarmWhoseSwitchWasNeverSetReachesTheOperator)
{
    const struct
    {
        const char *name;
        // An invalid QVariant stands for a switch that was never written; the loop then skips
        // SetParam.
        QVariant stored;
        bool shown;
    } cases[] = {{"never set", QVariant(), true}, {"on", true, true}, {"off", false, false}};
    int id = 14500;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id per case keeps one case's switch from affecting the next. Ids 14501 to 14503
        // give codes 30401 to 30403.
        ++id;
        if (c.stored.isValid())
            m_config.SetParam(EParamID(id), c.stored, false);
        // Built by hand because the AddAlarm helper would turn the switch on and spoil the "never
        // set" case.
        auto *alarm = new TAlarm(id, QStringLiteral("Alarm %1").arg(id), 2, 1, -1, GPSComponent, 30400 + id % 100,
                                 EDTCSeverity(2), QString(), -999, -1, QString(), QString(), false, 0);
        m_manager.AddAlarm(alarm);
        m_manager.ActivateAlarm(alarm);
        EXPECT_EQ(m_manager.HasActiveAlarms(), c.shown);
        EXPECT_EQ(m_manager.GetNextAlarm(), c.shown ? alarm : nullptr);
        // Empties the queue for the next case, whose HasActiveAlarms check would otherwise see
        // this alarm.
        m_manager.DeactivateAlarm(alarm);
        EXPECT_FALSE(m_manager.HasActiveAlarms());
    }
}
