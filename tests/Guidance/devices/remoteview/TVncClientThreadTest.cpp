#include "ScreenGlobals.h"
#include "TScriptedVncServer.h"
#include "TTestVncServer.h"
#include "TUserLogAccessor.h"
#include "TVncClientThread.h"
#include "TVncServerStream.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

using TestSupport::WaitUntil;

// What a remote-view window sees of the thread: the changed rectangles, taken in the GUI
// thread while the client thread waits, as a window's blocking connection does.
class TUpdateRecorder : public QObject
{
public:
    explicit TUpdateRecorder(TVncClientThread *thread)
    {
        connect(thread, &TVncClientThread::ScreenUpdated, this,
                [this](int x, int y, int w, int h) { updates.append(QRect(x, y, w, h)); },
                Qt::BlockingQueuedConnection);
        connect(thread, &QThread::finished, this, [this] { finished = true; });
        connect(thread, &TVncClientThread::ConnectionChanged, this, [this](bool connected) {
            if (connected)
                ++connectionsMade;
            else
                ++attemptsEnded;
        });
        connect(thread, &TVncClientThread::ServerStalled, this, [this](bool stalled) { stalls.append(stalled); });
    }
    QRegion Covered() const
    {
        QRegion region;
        for (const QRect &rect : updates)
            region += rect;
        return region;
    }
    QVector<QRect> updates;
    bool finished = false;
    int connectionsMade = 0;
    int attemptsEnded = 0;
    // What ServerStalled told, in order.
    QVector<bool> stalls;
};

