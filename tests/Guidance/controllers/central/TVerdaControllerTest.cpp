/*
 * Checks how the controller keeps the driving direction. IsSoftwareReverseTogglePreempted flips
 * it, or swallows the flip when a toggle made while standing has already counted, and
 * IsReverseDetected reads it. The outcome depends on the shared GPS state, so the tests set or
 * reset that state first, and the user log shows which path a toggle took. IsDrivingInReverse
 * decides by receiver type and configuration whether the receiver's answer is used at all.
 */
#include "TVerdaController.h"

#include "TConfigManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TGPSOtherAPI.h"
#include "TUserLogAccessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Puts the shared GPS information in the state of a vehicle that drives at 5 m/s or
// stands, both with a good fix, the way the GPS chain writes it.
void SetVehicleMoving(bool moving)
{
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Speed = moving ? 5.0f : 0.0f;
    record.Heading = 0.5f;
    TGPSInfoProxy().SetGPSDataEx(record, true);
}

// Both messages of a toggle begin this way, the one for the mark and the one for the direction;
// the entry of the speed check does not.
bool IsToggleEntry(const SUserLogEntry &entry)
{
    return entry.message.startsWith(QLatin1String("IsSoftware"));
}

// A controller of its own for each test, with the configuration store and the user log
// it writes to, and a vehicle whose movement the test decides.
class TVerdaControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_controller is a member and so is constructed before SetUp runs; these pointers are set
        // here only after its constructor has finished.
        ConfigManager = &m_config;
        UserLogAccessorPtr = &m_log;
        TGPSInfoProxy().Reset();
    }

    void TearDown() override
    {
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    // The toggle's entries, without those of the GPS update that moves the vehicle.
    QStringList LoggedMessages() const
    {
        QStringList messages;
        for (const SUserLogEntry &entry : m_log.GetEntries()) {
            if (IsToggleEntry(entry))
                messages.append(entry.message);
        }
        return messages;
    }

    TConfigManager m_config;
    TUserLogAccessor m_log;
    TVerdaController m_controller;
};

// Does without the fixture, whose own controller would already have set the pointer.
TEST(TVerdaControllerPtrTest, PointsAtTheControllerWhileItExists)
{
    EXPECT_EQ(VerdaControllerPtr, nullptr);
    {
        TVerdaController controller;
        EXPECT_EQ(VerdaControllerPtr, &controller);
        EXPECT_EQ(controller.m_gpsAPI, nullptr);
        EXPECT_EQ(controller.m_steeringAPI, nullptr);
        EXPECT_FALSE(controller.m_steeringLinked);
        EXPECT_FALSE(controller.IsReverseDetected());
    }
    EXPECT_EQ(VerdaControllerPtr, nullptr);
}

