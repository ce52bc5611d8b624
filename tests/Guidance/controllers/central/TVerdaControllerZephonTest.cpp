/*
 * Checks the steps that convert a configuration to the newer modules: moving channels to other
 * drives, counting modules, renaming ECUs, marking modules for replacement and giving boom
 * sections their outputs. The tests write numbered parameters, call one controller step directly
 * and read the parameters back; the controller is never started. Both sides meet in the store that
 * the global ConfigManager points to, which the section test exchanges for each case.
 */
#include "ControllerConsole.h"

#include "TECU.h"

#include <map>

namespace {

// Class names are taken from TECU, so the expected texts follow its wording.
const QString RK62 = TECU::GetECUClassString(1);
const QString PX47 = TECU::GetECUClassString(3);

class TVerdaControllerZephon : public ControllerConsole
{
protected:
    // The base set-up comes first, so the controller is constructed with the fixture's environment
    // in place.
    void SetUp() override
    {
        ControllerConsole::SetUp();
        m_Controller = std::make_unique<TVerdaController>();
    }

    // The configuration store the controller works on now.
    static TConfigManager &Config() { return *ConfigManager; }
    void SetInt(int id, int value) { Config().SetParam(EParamID(id), value, false); }
    int Int(int id) const { return Config().GetParam(EParamID(id)).toInt(); }
    QString Text(int id) const { return Config().GetParam(EParamID(id)).toString(); }

    // Channel c on drive d, with an ECU name.
    void SetChannel(int channel, int drive, const QString &name = QString())
    {
        // Drives start at parameter 6852 and names at 6861, so channels 0 to 8 fit; channel 9
        // would write its drive over the name of channel 0. The drive goes through Config() and
        // the name to m_Config, which are one store only while ConfigManager points to m_Config.
        SetInt(6852 + channel, drive);
        m_Config.SetParam(EParamID(6861 + channel), name, false);
    }

    int Section(int id, int boom, int section) const
    {
        return Config().GetParamIndexed2(EParamID(id), boom, section).toInt();
    }
};

} // namespace

TEST_F(TVerdaControllerZephon, ChannelsMoveOntoTheFirstModuleWhenTheyFit)
{
    struct TCase
    {
        const char *name;
        std::vector<int> drives;
        std::vector<int> after;
        int modules;
    };
    // The cases fit four drives to a module. In the first, drive 5 moves to the free drive 2 and
    // one module is enough. In the third, drives 5 and 6 would have to move but only drive 3 is
    // free, so neither moves and two modules remain. A channel at -1 has no drive and needs no
    // module.
    const TCase cases[] = {
        {"drive 5 takes the free drive 2", {0, 1, 5}, {0, 1, 2}, 1},
        {"no drive is free", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 2},
        {"more to move than is free", {0, 1, 2, 5, 6}, {0, 1, 2, 5, 6}, 2},
        {"no channel has a drive", {-1, -1}, {-1, -1}, 0},
        {"no tanks", {}, {}, 0},
    };
    for (const TCase &c : cases) {
        const int tanks = int(c.drives.size());
        // Channels of an earlier case stay in the store. The case with two channels at -1 still
        // expects 0 modules, so channels from the tank count onwards must be ignored.
        for (int channel = 0; channel < tanks; ++channel)
            SetChannel(channel, c.drives[size_t(channel)], QStringLiteral("before"));
        // Reset for each case, so that the 1 read below comes from this call.
        SetInt(6568, 0);
        m_Controller->ConvertToZephonModules(tanks, 1);
        EXPECT_EQ(Int(6568), 1) << c.name;
        EXPECT_EQ(Int(6569), c.modules) << c.name;
        for (int channel = 0; channel < tanks; ++channel) {
            EXPECT_EQ(Int(6852 + channel), c.after[size_t(channel)]) << c.name << " " << channel;
            // Only a moved channel is renamed, with the drive counted from one: drive 2 gives
            // "QDU-5 - Drive 3".
            const bool moved = c.after[size_t(channel)] != c.drives[size_t(channel)];
            EXPECT_EQ(Text(6861 + channel),
                      moved ? QStringLiteral("QDU-5 - Drive %1").arg(c.after[size_t(channel)] + 1) : QStringLiteral("before"))
                << c.name << " " << channel;
        }
    }
}

