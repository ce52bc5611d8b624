#include "TSelectFeatureImplement.h"

#include "FeatureQueries.h"
#include "TAppUserLevels.h"
#include "TSelectFeatureShared.h"

using namespace SelectFeature;

namespace {

// Who may switch on smart refill, work to zero and the set-up lock while they are off.
constexpr int SmartRefillControl = 150;
constexpr int WorkToZeroControl = 151;
constexpr int LockSetupMenuControl = 171;

bool Visible(int feature)
{
    return IsFeatureVisible(Feature(feature));
}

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
        const auto access = [this](int control) {
            return !m_userLevels || m_userLevels->IsControlAccessible(EControl(control));
        };
        Row(AutoSectionControlRow).Shown =
            Visible(AutoSectionControlFeature) && !IsFeatureForceEnabled(Feature(AutoSectionControlFeature));
        Row(VariableRateControlRow).Shown = Visible(VariableRateControlFeature);
        Row(TaskDataRow).Shown = Visible(TaskDataFeature);
        Row(AreaCountersRow).Shown = Visible(AreaCountersFeature);
        // Only counters kept per job are reset with the job (modes 1 and 3).
        Row(ResetJobAreaCountersRow).Shown =
            Visible(AreaCountersFeature) && Param(AreaCounterModeParam).toInt() % 2 == 1;
        Row(SmartRefillRow).Shown =
            Visible(SmartRefillFeature) && (IsFeatureEnabled(Feature(SmartRefillFeature)) || access(SmartRefillControl));
        Row(WorkToZeroRow).Shown =
            Visible(WorkToZeroFeature) && (IsFeatureEnabled(Feature(WorkToZeroFeature)) || access(WorkToZeroControl));
        Row(NitrogenSensingRow).Shown = Visible(NitrovaFeature) || Visible(YaraFeature);
        Row(WaterConservationRow).Shown = Visible(WaterConservationFeature);
        Row(YieldMonitoringRow).Shown = Visible(YieldMonitoringFeature);
        Row(LockSetupMenuRow).Shown = access(LockSetupMenuControl);
    }
    TSelectFeature::RefreshProperties();
}
