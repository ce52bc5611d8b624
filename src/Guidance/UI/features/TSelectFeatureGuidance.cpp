/*
 * Decides which rows of the guidance feature page are shown, from the receiver type, auto steer,
 * task data and feature visibility. Setup builds the page through the base before refreshing it,
 * and each refresh sets the flags before handing over to the base.
 */
#include "TSelectFeatureGuidance.h"

#include "FeatureQueries.h"
#include "TSelectFeatureShared.h"
#include "TVerdaController.h"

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
        const int receiver = SelectFeature::Param(SelectFeature::ReceiverTypeParam).toInt();
        Row(GuidanceRow).Shown = true;
        Row(AutoSteerRow).Shown = true;
        // Receivers 2 and 5 and the auto steer detect reversing themselves.
        Row(ReverseDetectionRow).Shown = !(SelectFeature::Param(SelectFeature::AutoSteerParam).toBool() || receiver == 2 || receiver == 5);
        Row(ControlledTrafficRow).Shown = SelectFeature::Visible(SelectFeature::ControlledTrafficFeature);
        // One row serves both helpers, so either is enough to show it. Job assist's index is used
        // below only while that feature is visible.
        Row(JobHelperModeRow).Shown = SelectFeature::Visible(SelectFeature::QuickStartFeature) || SelectFeature::Visible(SelectFeature::JobAssistFeature);
        // Job assist is withdrawn while task data is on.
        if (SelectFeature::Visible(SelectFeature::JobAssistFeature))
            Row(JobHelperModeRow)
                .OptionsAvailable.setAt(GetJobAssistIndex(),
                                        !(VerdaControllerPtr && VerdaControllerPtr->IsTaskDataEnabled()));
        // The entries follow the order of the guidance mode rows, and the loop includes the last
        // row, so a new row needs an entry at the same position here.
        const int modeFeatures[] = {SelectFeature::FirstGuidanceModeFeature, SelectFeature::FirstGuidanceModeFeature + 1,
                                    SelectFeature::FirstGuidanceModeFeature + 2, SelectFeature::FirstGuidanceModeFeature + 3, SelectFeature::GuidelockFeature};
        for (int i = 0; i <= LastGuidanceModeRow - FirstGuidanceModeRow; ++i)
            Row(FirstGuidanceModeRow + i).Shown = SelectFeature::Visible(modeFeatures[i]);
    }
    TSelectFeature::RefreshProperties();
}
