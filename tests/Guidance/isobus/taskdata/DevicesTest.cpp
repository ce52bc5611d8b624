#include "TTaskDataHelper.h"

#include "IsoLocale.h"
#include "TSystemSettingsProxy.h"
#include "Task.h"
#include "TaskDataSchema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TC::Task_data::Elements::Client;

namespace {

class DevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Sprayer"));
    }
    void TearDown() override
    {
        TSystemSettingsProxy().SetActiveVehicle(QString());
        TSystemSettingsProxy().SetActiveImplement(QString());
    }

    static QHash<quint16, qint32> Properties(const Device &device)
    {
        QHash<quint16, qint32> values;
        for (const Device_property &property : device.properties())
            values.insert(property.object_id().get(), property.value().get());
        return values;
    }

    Element_man m_Manager = Element_man::create();
    Task_data m_Root = m_Manager.get_client_root();
};

TEST_F(DevicesTest, TheVehicleIsWrittenWithItsConnectorsAndGpsReference)
{
    TTaskDataHelper::AddVehicleDevice(m_Root, -1200, 3100, 800, 250);
    const Device vehicle = TTaskDataHelper::GetActiveVehicleDevice(m_Root);
    ASSERT_TRUE(vehicle.valid());
    EXPECT_TRUE(TTaskDataHelper::HasActiveVehicleDevice(m_Root));
    EXPECT_EQ(vehicle.get_id_as_string(), QStringLiteral("DVC1"));
    EXPECT_EQ(vehicle.structure_label().get(), QStringLiteral("0000000000000000"));
    EXPECT_EQ(Properties(vehicle),
              (QHash<quint16, qint32> {{100, -1200}, {101, 0}, {200, 3100}, {201, 0}, {300, 800}, {301, 250}}));
    // Properties first, then the elements, in the table's order.
    EXPECT_EQ(vehicle.get_child(0).GetKind(), QStringLiteral("DPT"));
    EXPECT_EQ(vehicle.get_child(6).GetKind(), Device_element::Kind);
    struct TElement
    {
        quint16 objectId;
        quint8 type;
        const char *designator;
        QList<quint16> references;
    };
    const QList<TElement> expected {{1, Device_element::DeviceType, "Tractor", {}},
                                    {2, Device_element::Connector, "rear connector", {100, 101}},
                                    {3, Device_element::Connector, "front connector", {200, 201}},
                                    {4, Device_element::Navigation, "gps", {300, 301}}};
    ASSERT_EQ(vehicle.num_elements(), expected.size());
    for (int index = 0; index < expected.size(); ++index) {
        const Device_element element = vehicle.get_element(index);
        EXPECT_EQ(element.object_id(), expected[index].objectId);
        EXPECT_EQ(element.type(), expected[index].type);
        EXPECT_EQ(element.GetDesignator(), QString::fromLatin1(expected[index].designator));
        EXPECT_EQ(element.element_number(), index);
        EXPECT_EQ(element.parent_object_id(), index == 0 ? 0 : 1);
        EXPECT_EQ(element.object_references(), expected[index].references);
        EXPECT_EQ(element.get_id_as_string(), QStringLiteral("DET%1").arg(index + 1));
    }
    // Written twice, the first is found.
    TTaskDataHelper::AddVehicleDevice(m_Root, 0, 0, 0, 0);
    EXPECT_EQ(m_Root.num_devices(), 2);
    EXPECT_EQ(TTaskDataHelper::GetActiveVehicleDevice(m_Root), vehicle);
    EXPECT_EQ(m_Root.get_devices(1).get_element(0).get_id_as_string(), QStringLiteral("DET5"));
}

