/*
 * Runs a named TECULogicThread and checks from inside it that the operating system shows the name,
 * that it serves an object moved to it, and that it ends after Stop(). A recorder installed as the
 * static name proxy notes the names reported, under a mutex since the thread and the test both use
 * it.
 */
#include "TECULogicThread.h"
#include "ThreadNameProxy.h"
#include "TestSupport.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <gtest/gtest.h>


namespace {

class RecordingRegistry : public ThreadNameProxy
{
public:
    void SetThreadName(const char *name) override
    {
        QMutexLocker locker(&m_Mutex);
        m_Names << QString::fromLatin1(name);
    }

    QStringList Names() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Names;
    }

private:
    mutable QMutex m_Mutex;
    QStringList m_Names;
};

} // namespace

TEST(TECULogicThreadTest, NamesItselfAndServesObjectsUntilStopped)
{
    RecordingRegistry registry;
    ThreadNameProxy::proxy() = &registry;

    TECULogicThread thread;
    thread.SetName(QStringLiteral("ECUCommsThread"));
    thread.start();
    QObject logic;
    logic.moveToThread(&thread);

    QByteArray osName;
    QThread *servedIn = nullptr;
    QMetaObject::invokeMethod(&logic, [&] {
        osName = TestSupport::OwnThreadName();
        servedIn = QThread::currentThread();
    }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(osName, QByteArray("ECUCommsThread"));
    EXPECT_EQ(servedIn, &thread);

    thread.Stop();
    EXPECT_TRUE(thread.wait(5000));
    // Cleared after the wait for the thread, because the static pointer would otherwise outlive
    // the local registry.
    ThreadNameProxy::proxy() = nullptr;
    EXPECT_EQ(registry.Names(), QStringList {QStringLiteral("ECUCommsThread")});
}
