#include "Iso_manager.h"
#include "SignalRecord.h"
#include "TISO_Manager.h"
#include "TSystemSettings.h"
#include "TTaskDataHelper.h"

#include "Task.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace task_data_service_test {

using TC::Task_data::Elements::Client::Element_man;
using TC::Task_data::Elements::Client::Task;
using TC::Task_data::Elements::Client::Task_data;
using TC::Task_data::Elements::Client::Time;

namespace {

const char OneTask[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <TSK A="TSK1" B="Spraying" G="2"/>
</ISO11783_TaskData>
)";

Task_data ReadBack(const QString &path)
{
    Element_man reader = Element_man::create();
    return reader.load_from_xml(path.toUtf8()) ? reader.get_client_root() : Task_data();
}

// The task controller's task data on a running stack, in files of a drive of its own.
class TaskDataServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        m_File = m_Drive.filePath(QStringLiteral("job/TASKDATA.XML"));
        ASSERT_TRUE(QDir().mkpath(m_Drive.filePath(QStringLiteral("job"))));
        ASSERT_TRUE(TestSupport::WriteFile(m_File, OneTask));
        m_Manager.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Manager.GetIsoManager() != nullptr; }));
    }
    void TearDown() override
    {
        m_Manager.Stop();
        m_Manager.wait();
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    Task_data Current() const
    {
        Task_data data;
        m_Manager.GetTaskData(data);
        return data;
    }

    QTemporaryDir m_Drive;
    QString m_File;
    TISO_Manager m_Manager;
};

