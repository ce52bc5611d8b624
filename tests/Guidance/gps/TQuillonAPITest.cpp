/*
 * Exercises the receiver interface over a real serial path: what m_Receiver writes travels through
 * the controller's connection and a pseudo-terminal, and is compared byte for byte on the master
 * side. Replies come back through HandleReply, mostly passed in directly and once carried over the
 * terminal among NMEA sentences. The fixture points two global pointers, for the user log and the
 * trouble codes, at its own members, so a test can check the wire, the log and the reports of one
 * action together. Log and receiver state build up within a test, so the order of the rows in a
 * table can matter.
 */
#include "PseudoTerminal.h"
#include "GPSTestSupport.h"
#include "TConnection.h"
#include "TGPSInfoProxy.h"
#include "TQuillonAPI.h"
#include "TSerialPort.h"
#include "TestSupport.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expected at the head of each SetupSBAS sequence, before the commands of the chosen source. The
// order counts, because the tests compare the whole byte stream and not a set of commands.
const QStringList CorrectionsOff = {
    "set,/par/omni/vbs/engine,off", "set,/par/lock/waas/sat/,off",    "set,/par/waas/1/instead0,0",
    "set,/par/waas/1/ion,1",        "set,/par/pos/cd/src/,off",       "set,/par/pos/mode/cur,sp",
    "set,/par/pos/cd/maxage,90",    "set,/par/pos/vornet/mode,smooth", "set,/par/pos/filter/azm/mode,on",
    "set,/par/pos/filter/vel/mode,1st",
};

// Expected at the tail of each SetupSBAS sequence. The number between the percent signs is the tag
// that a reply carries back: 1 for the version, 11 for the id and 12 for the serial number. The
// other six lines carry no tag.
const QStringList StartUp = {
    "%1%print,/par/rcv/ver/main", "%11%print,/par/rcv/id", "%12%print,/par/rcv/sn",
    "dm,/cur/term",               "set,/par/nmea/gp,on",   "em,,/msg/nmea/GGA:0.1",
    "em,,/msg/nmea/VTG:0.1",      "em,,/msg/nmea/GSA:0.1", "em,,/msg/nmea/ZDA:5.0",
};

// One of these two lists stands between the source's commands and StartUp. Several sources send
// "fcn,n" among their own commands, so with GLONASS enabled the "fcn,y" here has to come later to
// have the last word.
const QStringList GlonassOn = {"set,/par/lock/glo/fcn,y", "set,/par/lock/glo/fcn/9,off"};
const QStringList GlonassOff = {"set,/par/lock/glo/fcn,n"};

// Turns a command list into the bytes expected on the line, each command closed by CR LF. An empty
// list gives an empty array, which Received then treats as "nothing may arrive".
QByteArray Wire(const QStringList &commands)
{
    QByteArray bytes;
    for (const QString &command : commands)
        bytes += command.toLatin1() + "\r\n";
    return bytes;
}