TEST_F(DevicesTest, TheLocalisationLabelIsWrittenFromItsReservedLastByte)
{
    SIsoLocale locale;
    locale.Language[0] = 'd';
    locale.Language[1] = 'e';
    locale.DecimalSymbol = 0;
    locale.TimeFormat = 1;
    locale.DateFormat = 2;
    locale.DistanceUnits = 1;
    locale.MassUnits = 2;
    locale.PressureUnits = 1;
    quint8 label[7] = {};
    IsoLocaleToLabel(locale, label);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(label), 7),
              QByteArray::fromHex("64651F0242" "10" "FF"));

    Device device;
    ASSERT_TRUE(TTaskDataHelper::CreateDevice(m_Root, QStringLiteral("Tractor"), device));
    const QString text = device.localization_label().get();
    ASSERT_EQ(text.size(), 14);
    EXPECT_TRUE(text.startsWith(QStringLiteral("FF")));
    // The language code, byte 0 and 1, comes last.
    quint8 console[7] = {};
    IsoLocaleToLabel(GetIsoLocale(), console);
    EXPECT_TRUE(text.endsWith(QString::asprintf("%02X%02X", console[1], console[0])));
    Task_data none;
    EXPECT_FALSE(TTaskDataHelper::CreateDevice(none, QStringLiteral("Tractor"), device));
}

TEST_F(DevicesTest, GeometryUpdatesChangeOnlyThePropertiesThereAre)
{
    TTaskDataHelper::AddVehicleDevice(m_Root, -1, 1, 1, 1);
    TTaskDataHelper::UpdateVehicleGeometry(m_Root, -800, 350, 900, 0);
    const Device vehicle = TTaskDataHelper::GetActiveVehicleDevice(m_Root);
    EXPECT_EQ(Properties(vehicle),
              (QHash<quint16, qint32> {{100, -800}, {101, 0}, {200, 350}, {201, 0}, {300, 900}, {301, 0}}));

    TTaskDataHelper::AddImplementDevice(m_Root, -2500, 24000);
    const Device implement = TTaskDataHelper::GetActiveImplementDevice(m_Root);
    ASSERT_TRUE(implement.valid());
    EXPECT_EQ(Properties(implement), (QHash<quint16, qint32> {{201, -2500}, {202, 0}, {100, 24000}}));
    EXPECT_EQ(implement.get_properties(2).ddi().get(), 67);
    EXPECT_EQ(implement.get_element(0).object_references(), QList<quint16> {100});
    EXPECT_EQ(implement.get_element(1).GetDesignator(), QStringLiteral("connector"));
    // A property that is missing is not added.
    Device pruned = implement;
    pruned.remove_child(pruned.get_properties(1));
    TTaskDataHelper::UpdateImplementGeometry(m_Root, 1000, 18000);
    EXPECT_EQ(Properties(implement), (QHash<quint16, qint32> {{201, 1000}, {100, 18000}}));
}

TEST_F(DevicesTest, TheConsolesDevicesAreNeverAnIsobusDeviceOfTheSameName)
{
    Device isobus = m_Root.create_devices(true);
    isobus.id().set(-1, true);
    isobus.designator().set(QStringLiteral("Sprayer"), true);
    isobus.master_name_attribute().set(0xA00086000D200001ULL, true);
    Device unnamed = m_Root.create_devices(true);
    unnamed.designator().set(QStringLiteral("Sprayer"), true);
    EXPECT_FALSE(TTaskDataHelper::GetActiveImplementDevice(m_Root).valid()) << "a device without NAME neither";
    EXPECT_EQ(TTaskDataHelper::FindDevice(m_Root, QStringLiteral("Sprayer"), 0xA00086000D200001ULL), isobus);
    EXPECT_FALSE(TTaskDataHelper::FindDevice(m_Root, QStringLiteral("sprayer"), 0xA00086000D200001ULL).valid());

    TSystemSettingsProxy().SetActiveImplement(QString());
    TTaskDataHelper::AddImplementDevice(m_Root, 1, 1);
    EXPECT_EQ(m_Root.num_devices(), 2) << "no active implement";
    EXPECT_FALSE(TTaskDataHelper::HasActiveImplementDevice(m_Root));
}

