#include "ECU.h"
#include "Iso_claim_hold.h"
#include "Iso_manager.h"
#include "Isoman_tc_clients.h"
#include "TcClientSim.h"
#include "TestCanNode.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>
#include <QVector>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tc_client_silence_test {

namespace {

using Isoman::TC::Client_handler;

constexpr quint8 ServerAddress = 0xF7;
constexpr int CheckPeriodMs = 250;

// A task controller's client handler on a bus of its own, on a clock the test turns: its
// clients' messages are handed to it as the stack hands them, and it checks their silence
// when the test says, as its timer would.
class Bench
{
public:
    Bench()
    {
        const QByteArray bus = "tc-silence-" + QUuid::createUuid().toString(QUuid::Id128).left(8).toLatin1();
        m_bus = QString::fromLatin1(bus);
        m_stack.add_bus(bus.constData(), true, false, true, false, false);
        m_handler = std::make_unique<Client_handler>(&m_stack, &m_stack.tcsrv(), 0, [this] { return m_now; });
        Isoman::TC::Implement_manager *implements = m_stack.tcsrv().implement_manager();
        QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_activated, implements,
                         [this](Implement_control::ECU *ecu) { m_activated = ecu; });
        QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_deleted, implements,
                         [this](Implement_control::ECU *ecu) {
                             for (auto it = m_ecus.cbegin(); it != m_ecus.cend(); ++it) {
                                 if (it.value() == ecu)
                                     m_deleted.insert(it.key(), m_now);
                             }
                         });
        QObject::connect(implements, &Isoman::TC::Implement_manager::working_set_unreached, implements,
                         [this](quint64, const QString &implement, bool unreached) {
                             m_told.append(QStringLiteral("%1 %2 at %3")
                                               .arg(unreached ? "unreached" : "served", implement)
                                               .arg(m_now));
                         });
    }
    // What the handler told of implements it no longer commands, and commands again.
    QStringList Told() const { return m_told; }

    qint64 &Now() { return m_now; }
    Iso_manager *Stack() { return &m_stack; }
    Client_handler &Handler() { return *m_handler; }
    int TimeoutMs() const { return m_stack.tc_client_timeout_ms(); }
    // When the working set of that client was deleted; -1 while it stands.
    qint64 DeletedAt(quint8 address) const { return m_deleted.value(address, -1); }
    // The handler's own timer, not the timers of its clients' working sets.
    const QTimer *Timer() const { return m_handler->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly); }

    // The client's task message, its sign of life.
    void Maintain(quint8 address) { Send(address, QByteArray("\x0F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)); }
    // A value the client sends as a connected client does (element 1, DDI 0x008D).
    void Value(quint8 address) { Send(address, QByteArray("\x13\x00\x8D\x00\x01\x00\x00\x00", 8)); }
    // The client asks for the version, as one does that starts connecting afresh.
    void AskVersion(quint8 address) { Send(address, QByteArray("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)); }
    // A pool's upload and activation as the client sends them.
    void Upload(quint8 address)
    {
        TcClientSim::Pool pool;
        pool.Device(0, QStringLiteral("Spreader")).Element(1, 1, QStringLiteral("Spreader"), 0, 0, {});
        emit m_stack.transport_message_event(0, address, ServerAddress, Client_handler::ProcessDataPgn,
                                             QByteArray(1, char(0x61)) + pool.Bytes());
        m_activated = nullptr;
        Deliver(address, QByteArray("\x81\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    }
    // A message from an address whose claim the stack may not know.
    void Unclaimed(quint8 address, const QByteArray &data) { Deliver(address, data); }
    // A message by a transport protocol, as the stack hands it whole.
    void Transported(quint8 address, const QByteArray &data)
    {
        emit m_stack.transport_message_event(0, address, ServerAddress, Client_handler::ProcessDataPgn, data);
    }
    // Uploads a pool and activates it: true once the client has a working set.
    bool Connect(quint8 address)
    {
        Claimed(address);
        Upload(address);
        if (!m_activated)
            return false;
        m_ecus.insert(address, m_activated);
        return true;
    }
    // The working set activated last; null since the last upload when none was.
    Implement_control::ECU *Activated() const { return m_activated; }
    // A node on the bus at that address that has claimed nothing yet.
    TestCanNode &Node(quint8 address)
    {
        auto &node = m_nodes[address];
        if (!node)
            node = std::make_unique<TestCanNode>(m_bus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1201, 4800 + address, true),
                                                 address);
        return *node;
    }
    // Whether something of a client still waits for its address claim.
    bool Holding() const
    {
        for (const QTimer *timer : m_handler->findChildren<QTimer *>()) {
            if (timer != Timer() && timer->isActive())
                return true;
        }
        return false;
    }

private:
    void Send(quint8 address, const QByteArray &data)
    {
        Claimed(address);
        Deliver(address, data);
    }
    void Deliver(quint8 address, const QByteArray &data)
    {
        Iso::Message message;
        message.source = address;
        message.destination = ServerAddress;
        message.pgn = Client_handler::ProcessDataPgn;
        message.set_data(data.constData(), data.size());
        emit m_stack.message_event(0, message);
    }

    // The client has claimed its address on the bus, as a client does before it speaks.
    void Claimed(quint8 address)
    {
        TestCanNode &node = Node(address);
        if (node.HoldsAddress())
            return;
        node.Claim();
        ASSERT_TRUE(node.WaitFor([&] { return m_stack.has_claim(0, address); }, 60000));
    }

    QString m_bus;
    std::map<quint8, std::unique_ptr<TestCanNode>> m_nodes;
    Iso_manager m_stack;
    std::unique_ptr<Client_handler> m_handler;
    qint64 m_now = 0;
    Implement_control::ECU *m_activated = nullptr;
    QMap<quint8, Implement_control::ECU *> m_ecus;
    QMap<quint8, qint64> m_deleted;
    QStringList m_told;
};

// Maintenance every second from first to last (both included), shifted by offset.
QVector<int> EverySecond(int first, int last, int offset = 0)
{
    QVector<int> times;
    for (int t = first; t <= last; t += 1000)
        times.append(t + offset);
    return times;
}

struct Client_script
{
    quint8 address;
    QVector<int> sent;
    // The first check after which its working set is gone; -1: kept to the end.
    int deletedAt;
};

struct Silence_case
{
    const char *what;
    QVector<Client_script> clients;
    // The handler's thread is held from holdFrom to holdTo (no check, nothing read); what
    // was sent meanwhile is read after the late check at holdTo, or before it.
    int holdFrom;
    int holdTo;
    bool readBeforeLateCheck;
    int end;
};

// A client's silence counts only the time the task controller listened: its maintenance
// with a gap short of the time-out keeps it, and so does maintenance that waited unread
// while the handler was held up longer than the time-out; a client silent while the
// handler listens is deleted at the first check after its time-out, told, and the others
// stay.
TEST(TcClientSilence, OnlySilenceWhileTheTaskControllerListensDeletesAClient)
{
    const Silence_case cases[] = {
        {"steady maintenance", {{0x86, EverySecond(0, 20000), -1}}, -1, -1, false, 20000},
        // Heard at 2100: the checks at 8000 count 5900 ms, the one at 8250 6150 ms.
        {"a gap just under the time-out",
         {{0x86, EverySecond(0, 2000, 100) + EverySecond(8000, 20000), -1}}, -1, -1, false, 20000},
        {"a gap just over the time-out",
         {{0x86, EverySecond(0, 2000, 100) + EverySecond(8500, 20000), 8250}}, -1, -1, false, 20000},
        {"held up longer than the time-out, the maintenance waiting",
         {{0x86, EverySecond(0, 20000), -1}}, 3100, 10100, false, 20000},
        {"held up longer than the time-out, the maintenance read before the late check",
         {{0x86, EverySecond(0, 20000), -1}}, 3100, 10100, true, 20000},
        {"held up twice the time-out, the maintenance waiting",
         {{0x86, EverySecond(0, 20000), -1}}, 3100, 15100, false, 20000},
        {"really silent", {{0x86, {0}, 6250}}, -1, -1, false, 20000},
        // 3000 ms of silence counted before the hold, 500 at the late check, the rest after.
        {"silent across a hold: its silence before and after it adds up",
         {{0x86, {0}, 12750}}, 3100, 10100, false, 20000},
        // Last read at 10100, with what waited: silent from there.
        {"silent after a hold whose maintenance was read before the late check",
         {{0x86, EverySecond(0, 9000), 16250}}, 3100, 10100, true, 20000},
        {"several clients, one silent",
         {{0x86, EverySecond(0, 20000), -1},
          {0x87, EverySecond(0, 2000) + EverySecond(3000, 20000, 500), -1},
          {0x88, EverySecond(0, 2000, 300), 8500},
          {0x89, EverySecond(0, 20000, 700), -1}},
         -1, -1, false, 20000},
        {"several clients held up, one silent before the hold",
         {{0x86, EverySecond(0, 20000), -1}, {0x88, {0}, 12750}, {0x89, EverySecond(0, 20000, 700), -1}},
         3100, 10100, false, 20000},
    };
    for (const Silence_case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WarningLog log;
        Bench bench;
        ASSERT_EQ(bench.TimeoutMs(), 6000);
        for (const Client_script &client : c.clients)
            ASSERT_TRUE(bench.Connect(client.address)) << int(client.address);
        QVector<quint8> waiting;
        QMap<quint8, int> lastCheckBefore;
        for (int t = 0; t <= c.end; ++t) {
            bench.Now() = t;
            const bool held = t > c.holdFrom && t < c.holdTo;
            const bool lateCheck = t == c.holdTo;
            for (const Client_script &client : c.clients) {
                if (client.sent.contains(t) && bench.DeletedAt(client.address) < 0)
                    waiting.append(client.address);
            }
            if (held)
                continue;
            if (lateCheck && !c.readBeforeLateCheck)
                bench.Handler().check_timeouts();
            for (quint8 address : qAsConst(waiting))
                bench.Maintain(address);
            waiting.clear();
            if ((lateCheck && c.readBeforeLateCheck) || (!lateCheck && t % CheckPeriodMs == 0))
                bench.Handler().check_timeouts();
        }
        for (const Client_script &client : c.clients) {
            EXPECT_EQ(bench.DeletedAt(client.address), client.deletedAt) << "client " << int(client.address);
            const QString told = QStringLiteral("Task controller: client 0x%1 fell silent for ")
                                     .arg(client.address, 2, 16, QLatin1Char('0'));
            const QStringList lines = log.Warnings().filter(told);
            if (client.deletedAt < 0) {
                EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
                continue;
            }
            ASSERT_EQ(lines.size(), 1) << "client " << int(client.address);
            // The silence it tells is the one counted: past the time-out, by less than a check.
            const int counted = lines.first().mid(told.size()).section(' ', 0, 0).toInt();
            EXPECT_GT(counted, bench.TimeoutMs()) << lines.first().toStdString();
            EXPECT_LE(counted, bench.TimeoutMs() + CheckPeriodMs) << lines.first().toStdString();
            EXPECT_TRUE(lines.first().endsWith(
                QStringLiteral("ms; its working set is closed, what it logged stays in the task")))
                << lines.first().toStdString();
        }
    }
}

// The console at rest sleeps: the handler's watch runs only while it has clients, from the
// first one heard until the last one is deleted, and again for the next.
TEST(TcClientSilence, TheWatchRunsOnlyWhileThereAreClients)
{
    Bench bench;
    ASSERT_NE(bench.Timer(), nullptr);
    EXPECT_FALSE(bench.Timer()->isActive()) << "no client yet";
    bench.Maintain(0x86);
    EXPECT_TRUE(bench.Timer()->isActive());
    EXPECT_EQ(bench.Timer()->interval(), CheckPeriodMs);
    ASSERT_TRUE(bench.Connect(0x87));
    for (int t = CheckPeriodMs; t <= 3000; t += CheckPeriodMs) {
        bench.Now() = t;
        bench.Handler().check_timeouts();
    }
    bench.Maintain(0x87);
    for (int t = 3000 + CheckPeriodMs; t <= 6500; t += CheckPeriodMs) {
        bench.Now() = t;
        bench.Handler().check_timeouts();
    }
    EXPECT_TRUE(bench.Timer()->isActive()) << "one client is gone, the other is still heard";
    for (int t = 6500 + CheckPeriodMs; t <= 9500; t += CheckPeriodMs) {
        bench.Now() = t;
        bench.Handler().check_timeouts();
    }
    EXPECT_EQ(bench.DeletedAt(0x87), 9250);
    EXPECT_FALSE(bench.Timer()->isActive()) << "the last client is gone";

    // Long after, a new client: its silence starts when it is heard, not at the last check.
    bench.Now() = 60000;
    ASSERT_TRUE(bench.Connect(0x86));
    EXPECT_TRUE(bench.Timer()->isActive());
    for (int t = 60000 + CheckPeriodMs; t <= 66000; t += CheckPeriodMs) {
        bench.Now() = t;
        bench.Handler().check_timeouts();
    }
    EXPECT_EQ(bench.DeletedAt(0x86), -1);
    bench.Now() = 66250;
    bench.Handler().check_timeouts();
    EXPECT_EQ(bench.DeletedAt(0x86), 66250);
}

// A client whose way to the console is cut for a while (it still hears the task controller,
// so it knows of no break and carries on as connected): a loss shorter than the time-out
// changes nothing; a longer one closes it and tells at once that the implement is not
// controlled, and the first message it sends afterwards takes it back under its NAME, with
// its pool, and says it is served again.
TEST(TcClientSilence, AClientCutOffOneWayIsToldAtTheCloseAndTakenBackWhenHeardAgain)
{
    const struct
    {
        const char *what;
        int lossMs;
        // The check that closes it; -1: kept.
        int closedAt;
    } cases[] = {
        {"a loss of 4 s", 4000, -1},
        {"a loss of 8 s", 8000, 7250},
        {"a loss of 30 s", 30000, 7250},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::WarningLog log;
        Bench bench;
        ASSERT_TRUE(bench.Connect(0x86));
        const QByteArray name = bench.Activated()->get_iso_name();
        const int back = 1000 + c.lossMs;
        for (int t = 0; t <= back + 5000; t += CheckPeriodMs) {
            bench.Now() = t;
            if (t == back)
                bench.Value(0x86);
            else if (t % 1000 == 0 && (t <= 1000 || t > back))
                bench.Maintain(0x86);
            bench.Handler().check_timeouts();
        }
        EXPECT_EQ(bench.DeletedAt(0x86), c.closedAt);
        if (c.closedAt < 0) {
            EXPECT_TRUE(bench.Told().isEmpty()) << bench.Told().join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(bench.Told(), QStringList({QStringLiteral("unreached Spreader (client 0x86) at %1").arg(c.closedAt),
                                             QStringLiteral("served Spreader (client 0x86) at %1").arg(back)}));
        ASSERT_NE(bench.Activated(), nullptr) << "not taken back";
        EXPECT_EQ(bench.Activated()->get_iso_name().toHex(), name.toHex());
        EXPECT_EQ(log.Warnings().filter(QStringLiteral("client 0x86 is heard again")).size(), 1)
            << log.Warnings().join('\n').toStdString();
    }
}

// A client closed for its silence that starts connecting afresh (it took the task
// controller as gone too) is not taken back behind its back: it connects as a new client
// does, and is told served once its pool is active again. One never heard again stays told.
TEST(TcClientSilence, AClosedClientThatConnectsAfreshIsServedOnceItActivates)
{
    Bench bench;
    ASSERT_TRUE(bench.Connect(0x86));
    ASSERT_TRUE(bench.Connect(0x87));
    for (int t = CheckPeriodMs; t <= 6500; t += CheckPeriodMs) {
        bench.Now() = t;
        bench.Handler().check_timeouts();
    }
    ASSERT_EQ(bench.Told().size(), 2) << bench.Told().join('\n').toStdString();
    bench.AskVersion(0x86);
    EXPECT_EQ(bench.Told().size(), 2) << "taken back while it connects afresh";
    bench.Upload(0x86);
    ASSERT_NE(bench.Activated(), nullptr);
    EXPECT_EQ(bench.Told().last(), QStringLiteral("served Spreader (client 0x86) at 6500"));
    EXPECT_EQ(bench.Told().filter(QStringLiteral("0x87")),
              QStringList({QStringLiteral("unreached Spreader (client 0x87) at 6250")}));
}

// The requests for its address claim that the node heard.
int ClaimRequests(const TestCanNode &node)
{
    int requests = 0;
    for (const TestCanNode::Heard &heard : node.ReceivedOf(0xEA00))
        requests += heard.frame.destination() == node.Address() && heard.data().startsWith(QByteArray::fromHex("00EE00"));
    return requests;
}

// A client heard before its address claim is asked for it: its pool waits and is taken
// under its own NAME once it claims, never under a NAME made up. What a client that
// never claims sent is not taken, and the wait ends.
TEST(TcClientSilence, AClientHeardBeforeItsClaimIsTakenUnderItsNameOnceItClaims)
{
    Bench bench;
    TestCanNode &late = bench.Node(0x90);
    bench.Upload(0x90);
    EXPECT_EQ(bench.Activated(), nullptr) << "taken before its claim";
    ASSERT_TRUE(late.WaitFor([&] { return ClaimRequests(late) > 0; }, 60000));
    late.Claim();
    ASSERT_TRUE(late.WaitFor([&] { return bench.Activated() != nullptr; }, 60000));
    QByteArray name;
    for (int shift = 0; shift < 64; shift += 8)
        name.append(char((late.NameValue() >> shift) & 0xFF));
    EXPECT_EQ(bench.Activated()->get_iso_name().toHex(), name.toHex());
    ASSERT_TRUE(late.WaitFor([&] { return !bench.Holding(); }, 60000)) << "the wait goes on after the claim";

    TestSupport::StderrCapture log;
    TestCanNode &never = bench.Node(0x91);
    bench.Upload(0x91);
    ASSERT_TRUE(never.WaitFor([&] { return !bench.Holding(); }, 60000)) << "the wait never ends";
    EXPECT_EQ(bench.Activated(), nullptr);
    EXPECT_EQ(ClaimRequests(never), 2) << "asked at once and again halfway";

    // A message over what may wait is counted among those not taken, never told as none.
    TestCanNode &big = bench.Node(0x92);
    bench.Transported(0x92, QByteArray(Iso_claim_hold::MaxHeldBytes + 1, char(0x61)));
    ASSERT_TRUE(big.WaitFor([&] { return !bench.Holding(); }, 60000));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("client 0x92 has claimed no address: the 1 message it sent is not "
                                                   "taken")))
        << log.Text().toStdString();
    EXPECT_EQ(log.Text().count(QStringLiteral("client 0x91 has claimed no address: the 2 messages it sent are not "
                                              "taken")),
              1)
        << log.Text().toStdString();
}

// A flood of the console's own making is bounded: two hundred senders that never claim,
// each sending a value a second for 30 s, get at most two requests for their claim in five
// seconds each and a bounded number in all a second, and the task controller writes a
// few lines about them, not a line each.
TEST(TcClientSilence, TwoHundredSendersThatNeverClaimCostTheBusAndTheLogLittle)
{
    TestSupport::StderrCapture log;
    Bench bench;
    QVector<TestCanNode *> senders;
    for (int address = 0x10; address < 0x10 + 200; ++address)
        senders.append(&bench.Node(quint8(address)));
    QSignalSpy refused(bench.Stack(), &Iso_manager::client_refused);
    QElapsedTimer clock;
    clock.start();
    int seconds = 0;
    while (clock.elapsed() < 30000) {
        for (TestCanNode *sender : qAsConst(senders))
            bench.Unclaimed(sender->Address(), QByteArray("\x13\x00\x8D\x00\x01\x00\x00\x00", 8));
        ++seconds;
        senders.first()->Run(1000);
    }
    const qint64 span = clock.elapsed();
    ASSERT_TRUE(senders.first()->WaitFor([&] { return !bench.Holding(); }, 60000));
    int requests = 0;
    for (TestCanNode *sender : qAsConst(senders)) {
        const int asked = ClaimRequests(*sender);
        requests += asked;
        EXPECT_LE(asked, Iso_manager::ClaimRequestsPerAddress * (span / Iso_manager::ClaimRequestWindowMs + 1))
            << "sender " << int(sender->Address());
        // Ever asked within five seconds of the request before last, it was asked too often.
        QVector<TestCanNode::Heard> heard;
        for (const TestCanNode::Heard &request : sender->ReceivedOf(0xEA00)) {
            if (request.frame.destination() == sender->Address())
                heard.append(request);
        }
        for (int i = 2; i < heard.size(); ++i)
            EXPECT_GE(heard[i].ms - heard[i - 2].ms, Iso_manager::ClaimRequestWindowMs / 2)
                << "sender " << int(sender->Address());
    }
    EXPECT_GT(requests, 0);
    EXPECT_LE(requests, Iso_manager::ClaimRequestsPerSecond * (span / 1000 + 1));
    const QStringList lines = log.Text().split(QLatin1Char('\n')).filter(QStringLiteral("Task controller: client"));
    EXPECT_LE(lines.size(), 10) << seconds << " seconds\n" << lines.join('\n').toStdString();
    // The operator hears of each once.
    EXPECT_LE(refused.count(), 200);
    QSet<QString> named;
    for (const QList<QVariant> &told : refused)
        named.insert(told.at(1).toString());
    EXPECT_EQ(named.size(), refused.count());
}

} // namespace

} // namespace tc_client_silence_test
