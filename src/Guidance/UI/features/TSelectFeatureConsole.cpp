/*
 * Decides which rows of the console feature page are shown. Setup lets the base build the page and
 * then refreshes it; each refresh sets the Shown flags from feature visibility, user level and
 * console abilities before the base refreshes the rows. As the refresh is virtual, a refusal in
 * TSelectFeature also brings the flags up to date.
 */
#include "TSelectFeatureConsole.h"

#include "FeatureQueries.h"
#include "TAppFeatures.h"
#include "TAppUserLevels.h"
#include "TConsoleCharacteristics.h"
#include "TSelectFeatureShared.h"

namespace {

// Who may switch the weather station on.
constexpr int WeatherStationControl = 152;

// A console that upgrades its software while it boots needs no upgrade row.
bool SupportsBootUpgrading()
{
    // Missing features or characteristics count as no support, so the upgrade row is then shown.
    TAppFeatures *features = GetAppFeatures();
    TConsoleCharacteristics *console = features ? features->GetConsoleCharacteristics() : nullptr;
    return console && console->SupportsBootUpgrading();
}

} // namespace

// The user levels are kept as a plain pointer and not deleted here. Null is allowed and restricts
// nothing.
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
    // The flags are touched only when the full set of rows is in place; before that the call goes
    // straight to the base.
    if (GetPropertyCount() == RowCount) {
        Row(ConfigurationRow).Shown = SelectFeature::Visible(SelectFeature::AdvancedConfigurationFeature);
        Row(VirtualTerminalRow).Shown = SelectFeature::Visible(SelectFeature::VirtualTerminalFeature);
        Row(CamerasRow).Shown = SelectFeature::Visible(SelectFeature::CamerasFeature);
        Row(PerPointDataLoggingRow).Shown = SelectFeature::Visible(SelectFeature::PerPointDataLoggingFeature);
        Row(WirelessNetworkRow).Shown = SelectFeature::Visible(SelectFeature::WirelessClientFeature) && !SelectFeature::Visible(SelectFeature::HotSpotFeature);
        Row(RemoteAssistanceRow).Shown = SelectFeature::Visible(SelectFeature::RemoteAssistanceFeature);
        Row(ConsoleSoftwareUpgradeRow).Shown = !SupportsBootUpgrading();
        Row(FileServerRow).Shown = SelectFeature::Visible(SelectFeature::FileServerFeature);
        TEditProperty &cloud = Row(CloudServicesRow);
        cloud.Shown = SelectFeature::Visible(SelectFeature::CropvaneFeature) || SelectFeature::Visible(SelectFeature::ThessorFeature);
        // Options 1 and 2 must match the service numbers that ChangeCloudServices takes.
        cloud.OptionsAvailable.setAt(2, SelectFeature::Visible(SelectFeature::ThessorFeature));
        cloud.OptionsAvailable.setAt(1, SelectFeature::Visible(SelectFeature::CropvaneFeature));
        Row(HardKeySupportRow).Shown = SelectFeature::Visible(SelectFeature::HardKeySupportFeature);
        // Once a port is chosen every level sees the row, to switch the station off.
        const bool weatherAccess =
            !m_userLevels || m_userLevels->IsControlAccessible(EControl(WeatherStationControl));
        Row(WeatherStationRow).Shown =
            SelectFeature::Visible(SelectFeature::WeatherStationFeature) && (SelectFeature::Param(SelectFeature::WeatherStationPortParam).toInt() >= 1 || weatherAccess);
    }
    TSelectFeature::RefreshProperties();
}
