#ifndef TFLAGPOINTLAYER_H
#define TFLAGPOINTLAYER_H

#include "TFlagPoint.h"
#include "TLayer.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRecursiveMutex>

#include <vector>

// The operator's flag points as 24 × 24 icons with their names; the flag chosen by touch
// wears a halo. Drawn last, so flags lie on top of everything else.
class TFlagPointLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TFlagPointLayer(TScene *scene);

    void SetFlagPoints(const QList<TFlagPoint> &flagPoints);

    void Render() override;
    ELayerType GetLayerType() const override { return FlagPointLayer; }
    // By Manhattan distance to the flag positions of the last frame; the distance
    // reported is a tenth of it, so other items win only when much closer.
    bool Pick(int x, int y, float radius, TPickResult &result) override;
    void Highlight(const TPickResult &result) override;
    void ClearHighlight() override;

    static constexpr int IconSize = 24;

private:
    mutable QRecursiveMutex m_Mutex;
    int m_HighlightedIndex = -1;
    QList<QImage> m_Icons;
    QList<TFlagPoint> m_FlagPoints;
    std::vector<TWorldPoint> m_WorldPositions;
    std::vector<QPoint> m_ScreenPositions;
    QImage m_Halo;
};

#endif
