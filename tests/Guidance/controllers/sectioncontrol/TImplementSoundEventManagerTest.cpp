/*
 * Changes the switches of a fake implement and records which sounds the event manager plays for
 * them. Each Update compares the current states with those it remembers, queues an event for a
 * change and plays at most one, which reaches the recording player through the screen. SetUp
 * connects the globals and takes a snapshot last, so that the starting states do not count as
 * changes. Queued events age by real time, which is why some tests sleep for just over a second.
 */
#include "TImplementSoundEventManager.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TBaseECUSeederDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFixedFeatures.h"
#include "TScreen.h"
#include "TSoundOutput.h"
#include "TVerdaController.h"

#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Remembers what it was asked to play.
class TRecordingPlayer : public TSoundOutput
{
public:
    // The check on the flag runs inside the manager's call, so a sound played with it set fails
    // whichever test is running. The type is kept as a plain number to compare with the sound ids
    // of the event table.
    void Play(bool on, int volume, ESoundType type) override
    {
        EXPECT_FALSE(on);
        volumes.push_back(volume);
        sounds.push_back(int(type));
    }
    std::vector<int> sounds;
    std::vector<int> volumes;
};

// An implement whose master switch, tanks, seeder and booms the test switches.
class TSoundFeatures : public TFeatureManager
{
public:
    TSoundFeatures(TConfigManager *config, TAppFeatures *features) : TFeatureManager(config, nullptr, nullptr, features)
    {
        // Twelve channels are more than the nine tank states the manager reports, which lets a
        // test overrun that list.
        for (int i = 0; i < 12; ++i)
            rates.push_back(std::make_unique<TBaseECURateLogic>(i));
        for (int i = 0; i < 3; ++i)
            booms.push_back(std::make_unique<TBaseECULogic>(i));
    }
    TBaseECUDeviceLogic *GetDeviceLogic() override { return &device; }
    TBaseECUSeederDeviceLogic *GetSeederDeviceLogic() override { return &seeder; }
    QList<int> GetRateChannels(bool) override { return channels; }
    TBaseECURateLogic *GetRateLogic(int channel) override
    {
        // The lower bound is tested before the cast, since a negative channel would become a huge
        // index. Unknown channels give null.
        return channel >= 0 && channel < int(rates.size()) ? rates[std::size_t(channel)].get() : nullptr;
    }
    QList<QPair<int, EImplementBoomType>> GetBooms(QSet<EImplementBoomType> excluded) override
    {
        QList<QPair<int, EImplementBoomType>> list;
        for (int i = 0; i < int(booms.size()); ++i) {
            // Every boom has the same type, so excluding that type empties the list.
            if (!excluded.contains(LiquidBoom))
                list.append({i, LiquidBoom});
        }
        return list;
    }
    TBaseECULogic *GetECULogic(int boom) override
    {
        return boom >= 0 && boom < int(booms.size()) ? booms[std::size_t(boom)].get() : nullptr;
    }

    TBaseECUDeviceLogic device;
    TBaseECUSeederDeviceLogic seeder;
    std::vector<std::unique_ptr<TBaseECURateLogic>> rates;
    std::vector<std::unique_ptr<TBaseECULogic>> booms;
    QList<int> channels {0, 1, 2};
};

