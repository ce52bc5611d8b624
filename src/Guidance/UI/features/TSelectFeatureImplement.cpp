/*
 * Decides which rows of the implement feature page are shown, combining feature visibility,
 * current state and user level. Setup builds the page through the base and then refreshes it. Each
 * refresh sets the Shown flags first and then calls the base, once the full set of rows exists.
 */
#include "TSelectFeatureImplement.h"

#include "FeatureQueries.h"
#include "TAppUserLevels.h"
#include "TSelectFeatureShared.h"

namespace {

// Who may switch on smart refill, work to zero and the set-up lock while they are off.
constexpr int SmartRefillControl = 150;
constexpr int WorkToZeroControl = 151;
constexpr int LockSetupMenuControl = 171;

} // namespace

TSelectFeatureImplement::TSelectFeatureImplement(QWidget *parent, TAppUserLevels *userLevels)
    : TSelectFeature(parent)
    , m_userLevels(userLevels)
{
}

void TSelectFeatureImplement::Setup()
{
    TSelectFeature::Setup();
    setWindowTitle(tr("Implement Features"));
    RefreshProperties();
}

void TSelectFeatureImplement::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        // Without user levels all controls count as accessible.
        const auto access = [this](int control) {
            return !m_userLevels || m_userLevels->IsControlAccessible(EControl(control));
        };
        // A section control that is forced on gets no row, even though the feature is visible.
        Row(AutoSectionControlRow).Shown =
            SelectFeature::Visible(SelectFeature::AutoSectionControlFeature) && !IsFeatureForceEnabled(SelectFeature::Feature(SelectFeature::AutoSectionControlFeature));
        Row(VariableRateControlRow).Shown = SelectFeature::Visible(SelectFeature::VariableRateControlFeature);
        Row(TaskDataRow).Shown = SelectFeature::Visible(SelectFeature::TaskDataFeature);
        Row(AreaCountersRow).Shown = SelectFeature::Visible(SelectFeature::AreaCountersFeature);
        // Only counters kept per job are reset with the job (modes 1 and 3).
        Row(ResetJobAreaCountersRow).Shown =
            SelectFeature::Visible(SelectFeature::AreaCountersFeature) && SelectFeature::Param(SelectFeature::AreaCounterModeParam).toInt() % 2 == 1;
        // An enabled feature keeps its row whatever the user level, so it can still be switched
        // off; once off, the row is shown only to levels with access. Work to zero follows the
        // same rule.
        Row(SmartRefillRow).Shown =
            SelectFeature::Visible(SelectFeature::SmartRefillFeature) && (IsFeatureEnabled(SelectFeature::Feature(SelectFeature::SmartRefillFeature)) || access(SmartRefillControl));
        Row(WorkToZeroRow).Shown =
            SelectFeature::Visible(SelectFeature::WorkToZeroFeature) && (IsFeatureEnabled(SelectFeature::Feature(SelectFeature::WorkToZeroFeature)) || access(WorkToZeroControl));
        Row(NitrogenSensingRow).Shown = SelectFeature::Visible(SelectFeature::NitrovaFeature) || SelectFeature::Visible(SelectFeature::YaraFeature);
        Row(WaterConservationRow).Shown = SelectFeature::Visible(SelectFeature::WaterConservationFeature);
        Row(YieldMonitoringRow).Shown = SelectFeature::Visible(SelectFeature::YieldMonitoringFeature);
        // This row depends on the user level alone, with no feature behind it.
        Row(LockSetupMenuRow).Shown = access(LockSetupMenuControl);
    }
    TSelectFeature::RefreshProperties();
}
