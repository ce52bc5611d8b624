#ifndef TFIELDREFERENCEPOINTFAILUREMSGDIALOG_H
#define TFIELDREFERENCEPOINTFAILUREMSGDIALOG_H

#include "TMessageDialog.h"

#include <QStringList>

// Tells the operator that data of the active field lies too far from the vehicle (or a
// shapefile too far from the field) to be used, or warns that far-away field data may
// be left out of the job report. Distances read in kilometres, or in kilometres and
// miles, as the unit-system setting says.
class TFieldReferencePointFailureMsgDialog : public TMessageDialog
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 57;
    // The failure reasons, by their messages.
    enum EReason
    {
        FieldTooFarReason = 0,
        FieldDataTooFarReason = 1,
        ShapefileTooFarReason = 2,
        ReportOmissionReason = 3,
        ReasonCount = 4,
    };

    explicit TFieldReferencePointFailureMsgDialog(QWidget *parent);

    // Logs the reason and shows its message; a reason without a message is only logged.
    void ShowFailure(int reason);

private slots:
    void OnUnitSystemChanged();

private:
    static void SelectMessageSet();

    static QStringList ms_MetricMessages;
    static QStringList ms_DualUnitMessages;
    static QStringList ms_ActiveMessages;
};

#endif
