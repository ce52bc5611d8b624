#include "TVerdaController.h"

#include "ParameterRegistry.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TConfigManager.h"
#include "TIdleSteeringLink.h"
#include "TUserLogAccessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

const EParamID DrivingDirection = EParamID(ParameterRegistry::DrivingDirectionNumber);

// A steering link whose driver's station direction the test turns.
class TStationSteering : public TIdleSteeringLink
{
public:
    bool IsReverseStationReady() const override { return reversed; }

    std::atomic<bool> reversed {false};
};

class TVerdaControllerStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        // The alarm's enable switch: only an enabled alarm is raised.
        m_Config.SetParam(EParamID(13380), true, false);
        UserLogAccessorPtr = &m_Log;
        m_Alarm = new TAlarm(13380, QStringLiteral("Driver's Station Direction Changed"), 4, 1, 3,
                             EDiagnosticComponent(2), 40003, EDTCSeverity(2), QString(), -999, -1,
                             QString(), QString(), false, 0);
        m_Controller.m_alarmManager->AddAlarm(m_Alarm);
        m_Controller.m_driverStationDirectionAlarm = m_Alarm;
        m_Controller.m_steeringAPI = &m_Steering;
    }

    void TearDown() override
    {
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
    TStationSteering m_Steering;
    TAlarm *m_Alarm = nullptr;
};

} // namespace

TEST_F(TVerdaControllerStationTest, WithoutASteeringLinkTheStationFacesForward)
{
    m_Controller.m_steeringAPI = nullptr;
    m_Steering.reversed = true;
    EXPECT_FALSE(m_Controller.IsReverseStationReady(0.0f));
}

TEST_F(TVerdaControllerStationTest, AChangeIsAdoptedAfterMoreThanTwentyCallsAndRaisesTheAlarmMeanwhile)
{
    m_Steering.reversed = true;
    EXPECT_TRUE(m_Controller.IsReverseStationReady(1.0f)) << "the first report is taken as it is";
    EXPECT_FALSE(m_Alarm->IsAlarmTriggered());

    m_Steering.reversed = false;
    for (int call = 1; call <= 20; ++call) {
        SCOPED_TRACE(call);
        EXPECT_TRUE(m_Controller.IsReverseStationReady(1.0f + 0.01f * call));
        EXPECT_TRUE(m_Alarm->IsAlarmTriggered());
    }
    EXPECT_FALSE(m_Controller.IsReverseStationReady(1.3f)) << "the 21st call that sees it";
    EXPECT_FALSE(m_Controller.IsReverseStationReady(1.3f));
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered()) << "only raised afresh by the next difference";
}

TEST_F(TVerdaControllerStationTest, ATurnOfMoreThanAQuarterAdoptsAtOnce)
{
    const struct
    {
        float from, to;
        bool adopted;
    } cases[] = {
        {0.0f, 1.6f, true},
        {0.0f, 1.5f, false},
        {6.2f, 1.5f, true},  // across north, 1.58 rad the short way round
        {6.2f, 1.4f, false}, // 1.48 rad
        {3.0f, -0.2f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        TVerdaController controller;
        controller.m_steeringAPI = &m_Steering;
        m_Steering.reversed = false;
        controller.IsReverseStationReady(c.from);
        m_Steering.reversed = true;
        EXPECT_EQ(controller.IsReverseStationReady(c.to), c.adopted);
    }
}

TEST_F(TVerdaControllerStationTest, CallsFromSeveralThreadsShareOneState)
{
    m_Steering.reversed = true;
    std::vector<std::thread> threads;
    std::atomic<int> reversedAnswers {0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                reversedAnswers += m_Controller.IsReverseStationReady(0.5f) ? 1 : 0;
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(reversedAnswers, 800);
}

namespace {

// A steering link that reports a fault code.
class TFaultSteering : public TIdleSteeringLink
{
public:
    bool GetFaultCode(QByteArray &out) const override
    {
        out = code;
        return !code.isEmpty();
    }
    QByteArray code;
};

} // namespace

TEST_F(TVerdaControllerStationTest, EachChangedStatusItemIsLoggedWithItsValues)
{
    m_Controller.LogSteeringStatusChanges(QStringLiteral("ggxgggggdggg"), QStringLiteral("ggggggggbggg"));
    m_Controller.LogSteeringStatusChanges(QStringLiteral("bgggggcgggdg"), QStringLiteral("cgggggggggdg"));
    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].source, "Steering status: Steering subsystem status changed");
    EXPECT_EQ(entries[0].message, "Unknown");
    EXPECT_EQ((std::vector<int> {entries[0].category, entries[0].kind, entries[0].flag, entries[0].level}),
              (std::vector<int> {255, 2, 0, 0}));
    EXPECT_EQ(entries[1].source, "Steering status: Engaged status changed");
    EXPECT_EQ(entries[1].message, "Degraded");
    EXPECT_EQ(entries[2].source, "Steering status: Position accuracy changed");
    EXPECT_EQ(entries[2].message, "Bad");
    EXPECT_EQ(entries[2].level, 13);
    EXPECT_EQ(entries[3].source, "Steering status: Calibration status changed");
    EXPECT_EQ(entries[3].message, "Caution");
    EXPECT_EQ((std::vector<int> {entries[3].category, entries[3].kind, entries[3].flag, entries[3].level}),
              (std::vector<int> {16, 2, 1, 0}));
}

