/*
 * Exercises a TConfigManager with no store file or profile bound, so answers come from built-in
 * defaults and from values set in the test. The tests follow a value from SetParam to GetParam and
 * on to connected listeners, also across threads, and end with the user log filter. Each test
 * builds its own manager, so nothing carries over between them.
 */
#include "TConfigManager.h"

#include "TParamListener.h"
#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr EParamID HeadlandWidth = EParamID(14113);
constexpr EParamID BoomsInUse = EParamID(6572);
constexpr EParamID SectionWidth = EParamID(1633);

TEST(TConfigManagerTest, AnswersDefaultsUntilAValueIsStored)
{
    struct SCase
    {
        int id;
        QVariant expectedDefault;
        QVariant stored;
    };
    // All cases share one manager, so each id may appear only once: a repeated id would read its
    // stored value where the default is expected.
    const SCase cases[] = {
        {12, 6.0, 4.5},
        {48, 1, 7},
        {6572, 1, 3},
        {12664, false, true},
        {14113, 0.0, 18.0},
        {14328, 0.0, 0.25},
        {14329, 0.0, 9.5},
        // A parameter without a default reads as nothing until it is written.
        {999999, QVariant(), QStringLiteral("text")},
    };
    TConfigManager config;
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(config.GetParam(EParamID(c.id)), c.expectedDefault);
        // Validity is checked as well as value: 999999 must give an invalid variant, while 12664
        // must give a valid false.
        EXPECT_EQ(config.GetParam(EParamID(c.id)).isValid(), c.expectedDefault.isValid());
        config.SetParam(EParamID(c.id), c.stored, false);
        EXPECT_EQ(config.GetParam(EParamID(c.id)), c.stored);
    }
}

TEST(TConfigManagerTest, TwoIndexElementsAreStoredOneByOne)
{
    TConfigManager config;
    EXPECT_EQ(config.GetParamIndexed2(SectionWidth, 0, 0), QVariant(6.0));
    EXPECT_EQ(config.GetParamIndexed2(SectionWidth, 5, 39), QVariant(6.0));

    config.SetParamIndexed(SectionWidth, 1, 2, 3.5, false);

    EXPECT_EQ(config.GetParamIndexed2(SectionWidth, 1, 2), QVariant(3.5));
    // Indexes 2, 1 would show 3.5 if the pair were stored swapped, and 1, 3 if a write spread to
    // its neighbour.
    EXPECT_EQ(config.GetParamIndexed2(SectionWidth, 2, 1), QVariant(6.0));
    EXPECT_EQ(config.GetParamIndexed2(SectionWidth, 1, 3), QVariant(6.0));
    // The element is no plain parameter of its own.
    EXPECT_FALSE(config.GetParam(EParamID(1633)).isValid());
}

TEST(TConfigManagerTest, ListenersHearOnlyNotifiedChangesOfTheirParameter)
{
    struct SStep
    {
        const char *what;
        int id;
        QVariant value;
        bool notify;
        // Running total of entries in listener.ids after this step, not the calls made by the step
        // alone.
        int expectedCalls;
    };
    // The steps build on each other. The silent 15.0 must still be stored: only then is the later
    // 12.0 a change, raising the total from 1 to 2. Were it dropped, 12.0 would equal the stored
    // value and the total would stay 1.
    const SStep steps[] = {
        {"a notified change", 14113, 12.0, true, 1},
        {"the same value again", 14113, 12.0, true, 1},
        {"a change without notify", 14113, 15.0, false, 1},
        {"another parameter", 14112, 1.0, true, 1},
        {"a notified change back", 14113, 12.0, true, 2},
        {"the default value, stored explicitly", 6572, 1, true, 2},
    };
    TConfigManager config;
    TParamListener listener;
    ASSERT_TRUE(config.ConnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));
    // This slot takes no id, so its calls are counted in bareCalls and leave listener.ids alone.
    ASSERT_TRUE(config.ConnectParamChanged(BoomsInUse, &listener, SLOT(OnChanged())));

    for (const SStep &step : steps) {
        SCOPED_TRACE(step.what);
        config.SetParam(EParamID(step.id), step.value, step.notify);
        // Read straight after SetParam, so a listener in the same thread must have been called
        // before it returns.
        EXPECT_EQ(listener.ids.size(), step.expectedCalls);
    }
    EXPECT_EQ(listener.ids, QVector<int>({14113, 14113}));
    // Storing 1 for BoomsInUse equals its default and counts as no change; the 2 set next does.
    EXPECT_EQ(listener.bareCalls, 0);

    config.SetParam(BoomsInUse, 2, true);
    EXPECT_EQ(listener.bareCalls, 1);
}

TEST(TConfigManagerTest, AnIndexedChangeNotifiesTheParameter)
{
    TConfigManager config;
    TParamListener listener;
    ASSERT_TRUE(config.ConnectParamChanged(SectionWidth, &listener, SLOT(OnParamChanged(EParamID))));

    config.SetParamIndexed(SectionWidth, 0, 4, 6.0, true);  // the default: no change
    config.SetParamIndexed(SectionWidth, 0, 4, 2.0, true);
    config.SetParamIndexed(SectionWidth, 0, 5, 2.0, false);

    // Of the three calls only the middle one both changes the element and notifies. The listener
    // gets the parameter's id, not the indexes.
    EXPECT_EQ(listener.ids, QVector<int>({1633}));
}

