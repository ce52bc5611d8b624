/*
 * Rewrites a loaded seeder profile so that its sensor inputs, booms and channel settings agree
 * with one another. ResetDrillControlSettings drives the work: active inputs move first, then the
 * first input group is laid out, then maker-specific values and defaults go in, and last the drill
 * boom is found or added. The steps hand sensor data on through the stored parameters, so a later
 * step sees what an earlier one wrote and their order matters.
 */
#include "DrillControlSettings.h"

#include "ControllersNumbers.h"

#include "TConfigManager.h"

#include <QString>
#include <QVariant>

#include <array>
#include <vector>

namespace {

// Every blocked-head sensor input is described by ten parameter arrays of 240
// elements each, side by side in the parameter numbering.
constexpr int InputCount = 240;
constexpr int RelocatedInputs = 160;
constexpr int GroupSize = 40;
// Element k of an array is parameter base + k. The bases lie 240 apart, so index 240 of the
// enabled array would be 11102 + 240 = 11342, the fitted flag of input 0.
constexpr int NameBase = 10622;
constexpr int PortBase = 10862;
constexpr int EnabledBase = 11102;
constexpr int FittedBase = 11342;
constexpr int MonitorBase = 11582;
constexpr int SectionBase = 9662;
constexpr int BoomBase = 10142;
constexpr int SensorTypeBase = 10382;
constexpr int RowBase = 9902;
constexpr int UnusedBase = 11822;
constexpr std::array<int, 10> InputBases {NameBase,    PortBase,    EnabledBase,
                                          FittedBase,  MonitorBase, SectionBase,
                                          BoomBase,    SensorTypeBase, RowBase,
                                          UnusedBase};

constexpr int BoomNameBase = 60;
constexpr int BoomKindBase = 6433;
constexpr int BoomModeBase = 6439;
constexpr int BoomSectionCountBase = 48;
constexpr int BoomSwitchedBase = 6463;
// The boom kind array holds six booms before the next array begins.
constexpr int MaxBooms = 6;
constexpr int SectionBoomKind = 1;
constexpr int SpreadBoomKind = 2;
constexpr int DrillControlBoomKind = 3;

constexpr int SensorGroupParam = 6570;
constexpr int DrillChannelCountParam = 9183;
constexpr int SeederVariantParam = 9186;
constexpr int VezirorevMaker = 1;
constexpr int BlockedHeadModeParam = 9625;
constexpr int BoomLayoutParam = 12125;
constexpr int ChannelNumberBase = 12072;

// Uses ConfigManager without a null check; the functions outside this namespace test the pointer
// before they get here.
QVariant Get(int id)
{
    return ConfigManager->GetParam(EParamID(id));
}

int Int(int id)
{
    return Get(id).toInt();
}

void Set(int id, const QVariant &value)
{
    ConfigManager->SetParam(EParamID(id), value, true);
}

// Both flags must be set and the unused mark must be 0; a mark of 1 takes out an input that is
// still enabled and fitted.
bool IsInputActive(int k)
{
    return Get(EnabledBase + k).toBool() && Get(FittedBase + k).toBool() && Int(UnusedBase + k) == 0;
}

int BoomKind(int boom)
{
    return Int(BoomKindBase + boom);
}

// Gives the lowest matching index, or -1 when no boom has the kind or the count is zero.
int FirstBoomOfKind(int kind, int boomCount)
{
    for (int b = 0; b < boomCount; ++b) {
        if (BoomKind(b) == kind)
            return b;
    }
    return -1;
}

struct SInput
{
    int index;
    // In the order of InputBases: values[0] is the name and values[7] the sensor type, so
    // reordering that array breaks the freeing step in RelocateActiveInputs.
    std::array<QVariant, 10> values;
};

// Moves the active inputs of the first four groups up to the group the sensor group
// parameter names, and frees the slots they came from.
void RelocateActiveInputs()
{
    const int n = Int(SensorGroupParam) * GroupSize;
    // All values are read before the first is written, because sources and targets can overlap:
    // with n = 40, input 5 moves to slot 45, which may be a source itself.
    std::vector<SInput> active;
    for (int k = 0; k < RelocatedInputs; ++k) {
        if (!IsInputActive(k))
            continue;
        SInput input {k, {}};
        for (size_t a = 0; a < InputBases.size(); ++a)
            input.values[a] = Get(InputBases[a] + k);
        active.push_back(input);
    }
    // A target past the last input would land in the next parameter array.
    const auto fits = [](int index) { return index >= 0 && index < InputCount; };
    for (const SInput &input : active) {
        if (!fits(n + input.index))
            continue;
        for (size_t a = 0; a < InputBases.size(); ++a)
            Set(InputBases[a] + n + input.index, input.values[a]);
    }
    // The rest of the last active input's group gets default names. With last = 45 the loop runs
    // from 46 to 79 and writes "Sensor 7" to "Sensor 40".
    const int last = active.empty() ? 0 : active.back().index;
    for (int index = last + 1; index <= (last / GroupSize) * GroupSize + GroupSize - 1; ++index) {
        if (fits(n + index))
            Set(NameBase + n + index, QStringLiteral("Sensor %1").arg(index % GroupSize + 1));
    }
    // Only slots below n are freed: from n on, a slot may already hold a moved input, and with n =
    // 0 each input is its own target.
    for (const SInput &input : active) {
        const int k = input.index;
        // An input that could not move keeps its slot.
        if (k >= n || !fits(n + k))
            continue;
        Set(NameBase + k, input.values[0]);
        Set(PortBase + k, -1);
        Set(EnabledBase + k, false);
        Set(FittedBase + k, false);
        Set(MonitorBase + k, 0);
        Set(SectionBase + k, 0);
        Set(BoomBase + k, 0);
        Set(SensorTypeBase + k, input.values[7]);
        Set(RowBase + k, 0);
        Set(UnusedBase + k, 1);
    }
}

void LayOutBlockedHeadInputs(int boomCount)
{
    if (!Get(BoomLayoutParam).toBool()) {
        for (int k = 0; k < GroupSize; ++k) {
            if (!IsInputActive(k))
                Set(UnusedBase + k, 1);
        }
        return;
    }
    const int boom = FirstBoomOfKind(SectionBoomKind, boomCount);
    if (boom < 0)
        return;
    const int sections = Int(BoomSectionCountBase + boom);
    // Slot k stands for section k of the boom found above, so a boom of 24 sections sets up slots
    // 0 to 23, and sections past the fortieth get no slot.
    for (int k = 0; k < GroupSize; ++k) {
        Set(UnusedBase + k, 1);
        if (k >= sections)
            continue;
        Set(EnabledBase + k, true);
        Set(FittedBase + k, true);
        Set(MonitorBase + k, 1);
        Set(SectionBase + k, k);
        Set(BoomBase + k, boom);
        Set(SensorTypeBase + k, 0);
    }
}

} // namespace

