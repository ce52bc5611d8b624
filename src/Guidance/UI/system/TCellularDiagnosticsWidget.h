#ifndef TCELLULARDIAGNOSTICSWIDGET_H
#define TCELLULARDIAGNOSTICSWIDGET_H

#include <QWidget>

class TShadowedLabel;

// The cellular modem that brings the receiver its RTK corrections: its identity, the
// network operator, the kind of connection, the signal strength and the connection
// state, as the receiver reports them.
class TCellularDiagnosticsWidget : public QWidget
{
    Q_OBJECT

public:
    enum ERow
    {
        IMEIRow,
        ICCIDRow,
        FirmwareRow,
        OperatorRow,
        PacketDataRow,
        SignalRow,
        StatusRow,
        RowCount,
    };

    explicit TCellularDiagnosticsWidget(QWidget *parent);

    // Both labels of a row as high as the taller of their word-wrapped texts; the height.
    static int LayoutStatusRow(int captionX, int valueX, int y, TShadowedLabel *caption, TShadowedLabel *value);
    TShadowedLabel *Value(int row) const { return m_Values[row]; }

public slots:
    void Refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TShadowedLabel *m_Captions[RowCount];
    TShadowedLabel *m_Values[RowCount];
};

#endif