TEST(TConfigManagerTest, DisconnectedListenersHearNothing)
{
    TConfigManager config;
    TParamListener listener;
    // Nothing is connected yet, so there is nothing to undo and the answer is false.
    EXPECT_FALSE(config.DisconnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));
    ASSERT_TRUE(config.ConnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));
    config.SetParam(HeadlandWidth, 1.0, true);

    EXPECT_TRUE(config.DisconnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));
    config.SetParam(HeadlandWidth, 2.0, true);

    // The one call comes from 1.0, set while connected; 2.0 came after the disconnect.
    EXPECT_EQ(listener.ids.size(), 1);
}

TEST(TConfigManagerTest, ADestroyedListenerIsForgotten)
{
    TConfigManager config;
    {
        // The inner scope destroys the listener while it is still connected, with no
        // DisconnectParamChanged before it.
        TParamListener listener;
        ASSERT_TRUE(config.ConnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));
    }
    config.SetParam(HeadlandWidth, 3.0, true);  // must not reach the destroyed listener
    SUCCEED();
}

TEST(TConfigManagerTest, AChangeInAnotherThreadReachesTheListenerInItsOwnThread)
{
    TConfigManager config;
    TParamListener listener;
    ASSERT_TRUE(config.ConnectParamChanged(HeadlandWidth, &listener, SLOT(OnParamChanged(EParamID))));

    std::thread writer([&config] { config.SetParam(HeadlandWidth, 24.0, true); });
    writer.join();

    // The writer has ended, but its notification may still be waiting for this thread to process
    // it, so the test waits instead of checking at once.
    ASSERT_TRUE(TestSupport::WaitUntil([&listener] { return !listener.ids.isEmpty(); }));
    EXPECT_EQ(listener.ids, QVector<int>({14113}));
    EXPECT_EQ(listener.lastThread, QThread::currentThread());
}

// Each writer owns its own range of ids and a reader follows it over the same range: writer 1
// stores 0 to 1999 under 102000 to 103999. No id has two writers, so the right value is known to
// be i.
TEST(TConfigManagerTest, ConcurrentWritersAndReadersKeepEveryValue)
{
    constexpr int Writers = 4;
    constexpr int IdsPerWriter = 2000;
    TConfigManager config;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w) {
        // The loop counter is captured by value because it moves on while the thread runs; the
        // manager is shared by reference.
        threads.emplace_back([&config, w] {
            for (int i = 0; i < IdsPerWriter; ++i)
                config.SetParam(EParamID(100000 + w * IdsPerWriter + i), i, false);
        });
        threads.emplace_back([&config, w] {
            for (int i = 0; i < IdsPerWriter; ++i) {
                const QVariant value = config.GetParam(EParamID(100000 + w * IdsPerWriter + i));
                // A reader may overtake its writer and find nothing yet. That is allowed, but a
                // value that is there must be the right one.
                if (value.isValid()) {
                    ASSERT_EQ(value.toInt(), i);
                }
            }
        });
    }
    // Joining comes before the final pass, which expects all values to be present, and before the
    // manager the threads refer to is destroyed.
    for (std::thread &thread : threads)
        thread.join();

    for (int w = 0; w < Writers; ++w) {
        for (int i = 0; i < IdsPerWriter; ++i)
            ASSERT_EQ(config.GetParam(EParamID(100000 + w * IdsPerWriter + i)), QVariant(i));
    }
}

TEST(TConfigManagerTest, UserLogFilterFollowsGroupsAndSwitchedOffEntries)
{
    struct SQuery
    {
        int category, kind, flag, level;
        bool expected;
    };
    struct SCase
    {
        const char *what;
        int categories;
        // Kind, flag and level of the entries to switch off; a category is not part of the entry.
        std::vector<std::tuple<int, int, int>> entriesOff;
        std::vector<SQuery> queries;
    };
    // Categories act as bits: with only 16 enabled, 255 passes because it contains that bit, while
    // 8 and 1 do not. Switching off 1, 0, 9 silences it under both 255 and 16, yet level 12 of the
    // same kind and flag still passes.
    const SCase cases[] = {
        {"everything enabled", ~0, {}, {{255, 1, 0, 9, true}, {16, 2, 1, 5, true}, {1, 0, 0, 0, true}}},
        {"only group 16",
         16,
         {},
         {{255, 1, 0, 9, true}, {16, 2, 1, 5, true}, {8, 2, 1, 5, false}, {1, 1, 0, 9, false}}},
        {"no group", 0, {}, {{255, 1, 0, 9, false}, {16, 2, 1, 5, false}}},
        {"one entry off",
         ~0,
         {{1, 0, 9}},
         {{255, 1, 0, 9, false}, {16, 1, 0, 9, false}, {255, 1, 0, 12, true}, {255, 0, 1, 9, true}}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager for each case keeps switched-off entries from reaching the next one.
        TConfigManager config;
        config.SetUserLogCategories(c.categories);
        for (const auto &[kind, flag, level] : c.entriesOff)
            config.SetUserLogEntryEnabled(kind, flag, level, false);
        for (const SQuery &q : c.queries)
            EXPECT_EQ(config.IsUserLogEnabled(q.category, q.kind, q.flag, q.level), q.expected)
                << q.category << " " << q.kind << " " << q.flag << " " << q.level;
    }
}

TEST(TConfigManagerTest, ASwitchedOffEntryCanBeSwitchedOnAgain)
{
    TConfigManager config;
    config.SetUserLogEntryEnabled(1, 0, 9, false);
    config.SetUserLogEntryEnabled(1, 0, 9, true);
    // No categories were set, so this also relies on a new manager letting 255 through.
    EXPECT_TRUE(config.IsUserLogEnabled(255, 1, 0, 9));
}

} // namespace