TEST_F(TVerdaControllerStationTest, TheGPSStatusItemHasItsOwnValues)
{
    m_Controller.LogSteeringStatusChanges(QStringLiteral("gggggggbgggg"), QStringLiteral("gggggggggggg"));
    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].source, "GPS status changed");
    EXPECT_EQ((std::vector<int> {entries[0].kind, entries[0].flag, entries[0].level}), (std::vector<int> {1, 0, 0}));
}

TEST_F(TVerdaControllerStationTest, TheSubsystemEventIsHandedOutOnceAndAPowerCycleLogged)
{
    m_Controller.SetSteeringSubsystemEvent(2);
    EXPECT_TRUE(m_Log.GetEntries().isEmpty());
    m_Controller.SetSteeringSubsystemEvent(1);
    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].message, "PVED requires powercycle");
    EXPECT_EQ(entries[0].source, "Sable-3 steering subsystem event");
    EXPECT_EQ((std::vector<int> {entries[0].category, entries[0].kind, entries[0].flag, entries[0].level}),
              (std::vector<int> {16, 2, 1, 5}));
    EXPECT_EQ(m_Controller.TakeSteeringSubsystemEvent(), 1);
    EXPECT_EQ(m_Controller.TakeSteeringSubsystemEvent(), 0);
}

TEST_F(TVerdaControllerStationTest, NoFaultTextWithoutAFault)
{
    TFaultSteering steering;
    m_Controller.m_steeringAPI = &steering;
    EXPECT_TRUE(m_Controller.GetSteeringFaultText().isEmpty());
    m_Controller.m_steeringAPI = nullptr;
    EXPECT_TRUE(m_Controller.GetSteeringFaultText().isEmpty());
}

// The steering controller's alarm key is padded with zero bytes to its fixed size; the
// steering link's table names it.
TEST_F(TVerdaControllerStationTest, AFaultCodeIsNamedByTheSteeringLinksTable)
{
    TFaultSteering steering;
    m_Controller.m_steeringAPI = &steering;
    steering.code = QByteArray("over_current") + QByteArray(20, '\0');
    EXPECT_EQ(m_Controller.GetSteeringFaultText(), QStringLiteral("Current exceeds threshold of 50A"));
    steering.code = "crc_fault";
    EXPECT_EQ(m_Controller.GetSteeringFaultText(), QStringLiteral("Firmware is corrupted"));
    steering.code = "no_such_key";
    EXPECT_TRUE(m_Controller.GetSteeringFaultText().isEmpty());
    m_Controller.m_steeringAPI = nullptr;
}

// Driving follows the driver's station the controller reports into a state of its own and
// never touches the dealer's swap of the valve's drive direction (bit 5 of 12931, with the
// disengage sensor type beside it).
TEST_F(TVerdaControllerStationTest, TheDrivingDirectionIsKeptApartFromTheDealersSwap)
{
    const EParamID tuning = EParamID(12931);
    const EParamID direction = DrivingDirection;
    m_Config.SetParam(tuning, 32 | 3, false);
    const struct
    {
        bool reversed;
        int kept;
    } reports[] = {{false, 0}, {true, 1}, {true, 1}, {false, 0}, {true, 1}};
    for (const auto &c : reports) {
        m_Steering.reversed = c.reversed;
        m_Controller.UpdateDriveDirection();
        EXPECT_EQ(m_Config.GetParam(direction).toInt(), c.kept) << c.reversed;
        EXPECT_EQ(m_Config.GetParam(tuning).toInt(), 32 | 3) << c.reversed;
    }
    m_Config.SetParam(tuning, 1, false);
    m_Steering.reversed = false;
    m_Controller.UpdateDriveDirection();
    EXPECT_EQ(m_Config.GetParam(tuning).toInt(), 1);

    m_Controller.m_steeringAPI = nullptr;
    m_Controller.UpdateDriveDirection();
    EXPECT_EQ(m_Config.GetParam(direction).toInt(), 0);
}

// The guidance starts from the kept direction: a station left reversed stays reversed
// until the controller's report of another direction is confirmed.
TEST_F(TVerdaControllerStationTest, TheGuidanceStartsFromTheKeptDrivingDirection)
{
    m_Steering.reversed = true;
    m_Controller.UpdateDriveDirection();
    m_Steering.reversed = false;
    EXPECT_TRUE(m_Controller.IsReverseStationReady(0.5f));
    EXPECT_TRUE(m_Alarm->IsAlarmTriggered()) << "the report differs from the kept direction";
    for (int call = 0; call < 21; ++call)
        m_Controller.IsReverseStationReady(0.5f);
    EXPECT_FALSE(m_Controller.IsReverseStationReady(0.5f));
}

// A six-boom job keeps its sixth coverage path's worked area beside the direction: a
// direction kept under the area's number would start the guidance reversed and be
// written over the area at the first drive.
TEST_F(TVerdaControllerStationTest, ASixBoomJobsWorkedAreaSurvivesDriving)
{
    const EParamID sixthPathArea = EParamID(13785 + 5);
    for (const double area : {1.2, 5432.1}) {
        SCOPED_TRACE(area);
        m_Config.SetParam(sixthPathArea, area, false);
        EXPECT_FALSE(m_Controller.IsReverseStationReady(0.5f)) << "the station faces forward";
        for (const bool reversed : {false, true, false}) {
            m_Steering.reversed = reversed;
            m_Controller.UpdateDriveDirection();
            EXPECT_EQ(m_Config.GetParam(DrivingDirection).toInt(), reversed ? 1 : 0);
            EXPECT_DOUBLE_EQ(m_Config.GetParam(sixthPathArea).toDouble(), area) << reversed;
        }
    }
}
