#ifndef GPSCOORDINATORHARNESS_H
#define GPSCOORDINATORHARNESS_H

#include "CoordinatorMessage.h"
#include "GPSSentences.h"
#include "GPSTestSupport.h"
#include "NMEATestSupport.h"
#include "PseudoTerminal.h"
#include "TConnection.h"
#include "TGPSCoordinator.h"
#include "TGPSInfoProxy.h"
#include "TNEMADiagnosticLogProxy.h"
#include "TQueue.h"
#include "TSatelliteInfoProxy.h"
#include "TSerialPort.h"
#include "TTroubleCodeManager.h"
#include "TUserLogAccessor.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

// A coordinator queue as the guidance and job coordinators make it (72 bytes, 200
// deep), drained by a thread of its own that keeps what arrives.
class TQueueListener
{
public:
    static constexpr quint16 StopDomain = 99;
    static constexpr quint16 MarkDomain = 98;

    explicit TQueueListener(const QString &name)
        : m_Queue(72, 200, name), m_Thread([this] { Listen(); })
    {
    }

    QString Name() const { return m_Queue.GetQueueName(); }

    ~TQueueListener()
    {
        PostQueueMessage(StopDomain, 0, &m_Queue, nullptr, 0, TQueue::WaitForever);
        m_Thread.join();
    }

    // (domain, type) of every message so far, in order.
    std::vector<std::pair<int, int>> Messages() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Messages;
    }

    // Returns once every message posted before it has been received: the queue keeps
    // its order, so a mark posted now arrives after them. The mark is not recorded.
    bool Drain()
    {
        const int marks = m_Marks;
        PostQueueMessage(MarkDomain, 0, &m_Queue, nullptr, 0, TQueue::WaitForever);
        return TestSupport::WaitUntil([this, marks] {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_Marks > marks;
        });
    }

    int Count(int domain, int type) const
    {
        int count = 0;
        for (const auto &message : Messages())
            count += message == std::make_pair(domain, type) ? 1 : 0;
        return count;
    }

private:
    void Listen()
    {
        for (;;) {
            quint16 message[36];
            unsigned int status = 0;
            if (m_Queue.ReceiveMsg(message, sizeof message, TQueue::WaitForever, &status) < 0)
                continue;
            const int domain = CoordinatorMessage::GetMessageDomain(message);
            if (domain == StopDomain)
                return;
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (domain == MarkDomain) {
                ++m_Marks;
                continue;
            }
            m_Messages.emplace_back(domain, CoordinatorMessage::GetMessageType(message));
        }
    }

    TQueue m_Queue;
    mutable std::mutex m_Mutex;
    std::vector<std::pair<int, int>> m_Messages;
    int m_Marks = 0;
    std::thread m_Thread;
};

