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

#include <atomic>
#include <memory>
#include <thread>

namespace {

// An ISO manager whose hard-key link is on the bus.
class TIsoWithMMIClient : public TISO_Manager
{
public:
    TISO_Manager_client *GetJINClient(int index) override { return index == 2 ? &client : nullptr; }
    bool IsLinkReady(int kind) override { return kind == TMMI_JIN_Client::MMIDeviceKind && client.IsLocalNameClaimed(); }
    TMMI_JIN_Client client;
};

// The key events the manager sends to itself, with the milliseconds since the watch began.
class TKeyWatcher : public QObject
{
public:
    explicit TKeyWatcher(QObject *watched)
    {
        watched->installEventFilter(this);
        clock.start();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            keys << QStringLiteral("%1 %2").arg(event->type() == QEvent::KeyPress ? "press" : "release")
                        .arg(QKeySequence(key->key()).toString());
            times << clock.elapsed();
            EXPECT_EQ(key->modifiers(), Qt::NoModifier);
            EXPECT_FALSE(key->spontaneous());
        }
        return false;
    }
    QStringList keys;
    QVector<qint64> times;
    QElapsedTimer clock;
};

template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 4000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return condition();
}

struct TMMIManagerTest : ::testing::Test
{
    void SetUp() override
    {
        ConfigManager = &config;
        config.SetParam(EParamID(14480), true, false);
        iso.client.SetBusSend([this](quint64 device, const QByteArray &data) {
            QMutexLocker locker(&sentLock);
            sent.append(QStringLiteral("%1:%2").arg(device, 0, 16).arg(QString::fromLatin1(data.toHex())));
            return true;
        });
    }
    void TearDown() override
    {
        manager.reset();
        ConfigManager = nullptr;
    }

    TMMIManager &Make(std::set<int> enabled = {44})
    {
        features = std::make_unique<TFixedFeatures>(std::set<int> {44, 45}, std::move(enabled));
        manager = std::make_unique<TMMIManager>(&iso, &alarms, features.get());
        return *manager;
    }

    // Starts the manager with one device on the bus and waits until it is connected.
    void Connect(quint64 device = 0x2f)
    {
        Make().Start();
        iso.client.BusDeviceSeen(device);
        ASSERT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    }

    QStringList Sent()
    {
        QMutexLocker locker(&sentLock);
        return sent;
    }

    TConfigManager config;
    TCountingAlarmManager alarms;
    TIsoWithMMIClient iso;
    std::unique_ptr<TFixedFeatures> features;
    std::unique_ptr<TMMIManager> manager;
    QMutex sentLock;
    QStringList sent;
};

} // namespace

TEST_F(TMMIManagerTest, DisabledAtStartNeitherRunsAThreadNorLooks)
{
    Make({}).Start();
    iso.client.BusDeviceSeen(0x2f); // no discovery was started: not collected
    QTest::qWait(1200);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(manager->IsDeviceConnected());
    ASSERT_NE(manager->GetNotFoundAlarm(), nullptr);
    EXPECT_TRUE(alarms.activated.isEmpty());
    EXPECT_EQ(manager->GetNotFoundAlarm()->GetAlarmDisplayString(), QStringLiteral("MMI device not found"));
}

TEST_F(TMMIManagerTest, WithoutADeviceTheAlarmIsRaisedOncePerEnable)
{
    Make().Start();
    QTest::qWait(2300); // two empty discoveries
    EXPECT_EQ(alarms.activated.size(), 1);
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    QTest::qWait(1200);
    EXPECT_EQ(alarms.activated.size(), 2);
    // Discovery still repeats: a device turning up now is found.
    iso.client.BusDeviceSeen(0x2f);
    EXPECT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
}

TEST_F(TMMIManagerTest, UsesTheFirstDeviceFoundAndLightsItsKeys)
{
    iso.client.BusLocalNameClaimed(true);
    Make().Start();
    manager->OnBrightnessChanged(50.0);
    iso.client.BusDeviceSeen(0x51);
    iso.client.BusDeviceSeen(0x2f);
    ASSERT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    EXPECT_EQ(manager->GetDeviceName(), QStringLiteral("2f"));
    EXPECT_EQ(Sent(), QStringList({"2f:80ff7fffffffffff"})); // 50 % on connection
}