TEST_F(TVerdaControllerZephon, APX47ModuleIsCountedForASecondBoomUnlessTheConfigurationIsOneQDU5)
{
    struct TCase
    {
        int configuration;
        int booms;
        int modules;
    };
    // The result is 0 or 1, not a count per boom: three booms with configuration 2 still give 1.
    // Configuration 0 with two booms gives 0, as does a single boom. No tanks are passed, so the
    // channels play no part.
    for (const TCase &c : {TCase {0, 2, 0}, TCase {1, 2, 1}, TCase {4, 1, 0}, TCase {2, 3, 1}}) {
        SetInt(9185, c.configuration);
        m_Controller->ConvertToZephonModules(0, c.booms);
        EXPECT_EQ(Int(6570), c.modules) << c.configuration << " " << c.booms;
    }
}

TEST_F(TVerdaControllerZephon, ChannelECUNamesTakeTheirModuleName)
{
    struct TCase
    {
        int drive;
        QString before;
        QString after;
    };
    // The module number is the drive divided by four, plus one: drive 6 gives 2 and drive 9 gives
    // 3. Only the class name is exchanged, and the text around it stays. A channel without a drive
    // keeps its name.
    const TCase cases[] = {
        {0, QStringLiteral("QDU-5 - Drive 1"), RK62 + QStringLiteral(" 1 - Drive 1")},
        {6, QStringLiteral("Left QSU-2 seed"), QStringLiteral("Left ") + RK62 + QStringLiteral(" 2 seed")},
        {9, TECU::GetECUClassString(8) + QStringLiteral(" out"), RK62 + QStringLiteral(" 3 out")},
        // Only the first class found is replaced, case-sensitive.
        {1, QStringLiteral("QDU-5 and QSU-2"), RK62 + QStringLiteral(" 1 and QSU-2")},
        {2, QStringLiteral("qdu-5 drive"), QStringLiteral("qdu-5 drive")},
        {-1, QStringLiteral("QDU-5 unused"), QStringLiteral("QDU-5 unused")},
    };
    const int tanks = int(std::size(cases));
    // The cases become the channels of one configuration, so a single call renames them all.
    for (int channel = 0; channel < tanks; ++channel)
        SetChannel(channel, cases[channel].drive, cases[channel].before);
    m_Controller->RenameChannelECUs(tanks);
    for (int channel = 0; channel < tanks; ++channel)
        EXPECT_EQ(Text(6861 + channel), cases[channel].after) << channel;
}

TEST_F(TVerdaControllerZephon, ModulesAreMarkedForReplacementAndNamedByConfiguration)
{
    SetInt(9185, 1);
    SetInt(6569, 2);
    SetInt(6570, 1);
    // A marker text that shows whether the name was written at all.
    m_Config.SetParam(EParamID(6651), QStringLiteral("old name"), false);
    m_Controller->ResetZephonModuleList();
    EXPECT_EQ(Text(6595), RK62 + QStringLiteral(" 1"));
    EXPECT_EQ(Text(6596), TECU::GetECUClassString(2) + QStringLiteral(" 2"));
    for (const int module : {0, 1}) {
        EXPECT_EQ(Text(6591 + module), QStringLiteral("Please replace ECU"));
        EXPECT_TRUE(m_Config.GetParam(EParamID(6587 + module)).toBool());
    }
    // Configuration 1 has no section ECU to take the name from.
    EXPECT_EQ(Text(6651), QStringLiteral("old name"));
    // The replacement marks are set even where the name is left alone.
    EXPECT_EQ(Text(6645), QStringLiteral("Please replace ECU"));
    EXPECT_TRUE(m_Config.GetParam(EParamID(6639)).toBool());

    // The same store with another configuration: now the name is replaced.
    SetInt(9185, 3);
    m_Controller->ResetZephonModuleList();
    EXPECT_EQ(Text(6651), PX47 + QStringLiteral(" 1"));
}