// The GPS road as the central controller builds it: the receiver's serial port on the
// slave side of a pseudo-terminal, moved into the running coordinator's thread and
// connected queued; one coordinator queue registered for epochs and reference points.
// The test plays the receiver on the master side.
class GPSCoordinatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Receiver.IsValid());
        ASSERT_TRUE(m_LogFolder.isValid());
        TNEMADiagnosticLogProxy::SetFolder(m_LogFolder.path());
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = &m_Log;
        TroubleCodeManager = &m_Codes;
        m_Controller.m_receiverConnection = &m_Connection;
        m_Coordinator = new TGPSCoordinator;
        m_Controller.m_gpsCoordinator = m_Coordinator;
    }

    void TearDown() override
    {
        StopCoordinator();
        m_Controller.m_gpsCoordinator = nullptr;
        TroubleCodeManager = nullptr;
        UserLogAccessorPtr = nullptr;
        TNEMADiagnosticLogProxy::SetFolder(QString());
        TGPSInfoProxy().Reset();
    }

    void StartCoordinator()
    {
        ASSERT_TRUE(m_Coordinator->RegisterQueue(m_Listener.Name(), TGPSCoordinator::EpochQueue
                                                                         | TGPSCoordinator::ReferenceQueue));
        m_Coordinator->start(QThread::HighPriority);
        m_Coordinator->MoveToThisThread(&m_Port);
        QObject::connect(&m_Port, &TSerialPort::ReadDataReady, m_Coordinator, &TGPSCoordinator::OnGPSDataAvailable,
                         Qt::QueuedConnection);
        QObject::connect(m_Coordinator, &TGPSCoordinator::OnGPSData, &m_Context, [this] { ++m_EpochSignals; });
        QObject::connect(m_Coordinator, &TGPSCoordinator::GPSLost, &m_Context, [this] { ++m_LostSignals; });
        QObject::connect(
            m_Coordinator, &TGPSCoordinator::GPSLost, m_Coordinator, [this] { ++m_LostEmitted; },
            Qt::DirectConnection);
        QObject::connect(m_Coordinator, &TGPSCoordinator::GPSReferencePointAcquiredSignal, &m_Context,
                         [this] { ++m_ReferenceSignals; });
        m_Port.open(m_Receiver.SlavePath(), 115200);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Port.IsOpen(); }));
    }

    // The coordinator's signals, delivered to the test's thread.
    void DeliverSignals() { QCoreApplication::processEvents(); }

    void StopCoordinator()
    {
        if (m_Coordinator == nullptr)
            return;
        if (m_Coordinator->isRunning()) {
            m_Port.close();
            TestSupport::WaitUntil([this] { return !m_Port.IsOpen(); });
            // The port goes back with the test, which deletes it.
            QObject *main = QCoreApplication::instance();
            QMetaObject::invokeMethod(
                m_Coordinator, [this, main] { m_Port.moveToThread(main->thread()); }, Qt::BlockingQueuedConnection);
            m_Coordinator->Stop();
            m_Coordinator->wait();
        }
        delete m_Coordinator;
        m_Coordinator = nullptr;
    }

    // The operating-system name of the coordinator's thread.
    QByteArray CoordinatorThreadName()
    {
        long tid = 0;
        QMetaObject::invokeMethod(
            m_Coordinator, [&tid] { tid = syscall(SYS_gettid); }, Qt::BlockingQueuedConnection);
        return TestSupport::ThreadName(tid);
    }

    int LogCount(const QString &message) const { return LogCount(m_Log.GetEntries(), message); }

    static int LogCount(const QVector<SUserLogEntry> &entries, const QString &message)
    {
        int count = 0;
        for (const SUserLogEntry &entry : entries)
            count += entry.message == message ? 1 : 0;
        return count;
    }

    QStringList LogMessagesStartingWith(const QString &start) const
    {
        return LogMessagesStartingWith(m_Log.GetEntries(), start);
    }

    static QStringList LogMessagesStartingWith(const QVector<SUserLogEntry> &entries, const QString &start)
    {
        QStringList messages;
        for (const SUserLogEntry &entry : entries)
            if (entry.message.startsWith(start))
                messages << entry.message;
        return messages;
    }

    // Writes to the receiver side and waits until the coordinator has dealt with it.
    void Send(const QByteArray &bytes)
    {
        ASSERT_TRUE(m_Receiver.WriteToMaster(bytes));
        m_Sent += bytes;
        WaitUntilProcessed();
    }

    // Every block read reaches the raw-data log before it is parsed; the block in hand
    // is done once the coordinator's thread serves the next event.
    void WaitUntilProcessed()
    {
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return RawLog().size() == m_Sent.size(); }))
            << RawLog().size() << " of " << m_Sent.size() << " bytes read";
        QMetaObject::invokeMethod(m_Coordinator, [] {}, Qt::BlockingQueuedConnection);
    }

    // Runs work in the coordinator's thread, which serves nothing else meanwhile.
    void InCoordinatorThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(m_Coordinator, work, Qt::BlockingQueuedConnection);
    }

    // In the coordinator's thread: the receiver sends bytes and the coordinator reads them
    // at once, as the notice of their arrival would have it do.
    void SendAndRead(const QByteArray &bytes)
    {
        ASSERT_TRUE(m_Receiver.WriteToMaster(bytes));
        m_Sent += bytes;
        ASSERT_TRUE(m_Receiver.WaitForSlaveInput(bytes.size()));
        m_Coordinator->OnGPSDataAvailable(bytes.size());
    }

    QByteArray RawLog() const
    {
        return TestSupport::ReadFile(m_LogFolder.filePath(QLatin1String(TNEMADiagnosticLogProxy::FileName)));
    }

    // A complete epoch: a position and a course, one block.
    void SendEpoch(double seconds = -1.0, const QByteArray &track = "054.7")
    {
        Send(GGA(NextTime(seconds)) + VTG(track));
    }

    QByteArray NextTime(double seconds = -1.0)
    {
        m_Time = seconds >= 0.0 ? seconds : m_Time + 0.1;
        return TimeOfDay(m_Time);
    }

    // The ten epochs of the warm-up and the one that sets the reference point, read in the
    // coordinator's thread so that no tick of the loss timer comes in between however
    // slowly the test runs.
    void Acquire()
    {
        InCoordinatorThread([this] { ReadAcquisition(); });
        DeliverSignals();
    }

    // Acquire's epochs; in the coordinator's thread. The last one restarts the loss count.
    void ReadAcquisition()
    {
        for (int i = 0; i < TGPSCoordinator::WarmUpEpochs + 1; ++i)
            SendAndRead(GGA(NextTime()) + VTG("054.7"));
    }

    ScopedConfigManager m_Config;
    TUserLogAccessor m_Log;
    TTroubleCodeManager m_Codes;
    TVerdaController m_Controller;
    PseudoTerminal m_Receiver;
    TSerialPort m_Port {true, false};
    TConnection m_Connection {&m_Port, &m_Port};
    TQueueListener m_Listener {QStringLiteral("GuidanceCoordinatorQueue")};
    QTemporaryDir m_LogFolder;
    TGPSCoordinator *m_Coordinator = nullptr;
    QByteArray m_Sent;
    QObject m_Context;
    int m_EpochSignals = 0;
    int m_LostSignals = 0;
    // The losses as the coordinator's thread emits them, before they reach the test's.
    std::atomic<int> m_LostEmitted {0};
    int m_ReferenceSignals = 0;
    double m_Time = 12 * 3600.0;
};

#endif
