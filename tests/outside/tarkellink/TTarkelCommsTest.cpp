/*
 * Checks that TTarkelComms opens its port in the thread it was given, however early the connection
 * is requested. The object lives in that thread, so a request made before the thread starts waits
 * until it runs. A missing port or connection leaves it unconnected.
 */
#include "TConnection.h"
#include "TPort.h"
#include "TTarkelComms.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A port that opens wherever it is asked to, and tells from which thread.
class TThreadRecordingPort : public TPort
{
public:
    bool open(const QString &, int) override
    {
        openedIn = QThread::currentThread();
        m_isOpen = true;
        return true;
    }
    int Read(char *, int) override { return 0; }
    int Write(const char *, int length) override { return length; }

    // Atomic because the worker thread writes it while the test thread reads it.
    std::atomic<QThread *> openedIn {nullptr};
};

} // namespace

TEST(TTarkelComms, OpensTheECUsPortFromItsOwnThreadOnceThatRuns)
{
    TThreadRecordingPort port;
    TConnection connection(&port, &port);
    QThread thread;
    TTarkelComms comms(&connection, &thread);
    EXPECT_EQ(comms.thread(), &thread);
    EXPECT_EQ(comms.GetConnection(), &connection);

    comms.ConnectTarkelComPort();
    // Running the test thread's own events must not open the port, which would show the request
    // being handled in the wrong thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(port.openedIn.load(), nullptr);

    thread.start();
    EXPECT_TRUE(TestSupport::WaitUntil([&comms] { return comms.IsComPortConnected(); }));
    EXPECT_EQ(port.openedIn.load(), &thread);
    // The thread must have finished before the QThread and the objects it uses are destroyed at
    // the end of the test.
    thread.quit();
    thread.wait();
}

TEST(TTarkelComms, StaysUnconnectedWithoutAPort)
{
    QThread thread;
    TConnection nothing(nullptr, nullptr);
    TTarkelComms withoutPort(&nothing, &thread);
    withoutPort.ConnectTarkelComPort();
    TTarkelComms withoutConnection(nullptr, &thread);
    withoutConnection.ConnectTarkelComPort();

    thread.start();
    // The condition is never met, so this waits out its limit and gives the thread time to handle
    // both requests.
    TestSupport::WaitUntil([] { return false; }, 200);
    EXPECT_FALSE(withoutPort.IsComPortConnected());
    EXPECT_FALSE(withoutConnection.IsComPortConnected());
    thread.quit();
    thread.wait();
}
