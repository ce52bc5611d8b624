#include "SteeringLinkFixture.h"
#include "TestPaths.h"

// Building the steering link over the scripted library: what it binds, asks for and
// registers, and what it leaves alone when it cannot steer.
namespace {

using TStevraAPIConstructionTest = SteeringLinkFixture;

TEST_F(TStevraAPIConstructionTest, ACompleteLibraryGivesALinkThatReceivesEventsAndKnowsTheBrand)
{
    Build(5);
    EXPECT_TRUE(m_Link->IsSteeringLinkAvailable());
    EXPECT_EQ(EntryCalls(), QStringList({"Initialise", "GetStevraLink(0)"}));
    TFakeStevraLink *fake = Fake();
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->eventReceiver, m_Link.get());
    // No application brand is brand 6.
    EXPECT_EQ(fake->calls, QStringList({"SetBrandMode(0)"}));

    m_Link.reset();
    EXPECT_EQ(EntryCalls().last(), "Destroy");
    EXPECT_EQ(Fake(), nullptr);
}

TEST_F(TStevraAPIConstructionTest, WithoutDestroyOrForAnotherReceiverTheLinkCannotSteer)
{
    {
        SCOPED_TRACE("library without Destroy");
        EntryCalls(TestSupport::TestPath("FakeStevraNoDestroy")).clear();
        Build(5, TestSupport::TestPath("FakeStevraNoDestroy"));
        EXPECT_FALSE(m_Link->IsSteeringLinkAvailable());
        EXPECT_EQ(Fake(TestSupport::TestPath("FakeStevraNoDestroy")), nullptr);
        m_Link.reset();
        EXPECT_TRUE(EntryCalls(TestSupport::TestPath("FakeStevraNoDestroy")).isEmpty());
    }
    {
        SCOPED_TRACE("receiver type 3");
        Build(3);
        EXPECT_FALSE(m_Link->IsSteeringLinkAvailable());
        EXPECT_EQ(Fake(), nullptr);
        EXPECT_FALSE(EntryCalls().contains("GetStevraLink(0)"));
    }
}

TEST_F(TStevraAPIConstructionTest, TheControllersTroubleCodesAndTheNtripAlarmAreRegistered)
{
    Build(5);
    const struct
    {
        int component;
        int number;
        const char *prefix;
        int severity;
        int flag;
        const char *description;
        int descriptionType;
    } codes[] = {
        {1, 1051, "U", 1, 0, "Compact Flash file system has failed to mount.", 0},
        {2, 1052, "U", 1, 1, "Steering Subsystem firmware version is incorrect.", 0},
        {2, 1079, "U", 1, 1, "Wheel angle sensor disconnected.  Check connection or replace faulty sensor.", 0},
        {2, 100, "TC", 1, 1, "Inertial sensor X accelerometer is outside  normal operating range.", 0},
        {1, 8004, "TC", 1, 0, "OmniSTAR Seeding: Seeding is not yet available.", 0},
        {2, 8011, "TC", 1, 0, "Max angle is incorrectly set and can be exceeded.", 0},
        {2, 40012, "D", 1, 0, "", 1},
    };
    for (const auto &c : codes) {
        SCOPED_TRACE(c.number);
        const SRegisteredTroubleCode code = Code(c.component, c.number);
        EXPECT_EQ(code.number, c.number);
        EXPECT_EQ(code.kind, c.prefix);
        EXPECT_EQ(int(code.severity), c.severity);
        EXPECT_EQ(code.option, c.flag);
        EXPECT_EQ(code.description, c.description);
        EXPECT_EQ(code.descriptionType, c.descriptionType);
        EXPECT_FALSE(code.active);
    }
    int registered = 0;
    for (int component : {1, 2})
        for (int number = 0; number <= 40012; ++number)
            registered += Code(component, number).number != 0;
    // The controller's codes and the NTRIP alarm's.
    EXPECT_EQ(registered, 111 + 1);
    // Codes are known by component and number together.
    EXPECT_EQ(Code(1, 1052).number, 0);
    EXPECT_EQ(Code(2, 1051).number, 0);

    EXPECT_EQ(Code(1, 23).number, 23);
    EXPECT_EQ(int(Code(1, 23).severity), 1);
}

} // namespace