// The receiver on the master side of a pseudo-terminal; the object under test writes
// through the central controller's receiver connection on the slave side.
class TQuillonAPITest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, while TearDown still runs. The proxy
    // used for the reset is a temporary, so the GPS state lives outside it and would otherwise
    // carry over from an earlier test in the same process.
    void SetUp() override
    {
        ASSERT_TRUE(m_Terminal.IsValid());
        UserLogAccessorPtr = &m_Log;
        TroubleCodeManager = &m_Codes;
        m_Port.open(m_Terminal.SlavePath(), 115200);
        ASSERT_TRUE(m_Port.IsOpen());
        // The receiver is given no connection of its own. Tests change where its commands go by
        // changing this pointer, to a connection that cannot write or to null.
        m_Controller.m_receiverConnection = &m_Connection;
        TGPSInfoProxy().Reset();
    }

    // Runs before the fixture's members are destroyed, so the global pointers are cleared while
    // m_Log and m_Codes still exist and do not outlive them.
    void TearDown() override
    {
        TGPSInfoProxy().Reset();
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
    }

    // Everything the receiver was sent: the expected bytes, and nothing after them.
    QByteArray Received(const QByteArray &expected)
    {
        // The first read asks for just the expected length, the second picks up whatever follows.
        // Without the second, a surplus command would go unnoticed here and spoil the next
        // comparison. For an empty expectation the second read does all the work.
        QByteArray bytes = m_Terminal.ReadFromMaster(expected.size());
        bytes += m_Terminal.ReadAvailable(50);
        return bytes;
    }

    // Matches the source text exactly and keeps the log's order, so last() is the newest entry.
    // m_Log is not emptied within a test, and entries of earlier loop rounds are still included.
    QVector<SUserLogEntry> EntriesFrom(const QString &source) const
    {
        QVector<SUserLogEntry> entries;
        for (const SUserLogEntry &entry : m_Log.GetEntries())
            if (entry.source == source)
                entries.append(entry);
        return entries;
    }

    // What the NMEA parser does with the receiver's stream: every line that is not a
    // sentence goes to the receiver interface.
    void PassRepliesOn(const QByteArray &stream)
    {
        for (const QByteArray &line : stream.split('\n')) {
            // Splitting at '\n' leaves the '\r' on each line and an empty piece after the final
            // line end. Trimming removes the first and the empty check drops the second.
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith('$'))
                m_Receiver.HandleReply(trimmed);
        }
    }

    // Declaration order is construction order, and destruction runs backwards. The configuration
    // is there before the other members and goes last, while m_Receiver goes first, before the
    // connection, the controller and the log it works with.
    ScopedConfigManager m_Config;
    TUserLogAccessor m_Log;
    TTroubleCodeManager m_Codes;
    TVerdaController m_Controller;
    PseudoTerminal m_Terminal;
    TSerialPort m_Port {false, false};
    // The same port serves both arguments, so it must be declared above. The test of failed writes
    // passes a different port as the second argument, and there the commands fail.
    TConnection m_Connection {&m_Port, &m_Port};
    TQuillonAPI m_Receiver;
};

TEST_F(TQuillonAPITest, CommandsGoOutAsLinesAndAreLogged)
{
    // Each row pairs an action with the exact commands it must send. An empty list is a check too:
    // SetReceiverParameter sends something for 3 and 4 but nothing for 0 and 2, and its two values
    // do not show up in the commands.
    const std::vector<std::pair<std::function<void(TQuillonAPI &)>, QStringList>> cases = {
        {[](TQuillonAPI &r) { r.SendQuery(QStringLiteral("print,/par/rcv/sn"), 12); }, {"%12%print,/par/rcv/sn"}},
        {[](TQuillonAPI &r) { r.SendRawCommand(QStringLiteral("print,/par/pos/mode/cur")); },
         {"print,/par/pos/mode/cur"}},
        {[](TQuillonAPI &r) { r.DisableAllMessages(); }, {"dm,/cur/term"}},
        {[](TQuillonAPI &r) { r.SetReceiverParameter(3, 1.5, 2.5); }, {"set,/par/reset,yes"}},
        {[](TQuillonAPI &r) { r.SetReceiverParameter(4, 0, 0); }, {"init,/dev/nvm/a,complete"}},
        {[](TQuillonAPI &r) { r.SetReceiverParameter(0, 1, 1); }, {}},
        {[](TQuillonAPI &r) { r.SetReceiverParameter(2, 1, 1); }, {}},
        {[](TQuillonAPI &r) { r.ExSatelliteDataEnable(); }, {"em,,/msg/nmea/GSV:1.0"}},
        {[](TQuillonAPI &r) { r.ExSatelliteDataDisable(); }, {"dm,,/msg/nmea/GSV"}},
        {[](TQuillonAPI &r) { r.RequestCorrectionInfo(); },
         {"%4%print,/par/omni/beam/chan", "%5%print,/par/omni/beam/serv/sid", "%6%print,/par/omni/beam/cur/sq",
          "%7%print,/par/omni/beam/cur/cfact", "%8%print,/par/omni/beam/cur/cfnom", "%9%print,/par/omni/vbs/ver"}},
    };
    for (const auto &[action, commands] : cases) {
        // The log grows across the rows, so the entries of this row are those from this index on.
        const int before = m_Log.GetEntries().size();
        action(m_Receiver);
        const QByteArray expected = Wire(commands);
        EXPECT_EQ(Received(expected), expected);

        QStringList logged;
        for (const SUserLogEntry &entry : m_Log.GetEntries().mid(before))
            if (entry.source == QStringLiteral("TQuillonAPI::SendCommand successful")) {
                logged.append(entry.message);
                // Comparing tuples checks category, kind, flag and level at once. A successful
                // write has flag 1 and level 1; a failed one, tested further down, has flag 2 and
                // level 30403.
                EXPECT_EQ(std::make_tuple(entry.category, entry.kind, entry.flag, entry.level),
                          std::make_tuple(16, 1, 1, 1));
            }
        // Holds for the empty rows as well: an action that sends nothing must log no successful
        // send.
        EXPECT_EQ(logged, commands);
    }
    ASSERT_EQ(EntriesFrom(QStringLiteral("TQuillonAPI::ExSatelliteDataEnable")).size(), 1);
    EXPECT_EQ(EntriesFrom(QStringLiteral("TQuillonAPI::ExSatelliteDataEnable"))[0].message,
              QStringLiteral("Enable GSV"));
    ASSERT_EQ(EntriesFrom(QStringLiteral("TQuillonAPI::ExSatelliteDataDisable")).size(), 1);
    EXPECT_EQ(EntriesFrom(QStringLiteral("TQuillonAPI::ExSatelliteDataDisable"))[0].message,
              QStringLiteral("Disable GSV"));
    EXPECT_TRUE(m_Codes.GetReports().isEmpty());
}

