#include "TSelectFeatureConsole.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConsoleCharacteristics.h"
#include "TSelectFeatureShared.h"

using namespace SelectFeature;

namespace {

// Who may switch the weather station on.
constexpr int WeatherStationControl = 152;

bool Visible(int feature)
{
    return IsFeatureVisible(Feature(feature));
}

// A console that upgrades its software while it boots needs no upgrade row.
bool SupportsBootUpgrading()
{
    TAppFeatures *features = GetAppFeatures();
    TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    return console && console->SupportsBootUpgrading();
}

} // namespace

TSelectFeatureConsole::TSelectFeatureConsole(QWidget *parent, TAppUserLevels *userLevels)
    : TSelectFeature(parent)
    , m_userLevels(userLevels)
{
}

void TSelectFeatureConsole::Setup()
{
    TSelectFeature::Setup();
    setWindowTitle(tr("Console Features"));
    RefreshProperties();
}

void TSelectFeatureConsole::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        Row(ConfigurationRow).Shown = Visible(AdvancedConfigurationFeature);
        Row(VirtualTerminalRow).Shown = Visible(VirtualTerminalFeature);
        Row(CamerasRow).Shown = Visible(CamerasFeature);
        Row(PerPointDataLoggingRow).Shown = Visible(PerPointDataLoggingFeature);
        Row(WirelessNetworkRow).Shown = Visible(WirelessClientFeature) && !Visible(HotSpotFeature);
        Row(RemoteAssistanceRow).Shown = Visible(RemoteAssistanceFeature);
        Row(ConsoleSoftwareUpgradeRow).Shown = !SupportsBootUpgrading();
        Row(FileServerRow).Shown = Visible(FileServerFeature);
        TEditProperty &cloud = Row(CloudServicesRow);
        cloud.Shown = Visible(CropvaneFeature) || Visible(ThessorFeature);
        cloud.OptionsAvailable.setAt(2, Visible(ThessorFeature));
        cloud.OptionsAvailable.setAt(1, Visible(CropvaneFeature));
        Row(HardKeySupportRow).Shown = Visible(HardKeySupportFeature);
        // Once a port is chosen every level sees the row, to switch the station off.
        const bool weatherAccess =
            !m_userLevels || m_userLevels->IsControlAccessible(EControl(WeatherStationControl));
        Row(WeatherStationRow).Shown =
            Visible(WeatherStationFeature) && (Param(WeatherStationPortParam).toInt() >= 1 || weatherAccess);
    }
    TSelectFeature::RefreshProperties();
}
