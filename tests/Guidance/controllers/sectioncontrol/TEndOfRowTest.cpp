/*
 * Moves a vehicle about a square field and checks the warning state, alarm flag, text and display
 * time of the end-of-row logic. SetUp publishes the configuration, fills in the settings and loads
 * the field before it creates the object under test; each test then calls At and reads the result.
 * The state carries over from one At to the next, so the order of the steps matters.
 */
#include "TEndOfRow.h"

#include "SectionControlTestSupport.h"
#include "TAlarmManager.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TIdleSteeringLink.h"
#include "TVerdaController.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double North = 0.0;
constexpr double Speed = 8.0;

class TSteeringLink : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    bool engaged = false;
};

// A 100 m square field from the origin; the vehicle drives north (-y) along x = 50 towards
// its northern edge at y = 0.
class TEndOfRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        Set(12998, true);
        Set(12989, 50.0);
        Set(12990, 25.0);
        // A failed load ends SetUp here and the test body is not run.
        ASSERT_TRUE(SectionControlTest::LoadSquareField(m_Boundary, m_Folder.path(), 100.0f));
        m_EndOfRow = std::make_unique<TEndOfRow>();
    }
    void TearDown() override
    {
        // The steering link of one test is a local that is already gone at this point, so the
        // controller must not keep its address.
        m_Controller.m_steeringAPI = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    void At(float y, double speed = Speed, bool reverse = false, double heading = North)
    {
        m_EndOfRow->Update(TWorldPoint(50.0f, y), heading, speed, reverse);
    }
    TEndOfRowAlarm *Alarm() const { return m_EndOfRow->GetAlarm(); }

    TConfigManager m_Config;
    TVerdaController m_Controller;
    TBoundaryController m_Boundary {nullptr};
    QTemporaryDir m_Folder;
    std::unique_ptr<TEndOfRow> m_EndOfRow;
};

TEST_F(TEndOfRowTest, TheWarningRisesAtEachDistanceAndReportsLeavingTheField)
{
    // The distance to the northern edge equals y: 30 is within 50 m only, 20 is also within 25 m,
    // and negative values lie outside the field.
    const struct
    {
        float y;
        int state;
        const char *text;
        int displayTime;
    } steps[] = {
        {80.0f, 0, nullptr, 0},
        {30.0f, 1, "End Of Row: 50 m", 2},
        {20.0f, 2, "End Of Row: 25 m", 5},
        {4.0f, 3, "End Of Row: 5 m", -1},
        {-2.0f, 4, "End Of Row: Exceeded", -1},
        {-20.0f, 4, "End Of Row: Exceeded", -1},
    };
    for (const auto &step : steps) {
        At(step.y);
        EXPECT_EQ(m_EndOfRow->GetState(), step.state) << step.y;
        EXPECT_EQ(Alarm()->IsAlarmTriggered(), step.state != 0) << step.y;
        if (step.text) {
            EXPECT_EQ(Alarm()->GetAlarmDisplayString(), QString::fromLatin1(step.text)) << step.y;
            EXPECT_EQ(Alarm()->GetAlarmDisplayTime(), step.displayTime) << step.y;
        }
    }
    // Back inside with the edge far ahead: cleared.
    At(10.0f, Speed, false, M_PI);
    // Heading south from y = 10, the edge ahead is 90 m away, beyond the 50 m distance.
    EXPECT_EQ(m_EndOfRow->GetState(), 0);
    EXPECT_FALSE(Alarm()->IsAlarmTriggered());
}

TEST_F(TEndOfRowTest, LeavingTheFieldWithoutAWarningRaisesNothing)
{
    // The same kind of position gave state 4 in the test above, but there a warning was already
    // up.
    At(-5.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 0);
    EXPECT_FALSE(Alarm()->IsAlarmTriggered());
}

TEST_F(TEndOfRowTest, ReversingLooksBehind)
{
    // Heading north but reversing southwards: the southern edge is 20 m behind.
    At(80.0f, Speed, true);
    // From y = 80 the edge at y = 100 is 20 m away, within 25 m; driving forwards, the same y
    // gives state 0.
    EXPECT_EQ(m_EndOfRow->GetState(), 2);
    At(20.0f, Speed, true);
    EXPECT_EQ(m_EndOfRow->GetState(), 0);
}

TEST_F(TEndOfRowTest, TheShorterSecondDistanceIsCheckedFirstWhateverTheSettings)
{
    // The first distance is now below the second, and ReloadSettings follows the change. At 20 m
    // only the 25 m distance is reached, at 8 m both are.
    Set(12989, 10.0);
    m_EndOfRow->ReloadSettings();
    At(20.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 2);
    At(8.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 2) << "the 25 m check comes before the 10 m one";
}

TEST_F(TEndOfRowTest, TheWarningNeedsTwoKilometresAnHourAnEnabledAlarmAndEngagedSteering)
{
    // The limit is inclusive: 2.0 warns, and 1.9 takes back the warning already raised.
    At(30.0f, 2.0);
    EXPECT_EQ(m_EndOfRow->GetState(), 1);
    At(30.0f, 1.9);
    EXPECT_EQ(m_EndOfRow->GetState(), 0);
    EXPECT_FALSE(Alarm()->IsAlarmTriggered());

    // The steps above warn without a link set by the test; once one is set, it must also be
    // engaged.
    TSteeringLink steering;
    m_Controller.m_steeringAPI = &steering;
    At(30.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 0) << "steering configured but not engaged";
    steering.engaged = true;
    At(30.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 1);

    // Switching the alarm off takes effect at the next update, without ReloadSettings.
    Set(12998, false);
    At(20.0f);
    EXPECT_EQ(m_EndOfRow->GetState(), 0);
}

TEST_F(TEndOfRowTest, AcknowledgingOnlyRecordsTheTimeAndReloadingRestoresTheTexts)
{
    At(30.0f);
    ASSERT_TRUE(Alarm()->IsAlarmTriggered());
    Alarm()->OnAlarmAck();
    EXPECT_TRUE(Alarm()->IsAlarmTriggered());
    EXPECT_GT(Alarm()->GetLastAcknowledgeTime(), 0);
    EXPECT_EQ(Alarm()->GetParamID(), EParamID(12998));
    EXPECT_EQ(Alarm()->GetPriority(), 1);

    m_EndOfRow->ReloadSettings();
    EXPECT_EQ(Alarm()->GetAlarmDisplayString(), QStringLiteral("End Of Row"));
}

} // namespace
