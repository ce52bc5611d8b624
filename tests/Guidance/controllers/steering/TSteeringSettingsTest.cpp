/*
 * Checks that TSteeringSettingsProxy passes calibration queries and results to the steering link,
 * writes results to the user log and stores the hydraulics mark in the configuration. The fixture
 * puts a configuration and a log behind the global pointers and creates a controller without a
 * link; tests that need one attach the recording link first. The last test stands apart from the
 * fixture and destroys and recreates the global navigation state, which it has to leave in place.
 */
#include "TConfigManager.h"
#include "TIdleSteeringLink.h"
#include "TParamWriteRecorder.h"
#include "TSteeringSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int CalibrationLogCategory = 255;
constexpr int CalibrationLogKind = 2;

// A link that remembers the calibration results handed to it and answers each status
// query with a flag of its own.
class TCalibratingLink : public TIdleSteeringLink
{
public:
    struct SResult
    {
        int kind;
        bool succeeded;
        bool apply;
    };

    bool GetCalibrationStatus(int kind, bool *out) const override
    {
        // The order of the queries is kept, so a test can check which kind each proxy method asks
        // for; the list is mutable because the query is const.
        asked.push_back(kind);
        if (out)
            *out = true;
        return kind == doneKind;
    }
    int SetCalibrationOption(int kind, bool succeeded, bool apply) override
    {
        results.push_back({kind, succeeded, apply});
        return 0;
    }
    void SetCalibrationModeFlag(bool set) override { modeFlag = set; }

    // Matches none of the kinds 0 to 3 that the proxy asks for, so by default nothing counts as
    // calibrated.
    int doneKind = -1;
    bool modeFlag = false;
    mutable std::vector<int> asked;
    std::vector<SResult> results;
};

class TSteeringSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
    }
    void TearDown() override
    {
        // Both pointers refer to members of the fixture and must not outlive them.
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TVerdaController m_Controller;
    TCalibratingLink m_Link;
};

} // namespace

TEST_F(TSteeringSettingsTest, WithoutASteeringInterfaceNothingIsCalibratedButResultsAreStillLogged)
{
    TSteeringSettingsProxy settings;
    // Starts true so that a query which wrote false without an interface would be noticed below.
    bool out = true;
    EXPECT_FALSE(settings.GetSteeringStatus(&out));
    EXPECT_FALSE(settings.GetCalibrationStatusB(&out));
    EXPECT_FALSE(settings.GetCalibrationStatusC(&out));
    EXPECT_FALSE(settings.GetHydraulicsCalibrationStatus(&out));
    EXPECT_TRUE(out);

    settings.SetCompassCalibrationResult(false);

    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    // Stops the test here if the log is empty, before entries[0] is read.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].source, QStringLiteral("Compass Calibration"));
    EXPECT_EQ(entries[0].message, QStringLiteral("Failed"));
    EXPECT_EQ(entries[0].category, CalibrationLogCategory);
    EXPECT_EQ(entries[0].kind, CalibrationLogKind);
    EXPECT_EQ(entries[0].level, 5);
}

TEST_F(TSteeringSettingsTest, StatusQueriesAskTheInterfaceForTheirKind)
{
    m_Controller.m_steeringAPI = &m_Link;
    // Of the four queries below, the one that asks for kind 2 alone may answer true.
    m_Link.doneKind = 2;
    TSteeringSettingsProxy settings;
    bool out = false;

    // A null flag is allowed: it reaches the link, which then skips writing it.
    EXPECT_FALSE(settings.GetSteeringStatus(nullptr));
    EXPECT_FALSE(settings.GetCalibrationStatusB(nullptr));
    EXPECT_TRUE(settings.GetCalibrationStatusC(&out));
    EXPECT_FALSE(settings.GetHydraulicsCalibrationStatus(nullptr));

    EXPECT_EQ(m_Link.asked, (std::vector<int> {0, 1, 2, 3}));
    EXPECT_TRUE(out) << "the interface fills the caller's flag";

    settings.SetCalibrationModeFlag(true);
    EXPECT_TRUE(m_Link.modeFlag);
}

TEST_F(TSteeringSettingsTest, EachResultIsLoggedUnderItsCodeAndHandedOnWithItsApplyFlag)
{
    m_Controller.m_steeringAPI = &m_Link;
    TSteeringSettingsProxy settings;
    // The wheel angle sensor entries are switched off in the log filter; the result
    // still reaches the controller.
    m_Config.SetUserLogEntryEnabled(CalibrationLogKind, 0, 6, false);

    // Passes an apply flag of false; the two setters below take no such argument, and their
    // results arrive at the link with apply true.
    settings.SetMountingBiasCalibrationResult(true, false);
    settings.SetCompassCalibrationResult(false);
    settings.SetWASCalibrationResult(true);

    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    // Three results but two entries: the filtered one is missing from the log, while the link
    // below still has all three.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].source, QStringLiteral("Mounting Bias Calibration"));
    EXPECT_EQ(entries[0].message, QStringLiteral("Succeeded"));
    EXPECT_EQ(entries[0].level, 11);
    EXPECT_EQ(entries[1].source, QStringLiteral("Compass Calibration"));
    EXPECT_EQ(entries[1].message, QStringLiteral("Failed"));

    // Kind, success and apply in call order: 0 is the mounting bias, 1 the compass, 2 the wheel
    // angle sensor.
    const TCalibratingLink::SResult expected[] = {{0, true, false}, {1, false, true}, {2, true, true}};
    ASSERT_EQ(m_Link.results.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_Link.results[i].kind, expected[i].kind) << i;
        EXPECT_EQ(m_Link.results[i].succeeded, expected[i].succeeded) << i;
        EXPECT_EQ(m_Link.results[i].apply, expected[i].apply) << i;
    }
}

TEST_F(TSteeringSettingsTest, TheHydraulicsMarkIsWrittenWithNotification)
{
    TParamWriteRecorder recorder;
    // Listening has to start before the write, or the recorder would miss it.
    recorder.Listen(m_Config, EParamID(12938));

    TSteeringSettingsProxy().SetHydraulicCalibrationDone(true);

    // Exactly one write, so the mark is not announced twice; no steering link is attached, and
    // none is needed for it.
    ASSERT_EQ(recorder.writes.size(), 1);
    EXPECT_EQ(recorder.writes[0].first, 12938);
    EXPECT_TRUE(recorder.writes[0].second.toBool());
}

TEST(TNavigationSettingsTest, TheSteeringSettingsLiveAndDieWithTheGlobalState)
{
    CreateNavigationSettings();
    ASSERT_NE(NavigationSettings, nullptr);
    ASSERT_NE(GlobalSteeringSettings(), nullptr);

    DestroyNavigationSettings();
    EXPECT_EQ(NavigationSettings, nullptr);
    EXPECT_EQ(GlobalSteeringSettings(), nullptr);
    // With the global state gone the query must still answer false and not reach through the null
    // pointer.
    bool out = true;
    EXPECT_FALSE(TSteeringSettingsProxy().GetSteeringStatus(&out));

    // Later tests of this executable use the global state.
    CreateNavigationSettings();
}