// Walks the sources through SetupSBAS and checks the complete sequence for each. Source 4 with
// GLONASS on gives 10 commands to switch corrections off, 6 of its own, 2 for GLONASS and 9 for
// start-up, 27 in all.
TEST_F(TQuillonAPITest, CorrectionSetUpPerSource)
{
    struct Case
    {
        int source;
        bool glonass;
        // Just the part that depends on the source; the loop below adds what surrounds it. An
        // empty list means the source adds nothing, yet the common commands still go out.
        QStringList sourceCommands;
        QString logged;
    };
    const std::vector<Case> cases = {
        {0, false, {"set,/par/pos/cd/src/,off", "set,/par/pos/mode/cur,sp"}, "Set SBAS NONE:"},
        {1, true,
         {"set,/par/lock/glo/fcn,n", "set,/par/omni/vbs/engine,on", "set,/par/lock/waas/sat/,on",
          "set,/par/waas/1/instead0,0", "set,/par/pos/cd/src/,on", "set,/par/pos/mode/cur,cd"},
         "Set SBAS AUTO:"},
        {2, false, {}, "Set SBAS ANY:"},
        {3, false,
         {"set,/par/lock/waas/sat/133,on", "set,/par/lock/waas/sat/135,on", "set,/par/lock/waas/sat/138,on",
          "set,/par/lock/glo/fcn,n", "set,/par/waas/1/instead0,0", "set,/par/pos/cd/src/sbas,on",
          "set,/par/pos/mode/cur,cd"},
         "Set SBAS WAAS:"},
        {4, true,
         {"set,/par/lock/waas/sat/120,on", "set,/par/lock/waas/sat/126,on", "set,/par/lock/glo/fcn,n",
          "set,/par/waas/1/instead0,2", "set,/par/pos/cd/src/sbas,on", "set,/par/pos/mode/cur,cd"},
         "Set SBAS EGNOS:"},
        {5, false, {}, "Set SBAS EGNOS (Test Mode):"},
        {6, false,
         {"set,/par/lock/waas/sat/129,on", "set,/par/lock/waas/sat/137,on", "set,/par/lock/glo/fcn,n",
          "set,/par/waas/1/instead0,0", "set,/par/pos/cd/src/sbas,on", "set,/par/pos/mode/cur,cd"},
         "Set SBAS MSAS:"},
        {7, false,
         {"set,/par/lock/glo/fcn,n", "set,/par/omni/vbs/engine,on", "set,/par/pos/cd/src/vbs,on",
          "set,/par/pos/mode/cur,cd", "set,/par/omni/beam/chan,eusat", "set,/par/omni/beam/cfnom,1539882500"},
         "Set SBAS OmniSTAR VBS:"},
        {9, false, {}, "Set SBAS OmniSTAR HP:"},
        {14, true, {}, "Set SBAS RTK:"},
        {22, false, {}, "Set SBAS TerraSTAR D:"},
        // A damaged stored source names nothing and chooses nothing.
        {23, false, {}, "Set SBAS :"},
        {-1, false, {}, "Set SBAS :"},
    };
    for (const Case &c : cases) {
        TCorrectionSettings settings;
        settings.source = c.source;
        settings.glonassEnabled = c.glonass;
        // Frequency and region are set for all rows, but they show up only with source 7, where
        // region 1 becomes "eusat" and the frequency follows in "cfnom". In the other rows they
        // must leave no trace.
        settings.frequency = 1539882500;
        settings.region = 1;
        m_Receiver.SetupSBAS(settings);

        const QByteArray expected =
            Wire(CorrectionsOff + c.sourceCommands + (c.glonass ? GlonassOn : GlonassOff) + StartUp);
        EXPECT_EQ(Received(expected), expected) << c.source;
        const QVector<SUserLogEntry> entries = EntriesFrom(QStringLiteral("TQuillonAPI::SetupSBAS"));
        // Guards the last() below, which must not be called on an empty vector.
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.last().message, c.logged) << c.source;
    }
    EXPECT_TRUE(m_Codes.GetReports().isEmpty());
}