TEST_F(DevicesTest, ElementsAreFoundOnTheFirstDeviceOfANameOnly)
{
    const quint64 name = 0xA00086000D200001ULL;
    for (const char *designator : {"boom", "other boom"}) {
        Device device = m_Root.create_devices(true);
        device.master_name_attribute().set(name, true);
        Device_element element = device.create_elements(true);
        element.id().set(m_Manager.get_free_uid(Device_element::Kind, false), true);
        element.designator().set(QString::fromLatin1(designator), true);
    }
    EXPECT_EQ(TTaskDataHelper::FindDeviceElementByName(m_Root, name, QStringLiteral("boom")),
              m_Root.get_devices(0).get_element(0));
    EXPECT_FALSE(TTaskDataHelper::FindDeviceElementByName(m_Root, name, QStringLiteral("other boom")).valid());
    EXPECT_FALSE(TTaskDataHelper::FindDeviceElementByName(m_Root, name, QString()).valid());
    EXPECT_FALSE(TTaskDataHelper::FindDeviceElementByDesignator(m_Root.get_devices(0), QStringLiteral("Boom")).valid());

    // A product of the task's prescription, allocated to the boom.
    Product urea = m_Root.create_products(true);
    urea.id().set(4, true);
    Task task = m_Root.create_tasks(true);
    Process_data_variable rate = task.create_treatment_zones(true).create_process_data_variable(true);
    rate.ddi().set(6, true);
    rate.value().set(15000, true);
    rate.product_id().set(4, true);
    TTaskDataHelper::AddProductAllocation(task, 0, name, QStringLiteral("other boom"));
    EXPECT_EQ(task.num_product_allocation(), 0) << "not on the first device of the NAME";
    TTaskDataHelper::AddProductAllocation(task, 0, name, QStringLiteral("boom"));
    ASSERT_EQ(task.num_product_allocation(), 1);
    const Product_allocation allocation = task.get_product_allocation(0);
    EXPECT_EQ(allocation.product_id().target(), urea);
    EXPECT_EQ(allocation.device_element_id().target(), m_Root.get_devices(0).get_element(0));
    EXPECT_EQ(allocation.attribute_keys(), (QStringList {QStringLiteral("A"), QStringLiteral("E")}));
    const Allocation_stamp stamp = allocation.get_allocation_stamp(0);
    EXPECT_TRUE(stamp.start().get().isValid());
    EXPECT_EQ(stamp.type().get(), 4);
    EXPECT_EQ(stamp.attribute_keys(), (QStringList {QStringLiteral("A"), QStringLiteral("D")}));
}

TEST(DeviceGeometryTest, MetresBecomeWholeMillimetresWithHalvesUpwards)
{
    const QList<QPair<double, qint32>> cases {{1.2345, 1235}, {-0.8, -800}, {0.0005, 1}, {-0.0005, 0}, {2.9994, 2999}};
    for (const auto &c : cases)
        EXPECT_EQ(TTaskDataHelper::ToMillimetres(c.first), c.second) << c.first;
}

} // namespace

// The console's own devices, the vehicle with its connectors and one made for an
// implement, are ones the standard's schemas take.
TEST_F(DevicesTest, TheConsolesOwnDevicesAreOnesTheSchemasTake)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto &attribute : {std::make_pair("VersionMajor", "4"), std::make_pair("VersionMinor", "3"),
                                  std::make_pair("ManagementSoftwareManufacturer", "Belvor Precision Agriculture"),
                                  std::make_pair("ManagementSoftwareVersion", "1.0"),
                                  std::make_pair("DataTransferOrigin", "2")})
        m_Root.set_attribute(QLatin1String(attribute.first), QLatin1String(attribute.second));
    TTaskDataHelper::AddVehicleDevice(m_Root, -1200, 3100, 800, 250);
    Device device;
    ASSERT_TRUE(TTaskDataHelper::CreateDevice(m_Root, QStringLiteral("Sprayer"), device));
    const QString file = folder.filePath(QStringLiteral("TASKDATA.XML"));
    ASSERT_TRUE(m_Manager.save_to_xml(file.toUtf8(), false));
    EXPECT_EQ(TestSupport::TaskDataSchemaErrors(file).toStdString(), "");
}
