#include "Element.h"
#include "Isoman_tc_server.h"
#include "Task.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <algorithm>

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
    // A change, so that the file is written.
    m_Server->taskdata().get_tasks(0).designator().set(QStringLiteral("Changed"), true);
    double start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    const double written = ThreadCpuSeconds() - start;
    m_Server->taskdata().get_tasks(1).designator().set(QStringLiteral("Changed"), true);
    start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    const double taken = ThreadCpuSeconds() - start;
    RecordProperty("caller_cpu_seconds_background", std::to_string(taken));
    RecordProperty("caller_cpu_seconds_writing", std::to_string(written));
    EXPECT_LT(taken, written / 4) << "CPU seconds of the caller: " << taken << " in the background, " << written
                                  << " writing";
    // The server's end waits for the save in the background, whose change is then in the
    // file, whole. (The file is not removed first to see it written again: on two loaded
    // cores the save had already ended by then.)
    m_Server.reset();
    const QStringList saved = Saved();
    ASSERT_EQ(saved.size(), tasks);
    EXPECT_EQ(saved.at(1), QStringLiteral("Changed"));
}

// A save in the background takes again only the root's elements that changed since the
// last save took the document: each kind of change, anywhere in the set, reaches the file.
TEST_F(TcServerSaveTest, EveryChangeSinceTheLastSaveIsWritten)
{
    // Enough tasks that the root's elements make several blocks.
    const int tasks = 700;
    Load(Set(tasks));
    Task_data data = m_Server->taskdata();
    const auto pointOf = [&](int task, int corner) {
        return data.get_partfields(task).get_child(0).get_child(0).get_child(corner);
    };
    struct SChange
    {
        const char *what;
        std::function<void()> change;
        std::function<QString()> saved;
    };
    const auto savedSet = [&] {
        Element_man reader = Element_man::create();
        return reader.load_from_xml(m_File.toUtf8()) ? reader.get_client_root() : Task_data();
    };
    const SChange changes[] = {
        {"an attribute of a task",
         [&] { data.get_tasks(400).designator().set(QStringLiteral("Renamed"), true); },
         [&] { return savedSet().get_tasks(400).designator().get(); }},
        {"an attribute four levels below a field",
         [&] { pointOf(10, 7).set_attribute(QStringLiteral("C"), QStringLiteral("51.5")); },
         [&] { return savedSet().get_partfields(10).get_child(0).get_child(0).get_child(7).get_attribute(
                   QStringLiteral("C")); }},
        {"a child made below a task",
         [&] { data.get_tasks(650).create_child(QStringLiteral("DAN"), true).set_attribute(QStringLiteral("A"),
                                                                                           QStringLiteral("DVC9")); },
         [&] { return savedSet().get_tasks(650).get_child(0).get_attribute(QStringLiteral("A")); }},
        {"a child taken out of a field",
         [&] { Element line = pointOf(300, 0).get_parent(); line.remove_child(line.get_child(23)); },
         [&] { return QString::number(savedSet().get_partfields(300).get_child(0).get_child(0).num_children()); }},
        {"an identifier",
         [&] { data.get_tasks(5).set_attribute(QStringLiteral("A"), QStringLiteral("TSK9000")); },
         [&] { return savedSet().get_tasks(5).get_attribute(QStringLiteral("A")); }},
        {"a link let go of",
         [&] { data.get_tasks(6).partfield().set_target(Element()); },
         [&] { return QString::number(savedSet().get_tasks(6).has_attribute(QStringLiteral("E"))); }},
        {"an element of the root taken out",
         [&] { data.remove_child(data.get_tasks(0)); },
         [&] { return savedSet().get_tasks(0).designator().get(); }},
        {"an element of the root added",
         [&] { Task added(data.create_child(Task::Kind, true));
               added.set_attribute(QStringLiteral("A"), QStringLiteral("TSK9001"));
               added.set_attribute(QStringLiteral("B"), QStringLiteral("Added")); },
         [&] {
             const Task_data set = savedSet();
             return set.num_tasks() == data.num_tasks() ? set.get_tasks(set.num_tasks() - 1).designator().get()
                                                        : QString();
         }},
    };
    const QString expected[] = {QStringLiteral("Renamed"), QStringLiteral("51.5"), QStringLiteral("DVC9"),
                                QStringLiteral("23"),      QStringLiteral("TSK9000"), QStringLiteral("0"),
                                QStringLiteral("Task 2"),  QStringLiteral("Added")};
    int row = 0;
    for (const SChange &change : changes) {
        SCOPED_TRACE(change.what);
        change.change();
        ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
        m_Server->wait_for_save_taskdata(true);
        EXPECT_EQ(change.saved(), expected[row++]);
    }
}

