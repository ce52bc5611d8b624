#include "CoordinatorMessage.h"
#include "CoordinatorTestSupport.h"
#include "Iso_manager.h"
#include "PseudoTerminal.h"
#include "TABLinePattern.h"
#include "TABLinePatternProxy.h"
#include "TConnection.h"
#include "TGPSCoordinator.h"
#include "TGuidanceCoordinator.h"
#include "TGuidanceInfoProxy.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobCoordinator.h"
#include "TJobInfo.h"
#include "TLoggingCoordinator.h"
#include "TNEMADiagnosticLogProxy.h"
#include "TQueue.h"
#include "TSerialPort.h"
#include "TSystemSettingsProxy.h"
#include "TTroubleCodeManager.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QReadLocker>
#include <QTemporaryDir>

namespace {

// The first epochs of the recorded field drive, sentence groups starting at each GGA.
QList<QByteArray> RecordedEpochs(int count)
{
    QFile file(TestSupport::TestDataFile(QStringLiteral("field-drive-10hz.nmea")));
    QList<QByteArray> epochs;
    if (!file.open(QIODevice::ReadOnly))
        return epochs;
    QByteArray epoch;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("$GPGGA") && !epoch.isEmpty()) {
            epochs << epoch;
            if (epochs.size() == count)
                return epochs;
            epoch.clear();
        }
        if (!line.isEmpty())
            epoch += line + '\n';
    }
    return epochs;
}

// The per-epoch road as the central controller builds it: the receiver on a
// pseudo-terminal read by the real GPS coordinator, which posts to the guidance and job
// coordinators' queues and tells the logging coordinator of the reference point; the
// job coordinator hands positions to the ISO manager's stack.
class TCoordinatorRoadTest : public TCoordinatorEnvironment
{
protected:
    void SetUp() override
    {
        TCoordinatorEnvironment::SetUp();
        ASSERT_TRUE(m_Receiver.IsValid());
        ASSERT_TRUE(m_Drive.isValid());
        TNEMADiagnosticLogProxy::SetFolder(m_Drive.path());
        TroubleCodeManager = &m_Codes;
        CreateNavigationSettings();
        m_Controller.m_receiverConnection = &m_Connection;
        m_Controller.m_isoManager = &m_Iso;
        // The stack object exists while the ISO manager's thread runs.
        m_Iso.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
        m_GPS = new TGPSCoordinator;
        m_Controller.m_gpsCoordinator = m_GPS;
        QObject::connect(m_GPS, &TGPSCoordinator::GPSReferencePointAcquiredSignal, &m_Logging,
                         &TLoggingCoordinator::OnReferencePointSet);
    }

    void TearDown() override
    {
        StopThreads();
        m_Controller.m_gpsCoordinator = nullptr;
        delete m_GPS;
        RemoveQueue(m_Job.GetQueue());
        RemoveQueue(m_Guidance.GetQueue());
        m_Iso.Stop();
        m_Iso.wait();
        TABLinePatternProxy().Reset(true);
        TSystemSettingsProxy().SetActiveABLinePath(QString());
        TroubleCodeManager = nullptr;
        TNEMADiagnosticLogProxy::SetFolder(QString());
        TCoordinatorEnvironment::TearDown();
    }

