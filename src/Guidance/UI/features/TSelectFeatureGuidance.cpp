#include "TSelectFeatureGuidance.h"

#include "FeatureQueries.h"
#include "TSelectFeatureShared.h"
#include "TVerdaController.h"

using namespace SelectFeature;

namespace {

bool Visible(int feature)
{
    return IsFeatureVisible(Feature(feature));
}

} // namespace

TSelectFeatureGuidance::TSelectFeatureGuidance(QWidget *parent)
    : TSelectFeature(parent)
{
}

void TSelectFeatureGuidance::Setup()
{
    TSelectFeature::Setup();
    setWindowTitle(tr("Guidance Features"));
    RefreshProperties();
}

void TSelectFeatureGuidance::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        const int receiver = Param(ReceiverTypeParam).toInt();
        Row(GuidanceRow).Shown = true;
        Row(AutoSteerRow).Shown = true;
        // Receivers 2 and 5 and the auto steer detect reversing themselves.
        Row(ReverseDetectionRow).Shown = !(Param(AutoSteerParam).toBool() || receiver == 2 || receiver == 5);
        Row(ControlledTrafficRow).Shown = Visible(ControlledTrafficFeature);
        Row(JobHelperModeRow).Shown = Visible(QuickStartFeature) || Visible(JobAssistFeature);
        // Job assist is withdrawn while task data is on.
        if (Visible(JobAssistFeature))
            Row(JobHelperModeRow)
                .OptionsAvailable.setAt(GetJobAssistIndex(),
                                        !(VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled()));
        const int modeFeatures[] = {FirstGuidanceModeFeature, FirstGuidanceModeFeature + 1,
                                    FirstGuidanceModeFeature + 2, FirstGuidanceModeFeature + 3, GuidelockFeature};
        for (int i = 0; i <= LastGuidanceModeRow - FirstGuidanceModeRow; ++i)
            Row(FirstGuidanceModeRow + i).Shown = Visible(modeFeatures[i]);
    }
    TSelectFeature::RefreshProperties();
}
