#include "TThreadedObject.h"
#include "ThreadNameProxy.h"
#include "ThreadNaming.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Thread names are compared as std::string, which the test output prints as text.

// The name the operating system shows for one thread of this process.
std::string OsThreadName(pid_t tid)
{
    return TestSupport::ThreadName(tid).toStdString();
}

std::string OwnOsThreadName()
{
    char name[16] = {};
    prctl(PR_GET_NAME, name);
    return name;
}

// What happened on the threads under test, in order, and on which thread.
class EventLog
{
public:
    void Add(const char *what)
    {
        QMutexLocker locker(&m_Mutex);
        m_Entries.push_back({what, QThread::currentThread()});
    }

    int Count(const std::string &what) const
    {
        QMutexLocker locker(&m_Mutex);
        int count = 0;
        for (const Entry &entry : m_Entries)
            count += entry.what == what ? 1 : 0;
        return count;
    }

    // Each entry as "what@thread", the thread given as "worker", "main" or "other".
    std::vector<std::string> Steps(const QThread *worker) const
    {
        QMutexLocker locker(&m_Mutex);
        std::vector<std::string> steps;
        for (const Entry &entry : m_Entries) {
            const char *thread = entry.thread == worker                  ? "worker"
                                 : entry.thread == QThread::currentThread() ? "main"
                                                                            : "other";
            steps.push_back(entry.what + "@" + thread);
        }
        return steps;
    }

    void Clear()
    {
        QMutexLocker locker(&m_Mutex);
        m_Entries.clear();
    }

private:
    struct Entry
    {
        std::string what;
        const QThread *thread;
    };

    mutable QMutex m_Mutex;
    std::vector<Entry> m_Entries;
};

// Stands in for the ISOBUS stack's registry: keeps every report with what the operating
// system called the reporting thread at that moment.
class RecordingRegistry : public ThreadNameProxy
{
public:
    struct Report
    {
        std::string name;
        std::string osName;
        pid_t tid;
    };

    explicit RecordingRegistry(EventLog &log)
        : m_Log(log)
    {
    }

    void SetThreadName(const char *name) override
    {
        m_Log.Add("registry");
        QMutexLocker locker(&m_Mutex);
        m_Reports.push_back({name, OwnOsThreadName(), gettid()});
    }

    std::vector<Report> Reports() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_Reports;
    }

    void Clear()
    {
        QMutexLocker locker(&m_Mutex);
        m_Reports.clear();
    }

private:
    EventLog &m_Log;
    mutable QMutex m_Mutex;
    std::vector<Report> m_Reports;
};

class RecordingWorker : public TThreadedObject
{
public:
    RecordingWorker(const QString &name, EventLog &log)
        : TThreadedObject(name)
        , m_Log(log)
    {
        // Direct connections run on the emitting thread, which is what the log records.
        Record(&TThreadedObject::AboutToStop, "AboutToStop");
        Record(&TThreadedObject::AboutToInitialize, "AboutToInitialize");
        Record(&TThreadedObject::Initialized, "Initialized");
        Record(&TThreadedObject::AboutToFinalize, "AboutToFinalize");
        Record(&TThreadedObject::Finalized, "Finalized");
    }

    // A failed assertion must not leave a running thread behind its deleted object.
    ~RecordingWorker() override
    {
        if (isRunning()) {
            Stop();
            wait();
        }
    }

    // The kernel's id of the worker thread in its latest run.
    pid_t Tid() const { return m_Tid; }

protected:
    void Initialise() override
    {
        m_Tid = gettid();
        m_Log.Add("Initialise");
    }

    void Finalise() override { m_Log.Add("Finalise"); }

private:
    void Record(void (TThreadedObject::*signal)(), const char *what)
    {
        EventLog &log = m_Log;
        connect(this, signal, this, [&log, what] { log.Add(what); }, Qt::DirectConnection);
    }

    EventLog &m_Log;
    std::atomic<pid_t> m_Tid{0};
};

struct NameCase
{
    QString name;
    std::string osName;    // what the kernel keeps
    std::string wholeName; // what the registry receives
};

const std::vector<NameCase> &NameCases()
{
    static const std::vector<NameCase> cases = {
        {"GPSCoordinator", "GPSCoordinator", "GPSCoordinator"},
        {"ExactlyFifteen1", "ExactlyFifteen1", "ExactlyFifteen1"},
        {"SectionControlCoordinator", "SectionControlC", "SectionControlCoordinator"},
        // Latin-1 text: one byte per character, also where the name is cut.
        {QString::fromUtf8("Bodenfeuchte-Überwachung"), "Bodenfeuchte-\xDC" "b",
         "Bodenfeuchte-\xDC" "berwachung"},
    };
    return cases;
}

class TThreadedObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { ThreadNameProxy::proxy() = &registry; }
    void TearDown() override { ThreadNameProxy::proxy() = nullptr; }

    // One whole run: start, let the worker serve one queued call, stop and wait. Answers
    // the operating-system name of the worker thread, read while it ran.
    std::string RunOnce(RecordingWorker &worker)
    {
        const int runs = log.Count("Initialized");
        worker.start(QThread::HighPriority);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return log.Count("Initialized") > runs; }));
        EXPECT_TRUE(worker.isRunning());
        EXPECT_EQ(worker.thread()->priority(), QThread::HighPriority);
        const std::string osName = OsThreadName(worker.Tid());

        const int served = log.Count("served");
        QMetaObject::invokeMethod(&worker, [this] { log.Add("served"); });
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return log.Count("served") > served; }));

        worker.Stop();
        EXPECT_TRUE(worker.wait());
        EXPECT_FALSE(worker.isRunning());
        return osName;
    }

    // The log of one run by RunOnce.
    static std::vector<std::string> WholeRun(bool withRegistry = true)
    {
        std::vector<std::string> steps = {
            "AboutToInitialize@worker", "Initialise@worker", "Initialized@worker",
            "served@worker",            "AboutToStop@main",  "AboutToFinalize@worker",
            "Finalise@worker",          "Finalized@worker",
        };
        if (withRegistry)
            steps.insert(steps.begin(), "registry@worker");
        return steps;
    }

    EventLog log;
    RecordingRegistry registry{log};
};

} // namespace

TEST_F(TThreadedObjectTest, NamesItsThreadForTheSystemAndTheRegistryBeforeAnyWork)
{
    for (const NameCase &row : NameCases()) {
        SCOPED_TRACE(row.name.toStdString());
        log.Clear();
        registry.Clear();
        RecordingWorker worker(row.name, log);

        EXPECT_EQ(RunOnce(worker), row.osName);

        const std::vector<RecordingRegistry::Report> reports = registry.Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, row.wholeName);
        EXPECT_EQ(reports[0].tid, worker.Tid());
        // The system already knew the thread by its name when the registry heard of it.
        EXPECT_EQ(reports[0].osName, row.osName);
        EXPECT_EQ(log.Steps(worker.thread()), WholeRun());
    }
}

TEST_F(TThreadedObjectTest, PlainWorkerThreadsNameThemselvesTheSameWay)
{
    for (const NameCase &row : NameCases()) {
        SCOPED_TRACE(row.name.toStdString());
        registry.Clear();
        std::string osName;
        pid_t tid = 0;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            NameCurrentThread(row.name);
            tid = gettid();
            osName = OsThreadName(tid);
        }));
        thread->start();
        ASSERT_TRUE(thread->wait(5000));

        EXPECT_EQ(osName, row.osName);
        const std::vector<RecordingRegistry::Report> reports = registry.Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, row.wholeName);
        EXPECT_EQ(reports[0].tid, tid);
    }
}

TEST_F(TThreadedObjectTest, WithoutRegistryTheThreadStillNamesItselfAndRuns)
{
    ThreadNameProxy::proxy() = nullptr;
    RecordingWorker worker("NoRegistryWorker", log);

    EXPECT_EQ(RunOnce(worker), "NoRegistryWorke");
    EXPECT_EQ(log.Steps(worker.thread()), WholeRun(false));
    EXPECT_TRUE(registry.Reports().empty());
}

TEST_F(TThreadedObjectTest, LivesInItsOwnThreadFromConstructionOn)
{
    RecordingWorker worker("AffinityWorker", log);

    EXPECT_NE(worker.thread(), QThread::currentThread());
    EXPECT_FALSE(worker.isRunning());
}

TEST_F(TThreadedObjectTest, StopBeforeStartOnlyAnnouncesTheStop)
{
    RecordingWorker worker("NeverStarted", log);

    worker.Stop();
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(worker.wait());
    EXPECT_LT(waited.elapsed(), 1000);
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(log.Steps(worker.thread()), std::vector<std::string>{"AboutToStop@main"});
    EXPECT_TRUE(registry.Reports().empty());

    // The early stop is not remembered: a later start runs until it is stopped itself.
    log.Clear();
    RunOnce(worker);
    EXPECT_EQ(log.Steps(worker.thread()), WholeRun());
}

TEST_F(TThreadedObjectTest, RestartRepeatsTheWholeRun)
{
    RecordingWorker worker("RestartWorker", log);

    EXPECT_EQ(RunOnce(worker), "RestartWorker");
    EXPECT_EQ(RunOnce(worker), "RestartWorker");

    std::vector<std::string> twice = WholeRun();
    const std::vector<std::string> once = WholeRun();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log.Steps(worker.thread()), twice);
    EXPECT_EQ(registry.Reports().size(), 2u);
}

TEST_F(TThreadedObjectTest, MoveToThisThreadHandsAnObjectToTheWorker)
{
    QObject helper;
    RecordingWorker worker("HostWorker", log);

    worker.MoveToThisThread(&helper);
    worker.MoveToThisThread(nullptr);
    EXPECT_EQ(helper.thread(), worker.thread());

    worker.start(QThread::InheritPriority);
    std::atomic<QThread *> servedOn{nullptr};
    QMetaObject::invokeMethod(&helper, [&] { servedOn = QThread::currentThread(); });
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return servedOn != nullptr; }));
    EXPECT_EQ(servedOn, worker.thread());
    worker.Stop();
    EXPECT_TRUE(worker.wait());
}