TEST_F(TaskDataServiceTest, TheSameFileIsAnnouncedAgainButNotReadAgain)
{
    TestSupport::SignalRecord changed(&m_Manager, &TISO_Manager::TaskDataChanged);
    ASSERT_TRUE(m_Manager.CreateTaskData(m_File));
    Task_data first = Current();
    ASSERT_EQ(first.num_tasks(), 1);
    EXPECT_EQ(m_Manager.GetTaskDataFileInfo().canonicalFilePath(), QFileInfo(m_File).canonicalFilePath());
    m_Manager.SelectTask(first.get_tasks(0));
    first.get_tasks(0).designator().set(QStringLiteral("Changed in memory"), true);

    // Another spelling of the same file is the same file.
    const QString sameFile = m_Drive.filePath(QStringLiteral("job/../job/TASKDATA.XML"));
    EXPECT_TRUE(m_Manager.CreateTaskData(sameFile));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(Current().same(first)) << "not read again";
    EXPECT_EQ(Current().get_tasks(0).designator().get(), QStringLiteral("Changed in memory"));
    EXPECT_TRUE(m_Manager.GetSelectedTask().valid()) << "the selection stays with the file";

    // The empty path lets the same file be read anew.
    EXPECT_FALSE(m_Manager.CreateTaskData(QString()));
    EXPECT_FALSE(m_Manager.GetSelectedTask().valid());
    EXPECT_TRUE(m_Manager.CreateTaskData(m_File));
    EXPECT_FALSE(Current().same(first));
    EXPECT_EQ(Current().get_tasks(0).designator().get(), QStringLiteral("Spraying"));
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(TaskDataServiceTest, ResettingReadsTheInternalFileAnew)
{
    const QString folder = m_Drive.filePath(TSystemSettings::TaskDataDir);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString internal = folder + QLatin1Char('/') + TSystemSettings::TaskDataXml;
    ASSERT_TRUE(TestSupport::WriteFile(internal, OneTask));
    ASSERT_TRUE(m_Manager.CreateTaskData(internal));
    const Task_data before = Current();

    // The export replaced the file with one of two tasks.
    QByteArray twoTasks(OneTask);
    twoTasks.replace("</ISO11783_TaskData>", "<TSK A=\"TSK2\" B=\"Seeding\" G=\"1\"/></ISO11783_TaskData>");
    ASSERT_TRUE(TestSupport::WriteFile(internal, twoTasks));
    m_Manager.ResetTaskData();
    EXPECT_FALSE(Current().same(before));
    EXPECT_EQ(Current().num_tasks(), 2);
}

// A large set takes seconds to read. Meanwhile the set in use answers at once, as Select
// Task and a save ask for it; then the new one is in use, announced.
TEST_F(TaskDataServiceTest, TheSetInUseAnswersWhileANewOneIsRead)
{
    ASSERT_TRUE(m_Manager.CreateTaskData(m_File));
    const Task_data before = Current();
    ASSERT_EQ(before.num_tasks(), 1);
    TestSupport::SignalRecord changed(&m_Manager, &TISO_Manager::TaskDataChanged);

    // A file that is read only as far as the test has written it: a pipe, whose reader
    // waits in its read until the test ends its writing.
    const QString next = m_Drive.filePath(QStringLiteral("job/NEXT.XML"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(next).constData(), 0600), 0);
    std::atomic<bool> created {false};
    std::thread reading([&] {
        m_Manager.CreateTaskData(next);
        created = true;
    });
    int pipe = -1;
    // The pipe opens for writing once the reading has opened it.
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        pipe = ::open(QFile::encodeName(next).constData(), O_WRONLY | O_NONBLOCK);
        return pipe >= 0;
    }));
    const QByteArray head("<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"0\" "
                          "ManagementSoftwareManufacturer=\"Farm Office\">\n<TSK A=\"TSK1\" B=\"Seeding\" G=\"1\"/>\n");
    ASSERT_EQ(::write(pipe, head.constData(), size_t(head.size())), head.size());

    std::atomic<int> listed {-1};
    std::thread asking([&] { listed = Current().num_tasks(); });
    const bool answered = TestSupport::WaitUntil([&] { return listed >= 0; }, 30000);
    EXPECT_TRUE(answered) << "the set in use waits for the new one's reading";
    EXPECT_FALSE(created);
    EXPECT_EQ(listed, 1);
    // A save meanwhile writes the set in use to its own file (one that waits would wait
    // for the test).
    if (answered) {
        m_Manager.SaveTaskData(false);
        EXPECT_EQ(ReadBack(m_File).num_tasks(), 1);
    }

    const QByteArray tail("<TSK A=\"TSK2\" B=\"Rolling\" G=\"1\"/>\n</ISO11783_TaskData>\n");
    ASSERT_EQ(::write(pipe, tail.constData(), size_t(tail.size())), tail.size());
    ::close(pipe);
    reading.join();
    asking.join();
    EXPECT_EQ(Current().num_tasks(), 2);
    EXPECT_EQ(Current().get_tasks(0).designator().get(), QStringLiteral("Seeding"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(before.num_tasks(), 1) << "a holder of the old set keeps it";
}

TEST_F(TaskDataServiceTest, AMissingFileGivesNoTaskDataAndNothingToSave)
{
    const QString missing = m_Drive.filePath(QStringLiteral("job/NONE.XML"));
    EXPECT_FALSE(m_Manager.CreateTaskData(missing));
    EXPECT_TRUE(m_Manager.GetTaskDataPath().isEmpty());
    Task_data untouched;
    EXPECT_FALSE(m_Manager.GetTaskData(untouched));

    // A save of invalid task data writes nothing; a save to a named file writes whatever
    // the server holds, and nothing without task data.
    m_Manager.SaveTaskData(false);
    m_Manager.SaveTaskData(missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(TaskDataServiceTest, SavedTaskDataReadsBackWithTheTaskAndItsTimes)
{
    ASSERT_TRUE(m_Manager.CreateTaskData(m_File));
    const Task task = Current().get_tasks(0);
    m_Manager.SelectTask(task);
    EXPECT_EQ(task.status().get(), Task::Paused) << "a running task is selected as paused";

    m_Manager.SetTimeType(6);
    m_Manager.StartTask();
    EXPECT_EQ(m_Manager.GetIsoManager()->tcsrv().task_time_type(), 6);
    m_Manager.StopTask();
    EXPECT_EQ(m_Manager.GetTimeType(), 4) << "the next start is an effective one";

    m_Manager.SaveTaskData(false);
    const Task savedTask = ReadBack(m_File).get_tasks(0);
    ASSERT_TRUE(savedTask.valid());
    EXPECT_EQ(savedTask.status().get(), Task::Paused);
    ASSERT_EQ(savedTask.num_times(), 1);
    const Time time(savedTask.get_time(0));
    EXPECT_EQ(time.type().get(), 6);
    EXPECT_TRUE(time.start().get().isValid());
    EXPECT_TRUE(time.stop().get().isValid());

    const QString copy = m_Drive.filePath(QStringLiteral("copy.XML"));
    m_Manager.SaveTaskData(copy);
    EXPECT_EQ(ReadBack(copy).get_tasks(0).designator().get(), QStringLiteral("Spraying"));
}

// Named before the stack ran, the file is the task data of every stack that runs.
TEST(TaskDataWithoutStackTest, TheFileIsKeptAndHandedToTheStackAsItStarts)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(TestSupport::WriteFile(file, OneTask));
    TISO_Manager manager;
    TestSupport::SignalRecord changed(&manager, &TISO_Manager::TaskDataChanged);
    EXPECT_FALSE(manager.CreateTaskData(file)) << "no stack, no task data";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(manager.GetTaskStatus());

    manager.start();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return manager.GetIsoManager() != nullptr; }));
    Task_data data;
    EXPECT_TRUE(manager.GetTaskData(data));
    EXPECT_EQ(data.num_tasks(), 1);
    manager.Stop();
    manager.wait();
}

} // namespace

} // namespace task_data_service_test
