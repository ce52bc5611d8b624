/*
 * Edits the settings that all spinners share, on a page without tabs. Showing the page builds the
 * rows and loads the members; a finished edit goes into its member and the rows are refreshed from
 * there; hiding the page writes all members back. Four of the settings are plain parameters, while
 * the speed increment lives in the spinner's rate channel and is reached through the configuration
 * manager.
 */
#include "TSpreaderSettingsSpinner.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TSetupManager.h"

#include <QHideEvent>
#include <QShowEvent>

#include <cmath>

namespace {

constexpr int SpinnerPulsesPerRevParam = 12193;
constexpr int SpinnerMinimumRpmParam = 12194;
constexpr int TrackMasterParam = 12192;
constexpr int SpinnerLowSpeedShutoffParam = 12275;
constexpr int SpeedIncrementField = 4;
constexpr EUnitsType GroundSpeed = EUnitsType(13);

// The bin count itself serves as the channel index, since the spinner's channel follows those of
// the bins: with 4 bins on channels 0 to 3 it is channel 4. It is read anew on each call, so a
// changed bin count moves it.
int SpinnerChannel()
{
    return SeederChannelRows::IntParam(BinCountParam);
}

} // namespace

TSpreaderSettingsSpinner::TSpreaderSettingsSpinner(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

TSpreaderSettingsSpinner::~TSpreaderSettingsSpinner() = default;

void TSpreaderSettingsSpinner::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // The rows must be built before the values are loaded. setProperties resets every row to
    // defaults, so in the opposite order the values that RestoreSettings has just put in would be
    // lost.
    setProperties();
    RestoreSettings();
    setWindowTitle(GetScreenTitle(QString()));
    TInlineEdit::showEvent(event);
}

void TSpreaderSettingsSpinner::hideEvent(QHideEvent *event)
{
    StoreSettings();
    TInlineEdit::hideEvent(event);
}

void TSpreaderSettingsSpinner::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    GPSSetupRows::MakeNumber(m_rows[PulsesPerRevRow], tr("Pulses/Revolution"), 1, 999, QStringLiteral("PulsesPerRev"));
    GPSSetupRows::MakeNumber(m_rows[MinimumRpmRow], tr("Minimum RPM"), 0, 500, QStringLiteral("MinimumSpinnerRPM-V2"));
    GPSSetupRows::MakeNumber(m_rows[SpeedIncrementRow], tr("Speed Increment"), 1, 1000,
                             QStringLiteral("SpinnerSpeedIncrement"));
    m_rows[SpeedIncrementRow].UnitsType = RotationalSpeed;
    // The order of the two texts carries the meaning: option 0 is false, the spinners ignore the
    // master switch, and option 1 is true, they track it.
    GPSSetupRows::MakeChoice(m_rows[MasterSwitchRow], tr("Master Switch"),
                             {tr("Spinners Ignore Master"), tr("Spinners Track Master")},
                             {QStringLiteral("TrackMaster-V2")});
    GPSSetupRows::MakeNumber(m_rows[LowSpeedShutoffRow], tr("Low Speed Shutoff"), 0, 50,
                             QStringLiteral("LowSpeedShutoff"));
    // The one setting with a fraction, adjusted in tenths; its member is a double for the same
    // reason.
    m_rows[LowSpeedShutoffRow].Step = 0.1;
    m_rows[LowSpeedShutoffRow].Precision = 1;
    m_rows[LowSpeedShutoffRow].UnitsType = GroundSpeed;
    TInlineEdit::setProperties(m_rows, RowCount);
}

void TSpreaderSettingsSpinner::RestoreSettings()
{
    m_pulsesPerRev = SeederChannelRows::IntParam(SpinnerPulsesPerRevParam);
    m_minimumSpinnerRpm = SeederChannelRows::IntParam(SpinnerMinimumRpmParam);
    // Without a configuration manager the increment shows as 0, which is below the row's minimum
    // of 1.
    m_speedIncrement = ConfigManager
        ? Truncated(ConfigManager->GetChannelValue(SpinnerChannel(), SpeedIncrementField).toDouble())
        : 0;
    m_spinnersTrackMaster = SeederChannelRows::BoolParam(TrackMasterParam);
    m_lowSpeedShutoff = SeederChannelRows::DoubleParam(SpinnerLowSpeedShutoffParam);
    RefreshProperties();
}

void TSpreaderSettingsSpinner::RefreshProperties()
{
    GPSSetupRows::SetValue(m_rows[PulsesPerRevRow], m_pulsesPerRev);
    GPSSetupRows::SetValue(m_rows[MinimumRpmRow], m_minimumSpinnerRpm);
    GPSSetupRows::SetValue(m_rows[SpeedIncrementRow], m_speedIncrement);
    GPSSetupRows::SetValue(m_rows[MasterSwitchRow], m_spinnersTrackMaster ? 1 : 0);
    GPSSetupRows::SetValue(m_rows[LowSpeedShutoffRow], m_lowSpeedShutoff);
    TInlineEdit::RefreshProperties();
}

// The rows for whole numbers are truncated into integer members, while the shutoff speed keeps its
// fraction, so 2.5 stays 2.5. Nothing is stored yet; that waits until the page is hidden.
double TSpreaderSettingsSpinner::OnFinishedEditing()
{
    const double value = TInlineEdit::OnFinishedEditing();
    switch (GetEditedRow()) {
    case PulsesPerRevRow: m_pulsesPerRev = Truncated(value); break;
    case MinimumRpmRow: m_minimumSpinnerRpm = Truncated(value); break;
    case SpeedIncrementRow: m_speedIncrement = Truncated(value); break;
    case MasterSwitchRow: m_spinnersTrackMaster = value != 0.0; break;
    case LowSpeedShutoffRow: m_lowSpeedShutoff = value; break;
    default: break;
    }
    RefreshProperties();
    return 0.0;
}

void TSpreaderSettingsSpinner::StoreSettings()
{
    GPSSetupRows::SetParam(SpinnerPulsesPerRevParam, m_pulsesPerRev);
    GPSSetupRows::SetParam(SpinnerMinimumRpmParam, m_minimumSpinnerRpm);
    // The channel value is written through the manager directly, hence the check here. The channel
    // is looked up again, so it goes to the spinner's position at the time of storing.
    if (ConfigManager)
        ConfigManager->SetChannelValue(SpinnerChannel(), SpeedIncrementField, m_speedIncrement);
    GPSSetupRows::SetParam(TrackMasterParam, m_spinnersTrackMaster);
    GPSSetupRows::SetParam(SpinnerLowSpeedShutoffParam, m_lowSpeedShutoff);
}

QString TSpreaderSettingsSpinner::GetScreenTitle(const QString &)
{
    return TSetupManager::GetScreenTitle(tr("Spinner Setup"), -1, 1, false, tr("All Spinners"));
}

QString TSpreaderSettingsSpinner::GetIndexedButtonTooltip(int, const QString &)
{
    // Differs from the window title in the flags alone, 0 here against 1 there. The index is
    // ignored, as the page has no tabs to tell apart.
    return TSetupManager::GetScreenTitle(tr("Spinner Setup"), -1, 0, false, tr("All Spinners"));
}