// Members are destroyed in reverse order, so the player goes before the screen that points to it,
// and the features before the controller. TearDown therefore clears those pointers first.
class TImplementSoundEventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        MainScreen = &m_Screen;
        m_Screen.SetSoundOutput(&m_Player);
        m_Controller.m_featureManager = &m_Features;
        for (int id : {12772, 12773, 12774, 12775})
            Set(id, true);
        // This value comes back as the volume of the recorded sounds.
        Set(12764, 70);
        // With these two values the drill is not watched; its test sets them to 4 and true.
        Set(6564, 0);
        Set(9580, false);
        m_Features.seeder.SetMasterSwitchGating(false);
        // Must stay last: states set after the snapshot would be heard as changes in the first
        // cycle.
        m_Sounds.TakeSnapshot();
    }
    void TearDown() override
    {
        m_Controller.m_featureManager = nullptr;
        m_Screen.SetSoundOutput(nullptr);
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }
    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    void SetTank(int channel, bool on) { m_Features.rates[std::size_t(channel)]->SetTankSwitchOn(on); }
    void SetSections(int boom, std::vector<bool> states)
    {
        TBoomSectionState state(unsigned(states.size()), false);
        for (unsigned i = 0; i < states.size(); ++i)
            state.Set(i, states[i]);
        m_Features.booms[std::size_t(boom)]->SetRequestedSectionStates(state);
    }
    // The sound of the next cycle; 0 when it played none.
    int Cycle()
    {
        // Counting the entries, rather than looking at the last sound, also recognises the same
        // sound played twice running. Zero can stand for silence because the table's ids run from
        // 9 to 15.
        const std::size_t before = m_Player.sounds.size();
        m_Sounds.Update();
        return m_Player.sounds.size() > before ? m_Player.sounds.back() : 0;
    }

    TConfigManager m_Config;
    TFixedFeatures m_AppFeatures {{}};
    TSoundFeatures m_Features {&m_Config, &m_AppFeatures};
    TVerdaController m_Controller;
    TScreen m_Screen;
    TRecordingPlayer m_Player;
    TImplementSoundEventManager m_Sounds;
};

} // namespace

TEST_F(TImplementSoundEventManagerTest, OneSoundACycleMostUrgentFirst)
{
    // Both changes are found in the same update. The master switch has priority 0 and the tank 1,
    // so sound 9 goes first and 11 stays queued; the third cycle finds neither a change nor a
    // waiting event.
    m_Features.device.SetMasterSwitchOn(true);
    SetTank(1, true);
    EXPECT_EQ(Cycle(), 9) << "master switch on";
    EXPECT_EQ(Cycle(), 11) << "the tank waited one cycle";
    EXPECT_EQ(Cycle(), 0);
    EXPECT_EQ(m_Player.volumes, (std::vector<int> {70, 70}));

    m_Features.device.SetMasterSwitchOn(false);
    SetTank(1, false);
    EXPECT_EQ(Cycle(), 10);
    EXPECT_EQ(Cycle(), 12);
}

TEST_F(TImplementSoundEventManagerTest, BurstsOfChangesGiveOneSound)
{
    SetTank(0, true);
    SetTank(2, true);
    EXPECT_EQ(Cycle(), 11);
    EXPECT_EQ(m_Sounds.QueuedEventCount(), 0) << "two tanks, one event";

    // Here each boom posts an event of its own. Once the first has been played, the other two are
    // discarded as repeats instead of sounding in later cycles.
    SetSections(0, {true, false});
    SetSections(1, {true});
    SetSections(2, {false, true, true});
    EXPECT_EQ(Cycle(), 15);
    EXPECT_EQ(m_Sounds.QueuedEventCount(), 0) << "the other booms' events repeat the one played";
    EXPECT_EQ(Cycle(), 0);
}

TEST_F(TImplementSoundEventManagerTest, ASilencedSettingStillFollowsTheStates)
{
    // The remembered states are updated even while the sounds are off, so switching the settings
    // back on finds no difference to report.
    Set(12772, false);
    Set(12775, false);
    m_Features.device.SetMasterSwitchOn(true);
    SetSections(0, {false, true});
    EXPECT_EQ(Cycle(), 0);
    Set(12772, true);
    Set(12775, true);
    EXPECT_EQ(Cycle(), 0) << "no old change is replayed";
}

TEST_F(TImplementSoundEventManagerTest, TheDrillIsWatchedOnlyOnASeederWithItsOwnChannels)
{
    struct Case
    {
        int implement;
        bool auxiliary;
        bool audio;
        int lowered;
        int lifted;
    };
    // Only the first row meets all three conditions; each of the others breaks exactly one of
    // them.
    const std::vector<Case> cases = {
        {4, true, true, 14, 13},
        {4, false, true, 0, 0},
        {0, true, true, 0, 0},
        {4, true, false, 0, 0},
    };
    for (const Case &c : cases) {
        Set(6564, c.implement);
        Set(9580, c.auxiliary);
        Set(12774, c.audio);
        // Gating on counts as the drill being lowered and off as lifted. Every case ends with it
        // off, which is the state the next one starts from.
        m_Features.seeder.SetMasterSwitchGating(true);
        EXPECT_EQ(Cycle(), c.lowered) << c.implement << c.auxiliary << c.audio;
        m_Features.seeder.SetMasterSwitchGating(false);
        EXPECT_EQ(Cycle(), c.lifted) << c.implement << c.auxiliary << c.audio;
    }
}