struct TConnectedClient
{
    explicit TConnectedClient(int width = 64, int height = 48)
        : server(width, height)
    {
        EXPECT_TRUE(server.IsListening());
        client = std::make_unique<TVncClientThread>(nullptr, QUrl(server.GetUrl()));
        recorder = std::make_unique<TUpdateRecorder>(client.get());
        client->start();
    }
    ~TConnectedClient()
    {
        client->Stop();
        WaitUntil([this] { return client->isFinished(); });
    }
    // The client has its first frame of the server's desktop size.
    ::testing::AssertionResult WaitForFrame(QSize size)
    {
        if (WaitUntil([&] { return client->GetImage(0, 0, 0, 0).size() == size; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no frame: client " << (client->isFinished() ? "ended" : "running") << ", server sees "
               << server.GetClientCount() << " client(s), " << recorder->updates.size() << " update(s)";
    }
    TTestVncServer server;
    std::unique_ptr<TVncClientThread> client;
    std::unique_ptr<TUpdateRecorder> recorder;
};

int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST(TVncClientThreadTest, UrlPortBecomesTheTcpPort)
{
    const struct
    {
        int urlPort;
        int tcpPort;
    } cases[] = {{-1, 5900}, {0, 5900}, {1, 5901}, {99, 5999}, {100, 100}, {5901, 5901}};
    for (const auto &c : cases)
        EXPECT_EQ(TVncClientThread::TcpPortOf(c.urlPort), c.tcpPort) << c.urlPort;
    EXPECT_EQ(QUrl("vnc://localhost:1").port(), 1);
    EXPECT_EQ(QUrl("vnc://localhost").port(), -1);
}

TEST(TVncClientThreadTest, DesktopLargerThanTheConsoleShowsIsRefused)
{
    // Two applications side by side, each as wide as the full view and as tall as the
    // popup area's bottom edge under it.
    const QSize largest = TVncClientThread::LargestDesktop();
    EXPECT_EQ(largest, QSize(1360, 1090));
    const struct
    {
        int width;
        int height;
        bool acceptable;
    } cases[] = {{800, 753, true},      {largest.width(), largest.height(), true},
                 {largest.width() + 1, 10, false}, {10, largest.height() + 1, false},
                 {16384, 16384, false}, {23170, 23170, false}, {65535, 65535, false},
                 {0, 10, false},        {10, -1, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TVncClientThread::IsAcceptableDesktop(c.width, c.height), c.acceptable)
            << c.width << "x" << c.height;
}

// The largest desktop follows the panel the console lays its views out for.
TEST(TVncClientThreadTest, TheLargestDesktopIsThePanelsOwn)
{
    const struct
    {
        QSize panel;
        QSize largest;
    } panels[] = {{QSize(1024, 768), QSize(1808, 1258)}, {QSize(800, 600), QSize(1360, 1090)}};
    for (const auto &c : panels) {
        ApplyPanel(c.panel);
        EXPECT_EQ(TVncClientThread::LargestDesktop(), c.largest) << c.panel.width();
    }
}

namespace {

// A client of a scripted server, with a user log and an internal drive of its own.
struct THostileServer : ::testing::Test
{
    THostileServer()
    {
        qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toUtf8());
        UserLogAccessorPtr = &log;
    }
    ~THostileServer() override
    {
        UserLogAccessorPtr = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }
    void Start(const QString &url)
    {
        client = std::make_unique<TVncClientThread>(nullptr, QUrl(url));
        recorder = std::make_unique<TUpdateRecorder>(client.get());
        if (countClientHeap)
            QObject::connect(client.get(), &QThread::started, client.get(),
                             &TestSupport::ThreadHeap::TrackCurrentThread, Qt::DirectConnection);
        client->start();
    }
    // Runs a client against the script until its first attempt has ended, then stops it.
    ::testing::AssertionResult Play(const QByteArray &script, const QString &url = QString())
    {
        server.SetScript(script);
        Start(url.isEmpty() ? server.GetUrl() : url);
        if (!WaitUntil([this] { return recorder->attemptsEnded >= 1; }))
            return ::testing::AssertionFailure() << "the client is still connected";
        client->Stop();
        if (!WaitUntil([this] { return recorder->finished; }))
            return ::testing::AssertionFailure() << "the client is still running";
        return ::testing::AssertionSuccess();
    }
    QStringList Refusals() const { return TestSupport::LogMessages(log, QStringLiteral("Remote view")); }

    QTemporaryDir drive;
    TUserLogAccessor log;
    TScriptedVncServer server;
    std::unique_ptr<TVncClientThread> client;
    std::unique_ptr<TUpdateRecorder> recorder;
    // Whether the client's thread counts its heap (TestSupport::ThreadHeap) from its start.
    bool countClientHeap = false;
};

const auto BigEndian16 = &TScriptedVncServer::Word;

// A frame-buffer update of one rectangle that tells the client of a new desktop size.
QByteArray DesktopResize(int width, int height)
{
    return QByteArray("\0\0\0\1", 4) + QByteArray(4, '\0') + BigEndian16(width) + BigEndian16(height) +
           QByteArray("\xff\xff\xff\x21", 4);
}

} // namespace

// A server on the console's display port that announces a desktop of gigabytes, at the
// start or by a later change of size, gets no memory for it: the client ends and says why.
TEST_F(THostileServer, AnOversizedDesktopEndsTheConnectionWithALogLine)
{
    ASSERT_TRUE(server.IsListening());
    ASSERT_TRUE(Play(TScriptedVncServer::Handshake(20000, 20000)));
    EXPECT_TRUE(client->GetImage(0, 0, 0, 0).isNull());
    EXPECT_TRUE(recorder->updates.isEmpty());
    ASSERT_EQ(Refusals().size(), 1);
    EXPECT_TRUE(Refusals().at(0).contains("20000 x 20000")) << Refusals().at(0).toStdString();
    EXPECT_TRUE(Refusals().at(0).contains("1360 x 1090")) << Refusals().at(0).toStdString();

    ASSERT_TRUE(Play(TScriptedVncServer::Handshake(64, 48) + DesktopResize(1361, 10)));
    EXPECT_GE(server.GetConnectionCount(), 2);
    EXPECT_EQ(Refusals().size(), 2);
}

// A server that answers in an encoding the client never asked for, one whose decoder in
// the library sizes its buffer by what the server says, gets no further.
// A server that changes its desktop to the largest size again and again, as a fuzzed one
// did until its runs timed out, costs the console no clearing of megabytes at each change:
// 340 changes once took 2.4 s of processor time, about 0.5 s without it.
TEST_F(THostileServer, DesktopChangesOverAndOverCostLittleTime)
{
    QByteArray script = TScriptedVncServer::Handshake(64, 48);
    for (int i = 0; i < 340; ++i)
        script += DesktopResize(i % 2 ? 1360 : 1359, 1090);
    const std::clock_t start = std::clock();
    ASSERT_TRUE(Play(script));
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 1.5);
    EXPECT_EQ(client->GetStateText(), TVncClientThread::ConnectingText()) << "a size within bounds was refused";
}

TEST_F(THostileServer, AnEncodingTheClientDidNotAskForEndsTheConnectionWithALogLine)
{
    const QByteArray ultra = QByteArray("\0\0\0\1", 4) + QByteArray(4, '\0') + BigEndian16(16) + BigEndian16(8) +
                             QByteArray("\0\0\0\x09\x7f\xff\xff\xff", 8);
    ASSERT_TRUE(Play(TScriptedVncServer::Handshake(64, 48) + ultra));
    EXPECT_TRUE(recorder->updates.isEmpty());
    ASSERT_EQ(Refusals().size(), 1);
    EXPECT_TRUE(Refusals().at(0).contains("did not ask for")) << Refusals().at(0).toStdString();
}

TEST_F(THostileServer, APasswordIsAskedForAndNoneIsSet)
{
    ASSERT_TRUE(Play(TScriptedVncServer::Handshake(64, 48, 2)));
    EXPECT_TRUE(client->GetImage(0, 0, 0, 0).isNull());
    ASSERT_EQ(Refusals().size(), 1);
    EXPECT_TRUE(Refusals().at(0).contains("asks for a password, and none is set"))
        << Refusals().at(0).toStdString();
}

// The password comes from the provisioned file; a wrong one fails like none.
TEST_F(THostileServer, TheProvisionedPasswordOpensAServerThatAsksForIt)
{
    TTestVncServer guarded(32, 24, "field-7");
    ASSERT_TRUE(guarded.IsListening());
    const struct
    {
        QByteArray file;
        bool opens;
    } cases[] = {{"field-7\n", true}, {"wrong\n", false}};
    for (const auto &c : cases) {
        ASSERT_TRUE(TestSupport::WriteFile(TVncClientThread::PasswordPath(), c.file));
        Start(guarded.GetUrl());
        if (c.opens)
            EXPECT_TRUE(WaitUntil([this] { return client->GetImage(0, 0, 0, 0).size() == QSize(32, 24); }));
        else
            EXPECT_TRUE(WaitUntil([this] { return recorder->attemptsEnded >= 1; }));
        client->Stop();
        ASSERT_TRUE(WaitUntil([this] { return recorder->finished; }));
        EXPECT_EQ(client->GetImage(0, 0, 0, 0).isNull(), !c.opens) << c.file.data();
        // A refused password is an outage like any other.
        EXPECT_EQ(Refusals().size(), c.opens ? 0 : 1) << c.file.data();
    }
}

// Each refusal has its own words on the views, which stay while the client tries again,
// and its own line in the user log: an empty desktop is not called too large, and a
// password the server turns down is not an unreached server.
TEST_F(THostileServer, EachRefusalSaysWhyOnTheViewsAndInTheLog)
{
    TTestVncServer guarded(32, 24, "field-7");
    ASSERT_TRUE(guarded.IsListening());
    const QByteArray ultra = QByteArray("\0\0\0\1", 4) + QByteArray(4, '\0') + BigEndian16(16) + BigEndian16(8) +
                             QByteArray("\0\0\0\x09\x7f\xff\xff\xff", 8);
    const struct
    {
        const char *name;
        QByteArray script;
        QByteArray passwordFile;
        bool guardedServer;
        const char *words;
        const char *logLine;
    } cases[] = {
        {"a password asked for, none held", TScriptedVncServer::Handshake(64, 48, 2), "", false,
         "asks for a password the console does not hold", "asks for a password, and none is set"},
        {"a wrong password", QByteArray(), "wrong\n", true, "does not take the console's remote-view password",
         "refused the password the console holds"},
        {"a desktop too large", TScriptedVncServer::Handshake(20000, 20000), "", false,
         "desktop of 20000 x 20000 is larger than the 1360 x 1090", "20000 x 20000 pixels is larger"},
        {"an empty desktop", TScriptedVncServer::Handshake(0, 0), "", false, "desktop is empty",
         "0 x 0 pixels is empty"},
        {"an encoding not asked for", TScriptedVncServer::Handshake(64, 48) + ultra, "", false,
         "sent what the console did not ask for", "did not ask for"},
    };
    int lines = 0;
    for (const auto &c : cases) {
        QFile::remove(TVncClientThread::PasswordPath());
        if (!c.passwordFile.isEmpty())
            ASSERT_TRUE(TestSupport::WriteFile(TVncClientThread::PasswordPath(), c.passwordFile));
        ASSERT_TRUE(Play(c.script, c.guardedServer ? guarded.GetUrl() : QString())) << c.name;
        EXPECT_TRUE(client->GetStateText().contains(c.words)) << c.name << ": " << client->GetStateText().toStdString();
        ASSERT_EQ(Refusals().size(), ++lines) << c.name;
        EXPECT_TRUE(Refusals().last().contains(c.logLine)) << c.name << ": " << Refusals().last().toStdString();
        EXPECT_FALSE(Refusals().last().contains("larger") && QByteArray(c.name) == "an empty desktop");
    }
}

// A server that delivered, went and came back refusing gets the refusal's own line, not
// only the line of the server lost; the same refusal at every later attempt is told once.
TEST_F(THostileServer, ARefusalAfterAServerCameBackIsLoggedInItsOwnWords)
{
    server.SetScript(TScriptedVncServer::Handshake(64, 48) + QByteArray("\0\0\0\1", 4) +
                     TScriptedVncServer::Rectangle(0, 0, 1, 1, 0) + QByteArray(4, '\x7f'));
    Start(server.GetUrl());
    ASSERT_TRUE(WaitUntil([this] { return recorder->attemptsEnded >= 1; }));
    ASSERT_FALSE(client->GetImage(0, 0, 0, 0).isNull());
    server.SetScript(TScriptedVncServer::Handshake(64, 48, 2));
    ASSERT_TRUE(WaitUntil([this] { return recorder->attemptsEnded >= 3; }));
    client->Stop();
    ASSERT_TRUE(WaitUntil([this] { return recorder->finished; }));
    ASSERT_EQ(Refusals().size(), 2) << Refusals().join(" | ").toStdString();
    EXPECT_TRUE(Refusals().at(0).contains("lost")) << Refusals().at(0).toStdString();
    EXPECT_TRUE(Refusals().at(1).contains("asks for a password")) << Refusals().at(1).toStdString();
}

// A server that refused and then goes away leaves the views trying to connect: the user
// log says so, as it says every other state.
TEST_F(THostileServer, ARefusingServerThatGoesAwayIsToldAsNotReached)
{
    auto guarded = std::make_unique<TTestVncServer>(32, 24, "field-7");
    ASSERT_TRUE(guarded->IsListening());
    const int port = guarded->GetPort();
    Start(guarded->GetUrl());
    ASSERT_TRUE(WaitUntil([this] { return !Refusals().isEmpty(); }));
    EXPECT_TRUE(Refusals().first().contains("asks for a password, and none is set")) << Refusals().first().toStdString();
    guarded.reset();
    ASSERT_TRUE(WaitUntil([this] { return Refusals().size() >= 2; }, 60000)) << Refusals().join(" | ").toStdString();
    EXPECT_EQ(client->GetStateText(), TVncClientThread::ConnectingText());
    EXPECT_TRUE(Refusals().at(1).contains(QStringLiteral("127.0.0.1:%1 not reached").arg(port)))
        << Refusals().at(1).toStdString();
    client->Stop();
    ASSERT_TRUE(WaitUntil([this] { return recorder->finished; }));
    EXPECT_EQ(Refusals().size(), 2) << Refusals().join(" | ").toStdString();
}

// Every pointer shape the server sends is let go: ten large shapes leave the client's
// thread holding no more memory than one does. Counted of the client's own thread alone:
// what the program's other threads take meanwhile, on a loaded machine, is no shape's.
TEST_F(THostileServer, PointerShapesAreFreedAsTheyCome)
{
    if (!TestSupport::ThreadHeap::Available())
        GTEST_SKIP() << "the allocations of one thread are counted under the address sanitizer only";
    countClientHeap = true;
    const auto heldAfter = [this](int shapes) {
        QByteArray script = TScriptedVncServer::Handshake(64, 48) + QByteArray(2, '\0') + BigEndian16(shapes + 1);
        for (int i = 0; i < shapes; ++i)
            script += TScriptedVncServer::Rectangle(1, 1, 256, 256, 0xFFFFFF11u) +
                      QByteArray(256 * 256 * 4 + 32 * 256, char(i));
        script += TScriptedVncServer::Rectangle(0, 0, 1, 1, 0) + QByteArray(4, '\x7f');
        EXPECT_TRUE(Play(script));
        EXPECT_FALSE(client->GetImage(0, 0, 0, 0).isNull()) << "the shapes did not all pass";
        client.reset();
        recorder.reset();
        TestSupport::ThreadHeap::StopTracking();
        return TestSupport::ThreadHeap::Held();
    };
    // The first connection of the program leaves what the libraries keep once for good.
    heldAfter(1);
    const qint64 one = heldAfter(1);
    const qint64 ten = heldAfter(TVncServerStream::MaxShapesPerSecond);
    EXPECT_LT(ten - one, 4 * 256 * 256) << "shapes' masks kept: " << ten - one << " bytes (" << one
                                        << " after one shape)";
}

TEST(TVncClientThreadTest, ChangedRectanglesArriveAndImagesCopyTheServersPixels)
{
    TConnectedClient vnc(64, 48);
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    EXPECT_EQ(vnc.client->GetPort(), vnc.server.GetPort());

    const QRect painted(10, 5, 20, 8);
    vnc.server.Fill(painted, qRgb(200, 30, 40));
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetImage(15, 8, 1, 1).pixel(0, 0) == qRgb(200, 30, 40); }));
    EXPECT_TRUE(vnc.recorder->Covered().contains(painted));

    const QImage part = vnc.client->GetImage(8, 4, 24, 10);
    ASSERT_EQ(part.size(), QSize(24, 10));
    for (const QPoint &p : {QPoint(2, 1), QPoint(21, 8), QPoint(1, 1), QPoint(22, 9)})
        EXPECT_EQ(part.pixel(p), painted.contains(p + QPoint(8, 4)) ? qRgb(200, 30, 40) : qRgb(0, 0, 0)) << p.x()
                                                                                                      << "," << p.y();
    const QImage whole = vnc.client->GetImage(0, 0, 0, 0);
    EXPECT_EQ(whole.format(), QImage::Format_RGB32);
    EXPECT_EQ(whole.pixel(10, 5), qRgb(200, 30, 40));
    EXPECT_EQ(whole.pixel(30, 5), qRgb(0, 0, 0));
}

