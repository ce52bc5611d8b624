#include "ControllerConsole.h"

#include "CoordinatorMessage.h"
#include "TDataLoader.h"
#include "TGuidanceCoordinator.h"
#include "TJobCoordinator.h"
#include "TQueue.h"
#include "TScreen.h"
#include "TWorkerThread.h"
#include "TWorldModel.h"

#include <QSignalSpy>
#include <QTimer>

#include <list>
#include <vector>

namespace {

struct SPosted
{
    QString target;
    quint16 domain;
    quint16 type;

    bool operator==(const SPosted &other) const
    {
        return target == other.target && domain == other.domain && type == other.type;
    }
};

void PrintTo(const SPosted &posted, std::ostream *os)
{
    *os << posted.target.toStdString() << " (" << posted.domain << ", " << posted.type << ")";
}

} // namespace

// Queues of the coordinators' names that the test reads itself, and a record of the
// logging coordinator's signal: every post lands in one list in the order it was made.
class TVerdaControllerPosting : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Controller = std::make_unique<TVerdaController>(nullptr, Features({}));
        QObject::connect(m_Controller.get(), &TVerdaController::LoggingCoordinatorSignal,
                         [this](int domain, int type) { Record(QStringLiteral("logging"), domain, type); });
    }

    void CreateQueues()
    {
        for (const QString &name : {TGuidanceCoordinator::QueueName, TJobCoordinator::QueueName, TDataLoader::QueueName})
            m_Queues.emplace_back(CoordinatorMessage::HeaderSize + CoordinatorMessage::MaxPayload, 10, name);
    }

    // Takes what the queues hold, queue by queue; the logging entries are already in
    // place, after what the queues held when the signal came.
    std::vector<SPosted> Posted()
    {
        for (TQueue &queue : m_Queues) {
            char message[128];
            unsigned int status = 0;
            while (queue.ReceiveMsg(message, sizeof message, TQueue::NoWait, &status) >= 0) {
                const auto *words = reinterpret_cast<const quint16 *>(message);
                m_Posted.push_back({queue.GetQueueName(), CoordinatorMessage::GetMessageDomain(words),
                                    CoordinatorMessage::GetMessageType(words)});
            }
        }
        return m_Posted;
    }

    void Record(const QString &target, int domain, int type)
    {
        // A queue send does not record itself: take what the queues got so far first.
        Posted();
        m_Posted.push_back({target, quint16(domain), quint16(type)});
    }

    std::list<TQueue> m_Queues;
    std::vector<SPosted> m_Posted;
};

TEST_F(TVerdaControllerPosting, TheMaskSelectsTheCoordinatorsInTheirOrder)
{
    CreateQueues();
    m_Controller->PostMessage(255, 0, 0);
    const std::vector<SPosted> all = {{"GuidanceCoordinator", 0, 0},
                                      {"JobCoordinator", 0, 0},
                                      {"logging", 0, 0},
                                      {"DataLoader", 0, 0}};
    EXPECT_EQ(Posted(), all);

    m_Posted.clear();
    m_Controller->PostMessage(0x01 | 0x80, 3, 1);
    EXPECT_TRUE(Posted().empty());

    m_Controller->PostMessage(0x08, 0x10005, 0x20002);
    EXPECT_EQ(Posted(), std::vector<SPosted>({{"logging", 5, 2}}));
}

TEST_F(TVerdaControllerPosting, AQueueThatIsNotThereYetIsLookedForAgain)
{
    m_Controller->PostMessage(0x04, 3, 1);
    EXPECT_EQ(m_Controller->m_guidanceQueue.load(), nullptr);
    CreateQueues();
    m_Controller->PostMessage(0x04, 3, 1);
    EXPECT_EQ(m_Controller->m_guidanceQueue.load(), TQueue::FindQueue(TGuidanceCoordinator::QueueName));
    EXPECT_EQ(Posted(), std::vector<SPosted>({{"GuidanceCoordinator", 3, 1}}));
}

TEST_F(TVerdaControllerPosting, TheGuidanceSettingsNotificationReachesJobAndGuidance)
{
    CreateQueues();
    m_Controller->NotifyGuidanceSettingsChanged();
    EXPECT_EQ(Posted(), std::vector<SPosted>({{"GuidanceCoordinator", 3, 1}, {"JobCoordinator", 3, 1}}));
}

TEST_F(TVerdaControllerPosting, TheRequestsOfTheLoggingCoordinator)
{
    WorldModel.ClearFieldValueMap();
    m_Controller->RequestJobInfoStore();
    WorldModel.GetFlagPoints();
    m_Controller->m_jobExportDone = false;
    m_Controller->RequestJobInfoStore();
    m_Controller->m_jobExportDone = true;
    m_Controller->RequestJobInfoStore();
    m_Controller->RequestZenfaJobExport();
    m_Controller->RequestBoundaryRestore();
    WorldModel.ClearFieldValueMap();
    EXPECT_EQ(Posted(), std::vector<SPosted>({{"logging", 3, 7}, {"logging", 3, 8}, {"logging", 5, 2}}));
}

TEST_F(TVerdaControllerPosting, ObjectsMoveIntoTheRunningWorkerThreadOnly)
{
    EXPECT_FALSE(m_Controller->MoveToMainWorkerThread(nullptr));
    QObject moved;
    EXPECT_TRUE(MoveToMainWorkerThread(&moved));
    EXPECT_EQ(moved.thread(), m_Controller->m_workerThread->thread());
    moved.moveToThread(QThread::currentThread());

    m_Controller->m_workerThread->Stop();
    m_Controller->m_workerThread->wait();
    QObject stays;
    EXPECT_FALSE(m_Controller->MoveToMainWorkerThread(&stays));
    EXPECT_EQ(stays.thread(), QThread::currentThread());
    m_Controller.reset();
    EXPECT_FALSE(MoveToMainWorkerThread(&stays));
}

// The worker thread's tick reaches the main screen every 200 ms; a restarted worker
// ticks with the one timer it made at first.
TEST(TWorkerThread, TicksThroughTheMainScreenWhileItRuns)
{
    TScreen screen;
    MainScreen = &screen;
    TWorkerThread worker(QStringLiteral("MainWorkerThread"));
    QSignalSpy ticks(&screen, &TScreen::WorkerThreadTimer200msTimeout);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        worker.start(QThread::InheritPriority);
        EXPECT_TRUE(ticks.wait(30000));
        worker.Stop();
        worker.wait();
        ticks.clear();
        EXPECT_FALSE(ticks.wait(400));
    }
    EXPECT_EQ(worker.findChildren<QTimer *>().size(), 1);
    MainScreen = nullptr;
}
