#include "CoordinatorMessage.h"
#include "CoordinatorTestSupport.h"
#include "TCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TQueue.h"
#include "TSatelliteInfoProxy.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QWaitCondition>

#include <chrono>

#include <sys/prctl.h>

namespace {

// A coordinator that notes which handler ran with what. Its settings handler can be
// held, to play a coordinator that is slower than the epochs.
class TRecordingCoordinator : public TCoordinator
{
public:
    explicit TRecordingCoordinator(const QString &name) : m_Name(name) {}
    // Each test ends the thread before the coordinator goes.
    ~TRecordingCoordinator() override { RemoveQueue(GetQueue()); }

    QString GetQueueName() const override { return m_Name; }

    void HandlePosition(const TGPSUTMPosition &position) override
    {
        Note(QStringLiteral("Position %1").arg(position.UpdateCount));
    }
    void HandleGPSData(const TGPSDataEx &data) override { Note(QStringLiteral("GPSData %1").arg(data.FixQuality)); }
    void HandleSatelliteSummary(const TSatelliteSummary &summary) override
    {
        Note(QStringLiteral("Satellites %1").arg(summary.SatellitesUsed));
    }
    void HandleReferenceData(const TGPSReferenceData &reference) override
    {
        Note(QStringLiteral("Reference %1").arg(reference.Zone));
    }
    void HandleSettingsChanged() override
    {
        char name[16] = {};
        prctl(PR_GET_NAME, name);
        Note(QStringLiteral("Settings"));
        QMutexLocker locker(&m_Mutex);
        m_ThreadName = QString::fromLatin1(name);
        while (m_Held)
            m_Release.wait(&m_Mutex);
    }

    void Hold(bool held)
    {
        QMutexLocker locker(&m_Mutex);
        m_Held = held;
        m_Release.wakeAll();
    }

    // The operating-system name of the thread that handled the last settings message.
    QString ThreadName() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_ThreadName;
    }

    QStringList Calls() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Calls;
    }

    void Receive(quint16 domain, quint16 type, int length = CoordinatorMessage::HeaderSize)
    {
        const quint16 message[2] = {domain, type};
        HandleMessage(message, length);
    }

    void Post(quint16 domain, quint16 type)
    {
        ASSERT_EQ(PostQueueMessage(domain, type, GetQueue(), nullptr, 0, TQueue::WaitForever), 0u);
    }

private:
    void Note(const QString &call)
    {
        QMutexLocker locker(&m_Mutex);
        m_Calls << call;
    }

    const QString m_Name;
    mutable QMutex m_Mutex;
    QWaitCondition m_Release;
    bool m_Held = false;
    QStringList m_Calls;
    QString m_ThreadName;
};

} // namespace

using TCoordinatorTest = TCoordinatorEnvironment;

TEST_F(TCoordinatorTest, DispatchesEachMessageToItsHandler)
{
    TGPSDataEx record;
    record.FixQuality = 4;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    TGPSUTMPosition position;
    position.UpdateCount = 17;
    TGPSInfoProxy().SetUTMPosition(position);
    TGPSReferenceData reference;
    reference.Zone = 33;
    TGPSInfoProxy().SetReferenceData(reference);
    SSatelliteSummary summary;
    summary.SatellitesUsed = 9;
    TSatelliteInfoProxy().SetSatelliteSummary(summary);

    struct TCase
    {
        quint16 domain;
        quint16 type;
        int length;
        QStringList calls;
    };
    const TCase cases[] = {
        {0, 1, 4, {}},
        {1, 1, 4, {"GPSData 4", "Position 17", "Satellites 9"}},
        {1, 2, 4, {"Reference 33"}},
        {1, 3, 4, {}},
        {2, 1, 4, {}},
        {3, 1, 4, {"Settings"}},
        {3, 2, 4, {}},
        {4, 1, 4, {"Settings"}},
        {5, 1, 4, {}},
        {1, 1, 0, {}},
        {3, 1, -1, {}},
    };
    for (const TCase &c : cases) {
        TRecordingCoordinator coordinator(QStringLiteral("DispatchCoordinator"));
        coordinator.Receive(c.domain, c.type, c.length);
        EXPECT_EQ(coordinator.Calls(), c.calls) << c.domain << "," << c.type << " length " << c.length;
    }
}

