#include "SteeringLinkFixture.h"
#include "TStevraAPITestAccess.h"
#include "TSystemSettingsProxy.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A steering controller that comes up on the link holds nothing of the console's: the
// link checks the vehicle profile and geometry it holds against the controller's, and
// only the console's answer to the link coming up gives the controller those blocks.
namespace {

using Access = TStevraAPITestAccess;

class TStevraAPIComingUpTest : public LinkedSteeringLinkFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
        LinkedSteeringLinkFixture::SetUp();
        // The tractor of the run command's console.
        m_Config.SetParam(EParamID(12918), 2.8, false);
        m_Config.SetParam(EParamID(12920), 1.2, false);
        m_Config.SetParam(EParamID(12923), 1.5, false);
        m_Fake->sentProfile.clear();
        m_Fake->sentGeometry.clear();
        m_Fake->keepsWhatItIsSent = true;
        m_Fake->connected = true;
        m_Fake->controllerPresent = true;
        m_Fake->settingsReady = true;
        m_Link->SetSteeringEnabled(true);
        // The central controller steers through the link.
        m_Controller->m_steeringAPI = m_Link.get();
    }

    void TearDown() override
    {
        m_Controller->m_steeringAPI = nullptr;
        m_Fake->keepsWhatItIsSent = false;
        LinkedSteeringLinkFixture::TearDown();
        TSystemSettingsProxy().SetActiveVehicle(QString());
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    int Tick() { return Access::UpdateLinkState(*m_Link); }

    QTemporaryDir m_Drive;
};

} // namespace

TEST_F(TStevraAPIComingUpTest, TheConsolesAnswerToTheLinkComingUpMakesTheControllerReadyToEngage)
{
    // The connection counts down and reports the link up to the central controller.
    int event = 0;
    for (int tick = 0; tick < 200 && event == 0; ++tick)
        event = Tick();
    EXPECT_EQ(event, 2);
    EXPECT_EQ(m_Controller->TakeDeviceLinkEvent(), 2);
    for (int tick = 0; tick < 20; ++tick)
        EXPECT_EQ(Tick(), 0);
    EXPECT_FALSE(m_Link->IsControllerReady()) << "the controller has been given nothing to check";

    // What the event manager does on the link's report: the controller is given the
    // vehicle, the implement and the steering settings, and the link checks them.
    m_Controller->ReinitialiseSteering();
    EXPECT_EQ(m_Fake->sentProfile, Access::Profile(*m_Link));
    EXPECT_EQ(m_Fake->sentGeometry, Access::Geometry(*m_Link));
    EXPECT_EQ(Tick(), 9);
    EXPECT_TRUE(m_Link->IsControllerReady());
    EXPECT_TRUE(m_Link->GetConfigurationResultA());
    EXPECT_TRUE(m_Link->GetConfigurationResultB());
    m_Link->Engage();
    EXPECT_TRUE(m_Link->IsEngaged());

    // The same answer to a controller that comes up again after it was lost.
    m_Link->Disengage();
    m_Fake->connected = false;
    EXPECT_EQ(Tick(), 1);
    m_Fake->connected = true;
    m_Fake->sentProfile.clear();
    m_Fake->sentGeometry.clear();
    event = 0;
    for (int tick = 0; tick < 200 && event == 0; ++tick)
        event = Tick();
    EXPECT_EQ(event, 2);
    m_Controller->ReinitialiseSteering();
    EXPECT_EQ(Tick(), 9);
    EXPECT_TRUE(m_Link->IsControllerReady());
}

// The guidance offers an engage only along a wayline the controller holds: one handed
// over since it last came up; one loaded while it was away, or dropped, is not its own.
TEST_F(TStevraAPIComingUpTest, TheWaylineIsTheControllersOnceHandedOverSinceItCameUp)
{
    const TSegment line(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -100.0f));
    const auto comeUp = [this] {
        int event = 0;
        for (int tick = 0; tick < 200 && event == 0; ++tick)
            event = Tick();
        return event;
    };
    m_Link->SetStraightLine(line);
    EXPECT_TRUE(m_Link->HasPath());
    EXPECT_FALSE(m_Link->IsWaylineSynchronized()) << "the controller is not up yet";
    ASSERT_EQ(comeUp(), 2);
    EXPECT_FALSE(m_Link->IsWaylineSynchronized()) << "the line went nowhere while the controller was away";
    m_Link->SetStraightLine(line);
    EXPECT_TRUE(m_Fake->calls.contains(QStringLiteral("SetWayline(2)")));
    EXPECT_TRUE(m_Link->IsWaylineSynchronized());

    m_Link->SetSteeringEnabled(false);
    EXPECT_FALSE(m_Link->IsWaylineSynchronized()) << "a link that does not steer";
    m_Link->SetSteeringEnabled(true);
    EXPECT_TRUE(m_Link->IsWaylineSynchronized());

    m_Fake->connected = false;
    EXPECT_EQ(Tick(), 1);
    m_Fake->connected = true;
    EXPECT_FALSE(m_Link->IsWaylineSynchronized()) << "the controller lost what it held";
    ASSERT_EQ(comeUp(), 2);
    m_Link->SetStraightLine(line);
    EXPECT_TRUE(m_Link->IsWaylineSynchronized());
    m_Link->ClearPath();
    EXPECT_FALSE(m_Link->IsWaylineSynchronized());
}

// A controller that comes back while a curve is being recorded is given the vehicle
// again, but the recording stays open and keeps its points.
TEST_F(TStevraAPIComingUpTest, ACurveBeingRecordedStaysOpenWhenTheControllerComesUp)
{
    // Curve guidance, whose wayline the console would otherwise drop and send again.
    m_Config.SetParam(EParamID(12730), 1, false);
    m_Link->SetPatternCurve(false, false, false);
    m_Link->StartRecording();
    m_Link->AddRecordingPoint(0.0, 0.0, 0.0);
    m_Link->AddRecordingPoint(0.0, 10.0, 0.0);
    int event = 0;
    for (int tick = 0; tick < 200 && event == 0; ++tick)
        event = Tick();
    ASSERT_EQ(event, 2);
    m_Fake->sentProfile.clear();
    m_Controller->ReinitialiseSteering();
    EXPECT_TRUE(m_Link->IsRecording());
    EXPECT_EQ(m_Link->GetRecordingPointCount(), 2);
    EXPECT_EQ(m_Fake->sentProfile, Access::Profile(*m_Link)) << "the vehicle did not go to the controller";
}

// The central controller tells the link whether the console steers through it; only then
// does the link pass engages on to the controller.
TEST_F(TStevraAPIComingUpTest, TheLinkEngagesOnlyWhileTheConsoleSteersThroughIt)
{
    for (const bool steers : {false, true}) {
        m_Fake->calls.clear();
        m_Link->SetReceiverActive(steers);
        m_Link->Engage();
        EXPECT_EQ(m_Fake->calls.contains(QStringLiteral("Engage()")), steers) << "steers " << steers;
        EXPECT_EQ(m_Link->IsEngaged(), steers) << "steers " << steers;
        m_Link->Disengage();
    }
}

// Without a steering interface the answer does nothing.
TEST_F(SteeringLinkFixture, WithoutASteeringInterfaceTheAnswerToTheLinkDoesNothing)
{
    Build(5);
    TFakeStevraLink *fake = Fake();
    ASSERT_NE(fake, nullptr);
    fake->calls.clear();
    m_Controller->m_steeringAPI = nullptr;
    m_Controller->ReinitialiseSteering();
    EXPECT_TRUE(fake->calls.isEmpty()) << fake->calls.join(QStringLiteral(", ")).toStdString();
}
