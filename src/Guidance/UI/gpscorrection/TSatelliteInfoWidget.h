#ifndef TSATELLITEINFOWIDGET_H
#define TSATELLITEINFOWIDGET_H

#include <QWidget>

class TTableWidget;

// The satellites the receiver reports in view, one row each: number, signal-to-noise
// ratio, elevation and azimuth, GPS first, then GLONASS, the rows beyond them 0. While
// the view is shown the receiver is asked for its satellite sentences.
class TSatelliteInfoWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowCount = 48;
    static constexpr int ColumnCount = 4;

    explicit TSatelliteInfoWidget(QWidget *parent);

    TTableWidget *GetTable() const { return m_Table; }

signals:
    void ExSatelliteDataSupported(bool supported);

public slots:
    void Refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TTableWidget *m_Table;
};

#endif
