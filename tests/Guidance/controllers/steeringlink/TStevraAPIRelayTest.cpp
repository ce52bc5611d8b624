#include "PseudoTerminal.h"
#include "SteeringLinkFixture.h"
#include "TConnection.h"
#include "TSerialPort.h"
#include "TVirtualPort.h"
#include "TestSupport.h"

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
        Build(5, FAKE_STEVRA_COMPLETE, &m_Connection, &m_Relay);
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

TEST_F(SteeringLinkFixture, WithoutALinkArrivingBytesAreLeftAlone)
{
    Build(3);
    EXPECT_TRUE(QMetaObject::invokeMethod(m_Link.get(), "OnGPSDataAvailable", Qt::DirectConnection, Q_ARG(int, 4)));
    EXPECT_EQ(Fake(), nullptr);
}

} // namespace
