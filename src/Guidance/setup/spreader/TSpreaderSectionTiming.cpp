/*
 * Edits a single on time and off time for the boom picked by the active property page. Showing the
 * page loads the pair into m_onTime and m_offTime and then builds the rows from them; a finished
 * edit changes only those two members, and hiding the page writes them out. The members, not the
 * rows, hold the current values, so whatever changes them must call ShowTimes before the rows are
 * refreshed.
 */
#include "TSpreaderSectionTiming.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TSetupManager.h"
#include "TUnitAbbreviations.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {

constexpr int TimingTitleFlags = 13;
constexpr int TimingTooltipFlags = 12;
// The limits and step are single precision, as the times are kept.
constexpr float ShortestTime = 0.1f;
constexpr float LongestTime = 15.0f;
constexpr float TimeStep = 0.1f;

} // namespace

TSpreaderSectionTiming::TSpreaderSectionTiming(QWidget *parent)
    : TInlineEdit(parent, false)
{
}

TSpreaderSectionTiming::~TSpreaderSectionTiming() = default;

void TSpreaderSectionTiming::Setup()
{
    TInlineEdit::Setup();
}

void TSpreaderSectionTiming::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // The times are read before the rows are built, because setProperties fills the new rows from
    // the members and refreshes them.
    RestoreSettings();
    setProperties();
    setWindowTitle(GetScreenTitle(QString()));
    TInlineEdit::showEvent(event);
}

void TSpreaderSectionTiming::hideEvent(QHideEvent *event)
{
    // Hiding is where this page stores its edits; until then the configuration keeps the old
    // times.
    StoreSettings();
    TInlineEdit::hideEvent(event);
}

void TSpreaderSectionTiming::setProperties()
{
    const bool gates = SeederChannelRows::BoolParam(GateSpreaderParam);
    const QString unit = QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[SecondsUnits];
    const struct
    {
        const char *label;
        const char *icon;
        const char *gateIcon;
    } rows[RowCount] = {
        {QT_TR_NOOP("On Time:"), "OnTime", "OnTimeGate"},
        {QT_TR_NOOP("Off Time:"), "OffTime", "OffTimeGate"},
    };
    for (int row = 0; row < RowCount; ++row) {
        TEditProperty &time = m_rows[row];
        // Resetting the row also drops its value, which is why ShowTimes has to follow this loop.
        time = TEditProperty();
        // A kept time of 0.1 and this limit widen from the same float to the same double, so the
        // shortest time never falls below its own limit.
        GPSSetupRows::MakeNumber(time, tr(rows[row].label), double(ShortestTime), double(LongestTime),
                                 QString::fromLatin1(gates ? rows[row].gateIcon : rows[row].icon));
        time.Step = double(TimeStep);
        time.Precision = 1;
        time.UnitText = unit;
        time.Shown = true;
    }
    ShowTimes();
    TInlineEdit::setProperties(m_rows, RowCount);
    RefreshProperties();
}

void TSpreaderSectionTiming::ShowTimes()
{
    GPSSetupRows::SetValue(m_rows[OnTimeRow], double(m_onTime));
    GPSSetupRows::SetValue(m_rows[OffTimeRow], double(m_offTime));
}

void TSpreaderSectionTiming::RestoreSettings()
{
    if (ConfigManager) {
        const int page = GetActivePropertyPage();
        m_onTime = float(ConfigManager->GetParamIndexed2(SectionOnTimeParam, page, 0).toDouble());
        m_offTime = float(ConfigManager->GetParamIndexed2(SectionOffTimeParam, page, 0).toDouble());
    }
    ShowTimes();
}

void TSpreaderSectionTiming::StoreSettings()
{
    if (!ConfigManager)
        return;
    const int page = GetActivePropertyPage();
    // Each boom has its own section count: page 1 reads SectionCountParam + 1, and a count of 5
    // writes sections 0 to 4. A count of zero stores nothing.
    const int sections = SeederChannelRows::IntParam(SectionCountParam + page);
    for (int section = 0; section < sections; ++section) {
        ConfigManager->SetParamIndexed(SectionOnTimeParam, page, section, double(m_onTime), true);
        ConfigManager->SetParamIndexed(SectionOffTimeParam, page, section, double(m_offTime), true);
    }
}

double TSpreaderSectionTiming::OnFinishedEditing()
{
    const double value = TInlineEdit::OnFinishedEditing();
    // An edit of one row leaves the other time as it was.
    if (GetEditedRow() == OnTimeRow)
        m_onTime = float(value);
    else if (GetEditedRow() == OffTimeRow)
        m_offTime = float(value);
    ShowTimes();
    RefreshProperties();
    return 0.0;
}

QString TSpreaderSectionTiming::GetScreenTitle(const QString &suffix)
{
    return TSetupManager::GetScreenTitle(tr("Controller Setup"), GetActivePropertyPage(), TimingTitleFlags, false, suffix);
}

QString TSpreaderSectionTiming::GetIndexedButtonTooltip(int index, const QString &suffix)
{
    return TSetupManager::GetScreenTitle(tr("Controller Setup"), index, TimingTooltipFlags, false, suffix);
}
