#ifndef TSTEERINGSTATUSWIDGET_H
#define TSTEERINGSTATUSWIDGET_H

#include "TScrollArea.h"

#include <QList>
#include <QPixmap>

class QResizeEvent;
class TLabel;

// The engage conditions of the steering system, one row each with a green or red bar,
// and the name of the connected controller; in two columns on the small and the large
// panel, in one elsewhere.
class TSteeringStatusWidget : public TScrollArea
{
    Q_OBJECT

public:
    // Rows 1 to 18, and 19 ("On Road") with the on-road feature.
    static constexpr int RowCount = 19;
    static constexpr int ControllerRow = 5;
    // The console's own GPS condition: green while it has a position it steers on.
    static constexpr int GPSRow = 18;
    static constexpr int OnRoadRow = 19;

    TSteeringStatusWidget(bool twoColumns, bool compact, bool roomy, QWidget *parent);
    ~TSteeringStatusWidget() override;

    // The rows of the left (0) or the right (1) column, top down.
    const QList<QWidget *> &GetColumn(int column) const { return column == 0 ? m_LeftRows : m_RightRows; }
    QWidget *GetInnerWidget() const { return m_Inner; }
    // The bar of row 1 to 19; null for the controller row and a row that was not built.
    TLabel *GetBar(int row) const;
    TLabel *GetControllerNameLabel() const { return m_ControllerName; }
    const QPixmap &GetGreenBar() const { return m_GreenBar; }
    const QPixmap &GetRedBar() const { return m_RedBar; }

public slots:
    void Refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddRow(const QString &text, TLabel **bullet, TLabel **label, QList<QWidget *> &rows);

    QWidget *m_Inner = nullptr;
    TLabel *m_Bars[RowCount] = {};
    TLabel *m_ControllerName = nullptr;
    QPixmap m_GreenBar;
    QPixmap m_RedBar;
    bool m_OnRoadRow = false;
    QList<QWidget *> m_LeftRows;
    QList<QWidget *> m_RightRows;
};

#endif