TEST_F(TVerdaControllerTest, ReverseToggleCountsAToggleWhileStandingOnce)
{
    // manual tells a toggle by hand from one by the receiver, and reverseAfter is the direction
    // expected right after this toggle, not at the end of the case.
    struct SToggle
    {
        bool moving;
        bool manual;
        bool reverseAfter;
    };
    struct SCase
    {
        const char *what;
        std::vector<SToggle> toggles;
        QStringList messages;
    };
    // A toggle while standing flips the direction and leaves a mark. In the first case the next
    // manual toggle while moving only takes the mark away, so the direction stays reverse. In the
    // fourth the receiver flips in spite of the mark and removes it without an entry; were it
    // still there, the last manual toggle would be swallowed and give false, not true.
    const SCase cases[] = {
        {"manual while standing, then manual while moving",
         {{false, true, true}, {true, true, true}},
         {"IsSoftwareReverseTogglePreempted: true", "IsSoftwareReverseDetected: true",
          "IsSoftwareReverseTogglePreempted: false"}},
        {"manual while moving, twice",
         {{true, true, true}, {true, true, false}},
         {"IsSoftwareReverseDetected: true", "IsSoftwareReverseDetected: false"}},
        {"the receiver while moving toggles every time",
         {{true, false, true}, {true, false, false}, {true, false, true}},
         {"IsSoftwareReverseDetected: true", "IsSoftwareReverseDetected: false", "IsSoftwareReverseDetected: true"}},
        {"the receiver clears the mark of a toggle while standing",
         {{false, false, true}, {true, false, false}, {true, true, true}},
         {"IsSoftwareReverseTogglePreempted: true", "IsSoftwareReverseDetected: true",
          "IsSoftwareReverseDetected: false", "IsSoftwareReverseDetected: true"}},
        {"standing toggles always count",
         {{false, true, true}, {false, true, false}},
         {"IsSoftwareReverseTogglePreempted: true", "IsSoftwareReverseDetected: true",
          "IsSoftwareReverseTogglePreempted: true", "IsSoftwareReverseDetected: false"}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own log and controller, so neither a direction nor a mark carries
        // over. The log is declared first and so outlives the controller.
        TUserLogAccessor log;
        UserLogAccessorPtr = &log;
        TGPSInfoProxy().Reset();
        TVerdaController controller;

        for (const SToggle &toggle : c.toggles) {
            SetVehicleMoving(toggle.moving);
            controller.IsSoftwareReverseTogglePreempted(true, toggle.manual);
            EXPECT_EQ(controller.IsReverseDetected(), toggle.reverseAfter);
        }

        QStringList messages;
        for (const SUserLogEntry &entry : log.GetEntries()) {
            if (!IsToggleEntry(entry))
                continue;
            messages.append(entry.message);
            EXPECT_TRUE(entry.source.isEmpty());
            EXPECT_EQ(std::make_tuple(entry.category, entry.kind, entry.flag, entry.level),
                      std::make_tuple(255, 1, 0, 9));
        }
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(TVerdaControllerTest, ACallerHoldingTheGPSLockTogglesWithoutLockingAgain)
{
    SetVehicleMoving(true);
    TGPSInfoProxy proxy;
    // The lock is held from here across the toggle, whose first argument, false, keeps it from
    // taking the lock itself.
    proxy.Lock();
    // The GPS mutex is not recursive: locking it again here would never return.
    m_controller.IsSoftwareReverseTogglePreempted(false, true);
    proxy.Unlock();
    EXPECT_TRUE(m_controller.IsReverseDetected());
    EXPECT_EQ(LoggedMessages(), QStringList({"IsSoftwareReverseDetected: true"}));
}

TEST_F(TVerdaControllerTest, WithoutAFixTheVehicleCountsAsStanding)
{
    // SetUp has reset the GPS state and no record is written here, so even a toggle by the
    // receiver leaves the mark of one made while standing.
    m_controller.IsSoftwareReverseTogglePreempted(false, false);
    EXPECT_TRUE(m_controller.IsReverseDetected());
    EXPECT_EQ(LoggedMessages(), QStringList({"IsSoftwareReverseTogglePreempted: true", "IsSoftwareReverseDetected: true"}));
}

TEST_F(TVerdaControllerTest, ARefusedEntryIsNotWrittenButTheToggleHappens)
{
    // 1, 0 and 9 are the kind, flag and level that the toggle's entries carry.
    m_config.SetUserLogEntryEnabled(1, 0, 9, false);
    SetVehicleMoving(true);
    m_controller.IsSoftwareReverseTogglePreempted(true, true);
    EXPECT_TRUE(m_controller.IsReverseDetected());
    EXPECT_TRUE(LoggedMessages().isEmpty());
}

TEST_F(TVerdaControllerTest, TogglesFromTwoThreadsAreNeverLost)
{
    m_config.SetUserLogCategories(0);
    SetVehicleMoving(true);
    // A lost toggle shows as a wrong direction after an even number of toggles; each
    // round gives a race another chance to show.
    constexpr int Rounds = 20;
    // Two threads give 20002 toggles, an even number, so the direction ends forward; one lost
    // leaves 20001 and ends in reverse. The count per thread is odd, so losing all toggles of one
    // thread would show as well. Two lost toggles would cancel out, which is why one round is not
    // enough.
    constexpr int TogglesPerThread = 10001;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([this] {
                for (int i = 0; i < TogglesPerThread; ++i)
                    m_controller.IsSoftwareReverseTogglePreempted(false, false);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        ASSERT_FALSE(m_controller.IsReverseDetected()) << "round " << round;
    }
}

TEST_F(TVerdaControllerTest, WithoutSwitchOrReceiverTheVehicleDrivesForward)
{
    // With no fix this toggle counts and sets the direction to reverse, yet the answers below stay
    // forward: without a receiver the controller's own direction is not used.
    m_controller.IsSoftwareReverseTogglePreempted(true, true);
    for (bool toggleAllowed : {false, true})
        EXPECT_FALSE(m_controller.IsDrivingInReverse(toggleAllowed));
}

TEST_F(TVerdaControllerTest, TheReceiverDecidesForIntegratedReceiversOrWhenConfigured)
{
    struct Case
    {
        int receiverType;
        bool reverseFromReceiver;
        bool withReceiver;
        bool receiverDecides;
    };
    // Type 4 needs the setting: false without it, true with it. Types 2 and 5 do without it. The
    // last row has no receiver, so even type 5 answers false.
    const std::vector<Case> cases = {
        {4, false, true, false}, {3, false, true, false}, {4, true, true, true},
        {2, false, true, true},  {5, false, true, true},  {5, false, false, false},
    };
    TGPSInfoProxy().Reset();
    TGPSOtherAPI receiver;
    // The receiver's answer is the controller's direction: reverse.
    m_controller.IsSoftwareReverseTogglePreempted(false, false);
    ASSERT_TRUE(m_controller.IsReverseDetected());
    for (const Case &c : cases) {
        m_config.SetParam(EParamID(12570), c.receiverType, false);
        m_config.SetParam(EParamID(12664), c.reverseFromReceiver, false);
        m_controller.m_gpsAPI = c.withReceiver ? &receiver : nullptr;
        EXPECT_EQ(m_controller.IsDrivingInReverse(true), c.receiverDecides) << c.receiverType << " " << c.reverseFromReceiver;
    }
    // receiver is a local and ends before the fixture's controller does, so the pointer to it must
    // not stay behind.
    m_controller.m_gpsAPI = nullptr;
    QStringList messages;
    // Reads the whole log, as LoggedMessages would drop the entry looked for here.
    for (const SUserLogEntry &entry : m_log.GetEntries())
        messages.append(entry.message);
    EXPECT_TRUE(messages.contains(QStringLiteral("TGPSAPI::SpeedTooLow")));
}

} // namespace