void ApplyVezirorevFanSetting()
{
    if (ConfigManager && Int(DrillChannelCountParam) > 0 && Int(SeederVariantParam) == VezirorevMaker)
        Set(9474, true);
}

void ApplyVezirorevSwitchBoxSetting()
{
    if (!ConfigManager || Int(SeederVariantParam) != VezirorevMaker)
        return;
    Set(6582, 0);
    Set(6583, 0);
}

void ResetDrillControlSettings()
{
    if (!ConfigManager)
        return;
    // Runs before the relocation, so that inputs moved afterwards carry the cleared monitor value
    // with them.
    if (Int(BlockedHeadModeParam) == 1) {
        for (int k = 0; k < InputCount; ++k)
            Set(MonitorBase + k, 0);
    }
    Set(12153, 0);
    Set(12152, 0);
    Set(12151, 0);

    const int boomCount = Int(BoomCountParam);
    bool sectionOrSpreadBoom = false;
    for (int b = 0; b < boomCount; ++b)
        sectionOrSpreadBoom = sectionOrSpreadBoom || BoomKind(b) == SectionBoomKind || BoomKind(b) == SpreadBoomKind;
    if (sectionOrSpreadBoom)
        RelocateActiveInputs();
    // Has to follow the relocation, which decides by the enabled, fitted and unused values that
    // this call rewrites.
    LayOutBlockedHeadInputs(boomCount);

    const int channels = Int(DrillChannelCountParam);
    for (int i = 0; i < channels; ++i)
        Set(ChannelNumberBase + i, i + 1);
    Set(6576, 0);

    ApplyVezirorevFanSetting();
    ApplyVezirorevSwitchBoxSetting();
    const bool variant = Int(SeederVariantParam) == VezirorevMaker;
    // Depends on the unused marks left by the two steps above, and overrides the monitor value 0
    // they or the first loop wrote.
    if (variant) {
        for (int k = 0; k < InputCount; ++k) {
            if (Int(UnusedBase + k) == 1)
                Set(MonitorBase + k, 1);
        }
    }
    Set(9458, 0);
    Set(9459, 1);
    // Fills in a default only where the profile stores nothing, so an existing choice survives:
    // false for a spread boom, true for other kinds.
    for (int b = 0; b < boomCount; ++b) {
        if (!ConfigManager->HasParam(EParamID(BoomSwitchedBase + b)))
            Set(BoomSwitchedBase + b, BoomKind(b) != SpreadBoomKind);
    }
    if (variant)
        Set(9584, 1008);

    // An existing drill boom is reused. Otherwise one is appended while there is room: with three
    // booms it becomes boom 3 and the count 4.
    int drillBoom = FirstBoomOfKind(DrillControlBoomKind, boomCount);
    int booms = boomCount;
    if (drillBoom < 0 && boomCount < MaxBooms) {
        drillBoom = boomCount;
        booms = boomCount + 1;
        Set(BoomCountParam, booms);
    }
    if (drillBoom >= 0) {
        Set(BoomNameBase + drillBoom, QStringLiteral("Drill Control"));
        Set(BoomKindBase + drillBoom, DrillControlBoomKind);
        Set(BoomModeBase + drillBoom, 1);
    }
    // Searches with the raised count, since an appended boom lies past the old one. The result is
    // -1 if six booms left no room.
    Set(6851, FirstBoomOfKind(DrillControlBoomKind, booms));
}