    void StartThreads()
    {
        // The queues exist before anything is registered or started.
        ASSERT_NE(m_Job.CreateQueue(), nullptr);
        ASSERT_NE(m_Guidance.CreateQueue(), nullptr);
        const unsigned int flags = TGPSCoordinator::EpochQueue | TGPSCoordinator::ReferenceQueue;
        ASSERT_TRUE(m_GPS->RegisterQueue(TGuidanceCoordinator::QueueName, flags));
        ASSERT_TRUE(m_GPS->RegisterQueue(TJobCoordinator::QueueName, flags));
        m_Job.start(TJobCoordinator::ThreadPriority);
        m_Guidance.start(TGuidanceCoordinator::ThreadPriority);
        m_Logging.start(TLoggingCoordinator::ThreadPriority);

        m_GPS->start(QThread::HighPriority);
        m_GPS->MoveToThisThread(&m_Port);
        QObject::connect(&m_Port, &TSerialPort::ReadDataReady, m_GPS, &TGPSCoordinator::OnGPSDataAvailable,
                         Qt::QueuedConnection);
        m_Port.open(m_Receiver.SlavePath(), 115200);
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Port.IsOpen(); }));
    }

    void StopThreads()
    {
        if (m_GPS->isRunning()) {
            m_Port.close();
            TestSupport::WaitUntil([this] { return !m_Port.IsOpen(); });
            QObject *main = QCoreApplication::instance();
            QMetaObject::invokeMethod(
                m_GPS, [this, main] { m_Port.moveToThread(main->thread()); }, Qt::BlockingQueuedConnection);
            m_GPS->Stop();
            m_GPS->wait();
        }
        // As the controller's stop step: the quit message to each coordinator.
        for (TCoordinator *coordinator : {static_cast<TCoordinator *>(&m_Job), static_cast<TCoordinator *>(&m_Guidance)}) {
            if (coordinator->isRunning()) {
                PostQueueMessage(0, 0, coordinator->GetQueue(), nullptr, 0, TQueue::WaitForever);
                coordinator->wait();
            }
        }
        if (m_Logging.isRunning()) {
            m_Logging.Stop();
            m_Logging.wait();
        }
    }

    static float WorkedDistance()
    {
        QReadLocker locker(&JobInfoPtr->GetLock());
        return JobInfoPtr->GetDistanceTravelled();
    }

    PseudoTerminal m_Receiver;
    QTemporaryDir m_Drive;
    TTroubleCodeManager m_Codes;
    TVerdaController m_Controller;
    TISO_Manager m_Iso;
    TSerialPort m_Port {true, false};
    TConnection m_Connection {&m_Port, &m_Port};
    TGPSCoordinator *m_GPS = nullptr;
    TGuidanceCoordinator m_Guidance;
    TJobCoordinator m_Job;
    TLoggingCoordinator m_Logging;
};

} // namespace

TEST_F(TCoordinatorRoadTest, RecordedEpochsReachTheCoordinatorsOnceTheReferenceIsSet)
{
    // An AB line that waits for the reference point.
    const QString abLine = m_Drive.filePath(QStringLiteral("Fields/Home/ABLines/Line.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(abLine).absolutePath()));
    ASSERT_TRUE(TABLinePatternProxy().WriteFile(abLine, 52.2, -0.95, 52.201, -0.95));
    TSystemSettingsProxy().SetActiveABLinePath(abLine);
    StartThreads();
    QMetaObject::invokeMethod(&m_Logging, "HandleMessage", Qt::BlockingQueuedConnection, Q_ARG(int, 3),
                              Q_ARG(int, 2));
    ASSERT_NE(TABLinePatternProxy().GetState(), int(TABLinePattern::StateDefined));
    const float distanceBefore = WorkedDistance();

    // The coordinators read the latest epoch when they come to its message: epochs sent
    // faster than they take them reach them as one position. So, as a receiver's epochs
    // come a tenth of a second apart, the next one goes only once the ISO stack has the
    // position of this one (from the first after the warm-up on). A pause that the
    // machine's load makes long counts as a lost fix, whose position has none: the last
    // position with a fix is the one looked at.
    Iso_manager *stack = m_Iso.GetIsoManager();
    const QList<QByteArray> epochs = RecordedEpochs(40);
    ASSERT_EQ(epochs.size(), 40);
    Iso::Position position;
    for (int index = 0; index < epochs.size(); ++index) {
        const int positions = stack->manual_position_count();
        ASSERT_TRUE(m_Receiver.WriteToMaster(epochs.at(index)));
        if (index < TGPSCoordinator::WarmUpEpochs)
            continue;
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return stack->manual_position_count() > positions; })) << index;
        const Iso::Position handed = stack->manual_position();
        if (handed.fix_quality != 0)
            position = handed;
    }

    EXPECT_TRUE(TestSupport::WaitUntil([] { return TGPSInfoProxy().IsReferenceDataReceived(); }));
    EXPECT_TRUE(TestSupport::WaitUntil([] { return TABLinePatternProxy().GetState() == TABLinePattern::StateDefined; }));
    // The vehicle drives at 3 m/s; without a section-control interface the master
    // switch counts as on.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return WorkedDistance() > distanceBefore + 1.0f; }));
    EXPECT_GT(stack->manual_position_count(), 5);
    EXPECT_NEAR(position.latitude, 52.2, 0.01);
    EXPECT_NEAR(position.longitude, -0.95, 0.01);
    EXPECT_EQ(position.fix_quality, 2);
    EXPECT_EQ(position.satellites, 8);
    // No steering controller: no guidance.
    EXPECT_EQ(TGuidanceInfoProxy().GetSwathNumber(), 999);
}
