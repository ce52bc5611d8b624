#ifndef TRTKDIAGNOSTICSWIDGET_H
#define TRTKDIAGNOSTICSWIDGET_H

#include "SRTKLinkStatus.h"

#include <QWidget>

class TShadowedLabel;

// One of the receiver's five RTK correction links: its correction format, base station,
// the age of the last message, the messages received and corrupt, the link quality
// and, on the first link only, the distance to the base.
class TRTKDiagnosticsWidget : public QWidget
{
    Q_OBJECT

public:
    enum ERow
    {
        LinkNumberRow,
        RTKModeRow,
        StationIDRow,
        TimeSinceLastMsgRow,
        NumMsgsReceivedRow,
        NumMsgsCorruptRow,
        LinkQualityRow,
        DistanceRow,
        RowCount,
    };

    explicit TRTKDiagnosticsWidget(QWidget *parent);

    // The link shown, 0 to 4.
    int GetLinkIndex() const { return m_LinkIndex; }
    void SetLinkIndex(int index) { m_LinkIndex = qBound(0, index, SRTKLinkStatus::LinkCount - 1); }
    // Shows the link's record as last read, without reading.
    void ShowLink();
    TShadowedLabel *Caption(int row) const { return m_Captions[row]; }
    TShadowedLabel *Value(int row) const { return m_Values[row]; }

public slots:
    void Refresh();
    void Done();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void LayOutRows();

    int m_LinkIndex = 0;
    SRTKLinkStatus m_LinkStatus;
    TShadowedLabel *m_Captions[RowCount];
    TShadowedLabel *m_Values[RowCount];
    bool m_NoData = true;
    bool m_PreviousNoData = true;
};

#endif