// The server paints its pointer into the picture of a client that does not take its shape:
// at the desktop's corner, where the pointer starts.
TEST(TVncClientThreadTest, TheServersPointerIsNotPaintedIntoThePicture)
{
    TConnectedClient vnc(64, 48);
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    vnc.server.Fill(QRect(0, 0, 64, 48), qRgb(0, 0, 255));
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetImage(32, 24, 1, 1).pixel(0, 0) == qRgb(0, 0, 255); }));
    const QImage corner = vnc.client->GetImage(0, 0, 16, 16);
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x)
            ASSERT_EQ(corner.pixel(x, y), qRgb(0, 0, 255)) << x << "," << y;
    EXPECT_TRUE(vnc.client->IsConnected());
}

TEST(TVncClientThreadTest, DesktopResizeReplacesTheFrameWithTheNextUpdate)
{
    TConnectedClient vnc(64, 48);
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    vnc.server.Fill(QRect(0, 0, 64, 48), qRgb(0, 0, 255));
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetImage(63, 47, 1, 1).pixel(0, 0) == qRgb(0, 0, 255); }));
    // A window's shared copy of the old frame stays readable across the change.
    const QImage kept = vnc.client->GetImage(0, 0, 0, 0);

    vnc.server.Resize(100, 30);
    ASSERT_TRUE(vnc.WaitForFrame(QSize(100, 30)));
    EXPECT_EQ(vnc.client->GetImage(99, 29, 1, 1).pixel(0, 0), qRgb(0, 0, 0));
    vnc.server.Fill(QRect(90, 20, 10, 10), qRgb(0, 255, 0));
    EXPECT_TRUE(WaitUntil([&] { return vnc.client->GetImage(95, 25, 1, 1).pixel(0, 0) == qRgb(0, 255, 0); }));
    EXPECT_EQ(kept.size(), QSize(64, 48));
    EXPECT_EQ(kept.pixel(63, 47), qRgb(0, 0, 255));
}

