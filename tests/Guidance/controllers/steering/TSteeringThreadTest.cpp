#include "TSteeringThread.h"

#include "TestSupport.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

// The steering thread names itself for the operating system and runs an event loop
// that the objects moved into it work in.
TEST(TSteeringThreadTest, TheThreadIsNamedSteeringThreadAndServesQueuedCalls)
{
    TSteeringThread thread;
    QObject worker;
    worker.moveToThread(&thread);
    thread.start();
    std::atomic<long> tid {0};
    QMetaObject::invokeMethod(&worker, [&tid] { tid = syscall(SYS_gettid); }, Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::WaitUntil([&tid] { return tid != 0; }));
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid.load()));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll().trimmed(), QByteArray("SteeringThread"));
    thread.quit();
    EXPECT_TRUE(thread.wait(10000));
}
