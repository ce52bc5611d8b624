#ifndef TLLTOPOPOINTSLAYER_H
#define TLLTOPOPOINTSLAYER_H

#include "TLayer.h"
#include "TWorldPoint.h"

#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QVector>

class TLLLayerSource;

// The surveyed topographic points of a land-levelling job as icons: the interior points
// with the first icon, the perimeter points with the second.
class TLLTopopointsLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TLLTopopointsLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return LevellingSurveyPointsLayer; }

    QVector<TWorldPoint> GetTopopoints(bool perimeterPoints) const;

public slots:
    void InitializeLayersSlot();
    void TopopointsChangedSlot(bool arePerimeterPoints);
    void TopopointAddedSlot(TWorldPoint wp, bool isPerimeterPoint);

private:
    void DrawPoints(const QVector<TWorldPoint> &points, const QImage &icon);

    TLLLayerSource *m_Adapter;
    mutable QMutex m_Mutex;
    QVector<TWorldPoint> m_Topopoints;
    QVector<TWorldPoint> m_PerimeterPoints;
    QVector<QPoint> m_ScreenPoints;
    QVector<QImage> m_Icons;
};

#endif
