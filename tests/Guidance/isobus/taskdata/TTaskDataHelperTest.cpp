#include "TTaskDataHelper.h"

#include "TSystemSettings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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

TEST_F(TTaskDataHelperTest, ANewFileHoldsOnlyItsRootWithTheAttributes)
{
    const QString path = m_Drive.filePath(QStringLiteral("deep/folder/TASKDATA.XML"));
    STaskDataRootAttributes attributes = TTaskDataHelper::GetDefaultRootAttributes();
    attributes.ManagementSoftwareVersion = QStringLiteral("1.2 <beta> & \"more\"");
    ASSERT_TRUE(TTaskDataHelper::CreateTaskDataFile(path, attributes));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("ISO11783_TaskData"));
    const QXmlStreamAttributes root = xml.attributes();
    EXPECT_EQ(root.value(QStringLiteral("VersionMajor")), QStringLiteral("4"));
    EXPECT_EQ(root.value(QStringLiteral("VersionMinor")), QStringLiteral("0"));
    EXPECT_EQ(root.value(QStringLiteral("ManagementSoftwareManufacturer")),
              QStringLiteral("Belvor Precision Agriculture"));
    EXPECT_EQ(root.value(QStringLiteral("ManagementSoftwareVersion")), attributes.ManagementSoftwareVersion);
    EXPECT_EQ(root.value(QStringLiteral("DataTransferOrigin")), QStringLiteral("2"));
    // The root has no children.
    EXPECT_FALSE(xml.readNextStartElement());
    EXPECT_TRUE(xml.isEndElement());

    // A file that is there already stays as it is.
    const QByteArray before = TestSupport::ReadFile(path);
    EXPECT_TRUE(TTaskDataHelper::CreateTaskDataFile(path, STaskDataRootAttributes()));
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

TEST_F(TTaskDataHelperTest, TheInternalFileIsFoundByItsNameInAnyCase)
{
    EXPECT_TRUE(TTaskDataHelper::GetInternalTaskDataXmlPath().isNull());
    const QString folder = m_Drive.filePath(TSystemSettings::TaskDataDir);
    EXPECT_TRUE(QDir(folder).exists());
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/taskdata.xml"), "<ISO11783_TaskData/>"));
    EXPECT_EQ(TTaskDataHelper::GetInternalTaskDataXmlPath(), folder + QStringLiteral("/taskdata.xml"));
    TTaskDataHelper::CreateInternalTaskDataFile();
    EXPECT_EQ(TTaskDataHelper::GetInternalTaskDataXmlPath(), folder + QLatin1Char('/') + TSystemSettings::TaskDataXml);
}