// Regions 0 to 3 send the channel and the frequency, even a frequency of 0. Regions 4, 5 and 6
// each have one frequency for which the second command is left out: 1557845000, 1557835000 and
// 1557855000. One unit more, as in 1557845001 for region 4, brings it back. Regions 7, 14 and -1
// send nothing.
TEST_F(TQuillonAPITest, BeamChannelAndFrequencyByRegion)
{
    const QString chan = QStringLiteral("set,/par/omni/beam/chan,");
    const QString cfnom = QStringLiteral("set,/par/omni/beam/cfnom,");
    const std::vector<std::tuple<int, int, QStringList>> cases = {
        {1557845000, 0, {chan + "ocsat", cfnom + "1557845000"}},
        {1539882500, 1, {chan + "eusat", cfnom + "1539882500"}},
        {0, 2, {chan + "apsat", cfnom + "0"}},
        {1557835000, 3, {chan + "amsat", cfnom + "1557835000"}},
        {1557845000, 4, {chan + "msve"}},
        {1557845001, 4, {chan + "msve", cfnom + "1557845001"}},
        {1557835000, 5, {chan + "msvc"}},
        {1557845000, 5, {chan + "msvc", cfnom + "1557845000"}},
        {1557855000, 6, {chan + "msvw"}},
        {-5, 6, {chan + "msvw", cfnom + "-5"}},
        {1557845000, 7, {}},
        {1557845000, 14, {}},
        {1557845000, -1, {}},
    };
    for (const auto &[frequency, region, commands] : cases) {
        m_Receiver.SetupOmniSTARBeam(frequency, region);
        const QByteArray expected = Wire(commands);
        EXPECT_EQ(Received(expected), expected) << region << " " << frequency;
    }
}

