#include "TASCSettingsLocation.h"

#include "TConfigManager.h"

#include <algorithm>

namespace {

constexpr int TankCountParam = 9182;
constexpr int ChannelBoomParam = 6843;
constexpr int BoomCountParam = 6572;
constexpr int SectionCountParam = 48;

// The ECU's copy: the tank count, the boom of each tank, the sections of each boom.
constexpr int ECUTankCountParam = 12130;
constexpr int ECUTankBoomParam = 12131;
constexpr int ECUSectionCountParam = 12140;

// The configuration has nine tanks and six booms; larger counts would write over the
// neighbouring parameters of the copy.
constexpr int MaxTanks = 9;
constexpr int MaxBooms = 6;

int IntParam(int id)
{
    return ConfigManager->GetParam(EParamID(id)).toInt();
}

void WriteInt(int id, int value)
{
    ConfigManager->SetParam(EParamID(id), value, true);
}

} // namespace

TASCSettingsLocation::TASCSettingsLocation(QWidget *parent)
    : TInlineEdit(parent, true)
{
}

double TASCSettingsLocation::OnFinishedEditing()
{
    return TInlineEdit::OnFinishedEditing();
}

void TASCSettingsLocation::OnRefreshECUMessageOK()
{
    if (!ConfigManager)
        return;
    const int tanks = IntParam(TankCountParam);
    WriteInt(ECUTankCountParam, tanks);
    for (int tank = 0; tank < std::min(tanks, MaxTanks); ++tank)
        WriteInt(ECUTankBoomParam + tank, IntParam(ChannelBoomParam + tank));
    // The boom count is read again at every step: a listener of the copy may change it.
    for (int boom = 0; boom < MaxBooms && boom < IntParam(BoomCountParam); ++boom)
        WriteInt(ECUSectionCountParam + boom, IntParam(SectionCountParam + boom));
}
