/*
 * Feeds a feature manager the calls that a task controller would make when its rate and section
 * control interfaces become valid or invalid, then checks what was stored, switched on and
 * signalled. The base fixture gives the manager a device logic and a rate logic per channel, and
 * starts with controller type 1, control mode 0 and no job. Section adoption tests add boom logics
 * and a description of the booms. Parameters are first filled with a marker, so a test can tell a
 * written value from one left alone. The job state and the active implement are shared outside the
 * fixture, so every test sets them up and puts them back.
 */
#include "FeatureManagerFixture.h"

#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QWriteLocker>

#include <cmath>
#include <map>

namespace feature_manager_task_controller_test {

namespace {

// Parameter ids. A per-channel value lives at its base id plus the channel number, and a
// nine-entry block ends where the next begins: ChannelECUName 6807 + 9 is ChannelKind 6816. An
// index one too high therefore lands silently in another block, which several tests look for.
constexpr int ControllerType = 6565;
constexpr int ControlMode = 6580;
constexpr int ChannelCount = 6571;
constexpr int BoomCount = 6572;
constexpr int ChannelECUName = 6807;
constexpr int ChannelKind = 6816;
constexpr int ChannelName = 6825;
constexpr int ChannelEnabled = 6834;
constexpr int ChannelBoom = 6843;
constexpr int AuxiliaryEnabled = 9580;
constexpr int AuxiliaryCount = 9589;
constexpr int RateUnit = 12380;
constexpr int DescriptionForm = 0;
constexpr int ValueA = 1;
// The per-boom blocks hold six entries and follow one another without a gap: 24 to 29 here, 30 to
// 35 for ValueD, 36 to 41 for ValueB, 42 to 47 for ValueC.
constexpr int ValueDMagnitude = 24;
constexpr int ValueD = 30;
constexpr int ValueB = 36;
constexpr int ValueC = 42;
constexpr int SectionCount = 48;
constexpr int BoomName = 60;
// Per-section values are addressed by boom and section. Six booms of 200 sections need 1200 ids,
// which is the distance from OnDelay 4033 to OffDelay 5233.
constexpr int SectionWidth = 1633;
constexpr int OnDelay = 4033;
constexpr int OffDelay = 5233;
constexpr int SectionLimit = 6439;
constexpr int BoomFlag = 6469;
constexpr int ValueAReset = 16383;

// Kept as plain ints so that a case can join them with a bit that belongs to neither interface,
// such as 0x2.
constexpr int Section = TFeatureManager::SectionControlValidity;
constexpr int Rate = TFeatureManager::RateControlValidity;

// A parameter nothing has written.
const QVariant Untouched = QStringLiteral("untouched");

// A boom's section control as an ISOBUS implement describes it.
class TDescribedBoom : public TBaseECULogic
{
public:
    TDescribedBoom(int boom, int sections) : TBaseECULogic(boom), m_sections(sections) {}
    // Reported as given, even above what the store can hold; limiting the value is left to the
    // adoption under test.
    int GetSectionCount() const override { return m_sections; }
    // Gives each section a width of its own, 0.5 for section 0 and 199.5 for section 199, so that
    // a width stored under the wrong section is noticed.
    double GetSectionWidth(int section) const override { return 0.5 + section; }

private:
    int m_sections;
};

// Lets a test put its own device logic into the inherited member. The test keeps the object and
// must hold it for as long as the manager uses it.
class TTaskControllerFeatureManager : public TPluginFeatureManager
{
public:
    using TPluginFeatureManager::TPluginFeatureManager;
    void SetPluginDeviceLogic(TBaseECUDeviceLogic *logic) { m_deviceLogic = logic; }
};

// Both flags change under one write lock, so code that reads them under the same lock can't see a
// half-made change. JobInfoPtr must not be null.
void SetJob(bool vrcJob, bool inProgress)
{
    QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetVRCJob(vrcJob);
    JobInfoPtr->SetJobInProgress(inProgress);
}

} // namespace

class FeatureManagerTaskController : public FeatureManagerTest
{
protected:
    void SetUp() override
    {
        FeatureManagerTest::SetUp();
        // SetJob dereferences this pointer, so a fatal assertion ends the set-up first.
        ASSERT_NE(JobInfoPtr, nullptr);
        SetJob(false, false);
        // Implement choices are written to the settings file of the internal drive.
        qputenv("AGTERM_INTERNAL_DRIVE", m_drive.path().toLocal8Bit());
        // Any test of section control adoption depends on this name not being "Default": for that
        // profile an ISOBUS description is ignored.
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom sprayer"));
        m_tc = std::make_unique<TTaskControllerFeatureManager>(&m_config, nullptr, nullptr, m_features.get());
        m_tc->SetPluginDeviceLogic(&m_device);
        // The qualified ChannelCount is the manager's number of channel slots, auxiliaries
        // included; the unqualified constant above is the id of a parameter.
        for (int channel = 0; channel < TFeatureManager::ChannelCount; ++channel) {
            m_rateLogics.push_back(std::make_unique<TBaseECURateLogic>(channel));
            m_tc->SetPluginRateLogic(channel, m_rateLogics.back().get());
        }
        Set({{ControllerType, 1}, {ControlMode, 0}});
    }