TEST_F(TCoordinatorTest, QuitEndsTheLoopAndLeavesTheRestUnread)
{
    TRecordingCoordinator coordinator(QStringLiteral("QuitCoordinator"));
    ASSERT_NE(coordinator.CreateQueue(), nullptr);
    EXPECT_EQ(coordinator.GetQueue()->GetQueueName(), QStringLiteral("QuitCoordinator"));
    coordinator.Post(3, 1);
    coordinator.Post(0, 0);
    coordinator.Post(3, 1);
    coordinator.Post(4, 1);

    coordinator.start();
    ASSERT_TRUE(coordinator.wait(30000));
    EXPECT_EQ(coordinator.Calls(), QStringList {"Settings"});
    EXPECT_EQ(coordinator.ThreadName(), QStringLiteral("QuitCoordinator"));
    EXPECT_EQ(coordinator.GetQueue()->GetWaitingMessageCount(), 2);
    EXPECT_FALSE(coordinator.IsRunning());
}

TEST_F(TCoordinatorTest, StopAloneWaitsForTheNextMessage)
{
    TRecordingCoordinator coordinator(QStringLiteral("StopCoordinator"));
    coordinator.CreateQueue();
    coordinator.start();
    ASSERT_TRUE(WaitFor([&] { return coordinator.IsRunning(); }));

    coordinator.Stop();
    EXPECT_FALSE(coordinator.wait(200));

    coordinator.Post(3, 1);
    ASSERT_TRUE(coordinator.wait(30000));
    EXPECT_EQ(coordinator.Calls(), QStringList {"Settings"});
}

TEST_F(TCoordinatorTest, EndsAtOnceWithoutAQueue)
{
    unsigned int status = 0;
    // Another queue holds the name, so the coordinator gets none.
    std::unique_ptr<TQueue> taken(TQueue::CreateQueue(72, 200, QStringLiteral("NamelessCoordinatorQueue"), &status));
    TRecordingCoordinator coordinator(QStringLiteral("NamelessCoordinatorQueue"));
    EXPECT_EQ(coordinator.CreateQueue(), nullptr);
    PostQueueMessage(3, 1, taken.get(), nullptr, 0, TQueue::NoWait);

    coordinator.start();
    ASSERT_TRUE(coordinator.wait(30000));
    EXPECT_TRUE(coordinator.Calls().isEmpty());
    EXPECT_EQ(taken->GetWaitingMessageCount(), 1);
}

TEST_F(TCoordinatorTest, AFullQueueDropsTheEpochWithoutHoldingTheSender)
{
    TRecordingCoordinator coordinator(QStringLiteral("SlowCoordinator"));
    coordinator.CreateQueue();
    coordinator.Hold(true);
    coordinator.start();
    coordinator.Post(3, 1);
    ASSERT_TRUE(WaitFor([&] { return coordinator.Calls().size() == 1; }));

    // The coordinator is busy with the first message; 200 epochs fill its queue.
    for (int i = 0; i < TCoordinator::QueueDepth; ++i)
        ASSERT_EQ(PostQueueMessage(1, 1, coordinator.GetQueue(), nullptr, 0, TQueue::NoWait), 0u) << i;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(PostQueueMessage(1, 1, coordinator.GetQueue(), nullptr, 0, TQueue::NoWait), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));

    // Room again once the coordinator goes on; the quit waits behind the epochs.
    coordinator.Hold(false);
    coordinator.Post(0, 0);
    ASSERT_TRUE(coordinator.wait(30000));
    EXPECT_EQ(coordinator.Calls().filter(QStringLiteral("Satellites")).size(), TCoordinator::QueueDepth);
}