TEST_F(TImplementSoundEventManagerTest, NoStateIsReadWithoutAFeatureManager)
{
    // The tank list keeps its fixed length of nine without a feature manager, whereas the section
    // list is empty.
    m_Controller.m_featureManager = nullptr;
    EXPECT_EQ(TImplementSoundEventManager::GetTankSwitchStates(), std::vector<bool>(9, false));
    EXPECT_TRUE(TImplementSoundEventManager::GetBoomSectionStates().empty());
    EXPECT_FALSE(TImplementSoundEventManager::IsMasterSwitchOn());
    EXPECT_EQ(Cycle(), 0);
}

TEST_F(TImplementSoundEventManagerTest, AChannelListLongerThanTheTanksStopsAtNine)
{
    // Channel 11 is switched on but has no entry in the result; index 8 is the last one reported.
    m_Features.channels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    SetTank(11, true);
    SetTank(8, true);
    const std::vector<bool> states = TImplementSoundEventManager::GetTankSwitchStates();
    ASSERT_EQ(states.size(), 9u);
    EXPECT_TRUE(states[8]);
}

TEST_F(TImplementSoundEventManagerTest, AnEventWaitingASecondIsNeverPlayed)
{
    // Rows are picked by position: 0 is sound 9 with priority 0, 2 is sound 11 with priority 1,
    // and 6 is sound 15.
    const std::vector<TSoundEventEntry> &table = m_Sounds.GetTable();
    m_Sounds.PostEvent(&table[0]);
    // Lets the first event pass the one-second limit. Were it still valid, its higher priority
    // would put it ahead of the event posted next.
    QThread::msleep(1050);
    m_Sounds.PostEvent(&table[2]);
    const TImplementSoundEventManager::TQueuedEvent next = m_Sounds.TakeNextEvent();
    ASSERT_NE(next.entry, nullptr);
    EXPECT_EQ(next.entry->soundId, 11) << "the stale urgent event is dropped on the way";

    m_Sounds.PostEvent(&table[6]);
    QThread::msleep(1050);
    EXPECT_EQ(Cycle(), 0);
    EXPECT_EQ(m_Sounds.QueuedEventCount(), 0);
}

TEST_F(TImplementSoundEventManagerTest, RepeatsAreDroppedOnlyWithinASecondOfThePlayedEvent)
{
    SetSections(0, {false, true});
    EXPECT_EQ(Cycle(), 15);
    // Moves past the time in which 15 counts as a repeat. Of the two events that follow, the first
    // plays and starts that time anew, so the second is dropped.
    QThread::msleep(1050);
    SetSections(0, {false, false});
    SetSections(1, {false, true});
    EXPECT_EQ(Cycle(), 15) << "a second later the same kind plays again";
    EXPECT_EQ(m_Sounds.QueuedEventCount(), 0);
}

TEST(TImplementSoundEventNames, TheTablesNames)
{
    EXPECT_EQ(TImplementSoundEventManager::PriorityName(0), QStringLiteral("Urgent Priority"));
    EXPECT_EQ(TImplementSoundEventManager::PriorityName(3), QStringLiteral("Low Priority"));
    EXPECT_EQ(TImplementSoundEventManager::PriorityName(4), QStringLiteral("Unknown Priority level"));
    EXPECT_EQ(TImplementSoundEventManager::EventTypeName(6), QStringLiteral("ET_SECTION_ON_OFF"));
    EXPECT_EQ(TImplementSoundEventManager::EventTypeName(7), QStringLiteral("Uknown Event Type"));
    TImplementSoundEventManager sounds;
    // Each row holds priority, sound id and event type. The order matters as well, because other
    // tests address the table by index.
    std::vector<std::array<int, 3>> rows;
    for (const TSoundEventEntry &entry : sounds.GetTable())
        rows.push_back({entry.priority, entry.soundId, entry.eventType});
    EXPECT_EQ(rows, (std::vector<std::array<int, 3>> {
                        {0, 9, 0}, {0, 10, 1}, {1, 11, 2}, {1, 12, 3}, {2, 13, 4}, {2, 14, 5}, {3, 15, 6}}));
}
