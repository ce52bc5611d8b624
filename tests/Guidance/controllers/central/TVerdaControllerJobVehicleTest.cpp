#include "ControllerConsole.h"

#include "TBaseECUDeviceLogic.h"
#include "TFeatureManager.h"
#include "TTaskDataHelper.h"
#include "Task.h"

#include <QDir>
#include <QSettings>

using namespace TC::Task_data::Elements::Client;

namespace {

constexpr EParamID JobVehicleParam = EParamID(14333);

class TVerdaControllerJobVehicle : public ControllerConsole
{
protected:
    void TearDown() override
    {
        TSystemSettingsProxy settings;
        settings.SetActiveJobFolder(QString());
        settings.SetActiveVehicle(QString());
        ControllerConsole::TearDown();
    }

    TVerdaController &BuildWithJob(const std::set<int> &available = {})
    {
        TVerdaController &controller = Build(available);
        ActivateJob(controller);
        return controller;
    }

    void ActivateJob(TVerdaController &controller)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("Jobs/Wheat"));
        QDir().mkpath(folder);
        TSystemSettingsProxy().SetActiveJobFolder(folder);
        TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
        controller.SetJobActiveFlag(true);
    }

    // A stored vehicle profile of that type.
    void StoreVehicle(const QString &name, int type)
    {
        const QString folder = m_Drive.filePath(QStringLiteral("Vehicles/") + name);
        QDir().mkpath(folder);
        QSettings profile(folder + QLatin1Char('/') + name + TSystemSettings::IniExtension, QSettings::IniFormat);
        profile.setValue(QStringLiteral("Parameters/12917"), type);
        profile.sync();
    }

    // A task in task data of its own, with an implement device of that designator and
    // NAME carrying a connector.
    Task NewTask(const QString &designator, quint64 name)
    {
        m_Root = Task_data(QStringLiteral("test"));
        Task task(QStringLiteral("Job"));
        m_Root.add_task(task);
        Device implement(designator, name);
        Device_element self(1, Device_element::DeviceType, designator, 0, 0);
        Device_element section(5, Device_element::Section, QStringLiteral("boom"), 1, 1);
        Device_element connector(2, Device_element::Connector, QStringLiteral("connector"), 2, 1);
        Device_element second(6, Device_element::Connector, QStringLiteral("second connector"), 3, 1);
        for (Device_element *element : {&self, &section, &connector, &second})
            implement.add_element(*element);
        m_Root.add_device(implement);
        return task;
    }

    static qint32 Property(const Device &device, quint16 objectId)
    {
        for (const Device_property &property : device.properties()) {
            if (property.object_id().get() == objectId)
                return property.value().get();
        }
        return -1;
    }

    Task_data m_Root;
};

} // namespace

TEST_F(TVerdaControllerJobVehicle, WithoutAnActiveJobTheJobVehicleIsLeftAlone)
{
    TVerdaController &controller = Build({});
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Tractor"));
    controller.StoreJobVehicleName(false);
    controller.StoreJobVehicleName(true);
    EXPECT_FALSE(m_Config.HasParam(JobVehicleParam));
}

TEST_F(TVerdaControllerJobVehicle, ASelfPropelledSprayerInTheChangeKeepsTheVehicleTheJobStartedWith)
{
    struct TCase
    {
        int typeThen;
        int typeNow;
        const char *expected;
    };
    StoreVehicle(QStringLiteral("Sprayer"), 4);
    StoreVehicle(QStringLiteral("Loader"), 1);
    TVerdaController &controller = BuildWithJob();
    EXPECT_EQ(m_Config.GetParam(JobVehicleParam).toString(), QStringLiteral("Tractor"));
    for (const TCase &c : {TCase {4, 0, "Sprayer"}, TCase {1, 0, "Tractor"}, TCase {1, 4, "Loader"}}) {
        m_Config.SetParam(EParamID(12717), c.typeThen == 4 ? QStringLiteral("Sprayer") : QStringLiteral("Loader"), false);
        m_Config.SetParam(EParamID(12917), c.typeNow, false);
        m_Config.SetParam(JobVehicleParam, QStringLiteral("unchanged"), false);
        controller.StoreJobVehicleName(true);
        EXPECT_EQ(m_Config.GetParam(JobVehicleParam).toString(), QLatin1String(c.expected)) << c.typeThen << c.typeNow;
    }
    // A previous vehicle without a folder changes nothing.
    m_Config.SetParam(EParamID(12717), QStringLiteral("Gone"), false);
    m_Config.SetParam(JobVehicleParam, QStringLiteral("unchanged"), false);
    controller.StoreJobVehicleName(true);
    EXPECT_EQ(m_Config.GetParam(JobVehicleParam).toString(), QStringLiteral("unchanged"));
}

