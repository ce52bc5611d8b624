#include "TSelectFeatureConsole.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConsoleCharacteristics.h"
#include "TSelectFeatureShared.h"

namespace {

// Who may switch the weather station on.
constexpr int WeatherStationControl = 152;

bool Visible(int feature)
{
    return IsFeatureVisible(SelectFeature::Feature(feature));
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
        Row(ConfigurationRow).Shown = Visible(SelectFeature::AdvancedConfigurationFeature);
        Row(VirtualTerminalRow).Shown = Visible(SelectFeature::VirtualTerminalFeature);
        Row(CamerasRow).Shown = Visible(SelectFeature::CamerasFeature);
        Row(PerPointDataLoggingRow).Shown = Visible(SelectFeature::PerPointDataLoggingFeature);
        Row(WirelessNetworkRow).Shown = Visible(SelectFeature::WirelessClientFeature) && !Visible(SelectFeature::HotSpotFeature);
        Row(RemoteAssistanceRow).Shown = Visible(SelectFeature::RemoteAssistanceFeature);
        Row(ConsoleSoftwareUpgradeRow).Shown = !SupportsBootUpgrading();
        Row(FileServerRow).Shown = Visible(SelectFeature::FileServerFeature);
        TEditProperty &cloud = Row(CloudServicesRow);
        cloud.Shown = Visible(SelectFeature::CropvaneFeature) || Visible(SelectFeature::ThessorFeature);
        cloud.OptionsAvailable.setAt(2, Visible(SelectFeature::ThessorFeature));
        cloud.OptionsAvailable.setAt(1, Visible(SelectFeature::CropvaneFeature));
        Row(HardKeySupportRow).Shown = Visible(SelectFeature::HardKeySupportFeature);
        // Once a port is chosen every level sees the row, to switch the station off.
        const bool weatherAccess =
            !m_userLevels || m_userLevels->IsControlAccessible(EControl(WeatherStationControl));
        Row(WeatherStationRow).Shown =
            Visible(SelectFeature::WeatherStationFeature) && (SelectFeature::Param(SelectFeature::WeatherStationPortParam).toInt() >= 1 || weatherAccess);
    }
    TSelectFeature::RefreshProperties();
}
