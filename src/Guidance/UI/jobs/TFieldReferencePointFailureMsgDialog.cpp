/*
 * Builds the texts of the far-away-data warnings once for metric and once for dual units, and
 * shows the one that a failure reason selects. The lists are static, so instances share them:
 * constructing a dialog rebuilds both sets and then chooses the active one from the metric
 * setting. A change of that setting chooses again, so a later failure is worded in the new units.
 * The reason number is the index into the active list, which ties the order of the texts to the
 * order of EReason.
 */
#include "TFieldReferencePointFailureMsgDialog.h"

#include "ConsoleNumbers.h"
#include "TConfigManager.h"
#include "TUnitAbbreviations.h"
#include "TUserLogAccessor.h"

#include <QPixmap>

namespace {

// The distances are only printed in the messages; no comparison in this code uses them.
constexpr int DistanceKilometres = 10;
constexpr int DistanceMiles = 6;
// Positions in the shared unit abbreviation table, so a reordering of that table would put wrong
// units in the messages.
constexpr int KilometreAbbreviation = 2;
constexpr int MileAbbreviation = 6;

} // namespace

QStringList TFieldReferencePointFailureMsgDialog::ms_MetricMessages;
QStringList TFieldReferencePointFailureMsgDialog::ms_DualUnitMessages;
QStringList TFieldReferencePointFailureMsgDialog::ms_ActiveMessages;

TFieldReferencePointFailureMsgDialog::TFieldReferencePointFailureMsgDialog(QWidget *parent)
    : TMessageDialog(parent, QString(), QString(), OkDialog, false, QPixmap())
{
    const QString km = TUnitAbbreviations::UnitAbbreviations[KilometreAbbreviation];
    const QString miles = TUnitAbbreviations::UnitAbbreviations[MileAbbreviation];
    // Names no distance, so one text serves both unit sets.
    const QString reportOmission =
        tr("Please note the field contains a boundary or other data that is far from the job and may be omitted "
           "from the job report.");
    // The entries must stay in the order of EReason, because ShowFailure indexes the list with the
    // reason: reason 2 takes the shapefile text.
    ms_MetricMessages = QStringList {
        tr("The active field contains data that is more than %1 %2 from the current position. Please select the "
           "correct field or create a new field before continuing.")
            .arg(DistanceKilometres)
            .arg(km),
        tr("The active field contains data that is more than %1 %2 from the current position.  Please select the "
           "correct field or create a new field before continuing.")
            .arg(DistanceKilometres)
            .arg(km),
        tr("Shapefile cannot be loaded as it is located more than %1 %2 from active field.")
            .arg(DistanceKilometres)
            .arg(km),
        reportOmission,
    };
    // Each arg() call fills the lowest numbered marker still left, so the kilometre pair must come
    // before the mile pair to read as 10 km with 6 miles in brackets. The last entry is copied
    // from the metric list, which therefore has to be filled first.
    ms_DualUnitMessages = QStringList {
        tr("The active field contains data that is more than %1 %2 (%3 %4) from the current position. Please select "
           "the correct field or create a new field before continuing.")
            .arg(DistanceKilometres)
            .arg(km)
            .arg(DistanceMiles)
            .arg(miles),
        tr("The active field contains data that is more than %1 %2 (%3 %4) from the current position.  Please "
           "select the correct field or create a new field before continuing.")
            .arg(DistanceKilometres)
            .arg(km)
            .arg(DistanceMiles)
            .arg(miles),
        tr("Shapefile cannot be loaded as it is located more than %1 %2 (%3 %4) from active field.")
            .arg(DistanceKilometres)
            .arg(km)
            .arg(DistanceMiles)
            .arg(miles),
        ms_MetricMessages.at(ReportOmissionReason),
    };
    if (ConfigManager)
        ConfigManager->ConnectParamChanged(MetricUnitsParam, this, SLOT(OnUnitSystemChanged()));
    SelectMessageSet();
}

void TFieldReferencePointFailureMsgDialog::SelectMessageSet()
{
    // Without a configuration manager the dual-unit texts are used, which name both distances.
    const bool metric = ConfigManager && ConfigManager->GetParam(MetricUnitsParam).toBool();
    ms_ActiveMessages = metric ? ms_MetricMessages : ms_DualUnitMessages;
}

void TFieldReferencePointFailureMsgDialog::OnUnitSystemChanged()
{
    SelectMessageSet();
}

void TFieldReferencePointFailureMsgDialog::ShowFailure(int reason)
{
    // Logging comes before the range check, so a reason without a message still leaves an entry
    // when this log is enabled.
    if (ConfigManager && UserLogAccessorPtr && ConfigManager->IsUserLogEnabled(16, 0, 1, 10))
        UserLogAccessorPtr->AddEntry(0, 1, 10, QString::number(reason),
                                     QStringLiteral("Field Reference Point Failure"));
    // A reason without a message has nothing to show; indexing the list with it would
    // read past its end.
    if (reason < 0 || reason >= ms_ActiveMessages.size())
        return;
    SetupIfRequired();
    SetTitle(reason == ReportOmissionReason ? tr("Warning") : tr("Operation Failed"));
    SetMessage(ms_ActiveMessages.at(reason));
    TPopupWindow::ShowWindow(false);
}