// A file that holds the set as it stands is not written again: the stop's save of a set
// only chosen from or exported ends at once. A change, or a file changed beside the
// console, is written.
TEST_F(TcServerSaveTest, AFileThatHoldsTheSetIsNotWrittenAgain)
{
    Load(Set(3));
    const auto inode = [&] {
        struct stat status {};
        return ::stat(QFile::encodeName(m_File).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    const ino_t read = inode();
    ASSERT_NE(read, ino_t(0));
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    EXPECT_EQ(inode(), read) << "the file read, with no change since, is written again";

    m_Server->taskdata().get_tasks(1).designator().set(QStringLiteral("Changed"), true);
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    const ino_t written = inode();
    EXPECT_NE(written, read);
    EXPECT_EQ(Saved().value(1), QStringLiteral("Changed"));
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    EXPECT_EQ(inode(), written);

    // Written in the background, then nothing more to write.
    m_Server->taskdata().get_tasks(2).designator().set(QStringLiteral("Later"), true);
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
    m_Server->wait_for_save_taskdata(true);
    const ino_t background = inode();
    EXPECT_NE(background, written);
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    EXPECT_EQ(inode(), background);

    // Another file, or the file cut beside the console, is written.
    const QString other = m_Folder.filePath(QStringLiteral("OTHER.XML"));
    ASSERT_TRUE(m_Server->save_taskdata(other.toUtf8(), false));
    EXPECT_TRUE(QFileInfo(other).size() > 0);
    ASSERT_TRUE(TestSupport::WriteFile(m_File, QByteArray("<ISO11783_TaskData")));
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    EXPECT_EQ(Saved(), QStringList({QStringLiteral("Task 1"), QStringLiteral("Changed"), QStringLiteral("Later")}));
}

// OK on a task changes that task and saves the set: the caller takes again only what
// changed, a small part of taking the whole set, which a save of the set read, with
// nothing taken yet, needs neither.
TEST_F(TcServerSaveTest, TheCallerTakesOnlyWhatChangedSinceTheSetWasRead)
{
    const int tasks = 5000;
    Load(Set(tasks));
    Task_data data = m_Server->taskdata();
    data.get_tasks(1).designator().set(QStringLiteral("Changed"), true);
    double start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    const double written = ThreadCpuSeconds() - start;
    double longest = 0.0;
    for (int task : {0, tasks / 2, tasks - 1}) {
        Task chosen = data.get_tasks(task);
        chosen.create_child(QStringLiteral("DAN"), true).set_attribute(QStringLiteral("A"), QStringLiteral("DVC1"));
        chosen.designator().set(QStringLiteral("Chosen"), true);
        start = ThreadCpuSeconds();
        ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
        longest = std::max(longest, ThreadCpuSeconds() - start);
        m_Server->wait_for_save_taskdata(true);
    }
    RecordProperty("caller_cpu_seconds_changed", std::to_string(longest));
    RecordProperty("caller_cpu_seconds_writing", std::to_string(written));
    EXPECT_LT(longest, written / 50) << "CPU seconds of the caller: " << longest << " after a change, " << written
                                     << " writing";
    EXPECT_EQ(Saved().count(QStringLiteral("Chosen")), 3);
}

// A save writes each block it did not take again as the text it wrote of it before: the
// file is byte for byte what the document's own writer gives the set as it stands, after
// a change in any block, an element of the root added or taken out, a text the writer
// escapes or cuts, a point it leaves out.
TEST_F(TcServerSaveTest, TheFileOfTheBlocksIsWhatTheWriterWrites)
{
    // 1,400 elements of the root: six blocks, the last one short.
    const int tasks = 700;
    Load(Set(tasks));
    Task_data data = m_Server->taskdata();
    const QString reference = m_Folder.filePath(QStringLiteral("REFERENCE.XML"));
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct SChange
    {
        const char *what;
        std::function<void()> change;
    };
    const SChange changes[] = {
        {"none", [] {}},
        {"a task in a middle block", [&] { data.get_tasks(400).designator().set(QStringLiteral("Middle"), true); }},
        {"the first element", [&] { data.get_partfields(0).set_attribute(QStringLiteral("C"), QStringLiteral("First")); }},
        {"the last element", [&] { data.get_tasks(tasks - 1).designator().set(QStringLiteral("Last"), true); }},
        {"texts the writer escapes", [&] {
             data.get_tasks(3).designator().set(QString::fromUtf8("Gr\u00fcnland & <Ost> \"1\" 'a'"), true); }},
        {"a name longer than the writer takes", [&] {
             data.get_partfields(200).set_attribute(QStringLiteral("C"), QString(80, QLatin1Char('n'))); }},
        {"a point without a place", [&] {
             data.get_partfields(500).get_child(0).get_child(0).get_child(3).set_attribute(QStringLiteral("C"),
                                                                                         QStringLiteral("x")); }},
        {"an element of the root added", [&] {
             Task added(data.create_child(Task::Kind, true));
             added.set_attribute(QStringLiteral("A"), QStringLiteral("TSK9001"));
             added.set_attribute(QStringLiteral("B"), QStringLiteral("Added")); }},
        {"an element of the root taken out", [&] { data.remove_child(data.get_tasks(0)); }},
        {"an element taken out of a middle block", [&] { data.remove_child(data.get_partfields(300)); }},
        {"a child made below a task", [&] {
             data.get_tasks(650).create_child(QStringLiteral("DAN"), true).set_attribute(QStringLiteral("A"),
                                                                                         QStringLiteral("DVC9")); }},
    };
    for (bool background : {true, false}) {
        for (const SChange &change : changes) {
            SCOPED_TRACE(std::string(change.what) + (background ? ", in the background" : ", at once"));
            change.change();
            ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), background));
            m_Server->wait_for_save_taskdata(true);
            ASSERT_TRUE(data.get_element_man().save_to_xml(reference.toUtf8(), false));
            const QByteArray written = read(m_File);
            const QByteArray expected = read(reference);
            ASSERT_FALSE(expected.isEmpty());
            if (written != expected) {
                int at = 0;
                while (at < written.size() && at < expected.size() && written.at(at) == expected.at(at))
                    ++at;
                FAIL() << "the files part at byte " << at << ": \"" << written.mid(std::max(0, at - 60), 120).constData()
                       << "\" against the writer's \"" << expected.mid(std::max(0, at - 60), 120).constData() << "\"";
            }
        }
    }
}

