#include "TTaskDataHelper.h"

#include "TConfigManager.h"
#include "TFlagPointManager.h"
#include "TFlagPointsData.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TC::Task_data::Elements::Client;

namespace {

class TaskDataFlagPointsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        JobInfoPtr = &m_Job;
        m_Field = TTaskDataHelper::CreatePartfield(m_Root, 0, 0, QStringLiteral("North"));
        ManagerPoints().Clear();
    }
    void TearDown() override
    {
        ManagerPoints().Clear();
        JobInfoPtr = m_ProcessJobInfo;
        ConfigManager = nullptr;
    }

    static TFlagPointsData &ManagerPoints() { return TFlagPointManager::Instance()->m_FlagPoints; }

    Point AddPoint(qint8 type, const QString &name)
    {
        Point point = m_Field.create_point(true);
        point.type().set(type, true);
        point.designator().set(name, true);
        point.north().set(52.1, true);
        point.east().set(5.2, true);
        return point;
    }

    QString CropName() const
    {
        QReadLocker locker(&m_Job.GetLock());
        return m_Job.GetCropName();
    }

    TConfigManager m_Config;
    TJobInfo m_Job;
    // The process's own job part, which later tests reach again.
    TJobInfo *const m_ProcessJobInfo = JobInfoPtr;
    Task_data m_Root {QStringLiteral("Belvor Precision Agriculture")};
    Partfield m_Field;
};

TEST_F(TaskDataFlagPointsTest, StoredFlagPointsReplaceOnlyTheEarlierFlags)
{
    const Point access = AddPoint(6, QStringLiteral("Gate"));
    AddPoint(1, QStringLiteral("Old flag"));
    TFlagPointsData points;
    points.AddFlagPoint(TGeographicPoint(52.001, 5.001, 0.0), 5, QStringLiteral("Stone"));
    const int wet = points.AddFlagPoint(TGeographicPoint(52.002, 5.002, 0.0), 2, QStringLiteral("Wet"));
    points.SetFlagPointColour(wet, 40);
    TTaskDataHelper::AddFlagPoints(points, m_Field);

    ASSERT_EQ(m_Field.num_points(), 3);
    EXPECT_TRUE(m_Field.get_point(0) == access);
    const Point stone = m_Field.get_point(1);
    EXPECT_EQ(stone.designator().get(), QStringLiteral("Stone"));
    EXPECT_EQ(stone.icon_id().get(), 5);
    EXPECT_DOUBLE_EQ(stone.north().get(), 52.001);
    EXPECT_DOUBLE_EQ(stone.east().get(), 5.001);
    const Point wetPoint = m_Field.get_point(2);
    EXPECT_FALSE(wetPoint.icon_id().is_flag_set_included());
    EXPECT_EQ(wetPoint.colour().get(), 40);
}

TEST_F(TaskDataFlagPointsTest, ReadingBackTakesTheIconElseTheColour)
{
    const struct {
        bool withIcon;
        quint8 icon;
        quint8 colour;
        int type;
    } cases[] = {
        {false, 0, 12, 2}, {false, 0, 14, 1}, {false, 0, 40, 0}, {true, 5, 12, 5}, {true, 20, 3, 8},
    };
    for (const auto &test : cases) {
        Point point = AddPoint(1, QStringLiteral("Flag"));
        point.colour().set(test.colour, true);
        if (test.withIcon)
            point.icon_id().set(test.icon, true);
    }
    AddPoint(6, QStringLiteral("Gate"));
    TFlagPointsData points;
    points.AddFlagPoint(TGeographicPoint(), 0, QStringLiteral("Replaced"));
    TTaskDataHelper::LoadFlagPoints(m_Field, points);

    const QList<TFlagPoint> loaded = points.GetFlagPoints();
    ASSERT_EQ(loaded.size(), int(std::size(cases)));
    for (int i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].m_Type, cases[i].type) << i;
        EXPECT_EQ(loaded[i].m_Colour, cases[i].colour) << i;
        EXPECT_EQ(loaded[i].m_Name, QStringLiteral("Flag"));
        EXPECT_DOUBLE_EQ(loaded[i].m_Position.latitude, 52.1);
        EXPECT_EQ(loaded[i].m_Position.height, 0.0);
    }

    // A partfield without flags empties the data; an invalid one leaves it.
    TTaskDataHelper::LoadFlagPoints(Partfield(), points);
    EXPECT_EQ(points.GetFlagPoints().size(), loaded.size());
    TTaskDataHelper::LoadFlagPoints(m_Root.create_partfields(true), points);
    EXPECT_TRUE(points.GetFlagPoints().isEmpty());
}