TEST(TVncClientThreadTest, QueuedPointerEventsReachTheServerInOrder)
{
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    const QVector<TTestVncServer::SPointer> sent = {{5, 6, 4}, {7, 8, 4}, {7, 8, 0}, {30, 40, 1}, {31, 40, 3}};
    for (const auto &event : sent)
        vnc.client->MouseEvent(event.x, event.y, event.buttonMask);
    ASSERT_TRUE(WaitUntil([&] { return vnc.server.GetPointerEvents().size() >= sent.size(); }));
    EXPECT_EQ(vnc.server.GetPointerEvents(), sent);
}

namespace {

// How often the client's threads (the connection's and its relay's, which takes the
// name along) have gone to sleep so far.
qint64 ClientThreadSleeps()
{
    qint64 sleeps = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (TestSupport::ThreadName(task.toLong()) != "TVncClientThrea")
            continue;
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                sleeps += line.mid(int(std::strlen("voluntary_ctxt_switches:"))).trimmed().toLongLong();
        }
    }
    return sleeps;
}

} // namespace

// A server showing a still picture sends nothing: the client sleeps until it is due to
// ask it for a pixel (every two seconds of silence), and wakes at once for a touch, which
// reaches the server within the touch's half second.
TEST(TVncClientThreadTest, AClientAtRestSleepsAndATouchWakesIt)
{
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    for (int round = 0; round < 2; ++round) {
        const qint64 before = ClientThreadSleeps();
        QElapsedTimer rest;
        rest.start();
        WaitUntil([&] { return rest.elapsed() >= 3000; }, 60000);
        const qint64 sleeps = ClientThreadSleeps() - before;
        EXPECT_GT(sleeps, 0) << "no client thread found";
        // Two questions for a pixel and their answers; a wait of half a millisecond would
        // wake the thread thousands of times.
        EXPECT_LT(sleeps, 40) << "in " << rest.elapsed() << " ms";
        const TTestVncServer::SPointer touch = {10 + round, 20, 1};
        vnc.client->MouseEvent(touch.x, touch.y, touch.buttonMask);
        EXPECT_TRUE(WaitUntil([&] { return vnc.server.GetPointerEvents().contains(touch); }))
            << "a touch made while the client slept never reached the server";
    }
    EXPECT_TRUE(vnc.client->GetStateText().isEmpty()) << vnc.client->GetStateText().toStdString();
}

