/*
 * Checks how status frames from the console become key and knob signals, how silence of the device
 * raises an alarm, and how the backlight command goes out. Frames enter through the fixture's
 * link, the decoder compares each with the state it kept from the one before, and SEdges logs the
 * resulting signals as text, so their order can be compared too. Most tests run the decoder on the
 * test's own thread. The last one gives it a thread of its own and feeds it from a third, so its
 * signals arrive through the event loop.
 */
#include "MMILinkFixture.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TFixedFeatures.h"
#include "TMMIButtonLogic.h"
#include "TMMIComms.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// The decoder's key and knob signals, as one text per signal.
struct SEdges
{
    // The lambdas hold this pointer and have no context object, so they stay connected until the
    // decoder is destroyed; this object must outlive the last signal.
    explicit SEdges(TMMIButtonLogic &logic)
    {
        QObject::connect(&logic, &TMMIButtonLogic::ButtonPressed, [this](int key) { log << QStringLiteral("down %1").arg(key); });
        QObject::connect(&logic, &TMMIButtonLogic::ButtonReleased, [this](int key) { log << QStringLiteral("up %1").arg(key); });
        QObject::connect(&logic, &TMMIButtonLogic::RotaryKnobDelta, [this](int d) { log << QStringLiteral("knob %1").arg(d); });
    }
    QStringList log;
};

struct TMMIButtonLogicTest : ::testing::Test
{
    void SetUp() override
    {
        ConfigManager = &config;
        // The alarm parameter is on before a decoder exists, because the constructor may switch it
        // off when the feature is absent.
        config.SetParam(EParamID(TMMIButtonLogic::MMIAlarmsParam), true, false);
    }
    void TearDown() override
    {
        // The decoder goes first, while the configuration, the link and the alarm manager it was
        // given still exist.
        logic.reset();
        ConfigManager = nullptr;
    }

    // The decoder gets a bare pointer to the feature set, and the set is replaced first. A test
    // that calls this twice must therefore reset logic before the second call.
    TMMIButtonLogic &Make(std::set<int> available = {45})
    {
        features = std::make_unique<TFixedFeatures>(std::move(available));
        logic = std::make_unique<TMMIButtonLogic>(&link.connection, QThread::currentThread(), &alarms, features.get());
        logic->SetEnabled(true);
        edges = std::make_unique<SEdges>(*logic);
        return *logic;
    }

    TConfigManager config;
    TCountingAlarmManager alarms;
    SMMILink link;
    std::unique_ptr<TFixedFeatures> features;
    std::unique_ptr<TMMIButtonLogic> logic;
    std::unique_ptr<SEdges> edges;
};

} // namespace

TEST_F(TMMIButtonLogicTest, ExportsTheKeyMasks)
{
    // The values repeat because the masks belong to two different key bytes: F1, F2, F3 and HOME
    // go into the second argument of StatusFrame, ESC and KNOB into the third.
    EXPECT_EQ(QVector<int>({F1_KEY_MASK, F2_KEY_MASK, F3_KEY_MASK, HOME_KEY_MASK, ESC_KEY_MASK, KNOB_KEY_MASK}),
              QVector<int>({1, 4, 16, 64, 1, 4}));
}

TEST_F(TMMIButtonLogicTest, ReportsKnobStepsTheShortWayRound)
{
    Make();
    struct SCase
    {
        unsigned char from;
        unsigned char to;
        int delta;
    };
    // The position is one byte and wraps. From 250 to 5 the difference is -245, which plus 256
    // gives 11; from 0 to 129 it is 129 - 256 = -127. Exactly half a turn is not wrapped, so 128
    // and -128 keep the sign of the plain difference.
    const SCase cases[] = {{250, 5, 11}, {5, 250, -11}, {0, 129, -127}, {0, 128, 128}, {128, 0, -128}, {7, 8, 1}};
    for (const SCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.from).arg(c.to).toStdString());
        link.Deliver(StatusFrame(c.from));
        // Moving to the start position can itself log a step, such as 6 from 250 to 0, so the log
        // is emptied before the step under test.
        edges->log.clear();
        link.Deliver(StatusFrame(c.to));
        EXPECT_EQ(edges->log, QStringList({QStringLiteral("knob %1").arg(c.delta)}));
    }
}

TEST_F(TMMIButtonLogicTest, TheFirstFrameGivesKeyPressesButNoKnobStep)
{
    Make();
    // With no earlier position there is nothing to subtract from 200, while the keys are compared
    // with a state in which all are up.
    link.Deliver(StatusFrame(200, F2_KEY_MASK));
    EXPECT_EQ(edges->log, QStringList({"down 1"}));
    EXPECT_EQ(logic->GetKnobPosition(), 200);
}

TEST_F(TMMIButtonLogicTest, ReportsKeyEdgesInKeyOrder)
{
    Make();
    // The bits 0x02 and 0x80 belong to no key and must not produce a signal.
    link.Deliver(StatusFrame(0, F1_KEY_MASK | 0x02, ESC_KEY_MASK));
    link.Deliver(StatusFrame(0, HOME_KEY_MASK | F3_KEY_MASK, KNOB_KEY_MASK | 0x80));
    link.Deliver(StatusFrame(0));
    // Within a frame the order follows the key number, not presses before releases: the second
    // frame gives up 0, down 2, down 3, up 4, down 5.
    EXPECT_EQ(edges->log, QStringList({"down 0", "down 4", "up 0", "down 2", "down 3", "up 4", "down 5", "up 2",
                                       "up 3", "up 5"}));
}