// Takes the identity exchange through the terminal in both directions: the queries are read on the
// master side, answered there among NMEA sentences, read back through m_Connection and handed on
// as the parser would.
TEST_F(TQuillonAPITest, TheFakeReceiverAnswersTheIdentityQueriesInItsDataStream)
{
    EXPECT_FALSE(m_Receiver.IsReady());
    TCorrectionSettings settings;
    // Source 2 adds no commands of its own and GLONASS is left at its default, so the sequence is
    // just the two common parts around GlonassOff. Its length tells how many bytes to read.
    settings.source = 2;
    m_Receiver.SetupSBAS(settings);

    // The receiver answers each tagged query between its sentences.
    const QByteArray sent = m_Terminal.ReadFromMaster(Wire(CorrectionsOff + GlonassOff + StartUp).size());
    // Two answers are padded with blanks on purpose. The getters must return them trimmed, with
    // the blanks inside "3.7 Beta 2" kept.
    const QMap<QByteArray, QByteArray> answers = {
        {"%1%print,/par/rcv/ver/main", " 3.7 Beta 2 "}, {"%11%print,/par/rcv/id", "  QX-21 "},
        {"%12%print,/par/rcv/sn", "SN0042"}};
    QByteArray stream;
    for (const QByteArray &line : sent.split('\n')) {
        const QByteArray query = line.trimmed();
        if (!answers.contains(query))
            continue;
        // "%11%print,/par/rcv/id" splits into an empty piece, "11" and the command, so the tag is
        // piece 1.
        const QByteArray tag = query.split('%').value(1);
        stream += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
        // For the serial number this builds "RE18%12%SN0042", with 18 from 12 + 6. Other tests
        // send "RE%12%..." with no number after "RE", and the reply is accepted either way.
        stream += "RE" + QByteArray::number(12 + answers[query].size()) + "%" + tag + "%" + answers[query] + "\r\n";
    }
    ASSERT_TRUE(m_Terminal.WriteToMaster(stream));

    QByteArray fromReceiver;
    // A read may return part of the stream, so the pieces are gathered until the length is
    // reached. The result of the wait is not checked, because the comparison below fails on a
    // short stream and shows what came.
    TestSupport::WaitUntil([&] {
        char buffer[1024];
        const int n = m_Connection.Read(buffer, sizeof buffer);
        if (n > 0)
            fromReceiver += QByteArray(buffer, n);
        return fromReceiver.size() >= stream.size();
    });
    ASSERT_EQ(fromReceiver, stream);

    // Must exist before the replies are passed on, since a spy records only signals emitted after
    // it was made.
    QSignalSpy firmware(&m_Controller, &TVerdaController::GPSReceiverFirmwareVersionChanged);
    PassRepliesOn(fromReceiver);
    EXPECT_EQ(m_Receiver.GetFirmwareVersion(), QStringLiteral("3.7 Beta 2"));
    EXPECT_EQ(m_Receiver.GetReceiverId(), QStringLiteral("QX-21"));
    EXPECT_EQ(m_Receiver.GetSerialNumber(), QStringLiteral("SN0042"));
    EXPECT_TRUE(m_Receiver.IsReady());
    // Three replies went in but one signal came out: the id and the serial number do not announce
    // a firmware version.
    ASSERT_EQ(firmware.count(), 1);
    EXPECT_EQ(firmware.at(0).at(0).toString(), QStringLiteral("3.7 Beta 2"));
}

