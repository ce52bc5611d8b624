/*
 * Tests TMMIManager over a real link: status frames from a simulated hard-key box travel through a
 * running ISO manager and come out as key events, and backlight commands go the other way and are
 * read back from the box. Make starts the ISO manager on first use and builds the manager over it,
 * Start begins the search for devices, and Connect waits until a box has been found. Results
 * arrive through threads, timers and queued events, so the tests poll with WaitFor and use a fixed
 * wait where nothing is expected to happen.
 */
#include "../../isobus/services/IsoBusFixture.h"
#include "HardKeyBoxSim.h"
#include "MMILinkFixture.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TISO_Manager.h"
#include "TMMIManager.h"
#include "TMMI_JIN_Client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The key events the manager sends to itself, with the milliseconds since the watch began.
class TKeyWatcher : public QObject
{
public:
    // Times count from construction, so the watcher has to be made just before the input under
    // test.
    explicit TKeyWatcher(QObject *watched)
    {
        watched->installEventFilter(this);
        clock.start();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The check on the type also makes the cast below valid, since only key events are
        // QKeyEvent objects.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            keys << QStringLiteral("%1 %2").arg(event->type() == QEvent::KeyPress ? "press" : "release")
                        .arg(QKeySequence(key->key()).toString());
            times << clock.elapsed();
            EXPECT_EQ(key->modifiers(), Qt::NoModifier);
            // Spontaneous events come from the window system; these have to be the manager's own.
            EXPECT_FALSE(key->spontaneous());
        }
        // Returning false passes the event on, so watching does not change what the manager does
        // with it.
        return false;
    }
    QStringList keys;
    QVector<qint64> times;
    QElapsedTimer clock;
};

// Polls every 10 ms with qWait, which processes events, so timers and queued signals can make the
// condition true. The condition is evaluated once more after the loop, so a change during the last
// wait still counts. It runs at least twice and should therefore have no side effects.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return condition();
}

// The hard-key manager over the link of a running ISO manager, with the boxes a test
// plugs into the box bus.
struct TMMIManagerTest : IsoBusFixture
{
    void SetUp() override { SetConfig(14480, true); }
    // Takes the manager down while the ISO manager, the alarms and the features, to which it was
    // given plain pointers, still exist.
    void TearDown() override { manager.reset(); }

    // The set holds the features that are switched on. The default of 44 gives an enabled manager,
    // an empty set a disabled one.
    TMMIManager &Make(std::set<int> enabled = {44})
    {
        // The ISO manager in m_Manager is kept over repeated calls; the object under test is
        // replaced by each call.
        if (!m_Manager) {
            EXPECT_TRUE(StartManager({44, 45}, {44}));
            // With an empty boxName there is no box bus, link 16 does not become ready, and
            // waiting for it would fail the test.
            if (!boxName.isEmpty()) {
                EXPECT_TRUE(TestSupport::WaitUntil([this] { return m_Manager->IsLinkReady(16); }));
            }
        }
        features = std::make_unique<TFixedFeatures>(std::set<int> {44, 45}, std::move(enabled));
        manager = std::make_unique<TMMIManager>(m_Manager.get(), &alarms, features.get());
        return *manager;
    }

    // A box on the bus, broadcasting its idle status.
    HardKeyBoxSim &PlugBox(quint32 identity = 0x2f, quint8 address = 0x90)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when another box
        // makes it grow.
        boxes.push_back(std::make_unique<HardKeyBoxSim>(boxBus, identity, address));
        boxes.back()->PowerOn();
        return *boxes.back();
    }

    // Starts the manager with one box on the bus and waits until it is connected.
    void Connect()
    {
        // The search has to be running before the box appears, because devices are collected only
        // during a discovery.
        Make().Start();
        PlugBox();
        ASSERT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    }

    // What the first box received, once it holds at least that many frames.
    QStringList Sent(int atLeast = 0)
    {
        QStringList sent;
        if (boxes.empty())
            return sent;
        // Waits for the number of frames only. After a timeout the frames received so far are
        // returned and the caller's comparison fails. With the default of 0 nothing is waited for.
        // The result is the whole history since the box was plugged in, not just the latest
        // frames.
        WaitFor([&] { return boxes.front()->Commands().size() >= atLeast; });
        for (const QByteArray &frame : boxes.front()->Commands())
            sent << QString::fromLatin1(frame.toHex());
        return sent;
    }

    TCountingAlarmManager alarms;
    std::unique_ptr<TFixedFeatures> features;
    std::vector<std::unique_ptr<HardKeyBoxSim>> boxes;
    std::unique_ptr<TMMIManager> manager;
};

} // namespace

