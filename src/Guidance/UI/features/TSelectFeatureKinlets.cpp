/*
 * Shows a row on the Kinlet feature page for each Kinlet feature that is visible, setting the
 * flags before the base refreshes the rows.
 */
#include "TSelectFeatureKinlets.h"

#include "FeatureQueries.h"
#include "TSelectFeatureShared.h"

TSelectFeatureKinlets::TSelectFeatureKinlets(QWidget *parent)
    : TSelectFeature(parent)
{
}

void TSelectFeatureKinlets::Setup()
{
    TSelectFeature::Setup();
    // The rows are read when the page is shown.
    setWindowTitle(tr("Kinlet Features"));
}

void TSelectFeatureKinlets::RefreshProperties()
{
    if (GetPropertyCount() == RowCount) {
        // Rows and features run in parallel: the second row takes FirstKinletFeature + 1.
        for (int row = FirstKinletRow; row <= LastKinletRow; ++row)
            Row(row).Shown = IsFeatureVisible(SelectFeature::Feature(SelectFeature::FirstKinletFeature + row - FirstKinletRow));
    }
    TSelectFeature::RefreshProperties();
}
