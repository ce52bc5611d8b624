#ifndef TLLBENCHMARKLAYER_H
#define TLLBENCHMARKLAYER_H

#include "TLLLayerSource.h"
#include "TLayer.h"

#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QVector>

#include <vector>

// The benchmarks of a land-levelling survey: the first, the second and all further ones
// each with an icon of their own, with their label beside it. A touch picks the nearest.
class TLLBenchmarkLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TLLBenchmarkLayer(TScene *scene);

    void Render() override;
    ELayerType GetLayerType() const override { return LevellingBenchmarkLayer; }
    // The benchmark nearest the screen point by the last frame, by city-block distance.
    bool Pick(int x, int y, float radius, TPickResult &result) override;

public slots:
    void InitializeLayersSlot();
    void BenchmarksChangedSlot();

private:
    TLLLayerSource *m_Adapter;
    QMutex m_Mutex;
    QVector<TLLBenchmark> m_Benchmarks;
    std::vector<TWorldPoint> m_Positions;
    // Where each benchmark was drawn in the last frame.
    std::vector<QPoint> m_ScreenPoints;
    QVector<QImage> m_Icons;
};

#endif