TEST_F(TaskDataFlagPointsTest, ALoadedJobGetsItsPartfieldsPatternsFlagsAndCrop)
{
    Crop_type wheat = m_Root.create_crop_types(true);
    wheat.id().set(4, true);
    wheat.designator().set(QStringLiteral("Winter wheat"), true);
    m_Field.crop_type_id().set_target(wheat);
    AddPoint(1, QStringLiteral("Stone"));
    Guidance_pattern line = TTaskDataHelper::CreateGuidancePattern(m_Field, QStringLiteral("Main"), 1);
    Linestring linestring = line.create_linestring(true);
    for (const double latitude : {52.0, 52.001}) {
        Point point = linestring.create_point(true);
        point.north().set(latitude, true);
        point.east().set(5.0, true);
    }
    Task task = m_Root.create_tasks(true);
    task.set_partfield(m_Field);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    TTaskDataHelper::StoreTaskGuidance(task, folder.path());
    EXPECT_TRUE(QFile::exists(folder.path() + "/" + TSystemSettings::ABLinesFolder + "/Main/Main" +
                              TSystemSettings::IniExtension));
    ASSERT_EQ(ManagerPoints().GetFlagPoints().size(), 1);
    EXPECT_EQ(ManagerPoints().GetFlagPoints()[0].m_Name, QStringLiteral("Stone"));
    EXPECT_EQ(CropName(), QStringLiteral("Winter wheat"));

    // A task without partfield changes nothing.
    ManagerPoints().Clear();
    const QString other = folder.filePath(QStringLiteral("Other"));
    TTaskDataHelper::StoreTaskGuidance(m_Root.create_tasks(true), other);
    EXPECT_FALSE(QDir(other).exists());
    EXPECT_TRUE(ManagerPoints().GetFlagPoints().isEmpty());
    EXPECT_EQ(CropName(), QStringLiteral("Winter wheat"));

    // A crop type the task data does not hold gives no crop.
    m_Field.crop_type_id().set(9, true);
    TTaskDataHelper::LoadPartfieldFlagPointsAndCrop(m_Field);
    EXPECT_EQ(CropName(), QString());
}

TEST_F(TaskDataFlagPointsTest, ADeviceAllocationMatchesTheProfilesNameUnderItsMask)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto profile = [&folder](const QVariant &mode, const QVariant &allocate, const QVariant &name) {
        const QString path = folder.filePath(QStringLiteral("Implement.ini"));
        QFile::remove(path);
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Parameters/6565"), mode);
        settings.setValue(QStringLiteral("Parameters/6571"), allocate);
        settings.setValue(QStringLiteral("Parameters/6807"), name);
        settings.sync();
        return path;
    };
    Task withoutDevices = m_Root.create_tasks(true);
    Task task = m_Root.create_tasks(true);
    Device_allocation allocation = task.create_device_allocation(true);
    allocation.master_name().set(0xA00084000D2FFF01ull, true);
    allocation.master_mask().set(0xFFFFFFFFFFFF0000ull, true);

    const struct {
        QVariant mode, allocate, name;
        bool withoutDevices, withDevice;
    } cases[] = {
        {1, 1, QStringLiteral("A00084000D2F1234"), true, true},
        {1, 1, QStringLiteral("A00084000D2E1234"), true, false},
        {2, 1, QStringLiteral("A00084000D2F1234"), false, false},
        {1, 0, QStringLiteral("A00084000D2F1234"), false, false},
        {1, 1, QStringLiteral("0"), false, false},
        {1, 1, QStringLiteral("not a name"), false, false},
    };
    for (const auto &test : cases) {
        const QString path = profile(test.mode, test.allocate, test.name);
        EXPECT_EQ(TTaskDataHelper::HasMatchingDeviceAllocation(path, withoutDevices), test.withoutDevices)
            << test.name.toString().toStdString();
        EXPECT_EQ(TTaskDataHelper::HasMatchingDeviceAllocation(path, task), test.withDevice)
            << test.name.toString().toStdString();
    }
    EXPECT_FALSE(TTaskDataHelper::HasMatchingDeviceAllocation(folder.filePath("missing.ini"), withoutDevices));
}

} // namespace