TEST_F(TVerdaControllerJobVehicle, TheVehicleDeviceIsAddedOnceWithItsOffsetsInMillimetres)
{
    TVerdaController &controller = BuildWithJob();
    m_Config.SetParam(EParamID(12923), 0.0625, false);
    m_Config.SetParam(EParamID(12924), 0.0625, false);
    m_Config.SetParam(EParamID(12918), 2.5, false);
    m_Config.SetParam(EParamID(12920), 0.75, false);
    m_Config.SetParam(EParamID(12916), -1.2345, false);
    const Task task = NewTask(QStringLiteral("Boom"), 7);
    controller.AddTaskVehicleConnection(task);
    const Device vehicle = TTaskDataHelper::GetActiveVehicleDevice(m_Root);
    ASSERT_TRUE(vehicle.valid());
    EXPECT_EQ(Property(vehicle, 100), -62);
    EXPECT_EQ(Property(vehicle, 200), 3250);
    EXPECT_EQ(Property(vehicle, 300), 63);
    EXPECT_EQ(Property(vehicle, 301), -1234);
    EXPECT_EQ(TTaskDataHelper::FindDeviceElement(vehicle, 3).GetDesignator(), QStringLiteral("front connector"));

    controller.AddTaskVehicleConnection(task);
    EXPECT_EQ(m_Root.num_devices(), 2);
}

TEST_F(TVerdaControllerJobVehicle, TheHitchChoosesTheVehicleConnector)
{
    // The console simulates the implement, whose controller is then always ready.
    m_Config.SetParam(EParamID(6581), true, false);
    TVerdaController &controller = BuildWithJob({0});
    TBaseECUDeviceLogic *sectionControl = controller.GetFeatureManager()->GetDeviceLogic();
    ASSERT_NE(sectionControl, nullptr);
    sectionControl->SetDesignator(QStringLiteral("Boom"));
    sectionControl->SetISOName(0xA00C800000000001ull);
    struct TCase
    {
        int hitch;
        int connector; // 0: no connection
    };
    for (const TCase &c : {TCase {0, 2}, TCase {1, 2}, TCase {2, 2}, TCase {3, 3}, TCase {4, 0}}) {
        m_Config.SetParam(EParamID(0), c.hitch, false);
        const Task task = NewTask(QStringLiteral("Boom"), 0xA00C800000000001ull);
        controller.AddTaskVehicleConnection(task);
        const QList<Connection> connections = task.connections();
        if (c.connector == 0) {
            EXPECT_TRUE(connections.isEmpty()) << c.hitch;
            continue;
        }
        ASSERT_EQ(connections.size(), 1) << c.hitch;
        EXPECT_EQ(Device_element(connections.first().device_element_id_0().target()).object_id(), c.connector)
            << c.hitch;
        EXPECT_TRUE(connections.first().device_id_0().target().same(TTaskDataHelper::GetActiveVehicleDevice(m_Root)));
        // The implement's first connector, in element order.
        EXPECT_EQ(connections.first().device_element_id_1().target().GetDesignator(), QStringLiteral("connector"))
            << c.hitch;
    }
    // An implement device of another NAME is not connected.
    m_Config.SetParam(EParamID(0), 0, false);
    const Task other = NewTask(QStringLiteral("Boom"), 5);
    controller.AddTaskVehicleConnection(other);
    EXPECT_TRUE(other.connections().isEmpty());
}
