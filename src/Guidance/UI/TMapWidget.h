#ifndef TMAPWIDGET_H
#define TMAPWIDGET_H

#include <QPoint>
#include <QWidget>

// The surface the moving map is painted on; it reports the operator's touches.
class TMapWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TMapWidget(QWidget *parent = nullptr);

    // Shows the view's layer in the widget's first legend, none in the other two.
    void RefreshLegends();

signals:
    void TouchModePressed(QPoint screenPoint);
    void TouchModeMoved(QPoint screenPoint);
    void TouchModeReleased(QPoint screenPoint);
    void PanModeMoved(QPoint start, QPoint moveStart, QPoint moveEnd);
    void MapRecentre();
};

#endif
