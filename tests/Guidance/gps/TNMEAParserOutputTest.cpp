#include "PseudoTerminal.h"
#include "FeatureQueries.h"
#include "GPSTestSupport.h"
#include "NMEATestSupport.h"
#include "TConnection.h"
#include "TGPSAPI.h"
#include "TGPSOutputSend.h"
#include "TNMEAParser.h"
#include "TSerialPort.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace nmea_parser_output_test {

namespace {

constexpr EFeature NMEAOutputFeature = EFeature(19);

void Feed(TNMEAParser &parser, const QByteArray &data)
{
    int index = 0;
    while (index < data.size())
        index = parser.Parse(data.constData(), index, data.size());
}

// The receiver interface as the parser sees it: it keeps every reply line.
class TReplyRecorder : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    void HandleReply(const QByteArray &line) override { lines << line; }

    QList<QByteArray> lines;
};

// A central controller whose receiver interface records the parser's reply lines.
class TNMEAParserReplyTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Controller.m_gpsAPI = &m_Receiver; }

    ScopedConfigManager m_Config;
    TVerdaController m_Controller;
    TReplyRecorder m_Receiver;
    TNMEAParser m_Parser;
};

// The GPS output port on a pseudo-terminal behind the central controller's output
// connection, with the re-output that the parser hands good sentences to.
class TNMEAParserOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Terminal.IsValid());
        m_Port.open(m_Terminal.SlavePath(), 19200);
        ASSERT_TRUE(m_Port.IsOpen());
        m_Controller.m_gpsOutputConnection = &m_Connection;
        m_Output = std::make_unique<TGPSOutputSend>();
        m_Controller.m_gpsOutputSend = m_Output.get();
        SetAppFeatures(&m_Features);
    }

    void TearDown() override { SetAppFeatures(nullptr); }

    // What reached the output port: the held sentences are sent by one tick, the others
    // as soon as the event loop delivers them.
    QByteArray Sent()
    {
        QCoreApplication::processEvents();
        m_Output->sendGPS();
        QByteArray bytes;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 150)
            bytes += m_Terminal.ReadAvailable(20);
        return bytes;
    }

    TestSupport::SystemRootGuard m_NoRoot {QString()};
    ScopedConfigManager m_Config;
    PseudoTerminal m_Terminal;
    TSerialPort m_Port {false, false};
    TConnection m_Connection {nullptr, &m_Port};
    TVerdaController m_Controller;
    TAppFeatures m_Features;
    std::unique_ptr<TGPSOutputSend> m_Output;
    TNMEAParser m_Parser;
};

} // namespace

TEST_F(TNMEAParserReplyTest, TextLinesReachTheReceiverTrimmed)
{
    struct TCase
    {
        QByteArray stream;
        QList<QByteArray> lines;
    };
    const TCase cases[] = {
        {"  RE%1%ok \t\r\n", {"RE%1%ok"}},
        {"first\nsecond\rthird\r\n", {"first", "second", "third"}},
        {"\r\n   \r\n\r\n", {}},
        // What follows the point where recognition failed is a line like any other.
        {Sentence("GAGGA,1,2"), {"GGA,1,2*" + Sentence("GAGGA,1,2").mid(11, 2)}},
        {Sentence("GPGGX,1"), {",1*" + Sentence("GPGGX,1").mid(9, 2)}},
        // A recognised sentence is no reply; text in front of "$" on its line is dropped.
        {"RE" + Sentence("GPZDA,201530.00,04,07,2002,-05,00"), {}},
        {"partial reply", {}},
    };
    for (const TCase &c : cases) {
        m_Receiver.lines.clear();
        Feed(m_Parser, c.stream);
        EXPECT_EQ(m_Receiver.lines, c.lines) << c.stream.constData();
        Feed(m_Parser, "\r\n");
    }
}

TEST_F(TNMEAParserReplyTest, OverlongLineIsDroppedWhole)
{
    Feed(m_Parser, QByteArray(TNMEAParser::MaxLineLength + 500, 'x') + "tail\r\nRE%4%1.2\r\n");
    EXPECT_EQ(m_Receiver.lines, QList<QByteArray>({"RE%4%1.2"}));
}

TEST_F(TNMEAParserReplyTest, WithoutReceiverInterfaceLinesAreSkipped)
{
    m_Controller.m_gpsAPI = nullptr;
    Feed(m_Parser, "RE%1%ok\r\n" + Sentence("GPZDA,201530.00,04,07,2002,-05,00"));
    EXPECT_NE(m_Parser.TakeZDA(), nullptr);
    EXPECT_TRUE(m_Receiver.lines.isEmpty());
}

TEST_F(TNMEAParserOutputTest, EachSentenceKindFollowsItsOwnSwitchAndTheFeature)
{
    struct TCase
    {
        int param;
        QByteArray body;
    };
    const TCase cases[] = {
        {12611, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"},
        {12613, "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"},
        {12614, "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"},
        {12615, "GPZDA,201530.00,04,07,2002,-05,00"},
        {12612, "GPGSV,1,1,01,05,40,083,46"},
        {12616, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.param);
        const QByteArray sentence = Sentence(c.body);

        m_Features.SetEnabled(NMEAOutputFeature, true);
        Feed(m_Parser, sentence);
        EXPECT_TRUE(Sent().isEmpty()) << "switched off";

        ConfigManager->SetParam(EParamID(c.param), true, false);
        m_Features.SetEnabled(NMEAOutputFeature, false);
        Feed(m_Parser, sentence);
        EXPECT_TRUE(Sent().isEmpty()) << "re-output not allowed";

        m_Features.SetEnabled(NMEAOutputFeature, true);
        Feed(m_Parser, sentence);
        const QByteArray sent = Sent();
        if (c.param == 12611)
            EXPECT_TRUE(sent.startsWith("$GPGGA,123519")) << sent.constData();
        else
            EXPECT_EQ(sent, sentence);

        // A sentence that fails its checksum is not passed on.
        Feed(m_Parser, QByteArray(sentence).replace('*', ",*"));
        EXPECT_TRUE(Sent().isEmpty());
        ConfigManager->SetParam(EParamID(c.param), false, false);
    }
}

TEST_F(TNMEAParserOutputTest, WithoutReOutputObjectSentencesAreStillRead)
{
    ConfigManager->SetParam(EParamID(12615), true, false);
    m_Features.SetEnabled(NMEAOutputFeature, true);
    m_Controller.m_gpsOutputSend = nullptr;
    Feed(m_Parser, Sentence("GPZDA,201530.00,04,07,2002,-05,00"));
    EXPECT_NE(m_Parser.TakeZDA(), nullptr);
    EXPECT_TRUE(Sent().isEmpty());
}

} // namespace nmea_parser_output_test