// A server that stops answering (a process stopped) is told as stalled on the views and
// in the log; the touches made meanwhile are dropped, not delivered late when it wakes, and
// once it answers again the views show its picture and touches reach it.
TEST(TVncClientThreadTest, AStalledServerIsToldAndTheTouchesMadeMeanwhileAreDropped)
{
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    EXPECT_TRUE(vnc.client->GetStateText().isEmpty());
    vnc.server.Pause(true);
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetStateText().startsWith(QLatin1String("Stalled")); }, 60000))
        << vnc.client->GetStateText().toStdString();
    vnc.client->MouseEvent(7, 8, 1);
    vnc.client->MouseEvent(7, 8, 0);
    EXPECT_TRUE(vnc.client->IsConnected());
    // The log line may follow the views' words: it is waited for.
    QStringList lines;
    ASSERT_TRUE(WaitUntil([&] {
        lines = TestSupport::LogMessages(log, QStringLiteral("Remote view"));
        return !lines.isEmpty();
    }));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("stalled")) << lines.first().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !vnc.recorder->stalls.isEmpty(); }));

    vnc.server.Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetStateText().isEmpty(); }, 60000));
    // Stalled and answering again, it is the one connection it was: the windows keep what
    // they copied of it.
    ASSERT_TRUE(WaitUntil([&] { return vnc.recorder->stalls.size() >= 2; }));
    EXPECT_EQ(vnc.recorder->stalls, (QVector<bool> {true, false}));
    EXPECT_EQ(vnc.recorder->connectionsMade, 1);
    EXPECT_EQ(vnc.recorder->attemptsEnded, 0);
    vnc.client->MouseEvent(30, 40, 1);
    ASSERT_TRUE(WaitUntil([&] { return vnc.server.GetPointerEvents().contains({30, 40, 1}); }));
    EXPECT_EQ(vnc.server.GetPointerEvents(), (QVector<TTestVncServer::SPointer> {{30, 40, 1}}))
        << "a touch made during the stall reached the server";
    UserLogAccessorPtr = nullptr;
}

