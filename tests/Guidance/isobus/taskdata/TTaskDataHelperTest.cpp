#include "TTaskDataHelper.h"

#include "TSystemSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace TC::Task_data::Elements::Client;

class TTaskDataHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("AGTERM_INTERNAL_DRIVE"); }

    QTemporaryDir m_Drive;
};

TEST_F(TTaskDataHelperTest, ANewFileIsTheRootStampedWithTheAttributesInMissingFolders)
{
    const QString path = m_Drive.filePath(QStringLiteral("deep/folder/TASKDATA.XML"));
    STaskDataRootAttributes attributes = TTaskDataHelper::GetDefaultRootAttributes();
    attributes.ManagementSoftwareVersion = QStringLiteral("1.2 <beta> & \"more\" ü");
    ASSERT_TRUE(TTaskDataHelper::CreateTaskDataFile(path, attributes));

    const QByteArray bytes = TestSupport::ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml")) << "UTF-8 without byte-order mark";
    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(path.toUtf8()));
    const Task_data root = reader.get_client_root();
    EXPECT_EQ(root.ver_major().get(), 4);
    EXPECT_TRUE(root.ver_minor().is_flag_set_included());
    EXPECT_EQ(root.ver_minor().get(), 3) << "the standard's version whose elements the console writes";
    EXPECT_EQ(root.mngt_sw_manufacturer().get(), QStringLiteral("Belvor Precision Agriculture"));
    EXPECT_EQ(root.mngt_sw_ver().get(), attributes.ManagementSoftwareVersion);
    EXPECT_EQ(root.data_xfer_origin().get(), 2);
    EXPECT_FALSE(root.tc_manufacturer().is_flag_set_included());
    EXPECT_EQ(root.num_children(), 0);

    // A file that is there already stays as it is, whatever it holds.
    ASSERT_TRUE(TestSupport::WriteFile(path, "not task data"));
    EXPECT_TRUE(TTaskDataHelper::CreateTaskDataFile(path, STaskDataRootAttributes()));
    EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("not task data"));
}

// The document is saved beside the file under a longer temporary name, which a name of
// the longest length the file system takes leaves no room for.
TEST_F(TTaskDataHelperTest, AFileThatCannotBeStampedIsNotLeftBehind)
{
    const QString path = m_Drive.filePath(QString(251, QLatin1Char('T')) + QStringLiteral(".XML"));
    EXPECT_FALSE(TTaskDataHelper::CreateTaskDataFile(path, TTaskDataHelper::GetDefaultRootAttributes()));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_TRUE(TestSupport::WriteFile(m_Drive.filePath(QStringLiteral("file")), "a file, no folder"));
    EXPECT_FALSE(TTaskDataHelper::CreateTaskDataFile(m_Drive.filePath(QStringLiteral("file/x.XML")), {}))
        << "a folder that cannot be made";
}

TEST_F(TTaskDataHelperTest, TheInternalFileIsFoundByItsNameInAnyCase)
{
    EXPECT_TRUE(TTaskDataHelper::GetInternalTaskDataXmlPath().isNull());
    const QString folder = m_Drive.filePath(TSystemSettings::TaskDataDir);
    EXPECT_TRUE(QDir(folder).exists());
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/taskdata.xml"), "<ISO11783_TaskData/>"));
    EXPECT_EQ(TTaskDataHelper::GetInternalTaskDataXmlPath(), folder + QStringLiteral("/taskdata.xml"));
    // Of two, the first by name; hidden files and folders do not count.
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/TaskData.Xml"), "<ISO11783_TaskData/>"));
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/.TASKDATA.xml"), "<ISO11783_TaskData/>"));
    EXPECT_EQ(TTaskDataHelper::GetInternalTaskDataXmlPath(), folder + QStringLiteral("/TaskData.Xml"));

    TTaskDataHelper::CreateInternalTaskDataFile();
    EXPECT_EQ(TTaskDataHelper::GetInternalTaskDataXmlPath(), folder + QLatin1Char('/') + TSystemSettings::TaskDataXml);
    // An imported set's main file is named the same way, so that no second file is made.
    EXPECT_EQ(TSystemSettings::TaskDataXml, QStringLiteral("TASKDATA") + TSystemSettings::XMLExtension);
}

TEST_F(TTaskDataHelperTest, OnePathTextIsOneSharedDocumentAnotherTextAnotherDocument)
{
    const QString path = m_Drive.filePath(QStringLiteral("TaskData/TASKDATA.XML"));
    ASSERT_TRUE(TTaskDataHelper::CreateTaskDataFile(path, TTaskDataHelper::GetDefaultRootAttributes()));
    Task_data first = TTaskDataHelper::LoadTaskData(path);
    ASSERT_TRUE(first.valid());
    const Task_data second = TTaskDataHelper::LoadTaskData(path);
    EXPECT_EQ(first, second);
    first.create_tasks(true).designator().set(QStringLiteral("Spring"), true);
    EXPECT_EQ(second.num_tasks(), 1);

    const QString doubled = m_Drive.filePath(QStringLiteral("TaskData//TASKDATA.XML"));
    const Task_data other = TTaskDataHelper::LoadTaskData(doubled);
    ASSERT_TRUE(other.valid());
    EXPECT_NE(other, first);
    EXPECT_EQ(other.num_tasks(), 0);
    // The file itself is never written back by the cache.
    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(path.toUtf8()));
    EXPECT_EQ(reader.get_client_root().num_tasks(), 0);
}

TEST_F(TTaskDataHelperTest, AFileThatCannotBeReadIsTriedAgain)
{
    const QString path = m_Drive.filePath(QStringLiteral("later/TASKDATA.XML"));
    EXPECT_FALSE(TTaskDataHelper::LoadTaskData(path).valid());
    ASSERT_TRUE(TestSupport::WriteFile(path, "<ISO11783_TaskData><TSK A=\"TSK1\""));
    EXPECT_FALSE(TTaskDataHelper::LoadTaskData(path).valid()) << "damaged";
    ASSERT_TRUE(TestSupport::WriteFile(path, "<ISO11783_TaskData><TSK A=\"TSK1\" B=\"Spring\"/></ISO11783_TaskData>"));
    const Task_data loaded = TTaskDataHelper::LoadTaskData(path);
    ASSERT_EQ(loaded.num_tasks(), 1);
    EXPECT_EQ(loaded.get_tasks(0).GetDesignator(), QStringLiteral("Spring"));
    // From then on the first document read is the answer.
    ASSERT_TRUE(TestSupport::WriteFile(path, "<ISO11783_TaskData/>"));
    EXPECT_EQ(TTaskDataHelper::LoadTaskData(path), loaded);
}

TEST_F(TTaskDataHelperTest, TwoThreadsLoadingOnePathAtOnceGetOneDocument)
{
    const QString path = m_Drive.filePath(QStringLiteral("TASKDATA.XML"));
    QByteArray bytes = "<ISO11783_TaskData>";
    for (int index = 1; index <= 5000; ++index)
        bytes += "<CTR A=\"CTR" + QByteArray::number(index) + "\" B=\"Customer\"/>";
    ASSERT_TRUE(TestSupport::WriteFile(path, bytes + "</ISO11783_TaskData>"));
    Task_data first;
    Task_data second;
    std::thread one([&] { first = TTaskDataHelper::LoadTaskData(path); });
    std::thread two([&] { second = TTaskDataHelper::LoadTaskData(path); });
    one.join();
    two.join();
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.num_customers(), 5000);
}
