#ifndef TSBASDIAGNOSTICSWIDGET_H
#define TSBASDIAGNOSTICSWIDGET_H

#include "TReceiverCorrectionInfo.h"

#include <QWidget>

class QFormLayout;
class TShadowedLabel;

// The receiver's L-band correction service (OmniSTAR, TerraSTAR): the subscription, the
// modes it allows with their expiries, the engine versions, the satellite zone and its
// frequencies, the service id and the signal quality.
class TSBASDiagnosticsWidget : public QWidget
{
    Q_OBJECT

public:
    enum ERow
    {
        AllowedModesRow,
        SatelliteSystemRow,
        FugroIDRow,
        ExpiryRow,
        ExpiryXPRow,
        ExpiryG2Row,
        ExpiryHPRow,
        VBSVersionRow,
        HPVersionRow,
        RegionRow,
        CFNomRow,
        CFActRow,
        ServiceIDRow,
        SignalQualityRow,
        RowCount,
    };

    explicit TSBASDiagnosticsWidget(QWidget *parent);

    // The zone's name for the region code; an unknown code in brackets.
    static QString GetRegionName(const QString &code);
    TShadowedLabel *Value(int row) const { return m_Values[row]; }

public slots:
    void Refresh();
    void Done();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFormLayout *m_Layout;
    TShadowedLabel *m_Captions[RowCount];
    TShadowedLabel *m_Values[RowCount];
    TReceiverCorrectionInfo m_Info;
};

#endif
