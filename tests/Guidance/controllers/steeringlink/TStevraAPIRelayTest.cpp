#include "PseudoTerminal.h"
#include "SteeringLinkFixture.h"
#include "TConnection.h"
#include "TSerialPort.h"
#include "TStevraAPITestAccess.h"
#include "TVirtualPort.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <cmath>

// The controller's bytes from a pseudo-terminal through the real serial port into the
// link, and the receiver's sentences out of it into the relay port.
namespace {

class TStevraAPIRelayTest : public SteeringLinkFixture
{
protected:
    void SetUp() override
    {
        SteeringLinkFixture::SetUp();
        ASSERT_TRUE(m_Controller2Pty.IsValid());
        ASSERT_TRUE(m_Relay.open(QStringLiteral("relay"), 0));
        Build(5, TestSupport::TestPath("FakeStevraComplete"), &m_Connection, &m_Relay);
        m_Port.open(m_Controller2Pty.SlavePath(), 115200);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Port.IsOpen(); }));
        ASSERT_NE(Fake(), nullptr);
    }

    void TearDown() override
    {
        m_Port.close();
        SteeringLinkFixture::TearDown();
    }

    // Writes bytes on the controller's side and waits until the link has read them all.
    void Deliver(const QByteArray &bytes)
    {
        const int before = Fake()->received.size();
        ASSERT_TRUE(m_Controller2Pty.WriteToMaster(bytes));
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return Fake()->received.size() >= before + bytes.size(); }));
    }

    QByteArray Relayed()
    {
        char buffer[1024];
        const int n = m_Relay.Read(buffer, sizeof buffer);
        return QByteArray(buffer, n > 0 ? n : 0);
    }

    PseudoTerminal m_Controller2Pty;
    TSerialPort m_Port {true, false};
    TConnection m_Connection {&m_Port, &m_Port};
    TVirtualPort m_Relay;
};

TEST_F(TStevraAPIRelayTest, BytesFromTheControllerReachTheLink)
{
    Deliver("\x02status\x03");
    Deliver("more");
    EXPECT_EQ(Fake()->received, QByteArray("\x02status\x03more"));
    EXPECT_TRUE(Relayed().isEmpty());
}

TEST_F(TStevraAPIRelayTest, TheReceiversSentencesAreRelayedWithLineEndsAndItsTextAsItIs)
{
    TFakeStevraLink *fake = Fake();
    fake->firstSentence = QStringLiteral("$GPGGA,first");
    fake->secondSentence[false] = QStringLiteral("$GPVTG,asked-false");
    fake->secondSentence[true] = QStringLiteral("$GPVTG,asked-true");
    const struct
    {
        bool setting;
        bool relaySentences;
        const char *text;
        const char *relayed;
    } cases[] = {
        {false, true, "", "$GPGGA,first\r\n$GPVTG,asked-true\r\n"},
        {true, true, "", "$GPGGA,first\r\n$GPVTG,asked-false\r\n"},
        {true, true, "#VERSION", "$GPGGA,first\r\n$GPVTG,asked-false\r\n#VERSION"},
        {true, false, "#VERSION", "#VERSION"},
        {true, false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.relayed);
        m_Config.SetParam(EParamID(12617), c.setting, false);
        fake->relaySentences = c.relaySentences;
        fake->receiverText = QString::fromLatin1(c.text);
        Deliver("x");
        EXPECT_EQ(Relayed(), QByteArray(c.relayed));
    }
}

// A controller that announces itself on the port connects the link once the start-up
// count has run; engaged, it guides, and without its guidance the engine does.
TEST_F(TStevraAPIRelayTest, AControllerHeardOnThePortConnectsEngagesAndGuides)
{
    TFakeStevraLink *fake = Fake();
    EXPECT_FALSE(m_Link->IsControllerConnected());
    Deliver("$STVHB,ggdggggggggg\r\n");
    ASSERT_TRUE(fake->connected);
    for (int tick = 0; tick < 150; ++tick)
        TStevraAPITestAccess::UpdateLinkState(*m_Link);
    EXPECT_TRUE(m_Link->IsControllerConnected());
    bool conditions[12];
    m_Link->GetEngageConditions(conditions);
    EXPECT_FALSE(conditions[2]);
    EXPECT_TRUE(conditions[1]);

    m_Link->SetSteeringEnabled(true);
    m_Link->SetVehicleImplementGeometry(false, false, 0.0f, 0.0f, 10.0f, 0.0f);
    m_Link->SetPatternStraight();
    m_Link->SetStraightLine(TSegment(TWorldPoint(0.0f, 0.0f), TWorldPoint(0.0f, -100.0f)));
    m_Link->Engage();
    EXPECT_TRUE(m_Link->IsEngaged());

    // The engine: 2 m east of a line driven north is 2 m to its right.
    int swath = 99;
    double crossTrack = 0.0;
    int direction = 0;
    m_Link->GetGuidanceError(2.0, -50.0, 0.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 0);
    EXPECT_NEAR(std::abs(crossTrack), 2.0, 1e-3);
    EXPECT_EQ(direction, 1);

    // The controller's own guidance wins once it has one.
    fake->guidance = true;
    fake->guidanceSwath = -3;
    fake->guidanceCrossTrack = 0.25;
    fake->guidanceLineHeading = M_PI / 2.0;
    m_Link->GetGuidanceError(2.0, -50.0, 0.0, &swath, &crossTrack, &direction);
    EXPECT_EQ(swath, 3);
    EXPECT_NEAR(crossTrack, -0.25, 1e-9);
    EXPECT_EQ(direction, 1);

    Deliver("$STVOFF\r\n");
    EXPECT_FALSE(m_Link->IsEngaged());
    TStevraAPITestAccess::UpdateLinkState(*m_Link);
    EXPECT_FALSE(m_Link->IsControllerConnected());
}

TEST_F(SteeringLinkFixture, WithoutALinkArrivingBytesAreLeftAlone)
{
    Build(3);
    EXPECT_TRUE(QMetaObject::invokeMethod(m_Link.get(), "OnGPSDataAvailable", Qt::DirectConnection, Q_ARG(int, 4)));
    EXPECT_EQ(Fake(), nullptr);
}

} // namespace
