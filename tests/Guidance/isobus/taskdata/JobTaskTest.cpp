#include "TTaskDataHelper.h"

#include "TSystemSettings.h"
#include "Task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TC::Task_data::Elements::Client;

namespace {

// A task data of its own manager, with elements given by code, number and designator.
class JobTaskTest : public ::testing::Test
{
protected:
    template <typename T>
    T Add(T element, qint32 id, const QString &designator)
    {
        element.id().set(id, true);
        if (!designator.isNull())
            element.designator().set(designator, true);
        return element;
    }
    Customer AddCustomer(qint32 id, const QString &name) { return Add(m_Root.create_customers(true), id, name); }
    Farm AddFarm(qint32 id, const QString &name, qint32 customer)
    {
        Farm farm = Add(m_Root.create_farms(true), id, name);
        if (customer)
            farm.customer_id().set(customer, true);
        return farm;
    }
    Partfield AddPartfield(qint32 id, const QString &name, qint32 customer, qint32 farm)
    {
        Partfield field = Add(m_Root.create_partfields(true), id, name);
        if (customer)
            field.customer_id().set(customer, true);
        if (farm)
            field.farm_id().set(farm, true);
        return field;
    }
    int Children() const { return m_Root.num_children(); }

    Element_man m_Manager = Element_man::create();
    Task_data m_Root = m_Manager.get_client_root();
};

TEST_F(JobTaskTest, TheNamesFollowTheTasksOwnReferencesFirst)
{
    AddCustomer(1, QStringLiteral("Miller"));
    AddCustomer(2, QStringLiteral("Own"));
    AddFarm(1, QStringLiteral("Home Farm"), 1);
    AddPartfield(1, QStringLiteral("North"), 1, 1);
    AddFarm(2, QString(), 2);
    struct TCase
    {
        const char *what;
        const char *designator;
        qint32 customer;
        qint32 farm;
        qint32 partfield;
        STaskNames expected;
    };
    const STaskNames placeholders {"NoClient", "---", "NoFarm", "---", "NoField", "---", "NoJob", "---"};
    const QList<TCase> cases {
        {"file name of a dotted designator", "Spray 1.5", 0, 0, 0,
         {"NoClient", "---", "NoFarm", "---", "NoField", "---", "Spray 1_5", "Spray 1.5"}},
        {"no designator: the identifier", nullptr, 0, 0, 0,
         {"NoClient", "---", "NoFarm", "---", "NoField", "---", "TSK9", "TSK9"}},
        {"only the partfield", "Job", 0, 0, 1,
         {"Miller", "Miller", "Home Farm", "Home Farm", "North", "North", "Job", "Job"}},
        {"a farm and its customer", "Job", 0, 1, 0,
         {"Miller", "Miller", "Home Farm", "Home Farm", "NoField", "---", "Job", "Job"}},
        {"its own customer over the partfield's", "Job", 2, 0, 1,
         {"Own", "Own", "Home Farm", "Home Farm", "North", "North", "Job", "Job"}},
        {"own farm without designator; the partfield's customer before the farm's", "Job", 0, 2, 1,
         {"Miller", "Miller", "FRM2", "FRM2", "North", "North", "Job", "Job"}},
        {"a dangling reference", "Job", 0, 0, 7,
         {"NoClient", "---", "NoFarm", "---", "NoField", "---", "Job", "Job"}},
    };
    for (const TCase &c : cases) {
        Task task = m_Root.create_tasks(true);
        task.id().set(9, true);
        if (c.designator)
            task.designator().set(QString::fromUtf8(c.designator), true);
        if (c.customer)
            task.customer().set(c.customer, true);
        if (c.farm)
            task.farm().set(c.farm, true);
        if (c.partfield)
            task.partfield().set(c.partfield, true);
        STaskNames names = placeholders;
        TTaskDataHelper::GetTaskClientFarmFieldNames(task, names);
        const QStringList got {names.ClientFileName, names.ClientName, names.FarmFileName, names.FarmName,
                               names.FieldFileName,  names.FieldName,  names.TaskFileName, names.TaskName};
        const QStringList want {c.expected.ClientFileName, c.expected.ClientName, c.expected.FarmFileName,
                                c.expected.FarmName,       c.expected.FieldFileName, c.expected.FieldName,
                                c.expected.TaskFileName,   c.expected.TaskName};
        EXPECT_EQ(got, want) << c.what;
        m_Root.remove_child(task);
    }
    STaskNames untouched = placeholders;
    TTaskDataHelper::GetTaskClientFarmFieldNames(Task(), untouched);
    EXPECT_EQ(untouched.TaskName, QStringLiteral("---"));
}

TEST_F(JobTaskTest, AJobFileLiesInItsOwnFolderOfTheFieldsJobs)
{
    QTemporaryDir drive;
    qputenv("AGTERM_INTERNAL_DRIVE", drive.path().toLocal8Bit());
    STaskNames names;
    names.ClientFileName = QStringLiteral("C");
    names.FarmFileName = QStringLiteral("F");
    names.FieldFileName = QStringLiteral("P");
    names.TaskFileName = QStringLiteral("J1");
    const QString field = TSystemSettings::GetInternalDrivePath() + TSystemSettings::TaskDataCffParentDir + "/"
        + TSystemSettings::ClientsFolder + "/C/F/P";
    EXPECT_EQ(TTaskDataHelper::GetFieldFolderPath(names), field);
    EXPECT_EQ(TTaskDataHelper::GetJobFilePath(names),
              field + TSystemSettings::JobsFolder + "/J1/J1" + TSystemSettings::IniExtension);
    EXPECT_EQ(QDir::cleanPath(TTaskDataHelper::GetJobFilePath(names)), TTaskDataHelper::GetJobFilePath(names));
    EXPECT_FALSE(QFileInfo::exists(field)) << "nothing is made";
    // A record whose names would not make single folders names no folder at all.
    for (const QString &bad : {QString(), QStringLiteral(".."), QStringLiteral("a/b")}) {
        STaskNames broken = names;
        broken.FarmFileName = bad;
        EXPECT_TRUE(TTaskDataHelper::GetJobFilePath(broken).isEmpty()) << bad.toStdString();
        broken = names;
        broken.TaskFileName = bad;
        EXPECT_TRUE(TTaskDataHelper::GetJobFilePath(broken).isEmpty()) << bad.toStdString();
    }
    qunsetenv("AGTERM_INTERNAL_DRIVE");
}

TEST_F(JobTaskTest, ANewJobTaskHasItsCustomerFarmPartfieldAndTrigger)
{
    const Task task = TTaskDataHelper::CreateTask(m_Root, "Miller", "Home Farm", "North", "Spring");
    ASSERT_TRUE(task.valid());
    ASSERT_EQ(m_Root.num_customers(), 1);
    ASSERT_EQ(m_Root.num_farms(), 1);
    ASSERT_EQ(m_Root.num_partfields(), 1);
    EXPECT_EQ(task.customer().target(), m_Root.get_customers(0));
    EXPECT_EQ(task.farm().target(), m_Root.get_farms(0));
    EXPECT_EQ(task.partfield().target(), m_Root.get_partfields(0));
    EXPECT_EQ(m_Root.get_farms(0).customer_id().target(), m_Root.get_customers(0));
    EXPECT_EQ(m_Root.get_partfields(0).farm_id().target(), m_Root.get_farms(0));
    EXPECT_EQ(task.status().get(), 1);
    ASSERT_EQ(task.num_data_log_triggers(), 1);
    EXPECT_EQ(task.get_data_log_triggers(0).ddi().get(), 0xDFFF);
    EXPECT_EQ(task.get_data_log_triggers(0).method().get(), 31);

    // Found again: nothing is added, and the first task is the job's whatever its name.
    const int before = Children();
    EXPECT_EQ(TTaskDataHelper::CreateTask(m_Root, "Miller", "Home Farm", "North", "Spring"), task);
    EXPECT_EQ(Children(), before);
    EXPECT_EQ(TTaskDataHelper::CreateTask(m_Root, "Miller", "Home Farm", "South", "Autumn"), task);
    EXPECT_EQ(task.GetDesignator(), QStringLiteral("Spring"));
    EXPECT_EQ(m_Root.num_partfields(), 2) << "the search for the field still runs";
    EXPECT_EQ(task.num_data_log_triggers(), 1);
}

TEST_F(JobTaskTest, FindOrCreateComparesExactTextsAndReferences)
{
    const Customer miller = TTaskDataHelper::CreateCustomer(m_Root, QStringLiteral("Miller"));
    EXPECT_EQ(miller.get_id_as_string(), QStringLiteral("CTR1"));
    EXPECT_EQ(TTaskDataHelper::CreateCustomer(m_Root, QStringLiteral("Miller")), miller);
    const Customer other = TTaskDataHelper::CreateCustomer(m_Root, QStringLiteral("miller"));
    EXPECT_NE(other, miller) << "letter case counts";
    EXPECT_EQ(other.get_id_as_string(), QStringLiteral("CTR2"));

    // One farm name under two customers is two farms.
    const Farm first = TTaskDataHelper::CreateFarm(m_Root, 1, QStringLiteral("Home Farm"));
    const Farm second = TTaskDataHelper::CreateFarm(m_Root, 2, QStringLiteral("Home Farm"));
    EXPECT_NE(first, second);
    EXPECT_EQ(TTaskDataHelper::CreateFarm(m_Root, 2, QStringLiteral("Home Farm")), second);
    EXPECT_TRUE(second.customer_id().is_flag_set_included());
    // A partfield without a farm reference is never the one asked for.
    Partfield loose = AddPartfield(5, QStringLiteral("North"), 1, 0);
    const Partfield north = TTaskDataHelper::CreatePartfield(m_Root, 1, 1, QStringLiteral("North"));
    EXPECT_NE(north, loose);
    EXPECT_EQ(north.get_id_as_string(), QStringLiteral("PFD6"));
    EXPECT_EQ(TTaskDataHelper::CreatePartfield(m_Root, 1, 1, QStringLiteral("North")), north);
}

TEST_F(JobTaskTest, AnEmptyNameOrNoRootMakesNothing)
{
    for (int empty = 0; empty < 4; ++empty) {
        QStringList names {"Miller", "Home Farm", "North", "Spring"};
        names[empty].clear();
        EXPECT_FALSE(TTaskDataHelper::CreateTask(m_Root, names[0], names[1], names[2], names[3]).valid());
    }
    EXPECT_EQ(Children(), 0);
    Task_data none;
    EXPECT_FALSE(TTaskDataHelper::CreateTask(none, "Miller", "Home Farm", "North", "Spring").valid());
    TTaskDataHelper::CreateDataLogTriggers(Task());
}

TEST_F(JobTaskTest, OnlyTwoConnectorsOfTwoDevicesAreConnected)
{
    const Task task = TTaskDataHelper::CreateTask(m_Root, "Miller", "Home Farm", "North", "Spring");
    Device tractor = m_Root.create_devices(true);
    tractor.id().set(1, true);
    Device sprayer = m_Root.create_devices(true);
    sprayer.id().set(2, true);
    const auto element = [](Device &device, qint32 id, quint16 objectId, quint8 type) {
        Device_element made = device.create_elements(true);
        made.id().set(id, true);
        made.object_id_attribute().set(objectId, true);
        made.type_attribute().set(type, true);
        return made;
    };
    const Device_element rear = element(tractor, 1, 2, Device_element::Connector);
    const Device_element front = element(tractor, 2, 3, Device_element::Connector);
    const Device_element hitch = element(sprayer, 3, 2, Device_element::Connector);
    const Device_element boom = element(sprayer, 4, 5, Device_element::Section);
    Device_element loose(9, Device_element::Connector, QStringLiteral("loose"), 1, 1);

    TTaskDataHelper::CreateConnection(task, rear, boom);
    TTaskDataHelper::CreateConnection(task, rear, front);
    TTaskDataHelper::CreateConnection(task, rear, loose);
    TTaskDataHelper::CreateConnection(task, rear, Device_element());
    TTaskDataHelper::CreateConnection(Task(), rear, hitch);
    EXPECT_EQ(task.num_connection(), 0);

    TTaskDataHelper::CreateConnection(task, rear, hitch);
    TTaskDataHelper::CreateConnection(task, rear, hitch);
    ASSERT_EQ(task.num_connection(), 2) << "no search for an equal connection";
    const Connection connection = task.get_connection(0);
    EXPECT_EQ(connection.device_id_0().target(), tractor);
    EXPECT_EQ(connection.device_element_id_0().target(), rear);
    EXPECT_EQ(connection.device_id_1().target(), sprayer);
    EXPECT_EQ(connection.device_element_id_1().target(), hitch);

    EXPECT_EQ(TTaskDataHelper::FindDeviceElement(sprayer, 5), boom);
    EXPECT_EQ(TTaskDataHelper::FindDeviceElement(tractor, 2), rear);
    EXPECT_FALSE(TTaskDataHelper::FindDeviceElement(tractor, 5).valid());
    EXPECT_FALSE(TTaskDataHelper::FindDeviceElement(tractor, 0x10002).valid()) << "16-bit object ids";
}

} // namespace