TEST_F(TMMIManagerTest, TurnsKeysIntoKeyEventsOnTheGuiThread)
{
    Connect();
    TKeyWatcher watcher(manager.get());
    QVector<int> pressed;
    QObject::connect(manager.get(), &TMMIManager::MMIButtonPressed, [&pressed](int key) { pressed.append(key); });
    const QByteArray frames[] = {StatusFrame(0),          StatusFrame(0, 0x40), StatusFrame(0),
                                 StatusFrame(0, 0, 0x01), StatusFrame(0),       StatusFrame(0, 0, 0x04),
                                 StatusFrame(0)};
    for (const QByteArray &frame : frames)
        iso.client.BusDeviceMessage(0x2f, frame);
    ASSERT_TRUE(WaitFor([&watcher] { return watcher.keys.size() == 6; }));
    EXPECT_EQ(watcher.keys, QStringList({"press F4", "release F4", "press F5", "release F5", "press Enter",
                                         "release Enter"}));
    EXPECT_EQ(pressed, QVector<int>({3, 4, 5}));
}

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
    EXPECT_TRUE(WaitFor(named, 2000));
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
    const SCase cases[] = {
        {"+3", {3}, {"press Down", "press Down", "press Down"}},
        {"+2 then -5", {2, -5}, {"press Down", "press Up", "press Up", "press Up", "press Up"}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        TKeyWatcher watcher(&mmi);
        for (int delta : c.deltas)
            mmi.OnRotaryKnobDelta(delta);
        ASSERT_TRUE(WaitFor([&] { return watcher.keys.size() == c.keys.size(); }));
        QTest::qWait(120);
        EXPECT_EQ(watcher.keys, c.keys);
        EXPECT_LT(watcher.times.first(), 20);
        EXPECT_GE(watcher.times.last(), 40 * (c.keys.size() - 1));
        mmi.removeEventFilter(&watcher);
    }
}

TEST_F(TMMIManagerTest, BacklightLevelsFollowThePercent)
{
    iso.client.BusLocalNameClaimed(true);
    Connect();
    const QStringList before = Sent();
    const std::pair<int, const char *> cases[] = {{0, "00"}, {1, "02"}, {5, "0c"}, {50, "7f"}, {100, "fe"}, {-3, "00"},
                                                  {130, "fe"}};
    QStringList expected = before;
    for (const auto &c : cases) {
        manager->SetBrightnessPercent(c.first);
        expected << QStringLiteral("2f:80ff%1ffffffffff").arg(QLatin1String(c.second));
    }
    EXPECT_EQ(Sent(), expected);

    manager->OnBrightnessChanged(3.7);
    EXPECT_EQ(manager->GetBrightness(), 5);
    EXPECT_EQ(Sent().last(), QStringLiteral("2f:80ff0cffffffffff"));
    manager->SetBacklightOn(false);
    EXPECT_EQ(Sent().last(), QStringLiteral("2f:80ff00ffffffffff"));
    manager->OnBrightnessChanged(100.0); // stored, not sent while off
    EXPECT_EQ(Sent().last(), QStringLiteral("2f:80ff00ffffffffff"));
    manager->SetBacklightOn(true);
    EXPECT_EQ(Sent().last(), QStringLiteral("2f:80fffeffffffffff"));
}

TEST_F(TMMIManagerTest, NoBacklightWhileTheNameIsNotClaimed)
{
    Connect();
    manager->SetBrightnessPercent(80);
    TMMIManager idle(&iso, &alarms, features.get());
    iso.client.BusLocalNameClaimed(true);
    idle.SetBrightnessPercent(80); // no device connected
    EXPECT_TRUE(Sent().isEmpty());
}

// The bus keeps delivering frames while the device is switched off and on.
TEST_F(TMMIManagerTest, SwitchingOffWhileFramesFlowIsSafe)
{
    Connect();
    std::atomic<bool> running {true};
    std::thread bus([this, &running] {
        unsigned char knob = 0;
        while (running) {
            ++knob;
            iso.client.BusDeviceMessage(0x2f, StatusFrame(knob, knob & 1 ? 0x01 : 0));
        }
    });
    for (int round = 0; round < 3; ++round) {
        QTest::qWait(50);
        manager->SetEnabled(false);
        EXPECT_FALSE(manager->IsDeviceConnected());
        manager->SetEnabled(true);
        iso.client.BusDeviceSeen(0x2f);
        EXPECT_TRUE(WaitFor([this] { return manager->IsDeviceConnected(); }));
    }
    running = false;
    bus.join();
    manager->Stop();
    EXPECT_FALSE(manager->IsStarted());
}