// Feeds single lines to one receiver and reads one field after each. The rows depend on their
// order: the ignored lines expect the "QX" left by an earlier row, and the row that empties the id
// has to be last.
TEST_F(TQuillonAPITest, RepliesFillTheirFieldsAndOthersChangeNothing)
{
    struct Case
    {
        QByteArray line;
        std::function<QString(TQuillonAPI &)> field;
        QString expected;
    };
    // GetCorrectionInfo also sends its six queries each time it is called. This test leaves those
    // bytes unread and looks only at the copied values.
    const auto info = [](TQuillonAPI &receiver) {
        TReceiverCorrectionInfo info;
        receiver.GetCorrectionInfo(info);
        return info;
    };
    const auto firmware = [](TQuillonAPI &r) { return r.GetFirmwareVersion(); };
    const auto receiverId = [](TQuillonAPI &r) { return r.GetReceiverId(); };
    const auto channel = [info](TQuillonAPI &r) { return info(r).regionCode; };
    const auto quality = [info](TQuillonAPI &r) { return QString::number(info(r).signalQuality); };
    const auto actual = [info](TQuillonAPI &r) { return QString::number(info(r).actualFrequency); };
    const auto nominal = [info](TQuillonAPI &r) { return QString::number(info(r).nominalFrequency); };
    // A value that is no number replaces the old one with 0, as "strong" does after 12.5. The
    // frequencies are read as whole numbers, so 1557845000.5 also gives 0. The row with the zero
    // byte passes its length, 12, because a plain literal would be cut at that byte. "RE%11%" has
    // three parts, the last one empty, and clears the id, while "RE%11" has two and is ignored.
    const std::vector<Case> cases = {
        {"RE%11%  QX-21  ", receiverId, "QX-21"},
        {"RE%1%4.0", firmware, "4.0"},
        {"RE%4% eusat", channel, "eusat"},
        {"RE%5%OMNI-SID", [info](TQuillonAPI &r) { return info(r).serviceId; }, "OMNI-SID"},
        {"RE%6%12.5", quality, "12.5"},
        {"RE%6%strong", quality, "0"},
        {"RE%7% 1539882500 ", actual, "1539882500"},
        {"RE%7%abc", actual, "0"},
        {"RE%8%1557845000", nominal, "1557845000"},
        {"RE%8%1557845000.5", nominal, "0"},
        {"RE%9% 2.1 ", [info](TQuillonAPI &r) { return info(r).vbsVersion; }, "2.1"},
        {"RE%12%SN9", [](TQuillonAPI &r) { return r.GetSerialNumber(); }, "SN9"},
        // The value ends at a zero byte; further parts are not read.
        {QByteArray("RE%11%QX\0-21", 12), receiverId, "QX"},
        {"RE%11%QX%21", receiverId, "QX"},
        // Ignored: no "RE", a tag that is no number, too few parts, unknown tags.
        {"$GPZDA,160012.71,11,03,2004,-1,00*7D", receiverId, "QX"},
        {"XX%11%other", receiverId, "QX"},
        {"RE%eleven%other", receiverId, "QX"},
        {"RE%11", receiverId, "QX"},
        {"RE%2%other", receiverId, "QX"},
        {"RE%%other", receiverId, "QX"},
        {"RE%11%", receiverId, ""},
    };
    for (const Case &c : cases) {
        m_Receiver.HandleReply(c.line);
        EXPECT_EQ(c.field(m_Receiver), c.expected) << c.line.toStdString();
    }
}

// The caller gets what earlier replies have left in the receiver, and the same call asks for all
// six values again. Fresh answers can therefore be seen only by a later call.
TEST_F(TQuillonAPITest, CorrectionInfoIsCopiedAndAskedForAgain)
{
    m_Receiver.HandleReply("RE%4%eusat");
    m_Receiver.HandleReply("RE%7%1539882500");
    TReceiverCorrectionInfo info;
    // A value set beforehand shows that the whole structure is overwritten: the 5 must come back
    // as 0 and not survive the copy.
    info.subscriptionId = 5;
    EXPECT_TRUE(m_Receiver.GetCorrectionInfo(info));
    EXPECT_EQ(info.regionCode, QStringLiteral("eusat"));
    EXPECT_EQ(info.actualFrequency, 1539882500);
    EXPECT_EQ(info.subscriptionId, 0);
    const QByteArray expected =
        Wire({"%4%print,/par/omni/beam/chan", "%5%print,/par/omni/beam/serv/sid", "%6%print,/par/omni/beam/cur/sq",
              "%7%print,/par/omni/beam/cur/cfact", "%8%print,/par/omni/beam/cur/cfnom", "%9%print,/par/omni/vbs/ver"});
    EXPECT_EQ(Received(expected), expected);
}

