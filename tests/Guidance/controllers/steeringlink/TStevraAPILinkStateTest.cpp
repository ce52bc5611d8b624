/*
 * Drives UpdateLinkState one call at a time and checks the two things each call yields: the
 * returned event, where 0 stands for nothing to report, and the state left in the link. The tests
 * set the state directly through the access class and script the answers of the fake link, so a
 * transition can be tried without walking there. The walk itself goes from 0 through a countdown
 * to 1, and the checks started from 2 or 5 end in 3, 4 or 6.
 */
#include "SteeringLinkFixture.h"
#include "TStevraAPITestAccess.h"

#include <QSignalSpy>

// The link state that follows the connection and the check of the controller's
// vehicle profile and geometry, with the event each change reports.
namespace {

using Access = TStevraAPITestAccess;

class TStevraAPILinkStateTest : public LinkedSteeringLinkFixture
{
protected:
    void SetUp() override
    {
        LinkedSteeringLinkFixture::SetUp();
        m_Fake->connected = true;
    }

    int Update() { return Access::UpdateLinkState(*m_Link); }
};

TEST_F(TStevraAPILinkStateTest, AConnectionCountsDownBeforeItSettlesAndALossStartsAgain)
{
    // Calls 1 to 149 report nothing and call 150 reports event 2 with state 1. The countdown then
    // reads 150 again, so it is reloaded on settling.
    for (int tick = 1; tick < 150; ++tick)
        ASSERT_EQ(Update(), 0) << tick;
    EXPECT_EQ(Access::State(*m_Link), 0);
    EXPECT_EQ(Update(), 2);
    EXPECT_EQ(Access::State(*m_Link), 1);
    EXPECT_EQ(Access::Countdown(*m_Link), 150);
    EXPECT_EQ(Update(), 0);

    // A loss from a settled state reports event 1 once and also forgets that the geometry was
    // sent. The next call, still unconnected but now in state 0, is silent.
    Access::State(*m_Link) = 6;
    Access::GeometrySent(*m_Link) = true;
    m_Fake->connected = false;
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(Access::State(*m_Link), 0);
    EXPECT_EQ(Access::Countdown(*m_Link), 150);
    EXPECT_FALSE(Access::GeometrySent(*m_Link));
    EXPECT_EQ(Update(), 0);

    // A partly run countdown starts from the beginning after a loss.
    m_Fake->connected = true;
    // One call takes the countdown below 150. The state is then forced to 2 because a loss in
    // state 0 reports nothing.
    Update();
    Access::State(*m_Link) = 2;
    m_Fake->connected = false;
    EXPECT_EQ(Update(), 1);
    EXPECT_EQ(Access::Countdown(*m_Link), 150);
}

TEST_F(TStevraAPILinkStateTest, AConsoleCheckSettlesByWhichBlocksMatch)
{
    const struct
    {
        // Steering off goes straight to 6 without comparing anything. State 4 covers each case
        // with a wrong geometry, and the event tells whether the profile was right (4) or wrong
        // too (5). State 3 means that the profile alone differs.
        const char *name;
        bool enabled, present, ready, profile, geometry;
        int state, event;
        bool checked;
    } cases[] = {
        {"steering disabled", false, false, false, false, false, 6, 9, false},
        {"controller absent", true, false, true, true, true, 2, 0, false},
        {"settings not ready", true, true, false, true, true, 2, 0, false},
        {"both match", true, true, true, true, true, 6, 9, true},
        {"profile only", true, true, true, true, false, 4, 4, true},
        {"geometry only", true, true, true, false, true, 3, 3, true},
        {"neither", true, true, true, false, false, 4, 5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Link->SetSteeringEnabled(c.enabled);
        m_Fake->controllerPresent = c.present;
        m_Fake->settingsReady = c.ready;
        m_Fake->profileMatches = c.profile;
        m_Fake->geometryMatches = c.geometry;
        // Emptied for each case, so that a size of 88 shows that this very call handed over the
        // profile block.
        m_Fake->checkedProfile.clear();
        Access::State(*m_Link) = 2;
        EXPECT_EQ(Update(), c.event);
        EXPECT_EQ(Access::State(*m_Link), c.state);
        EXPECT_EQ(m_Fake->checkedProfile.size(), c.checked ? 88 : 0);
    }
}

TEST_F(TStevraAPILinkStateTest, TheControllersVerdictSettlesOnlyOnceBothAreIn)
{
    const struct
    {
        // Verdict 2 accepts, 3 and 4 refuse, and 0 and 1 keep the link waiting in state 5. So 3
        // with 2 blames the profile (state 3, event 6), 2 with 3 the geometry (state 4, event 7),
        // and 3 with 4 both (state 4, event 8).
        bool enabled;
        int profile, geometry;
        int state, event;
    } cases[] = {
        {true, 1, 2, 5, 0}, {true, 2, 1, 5, 0}, {true, 0, 0, 5, 0}, {false, 2, 2, 5, 0}, {true, 2, 2, 6, 9},
        {true, 3, 2, 3, 6}, {true, 2, 3, 4, 7}, {true, 3, 4, 4, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.profile << " " << c.geometry);
        m_Link->SetSteeringEnabled(c.enabled);
        m_Fake->profileVerdict = c.profile;
        m_Fake->geometryVerdict = c.geometry;
        Access::State(*m_Link) = 5;
        EXPECT_EQ(Update(), c.event);
        EXPECT_EQ(Access::State(*m_Link), c.state);
    }
}

TEST_F(TStevraAPILinkStateTest, AReadyLinkWhoseControllerGoesAwayChecksAgainWithoutAnEvent)
{
    m_Link->SetSteeringEnabled(true);
    Access::State(*m_Link) = 6;
    m_Fake->controllerPresent = true;
    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(Access::State(*m_Link), 6);
    m_Fake->controllerPresent = false;
    EXPECT_EQ(Update(), 0);
    EXPECT_EQ(Access::State(*m_Link), 2);
}

TEST_F(TStevraAPILinkStateTest, AChangedReceiverFirmwareIsTakenOnce)
{
    m_Fake->firmware = QStringLiteral("3.2.1");
    m_Fake->firmwareChanged = true;
    QSignalSpy versions(m_Controller.get(), SIGNAL(GPSReceiverFirmwareVersionChanged(QString)));
    Update();
    Update();
    EXPECT_FALSE(m_Fake->firmwareChanged);
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(versions[0][0].toString(), "3.2.1");
}

TEST_F(SteeringLinkFixture, WithoutALinkTheStateStaysUnconnected)
{
    Build(3);
    EXPECT_EQ(TStevraAPITestAccess::UpdateLinkState(*m_Link), 0);
    EXPECT_EQ(TStevraAPITestAccess::State(*m_Link), 0);
}

} // namespace