    void TearDown() override
    {
        // The manager goes first, while the configuration, the device logic and the rate logics it
        // points to still exist.
        m_tc.reset();
        // Has to come before the environment variable is removed, because this choice is written
        // to the internal drive too and should still land in the test's own folder.
        TSystemSettingsProxy().SetActiveImplement(QString());
        qunsetenv("AGTERM_INTERNAL_DRIVE");
        SetJob(false, false);
        FeatureManagerTest::TearDown();
    }

    // Marks the parameters so that a test sees which ones were written.
    void MarkUntouched(std::initializer_list<std::pair<int, int>> ranges)
    {
        // A range is a first id and a length, not a first and a last id: {6807, 9} marks 6807 to
        // 6815.
        for (const auto &range : ranges) {
            for (int id = range.first; id < range.first + range.second; ++id)
                Set(id, Untouched);
        }
    }

    // Channels come back in ascending order, so the result can be compared directly with an
    // expected list.
    QList<int> ActiveRateChannels() const
    {
        QList<int> active;
        for (const auto &logic : m_rateLogics) {
            if (logic->IsActive())
                active.append(logic->GetChannel());
        }
        return active;
    }

    // The manager only receives pointers to this object and to the rate logics, so they are
    // declared before it and outlive it.
    TBaseECUDeviceLogic m_device;
    std::vector<std::unique_ptr<TBaseECURateLogic>> m_rateLogics;
    std::unique_ptr<TTaskControllerFeatureManager> m_tc;
};

TEST_F(FeatureManagerTaskController, ValidityFollowsTheControlMode)
{
    // Mode 0 wants exactly the two known bits, and an additional 0x2 makes it invalid. Modes 1 and
    // 2 look at their own bit and tolerate others. Modes 3 and -1 are not valid even with both
    // bits set.
    struct Case {
        int mode;
        int bits;
        bool valid;
    } cases[] = {
        {0, 0, false},       {0, Section, false}, {0, Rate, false},        {0, Section | Rate, true},
        {0, Section | Rate | 0x2, false},         {1, Section, true},       {1, Rate, false},
        {1, Section | 0x4, true},                 {2, Rate, true},          {2, Section, false},
        {3, Section | Rate, false},               {-1, Section | Rate, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bits " << c.bits);
        Set(ControlMode, c.mode);
        // Setting bits adds to those already there, so everything is cleared first; otherwise the
        // bits of the previous case would count in this one.
        m_tc->SetControlInterfaceValidity(false, ~0);
        m_tc->SetControlInterfaceValidity(true, c.bits);
        EXPECT_EQ(m_tc->IsControlInterfacesValid(), c.valid);
        EXPECT_EQ(m_device.AreControlInterfacesValid(), c.valid) << "the plug-in's device logic is told";
    }
}

TEST_F(FeatureManagerTaskController, OnlyISOBUSAndSeederControllersWaitForTheInterfaces)
{
    // The control mode stays 0, so clearing both bits makes the interfaces invalid for each type.
    // Only types 1 and 3 let that hold back their readiness.
    for (int type : {0, 1, 2, 3, 4, 13, 15, 17}) {
        SCOPED_TRACE(type);
        Set(ControllerType, type);
        m_tc->SetControlInterfaceValidity(false, Section | Rate);
        const bool waits = type == 1 || type == 3;
        EXPECT_EQ(m_tc->IsControllerReady(), !waits);
        m_tc->SetControlInterfaceValidity(true, Section | Rate);
        EXPECT_TRUE(m_tc->IsControllerReady());
    }
}

TEST_F(FeatureManagerTaskController, TheSimulationDeviceLogicIsNotTold)
{
    // With the fixture's device logic taken out, the one found further down can only come from
    // CreateSimulationLogicsLocked.
    m_tc->SetPluginDeviceLogic(nullptr);
    Set(6581, true);
    m_tc->CreateSimulationLogicsLocked();
    m_tc->SetControlInterfaceValidity(true, Section | Rate);
    // Fatal on purpose, as the next line dereferences the result.
    ASSERT_NE(m_tc->GetDeviceLogic(), nullptr);
    EXPECT_FALSE(m_tc->GetDeviceLogic()->AreControlInterfacesValid());
    m_tc->DeleteSimulationLogicsLocked();
}

TEST_F(FeatureManagerTaskController, BothKindsOfInterfaceAreNeededInMode0)
{
    // An empty list still marks the rate interface as valid: the validity comes from the call
    // itself, not from the number of channels in it.
    m_tc->OnRateControlValid({});
    EXPECT_FALSE(m_tc->IsControlInterfacesValid());
    m_tc->OnSectionControlValid({});
    EXPECT_TRUE(m_tc->IsControlInterfacesValid());
    m_tc->OnRateControlInvalid();
    EXPECT_FALSE(m_tc->IsControlInterfacesValid());
}

// The last two members are expectations, the others are input. Where nothing is adopted, the
// configured count of 2 stays in force and channels 0 and 1 are expected to be active, joined by
// channel 8 if the auxiliary one is on.
struct SRateCase
{
    const char *what;
    int type;
    bool vrcJob, inProgress;
    int reported;
    bool auxiliary; // 9580 with one auxiliary channel
    // Whether the reported channels replace the configured ones in the parameters.
    bool adopted;
    QList<int> active;
};

// Test names show what a case is about.
void PrintTo(const SRateCase &c, std::ostream *os)
{
    *os << c.what;
}

class FeatureManagerRateAdoption : public FeatureManagerTaskController,
                                   public ::testing::WithParamInterface<SRateCase>
{
};

TEST_P(FeatureManagerRateAdoption, AdoptsOrKeepsTheChannels)
{
    const SRateCase &c = GetParam();
    Set({{ControllerType, c.type}, {ChannelCount, 2}, {AuxiliaryEnabled, c.auxiliary}, {AuxiliaryCount, 1}});
    // Besides the blocks that adoption fills, this marks the enabled flags and 6852, the id right
    // after the nine channel booms (6843 + 9), so that writes outside the intended blocks show.
    MarkUntouched({{ChannelECUName, 9}, {ChannelKind, 9}, {ChannelName, 9}, {ChannelEnabled, 9},
                   {ChannelBoom, 9}, {6852, 1}, {RateUnit, 9}});
    SetJob(c.vrcJob, c.inProgress);
    // Every channel gets different values: channel 1 is named "Channel 1" and has unit 11 and boom
    // 1, so mixed-up indices can't go unnoticed.
    QVector<TRateControlChannelInfo> channels;
    for (int p = 0; p < c.reported; ++p)
        channels.append({QStringLiteral("Channel %1").arg(p), QStringLiteral("a00086000c20ff%1").arg(p, 2, 10, QChar('0')),
                         10 + p, p % 2});
    QSignalSpy changed(m_tc.get(), &TFeatureManager::ISOTCRateControlInterfacesChanged);

    m_tc->OnRateControlValid(channels);

    // The signal is expected once in every case, even if the report is not adopted or is empty.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(m_tc->IsControlInterfacesValid()) << "section control is still missing";
    EXPECT_EQ(ActiveRateChannels(), c.active);
    // Twelve reported channels are cut to nine. An empty report that is adopted gives 0, which
    // then replaces the configured count of 2.
    const int adopted = c.adopted ? qMin(c.reported, 9) : 0;
    EXPECT_EQ(Get(ChannelCount).toInt(), c.adopted ? adopted : 2);
    // All nine slots are checked, also those past the adopted count. A tenth channel name would
    // land on 6825 + 9 = 6834, the first enabled flag, which must keep its marker.
    for (int p = 0; p < 9; ++p) {
        SCOPED_TRACE(p);
        const bool written = p < adopted;
        EXPECT_EQ(Get(ChannelName + p), written ? QVariant(channels[p].name) : Untouched);
        EXPECT_EQ(Get(ChannelECUName + p), written ? QVariant(channels[p].ecuName) : Untouched);
        // The kind does not come from the report; an adopted channel gets kind 5.
        EXPECT_EQ(Get(ChannelKind + p), written ? QVariant(5) : Untouched);
        EXPECT_EQ(Get(RateUnit + p), written ? QVariant(10 + p) : Untouched);
        // Only controller type 1 takes over the boom of a channel. Type 0 adopts the other values
        // and leaves the boom as it was.
        EXPECT_EQ(Get(ChannelBoom + p), written && c.type == 1 ? QVariant(p % 2) : Untouched);
        EXPECT_EQ(Get(ChannelEnabled + p), Untouched) << "the blocks after the channel names stay";
    }
    EXPECT_EQ(Get(6852), Untouched) << "the block after the channel booms stays";
}

// A running job blocks adoption for controller type 1 but not for type 0, whereas a prescription
// job blocks it for type 0 as well. Type 3 keeps its channels even when idle. The case texts
// become test names, which must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureManagerRateAdoption,
    ::testing::Values(SRateCase {"ISOBUS while no job runs", 1, false, false, 3, false, true, {0, 1, 2}},
                      SRateCase {"ISOBUS while a job runs", 1, false, true, 3, false, false, {0, 1}},
                      SRateCase {"a prescription job", 0, true, false, 3, true, false, {0, 1, 8}},
                      SRateCase {"the seeder controller", 3, false, false, 3, false, false, {0, 1}},
                      SRateCase {"another controller adopts without booms", 0, false, true, 2, false, true, {0, 1}},
                      SRateCase {"more than nine channels", 1, false, false, 12, false, true,
                                 {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      SRateCase {"no channel", 1, false, false, 0, false, true, {}}),
    [](const ::testing::TestParamInfo<SRateCase> &info) { return TestSupport::CaseName(info.param.what); });

TEST_F(FeatureManagerTaskController, InvalidRateControlSwitchesTheChannelsOffWhileConnected)
{
    // Switches on every channel, more than are configured, to show that losing rate control turns
    // off all of them.
    for (const auto &logic : m_rateLogics)
        logic->SetActive(true);
    m_tc->SetControlInterfaceValidity(true, Section | Rate);
    QSignalSpy changed(m_tc.get(), &TFeatureManager::ISOTCRateControlInterfacesChanged);

    m_tc->OnRateControlInvalid();
    EXPECT_TRUE(ActiveRateChannels().isEmpty());
    EXPECT_EQ(changed.size(), 1);
    // In mode 1 only the section bit counts, so this reveals whether it survived the loss of rate
    // control.
    Set(ControlMode, 1);
    EXPECT_TRUE(m_tc->IsControlInterfacesValid()) << "the section bit stays";

    // Once disconnected, the channels keep their state, but the signal still goes out. Section
    // control differs: there the signal is held back too.
    m_tc->DisconnectImplement();
    m_rateLogics[0]->SetActive(true);
    m_tc->OnRateControlInvalid();
    EXPECT_EQ(ActiveRateChannels(), QList<int>{0});
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(FeatureManagerTaskController, InvalidSectionControlByModeAndConnection)
{
    // Three logics for two configured booms, so that the third shows where the loop over the booms
    // stops.
    TBaseECULogic booms[] = {TBaseECULogic(0), TBaseECULogic(1), TBaseECULogic(2)};
    for (int boom = 0; boom < 3; ++boom)
        m_tc->SetPluginECULogic(boom, &booms[boom]);
    Set(BoomCount, 2);
    const auto activateAll = [&] {
        for (TBaseECULogic &boom : booms)
            boom.SetActive(true);
        m_tc->SetControlInterfaceValidity(true, Section | Rate);
    };
    QSignalSpy invalid(m_tc.get(), &TFeatureManager::ISOTCControlInterfacesInvalid);

    // Rate control only: the section interfaces do not matter.
    Set(ControlMode, 2);
    activateAll();
    // In mode 2 the call does nothing at all. Switching to mode 1 afterwards proves that the
    // section bit was kept and not merely ignored.
    m_tc->OnSectionControlInvalid();
    EXPECT_TRUE(m_tc->IsControlInterfacesValid());
    Set(ControlMode, 1);
    EXPECT_TRUE(m_tc->IsControlInterfacesValid());
    EXPECT_TRUE(booms[0].IsActive());
    EXPECT_EQ(invalid.size(), 0);

    // The same call, now in mode 1, clears the bit, switches off the configured booms and emits
    // the signal.
    m_tc->OnSectionControlInvalid();
    EXPECT_FALSE(m_tc->IsControlInterfacesValid());
    EXPECT_FALSE(booms[0].IsActive());
    EXPECT_FALSE(booms[1].IsActive());
    EXPECT_TRUE(booms[2].IsActive()) << "not a configured boom";
    EXPECT_EQ(invalid.size(), 1);

    // After the disconnect the section bit is still cleared, but the booms are left active and no
    // signal follows.
    m_tc->DisconnectImplement();
    activateAll();
    m_tc->OnSectionControlInvalid();
    EXPECT_FALSE(m_tc->IsControlInterfacesValid());
    EXPECT_TRUE(booms[0].IsActive());
    EXPECT_EQ(invalid.size(), 1) << "nothing emitted once disconnected";
}

TEST_F(FeatureManagerTaskController, AReloadInvalidatesEverythingThenAsksForTheServer)
{
    TBaseECULogic boom(0);
    m_tc->SetPluginECULogic(0, &boom);
    Set(BoomCount, 1);
    m_tc->SetControlInterfaceValidity(true, Section | Rate);
    m_tc->OnDeviceControlValid();
    EXPECT_TRUE(m_device.IsDeviceControlValid());
    // The slots run directly inside each emit, so the list records the order in which the signals
    // went out.
    QStringList order;
    QObject::connect(m_tc.get(), &TFeatureManager::ISOTCRateControlInterfacesChanged, [&] { order << "rate"; });
    // Read while the signal is being delivered, because checking after the call could not tell
    // whether device control was withdrawn before or after this point.
    QObject::connect(m_tc.get(), &TFeatureManager::ISOTCControlInterfacesInvalid, [&] {
        order << (m_device.IsDeviceControlValid() ? "section, device still valid" : "section");
    });
    QObject::connect(m_tc.get(), &TFeatureManager::ResetTCServerRequest, [&] { order << "reset"; });

    m_tc->OnTCRequiresReload();
    EXPECT_EQ(order, (QStringList{"rate", "section", "reset"}));
    EXPECT_FALSE(m_device.IsDeviceControlValid());
    EXPECT_FALSE(m_tc->IsControlInterfacesValid());
    EXPECT_FALSE(m_device.AreControlInterfacesValid());
}

TEST_F(FeatureManagerTaskController, BoomGroupsAreNumberedUpToSix)
{
    // QSignalSpy can only record an argument whose type is known to Qt's meta-object system.
    qRegisterMetaType<QList<uint>>("QList<uint>");
    QSignalSpy groups(m_tc.get(), &TFeatureManager::SetBoomGroupsForSectionControl);
    // Only the number of names matters: 2 names give groups 0 and 1, and 8 names stop at group 5.
    // An empty list still produces the signal.
    const struct {
        int count;
        QList<uint> expected;
    } cases[] = {{0, {}}, {2, {0, 1}}, {6, {0, 1, 2, 3, 4, 5}}, {8, {0, 1, 2, 3, 4, 5}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        QStringList names;
        for (int i = 0; i < c.count; ++i)
            names << QStringLiteral("Group %1").arg(i);
        m_tc->OnSectionControllableBoomGroupsChanged(names, 40u + c.count);
        // takeFirst needs an element, hence the fatal check. It also empties the spy, so a count
        // of 1 is right for every case.
        ASSERT_EQ(groups.size(), 1);
        const QList<QVariant> arguments = groups.takeFirst();
        EXPECT_EQ(arguments.at(0).value<QList<uint>>(), c.expected);
        EXPECT_EQ(arguments.at(1).toUInt(), 40u + c.count);
    }
}

// The description of an ISOBUS implement's booms.
class FeatureManagerSectionAdoption : public FeatureManagerTaskController
{
protected:
    void SetUp() override
    {
        FeatureManagerTaskController::SetUp();
        Set(DescriptionForm, 2);
        MarkUntouched({{ValueA, 1}, {ValueAReset, 1}, {BoomCount, 1}, {ValueDMagnitude, 6}, {ValueD, 6},
                       {ValueB, 6}, {ValueC, 6}, {BoomName, 6}, {SectionLimit, 6}, {BoomFlag, 6},
                       {ChannelBoom, 9}, {6852, 1}});
        // These get real counts instead of the marker, because adoption reports a change when a
        // boom's section count differs from the stored one. Booms of 3 sections therefore count as
        // unchanged.
        for (int boom = 0; boom < 6; ++boom)
            Set(SectionCount + boom, 3);
    }

    // Boom b has sections[b] sections; the list describes count booms.
    void UseBooms(std::initializer_list<int> sections)
    {
        // Section counts and widths come from these logics, while names and values come from
        // Describe. The two are set separately, so a boom can be described without having a logic.
        m_booms.clear();
        int boom = 0;
        for (int count : sections) {
            m_booms.push_back(std::make_unique<TDescribedBoom>(boom, count));
            m_tc->SetPluginECULogic(boom++, m_booms.back().get());
        }
    }

    static QVector<TSectionControlChannelInfo> Describe(int count)
    {
        QVector<TSectionControlChannelInfo> booms;
        for (int boom = 0; boom < count; ++boom) {
            TSectionControlChannelInfo info;
            info.name = QStringLiteral("Boom %1").arg(boom + 1);
            // Values grow with the boom number, so an expected value also tells which boom it came
            // from. ValueA is a single parameter and takes the first boom's 1.0.
            info.valueA = 1.0 + boom;
            info.valueB = 0.25;
            info.valueC = 2.0 + boom;
            info.valueD = -3.0 - boom;
            // The first boom has per-section values and the yes/no value no; the others
            // have none.
            info.flags = boom == 0 ? std::array<quint8, 3> {0, 1, 0} : std::array<quint8, 3> {0, 0, 1};
            // Ends up in the OnDelay of each section, and valueF in the OffDelay, for a boom that
            // has per-section values.
            info.valueE = 0.75;
            info.valueF = 1.25;
            // Boom 0 serves channels 0 and 3, boom 1 serves 1 and 4, which fills different entries
            // of the channel boom block.
            info.channels = {boom, boom + 3};
            booms.append(info);
        }
        return booms;
    }

    // Runs the adoption; whether it emitted, and with which argument.
    std::pair<int, bool> Adopt(const QVector<TSectionControlChannelInfo> &booms)
    {
        // The flag is the first signal's argument and is read only if there was one; without a
        // signal the result is {0, false}.
        QSignalSpy valid(m_tc.get(), &TFeatureManager::ISOTCControlInterfacesValid);
        m_tc->OnSectionControlValid(booms);
        return {valid.size(), !valid.isEmpty() && valid.first().first().toBool()};
    }

    QVariant Indexed(int id, int boom, int section) const { return m_config.GetParamIndexed2(EParamID(id), boom, section); }

    // Members of a derived fixture are destroyed before those of its base, so it is the explicit
    // reset in TearDown that ends the manager before these logics.
    std::vector<std::unique_ptr<TDescribedBoom>> m_booms;
};

TEST_F(FeatureManagerSectionAdoption, AnIdleISOBUSImplementIsAdoptedWhole)
{
    UseBooms({3, 5});
    const auto [emitted, changed] = Adopt(Describe(2));
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(changed) << "the second boom has 5 sections instead of 3";
    // Only section control was reported, so the interfaces count as valid in mode 1 but would not
    // in mode 0.
    Set(ControlMode, 1);
    EXPECT_TRUE(m_tc->IsControlInterfacesValid());
    EXPECT_TRUE(m_booms[0]->IsActive());

    // The stored magnitude drops the sign of value D: -4.0 for the second boom gives 4.0 at 25 and
    // -4.0 at 31.
    const std::map<int, QVariant> expected = {
        {ValueA, 1.0},          {ValueAReset, 0},       {BoomCount, 2},
        {BoomName, "Boom 1"},   {BoomName + 1, "Boom 2"}, {SectionCount, 3},
        {SectionCount + 1, 5},  {SectionLimit, 3},      {SectionLimit + 1, 5},
        {ChannelBoom + 0, 0},   {ChannelBoom + 3, 0},   {ChannelBoom + 1, 1},
        {ChannelBoom + 4, 1},   {ValueB, 0.25},         {ValueB + 1, 0.25},
        {ValueC, 2.0},          {ValueC + 1, 3.0},      {ValueDMagnitude, 3.0},
        {ValueDMagnitude + 1, 4.0}, {ValueD, -3.0},     {ValueD + 1, -4.0},
        {BoomFlag, false},      {BoomFlag + 1, true},
    };
    for (const auto &[id, value] : expected)
        EXPECT_EQ(Get(id), value) << id;
    for (int section = 0; section < 5; ++section)
        EXPECT_EQ(Indexed(SectionWidth, 1, section).toDouble(), 0.5 + section) << section;
    for (int section = 0; section < 3; ++section) {
        EXPECT_EQ(Indexed(OnDelay, 0, section).toDouble(), 0.75);
        EXPECT_EQ(Indexed(OffDelay, 0, section).toDouble(), 1.25);
        EXPECT_NE(Indexed(OnDelay, 1, section).toDouble(), 0.75) << "no per-section values on boom 2";
    }
    EXPECT_EQ(Get(BoomName + 2), Untouched);
}

// Describes one run with a single boom of 3 sections. The members from emitted on are the expected
// outcome.
struct SAdoptCase
{
    const char *what;
    int type;
    int mode;
    int form;
    bool jobRunning;
    const char *implement;
    bool emitted;
    // Parameters written, by id; every other marked one stays untouched.
    std::map<int, QVariant> written;
    bool widthsWritten;
};

// Test names show what a case is about.
void PrintTo(const SAdoptCase &c, std::ostream *os)
{
    *os << c.what;
}

class FeatureManagerSectionAdoptionCases : public FeatureManagerSectionAdoption,
                                           public ::testing::WithParamInterface<SAdoptCase>
{
};

TEST_P(FeatureManagerSectionAdoptionCases, WritesWhatTheControllerAndJobAllow)
{
    const SAdoptCase &c = GetParam();
    Set({{ControllerType, c.type}, {ControlMode, c.mode}, {DescriptionForm, c.form}});
    SetJob(false, c.jobRunning);
    TSystemSettingsProxy().SetActiveImplement(QLatin1String(c.implement));
    UseBooms({3});
    // A width that differs from the 0.5 reported by the logic, so an omitted write can be told
    // from a completed one.
    m_config.SetParamIndexed(EParamID(SectionWidth), 0, 0, 9.0, false);

    const auto [emitted, changed] = Adopt(Describe(1));
    EXPECT_EQ(emitted, c.emitted ? 1 : 0);
    EXPECT_FALSE(changed) << "the section count stays 3";
    // The boom is switched on exactly in those cases where the signal goes out.
    EXPECT_EQ(m_booms[0]->IsActive(), c.emitted);
    for (int id : {ValueA, ValueAReset, BoomCount, BoomName, SectionLimit, ChannelBoom, ChannelBoom + 3, ValueB,
                   ValueC, ValueDMagnitude, ValueD, BoomFlag}) {
        // An id missing from the map is an expectation as well: it must still hold the marker.
        const auto written = c.written.find(id);
        EXPECT_EQ(Get(id), written == c.written.end() ? Untouched : written->second) << id;
    }
    EXPECT_EQ(Indexed(SectionWidth, 0, 0).toDouble(), c.widthsWritten ? 0.5 : 9.0);
}

// What the ISOBUS cases that adopt have in common, taken from the first described boom: value C
// 2.0, value D -3.0 and its magnitude 3.0.
const std::map<int, QVariant> BoomValues = {{ValueC, 2.0}, {ValueDMagnitude, 3.0}, {ValueD, -3.0}, {BoomFlag, false}};

// Works on its own copy of the map, so the shared base stays as it is; an entry with the same id
// replaces the old value.
std::map<int, QVariant> With(std::map<int, QVariant> values, std::initializer_list<std::pair<const int, QVariant>> more)
{
    for (const auto &value : more)
        values[value.first] = value.second;
    return values;
}

// Mode 2 stops controller type 1 but not type 4. A running job still lets type 1 store values, but
// not names, limits, channel booms or widths. With form 4, values A and B are added into ValueB,
// 1.0 + 0.25 = 1.25, and ValueA becomes 0; form 3 leaves both alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureManagerSectionAdoptionCases,
    ::testing::Values(
        SAdoptCase {"ISOBUS rate control only", 1, 2, 2, false, "Boom sprayer", false, {}, false},
        SAdoptCase {"the default implement profile", 1, 0, 2, false, "Default", false, {}, false},
        SAdoptCase {"ISOBUS while a job runs", 1, 0, 2, true, "Boom sprayer", true,
                    With(BoomValues, {{ValueA, 1.0}, {ValueAReset, 0}, {BoomCount, 1}, {ValueB, 0.25}}), false},
        SAdoptCase {"ISOBUS, values summed", 1, 0, 4, false, "Boom sprayer", true,
                    With(BoomValues, {{ValueA, 0}, {BoomCount, 1}, {BoomName, "Boom 1"}, {SectionLimit, 3},
                                      {ChannelBoom, 0}, {ChannelBoom + 3, 0}, {ValueB, 1.25}}),
                    true},
        SAdoptCase {"ISOBUS, another form", 1, 0, 3, false, "Boom sprayer", true,
                    With(BoomValues, {{BoomCount, 1}, {BoomName, "Boom 1"}, {SectionLimit, 3}, {ChannelBoom, 0},
                                      {ChannelBoom + 3, 0}}),
                    true},
        SAdoptCase {"a partner controller", 4, 2, 2, false, "Boom sprayer", true,
                    {{BoomName, "Boom 1"}, {SectionLimit, 3}, {BoomFlag, false}}, true},
        SAdoptCase {"the Kverneland controller", 9, 0, 2, false, "Boom sprayer", true,
                    {{BoomName, "Boom 1"}, {BoomFlag, false}}, true},
        SAdoptCase {"the harvester", 17, 0, 2, false, "Boom sprayer", true,
                    {{BoomName, "Boom 1"}, {SectionLimit, 3}, {BoomFlag, false}}, true},
        SAdoptCase {"a Tarkel controller", 0, 0, 2, false, "Boom sprayer", true, {{BoomFlag, false}}, false}),
    [](const ::testing::TestParamInfo<SAdoptCase> &info) { return TestSupport::CaseName(info.param.what); });

TEST_F(FeatureManagerSectionAdoption, SectionCountsBeyondTheStoreAreClamped)
{
    UseBooms({250});
    // Occupies the slot that a write one section too far would hit, so that the last check can
    // find it unchanged.
    m_config.SetParamIndexed(EParamID(SectionWidth), 1, 0, 9.0, false);
    const auto [emitted, changed] = Adopt(Describe(1));
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(changed);
    // The count itself is stored in full; the limit is what gets cut to 200, and the widths and
    // delays stop with it.
    EXPECT_EQ(Get(SectionCount).toInt(), 250);
    EXPECT_EQ(Get(SectionLimit).toInt(), 200);
    EXPECT_EQ(Indexed(SectionWidth, 0, 199).toDouble(), 199.5);
    EXPECT_EQ(Indexed(OnDelay, 0, 199).toDouble(), 0.75);
    // Section 200 of boom 0 would be the store's first section of boom 1.
    EXPECT_NE(Indexed(SectionWidth, 0, 200).toDouble(), 200.5);
    EXPECT_NE(Indexed(OnDelay, 0, 200).toDouble(), 0.75);
    EXPECT_EQ(Indexed(SectionWidth, 1, 0).toDouble(), 9.0);
}

TEST_F(FeatureManagerSectionAdoption, AtMostSixBoomsAndOnlyThoseWithALogic)
{
    MarkUntouched({{BoomName + 6, 2}});
    UseBooms({3, 3, 3, 3, 3, 3});
    // The third boom stays in the description but loses its logic, so its entries must be skipped
    // without shifting those of later booms.
    m_tc->SetPluginECULogic(2, nullptr);
    QVector<TSectionControlChannelInfo> booms = Describe(8);
    // Only channel 0 is usable here. Channel 9 would write to 6843 + 9 = 6852, and -1 to 6842,
    // both outside the channel boom block.
    booms[0].channels = {0, 9, -1};
    const auto [emitted, changed] = Adopt(booms);
    EXPECT_EQ(emitted, 1);
    EXPECT_FALSE(changed);
    // Counts described booms up to six, including the one that has no logic.
    EXPECT_EQ(Get(BoomCount).toInt(), 6);
    EXPECT_EQ(Get(BoomName + 5), QVariant("Boom 6"));
    EXPECT_EQ(Get(BoomName + 2), Untouched) << "the boom without a logic";
    EXPECT_EQ(Get(BoomFlag + 2), Untouched);
    EXPECT_EQ(Get(ValueC + 2), Untouched);
    EXPECT_EQ(Get(6852), Untouched) << "channel 9 is no product channel";
    EXPECT_EQ(Get(BoomName + 6), Untouched) << "the parameter after the names is the next block's";
    EXPECT_EQ(Get(ValueC).toDouble(), 2.0) << "the seventh boom's value B would land here";
}

TEST_F(FeatureManagerSectionAdoption, AnEmptyDescriptionSaysNothingChanged)
{
    // Adoption runs to its end even with nothing to adopt: the signal is sent and the boom count
    // becomes 0, but ValueA is not written because no boom supplies it.
    const auto [emitted, changed] = Adopt({});
    EXPECT_EQ(emitted, 1);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Get(BoomCount).toInt(), 0);
    EXPECT_EQ(Get(ValueA), Untouched);
}

} // namespace feature_manager_task_controller_test