TEST_F(TVerdaControllerZephon, SectionsOfTheLaterBoomsGoOntoBlocksOfOutputs)
{
    struct TCase
    {
        const char *name;
        std::vector<int> types;    // booms 1 onwards
        std::vector<int> sections; // booms 1 onwards
        int mode;
        int block;
        // Per counted boom: its first module index and output.
        std::map<int, std::pair<int, int>> starts;
    };
    // Types 1 and 2 are counted, type 3 is skipped. One or two counted booms get blocks of 12
    // outputs, three get 24 / 3 = 8. In the second case boom 2 starts at output 0 and boom 3 at
    // 24. Mode 2 starts the second boom at output 0 of the next module instead.
    const TCase cases[] = {
        {"types 1, 1, 2", {1, 2}, {3, 4}, 0, 12, {{1, {5, 0}}, {2, {5, 12}}}},
        {"a skipped boom still takes its block", {3, 1, 1}, {2, 2, 2}, 1, 12, {{2, {5, 0}}, {3, {5, 24}}}},
        {"mode 2 moves to the next module", {1, 2}, {2, 2}, 2, 12, {{1, {5, 0}}, {2, {6, 0}}}},
        {"three counted booms share 24 outputs", {1, 1, 2}, {8, 8, 8}, 0, 8, {{1, {5, 0}}, {2, {5, 8}}, {3, {5, 16}}}},
    };
    for (const TCase &c : cases) {
        // Each case on a store of its own.
        TConfigManager store;
        // The store lives for one pass of the loop, so the pointer must be set back before the
        // pass ends. The checks in between are EXPECT ones for that reason too: an ASSERT would
        // return with the pointer on a destroyed store.
        ConfigManager = &store;
        const int booms = int(c.types.size()) + 1;
        SetInt(6572, booms);
        SetInt(6570, c.mode);
        SetInt(6433, 1);
        for (int boom = 1; boom < booms; ++boom) {
            SetInt(6433 + boom, c.types[size_t(boom - 1)]);
            SetInt(48 + boom, c.sections[size_t(boom - 1)]);
            // Start values that show what is written: 7 becomes 0 for type 1 and stays for type 2,
            // and -1 stays for a skipped boom.
            SetInt(6457 + boom, 7);
            SetInt(6439 + boom, -1);
        }
        m_Controller->AssignSectionOutputs();
        for (int boom = 1; boom < booms; ++boom) {
            const auto start = c.starts.find(boom);
            if (start == c.starts.end()) {
                EXPECT_EQ(Int(6439 + boom), -1) << c.name << " boom " << boom;
                continue;
            }
            EXPECT_EQ(Int(6439 + boom), c.block) << c.name << " boom " << boom;
            EXPECT_EQ(Int(6457 + boom), c.types[size_t(boom - 1)] == 1 ? 0 : 7) << c.name << " boom " << boom;
            // Module indexes start at 5 in the section parameters but at 0 in the output table, so
            // 6 means row 1.
            const int module = start->second.first - 5;
            // In the first case boom 2 has four sections from output 12: outputs 12 to 15 are in
            // use and 16 to 23 are not.
            for (int section = 0; section < c.sections[size_t(boom - 1)]; ++section) {
                EXPECT_EQ(Section(1441, boom, section), start->second.first) << c.name << " boom " << boom;
                EXPECT_EQ(Section(673, boom, section), start->second.second + section) << c.name << " boom " << boom;
                EXPECT_TRUE(Config().GetParamIndexed2(EParamID(6663), module, start->second.second + section).toBool());
            }
            // The rest of the block is marked unused.
            for (int output = c.sections[size_t(boom - 1)]; output < c.block; ++output) {
                EXPECT_FALSE(Config().GetParamIndexed2(EParamID(6663), module, start->second.second + output).toBool())
                    << c.name << " boom " << boom << " output " << output;
                // A value that was never written could also read as false, so its presence is
                // checked as well.
                EXPECT_TRUE(Config().HasParamIndexed(EParamID(6663), module, start->second.second + output));
            }
        }
        ConfigManager = &m_Config;
    }
}

TEST_F(TVerdaControllerZephon, NothingIsAssignedWithOneBoomOrNoCountedBoom)
{
    SetInt(6572, 1);
    m_Controller->AssignSectionOutputs();
    // Three booms this time, but the types 0 and 4 are not counted, even though boom 1 has two
    // sections. The checks at the end cover both calls.
    SetInt(6572, 3);
    SetInt(6434, 0);
    SetInt(6435, 4);
    SetInt(49, 2);
    m_Controller->AssignSectionOutputs();
    EXPECT_FALSE(m_Config.HasParam(EParamID(6440)));
    EXPECT_FALSE(m_Config.HasParamIndexed(EParamID(1441), 1, 0));
}
