#include "Element.h"
#include "Isoman_tc_server.h"
#include "Task.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

namespace tc_server_save_test {

using namespace TC::Task_data::Elements::Client;
using Isoman::TC::Server;

namespace {

// A farm office's set: task n on field n, each field with a boundary of 24 corners.
QByteArray Set(int tasks)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<ISO11783_TaskData VersionMajor=\"4\" VersionMinor=\"3\" "
                     "ManagementSoftwareManufacturer=\"Farm Office\" DataTransferOrigin=\"1\">\n";
    for (int task = 1; task <= tasks; ++task) {
        const QByteArray number = QByteArray::number(task);
        xml += "<PFD A=\"PFD" + number + "\" C=\"Field " + number + "\" D=\"120000\"><PLN A=\"1\"><LSG A=\"1\">";
        for (int corner = 0; corner < 24; ++corner)
            xml += "<PNT A=\"2\" C=\"52." + number + "\" D=\"5." + QByteArray::number(corner) + "\"/>";
        xml += "</LSG></PLN></PFD>\n<TSK A=\"TSK" + number + "\" B=\"Task " + number + "\" E=\"PFD" + number
            + "\" G=\"1\"/>\n";
    }
    return xml + "</ISO11783_TaskData>\n";
}

double ThreadCpuSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class TcServerSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        m_Server = std::make_unique<Server>();
    }
    void TearDown() override { m_Server.reset(); }

    void Load(const QByteArray &set)
    {
        ASSERT_TRUE(TestSupport::WriteFile(m_File, set));
        m_Server->create_taskdata(m_File.toUtf8());
        ASSERT_TRUE(m_Server->taskdata().valid());
    }
    // The task names of the file as a reader takes it; empty when it does not read.
    QStringList Saved() const
    {
        Element_man manager = Element_man::create();
        QStringList names;
        if (manager.load_from_xml(m_File.toUtf8())) {
            const Task_data root = manager.get_client_root();
            for (int index = 0; index < root.num_tasks(); ++index)
                names.append(root.get_tasks(index).designator().get());
        }
        Element_man::destroy(manager);
        return names;
    }

    QTemporaryDir m_Folder;
    const QString m_File {m_Folder.filePath(QStringLiteral("TASKDATA.XML"))};
    std::unique_ptr<Server> m_Server;
};

} // namespace

// A save in the background writes the document as it stood at the call, whatever changes
// it meanwhile; a save that is not in the background comes after it and writes the
// latest; the wait for saves returns once the file is whole.
TEST_F(TcServerSaveTest, ABackgroundSaveWritesTheDocumentAsItStoodAtTheCall)
{
    Load(Set(2));
    Task_data data = m_Server->taskdata();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    data.get_tasks(0).designator().set(QStringLiteral("Renamed"), true);
    Task added(data.create_child(Task::Kind, true));
    added.set_attribute(QStringLiteral("A"), QStringLiteral("TSK3"));
    added.set_attribute(QStringLiteral("B"), QStringLiteral("Added"));
    m_Server->wait_for_save_taskdata(true);
    EXPECT_EQ(Saved(), QStringList({QStringLiteral("Task 1"), QStringLiteral("Task 2")}));

    // Two in the background and one not, each after a change: the file ends with the last.
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    data.get_tasks(1).designator().set(QStringLiteral("Second"), true);
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    data.get_tasks(2).designator().set(QStringLiteral("Third"), true);
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    EXPECT_EQ(Saved(), QStringList({QStringLiteral("Renamed"), QStringLiteral("Second"), QStringLiteral("Third")}));
    m_Server->wait_for_save_taskdata(true);
    EXPECT_EQ(Saved(), QStringList({QStringLiteral("Renamed"), QStringLiteral("Second"), QStringLiteral("Third")}));

    // Nothing to write, or nowhere to: refused, in the background as well.
    EXPECT_FALSE(m_Server->save_taskdata(QByteArray(), true));
    Server empty;
    EXPECT_FALSE(empty.save_taskdata(m_File.toUtf8(), true));
}

// The caller of a save in the background spends a small part of what writing the set
// costs; the server's end waits for the file, which is then whole.
TEST_F(TcServerSaveTest, TheCallerOfABackgroundSaveDoesNotWriteTheSet)
{
    const int tasks = 5000;
    Load(Set(tasks));
    double start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    const double written = ThreadCpuSeconds() - start;
    start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    const double taken = ThreadCpuSeconds() - start;
    RecordProperty("caller_cpu_seconds_background", std::to_string(taken));
    RecordProperty("caller_cpu_seconds_writing", std::to_string(written));
    EXPECT_LT(taken, written / 4) << "CPU seconds of the caller: " << taken << " in the background, " << written
                                  << " writing";
    QFile::remove(m_File);
    m_Server.reset();
    EXPECT_EQ(Saved().size(), tasks);
}

} // namespace tc_server_save_test