TEST_F(TQuillonAPITest, AfterAGPSLossTheIdentityIsAskedForUntilTheGPSIsBack)
{
    m_Receiver.HandleReply("RE%1%4.0");
    m_Receiver.HandleReply("RE%11%QX-21");
    m_Receiver.HandleReply("RE%12%SN9");
    m_Receiver.HandleReply("RE%4%eusat");
    // Set before OnLostGPS is invoked, because the repeated queries go on for as long as this flag
    // says the GPS is lost.
    TGPSInfoProxy().SetGPSLost(true);
    QElapsedTimer clock;
    clock.start();
    // Called by name through the meta-object. Both objects live in the same thread, so the call is
    // made directly and its effects can be checked on the next line.
    QMetaObject::invokeMethod(&m_Receiver, "OnLostGPS");

    EXPECT_EQ(m_Receiver.GetFirmwareVersion(), QStringLiteral("n/a"));
    EXPECT_EQ(m_Receiver.GetReceiverId(), QStringLiteral("n/a"));
    EXPECT_EQ(m_Receiver.GetSerialNumber(), QStringLiteral("n/a"));
    EXPECT_FALSE(m_Receiver.IsReady());
    TReceiverCorrectionInfo info;
    // This call sends the six correction queries as a side effect. They have to be drained below
    // before the identity queries can be counted.
    m_Receiver.GetCorrectionInfo(info);
    EXPECT_TRUE(info.regionCode.isEmpty());
    // The correction queries, however the terminal splits them.
    while (!m_Terminal.ReadAvailable(100).isEmpty()) {
    }

    const QByteArray identity = Wire({"%1%print,/par/rcv/ver/main", "%11%print,/par/rcv/id", "%12%print,/par/rcv/sn"});
    QByteArray asked;
    // Two ticks while the GPS is lost, then one with the GPS back, then silence.
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        // Takes what is there and returns to the wait, so a round of queries may arrive in pieces
        // and is put together in asked.
        asked += m_Terminal.ReadAvailable(0);
        return asked.size() >= 2 * identity.size();
    }));
    // Two rounds take at least 900 ms from the loss, so the queries are spaced out by a timer and
    // not sent back to back.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(asked, identity + identity);
    TGPSInfoProxy().SetGPSLost(false);
    // Emptied so that the count starts again and just the rounds after the GPS came back are
    // measured.
    asked.clear();
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        asked += m_Terminal.ReadAvailable(0);
        return asked.size() >= identity.size();
    }));
    // The predicate is never true, so this waits out its full time and its result means nothing. A
    // further round sent in that time would make asked longer than identity.
    TestSupport::WaitUntil([] { return false; }, 1200);
    asked += m_Terminal.ReadAvailable(0);
    EXPECT_EQ(asked, identity);
}

TEST_F(TQuillonAPITest, ACommandThatCannotBeWrittenIsReportedAndTheSequenceGoesOn)
{
    TSerialPort missing(false, false);
    missing.open(QStringLiteral("/nonexistent/receiver"), 115200);
    // Reading stays on the working port, while writing goes to the port whose path does not exist.
    TConnection broken(&m_Port, &missing);
    m_Controller.m_receiverConnection = &broken;

    TCorrectionSettings settings;
    settings.source = 0;
    m_Receiver.SetupSBAS(settings);

    // 10 + 2 + 1 + 9 = 22 commands. All 22 must turn up as failures, in order, which proves that
    // the first failure does not stop the sequence.
    const QStringList commands =
        CorrectionsOff + QStringList {"set,/par/pos/cd/src/,off", "set,/par/pos/mode/cur,sp"} + GlonassOff + StartUp;
    const QVector<SUserLogEntry> failed = EntriesFrom(QStringLiteral("TQuillonAPI::SendCommand failed"));
    QStringList failedCommands;
    for (const SUserLogEntry &entry : failed) {
        failedCommands.append(entry.message);
        EXPECT_FALSE(entry.filtered);
        EXPECT_EQ(std::make_tuple(entry.kind, entry.flag, entry.level), std::make_tuple(1, 2, 30403));
    }
    EXPECT_EQ(failedCommands, commands);
    const QVector<STroubleCodeReport> reports = m_Codes.GetReports();
    // One report for each failed command, with no merging of equal ones. The assertion also
    // protects the access to reports[0].
    ASSERT_EQ(reports.size(), commands.size());
    EXPECT_EQ(reports[0].code, 30403);
    EXPECT_EQ(reports[0].type, QStringLiteral("E"));
    EXPECT_EQ(reports[0].text, QStringLiteral("TQuillonAPI::SendCommand failed"));
    EXPECT_TRUE(EntriesFrom(QStringLiteral("TQuillonAPI::SendCommand successful")).isEmpty());

    // The failed entries are written even with the filter closed.
    ConfigManager->SetUserLogCategories(0);
    m_Receiver.DisableAllMessages();
    // Sending "dm,/cur/term" adds one more failure to the 22, although no log category is enabled.
    EXPECT_EQ(EntriesFrom(QStringLiteral("TQuillonAPI::SendCommand failed")).size(), commands.size() + 1);
}