TEST_F(TMMIButtonLogicTest, AnEqualFrameOnlyKeepsTheWatchQuiet)
{
    Make();
    link.Deliver(StatusFrame(9, F1_KEY_MASK));
    edges->log.clear();
    const int deactivations = alarms.deactivations;
    link.Deliver(StatusFrame(9, F1_KEY_MASK));
    EXPECT_TRUE(edges->log.isEmpty());
    // The repeated frame gives no key or knob signal, but it still counts as a sign of life and
    // clears the alarm once more.
    EXPECT_EQ(alarms.deactivations, deactivations + 1);
}

TEST_F(TMMIButtonLogicTest, SilenceRaisesTheAlarmRepeatedlyAndKeepsKeysDown)
{
    Make();
    ASSERT_EQ(alarms.added.size(), 1);
    TAlarm *alarm = alarms.added.first();
    EXPECT_EQ(alarm->GetParamID(), TMMIButtonLogic::MMIAlarmsParam);
    EXPECT_EQ(alarms.activated.size(), 0); // a device that never sent raises nothing

    QElapsedTimer clock;
    clock.start();
    // This one frame starts the watch; after it the device is silent.
    link.Deliver(StatusFrame(40, F2_KEY_MASK));
    // qWait runs the event loop, which the watch needs to notice the silence. The 30 second limit
    // keeps a missing alarm from hanging the test.
    while (alarms.activated.size() < 2 && clock.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_EQ(alarms.activated.size(), 2);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    // The silence makes the knob position unknown, shown as -1, but leaves key 1 held, which is
    // why the next frame reports its release.
    EXPECT_EQ(logic->GetKnobPosition(), -1);

    edges->log.clear();
    link.Deliver(StatusFrame(90));
    EXPECT_EQ(edges->log, QStringList({"up 1"})); // no knob step after the silence
    EXPECT_FALSE(alarm->IsAlarmTriggered());
}

TEST_F(TMMIButtonLogicTest, DisabledTheWatchStaysSilentButFramesAreDecoded)
{
    Make();
    logic->SetEnabled(false);
    link.Deliver(StatusFrame(1, F1_KEY_MASK));
    QTest::qWait(1000);
    EXPECT_EQ(alarms.activated.size(), 0);
    EXPECT_EQ(edges->log, QStringList({"down 0"}));
}

TEST_F(TMMIButtonLogicTest, TheAlarmSwitchIsOffWithoutTheAlarmSetupFeature)
{
    // Building the decoder without feature 45 writes false over the true that SetUp() stored.
    Make({});
    EXPECT_FALSE(config.GetParam(EParamID(TMMIButtonLogic::MMIAlarmsParam)).toBool());
    logic.reset();
    // The first decoder cleared the parameter, so it is set again to show that a decoder with the
    // feature leaves it alone.
    config.SetParam(EParamID(TMMIButtonLogic::MMIAlarmsParam), true, false);
    Make({45});
    EXPECT_TRUE(config.GetParam(EParamID(TMMIButtonLogic::MMIAlarmsParam)).toBool());
    EXPECT_EQ(alarms.added.last()->GetAlarmDisplayString(), QStringLiteral("No comms with MMI"));
}

TEST_F(TMMIButtonLogicTest, SendsTheBacklightThroughItsLink)
{
    Make();
    logic->SendCommand(127);
    // The value 127 travels as 7f in the third byte; the other bytes of the frame are fixed.
    EXPECT_EQ(link.Sent(), QVector<QByteArray>({QByteArray::fromHex("80ff7fffffffffff")}));
}

// The device's logic on its own thread, fed by the bus from a third: the edges reach
// the GUI thread queued, in order.
TEST(TMMIButtonLogicThreadTest, DecodesOnTheDeviceThread)
{
    TAlarmManager alarms;
    TFixedFeatures features({45});
    QThread device;
    device.start();
    auto link = std::make_unique<SMMILink>();
    link->port.moveToThread(&device);
    auto *logic = new TMMIButtonLogic(&link->connection, &device, &alarms, &features);
    // The call runs on the decoder's thread and returns when it is done, so the watch is enabled
    // before the bus sends anything. It would deadlock if the decoder lived on the calling thread.
    QMetaObject::invokeMethod(logic, [logic] { logic->SetEnabled(true); }, Qt::BlockingQueuedConnection);

    QVector<int> pressed;
    QVector<bool> inGui;
    // With qApp as context the lambda runs on the GUI thread, so the two vectors need no lock.
    QObject::connect(logic, &TMMIButtonLogic::ButtonPressed, qApp, [&](int key) {
        pressed.append(key);
        inGui.append(QThread::currentThread() == qApp->thread());
    });
    std::thread bus([&link] {
        // Keys are released between the presses, so the four frames hold exactly two presses, keys
        // 0 and 2.
        for (int keys : {int(F1_KEY_MASK), 0, int(F3_KEY_MASK), 0})
            link->port.AppendReceived(StatusFrame(0, (unsigned char)keys).constData(), 8);
    });
    bus.join();
    QElapsedTimer clock;
    clock.start();
    // The bus is finished here, but the signals may still be queued; qWait lets the GUI thread
    // receive them.
    while (pressed.size() < 2 && clock.elapsed() < 30000)
        QTest::qWait(10);
    EXPECT_EQ(pressed, QVector<int>({0, 2}));
    EXPECT_EQ(inGui, QVector<bool>({true, true}));

    // The device thread must have ended before the decoder is deleted from this one, or it could
    // still be handling an event for it.
    device.quit();
    device.wait();
    delete logic;
}