TEST_F(TMMIManagerTest, DisabledAtStartNeitherRunsAThreadNorLooks)
{
    Make({}).Start();
    PlugBox(); // no discovery was started: not collected
    QTest::qWait(1200);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(manager->IsDeviceConnected());
    // The alarm object exists even in a disabled manager and can be asked for its text; it is just
    // not raised.
    ASSERT_NE(manager->GetNotFoundAlarm(), nullptr);
    EXPECT_TRUE(alarms.activated.isEmpty());
    EXPECT_EQ(manager->GetNotFoundAlarm()->GetAlarmDisplayString(), QStringLiteral("MMI device not found"));
}

// A second discovery that finds nothing must not raise the alarm again, but switching off and on
// makes it due once more. That is why the count goes from 1 to 2 only after the two SetEnabled
// calls.
TEST_F(TMMIManagerTest, WithoutADeviceTheAlarmIsRaisedOncePerEnable)
{
    Make().Start();
    EXPECT_TRUE(WaitFor([this] { return alarms.activated.size() == 1; }, 20000));
    QTest::qWait(1200); // another empty discovery
    EXPECT_EQ(alarms.activated.size(), 1);
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    EXPECT_TRUE(WaitFor([this] { return alarms.activated.size() == 2; }, 20000));
    // Discovery still repeats: a device turning up now is found.
    PlugBox();
    EXPECT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
}

TEST_F(TMMIManagerTest, UsesTheFirstDeviceFoundAndLightsItsKeys)
{
    Make().Start();
    // No device is connected yet, so the value is kept and goes out with the connection.
    manager->OnBrightnessChanged(50.0);
    HardKeyBoxSim &first = PlugBox(0x51, 0x90);
    // This box has the lower identity, 2f against 51, but the higher address, so the test can tell
    // a choice by address from one by identity.
    HardKeyBoxSim &second = PlugBox(0x2f, 0x91);
    ASSERT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    EXPECT_EQ(manager->GetDeviceName(), first.NameText()); // the lowest address
    EXPECT_EQ(Sent(1), QStringList({"80ff7fffffffffff"})); // 50 % on connection
    // Gives a stray command time to arrive before the list is checked for being empty.
    second.Run(50);
    EXPECT_TRUE(second.Commands().isEmpty());
}

TEST_F(TMMIManagerTest, TurnsKeysIntoKeyEventsOnTheGuiThread)
{
    Connect();
    TKeyWatcher watcher(manager.get());
    QVector<int> pressed;
    QObject::connect(manager.get(), &TMMIManager::MMIButtonPressed, [&pressed](int key) { pressed.append(key); });
    // A frame with a bit set presses a key and the idle frame after it releases the key. The first
    // idle frame changes nothing, so seven frames give three pairs, or six events.
    // MMIButtonPressed reports the same keys once each, as 3, 4 and 5.
    const QByteArray frames[] = {StatusFrame(0),          StatusFrame(0, 0x40), StatusFrame(0),
                                 StatusFrame(0, 0, 0x01), StatusFrame(0),       StatusFrame(0, 0, 0x04),
                                 StatusFrame(0)};
    for (const QByteArray &frame : frames)
        boxes.front()->Broadcast(frame);
    ASSERT_TRUE(WaitFor([&watcher] { return watcher.keys.size() == 6; }));
    EXPECT_EQ(watcher.keys, QStringList({"press F4", "release F4", "press F5", "release F5", "press Enter",
                                         "release Enter"}));
    EXPECT_EQ(pressed, QVector<int>({3, 4, 5}));
}

// On Linux each thread has a directory under /proc/self/task, with its name in the file comm. The
// name ends in a newline, hence the trimming. A thread may end between the listing and the
// opening, so a file that does not open is passed over.
TEST_F(TMMIManagerTest, TheDeviceThreadCarriesItsName)
{
    Make().Start();
    const auto named = [] {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "TMMIThread")
                return true;
        }
        return false;
    };
    EXPECT_TRUE(WaitFor(named, 30000));
}

