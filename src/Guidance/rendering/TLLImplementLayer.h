#ifndef TLLIMPLEMENTLAYER_H
#define TLLIMPLEMENTLAYER_H

#include "TLayer.h"
#include "TWorldPoint.h"

#include <QImage>
#include <QMutex>
#include <QPointF>

#include <array>

class TLLLayerSource;

// The land-levelling implements as translucent yellow rectangles at the plug-in's
// implement poses, the surveying one stronger, and the A and B points of the surface.
class TLLImplementLayer : public TLayer
{
    Q_OBJECT

public:
    explicit TLLImplementLayer(TScene *scene);
    ~TLLImplementLayer() override;

    void Render() override;
    ELayerType GetLayerType() const override { return LevellingImplementLayer; }

    // The fill colours of the surveying implement and of the other one, and the outline.
    static QColor SurveyingFill();
    static QColor OtherFill();
    static QColor Outline();

public slots:
    void InitializeLayersSlot();
    void OnConfigParameterChangedSlot();
    void OnSurveyingImplementChangedSlot();
    void NewSurfaceABPointsSlot(TWorldPoint pointA, bool isValidPtA, TWorldPoint pointB, bool isValidPtB);

private:
    struct SGeometry
    {
        double halfWidth = 0.5;
        double length = 1.0;
        double offsetA = 0.0;
        double offsetB = 0.0;
    };

    void DrawImplement(int implement);
    void DrawPointIcon(const QImage &icon, const TWorldPoint &point);

    TLLLayerSource *m_Adapter;
    QMutex m_Mutex;
    std::array<SGeometry, 2> m_Implements;
    int m_SurveyingImplement = 0;
    bool m_TwoImplements = false;
    TWorldPoint m_PointA;
    TWorldPoint m_PointB;
    bool m_PointAValid = false;
    bool m_PointBValid = false;
    QImage m_IconA;
    QImage m_IconB;
};

#endif
