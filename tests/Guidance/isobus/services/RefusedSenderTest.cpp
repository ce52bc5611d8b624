#include "IsoBusFixture.h"

#include "FeatureNumbers.h"
#include "Isoman_own_names.h"
#include "TAlarm.h"
#include "TISO_Manager_MainThreadAPI.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestCanNode.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace refused_sender_test {

namespace {

constexpr quint32 ProcessDataPgn = 0xCB00;
constexpr quint8 Tc = Isoman::Own_names::TaskControllerAddress;
// A value of element 1, DDI 0x008D, as a connected client sends one.
const QByteArray Value("\x13\x00\x8D\x00\x01\x00\x00\x00", 8);
// The request for the task controller's version, as a client sends it first.
const QByteArray VersionRequest("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);

// The console's task controller with its alarms and its user log written to a file of the
// test's own, and senders on its bus that have claimed no address.
class RefusedSenderTest : public IsoBusFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_LogFolder.isValid());
        m_Log.SetLogFile(LogPath());
        UserLogAccessorPtr = &m_Log;
        ASSERT_TRUE(StartManager({TaskControllerFeature}, {TaskControllerFeature}));
    }
    void TearDown() override
    {
        StopManager();
        m_Log.SetLogFile(QString());
        UserLogAccessorPtr = nullptr;
    }

    QString LogPath() const { return m_LogFolder.filePath(QStringLiteral("user.log")); }
    QByteArray LogText() const { return TestSupport::ReadFile(LogPath()); }
    TestCanNode &Sender(quint8 address)
    {
        m_Senders.push_back(std::make_unique<TestCanNode>(
            isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4800u + address, true), address));
        return *m_Senders.back();
    }
    // What the refused alarm shows; empty while it is not raised.
    QString Shown() const
    {
        const TAlarm *alarm = m_Manager->GetMainThreadAPI()->GetRefusedAlarm();
        return alarm && alarm->IsAlarmTriggered() ? alarm->GetAlarmDisplayString() : QString();
    }
    // The node sends the message a second until the condition holds; false after a minute.
    static bool SendUntil(TestCanNode &node, const QByteArray &message, const std::function<bool()> &condition)
    {
        QElapsedTimer since;
        for (int second = 0; second < 60; ++second) {
            node.Send(ProcessDataPgn, Tc, 5, message);
            since.start();
            if (node.WaitFor([&] { return condition() || since.elapsed() >= 1000; }, 2000) && condition())
                return true;
        }
        return condition();
    }
    // Whether the node heard the task controller answer it.
    static bool Answered(const TestCanNode &node)
    {
        for (const TestCanNode::Heard &heard : node.ReceivedOf(ProcessDataPgn)) {
            if (heard.frame.source() == Tc && heard.frame.destination() == node.Address())
                return true;
        }
        return false;
    }

    TVerdaController m_Controller;
    QTemporaryDir m_LogFolder;
    TUserLogAccessor m_Log;
    std::vector<std::unique_ptr<TestCanNode>> m_Senders;
};

} // namespace

// Two hundred senders that never claim an address, each sending a value a second for 30 s:
// the user log takes a few lines about them, not a line or an alarm's raising each, and the
// alarm says how many are refused, naming only a few. One of them that claims afterwards is
// served and named no more at once; the others stay counted.
// The first sends for the others too, under their addresses: as two hundred nodes each one
// heard every frame of the others, forty thousand a second for the test's own thread, which
// on two loaded cores fell minutes behind: the served one heard its answer 150 s late.
TEST_F(RefusedSenderTest, TwoHundredUnclaimedSendersWriteAFewLinesAndAServedOneLeavesTheAlarm)
{
    constexpr int Senders = 200;
    constexpr quint8 First = 0x10;
    TestCanNode &clock = Sender(First);
    QElapsedTimer sending;
    sending.start();
    while (sending.elapsed() < 30000) {
        for (int sender = 0; sender < Senders; ++sender)
            clock.SendAs(quint8(First + sender), ProcessDataPgn, Tc, 5, Value);
        clock.Run(1000);
    }
    const QString all = QStringLiteral("%1 ISOBUS control functions refused: ").arg(Senders);
    ASSERT_TRUE(clock.WaitFor([&] { return Shown().startsWith(all); }, 60000)) << Shown().toStdString();
    EXPECT_TRUE(Shown().endsWith(QStringLiteral(" and %1 more").arg(Senders - 3))) << Shown().toStdString();
    EXPECT_LE(Shown().size(), 200) << "names every sender";

    const QByteArray text = LogText();
    const int lines = text.count('\n');
    EXPECT_GT(lines, 0) << "the senders are not in the user log";
    EXPECT_LE(lines, 36) << text.constData();
    EXPECT_LE(text.size(), 12000) << text.constData();

    // The first of them claims its address and is served: named no more.
    TestCanNode &late = clock;
    late.Claim();
    ASSERT_TRUE(late.WaitFor([&] { return Shown().startsWith(QStringLiteral("%1 ISOBUS control functions refused: ").arg(Senders - 1)); }, 60000))
        << Shown().toStdString();
    EXPECT_FALSE(Shown().contains(QStringLiteral("client 0x10"))) << Shown().toStdString();
    // Asked again each second, as a client asks until it is answered (as the row below does):
    // on two loaded cores one request, behind the two hundred senders' traffic, went
    // unanswered for a minute.
    EXPECT_TRUE(SendUntil(late, VersionRequest, [&] { return Answered(late); })) << "not served after its claim";
    EXPECT_LE(LogText().count('\n'), lines + 6) << LogText().constData();
}

// A sender refused while its claim was not known that claims afterwards is served, and the
// alarm that named it goes at once; another still refused keeps it.
TEST_F(RefusedSenderTest, ASenderThatClaimsAfterItWasRefusedIsServedAndNamedNoMore)
{
    TestCanNode &late = Sender(0x91);
    TestCanNode &never = Sender(0x92);
    ASSERT_TRUE(SendUntil(late, Value, [&] {
        return Shown() == QStringLiteral("ISOBUS control function refused: Task controller: client 0x91");
    })) << Shown().toStdString();
    ASSERT_TRUE(SendUntil(never, Value, [&] {
        return Shown().contains(QStringLiteral("client 0x91")) && Shown().contains(QStringLiteral("client 0x92"));
    })) << Shown().toStdString();
    EXPECT_EQ(Shown(), QStringLiteral("2 ISOBUS control functions refused: Task controller: client 0x91 and Task "
                                      "controller: client 0x92"));

    late.Claim();
    ASSERT_TRUE(SendUntil(late, VersionRequest, [&] { return Answered(late); })) << "not served after its claim";
    EXPECT_TRUE(late.WaitFor([&] { return !Shown().contains(QStringLiteral("client 0x91")); }, 60000))
        << "a sender served is still named: " << Shown().toStdString();
    EXPECT_EQ(Shown(), QStringLiteral("ISOBUS control function refused: Task controller: client 0x92"));
    never.Claim();
    EXPECT_TRUE(never.WaitFor([&] { return Shown().isEmpty(); }, 60000)) << Shown().toStdString();
}

} // namespace refused_sender_test