// A touch is meant for the picture the operator saw: one made half a second into a
// silence too short to be a stall, that the server does not answer for within half a
// second, is dropped with the stall's line, not delivered late when the server wakes.
TEST(TVncClientThreadTest, ATouchTheServerDoesNotAnswerForInTimeIsDropped)
{
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    vnc.server.Pause(true);
    QElapsedTimer paused;
    paused.start();
    WaitUntil([&] { return paused.elapsed() >= 500; }, 60000);
    vnc.client->MouseEvent(7, 8, 1);
    vnc.client->MouseEvent(7, 8, 0);
    QStringList lines;
    EXPECT_TRUE(WaitUntil([&] {
        lines = TestSupport::LogMessages(log, QStringLiteral("Remote view"));
        return !lines.isEmpty();
    }));
    vnc.server.Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return vnc.client->GetStateText().isEmpty(); }, 60000));
    vnc.client->MouseEvent(30, 40, 1);
    ASSERT_TRUE(WaitUntil([&] { return vnc.server.GetPointerEvents().contains({30, 40, 1}); }));
    EXPECT_EQ(vnc.server.GetPointerEvents(), (QVector<TTestVncServer::SPointer> {{30, 40, 1}}))
        << "a touch the server did not answer for in time reached it late";
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("stalled: no answer for 0.5 s; touches are dropped")) << lines.first().toStdString();
    UserLogAccessorPtr = nullptr;
}

