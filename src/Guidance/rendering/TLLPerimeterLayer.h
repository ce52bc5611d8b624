#ifndef TLLPERIMETERLAYER_H
#define TLLPERIMETERLAYER_H

#include "TLayer.h"
#include "TWorldPoint.h"

#include <QMutex>
#include <QPointF>
#include <QVector>

#include <vector>

class TLLLayerSource;

// The field perimeters of a land-levelling survey as white lines, cut where they pass
// behind the perspective view's eye.
class TLLPerimeterLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TLLPerimeterLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return LevellingPerimeterLayer; }

    // The closed perimeters, under the layer's mutex.
    QVector<QVector<TWorldPoint>> GetPerimeters() const;

public slots:
    void PerimetersChangedSlot();

private:
    TLLLayerSource *m_Adapter;
    mutable QMutex m_Mutex;
    // Each closed by repeating its first point.
    QVector<QVector<TWorldPoint>> m_Perimeters;
    // Projection buffers of one capacity, grown to the longest perimeter.
    std::vector<QPointF> m_Projected;
    std::vector<double> m_Weights;
    int m_Capacity = 0;
};

#endif
