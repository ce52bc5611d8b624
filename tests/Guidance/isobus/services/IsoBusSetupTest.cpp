#include "IsoBusFixture.h"

#include "Iso_id_interface.h"
#include "TestSupport.h"

namespace {

enum class EName
{
    Iso,
    Ecu,
    Box
};

struct SBus
{
    EName name;
    bool flags[5];
};

struct SBusCase
{
    const char *title;
    int controllerType;
    bool overrideToSeeder;
    bool equalIsoAndEcuNames;
    EName boxName;
    std::set<int> available;
    std::set<int> enabled;
    std::vector<SBus> added;
    int numbers[3];
};

constexpr bool T = true;
constexpr bool F = false;

const SBusCase BusCases[] = {
    {"section/rate ECU, box on the ECU bus, tractor ECU", 0, F, F, EName::Ecu, {24}, {44},
     {{EName::Ecu, {F, F, F, T, T}}, {EName::Iso, {F, F, T, T, T}}}, {1, 0, 0}},
    {"section/rate ECU, one bus for both", 0, F, T, EName::Box, {24}, {},
     {{EName::Iso, {F, F, F, F, F}}, {EName::Iso, {F, F, T, T, T}}}, {1, 0, -1}},
    {"ISOBUS implement with weather station and file server", 1, F, F, EName::Box, {100}, {23},
     {{EName::Ecu, {F, F, F, T, F}}, {EName::Iso, {T, T, T, T, F}}}, {1, 0, -1}},
    {"ISOBUS implement without weather station", 1, F, F, EName::Box, {}, {},
     {{EName::Ecu, {F, F, F, F, F}}, {EName::Iso, {T, F, T, T, F}}}, {1, 0, -1}},
    {"ISOBUS implement, box on the ECU bus gets a bus of its own", 1, F, F, EName::Ecu, {}, {44},
     {{EName::Ecu, {F, F, F, F, F}}, {EName::Iso, {T, F, T, T, F}}, {EName::Ecu, {F, F, F, T, F}}},
     {1, 0, 2}},
    {"seeder master, box on the ISO bus", 3, F, F, EName::Iso, {}, {44},
     {{EName::Ecu, {F, F, F, F, F}}, {EName::Iso, {T, F, T, T, F}}}, {1, 0, 1}},
    {"restart for the seeder master with a box bus", 0, T, F, EName::Box, {24, 100}, {23, 44},
     {{EName::Ecu, {F, F, F, T, F}}, {EName::Iso, {F, F, F, F, F}}, {EName::Box, {F, F, F, T, T}}},
     {1, 0, 2}},
};

void PrintTo(const SBusCase &c, std::ostream *os)
{
    *os << c.title;
}

class IsoBusSetupTest : public IsoBusFixture, public ::testing::WithParamInterface<SBusCase>
{
protected:
    QByteArray NameOf(EName name) const
    {
        return (name == EName::Iso ? isoBus : name == EName::Ecu ? ecuBus : boxBus).toLatin1();
    }
};

} // namespace

TEST_P(IsoBusSetupTest, AddsTheBusesTheControllerTypeAndFeaturesNeed)
{
    const SBusCase &c = GetParam();
    SetConfig(6565, c.controllerType);
    if (c.equalIsoAndEcuNames) {
        ecuBus = isoBus;
        m_Console.SetBusNameDefaults(isoBus, isoBus);
    }
    boxName = QString::fromLatin1(NameOf(c.boxName));
    BuildManager(c.available, c.enabled);
    if (c.overrideToSeeder)
        m_Manager->SetControllerTypeOverride(true, 3);
    ASSERT_TRUE(RestartManager());

    const QVector<Iso_manager::Bus_setup> added = Stack()->bus_setups();
    ASSERT_EQ(added.size(), int(c.added.size()));
    for (int i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(added[i].name, NameOf(c.added[size_t(i)].name));
        for (int flag = 0; flag < 5; ++flag)
            EXPECT_EQ(added[i].flags[flag], c.added[size_t(i)].flags[flag]) << "flag " << flag + 1;
    }
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(m_Manager->GetBusNumber(index), c.numbers[index]) << "bus index " << index;
    EXPECT_EQ(m_Manager->GetControllerType(), c.overrideToSeeder ? 3 : c.controllerType);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsoBusSetupTest, ::testing::ValuesIn(BusCases),
                         [](const ::testing::TestParamInfo<SBusCase> &info) {
                             return TestSupport::CaseName(info.param.title);
                         });

TEST_F(IsoBusFixture, TheStackGetsTheConsolesIdentityAndTaskControllerSettings)
{
    SetConfig(6565, 2);
    SetConfig(15614, 1);
    SetConfig(15618, 300);
    SetConfig(15619, 5);
    SetConfig(15605, QByteArray("tc:3"));
    ASSERT_TRUE(StartManager({}, {96}));
    Isoman::TC::Server &tc = Stack()->tcsrv();
    EXPECT_EQ(Stack()->isobus_software_ids(), QList<QByteArray>({"Console 7in 2.4"}));
    EXPECT_EQ(Stack()->debug_settings(), QByteArray("tc:3"));
    EXPECT_EQ(tc.options().version, 2);
    EXPECT_EQ(tc.options().booms, 6);
    EXPECT_EQ(tc.options().sections, 200);
    EXPECT_EQ(tc.options().channels, 8);
    EXPECT_EQ(tc.options().option_bits, 0x17);
    EXPECT_EQ(tc.numbering_mode(), 1);
    EXPECT_EQ(tc.number(), 300 % 256);
    EXPECT_EQ(tc.numbering_instance(), 5);
    EXPECT_TRUE(tc.started());
    EXPECT_TRUE(tc.manager_started()) << "feature 96 starts the task controller's manager";
    EXPECT_TRUE(m_Manager->IsTaskControllerStarted());
    ASSERT_NE(Stack()->get_id_interface(), nullptr);
    EXPECT_EQ(Stack()->get_id_interface()->request_mode(), 1);
    EXPECT_EQ(Stack()->get_id_interface()->request_limit(), -1);
    EXPECT_FALSE(Stack()->tecu_server_started());
    EXPECT_FALSE(Stack()->file_server_started());

    StopManager();
    SetConfig(15614, 7);
    ASSERT_TRUE(StartManager({24}, {23}));
    EXPECT_EQ(Stack()->tcsrv().options().version, 3);
    EXPECT_FALSE(Stack()->tcsrv().manager_started()) << "controller type 2 without task data";
    EXPECT_FALSE(m_Manager->IsTaskControllerStarted());
    EXPECT_TRUE(Stack()->tecu_server_started());
    EXPECT_TRUE(Stack()->file_server_started());
}

// The file-server volumes the controller announces reach the stack's volume table.
TEST_F(IsoBusFixture, FileServerVolumesReachTheStack)
{
    ASSERT_TRUE(StartManager({}, {23}));
    QByteArray name("fs_permanent");
    QByteArray path("/data");
    QMetaObject::invokeMethod(
        m_Manager.get(),
        [&] { emit m_Manager->AddFileServerVolume(name.constData(), path.constData(), false, true); },
        Qt::BlockingQueuedConnection);
    ASSERT_EQ(Stack()->volumes().size(), 1);
    EXPECT_EQ(Stack()->volumes().value("fs_permanent").path, QStringLiteral("/data"));
    QMetaObject::invokeMethod(
        m_Manager.get(), [&] { emit m_Manager->RemoveFileServerVolume(name.constData()); },
        Qt::BlockingQueuedConnection);
    EXPECT_TRUE(Stack()->volumes().isEmpty());
}