TEST(TVncClientThreadTest, StopEndsTheThreadAndDropsLaterPointerEvents)
{
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    vnc.client->Stop();
    vnc.client->Stop();
    vnc.client->MouseEvent(1, 2, 1);
    ASSERT_TRUE(WaitUntil([&] { return vnc.recorder->finished; }));
    EXPECT_TRUE(vnc.client->isFinished());
    EXPECT_TRUE(vnc.server.GetPointerEvents().isEmpty());
    // The last frame stays the client's.
    EXPECT_EQ(vnc.client->GetImage(0, 0, 0, 0).size(), QSize(64, 48));
}

TEST(TVncClientThreadTest, StopBeforeTheStartConnectsNowhere)
{
    TTestVncServer server(16, 16);
    TVncClientThread client(nullptr, QUrl(server.GetUrl()));
    client.Stop();
    client.start();
    ASSERT_TRUE(client.wait(30000));
    EXPECT_EQ(server.GetClientCount(), 0);
    EXPECT_TRUE(client.GetImage(0, 0, 0, 0).isNull());
}

namespace {

// The frame has the size, with the colour in its middle.
bool HasFrame(const TVncClientThread &client, QSize size, QRgb colour)
{
    const QImage frame = client.GetImage(0, 0, 0, 0);
    return frame.size() == size && frame.pixel(size.width() / 2, size.height() / 2) == colour;
}

// A display server that is not there when the console starts, or that restarts under it.
struct TVncServerOutage : THostileServer
{
    // After a failed retry, the client is not connected and has said so once.
    ::testing::AssertionResult ToldOnce(const QString &what)
    {
        if (!WaitUntil([this] { return recorder->attemptsEnded >= 2; }))
            return ::testing::AssertionFailure() << "no second attempt";
        if (client->IsConnected() || recorder->finished)
            return ::testing::AssertionFailure() << "connected or ended";
        if (Refusals().size() != 1 || !Refusals().at(0).contains(what))
            return ::testing::AssertionFailure() << Refusals().join(" | ").toStdString();
        return ::testing::AssertionSuccess();
    }
    // The client has the server's desktop and takes what is painted on it.
    ::testing::AssertionResult ShowsPictures(TTestVncServer &source, QSize size, QRgb colour)
    {
        if (!WaitUntil([&] { return HasFrame(*client, size, qRgb(0, 0, 0)); }))
            return ::testing::AssertionFailure() << "no frame of the server's size";
        source.Fill(QRect(QPoint(0, 0), size), colour);
        if (!WaitUntil([&] { return HasFrame(*client, size, colour); }))
            return ::testing::AssertionFailure() << "the painting did not arrive";
        if (!client->IsConnected())
            return ::testing::AssertionFailure() << "not connected";
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// Every attempt that fails waits longer than the last, so the outage is told once; the
// server that starts at last is reached and its pictures arrive.
TEST_F(TVncServerOutage, AServerStartedAfterTheClientIsReached)
{
    const int port = ClosedPort();
    Start(QStringLiteral("vnc://127.0.0.1:%1").arg(port));
    ASSERT_TRUE(ToldOnce(QStringLiteral("127.0.0.1:%1 not reached").arg(port)));
    EXPECT_TRUE(recorder->updates.isEmpty());

    TTestVncServer late(40, 30, QByteArray(), port);
    ASSERT_TRUE(late.IsListening());
    ASSERT_TRUE(ShowsPictures(late, QSize(40, 30), qRgb(0, 200, 0)));
    client->MouseEvent(3, 4, 1);
    EXPECT_TRUE(WaitUntil([&] { return late.GetPointerEvents().contains({3, 4, 1}); }));
    EXPECT_EQ(Refusals().size(), 1);
    client->Stop();
    EXPECT_TRUE(WaitUntil([this] { return recorder->finished; }));
}

TEST_F(TVncServerOutage, AServerThatRestartsIsReachedAgain)
{
    auto first = std::make_unique<TTestVncServer>(64, 48);
    ASSERT_TRUE(first->IsListening());
    const int port = first->GetPort();
    Start(first->GetUrl());
    ASSERT_TRUE(ShowsPictures(*first, QSize(64, 48), qRgb(200, 0, 0)));

    first.reset();
    ASSERT_TRUE(ToldOnce(QStringLiteral("127.0.0.1:%1 lost").arg(port)));

    TTestVncServer again(32, 24, QByteArray(), port);
    ASSERT_TRUE(again.IsListening());
    ASSERT_TRUE(ShowsPictures(again, QSize(32, 24), qRgb(0, 0, 200)));

    // A second outage is told again.
    again.Shutdown();
    EXPECT_TRUE(WaitUntil([this] { return Refusals().size() == 2; }));
    client->Stop();
    EXPECT_TRUE(WaitUntil([this] { return recorder->finished; }));
}

// A stopped client stops trying at once, whatever wait it was in.
TEST_F(TVncServerOutage, StopEndsTheWaitForTheServer)
{
    Start(QStringLiteral("vnc://127.0.0.1:%1").arg(ClosedPort()));
    ASSERT_TRUE(WaitUntil([this] { return recorder->attemptsEnded >= 1; }));
    client->Stop();
    EXPECT_TRUE(WaitUntil([this] { return recorder->finished; }));
    client->MouseEvent(1, 1, 1);
}

TEST(TVncClientThreadTest, ThreadIsNamedForTheOperatingSystem)
{
    TConnectedClient vnc;
    ASSERT_TRUE(vnc.WaitForFrame(QSize(64, 48)));
    EXPECT_TRUE(TestSupport::RunningThreadNames().contains(QStringLiteral("TVncClientThrea")));
}

TEST(TVncClientThreadTest, DestroyingARunningClientEndsIt)
{
    TTestVncServer server(16, 16);
    auto client = std::make_unique<TVncClientThread>(nullptr, QUrl(server.GetUrl()));
    client->start();
    ASSERT_TRUE(WaitUntil([&] { return server.GetClientCount() == 1; }));
    client.reset();
    EXPECT_TRUE(WaitUntil([&] { return server.GetClientCount() == 0; }));
}
