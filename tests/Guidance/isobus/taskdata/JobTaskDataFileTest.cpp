#include "TTaskDataHelper.h"

#include "TConfigManager.h"
#include "TGPSDataEx.h"
#include "TGPSInfoProxy.h"
#include "TISO_Manager.h"
#include "TSystemSettingsProxy.h"
#include "TUserLogAccessor.h"
#include "Task.h"
#include "TestSupport.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TC::Task_data::Elements::Client;

namespace {

// A fresh internal drive on which the console makes its task data, writes a job's task
// with its devices, connection and allocation, and saves it; another manager reads the
// file back as any other program would.
class JobTaskDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
        m_Iso.start();
        ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Iso.GetIsoManager() != nullptr; }));
    }
    void TearDown() override
    {
        m_Iso.Stop();
        m_Iso.wait();
        TSystemSettingsProxy().SetActiveVehicle(QString());
        TSystemSettingsProxy().SetActiveImplement(QString());
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    QTemporaryDir m_Drive;
    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TISO_Manager m_Iso;
};

TEST_F(JobTaskDataFileTest, AJobsTaskIsSavedWithEverythingItRefersTo)
{
    ASSERT_TRUE(TTaskDataHelper::GetInternalTaskDataXmlPath().isNull());
    TTaskDataHelper::CreateInternalTaskDataFile();
    const QString path = TTaskDataHelper::GetInternalTaskDataXmlPath();
    ASSERT_FALSE(path.isNull());
    // The task-controller server works on the internal task data.
    m_Iso.CreateTaskData(path);
    Task_data root;
    ASSERT_TRUE(m_Iso.GetTaskData(root));
    EXPECT_EQ(root, TTaskDataHelper::LoadTaskData(path));

    TTaskDataHelper::AddVehicleDevice(root, -1200, 3100, 800, 0);
    TTaskDataHelper::AddImplementDevice(root, -900, 24000);
    const Task task = TTaskDataHelper::CreateTask(root, "Miller", "Home Farm", "North", "Spring");
    const Device_element rear = TTaskDataHelper::FindDeviceElement(
        TTaskDataHelper::GetActiveVehicleDevice(root), TTaskDataHelper::PellmarRearConnectorObjectId);
    const Device_element hitch =
        TTaskDataHelper::FindDeviceElementByDesignator(TTaskDataHelper::GetActiveImplementDevice(root), "connector");
    TTaskDataHelper::CreateConnection(task, rear, hitch);
    TGPSDataEx record;
    record.FixQuality = 4;
    record.Latitude = 52.125;
    record.Longitude = 9.5;
    TGPSInfoProxy().SetGPSDataEx(record, true);
    TTaskDataHelper::AddDeviceAllocation(task, 0xA00086000D200001ULL, ~0ULL);
    m_Iso.SaveTaskData(false);

    // Read back by another manager, and by a plain XML reader as another program would.
    Element_man reader = Element_man::create();
    ASSERT_TRUE(reader.load_from_xml(path.toUtf8()));
    const Task_data again = reader.get_client_root();
    ASSERT_EQ(again.num_tasks(), 1);
    const Task saved = again.get_tasks(0);
    EXPECT_EQ(saved.customer().target().GetDesignator(), QStringLiteral("Miller"));
    EXPECT_EQ(saved.farm().target().GetDesignator(), QStringLiteral("Home Farm"));
    EXPECT_EQ(saved.partfield().target().GetDesignator(), QStringLiteral("North"));
    EXPECT_EQ(saved.status().get(), 1);
    EXPECT_EQ(again.data_xfer_origin().get(), 2);

    QDomDocument document;
    ASSERT_TRUE(document.setContent(TestSupport::ReadFile(path)));
    const auto first = [&document](const char *code) {
        return document.elementsByTagName(QString::fromLatin1(code)).item(0).toElement();
    };
    const QDomElement tsk = first("TSK");
    EXPECT_EQ(tsk.attribute("A"), QStringLiteral("TSK1"));
    EXPECT_EQ(tsk.attribute("C"), QStringLiteral("CTR1"));
    EXPECT_EQ(tsk.attribute("D"), QStringLiteral("FRM1"));
    EXPECT_EQ(tsk.attribute("E"), QStringLiteral("PFD1"));
    EXPECT_EQ(first("DLT").attribute("A"), QStringLiteral("DFFF"));
    EXPECT_EQ(first("DLT").attribute("B"), QStringLiteral("31"));
    const QDomElement cnn = first("CNN");
    EXPECT_EQ(cnn.attribute("A"), QStringLiteral("DVC1"));
    EXPECT_EQ(cnn.attribute("B"), QStringLiteral("DET2"));
    EXPECT_EQ(cnn.attribute("C"), QStringLiteral("DVC2"));
    EXPECT_EQ(cnn.attribute("D"), QStringLiteral("DET6"));
    const QDomElement dan = first("DAN");
    EXPECT_EQ(dan.attribute("A"), QStringLiteral("A00086000D200001"));
    EXPECT_EQ(dan.attribute("B"), QStringLiteral("FFFFFFFFFFFFFFFF"));
    const QDomElement asp = dan.firstChildElement("ASP");
    EXPECT_TRUE(QDateTime::fromString(asp.attribute("A"), Qt::ISODate).isValid());
    EXPECT_EQ(asp.attribute("D"), QStringLiteral("4"));
    const QDomElement ptn = asp.firstChildElement("PTN");
    EXPECT_DOUBLE_EQ(ptn.attribute("A").toDouble(), 52.125);
    EXPECT_DOUBLE_EQ(ptn.attribute("B").toDouble(), 9.5);
    EXPECT_EQ(ptn.attribute("D"), QStringLiteral("4"));
    EXPECT_EQ(first("DVC").attribute("G").left(2), QStringLiteral("FF"));
}

} // namespace