TEST_F(TMMIManagerTest, SpreadsKnobStepsOverTime)
{
    TMMIManager &mmi = Make();
    mmi.Start(); // gives the knob timer
    struct SCase
    {
        const char *name;
        QVector<int> deltas;
        QStringList keys;
    };
    // Opposite turns cancel steps that are still waiting. For +2 one Down goes out at once and one
    // waits; -5 turns that 1 into -4, which gives four Up. Five keys are sent in all, not seven.
    const SCase cases[] = {
        {"+3", {3}, {"press Down", "press Down", "press Down"}},
        {"+2 then -5", {2, -5}, {"press Down", "press Up", "press Up", "press Up", "press Up"}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        TKeyWatcher watcher(&mmi);
        for (int delta : c.deltas)
            mmi.OnRotaryKnobDelta(delta);
        // The first step goes at once, without waiting for the knob timer.
        QCoreApplication::processEvents();
        EXPECT_FALSE(watcher.keys.isEmpty());
        ASSERT_TRUE(WaitFor([&] { return watcher.keys.size() == c.keys.size(); }));
        // Leaves time for a surplus step to show up before the list is compared.
        QTest::qWait(120);
        EXPECT_EQ(watcher.keys, c.keys);
        // The steps after the first are spaced by the timer, so the last of three keys comes no
        // earlier than 80 ms and the last of five no earlier than 160 ms.
        EXPECT_GE(watcher.times.last(), 40 * (c.keys.size() - 1));
        mmi.removeEventFilter(&watcher);
    }
}

TEST_F(TMMIManagerTest, BacklightLevelsFollowThePercent)
{
    Connect();
    const QStringList before = Sent(1);
    // The level is the percentage of 254 with the fraction cut off: 5 percent is 12.7 and is sent
    // as 12, or 0c, and 50 percent is 127, or 7f. Values outside 0 to 100 are limited first, so -3
    // gives 00 and 130 gives fe.
    const std::pair<int, const char *> cases[] = {{0, "00"}, {1, "02"}, {5, "0c"}, {50, "7f"}, {100, "fe"}, {-3, "00"},
                                                  {130, "fe"}};
    QStringList expected = before;
    for (const auto &c : cases) {
        manager->SetBrightnessPercent(c.first);
        expected << QStringLiteral("80ff%1ffffffffff").arg(QLatin1String(c.second));
    }
    EXPECT_EQ(Sent(expected.size()), expected);

    // The value 3.7 is stored as 5 on this path and sent as 0c, while SetBrightnessPercent above
    // takes 1 as it stands and sends 02.
    manager->OnBrightnessChanged(3.7);
    EXPECT_EQ(manager->GetBrightness(), 5);
    EXPECT_EQ(Sent(expected.size() + 1).last(), QStringLiteral("80ff0cffffffffff"));
    // Switching off sends level 0 but does not lose the stored brightness. Switching on again
    // sends whatever is stored by then, here 100 percent.
    manager->SetBacklightOn(false);
    EXPECT_EQ(Sent(expected.size() + 2).last(), QStringLiteral("80ff00ffffffffff"));
    manager->OnBrightnessChanged(100.0); // stored, not sent while off
    boxes.front()->Run(100);
    EXPECT_EQ(Sent().size(), expected.size() + 2);
    manager->SetBacklightOn(true);
    EXPECT_EQ(Sent(expected.size() + 3).last(), QStringLiteral("80fffeffffffffff"));
}

TEST_F(TMMIManagerTest, NoBacklightWithoutAConnectedBox)
{
    Make();
    HardKeyBoxSim &box = PlugBox();
    // Uses the same link as the manager from Make, but is not started and so has no box to send
    // to.
    TMMIManager idle(m_Manager.get(), &alarms, features.get());
    idle.SetBrightnessPercent(80); // no box connected
    box.Run(100);
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(TMMIManagerTest, NoBoxIsFoundWhileTheLinkHasNoBus)
{
    // Has to come before Make, which starts the ISO manager and looks at the name.
    boxName.clear();
    Make().Start();
    EXPECT_FALSE(m_Manager->IsLinkReady(16));
    manager->SetBrightnessPercent(80);
    QTest::qWait(1200);
    EXPECT_FALSE(manager->IsDeviceConnected());
}

// The bus keeps delivering frames while the box is switched off and on.
TEST_F(TMMIManagerTest, SwitchingOffWhileFramesFlowIsSafe)
{
    Connect();
    // Keeps frames coming while the device side is taken down and built up again.
    boxes.front()->SetPeriod(1, true);
    for (int round = 0; round < 3; ++round) {
        QTest::qWait(50);
        manager->SetEnabled(false);
        // Read without any wait, so the disconnection has to be complete when SetEnabled returns.
        EXPECT_FALSE(manager->IsDeviceConnected());
        manager->SetEnabled(true);
        EXPECT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    }
    manager->Stop();
    EXPECT_FALSE(manager->IsStarted());
}