// A save at once (the stop's) while a save in the background still writes ends with the
// file whole and holding the latest, with no file of the save it overtook left beside it;
// it writes again only the text of what changed.
TEST_F(TcServerSaveTest, ASaveAtOnceOvertakesTheSaveInTheBackground)
{
    const int tasks = 5000;
    Load(Set(tasks));
    Task_data data = m_Server->taskdata();
    data.get_tasks(1).designator().set(QStringLiteral("Chosen"), true);
    double start = ThreadCpuSeconds();
    ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
    const double first = ThreadCpuSeconds() - start;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        data.get_tasks(tasks / 2).designator().set(QStringLiteral("Worked %1").arg(round), true);
        ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), true));
        // The stop changes the task and saves at once, the save in the background still
        // writing (its first block's text is made by now in the second round on).
        data.get_tasks(tasks - 1).designator().set(QStringLiteral("Stopped %1").arg(round), true);
        start = ThreadCpuSeconds();
        ASSERT_TRUE(m_Server->save_taskdata(m_File.toUtf8(), false));
        const double overtaking = ThreadCpuSeconds() - start;
        RecordProperty("caller_cpu_seconds_overtaking_" + std::to_string(round), std::to_string(overtaking));
        RecordProperty("caller_cpu_seconds_first", std::to_string(first));
        EXPECT_LT(overtaking, first / 4) << "CPU seconds of the save at once: " << overtaking << ", " << first
                                         << " the first time";
        EXPECT_FALSE(m_Server->saving_in_background());
        const QStringList saved = Saved();
        ASSERT_EQ(saved.size(), tasks);
        EXPECT_EQ(saved.at(tasks / 2), QStringLiteral("Worked %1").arg(round));
        EXPECT_EQ(saved.at(tasks - 1), QStringLiteral("Stopped %1").arg(round));
        EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("TASKDATA.XML")}));
    }
}

} // namespace tc_server_save_test
