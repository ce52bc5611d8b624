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