// A null connection is a quiet case and differs from a failed write: no command is logged as sent
// or failed, and no trouble code is raised.
TEST_F(TQuillonAPITest, WithoutAReceiverConnectionOnlyTheSetUpIsLogged)
{
    m_Controller.m_receiverConnection = nullptr;
    TCorrectionSettings settings;
    settings.source = 3;
    m_Receiver.SetupSBAS(settings);

    // Takes the whole log and not one source, so that an entry from anywhere else would fail the
    // count.
    const QVector<SUserLogEntry> entries = m_Log.GetEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].source, QStringLiteral("TQuillonAPI::SetupSBAS"));
    EXPECT_EQ(entries[0].message, QStringLiteral("Set SBAS WAAS:"));
    EXPECT_TRUE(m_Codes.GetReports().isEmpty());
    EXPECT_TRUE(m_Terminal.ReadAvailable(50).isEmpty());
}

TEST_F(TQuillonAPITest, GlonassFollowsTheSwitchOfTheConfiguredSource)
{
    // Source and the parameter number of its GLONASS switch. Parameter 12571 holds the source
    // itself.
    const std::vector<std::pair<int, int>> sourceSwitches = {{0, 12551}, {1, 12552}, {3, 12553},
                                                             {4, 12554}, {6, 12555}, {7, 12556}};
    for (const auto &[source, glonassSwitch] : sourceSwitches) {
        ConfigManager->SetParam(EParamID(12571), source, false);
        // Sets the source's own switch off and the five others on. For source 3, 12553 is off and
        // the rest are on, so a true result would mean that the wrong switch was read.
        for (const auto &[other, otherSwitch] : sourceSwitches)
            ConfigManager->SetParam(EParamID(otherSwitch), other != source, false);
        EXPECT_FALSE(m_Receiver.IsGlonassEnabled()) << source;
        ConfigManager->SetParam(EParamID(glonassSwitch), true, false);
        EXPECT_TRUE(m_Receiver.IsGlonassEnabled()) << source;
    }
    // The loop above ends with all six switches on. The false results therefore come from the
    // source having no switch, not from a switch that is off.
    for (int source : {2, 5, 8, 14, 22, 23, -1}) {
        ConfigManager->SetParam(EParamID(12571), source, false);
        EXPECT_FALSE(m_Receiver.IsGlonassEnabled()) << source;
    }
}

TEST_F(TQuillonAPITest, AnswersAsTheReceiverInterface)
{
    QObject &object = m_Receiver;
    // The cast to TGPSAPI comes before the one to void, because the address of a base part can
    // differ from that of the whole object. Qt's cast by interface name must return the address of
    // that part.
    EXPECT_EQ(object.qt_metacast("TGPSAPI"), static_cast<void *>(static_cast<TGPSAPI *>(&m_Receiver)));
    EXPECT_EQ(object.qt_metacast("TQuillonAPI"), static_cast<void *>(&m_Receiver));
    EXPECT_STREQ(object.metaObject()->className(), "TQuillonAPI");
    TGPSAPI &api = m_Receiver;
    EXPECT_TRUE(api.SupportsSatelliteData());
    EXPECT_TRUE(api.HasLBandDiagnostics());
    // No reply has been handled in this test, so the text is still the placeholder.
    EXPECT_EQ(api.GetReceiverFirmwareVersionText(), QObject::tr("n/a"));
}

} // namespace
